#pragma once

// The program's own SQLite layers (FileLayer.h) stand on SQLite's unix
// layer: they decide which files SQLite opens and how; everything that is no
// file is the unix layer's.

struct sqlite3_vfs;

namespace unixlayer {

// SQLite's own unix layer (the default one on this system).
sqlite3_vfs* own();

// Registers a layer over the unix layer whose file members (xOpen, xDelete,
// xAccess, xFullPathname) are set, under name, with files of fileSize bytes:
// its version and longest path are the unix layer's, and the services that
// are no files (loading of extensions, randomness, sleep, time, the last
// error) are passed on to it. Not as the default layer: SQLite uses it only
// where a connection names it. False when SQLite refused it.
bool registerLayer(sqlite3_vfs& layer, const char* name, int fileSize);

}  // namespace unixlayer
