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

#include <QDir>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QString detailOf(const RuntimeError& e) { return QString::number(e.number()) + QStringLiteral(": ") + e.description(); }

// What the user can do when the system refused to write into a folder.
QString remedyFor(std::optional<files::Cause> cause, const QString& folder)
{
    const QString named = QDir::toNativeSeparators(folder);
    if (cause == files::Cause::NoRoom)
        return inProgramLanguage(QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger von %1 und starten Sie "
                                                "das Programm neu."),
                                 QStringLiteral("Please make room on the disk of %1 and start the program again."))
            .arg(named);
    if (cause == files::Cause::InTheWay)
        return inProgramLanguage(QStringLiteral("Bitte entfernen Sie, was dort liegt, und starten Sie das Programm "
                                                "neu."),
                                 QStringLiteral("Please remove what lies there and start the program again."));
    return inProgramLanguage(QStringLiteral("Bitte prüfen Sie Platz und Schreibrechte im Ordner %1 und starten Sie "
                                            "das Programm neu."),
                             QStringLiteral("Please check the room and the rights to write in the folder %1 and "
                                            "start the program again."))
        .arg(named);
}

QString programEnds()
{
    return inProgramLanguage(QStringLiteral("Programm TRAVENNA wird beendet."), QStringLiteral("Program TRAVENNA ends."));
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
        QString databaseFolder;
        try {
            databaseFolder = DATENBANKPFAD();
        } catch (const RuntimeError& e) {
            return refuseSettings(e);
        }
        m_handOff = std::make_unique<LauncherHandOff>(databaseFolder, BENUTZER());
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
            return refuse(inProgramLanguage(QStringLiteral("Programm ") + program::title() +
                                                QStringLiteral(" kann nur über das Rahmenprogramm ausgeführt werden!"),
                                            QStringLiteral("Program ") + program::title() +
                                                QStringLiteral(" can used only via the frame program!")));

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

bool frmMAIN::refuse(const QString& text)
{
    // The program ends at once: no exit steps, nothing written.
    msgBox(text, vb::OKOnly | vb::Exclamation, program::title());
    return false;
}

bool frmMAIN::refuseSettings(const RuntimeError& e)
{
    // The setting is there, but nobody can tell what it says: not "missing".
    const QString settings = UserSettings(m_env.settingsFile).fileName(program::launcherName());
    return refuse(inProgramLanguage(QStringLiteral("Die Einstellungen des Rahmenprogramms KALMORA in der Datei %1 "
                                                   "können nicht gelesen werden!\nFehler %2\nDort steht im "
                                                   "Abschnitt [Extras] die Einstellung Datenbankpfad, der Ordner der "
                                                   "Archivdatenbank. Bitte geben Sie Ihrem Konto das Recht, die Datei "
                                                   "zu lesen (etwa: chmod u+r \"%1\"), oder lassen Sie das "
                                                   "Rahmenprogramm sie neu schreiben.\n"),
                                    QStringLiteral("The settings of the frame program KALMORA in the file %1 cannot "
                                                   "be read!\nError %2\nThey hold, in section [Extras], the setting "
                                                   "Datenbankpfad, the folder of the archive database. Please give "
                                                   "your account the right to read the file (for instance: chmod u+r "
                                                   "\"%1\"), or have the frame program write it anew.\n"))
                      .arg(QDir::toNativeSeparators(settings), detailOf(e)) +
                  programEnds());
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
    case LauncherHandOff::ArchiveProblem::Kind::InUse:
        // The setting is right; the error says whom to wait for.
        return refuse(inProgramLanguage(QStringLiteral("Die Archivdatenbank %1 kann nicht geöffnet werden!\nFehler "),
                                        QStringLiteral("The archive database %1 cannot be opened!\nError "))
                          .arg(archive) +
                      detailOf(problemFound->error) + QLatin1Char('\n') + programEnds());
    case LauncherHandOff::ArchiveProblem::Kind::NotWritable:
        return refuse(
            inProgramLanguage(QStringLiteral("Die Archivdatenbank %1 kann nicht geschrieben werden!\nFehler %2\n"
                                             "TRAVENNA trägt beim Start und beim Beenden in Ihre Zeile der Tabelle "
                                             "ADMIN ein, in welchem Programm Sie arbeiten: Ihr Konto muss die "
                                             "Archivdatenbank und ihren Ordner schreiben dürfen. Bitte wenden Sie "
                                             "sich an den Verwalter der Installation.\n"),
                              QStringLiteral("The archive database %1 cannot be written!\nError %2\nAt its start and "
                                             "its end TRAVENNA writes into your row of the table ADMIN which "
                                             "program you work in: your account must be allowed to write the "
                                             "archive database and its folder. Please ask whoever looks after the "
                                             "installation.\n"))
                .arg(archive, detailOf(problemFound->error)) +
            programEnds());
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
        msgBox(inProgramLanguage("Die Arbeitskopie der Projektdatenbank ist nicht geöffnet.\n",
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
    ProgramSettings& s = ProgramSettings::current();
    // The program ends: the message first, then the lock goes, so that no
    // second start takes the working copy while the user reads it.
    auto fail = [&](const QString& text) {
        msgBox(text, vb::OKOnly | vb::Exclamation, program::title());
        m_workingCopy.release();
        return false;
    };
    WorkingCopy::Questions questions;
    questions.leftoverFound = [&] {
        const int answer = msgBox(inProgramLanguage("Programm wurde während der Ausführung unterbrochen!\n"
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
    questions.leftoverPutAside = [&](const WorkingCopy::PutAside& unusable) {
        QString text;
        if (!unusable.project.isEmpty()) {
            // Work of another project: it is not offered for this one.
            const QString other = QDir::toNativeSeparators(unusable.project);
            text = inProgramLanguage(
                       QStringLiteral("In Ihrem Benutzerordner liegt die Arbeitskopie %1 eines unterbrochenen Laufs, "
                                      "die von der Projektdatenbank %2 genommen wurde, nicht von %3, die jetzt "
                                      "geöffnet wird. Sie wird für dieses Projekt nicht verwendet.\nIhre Arbeit ist "
                                      "nicht verloren: Die Arbeitskopie wurde unverändert als %4 beiseitegelegt. Um "
                                      "sie in %2 zu speichern, lassen Sie sich im Rahmenprogramm jenes Projekt "
                                      "zuweisen, benennen Sie die Datei (und %4.origin) vor dem Start wieder in %1 "
                                      "(und %1.origin) um und beantworten Sie die Frage nach dem unterbrochenen Lauf "
                                      "mit „Ja“.\nEs wird mit der Projektdatenbank %3 weitergearbeitet."),
                       QStringLiteral("Your user folder holds the working copy %1 of an interrupted run, which was "
                                      "taken from the project database %2, not from %3, which is being opened now. "
                                      "It is not used for this project.\nYour work is not lost: the working copy "
                                      "was put aside unchanged as %4. To save it into %2, have that project "
                                      "assigned to you in the frame program, rename the file (and %4.origin) back "
                                      "to %1 (and %1.origin) before the start, and answer \"Yes\" when asked about "
                                      "the interrupted run.\nWork goes on with the project database %3."))
                       .arg(XMDBPFAD(), other, QDir::toNativeSeparators(projectDatabase()), unusable.aside);
        } else if (unusable.damage) {
            text =
                inProgramLanguage("Die Arbeitskopie ", "The working copy ") + XMDBPFAD() +
                inProgramLanguage(" des unterbrochenen Laufs ist beschädigt und kann nicht verwendet werden!\nFehler ",
                                  " of the interrupted run is damaged and cannot be used!\nError ") +
                detailOf(*unusable.damage) + inProgramLanguage("\nSie wurde als ", "\nIt was put aside as ") +
                unusable.aside +
                inProgramLanguage(" beiseitegelegt; es wird mit der Projektdatenbank weitergearbeitet.",
                                  "; work goes on with the project database.");
        } else {
            // Made by another version of the program: its work is sound, and
            // stays where the user can take it over.
            text = inProgramLanguage(
                       QStringLiteral("Die Arbeitskopie %1 des unterbrochenen Laufs kann nicht verwendet werden: Ihr "
                                      "fehlen Tabellen oder Spalten, die diese Version von TRAVENNA braucht (sie "
                                      "stammt wohl von einer anderen Version)."),
                       QStringLiteral("The working copy %1 of the interrupted run cannot be used: it lacks tables or "
                                      "columns that this version of TRAVENNA needs (it probably comes from another "
                                      "version)."))
                       .arg(XMDBPFAD()) +
                   missingText(unusable.missing) +
                   inProgramLanguage(
                       QStringLiteral("\nIhre Arbeit ist nicht verloren: Die Arbeitskopie wurde unverändert als %1 "
                                      "beiseitegelegt. Mit der Version, mit der sie bearbeitet wurde, oder einem "
                                      "Programm für SQLite-Datenbanken lassen sich ihre Daten übernehmen.\n"
                                      "Es wird mit der Projektdatenbank weitergearbeitet."),
                       QStringLiteral("\nYour work is not lost: the working copy was put aside unchanged as %1. The "
                                      "version it was made with, or a program for SQLite databases, can take its "
                                      "data over.\nWork goes on with the project database."))
                       .arg(unusable.aside);
        }
        msgBox(text, vb::OKOnly | vb::Exclamation, program::title());
    };

    const WorkingCopy::Start start =
        m_workingCopy.open({m_env.programFolder, BENUTZER(), PROJEKTSPFAD(), PROJEKT()}, questions);
    const QString& named = start.named;
    switch (start.status) {
    case WorkingCopy::Start::Status::Opened:
    case WorkingCopy::Start::Status::Recovered:
        s.cnnX = m_workingCopy.connection();
        tellUsersFolder(start);
        if (!start.originNotRecorded.isEmpty()) {
            // The program goes on; only a recovery after an interruption
            // will know less.
            msgBox(inProgramLanguage(
                       QStringLiteral("Der Stand der Projektdatenbank, von dem die Arbeitskopie genommen wurde, kann "
                                      "nicht in der Datei %1 festgehalten werden (%2).\nDas Programm arbeitet weiter. "
                                      "Wird es unterbrochen, fragt „Speichern“ mit der wiederhergestellten Arbeit "
                                      "vor dem Überschreiben der Projektdatenbank nach.\nBitte prüfen Sie Platz und "
                                      "Schreibrechte im Ordner %3."),
                       QStringLiteral("The state of the project database that the working copy was taken from "
                                      "cannot be recorded in the file %1 (%2).\nThe program goes on. Should it be "
                                      "interrupted, \"Save\" with the recovered work asks before it overwrites the "
                                      "project database.\nPlease check the room and the rights to write in the "
                                      "folder %3."))
                       .arg(named + QStringLiteral(".origin"), start.originNotRecorded,
                            files::parentFolder(named)),
                   vb::OKOnly | vb::Exclamation, program::title());
        }
        return true;
    case WorkingCopy::Start::Status::ForeignFolder:
        return fail(inProgramLanguage(
            QStringLiteral("Der Benutzerordner %1 gehört dem Konto %2, nicht dem Konto %3, unter dem TRAVENNA "
                           "läuft!\nEr wird nicht verwendet: Das andere Konto könnte die Arbeitskopie darin lesen "
                           "oder ersetzen.\nBitte lassen Sie den Ordner vom Verwalter der Installation entfernen "
                           "oder Ihrem Konto übergeben.\n")
                    .arg(named, start.owner, files::accountName(files::thisAccount())) +
                programEnds(),
            QStringLiteral("The user folder %1 belongs to the account %2, not to the account %3 that TRAVENNA runs "
                           "under!\nIt is not used: the other account could read or replace the working copy in "
                           "it.\nPlease have whoever looks after the installation remove the folder or hand it over "
                           "to your account.\n")
                    .arg(named, start.owner, files::accountName(files::thisAccount())) +
                programEnds()));
    case WorkingCopy::Start::Status::ForeignUsersFolder:
        return fail(inProgramLanguage(
                        QStringLiteral("Der Ordner %1 ist eine Verknüpfung auf den Ordner %2, der dem Konto %3 "
                                       "gehört!\nEr wird nicht verwendet: Das Konto %3 könnte die Benutzerordner "
                                       "darin umbenennen oder entfernen.\nBitte lassen Sie den Verwalter der "
                                       "Installation %1 als Ordner anlegen, der root oder ihm selbst gehört (etwa: "
                                       "mkdir %1 && chmod 1777 %1).\n"),
                        QStringLiteral("The folder %1 is a link to the folder %2, which belongs to the account %3!\n"
                                       "It is not used: the account %3 could rename or remove the user folders in "
                                       "it.\nPlease have whoever looks after the installation make %1 a folder "
                                       "that belongs to root or to them (for instance: mkdir %1 && chmod 1777 "
                                       "%1).\n"))
                        .arg(named, start.usersFolderLink, start.owner) +
                    programEnds());
    case WorkingCopy::Start::Status::NoUserFolder: {
        const QString users = WorkingCopy::usersFolderFor(m_env.programFolder);
        QString text = inProgramLanguage(QStringLiteral("Der Benutzerordner %1 kann nicht angelegt werden!\nFehler "),
                                         QStringLiteral("The user folder %1 cannot be made!\nError "))
                           .arg(named) +
                       detailOf(*start.error) + QLatin1Char('\n');
        // BENUTZER that is not there yet is made by the administrator: a
        // command on it must make it first.
        const bool usersMissing = !files::entryExists(users);
        const QString make = usersMissing ? QStringLiteral("mkdir %1 && ").arg(users) : QString();
        if (start.cause == files::Cause::NoPermission && !start.usersGroup.isEmpty()) {
            // An installation for one group: opening BENUTZER to every
            // account would undo it.
            const QString account = files::accountName(files::thisAccount());
            text += start.inUsersGroup
                ? inProgramLanguage(QStringLiteral("Die Installation ist für die Mitglieder der Gruppe %2 "
                                                   "eingerichtet: Der Ordner %1 muss für sie beschreibbar sein "
                                                   "(etwa: %3chgrp %2 %1 && chmod 3770 %1). Bitte wenden Sie sich an "
                                                   "den Verwalter der Installation.\n"),
                                    QStringLiteral("The installation is made for the members of the group %2: the "
                                                   "folder %1 must be writable for them (for instance: %3chgrp %2 %1 "
                                                   "&& chmod 3770 %1). Please ask whoever looks after the "
                                                   "installation.\n"))
                      .arg(users, start.usersGroup, make)
                : inProgramLanguage(QStringLiteral("Die Installation ist für die Mitglieder der Gruppe %1 "
                                                   "eingerichtet, und Ihr Konto %2 gehört nicht dazu. Bitte lassen "
                                                   "Sie es vom Verwalter der Installation in die Gruppe aufnehmen "
                                                   "(etwa: adduser %2 %1) und melden Sie sich neu an.\n"),
                                    QStringLiteral("The installation is made for the members of the group %1, and "
                                                   "your account %2 is not one of them. Please have whoever looks "
                                                   "after the installation add it to the group (for instance: "
                                                   "adduser %2 %1), and log in again.\n"))
                      .arg(start.usersGroup, account);
        } else if (start.cause == files::Cause::NoPermission && usersMissing) {
            text += inProgramLanguage(
                        QStringLiteral("Der Ordner %1, in dem jedes Konto der Installation seinen eigenen Ordner "
                                       "anlegt, ist nicht vorhanden, und Ihr Konto %2 darf ihn nicht anlegen. Bitte "
                                       "lassen Sie ihn vom Verwalter der Installation für alle beschreibbar anlegen "
                                       "(etwa: %3chmod 1777 %1).\n"),
                        QStringLiteral("The folder %1, in which every account of the installation makes its own "
                                       "folder, is not there, and your account %2 may not make it. Please have "
                                       "whoever looks after the installation make it writable for all (for "
                                       "instance: %3chmod 1777 %1).\n"))
                        .arg(users, files::accountName(files::thisAccount()), make);
        } else if (start.cause == files::Cause::NoPermission) {
            text += inProgramLanguage(
                        QStringLiteral("Im Ordner %1 legt jedes Konto der Installation seinen eigenen Ordner an: Er "
                                       "muss für alle beschreibbar sein (etwa: chmod 1777 %1). Bitte wenden Sie sich "
                                       "an den Verwalter der Installation.\n"),
                        QStringLiteral("Every account of the installation makes its own folder in %1: it must be "
                                       "writable for all of them (for instance: chmod 1777 %1). Please ask whoever "
                                       "looks after the installation.\n"))
                        .arg(users);
        } else {
            text += remedyFor(start.cause, users) + QLatin1Char('\n');
        }
        text += programEnds();
        return fail(text);
    }
    case WorkingCopy::Start::Status::Unanswered: {
        // The user goes back to the launcher.
        StepRunner quiet = StepRunner::shell(program::title(), true);
        if (!developerMode())
            handBackToLauncher(quiet);
        m_workingCopy.release();
        return false;
    }
    case WorkingCopy::Start::Status::InUse: {
        const WorkingCopy::LockHolder& holder = start.holder;
        const QString since = holder.since.toLocalTime().toString(
            inProgramLanguage(QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm")));
        const QString lock = named + QStringLiteral(".lock");
        QString text = inProgramLanguage("Programm TRAVENNA läuft bereits für Benutzer ",
                                         "Program TRAVENNA is already running for user ") +
                       BENUTZER() + QStringLiteral("!\n") +
                       inProgramLanguage("Die Arbeitskopie ", "The working copy ") + named +
                       inProgramLanguage(" ist in Gebrauch.", " is in use.") + QLatin1Char('\n');
        if (holder.elsewhere) {
            // A lock from another computer tells nothing of whether its
            // program still runs: only the user can find out.
            text += inProgramLanguage(
                        QStringLiteral("Sie wird vom Rechner %1 aus benutzt (seit %2, Prozess %3).\nBitte beenden Sie "
                                       "TRAVENNA dort. Läuft es dort nicht mehr (der Rechner wurde ausgeschaltet oder "
                                       "ist abgestürzt), löschen Sie die Sperrdatei %4 und starten Sie das Programm "
                                       "neu."),
                        QStringLiteral("It is used from the computer %1 (since %2, process %3).\nPlease quit TRAVENNA "
                                       "there. When it no longer runs there (the computer was switched off or "
                                       "crashed), delete the lock file %4 and start the program again."))
                        .arg(holder.computer, since, QString::number(holder.process), lock);
        } else {
            text += inProgramLanguage(
                        QStringLiteral("Sie wird auf diesem Rechner vom Prozess %1 benutzt (seit %2).\nBitte arbeiten "
                                       "Sie im laufenden Programm weiter oder beenden Sie es zuerst."),
                        QStringLiteral("It is used on this computer by the process %1 (since %2).\nPlease go on "
                                       "working in the running program, or quit it first."))
                        .arg(QString::number(holder.process), since);
        }
        return fail(text);
    }
    case WorkingCopy::Start::Status::NoLock: {
        const QString lockName = m_workingCopy.lockFileName();
        return fail(inProgramLanguage(
                        QStringLiteral("Im Benutzerordner ") + named + QStringLiteral(" kann die Sperrdatei ") +
                            lockName +
                            QStringLiteral(" nicht angelegt werden!\nBitte die Schreibrechte des Ordners prüfen.\n"),
                        QStringLiteral("The lock file ") + lockName +
                            QStringLiteral(" cannot be made in the user folder ") + named +
                            QStringLiteral("!\nPlease check the rights to write into the folder.\n")) +
                    programEnds());
    }
    case WorkingCopy::Start::Status::ProjectMissing:
        return fail(inProgramLanguage(QStringLiteral("Die Projektdatenbank ") + named +
                                          QStringLiteral(" existiert nicht!\n"),
                                      QStringLiteral("The project database ") + named +
                                          QStringLiteral(" does not exist!\n")) +
                    programEnds());
    case WorkingCopy::Start::Status::ProjectUnreadable:
        // The project's rights, not the user folder's.
        return fail(inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht gelesen werden!\nFehler "),
                                      QStringLiteral("The project database %1 cannot be read!\nError "))
                        .arg(named) +
                    detailOf(*start.error) +
                    inProgramLanguage(QStringLiteral("\nBitte lassen Sie sich das Recht geben, die Projektdatenbank "
                                                     "zu lesen (vom Verwalter des Projekts), und starten Sie das "
                                                     "Programm neu.\n"),
                                      QStringLiteral("\nPlease have the right to read the project database given to "
                                                     "you (by whoever looks after the project), and start the "
                                                     "program again.\n")) +
                    programEnds());
    case WorkingCopy::Start::Status::ForeignLog:
    case WorkingCopy::Start::Status::ProjectJournal: {
        // The project database is not damaged: the log or journal that a
        // tool left holds changes, and the error says what gives them back.
        const QString text = inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht kopiert werden!\nFehler "),
                                               QStringLiteral("The project database %1 cannot be copied!\nError "))
                                 .arg(named) +
                             detailOf(*start.error) + QLatin1Char('\n') + programEnds();
        return fail(text);
    }
    case WorkingCopy::Start::Status::ProjectDamaged:
        return fail(inProgramLanguage(
                        QStringLiteral("Die Projektdatenbank ") + named +
                            QStringLiteral(" ist beschädigt oder keine Datenbank von TRAVENNA!\nFehler ") +
                            detailOf(*start.error) +
                            QStringLiteral("\nBitte die Projektdatenbank aus einer Datensicherung zurückholen.\n"),
                        QStringLiteral("The project database ") + named +
                            QStringLiteral(" is damaged or no database of TRAVENNA!\nError ") +
                            detailOf(*start.error) +
                            QStringLiteral("\nPlease restore the project database from a backup.\n")) +
                    programEnds());
    case WorkingCopy::Start::Status::Incomplete: {
        // A file of another version or changed by another program: one
        // message that names what is missing.
        const QString text =
            inProgramLanguage("Die Projektdatenbank ", "The project database ") + named +
            inProgramLanguage(" kann nicht verwendet werden: Ihr fehlen Tabellen oder Spalten, die TRAVENNA braucht.",
                              " cannot be used: it lacks tables or columns that TRAVENNA needs.") +
            missingText(start.missing) + QLatin1Char('\n') + programEnds();
        return fail(text);
    }
    case WorkingCopy::Start::Status::CannotMake:
        break;
    }
    const QString text = inProgramLanguage(QStringLiteral("Die Arbeitskopie %1 kann nicht angelegt oder geöffnet werden!\nFehler "),
                                           QStringLiteral("The working copy %1 cannot be made or opened!\nError "))
                             .arg(named) +
                         detailOf(*start.error) + QLatin1Char('\n') +
                         (start.cause ? remedyFor(start.cause, files::parentFolder(named)) + QLatin1Char('\n')
                                      : QString()) +
                         programEnds();
    return fail(text);
}

void frmMAIN::tellUsersFolder(const WorkingCopy::Start& start)
{
    if (start.usersFolderLink.isEmpty() && start.usersFolderOwner.isEmpty())
        return;
    const QString users = QDir::toNativeSeparators(WorkingCopy::usersFolderFor(m_env.programFolder));
    QString text;
    if (!start.usersFolderLink.isEmpty()) {
        text += inProgramLanguage(QStringLiteral("Der Ordner %1 ist eine Verknüpfung auf %2: Wer sie angelegt hat, "
                                                 "kann sie auf einen anderen Ordner richten.\n"),
                                  QStringLiteral("The folder %1 is a link to %2: whoever made it can turn it to "
                                                 "another folder.\n"))
                    .arg(users, QDir::toNativeSeparators(start.usersFolderLink));
    }
    if (!start.usersFolderOwner.isEmpty()) {
        text += inProgramLanguage(QStringLiteral("Der Ordner %1 gehört dem Konto %2: Dieses Konto kann die "
                                                 "Benutzerordner aller anderen umbenennen und ihnen so ihre Arbeit "
                                                 "nehmen.\n"),
                                  QStringLiteral("The folder %1 belongs to the account %2: that account can rename "
                                                 "the user folders of all others and so take their work away.\n"))
                    .arg(start.usersFolderLink.isEmpty() ? users : QDir::toNativeSeparators(start.usersFolderLink),
                         start.usersFolderOwner);
    }
    text += start.usersFolderLink.isEmpty()
        ? inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter der Installation den Ordner %1 root oder "
                                           "sich selbst übergeben (etwa: chown root %1)."),
                            QStringLiteral("Please have whoever looks after the installation hand the folder %1 "
                                           "over to root or to themselves (for instance: chown root %1)."))
              .arg(users)
        : inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter der Installation an die Stelle der "
                                           "Verknüpfung %1 einen Ordner setzen, der root oder ihm selbst gehört."),
                            QStringLiteral("Please have whoever looks after the installation put a folder that "
                                           "belongs to root or to them in the place of the link %1."))
              .arg(users);
    text += inProgramLanguage(QStringLiteral("\nDas Programm arbeitet weiter."), QStringLiteral("\nThe program goes on."));
    msgBox(text, vb::OKOnly | vb::Exclamation, program::title());
}

QString frmMAIN::missingText(const datasets::Missing& missing) const
{
    // At most a dozen names make a list.
    auto listed = [&](const QStringList& names) {
        constexpr int Shown = 12;
        QString list = names.mid(0, Shown).join(QStringLiteral(", "));
        if (names.size() > Shown)
            list += inProgramLanguage(" und %1 weitere", " and %1 more").arg(names.size() - Shown);
        return list;
    };
    QString text;
    if (!missing.tables.isEmpty())
        text += inProgramLanguage("\nFehlende Tabellen: ", "\nMissing tables: ") + listed(missing.tables);
    if (!missing.columns.isEmpty())
        text += inProgramLanguage("\nFehlende Spalten: ", "\nMissing columns: ") + listed(missing.columns);
    return text;
}
