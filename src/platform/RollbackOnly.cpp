#include "RollbackOnly.h"

#include <sqlite3.h>

#include <cstring>

namespace rollbackonly {

namespace {

sqlite3_vfs* unixLayer() { return sqlite3_vfs_find("unix"); }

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
    return unixLayer()->xOpen(unixLayer(), name, file, flags, outFlags);
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    // Nothing that is not there is removed.
    if (namesALog(name))
        return SQLITE_OK;
    return unixLayer()->xDelete(unixLayer(), name, syncDirectory);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    if (namesALog(name)) {
        *result = 0;
        return SQLITE_OK;
    }
    return unixLayer()->xAccess(unixLayer(), name, flags, result);
}

int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return unixLayer()->xFullPathname(unixLayer(), name, size, out);
}

void* layerDlOpen(sqlite3_vfs*, const char* file) { return unixLayer()->xDlOpen(unixLayer(), file); }
void layerDlError(sqlite3_vfs*, int size, char* message) { unixLayer()->xDlError(unixLayer(), size, message); }
void (*layerDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return unixLayer()->xDlSym(unixLayer(), handle, symbol);
}
void layerDlClose(sqlite3_vfs*, void* handle) { unixLayer()->xDlClose(unixLayer(), handle); }
int layerRandomness(sqlite3_vfs*, int size, char* out) { return unixLayer()->xRandomness(unixLayer(), size, out); }
int layerSleep(sqlite3_vfs*, int microseconds) { return unixLayer()->xSleep(unixLayer(), microseconds); }
int layerCurrentTime(sqlite3_vfs*, double* now) { return unixLayer()->xCurrentTime(unixLayer(), now); }
int layerGetLastError(sqlite3_vfs*, int size, char* out) { return unixLayer()->xGetLastError(unixLayer(), size, out); }
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return unixLayer()->xCurrentTimeInt64(unixLayer(), now);
}

constexpr const char* Name = "travenna-rollback-only";

}  // namespace

const char* vfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs layer{};
        sqlite3_vfs* own = unixLayer();
        layer.iVersion = 2;
        layer.szOsFile = own->szOsFile;
        layer.mxPathname = own->mxPathname;
        layer.zName = Name;
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        layer.xDlOpen = layerDlOpen;
        layer.xDlError = layerDlError;
        layer.xDlSym = layerDlSym;
        layer.xDlClose = layerDlClose;
        layer.xRandomness = layerRandomness;
        layer.xSleep = layerSleep;
        layer.xCurrentTime = layerCurrentTime;
        layer.xGetLastError = layerGetLastError;
        layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    }();
    (void)registered;
    return Name;
}

}  // namespace rollbackonly
