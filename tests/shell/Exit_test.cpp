// Closing the main window: the save question, the launcher, the hand-back
// of the ADMIN row and the working copy.

#include "ShellFixture.h"

#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "SystemCloseWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <functional>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class ExitTest : public ShellTest {
protected:
    // Starts, then changes the working copy as a command would.
    void startAndChange()
    {
        // ASSERT stops the test if the program does not start, since every later step needs main
        // and its working copy.
        ASSERT_TRUE(start());
        // Writes a data set labelled NEU into the working copy through cnnX and raises
        // BOAENDERUNG. Together they make a change that the exit must ask about and that a save
        // carries into the project database.
        addDataSet(main->cnnX(), 5, QStringLiteral("NEU"), QVariant(), false);
        main->setBOAENDERUNG(true);
    }
    // The launcher is expected directly under root with the name KALMORA. `started` is compared
    // against this path.
    QString launcherPath() const { return root + QStringLiteral("/KALMORA"); }
};

// The plain exit. No changes means no question; the launcher starts, and the working copy and both
// connections go. MUELLER's ADMIN row names the launcher again, programEnded fires once, and the
// project database stays without labels.
TEST_F(ExitTest, CloseBoxWithoutChangesAsksNothingStartsTheLauncherAndHandsBack)
{
    addLauncher();
    ASSERT_TRUE(start());
    // The spy is set up before close() so that the single programEnded emission during the unload
    // is counted.
    QSignalSpy ended(main.get(), &frmMAIN::programEnded);
    EXPECT_TRUE(main->close());  // close box
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(started, QStringList{launcherPath()});
    EXPECT_FALSE(QFile::exists(workingCopy()));
    // prog reads the program named in MUELLER's ADMIN row. While the program runs it reads
    // TRAVENNA; after the exit it reads KALMORA, the hand-back.
    EXPECT_EQ(s(prog("MUELLER")), "KALMORA");
    EXPECT_FALSE(OpenConnections::current().cnnX);
    EXPECT_FALSE(OpenConnections::current().cnnX_V);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{});
}

TEST_F(ExitTest, CloseBoxWithChangesAsksUnderBeendensTitleAndStartsTheLauncher)
{
    addLauncher();
    startAndChange();
    // The No is queued first because the save question appears inside close() and takes the next
    // queued answer.
    boxes.answer(vb::No);
    EXPECT_TRUE(main->close());  // close box
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "Sollen die Änderungen in Projekt P-0815 gespeichert werden?");
    EXPECT_EQ(s(title(0)), "&Beenden");
    EXPECT_EQ(boxes.boxes()[0].style, vb::YesNoCancel | vb::Question);
    EXPECT_EQ(started, QStringList{launcherPath()});
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{});
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

TEST_F(ExitTest, BeendenWithChangesAnsweredNoDiscardsThemAndDoesNotStartTheLauncher)
{
    addLauncher();
    startAndChange();
    boxes.answer(vb::No);
    // "&Beenden" ends without starting the launcher and leaves BORAHMEN False. With No the change
    // is dropped: the project database keeps no labels.
    main->mnuBEENDEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Beenden");
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{});
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_EQ(s(prog("MUELLER")), "KALMORA");
    EXPECT_FALSE(main->BORAHMEN());
}

TEST_F(ExitTest, SchliessenWithChangesAnsweredYesSavesThenStartsTheLauncher)
{
    addLauncher();
    startAndChange();
    boxes.answer(vb::Yes);
    // "&Schließen" sets BORAHMEN and, answered Yes, saves NEU into the project database and clears
    // BOAENDERUNG before the launcher starts.
    main->mnuSCHLIESSEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Beenden");  // the title is Beenden's, whichever way
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"NEU"});
    EXPECT_EQ(started, QStringList{launcherPath()});
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_TRUE(main->BORAHMEN());
    EXPECT_FALSE(main->BOAENDERUNG());
}

TEST_F(ExitTest, CancelKeepsEverythingAsItWas)
{
    addLauncher();
    startAndChange();
    // Both menu entries are cancelled in turn on the same running program, so the checks show that
    // a cancel leaves nothing half done.
    for (QAction* entry : {main->mnuSCHLIESSEN, main->mnuBEENDEN}) {
        boxes.answer(vb::Cancel);
        entry->trigger();
        EXPECT_FALSE(main->isUnloaded());
        EXPECT_TRUE(main->isVisible());
        // BORAHMEN keeps the value its entry set even after a cancel. It is True after
        // "&Schließen" and False after "&Beenden", which runs last.
        EXPECT_EQ(main->BORAHMEN(), entry == main->mnuSCHLIESSEN);
        EXPECT_TRUE(main->BOAENDERUNG());
        EXPECT_TRUE(main->cnnX()->isOpen());
        EXPECT_TRUE(QFile::exists(workingCopy()));
        EXPECT_EQ(s(prog("MUELLER")), "TRAVENNA");
        EXPECT_TRUE(started.isEmpty());
    }
    // The close box after a cancelled "&Schließen": BORAHMEN is still
    // False from "&Beenden"; the close box starts the launcher anyway.
    boxes.answer(vb::No);
    main->close();
    EXPECT_EQ(started, QStringList{launcherPath()});
    // Three boxes: the two cancelled questions plus the close box's question. The list is never
    // cleared in between.
    EXPECT_EQ(boxes.boxes().size(), 3);
}

TEST_F(ExitTest, EnglishQuestion)
{
    // The locale is set before startAndChange, so the question and its title come in English.
    locale = QLocale(QStringLiteral("en_US"));
    startAndChange();
    boxes.answer(vb::No);
    main->mnuBEENDEN->trigger();
    EXPECT_EQ(s(text(0)), "Do you want to save changes to project P-0815?");
    EXPECT_EQ(s(title(0)), "&Quit");
}

TEST_F(ExitTest, FailedSaveKeepsTheProgramOpenAndTheWorkingCopy)
{
    startAndChange();
    // The project database cannot be overwritten.
    QFile::setPermissions(projectDatabase(), QFileDevice::ReadOwner);
    boxes.answer(vb::Yes);  // save?
    // The second queued answer is for the save's error box, which follows the save question.
    boxes.answer(vb::OK);   // the save's error box
    main->mnuBEENDEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 2);
    // The box names the file, the cause and what to do.
    EXPECT_EQ(s(text(1)), s(QStringLiteral("VB-Error: 70\nDie Projektdatenbank ") + projectDatabase() +
                            QStringLiteral(" kann nicht gespeichert werden: Die Datei ") + projectDatabase() +
                            QStringLiteral(" ist schreibgeschützt.\nSie bleibt, wie sie war; Ihre Änderungen "
                                           "bleiben in der Arbeitskopie ") +
                            workingCopy() +
                            QStringLiteral(".\nBitte lassen Sie sich das Recht geben, die Projektdatenbank und "
                                           "ihren Ordner zu schreiben (vom Verwalter des Projekts), und speichern "
                                           "Sie erneut.")));
    EXPECT_EQ(s(title(1)), "&Speichern");
    EXPECT_EQ(boxes.boxes()[1].style, vb::OKCancel | vb::Exclamation);
    // After the failed save the program stays open, the change flag stays raised, and the working
    // copy still holds NEU. The ADMIN row is not handed back.
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_TRUE(QFile::exists(workingCopy()));
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"NEU"});
    EXPECT_EQ(s(prog("MUELLER")), "TRAVENNA");

    // With write permission back, the same Yes saves and the unload completes.
    QFile::setPermissions(projectDatabase(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    boxes.answer(vb::Yes);
    main->mnuBEENDEN->trigger();
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"NEU"});
}

TEST_F(ExitTest, CloseBySystemAsksNothingAndKeepsUnsavedWork)
{
    addLauncher();
    // Runs once without and once with a change. The working copy must survive exactly when there
    // is unsaved work in it, while no box, launcher or save happens in either case.
    for (const bool changed : {false, true}) {
        ASSERT_TRUE(start());
        if (changed) {
            addDataSet(main->cnnX(), 5, QStringLiteral("NEU"), QVariant(), false);
            main->setBOAENDERUNG(true);
        }
        main->closeBySystem();
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(s(prog("MUELLER")), "KALMORA");
        EXPECT_EQ(QFile::exists(workingCopy()), changed);
        EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
        // Destroys the window so the next pass starts a fresh program.
        main.reset();
    }
    // Neither pass saved anything: changed work is kept only in the working copy.
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{});
}

TEST_F(ExitTest, CloseBySystemShowsNoBoxWhateverFails)
{
    // The failures that show their boxes on a close by the user pass
    // without one here; what can still be done is done.
    for (const ExitFailure& c : exitFailures()) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_TRUE(start());
        // Each case starts from a fresh installation and a started program, then arrange sets up
        // its failure on the working copy and MUELLER's row. The case's fields give the expected
        // copy state and program name.
        c.arrange(*this, workingCopy(), QStringLiteral("MUELLER"));
        main->closeBySystem();
        // text(0) is streamed so that an unexpected box reports its own text.
        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_FALSE(main->cnnX());
        EXPECT_EQ(QFile::exists(workingCopy()), c.copyStays);
        EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
        EXPECT_EQ(s(prog("MUELLER")), c.prog);
    }
}

TEST_F(ExitTest, SigtermReachesTheEventLoopAsARequest)
{
    SystemCloseWatcher watcher;
    QSignalSpy requested(&watcher, &SystemCloseWatcher::closeRequested);
    // The signal is raised in this process. The watcher must turn it into closeRequested on the
    // event loop, which qWaitFor spins for up to 5000 ms.
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requested.size() == 1; }, 5000));
    EXPECT_TRUE(SystemCloseWatcher::requested());
}

TEST_F(ExitTest, DeveloperModeWritesNoAdminRowAndStartsTheLauncherWhenThere)
{
    // Three cases: a launcher without extension, one with .exe, and none at all. No ADMIN row is
    // written in developer mode, yet prog still reads KALMORA afterwards.
    for (const QString& launcher : {QStringLiteral("KALMORA"), QStringLiteral("KALMORA.exe"), QString()}) {
        useDeveloperMode();
        if (!launcher.isEmpty())
            addLauncher(launcher);
        ASSERT_TRUE(start());
        main->close();
        EXPECT_TRUE(boxes.boxes().isEmpty());
        if (launcher.isEmpty())
            EXPECT_TRUE(started.isEmpty());
        else
            EXPECT_EQ(started, QStringList{root + QStringLiteral("/dev/") + launcher});
        EXPECT_FALSE(QFile::exists(workingCopy()));
        EXPECT_EQ(s(prog("MUELLER")), "KALMORA");
        main.reset();
        started.clear();
        // Removes the dev folder so that the next case does not find the previous case's launcher.
        QDir(root + QStringLiteral("/dev")).removeRecursively();
    }
}

TEST_F(ExitTest, MissingAdminRowAtExitShowsItsErrorsAndStillDeletesTheWorkingCopy)
{
    ASSERT_TRUE(start());
    auto archive = Connection::openExisting(dataFolder + QStringLiteral("/ARCHIV.mdb"));
    archive->execute(QStringLiteral("DELETE FROM ADMIN WHERE BENUTZER=?"), {QStringLiteral("MUELLER")});
    archive->close();
    for (int i = 0; i < 3; ++i)
        boxes.answer(vb::OK);  // move, set and update fail one after the other
    main->mnuBEENDEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(text(i).startsWith(QStringLiteral("VB-Error: "))) << s(text(i));
        EXPECT_EQ(s(title(i)), "TRAVENNA");
    }
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

TEST_F(ExitTest, CancelInTheUnloadsErrorBoxKeepsTheWorkingCopy)
{
    ASSERT_TRUE(start());
    auto archive = Connection::openExisting(dataFolder + QStringLiteral("/ARCHIV.mdb"));
    archive->execute(QStringLiteral("DELETE FROM ADMIN"));
    archive->close();
    // Cancel in the unload's error box still ends the program but keeps the working copy.
    boxes.answer(vb::Cancel);
    main->mnuBEENDEN->trigger();
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_TRUE(QFile::exists(workingCopy()));

    // The next start finds it and asks.
    addAdmin(QStringLiteral("MUELLER"), projectsFolder, project);
    main.reset();
    boxes.answer(vb::No);
    ASSERT_TRUE(start());
    // text(1) because the list was not cleared: box 0 is the earlier error box. The leftover copy
    // makes the next start ask, and the queued No answers that question.
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Programm wurde während der Ausführung unterbrochen!")));
}

}  // namespace
