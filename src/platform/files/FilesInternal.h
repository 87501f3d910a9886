#pragma once

// What the files of this room share among themselves and nobody else: the
// failures of the system's calls as the program's errors, a descriptor
// closed when it goes, the checks of a path that many operations begin
// with, and the reading and copying of a file in pieces that every copy and
// hash goes through. Callers outside the room use the concern's own header
// (FileErrors.h, Paths.h, OpenedFile.h, CopyFile.h, ...).

#include "FileErrors.h"
#include "FileIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <utility>

class Sha256;

namespace files::sys {

// The run-time's error of that number, with its usual text (58, 70, 75,
// and the standard ones).
RuntimeError error(long number);

// Throws the failure of a system call on path: a file that is not there
// keeps its short standard error, the system's own refusals name the path
// and the cause.
[[noreturn]] void throwErrno(int err, const QString& path, bool writing);

QByteArray native(const QString& path);

// A name in a folder where others may write can be turned into a pipe or a
// device, whose reading would keep the program waiting, or worse.
FileError notAPlainFile(const QString& path);
void requirePlainFile(int fd, const QString& path);

FileIdentity identityIn(const struct stat& st);

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Hands the descriptor over: it is no longer closed here.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

}  // namespace files::sys

namespace files::detail {

// Error 53 when no file lies at path (its links followed).
void requireFile(const QString& path);
// Error 76 when the folder that is to hold path is not there.
void requireFolderOf(const QString& path);

QDateTime modifiedIn(const struct stat& st);

// A file as the look that gave st found it (no access control list).
FoundFile foundIn(const struct stat& st);

// Reads the file held by fd to its end in pieces from its start, each added
// to hash and handed to each (when given), with pending events let in
// between; returns the bytes read. A failure to read throws as one of path.
qint64 readPieces(int fd, const QString& path, Sha256* hash,
                  const std::function<void(const char*, qint64)>& each = {});

// Writes all of it; false with errno on failure.
bool writeAll(int fd, const char* data, qint64 bytes);

// Copies the file held by fd (path names it in messages) from its start
// into target from target's current position (targetName names it), in
// pieces added to hash (when given), with pending events let in between;
// returns the bytes copied.
qint64 copyPieces(int fd, const QString& path, int target, const QString& targetName, Sha256* hash = nullptr);

}  // namespace files::detail
