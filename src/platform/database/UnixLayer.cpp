/*
 * Fills a caller's SQLite layer with the default layer's services that are not about files
 * (libraries, randomness, sleep, clock, last error), then registers it under its name without
 * making it the default; its file methods stay as the caller set them.
 */
#include "UnixLayer.h"

#include <sqlite3.h>

namespace unixlayer {

namespace {

// Each forwarder ignores the layer SQLite passes and gives the default layer its own pointer,
// because its methods read their own structure.
void* dlOpen(sqlite3_vfs*, const char* file) { return own()->xDlOpen(own(), file); }
void dlError(sqlite3_vfs*, int size, char* message) { own()->xDlError(own(), size, message); }
void (*dlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return own()->xDlSym(own(), handle, symbol); }
void dlClose(sqlite3_vfs*, void* handle) { own()->xDlClose(own(), handle); }
int randomness(sqlite3_vfs*, int size, char* out) { return own()->xRandomness(own(), size, out); }
int sleep(sqlite3_vfs*, int microseconds) { return own()->xSleep(own(), microseconds); }
int currentTime(sqlite3_vfs*, double* now) { return own()->xCurrentTime(own(), now); }
int lastError(sqlite3_vfs*, int size, char* out) { return own()->xGetLastError(own(), size, out); }
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return own()->xCurrentTimeInt64(own(), now); }

void passServicesOn(sqlite3_vfs& layer)
{
    // Version 2 takes in xCurrentTimeInt64 but not version 3's system-call methods.
    layer.iVersion = 2;
    layer.mxPathname = own()->mxPathname;
    layer.xDlOpen = dlOpen;
    layer.xDlError = dlError;
    layer.xDlSym = dlSym;
    layer.xDlClose = dlClose;
    layer.xRandomness = randomness;
    layer.xSleep = sleep;
    layer.xCurrentTime = currentTime;
    layer.xGetLastError = lastError;
    layer.xCurrentTimeInt64 = currentTimeInt64;
}

}  // namespace

// A null name finds the default layer, looked up anew on each call.
sqlite3_vfs* own() { return sqlite3_vfs_find(nullptr); }

bool registerLayer(sqlite3_vfs& layer, const char* name, int fileSize)
{
    passServicesOn(layer);
    layer.szOsFile = fileSize;
    layer.zName = name;
    // The 0 leaves the default layer as it was; any error code from SQLite gives false.
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

}  // namespace unixlayer
