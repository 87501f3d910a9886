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
// lock. A lock of an open file description that several processes share
// (a descriptor inherited by a child, or passed on) is one lock, held by
// the process that shares it with none of its parents; ofDescription: it
// is such a lock (else a record lock or flock, the process's own).
struct LockHeld {
    pid_t process = 0;
    bool write = false;
    bool ofDescription = false;
};
// The locks held on the file that descriptor holds (or, where it is -1, the
// one path leads to: its name is then looked at, never opened, since closing
// a descriptor of a file drops the record locks this process holds on it)
// on any of the length bytes from from (length 0: to the end, as far as the
// file goes or will go), byOthers: but those of this process. nullopt where
// the table cannot be read. Names the processes of locks of an open file
// description (which the table lists without) where this account may look
// into them, each description once, however many descriptors of how many
// processes share it; a lock of a description that no process in view
// names stays a lock of process 0.
std::optional<std::vector<LockHeld>> locksHeldOn(const QString& path, int descriptor, off_t from, off_t length,
                                                 bool byOthers = true);

// How much of the locks on a file the system's table can show this
// program. A record lock or flock of a process outside the program's pid
// namespace is left out of it (a sandboxed desktop program runs in one of
// its own); a lock of an open file description is listed, without its
// process. The locks that programs on other machines hold on a file of a
// network file system are not in it at all.
enum class LockView {
    Whole,         // every lock of this machine, the program in its first pid namespace
    OwnNamespace,  // the program runs in a pid namespace of its own
    OtherMachines, // the file lies on a network (or user-space) file system
};
// The view for the file that descriptor holds (or, where it is -1, that
// path leads to).
LockView lockViewOn(const QString& path, int descriptor);
// Why this program does not see every lock on a file (a file, a copy or a
// database: "sie"), in the words of a message, after a colon: "es läuft in
// einem eigenen PID-Namensraum …"; "" for the whole view.
QString whyLocksUnseen(LockView view);

// Who holds a lock, in the words of a message: "das Programm „sqlite3“ des
// Kontos anna (Prozess 4711)", as far as the system shows the process (its
// program, the account it runs as), else "ein Programm des Kontos <owner>"
// (owner: uid_t(-1) where not even the account is known; an account the
// system does not tell is said to be unknown, never given a number).
QString lockHolderNamed(pid_t process, uid_t owner);
// Whether the system tells this account the account that the process runs
// as (its status, which /proc mounted with hidepid keeps from the others).
bool accountOfProcessShown(pid_t process);

}  // namespace files
