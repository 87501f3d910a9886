/*
 * Holds a folder open by descriptor, so that names in it are looked at and opened in that very
 * folder, wherever its path leads later. Each HeldFolder owns two descriptors of the folder: an
 * O_PATH one for lookups and a read-only one for fsync. The destructor closes both, and a move
 * hands them over rather than sharing them. under() reaches a folder whose last path step may be a
 * link, which is followed only when the caller's rule accepts its owner.
 */
#include "HeldFolder.h"

#include "FileSystemCalls.h"
#include "ProgramSettings.h"

#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

using sys::Descriptor;
using sys::error;
using sys::identityIn;
using sys::native;
using sys::throwErrno;

HeldFolder::HeldFolder(const QString& path) : m_path(path)
{
    // O_PATH names the folder without needing read permission on it. ENOENT becomes PathNotFound,
    // and any other errno becomes a file error for the path.
    m_fd = ::open(native(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            throw error(vberr::PathNotFound);
        throwErrno(errno, path, false);
    }
    // An O_PATH descriptor cannot be fsynced, so the same folder is opened again for reading. When
    // that fails, m_readable stays negative and sync() does nothing.
    m_readable = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_readable >= 0)
        ::close(m_readable);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_readable(std::exchange(other.m_readable, -1))
{
}

// The descriptors held so far are closed before the other's are taken. The other is left with -1,
// so its destructor closes nothing.
HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_readable >= 0)
            ::close(m_readable);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_readable = std::exchange(other.m_readable, -1);
    }
    return *this;
}

FileIdentity HeldFolder::identityOf(const QByteArray& name) const
{
    struct stat st {};
    // The name itself is looked at, without following a link. A folder not held, or a name under
    // which nothing lies, gives an empty identity.
    if (m_fd < 0 || ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return identityIn(st);
}

bool HeldFolder::names(const QByteArray& name, int fd) const
{
    struct stat opened {};
    // True only when fd is the very file that lies under name now, not something put in its place
    // since.
    return ::fstat(fd, &opened) == 0 && identityOf(name) == identityIn(opened);
}

void HeldFolder::sync() const
{
    if (m_readable >= 0)
        ::fsync(m_readable);
}

HeldFolder HeldFolder::duplicate() const
{
    HeldFolder again;
    again.m_path = m_path;
    // Each copy gets its own descriptor numbers, so each closes only its own. A failed copy of the
    // readable descriptor is left at -1 without an error.
    if (m_fd >= 0 && (again.m_fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0)) < 0)
        throwErrno(errno, m_path, false);
    if (m_readable >= 0)
        again.m_readable = ::fcntl(m_readable, F_DUPFD_CLOEXEC, 0);
    return again;
}

HeldFolder HeldFolder::under(const QString& path, const std::function<bool(uid_t owner)>& linkAccepted)
{
    const HeldFolder above(QFileInfo(path).absolutePath());
    // What lies under the name, itself (a link not followed): its kind and
    // its owner are those of the very thing held from now on.
    Descriptor entry(
        ::openat(above.m_fd, native(QFileInfo(path).fileName()).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.isOpen()) {
        if (errno == ENOENT)
            throw error(vberr::PathNotFound);
        throwErrno(errno, path, false);
    }
    struct stat st {};
    if (::fstat(entry.get(), &st) != 0)
        throwErrno(errno, path, false);
    const auto noFolder = [&] {
        return FileError(Cause::Other, path, false,
                         inProgramLanguage(QStringLiteral("kein Ordner"), QStringLiteral("not a folder")));
    };
    HeldFolder held;
    held.m_path = path;
    if (S_ISDIR(st.st_mode)) {
        held.m_fd = entry.release();
    } else if (S_ISLNK(st.st_mode)) {
        // An owner that the caller's rule refuses gives an empty HeldFolder, not an error.
        if (!linkAccepted(st.st_uid))
            return HeldFolder();
        QByteArray text(PATH_MAX, Qt::Uninitialized);
        // An empty name with the link's own O_PATH descriptor reads the text of that link.
        const ssize_t n = ::readlinkat(entry.get(), "", text.data(), size_t(text.size()));
        if (n < 0)
            throwErrno(errno, path, false);
        text.truncate(int(n));
        // A relative link leads on from the folder it lies in.
        held.m_fd = ::openat(above.m_fd, text.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (held.m_fd < 0) {
            if (errno == ENOENT)
                throw error(vberr::PathNotFound);
            if (errno == ENOTDIR)
                throw noFolder();
            throwErrno(errno, path, false);
        }
    } else {
        throw noFolder();
    }
    held.m_readable = ::openat(held.m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return held;
}

// Takes the descriptor over: this HeldFolder closes it.
HeldFolder HeldFolder::adopt(int descriptor, const QString& path)
{
    HeldFolder held;
    held.m_path = path;
    held.m_fd = descriptor;
    held.m_readable = ::openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return held;
}

FileIdentity HeldFolder::identity() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return {};
    return identityIn(st);
}

}  // namespace files
