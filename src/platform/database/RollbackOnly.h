#pragma once

// SQLite on a database that is only read and keeps the rollback journal
// (the presets, in the installation's data folder), reached only as a file
// lent to it (heldfile::Shared, HeldFile.h): the file itself through the
// descriptor held, with SQLite's own locks, which keep a reader and a tool
// writing the database apart; its journal under its name in the folder
// held, and nowhere else. A name that no lend holds is not opened at all.
//
// No write-ahead log exists for it. SQLite takes a file named like a
// database's log ("-wal" appended) as the database's log whenever it begins
// to read, also beside a file whose header says rollback journal, and a
// reader makes the log's index ("-shm") beside it where the folder lets it.
// In a folder where every account may write, any member could lay a log
// written against a copy of the database beside it, and every reader would
// read his rows as the database's; and each reader would leave files of its
// own there. Through this layer a log beside the database is never looked
// at, opened or made: the database is the file alone. One whose header asks
// for a log (write-ahead-log mode) cannot be read through it
// (SQLITE_CANTOPEN).
//
// The rollback journal of a program killed in the middle of a write is not
// played back by a connection that only reads: SQLite refuses it
// (SQLITE_READONLY_ROLLBACK).
namespace rollbackonly {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call).
const char* vfsName();

}  // namespace rollbackonly
