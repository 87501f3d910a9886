// The program as a process: ended by the system (SIGTERM).

#include "ShellFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

class ProgramTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useDeveloperMode();
        // The program folder is the executable's own folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TRAVENNA_EXECUTABLE), programFolder + QStringLiteral("/TRAVENNA")));
        QFile::setPermissions(programFolder + QStringLiteral("/TRAVENNA"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        program.setProcessEnvironment(env);
        program.setProgram(programFolder + QStringLiteral("/TRAVENNA"));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        ShellTest::TearDown();
    }
    // The working copy of the account the process runs under.
    QString processWorkingCopy() const
    {
        const QStringList users = QDir(root + QStringLiteral("/dev/BENUTZER")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return users.size() == 1 ? root + QStringLiteral("/dev/BENUTZER/") + users[0] + QStringLiteral("/TRAVENNA.mdb")
                                 : QString();
    }
    bool waitForExit()
    {
        return program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit;
    }
    QProcess program;
};

TEST_F(ProgramTest, SigtermEndsTheProgramAndRemovesAnUnchangedWorkingCopy)
{
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    // The window is up once the start screen is: the working copy and its
    // lock exist by then.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(processWorkingCopy()); }));
    const QString copy = processWorkingCopy();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(copy + QStringLiteral(".lock")); }));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(waitForExit()) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".lock")));
}

TEST_F(ProgramTest, SigtermDuringTheRecoveryQuestionKeepsTheLeftover)
{
    // A first run makes the user's folder; its working copy then stands for
    // the leftover of an interrupted run.
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(processWorkingCopy()); }));
    const QString copy = processWorkingCopy();
    program.kill();  // no clean-up at all
    program.waitForFinished();
    ASSERT_TRUE(QFile::exists(copy));
    auto leftover = Connection::openExisting(copy);
    addDataSet(leftover, 9, QStringLiteral("RETTEN"), QVariant(), true);
    leftover->close();

    program.start();
    ASSERT_TRUE(program.waitForStarted());
    // The dead program's lock is taken over just before the question.
    ASSERT_TRUE(waitFor([&] {
        QFile lock(copy + QStringLiteral(".lock"));
        return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == program.processId();
    }));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(waitForExit()) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(labels(copy), QStringList{"RETTEN"});
}

}  // namespace
