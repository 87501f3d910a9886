#pragma once

// The program's own SQLite layers (HeldFile, RollbackOnly) stand on SQLite's
// unix layer: they decide which files SQLite opens and how; everything that
// is no file is the unix layer's.

struct sqlite3_vfs;
struct sqlite3_file;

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

// An xFullPathname that gives the name as it was given: for a layer that
// resolves no link because it opens no file by its name.
int fullPathnameAsGiven(sqlite3_vfs*, const char* name, int size, char* out);

// Registers, once, a layer of the program's files: its own opening, removal
// and look, names as given (fullPathnameAsGiven), the rest as registerLayer.
using OpenFile = int (*)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*);
using DeleteFile = int (*)(sqlite3_vfs*, const char*, int);
using AccessFile = int (*)(sqlite3_vfs*, const char*, int, int*);
bool registerFileLayer(sqlite3_vfs& layer, const char* name, int fileSize, OpenFile open, DeleteFile remove,
                       AccessFile access);

}  // namespace unixlayer
