// Who could turn a path between two looks (whoMayTurn, othersMayTurn), and
// the command a message offers to remove a name, tied to the folder looked
// at where the path to it could be turned.

#include "FileOps.h"

#include "FileSystemCalls.h"

#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

using sys::native;

std::optional<Turnable> whoMayTurn(const QString& path, uid_t trusted, bool withContent)
{
    using Why = Turnable::Cause;
    const auto untrusted = [trusted](uid_t account) { return account != 0 && account != trusted; };
    const auto found = [](const QString& place, Why why, const struct stat& st) {
        return Turnable{place, why, st.st_uid, st.st_gid, S_ISDIR(st.st_mode)};
    };
    const auto unseen = [](const QString& place) { return Turnable{place, Why::NotSeen}; };
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Walked part by part from the root, as the system follows the path;
    // the folder reached so far is always one without links on its way.
    QString folder = QStringLiteral("/");
    struct stat inFolder {};
    if (!path.startsWith(QLatin1Char('/')) || ::lstat("/", &inFolder) != 0)
        return unseen(path);
    int links = 0;
    while (!parts.isEmpty()) {
        const QString part = parts.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
            folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
            if (::lstat(native(folder).constData(), &inFolder) != 0)
                return unseen(folder);
            continue;
        }
        if (untrusted(inFolder.st_uid))
            return found(folder, Why::OwnedByAnother, inFolder);
        const QString entry = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + part;
        struct stat st {};
        const bool there = ::lstat(native(entry).constData(), &st) == 0;
        if (!there && errno != ENOENT)
            return unseen(entry);
        const bool othersWrite = (inFolder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && !(inFolder.st_mode & S_ISVTX))
            return found(folder, (inFolder.st_mode & S_IWOTH) ? Why::OthersMayWrite : Why::GroupMayWrite, inFolder);
        if (othersWrite && there && untrusted(st.st_uid))
            return found(entry, Why::OwnedByAnother, st);
        if (!there) {
            // A program that is not there is laid there by whoever may
            // write the folder, its sticky bit notwithstanding.
            if (parts.isEmpty() && withContent && othersWrite)
                return found(folder, (inFolder.st_mode & S_IWOTH) ? Why::OthersMayWrite : Why::GroupMayWrite,
                             inFolder);
            if (parts.isEmpty())
                return std::nullopt;
            return unseen(entry);
        }
        if (S_ISLNK(st.st_mode)) {
            // Its text cannot change; where it leads is judged in turn.
            if (++links > 40)
                return unseen(entry);
            QByteArray text(PATH_MAX, '\0');
            const ssize_t length = ::readlink(native(entry).constData(), text.data(), text.size());
            if (length <= 0)
                return unseen(entry);
            text.truncate(length);
            const QString target = QFile::decodeName(text);
            if (target.startsWith(QLatin1Char('/'))) {
                folder = QStringLiteral("/");
                if (::lstat("/", &inFolder) != 0)
                    return unseen(folder);
            }
            parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + parts;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!parts.isEmpty())
                return unseen(entry);
            // A program to be run: what it holds counts too.
            if (withContent && untrusted(st.st_uid))
                return found(entry, Why::OwnedByAnother, st);
            if (withContent && (st.st_mode & (S_IWGRP | S_IWOTH)))
                return found(entry, (st.st_mode & S_IWOTH) ? Why::OthersMayWrite : Why::GroupMayWrite, st);
            return std::nullopt;
        }
        folder = entry;
        inFolder = st;
    }
    return std::nullopt;
}

bool othersMayTurn(const QString& path, uid_t trusted) { return whoMayTurn(path, trusted).has_value(); }

QString removeCommand(const QString& folderPath, const FileIdentity& folder, const QString& name)
{
    return removeCommand(folderPath, folder, name, othersMayTurn(folderPath, 0));
}

QString removeCommand(const QString& folderPath, const FileIdentity& folder, const QString& name, bool turnable)
{
    const QString path = (folderPath == QLatin1String("/") ? QString() : folderPath) + QLatin1Char('/') + name;
    if (!turnable)
        return QStringLiteral("rm ") + shellQuoted(QDir::toNativeSeparators(path));
    return inFolderAsJudged(QDir::toNativeSeparators(folderPath), folder.device, folder.inode,
                            {QStringLiteral("rm ") + shellQuoted(name)});
}

}  // namespace files
