#pragma once

// Holds another process back inside its open of one file until the test has
// done its part: the moment between a program's open of a file and its next
// step, which no yield of the program reaches (the look at a temporary copy
// found under its name, the name of a copy just made). The kernel's
// permission events (fanotify) keep the opener waiting in its open until the
// gate lets it go, so that such a test is a handshake, not a race. Only root
// with the right to watch the file system (CAP_SYS_ADMIN) can set one up;
// the tests skip without.
//
// The gate is set up by root before a child takes another account (it may
// act under any account then), and handed over to that child: from then on
// only the child answers the opens in the folder, every other one at once.
// The child must open nothing in the folder itself while it watches.
// actWhenOpened does all of it:
//
//     const QString acted = actWhenOpened(bernd, projectFolder + "/TRAVENNA.mdb.copy~",
//                                         [&] { ... bernd's part, while the opener waits ... },
//                                         [&] { ... the work that opens the file (anna's save) ... });
//     EXPECT_EQ(acted, "acted");

#include "OtherAccount.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>
#include <utility>

class OpenGate {
public:
    static bool possible()
    {
        if (::geteuid() != 0)
            return false;
        const int probe = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (probe < 0)
            return false;
        ::close(probe);
        return true;
    }
    static const char* whyNot()
    {
        return "holding a program back inside its open needs root with the right to watch the file system "
               "(fanotify's permission events), as in CI";
    }

    // Watches the opens of path (a file that may not be there yet: it can be
    // made by the open) in its folder; with folder, path is a folder, whose
    // opens (as a folder, not as a path only) are watched.
    explicit OpenGate(const QString& path, bool folder = false)
        : m_path(QFile::encodeName(QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() +
                                   QLatin1Char('/') + QFileInfo(path).fileName())),
          m_fd(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY))
    {
        if (m_fd >= 0 &&
            ::fanotify_mark(m_fd, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD | (folder ? FAN_ONDIR : 0), AT_FDCWD,
                            QFile::encodeName(QFileInfo(path).absolutePath()).constData()) != 0) {
            ::close(std::exchange(m_fd, -1));
        }
    }
    ~OpenGate() { handOver(); }
    OpenGate(const OpenGate&) = delete;
    OpenGate& operator=(const OpenGate&) = delete;

    bool isSet() const { return m_fd >= 0; }

    // In the process the gate was handed to: waits until another process
    // opens the file, letting every other open in the folder through at
    // once; runs meanwhile while the opener waits, then lets it go, and the
    // gate is gone. False, with nothing run, when stop (the reading end of a
    // pipe) ends first, or when the gate was never set.
    bool whenOpened(int stop, const std::function<void()>& meanwhile)
    {
        return whenAnOpenTells(stop, [&](const QByteArray& opened, pid_t) {
            if (opened != m_path)
                return false;
            meanwhile();
            return true;
        });
    }

    // The same for every open in the folder watched: act is told the name
    // of what each one opens (a file made without a name reads as the
    // folder's "/#<inode> (deleted)") and the process that opens it, which
    // waits in its open while act runs, and says whether it was the open
    // awaited; the gate is gone after that one.
    bool whenAnOpenTells(int stop, const std::function<bool(const QByteArray& opened, pid_t opener)>& act)
    {
        while (m_fd >= 0) {
            pollfd watched[2] = {{m_fd, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[0].revents & POLLIN) {
                if (answer(act)) {
                    handOver();
                    return true;
                }
                continue;
            }
            if (watched[1].revents)
                break;
        }
        handOver();
        return false;
    }

    // Gives the gate up in this process: the child that holds it now is the
    // only one that answers. Once nobody holds it, every open goes through
    // again, also one that was waiting.
    void handOver()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

private:
    // Answers the events there are; true when the awaited open was among
    // them (act has said so).
    bool answer(const std::function<bool(const QByteArray&, pid_t)>& act)
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            return false;
        bool met = false;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0)
                continue;
            char opened[4096];
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(event->fd);
            const ssize_t n = ::readlink(self.constData(), opened, sizeof opened);
            if (!met && n > 0)
                met = act(QByteArray(opened, int(n)), pid_t(event->pid));
            const fanotify_response allow{event->fd, FAN_ALLOW};
            (void)!::write(m_fd, &allow, sizeof allow);
            ::close(event->fd);
        }
        return met;
    }

    QByteArray m_path;  // canonical, as the opened file's name reads
    int m_fd;
};

// account (in a child under it) acts the moment another process opens file,
// which waits in its open until account's part is done; during runs in this
// process meanwhile: the work that opens the file (in a child of its own,
// when it is to run under another account). Says "acted", or "not opened"
// when during ended without opening the file ("no gate" without one); with
// folder, file is a folder whose opens are watched (see OpenGate). When
// during throws (a failed ASSERT of its own, say), the child is told to stop
// first and waited for, and the exception goes on: the test fails, and does
// not wait for ever on a child that waits for an open that never comes.
inline QString actWhenOpened(const OtherAccount& account, const QString& file, const std::function<void()>& meanwhile,
                             const std::function<void()>& during, bool folder = false)
{
    OpenGate gate(file, folder);
    int stop[2];
    if (!gate.isSet() || ::pipe(stop) != 0)
        return QStringLiteral("no gate");
    OtherAccount::Running acting = account.start([&] {
        ::close(stop[1]);
        return gate.whenOpened(stop[0], meanwhile) ? QStringLiteral("acted") : QStringLiteral("not opened");
    });
    gate.handOver();
    ::close(stop[0]);
    // Declared after acting, so that it runs before acting waits for the
    // child: closing the write end is what lets the child's poll end.
    struct StopEnd {
        int fd;
        ~StopEnd()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } stopEnd{stop[1]};
    during();
    ::close(std::exchange(stopEnd.fd, -1));
    return acting.finish();
}
