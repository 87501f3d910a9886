#pragma once

// SQLite's own unix layer for a database that is only read and keeps the
// rollback journal, with one difference: no write-ahead log exists for it.
//
// SQLite takes a file named like a database's log ("-wal" appended) as the
// database's log whenever it begins to read, also beside a file whose
// header says rollback journal, and a reader makes the log's index ("-shm")
// beside it where the folder lets it. In a folder where every account may
// write (the installation's presets), any member could lay a log written
// against a copy of the database beside it, and every reader would read his
// rows as the database's; and each reader would leave files of its own
// there. Through this layer a log beside the database is never looked at,
// opened or made: the database is the file alone. One whose header asks for
// a log (write-ahead-log mode) cannot be read through it (SQLITE_CANTOPEN).
//
// Everything else is SQLite's own: the locks that keep a reader and a tool
// writing the database apart, and the rollback journal of a program killed
// in the middle of a write, which a connection that only reads does not
// play back but refuses (SQLITE_READONLY_ROLLBACK).
namespace rollbackonly {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call).
const char* vfsName();

}  // namespace rollbackonly
