// The main window's load: the start-up sequence of the program.

#include "frmMAIN.h"

#include "EventPump.h"
#include "FileOps.h"
#include "LauncherHandOff.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "ProjectsPath.h"
#include "RuntimeError.h"
#include "StatusPanelBar.h"
#include "StepRunner.h"
#include "SystemCloseWatcher.h"
#include "SystemInfo.h"
#include "UserSettings.h"
#include "Variant.h"
#include "mdiAUTOSTART.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QString detailOf(const RuntimeError& e) { return QString::number(e.number()) + QStringLiteral(": ") + e.description(); }

}  // namespace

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

    // The beep is switched off for good: the engineers work in offices where
    // it disturbs, and it is not switched on again at exit.
    if (!run.step([&] {
            if (sysinfo::warningBeep())
                sysinfo::setWarningBeep(false);
        }))
        return endStartup(true);
    if (!run.step([&] { s.SPRACHE = sysinfo::programLanguage(m_env.locale); }))
        return endStartup(true);
    if (!run.step([&] {
            s.DEZIMALPUNKT = sysinfo::decimalSeparator(m_env.locale);
            VbLocale::setDecimalSeparator(s.DEZIMALPUNKT);
        }))
        return endStartup(true);
    if (!run.step([&] {
            if (s.SPRACHE == 1)
                setEnglishCaptions();
        }))
        return endStartup(true);
    if (!run.step([&] { s.developerMode = shell::isDeveloperMode(m_env.programFolder); }))
        return endStartup(true);

    if (!s.developerMode) {
        // The launcher's hand-off: the user's row of ADMIN in the archive
        // database names the projects folder, the project and the engineer.
        m_handOff = std::make_unique<LauncherHandOff>(DATENBANKPFAD(), BENUTZER());
        if (!openArchive())
            return false;
        if (!run.step([&] { s.cnnX_V = m_handOff->openPresets(); }))
            return endStartup(true);
        LauncherHandOff::Assignment assignment;
        const LauncherHandOff::Taken taken = m_handOff->take(run, assignment);
        s.PROJEKTSPFAD = assignment.projectsPath;
        s.PROJEKT = assignment.project;
        s.BEARBEITER = assignment.engineer;
        if (taken == LauncherHandOff::Taken::Cancelled)
            return endStartup(true);
        if (taken == LauncherHandOff::Taken::NoRow)
            return refuse(QStringLiteral("Programm ") + program::title() +
                              QStringLiteral(" kann nur über das Rahmenprogramm ausgeführt werden!"),
                          QStringLiteral("Program ") + program::title() +
                              QStringLiteral(" can used only via the frame program!"));

        if (!files::folderExists(PROJEKTSPFAD() + QLatin1Char('/') + PROJEKT()))
            return refuse(QStringLiteral("Projektsverzeichnis ") + PROJEKT() + QStringLiteral(" existiert nicht!"),
                          QStringLiteral("Project directory ") + PROJEKT() + QStringLiteral(" dosn't exist!"));
        const QString emptyTemplate = m_env.programFolder + QLatin1Char('/') + program::title() + QStringLiteral(".mdb");
        if (!files::fileExists(emptyTemplate))
            return refuse(QStringLiteral("Die leere Datenbank ") + program::title() +
                              QStringLiteral(".mdb existiert nicht!\nKalmoras muß neu installiert werden!"),
                          QStringLiteral("The empty database ") + program::title() +
                              QStringLiteral(".mdb dosn't exist!\nKalmora has to be installed again!"));
    } else {
        // Developer mode: the program folder's parent holds the demo
        // project; no launcher, archive or presets database is needed.
        if (!run.step([&] {
                s.PROJEKTSPFAD = files::parentFolder(m_env.programFolder);
                s.PROJEKT = QStringLiteral("TE0000.00");
                s.BEARBEITER = BENUTZER();
            }))
            return endStartup(true);
    }

    if (!run.step([&] {
            stbMAIN->setPanelText(1, shell::shortenedProjectsPath(PROJEKTSPFAD(), QLatin1Char('/')));
            stbMAIN->setPanelToolTip(1, PROJEKTSPFAD());
            stbMAIN->setPanelText(2, PROJEKT());
            stbMAIN->setPanelToolTip(2, BEARBEITER());
            stbMAIN->setPanelText(4, program::title());
            stbMAIN->setPanelToolTip(4, program::productTitle());
        }))
        return endStartup(true);

    if (!openWorkingCopy())
        return false;

    if (!run.steps({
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
        }))
        return endStartup(true);
    return endStartup(false);
}

bool frmMAIN::refuse(const QString& german, const QString& english)
{
    // The program ends at once: no exit steps, nothing written.
    msgBox(inProgramLanguage(german, english), vb::OKOnly | vb::Exclamation, program::title());
    return false;
}

bool frmMAIN::openArchive()
{
    // Without the archive there is no hand-off: the start-up ends at the
    // first failure with one message that says what to fix, the launcher's
    // setting and where it is kept.
    const std::optional<LauncherHandOff::ArchiveProblem> problemFound = m_handOff->openArchive();
    if (!problemFound)
        return true;
    const QString archive = m_handOff->archivePath();
    QString problem, problemEnglish;
    switch (problemFound->kind) {
    case LauncherHandOff::ArchiveProblem::Kind::NoSetting:
        problem = QStringLiteral("Die Einstellung Datenbankpfad fehlt: die Archivdatenbank ") + archive +
                  QStringLiteral(" wurde nicht gefunden!");
        problemEnglish = QStringLiteral("The setting Datenbankpfad is missing: the archive database ") + archive +
                         QStringLiteral(" was not found!");
        break;
    case LauncherHandOff::ArchiveProblem::Kind::Missing:
        problem = QStringLiteral("Die Archivdatenbank ") + archive + QStringLiteral(" existiert nicht!");
        problemEnglish = QStringLiteral("The archive database ") + archive + QStringLiteral(" does not exist!");
        break;
    case LauncherHandOff::ArchiveProblem::Kind::Unreadable:
        problem = QStringLiteral("Die Archivdatenbank ") + archive +
                  QStringLiteral(" kann nicht geöffnet werden!\nFehler ") + detailOf(problemFound->error);
        problemEnglish = QStringLiteral("The archive database ") + archive +
                         QStringLiteral(" cannot be opened!\nError ") + detailOf(problemFound->error);
        break;
    case LauncherHandOff::ArchiveProblem::Kind::Incomplete: {
        // An archive of another launcher version: the user's row or the
        // project cannot be found in it.
        const QString missing = problemFound->missingColumns.join(QStringLiteral(", "));
        problem = QStringLiteral("Die Archivdatenbank ") + archive +
                  QStringLiteral(" kann nicht verwendet werden: Ihrer Tabelle ADMIN fehlen Spalten, die TRAVENNA "
                                 "braucht.\nFehlende Spalten: ") + missing;
        problemEnglish = QStringLiteral("The archive database ") + archive +
                         QStringLiteral(" cannot be used: its table ADMIN lacks columns that TRAVENNA needs.\n"
                                        "Missing columns: ") + missing;
        break;
    }
    }
    const QString settings = UserSettings(m_env.settingsFile).fileName(program::launcherName());
    return refuse(problem + QStringLiteral("\nDer Ordner der Archivdatenbank steht in der Einstellung Datenbankpfad "
                                           "im Abschnitt [Extras] der Datei ") +
                      settings + QStringLiteral("; das Rahmenprogramm KALMORA trägt ihn ein.\n"
                                                "Programm TRAVENNA wird beendet."),
                  problemEnglish + QStringLiteral("\nThe folder of the archive database is the setting Datenbankpfad "
                                                  "in section [Extras] of the file ") +
                      settings + QStringLiteral("; the frame program KALMORA writes it.\nProgram TRAVENNA ends."));
}

bool frmMAIN::endStartup(bool cancelled)
{
    // Without its working copy the program has nothing to work on: it never
    // goes on without cnnX.
    const ConnectionPtr c = cnnX();
    if (!c || !c->isOpen()) {
        msgBox(msg("Die Arbeitskopie der Projektdatenbank ist nicht geöffnet.\nProgramm TRAVENNA wird beendet.",
                   "The working copy of the project database is not open.\nProgram TRAVENNA ends."),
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
    ProgramSettings& s = ProgramSettings::current();
    // The program ends: the message first, then the lock goes, so that no
    // second start takes the working copy while the user reads it.
    auto fail = [&](const QString& german, const QString& english) {
        msgBox(inProgramLanguage(german, english), vb::OKOnly | vb::Exclamation, program::title());
        m_workingCopy.release();
        return false;
    };
    WorkingCopy::Questions questions;
    questions.leftoverFound = [&] {
        const int answer = msgBox(msg("Programm wurde während der Ausführung unterbrochen!\n"
                                      "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?",
                                      "Program was interuped during the execution!\n"
                                      "Do you want to save the changes till the interuption?"),
                                  vb::YesNo | vb::Question, program::title());
        // Ended by the system while the question was open: no answer was
        // given, so the leftover stays as it is for the next start.
        if (SystemCloseWatcher::requested())
            return WorkingCopy::Leftover::Unanswered;
        return answer == vb::Yes ? WorkingCopy::Leftover::Keep : WorkingCopy::Leftover::Replace;
    };
    questions.leftoverPutAside = [&](const RuntimeError& e, const QString& aside) {
        msgBox(msg("Die Arbeitskopie ", "The working copy ") + XMDBPFAD() +
                   msg(" des unterbrochenen Laufs ist beschädigt und kann nicht verwendet werden!\nFehler ",
                       " of the interrupted run is damaged and cannot be used!\nError ") +
                   detailOf(e) + msg("\nSie wurde als ", "\nIt was put aside as ") + aside +
                   msg(" beiseitegelegt; es wird mit der Projektdatenbank weitergearbeitet.",
                       "; work goes on with the project database."),
               vb::OKOnly | vb::Exclamation, program::title());
    };

    const WorkingCopy::Start start =
        m_workingCopy.open({m_env.programFolder, BENUTZER(), PROJEKTSPFAD(), PROJEKT()}, questions);
    const QString& named = start.named;
    switch (start.status) {
    case WorkingCopy::Start::Status::Opened:
    case WorkingCopy::Start::Status::Recovered:
        s.cnnX = m_workingCopy.connection();
        return true;
    case WorkingCopy::Start::Status::Unanswered: {
        // The user goes back to the launcher.
        StepRunner quiet = StepRunner::shell(program::title(), true);
        if (!developerMode())
            handBackToLauncher(quiet);
        m_workingCopy.release();
        return false;
    }
    case WorkingCopy::Start::Status::InUse:
        return fail(QStringLiteral("Programm TRAVENNA läuft bereits für Benutzer ") + BENUTZER() +
                        QStringLiteral("!\nDie Arbeitskopie ") + named + QStringLiteral(" ist in Gebrauch."),
                    QStringLiteral("Program TRAVENNA is already running for user ") + BENUTZER() +
                        QStringLiteral("!\nThe working copy ") + named + QStringLiteral(" is in use."));
    case WorkingCopy::Start::Status::NoLock: {
        const QString lockName = m_workingCopy.lockFileName();
        return fail(QStringLiteral("Im Benutzerordner ") + named + QStringLiteral(" kann die Sperrdatei ") + lockName +
                        QStringLiteral(" nicht angelegt werden!\nBitte die Schreibrechte des Ordners prüfen.\n"
                                       "Programm TRAVENNA wird beendet."),
                    QStringLiteral("The lock file ") + lockName + QStringLiteral(" cannot be made in the user folder ") +
                        named +
                        QStringLiteral("!\nPlease check the rights to write into the folder.\nProgram TRAVENNA ends."));
    }
    case WorkingCopy::Start::Status::ProjectMissing:
        return fail(QStringLiteral("Die Projektdatenbank ") + named +
                        QStringLiteral(" existiert nicht!\nProgramm TRAVENNA wird beendet."),
                    QStringLiteral("The project database ") + named +
                        QStringLiteral(" does not exist!\nProgram TRAVENNA ends."));
    case WorkingCopy::Start::Status::ProjectDamaged:
        return fail(QStringLiteral("Die Projektdatenbank ") + named +
                        QStringLiteral(" ist beschädigt oder keine Datenbank von TRAVENNA!\nFehler ") +
                        detailOf(*start.error) +
                        QStringLiteral("\nBitte die Projektdatenbank aus einer Datensicherung zurückholen.\n"
                                       "Programm TRAVENNA wird beendet."),
                    QStringLiteral("The project database ") + named +
                        QStringLiteral(" is damaged or no database of TRAVENNA!\nError ") + detailOf(*start.error) +
                        QStringLiteral("\nPlease restore the project database from a backup.\n"
                                       "Program TRAVENNA ends."));
    case WorkingCopy::Start::Status::Incomplete: {
        // A file of another version or changed by another program: one
        // message that names what is missing, at most a dozen names a list.
        auto listed = [&](const QStringList& names) {
            constexpr int Shown = 12;
            QString list = names.mid(0, Shown).join(QStringLiteral(", "));
            if (names.size() > Shown)
                list += msg(" und %1 weitere", " and %1 more").arg(names.size() - Shown);
            return list;
        };
        QString text = (named == projectDatabase() ? msg("Die Projektdatenbank ", "The project database ")
                                                   : msg("Die Arbeitskopie ", "The working copy ")) +
                       named +
                       msg(" kann nicht verwendet werden: Ihr fehlen Tabellen oder Spalten, die TRAVENNA braucht.",
                           " cannot be used: it lacks tables or columns that TRAVENNA needs.");
        if (!start.missing.tables.isEmpty())
            text += msg("\nFehlende Tabellen: ", "\nMissing tables: ") + listed(start.missing.tables);
        if (!start.missing.columns.isEmpty())
            text += msg("\nFehlende Spalten: ", "\nMissing columns: ") + listed(start.missing.columns);
        text += msg("\nProgramm TRAVENNA wird beendet.", "\nProgram TRAVENNA ends.");
        return fail(text, text);
    }
    case WorkingCopy::Start::Status::CannotMake:
        break;
    }
    return fail(QStringLiteral("Die Arbeitskopie ") + named +
                    QStringLiteral(" kann nicht angelegt oder geöffnet werden!\nFehler ") + detailOf(*start.error) +
                    QStringLiteral("\nProgramm TRAVENNA wird beendet."),
                QStringLiteral("The working copy ") + named + QStringLiteral(" cannot be made or opened!\nError ") +
                    detailOf(*start.error) + QStringLiteral("\nProgram TRAVENNA ends."));
}
