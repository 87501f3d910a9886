#pragma once

// What the file helpers of the platform share underneath: the failures of
// the system's calls as the program's errors, and a descriptor closed when
// it goes. For the files of the platform only (FileOps, HeldFolder,
// HeldName, LinkRule); callers use what those offer.

#include "FileOps.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <utility>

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
