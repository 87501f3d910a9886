// A file written new in a folder and put under its name once it is
// complete (NewFile, writeFileIn).

#include "NewFile.h"

#include "FilesInternal.h"
#include "HeldFolder.h"
#include "SelfDescriptors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

using detail::writeAll;
using sys::error;
using sys::native;
using sys::throwErrno;
using vberr::FileAlreadyExists;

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

QString NewFile::descriptorName() const { return QString::fromLatin1(selfdescriptors::nameOf(m_fd)); }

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
