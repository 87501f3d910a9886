#include "Accounts.h"
#include "ErrorOf.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "EventPump.h"
#include "FileErrors.h"
#include "FileSizeLimit.h"
#include "HandClock.h"
#include "OpenedFile.h"
#include "Paths.h"
#include "QStringPrinter.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "ShortLockWait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks a database file as a copy is checked: through a descriptor of it.
void verifyFile(const QString& path, const QStringList& requiredTables)
{
    const files::OpenedFile file(path);
    Connection::verifyFile(path, file.descriptor(), requiredTables);
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.mdb"));
        db = Connection::createNew(path);
        db->execute("CREATE TABLE [E1] ([ID] LONG, [KEN] TEXT(8) COLLATE NOCASE, [KOM] TEXT(50) COLLATE NOCASE)");
    }

    // An archive with the launcher's row at real, and a link to it at
    // archive, as an installation keeps its archive elsewhere.
    static void archiveKeptElsewhere(const QString& real, const QString& archive)
    {
        auto made = Connection::createNew(real);
        made->execute("CREATE TABLE [ADMIN] ([BENUTZER] TEXT(50), [PROG] TEXT(50))");
        made->execute("INSERT INTO [ADMIN] VALUES ('MUELLER', 'KALMORA')");
        made->close();
        ASSERT_TRUE(QFile::link(real, archive));
    }

    int count(const ConnectionPtr& c, const QString& where = QStringLiteral("1"))
    {
        return c->scalar(QStringLiteral("SELECT count(*) FROM [E1] WHERE ") + where).toInt32();
    }

    QTemporaryDir dir;
    QString path;
    ConnectionPtr db;
};

TEST_F(ConnectionTest, MissingFileIsAnErrorAndIsNotCreated)
{
    const QString missing = dir.filePath(QStringLiteral("BENUTZER/TRAVENNA.mdb"));
    EXPECT_EQ(errorOf([&] { Connection::openExisting(missing); }), dberr::OpenFailed);
    EXPECT_FALSE(QFileInfo::exists(missing));
    const QString missingHere = dir.filePath(QStringLiteral("TRAVENNA.mdb"));
    Connection c;
    EXPECT_EQ(errorOf([&] { c.open(missingHere); }), dberr::OpenFailed);
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFileInfo::exists(missingHere));
    // A folder is no database either.
    EXPECT_EQ(errorOf([&] { Connection::openExisting(dir.path()); }), dberr::OpenFailed);

    // A file that is not a database is refused and left as it was.
    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    EXPECT_EQ(errorOf([&] { Connection::openExisting(text); }), dberr::OpenFailed);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(2048, 'x'));

    // And a new file is never made over an existing one.
    EXPECT_EQ(errorOf([&] { Connection::createNew(path); }), dberr::OpenFailed);
    EXPECT_EQ(Connection::openExisting(path)->tableExists("e1"), true);
}

TEST_F(ConnectionTest, NestedTransactionsWriteAtTheOutermostCommit)
{
    ConnectionPtr other = Connection::openExisting(path);
    db->begin();
    db->begin();
    EXPECT_TRUE(db->inTransaction());
    db->execute("INSERT INTO [E1] ([ID]) VALUES (?)", {Variant(int32_t(1))});
    db->commit();  // inner: nothing written yet
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(count(other), 0);
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(other), 1);

    // A rollback undoes the whole transaction, inner levels included.
    db->begin();
    db->execute("INSERT INTO [E1] ([ID]) VALUES (2)");
    db->begin();
    db->execute("INSERT INTO [E1] ([ID]) VALUES (3)");
    db->commit();
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(db), 1);
    EXPECT_EQ(errorOf([&] { db->commit(); }), dberr::NoTransaction);
    EXPECT_EQ(errorOf([&] { db->rollback(); }), dberr::NoTransaction);

    // Outside a transaction every statement is its own commit.
    EXPECT_EQ(db->execute("UPDATE [E1] SET [KEN]=?", {Variant("a")}), 1);
    EXPECT_EQ(other->scalar("SELECT [KEN] FROM [E1]"), Variant("a"));
}

TEST_F(ConnectionTest, ExecuteAndScalarBindEveryValue)
{
    const QString label = QStringLiteral("d'Arc");
    EXPECT_EQ(db->execute("INSERT INTO [E1] ([ID],[KEN],[KOM]) VALUES (?1,?2,?3)",
                          {Variant(int32_t(7)), Variant(label), Variant::null()}),
              1);
    EXPECT_EQ(db->scalar("SELECT [ID] FROM [E1] WHERE [KEN]=?", {Variant(label)}), Variant(int32_t(7)));
    EXPECT_TRUE(db->scalar("SELECT [KOM] FROM [E1] WHERE [ID]=?", {Variant(int32_t(7))}).isNull());
    EXPECT_TRUE(db->scalar("SELECT [ID] FROM [E1] WHERE [ID]=?", {Variant(int32_t(8))}).isEmpty());
    EXPECT_EQ(db->scalar("SELECT max([ID]) FROM [E1]"), Variant(int32_t(7)));
    EXPECT_EQ(db->execute("SELECT * FROM [E1]"), 0);
    // Far more distinct statements than the connection keeps prepared.
    for (int i = 0; i < 2100; ++i)
        ASSERT_EQ(db->scalar(QStringLiteral("SELECT ?1 + %1").arg(i), {Variant(int32_t(1))}).toInt32(), i + 1);
    // One statement per call: a second one is refused, not run.
    EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM [E1]; DROP TABLE [E1]"); }), dberr::SyntaxError);
    EXPECT_EQ(count(db), 1);
}

// Labels and user names compare and sort without regard to letter case,
// umlauts included; letters with marks sort beside their base letter.
TEST_F(ConnectionTest, TextColumnsIgnoreLetterCaseUmlautsIncluded)
{
    int id = 0;
    for (const char* ken : {"b", "ABC", "Äpfel", "zebra", "apfel", "Ölbaum", "Z2", "äb"})
        db->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (?,?)", {Variant(int32_t(++id)), Variant(ken)});

    struct Case {
        const char* where;
        int matches;
    };
    const Case cases[] = {
        {"[KEN]='abc'", 1},     {"[KEN]='aBc'", 1},  {"[KEN]='ÄPFEL'", 1}, {"[KEN]='äpfel'", 1},
        {"[KEN]='APFEL'", 1},  // "apfel" only: a is not ä
        {"[KEN]='ölbaum'", 1}, {"[KEN]='olbaum'", 0}, {"[KEN]<>'B'", 7},   {"[KEN] IN ('z2','ÄB')", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(count(db, QString::fromUtf8(c.where)), c.matches);
    }
}

TEST_F(ConnectionTest, TextColumnsSortWithoutRegardToCase)
{
    int id = 0;
    for (const char* ken : {"b", "ABC", "Äpfel", "zebra", "apfel", "Ölbaum", "Z2", "äb", "oz"})
        db->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (?,?)", {Variant(int32_t(++id)), Variant(ken)});
    QStringList order;
    Recordset rs = Recordset::open(db, "SELECT [KEN] FROM [E1] ORDER BY [KEN]");
    for (; !rs.eof(); rs.moveNext())
        order << rs.value(0).toString();
    // Worked out by hand: letters compare without case and marks first
    // ("ab" < "abc" < "apfel" < "b" < "olbaum" < "oz" < "z2" < "zebra"); only
    // a tie ("apfel", "Äpfel") is decided by the marks, a before ä.
    EXPECT_EQ(order, QStringList({"äb", "ABC", "apfel", "Äpfel", "b", "Ölbaum", "oz", "Z2", "zebra"}));
}

TEST_F(ConnectionTest, CloseAndReopenKeepsEveryHolderWorking)
{
    db->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (1,'a')");
    ConnectionPtr holder = db;  // as a gateway object would hold it
    db->close();
    EXPECT_FALSE(holder->isOpen());
    EXPECT_EQ(errorOf([&] { holder->scalar("SELECT 1"); }), dberr::ObjectClosed);
    db->open(path);
    EXPECT_EQ(holder->scalar("SELECT [KEN] FROM [E1]"), Variant("a"));

    // Compaction in place keeps the data and the connection usable.
    for (int i = 0; i < 200; ++i)
        db->execute("INSERT INTO [E1] ([ID],[KOM]) VALUES (?,?)", {Variant(int32_t(i + 2)), Variant(QString(50, 'k'))});
    db->execute("DELETE FROM [E1] WHERE [ID]>1");
    const qint64 before = QFileInfo(path).size();
    db->compact();
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(holder->scalar("SELECT [KEN] FROM [E1]"), Variant("a"));
    db->begin();
    EXPECT_EQ(errorOf([&] { db->compact(); }), dberr::OpenFailed);
    db->rollback();
}

// Saving copies the working copy's file: after a commit, the file alone
// must hold everything (a rollback journal, never a write-ahead log).
TEST_F(ConnectionTest, CommittedDataIsInTheFileItself)
{
    EXPECT_EQ(db->scalar("PRAGMA journal_mode"), Variant("delete"));
    db->begin();
    for (int i = 0; i < 50; ++i)
        db->execute("INSERT INTO [E1] ([ID]) VALUES (?)", {Variant(int32_t(i))});
    db->commit();
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(path, copy));  // while the connection is still open
    EXPECT_EQ(count(Connection::openExisting(copy)), 50);
}

// --- A process killed while it writes --------------------------------------

// Writes one line to the pipe and never returns (the parent kills it).
[[noreturn]] void childWriter(const QString& path, int fd, bool killInsideTransaction)
{
    try {
        ConnectionPtr c = Connection::openExisting(path);
        // A tiny page cache makes SQLite write changed pages into the file
        // before the commit, so that a kill really leaves a hot journal.
        c->execute("PRAGMA cache_size=5");
        if (killInsideTransaction) {
            for (int i = 1; i <= 10; ++i)
                c->execute("INSERT INTO [E1] ([ID],[KOM]) VALUES (?,?)",
                           {Variant(int32_t(i)), Variant(QString(50, 'c'))});
            c->begin();
            for (int i = 11; i <= 3000; ++i)
                c->execute("INSERT INTO [E1] ([ID],[KOM]) VALUES (?,?)",
                           {Variant(int32_t(i)), Variant(QString(50, 't'))});
            c->execute("UPDATE [E1] SET [KEN]='gone'");
            (void)!::write(fd, "x\n", 2);
            for (;;)
                ::pause();
        }
        for (int i = 1;; ++i) {
            c->begin();
            c->execute("INSERT INTO [E1] ([ID],[KOM]) VALUES (?,?)", {Variant(int32_t(i)), Variant(QString(50, 'r'))});
            c->execute("UPDATE [E1] SET [KEN]=?", {Variant(QString::number(i))});
            c->commit();
            char line[32];
            const int n = std::snprintf(line, sizeof line, "%d\n", i);
            (void)!::write(fd, line, n);
        }
    } catch (...) {
    }
    ::_exit(3);
}

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Child startWriter(const QString& path, bool killInsideTransaction)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        childWriter(path, fds[1], killInsideTransaction);
    }
    ::close(fds[1]);
    return {pid, ::fdopen(fds[0], "r")};
}

// Kills the writer and returns the last number it reported (0 for none);
// reports still in the pipe count too.
int killChild(Child& c, int reported = 0)
{
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    char line[32];
    while (std::fgets(line, sizeof line, c.out))
        reported = std::atoi(line);
    std::fclose(c.out);
    return reported;
}

void expectSound(const QString& path)
{
    ConnectionPtr c = Connection::openExisting(path);
    EXPECT_EQ(c->scalar("PRAGMA integrity_check"), Variant("ok"));
}

TEST_F(ConnectionTest, KillInsideATransactionKeepsEveryEarlierCommit)
{
    db->close();
    Child child = startWriter(path, true);
    ASSERT_GT(child.pid, 0);
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, child.out), nullptr) << "the writer ended early";
    // The transaction has spilled into the file: its journal is there.
    EXPECT_TRUE(QFileInfo::exists(path + "-journal"));
    killChild(child);

    expectSound(path);
    ConnectionPtr c = Connection::openExisting(path);
    EXPECT_EQ(count(c), 10);
    EXPECT_EQ(count(c, "[KEN]='gone'"), 0);
    EXPECT_EQ(c->scalar("SELECT max([ID]) FROM [E1]"), Variant(int32_t(10)));
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
}

TEST_F(ConnectionTest, KillAtAnyMomentOfACommitLoopLosesNoCommittedWrite)
{
    db->close();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Child child = startWriter(path, false);
        ASSERT_GT(child.pid, 0);
        // Wait for a few reported commits, then kill at a different moment
        // of the commits that follow each round.
        int reported = 0;
        char line[32];
        while (reported < 3 + round && std::fgets(line, sizeof line, child.out))
            reported = std::atoi(line);
        ASSERT_GE(reported, 3 + round) << "the writer ended early";
        ::usleep(static_cast<useconds_t>(round * 397));
        reported = killChild(child, reported);

        expectSound(path);
        ConnectionPtr c = Connection::openExisting(path);
        // Commit i adds row i and labels every row i: the file must hold
        // exactly the rows of its last commit, which is the last reported
        // one or the one after it (killed after its commit, before the report).
        const int rows = count(c);
        EXPECT_GE(rows, reported);
        EXPECT_LE(rows, reported + 1);
        EXPECT_EQ(c->scalar("SELECT count(DISTINCT [ID]) FROM [E1]"), Variant(int32_t(rows)));
        EXPECT_EQ(c->scalar("SELECT max([ID]) FROM [E1]"), Variant(int32_t(rows)));
        EXPECT_EQ(count(c, QStringLiteral("[KEN]='%1'").arg(rows)), rows);
        c->execute("DELETE FROM [E1]");
    }
}

// A file counts as a database of its kind only with the tables that kind
// must hold; a check before use also finds damaged pages, and changes
// nothing in the file it checks.
TEST_F(ConnectionTest, OnlyASoundFileWithItsTablesCountsAsADatabaseOfItsKind)
{
    db->execute("CREATE TABLE [E2] ([ID] LONG, [Z] SINGLE)");
    db->begin();
    for (int i = 0; i < 300; ++i)
        db->execute("INSERT INTO [E1] VALUES (?, ?, ?)", {int32_t(i), QStringLiteral("K%1").arg(i), QString(40, 'k')});
    db->commit();
    const int pageSize = db->scalar("PRAGMA page_size").toInt32();
    const int rootOfE1 = db->scalar("SELECT rootpage FROM sqlite_master WHERE name='E1'").toInt32();
    db->close();
    QFile sound(path);
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray original = sound.readAll();
    sound.close();

    const struct {
        const char* name;
        std::function<QByteArray()> bytes;
        long opening;    // openExisting with E1
        long checking;   // verifyFile with E1
    } cases[] = {
        {"sound", [&] { return original; }, 0, 0},
        {"0 bytes", [] { return QByteArray(); }, dberr::DamagedDatabase, dberr::DamagedDatabase},
        {"no SQLite file", [] { return QByteArray(8192, 'x'); }, dberr::OpenFailed, dberr::DamagedDatabase},
        {"cut off", [&] { return original.left(original.size() / 2); }, dberr::OpenFailed, dberr::DamagedDatabase},
        {"a damaged page",
         [&] {
             QByteArray b = original;
             b.replace(qsizetype(rootOfE1 - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
             return b;
         },
         0, dberr::DamagedDatabase},
    };
    const QString file = dir.filePath(QStringLiteral("kind.mdb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(errorOf([&] { verifyFile(file, {QStringLiteral("E1")}); }), c.checking);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == bytes);
        f.close();
        EXPECT_EQ(errorOf([&] { Connection::openExisting(file, {QStringLiteral("E1")})->close(); }), c.opening);
    }
    // Another kind's table is missing.
    EXPECT_EQ(errorOf([&] { Connection::openExisting(path, {QStringLiteral("ADMIN")}); }), dberr::DamagedDatabase);
    EXPECT_EQ(errorOf([&] { verifyFile(path, {QStringLiteral("E1"), QStringLiteral("E3")}); }),
              dberr::DamagedDatabase);
}

// The check of a large file lets the window's events run inside SQLite's
// step. What runs there and throws (a program error, a shortage of memory)
// never passes through SQLite's C code: the check stops, and the exception
// comes out of verifyFile as it was thrown, not as a damaged file. The file
// is left free and whole: it is checked and written again at once.
TEST_F(ConnectionTest, WhatAYieldInsideTheCheckThrowsComesOutAsItWas)
{
    // Many steps of SQLite's machine, through the program's collation too.
    db->execute("CREATE INDEX [E1_KEN] ON [E1] ([KEN])");
    db->begin();
    for (int i = 0; i < 3000; ++i)
        db->execute("INSERT INTO [E1] VALUES (?, ?, ?)", {int32_t(i), QStringLiteral("Ä%1").arg(i), QString(40, 'k')});
    db->commit();
    db->close();
    const QByteArray before = bytesOf(path);

    HandClock clock;
    clock.everyLookDue = true;
    const struct {
        const char* name;
        std::function<void()> thrower;
        QString caught;
    } cases[] = {
        {"a run-time error", [] { throw RuntimeError(91, QStringLiteral("aus einem Ereignis")); },
         QStringLiteral("91 aus einem Ereignis")},
        {"another exception", [] { throw std::logic_error("aus einem Ereignis"); },
         QStringLiteral("logic_error aus einem Ereignis")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int yields = 0;
        events::setYieldObserver([&] {
            if (++yields == 2)
                c.thrower();
        });
        QString caught = QStringLiteral("nothing");
        try {
            verifyFile(path, {QStringLiteral("E1")});
        } catch (const RuntimeError& e) {
            caught = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        } catch (const std::logic_error& e) {
            caught = QStringLiteral("logic_error ") + QString::fromUtf8(e.what());
        }
        events::setYieldObserver({});
        EXPECT_EQ(caught.toStdString(), c.caught.toStdString());
        EXPECT_EQ(yields, 2) << "the check went on after the throw";

        EXPECT_NO_THROW(verifyFile(path, {QStringLiteral("E1")}));
        EXPECT_TRUE(bytesOf(path) == before);
        auto again = Connection::openExisting(path);
        EXPECT_EQ(count(again, QStringLiteral("[KEN]='ä7'")), 1);
        EXPECT_EQ(again->execute("DELETE FROM [E1] WHERE [ID] = -1"), 0);
        again->close();
    }
}

// The copy of a database takes the target's place only when it passes the
// check, and the target's journal goes first; deleting takes the journal
// along.
TEST_F(ConnectionTest, ADatabaseCopyNeverMeetsAnOldJournal)
{
    db->execute("INSERT INTO [E1] VALUES (1, 'NEU', NULL)");
    db->close();
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    const QString journal = Connection::journalOf(target);
    writeFile(target, QByteArray("alt"));
    writeFile(journal, QByteArray(1024, 'j'));

    // A source that does not pass: nothing changes, no copy is left.
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    writeFile(empty, QByteArray());
    EXPECT_EQ(errorOf([&] { Connection::copyFile(empty, target, {QStringLiteral("E1")}); }), dberr::DamagedDatabase);
    EXPECT_EQ(bytesOf(target), QByteArray("alt"));
    EXPECT_EQ(bytesOf(journal), QByteArray(1024, 'j'));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".copy~")));

    Connection::copyFile(path, target, {QStringLiteral("E1")});
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(bytesOf(target) == bytesOf(path));
    EXPECT_EQ(Connection::openExisting(target, {QStringLiteral("E1")})->scalar("SELECT KEN FROM E1").toString(),
              QStringLiteral("NEU"));

    writeFile(journal, QByteArray(1024, 'j'));
    Connection::deleteFile(target);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(journal));
}

// A journal beside a database file: a killed writer's (hot) is played back,
// so that the file is its last commit again; one that holds nothing stays,
// unharmed; one that a program still writing holds is its own: it is
// waited for, then refused, and stays with the file as last committed.
TEST_F(ConnectionTest, OnlyAJournalAKilledWriterLeftIsPlayedBack)
{
    db->close();
    const QString file = dir.filePath(QStringLiteral("p.mdb"));
    const QString journal = Connection::journalOf(file);
    auto made = Connection::createNew(file);
    made->execute("CREATE TABLE [E1] ([ID] LONG, [KEN] TEXT(8), [KOM] TEXT(50), [AKT] YESNO)");
    made->execute("INSERT INTO [E1] VALUES (1, 'PROJ', NULL, 1)");
    made->close();
    const QByteArray committed = bytesOf(file);
    const ShortLockWait shortWait(100);
    const files::HeldName held(file, files::Use::Write);

    // Killed in the middle of its write.
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(file));
    Connection::settleJournal(held);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(bytesOf(file) == committed);

    // Holding nothing, as another tool's journal mode may leave it.
    writeFile(journal, QByteArray());
    Connection::settleJournal(held);
    EXPECT_TRUE(bytesOf(file) == committed);
    QFile::remove(journal);

    // Still writing, nothing of it in the file yet.
    auto writer = Connection::openExisting(file);
    writer->begin();
    writer->execute("INSERT INTO [E1] VALUES (2, 'NEU', NULL, 0)");
    ASSERT_TRUE(QFile::exists(journal));
    EXPECT_EQ(errorOf([&] { Connection::settleJournal(held); }), dberr::Locked);
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(bytesOf(file) == committed);
    writer->commit();
    EXPECT_EQ(count(writer), 2);

    // In the middle of its commit: the file is locked.
    writer->execute("PRAGMA cache_size=1");
    writer->begin();
    writer->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                    "INSERT INTO [E1] SELECT 10+i, 'T', printf('%040d', i), 0 FROM n");
    EXPECT_EQ(errorOf([&] { Connection::settleJournal(held); }), dberr::Locked);
    writer->rollback();
    writer->close();
    EXPECT_FALSE(QFile::exists(journal));
}

// A member who turns a name, again and again, into a link to target and
// back into the file that kept is a second name of, in a child process
// that ends with the object (or with the test process, however it ends).
class NameTurner {
public:
    NameTurner(const QString& name, const QString& kept, const QString& target)
    {
        const pid_t test = ::getpid();
        m_child = ::fork();
        if (m_child != 0)
            return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have ended before the line above took effect.
        if (::getppid() != test)
            ::_exit(0);
        const QByteArray turned = QFile::encodeName(name), keep = QFile::encodeName(kept),
                         to = QFile::encodeName(target), link = turned + ".l", real = turned + ".r";
        for (;;) {
            ::symlink(to.constData(), link.constData());
            ::rename(link.constData(), turned.constData());
            ::link(keep.constData(), real.constData());
            ::rename(real.constData(), turned.constData());
        }
    }
    ~NameTurner()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    NameTurner(const NameTurner&) = delete;
    NameTurner& operator=(const NameTurner&) = delete;
    bool running() const { return m_child > 0; }

private:
    pid_t m_child = -1;
};

// A member of the project's folder turns the project's name into a link to
// a database of this account (in write-ahead-log mode, in a folder of its
// own) and back, again and again, while the program looks for a journal
// beside the project: whatever the moment, the program never opens the
// file the link leads to (opening sets the rollback journal in its header).
TEST_F(ConnectionTest, ANameTurnedIntoALinkWhileAJournalIsLookedForLeadsNowhere)
{
    db->close();
    const QString project = dir.filePath(QStringLiteral("p.mdb"));
    const QString kept = dir.filePath(QStringLiteral("p.keep"));
    auto made = Connection::createNew(project);
    made->execute("CREATE TABLE [E1] ([ID] LONG)");
    made->close();
    ASSERT_EQ(::link(QFile::encodeName(project).constData(), QFile::encodeName(kept).constData()), 0);
    QTemporaryDir own;
    const QString mine = own.filePath(QStringLiteral("meine.mdb"));
    Connection::createNew(mine)->close();
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(mine, QStringLiteral("CREATE TABLE T (A)"), true));
    ASSERT_TRUE(headerSaysWriteAheadLog(mine));
    const QByteArray mineBefore = bytesOf(mine);

    // The project's name as the start found it: a file.
    const files::HeldName held(project, files::Use::Write);
    const NameTurner turner(project, kept, mine);
    ASSERT_TRUE(turner.running());
    for (int i = 0; i < 3000; ++i) {
        writeFile(Connection::journalOf(project), QByteArray());
        try {
            Connection::settleJournal(held);
        } catch (const RuntimeError&) {
            // The name turned at the open: refused, nothing opened.
        }
    }
    EXPECT_TRUE(headerSaysWriteAheadLog(mine));
    EXPECT_TRUE(bytesOf(mine) == mineBefore);
}

// A database of this account's own, in a folder of its own, that another
// SQLite tool keeps in write-ahead-log mode (its last commit still in the
// log), and what lies in that folder, byte for byte.
struct OwnDatabase {
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("meine.mdb"));
    QMap<QString, QByteArray> files;

    void make()
    {
        Connection::createNew(file)->close();
        ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(file, QStringLiteral("CREATE TABLE T (A)")));
        files = now();
    }
    QMap<QString, QByteArray> now() const
    {
        QMap<QString, QByteArray> all;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            all.insert(name, bytesOf(folder.filePath(name)));
        return all;
    }
    void expectAsItWas() const
    {
        EXPECT_EQ(now().keys(), files.keys());
        EXPECT_TRUE(now() == files);
        EXPECT_TRUE(headerSaysWriteAheadLog(file));
    }
};

// Whether another program (in a child process) finds the reserved byte of a
// database file locked, as SQLite looks before it takes a journal beside the
// file for a killed program's and plays it back.
bool reservedSeenByAnotherProgram(const QString& file)
{
    const pid_t other = ::fork();
    if (other == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000001;
        lock.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 ? (lock.l_type == F_UNLCK ? 0 : 1) : 2);
    }
    int status = 0;
    while (::waitpid(other, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// What a plain SQLite program (another program of the installation: the
// launcher, a tool) gets in a child process when it asks for the write lock
// of a database file, by its name: SQLITE_OK or SQLITE_BUSY.
int writeLockByAnotherProgram(const QString& file)
{
    const pid_t other = ::fork();
    if (other == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        ::_exit(rc);
    }
    int status = 0;
    while (::waitpid(other, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The launcher's archive and the presets lie in a folder that every user may
// write: a member can put a link to a database of this account's own in
// their place. Opened as a file of a kind, it is looked at before anything
// in it changes: refused, the database, its log and its folder stay as they
// were, whether it was to be written or only read. A database of the kind
// is opened as before, through a link too, its table found in its log as
// well: opened for writing it keeps the rollback journal from then on, for
// reading the journal it has.
TEST_F(ConnectionTest, AFileOfAKindIsChangedOnlyOnceItIsKnownToBeOfIt)
{
    db->close();
    OwnDatabase mine;
    ASSERT_NO_FATAL_FAILURE(mine.make());
    const QString archive = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    ASSERT_TRUE(QFile::link(mine.file, archive));
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting ? "for writing" : "for reading");
        EXPECT_EQ(errorOf([&] { Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, forWriting); }),
                  dberr::DamagedDatabase);
        mine.expectAsItWas();
    }
    // Not a database at all, or nothing there.
    const QString text = dir.filePath(QStringLiteral("text.mdb"));
    writeFile(text, QByteArray(4096, 'x'));
    EXPECT_EQ(errorOf([&] { Connection::openOfKind(text, {QStringLiteral("ADMIN")}, true); }),
              dberr::DamagedDatabase);
    EXPECT_TRUE(bytesOf(text) == QByteArray(4096, 'x'));
    EXPECT_EQ(errorOf([&] { Connection::openOfKind(dir.filePath(QStringLiteral("fehlt.mdb")), {}, true); }),
              dberr::OpenFailed);

    // An archive whose table lies only in the log of the tool that made it,
    // reached through a link.
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting ? "an archive, for writing" : "an archive, for reading");
        QTemporaryDir elsewhere;
        const QString real = elsewhere.filePath(QStringLiteral("ARCHIV.mdb"));
        Connection::createNew(real)->close();
        ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(real, QStringLiteral("CREATE TABLE ADMIN (BENUTZER TEXT)")));
        QFile::remove(archive);
        ASSERT_TRUE(QFile::link(real, archive));
        ConnectionPtr opened = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, forWriting);
        EXPECT_TRUE(opened->tableExists(QStringLiteral("ADMIN")));
        // Taken out of that mode, it is no longer held for this program
        // alone: another program writes it meanwhile.
        if (forWriting) {
            EXPECT_EQ(writeLockByAnotherProgram(real), SQLITE_OK);
        }
        opened->close();
        EXPECT_EQ(headerSaysWriteAheadLog(real), !forWriting);
        EXPECT_TRUE(QFileInfo(archive).isSymLink());
    }
}

// The same while the member turns the archive's name between the archive
// and the link, again and again: whatever the moment, what is opened is the
// archive, and the database of this account's own stays as it was.
TEST_F(ConnectionTest, AFileOfAKindTurnedIntoALinkWhileItIsOpenedIsNotChanged)
{
    db->close();
    OwnDatabase mine;
    ASSERT_NO_FATAL_FAILURE(mine.make());
    const QString archive = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    const QString kept = dir.filePath(QStringLiteral("ARCHIV.keep"));
    auto made = Connection::createNew(archive);
    made->execute("CREATE TABLE [ADMIN] ([BENUTZER] TEXT(50))");
    made->close();
    ASSERT_EQ(::link(QFile::encodeName(archive).constData(), QFile::encodeName(kept).constData()), 0);

    const NameTurner turner(archive, kept, mine.file);
    ASSERT_TRUE(turner.running());
    for (int i = 0; i < 500; ++i) {
        for (const bool forWriting : {true, false}) {
            try {
                ConnectionPtr opened = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, forWriting);
                EXPECT_TRUE(opened->tableExists(QStringLiteral("ADMIN")));
                opened->close();
            } catch (const RuntimeError&) {
                // The link was there: refused, nothing changed.
            }
        }
    }
    mine.expectAsItWas();
}

// The archive, written through a link by design to where it is kept (the
// user's own link, followed by the rule), is reached by SQLite through the
// descriptor held, not by its name: its locks and its journal must still be
// those that every other program of its kind sees and looks for. While it
// writes, another program's write waits (also once another descriptor of the
// file was closed in this program, which drops a program's ordinary record
// locks: another program would take the journal for a killed program's and
// play it back into the file while it is written), and its journal lies
// beside the file itself, not beside the link.
// Killed in the middle of a write, it leaves that journal, which the next
// plain SQLite program plays back: the archive is its last commit again.
TEST_F(ConnectionTest, AFileOfAKindIsLockedAndJournalledWhereEveryProgramOfItsKindLooks)
{
    db->close();
    QTemporaryDir kept;
    const QString real = kept.filePath(QStringLiteral("ARCHIV.mdb"));
    const QString archive = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    ASSERT_NO_FATAL_FAILURE(archiveKeptElsewhere(real, archive));
    const QByteArray committed = bytesOf(real);
    for (const bool otherDescriptorClosed : {false, true}) {
        SCOPED_TRACE(otherDescriptorClosed ? "another descriptor of the file closed meanwhile" : "as it is");
        ConnectionPtr opened = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, true);
        EXPECT_FALSE(reservedSeenByAnotherProgram(real));
        EXPECT_EQ(writeLockByAnotherProgram(real), SQLITE_OK);
        opened->begin();
        opened->execute(QStringLiteral("UPDATE [ADMIN] SET [PROG]='TRAVENNA'"));
        EXPECT_TRUE(QFile::exists(real + QStringLiteral("-journal")));
        EXPECT_FALSE(files::entryExists(archive + QStringLiteral("-journal")));
        if (otherDescriptorClosed) {
            QFile other(real);
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            other.close();
        }
        EXPECT_TRUE(reservedSeenByAnotherProgram(real));
        EXPECT_EQ(writeLockByAnotherProgram(real), SQLITE_BUSY);
        EXPECT_EQ(writeLockByAnotherProgram(archive), SQLITE_BUSY);
        opened->rollback();
        opened->close();
        EXPECT_FALSE(QFile::exists(real + QStringLiteral("-journal")));
        EXPECT_TRUE(bytesOf(real) == committed);
    }

    // Killed in the middle of a write that reached the file.
    const pid_t killed = ::fork();
    if (killed == 0) {
        try {
            ConnectionPtr opened = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, true);
            opened->execute(QStringLiteral("PRAGMA cache_size=2"));
            opened->begin();
            opened->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                                           "i<3000) INSERT INTO [ADMIN] SELECT printf('B%0200d', i), 'HALB' FROM n"));
            // Ended here, the connection still open.
            ::_exit(0);
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    while (::waitpid(killed, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(real + QStringLiteral("-journal")));
    ASSERT_FALSE(bytesOf(real) == committed);
    EXPECT_FALSE(files::entryExists(archive + QStringLiteral("-journal")));
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(real).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT count(*), max(PROG) FROM ADMIN", -1, &rows, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(rows, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)), "KALMORA");
    sqlite3_finalize(rows);
    sqlite3_close(plain);
    EXPECT_FALSE(QFile::exists(real + QStringLiteral("-journal")));
}

// What lies in a folder, name by name with its bytes, and whose each is.
QStringList folderContents(const QString& folder)
{
    QStringList all;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name)) {
        struct stat st {};
        ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st);
        all << QStringLiteral("%1 %2 %3").arg(name).arg(st.st_uid).arg(QString::fromLatin1(
                   QCryptographicHash::hash(bytesOf(dir.filePath(name)), QCryptographicHash::Sha256).toHex()));
    }
    return all;
}

// A database of a kind of about 1 MB: its table, and rows of a table of
// its own that fill it.
void makeLarge(const QString& file, const QString& table)
{
    auto made = Connection::createNew(file);
    made->execute(QStringLiteral("CREATE TABLE [%1] ([BENUTZER] TEXT(50))").arg(table));
    made->execute(QStringLiteral("CREATE TABLE FUELLUNG (T)"));
    made->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                 "INSERT INTO FUELLUNG SELECT randomblob(1000) FROM n"));
    made->close();
}

// The look at a file of a kind reads what it needs (its header, its schema,
// its log's frames) through the descriptor the program holds: it needs no
// room in the temporary folder, and a sound archive or presets open when
// nothing more can be written there (every file written is cut at 64 KB).
// Another program's save renames a new file over the archive where the way
// of its links ends, while this program holds it for writing: what would go
// into the file held would reach no program again, so nothing more is
// written into it, and the new file is not touched either.
TEST_F(ConnectionTest, AFileOfAKindRenamedOverIsWrittenNoMore)
{
    db->close();
    QTemporaryDir kept;
    const QString real = kept.filePath(QStringLiteral("ARCHIV.mdb"));
    const QString archive = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    ASSERT_NO_FATAL_FAILURE(archiveKeptElsewhere(real, archive));
    ConnectionPtr opened = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, true);
    opened->execute(QStringLiteral("UPDATE [ADMIN] SET [PROG]='TRAVENNA'"));
    EXPECT_FALSE(opened->fileHasMoved());

    // The file held keeps a second name, to be looked at.
    const QString old = kept.filePath(QStringLiteral("alt.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(old).constData()), 0);
    const QString saved = kept.filePath(QStringLiteral("ARCHIV.neu"));
    ASSERT_TRUE(QFile::copy(real, saved));
    ASSERT_EQ(::rename(QFile::encodeName(saved).constData(), QFile::encodeName(real).constData()), 0);
    const QByteArray oldBytes = bytesOf(old);
    const QByteArray newBytes = bytesOf(real);

    EXPECT_TRUE(opened->fileHasMoved());
    EXPECT_EQ(errorOf([&] { opened->execute(QStringLiteral("UPDATE [ADMIN] SET [PROG]='ANDERES'")); }),
              dberr::Unusable);
    opened->close();
    EXPECT_TRUE(bytesOf(old) == oldBytes);
    EXPECT_TRUE(bytesOf(real) == newBytes);
    EXPECT_FALSE(files::entryExists(real + QStringLiteral("-journal")));
}

TEST_F(ConnectionTest, AFileOfAKindIsLookedAtWithoutACopy)
{
    db->close();
    const QString archive = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    ASSERT_NO_FATAL_FAILURE(makeLarge(archive, QStringLiteral("ADMIN")));
    // Presets in write-ahead-log mode, their last table only in the log.
    const QString presets = dir.filePath(QStringLiteral("VORGABE.mdb"));
    ASSERT_NO_FATAL_FAILURE(makeLarge(presets, QStringLiteral("TRAVENNA_VE1")));
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(presets, QStringLiteral("CREATE TABLE TRAVENNA_VE2 (IDK LONG)")));
    const QStringList before = folderContents(dir.path());

    FileSizeLimit full(64 * 1024);
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting ? "for writing" : "for reading");
        ConnectionPtr opened;
        ASSERT_NO_THROW(opened = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, forWriting));
        EXPECT_EQ(opened->scalar(QStringLiteral("SELECT count(*) FROM FUELLUNG")).toInt32(), 1000);
        opened->close();
    }
    ConnectionPtr opened;
    ASSERT_NO_THROW(opened = Connection::openOfKind(
                        presets, {QStringLiteral("TRAVENNA_VE1"), QStringLiteral("TRAVENNA_VE2")}, false));
    EXPECT_TRUE(opened->tableExists(QStringLiteral("TRAVENNA_VE2")));
    EXPECT_EQ(opened->scalar(QStringLiteral("SELECT count(*) FROM FUELLUNG")).toInt32(), 1000);
    opened->close();
    EXPECT_EQ(folderContents(dir.path()), before);
}

// A file that is only read (the presets) is read as it lies and nothing is
// made beside it: no log, no log index, no journal. A log laid beside one
// that keeps the rollback journal (written against a copy of it, with a row
// of its own) is never read, though SQLite would take it; one in
// write-ahead-log mode is read with its owner's log.
TEST_F(ConnectionTest, AFileThatIsOnlyReadIsReadAsItLiesAndNothingIsMadeBesideIt)
{
    db->execute(QStringLiteral("INSERT INTO [E1] VALUES (1, 'DATEI', NULL)"));
    db->close();
    const QString copy = dir.filePath(QStringLiteral("kopie/t.mdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    writeFile(copy, bytesOf(path));
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(copy, QStringLiteral("INSERT INTO [E1] VALUES (2, 'GELEGT', NULL)")));
    writeFile(Connection::writeAheadLogOf(path), bytesOf(Connection::writeAheadLogOf(copy)));
    ASSERT_TRUE(QDir(QFileInfo(copy).absolutePath()).removeRecursively());
    auto labels = [&](const ConnectionPtr& c) {
        QStringList all;
        for (Recordset rs = Recordset::open(c, QStringLiteral("SELECT [KEN] FROM [E1] ORDER BY [KEN]")); !rs.eof();
             rs.moveNext())
            all << rs.value(0).displayText();
        return all;
    };
    QStringList before = folderContents(dir.path());
    ConnectionPtr opened = Connection::openOfKind(path, {QStringLiteral("E1")}, false);
    EXPECT_EQ(labels(opened), QStringList{"DATEI"});
    opened->close();
    EXPECT_EQ(folderContents(dir.path()), before);

    // In write-ahead-log mode: its own log, read; nothing made.
    ASSERT_TRUE(QFile::remove(Connection::writeAheadLogOf(path)));
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(path, QStringLiteral("INSERT INTO [E1] VALUES (3, 'IM-LOG', NULL)")));
    before = folderContents(dir.path());
    opened = Connection::openOfKind(path, {QStringLiteral("E1")}, false);
    EXPECT_EQ(labels(opened), (QStringList{"DATEI", "IM-LOG"}));
    // Only read, as the file itself.
    EXPECT_THROW(opened->execute(QStringLiteral("DELETE FROM [E1]")), RuntimeError);
    opened->close();
    EXPECT_EQ(folderContents(dir.path()), before);
    EXPECT_TRUE(headerSaysWriteAheadLog(path));
}

// A file that is only read in write-ahead-log mode (the presets, another
// tool's) is read where it lies, with its owner's log, as both lay when it
// was opened: the owner's programs know nothing of this reader. A commit
// they add to the log is not seen, and nothing read is mixed from the old
// and the new state: once they have played the log into the file, or begun
// the log anew, a read fails and says so.
TEST_F(ConnectionTest, AFileOnlyReadInWriteAheadLogModeIsReadAsItLayOrNotAtAll)
{
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                               "INSERT INTO [E1] SELECT i, 'DATEI', printf('%040d', i) FROM n"));
    db->close();
    const QByteArray original = bytesOf(path);
    // The owner's SQLite, which keeps the file open while this program
    // opens it, and leaves the log as it is when it ends.
    struct Owner {
        explicit Owner(const QString& file)
        {
            sqlite3_open_v2(QFile::encodeName(file).constData(), &tool, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_db_config(tool, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        ~Owner() { sqlite3_close(tool); }
        void run(const char* statements) const
        {
            EXPECT_EQ(sqlite3_exec(tool, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(tool);
        }
        sqlite3* tool = nullptr;
    };
    struct Case {
        const char* name;
        const char* before;  // the owner, before the file is opened (nullptr: nothing)
        const char* after;   // the owner, once it is opened
        bool fileChanged;    // what after changes: the file, the log's header
        bool logBegunAnew;
        bool readable;
    } const cases[] = {
        {"a commit added to the log", nullptr, "INSERT INTO [E1] VALUES (9000, 'DANACH', NULL)", false, false, true},
        {"the log played into the file", nullptr, "PRAGMA wal_checkpoint(TRUNCATE)", true, true, false},
        // All the log holds is in the file already: the next commit writes
        // the log from its start, the file stays as it was.
        {"the log begun anew, the file as it was", "PRAGMA wal_checkpoint(PASSIVE)",
         "INSERT INTO [E1] VALUES (9000, 'DANACH', NULL)", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& side : Connection::sideFilesOf(path))
            QFile::remove(side);
        writeFile(path, original);
        ASSERT_NO_FATAL_FAILURE(
            leaveInWriteAheadLog(path, QStringLiteral("INSERT INTO [E1] VALUES (5000, 'IM-LOG', NULL)")));
        const Owner owner(path);
        ASSERT_TRUE(owner.tool);
        owner.run("PRAGMA wal_autocheckpoint=0");
        if (c.before)
            owner.run(c.before);
        const QByteArray file = bytesOf(path);
        const QByteArray logHeader = bytesOf(Connection::writeAheadLogOf(path)).left(32);
        ConnectionPtr opened = Connection::openOfKind(path, {QStringLiteral("E1")}, false);
        owner.run(c.after);
        // The change is the one meant.
        EXPECT_EQ(bytesOf(path) != file, c.fileChanged);
        EXPECT_EQ(bytesOf(Connection::writeAheadLogOf(path)).left(32) != logHeader, c.logBegunAnew);
        try {
            EXPECT_EQ(opened->scalar(QStringLiteral("SELECT count(*) FROM [E1]")).toInt32(), 401);
            EXPECT_EQ(opened->scalar(QStringLiteral("SELECT count(*) FROM [E1] WHERE [KEN]='IM-LOG'")).toInt32(), 1);
            EXPECT_TRUE(c.readable) << "read though it was changed";
        } catch (const RuntimeError& e) {
            EXPECT_FALSE(c.readable) << e.description().toStdString();
            EXPECT_EQ(e.number(), dberr::Unusable);
            EXPECT_TRUE(e.description().contains(QStringLiteral("Ein anderes Programm hat sie geändert, seit dieses "
                                                                "Programm sie zu lesen begann")))
                << e.description().toStdString();
        }
        opened->close();
    }
}

// Two connections that read the same file in write-ahead-log mode at once
// (under one name) each read through the descriptors their own opening
// held: whichever is closed first, the other reads on, the rows of the log
// too.
TEST_F(ConnectionTest, TwoReadersOfAFileInWriteAheadLogModeEachReadTheirOwnOpening)
{
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                               "INSERT INTO [E1] SELECT i, 'DATEI', printf('%040d', i) FROM n"));
    db->close();
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(path, QStringLiteral("INSERT INTO [E1] VALUES (5000, 'IM-LOG', NULL)")));
    for (const bool firstClosedFirst : {true, false}) {
        SCOPED_TRACE(firstClosedFirst ? "the first closed first" : "the second closed first");
        ConnectionPtr first = Connection::openOfKind(path, {QStringLiteral("E1")}, false);
        ConnectionPtr second = Connection::openOfKind(path, {QStringLiteral("E1")}, false);
        (firstClosedFirst ? first : second)->close();
        const ConnectionPtr reader = firstClosedFirst ? second : first;
        try {
            EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM [E1]")).toInt32(), 401);
            EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM [E1] WHERE [KEN]='IM-LOG'")).toInt32(), 1);
        } catch (const RuntimeError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        reader->close();
    }
}

// What lies beside a file of a kind under the names of its journal, its
// log and its log's index is taken only as a plain file of one name that
// belongs to the file's owner: a file of another account there (anybody
// who may write the folder can lay one) is named with its owner, anything
// else (a link, a folder) as what it is; the file is not used, and
// nothing there changes. Here as root, who may give the files away; the
// shell's tests lay them as the other account does.
TEST_F(ConnectionTest, OnlyTheOwnersJournalOrLogBesideAFileOfAKindIsTaken)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs root (as in CI)";
    constexpr uid_t Bernd = 65533;
    db->execute(QStringLiteral("INSERT INTO [E1] VALUES (1, 'DATEI', NULL)"));
    db->close();
    const QByteArray original = bytesOf(path);
    struct Case {
        const char* name;
        bool forWriting;
        bool inWriteAheadLogMode;
        const char* ending;
        bool link;  // else a file of Bernd's
    } const cases[] = {
        {"a hot journal beside a file for writing", true, false, "-journal", false},
        {"a hot journal beside a file that is only read", false, false, "-journal", false},
        {"a log beside a file for writing", true, false, "-wal", false},
        {"a log beside a file in WAL mode that is only read", false, true, "-wal", false},
        {"a log index beside a file in WAL mode for writing", true, true, "-shm", false},
        {"a link as the log of a file in WAL mode that is only read", false, true, "-wal", true},
        {"a link as the journal of a file for writing", true, false, "-journal", true},
    };
    const QString elsewhere = dir.filePath(QStringLiteral("woanders.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& side : Connection::sideFilesOf(path))
            QFile::remove(side);
        writeFile(path, original);
        if (c.inWriteAheadLogMode) {
            ASSERT_NO_FATAL_FAILURE(
                leaveInWriteAheadLog(path, QStringLiteral("INSERT INTO [E1] VALUES (2, 'LOG', NULL)")));
            writeFile(path + QStringLiteral("-shm"), QByteArray(32768, '\0'));
        }
        const QString side = path + QLatin1String(c.ending);
        if (QLatin1String(c.ending) == QLatin1String("-journal")) {
            ASSERT_NO_FATAL_FAILURE(leaveHotJournal(path, QStringLiteral("DELETE FROM [E1]; "
                                                                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                                         "SELECT i+1 FROM n WHERE i<3000) INSERT INTO "
                                                                         "[E1] SELECT i, 'T', printf('%0100d', i) "
                                                                         "FROM n")));
        }
        if (c.link) {
            writeFile(elsewhere, "nicht anfassen");
            QFile::remove(side);
            ASSERT_TRUE(QFile::link(elsewhere, side));
        } else {
            if (!QFileInfo::exists(side))
                writeFile(side, bytesOf(path + QStringLiteral("-wal")));
            ASSERT_EQ(::chown(QFile::encodeName(side).constData(), Bernd, Bernd), 0);
        }
        const QStringList before = folderContents(dir.path());
        try {
            Connection::openOfKind(path, {QStringLiteral("E1")}, c.forWriting);
            ADD_FAILURE() << "opened";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 58);
            const QString named = c.link ? QStringLiteral(" liegt unter dem Namen ") : QStringLiteral(" liegt ");
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Neben der Datenbank ") + path + named))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(side)) << e.description().toStdString();
            if (c.link)
                EXPECT_TRUE(e.description().contains(QStringLiteral(" entfernen, etwa so:\nrm '") + side + QStringLiteral("'")))
                    << e.description().toStdString();
            else
                EXPECT_TRUE(e.description().contains(
                    QStringLiteral(", und es gehört dem Konto ") + files::accountName(Bernd) +
                    QStringLiteral(", nicht dem Konto ") + files::accountName(0) +
                    QStringLiteral(", dem die Datenbank gehört.")))
                    << e.description().toStdString();
        }
        EXPECT_EQ(folderContents(dir.path()), before);
    }
}

// A database that another tool left in write-ahead-log mode is copied with
// the log that lies beside the very file read, through a link as well. A
// name that leads to another file by the time the copy takes the log (a
// member of its folder turned it, here into a link to a copy of the file
// whose log holds a row of its own) has nothing of that other file's log
// played into the copy: the copy is refused, and nothing is made.
TEST_F(ConnectionTest, TheCopyTakesTheLogOfTheFileItReadOnly)
{
    db->execute(QStringLiteral("INSERT INTO [E1] VALUES (1, 'PROJ', NULL)"));
    db->close();
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(path, QStringLiteral("INSERT INTO [E1] VALUES (2, 'LOG', NULL)")));
    const QString other = dir.filePath(QStringLiteral("andere.mdb"));
    writeFile(other, bytesOf(path));
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(other, QStringLiteral("INSERT INTO [E1] VALUES (9, 'GEHEIM', NULL)")));
    const QString link = dir.filePath(QStringLiteral("link.mdb"));
    ASSERT_TRUE(QFile::link(path, link));
    const QString target = dir.filePath(QStringLiteral("kopie.mdb"));
    auto labels = [&] {
        QStringList all;
        auto copied = Connection::openExisting(target);
        for (Recordset rs = Recordset::open(copied, QStringLiteral("SELECT [KEN] FROM [E1] ORDER BY [KEN]"));
             !rs.eof(); rs.moveNext())
            all << rs.value(0).displayText();
        copied->close();
        return all;
    };
    for (const QString& name : {path, link}) {
        SCOPED_TRACE(name.toStdString());
        const files::OpenedFile read(name);
        Connection::copyFile(read, target, {QStringLiteral("E1")});
        EXPECT_EQ(labels(), (QStringList{"LOG", "PROJ"}));
        ASSERT_TRUE(QFile::remove(target));
    }

    const QByteArray before = bytesOf(path) + bytesOf(other) + bytesOf(other + QStringLiteral("-wal"));
    const files::OpenedFile read(link);
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(other, link));
    try {
        Connection::copyFile(read, target, {QStringLiteral("E1")});
        ADD_FAILURE() << "copied";
    } catch (const files::FileError& e) {
        EXPECT_EQ(e.cause(), files::Cause::TargetTurned);
        EXPECT_FALSE(e.writing());
        EXPECT_EQ(e.description().toStdString(),
                  (QStringLiteral("Der Name ") + link +
                   QStringLiteral(" führt nicht mehr zu der Datei, die unter ihm geöffnet wurde; jetzt liegt dort "
                                  "eine Verknüpfung auf ") +
                   other +
                   QStringLiteral(". Was neben der Datei liegt, zu der er jetzt führt, wird nicht für ihres "
                                  "genommen."))
                      .toStdString());
    }
    EXPECT_FALSE(files::entryExists(target));
    EXPECT_FALSE(files::entryExists(target + QStringLiteral(".copy~")));
    EXPECT_TRUE(bytesOf(path) + bytesOf(other) + bytesOf(other + QStringLiteral("-wal")) == before);
}

}  // namespace
