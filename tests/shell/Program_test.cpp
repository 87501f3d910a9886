// The program as a process: ended by the system (SIGTERM).

#include "ShellFixture.h"

#include "Paths.h"
#include "SystemInfo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>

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
public:
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        ShellTest::TearDown();
    }
    // Installs the program in its folder: the demo installation, or one that
    // the launcher has set up for the account the tests run under (its
    // settings file in the per-user configuration folder, its ADMIN row).
    void install(bool developerMode)
    {
        if (developerMode)
            useDeveloperMode();
        const QString executable = programFolder + QStringLiteral("/TRAVENNA");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TRAVENNA_EXECUTABLE), executable));
        QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        program.setProcessEnvironment(env);
        program.setProgram(executable);
        if (!developerMode) {
            QDir().mkpath(root + QStringLiteral("/config/KALMORA"));
            QFile::copy(settingsIni, root + QStringLiteral("/config/KALMORA/KALMORA.ini"));
            addAdmin(processUser(), projectsFolder, project);
        }
    }
    static QString processUser() { return sysinfo::userKey(sysinfo::accountName()); }
    // The working copy of the account the process runs under.
    QString processWorkingCopy() const
    {
        return files::parentFolder(programFolder) + QStringLiteral("/BENUTZER/") + processUser() +
               QStringLiteral("/TRAVENNA.mdb");
    }
    QString lockFile() const { return processWorkingCopy() + QStringLiteral(".lock"); }
    // The program holds its working copy: the lock names its process.
    bool waitForLock()
    {
        return waitFor([&] {
            QFile lock(lockFile());
            return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == program.processId();
        });
    }
    // The program works on its working copy: it has it open (the start-up is
    // as good as done; a system close from now on goes through the unload).
    bool waitForWorkingCopyOpen()
    {
        return waitFor([&] {
            const QString copy = QFileInfo(processWorkingCopy()).canonicalFilePath();
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(program.processId()));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
                if (!copy.isEmpty() && fd.symLinkTarget() == copy)
                    return true;
            }
            return false;
        });
    }
    // The program waits in its event loop: its main thread sleeps in poll
    // with a timeout (a yield inside a routine polls without one), seen
    // twice in a row.
    bool waitForEventLoop()
    {
        const QString syscall = QStringLiteral("/proc/%1/syscall").arg(program.processId());
        const auto waiting = [&syscall] {
            QFile f(syscall);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const QList<QByteArray> call = f.readAll().trimmed().split(' ');
            constexpr int Poll = 7, PPoll = 271;
            bool isNumber = false;
            const int number = call.value(0).toInt(&isNumber);
            if (!isNumber)
                return false;  // "running"
            if (number == PPoll)
                return true;
            return number == Poll && call.size() > 3 && call[3] != "0x0";
        };
        return waitFor([&] {
            if (!waiting())
                return false;
            QThread::msleep(50);
            return waiting();
        });
    }
    void terminate() { ::kill(static_cast<pid_t>(program.processId()), SIGTERM); }
    // Ended by itself, without waiting for anyone, within a few seconds.
    bool endsOnItsOwn()
    {
        return program.waitForFinished(15000) && program.exitStatus() == QProcess::NormalExit;
    }
    QProcess program;
};

TEST_F(ProgramTest, SigtermEndsTheProgramAndRemovesAnUnchangedWorkingCopy)
{
    install(true);
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitForLock());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(processWorkingCopy()); }));
    terminate();
    ASSERT_TRUE(endsOnItsOwn()) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(processWorkingCopy()));
    EXPECT_FALSE(QFile::exists(lockFile()));
}

// A close by the system asks nothing and shows nothing, whatever fails on
// the way out: it ends, keeping what can be kept.
TEST_F(ProgramTest, SigtermEndsWithoutABoxWhateverFailsOnTheWayOut)
{
    for (const ExitFailure& c : exitFailures()) {
        SCOPED_TRACE(c.name);
        reinstall();
        install(false);
        program.start();
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(waitForLock());
        ASSERT_TRUE(waitFor([&] { return prog(processUser()) == QLatin1String("TRAVENNA"); }));
        ASSERT_TRUE(waitForWorkingCopyOpen());
        // Let it reach its event loop (showing the start screen is all that
        // is left): a box that comes after the loop has ended is the one
        // that used to wait for an answer.
        ASSERT_TRUE(waitForEventLoop());
        c.arrange(*this, processWorkingCopy(), processUser());
        terminate();
        ASSERT_TRUE(endsOnItsOwn()) << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(QFile::exists(processWorkingCopy()), c.copyStays) << program.readAllStandardError().toStdString();
        EXPECT_FALSE(QFile::exists(lockFile()));
        EXPECT_EQ(prog(processUser()).toStdString(), c.prog);
        EXPECT_EQ(integrity(projectDatabase()).toStdString(), "ok");
    }
}

// Ended by the system while the recovery question is open: no answer was
// given, so the leftover stays as it is for the next start; the program
// hands the user back to the launcher and ends normally.
TEST_F(ProgramTest, SigtermDuringTheRecoveryQuestionKeepsTheLeftoverAndHandsBack)
{
    install(false);
    QDir().mkpath(files::parentFolder(processWorkingCopy()));
    copyFile(projectDatabase(), processWorkingCopy());
    auto leftover = Connection::openExisting(processWorkingCopy());
    addDataSet(leftover, 9, QStringLiteral("RETTEN"), QVariant(), true);
    leftover->close();
    const QByteArray before = bytesOf(processWorkingCopy());

    program.start();
    ASSERT_TRUE(program.waitForStarted());
    // The lock is taken just before the question.
    ASSERT_TRUE(waitForLock());
    EXPECT_EQ(prog(processUser()).toStdString(), "TRAVENNA");
    terminate();
    ASSERT_TRUE(endsOnItsOwn()) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(bytesOf(processWorkingCopy()) == before);
    EXPECT_FALSE(QFile::exists(processWorkingCopy() + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_EQ(prog(processUser()).toStdString(), "KALMORA");
}

}  // namespace
