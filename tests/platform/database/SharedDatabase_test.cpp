// A database under a name in a folder where others may write, which other
// programs use at the same time (another project's database in the data-set
// transfer, a sibling program's): opened once through the name held and
// reached through its descriptor alone, it keeps SQLite's rules with every
// other SQLite program on the machine: a write keeps the others out, a
// reader sees commits only and each one afresh, a program killed in the
// middle of a write leaves the journal that the next one plays back (this
// one too, where that gives nobody more than he has), and a file put in its
// place is not written.

#include "AccountBook.h"
#include "AccountRights.h"
#include "Accounts.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "ErrorOf.h"
#include "HeldName.h"
#include "LeftJournal.h"
#include "NamesExchanged.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "StandIn.h"
#include "ShortLockWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Another program at work on the file at the same moment: a child process
// that runs its part, which stops where it calls reached() until the test
// lets it go on (goOn()). Its part's result (0: all as it should be) is the
// child's exit status; a child still there when the object goes is killed.
class OtherProgram {
public:
    explicit OtherProgram(const std::function<int(OtherProgram&)>& part)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            m_up = up[1];
            m_down = down[0];
            int status = 2;
            try {
                status = part(*this);
            } catch (...) {
                status = 3;
            }
            ::_exit(status);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_up = up[0];
        m_down = down[1];
    }
    ~OtherProgram()
    {
        if (m_pid > 0)
            kill();
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // In the child: tells the test it is there, and waits to go on.
    void reached()
    {
        (void)!::write(m_up, "x", 1);
        char x = 0;
        while (::read(m_down, &x, 1) < 0 && errno == EINTR) {
        }
    }
    // In the test: waits until the child is there (false: it ended first).
    bool waitReached()
    {
        char x = 0;
        ssize_t n = 0;
        while ((n = ::read(m_up, &x, 1)) < 0 && errno == EINTR) {
        }
        return n == 1;
    }
    void goOn() { (void)!::write(m_down, "x", 1); }
    // Its exit status (-1: it did not end by itself).
    int finish()
    {
        ::close(m_down);
        int status = 0;
        ::waitpid(std::exchange(m_pid, -1), &status, 0);
        ::close(m_up);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(std::exchange(m_pid, -1), nullptr, 0);
        ::close(m_up);
        ::close(m_down);
    }
    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_up = -1;
    int m_down = -1;
};

class SharedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("TRAVENNA.mdb"));
        makeProjectDatabase(path);
        lockWait.emplace(200);
        // The installation's database tool beside the program, whose
        // commands the boxes offer.
        ASSERT_TRUE(QDir().mkpath(programFolder()));
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder()));
        ProgramSettings::current().programFolder = programFolder();
    }
    void TearDown() override
    {
        ProgramSettings::reset();
    }
    QString programFolder() const { return dir.filePath(QStringLiteral("programm")); }

    static int count(const ConnectionPtr& c, const QString& where = QStringLiteral("1"))
    {
        return c->scalar(QStringLiteral("SELECT count(*) FROM [E1] WHERE ") + where).toInt32();
    }
    static void insert(const ConnectionPtr& c, int id)
    {
        c->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (?,'NEU')", {Variant(int32_t(id))});
    }
    ConnectionPtr openShared(bool forWriting)
    {
        const files::HeldName held(path, files::Use::Write);
        return Connection::openShared(held, forWriting, {QStringLiteral("E1")});
    }
    // What the box says when the opening is refused; empty when it opens.
    QString refusalOf(bool forWriting)
    {
        try {
            openShared(forWriting);
        } catch (const RuntimeError& e) {
            return e.description();
        }
        return QString();
    }
    QString journal() const { return Connection::journalOf(path); }

    std::optional<ShortLockWait> lockWait;
    QTemporaryDir dir;
    QString path;
};

// A write keeps every other program out until its commit, whichever writes:
// the other program's SQLite or this one's through the held file; the
// reader meanwhile sees the last commit, and after the other's commit the
// new one, not what it read before.
TEST_F(SharedDatabaseTest, AWriteKeepsTheOtherProgramOutAndAReaderSeesEachCommitAfresh)
{
    ConnectionPtr shared = openShared(true);
    ASSERT_TRUE(shared);
    ASSERT_FALSE(shared->isReadOnly());
    EXPECT_EQ(count(shared), 10);

    OtherProgram writes([&](OtherProgram& me) {
        ConnectionPtr c = Connection::openExisting(path);
        c->begin();
        insert(c, 11);
        me.reached();
        c->commit();
        me.reached();
        return 0;
    });
    ASSERT_TRUE(writes.started());
    ASSERT_TRUE(writes.waitReached());
    EXPECT_EQ(count(shared), 10);
    EXPECT_EQ(errorOf([&] { insert(shared, 20); }), dberr::Locked);
    writes.goOn();
    ASSERT_TRUE(writes.waitReached());
    EXPECT_EQ(count(shared), 11);
    EXPECT_EQ(count(shared, "[ID]=20"), 0);
    writes.goOn();
    EXPECT_EQ(writes.finish(), 0);

    // Now this program writes, through the held file, and the other one
    // reads the last commit and cannot write.
    shared->begin();
    insert(shared, 12);
    OtherProgram kept([&](OtherProgram&) {
        const ShortLockWait shortWait(200);
        ConnectionPtr c = Connection::openExisting(path);
        if (count(c) != 11)
            return 4;
        return errorOf([&] { insert(c, 13); }) == dberr::Locked ? 0 : 5;
    });
    EXPECT_EQ(kept.finish(), 0);
    shared->commit();
    EXPECT_EQ(count(Connection::openExisting(path)), 12);

    // Opened only to read: it reads, and writes nothing.
    ConnectionPtr reader = openShared(false);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isReadOnly());
    EXPECT_EQ(count(reader), 12);
    EXPECT_NE(errorOf([&] { insert(reader, 30); }), 0);
    EXPECT_EQ(count(Connection::openExisting(path)), 12);
}

// A program killed in the middle of a write through the held file leaves
// its journal beside the file, under the file's name, where the next SQLite
// program finds it and plays it back: the file is its last commit again.
TEST_F(SharedDatabaseTest, AKilledWriteLeavesTheJournalThatTheNextProgramPlaysBack)
{
    OtherProgram writer([&](OtherProgram& me) -> int {
        ConnectionPtr c = openShared(true);
        // A tiny page cache makes SQLite write changed pages into the file
        // before the commit.
        c->execute("PRAGMA cache_size=5");
        c->begin();
        for (int i = 11; i <= 3000; ++i)
            c->execute("INSERT INTO [E1] ([ID],[KOM]) VALUES (?,?)", {Variant(int32_t(i)), Variant(QString(50, 't'))});
        c->execute("UPDATE [E1] SET [KEN]='weg'");
        me.reached();
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(writer.waitReached()) << "the writer ended early";
    EXPECT_TRUE(files::isPlainFile(journal()));
    EXPECT_EQ(files::permissionsOf(journal()), files::permissionsOf(path));
    writer.kill();

    ConnectionPtr c = Connection::openExisting(path);
    EXPECT_EQ(c->scalar("PRAGMA integrity_check"), Variant("ok"));
    EXPECT_EQ(count(c), 10);
    EXPECT_EQ(count(c, "[KEN]='weg'"), 0);
    EXPECT_FALSE(files::entryExists(journal()));

    // A write that ends well removes its journal.
    ConnectionPtr shared = openShared(true);
    shared->begin();
    insert(shared, 11);
    EXPECT_TRUE(files::isPlainFile(journal()));
    shared->commit();
    EXPECT_FALSE(files::entryExists(journal()));
    EXPECT_EQ(count(c), 11);
}

// Under the journal's name lies what no SQLite program left: a link laid
// there, before the opening or after it, is never written through, nor
// anything read from it.
TEST_F(SharedDatabaseTest, NothingUnderTheJournalsNameIsWrittenThrough)
{
    const QString own = dir.filePath(QStringLiteral("eigen.txt"));
    writeFile(own, "nur meins");
    const QByteArray file = bytesOf(path);
    const auto lay = [&] { return QFile::link(own, journal()); };

    // Laid before the opening: the file is not opened, and the box says
    // what lies there.
    ASSERT_TRUE(lay());
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting);
        const QString told = refusalOf(forWriting);
        EXPECT_TRUE(told.contains(QStringLiteral("rm '%1'").arg(journal()))) << s(told);
    }
    EXPECT_EQ(bytesOf(own), QByteArray("nur meins"));
    ASSERT_TRUE(QFile::remove(journal()));

    // Laid after it: the write is refused, the file and the link's target
    // stay as they were.
    ConnectionPtr shared = openShared(true);
    ASSERT_TRUE(lay());
    EXPECT_NE(errorOf([&] { insert(shared, 11); }), 0);
    EXPECT_EQ(bytesOf(own), QByteArray("nur meins"));
    EXPECT_TRUE(QFileInfo(journal()).isSymLink());
    shared->close();
    EXPECT_TRUE(bytesOf(path) == file);
    ASSERT_TRUE(QFile::remove(journal()));

}

// A journal that a program killed in the middle of a write left beside the
// file: an opening only to read plays nothing back; one for writing plays
// back the journal of an account that may write the file himself, and
// refuses that of one who may not (anybody who may write the folder may
// have laid it): the file stays as it lies, and the box says what to do.
TEST_F(SharedDatabaseTest, AKilledProgramsJournalIsPlayedBackOnlyByAWriteWhereItsOwnerMayWriteTheFile)
{
    const struct Case {
        const char* name;
        bool forWriting;
        uid_t journalOwner;
        bool playedBack;
        const char* told;  // what the box must hold (%1: the file)
    } cases[] = {
        {"only read", false, 0, false, "/travenna_mkdb' settle '%1'"},
        {"written, the journal of an account that may not write the file", true, 65530, false, "65530"},
        {"written, the journal of an account that may write the file", true, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        ASSERT_NO_FATAL_FAILURE(leaveHotJournal(path));
        if (c.journalOwner != 0) {
            if (!OtherAccount::possible())
                GTEST_SKIP() << OtherAccount::whyNot();
            ASSERT_EQ(::chown(QFile::encodeName(journal()).constData(), c.journalOwner, c.journalOwner), 0);
        }
        const QByteArray unfinished = bytesOf(path);
        const QByteArray hot = bytesOf(journal());
        ConnectionPtr opened;
        QString told;
        try {
            opened = openShared(c.forWriting);
        } catch (const RuntimeError& e) {
            told = e.description();
        }
        if (!c.playedBack) {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(told.contains(QString::fromUtf8(c.told).arg(path))) << s(told);
            EXPECT_TRUE(bytesOf(path) == unfinished);
            EXPECT_TRUE(bytesOf(journal()) == hot);
            // An account that may write it has it played back.
            ASSERT_EQ(::chown(QFile::encodeName(journal()).constData(), 0, 0), 0);
            EXPECT_EQ(count(Connection::openExisting(path), "[KEN]='PROJ'"), 10);
            continue;
        }
        ASSERT_TRUE(opened) << s(told);
        EXPECT_FALSE(opened->isReadOnly());
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_EQ(opened->scalar("PRAGMA integrity_check"), Variant("ok"));
        EXPECT_EQ(count(opened), 10);
        EXPECT_EQ(count(opened, "[KEN]='PROJ'"), 10);
        insert(opened, 11);
        opened->close();
        EXPECT_EQ(count(Connection::openExisting(path)), 11);
        EXPECT_FALSE(files::entryExists(journal()));
    }
}

// The journal of a member's program killed in the middle of a write, in a
// project folder where each account may remove only its own (1777): the
// member may write the file, but another member cannot remove his journal
// once played back. Nothing is written into either; the box names whose it
// is and the command that ends it, and the file is opened once it is gone.
TEST_F(SharedDatabaseTest, AMembersJournalThatThisAccountCannotFinishIsNotWrittenInto)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    constexpr uid_t Anna = 65531;
    constexpr uid_t Bernd = 65532;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    ASSERT_EQ(s(OtherAccount{Bernd, Bernd, {}}.run([&] {
                  leaveHotJournal(path);
                  return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
              })),
              "laid");
    ASSERT_EQ(files::ownerOf(journal()), Bernd);
    const QByteArray unfinished = bytesOf(path);
    const QByteArray hot = bytesOf(journal());
    const QString said = OtherAccount{Anna, Anna, {}}.run([&] {
        try {
            openShared(true);
            return QStringLiteral("opened");
        } catch (const RuntimeError& e) {
            return e.description();
        }
    });
    EXPECT_TRUE(said.contains(QStringLiteral("setpriv --reuid=65532 --regid=65532 --clear-groups '") +
                              programFolder() + QStringLiteral("/travenna_mkdb' settle '") + path + QStringLiteral("'")))
        << s(said);
    EXPECT_TRUE(bytesOf(path) == unfinished);
    EXPECT_TRUE(bytesOf(journal()) == hot);
    EXPECT_EQ(files::ownerOf(journal()), Bernd);
    // His own program finishes it.
    EXPECT_EQ(s(OtherAccount{Bernd, Bernd, {}}.run([&] {
                  ConnectionPtr c = openShared(true);
                  return QString::number(count(c, "[KEN]='PROJ'"));
              })),
              "10");
    EXPECT_FALSE(files::entryExists(journal()));
}

// Another program's save renames a new file over the name: the file held is
// no longer written (what went into it would reach nobody), and the new one
// is not touched either.
TEST_F(SharedDatabaseTest, AFileAnotherProgramPutInItsPlaceIsWrittenNoMore)
{
    ConnectionPtr shared = openShared(true);
    insert(shared, 11);
    EXPECT_FALSE(shared->fileHasMoved());
    // The file held keeps a second name, to be looked at.
    const QString old = dir.filePath(QStringLiteral("alt.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(old).constData()), 0);
    const QString saved = dir.filePath(QStringLiteral("TRAVENNA.mdb.copy~"));
    ASSERT_TRUE(QFile::copy(path, saved));
    insert(Connection::openExisting(saved), 12);
    ASSERT_EQ(::rename(QFile::encodeName(saved).constData(), QFile::encodeName(path).constData()), 0);
    const QByteArray oldBytes = bytesOf(old);
    const QByteArray newBytes = bytesOf(path);

    EXPECT_TRUE(shared->fileHasMoved());
    EXPECT_EQ(errorOf([&] { insert(shared, 20); }), dberr::Unusable);
    EXPECT_TRUE(bytesOf(old) == oldBytes);
    EXPECT_TRUE(bytesOf(path) == newBytes);
}

// A file in write-ahead-log mode is not opened: its log would be read and
// its index made by their names beside it. The message gives the command
// that returns it to the rollback journal; nothing beside it changes.
TEST_F(SharedDatabaseTest, AFileInWriteAheadLogModeIsNotOpened)
{
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(path, QStringLiteral("INSERT INTO E1 (ID) VALUES (99)")));
    const QByteArray file = bytesOf(path);
    const QByteArray log = bytesOf(Connection::writeAheadLogOf(path));
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting);
        const QString told = refusalOf(forWriting);
        EXPECT_TRUE(told.contains(QStringLiteral("/travenna_mkdb' settle '%1'").arg(path))) << s(told);
        EXPECT_TRUE(bytesOf(path) == file);
        EXPECT_TRUE(bytesOf(Connection::writeAheadLogOf(path)) == log);
        EXPECT_FALSE(files::entryExists(path + QStringLiteral("-shm")));
    }
}

// A log that another program left beside a file that keeps the rollback
// journal: SQLite would take it for the file's log at the first read. A
// write refuses the file with the command that settles it; a reader never
// looks at the log.
TEST_F(SharedDatabaseTest, ALogBesideTheFileIsNotTakenIntoIt)
{
    const QString log = Connection::writeAheadLogOf(path);
    writeFile(log, QByteArray(4096, 'x'));
    const QByteArray file = bytesOf(path);
    QString told;
    try {
        openShared(true);
    } catch (const RuntimeError& e) {
        told = e.description();
    }
    EXPECT_TRUE(told.contains(QStringLiteral("/travenna_mkdb' settle '%1'").arg(path))) << s(told);
    ConnectionPtr reader = openShared(false);
    ASSERT_TRUE(reader);
    EXPECT_EQ(count(reader), 10);
    reader->close();
    EXPECT_TRUE(bytesOf(path) == file);
    EXPECT_TRUE(bytesOf(log) == QByteArray(4096, 'x'));
    EXPECT_FALSE(files::entryExists(path + QStringLiteral("-shm")));
}

// The same file opened again before the first opening is closed (the
// transfer's folder chosen twice): each opening reaches the file through
// its own descriptor, and closing one leaves the other working.
TEST_F(SharedDatabaseTest, TheSameFileOpenedTwiceIsTwoOpenings)
{
    ConnectionPtr first = openShared(true);
    ConnectionPtr second = openShared(true);
    insert(second, 11);
    EXPECT_EQ(count(first), 11);
    first->close();
    insert(second, 12);
    EXPECT_EQ(count(second), 12);
    second->close();
    EXPECT_EQ(count(Connection::openExisting(path)), 12);
    EXPECT_FALSE(files::entryExists(journal()));
}

// A transaction over two files (the second attached to the first) whose
// program was killed in its commit leaves a journal beside each file that
// names the transaction's super-journal. Its removal is the commit of both:
// with the super-journal gone the files hold the transaction, and their
// journals nothing to play back; with it still there, the journals hold the
// files' last commit. An opening for writing takes neither: it does not
// look whether the file named is there (the play-back or not would tell
// whoever wrote the name into the journal whether a file lies there, with
// the rights of whoever opens), and the box names the journal and offers
// the database tool. The tool takes each as SQLite does: the journal of the
// committed transaction is removed without being played back, the other is
// played back, and the super-journal is neither read nor removed.
TEST_F(SharedDatabaseTest, AJournalOfATransactionCommittedOverTwoFilesIsNotPlayedBack)
{
    const QString second = dir.filePath(QStringLiteral("ZWEITE.mdb"));
    const QByteArray original = bytesOf(path);
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "not committed");
        for (const QString& file : {path, second})
            writeFile(file, original);
        QString super;
        ASSERT_NO_FATAL_FAILURE(leaveJournalsOfATransactionOverTwoFiles(
            path, second, QStringLiteral("UPDATE main.E1 SET KEN='NEU'; UPDATE second.E1 SET KEN='NEU'"), committed,
            &super));
        const QByteArray superBytes = bytesOf(super);
        const QByteArray fileBytes = bytesOf(path);
        const QByteArray journalBytes = bytesOf(journal());

        const QString told = refusalOf(true);
        EXPECT_TRUE(told.contains(journal())) << s(told);
        EXPECT_TRUE(told.contains(QStringLiteral("/travenna_mkdb' settle '%1'").arg(path))) << s(told);
        EXPECT_TRUE(bytesOf(path) == fileBytes);
        EXPECT_TRUE(bytesOf(journal()) == journalBytes);

        ASSERT_NO_FATAL_FAILURE(leftjournal::settle(path));
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_EQ(count(Connection::openExisting(path), "[KEN]='NEU'"), committed ? 10 : 0);
        EXPECT_EQ(count(Connection::openExisting(path), "[KEN]='PROJ'"), committed ? 0 : 10);
        EXPECT_EQ(files::entryExists(super), !committed);
        EXPECT_TRUE(bytesOf(super) == superBytes);
        // The other file's journal is nobody's business here.
        EXPECT_TRUE(files::isPlainFile(Connection::journalOf(second)));
        for (const QString& left : {super, Connection::journalOf(second)})
            QFile::remove(left);
    }
}

// The database tool, run as the boxes offer it (root runs it with the
// rights of the journal's account), plays back only a journal whose account
// may write the file, and removes only a journal whose account may not, as
// that account: the journal of an account that may write the file is never
// removed unplayed, nor one of another account than the one that runs it.
TEST_F(SharedDatabaseTest, TheDatabaseToolPlaysBackOnlyAWritersJournalAndRemovesOnlyAForeignOneAsItsAccount)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    constexpr uid_t Carl = 65530;
    // A folder where each account may remove only its own, as the
    // installation's data folder is.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const QString quoted = QStringLiteral("'") + path + QStringLiteral("'");
    const QString tool = QStringLiteral("'") + programFolder() + QStringLiteral("/travenna_mkdb' ");
    const QString asCarl = QStringLiteral("setpriv --reuid=65530 --regid=65530 --clear-groups ");
    const struct Case {
        const char* name;
        uid_t journalOwner;
        QString command;
        bool done;        // exit status 0
        bool playedBack;  // the file is its last commit again
        bool journalGone;
    } cases[] = {
        // Root may write the file, and would play back whatever lies there:
        // the rule alone keeps the journal out.
        {"settle by root, who may write the file, on a journal of an account that may not", Carl,
         tool + "settle " + quoted, false, false, false},
        {"remove-journal as that account", Carl, asCarl + tool + "remove-journal " + quoted, true, false, true},
        {"remove-journal as root, for that account's journal", Carl, tool + "remove-journal " + quoted, false, false,
         false},
        {"remove-journal, a journal of an account that may write the file", 0, tool + "remove-journal " + quoted,
         false, false, false},
        {"settle, a journal of an account that may write the file", 0, tool + "settle " + quoted, true, true, true},
    };
    const QByteArray committed = bytesOf(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, committed);
        QFile::remove(journal());
        ASSERT_NO_FATAL_FAILURE(leaveHotJournal(path));
        ASSERT_EQ(::chown(QFile::encodeName(journal()).constData(), c.journalOwner, c.journalOwner), 0);
        const QByteArray unfinished = bytesOf(path);
        const QByteArray hot = bytesOf(journal());
        const Pasted pasted = runPasted(c.command);
        EXPECT_EQ(pasted.status == 0, c.done) << s(c.command) << "\n" << s(pasted.output);
        EXPECT_EQ(files::entryExists(journal()), !c.journalGone);
        if (!c.journalGone) {
            EXPECT_TRUE(bytesOf(journal()) == hot);
        }
        if (c.playedBack) {
            EXPECT_TRUE(bytesOf(path) == committed);
        } else {
            EXPECT_TRUE(bytesOf(path) == unfinished);
        }
    }
}

// Nothing under the name: nothing is opened, and no file is made.
TEST_F(SharedDatabaseTest, NothingUnderTheNameOpensNothing)
{
    ASSERT_TRUE(QFile::remove(path));
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting);
        EXPECT_EQ(openShared(forWriting), nullptr);
        EXPECT_FALSE(files::entryExists(path));
    }
}

// Every opening of a database under a name that other accounts may turn
// (another project's and a sibling's, Connection::openShared; the archive
// and the presets, Connection::openOfKind) opens the very file that the
// rule for links judged. A member who may write the folder at the end of
// his link exchanges his own database there with one he may not read, over
// and over, while the user's program opens through the link: no opening
// reads the database he may not read; each is his own, or refused with a
// word (the rule for links, or a name turned while it was opened).
TEST(SharedDatabases, ADatabaseExchangedForAnotherIsNeverOpenedThroughALink)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    using namespace members;
    ListedAccounts listed{{Bernd}, {{Team, {Anna, Bernd}}, {Other, {Anna}}}};
    const InstalledStandIn<files::rights::AccountList> asked(&listed);
    const OtherAccount anna{Anna, Anna, {Team, Other}};
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    const QString swap = dir.filePath(QStringLiteral("Ablage"));
    const QString links = dir.filePath(QStringLiteral("P-0816"));
    ASSERT_TRUE(QDir().mkpath(swap));
    ASSERT_TRUE(QDir().mkpath(links));
    ASSERT_EQ(::chown(native(swap).constData(), 0, Team), 0);
    ASSERT_EQ(::chmod(native(swap).constData(), 02775), 0);
    ASSERT_EQ(::chmod(native(links).constData(), 01777), 0);
    const struct {
        const char* name;
        const char* label;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } databases[] = {{"eigen.mdb", "EIGEN", Bernd, Team, 0664}, {"geheim.mdb", "GEHEIM", 0, Other, 0660}};
    for (const auto& d : databases) {
        const QString file = swap + QLatin1Char('/') + QString::fromLatin1(d.name);
        auto made = Connection::createNew(file);
        made->execute("CREATE TABLE [E1] ([ID] LONG, [KEN] TEXT(8) COLLATE NOCASE)");
        made->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (1,?)", {Variant(QString::fromLatin1(d.label))});
        made->close();
        ASSERT_EQ(::chown(native(file).constData(), d.owner, d.group), 0);
        ASSERT_EQ(::chmod(native(file).constData(), d.mode), 0);
    }
    const QString link = links + QStringLiteral("/TRAVENNA.mdb");
    ASSERT_EQ(::symlink("../Ablage/eigen.mdb", native(link).constData()), 0);
    ASSERT_EQ(::lchown(native(link).constData(), Bernd, Bernd), 0);

    const struct {
        const char* name;
        std::function<ConnectionPtr()> open;
    } openings[] = {
        {"another project's, read",
         [&] { return Connection::openShared(files::HeldName(link, files::Use::Read), false, {QStringLiteral("E1")}); }},
        {"another project's, written",
         [&] { return Connection::openShared(files::HeldName(link, files::Use::Write), true, {QStringLiteral("E1")}); }},
        {"of a kind, read", [&] { return Connection::openOfKind(link, {QStringLiteral("E1")}, false); }},
        {"of a kind, written", [&] { return Connection::openOfKind(link, {QStringLiteral("E1")}, true); }},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        NamesExchanged exchanging(bernd, native(swap), "eigen.mdb", "geheim.mdb");
        const QString opened = anna.run([&] {
            Openings counted;
            for (int opening = 0; opening < 300; ++opening) {
                try {
                    ConnectionPtr c = o.open();
                    const QString label = c->scalar(QStringLiteral("SELECT [KEN] FROM [E1]")).toString();
                    c->close();
                    if (label == QLatin1String("GEHEIM"))
                        ++counted.secret;
                    else if (label == QLatin1String("EIGEN"))
                        ++counted.own;
                    else
                        counted.other << label;
                } catch (const RuntimeError&) {
                    // Refused by the rule for links, or told as a name
                    // turned while it was opened.
                    ++counted.refused;
                }
            }
            return counted.told();
        });
        EXPECT_EQ(s(exchanging.stop()), "exchanged");
        expectOnlyTheFileJudged(opened, "openings of the database");
        // Both back under their own names.
        if (labelsOf(swap + QStringLiteral("/eigen.mdb")) != QStringList{QStringLiteral("EIGEN")}) {
            ASSERT_EQ(::renameat2(AT_FDCWD, native(swap + QStringLiteral("/eigen.mdb")).constData(), AT_FDCWD,
                                  native(swap + QStringLiteral("/geheim.mdb")).constData(), RENAME_EXCHANGE),
                      0);
        }
    }
}

}  // namespace
