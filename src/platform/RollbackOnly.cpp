#include "RollbackOnly.h"

#include "UnixLayer.h"

#include <sqlite3.h>

#include <cstring>

namespace rollbackonly {

namespace {

// Whether a name is that of a log (the only file SQLite names so).
bool namesALog(const char* name)
{
    static constexpr char Ending[] = "-wal";
    const size_t length = name ? std::strlen(name) : 0;
    return length >= sizeof Ending - 1 && std::strcmp(name + length - (sizeof Ending - 1), Ending) == 0;
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    if ((flags & SQLITE_OPEN_WAL) || (name && namesALog(name)))
        return SQLITE_CANTOPEN;
    // The file is SQLite's own unix file, its methods and its layer.
    return unixlayer::own()->xOpen(unixlayer::own(), name, file, flags, outFlags);
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    // Nothing that is not there is removed.
    if (namesALog(name))
        return SQLITE_OK;
    return unixlayer::own()->xDelete(unixlayer::own(), name, syncDirectory);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    if (namesALog(name)) {
        *result = 0;
        return SQLITE_OK;
    }
    return unixlayer::own()->xAccess(unixlayer::own(), name, flags, result);
}

int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return unixlayer::own()->xFullPathname(unixlayer::own(), name, size, out);
}

constexpr const char* Name = "travenna-rollback-only";

}  // namespace

const char* vfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs layer{};
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        return unixlayer::registerLayer(layer, Name, unixlayer::own()->szOsFile);
    }();
    (void)registered;
    return Name;
}

}  // namespace rollbackonly
