#include "HeldFile.h"

#include "UnixLayer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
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
        if (!wanted.startsWith(l->name()))
            continue;
        const QByteArray rest = wanted.mid(l->name().size());
        *side = rest == "-wal" ? Side::Log : rest == "-journal" ? Side::Journal : Side::Other;
        return l;
    }
    return nullptr;
}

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

int heldClose(sqlite3_file*) { return SQLITE_OK; }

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
    // Read only as the files lay: what was read counts only when the file
    // still lies as it lay then (a change that began before this look shows
    // in it; one that begins after it changed nothing that was read).
    const HeldFile* held = heldOf(file);
    if (held->lend && !held->lend->asTheyLay(held->isLog))
        return SQLITE_IOERR_READ;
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
    return rc == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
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
            return hold(file, *l, false, flags, outFlags);
        break;
    case Side::Log:
        // A file that is only read and has no log is read as it lies, with
        // an empty log.
        if ((flags & SQLITE_OPEN_WAL) && (l->log() >= 0 || l->readOnly()))
            return hold(file, *l, true, flags, outFlags);
        break;
    case Side::Journal:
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

int layerDelete(sqlite3_vfs*, const char* name, int)
{
    Side side = Side::Other;
    Lend* l = findLent(name, &side);
    if (!l)
        return SQLITE_IOERR_DELETE;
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

Lend::~Lend()
{
    auto& all = lent();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace heldfile
