#include "HeldFile.h"

#include "SelfDescriptors.h"
#include "SqliteLocks.h"
#include "UnixLayer.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include <utility>

namespace heldfile {

namespace {

// A file of the layer: a descriptor that stays its lender's (-1: an empty
// file, the log of a file that is only read and has none).
struct HeldFile {
    sqlite3_file base;
    int descriptor;
    bool readOnly;
    const Lend* lend;  // whose file it is
    bool isLog;
};

HeldFile* heldOf(sqlite3_file* file) { return reinterpret_cast<HeldFile*>(file); }
int descriptorOf(sqlite3_file* file) { return heldOf(file)->descriptor; }

// What both kinds of file do with their descriptor: SQLite's reads and
// writes at an offset, whole or failed, its truncation, sync and size.

// Reads amount bytes at offset into to, as far as the file goes (got tells
// how far); SQLITE_IOERR_READ on a failure.
int readAt(int fd, char* to, int amount, sqlite3_int64 offset, int& got)
{
    got = 0;
    while (got < amount && fd >= 0) {
        const ssize_t n = ::pread(fd, to + got, size_t(amount - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SQLITE_IOERR_READ;
        }
        if (n == 0)
            break;
        got += int(n);
    }
    return SQLITE_OK;
}

// SQLite wants the rest zeroed when the file ends early.
int shortRead(char* to, int amount, int got)
{
    if (got >= amount)
        return SQLITE_OK;
    std::memset(to + got, 0, size_t(amount - got));
    return SQLITE_IOERR_SHORT_READ;
}

int writeAt(int fd, const void* buffer, int amount, sqlite3_int64 offset)
{
    const char* from = static_cast<const char*>(buffer);
    int put = 0;
    while (put < amount) {
        const ssize_t n = ::pwrite(fd, from + put, size_t(amount - put), off_t(offset + put));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
        put += int(n);
    }
    return SQLITE_OK;
}

int truncateTo(int fd, sqlite3_int64 size)
{
    return ::ftruncate(fd, off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int syncOf(int fd, int flags)
{
    return ((flags & SQLITE_SYNC_DATAONLY) ? ::fdatasync(fd) : ::fsync(fd)) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int sizeOf(int fd, sqlite3_int64* size)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = st.st_size;
    return SQLITE_OK;
}

int heldClose(sqlite3_file*) { return SQLITE_OK; }

int heldRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    char* to = static_cast<char*>(buffer);
    int got = 0;
    if (const int rc = readAt(descriptorOf(file), to, amount, offset, got))
        return rc;
    // Read only as the files lay: what was read counts only when the file
    // still lies as it lay then (a change that began before this look shows
    // in it; one that begins after it changed nothing that was read).
    const HeldFile* held = heldOf(file);
    if (held->lend && !held->lend->asTheyLay(held->isLog))
        return SQLITE_IOERR_READ;
    return shortRead(to, amount, got);
}

int heldWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    return heldOf(file)->readOnly ? SQLITE_READONLY : writeAt(descriptorOf(file), buffer, amount, offset);
}

int heldTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return heldOf(file)->readOnly ? SQLITE_READONLY : truncateTo(descriptorOf(file), size);
}

int heldSync(sqlite3_file* file, int flags)
{
    return heldOf(file)->readOnly ? SQLITE_OK : syncOf(descriptorOf(file), flags);
}

int heldFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    if (descriptorOf(file) < 0) {
        *size = 0;
        return SQLITE_OK;
    }
    return sizeOf(descriptorOf(file), size);
}

// Nobody else reaches the file through SQLite: locks need not be kept.
int heldLock(sqlite3_file*, int) { return SQLITE_OK; }
int heldUnlock(sqlite3_file*, int) { return SQLITE_OK; }
int heldCheckReservedLock(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

// Asked whether the file has moved (SQLITE_FCNTL_HAS_MOVED) among others:
// the file is the descriptor, wherever its name leads.
int heldFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int heldSectorSize(sqlite3_file*) { return 4096; }
int heldDeviceCharacteristics(sqlite3_file*) { return 0; }

// Version 1: no shared memory and no memory mapping.
const sqlite3_io_methods HeldMethods = {
    1,
    heldClose,
    heldRead,
    heldWrite,
    heldTruncate,
    heldSync,
    heldFileSize,
    heldLock,
    heldUnlock,
    heldCheckReservedLock,
    heldFileControl,
    heldSectorSize,
    heldDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int hold(sqlite3_file* file, const Lend& lend, bool isLog, int flags, int* outFlags)
{
    const bool readOnly = lend.readOnly();
    auto* held = heldOf(file);
    held->base.pMethods = &HeldMethods;
    held->descriptor = isLog ? lend.log() : lend.descriptor();
    held->readOnly = readOnly;
    held->lend = &lend;
    held->isLog = isLog;
    // SQLite opens a log for writing whatever the connection; told that it
    // is read-only, it reads the log and never writes, truncates or
    // removes it.
    if (readOnly)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

using filelayer::Route;
using filelayer::Side;

// The layer of files lent (see HeldFile.h): SQLite reaches each through its
// descriptor, never by a name.
class HeldLayer final : public filelayer::Layer {
public:
    HeldLayer() : Layer("travenna-held", filelayer::Held::Kind::Lent, int(sizeof(HeldFile))) {}

private:
    static const Lend& lendOf(const Route& routed) { return static_cast<const Lend&>(*routed.held); }

    int openDatabase(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        return hold(file, lendOf(routed), false, flags, outFlags);
    }
    // A file that is only read and has no log is read as it lies, with an
    // empty log.
    int openLog(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        const Lend& lend = lendOf(routed);
        if (lend.log() < 0 && !lend.readOnly())
            return SQLITE_CANTOPEN;
        return hold(file, lend, true, flags, outFlags);
    }
    // A journal of its own, without a name: gone when it is closed.
    int openJournal(const Route&, sqlite3_file* file, int flags, int* outFlags) override
    {
        return openNameless(file,
                            (flags & ~SQLITE_OPEN_MAIN_JOURNAL) | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_CREATE |
                                SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE,
                            outFlags);
    }
    // Nothing is removed by name: the log was a private copy, the journal
    // went with its closing.
    int remove(const Route& routed, int) override
    {
        if (!routed.held)
            return SQLITE_IOERR_DELETE;
        if (routed.side == Side::Log)
            lendOf(routed).logRemoved();
        return SQLITE_OK;
    }
    // The file is there, and its log where one was lent; nothing else.
    int access(const Route& routed, int, int* result) override
    {
        *result = routed.held && (routed.side == Side::Database ||
                                  (routed.side == Side::Log && lendOf(routed).log() >= 0))
                      ? 1
                      : 0;
        return SQLITE_OK;
    }
};

}  // namespace

const char* vfsName()
{
    static HeldLayer& layer = *new HeldLayer;
    return layer.vfsName();
}

Lend::Lend(QByteArray name, int descriptor, int log, Use use)
    : Held(std::move(name), Kind::Lent), m_descriptor(descriptor), m_log(log), m_use(use)
{
}

void Lend::keepAsTheyLie()
{
    if (m_use != Use::ReadOnly)
        return;
    m_file = fileStamp(m_descriptor);
    m_logHeader = logStamp(m_log);
    m_kept = true;
}

Lend::Stamp Lend::fileStamp(int descriptor)
{
    struct stat st {};
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0)
        return {};
    return {st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, {}};
}

Lend::Stamp Lend::logStamp(int descriptor)
{
    // The log's header: its magic, its salts and its checkpoint's number.
    Stamp stamp;
    if (descriptor < 0)
        return stamp;
    stamp.header = QByteArray(32, '\0');
    if (::pread(descriptor, stamp.header.data(), size_t(stamp.header.size()), 0) != ssize_t(stamp.header.size()))
        stamp.header.clear();
    return stamp;
}

bool Lend::asTheyLay(bool log) const
{
    if (!m_kept)
        return true;
    const bool same = log ? logStamp(m_log) == m_logHeader : fileStamp(m_descriptor) == m_file;
    if (!same)
        m_changed = true;
    return same;
}

Lend::~Lend() = default;

namespace {

QByteArray descriptorName(int descriptor) { return selfdescriptors::nameOf(descriptor); }

}  // namespace

Shared::Shared(QByteArray name, int descriptor, int folder, QByteArray nameInFolder, bool guardJournal)
    : Held(std::move(name), Kind::Shared),
      m_descriptor(descriptor),
      m_folder(folder),
      m_nameInFolder(std::move(nameInFolder)),
      m_guardJournal(guardJournal),
      m_file(descriptorName(descriptor)),
      m_journal(descriptorName(folder) + '/' + m_nameInFolder + "-journal"),
      m_log(descriptorName(folder) + '/' + m_nameInFolder + "-wal")
{
}

Shared::~Shared() = default;

namespace {

using sqlitelocks::PendingByte;
using sqlitelocks::ReservedByte;
using sqlitelocks::SharedFirst;
using sqlitelocks::SharedSize;

struct SharedFile {
    sqlite3_file base;
    int descriptor;  // its own, opened anew through the lend's
    int lock;        // SQLite's lock level held (SQLITE_LOCK_NONE ...)
    bool readOnly;
    const Shared* lend;  // whose file it is: lives as long as SQLite holds it
};

SharedFile* sharedOf(sqlite3_file* file) { return reinterpret_cast<SharedFile*>(file); }

// A lock of the open file (its description), not of the process: another
// descriptor of the same file closed anywhere in the program leaves it,
// and the locks of the process's other connections conflict with it as
// another program's do.
bool setLock(const SharedFile* file, short type, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(file->descriptor, F_OFD_SETLK, &lock) == 0;
}

int busyOr(int otherwise)
{
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? SQLITE_BUSY : otherwise;
}

// Whether another program (another open file of it, in this program too)
// writes the file right now: the one answer of SqliteLocks.h. -1 where the
// system cannot tell.
int writerNow(const SharedFile* file)
{
    const std::optional<bool> writing = sqlitelocks::writtenNow(file->descriptor);
    return !writing ? -1 : *writing ? 1 : 0;
}

// The reserved lock where the reserved byte is held by read locks alone:
// nobody writes the file (a writer would hold a write lock on the byte),
// but neither SQLite's unix layer nor this one can take the byte. The file
// is taken whole instead, as for writing it (the pending byte and the
// shared range, both written), which every program of SQLite's kind sees:
// none of them may read or reserve the file meanwhile, and no reader is
// left that could go on to reserve it once the read locks go. Where
// readers of the shared range are there, the program waits for them as
// for any reader.
int reserveWhole(SharedFile* held)
{
    if (!setLock(held, F_WRLCK, PendingByte, 1))
        return busyOr(SQLITE_IOERR_LOCK);
    if (!setLock(held, F_WRLCK, SharedFirst, SharedSize)) {
        const int err = errno;
        if (!setLock(held, F_UNLCK, PendingByte, 1))
            return SQLITE_IOERR_UNLOCK;
        errno = err;
        return busyOr(SQLITE_IOERR_LOCK);
    }
    held->lock = SQLITE_LOCK_RESERVED;
    return SQLITE_OK;
}

int sharedClose(sqlite3_file* file)
{
    SharedFile* held = sharedOf(file);
    if (held->descriptor >= 0)
        ::close(std::exchange(held->descriptor, -1));
    return SQLITE_OK;
}

int sharedRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    char* to = static_cast<char*>(buffer);
    int got = 0;
    if (const int rc = readAt(sharedOf(file)->descriptor, to, amount, offset, got))
        return rc;
    return shortRead(to, amount, got);
}

int sharedWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    return sharedOf(file)->readOnly ? SQLITE_READONLY : writeAt(sharedOf(file)->descriptor, buffer, amount, offset);
}

int sharedTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return sharedOf(file)->readOnly ? SQLITE_READONLY : truncateTo(sharedOf(file)->descriptor, size);
}

int sharedSync(sqlite3_file* file, int flags)
{
    return sharedOf(file)->readOnly ? SQLITE_OK : syncOf(sharedOf(file)->descriptor, flags);
}

int sharedFileSize(sqlite3_file* file, sqlite3_int64* size) { return sizeOf(sharedOf(file)->descriptor, size); }

// As SQLite's unix layer takes its locks (one connection to the file).
int sharedLock(sqlite3_file* file, int level)
{
    SharedFile* held = sharedOf(file);
    if (held->lock >= level)
        return SQLITE_OK;
    // A reader first takes the pending byte for a moment: a writer waiting
    // for the file (it holds the byte) keeps new readers out. A writer
    // takes it before it waits for the readers to go.
    if (level == SQLITE_LOCK_SHARED || (level == SQLITE_LOCK_EXCLUSIVE && held->lock == SQLITE_LOCK_RESERVED)) {
        if (!setLock(held, level == SQLITE_LOCK_SHARED ? F_RDLCK : F_WRLCK, PendingByte, 1))
            return busyOr(SQLITE_IOERR_LOCK);
        if (level == SQLITE_LOCK_EXCLUSIVE)
            held->lock = SQLITE_LOCK_PENDING;
    }
    if (level == SQLITE_LOCK_SHARED) {
        const bool read = setLock(held, F_RDLCK, SharedFirst, SharedSize);
        const int err = errno;
        const bool released = setLock(held, F_UNLCK, PendingByte, 1);
        if (!read) {
            errno = err;
            return busyOr(SQLITE_IOERR_LOCK);
        }
        if (!released)
            return SQLITE_IOERR_UNLOCK;
        held->lock = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    const bool reserved = level == SQLITE_LOCK_RESERVED;
    if (!setLock(held, F_WRLCK, reserved ? ReservedByte : SharedFirst, reserved ? 1 : SharedSize)) {
        const int err = errno;
        if (reserved && (err == EAGAIN || err == EACCES) && writerNow(held) == 0)
            return reserveWhole(held);
        errno = err;
        return busyOr(SQLITE_IOERR_LOCK);
    }
    held->lock = level;
    return SQLITE_OK;
}

int sharedUnlock(sqlite3_file* file, int level)
{
    SharedFile* held = sharedOf(file);
    if (held->lock <= level)
        return SQLITE_OK;
    if (held->lock > SQLITE_LOCK_SHARED) {
        if (level == SQLITE_LOCK_SHARED && !setLock(held, F_RDLCK, SharedFirst, SharedSize))
            return SQLITE_IOERR_RDLOCK;
        // The pending and the reserved byte.
        if (!setLock(held, F_UNLCK, PendingByte, 2))
            return SQLITE_IOERR_UNLOCK;
        held->lock = SQLITE_LOCK_SHARED;
    }
    if (level == SQLITE_LOCK_NONE && !setLock(held, F_UNLCK, 0, 0))
        return SQLITE_IOERR_UNLOCK;
    held->lock = level;
    return SQLITE_OK;
}

// Whether a program writes the file right now, which SQLite asks before it
// takes a journal lying there for a killed program's: a write lock on
// SQLite's bytes, never a read lock (SQLite's unix layer counts any lock on
// the reserved byte, so that a reader would have SQLite read the
// half-written file as it lies, and leave the journal unplayed).
int sharedCheckReservedLock(sqlite3_file* file, int* reserved)
{
    SharedFile* held = sharedOf(file);
    if (held->lock > SQLITE_LOCK_SHARED) {
        *reserved = 1;
        return SQLITE_OK;
    }
    const int writer = writerNow(held);
    if (writer < 0)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *reserved = writer;
    return SQLITE_OK;
}

// Asked whether the file has moved (SQLITE_FCNTL_HAS_MOVED), among others.
// Other programs reach the file by its name in the folder held: once that
// name leads to another file (another program's save renamed a new file
// over it) or to none, what SQLite wrote into the file held would reach no
// program again, and SQLite writes nothing more into it.
int sharedFileControl(sqlite3_file* file, int op, void* argument)
{
    if (op != SQLITE_FCNTL_HAS_MOVED)
        return SQLITE_NOTFOUND;
    const SharedFile* held = sharedOf(file);
    struct stat mine {};
    struct stat named {};
    const bool there = ::fstat(held->descriptor, &mine) == 0 && mine.st_nlink > 0 &&
                       ::fstatat(held->lend->folder(), held->lend->nameInFolder().constData(), &named,
                                 AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == mine.st_dev && named.st_ino == mine.st_ino;
    *static_cast<int*>(argument) = there ? 0 : 1;
    return SQLITE_OK;
}
int sharedSectorSize(sqlite3_file*) { return 4096; }
// As SQLite's unix layer says of a file on a local disk.
int sharedDeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

// Version 1: no shared memory and no memory mapping.
const sqlite3_io_methods SharedMethods = {
    1,
    sharedClose,
    sharedRead,
    sharedWrite,
    sharedTruncate,
    sharedSync,
    sharedFileSize,
    sharedLock,
    sharedUnlock,
    sharedCheckReservedLock,
    sharedFileControl,
    sharedSectorSize,
    sharedDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

int Shared::fileSize() { return int(sizeof(SharedFile)); }

int Shared::openDatabase(const Shared& lend, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    // Opened anew through the descriptor held: the very file, and an open
    // file of its own for its locks.
    const bool readWrite = (flags & SQLITE_OPEN_READWRITE) != 0;
    int fd = ::open(lend.m_file.constData(), (readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0 && readWrite && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // As SQLite's unix layer does: what this account may not write is
        // read (and says so), and the first write meets its refusal.
        fd = ::open(lend.m_file.constData(), O_RDONLY | O_CLOEXEC);
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    if (fd < 0)
        return SQLITE_CANTOPEN;
    SharedFile* held = sharedOf(file);
    held->descriptor = fd;
    held->lock = SQLITE_LOCK_NONE;
    held->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    held->lend = &lend;
    held->base.pMethods = &SharedMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

const char* Shared::reach(Side side) const
{
    switch (side) {
    case Side::Database: return m_file.constData();
    case Side::Journal: return m_journal.constData();
    case Side::Log: return m_log.constData();
    case Side::Other: break;
    }
    return nullptr;
}

}  // namespace heldfile
