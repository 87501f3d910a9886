// A write held up by another program's lock waits the program's stated
// time for the whole operation, in all: a transaction that waits as it
// begins and again as it commits, or an opening with its looks and its
// statements, never waits the limit at each.

#include "Connection.h"
#include "DatabaseErrors.h"
#include "ErrorOf.h"
#include "HeldLocks.h"
#include "LockWaitLimit.h"
#include "QStringPrinter.h"
#include "RuntimeError.h"
#include "StandIn.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The limit of a wait, by a clock that moves only as the waits look at it
// (a step each look): what an operation waited is counted in looks, not
// measured. After a number of looks it lets the program that holds the
// lock go on to its next lock (a byte written to goOn).
class CountedWait : public LockWaitLimit {
public:
    static constexpr int Limit = 1000;
    static constexpr int Step = 100;
    CountedWait(int goOn, int goOnAtLook) : m_goOn(goOn), m_goOnAt(goOnAtLook) {}
    int milliseconds() const override { return Limit; }
    int64_t nowMs() const override
    {
        if (++m_looks == m_goOnAt)
            OtherAccount::tell(m_goOn);
        return int64_t(m_looks) * Step;
    }
    // The clock now, without moving it.
    int64_t now() const { return int64_t(m_looks) * Step; }

private:
    int m_goOn;
    int m_goOnAt;
    mutable int m_looks = 0;
    InstalledStandIn<LockWaitLimit> m_installed{this};
};

// Another program of this account, in a child process: first a writer
// (a write lock on the reserved byte), then, once let go on, a reader that
// keeps a read lock on the pending byte, as a reader caught between its
// two steps does, for good.
pid_t writerThenReader(const QString& file, int ready[2], int goOn[2])
{
    const QByteArray name = QFile::encodeName(file);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::close(ready[0]);
    ::close(goOn[1]);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || !lockRange(fd, F_WRLCK, lockbytes::ReservedByte, 1))
        ::_exit(1);
    OtherAccount::tell(ready[1]);
    if (!OtherAccount::told(goOn[0]))
        ::_exit(2);
    if (!lockRange(fd, F_RDLCK, lockbytes::PendingByte, 1) || !lockRange(fd, F_UNLCK, lockbytes::ReservedByte, 1))
        ::_exit(3);
    // Holds it until the test ends it.
    (void)OtherAccount::told(goOn[0]);
    ::_exit(0);
}

// Held up as it begins (another program writes) and, once that program is
// a reader that stays, as it commits: the transaction fails as locked once
// it has waited the limit in all, by the clock of its waits.
TEST(LockWaits, ATransactionHeldUpAsItBeginsAndAsItCommitsWaitsTheLimitInAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    {
        ConnectionPtr made = Connection::createNew(file);
        made->execute("CREATE TABLE [ADMIN] ([BENUTZER] TEXT(50), [PROG] TEXT(50))");
        made->close();
    }
    int ready[2];
    int goOn[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t other = writerThenReader(file, ready, goOn);
    ASSERT_GT(other, 0);
    ::close(ready[1]);
    ::close(goOn[0]);
    ASSERT_TRUE(OtherAccount::told(ready[0]));

    ConnectionPtr c = Connection::openExisting(file);
    // The writer goes on to be a reader after half the limit.
    const CountedWait wait(goOn[1], CountedWait::Limit / CountedWait::Step / 2);
    int failed = 0;
    QString text;
    try {
        c->begin();
        c->execute("INSERT INTO [ADMIN] VALUES ('MUELLER', 'TRAVENNA')");
        c->commit();
    } catch (const RuntimeError& e) {
        failed = int(e.number());
        text = e.description();
    }
    const int64_t waited = wait.now();
    OtherAccount::tell(goOn[1]);
    ::close(goOn[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(failed, dberr::Locked) << text.toStdString();
    // Its begin waited half the limit; its commit the rest, and a step and
    // the looks that end each wait beyond it at most.
    EXPECT_GE(waited, CountedWait::Limit);
    EXPECT_LE(waited, CountedWait::Limit + 3 * CountedWait::Step);
    // What was not committed is not there.
    c->rollback();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM [ADMIN]").toInt32(), 0);
    c->close();
}

}  // namespace
