/*
 * Sits between SQLite and the program's open files, which it makes into a VFS that only reaches
 * files the program has lent. A Held puts itself on a process-wide list while it lives. route()
 * matches each name SQLite gives against that list, newest lend first, and works out whether the
 * name is the database, its journal or its log. The static x-callbacks find their Layer through
 * pAppData, route the name and pass it to that Layer's virtual rules. Anything without a rule
 * falls back to SQLite's unix layer, or is refused.
 */
#include "FileLayer.h"

#include "UnixLayer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace filelayer {

namespace {

// The files lent now, oldest first (one program thread; a handful at most).
std::vector<const Held*>& lent()
{
    // A function-local static, so the list exists before any Held constructor or route() first
    // uses it.
    static std::vector<const Held*> all;
    return all;
}

// Only exact endings count, so "-journal2" or "-wal-x" give Side::Other.
Side sideOf(const QByteArray& ending)
{
    if (ending.isEmpty())
        return Side::Database;
    if (ending == "-journal")
        return Side::Journal;
    if (ending == "-wal")
        return Side::Log;
    return Side::Other;
}

// Whether SQLite asks for a name as the kind of file that its side is.
bool asksAsItsSide(Side side, int flags)
{
    switch (side) {
    case Side::Database: return (flags & SQLITE_OPEN_MAIN_DB) != 0;
    case Side::Journal: return (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    case Side::Log: return (flags & SQLITE_OPEN_WAL) != 0;
    case Side::Other: break;
    }
    return false;
}

// The name is copied unchanged, terminator included: a 10-byte name needs size of at least 11.
int fullPathnameAsGiven(sqlite3_vfs*, const char* name, int size, char* out)
{
    const size_t length = std::strlen(name);
    if (length + 1 > size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

}  // namespace

// Registration lasts from construction to destruction, so a lend is routable for exactly its
// lifetime.
Held::Held(QByteArray name, Kind kind) : m_name(std::move(name)), m_kind(kind) { lent().push_back(this); }

Held::~Held()
{
    auto& all = lent();
    // Erase-remove drops every entry equal to this, so no dangling pointer is left for route() to
    // follow.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The default leads nowhere, so openReached, remove and access hand the unix layer nullptr unless
// a subclass overrides this.
const char* Held::reach(Side) const { return nullptr; }

const char* Route::reach() const { return isHeld() ? held->reach(side) : name; }

Route route(const char* name, Held::Kind kind)
{
    Route routed;
    routed.name = name;
    if (!name)
        return routed;
    const QByteArray wanted(name);
    const auto& all = lent();
    // Reverse order makes the newest lend win when one name is lent twice.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Held* held = *it;
        if (held->kind() != kind || !wanted.startsWith(held->name()))
            continue;
        // With lend "a.mdb" and name "a.mdb-wal", the ending "-wal" gives Side::Log.
        const Side side = sideOf(wanted.mid(held->name().size()));
        // A lend whose name is the start of another lend's ("a.mdb" and
        // "a.mdb#2") leaves the other's files to it.
        if (side == Side::Other) {
            // Only the newest Other match is kept, and the search goes on. With lends "a.mdb#2"
            // then "a.mdb" (newest), the name "a.mdb#2-wal" first gives Other for "a.mdb", then
            // Log for "a.mdb#2", which is returned.
            if (!routed.held)
                routed.held = held;
            continue;
        }
        routed.held = held;
        routed.side = side;
        return routed;
    }
    // held may be set here while side stays Other, so isHeld() is false.
    return routed;
}

Layer::Layer(const char* name, Held::Kind reaches, int fileSize)
    : m_name(name), m_reaches(reaches), m_fileSize(fileSize), m_vfs(std::make_unique<sqlite3_vfs>())
{
}

Layer::~Layer() = default;

const char* Layer::vfsName()
{
    // pAppData is set on the first call only, and the struct lives in a unique_ptr, so its address
    // stays put for as long as SQLite keeps it.
    if (!m_registered) {
        sqlite3_vfs& layer = *m_vfs;
        layer.pAppData = this;
        layer.xOpen = xOpen;
        layer.xDelete = xDelete;
        layer.xAccess = xAccess;
        layer.xFullPathname = fullPathnameAsGiven;
        // The files without a name are SQLite's own: room for either kind.
        m_registered = unixlayer::registerLayer(layer, m_name, std::max(m_fileSize, unixlayer::own()->szOsFile));
    }
    return m_name;
}

// Valid only for a vfs registered through vfsName(), which set pAppData.
Layer& Layer::of(sqlite3_vfs* vfs) { return *static_cast<Layer*>(vfs->pAppData); }

int Layer::xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // Cleared first so that a failed open leaves SQLite no methods to close.
    file->pMethods = nullptr;
    if (!name)
        return openNameless(file, flags, outFlags);
    Layer& layer = of(vfs);
    // Checked before routing, since a super-journal's name need not start with any lend's name.
    if (flags & SQLITE_OPEN_SUPER_JOURNAL)
        return layer.openSuperJournal(name, file, flags, outFlags);
    const Route routed = route(name, layer.m_reaches);
    // A routed name asked for as the wrong kind is refused, e.g. "a.mdb-wal" opened with
    // SQLITE_OPEN_MAIN_JOURNAL.
    if (!routed.isHeld() || !asksAsItsSide(routed.side, flags))
        return SQLITE_CANTOPEN;
    switch (routed.side) {
    case Side::Database: return layer.openDatabase(routed, file, flags, outFlags);
    case Side::Journal: return layer.openJournal(routed, file, flags, outFlags);
    case Side::Log: return layer.openLog(routed, file, flags, outFlags);
    case Side::Other: break;
    }
    return SQLITE_CANTOPEN;
}

int Layer::xDelete(sqlite3_vfs* vfs, const char* name, int syncDirectory)
{
    Layer& layer = of(vfs);
    return layer.remove(route(name, layer.m_reaches), syncDirectory);
}

int Layer::xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    Layer& layer = of(vfs);
    return layer.access(route(name, layer.m_reaches), flags, result);
}

int Layer::openJournal(const Route&, sqlite3_file*, int, int*) { return SQLITE_CANTOPEN; }

int Layer::openLog(const Route&, sqlite3_file*, int, int*) { return SQLITE_CANTOPEN; }

int Layer::openSuperJournal(const char*, sqlite3_file*, int, int*) { return SQLITE_CANTOPEN; }

int Layer::remove(const Route& routed, int syncDirectory)
{
    // The database itself is never deleted through the layer.
    if (!routed.isHeld() || routed.side == Side::Database)
        return SQLITE_IOERR_DELETE;
    sqlite3_vfs* own = unixlayer::own();
    return own->xDelete(own, routed.reach(), syncDirectory);
}

int Layer::access(const Route& routed, int flags, int* result)
{
    *result = 0;
    if (!routed.isHeld())
        return SQLITE_OK;
    // The lent database counts as present without asking the unix layer.
    if (routed.side == Side::Database) {
        *result = 1;
        return SQLITE_OK;
    }
    sqlite3_vfs* own = unixlayer::own();
    return own->xAccess(own, routed.reach(), flags, result);
}

int Layer::openNameless(sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* own = unixlayer::own();
    // A null name makes the unix layer create its own temporary file.
    return own->xOpen(own, nullptr, file, flags, outFlags);
}

int Layer::openReached(const Route& routed, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* own = unixlayer::own();
    return own->xOpen(own, routed.reach(), file, flags, outFlags);
}

}  // namespace filelayer
