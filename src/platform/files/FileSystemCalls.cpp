// The system's calls as the file helpers of the platform make them
// (FileSystemCalls.h): a path as the system takes it, a plain file told from
// what else a name can lead to, which file a look found, and a descriptor
// closed when it goes. The failures' words lie in FileOps_errors.cpp.

#include "FileSystemCalls.h"

#include <QFile>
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

}  // namespace files::sys
