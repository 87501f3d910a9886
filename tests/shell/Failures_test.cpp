// Failures on the calculation road and at saving never look like a success:
// a calculation with a failed step shows no results as current, a working
// copy deleted or replaced under the running program is told once (and not
// saved over the project), and a working copy held by another program is
// waited for with the window alive and then named in words, not in SQL.

#include "RoadFixture.h"

#include "InputCheck.h"
#include "mdiEINGABE.h"
#include "ShortLockWait.h"

#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <sqlite3.h>
#include <optional>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class FailuresTest : public RoadTest {
protected:
    // A shorter wait for the other program's lock while it lives; the limit
    // of the program comes back for the tests that follow.
    std::optional<ShortLockWait> lockWait;
    // The start screen in front, as after a calculation that was refused.
    void expectNothingShown()
    {
        EXPECT_TRUE(loadedPages().isEmpty());
        EXPECT_TRUE(panelsHidden());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(main->autostart()->pgbBERECHNEN->isHidden());
        EXPECT_EQ(main->autostart()->pgbBERECHNEN->maximum(), 100);
        EXPECT_FALSE(main->BOAENDERUNG());
    }
};

TEST_F(FailuresTest, ACalculationWithAFailedStepShowsNoResultsAsCurrent)
{
    startProgram();
    datasets::givenLoads(db());
    main->DATENSATZANZEIGEN();
    // One result row that the working copy refuses to take.
    db()->execute(QStringLiteral(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON A7 WHEN NEW.I1 = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    boxes.answer(vb::OK);  // the value that cannot be written
    boxes.answer(vb::OK);  // the closing message
    evaluate(main->mnuNEUBERECHNEN);

    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(s(title(0)), "Datenfehler");
    EXPECT_EQ(s(title(1)), "TRAVENNA");
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Berechnung ist nicht fehlerfrei durchgelaufen"))) << s(text(1));
    EXPECT_TRUE(FakePage::log.isEmpty());
    expectNothingShown();
    EXPECT_EQ(boneu().toBool(), true);
    main->mnuAUSWERTEN_Open();
    EXPECT_FALSE(main->mnuBERECHNEN->isEnabled()) << "the stored results are not offered";
}

TEST_F(FailuresTest, AWorkingCopyDeletedUnderTheProgramIsToldOnce)
{
    startProgram();
    datasets::givenLoads(db());
    main->DATENSATZANZEIGEN();
    main->mnuAUSWERTEN_Open();  // the data set's A1 row is there
    const QString copy = db()->path();
    const QByteArray projectBefore = bytesOf(projectDatabase());
    ASSERT_TRUE(QFile::remove(copy));

    boxes.answer(vb::OK);
    evaluate(main->mnuNEUBERECHNEN);
    ASSERT_EQ(boxes.boxes().size(), 1) << s(title(0)) << s(text(0));
    EXPECT_EQ(s(title(0)), "&Neuberechnen");
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Arbeitskopie des Projekts kann nicht mehr benutzt werden: Die "
                                                  "Datei %1 ist nicht mehr vorhanden oder wurde ersetzt.")
                                       .arg(copy)))
        << s(text(0));
    expectNothingShown();

    // Saving has nothing to save: one message, the project stays as saved.
    boxes.clear();
    boxes.answer(vb::OK);
    EXPECT_FALSE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Speichern");
    EXPECT_EQ(s(text(0)), s(QStringLiteral("Die Arbeitskopie %1 ist nicht mehr vorhanden oder wurde ersetzt. Das "
                                           "Projekt kann nicht gespeichert werden; die Projektdatenbank %2 bleibt, "
                                           "wie sie zuletzt gespeichert wurde.\n\nBitte beenden Sie das Programm, "
                                           "beantworten Sie die Frage nach dem Speichern mit „Nein“ und starten Sie "
                                           "es neu.")
                                .arg(copy, projectDatabase())));
    EXPECT_EQ(bytesOf(projectDatabase()), projectBefore);

    // Quitting as the message says ends the program without a further box.
    boxes.clear();
    main->setBOAENDERUNG(true);
    boxes.answer(vb::No);
    main->mnuBEENDEN->trigger();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(main->isUnloaded());
}

TEST_F(FailuresTest, AWorkingCopyReplacedUnderTheProgramIsNotSavedOverTheProject)
{
    locale = QLocale(QStringLiteral("en_US"));
    startProgram();
    const QString copy = db()->path();
    const QByteArray projectBefore = bytesOf(projectDatabase());
    // Another file of that name takes the copy's place (a tool restoring
    // an old copy, a second program instance).
    ASSERT_TRUE(QFile::rename(copy, copy + QStringLiteral(".moved")));
    ASSERT_TRUE(QFile::copy(programFolder + QStringLiteral("/TRAVENNA.mdb"), copy));

    boxes.answer(vb::OK);
    EXPECT_FALSE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Save");
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("The working copy %1 no longer exists or has been replaced. The "
                                                  "project cannot be saved;")
                                       .arg(copy)))
        << s(text(0));
    EXPECT_EQ(bytesOf(projectDatabase()), projectBefore);
}

// The start screen's bar as the program shows a wait on it, and a look at
// the window while the program waits: when a wait begins, a look is posted,
// and it runs only when the program lets the window's events run before the
// wait has ended (as it does in its pauses, with the repaints). Whether the
// window was held is so read from the program itself, whatever the pace of
// the machine. `stallMs`: the machine stalls the program that long just as
// its first wait begins.
class WatchedWait : public ProgressSink {
public:
    WatchedWait(mdiAUTOSTART* screen, int stallMs) : m_screen(screen), m_stallMs(stallMs) {}
    void setProgressValue(double value) override { m_screen->setProgressValue(value); }
    void setWaiting(bool waiting) override
    {
        m_screen->setWaiting(waiting);
        m_waiting = waiting;
        if (!waiting)
            return;
        ++m_waits;
        QMetaObject::invokeMethod(
            m_screen,
            [this] {
                if (!m_waiting)
                    return;
                m_lookedWhileWaiting = true;
                const QProgressBar* pgb = m_screen->pgbBERECHNEN;
                m_busyBar = m_busyBar || (pgb->isVisible() && pgb->maximum() == 0);
            },
            Qt::QueuedConnection);
        if (m_waits == 1 && m_stallMs > 0)
            QThread::msleep(static_cast<unsigned long>(m_stallMs));
    }
    int waits() const { return m_waits; }
    bool lookedWhileWaiting() const { return m_lookedWhileWaiting; }
    bool busyBar() const { return m_busyBar; }

private:
    mdiAUTOSTART* m_screen;
    int m_stallMs;
    int m_waits = 0;
    bool m_waiting = false;
    bool m_lookedWhileWaiting = false;
    bool m_busyBar = false;
};

// Another program in the middle of a write on the working copy: the program
// waits for it (here up to 0.4 s) with the window alive and its bar busy,
// then says in words what holds it up. Also where the machine stalls the
// program at the start of the wait for longer than the whole limit (0.5 s):
// the wait still lets the window's events run before it gives up. Before,
// such a wait gave up without one pause and held the window all along; the
// test read the window with a timer of 5 ms, which a sanitized run of the
// whole test binary on a busy machine once found never ticking.
TEST_F(FailuresTest, AWorkingCopyHeldByAnotherProgramIsWaitedForWithTheBarMoving)
{
    const struct {
        const char* name;
        int stallMs;
    } cases[] = {
        {"a wait as it comes", 0},
        {"a wait the machine stalls as it begins", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (main)
            reinstall();
        startProgram();
        datasets::givenLoads(db());
        main->DATENSATZANZEIGEN();
        main->mnuAUSWERTEN_Open();  // the data set's A1 row is there
        const ConnectionPtr other = Connection::openExisting(db()->path());
        other->begin();
        other->execute(QStringLiteral("UPDATE E1 SET KOM='x'"));
        lockWait.emplace(400);
        WatchedWait watched(main->autostart(), c.stallMs);
        progress::install(&watched);

        boxes.answer(vb::OK);
        evaluate(main->mnuNEUBERECHNEN);
        progress::install(bar.get());
        EXPECT_GE(watched.waits(), 1);
        EXPECT_TRUE(watched.lookedWhileWaiting()) << "the window was held while the program waited";
        EXPECT_TRUE(watched.busyBar());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), "&Neuberechnen");
        // The German desk writes the seconds with its comma.
        EXPECT_EQ(s(text(0)), "Die Arbeitskopie des Projekts wird von einem anderen Programm benutzt: Sie ist seit "
                              "0,4 s gesperrt. Der Vorgang wurde abgebrochen.\n\nBitte beenden Sie das andere "
                              "Programm oder warten Sie, bis es fertig ist, und wiederholen Sie den Vorgang.");
        expectNothingShown();

        other->rollback();
        other->close();
        evaluate(main->mnuNEUBERECHNEN);
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(loadedPages().first(), QStringLiteral("mdiSEITE1"));
    }
}

// Another program that reads the working copy just as the calculation
// commits its results (a database browser looking at it) holds the commit
// up: the run is told as cancelled, and nothing of it stays open. The
// engineer goes on, and what he does next reaches the file: here the
// picker's choice of another current data set. Before, the failed commit
// left the calculation's transaction open, every later change went into it
// and reached no file, and the next rollback anywhere, or the end of the
// program, took them all back, the current data set with them.
TEST_F(FailuresTest, ACalculationWhoseCommitIsHeldUpLeavesNoTransactionOpen)
{
    // Begins to read the working copy as the bar reaches 100, just before
    // the calculation commits, and reads on.
    class ReaderAtTheCommit : public ProgressSink {
    public:
        explicit ReaderAtTheCommit(QString file) : m_file(std::move(file)) {}
        ~ReaderAtTheCommit() override { end(); }
        void setProgressValue(double value) override
        {
            if (value < 100 || m_reader)
                return;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(m_file).constData(), &m_reader, SQLITE_OPEN_READONLY,
                                      nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(m_reader, "BEGIN; SELECT count(*) FROM E1", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        bool began() const { return m_reader != nullptr; }
        void end()
        {
            if (!m_reader)
                return;
            sqlite3_exec(m_reader, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_reader);
            m_reader = nullptr;
        }

    private:
        QString m_file;
        sqlite3* m_reader = nullptr;
    };

    // The three methods end in the one commit of the calculation.
    const struct {
        const char* name;
        void (*write)(const ConnectionPtr&);
    } cases[] = {
        {"given loads", [](const ConnectionPtr& c) { datasets::givenLoads(c); }},
        {"given displacements", datasets::givenDisplacements},
        {"displacement-dependent loads", datasets::displacementDependent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (main)
            reinstall();
        startProgram();
        c.write(db());
        addDataSet(db(), 2, QStringLiteral("ZWEI"), QVariant(), false);
        main->DATENSATZANZEIGEN();
        main->mnuAUSWERTEN_Open();  // the data set's A1 row is there
        lockWait.emplace(400);
        ReaderAtTheCommit reader(db()->path());
        progress::install(&reader);
        boxes.answer(vb::OK);
        evaluate(main->mnuNEUBERECHNEN);
        progress::install(bar.get());
        ASSERT_TRUE(reader.began());
        reader.end();

        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Arbeitskopie des Projekts wird von einem anderen Programm "
                                                      "benutzt:")))
            << s(text(0));
        EXPECT_TRUE(text(0).contains(QStringLiteral("Der Vorgang wurde abgebrochen."))) << s(text(0));
        expectNothingShown();
        EXPECT_FALSE(db()->inTransaction());
        EXPECT_EQ(boneu().toBool(), true);

        // The next choice of the current data set is in the file, as another
        // program reads it.
        pick(QStringLiteral("ZWEI"));
        main->mnuAUSWAHL->trigger();
        EXPECT_FALSE(db()->inTransaction());
        const ConnectionPtr other = Connection::openExisting(db()->path());
        EXPECT_EQ(s(other->scalar(QStringLiteral("SELECT group_concat(KEN) FROM E1 WHERE AKT<>0")).displayText()),
                  "ZWEI");
        other->close();
    }
}

TEST_F(FailuresTest, RefusalsNameTheTabsAndMethodsAsTheInputFormShowsThem)
{
    for (const char* language : {"de_DE", "en_US"}) {
        SCOPED_TRACE(language);
        if (main)
            reinstall();
        locale = QLocale(QString::fromLatin1(language));
        startProgram();
        main->mnuNEU->trigger();
        auto* form = main->findChild<mdiEINGABE*>();
        ASSERT_TRUE(form);
        ASSERT_EQ(form->SSTab->count(), 10);
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(s(form->SSTab->tabText(t)), s(InputCheck::tabCaption(t))) << t;
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(s(form->cboBVERF->itemText(m)), s(InputCheck::methodName(m))) << m;
    }
}

}  // namespace

namespace {

class ExitOnALostArchive : public ShellTest {};

TEST_F(ExitOnALostArchive, TheUnloadStillClosesAndDeletesTheWorkingCopy)
{
    // The launcher's archive deleted under the running program: handing
    // the ADMIN row back fails, once told, and the rest of the unload goes
    // on.
    ASSERT_TRUE(start());
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    ASSERT_TRUE(QFile::remove(archive));
    boxes.answer(vb::OK);
    main->mnuBEENDEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "TRAVENNA");
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Datenbank %1 kann nicht mehr benutzt werden: Die Datei %1 ist "
                                                  "nicht mehr vorhanden oder wurde ersetzt.\n\nBitte prüfen Sie die "
                                                  "Datei und wiederholen Sie den Vorgang.")
                                       .arg(archive)))
        << s(text(0));
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

}  // namespace
