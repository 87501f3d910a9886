#pragma once

// The program's own SQLite layers (HeldFile, RollbackOnly) stand on SQLite's
// unix layer: they decide which files SQLite opens and how; everything that
// is no file is the unix layer's.

struct sqlite3_vfs;

namespace unixlayer {

// SQLite's own unix layer (the default one on this system).
sqlite3_vfs* own();

// Fills in a layer over the unix layer: its version and longest path, and the
// services that are no files (loading of extensions, randomness, sleep, time,
// the last error) passed on to the unix layer. The caller sets the file
// members (xOpen, xDelete, xAccess, xFullPathname), szOsFile and zName.
void passServicesOn(sqlite3_vfs& layer);

}  // namespace unixlayer
