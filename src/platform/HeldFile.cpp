#include "HeldFile.h"

#include "UnixLayer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace heldfile {

namespace {

// The files lent now (one program thread; a handful at most).
std::vector<Lend*>& lent()
{
    static std::vector<Lend*> all;
    return all;
}

enum class Side { Database, Log, Journal, Other };

// The lent file that a name belongs to, and which of its files it names.
// The name of one lent file may begin with another's: a file's own name
// wins, then a name that is a lent file's with the ending of its log or
// journal.
Lend* findLent(const char* name, Side* side)
{
    if (!name)
        return nullptr;
    const QByteArray wanted(name);
    for (Lend* l : lent()) {
        if (wanted == l->name()) {
            *side = Side::Database;
            return l;
        }
    }
    Lend* other = nullptr;
    for (Lend* l : lent()) {
        if (!wanted.startsWith(l->name()))
            continue;
        const QByteArray rest = wanted.mid(l->name().size());
        if (rest == "-wal" || rest == "-journal") {
            *side = rest == "-wal" ? Side::Log : Side::Journal;
            return l;
        }
        if (!other)
            other = l;
    }
    *side = Side::Other;
    return other;
}

// A file of the layer: a descriptor that stays its lender's (-1: an empty
// file, the log of a file that is only read and has none), or one of the
// layer's own (the journal of a file lent shared).
struct HeldFile {
    sqlite3_file base;
    int descriptor;
    bool readOnly;
    // The lend of a database file lent shared: its locks are real.
    Lend* shared;
    // SQLite's lock on it (SQLITE_LOCK_NONE ... SQLITE_LOCK_EXCLUSIVE).
    int lock;
    // The descriptor is the layer's own: closed with the file.
    bool owned;
    // A journal made just now: the folder it lies in, synced once with the
    // journal's first sync, so that its name is on the disk too (-1: none).
    int folderToSync;
};

HeldFile* heldOf(sqlite3_file* file) { return reinterpret_cast<HeldFile*>(file); }
int descriptorOf(sqlite3_file* file) { return heldOf(file)->descriptor; }

QByteArray journalNameOf(const Lend& l) { return l.folder().name + "-journal"; }

// Writes a folder's entries to the disk, where the account may read it (a
// folder held as a path only cannot be synced).
void syncFolder(int folder)
{
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return;
    (void)::fsync(readable);
    ::close(readable);
}

int heldClose(sqlite3_file* file)
{
    HeldFile* held = heldOf(file);
    if (held->owned && held->descriptor >= 0)
        ::close(held->descriptor);
    held->descriptor = -1;
    return SQLITE_OK;
}

int heldRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    char* to = static_cast<char*>(buffer);
    int got = 0;
    while (got < amount && descriptorOf(file) >= 0) {
        const ssize_t n = ::pread(descriptorOf(file), to + got, size_t(amount - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SQLITE_IOERR_READ;
        }
        if (n == 0)
            break;
        got += int(n);
    }
    if (got < amount) {
        // SQLite wants the rest zeroed when the file ends early.
        std::memset(to + got, 0, size_t(amount - got));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int heldWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (heldOf(file)->readOnly)
        return SQLITE_READONLY;
    const char* from = static_cast<const char*>(buffer);
    int put = 0;
    while (put < amount) {
        const ssize_t n = ::pwrite(descriptorOf(file), from + put, size_t(amount - put), off_t(offset + put));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
        put += int(n);
    }
    return SQLITE_OK;
}

int heldTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    if (heldOf(file)->readOnly)
        return SQLITE_READONLY;
    return ::ftruncate(descriptorOf(file), off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int heldSync(sqlite3_file* file, int flags)
{
    if (heldOf(file)->readOnly)
        return SQLITE_OK;
    const int fd = descriptorOf(file);
    const int rc = (flags & SQLITE_SYNC_DATAONLY) ? ::fdatasync(fd) : ::fsync(fd);
    if (rc != 0)
        return SQLITE_IOERR_FSYNC;
    if (heldOf(file)->folderToSync >= 0) {
        syncFolder(heldOf(file)->folderToSync);
        heldOf(file)->folderToSync = -1;
    }
    return SQLITE_OK;
}

int heldFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    struct stat st {};
    if (descriptorOf(file) < 0) {
        *size = 0;
        return SQLITE_OK;
    }
    if (::fstat(descriptorOf(file), &st) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = st.st_size;
    return SQLITE_OK;
}

// The bytes whose locks SQLite's unix layer takes for its lock levels (a
// gigabyte into the file, where no page of a database of this program lies):
// every SQLite program on the machine takes the same ones.
constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;
constexpr off_t SharedFirst = PendingByte + 2;
constexpr off_t SharedSize = 510;

// Sets a lock of the open file (F_RDLCK, F_WRLCK, F_UNLCK) on the bytes
// given: 0, or the system's error. A lock of the open file, not of the
// process, conflicts with the locks of every other program's SQLite all the
// same, and stays while any other descriptor of the file is closed.
int setLock(int fd, short type, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    lock.l_pid = 0;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Another program holds the lock: SQLite waits (the connection's lock wait);
// anything else is a failure of the file.
int busyOr(int err, int failure)
{
    return err == EAGAIN || err == EACCES || err == EBUSY ? SQLITE_BUSY : failure;
}

// A file that only this program reaches through SQLite needs no locks; one
// lent shared takes SQLite's own, as the unix layer takes them.
int heldLock(sqlite3_file* file, int level)
{
    HeldFile* held = heldOf(file);
    if (!held->shared || held->lock >= level)
        return SQLITE_OK;
    const int fd = held->descriptor;
    // A reader passes the pending byte, which a writer on its way to its
    // exclusive lock holds, so that no new reader comes in meanwhile.
    if (level == SQLITE_LOCK_SHARED || (level == SQLITE_LOCK_EXCLUSIVE && held->lock < SQLITE_LOCK_PENDING)) {
        if (const int err = setLock(fd, level == SQLITE_LOCK_SHARED ? F_RDLCK : F_WRLCK, PendingByte, 1))
            return busyOr(err, SQLITE_IOERR_LOCK);
    }
    if (level == SQLITE_LOCK_SHARED) {
        const int err = setLock(fd, F_RDLCK, SharedFirst, SharedSize);
        const int dropped = setLock(fd, F_UNLCK, PendingByte, 1);
        if (err)
            return busyOr(err, SQLITE_IOERR_LOCK);
        if (dropped) {
            (void)setLock(fd, F_UNLCK, SharedFirst, SharedSize);
            return SQLITE_IOERR_UNLOCK;
        }
        held->lock = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    const int err = level == SQLITE_LOCK_RESERVED ? setLock(fd, F_WRLCK, ReservedByte, 1)
                                                  : setLock(fd, F_WRLCK, SharedFirst, SharedSize);
    if (err) {
        // The pending byte stays taken: no new reader comes in, those there
        // finish, and the next try takes the exclusive lock.
        if (level == SQLITE_LOCK_EXCLUSIVE)
            held->lock = SQLITE_LOCK_PENDING;
        return busyOr(err, SQLITE_IOERR_LOCK);
    }
    held->lock = level;
    return SQLITE_OK;
}

int heldUnlock(sqlite3_file* file, int level)
{
    HeldFile* held = heldOf(file);
    if (!held->shared || held->lock <= level)
        return SQLITE_OK;
    const int fd = held->descriptor;
    if (held->lock > SQLITE_LOCK_SHARED) {
        if (level == SQLITE_LOCK_SHARED && setLock(fd, F_RDLCK, SharedFirst, SharedSize) != 0)
            return SQLITE_IOERR_RDLOCK;
        if (setLock(fd, F_UNLCK, PendingByte, 2) != 0)
            return SQLITE_IOERR_UNLOCK;
        held->lock = SQLITE_LOCK_SHARED;
    }
    if (level == SQLITE_LOCK_NONE && setLock(fd, F_UNLCK, 0, 0) != 0)
        return SQLITE_IOERR_UNLOCK;
    held->lock = level;
    return SQLITE_OK;
}

int heldCheckReservedLock(sqlite3_file* file, int* reserved)
{
    HeldFile* held = heldOf(file);
    *reserved = 0;
    if (!held->shared)
        return SQLITE_OK;
    if (held->lock > SQLITE_LOCK_SHARED) {
        *reserved = 1;
        return SQLITE_OK;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = ReservedByte;
    lock.l_len = 1;
    lock.l_pid = 0;
    if (::fcntl(held->descriptor, F_OFD_GETLK, &lock) != 0)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *reserved = lock.l_type != F_UNLCK;
    return SQLITE_OK;
}

// Asked whether the file has moved (SQLITE_FCNTL_HAS_MOVED) among others.
// A file of this program's own is the descriptor, wherever its name leads;
// one lent shared has moved when its name in the folder held leads to
// another file now (another program's save renamed a new file over it) or
// to none: what SQLite would write into it would reach no program again.
int heldFileControl(sqlite3_file* file, int op, void* argument)
{
    HeldFile* held = heldOf(file);
    if (op != SQLITE_FCNTL_HAS_MOVED || !held->shared)
        return SQLITE_NOTFOUND;
    struct stat mine {}, named {};
    const Lend::Folder& folder = held->shared->folder();
    const bool there = ::fstat(held->descriptor, &mine) == 0 && mine.st_nlink > 0 &&
                       ::fstatat(folder.descriptor, folder.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == mine.st_dev && named.st_ino == mine.st_ino;
    *static_cast<int*>(argument) = there ? 0 : 1;
    return SQLITE_OK;
}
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

int hold(sqlite3_file* file, int descriptor, bool readOnly, int flags, int* outFlags, Lend* shared = nullptr,
         bool owned = false, int folderToSync = -1)
{
    auto* held = heldOf(file);
    held->base.pMethods = &HeldMethods;
    held->descriptor = descriptor;
    held->readOnly = readOnly;
    held->shared = shared;
    held->lock = SQLITE_LOCK_NONE;
    held->owned = owned;
    held->folderToSync = folderToSync;
    // SQLite opens a log for writing whatever the connection; told that it
    // is read-only, it reads the log and never writes, truncates or
    // removes it.
    if (readOnly)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// The rollback journal of a file lent shared, beside it in the folder held.
int openJournalBeside(Lend& l, sqlite3_file* file, int flags, int* outFlags)
{
    const QByteArray name = journalNameOf(l);
    const int folder = l.folder().descriptor;
    if (flags & SQLITE_OPEN_CREATE) {
        if (l.readOnly())
            return SQLITE_CANTOPEN;
        struct stat db {};
        if (::fstat(l.descriptor(), &db) != 0)
            return SQLITE_IOERR_FSTAT;
        // Made new, by this program, or not at all: whatever somebody put
        // under the name (a link to a file of this account's, a file of his
        // own) is never written.
        const int fd =
            ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, db.st_mode & 0777);
        if (fd < 0)
            return SQLITE_CANTOPEN;
        // As SQLite gives its journal: the permissions of the database,
        // whatever the umask, so that whoever may write the database may
        // play it back; root gives it the database's owner and group too.
        (void)::fchmod(fd, db.st_mode & 0777);
        if (::geteuid() == 0)
            (void)!::fchown(fd, db.st_uid, db.st_gid);
        struct stat made {};
        if (::fstat(fd, &made) != 0) {
            ::close(fd);
            (void)::unlinkat(folder, name.constData(), 0);
            return SQLITE_IOERR_FSTAT;
        }
        l.journal = {made.st_dev, made.st_ino};
        return hold(file, fd, false, flags, outFlags, nullptr, true, folder);
    }
    // A journal that lies there already is looked at (SQLite reads its
    // first byte to tell a hot one), never played back: that would write
    // into the file what a file under that name says.
    if (!(flags & SQLITE_OPEN_READONLY))
        return SQLITE_CANTOPEN;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SQLITE_CANTOPEN;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SQLITE_CANTOPEN;
    }
    return hold(file, fd, true, flags, outFlags, nullptr, true);
}

// Removes the journal that the layer made for a file lent shared: only
// while its name leads to it still. Whatever else lies there now is not
// this program's to remove, and the commit it ends is on the disk already.
int removeJournalBeside(Lend& l, bool syncDirectory)
{
    const QByteArray name = journalNameOf(l);
    const int folder = l.folder().descriptor;
    const Lend::Made made = std::exchange(l.journal, Lend::Made{});
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? SQLITE_OK : SQLITE_IOERR_DELETE;
    if (made == Lend::Made{} || !(made == Lend::Made{st.st_dev, st.st_ino}))
        return SQLITE_OK;
    if (::unlinkat(folder, name.constData(), 0) != 0)
        return SQLITE_IOERR_DELETE;
    if (syncDirectory)
        syncFolder(folder);
    return SQLITE_OK;
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    sqlite3_vfs* own = unixlayer::own();
    // Temporary files (the integrity check sorts in one) have no name.
    if (!name)
        return own->xOpen(own, nullptr, file, flags, outFlags);
    Side side = Side::Other;
    Lend* l = findLent(name, &side);
    if (!l)
        return SQLITE_CANTOPEN;
    switch (side) {
    case Side::Database:
        if (flags & SQLITE_OPEN_MAIN_DB)
            return hold(file, l->descriptor(), l->readOnly(), flags, outFlags, l->shared() ? l : nullptr);
        break;
    case Side::Log:
        // A file that is only read and has no log is read as it lies, with
        // an empty log. A file lent shared has none.
        if ((flags & SQLITE_OPEN_WAL) && !l->shared() && (l->log() >= 0 || l->readOnly()))
            return hold(file, l->log(), l->readOnly(), flags, outFlags);
        break;
    case Side::Journal:
        if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && l->shared())
            return openJournalBeside(*l, file, flags, outFlags);
        if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
            // A journal of its own, without a name: gone when it is closed.
            const int temporary = (flags & ~SQLITE_OPEN_MAIN_JOURNAL) | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_CREATE |
                                  SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE;
            return own->xOpen(own, nullptr, file, temporary, outFlags);
        }
        break;
    case Side::Other:
        break;
    }
    return SQLITE_CANTOPEN;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    Side side = Side::Other;
    Lend* l = findLent(name, &side);
    if (!l)
        return SQLITE_IOERR_DELETE;
    if (l->shared())
        return side == Side::Journal ? removeJournalBeside(*l, syncDirectory != 0) : SQLITE_OK;
    // Nothing is removed by name: the log was a private copy, the journal
    // went with its closing.
    if (side == Side::Log)
        l->logRemoved();
    return SQLITE_OK;
}

int layerAccess(sqlite3_vfs*, const char* name, int, int* result)
{
    Side side = Side::Other;
    const Lend* l = findLent(name, &side);
    if (l && l->shared()) {
        // What lies under the journal's name in the folder held, whatever
        // it is: SQLite then looks whether it is a hot journal.
        struct stat st {};
        *result = side == Side::Database ||
                (side == Side::Journal && ::fstatat(l->folder().descriptor, journalNameOf(*l).constData(), &st,
                                                    AT_SYMLINK_NOFOLLOW) == 0)
            ? 1
            : 0;
        return SQLITE_OK;
    }
    *result = l && (side == Side::Database || (side == Side::Log && l->log() >= 0)) ? 1 : 0;
    return SQLITE_OK;
}

// The name as given: the layer resolves no link, for it opens no name.
int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    const size_t length = std::strlen(name);
    if (length + 1 > size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

constexpr const char* Name = "travenna-held";

}  // namespace

const char* vfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs layer{};
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        // The files without a name are SQLite's own: room for either kind.
        return unixlayer::registerLayer(layer, Name, std::max(int(sizeof(HeldFile)), unixlayer::own()->szOsFile));
    }();
    (void)registered;
    return Name;
}

Lend::Lend(QByteArray name, int descriptor, int log, Use use)
    : m_name(std::move(name)), m_descriptor(descriptor), m_log(log), m_use(use)
{
    lent().push_back(this);
}

Lend::Lend(QByteArray name, int descriptor, Folder folder, Use use)
    : m_name(std::move(name)), m_descriptor(descriptor), m_log(-1), m_use(use), m_folder(std::move(folder))
{
    lent().push_back(this);
}

bool Lend::isLent(const QByteArray& name)
{
    return std::any_of(lent().begin(), lent().end(), [&](const Lend* l) { return l->name() == name; });
}

Lend::~Lend()
{
    auto& all = lent();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace heldfile
