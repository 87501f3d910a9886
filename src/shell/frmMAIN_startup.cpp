// The main window's load: the start-up sequence of the program.

#include "frmMAIN.h"

#include "EventPump.h"
#include "LauncherHandOff.h"
#include "LinkRule.h"
#include "OpenConnections.h"
#include "Paths.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "ProjectsPath.h"
#include "RuntimeError.h"
#include "ShellQuote.h"
#include "StartMessages.h"
#include "StatusPanelBar.h"
#include "StepRunner.h"
#include "SystemCloseWatcher.h"
#include "SystemInfo.h"
#include "UserSettings.h"
#include "Variant.h"
#include "mdiAUTOSTART.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>

using startmessages::detailOf;
using startmessages::programEnds;

bool frmMAIN::load()
{
    // The main window is the first object that runs: it fixes the settings
    // of the running program from nothing.
    ProgramSettings::reset();
    ProgramSettings& s = ProgramSettings::current();
    s.programFolder = m_env.programFolder;
    // Every step traps its errors: OK goes on with the next step, Cancel
    // leaves the start-up.
    StepRunner run = StepRunner::shell(program::title());

    if (!readDesktop(run))
        return endStartup(true);
    if (!s.developerMode) {
        if (const StartupEnd ended = takeHandOff(run))
            return *ended;
    } else if (!run.step([&] {
                   // Developer mode: the program folder's parent holds the
                   // demo project; no launcher, archive or presets database
                   // is needed.
                   s.PROJEKTSPFAD = files::parentFolder(m_env.programFolder);
                   s.PROJEKT = QStringLiteral("TE0000.00");
                   s.BEARBEITER = BENUTZER();
               })) {
        return endStartup(true);
    }
    if (!run.step([&] { showProjectInStatusBar(); }))
        return endStartup(true);
    if (!openWorkingCopy())
        return false;
    return endStartup(!showMainWindow(run));
}

bool frmMAIN::readDesktop(StepRunner& run)
{
    ProgramSettings& s = ProgramSettings::current();
    // The beep is switched off for good: the engineers work in offices where
    // it disturbs, and it is not switched on again at exit.
    return run.step([&] {
               if (sysinfo::warningBeep())
                   sysinfo::setWarningBeep(false);
           }) &&
           run.step([&] { s.SPRACHE = sysinfo::programLanguage(m_env.locale); }) &&
           run.step([&] {
               s.DEZIMALPUNKT = sysinfo::decimalSeparator(m_env.locale);
               VbLocale::setDecimalSeparator(s.DEZIMALPUNKT);
           }) &&
           run.step([&] {
               if (s.SPRACHE == 1)
                   setEnglishCaptions();
           }) &&
           run.step([&] { s.developerMode = shell::isDeveloperMode(m_env.programFolder); });
}

frmMAIN::StartupEnd frmMAIN::takeHandOff(StepRunner& run)
{
    // The launcher's hand-off: the user's row of ADMIN in the archive
    // database names the projects folder, the project and the engineer.
    ProgramSettings& s = ProgramSettings::current();
    QString databaseFolder;
    try {
        databaseFolder = DATENBANKPFAD();
    } catch (const RuntimeError& e) {
        return refuseSettings(e);
    }
    m_handOff = std::make_unique<LauncherHandOff>(databaseFolder, BENUTZER());
    if (!openArchive())
        return false;
    if (const StartupEnd ended = openPresets(run))
        return ended;
    LauncherHandOff::Assignment assignment;
    const LauncherHandOff::Taken taken = m_handOff->take(run, assignment);
    s.PROJEKTSPFAD = assignment.projectsPath;
    s.PROJEKT = assignment.project;
    s.BEARBEITER = assignment.engineer;
    if (taken == LauncherHandOff::Taken::Cancelled)
        return endStartup(true);
    if (taken == LauncherHandOff::Taken::NoRow)
        return refuse(inProgramLanguage(QStringLiteral("Programm ") + program::title() +
                                            QStringLiteral(" kann nur über das Rahmenprogramm ausgeführt werden!"),
                                        QStringLiteral("Program ") + program::title() +
                                            QStringLiteral(" can used only via the frame program!")));
    return checkInstallation();
}

frmMAIN::StartupEnd frmMAIN::openPresets(StepRunner& run)
{
    // A link in the presets' place that is not followed ends the start, as
    // one in the archive's place does: nobody but the installation's
    // administrator (or the link's maker) can set it right.
    std::optional<RuntimeError> presetsLink;
    if (!run.step([&] {
            try {
                OpenConnections::current().cnnX_V = m_handOff->openPresets();
            } catch (const files::LinkNotFollowed& e) {
                presetsLink = e;
            }
        }))
        return endStartup(true);
    if (presetsLink)
        return refuse(startmessages::presetsLinkNotFollowed(m_handOff->presetsPath(), *presetsLink));
    return std::nullopt;
}

frmMAIN::StartupEnd frmMAIN::checkInstallation()
{
    if (!files::folderExists(PROJEKTSPFAD() + QLatin1Char('/') + PROJEKT()))
        return refuse(
            inProgramLanguage(QStringLiteral("Projektsverzeichnis ") + PROJEKT() +
                                  QStringLiteral(" existiert nicht!"),
                              QStringLiteral("Project directory ") + PROJEKT() + QStringLiteral(" dosn't exist!")));
    const QString emptyTemplate = m_env.programFolder + QLatin1Char('/') + program::title() + QStringLiteral(".mdb");
    if (!files::fileExists(emptyTemplate))
        return refuse(
            inProgramLanguage(QStringLiteral("Die leere Datenbank ") + program::title() +
                                  QStringLiteral(".mdb existiert nicht!\nKalmoras muß neu installiert werden!"),
                              QStringLiteral("The empty database ") + program::title() +
                                  QStringLiteral(".mdb dosn't exist!\nKalmora has to be installed again!")));
    return std::nullopt;
}

void frmMAIN::showProjectInStatusBar()
{
    stbMAIN->setPanelText(1, shell::shortenedProjectsPath(PROJEKTSPFAD(), QLatin1Char('/')));
    stbMAIN->setPanelToolTip(1, PROJEKTSPFAD());
    stbMAIN->setPanelText(2, PROJEKT());
    stbMAIN->setPanelToolTip(2, BEARBEITER());
    stbMAIN->setPanelText(4, program::title());
    stbMAIN->setPanelToolTip(4, program::productTitle());
}

bool frmMAIN::showMainWindow(StepRunner& run)
{
    return run.steps({
        [&] { DATENSATZANZEIGEN(); },
        [&] {
            setWindowTitle(program::familyName());
            // Screen-sized even where no window manager maximizes.
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                setGeometry(screen->availableGeometry());
            showMaximized();
            // Let the maximised size arrive before the start screen is
            // laid out for it.
            events::yield();
            if (layout())
                layout()->activate();
        },
        [&] {
            loadStartScreen();
            events::yield();
            m_autostartWindow->showMaximized();
        },
    });
}

bool frmMAIN::refuse(const QString& text)
{
    // The program ends at once: no exit steps, nothing written.
    msgBoxBeforeTheEnd(text, vb::OKOnly | vb::Exclamation, program::title());
    return false;
}

bool frmMAIN::refuseSettings(const RuntimeError& e)
{
    // The setting is there, but nobody can tell what it says: not "missing".
    const QString settings = UserSettings(m_env.settingsFile).fileName(program::launcherName());
    const QString named = QDir::toNativeSeparators(settings);
    QString remedy;
    if (QFileInfo(settings).isDir()) {
        // No right to read would mend a folder: it goes, and the launcher
        // writes its file anew. rmdir removes only an empty folder, rm only
        // a link (the folder it leads to stays).
        remedy = inProgramLanguage(QStringLiteral("An der Stelle der Datei liegt %1. Dort muss die Datei liegen, in "
                                                  "die das Rahmenprogramm im Abschnitt [Extras] die Einstellung "
                                                  "Datenbankpfad schreibt, den Ordner der Archivdatenbank. Bitte "
                                                  "entfernen Sie, was dort liegt, und lassen Sie das Rahmenprogramm "
                                                  "die Einstellungen neu schreiben. Ein Ordner, der nicht leer ist, "
                                                  "bleibt dabei stehen: Sehen Sie dann zuerst nach, was darin liegt. "
                                                  "Entfernen etwa so:%2\n"),
                                   QStringLiteral("In the place of the file lies %1. There must be the file into "
                                                  "which the frame program writes, in section [Extras], the setting "
                                                  "Datenbankpfad, the folder of the archive database. Please remove "
                                                  "what lies there, and have the frame program write the settings "
                                                  "anew. A folder that is not empty stays: then look first at what "
                                                  "it holds. Removed, for instance, so:%2\n"))
                     .arg(files::whatLiesAt(settings),
                          onALineOfItsOwn((files::isLink(settings) ? QStringLiteral("rm ") : QStringLiteral("rmdir ")) +
                                          shellQuoted(named)));
    } else {
        // The user gives his own account the right to read his own file,
        // with his own rights: a link that somebody put in its place could
        // lead his chmod only to files of his own.
        remedy = inProgramLanguage(QStringLiteral("Dort steht im Abschnitt [Extras] die Einstellung Datenbankpfad, "
                                                  "der Ordner der Archivdatenbank. Bitte lassen Sie das "
                                                  "Rahmenprogramm sie neu schreiben, oder geben Sie Ihrem Konto das "
                                                  "Recht, die Datei zu lesen, etwa so:%1\n"),
                                   QStringLiteral("They hold, in section [Extras], the setting Datenbankpfad, the "
                                                  "folder of the archive database. Please have the frame program "
                                                  "write it anew, or give your account the right to read the file, "
                                                  "for instance so:%1\n"))
                     .arg(onALineOfItsOwn(QStringLiteral("chmod u+r ") + shellQuoted(named)));
    }
    return refuse(inProgramLanguage(QStringLiteral("Die Einstellungen des Rahmenprogramms KALMORA in der Datei %1 "
                                                   "können nicht gelesen werden!\nFehler %2\n"),
                                    QStringLiteral("The settings of the frame program KALMORA in the file %1 cannot "
                                                   "be read!\nError %2\n"))
                      .arg(named, detailOf(e)) +
                  remedy + programEnds());
}

namespace {

using ArchiveProblem = LauncherHandOff::ArchiveProblem;

// The archive cannot be opened though the launcher's setting is right: the
// whole message, or nothing for a problem of the setting.
std::optional<QString> archiveRefusal(const QString& archive, const ArchiveProblem& problem)
{
    switch (problem.kind) {
    case ArchiveProblem::Kind::InUse:
    case ArchiveProblem::Kind::Beside:
        // The error says whom to wait for, or what lies beside the
        // archive, whose it is and what to do.
        return inProgramLanguage(QStringLiteral("Die Archivdatenbank %1 kann nicht geöffnet werden!\nFehler "),
                                 QStringLiteral("The archive database %1 cannot be opened!\nError "))
                   .arg(archive) +
               detailOf(problem.error) + QLatin1Char('\n') + programEnds();
    case ArchiveProblem::Kind::LinkNotFollowed:
        return startmessages::archiveLinkNotFollowed(archive, problem.error);
    case ArchiveProblem::Kind::NotWritable:
        return inProgramLanguage(QStringLiteral("Die Archivdatenbank %1 kann nicht geschrieben werden!\nFehler %2\n"
                                                "TRAVENNA trägt beim Start und beim Beenden in Ihre Zeile der Tabelle "
                                                "ADMIN ein, in welchem Programm Sie arbeiten: Ihr Konto muss die "
                                                "Archivdatenbank und ihren Ordner schreiben dürfen. Bitte wenden Sie "
                                                "sich an den Verwalter der Installation.\n"),
                                 QStringLiteral("The archive database %1 cannot be written!\nError %2\nAt its start "
                                                "and its end TRAVENNA writes into your row of the table ADMIN which "
                                                "program you work in: your account must be allowed to write the "
                                                "archive database and its folder. Please ask whoever looks after "
                                                "the installation.\n"))
                   .arg(archive, detailOf(problem.error)) +
               programEnds();
    default:
        return std::nullopt;
    }
}

// What is wrong with the archive where the launcher's setting may be the
// cause, in German and in English.
std::pair<QString, QString> archiveProblemText(const QString& archive, const ArchiveProblem& problem)
{
    switch (problem.kind) {
    case ArchiveProblem::Kind::NoSetting:
        return {QStringLiteral("Die Einstellung Datenbankpfad fehlt: die Archivdatenbank ") + archive +
                    QStringLiteral(" wurde nicht gefunden!"),
                QStringLiteral("The setting Datenbankpfad is missing: the archive database ") + archive +
                    QStringLiteral(" was not found!")};
    case ArchiveProblem::Kind::Missing:
        return {QStringLiteral("Die Archivdatenbank ") + archive + QStringLiteral(" existiert nicht!"),
                QStringLiteral("The archive database ") + archive + QStringLiteral(" does not exist!")};
    case ArchiveProblem::Kind::Unreadable:
        return {QStringLiteral("Die Archivdatenbank ") + archive + QStringLiteral(" kann nicht geöffnet werden!\nFehler ") +
                    detailOf(problem.error),
                QStringLiteral("The archive database ") + archive + QStringLiteral(" cannot be opened!\nError ") +
                    detailOf(problem.error)};
    default: {
        // An archive of another launcher version (Incomplete): the user's
        // row or the project cannot be found in it.
        const QString missing = problem.missingColumns.join(QStringLiteral(", "));
        return {QStringLiteral("Die Archivdatenbank ") + archive +
                    QStringLiteral(" kann nicht verwendet werden: Ihrer Tabelle ADMIN fehlen Spalten, die TRAVENNA "
                                   "braucht.\nFehlende Spalten: ") +
                    missing,
                QStringLiteral("The archive database ") + archive +
                    QStringLiteral(" cannot be used: its table ADMIN lacks columns that TRAVENNA needs.\n"
                                   "Missing columns: ") +
                    missing};
    }
    }
}

}  // namespace

bool frmMAIN::openArchive()
{
    // Without the archive there is no hand-off: the start-up ends at the
    // first failure with one message that says what to fix, the launcher's
    // setting and where it is kept.
    const std::optional<ArchiveProblem> problemFound = m_handOff->openArchive();
    if (!problemFound)
        return true;
    const QString archive = m_handOff->archivePath();
    if (const std::optional<QString> refusal = archiveRefusal(archive, *problemFound))
        return refuse(*refusal);
    auto [problem, problemEnglish] = archiveProblemText(archive, *problemFound);
    // What lies there, and whose it is: a link that somebody put in the
    // archive's place is named with where it leads.
    const QString inPlace = problemFound->kind == ArchiveProblem::Kind::Missing ||
            problemFound->kind == ArchiveProblem::Kind::Unreadable
        ? files::whatLiesAtAndWhose(archive)
        : QString();
    if (!inPlace.isEmpty()) {
        problem += QLatin1Char('\n') + inPlace;
        problemEnglish += QLatin1Char('\n') + inPlace;
    }
    const QString settings = UserSettings(m_env.settingsFile).fileName(program::launcherName());
    return refuse(inProgramLanguage(
        problem +
            QStringLiteral("\nDer Ordner der Archivdatenbank steht in der Einstellung Datenbankpfad im "
                           "Abschnitt [Extras] der Datei ") +
            settings + QStringLiteral("; das Rahmenprogramm KALMORA trägt ihn ein.\n"),
        problemEnglish +
            QStringLiteral("\nThe folder of the archive database is the setting Datenbankpfad in "
                           "section [Extras] of the file ") +
            settings + QStringLiteral("; the frame program KALMORA writes it.\n")) +
        programEnds());
}

bool frmMAIN::endStartup(bool cancelled)
{
    // Without its working copy the program has nothing to work on: it never
    // goes on without cnnX.
    const ConnectionPtr c = cnnX();
    if (!c || !c->isOpen()) {
        msgBoxBeforeTheEnd(inProgramLanguage("Die Arbeitskopie der Projektdatenbank ist nicht geöffnet.\n",
                                             "The working copy of the project database is not open.\n") +
                               programEnds(),
                           vb::OKOnly | vb::Exclamation, program::title());
        return false;
    }
    if (cancelled && !isVisible()) {
        // Leaving the start-up early leaves the main window open with what
        // was set up so far.
        setWindowTitle(program::familyName());
        showMaximized();
    }
    m_loaded = true;
    return true;
}

bool frmMAIN::openWorkingCopy()
{
    WorkingCopy::Questions questions;
    questions.leftoverFound = [&] {
        const int answer = msgBox(startmessages::leftoverQuestion(), vb::YesNo | vb::Question, program::title());
        // Ended by the system while the question was open: no answer was
        // given, so the leftover stays as it is for the next start.
        if (SystemCloseWatcher::requested())
            return WorkingCopy::Leftover::Unanswered;
        return answer == vb::Yes ? WorkingCopy::Leftover::Keep : WorkingCopy::Leftover::Replace;
    };
    questions.leftoverPutAside = [&](const WorkingCopy::PutAside& unusable) {
        msgBox(startmessages::leftoverPutAside(unusable, XMDBPFAD(), projectDatabase()), vb::OKOnly | vb::Exclamation,
               program::title());
    };

    const WorkingCopy::Start start =
        m_workingCopy.open({m_env.programFolder, BENUTZER(), PROJEKTSPFAD(), PROJEKT()}, questions);
    const startmessages::Installation installation{WorkingCopy::usersFolderFor(m_env.programFolder), BENUTZER(),
                                                   m_workingCopy.lockFileName()};
    if (start.isOpen()) {
        OpenConnections::current().cnnX = m_workingCopy.connection();
        const QString amiss = startmessages::usersFolderAmiss(start, installation);
        if (!amiss.isEmpty())
            msgBox(amiss, vb::OKOnly | vb::Exclamation, program::title());
        if (!start.originNotRecorded.isEmpty())
            msgBox(startmessages::originNotRecorded(start), vb::OKOnly | vb::Exclamation, program::title());
        return true;
    }
    if (start.status == WorkingCopy::Start::Status::Unanswered) {
        // The user goes back to the launcher.
        StepRunner quiet = StepRunner::shell(program::title(), true);
        if (!developerMode())
            handBackToLauncher(quiet);
        m_workingCopy.release();
        return false;
    }
    // The program ends: the message first, then the lock goes, so that no
    // second start takes the working copy while the user reads it.
    msgBoxBeforeTheEnd(startmessages::refusal(start, installation), vb::OKOnly | vb::Exclamation,
                       program::title());
    m_workingCopy.release();
    return false;
}
