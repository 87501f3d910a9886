#pragma once

#include "FileLayer.h"

#include <QByteArray>

struct sqlite3_file;

// SQLite on a file that this program made and holds open, reached through
// its descriptor and never through its name.
//
// A save writes its temporary copy beside the project database, in a folder
// where the other members of the project may write: from the moment the copy
// is made, its name can be renamed away and something else put in its place
// (a link to a database or a text of the saving user's own). Whatever SQLite
// does to the copy (play a write-ahead log into it, check it) must reach the
// file the save made, and nothing that the name may lead to.
//
// SQLite's own unix layer cannot be given a descriptor: it opens by name,
// and follows links in the name before it opens it, so that a name such as
// /proc/self/fd/N would lead it back to the name in the shared folder.
// Nor would a look at the name before and after SQLite's own opening help:
// in between, SQLite could open, read and write whatever the name then led
// to, and it keeps its journal, log and shared memory under names beside
// the file, which can be planted too. So these files are reached through a
// layer of SQLite's kind (a VFS) of our own, which knows descriptors only:
//
//   - the database file is the descriptor lent: SQLite reads and writes it
//     and never closes it;
//   - its write-ahead log, when one is lent, is a second descriptor, a
//     private copy of the log (SQLite empties what it has played), or, for
//     a file that is only read, the log itself: nothing is written into
//     either then, and a file in write-ahead-log mode without a log is read
//     with an empty one;
//   - its rollback journal is a temporary file without a name;
//   - no other name beside it exists for SQLite: a journal, log or shared
//     memory file that somebody put there is never looked at, opened or
//     removed.
//
// Locks are kept in memory only, and SQLite is used in its exclusive locking
// mode, which keeps a log's index in the program's memory instead of shared
// memory: the file is this program's own while it is lent, and the lock that
// the copy holds keeps other programs of its kind away. A file of another
// program's that is only read (the presets, in write-ahead-log mode) is
// read as it lay when it was opened: its owner's programs know nothing of this
// reader and may copy the log into the file or start the log anew, so a
// read that finds the file or the log's header changed since fails rather
// than mix the old state with the new one.
namespace heldfile {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call). It routes names to lends (filelayer::route): the database's
// name to the file lent, its log's to the log lent; its journal is a
// temporary file without a name; nothing is removed by name.
const char* vfsName();

// While a Lend lives, the layer opens the database `name` (the name SQLite
// is given, which messages show) as the file behind `descriptor`, and its
// log (name + "-wal") as the file behind `log` when that is not -1. The
// descriptors stay the lender's. A lend for reading only gives SQLite both
// as read-only files (SQLite is opened with SQLITE_OPEN_READONLY on it).
class Lend : public filelayer::Held {
public:
    enum class Use { ReadWrite, ReadOnly };
    Lend(QByteArray name, int descriptor, int log = -1, Use use = Use::ReadWrite);
    ~Lend() override;

    int descriptor() const { return m_descriptor; }
    int log() const { return m_logGone ? -1 : m_log; }
    bool readOnly() const { return m_use == Use::ReadOnly; }
    // SQLite has played the log and removed it.
    void logRemoved() const { m_logGone = true; }
    // From now on a lend for reading only is read only as the files lie
    // now: a read of the file once its size or last change differ, or of the
    // log once its header differs, fails (SQLITE_IOERR_READ), and changed()
    // tells it.
    void keepAsTheyLie();
    // Whether the file (log: the log) still lies as it lay then; always
    // before, and for a lend that does not keep to it.
    bool asTheyLay(bool log) const;
    // A read found them changed.
    bool changed() const { return m_changed; }

private:
    // What tells a change of the file: its size and last change; of the
    // log: its header (a program starting the log anew writes it first).
    struct Stamp {
        long long size = -1;
        long long modified = 0;
        QByteArray header;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp fileStamp(int descriptor);
    static Stamp logStamp(int descriptor);

    int m_descriptor;
    int m_log;
    Use m_use;
    mutable bool m_logGone = false;
    bool m_kept = false;
    Stamp m_file;
    Stamp m_logHeader;
    mutable bool m_changed = false;
};

// A database that other programs use too (the launcher's archive, the
// presets; a project database whose journal a killed program left; another
// project's database in the data-set transfer, a sibling's), lent
// to SQLite's own unix layer through the descriptor of the file held and
// the folder held where it lies: through the layers of OwnJournal.h and
// RollbackOnly.h, SQLite reaches the file itself as /proc/self/fd/<N>, the
// very file held whatever its name leads to by now, never by its name
// again, and its journal (or log) under the file's name followed by
// "-journal" ("-wal") in the folder held (/proc/self/fd/<F>/<name>-journal),
// and nowhere else. The file keeps SQLite's own locks, which every other
// program of its kind sees, and its journal lies where every one of them
// looks for it: beside the file, under its name (a link to the file, which
// they follow, leads them there too). A journal there must stay a file with
// a name: one without (HeldFile's Lend) would be lost with a program killed
// in the middle of a write, and the file with it. Other programs reach the
// file by its name: SQLite is told that the file has moved
// (SQLITE_FCNTL_HAS_MOVED) once that name in the folder held leads to
// another file or to none (another program's save renamed a new file over
// it), and then writes nothing more into the file held.
//
// A name that no lend holds is not opened by those layers at all (they route
// names as filelayer::route does). Where one name is lent twice at once
// (tests do so), the newest lend is the one.
class Shared : public filelayer::Held {
public:
    // SQLite's file of the database of a lend (the side Database), as the
    // layers open it: the file held, opened anew through its descriptor
    // (for reading and writing where flags ask for it and the account may;
    // else for reading, which outFlags tells), with the locks of SQLite's
    // unix layer (the same bytes of the file, so that every program of its
    // kind sees them), kept as locks of that open file: they go with its
    // closing alone, not with the closing of any other descriptor of the
    // file in this program. Without shared memory: a write-ahead log is
    // read only in SQLite's exclusive locking mode.
    static int openDatabase(const Shared& lend, sqlite3_file* file, int flags, int* outFlags);
    // The room such a file takes.
    static int fileSize();

    using Side = filelayer::Side;
    // name: the name SQLite is given (messages show it); descriptor: the
    // file held; folder: the folder held where it lies, and nameInFolder
    // its name there. guardJournal: SQLite writes only into a journal it
    // makes itself or one it can finish (see OwnJournal.h); else a journal
    // lying there is taken as SQLite takes one, though never through a link.
    // The descriptors stay the lender's, and must stay open while SQLite
    // holds the file (closing any descriptor of a file drops the locks the
    // program holds on it).
    Shared(QByteArray name, int descriptor, int folder, QByteArray nameInFolder, bool guardJournal);
    ~Shared() override;

    // What SQLite's unix layer opens for a side: valid while the lend lives.
    // A log's index ("-shm") is no side of it (see OwnJournal.h).
    const char* reach(Side side) const override;
    int descriptor() const { return m_descriptor; }
    int folder() const { return m_folder; }
    const QByteArray& nameInFolder() const { return m_nameInFolder; }
    bool guardsJournal() const { return m_guardJournal; }

private:
    int m_descriptor;
    int m_folder;
    QByteArray m_nameInFolder;
    bool m_guardJournal;
    QByteArray m_file;     // /proc/self/fd/<descriptor>
    QByteArray m_journal;  // /proc/self/fd/<folder>/<name>-journal
    QByteArray m_log;      // /proc/self/fd/<folder>/<name>-wal
};

}  // namespace heldfile
