#pragma once

// Runs a piece of the program's core under another account of the machine,
// in a child process: several engineers' accounts on one installation.
// Only root can take another account's identity; CI runs as root. The
// account needs no entry in the system's list of users: a number will do.
//
//     if (!OtherAccount::possible())
//         GTEST_SKIP() << OtherAccount::whyNot();
//     const QString said = OtherAccount{65534, 65534, {65500}}.run([] { ... return QString(...); });
//
// The piece returns a text for the test to check (exceptions become "threw:
// " and their text); it runs with the umask 022 of a usual account. A child
// that does not end as it should (it cannot take the account, its text does
// not reach the test, it crashes or ends the process itself) fails the test,
// whatever the text says.
//
// With an AccountBook (AccountBook.h), the child sees the machine's list of
// accounts and groups with the test's added, as the program asks it which
// groups another account is a member of.
//
// start() runs the piece while the test goes on (another account at work at
// the same moment); finish() waits for its text, checked as run() checks it.
//
// With a View other than the machine's, the child sees fewer of the
// machine's processes, as some desktops show them to a program: only its
// own account's (a /proc of its own mounted with hidepid=2), or only those
// of a pid namespace of its own (a sandboxed program's, with the /proc of
// that namespace). Either is laid in a view of the file system of its own,
// before the account is taken; where the machine does not allow it
// (viewPossible), the test skips with whyNoView.
//
//     OtherAccount::Running theirs = bernd.start([] { ... });
//     ... the test, or another account's run(), meanwhile ...
//     const QString said = theirs.finish();

#include "AccountBook.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <cerrno>
#include <functional>
#include <optional>
#include <csignal>
#include <dirent.h>
#include <grp.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

struct OtherAccount {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;  // supplementary groups
    const AccountBook* book = nullptr;  // the list of accounts the child sees (the machine's without)
    enum class View { Machine, HiddenProcesses, OwnPidNamespace };
    View view = View::Machine;  // the processes the child sees

    static bool possible() { return ::geteuid() == 0; }
    static const char* whyNot()
    {
        return "taking another account's identity needs root (as in CI); the permission logic is tested apart";
    }

    // A piece that runs in its child; finish() (or the end of the object)
    // waits for it.
    class Running {
    public:
        Running(uid_t uid, pid_t child, int fromChild, QString failed)
            : m_uid(uid), m_child(child), m_fromChild(fromChild), m_failed(std::move(failed))
        {
        }
        Running(Running&& other) noexcept
            : m_uid(other.m_uid),
              m_child(std::exchange(other.m_child, -1)),
              m_fromChild(std::exchange(other.m_fromChild, -1)),
              m_failed(std::move(other.m_failed))
        {
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        ~Running()
        {
            if (m_child > 0)
                finish();
        }

        // The child's process (-1 once it has been waited for).
        pid_t process() const { return m_child; }

        QString finish()
        {
            if (m_child <= 0)
                return m_failed;
            const pid_t child = std::exchange(m_child, -1);
            QByteArray said;
            char buffer[4096];
            for (;;) {
                // A child that hangs fails the test instead of holding the
                // whole run: ten minutes is far beyond any piece's work.
                pollfd waiting{m_fromChild, POLLIN, 0};
                const int ready = ::poll(&waiting, 1, 600000);
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready == 0) {
                    ::kill(child, SIGKILL);
                    ADD_FAILURE() << "the child of account " << m_uid
                                  << " did not end within ten minutes; it had said: " << said.constData();
                    said = "the child hung";
                    break;
                }
                const ssize_t n = ::read(m_fromChild, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                said.append(buffer, n);
            }
            ::close(std::exchange(m_fromChild, -1));
            int status = 0;
            while (::waitpid(child, &status, 0) < 0) {
                if (errno != EINTR) {
                    ADD_FAILURE() << "the child of account " << m_uid << " cannot be waited for";
                    return QStringLiteral("the child is lost");
                }
            }
            if (!WIFEXITED(status)) {
                ADD_FAILURE() << "the child of account " << m_uid << " died of signal "
                              << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "; it said: " << said.constData();
                return QStringLiteral("the child died");
            }
            if (WEXITSTATUS(status) != 0) {
                ADD_FAILURE() << "the child of account " << m_uid << " ended with status " << WEXITSTATUS(status)
                              << "; it said: " << said.constData();
                return QStringLiteral("the child failed: ") + QString::fromUtf8(said);
            }
            return QString::fromUtf8(said);
        }

    private:
        uid_t m_uid;
        pid_t m_child;
        int m_fromChild;
        QString m_failed;  // why there is no child
    };

    QString run(const std::function<QString()>& piece) const { return start(piece).finish(); }

    Running start(const std::function<QString()>& piece) const
    {
        return inChild(
            uid,
            [this]() -> Unprepared {
                if (!takeView(view))
                    return Refusal{"cannot take the view", CannotTakeTheView};
                if ((book && !book->lay()) || ::setgroups(groups.size(), groups.data()) != 0 ||
                    ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    return Refusal{"cannot take the account", CannotTakeTheAccount};
                ::umask(022);
                return std::nullopt;
            },
            piece);
    }

    // What keeps a child from running its piece: the text it says instead,
    // and the status it ends with (0: the test judges the text).
    struct Refusal {
        const char* said;
        int status;
    };
    using Unprepared = std::optional<Refusal>;

    // Runs piece in a child process once prepare has made the child what the
    // piece needs (another account, a system that refuses something), and
    // says what it said as finish() does; account names the child in
    // failures.
    static Running inChild(uid_t account, const std::function<Unprepared()>& prepare,
                           const std::function<QString()>& piece)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return Running(account, -1, -1, QStringLiteral("no pipe"));
        withoutPoolThreads();
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            return Running(account, -1, -1, QStringLiteral("no fork"));
        }
        if (child == 0) {
            ::close(pipeEnds[0]);
            QByteArray said;
            int status = 0;
            if (const Unprepared refused = prepare()) {
                said = refused->said;
                status = refused->status;
            } else {
                try {
                    said = piece().toUtf8();
                } catch (const RuntimeError& e) {
                    said = "threw: " + e.description().toUtf8();
                } catch (...) {
                    said = "threw";
                }
            }
            const char* data = said.constData();
            qsizetype left = said.size();
            while (left > 0) {
                const ssize_t n = ::write(pipeEnds[1], data, size_t(left));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    status = TextLost;
                    break;
                }
                data += n;
                left -= n;
            }
            ::close(pipeEnds[1]);
            // No destructors, no test framework: the parent goes on with it.
            ::_exit(status);
        }
        // Closed before any other child is forked: none of them holds this
        // one's text open.
        ::close(pipeEnds[1]);
        return Running(account, child, pipeEnds[0], QString());
    }

    // The two ends of a handshake between programs (a pipe): one tells, the
    // other waits until it is told (false when the teller has gone without).
    // A word for the other side; one that has gone already hears nothing,
    // and the teller goes on (no SIGPIPE).
    static void tell(int fd)
    {
        struct sigaction ignore {};
        struct sigaction before {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &before);
        (void)!::write(fd, "x", 1);
        ::sigaction(SIGPIPE, &before, nullptr);
    }
    static bool told(int fd)
    {
        char x = 0;
        ssize_t n = 0;
        while ((n = ::read(fd, &x, 1)) < 0 && errno == EINTR) {
        }
        return n == 1;
    }

    // The child has only the thread that forks it, and Qt paints and
    // converts large pictures with the threads of its pool: a pool that still
    // counts threads of this process would wait on them in the child for
    // ever. Emptied, it starts threads of the child's own. The pool's threads
    // are told done a moment before they are gone: one still in its exit may
    // hold a lock of the libraries (glib's allocator, say), which the child
    // would inherit held and never see released. So the fork waits until no
    // pool thread is left (a few milliseconds at most).
    static void withoutPoolThreads()
    {
        QThreadPool::globalInstance()->waitForDone();
        for (int wait = 0; wait < 10000 && poolThreadsLeft(); ++wait)
            ::usleep(1000);
    }
    static bool poolThreadsLeft()
    {
        DIR* tasks = ::opendir("/proc/self/task");
        if (!tasks)
            return false;
        bool left = false;
        while (const dirent* task = ::readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(QString::fromLatin1(task->d_name)));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)")) {
                left = true;
                break;
            }
        }
        ::closedir(tasks);
        return left;
    }

    // Whether the machine lets a child take the view (root with the right
    // to make namespaces; hidepid for one mount of /proc alone needs a
    // kernel of 5.8 or later, before which its options were those of every
    // /proc of the machine).
    static bool viewPossible(View view)
    {
        if (view == View::Machine)
            return true;
        if (::geteuid() != 0 || (view == View::HiddenProcesses && !procMountsOfTheirOwn()))
            return false;
        static int possible[3] = {-1, -1, -1};
        int& known = possible[int(view)];
        if (known < 0) {
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(takeView(view) ? 0 : 1);
            int status = 0;
            known = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0;
        }
        return known == 1;
    }
    static const char* whyNoView(View view)
    {
        return view == View::HiddenProcesses
            ? "a /proc of its own mounted with hidepid needs root with the right to make a view of the file "
              "system of its own and a kernel of 5.8 or later, as in CI"
            : "a pid namespace of its own needs root with the right to make one and a view of the file system "
              "of its own, as in CI";
    }

    // In the child, before it takes the account: lays the view (false where
    // it cannot). A pid namespace takes only the children made after it:
    // the child makes one, which goes on with the piece as the first
    // process of the namespace, while the child waits for it and ends as it
    // ends.
    static bool takeView(View view)
    {
        if (view == View::Machine)
            return true;
        const int flags = view == View::OwnPidNamespace ? CLONE_NEWNS | CLONE_NEWPID : CLONE_NEWNS;
        if (::unshare(flags) != 0)
            return false;
        if (view == View::OwnPidNamespace) {
            const pid_t first = ::fork();
            if (first < 0)
                return false;
            if (first > 0) {
                int status = 0;
                while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
                }
                if (WIFSIGNALED(status)) {
                    ::signal(WTERMSIG(status), SIG_DFL);
                    ::raise(WTERMSIG(status));
                }
                ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
            }
        }
        const char* options = view == View::HiddenProcesses ? "hidepid=2" : nullptr;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, options) == 0;
    }
    // Whether each mount of /proc has options of its own (Linux 5.8).
    static bool procMountsOfTheirOwn()
    {
        struct utsname system {};
        if (::uname(&system) != 0)
            return false;
        const QList<QByteArray> release = QByteArray(system.release).split('.');
        const int major = release.value(0).toInt();
        const int minor = release.size() > 1 ? release[1].toInt() : 0;
        return major > 5 || (major == 5 && minor >= 8);
    }

    // How the child ends when it cannot do its part.
    static constexpr int CannotTakeTheAccount = 101;
    static constexpr int TextLost = 102;
    static constexpr int CannotTakeTheView = 103;
};

// A point at which a child started by OtherAccount::start stops until the
// parent lets it go on: the child says it has come there and waits; the
// parent waits until it has come, does what it must meanwhile, and lets it
// go on. Made before the child is started (its two pipes are inherited);
// the child calls inChild() first and standHere() at the point, the parent
// inParent() right after the start, then reached() and goOn(). A side that
// has gone closes its ends: the other stops waiting.
class StopPoint {
public:
    StopPoint() { EXPECT_TRUE(::pipe(m_come) == 0 && ::pipe(m_go) == 0); }
    StopPoint(StopPoint&& other) noexcept { take(other); }
    StopPoint& operator=(StopPoint&&) = delete;
    ~StopPoint()
    {
        for (int* end : {&m_come[0], &m_come[1], &m_go[0], &m_go[1]})
            closeEnd(*end);
    }

    // The child's side: it closes the parent's ends, and at the point says
    // it is there and waits for the parent's word.
    void inChild()
    {
        closeEnd(m_come[0]);
        closeEnd(m_go[1]);
    }
    void standHere()
    {
        OtherAccount::tell(m_come[1]);
        OtherAccount::told(m_go[0]);
    }
    // The same, going on by itself once afterMs have passed without the
    // parent's word.
    void standHere(int afterMs)
    {
        OtherAccount::tell(m_come[1]);
        pollfd word{m_go[0], POLLIN, 0};
        (void)::poll(&word, 1, afterMs);
    }
    // The parent's side: false where the child went without coming there.
    void inParent()
    {
        closeEnd(m_come[1]);
        closeEnd(m_go[0]);
    }
    bool reached() { return OtherAccount::told(m_come[0]); }
    void goOn()
    {
        OtherAccount::tell(m_go[1]);
        closeEnd(m_go[1]);
    }
    // The end that lets the child go on when a byte is written into it: a
    // further child of the parent inherits it, and may give the word.
    int wordEnd() const { return m_go[1]; }

private:
    static void closeEnd(int& end)
    {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    void take(StopPoint& other)
    {
        for (int i = 0; i < 2; ++i) {
            m_come[i] = std::exchange(other.m_come[i], -1);
            m_go[i] = std::exchange(other.m_go[i], -1);
        }
    }

    int m_come[2] = {-1, -1};
    int m_go[2] = {-1, -1};
};
