// Accounts and groups as the system knows them: who owns a file or folder
// and which group it has, which account this program runs under, the
// names of accounts and groups, and whether the account is in a group.

#include "FileOps.h"

#include "FileSystemCalls.h"

#include <cerrno>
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

}  // namespace files
