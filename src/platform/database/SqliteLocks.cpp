#include "SqliteLocks.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sqlitelocks {

namespace {

bool setLock(int descriptor, short type, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

std::optional<bool> writtenNow(int descriptor)
{
    // Asked with a read lock, which only a write lock keeps out.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = PendingByte;
    lock.l_len = LockBytes;
    if (::fcntl(descriptor, F_OFD_GETLK, &lock) != 0)
        return std::nullopt;
    return lock.l_type != F_UNLCK;
}

SharedHold::SharedHold(int database) : m_descriptor(database)
{
    // The pending byte first, for a moment: a writer that waits for the
    // readers to go (it holds the byte) keeps new readers out.
    m_taken = setLock(m_descriptor, F_RDLCK, PendingByte, 1) &&
              setLock(m_descriptor, F_RDLCK, SharedFirst, SharedSize);
    if (!m_taken && errno != EAGAIN && errno != EACCES && errno != EINTR)
        m_failure = errno;
    setLock(m_descriptor, F_UNLCK, PendingByte, 1);
}

SharedHold::~SharedHold()
{
    if (m_taken)
        setLock(m_descriptor, F_UNLCK, SharedFirst, SharedSize);
}

}  // namespace sqlitelocks
