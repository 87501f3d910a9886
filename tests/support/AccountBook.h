#pragma once

// The machine's list of accounts and groups as a child of OtherAccount sees
// it: the machine's own, with the accounts and groups of a test added. The
// program asks that list which groups another account is a member of (the
// rule for links judges a link by what its maker could do himself), and so
// does every other program the child runs (setfacl, sqlite3); the accounts
// a test takes are mere numbers the machine does not know. For the
// end-to-end tests of a shared installation; the judgements alone take
// ListedAccounts (below), which needs no privilege of its own.
//
// Added accounts and groups are named by their numbers, which is how
// files::accountName and files::groupName name an account or group the
// machine does not know: a message reads the same in the child and in the
// test. An account the machine knows keeps its name.
//
// The list is laid in the child's own view of the file system (a mount
// namespace of its own, before it takes the account), so the machine's files
// stay as they are and no other process sees it. Root only, with the right
// to make such a view; the tests skip without. What is laid is a private
// copy of the whole folder /etc, the list written into it: another
// program's useradd, which writes a new /etc/passwd and renames it over the
// old one, changes the machine's folder and never the copy (a list laid
// over the file /etc/passwd alone would be left behind by that rename, and
// the child would read the machine's list).
//
// Unreadable::Groups lays the list of groups where the child's account may
// not read it (as an administrator's mistake, or a directory service out of
// reach, leaves it): every program it runs then learns no groups but the
// primary ones.
//
//     const AccountBook book{{65533}, {{65500, {65533, 65534}}}};
//     if (!AccountBook::possible())
//         GTEST_SKIP() << AccountBook::whyNot();
//     const OtherAccount anna{65534, 65534, {65500}, &book};

#include "AccountRights.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class AccountBook {
public:
    struct Group {
        gid_t gid;
        std::vector<uid_t> members;
    };

    enum class Unreadable { Nothing, Groups };

    // accounts: added with a primary group of their own number; groups:
    // added with their members.
    AccountBook(const std::vector<uid_t>& accounts, const std::vector<Group>& groups,
                Unreadable unreadable = Unreadable::Nothing)
    {
        if (!m_dir.isValid())
            return;
        m_etc = QFile::encodeName(m_dir.filePath(QStringLiteral("etc")));
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("/etc"),
                                                      QFile::decodeName(m_etc)}) != 0) {
            m_etc.clear();
            return;
        }
        QByteArray passwd = machines("/etc/passwd");
        for (uid_t uid : accounts) {
            if (!known(uid)) {
                const QByteArray n = QByteArray::number(uid);
                passwd += n + ":x:" + n + ':' + n + "::/nonexistent:/usr/sbin/nologin\n";
            }
        }
        QByteArray group = machines("/etc/group");
        for (const Group& g : groups) {
            QByteArrayList members;
            for (uid_t uid : g.members)
                members << nameOf(uid);
            const QByteArray n = QByteArray::number(g.gid);
            group += n + ":x:" + n + ':' + members.join(',') + '\n';
        }
        m_passwd = write("passwd", passwd);
        m_group = write("group", group);
        if (unreadable == Unreadable::Groups && ::chmod(m_group.constData(), 0600) != 0)
            m_group.clear();
    }

    static bool possible()
    {
        if (::geteuid() != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(::unshare(CLONE_NEWNS) == 0 ? 0 : 1);
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    static const char* whyNot()
    {
        return "an account list of the test's own needs root with the right to make a view of the file system "
               "of its own (a mount namespace), as in CI";
    }

    // In the child, before it takes the account: false when it cannot.
    bool lay() const
    {
        return !m_etc.isEmpty() && !m_passwd.isEmpty() && !m_group.isEmpty() && ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(m_etc.constData(), "/etc", nullptr, MS_BIND | MS_REC, nullptr) == 0;
    }

private:
    static QByteArray machines(const char* file)
    {
        QFile f(QString::fromLatin1(file));
        QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        return text;
    }
    static bool known(uid_t uid)
    {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        return ::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found;
    }
    static QByteArray nameOf(uid_t uid)
    {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
            return QByteArray(found->pw_name);
        return QByteArray::number(uid);
    }
    QByteArray write(const char* name, const QByteArray& text)
    {
        if (m_etc.isEmpty())
            return QByteArray();
        const QString path = QFile::decodeName(m_etc) + QLatin1Char('/') + QString::fromLatin1(name);
        QFile::remove(path);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return QByteArray();
        f.close();
        // Readable to every account the child may take.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        (void)::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        return QFile::encodeName(path);
    }

    QTemporaryDir m_dir;
    QByteArray m_etc;  // the private copy of /etc
    QByteArray m_passwd;
    QByteArray m_group;
};

// The same accounts and groups as a list that the program asks in place of
// the system's (files::rights::AccountList), for the judgements alone: the
// rule for links asks it which groups a link's owner is in. Installed in
// the test before a child of OtherAccount is forked, it is what the child's
// program asks too; it needs no view of the file system of its own, and so
// no right to make one (CAP_SYS_ADMIN). An account it does not list has no
// groups, as one the machine does not know.
//
//     ListedAccounts listed{{Bernd}, {{Team, {Anna, Bernd}}}};
//     const InstalledStandIn<files::rights::AccountList> asked(&listed);
class ListedAccounts : public files::rights::AccountList {
public:
    // accounts: with a primary group of their own number; groups: with
    // their members.
    ListedAccounts(const std::vector<uid_t>& accounts, const std::vector<AccountBook::Group>& groups)
    {
        for (uid_t uid : accounts)
            m_groups[uid].push_back(gid_t(uid));
        for (const AccountBook::Group& g : groups) {
            for (uid_t uid : g.members)
                m_groups[uid].push_back(g.gid);
        }
    }
    std::vector<gid_t> groupsOf(uid_t account) const override
    {
        const auto found = m_groups.find(account);
        return found == m_groups.end() ? std::vector<gid_t>() : found->second;
    }

private:
    std::map<uid_t, std::vector<gid_t>> m_groups;
};

// The accounts and groups that the tests of a shared installation take:
// numbers the machine does not know.
namespace members {
constexpr uid_t Anna = 65534;
constexpr uid_t Bernd = 65533;
constexpr uid_t Clara = 65532;
constexpr gid_t Team = 65500;
constexpr gid_t Other = 65501;
}  // namespace members
