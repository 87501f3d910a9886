// Files opened and files made new: a file read through the descriptor it
// was opened as (OpenedFile), the plain files hashed or copied by name
// (sha256Of, copyPlainFileInto), and a file written new in a folder and
// put under its name once it is complete (NewFile, writeFileIn); and the
// reading and writing in pieces that every copy goes through.

#include "FileOps.h"

#include "FileOpsInternal.h"
#include "FileSystemCalls.h"
#include "HeldFolder.h"

#include "EventPump.h"
#include "Sha256.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using files::sys::Descriptor;
using files::sys::native;
using files::sys::requirePlainFile;
using files::sys::throwErrno;

// The pieces in which files are copied and hashed: large enough that the
// system calls cost nothing beside the disk, small enough that the window
// is never kept waiting for one.
constexpr qint64 PieceBytes = 1 << 20;

// Reads a file to its end in pieces from its start, each added to hash and
// handed to each (when given), with pending events let in between; returns
// the bytes read. A failure to read throws as one of path.
qint64 readPieces(int fd, const QString& path, Sha256* hash,
                  const std::function<void(const char*, qint64)>& each = {})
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

// Adds a plain file's content to hash; returns its bytes.
qint64 hashPlainFile(const QString& path, Sha256& hash)
{
    const Descriptor in(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen())
        throwErrno(errno, path, false);
    requirePlainFile(in.get(), path);
    return readPieces(in.get(), path, &hash);
}

// Writes all of it; false with errno on failure.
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

}  // namespace

namespace files::detail {

using sys::identityIn;

QDateTime modifiedIn(const struct stat& st)
{
    // In whole milliseconds, as QFileInfo reads a file's time: such times
    // are compared with what QFileInfo finds.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

qint64 copyPieces(int fd, const QString& path, int target, const QString& targetName, Sha256* hash)
{
    return readPieces(fd, path, hash, [&](const char* data, qint64 bytes) {
        if (!writeAll(target, data, bytes))
            throwErrno(errno, targetName, true);
    });
}

files::FoundFile foundIn(const struct stat& st)
{
    return files::FoundFile{identityIn(st), st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), QByteArray()};
}

}  // namespace files::detail

namespace files {

using detail::FileAlreadyExists;
using detail::copyPieces;
using detail::foundIn;
using detail::modifiedIn;
using sys::Descriptor;
using sys::error;
using sys::identityIn;
using sys::native;
using sys::notAPlainFile;
using sys::requirePlainFile;
using sys::throwErrno;

OpenedFile::OpenedFile(const QString& path) : m_path(path)
{
    Descriptor in(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen()) {
        if (errno == ENOENT)
            return;
        throwErrno(errno, path, false);
    }
    requirePlainFile(in.get(), path);
    m_descriptor = in.release();
}

OpenedFile::~OpenedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_folder >= 0)
        ::close(m_folder);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_descriptor(std::exchange(other.m_descriptor, -1)),
      m_folder(std::exchange(other.m_folder, -1)),
      m_folderPath(std::move(other.m_folderPath)),
      m_nameInFolder(std::move(other.m_nameInFolder))
{
}

OpenedFile OpenedFile::besideIt(const QString& ending) const
{
    if (m_descriptor < 0)
        throw error(vberr::FileNotFound);
    // The file's folder held open and its name there: what is compared and
    // what is opened lie in one folder, whatever a path through it leads to
    // meanwhile. A file opened through a held name is looked for in the
    // folder held since then; any other through its name, its links
    // followed, now.
    std::optional<HeldFolder> opened;
    int folder = m_folder;
    QByteArray name = m_nameInFolder;
    QString besideName;
    if (folder < 0) {
        const QString named = linkTarget(m_path);
        opened.emplace(QFileInfo(named).absolutePath());
        folder = opened->descriptor();
        name = native(QFileInfo(named).fileName());
        besideName = named + ending;
    } else {
        besideName = m_folderPath + QLatin1Char('/') + QFile::decodeName(name) + ending;
    }
    struct stat named {};
    struct stat held {};
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(m_descriptor, &held) != 0 ||
        identityIn(named) != identityIn(held))
        throw FileError(Cause::TargetTurned, m_path, false);
    Descriptor beside(
        ::openat(folder, (name + native(ending)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!beside.isOpen()) {
        if (errno == ENOENT)
            return OpenedFile(besideName, -1);
        if (errno == ELOOP)
            throw notAPlainFile(besideName);
        throwErrno(errno, besideName, false);
    }
    requirePlainFile(beside.get(), besideName);
    return OpenedFile(besideName, beside.release());
}

qint64 OpenedFile::copyInto(int target, const QString& targetName) const
{
    if (m_descriptor < 0)
        throw error(vberr::FileNotFound);
    return copyPieces(m_descriptor, m_path, target, targetName);
}

FileIdentity OpenedFile::identity() const
{
    struct stat st {};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &st) != 0)
        return {};
    return identityIn(st);
}

FoundFile OpenedFile::found() const
{
    struct stat st {};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &st) != 0)
        return {};
    FoundFile found = foundIn(st);
    found.accessList = rights::accessListOf(m_descriptor, m_path);
    return found;
}

qint64 OpenedFile::size() const
{
    struct stat st {};
    return m_descriptor >= 0 && ::fstat(m_descriptor, &st) == 0 ? qint64(st.st_size) : 0;
}

QDateTime OpenedFile::modified() const
{
    struct stat st {};
    return m_descriptor >= 0 && ::fstat(m_descriptor, &st) == 0 ? modifiedIn(st) : QDateTime();
}

QByteArray OpenedFile::sha256(const OpenedFile* followedBy, qint64* size) const
{
    if (m_descriptor < 0)
        throw error(vberr::FileNotFound);
    Sha256 hash;
    qint64 total = readPieces(m_descriptor, m_path, &hash);
    if (followedBy && followedBy->isOpen())
        total += readPieces(followedBy->m_descriptor, followedBy->m_path, &hash);
    if (size)
        *size = total;
    return hash.result();
}

QByteArray sha256Of(const QStringList& paths, qint64* size)
{
    Sha256 hash;
    qint64 total = 0;
    for (const QString& path : paths)
        total += hashPlainFile(path, hash);
    if (size)
        *size = total;
    return hash.result();
}

qint64 copyPlainFileInto(const QString& source, int target, const QString& targetName)
{
    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen()) {
        if (errno == ELOOP)
            throw notAPlainFile(source);
        throwErrno(errno, source, false);
    }
    requirePlainFile(in.get(), source);
    return copyPieces(in.get(), source, target, targetName);
}

NewFile::NewFile(const QString& path, bool replace)
    : m_path(path),
      m_replace(replace),
      m_folder(std::make_unique<HeldFolder>(QFileInfo(path).absolutePath())),
      m_name(native(QFileInfo(path).fileName()))
{
    make();
}

NewFile::NewFile(const HeldFolder& folder, const QString& path, bool replace)
    : m_path(path), m_replace(replace), m_folder(std::make_unique<HeldFolder>(folder.duplicate())), m_name(native(QFileInfo(path).fileName()))
{
    make();
}

void NewFile::make()
{
    struct stat st {};
    if (::fstatat(m_folder->descriptor(), m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            throw FileError(Cause::FolderInTheWay, m_path, true);
        if (!m_replace)
            throw error(FileAlreadyExists);
    }
    // A name of its own that nobody can know beforehand: whatever somebody
    // put in the folder is never opened, only passed by.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_tempName = "." + m_name + "." + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + "~";
        m_fd = ::openat(m_folder->descriptor(), m_tempName.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 20)) {
            const int err = errno;
            // Every member of a project makes files in its JPG folder: a
            // folder whose bits keep this account out is named with its
            // owner and mode and what lets the account in.
            if (err == EACCES || err == EPERM) {
                const QString why = m_folder->whyItsModeRefuses();
                if (!why.isEmpty())
                    throw FileError(Cause::FolderRefuses, m_folder->path(), true, why);
            }
            throwErrno(err, m_folder->path(), true);
        }
    }
}

NewFile::~NewFile() { discard(); }

QString NewFile::descriptorName() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

void NewFile::discard()
{
    if (m_fd < 0)
        return;
    // Only the file made here goes, never what somebody put under its name.
    if (m_folder->names(m_tempName, m_fd))
        ::unlinkat(m_folder->descriptor(), m_tempName.constData(), 0);
    ::close(std::exchange(m_fd, -1));
}

void NewFile::commit()
{
    if (m_fd < 0)
        throw error(vberr::FileNotFound);
    if (::fsync(m_fd) != 0)
        throwErrno(errno, m_path, true);
    if (!m_folder->names(m_tempName, m_fd))
        throw FileError(Cause::Replaced, m_folder->path() + QLatin1Char('/') + QFile::decodeName(m_tempName), true);
    const int folder = m_folder->descriptor();
    int done = m_replace ? ::renameat(folder, m_tempName.constData(), folder, m_name.constData())
                         : ::renameat2(folder, m_tempName.constData(), folder, m_name.constData(), RENAME_NOREPLACE);
    if (done != 0 && !m_replace && errno == EINVAL) {
        // A file system without the exclusive rename: a second name made
        // exclusively does the same.
        done = ::linkat(folder, m_tempName.constData(), folder, m_name.constData(), 0);
        if (done == 0)
            ::unlinkat(folder, m_tempName.constData(), 0);
    }
    if (done != 0) {
        const int err = errno;
        if (err == EISDIR)
            throw FileError(Cause::FolderInTheWay, m_path, true);
        if (err == EEXIST)
            throw error(FileAlreadyExists);
        throwRenameRefused(err, *m_folder, m_name);
    }
    m_folder->sync();
    ::close(std::exchange(m_fd, -1));
}

void NewFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw error(vberr::FileNotFound);
    if (!writeAll(m_fd, bytes.constData(), bytes.size()))
        throwErrno(errno, m_path, true);
}

void writeFileIn(const QString& path, bool replace, const QByteArray& content)
{
    NewFile file(path, replace);
    file.write(content);
    file.commit();
}

}  // namespace files
