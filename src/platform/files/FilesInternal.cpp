// What the files of this room share (FilesInternal.h): the system's calls as
// they make them (a path as the system takes it, a plain file told from what
// else a name can lead to, which file a look found, a descriptor closed when
// it goes), the system's failures as the program's errors (their words lie
// in FileErrors.cpp), the checks of a path, and the reading and writing in
// pieces that every copy and hash goes through.

#include "FilesInternal.h"

#include "EventPump.h"
#include "ProgramSettings.h"
#include "Sha256.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace files::sys {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

void requirePlainFile(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throwErrno(errno, path, false);
    if (!S_ISREG(st.st_mode))
        throw notAPlainFile(path);
}

FileIdentity identityIn(const struct stat& st) { return {true, st.st_dev, st.st_ino}; }

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RuntimeError error(long number) { return RuntimeError(number, RuntimeError::standardText(number)); }

void throwErrno(int err, const QString& path, bool writing)
{
    switch (err) {
    case ENOENT: throw error(vberr::PathNotFound);
    case EEXIST: throw error(vberr::FileAlreadyExists);
    // A file larger than the account may write counts as a full disk: it
    // is one for the user.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: throw FileError(Cause::NoRoom, path, writing);
    case EACCES:
    case EPERM: throw FileError(Cause::NoPermission, path, writing);
    case EROFS: throw FileError(Cause::ReadOnlyDisk, path, writing);
    default: throw FileError(Cause::Other, path, writing, qt_error_string(err));
    }
}

FileError notAPlainFile(const QString& path)
{
    return FileError(Cause::Other, path, false,
                     inProgramLanguage(QStringLiteral("keine gewöhnliche Datei"), QStringLiteral("not a plain file")));
}

}  // namespace files::sys

namespace files::detail {

using sys::error;
using sys::identityIn;
using sys::throwErrno;

namespace {

// The pieces in which files are copied and hashed: large enough that the
// system calls cost nothing beside the disk, small enough that the window
// is never kept waiting for one.
constexpr qint64 PieceBytes = 1 << 20;

}  // namespace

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

QDateTime modifiedIn(const struct stat& st)
{
    // In whole milliseconds, as QFileInfo reads a file's time: such times
    // are compared with what QFileInfo finds.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

FoundFile foundIn(const struct stat& st)
{
    return FoundFile{identityIn(st), st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), QByteArray()};
}

qint64 readPieces(int fd, const QString& path, Sha256* hash, const std::function<void(const char*, qint64)>& each)
{
    QByteArray buffer(PieceBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), size_t(buffer.size()), off_t(total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwErrno(errno, path, false);
        if (n == 0)
            return total;
        if (hash)
            hash->add(buffer.constData(), n);
        if (each)
            each(buffer.constData(), n);
        total += n;
        events::yieldWhenDue();
    }
}

bool writeAll(int fd, const char* data, qint64 bytes)
{
    while (bytes > 0) {
        const ssize_t n = ::write(fd, data, size_t(bytes));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        bytes -= n;
    }
    return true;
}

qint64 copyPieces(int fd, const QString& path, int target, const QString& targetName, Sha256* hash)
{
    return readPieces(fd, path, hash, [&](const char* data, qint64 bytes) {
        if (!writeAll(target, data, bytes))
            throwErrno(errno, targetName, true);
    });
}

}  // namespace files::detail
