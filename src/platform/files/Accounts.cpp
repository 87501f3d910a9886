// Accounts and groups as the system knows them: who owns a file or folder
// and which group it has, which account this program runs under, the
// names of accounts and groups, whether the account is in a group, and
// which groups another account is a member of (the list of accounts
// installed, or the system's, asked again where its failure passes).

#include "Accounts.h"

#include "FilesInternal.h"
#include "ProgramSettings.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

using sys::native;
using sys::throwErrno;

namespace {

struct stat linkStatus(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, false);
    return st;
}

// How often a lookup of the system's lists of accounts and groups is asked,
// where it fails in a way that passes, before its failure is said; the
// pauses between grow from 1 to 64 ms.
constexpr int LookupAttempts = 8;

void pauseBeforeAttempt(int attempt)
{
    const long ms = 1L << std::min(attempt - 1, 6);
    struct timespec pause {ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Whether a lookup that failed with err may well answer when asked again: the
// system was short of descriptors or memory, or the call was interrupted.
bool passes(int err)
{
    return err == EINTR || err == EAGAIN || err == EMFILE || err == ENFILE || err == ENOMEM || err == ENOBUFS;
}

// What this process lacks right now to open a file (EMFILE, ENFILE,
// ENOMEM), or 0. The system's list asks each of its sources in turn and
// gives the last one's answer: where the files could not be opened, a
// source after them (systemd's, say) answers "no such account", and a
// group list holds what the sources that answered gave. Such answers, given
// while nothing can be opened, are no answers.
int shortage()
{
    const int probe = ::open("/", O_PATH | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return 0;
    }
    const int err = errno;
    return err == EMFILE || err == ENFILE || err == ENOMEM ? err : 0;
}

// Asks the system's list of accounts or groups as every lookup here asks
// it: ask(buffer, found) is a getpwuid_r or one of its kin, asked again with
// room where the entry is larger than the buffer, and again after a pause
// where its failure passes; an answer "none" given while nothing can be
// opened is no answer. 0 where the list answered (found: whether with an
// entry), else the number of the failure.
int askList(const std::function<int(std::vector<char>&, bool&)>& ask, bool& found)
{
    std::vector<char> buffer(16384);
    for (int attempt = 1;;) {
        found = false;
        int err = ask(buffer, found);
        if (err == 0 && found)
            return 0;
        // No entry: glibc answers 0, other systems ENOENT or ESRCH.
        if (err == 0 || err == ENOENT || err == ESRCH) {
            err = shortage();
            if (err == 0)
                return 0;
        }
        // An entry larger than the buffer: asked again with room for it.
        if (err == ERANGE && buffer.size() < (size_t(1) << 24)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (!passes(err) || attempt == LookupAttempts)
            return err;
        pauseBeforeAttempt(attempt++);
    }
}

// The first group the system hands out to people (GID_MIN of
// /etc/login.defs; 1000, Debian's, where it says nothing or is not there);
// nullopt where the file cannot be read (err: why).
std::optional<gid_t> firstPeoplesGroup(int& err)
{
    const int fd = ::open("/etc/login.defs", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        if (err == ENOENT)
            return gid_t(1000);
        return std::nullopt;
    }
    QFile defs;
    if (!defs.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        err = EIO;
        return std::nullopt;
    }
    for (const QByteArray& line : defs.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool read = false;
        if (fields.size() >= 2 && fields[0] == "GID_MIN") {
            const uint first = fields[1].toUInt(&read);
            if (read)
                return gid_t(first);
        }
    }
    return gid_t(1000);
}

// The name of the group in the system's list ("" where the list knows no
// such group); err where it cannot say.
int groupNameOf(gid_t group, QByteArray& name)
{
    bool found = false;
    return askList(
        [&](std::vector<char>& buffer, bool& got) {
            struct group entry {};
            struct group* hit = nullptr;
            const int said = ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &hit);
            if (said == 0 && hit) {
                got = true;
                name = QByteArray(hit->gr_name);
            }
            return said;
        },
        found);
}

// Whether the group of that name and number is the primary group of an
// account of the same name (its own group); err where the list cannot say.
int accountsOwnGroup(const QByteArray& name, gid_t group, bool& own)
{
    bool found = false;
    own = false;
    return askList(
        [&](std::vector<char>& buffer, bool& got) {
            struct passwd entry {};
            struct passwd* hit = nullptr;
            const int said = ::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &hit);
            if (said == 0 && hit) {
                got = true;
                own = hit->pw_gid == group;
            }
            return said;
        },
        found);
}

// Why a group is not joined where the lists cannot say whether it opens
// more than a project.
QString notJudged(int err)
{
    return inProgramLanguage(QStringLiteral("Ob sie die Gruppe von root, eine des Systems selbst oder die eigene "
                                            "Gruppe eines Kontos ist, deren Mitglieder mehr als ein Projekt lesen "
                                            "oder schreiben dürfen, lässt sich in den Listen der Gruppen und Konten "
                                            "des Systems nicht nachschlagen (%1)"),
                             QStringLiteral("whether it is root's group, one of the system's own or an account's own "
                                            "group, whose members may read or write more than a project, cannot be "
                                            "looked up in the system's lists of groups and accounts (%1)"))
        .arg(qt_error_string(err));
}

}  // namespace

uid_t ownerOf(const QString& path) { return linkStatus(path).st_uid; }

gid_t groupOf(const QString& path) { return linkStatus(path).st_gid; }

uid_t thisAccount() { return ::geteuid(); }

QString accountName(uid_t account)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(account, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return QString::number(account);
    return QString::fromLocal8Bit(found->pw_name);
}

std::optional<QString> knownAccountName(uid_t account)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(account, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_name);
}

QString groupName(gid_t group)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(group);
    return QString::fromLocal8Bit(found->gr_name);
}

bool inGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(size_t(count), 0);
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == group)
            return true;
    }
    return false;
}

std::optional<QString> whyGroupIsNotJoined(gid_t group)
{
    if (group == 0) {
        return inProgramLanguage(QStringLiteral("Sie ist die Gruppe von root, und wer zu ihr gehört, darf jede Datei "
                                                "des Systems lesen oder schreiben, die ihr das erlaubt, weit über das "
                                                "Projekt hinaus"),
                                 QStringLiteral("it is root's group, and whoever is in it may read or write every "
                                                "file of the system that lets it, far beyond the project"));
    }
    int err = 0;
    const std::optional<gid_t> first = firstPeoplesGroup(err);
    if (!first)
        return notJudged(err);
    if (group < *first) {
        return inProgramLanguage(QStringLiteral("Sie ist eine Gruppe des Systems selbst, und wer zu ihr gehört, darf "
                                                "Dateien des Systems weit über das Projekt hinaus lesen oder "
                                                "schreiben"),
                                 QStringLiteral("it is a group of the system's own, and whoever is in it may read or "
                                                "write files of the system far beyond the project"));
    }
    QByteArray name;
    bool own = false;
    if ((err = groupNameOf(group, name)) != 0 || (!name.isEmpty() && (err = accountsOwnGroup(name, group, own)) != 0))
        return notJudged(err);
    if (!own)
        return std::nullopt;
    return inProgramLanguage(QStringLiteral("Sie ist die eigene Gruppe des Kontos %1, und wer zu ihr gehört, darf "
                                            "dessen Dateien lesen oder schreiben, weit über das Projekt hinaus"),
                             QStringLiteral("it is the account %1's own group, and whoever is in it may read or "
                                            "write that account's files, far beyond the project"))
        .arg(QString::fromLocal8Bit(name));
}

std::optional<QString> whyGroupIsNotJoined(const QString& name)
{
    const QByteArray named = name.toLocal8Bit();
    gid_t group = 0;
    bool found = false;
    const int err = askList(
        [&](std::vector<char>& buffer, bool& got) {
            struct group entry {};
            struct group* hit = nullptr;
            const int said = ::getgrnam_r(named.constData(), &entry, buffer.data(), buffer.size(), &hit);
            if (said == 0 && hit) {
                got = true;
                group = hit->gr_gid;
            }
            return said;
        },
        found);
    if (err != 0)
        return notJudged(err);
    return found ? whyGroupIsNotJoined(group) : std::nullopt;
}

}  // namespace files

namespace files::rights {

namespace {

AccountList* g_installed = nullptr;

struct SystemEntry {
    QByteArray name;
    gid_t group = 0;
};

// The account's entry in the system's list; nullopt for an account it does
// not know.
std::optional<SystemEntry> systemEntryOf(uid_t account)
{
    SystemEntry entry;
    bool found = false;
    const int err = askList(
        [&](std::vector<char>& buffer, bool& got) {
            struct passwd e {};
            struct passwd* hit = nullptr;
            const int said = ::getpwuid_r(account, &e, buffer.data(), buffer.size(), &hit);
            if (said == 0 && hit) {
                got = true;
                entry = SystemEntry{QByteArray(hit->pw_name), hit->pw_gid};
            }
            return said;
        },
        found);
    if (err != 0)
        throw LookupFailed(account, qt_error_string(err));
    return found ? std::optional<SystemEntry>(entry) : std::nullopt;
}

// The system's list of accounts: the account's primary group and every
// group that names it as a member; none for an account it does not know.
std::vector<gid_t> systemGroupsOf(uid_t account)
{
    const std::optional<SystemEntry> found = systemEntryOf(account);
    if (!found)
        return {};
    int count = 32;
    for (int attempt = 1;;) {
        std::vector<gid_t> groups(size_t(count), 0);
        int wanted = count;
        // getgrouplist says no failure: a source that could not be read
        // leaves its groups out, with errno set.
        errno = 0;
        const int got = ::getgrouplist(found->name.constData(), found->group, groups.data(), &wanted);
        if (got < 0 && wanted > count) {
            // More groups than room: asked again with room for them.
            count = wanted;
            continue;
        }
        // Without room said, -1 is a lack of memory.
        const int err = got < 0 ? ENOMEM : errno == EMFILE || errno == ENFILE || errno == ENOMEM ? errno : shortage();
        if (err == 0) {
            groups.resize(size_t(got));
            return groups;
        }
        if (!passes(err) || attempt == LookupAttempts)
            throw LookupFailed(account, qt_error_string(err));
        pauseBeforeAttempt(attempt++);
    }
}

}  // namespace

LookupFailed::LookupFailed(uid_t account, const QString& reason)
    : RuntimeError(vberr::PathFileAccessError, inProgramLanguage(QStringLiteral("Welchen Gruppen das Konto %1 angehört, lässt sich in der "
                                                        "Liste der Konten des Systems nicht nachschlagen (%2)."),
                                         QStringLiteral("Which groups the account %1 is a member of cannot be "
                                                        "looked up in the system's list of accounts (%2)."))
                           .arg(QString::number(account), reason)),
      m_account(account),
      m_reason(reason)
{
}

bool Account::inGroup(gid_t group) const { return std::find(groups.begin(), groups.end(), group) != groups.end(); }

void AccountList::install(AccountList* list) { g_installed = list; }

AccountList* AccountList::installed() { return g_installed; }

Account accountOf(uid_t uid)
{
    Account account;
    account.uid = uid;
    account.groups = g_installed ? g_installed->groupsOf(uid) : systemGroupsOf(uid);
    return account;
}

Account thisAccount()
{
    Account account;
    account.uid = ::geteuid();
    account.groups.push_back(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(size_t(count), 0);
        const int got = ::getgroups(count, groups.data());
        for (int i = 0; i < got; ++i)
            account.groups.push_back(groups[size_t(i)]);
    }
    return account;
}

}  // namespace files::rights
