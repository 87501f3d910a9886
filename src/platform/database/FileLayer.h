#pragma once

#include <QByteArray>
#include <memory>

struct sqlite3_vfs;
struct sqlite3_file;

// The one way from a name that SQLite gives to what the program holds, and
// the frame of the program's SQLite file layers that stand on it
// (HeldFile.h, RollbackOnly.h, OwnJournal.h).
//
// SQLite opens, removes and looks at files by name: the database's, and its
// journal's and log's, which it makes by appending "-journal" and "-wal".
// The program lends SQLite a file it holds open under a name (a Held:
// heldfile::Lend or heldfile::Shared), and every layer routes each name
// SQLite gives the same way (route): to the lend and the side of it that
// the name stands for, or to no lend at all, the name as it stands. A name
// that no lend holds is never opened; what a layer does with each side of
// a lend is that layer's own rule, and nothing else is.
namespace filelayer {

// Which of a lend's files a name stands for: the database itself, its
// rollback journal ("-journal" appended), its write-ahead log ("-wal"), or
// the lend's name followed by any other ending.
enum class Side { Database, Journal, Log, Other };

// A file that the program holds and lends to SQLite under a name: while it
// lives, the layers that reach its kind route that name to it. Where one
// name is lent twice at once (tests do so), the newest lend is the one.
class Held {
public:
    // Which layers reach it: the held layer (heldfile::Lend, a file reached
    // through its descriptor alone) or the layers of a file shared with
    // other programs (heldfile::Shared, through SQLite's unix layer).
    enum class Kind { Lent, Shared };

    const QByteArray& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    // What SQLite's unix layer opens for a side of it: a name that leads
    // to the file or folder held; nullptr where it opens nothing by name.
    virtual const char* reach(Side side) const;

    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

protected:
    Held(QByteArray name, Kind kind);
    virtual ~Held();

private:
    QByteArray m_name;
    Kind m_kind;
};

// Where a name that SQLite gives leads.
struct Route {
    const char* name = nullptr;  // as SQLite gave it (nullptr: a file without a name)
    const Held* held = nullptr;  // the lend whose name it begins with; nullptr: none
    Side side = Side::Other;

    // A name of a lend's own files: its database, journal or log.
    bool isHeld() const { return held && side != Side::Other; }
    // What SQLite's unix layer opens for it: the file or folder held for a
    // name of a lend's own files, else the name as it stands.
    const char* reach() const;
};

// The lend (of the layers of kind) that name stands for, newest first: the
// one whose name it is, or whose name followed by "-journal" or "-wal" it
// is; failing that, one whose name it begins with (Side::Other); else none.
Route route(const char* name, Held::Kind kind);

// A layer of SQLite's kind (a VFS) over SQLite's unix layer whose file
// members go through route(): files without a name (a statement's, the
// integrity check's) are the unix layer's temporary files; a name that
// routes to a lend's database, journal or log, asked for as that kind of
// file (SQLite's open flags), is opened by the layer's rule for that side,
// and every other name is not opened (SQLITE_CANTOPEN); a removal and a look
// go to the layer's rules with the name routed. Names are given back as
// they were given (xFullPathname): the layers resolve no link, since they
// open nothing by a name they would have to resolve. The services that are
// no files (randomness, sleep, time, extensions) are the unix layer's.
class Layer {
public:
    // The name of the layer, for sqlite3_open_v2 (registered with SQLite on
    // the first call, not as the default layer).
    const char* vfsName();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

protected:
    // reaches: the lends it routes to; fileSize: the room its own files
    // take (SQLite's unix layer's files get theirs as well).
    Layer(const char* name, Held::Kind reaches, int fileSize);
    virtual ~Layer();

    // The rules of the sides of a lend (route.isHeld()); flags are SQLite's,
    // of the kind of file that the side is. A side without a rule is not
    // opened.
    virtual int openDatabase(const Route& route, sqlite3_file* file, int flags, int* outFlags) = 0;
    virtual int openJournal(const Route& route, sqlite3_file* file, int flags, int* outFlags);
    virtual int openLog(const Route& route, sqlite3_file* file, int flags, int* outFlags);
    // The further file that a journal names at its end (a super-journal),
    // whatever its name: not opened unless the layer says otherwise.
    virtual int openSuperJournal(const char* name, sqlite3_file* file, int flags, int* outFlags);
    // A removal by name: a lend's journal and log are removed under their
    // names in the folder held (route.reach()); a lend's database, and a
    // name of no lend's files, are not (SQLITE_IOERR_DELETE).
    virtual int remove(const Route& route, int syncDirectory);
    // A look at a name: a lend's database is there; its journal and log
    // are looked at under their names in the folder held; a name of no
    // lend's files is not there.
    virtual int access(const Route& route, int flags, int* result);

    // A temporary file of the unix layer's, without a name.
    static int openNameless(sqlite3_file* file, int flags, int* outFlags);
    // What the route reaches, opened by SQLite's unix layer.
    static int openReached(const Route& route, sqlite3_file* file, int flags, int* outFlags);

private:
    static int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int xDelete(sqlite3_vfs* vfs, const char* name, int syncDirectory);
    static int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result);
    static Layer& of(sqlite3_vfs* vfs);

    const char* m_name;
    Held::Kind m_reaches;
    int m_fileSize;
    bool m_registered = false;
    std::unique_ptr<sqlite3_vfs> m_vfs;
};

}  // namespace filelayer
