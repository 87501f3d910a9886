// A program that writes a shared database right now (another member's
// program, another account's SQLite tool, the program's own writer) holds
// SQLite's write locks and keeps its journal beside the file until its
// commit has ended, and writes the file's pages meanwhile. Every path that
// opens such a database looks at it as SQLite looks, under SQLite's shared
// lock: it waits for the writer as for any lock, and never takes the
// writer's journal for a killed program's, nor its half-written file for a
// damaged one. What it then reads is the writer's commit.
//
// The project P-0817 of the team (2775 root:team), its database 0664
// root:team. Anna and Bernd are members of the team; Gast is not, and may
// only read the database (the others' bits).

#include "AccountBook.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "HeldLocks.h"
#include "HeldName.h"
#include "LeftJournal.h"
#include "LockWaitLimit.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RuntimeError.h"
#include "ShortLockWait.h"
#include "StandIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <functional>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace members;

std::string s(const QString& q) { return q.toStdString(); }
QByteArray path(const QString& p) { return QFile::encodeName(p); }

constexpr uid_t Gast = 65531;

// The write that is caught in its commit: a table made and filled, so that
// the file as it lies half-written names a table whose pages it does not
// hold yet (no program could read it), and every data set changed.
const QString TableMade = QStringLiteral("NEU");
const QString FurtherWrite = QStringLiteral("UPDATE E1 SET KEN='NEU'");

// What kind of program writes: SQLite's own unix layer (another account's
// sqlite3) holds the reserved byte, the pending byte and the shared range
// as a process's record locks; this program's writer, where readers hold
// the reserved byte, holds the pending byte and the shared range as locks of
// its open file, and Gast a read lock on the reserved byte.
enum class Writer { SqliteTool, ThisProgramAmongReaders };

class LiveWritersTest : public ::testing::Test {
public:
    const AccountBook book{{Bernd, Gast}, {{Team, {Anna, Bernd}}}};
    const OtherAccount anna{Anna, Anna, {Team}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team}, &book};
    const OtherAccount gast{Gast, Gast, {}, &book};
    const OtherAccount root{0, 0, {}, &book};

    QTemporaryDir dir;
    QString database;
    QByteArray committed;
    QByteArray written;  // the file once the write has committed
    std::optional<ShortLockWait> lockWait;

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(makeTeamProject(
            dir.path(), QStringLiteral("P-0817"), Team, database,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
                           "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'PROJ', printf('Zeile %040d', i), 0 FROM n")));
        committed = bytesOf(database);
        ASSERT_NO_FATAL_FAILURE(commitTheWriteInACopy());
        const QString programFolder = dir.filePath(QStringLiteral("programm"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder, true));
        ProgramSettings::current().programFolder = programFolder;
        // Long enough for the writer that the test lets finish: the test
        // never waits for it to pass.
        lockWait.emplace(60000);
    }
    void TearDown() override { ProgramSettings::reset(); }

    QString journal() const { return Connection::journalOf(database); }

    void commitTheWriteInACopy()
    {
        const QString copy = dir.filePath(QStringLiteral("geschrieben.mdb"));
        writeFile(copy, committed);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const QString statements =
            QStringLiteral("BEGIN; CREATE TABLE %1 (ID INTEGER PRIMARY KEY, T TEXT); WITH RECURSIVE n(i) AS (SELECT 1 "
                           "UNION ALL SELECT i+1 FROM n WHERE i<3000) INSERT INTO %1 (T) SELECT printf('%0200d', i) "
                           "FROM n; %2; COMMIT")
                .arg(TableMade, FurtherWrite);
        const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
        written = bytesOf(copy);
    }

    // The file as the write left it in the middle of its commit (the first
    // page of its schema written, the rest not), with Bernd's hot journal
    // beside it.
    void halfWritten()
    {
        QFile::remove(journal());
        writeFile(database, committed);
        ASSERT_EQ(::chown(path(database), 0, Team), 0);
        ASSERT_EQ(::chmod(path(database), 0664), 0);
        ASSERT_EQ(s(bernd.run([&] {
                      leaveHotJournalOfAWriteThatMadeATable(database, TableMade, FurtherWrite);
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
                  })),
                  "left");
        ASSERT_TRUE(files::isPlainFile(journal()));
    }

    // Bernd's program in the middle of its commit: it holds the locks of
    // its kind of writer until it is let go on (or, where the path waits in
    // a program of its own, until a moment has passed), then writes the rest
    // of its commit into the file, removes its journal and lets its locks
    // go, as SQLite ends a commit.
    std::unique_ptr<HeldByAnother> berndCommits(Writer writer, int goesOnAfterMs)
    {
        const QByteArray file = path(database);
        const QByteArray side = path(journal());
        const QByteArray rest = written;
        return std::make_unique<HeldByAnother>(bernd, [=](StopPoint& point) {
            const int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC);
            const bool own = writer == Writer::ThisProgramAmongReaders;
            bool held = fd >= 0 && lockRange(fd, F_WRLCK, lockbytes::PendingByte, 1, own) &&
                        lockRange(fd, F_WRLCK, lockbytes::SharedFirst, lockbytes::SharedSize, own);
            if (!own)
                held = held && lockRange(fd, F_WRLCK, lockbytes::ReservedByte, 1);
            if (!held) {
                point.standHere(0);
                return QStringLiteral("not held");
            }
            if (goesOnAfterMs > 0)
                point.standHere(goesOnAfterMs);
            else
                point.standHere();
            const bool done = ::pwrite(fd, rest.constData(), size_t(rest.size()), 0) == rest.size() &&
                              ::ftruncate(fd, rest.size()) == 0 && ::fsync(fd) == 0 && ::unlink(side.constData()) == 0;
            return done ? QStringLiteral("committed") : QStringLiteral("not committed");
        });
    }

    // What a connection reads: its rows of E1 with their labels, and
    // whether the new table is there.
    static QString readOf(Connection& c)
    {
        return c.scalar(QStringLiteral("SELECT count(*) || ' ' || min(KEN) || '-' || max(KEN) || ' ' || "
                                       "(SELECT count(*) FROM sqlite_master WHERE name='NEU') FROM E1"))
            .displayText();
    }
};

// The paths that open a shared database, as a member or root does it: what
// the path says ("read" and what it read, or its box), run in the
// account's own program.
struct Path {
    const char* name;
    bool byRoot;
    std::function<QString(const LiveWritersTest&)> open;
};

QString boxOf(const std::function<QString()>& piece)
{
    try {
        return piece();
    } catch (const RuntimeError& e) {
        return e.description();
    }
}

QString readAndClosed(ConnectionPtr c)
{
    const QString read = LiveWritersTest::readOf(*c);
    c->close();
    return QStringLiteral("read ") + read;
}

const Path Paths[] = {
    {"the start of the project", false,
     [](const LiveWritersTest& t) {
         return boxOf([&] {
             Connection::settleJournal(files::HeldName(t.database, files::Use::Write));
             return readAndClosed(Connection::openShared(files::HeldName(t.database, files::Use::Read), false,
                                                         {QStringLiteral("E1")}));
         });
     }},
    {"the archive, written", false,
     [](const LiveWritersTest& t) {
         return boxOf([&] {
             ConnectionPtr c = Connection::openOfKind(t.database, {QStringLiteral("E1")}, true);
             c->execute(QStringLiteral("UPDATE E1 SET AKT=1 WHERE ID=1"));
             return readAndClosed(c);
         });
     }},
    {"the presets, read", false,
     [](const LiveWritersTest& t) {
         return boxOf([&] { return readAndClosed(Connection::openOfKind(t.database, {QStringLiteral("E1")}, false)); });
     }},
    {"the transfer into the other project", false,
     [](const LiveWritersTest& t) {
         return boxOf([&] {
             ConnectionPtr c = Connection::openShared(files::HeldName(t.database, files::Use::Write), true,
                                                      {QStringLiteral("E1")});
             c->execute(QStringLiteral("UPDATE E1 SET AKT=1 WHERE ID=1"));
             return readAndClosed(c);
         });
     }},
    {"the other project, read by the transfer or a sibling", false,
     [](const LiveWritersTest& t) {
         return boxOf([&] {
             return readAndClosed(Connection::openShared(files::HeldName(t.database, files::Use::Read), false,
                                                         {QStringLiteral("E1")}));
         });
     }},
    {"root pastes the tool's settle", true,
     [](const LiveWritersTest& t) {
         const Pasted pasted = runPasted(leftjournal::settleCommand(t.database));
         if (pasted.status != 0)
             return pasted.output;
         return boxOf([&] { return readAndClosed(Connection::openOfKind(t.database, {}, false)); });
     }},
};

// The path as its account runs it: Anna, or root.
QString opened(LiveWritersTest& t, const Path& p)
{
    return (p.byRoot ? t.root : t.anna).run([&] { return p.open(t); });
}

// The limit of a wait for a lock, as long as a path could need, whose clock
// lets a program that holds a lock go on once a path has begun to wait for
// it: the path has met the lock, and meets it no more.
class GoOnOnceWaited : public LockWaitLimit {
public:
    explicit GoOnOnceWaited(int goOn) : m_goOn(goOn) {}
    int milliseconds() const override { return 60000; }
    int64_t nowMs() const override
    {
        if (++m_looks == 2)
            OtherAccount::tell(m_goOn);
        return LockWaitLimit::nowMs();
    }
    int looks() const { return m_looks; }

private:
    int m_goOn;
    mutable int m_looks = 0;
    InstalledStandIn<LockWaitLimit> m_installed{this};
};

// Each path, while Bernd's program is caught in its commit (the file
// half-written, his journal hot beside it): it waits for him, and once his
// commit has ended reads what he committed; no path calls his journal a
// killed program's or the file damaged, and nothing is lost.
TEST_F(LiveWritersTest, APathWaitsForAWriterInItsCommitAndReadsWhatItCommitted)
{
    lockWait.reset();
    for (const Writer writer : {Writer::SqliteTool, Writer::ThisProgramAmongReaders}) {
        for (const Path& p : Paths) {
            SCOPED_TRACE(std::string(p.name) +
                         (writer == Writer::SqliteTool ? ", Bernd's SQLite tool" : ", Bernd's program"));
            ASSERT_NO_FATAL_FAILURE(halfWritten());
            std::optional<ReadLock> gasts;
            if (writer == Writer::ThisProgramAmongReaders)
                gasts.emplace(gast, database, lockbytes::ReservedByte, 1);
            // The tool runs in a program of its own, which waits by the
            // program's clock: Bernd goes on by himself a moment after it
            // started.
            std::unique_ptr<HeldByAnother> berndsCommit = berndCommits(writer, p.byRoot ? 500 : 0);
            const GoOnOnceWaited goOn(berndsCommit->goOn());
            const QString said = opened(*this, p);
            EXPECT_EQ(s(berndsCommit->release()), "committed");
            if (gasts) {
                EXPECT_EQ(s(gasts->release()), "held");
            }
            EXPECT_EQ(s(said), "read 500 NEU-NEU 1");
            EXPECT_FALSE(files::entryExists(journal()));
        }
    }
}

// One round of a writer: one of its data sets (the first 250 are Anna's,
// the others Bernd's) changed, and every tenth round a table of the
// writer's own made anew (its pages reach the file before the commit, the
// schema with them).
int dataSetOf(const QString& writer, int round) { return (writer == QLatin1String("A") ? 1 : 251) + round % 250; }

QStringList roundOf(const QString& writer, int round)
{
    QStringList statements{QStringLiteral("UPDATE E1 SET KOM='%1 %2' WHERE ID=%3")
                               .arg(writer)
                               .arg(round)
                               .arg(dataSetOf(writer, round))};
    if (round % 10 == 0) {
        statements << QStringLiteral("DROP TABLE IF EXISTS R%1").arg(writer)
                   << QStringLiteral("CREATE TABLE R%1 (ID INTEGER PRIMARY KEY, T TEXT)").arg(writer)
                   << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
                                     "INSERT INTO R%1 (T) SELECT printf('%0200d', i) FROM n")
                          .arg(writer);
    }
    return statements;
}

// Whether the test has told its writers to stop (a byte on the pipe, or its
// end closed), without waiting.
bool toldToStop(int stop)
{
    pollfd told{stop, POLLIN, 0};
    return ::poll(&told, 1, 0) > 0;
}

// Members at work on the same database: Bernd's SQLite tool and Anna's
// program write it round after round, while every path
// opens it again and again at the same time, a hundred times each. No
// opening says the database is damaged or a writer was killed; every round
// is stored.
TEST_F(LiveWritersTest, PathsOpenAgainAndAgainWhileMembersWriteRoundAfterRound)
{
    constexpr int Openings = 100;
    // A member's program writes when its user saves something, not without
    // a break: a writer that never lets go of the file would keep every
    // other program out, SQLite's own as this one.
    constexpr useconds_t BetweenRoundsUs = 10000;
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    const QByteArray file = path(database);
    OtherAccount::Running berndsTool = bernd.start([&] {
        ::close(stop[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return QStringLiteral("not opened");
        sqlite3_busy_timeout(db, 60000);
        sqlite3_exec(db, "PRAGMA cache_size=2", nullptr, nullptr, nullptr);
        int round = 0;
        while (!toldToStop(stop[0])) {
            const QByteArray write = (QStringLiteral("BEGIN IMMEDIATE; ") +
                                      roundOf(QStringLiteral("B"), round + 1).join(QStringLiteral("; ")) +
                                      QStringLiteral("; COMMIT"))
                                         .toUtf8();
            if (sqlite3_exec(db, write.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return QStringLiteral("round %1: %2").arg(round + 1).arg(QString::fromUtf8(sqlite3_errmsg(db)));
            ++round;
            ::usleep(BetweenRoundsUs);
        }
        sqlite3_close(db);
        return QStringLiteral("%1").arg(round);
    });
    // Anna's program writes as a program of its own, beside the Anna whose
    // paths open the database.
    OtherAccount::Running annasProgram = anna.start([&] {
        ::close(stop[1]);
        int round = 0;
        while (!toldToStop(stop[0])) {
            try {
                ConnectionPtr c = Connection::openOfKind(database, {QStringLiteral("E1")}, true);
                c->execute(QStringLiteral("PRAGMA cache_size=2"));
                c->begin();
                for (const QString& statement : roundOf(QStringLiteral("A"), round + 1))
                    c->execute(statement);
                c->commit();
                c->close();
                ++round;
                ::usleep(BetweenRoundsUs);
            } catch (const RuntimeError& e) {
                return QStringLiteral("round %1: %2").arg(round + 1).arg(e.description());
            }
        }
        return QStringLiteral("%1").arg(round);
    });
    ::close(stop[0]);
    std::vector<OtherAccount::Running> paths;
    for (const Path& p : Paths) {
        const int times = p.byRoot ? Openings / 5 : Openings;
        paths.push_back((p.byRoot ? root : anna).start([&p, times, this] {
            QStringList unexpected;
            for (int i = 0; i < times; ++i) {
                const QString said = p.open(*this);
                if (!said.startsWith(QStringLiteral("read 500 ")))
                    unexpected << said;
            }
            return unexpected.join(QLatin1Char('\n'));
        }));
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(Paths[i].name);
        EXPECT_EQ(s(paths[i].finish()), "");
    }
    ::close(stop[1]);
    bool rounds = false;
    const int berndsRounds = berndsTool.finish().toInt(&rounds);
    EXPECT_TRUE(rounds && berndsRounds > 0);
    const int annasRounds = annasProgram.finish().toInt(&rounds);
    EXPECT_TRUE(rounds && annasRounds > 0);
    // Every round of both is there, the last ones last.
    ConnectionPtr c = Connection::openExisting(database);
    for (const auto& [writer, last] : {std::pair{QStringLiteral("A"), annasRounds}, {QStringLiteral("B"), berndsRounds}}) {
        EXPECT_EQ(s(c->scalar(QStringLiteral("SELECT KOM FROM E1 WHERE ID=%1").arg(dataSetOf(writer, last)))
                        .displayText()),
                  s(QStringLiteral("%1 %2").arg(writer).arg(last)));
        EXPECT_EQ(s(c->scalar(QStringLiteral("SELECT count(*) FROM E1 WHERE KOM LIKE '%1 %'").arg(writer))
                        .displayText()),
                  s(QString::number(std::min(last, 250))));
    }
    EXPECT_EQ(s(c->scalar(QStringLiteral("PRAGMA integrity_check")).displayText()), "ok");
    c->close();
}

}  // namespace
