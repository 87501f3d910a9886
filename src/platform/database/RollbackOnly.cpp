#include "RollbackOnly.h"

#include "HeldFile.h"
#include "UnixLayer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace rollbackonly {

namespace {

using Side = heldfile::Shared::Side;

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    sqlite3_vfs* own = unixlayer::own();
    if (!name)
        return own->xOpen(own, nullptr, file, flags, outFlags);
    if (flags & SQLITE_OPEN_WAL)
        return SQLITE_CANTOPEN;
    Side side = Side::Database;
    const heldfile::Shared* lend = heldfile::Shared::find(name, &side);
    if (!lend)
        return SQLITE_CANTOPEN;
    if (side == Side::Database && (flags & SQLITE_OPEN_MAIN_DB))
        return heldfile::Shared::openDatabase(*lend, file, flags, outFlags);
    // SQLite looks into a journal lying there (a killed program's), under
    // its name in the folder held, never through a link.
    if (side == Side::Journal && (flags & SQLITE_OPEN_MAIN_JOURNAL))
        return own->xOpen(own, lend->reach(side), file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
    return SQLITE_CANTOPEN;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    Side side = Side::Database;
    const heldfile::Shared* lend = heldfile::Shared::find(name, &side);
    // Nothing that is not there is removed.
    if (lend && side == Side::Log)
        return SQLITE_OK;
    if (!lend || side != Side::Journal)
        return SQLITE_IOERR_DELETE;
    return unixlayer::own()->xDelete(unixlayer::own(), lend->reach(side), syncDirectory);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    Side side = Side::Database;
    const heldfile::Shared* lend = heldfile::Shared::find(name, &side);
    *result = 0;
    if (!lend || side == Side::Log)
        return SQLITE_OK;
    if (side == Side::Database) {
        *result = 1;
        return SQLITE_OK;
    }
    return unixlayer::own()->xAccess(unixlayer::own(), lend->reach(side), flags, result);
}

constexpr const char* Name = "travenna-rollback-only";

}  // namespace

const char* vfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs layer{};
        const int fileSize = std::max(heldfile::Shared::fileSize(), unixlayer::own()->szOsFile);
        return unixlayer::registerFileLayer(layer, Name, fileSize, layerOpen, layerDelete, layerAccess);
    }();
    (void)registered;
    return Name;
}

}  // namespace rollbackonly
