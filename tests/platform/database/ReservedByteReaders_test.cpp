// SQLite tells a program that writes a database right now by a write lock
// on the file's reserved byte: only a writer takes one, from its first
// change of the file to its commit, and only an account that may write the
// file can take a write lock at all. Any account that may read the file may
// take a read lock on that byte (a few lines of Python, a flock-like tool).
// Such a lock is no writer: a journal that a killed program left beside the
// database is judged and played back, or refused, as without it, on every
// path that opens a database with a journal beside it; no reader makes the
// program read the half-written file, nor holds up the play-back or a write;
// and where a write does wait for another's lock, the box says whose it is.
//
// The project P-0816 of the team (2775 root:team), its database 0664
// root:team. Anna and Bernd are members of the team; Gast is not, and may
// only read the database (the others' bits). Bernd's SQLite tool, killed in
// the middle of a write, leaves its hot journal.

#include "AccountBook.h"
#include "Accounts.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "HeldLocks.h"
#include "HeldName.h"
#include "LeftJournal.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RuntimeError.h"
#include "ShortLockWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace members;

std::string s(const QString& q) { return q.toStdString(); }
QByteArray path(const QString& p) { return QFile::encodeName(p); }

constexpr uid_t Gast = 65531;

// Bernd's write that never finishes: every row of the project changed,
// and so many rows added that the changed pages reach the file.
const QString UnfinishedWrite = QStringLiteral("UPDATE E1 SET KEN='HALB', KOM=printf('halb geschrieben %040d', ID)");

using lockbytes::ReservedByte;
using lockbytes::SharedSize;

class ReservedByteReadersTest : public ::testing::Test {
public:
    const AccountBook book{{Bernd, Gast}, {{Team, {Anna, Bernd}}}};
    const OtherAccount anna{Anna, Anna, {Team}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team}, &book};
    const OtherAccount gast{Gast, Gast, {}, &book};
    const OtherAccount root{0, 0, {}, &book};

    QTemporaryDir dir;
    QString folder;
    QString database;
    QByteArray committed;
    std::optional<ShortLockWait> lockWait;

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_TRUE(dir.isValid());
        // Rows on many pages, so that Bernd's write changes pages that reach
        // the file before it ends.
        ASSERT_NO_FATAL_FAILURE(makeTeamProject(
            dir.path(), QStringLiteral("P-0816"), Team, database,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                           "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'PROJ', printf('Zeile %040d', i), 0 FROM n")));
        folder = dir.filePath(QStringLiteral("P-0816"));
        committed = bytesOf(database);
        const QString programFolder = dir.filePath(QStringLiteral("programm"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder, true));
        ProgramSettings::current().programFolder = programFolder;
        // A write held up waits this long before it is told.
        lockWait.emplace(300);
    }
    void TearDown() override
    {
        ProgramSettings::reset();
    }

    QString journal() const { return Connection::journalOf(database); }

    // The committed database again, with the hot journal of Bernd's SQLite
    // tool killed in the middle of a write.
    void berndsKilledTool()
    {
        QFile::remove(journal());
        writeFile(database, committed);
        ASSERT_EQ(::chown(path(database), 0, Team), 0);
        ASSERT_EQ(::chmod(path(database), 0664), 0);
        ASSERT_EQ(s(bernd.run([&] {
                      leaveHotJournal(database, UnfinishedWrite);
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
                  })),
                  "left");
        ASSERT_TRUE(files::isPlainFile(journal()));
        ASSERT_FALSE(bytesOf(database) == committed);
    }

    // What a connection reads of E1: its rows, and the first and last label.
    static QString readOf(Connection& c)
    {
        return c.scalar(QStringLiteral("SELECT count(*) || ' ' || min(KEN) || '-' || max(KEN) FROM E1"))
            .displayText();
    }

    // The database file as it lies, without the journal beside it (which an
    // opening by SQLite would play back): read from a copy of its bytes.
    QString asItLies() const
    {
        const QString copy = dir.filePath(QStringLiteral("wie-sie-liegt.mdb"));
        QFile::remove(copy);
        QFile::remove(Connection::journalOf(copy));
        writeFile(copy, bytesOf(database));
        ConnectionPtr c = Connection::openExisting(copy);
        const QString read = readOf(*c);
        const bool whole = c->scalar(QStringLiteral("PRAGMA integrity_check")) == Variant("ok");
        c->close();
        return read + (whole ? QString() : QStringLiteral(" (damaged)"));
    }
};

// Each path that opens a database with a journal beside it, as a member
// (or root, pasting the tool's settle) does it: what it says ("opened",
// what it read, or its box).
struct Path {
    const char* name;
    std::function<QString(ReservedByteReadersTest&)> open;
};

QString asMember(ReservedByteReadersTest& t, const std::function<QString()>& piece)
{
    return t.anna.run([&] {
        try {
            return piece();
        } catch (const RuntimeError& e) {
            return e.description();
        }
    });
}

const Path WritingPaths[] = {
    {"the start of the project",
     [](ReservedByteReadersTest& t) {
         return asMember(t, [&] {
             Connection::settleJournal(files::HeldName(t.database, files::Use::Write));
             return QStringLiteral("opened");
         });
     }},
    {"the archive, written",
     [](ReservedByteReadersTest& t) {
         return asMember(t, [&] {
             ConnectionPtr c = Connection::openOfKind(t.database, {QStringLiteral("E1")}, true);
             c->execute(QStringLiteral("UPDATE E1 SET AKT=1 WHERE ID=1"));
             const QString read = ReservedByteReadersTest::readOf(*c);
             c->close();
             return QStringLiteral("opened, read ") + read;
         });
     }},
    {"the transfer into the other project",
     [](ReservedByteReadersTest& t) {
         return asMember(t, [&] {
             ConnectionPtr c = Connection::openShared(files::HeldName(t.database, files::Use::Write), true,
                                                      {QStringLiteral("E1")});
             c->execute(QStringLiteral("UPDATE E1 SET AKT=1 WHERE ID=1"));
             const QString read = ReservedByteReadersTest::readOf(*c);
             c->close();
             return QStringLiteral("opened, read ") + read;
         });
     }},
    {"root pastes the tool's settle",
     [](ReservedByteReadersTest& t) {
         return t.root.run([&] {
             const Pasted pasted = runPasted(leftjournal::settleCommand(t.database));
             return pasted.status == 0 ? QStringLiteral("opened") : pasted.output;
         });
     }},
};

const Path ReadingPaths[] = {
    {"the presets",
     [](ReservedByteReadersTest& t) {
         return asMember(t, [&] {
             ConnectionPtr c = Connection::openOfKind(t.database, {QStringLiteral("E1")}, false);
             const QString read = ReservedByteReadersTest::readOf(*c);
             c->close();
             return QStringLiteral("read ") + read;
         });
     }},
    {"the other project, read by the transfer or a sibling",
     [](ReservedByteReadersTest& t) {
         return asMember(t, [&] {
             ConnectionPtr c = Connection::openShared(files::HeldName(t.database, files::Use::Read), false,
                                                      {QStringLiteral("E1")});
             const QString read = ReservedByteReadersTest::readOf(*c);
             c->close();
             return QStringLiteral("read ") + read;
         });
     }},
};

// Gast holds a read lock on the reserved byte while Bernd's hot journal
// lies there: every path that writes plays it back and goes on at once, as
// without the lock; none reads the unfinished write.
TEST_F(ReservedByteReadersTest, AReadLockOnTheReservedByteIsNoWriterWherePathsWrite)
{
    for (const Path& p : WritingPaths) {
        SCOPED_TRACE(p.name);
        ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
        ReadLock gasts(gast, database, ReservedByte, 1);
        const QString said = p.open(*this);
        EXPECT_EQ(s(gasts.release()), "held");
        EXPECT_TRUE(said == QLatin1String("opened") || said == QLatin1String("opened, read 2000 PROJ-PROJ"))
            << s(said);
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_EQ(s(asItLies()), "2000 PROJ-PROJ");
    }
}

// The same where the paths only read: the journal is refused as without
// the lock, word for word, and what lies in the file is never read.
TEST_F(ReservedByteReadersTest, AReadLockOnTheReservedByteIsNoWriterWherePathsRead)
{
    for (const Path& p : ReadingPaths) {
        SCOPED_TRACE(p.name);
        ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
        const QByteArray unfinished = bytesOf(database);
        const QString without = p.open(*this);
        EXPECT_FALSE(without.startsWith(QStringLiteral("read "))) << s(without);
        EXPECT_TRUE(without.contains(journal())) << s(without);
        ASSERT_TRUE(bytesOf(database) == unfinished);
        QString said;
        {
            ReadLock gasts(gast, database, ReservedByte, 1);
            said = p.open(*this);
            EXPECT_EQ(s(gasts.release()), "held");
        }
        EXPECT_EQ(s(said), s(without));
        EXPECT_TRUE(bytesOf(database) == unfinished);
        EXPECT_TRUE(files::isPlainFile(journal()));
    }
}

// Where a write does wait for another's lock (Gast's read lock on the
// shared range, which SQLite's readers take, keeps every writer from taking
// the file whole, and the play-back of a journal too), the box says whose
// it is: the program, its account and its process. Gast holds the reserved
// byte as well, so that the write cannot take it either.
TEST_F(ReservedByteReadersTest, AWriteHeldUpByAnothersLockNamesItsHolder)
{
    const struct {
        const char* name;
        bool journal;  // Bernd's hot journal lies there
        Path path;
    } cases[] = {
        {"the archive, written", false, WritingPaths[1]},
        {"the start of the project, whose journal is to be played back", true, WritingPaths[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.journal) {
            ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
        } else {
            QFile::remove(journal());
            writeFile(database, committed);
        }
        const QByteArray before = bytesOf(database);
        ReadLock gasts(gast, database, ReservedByte, 1 + SharedSize);
        const pid_t holder = gasts.process();
        const QString said = c.path.open(*this);
        EXPECT_EQ(s(gasts.release()), "held");
        EXPECT_TRUE(said.contains(QStringLiteral("wird von einem anderen Programm benutzt"))) << s(said);
        EXPECT_TRUE(said.contains(QStringLiteral(" Gesperrt hält sie das Programm „test_platform“ des Kontos %1 "
                                                 "(Prozess %2).\n\n")
                                      .arg(files::accountName(Gast))
                                      .arg(holder)))
            << s(said);
        EXPECT_TRUE(bytesOf(database) == before);
        EXPECT_EQ(files::entryExists(journal()), c.journal);
        // Once the lock has gone, the same path goes through.
        EXPECT_TRUE(c.path.open(*this).startsWith(QStringLiteral("opened")));
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_TRUE(asItLies().startsWith(QStringLiteral("2000 ")));
    }
}

}  // namespace
