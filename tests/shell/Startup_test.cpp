// The start-up of the main window: launcher hand-off, refusals, developer
// mode, working copy and recovery, language.

#include "ShellFixture.h"

#include "ProgramSettings.h"
#include "ProjectsPath.h"
#include "ShellQuote.h"
#include "StatusPanelBar.h"
#include "SystemCloseWatcher.h"
#include "SystemInfo.h"
#include "Variant.h"
#include "mdiAUTOSTART.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The cases pin the rule down by example. A path is in developer mode when one of its folder names
// equals "source" in any case, whether it ends the path or sits in the middle. A name that only
// contains those letters, such as SOURCES or OPENSOURCE, does not count.
TEST(ShellRules, DeveloperModeIsAFolderNamedSource)
{
    const struct {
        const char* path;
        bool developer;
    } cases[] = {
        {"/home/u/travenna/build/dev/SOURCE", true},
        {"/home/u/source/bin", true},
        {"/opt/Source", true},
        {"C:\\Programme\\Kalmora\\Source", true},
        {"/Applications/Travenna.app/Contents/Resources/bin", false},
        {"/opt/SOURCES/bin", false},
        {"/opt/OPENSOURCE", false},
        {"/opt/kalmora/travenna", false},
    };
    // Each path is streamed into its own failure, so a single failing case among the eight names
    // itself.
    for (const auto& c : cases)
        EXPECT_EQ(shell::isDeveloperMode(QString::fromLatin1(c.path)), c.developer) << c.path;
}

// Worked example for the 21-character path "C:\Daten\Projekte\ABC": cutting the first character
// leaves ":\Daten\Projekte\ABC", which is 20 characters, so the cutting stops there. The panel
// shows " ... " in front of the rest and a trailing separator after it.
TEST(ShellRules, ShortenedProjectsPath)
{
    // Expected texts worked out by hand from the rule: cut the first
    // character, then each leading folder name, until 20 characters or fewer
    // are left or no separator from the third character on remains.
    const struct {
        const char* path;
        // The separator is passed in rather than taken from the running platform, so backslash and
        // slash paths are both checked on one machine.
        char separator;
        const char* panel;
    } cases[] = {
        {"C:\\Daten\\Projekte\\Baugrube", '\\', " ... \\Projekte\\Baugrube\\"},  // 26 characters
        {"D:\\Projekte", '\\', "D:\\Projekte\\"},
        {"C:\\Daten\\Projekte\\AB", '\\', "C:\\Daten\\Projekte\\AB\\"},       // exactly 20
        {"C:\\Daten\\Projekte\\ABC", '\\', " ... :\\Daten\\Projekte\\ABC\\"},  // 21: only the first cut
        {"C:\\Daten\\Grundbau-Baugrube-Nord", '\\', " ... \\Grundbau-Baugrube-Nord\\"},  // last folder of 24
        {"C:\\Baugrube-Nordhafen-Los-2", '\\', " ... :\\Baugrube-Nordhafen-Los-2\\"},  // no separator left
        {"/home/mueller/Projekte/Baugrube", '/', " ... /Projekte/Baugrube/"},
        {"/srv/Projekte", '/', "/srv/Projekte/"},
        {"/srv/kalmora/projekte", '/', " ... srv/kalmora/projekte/"},  // 21: only the first cut
    };
    // The "Grundbau-Baugrube-Nord" case keeps a last folder longer than 20 characters, because no
    // separator is left to cut at; the rule then stops rather than cutting inside a name.
    for (const auto& c : cases) {
        EXPECT_EQ(s(shell::shortenedProjectsPath(QString::fromLatin1(c.path), QLatin1Char(c.separator))), c.panel)
            << c.path;
    }
}

// StartupTest adds nothing to ShellTest; it only gives these tests their own fixture name, so each
// one runs between ShellTest's set-up and tear-down.
class StartupTest : public ShellTest {};

TEST_F(StartupTest, TakesTheLaunchersHandOffAndMakesTheWorkingCopy)
{
    // The project database gets one data set before the start, so the working copy made from it
    // must show that set, both by label and in the status bar.
    auto projectDb = Connection::openExisting(projectDatabase());
    addDataSet(projectDb, 3, QStringLiteral("W-12"), QStringLiteral("Spundwand Achse 12"), true);
    // The test's connection is closed before start(), so the test holds nothing open on the file
    // that the program copies.
    projectDb->close();

    // start() reports whether start-up went on; here it must succeed without showing a single box.
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    const ProgramSettings& set = ProgramSettings::current();
    // The locale table further down pairs SPRACHE 3 with German and 1 with English.
    EXPECT_EQ(main->SPRACHE(), 3);
    EXPECT_EQ(s(main->DEZIMALPUNKT()), ",");
    // The decimal comma is checked in VbLocale as well, so it must reach the process-wide setting
    // and not only the main window's field.
    EXPECT_EQ(VbLocale::decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(s(main->BENUTZER()), "MUELLER");
    EXPECT_EQ(s(main->DATENBANKPFAD()), s(dataFolder));
    EXPECT_EQ(s(main->PROJEKTSPFAD()), s(projectsFolder));
    EXPECT_EQ(s(main->PROJEKT()), "P-0815");
    EXPECT_EQ(s(main->BEARBEITER()), "Dipl.-Ing. Müller");
    EXPECT_FALSE(set.developerMode);
    ASSERT_TRUE(main->cnnX_V() && main->cnnX_V()->isOpen());
    // The presets are opened from the data folder as cnnX_V; the developer-mode test expects this
    // connection to be absent.
    EXPECT_EQ(s(QFileInfo(main->cnnX_V()->path()).fileName()), "VORGABE.mdb");

    // PROG names this program from now on; the other user's row is untouched.
    EXPECT_EQ(s(prog("MUELLER")), "TRAVENNA");
    // The other account's row keeps the launcher's value, which proves that the update touches
    // only the row of the current user.
    EXPECT_EQ(s(prog("ANDERER")), "KALMORA");

    // The working copy is the project database, open as cnnX.
    EXPECT_EQ(s(main->XMDBPFAD()), s(workingCopy()));
    ASSERT_TRUE(main->cnnX() && main->cnnX()->isOpen());
    // Canonical paths are compared, so two spellings of the same file still count as equal.
    EXPECT_EQ(s(QFileInfo(main->cnnX()->path()).canonicalFilePath()), s(QFileInfo(workingCopy()).canonicalFilePath()));
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"W-12"});
    // A working copy that has just been made carries no unsaved change.
    EXPECT_FALSE(main->BOAENDERUNG());

    // Status bar.
    StatusPanelBar* bar = main->stbMAIN;
    // Panel 1 shows the shortened projects folder. The next line proves that the fixture's folder
    // is longer than 20 characters, and the tool tip carries the full path.
    EXPECT_EQ(s(bar->panelText(1)), s(shell::shortenedProjectsPath(projectsFolder, QLatin1Char('/'))));
    EXPECT_TRUE(bar->panelText(1).startsWith(QStringLiteral(" ... ")));
    EXPECT_EQ(s(bar->panelToolTip(1)), s(projectsFolder));
    EXPECT_EQ(s(bar->panelText(2)), "P-0815");
    EXPECT_EQ(s(bar->panelToolTip(2)), "Dipl.-Ing. Müller");
    EXPECT_EQ(s(bar->panelText(4)), "TRAVENNA");
    EXPECT_EQ(s(bar->panelToolTip(4)), "Travenna");
    EXPECT_EQ(s(bar->panelText(6)), "W-12");
    EXPECT_EQ(s(bar->panelToolTip(6)), "Spundwand Achse 12");
    // Panels 1 to 7 show from the start. Panels 8 to 15 are the input form's buttons, as the
    // language test's table lists them, and they start hidden and raised.
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(bar->isPanelVisible(i)) << i;
    for (int i = 8; i <= 15; ++i) {
        EXPECT_FALSE(bar->isPanelVisible(i)) << i;
        EXPECT_EQ(bar->bevel(i), StatusPanelBar::Bevel::Raised) << i;
    }

    // The window and the start screen.
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(s(main->windowTitle()), "Kalmora");
    ASSERT_NE(main->autostart(), nullptr);
    EXPECT_TRUE(main->autostart()->isVisible());
    // The start screen is the first MDI subwindow and is maximized inside the maximized main
    // window; its progress bar stays hidden until something is calculated.
    EXPECT_TRUE(main->mdiArea()->subWindowList().first()->isMaximized());
    EXPECT_FALSE(main->autostart()->pgbBERECHNEN->isVisible());

    // The beep went off and stays off.
    EXPECT_FALSE(sysinfo::warningBeep());
    main->close();
    // The warning beep is checked again after close, so closing must not switch it back on.
    EXPECT_FALSE(sysinfo::warningBeep());
}

// Both names carry quotes that would break a statement built from text. Each must find exactly its
// own row, which the next lines check by BEARBEITER and by PROG.
TEST_F(StartupTest, LooksTheUserUpWithABoundNameInCapitals)
{
    // Names that would break a statement built from text: they must find
    // their own row and only theirs.
    for (const QString& name : {QStringLiteral("o'brien"), QStringLiteral("x' OR '1'='1")}) {
        account = name;
        // The ADMIN row is stored under the upper-cased name while the account stays as typed, so
        // start-up must upper-case the account before looking it up.
        addAdmin(name.toUpper(), projectsFolder, project, QStringLiteral("Bearbeiter ") + name);
        ASSERT_TRUE(start()) << s(name);
        EXPECT_EQ(s(main->BEARBEITER()), s(QStringLiteral("Bearbeiter ") + name));
        EXPECT_EQ(s(prog(name.toUpper())), "TRAVENNA");
        // The fixture's default row keeps the launcher's value, which shows that the "OR '1'='1'"
        // name matched no other row.
        EXPECT_EQ(s(prog("MUELLER")), "KALMORA");
        main->close();
        // Closing hands PROG back to the launcher's value for this user as well.
        EXPECT_EQ(s(prog(name.toUpper())), "KALMORA");
        // Resetting main gives the next name a fresh window and start.
        main.reset();
    }
}

// Every refusal is checked in both languages. It must show one OK-only exclamation box titled with
// the program's name, and it must leave no visible window and no working copy.
TEST_F(StartupTest, RefusalsEndTheProgramWithTheirMessage)
{
    struct Case {
        const char* name;
        std::function<void(StartupTest&)> arrange;
        const char* german;
        const char* english;
        // The case without an ADMIN row refuses before PROG is written, so PROG keeps the
        // launcher's value. The other two refuse after PROG was set, and it keeps the program's
        // name.
        const char* progAfter;  // MUELLER's PROG after the refusal
    };
    const Case cases[] = {
        {"no ADMIN row", [](StartupTest& t) { t.account = QStringLiteral("fremder"); },
         "Programm TRAVENNA kann nur über das Rahmenprogramm ausgeführt werden!",
         "Program TRAVENNA can used only via the frame program!", "KALMORA"},
        {"no project folder", [](StartupTest& t) { QDir(t.projectFolder).removeRecursively(); },
         "Projektsverzeichnis P-0815 existiert nicht!", "Project directory P-0815 dosn't exist!", "TRAVENNA"},
        {"no template", [](StartupTest& t) { QFile::remove(t.programFolder + QStringLiteral("/TRAVENNA.mdb")); },
         "Die leere Datenbank TRAVENNA.mdb existiert nicht!\nKalmoras muß neu installiert werden!",
         "The empty database TRAVENNA.mdb dosn't exist!\nKalmora has to be installed again!", "TRAVENNA"},
    };
    for (const char* language : {"de_DE", "en_US"}) {
        for (const Case& c : cases) {
            // Each case rebuilds the whole fixture because arrange deletes files. Without this, a
            // missing folder or template would carry into the next case.
            TearDown();
            dir.remove();
            ASSERT_TRUE(QDir().mkpath(root));
            // The account is reset because the first case changes it.
            account = QStringLiteral("mueller");
            SetUp();
            locale = QLocale(QString::fromLatin1(language));
            c.arrange(*this);
            boxes.answer(vb::OK);
            EXPECT_FALSE(start()) << c.name;
            ASSERT_EQ(boxes.boxes().size(), 1) << c.name;
            // Any locale starting with "en" is English, as in the locale table further down.
            const bool english = QString::fromLatin1(language).startsWith(QStringLiteral("en"));
            EXPECT_EQ(s(text(0)), english ? c.english : c.german) << c.name;
            EXPECT_EQ(s(title(0)), "TRAVENNA");
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
            EXPECT_FALSE(main->isVisible()) << c.name;
            EXPECT_FALSE(QFile::exists(workingCopy())) << c.name;
            EXPECT_EQ(s(prog("MUELLER")), c.progAfter) << c.name;
            boxes.clear();
        }
    }
}

// A box after which the program ends is shown as such (the box on screen
// then says to paste its command before OK, see QtMessageService_test): the
// program's clipboard goes with it. A box after which the program goes on
// is not.
TEST_F(StartupTest, TheBoxBeforeTheEndIsShownAsSuch)
{
    const struct {
        const char* name;
        std::function<void(StartupTest&)> arrange;
        // ends means the program stops after the box; offersACommand means the box's text contains
        // a command line to paste.
        bool ends;
        bool offersACommand;
    } cases[] = {
        {"the launcher's settings a folder",
         [](StartupTest& t) {
             // The settings file is replaced by a folder of the same name, so reading it fails;
             // this is the one case whose box offers a command.
             ASSERT_TRUE(QFile::remove(t.settingsIni));
             ASSERT_TRUE(QDir().mkpath(t.settingsIni));
         },
         true, true},
        {"no project database", [](StartupTest& t) { ASSERT_TRUE(QFile::remove(t.projectDatabase())); }, true, false},
        {"no column PROG", [](StartupTest& t) { t.dropAdminColumn(QStringLiteral("PROG")); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // reinstall gives each case fresh files, because every arrange removes or changes
        // something.
        reinstall();
        // An ASSERT inside the lambda only returns from the lambda; ASSERT_NO_FATAL_FAILURE
        // carries its failure out and stops this case.
        ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
        boxes.answer(vb::OK);
        // start() must return false exactly when the case ends the program.
        EXPECT_EQ(start(), !c.ends);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].endsTheProgram, c.ends);
        // contains(true) checks whether any line of the box's text was recognised as a command
        // line.
        EXPECT_EQ(commandLinesOf(text(0)).contains(true), c.offersACommand) << s(text(0));
        // When the program went on, it is quit through its menu, so the next case's reinstall does
        // not meet a running window.
        if (main && main->isVisible())
            main->mnuBEENDEN->trigger();
        boxes.clear();
    }
}

TEST_F(StartupTest, AnArchiveWhoseAdminCannotFindTheRowOrTheProjectIsRefusedInOneMessage)
{
    // An archive of another launcher version lacks a column that finds the
    // user's row or names the project.
    const struct {
        const char* column;
        const char* language;
    } cases[] = {
        {"BENUTZER", "de_DE"}, {"PROJEKTSPFAD", "de_DE"}, {"PROJEKT", "de_DE"}, {"PROJEKT", "en_US"},
    };
    // Each missing column must produce a single box that names the archive, the column as
    // ADMIN.<column> and the program's end; the text is only checked at its start and end.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.language);
        reinstall();
        locale = QLocale(QString::fromLatin1(c.language));
        const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
        dropAdminColumn(QString::fromLatin1(c.column));
        boxes.answer(vb::OK);
        EXPECT_FALSE(start());
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString missing = QStringLiteral("ADMIN.") + QLatin1String(c.column);
        // The expected language is taken from the program's own SPRACHE, so the text follows the
        // language the program chose from the locale.
        const bool english = main->SPRACHE() == 1;
        EXPECT_TRUE(text(0).startsWith(
            english ? QStringLiteral("The archive database ") + archive +
                          QStringLiteral(" cannot be used: its table ADMIN lacks columns that TRAVENNA needs.\n"
                                         "Missing columns: ") + missing + QLatin1Char('\n')
                    : QStringLiteral("Die Archivdatenbank ") + archive +
                          QStringLiteral(" kann nicht verwendet werden: Ihrer Tabelle ADMIN fehlen Spalten, die "
                                         "TRAVENNA braucht.\nFehlende Spalten: ") + missing + QLatin1Char('\n')))
            << s(text(0));
        EXPECT_TRUE(text(0).endsWith(english ? QStringLiteral("Program TRAVENNA ends.")
                                             : QStringLiteral("Programm TRAVENNA wird beendet.")))
            << s(text(0));
        EXPECT_EQ(s(title(0)), "TRAVENNA");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
        // Nothing was begun: no working copy, the user's row untouched.
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(QFile::exists(workingCopy()));
        // Without BENUTZER the user's row cannot be found, so PROG is not checked. With the other
        // columns missing, the row must still hold the launcher's value.
        if (QByteArray(c.column) != "BENUTZER") {
            EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "KALMORA");
        }
    }
}

// Without PROG, start-up shows one box with VB error 3265 and then runs on with the project and
// editor read from the row.
TEST_F(StartupTest, AnArchiveWithoutProgIsToldOnceAndTheProgramRuns)
{
    // A launcher that does not follow the user's program keeps no PROG:
    // the start says so in its step's box, and the end has nothing to hand
    // back.
    for (const char* language : {"de_DE", "en_US"}) {
        SCOPED_TRACE(language);
        reinstall();
        locale = QLocale(QString::fromLatin1(language));
        const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
        dropAdminColumn(QStringLiteral("PROG"));
        boxes.answer(vb::OK);
        ASSERT_TRUE(start());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(text(0)),
                  s(QStringLiteral("VB-Error: 3265\n") +
                    (main->SPRACHE() == 1 ? QStringLiteral("The table ADMIN of the archive database ") + archive +
                                                QStringLiteral(" has no column PROG.")
                                          : QStringLiteral("Die Tabelle ADMIN der Archivdatenbank ") + archive +
                                                QStringLiteral(" hat keine Spalte PROG."))));
        EXPECT_EQ(s(main->PROJEKT()), "P-0815");
        EXPECT_EQ(s(main->BEARBEITER()), "Dipl.-Ing. Müller");
        EXPECT_TRUE(QFile::exists(workingCopy()));
        main->mnuBEENDEN->trigger();
        // The count must still be one after quitting, because there is no PROG to hand back.
        // text(1) is streamed so that an unexpected second box shows itself.
        EXPECT_EQ(boxes.boxes().size(), 1) << s(text(1));
        EXPECT_FALSE(QFile::exists(workingCopy()));
    }
}

// Both spellings of the folder must start without the launcher's settings, archive or presets. The
// project is TE0000.00, the editor is the user name, and the working copy lies under
// root/dev/BENUTZER/<user>.
TEST_F(StartupTest, DeveloperModeNeedsNoLauncherArchiveOrPresets)
{
    for (const QString& folderName : {QStringLiteral("SOURCE"), QStringLiteral("Source")}) {
        useDeveloperMode(folderName);
        auto projectDb = Connection::openExisting(projectDatabase());
        // KOM is passed as a null QVariant, so panel 6's tool tip must come out empty instead of
        // failing.
        addDataSet(projectDb, 1, QStringLiteral("DEMO"), QVariant(), true);
        projectDb->close();
        ASSERT_TRUE(start()) << s(folderName);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_TRUE(ProgramSettings::current().developerMode);
        EXPECT_EQ(s(main->PROJEKTSPFAD()), s(root + QStringLiteral("/dev")));
        EXPECT_EQ(s(main->PROJEKT()), "TE0000.00");
        EXPECT_EQ(s(main->BEARBEITER()), "MUELLER");
        EXPECT_FALSE(main->cnnX_V());
        EXPECT_EQ(s(main->stbMAIN->panelText(2)), "TE0000.00");
        EXPECT_EQ(s(main->stbMAIN->panelText(6)), "DEMO");
        EXPECT_EQ(s(main->stbMAIN->panelToolTip(6)), "");  // KOM is Null
        EXPECT_EQ(s(QFileInfo(main->XMDBPFAD()).absoluteFilePath()),
                  s(root + QStringLiteral("/dev/BENUTZER/MUELLER/TRAVENNA.mdb")));
        main->close();
        main.reset();
        // The dev folder is removed, so the second spelling does not find the first one's working
        // copy as a leftover.
        QDir(root + QStringLiteral("/dev")).removeRecursively();
    }
}

TEST_F(StartupTest, UnknownAccountNameWorksAsUnbek)
{
    useDeveloperMode();
    // With no account name, "UNBEK." stands in both as the user and as the name of the user's
    // folder.
    account.clear();
    ASSERT_TRUE(start());
    EXPECT_EQ(s(main->BENUTZER()), "UNBEK.");
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/dev/BENUTZER/UNBEK./TRAVENNA.mdb")));
}

// Yes keeps the leftover working copy and marks it changed. No replaces it with a fresh copy of
// the project database, which holds no data set.
TEST_F(StartupTest, LeftoverWorkingCopyIsKeptWithYesAndReplacedWithNo)
{
    for (const int answer : {vb::Yes, vb::No}) {
        // The leftover of an interrupted run holds a data set that was
        // never saved to the project.
        QDir().mkpath(QFileInfo(workingCopy()).absolutePath());
        // The copy of the project database plus an unsaved data set plays the leftover of an
        // interrupted run.
        copyFile(projectDatabase(), workingCopy());
        auto leftover = Connection::openExisting(workingCopy());
        addDataSet(leftover, 7, QStringLiteral("UNGESP"), QStringLiteral("nicht gespeichert"), true);
        leftover->close();

        boxes.answer(answer);
        ASSERT_TRUE(start());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(text(0)), "Programm wurde während der Ausführung unterbrochen!\n"
                              "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?");
        EXPECT_EQ(s(title(0)), "TRAVENNA");
        EXPECT_EQ(boxes.boxes()[0].style, vb::YesNo | vb::Question);
        if (answer == vb::Yes) {
            EXPECT_EQ(labelsOf(workingCopy()), QStringList{"UNGESP"});
            EXPECT_EQ(s(main->stbMAIN->panelText(6)), "UNGESP");
            // Recovered work counts as unsaved, so closing offers to save it.
            EXPECT_TRUE(main->BOAENDERUNG());
            // This queues No for the save question that closing asks, so the recovered set is
            // discarded and the file can go.
            boxes.answer(vb::No);
        } else {
            EXPECT_EQ(labelsOf(workingCopy()), QStringList{});
            // Panel 6 shows "-" when the working copy holds no data set.
            EXPECT_EQ(s(main->stbMAIN->panelText(6)), "-");
            EXPECT_FALSE(main->BOAENDERUNG());
        }
        main->close();
        // Yes costs two boxes (recovery, then the save question at close), No only the recovery
        // question; either way, closing removes the working copy.
        EXPECT_EQ(boxes.boxes().size(), answer == vb::Yes ? 2 : 1);
        EXPECT_FALSE(QFile::exists(workingCopy()));
        main.reset();
        boxes.clear();
    }
}

TEST_F(StartupTest, EnglishLocaleGivesEnglishCaptionsAndMessages)
{
    const struct {
        const char* object;
        const char* german;
        const char* english;
    } captions[] = {
        {"mnuDATEI", "&Datei", "&File"},
        {"mnuNEU", "&Neu", "&New"},
        {"mnuOEFFNEN", "&Öffnen", "&Open"},
        {"mnuAUSWAHL", "&Auswahl", "&Select"},
        {"mnuEXPIMP", "&Export-Import", "&Export-Import"},
        {"mnuLOESCHEN", "&Löschen", "&Delete"},
        {"mnuSCHLIESSEN", "&Schließen", "&Done"},
        {"mnuSPEICHERN", "&Speichern", "&Save"},
        {"mnuBEENDEN", "&Beenden", "&Quit"},
        {"mnuAUSWERTEN", "&Auswerten", "&Evaluate"},
        {"mnuEINGABEGRAFIK", "&Eingabegrafik", "&Graphics of Input Data"},
        {"mnuBERECHNEN", "&Berechnen", "&Calculate"},
        {"mnuMBERECHNEN", "&MBerechnen", "Calculate &Multiple"},
        {"mnuFBERECHNEN", "&FBerechnen", "Calculate &Next"},
        {"mnuNEUBERECHNEN", "&Neuberechnen", "Calculate &First"},
        {"mnuEXTRAS", "E&xtras", "Tools"},
        {"mnuVVORGABEN", "&Vorgaben", "Preset Data"},
        {"mnuVEVORGABEN", "&Elektronikvorgaben", "Preset Electronic Data"},
        {"mnuWERKZEUGE", "&Werkzeuge", "Grafic Tools"},
        {"mnuTEXT", "&Text", "Text"},
        {"mnuPOLYGON", "&Polygon", "Polygon"},
        {"mnuKREIS", "&Kreisbogen", "Circle"},
        {"mnuKOMPRIMIEREN", "&Komprimieren", "Compact Database"},
        {"mnuFRAGEZEICHEN", "&?", "&?"},
        {"mnuHILFE", "&Hilfe", "Help"},
        {"mnuREADME", "&ReadMe", "&ReadMe"},
        {"mnuHINWEISE", "Hin&weise", "Hin&weise"},
        {"mnuINFO", "&Info", "&Info"},
    };
    const struct {
        int panel;
        const char* german;
        const char* germanTip;
        const char* english;
        const char* englishTip;
    } buttons[] = {
        {8, "OK", "Eingabedaten speichern", "OK", "Save input-data"},
        {9, "Abbrechen", "Eingabedaten verwerfen", "Cancel", "Discard input-data"},
        {10, "Anzeigen", "Ausgabeseite anzeigen", "Show", "Show another page"},
        {11, "Drucken", "Ausgabeseite drucken", "Print", "Print loaded pages"},
        {12, "Kopie", "Bildschirmkopie speichern", "Copy", "Save Screenshot"},
        {13, "Word", "Ausgabeseite in ein Word-Dokument übertragen", "Word", "Send current page to word"},
        {14, "AutoCAD", "Ausgabeseite in eine AutoCAD-Zeichnung übertragen", "AutoCAD", "Send current page to AutoCAD"},
        {15, "Schließen", "Zurück zum Startbildschirm", "Close", "Back to the front window"},
    };
    // "en" in any country runs in English; German and any other language in German.
    const struct {
        const char* locale;
        int sprache;
    } locales[] = {{"de_DE", 3}, {"en_GB", 1}, {"en_US", 1}, {"fr_FR", 3}, {"C", 3}};
    for (const auto& l : locales) {
        locale = QLocale(QString::fromLatin1(l.locale));
        ASSERT_TRUE(start()) << l.locale;
        EXPECT_EQ(main->SPRACHE(), l.sprache) << l.locale;
        const bool english = l.sprache == 1;
        for (const auto& c : captions) {
            QString shown;
            // Some captions belong to menus (title) and others to actions (text), so each object
            // name is looked up as both.
            if (auto menu = main->findChild<QMenu*>(QString::fromLatin1(c.object)))
                shown = menu->title();
            else if (auto action = main->findChild<QAction*>(QString::fromLatin1(c.object)))
                shown = action->text();
            else
                ADD_FAILURE() << "no " << c.object;
            EXPECT_EQ(s(shown), english ? c.english : c.german) << c.object << " " << l.locale;
        }
        for (const auto& b : buttons) {
            EXPECT_EQ(s(main->stbMAIN->panelText(b.panel)), english ? b.english : b.german);
            EXPECT_EQ(s(main->stbMAIN->panelToolTip(b.panel)), english ? b.englishTip : b.germanTip);
        }
        EXPECT_EQ(s(main->windowTitle()), "Kalmora");
        main->close();
        main.reset();
    }
}

// Entries of features that are not there must be greyed out, while the file and database entries
// stay usable.
TEST_F(StartupTest, MenuEntriesOfAbsentFeaturesAreDisabled)
{
    ASSERT_TRUE(start());
    for (QAction* a : {main->mnuMBERECHNEN, main->mnuFBERECHNEN, main->mnuVVORGABEN, main->mnuVEVORGABEN,
                       main->mnuTEXT, main->mnuPOLYGON, main->mnuKREIS, main->mnuEXPORTKOLPA,
                       main->mnuWERKZEUGE->menuAction(), main->mnuEINGABEGRAFIK})
        EXPECT_FALSE(a->isEnabled()) << s(a->text());
    for (QAction* a : {main->mnuNEU, main->mnuOEFFNEN, main->mnuAUSWAHL, main->mnuEXPIMP, main->mnuLOESCHEN,
                       main->mnuSCHLIESSEN, main->mnuSPEICHERN, main->mnuBEENDEN, main->mnuKOMPRIMIEREN, main->mnuINFO})
        EXPECT_TRUE(a->isEnabled()) << s(a->text());
}

// A missing project database ends the program; start-up must not create an empty one in its place.
TEST_F(StartupTest, MissingProjectDatabaseEndsWithoutMakingOne)
{
    QFile::remove(projectDatabase());
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), s(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                            QStringLiteral(" existiert nicht!\nProgramm TRAVENNA wird beendet.")));
    EXPECT_FALSE(QFile::exists(projectDatabase()));
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_FALSE(main->cnnX());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(StartupTest, WorkingCopyThatCannotBeMadeEndsTheProgram)
{
    // The user's folder is a file: neither the folder nor the copy can be
    // made, and the message says what lies there.
    QDir().mkpath(root + QStringLiteral("/BENUTZER"));
    // An empty file takes the place of the user's folder, so neither the folder nor the working
    // copy inside it can be made.
    QFile blocker(root + QStringLiteral("/BENUTZER/MUELLER"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("An der Stelle Ihres Benutzerordners ") + userFolder() +
                                   QStringLiteral(" liegt eine Datei, und es gehört dem Konto ")))
        << s(text(0));
    // The box must explain what lies there, and must not carry the raw error text "Fehler 58".
    EXPECT_FALSE(text(0).contains(QStringLiteral("Fehler 58"))) << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(text(0));
    EXPECT_FALSE(main->cnnX());
}

TEST_F(StartupTest, CancelInAStartupErrorBoxEndsWithoutWorkingCopy)
{
    // The presets cannot be opened: the error box; Cancel leaves the
    // start-up before the working copy exists, so the program ends.
    QFile::remove(dataFolder + QStringLiteral("/VORGABE.mdb"));
    // The queued answers are used in order: Cancel for the presets error box, then OK for the
    // final box.
    boxes.answer(vb::Cancel);
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Error: "))) << s(text(0));
    EXPECT_EQ(s(title(0)), "TRAVENNA");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    EXPECT_EQ(s(text(1)), "Die Arbeitskopie der Projektdatenbank ist nicht geöffnet.\nProgramm TRAVENNA wird beendet.");
    // The presets file stays absent, so the failed open did not create it.
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("/VORGABE.mdb")));
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

// The second start runs in the same process while the first program holds the working copy, which
// is why the message must name this process's own id.
TEST_F(StartupTest, SecondProgramOfTheSameUserIsRefused)
{
    ASSERT_TRUE(start());
    // Moving main out keeps the first program alive while start() builds the second one in main.
    auto first = std::move(main);
    auto firstCopy = Connection::openExisting(workingCopy());
    addDataSet(firstCopy, 1, QStringLiteral("IN-ARBEIT"), QVariant(), true);
    firstCopy->close();

    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    // It names the process that holds it, and what to do.
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Programm TRAVENNA läuft bereits für Benutzer MUELLER!\nDie "
                                                  "Arbeitskopie ") +
                                   workingCopy() + QStringLiteral(" ist in Gebrauch.\nSie wird auf diesem Rechner vom "
                                                                  "Prozess %1 benutzt (seit ")
                                                       .arg(QCoreApplication::applicationPid())))
        << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral(").\nBitte arbeiten Sie im laufenden Programm weiter oder beenden Sie "
                                                "es zuerst.")))
        << s(text(0));
    // The first program's work is untouched.
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"IN-ARBEIT"});
    main.reset();
    // The change flag is cleared first, so closing asks nothing; the first program then removes
    // its working copy and lock file.
    first->setBOAENDERUNG(false);
    first->close();
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
}

TEST_F(StartupTest, EndRequestedDuringTheRecoveryQuestionTouchesNothing)
{
    QDir().mkpath(QFileInfo(workingCopy()).absolutePath());
    copyFile(projectDatabase(), workingCopy());
    auto leftover = Connection::openExisting(workingCopy());
    addDataSet(leftover, 7, QStringLiteral("UNGESP"), QVariant(), true);
    leftover->close();

    // The system's end has come: the question is not shown, the leftover
    // stays for the next start, and the user goes back to the launcher.
    SystemCloseWatcher watcher;
    // The system's end is requested before start, so start-up must stop before the recovery
    // question. It keeps the leftover, sets PROG back and leaves no lock file.
    watcher.request();
    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"UNGESP"});
    EXPECT_EQ(s(prog("MUELLER")), "KALMORA");
    EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
}

}  // namespace
