#pragma once

#include <optional>
#include <sys/types.h>

// SQLite's locks on a database file, as every program of its kind takes them
// (the bytes of its unix layer, which the program's own layers take too:
// HeldFile.h), and the one answer to "does a program write this database
// right now", which every look at a journal beside a database asks.
//
// A writer holds a write lock on the reserved byte from its first change to
// its end (the program's own writer, where readers hold the reserved byte,
// the pending byte and the shared range instead: HeldFile.cpp's
// reserveWhole), and a write lock on the pending byte and the shared range
// while it writes the file's pages; it makes its journal only once it holds
// the reserved byte, and removes it before it lets the byte go. A reader
// holds a read lock on the shared range. A read lock on any of these bytes
// is nobody's write: any account that may read the file can take one, where
// a write lock needs the file opened for writing.
namespace sqlitelocks {

constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;
constexpr off_t SharedFirst = PendingByte + 2;
constexpr off_t SharedSize = 510;
// The pending byte, the reserved byte and the shared range.
constexpr off_t LockBytes = 512;

// Whether a program writes the database file that descriptor holds right
// now: another open file (another program's, or another of this program's
// own) holds a write lock on one of SQLite's lock bytes. Asked through the
// descriptor's own open file, whose own locks never count. nullopt where
// the system does not tell.
std::optional<bool> writtenNow(int descriptor);

// SQLite's shared lock on a database file, as a reader takes it, as a lock
// of the open file that the descriptor given holds (a file held by the
// program, whose locks SQLite never takes: its layers open the file anew),
// let go when the hold ends, never by closing a descriptor: closing any
// descriptor of a file drops the record locks that the program's other
// connections hold on it. While it is held, no program writes the file's
// pages, and a journal that lies beside the file belongs either to a program
// that writes now (writtenNow: it makes its journal only after its lock, and
// removes it before it lets the lock go) or to none.
class SharedHold {
public:
    // Tries once, as SQLite does: not taken while a program writes the
    // file's pages or waits to (it holds the pending byte).
    explicit SharedHold(int database);
    ~SharedHold();
    SharedHold(const SharedHold&) = delete;
    SharedHold& operator=(const SharedHold&) = delete;

    bool taken() const { return m_taken; }
    // Why it was not taken where no other program's lock was in the way
    // (the system's error number), else 0.
    int failure() const { return m_failure; }
    // The descriptor whose open file holds it, through which writtenNow
    // asks.
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
    bool m_taken = false;
    int m_failure = 0;
};

}  // namespace sqlitelocks
