// The main window's load: the start-up sequence of the program.

#include "frmMAIN.h"

#include "EventPump.h"
#include "FileOps.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "ProjectsPath.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "StatusPanelBar.h"
#include "StepRunner.h"
#include "SystemCloseWatcher.h"
#include "SystemInfo.h"
#include "Variant.h"
#include "mdiAUTOSTART.h"

#include <QGuiApplication>
#include <QLayout>
#include <QLockFile>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const ConnectionPtr& requireOpen(const ConnectionPtr& c)
{
    if (!c || !c->isOpen())
        throw RuntimeError::objectNotSet();
    return c;
}

Recordset& requireOpen(Recordset& rs)
{
    if (!rs.isOpen())
        throw RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return rs;
}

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
    if (!run.step([&] { s.SPRACHE = sysinfo::languageName(m_env.locale) == QLatin1String("en") ? 1 : 3; }))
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
        if (!run.step([&] {
                m_cnnARCHIV = Connection::openExisting(DATENBANKPFAD() + QStringLiteral("/ARCHIV.mdb"));
            }))
            return endStartup(true);
        if (!run.step([&] {
                s.cnnX_V = Connection::openExisting(DATENBANKPFAD() + QStringLiteral("/VORGABE.mdb"));
            }))
            return endStartup(true);
        Recordset admin;
        if (!run.step([&] {
                admin = Recordset::open(requireOpen(m_cnnARCHIV),
                                        QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"), {BENUTZER()});
            }))
            return endStartup(true);
        bool noRow = false;
        if (!run.step([&] { noRow = requireOpen(admin).eof(); }))
            return endStartup(true);
        if (noRow)
            return refuse(QStringLiteral("Programm ") + program::title() +
                              QStringLiteral(" kann nur über das Rahmenprogramm ausgeführt werden!"),
                          QStringLiteral("Program ") + program::title() +
                              QStringLiteral(" can used only via the frame program!"));
        if (!run.steps({
                [&] { requireOpen(admin).moveFirst(); },
                [&] { admin.setValue(QStringLiteral("PROG"), program::title()); },
                [&] { admin.update(); },
                [&] { s.PROJEKTSPFAD = admin.value(QStringLiteral("PROJEKTSPFAD")).toString(); },
                [&] { s.PROJEKT = admin.value(QStringLiteral("PROJEKT")).toString(); },
                [&] { s.BEARBEITER = admin.value(QStringLiteral("BEARBEITER")).toString(); },
                [&] { admin.close(); },
            }))
            return endStartup(true);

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
    msgBox(SPRACHE() == 1 ? english : german, vb::OKOnly | vb::Exclamation, program::title());
    return false;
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
    auto fail = [&](const QString& german, const QString& english) {
        msgBox(SPRACHE() == 1 ? english : german, vb::OKOnly | vb::Exclamation, program::title());
        m_lock.reset();
        return false;
    };
    auto failWith = [&](const RuntimeError& e, const QString& path) {
        const QString detail = QString::number(e.number()) + QStringLiteral(": ") + e.description();
        return fail(QStringLiteral("Die Arbeitskopie ") + path +
                        QStringLiteral(" kann nicht angelegt oder geöffnet werden!\nFehler ") + detail +
                        QStringLiteral("\nProgramm TRAVENNA wird beendet."),
                    QStringLiteral("The working copy ") + path +
                        QStringLiteral(" cannot be made or opened!\nError ") + detail +
                        QStringLiteral("\nProgram TRAVENNA ends."));
    };

    QString workingCopy;
    try {
        workingCopy = XMDBPFAD();
    } catch (const RuntimeError& e) {
        return failWith(e, files::parentFolder(m_env.programFolder) + QStringLiteral("/BENUTZER/") + BENUTZER());
    }

    // One program per user and working copy: a second one would copy the
    // project database over the working copy that the first is editing.
    m_lock = std::make_unique<QLockFile>(workingCopy + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);  // a lock is stale only when its program has died
    if (!m_lock->tryLock(0)) {
        return fail(QStringLiteral("Programm TRAVENNA läuft bereits für Benutzer ") + BENUTZER() +
                        QStringLiteral("!\nDie Arbeitskopie ") + workingCopy + QStringLiteral(" ist in Gebrauch."),
                    QStringLiteral("Program TRAVENNA is already running for user ") + BENUTZER() +
                        QStringLiteral("!\nThe working copy ") + workingCopy + QStringLiteral(" is in use."));
    }

    // A working copy left by a run that did not end normally holds the work
    // up to the interruption.
    bool kept = false;
    if (files::fileExists(workingCopy)) {
        const int answer = msgBox(msg("Programm wurde während der Ausführung unterbrochen!\n"
                                      "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?",
                                      "Program was interuped during the execution!\n"
                                      "Do you want to save the changes till the interuption?"),
                                  vb::YesNo | vb::Question, program::title());
        kept = answer == vb::Yes;
        // Ended by the system while the question was open: no answer was
        // given, so the leftover stays as it is for the next start.
        if (SystemCloseWatcher::requested()) {
            m_lock.reset();
            return false;
        }
    }
    if (!kept) {
        const QString project = projectDatabase();
        if (!files::fileExists(project)) {
            return fail(QStringLiteral("Die Projektdatenbank ") + project +
                            QStringLiteral(" existiert nicht!\nProgramm TRAVENNA wird beendet."),
                        QStringLiteral("The project database ") + project +
                            QStringLiteral(" does not exist!\nProgram TRAVENNA ends."));
        }
        try {
            files::copyFile(project, workingCopy, true);
        } catch (const RuntimeError& e) {
            return failWith(e, workingCopy);
        }
    }
    // A recovered working copy holds work that was never saved: the flag
    // makes the close request offer to save it instead of deleting it.
    BOAENDERUNG = kept;

    try {
        s.cnnX = Connection::openExisting(workingCopy);
    } catch (const RuntimeError& e) {
        return failWith(e, workingCopy);
    }
    return true;
}
