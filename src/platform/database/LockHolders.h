#pragma once

// Who holds a database file locked: what a box about a write held up by
// another's lock says of it, and what the installation's database tool
// names to root (travenna_mkdb holders <file>), who may look into every
// process. The program's own locks on a shared database are locks of open
// file descriptions, which the system's table of locks lists without their
// process; only an account that may look into the holder's process (its
// own, or root) learns whose they are.

#include <QString>

namespace lockholders {

// The tool's command that names every program holding a lock on file, its
// paths quoted for the shell.
QString command(const QString& file);

// What a box about a write held up by another's lock on file (held through
// descriptor, or -1: looked at by its name) says of whoever holds SQLite's
// lock bytes, as a sentence to follow the box's first: " Gesperrt hält sie
// das Programm „sqlite3“ des Kontos anna (Prozess 4711)." Where the system
// does not name a holder's process or account to this account, it says so
// and offers root the command that names it (leftjournal::offerTool);
// where it shows no holder at all but the program may not see every lock
// (files::LockView), it says that the holder may lie outside its view,
// why, and offers the same. "" where the table of locks cannot be read, or
// shows none but this program's own.
QString heldBy(const QString& file, int descriptor);

// The tool's subcommand holders: every program that holds a lock on the
// file (at any byte), one a line, with its program, account and process and
// whether it holds a write lock, as far as the system shows them to the
// account that runs it, and what it cannot show. Throws where the file is
// not there or the system's table of locks cannot be read.
QString report(const QString& file);

}  // namespace lockholders
