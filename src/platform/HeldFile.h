#pragma once

#include <QByteArray>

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
// the copy holds keeps other programs of its kind away.
//
// A file that other programs use at the same time (another project's
// database that the data-set transfer reads and writes, a sibling program's
// database that the input form reads) is lent shared, with the folder held
// where it lies: it was reached by a name in a folder where others may
// write, and is reached through its descriptor alone from then on, but it
// is no file of this program's own. Then, as SQLite's own unix layer does
// it, so that this program and every other SQLite program keep each other
// out of a write and a reader never sees half of one:
//
//   - the locks are SQLite's own byte-range locks on the file (taken on the
//     descriptor, as locks of the open file: closing another descriptor of
//     the same file in this program drops none of them), and SQLite reads
//     the file afresh whenever another program changed it;
//   - the rollback journal of a write lies beside the file in the folder
//     held, under the file's name there with "-journal" appended, where any
//     SQLite program finds it after a crash. It is made new and
//     exclusively (never through a link or over another file put there),
//     written through its descriptor, and removed at the commit only while
//     that name still leads to it. A journal that lies there already (a
//     program killed in the middle of a write left it) is only looked at:
//     a hot one is never played back through this layer, and the file is
//     not opened (SQLite says SQLITE_CANTOPEN, or SQLITE_READONLY for a
//     file that is only read);
//   - SQLite asks, before each write, whether the file is still the one
//     under its name in the folder held (SQLITE_FCNTL_HAS_MOVED): a file
//     that another program's save renamed away is not written any more;
//   - no write-ahead log exists for it: a file in write-ahead-log mode
//     cannot be opened (the opener refuses it first, with words).
namespace heldfile {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call).
const char* vfsName();

// While a Lend lives, the layer opens the database `name` (the name SQLite
// is given, which messages show) as the file behind `descriptor`, and its
// log (name + "-wal") as the file behind `log` when that is not -1. The
// descriptors stay the lender's. A lend for reading only gives SQLite both
// as read-only files (SQLite is opened with SQLITE_OPEN_READONLY on it).
class Lend {
public:
    enum class Use { ReadWrite, ReadOnly };
    Lend(QByteArray name, int descriptor, int log = -1, Use use = Use::ReadWrite);
    // Where a file lent shared lies: the folder held (a descriptor, which
    // stays the lender's) and the file's name in it.
    struct Folder {
        int descriptor = -1;
        QByteArray name;
    };
    // A file that other programs use at the same time, lent shared (see
    // above): no log. Its name must be the name of no other lend.
    Lend(QByteArray name, int descriptor, Folder folder, Use use);
    ~Lend();
    Lend(const Lend&) = delete;
    Lend& operator=(const Lend&) = delete;

    const QByteArray& name() const { return m_name; }
    int descriptor() const { return m_descriptor; }
    int log() const { return m_logGone ? -1 : m_log; }
    bool readOnly() const { return m_use == Use::ReadOnly; }
    bool shared() const { return m_folder.descriptor >= 0; }
    const Folder& folder() const { return m_folder; }
    // SQLite has played the log and removed it.
    void logRemoved() { m_logGone = true; }
    // Whether a lend of that name lives.
    static bool isLent(const QByteArray& name);

    // The journal that the layer made for the file lent shared, while it
    // is there (device and inode; 0 and 0 when none).
    struct Made {
        unsigned long long device = 0, inode = 0;
        bool operator==(const Made&) const = default;
    };
    Made journal;

private:
    QByteArray m_name;
    int m_descriptor;
    int m_log;
    Use m_use;
    bool m_logGone = false;
    Folder m_folder;
};

}  // namespace heldfile
