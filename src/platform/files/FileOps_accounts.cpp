// Accounts and groups as the system knows them: who owns a file or folder
// and which group it has, which account this program runs under, the
// names of accounts and groups, and whether the account is in a group.

#include "FileOps.h"

#include "FileSystemCalls.h"
#include "ProgramSettings.h"

#include <QFile>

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

// The entry's own status, with a final link not followed, so a link reports its own owner and
// group rather than its target's. Any failure, a missing path included, throws through throwErrno
// as a read of path.
struct stat linkStatus(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, false);
    return st;
}

// The first group the system hands out to people (GID_MIN of
// /etc/login.defs; 1000, Debian's, where it says nothing).
gid_t firstPeoplesGroup()
{
    QFile defs(QStringLiteral("/etc/login.defs"));
    if (defs.open(QIODevice::ReadOnly)) {
        // simplified() turns tabs and runs of spaces into single spaces, so "GID_MIN\t 500" splits
        // into "GID_MIN" and "500". A line such as "#GID_MIN 500" does not match, because its
        // first field is "#GID_MIN". The first line whose value parses is the one returned.
        for (const QByteArray& line : defs.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            bool read = false;
            if (fields.size() >= 2 && fields[0] == "GID_MIN") {
                const uint first = fields[1].toUInt(&read);
                if (read)
                    return gid_t(first);
            }
        }
    }
    return 1000;
}

}  // namespace

uid_t ownerOf(const QString& path) { return linkStatus(path).st_uid; }

gid_t groupOf(const QString& path) { return linkStatus(path).st_gid; }

// The effective account, which is the one whose rights the system checks on every open.
uid_t thisAccount() { return ::geteuid(); }

QString accountName(uid_t account)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // A lookup error, a buffer too small for the entry, or an unknown account all give the number
    // as text, so the result is never empty.
    if (::getpwuid_r(account, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return QString::number(account);
    return QString::fromLocal8Bit(found->pw_name);
}

QString groupName(gid_t group)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    // The buffer holds the entry's strings, its member names among them. An entry that does not
    // fit fails here and falls back to the number.
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(group);
    return QString::fromLocal8Bit(found->gr_name);
}

bool inGroup(gid_t group)
{
    // The effective group is checked on its own, since getgroups need not list it among the
    // supplementary ones.
    if (::getegid() == group)
        return true;
    // Called with zero, getgroups only reports the count. If the list grows before the second
    // call, that call returns -1, the loop is skipped, and the answer is false.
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

bool groupOpensMoreThanAProject(gid_t group)
{
    // Groups below the first people's group are the system's, and root's group 0 is one of them.
    // Above it, a group counts only when an account of the same name has it as its primary group.
    // For example, group 1005 named "dev" with no account "dev" gives false, and so does an
    // unknown group.
    if (group < firstPeoplesGroup())
        return true;
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    struct passwd account {};
    struct passwd* named = nullptr;
    char accountBuffer[4096];
    return ::getpwnam_r(found->gr_name, &account, accountBuffer, sizeof accountBuffer, &named) == 0 && named &&
           named->pw_gid == group;
}

QString whyGroupIsNotJoined(gid_t group)
{
    // The texts follow groupOpensMoreThanAProject's cases in order. Group 0 comes first, then the
    // system's groups, and any other group is described as the account's own group, named through
    // groupName.
    if (group == 0) {
        return inProgramLanguage(QStringLiteral("Sie ist die Gruppe von root, und wer zu ihr gehört, darf jede Datei "
                                                "des Systems lesen oder schreiben, die ihr das erlaubt, weit über das "
                                                "Projekt hinaus"),
                                 QStringLiteral("it is root's group, and whoever is in it may read or write every "
                                                "file of the system that lets it, far beyond the project"));
    }
    if (group < firstPeoplesGroup()) {
        return inProgramLanguage(QStringLiteral("Sie ist eine Gruppe des Systems selbst, und wer zu ihr gehört, darf "
                                                "Dateien des Systems weit über das Projekt hinaus lesen oder "
                                                "schreiben"),
                                 QStringLiteral("it is a group of the system's own, and whoever is in it may read or "
                                                "write files of the system far beyond the project"));
    }
    return inProgramLanguage(QStringLiteral("Sie ist die eigene Gruppe des Kontos %1, und wer zu ihr gehört, darf "
                                            "dessen Dateien lesen oder schreiben, weit über das Projekt hinaus"),
                             QStringLiteral("it is the account %1's own group, and whoever is in it may read or "
                                            "write that account's files, far beyond the project"))
        .arg(groupName(group));
}

}  // namespace files
