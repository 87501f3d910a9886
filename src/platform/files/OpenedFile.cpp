// Files opened: a file read through the descriptor it was opened as
// (OpenedFile), and the plain files hashed or copied by name (sha256Of,
// copyPlainFileInto).

#include "OpenedFile.h"

#include "FilesInternal.h"
#include "HeldFolder.h"
#include "Paths.h"

#include "Sha256.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using files::detail::readPieces;
using files::sys::Descriptor;
using files::sys::native;
using files::sys::requirePlainFile;
using files::sys::throwErrno;

// Adds a plain file's content to hash; returns its bytes.
qint64 hashPlainFile(const QString& path, Sha256& hash)
{
    // O_NONBLOCK keeps a FIFO under the name from holding the open up until a writer comes, so
    // requirePlainFile gets to refuse it; a link under the name is followed here.
    const Descriptor in(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen())
        throwErrno(errno, path, false);
    requirePlainFile(in.get(), path);
    // readPieces adds the bytes to the caller's hash and returns how many there were, which
    // sha256Of sums.
    return readPieces(in.get(), path, &hash);
}

}  // namespace

namespace files {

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
        // A missing file is no error: m_descriptor stays -1, isOpen() is false, and the methods
        // that need the content throw FileNotFound.
        if (errno == ENOENT)
            return;
        throwErrno(errno, path, false);
    }
    requirePlainFile(in.get(), path);
    // The object now owns the descriptor, and the destructor closes it.
    m_descriptor = in.release();
}

OpenedFile::~OpenedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_folder >= 0)
        ::close(m_folder);
}

// The moved-from object keeps -1 in both descriptors, so only one destructor ever closes each.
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
    // A file opened by path has no held folder (m_folder is -1). For example, if linkTarget gives
    // "c/d.jpg" and ending is ".xmp", the folder "c" is held and "d.jpg.xmp" is opened in it.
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
    // The name in the held folder, not followed, must still be the very file read through
    // m_descriptor. If another file was put there meanwhile, the method throws TargetTurned rather
    // than pair a sibling with the wrong file.
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(m_descriptor, &held) != 0 ||
        identityIn(named) != identityIn(held))
        throw FileError(Cause::TargetTurned, m_path, false);
    // With O_NOFOLLOW, a link under the sibling's name fails with ELOOP, and that is refused as
    // not a plain file instead of followed.
    Descriptor beside(
        ::openat(folder, (name + native(ending)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!beside.isOpen()) {
        // A missing sibling returns an unopened OpenedFile named besideName, which callers can
        // test with isOpen().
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
    // The copy reads the descriptor held, so it copies the file that was opened, whatever lies
    // under m_path now; it returns the bytes copied.
    return copyPieces(m_descriptor, m_path, target, targetName);
}

FileIdentity OpenedFile::identity() const
{
    struct stat st {};
    // An unopened file, or a failed fstat, gives a default FileIdentity.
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
    // 0 both for a missing file and for an empty one.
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
    // followedBy's bytes go into the same digest after this file's, and the total counts both; a
    // followedBy that is not open adds nothing.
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
    // The paths are hashed in order into one digest, as if they were one file. The first path that
    // cannot be opened, or is not a plain file, throws and leaves *size unset.
    for (const QString& path : paths)
        total += hashPlainFile(path, hash);
    if (size)
        *size = total;
    return hash.result();
}

qint64 copyPlainFileInto(const QString& source, int target, const QString& targetName)
{
    // Unlike hashPlainFile, O_NOFOLLOW makes a link as the source's last part fail with ELOOP, and
    // it is refused as not a plain file.
    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen()) {
        if (errno == ELOOP)
            throw notAPlainFile(source);
        throwErrno(errno, source, false);
    }
    requirePlainFile(in.get(), source);
    return copyPieces(in.get(), source, target, targetName);
}

}  // namespace files
