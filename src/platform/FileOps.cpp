#include "FileOps.h"

#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr long FileAlreadyExists = 58;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccessError = 75;

RuntimeError error(long number)
{
    switch (number) {
    case FileAlreadyExists: return RuntimeError(number, QStringLiteral("File already exists"));
    case PermissionDenied: return RuntimeError(number, QStringLiteral("Permission denied"));
    case PathFileAccessError: return RuntimeError(number, QStringLiteral("Path/File access error"));
    default: return RuntimeError(number, RuntimeError::standardText(number));
    }
}

// The run-time error for a failed system call.
RuntimeError fromErrno(int err)
{
    switch (err) {
    case ENOENT: return error(vberr::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS: return error(PermissionDenied);
    case EEXIST: return error(FileAlreadyExists);
    default: return error(PathFileAccessError);
    }
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

void requireFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw error(vberr::FileNotFound);
}

void requireFolderOf(const QString& path)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw error(vberr::PathNotFound);
}

QString temporaryCopyOf(const QString& target) { return target + QStringLiteral(".copy~"); }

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

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString parentFolder(const QString& path)
{
    QString p = QDir::cleanPath(path);
    if (p == QLatin1String("/") || p.isEmpty())
        return QString();
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString linkTarget(const QString& path)
{
    // Linux itself gives up after 40 links.
    QString named = path;
    for (int links = 0; QFileInfo(named).isSymLink(); ++links) {
        if (links == 40)
            throw error(PathFileAccessError);
        named = QFileInfo(named).symLinkTarget();
    }
    return named;
}

void copyFile(const QString& source, const QString& targetPath, bool overwrite,
              const std::function<void(const QString& written)>& beforeReplace)
{
    requireFile(source);
    // A rename over a link would put a plain file in the link's place and
    // leave the file it names as it was.
    const QString target = linkTarget(targetPath);
    requireFolderOf(target);
    if (QFileInfo(target).isDir())
        throw error(PermissionDenied);
    if (!overwrite && QFileInfo::exists(target))
        throw error(FileAlreadyExists);
    // A read-only target is not overwritten, whatever the rights of the
    // account (root may write anything).
    if (QFileInfo::exists(target) && !(QFileInfo(target).permissions() & QFileDevice::WriteOwner))
        throw error(PermissionDenied);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw error(PermissionDenied);
    const QString temp = temporaryCopyOf(target);
    // The copy is locked while it is written: the next start of a program
    // removes a copy that nobody holds (its writer was killed) and leaves
    // this one alone; a second copy to the same target at the same time
    // fails instead of writing into it.
    QFile out(temp);
    if (!out.open(QIODevice::ReadWrite))
        throw error(PermissionDenied);
    if (::flock(out.handle(), LOCK_EX | LOCK_NB) != 0) {
        out.close();
        throw error(PermissionDenied);
    }
    auto discard = [&] {
        out.close();
        QFile::remove(temp);
    };
    if (!out.resize(0)) {
        discard();
        throw error(PathFileAccessError);
    }
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
            discard();
            throw error(PathFileAccessError);
        }
        if (n == 0)
            break;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        discard();
        throw error(PathFileAccessError);
    }
    if (beforeReplace) {
        try {
            beforeReplace(temp);
        } catch (...) {
            discard();
            throw;
        }
    }
    if (::rename(native(temp).constData(), native(target).constData()) != 0) {
        const int err = errno;
        discard();
        throw fromErrno(err);
    }
    out.close();
    syncFolderOf(target);
}

void removeStaleCopy(const QString& target)
{
    QString temp;
    try {
        temp = temporaryCopyOf(linkTarget(target));
    } catch (const RuntimeError&) {
        return;  // links in a circle: no copy can have been written there
    }
    if (!QFileInfo(temp).isFile())
        return;
    const int fd = ::open(native(temp).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    // Its writer holds the lock while it lives.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(native(temp).constData());
    ::close(fd);
}

void replaceFile(const QString& source, const QString& target)
{
    requireFile(source);
    requireFolderOf(target);
    if (::rename(native(source).constData(), native(target).constData()) != 0)
        throw fromErrno(errno);
    syncFolderOf(target);
}

void moveFile(const QString& source, const QString& target)
{
    requireFile(source);
    requireFolderOf(target);
    if (QFileInfo::exists(target))
        throw error(FileAlreadyExists);
    if (::rename(native(source).constData(), native(target).constData()) == 0) {
        syncFolderOf(target);
        return;
    }
    if (errno != EXDEV)
        throw fromErrno(errno);
    copyFile(source, target, false);
    deleteFile(source, true);
}

void deleteFile(const QString& path, bool force)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw error(vberr::FileNotFound);
    // The owner's write bit is the read-only attribute here.
    if (!force && !(info.permissions() & QFileDevice::WriteOwner))
        throw error(PermissionDenied);
    if (::unlink(native(path).constData()) != 0)
        throw fromErrno(errno);
}

qint64 fileSize(const QString& path)
{
    requireFile(path);
    return QFileInfo(path).size();
}

void createFolders(const QString& path)
{
    if (path.isEmpty())
        throw error(vberr::PathNotFound);
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (info.exists())
        throw error(FileAlreadyExists);
    if (!QDir().mkpath(path))
        throw error(PathFileAccessError);
}

}  // namespace files
