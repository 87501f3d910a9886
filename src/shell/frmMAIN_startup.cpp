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
#include "UserSettings.h"
#include "Variant.h"
#include "mdiAUTOSTART.h"

#include <QDateTime>
#include <QFileInfo>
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

QString detailOf(const RuntimeError& e) { return QString::number(e.number()) + QStringLiteral(": ") + e.description(); }

// The lock file names the program that made it.
bool namesAProgram(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application);
}

// Takes the lock of the working copy. QLockFile takes over the lock of a
// program that has died; a lock file that names no program at all (a start
// killed between making it and writing it, or a damaged file) belongs to
// nobody either and is taken over too, unless a live program holds it.
bool takeLock(QLockFile& lock)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError || namesAProgram(lock))
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

// Moves a damaged working copy, with its journal, out of the way under a
// name of its own in the user's folder, where it stays for whoever wants
// to look into it. Returns the new name.
QString putAside(const QString& workingCopy)
{
    const QString aside = files::parentFolder(workingCopy) + QLatin1Char('/') + program::title() +
                          QStringLiteral("_beschaedigt_") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                          QStringLiteral(".mdb");
    files::moveFile(workingCopy, aside);
    if (files::fileExists(Connection::journalOf(workingCopy)))
        files::moveFile(Connection::journalOf(workingCopy), Connection::journalOf(aside));
    return aside;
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
        if (!openArchive())
            return false;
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

bool frmMAIN::openArchive()
{
    // Without the archive there is no hand-off: the start-up ends at the
    // first failure with one message that says what to fix, the launcher's
    // setting and where it is kept.
    const QString folder = DATENBANKPFAD();
    const QString archive = folder + QStringLiteral("/ARCHIV.mdb");
    QString problem, problemEnglish;
    try {
        m_cnnARCHIV = Connection::openExisting(archive, {QStringLiteral("ADMIN")});
        return true;
    } catch (const RuntimeError& e) {
        if (folder.isEmpty()) {
            problem = QStringLiteral("Die Einstellung Datenbankpfad fehlt: die Archivdatenbank ") + archive +
                      QStringLiteral(" wurde nicht gefunden!");
            problemEnglish = QStringLiteral("The setting Datenbankpfad is missing: the archive database ") + archive +
                             QStringLiteral(" was not found!");
        } else if (!files::fileExists(archive)) {
            problem = QStringLiteral("Die Archivdatenbank ") + archive + QStringLiteral(" existiert nicht!");
            problemEnglish = QStringLiteral("The archive database ") + archive + QStringLiteral(" does not exist!");
        } else {
            problem = QStringLiteral("Die Archivdatenbank ") + archive +
                      QStringLiteral(" kann nicht geöffnet werden!\nFehler ") + detailOf(e);
            problemEnglish = QStringLiteral("The archive database ") + archive +
                             QStringLiteral(" cannot be opened!\nError ") + detailOf(e);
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
    auto fail = [&](const QString& german, const QString& english) {
        msgBox(SPRACHE() == 1 ? english : german, vb::OKOnly | vb::Exclamation, program::title());
        m_lock.reset();
        return false;
    };
    auto failWith = [&](const RuntimeError& e, const QString& path) {
        return fail(QStringLiteral("Die Arbeitskopie ") + path +
                        QStringLiteral(" kann nicht angelegt oder geöffnet werden!\nFehler ") + detailOf(e) +
                        QStringLiteral("\nProgramm TRAVENNA wird beendet."),
                    QStringLiteral("The working copy ") + path +
                        QStringLiteral(" cannot be made or opened!\nError ") + detailOf(e) +
                        QStringLiteral("\nProgram TRAVENNA ends."));
    };
    // A project database counts only with its data-set table.
    const QStringList projectTables{QStringLiteral("E1")};

    QString workingCopy;
    try {
        workingCopy = XMDBPFAD();
    } catch (const RuntimeError& e) {
        return failWith(e, files::parentFolder(m_env.programFolder) + QStringLiteral("/BENUTZER/") + BENUTZER());
    }
    const QString userFolder = files::parentFolder(workingCopy);
    const QString project = projectDatabase();

    // One program per user and working copy: a second one would copy the
    // project database over the working copy that the first is editing.
    m_lock = std::make_unique<QLockFile>(workingCopy + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);  // a lock is stale only when its program has died
    if (!takeLock(*m_lock)) {
        // Only a lock that a running program holds means a second program;
        // anything else is a folder where the lock cannot be made.
        if (m_lock->error() == QLockFile::LockFailedError && namesAProgram(*m_lock)) {
            return fail(QStringLiteral("Programm TRAVENNA läuft bereits für Benutzer ") + BENUTZER() +
                            QStringLiteral("!\nDie Arbeitskopie ") + workingCopy + QStringLiteral(" ist in Gebrauch."),
                        QStringLiteral("Program TRAVENNA is already running for user ") + BENUTZER() +
                            QStringLiteral("!\nThe working copy ") + workingCopy + QStringLiteral(" is in use."));
        }
        const QString lockName = QFileInfo(m_lock->fileName()).fileName();
        return fail(QStringLiteral("Im Benutzerordner ") + userFolder + QStringLiteral(" kann die Sperrdatei ") +
                        lockName +
                        QStringLiteral(" nicht angelegt werden!\nBitte die Schreibrechte des Ordners prüfen.\n"
                                       "Programm TRAVENNA wird beendet."),
                    QStringLiteral("The lock file ") + lockName + QStringLiteral(" cannot be made in the user folder ") +
                        userFolder +
                        QStringLiteral("!\nPlease check the rights to write into the folder.\nProgram TRAVENNA ends."));
    }
    // A save or a start-up killed while copying leaves its temporary copy,
    // as large as the database.
    files::removeStaleCopy(workingCopy);
    files::removeStaleCopy(project);

    // A working copy left by a run that did not end normally holds the work
    // up to the interruption.
    bool kept = false;
    if (files::fileExists(workingCopy)) {
        const int answer = msgBox(msg("Programm wurde während der Ausführung unterbrochen!\n"
                                      "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?",
                                      "Program was interuped during the execution!\n"
                                      "Do you want to save the changes till the interuption?"),
                                  vb::YesNo | vb::Question, program::title());
        // Ended by the system while the question was open: no answer was
        // given, so the leftover stays as it is for the next start, and the
        // user goes back to the launcher.
        if (SystemCloseWatcher::requested()) {
            StepRunner quiet = StepRunner::shell(program::title(), true);
            if (!developerMode())
                handBackToLauncher(quiet);
            m_lock.reset();
            return false;
        }
        if (answer == vb::Yes) {
            // The leftover opens with its own journal, so that a write cut
            // off by the interruption is rolled back first; it is worked on
            // only when it is a sound project database.
            try {
                ConnectionPtr leftover = Connection::openExisting(workingCopy, projectTables);
                leftover->checkIntegrity();
                s.cnnX = leftover;
                kept = true;
            } catch (const RuntimeError& e) {
                QString aside;
                try {
                    aside = putAside(workingCopy);
                } catch (const RuntimeError& moveError) {
                    return failWith(moveError, workingCopy);
                }
                msgBox(msg("Die Arbeitskopie ", "The working copy ") + workingCopy +
                           msg(" des unterbrochenen Laufs ist beschädigt und kann nicht verwendet werden!\nFehler ",
                               " of the interrupted run is damaged and cannot be used!\nError ") +
                           detailOf(e) + msg("\nSie wurde als ", "\nIt was put aside as ") + aside +
                           msg(" beiseitegelegt; es wird mit der Projektdatenbank weitergearbeitet.",
                               "; work goes on with the project database."),
                       vb::OKOnly | vb::Exclamation, program::title());
            }
        }
    }
    if (!kept) {
        if (!files::fileExists(project)) {
            return fail(QStringLiteral("Die Projektdatenbank ") + project +
                            QStringLiteral(" existiert nicht!\nProgramm TRAVENNA wird beendet."),
                        QStringLiteral("The project database ") + project +
                            QStringLiteral(" does not exist!\nProgram TRAVENNA ends."));
        }
        // The copy takes the working copy's place (and its journal goes)
        // only once it has passed the checks: a damaged project database
        // leaves nothing behind, and a leftover stays as it was.
        try {
            Connection::copyFile(project, workingCopy, projectTables);
        } catch (const RuntimeError& e) {
            if (e.number() != dberr::DamagedDatabase)
                return failWith(e, workingCopy);
            return fail(QStringLiteral("Die Projektdatenbank ") + project +
                            QStringLiteral(" ist beschädigt oder keine Datenbank von TRAVENNA!\nFehler ") +
                            detailOf(e) +
                            QStringLiteral("\nBitte die Projektdatenbank aus einer Datensicherung zurückholen.\n"
                                           "Programm TRAVENNA wird beendet."),
                        QStringLiteral("The project database ") + project +
                            QStringLiteral(" is damaged or no database of TRAVENNA!\nError ") + detailOf(e) +
                            QStringLiteral("\nPlease restore the project database from a backup.\n"
                                           "Program TRAVENNA ends."));
        }
        try {
            s.cnnX = Connection::openExisting(workingCopy, projectTables);
        } catch (const RuntimeError& e) {
            // What the start-up made goes with it.
            try {
                Connection::deleteFile(workingCopy, true);
            } catch (const RuntimeError&) {
                // The next start asks about it.
            }
            return failWith(e, workingCopy);
        }
    }
    // A recovered working copy holds work that was never saved: the flag
    // makes the close request offer to save it instead of deleting it.
    BOAENDERUNG = kept;
    return true;
}
