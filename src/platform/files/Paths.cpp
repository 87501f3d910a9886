// What lies at a path, and the plain operations on a file or folder by its
// name: whether it is there, its folder, where its links lead, what lies
// there in words, its size and permissions, folders made, and a file
// replaced, moved or deleted.

#include "Paths.h"

#include "Accounts.h"
#include "CopyFile.h"
#include "FilesInternal.h"

#include "ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using files::sys::native;

// Opens the folder that holds path and fsyncs it, so that a rename or a new entry there reaches
// the disk. A folder that cannot be opened is passed over in silence, because the operation it
// follows has already succeeded.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace files {

using vberr::FileAlreadyExists;
using vberr::PathFileAccessError;
using detail::requireFile;
using detail::requireFolderOf;
using sys::error;
using sys::native;
using sys::throwErrno;

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString parentFolder(const QString& path)
{
    // cleanPath first turns "/a/b/", "/a//b" and "/a/./b" alike into "/a/b", so the last slash is
    // the one before the last part.
    QString p = QDir::cleanPath(path);
    if (p == QLatin1String("/") || p.isEmpty())
        return QString();
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // A slash at index 0 means the parent is the root: "/a" gives "/". "/a/b" gives "/a", and
    // "a/b" gives "a". A relative name without a slash, such as "a", has already returned "".
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString linkTarget(const QString& path)
{
    // Linux itself gives up after 40 links.
    QString named = path;
    // QFileInfo::symLinkTarget gives an absolute path, so each step starts again from a full name.
    // Only the last part is tested for being a link; links in folders on the way are left to the
    // system.
    for (int links = 0; QFileInfo(named).isSymLink(); ++links) {
        // links counts the links already followed, so a chain of 40 links still resolves and a
        // 41st throws, as does a circle.
        if (links == 40)
            throw error(PathFileAccessError);
        named = QFileInfo(named).symLinkTarget();
    }
    return named;
}

qint64 fileSize(const QString& path)
{
    requireFile(path);
    return QFileInfo(path).size();
}

void createFolders(const QString& path)
{
    // An empty path would otherwise recurse with no parent to stop at.
    if (path.isEmpty())
        throw error(vberr::PathNotFound);
    const QFileInfo info(path);
    if (info.isDir())
        return;
    // Something other than a folder, such as a file or a link that leads to no folder, stands in
    // the way.
    if (info.exists())
        throw error(FileAlreadyExists);
    const QString parent = parentFolder(path);
    // The recursion climbs to the first folder that exists, and the mkdirs then run downward as it
    // unwinds. For "/a/b/c" with only "/a" there, "/a/b" is made before "/a/b/c".
    if (!parent.isEmpty() && !QFileInfo(parent).isDir())
        createFolders(parent);
    // Mode 0777 leaves the final bits to the umask. EEXIST is passed over because another program
    // may have made the folder since the check. Errors name the parent, in which the entry was to
    // be made.
    if (::mkdir(native(path).constData(), 0777) != 0 && errno != EEXIST)
        throwErrno(errno, parent, true);
}

void createFolder(const QString& path, mode_t permissions)
{
    if (QFileInfo(path).isDir())
        return;
    if (QFileInfo::exists(path))
        throw error(FileAlreadyExists);
    requireFolderOf(path);
    // Made private first, then opened as asked: the umask would take bits
    // away, and nobody may slip in between.
    if (::mkdir(native(path).constData(), 0700) != 0) {
        if (errno == EEXIST && QFileInfo(path).isDir())
            return;  // made by another program at the same moment
        throwErrno(errno, parentFolder(path), true);
    }
    // chmod sets exactly the bits asked for, setgid and sticky among them, without the umask
    // taking any away.
    if (::chmod(native(path).constData(), permissions) != 0)
        throwErrno(errno, path, true);
}

void requireWritable(const QString& path)
{
    struct stat st {};
    // stat follows links, so what is judged is the file or folder the path finally reaches.
    if (::stat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, true);
    // Only a regular file counts as read-only by its owner write bit. This check comes before
    // faccessat, which answers yes for root, so even root gets ReadOnlyFile.
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        throw FileError(Cause::ReadOnlyFile, path, true);
    // AT_EACCESS makes the check use the effective user and group, the ones the process writes
    // with.
    if (::faccessat(AT_FDCWD, native(path).constData(), W_OK, AT_EACCESS) == 0)
        return;
    const int err = errno;
    // The owner is named for a file only. Any other error, such as a read-only file system, goes
    // to throwErrno.
    if (err == EACCES || err == EPERM)
        throw FileError(Cause::NoPermission, path, true, S_ISREG(st.st_mode) ? accountName(st.st_uid) : QString());
    throwErrno(err, path, true);
}

bool entryExists(const QString& path)
{
    struct stat st {};
    // lstat does not follow a link, so a link that leads nowhere still counts as there.
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0;
}

bool isLink(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isPlainFile(const QString& path)
{
    struct stat st {};
    // st_nlink == 1 rules out a file that also has a hard link under another name.
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_nlink == 1;
}

QString whatLiesAt(const QString& path)
{
    struct stat st {};
    // lstat describes the entry itself, so a link is reported as a link rather than as what it
    // leads to.
    if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return QString();
    if (S_ISLNK(st.st_mode)) {
        const QString target = QDir::toNativeSeparators(QFileInfo(path).symLinkTarget());
        struct stat reached {};
        // stat follows the whole chain. Its failure means the way ends at nothing, or goes round
        // in a circle.
        if (::stat(native(path).constData(), &reached) != 0) {
            return inProgramLanguage(QStringLiteral("eine Verknüpfung auf %1, die ins Leere führt"),
                                     QStringLiteral("a link to %1, which leads nowhere"))
                .arg(target);
        }
        if (S_ISDIR(reached.st_mode)) {
            return inProgramLanguage(QStringLiteral("eine Verknüpfung auf den Ordner %1"),
                                     QStringLiteral("a link to the folder %1"))
                .arg(target);
        }
        QString text =
            inProgramLanguage(QStringLiteral("eine Verknüpfung auf %1"), QStringLiteral("a link to %1")).arg(target);
        // A link to a link: where the way ends, too (a "current" link
        // re-pointed further on is seen only there).
        try {
            // For /d/current leading to /d/v2, which leads to /d/v3, target is /d/v2 and end is
            // /d/v3. That gives "a link to /d/v2, which leads on to /d/v3". A single link gives
            // end == target, and nothing is added.
            const QString end = QDir::toNativeSeparators(linkTarget(path));
            if (end != target) {
                text += inProgramLanguage(QStringLiteral(", die weiter zu %1 führt"), QStringLiteral(", which leads on to %1"))
                            .arg(end);
            }
        } catch (const RuntimeError&) {
            // Links in a circle: the first step says enough.
        }
        return text;
    }
    if (S_ISDIR(st.st_mode))
        return inProgramLanguage(QStringLiteral("ein Ordner"), QStringLiteral("a folder"));
    // This is tested before the plain-file case, so a file with several names is never called just
    // "a file".
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
        return inProgramLanguage(QStringLiteral("ein weiterer Name einer Datei, die auch unter einem anderen Namen "
                                                "liegt"),
                                 QStringLiteral("a second name of a file that also lies under another name"));
    }
    if (S_ISREG(st.st_mode))
        return inProgramLanguage(QStringLiteral("eine Datei"), QStringLiteral("a file"));
    if (S_ISFIFO(st.st_mode))
        return inProgramLanguage(QStringLiteral("eine benannte Pipe"), QStringLiteral("a named pipe"));
    if (S_ISSOCK(st.st_mode))
        return inProgramLanguage(QStringLiteral("ein Socket"), QStringLiteral("a socket"));
    // What is left after links, folders, regular files, pipes and sockets: character and block
    // devices.
    return inProgramLanguage(QStringLiteral("eine Gerätedatei"), QStringLiteral("a device file"));
}

QString whatLiesAtAndWhose(const QString& path)
{
    const QString what = whatLiesAt(path);
    struct stat st {};
    // lstat again, so the owner named is the link's own rather than its target's. If the entry
    // vanishes after whatLiesAt, the result is "".
    if (what.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return QString();
    return inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt %2, und es gehört dem Konto %3."),
                             QStringLiteral("In the place of %1 lies %2, and it belongs to the account %3."))
        .arg(QDir::toNativeSeparators(path), what, accountName(st.st_uid));
}

mode_t permissionsOf(const QString& path)
{
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, false);
    // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file-type
    // bits.
    return st.st_mode & 07777;
}

void setPermissions(const QString& path, mode_t permissions)
{
    if (::chmod(native(path).constData(), permissions) != 0)
        throwErrno(errno, path, true);
}

void replaceFile(const QString& source, const QString& target)
{
    requireFile(source);
    requireFolderOf(target);
    // rename puts source in target's place in one step, replacing any target. It fails across file
    // systems (EXDEV).
    if (::rename(native(source).constData(), native(target).constData()) != 0)
        throwErrno(errno, QFileInfo(target).absolutePath(), true);
    syncFolderOf(target);
}

void moveFile(const QString& source, const QString& target)
{
    requireFile(source);
    requireFolderOf(target);
    // The existence check is needed because rename would replace an existing target without a
    // word.
    if (QFileInfo::exists(target))
        throw error(FileAlreadyExists);
    if (::rename(native(source).constData(), native(target).constData()) == 0) {
        syncFolderOf(target);
        return;
    }
    if (errno != EXDEV)
        throwErrno(errno, QFileInfo(target).absolutePath(), true);
    // When rename fails with EXDEV, the file is copied and the source is then deleted with force,
    // so a read-only source is removed as well.
    copyFile(source, target, false);
    deleteFile(source, true);
}

void deleteFile(const QString& path, bool force)
{
    const QFileInfo info(path);
    // QFileInfo follows links, so a link to a file passes this check and its target's write bit is
    // the one judged. unlink then removes the link itself, not the file it leads to.
    if (!info.isFile())
        throw error(vberr::FileNotFound);
    // The owner's write bit is the read-only attribute here.
    if (!force && !(info.permissions() & QFileDevice::WriteOwner))
        throw FileError(Cause::ReadOnlyFile, path, true);
    if (::unlink(native(path).constData()) != 0)
        throwErrno(errno, info.absolutePath(), true);
}

}  // namespace files
