#pragma once

// Who holds a lock on a file, as the system's table of locks (/proc/locks)
// shows it: the save's copy names the program of another save, and a
// database write held up by another's lock says whose it is.

#include <QString>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace files {

// A lock that a program holds on a file, as the system's table of locks
// (/proc/locks) shows it: the process that holds it (0 where the system
// does not name it to this account: a lock of an open file description of
// a process this account may not look into), and whether it is a write
// lock.
struct LockHeld {
    pid_t process = 0;
    bool write = false;
};
// The locks held on the file that descriptor holds (or, where it is -1, the
// one path leads to: its name is then looked at, never opened, since closing
// a descriptor of a file drops the record locks this process holds on it)
// on any of the length bytes from from (length 0: to the end, as far as the
// file goes or will go), byOthers: but those of this process. nullopt where
// the table cannot be read. Names the processes of locks of an open file
// description (which the table lists without) where this account may look
// into them.
std::optional<std::vector<LockHeld>> locksHeldOn(const QString& path, int descriptor, off_t from, off_t length,
                                                 bool byOthers = true);
// Who holds a lock, in the words of a message: "das Programm „sqlite3“ des
// Kontos anna (Prozess 4711)", as far as the system shows the process (its
// program, the account it runs as), else "ein Programm des Kontos <owner>"
// (owner: uid_t(-1) where not even the account is known).
QString lockHolderNamed(pid_t process, uid_t owner);

}  // namespace files
