// A write held up by another's lock names who holds it: the program, its
// account and its process, as far as the system tells them to the account
// that waits. Where it does not (a lock of an open file description, which
// the system's table lists without its process, as the program's own
// locks are; /proc mounted with hidepid; a program in a pid namespace of
// its own, which does not see the locks of the programs outside it), the
// box says so, never names an account by a number it is not, and offers
// root the database tool's command that names the holder.
//
// The project P-0817 of the team (2775 root:team), its database 0664
// root:team. Anna writes; Gast may only read the database, and holds a read
// lock on SQLite's shared range of it, as SQLite's readers hold it.

#include "AccountBook.h"
#include "Accounts.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "HeldName.h"
#include "OfferedCommand.h"
#include "OtherAccount.h"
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
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace members;

std::string s(const QString& q) { return q.toStdString(); }

constexpr uid_t Gast = 65531;

// SQLite's shared range on a database file, as its readers lock it.
constexpr off_t SharedFirst = 0x40000002;
constexpr off_t SharedSize = 510;

// How a holder takes its lock: a record lock (fcntl's F_SETLK, as SQLite's
// own unix layer takes it), or a lock of its open file description
// (F_OFD_SETLK, as this program's layers take it).
enum class Kind { Record, OfDescription };

// A program of an account that holds a read lock on the shared range of a
// file it opened for reading, from its start until the object goes. Its
// account may look into it, as into any program it started itself (a
// child that took an account is kept from it otherwise). withADuplicate:
// its lock's descriptor is duplicated; withAChild: it has started a child
// that inherited the descriptors and lives as long as it holds the lock.
class HeldLock {
public:
    HeldLock(const OtherAccount& holder, const QString& file, Kind kind, bool withADuplicate = false,
             bool withAChild = false)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_stop) != 0)
            return;
        const QByteArray name = QFile::encodeName(file);
        m_running.emplace(holder.start([=, this] {
            ::close(m_stop[1]);
            ::close(ready[0]);
            (void)::prctl(PR_SET_DUMPABLE, 1);
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = SharedFirst;
            lock.l_len = SharedSize;
            const bool held = fd >= 0 && ::fcntl(fd, kind == Kind::Record ? F_SETLK : F_OFD_SETLK, &lock) == 0;
            const QString why = held ? QString() : QStringLiteral("not held: %1").arg(errno);
            const int duplicate = withADuplicate ? ::dup(fd) : -1;
            pid_t child = 0;
            if (held && withAChild) {
                child = ::fork();
                if (child == 0) {
                    (void)OtherAccount::told(m_stop[0]);
                    ::_exit(0);
                }
            }
            const QByteArray said = QByteArray::number(child) + '\n';
            (void)!::write(ready[1], said.constData(), size_t(said.size()));
            ::close(ready[1]);
            if (!held)
                return why;
            (void)OtherAccount::told(m_stop[0]);
            if (child > 0)
                ::waitpid(child, nullptr, 0);
            if (duplicate >= 0)
                ::close(duplicate);
            return QStringLiteral("held");
        }));
        ::close(ready[1]);
        ::close(m_stop[0]);
        m_stop[0] = -1;
        char said[32] = {};
        const ssize_t n = ::read(ready[0], said, sizeof said - 1);
        m_child = n > 0 ? pid_t(QByteArray(said, int(n)).trimmed().toLong()) : 0;
        ::close(ready[0]);
    }
    ~HeldLock() { (void)release(); }
    // The holder's process, and its child's (0 where it has none).
    pid_t process() const { return m_running ? m_running->process() : -1; }
    pid_t child() const { return m_child; }
    // Its program, as the system names it.
    QString program() const
    {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(process()));
        return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    }
    // Lets go of the lock; what the holder said: "held" where it held it.
    QString release()
    {
        if (!m_running)
            return QStringLiteral("no holder");
        ::close(m_stop[1]);
        const QString said = m_running->finish();
        m_running.reset();
        return said;
    }

private:
    int m_stop[2] = {-1, -1};
    pid_t m_child = 0;
    std::optional<OtherAccount::Running> m_running;
};

class LockHoldersTest : public ::testing::Test {
public:
    const AccountBook book{{Gast}, {{Team, {Anna}}}};
    const OtherAccount gast{Gast, Gast, {}, &book};

    QTemporaryDir dir;
    QString database;
    QString programFolder;
    std::optional<ShortLockWait> lockWait;

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(makeTeamProject(dir.path(), QStringLiteral("P-0817"), Team, database));
        programFolder = dir.filePath(QStringLiteral("programm"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        // Root's own copy of the tool: a box offers it only where none but
        // root may change it.
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder, true));
        ProgramSettings::current().programFolder = programFolder;
        lockWait.emplace(300);
    }
    void TearDown() override { ProgramSettings::reset(); }

    OtherAccount anna(OtherAccount::View view = OtherAccount::View::Machine) const
    {
        return OtherAccount{Anna, Anna, {Team}, &book, view};
    }

    // Anna's program writes the database, as the transfer writes another
    // project: what its box says.
    QString annasWrite(OtherAccount::View view) const
    {
        return anna(view).run([&] {
            try {
                ConnectionPtr c = Connection::openShared(files::HeldName(database, files::Use::Write), true,
                                                         {QStringLiteral("E1")});
                c->execute(QStringLiteral("UPDATE E1 SET AKT=1"));
                c->close();
                return QStringLiteral("written");
            } catch (const RuntimeError& e) {
                return e.description();
            }
        });
    }

    // The part of the box between its first sentence and what to do.
    static QString heldPart(const QString& said)
    {
        const QString before = QStringLiteral(" Der Vorgang wurde abgebrochen.");
        const qsizetype from = said.indexOf(before);
        const qsizetype to = said.indexOf(QStringLiteral("\n\nBitte beenden Sie"));
        if (from < 0 || to < from)
            return QStringLiteral("(no such box) ") + said;
        return said.mid(from + before.size(), to - from - before.size());
    }

    // The command that names the holders, as the box offers it to root.
    QString rootsCommand() const
    {
        return QStringLiteral("'") + programFolder + QStringLiteral("/travenna_mkdb' holders '") + database +
               QLatin1Char('\'');
    }
    QString offeredToRoot() const
    {
        return QStringLiteral(" Welches Programm es ist, zeigt root dieser Befehl:\n") + rootsCommand();
    }

    // Root pastes the command the box offers: what it prints (exit status
    // 0), or why not.
    static QString rootPastes(const QString& said)
    {
        const QString command = offeredCommand(said);
        if (command.isEmpty())
            return QStringLiteral("no command offered");
        const Pasted pasted = runPasted(command);
        return pasted.status == 0 ? pasted.output : QStringLiteral("failed: ") + pasted.output;
    }

    static QString named(const HeldLock& lock, uid_t account)
    {
        return QStringLiteral("das Programm „%1“ des Kontos %2 (Prozess %3)")
            .arg(lock.program(), files::accountName(account))
            .arg(lock.process());
    }
};

const QString Unnamed = QStringLiteral("ein Programm, dessen Prozess und Konto das System diesem Konto nicht nennt");

struct Case {
    const char* name;
    OtherAccount::View view;
    Kind kind;
    // What the box says of Gast's program that holds the lock (named: as
    // the system names it to root).
    std::function<QString(const QString& named, pid_t process)> held;
    bool offersRootTheCommand;
};

void expectHolderSaid(LockHoldersTest& t, const Case& c)
{
    SCOPED_TRACE(c.name);
    HeldLock gasts(t.gast, t.database, c.kind);
    const QString said = t.annasWrite(c.view);
    const QString asRootSeesIt = LockHoldersTest::named(gasts, Gast);
    const QString expected =
        c.held(asRootSeesIt, gasts.process()) + (c.offersRootTheCommand ? t.offeredToRoot() : QString());
    EXPECT_EQ(s(LockHoldersTest::heldPart(said)), s(expected)) << s(said);
    EXPECT_FALSE(said.contains(QStringLiteral("4294967295"))) << s(said);
    if (c.offersRootTheCommand) {
        const QString printed = LockHoldersTest::rootPastes(said);
        EXPECT_TRUE(printed.contains(asRootSeesIt + QStringLiteral(": eine Lesesperre"))) << s(printed);
    }
    EXPECT_EQ(s(gasts.release()), "held");
    EXPECT_EQ(s(t.annasWrite(OtherAccount::View::Machine)), "written");
}

// Gast's lock as Anna's program sees the machine: a record lock names its
// holder; one of an open file description, whose process only an account
// that may look into it learns, is said to be a program the system does
// not name, and root is given the command that names it.
TEST_F(LockHoldersTest, AnotherAccountsLockIsNamedOrRootIsGivenTheCommandThatNamesIt)
{
    const Case cases[] = {
        {"a record lock", OtherAccount::View::Machine, Kind::Record,
         [](const QString& named, pid_t) { return QStringLiteral(" Gesperrt hält sie ") + named + QLatin1Char('.'); }, false},
        {"a lock of an open file description", OtherAccount::View::Machine, Kind::OfDescription,
         [](const QString&, pid_t) { return QStringLiteral(" Gesperrt hält sie ") + Unnamed + QLatin1Char('.'); }, true},
    };
    for (const Case& c : cases)
        expectHolderSaid(*this, c);
}

// /proc mounted with hidepid=2 shows Anna's program no process of another
// account: Gast's record lock names its process, and its account as
// unknown, never as the number the system gives for none (4294967295).
TEST_F(LockHoldersTest, WhereProcIsHiddenTheHoldersAccountIsUnknownNotANumber)
{
    if (!OtherAccount::viewPossible(OtherAccount::View::HiddenProcesses))
        GTEST_SKIP() << OtherAccount::whyNoView(OtherAccount::View::HiddenProcesses);
    const Case cases[] = {
        {"a record lock", OtherAccount::View::HiddenProcesses, Kind::Record,
         [](const QString&, pid_t process) {
             return QStringLiteral(" Gesperrt hält sie ein Programm (Prozess %1), dessen Konto das System diesem "
                                   "Konto nicht nennt.")
                 .arg(process);
         },
         true},
        {"a lock of an open file description", OtherAccount::View::HiddenProcesses, Kind::OfDescription,
         [](const QString&, pid_t) { return QStringLiteral(" Gesperrt hält sie ") + Unnamed + QLatin1Char('.'); }, true},
    };
    for (const Case& c : cases)
        expectHolderSaid(*this, c);
}

// Anna's program in a pid namespace of its own, as a sandboxed desktop
// program runs: Gast's record lock is not in its table at all, and the box
// says that the holder lies outside its view; a lock of an open file
// description is listed without its process, as anywhere.
TEST_F(LockHoldersTest, InAPidNamespaceOfItsOwnAHolderOutsideItsViewIsSaidToBeSo)
{
    if (!OtherAccount::viewPossible(OtherAccount::View::OwnPidNamespace))
        GTEST_SKIP() << OtherAccount::whyNoView(OtherAccount::View::OwnPidNamespace);
    const Case cases[] = {
        {"a record lock", OtherAccount::View::OwnPidNamespace, Kind::Record,
         [](const QString&, pid_t) {
             return QStringLiteral(" Wer sie gesperrt hält, zeigt das System diesem Programm nicht: es läuft in "
                                   "einem eigenen PID-Namensraum (etwa in einer Sandbox), und die Sperren der "
                                   "Programme außerhalb sieht es nicht.");
         },
         true},
        {"a lock of an open file description", OtherAccount::View::OwnPidNamespace, Kind::OfDescription,
         [](const QString&, pid_t) { return QStringLiteral(" Gesperrt hält sie ") + Unnamed + QLatin1Char('.'); }, true},
    };
    for (const Case& c : cases)
        expectHolderSaid(*this, c);
}

// A lock of an open file description is listed under every descriptor of
// it: Anna's other program holds one through a descriptor and its
// duplicate, and a child of it inherited both. It is one lock, and its
// holder is that program (its child holds it with it, and is not named);
// Gast's lock beside it, which Anna's account may not look into, is still
// told, with root's command, which names Gast's program and hers.
TEST_F(LockHoldersTest, ALockIsCountedOnceHoweverManyDescriptorsOfItsDescriptionThereAre)
{
    for (const bool gastToo : {false, true}) {
        SCOPED_TRACE(gastToo ? "and Gast's lock" : "alone");
        HeldLock annas(anna(), database, Kind::OfDescription, true, true);
        ASSERT_GT(annas.child(), 0);
        std::optional<HeldLock> gasts;
        if (gastToo)
            gasts.emplace(gast, database, Kind::OfDescription);
        const QString said = annasWrite(OtherAccount::View::Machine);
        const QString hers = named(annas, Anna);
        EXPECT_EQ(s(heldPart(said)), gastToo ? s(QStringLiteral(" Gesperrt hält sie ") + hers +
                                                 QStringLiteral(" und ") + Unnamed + QLatin1Char('.') + offeredToRoot())
                                             : s(QStringLiteral(" Gesperrt hält sie ") + hers + QLatin1Char('.')))
            << s(said);
        if (gastToo) {
            const QString printed = rootPastes(said);
            EXPECT_TRUE(printed.contains(hers + QStringLiteral(": eine Lesesperre"))) << s(printed);
            EXPECT_TRUE(printed.contains(named(*gasts, Gast) + QStringLiteral(": eine Lesesperre"))) << s(printed);
            EXPECT_FALSE(printed.contains(QStringLiteral("(Prozess %1)").arg(annas.child()))) << s(printed);
            EXPECT_EQ(s(gasts->release()), "held");
        }
        EXPECT_EQ(s(annas.release()), "held");
    }
    EXPECT_EQ(s(annasWrite(OtherAccount::View::Machine)), "written");
}

}  // namespace
