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

#include "RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct OtherAccount {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;  // supplementary groups

    static bool possible() { return ::geteuid() == 0; }
    static const char* whyNot()
    {
        return "taking another account's identity needs root (as in CI); the permission logic is tested apart";
    }

    QString run(const std::function<QString()>& piece) const
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return QStringLiteral("no pipe");
        const pid_t child = ::fork();
        if (child < 0)
            return QStringLiteral("no fork");
        if (child == 0) {
            ::close(pipeEnds[0]);
            QByteArray said;
            int status = 0;
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
                said = "cannot take the account";
                status = CannotTakeTheAccount;
            } else {
                ::umask(022);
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
        ::close(pipeEnds[1]);
        QByteArray said;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            said.append(buffer, n);
        }
        ::close(pipeEnds[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) {
                ADD_FAILURE() << "the child of account " << uid << " cannot be waited for";
                return QStringLiteral("the child is lost");
            }
        }
        if (!WIFEXITED(status)) {
            ADD_FAILURE() << "the child of account " << uid << " died of signal "
                          << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "; it said: " << said.constData();
            return QStringLiteral("the child died");
        }
        if (WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "the child of account " << uid << " ended with status " << WEXITSTATUS(status)
                          << "; it said: " << said.constData();
            return QStringLiteral("the child failed: ") + QString::fromUtf8(said);
        }
        return QString::fromUtf8(said);
    }

    // How the child ends when it cannot do its part.
    static constexpr int CannotTakeTheAccount = 101;
    static constexpr int TextLost = 102;
};
