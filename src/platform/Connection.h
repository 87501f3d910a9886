#pragma once

#include "FileOps.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>

namespace heldfile {
class Lend;
}
namespace files {
class HeldName;
}
struct sqlite3;
struct sqlite3_stmt;
struct RecordsetColumns;
struct RecordsetText;

// An open database file: our stand-in for an ADO connection on a Jet file.
// The files keep their old names (TRAVENNA.mdb, ARCHIV.mdb, ...) but are
// SQLite 3 databases whose column types are declared Jet-like (see
// ColumnType in Recordset.h).
//
// A Connection object can be closed and opened again (the compaction does
// so); everyone who holds the shared pointer keeps working with the reopened
// file. Failures throw RuntimeError with a database error number.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file; a missing file is an error, never a new empty
    // database. A file that another program holds locked is waited for
    // (waitForLock) up to the lock wait limit. Every connection keeps a rollback
    // journal with full syncs, so that a committed write is in the file
    // itself (saving copies the file) and a killed process leaves the file
    // as of its last commit: the journal beside it, "-journal" appended to
    // its name, rolls the file back when it is next opened.
    //
    // A file counts as a database of its kind only when it holds the tables
    // that kind must hold (E1 for a project database, ADMIN for the
    // archive): SQLite takes an empty file for an empty database. Without
    // them, dberr::DamagedDatabase.
    static std::shared_ptr<Connection> openExisting(const QString& path, const QStringList& requiredTables = {});
    // The same for a file that lies where others may put something else in
    // its place (the launcher's archive and the presets, in a folder that
    // every user may write): a link there may lead to a database of this
    // account's own, which must not be changed, and anybody may lay a
    // journal or log of his own beside it. The file is opened once under its
    // name (following a link, as an installation may lay it out) and held.
    // Nothing in it changes before it is known to hold requiredTables,
    // which a private connection looks for through that descriptor (its
    // header, its schema and, in write-ahead-log mode, its log's frames;
    // no copy of it is made): dberr::DamagedDatabase when they are not
    // there, and the file, its journal and its log stay as they were.
    //
    // A journal or log beside it is taken only when it is a plain file of
    // one name that belongs to the database file's owner (else
    // SideFileOfAnotherError or SideFileInTheWayError, naming it, and the
    // file is not used); a log that cannot be read is a ForeignLogError.
    //
    // forWriting: SQLite then opens it under its name (the same file, else
    // NameTurnedError) and plays a journal that a killed program of the
    // owner left, and the file keeps the rollback journal from then on.
    // Else it is only read, and nothing is ever made beside it: a file that
    // keeps the rollback journal is read in place through
    // rollbackonly::vfsName() (a log beside it is never looked at; a journal
    // that a killed program left is refused with a HotJournalError that says
    // who may play it back), one in write-ahead-log mode is read whole into
    // the program's memory as it lies with its log (reading it in place
    // would make the log's index beside it).
    static std::shared_ptr<Connection> openOfKind(const QString& path, const QStringList& requiredTables,
                                                  bool forWriting);
    // A database file under a name in a folder where other accounts may
    // write, which other programs use at the same time: another project's
    // database (the data-set transfer reads it and writes into it) or a
    // sibling program's (only read). name was resolved by the rule for links
    // (files::HeldName): the file is opened once, in the folder held and
    // without following a link in its place, while the name is still what
    // it was (else as HeldName::requireAsResolved), and SQLite reaches it
    // through that descriptor alone from then on (lent shared, see
    // HeldFile.h: SQLite's own locks, its journal made in the folder held,
    // no write-ahead log). With forWriting it is opened for writing where
    // the account may write it, else only read (isReadOnly tells). nullptr
    // when nothing lies under the name. A file in write-ahead-log mode is a
    // ForeignLogError; a journal left beside it by a program killed in the
    // middle of a write is a HotJournalError (it is not played back), and
    // anything but a plain file under the journal's name a
    // JournalInTheWayError: the file is not opened then. Without
    // requiredTables, dberr::DamagedDatabase.
    static std::shared_ptr<Connection> openShared(const files::HeldName& name, bool forWriting,
                                                  const QStringList& requiredTables = {});
    // Creates a new empty database file (for the template and test fixtures
    // only); fails when the file exists.
    static std::shared_ptr<Connection> createNew(const QString& path);

    void open(const QString& path);  // opens an existing file on this object
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // Whether the file is open for reading only.
    bool isReadOnly() const;

    // Transactions. Nested begin() calls are counted; the outermost commit()
    // writes. rollback() undoes the whole open transaction.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    // Runs a statement that returns no rows, every value bound as a
    // parameter (?1, ?2, ... or ?). Returns the number of changed rows.
    int execute(const QString& sql, const QList<Variant>& params = {});
    // Runs a statement and returns the first column of its first row
    // (Empty when there is none).
    Variant scalar(const QString& sql, const QList<Variant>& params = {});

    // Compacts the file in place (VACUUM).
    void compact();

    bool tableExists(const QString& table);
    QStringList tableNames();
    // SQLite's integrity check of the whole file; dberr::DamagedDatabase
    // with its first findings when it fails.
    void checkIntegrity();

    // The files of a database that lie beside it and belong to it: its
    // rollback journal, and the write-ahead log (with its index) that
    // another SQLite tool may have left.
    static QString journalOf(const QString& path);
    static QString writeAheadLogOf(const QString& path);
    static QStringList sideFilesOf(const QString& path);
    // The write-ahead log of the database file that file holds, as the
    // copy takes it along: only when the file's header says that it keeps
    // one, and then the plain file of its name beside the file (in the
    // folder that file was opened in; see OpenedFile::besideIt: no link is
    // followed, and a name that leads to another file by now is
    // TargetTurned). Closed when there is none.
    static files::OpenedFile writeAheadLogBeside(const files::OpenedFile& file);

    // The tables of a database file, read without changing it.
    static QStringList tableNamesOf(const QString& path);
    // Checks a database file without changing it (it is opened read-only,
    // and a journal beside it is not played): it must open, hold the tables
    // and pass the integrity check. dberr::DamagedDatabase when not. The
    // check of a large file yields to pending events as it goes; what a
    // yield throws comes out unchanged, after SQLite has stopped the check.
    // The file is the one that descriptor holds open (named path in
    // messages), reached through the descriptor alone: nothing beside it (a
    // journal, a log) is looked at, whatever lies there under its name.
    static void verifyFile(const QString& path, int descriptor, const QStringList& requiredTables);
    // Copies a database file over another (see files::copyFile; a target
    // that is a link is written through). A source that another SQLite tool
    // left in write-ahead-log mode brings its log along, which is played
    // into the copy; the copy then keeps the rollback journal, as every
    // file of the program does (a log that cannot be taken over is a
    // ForeignLogError). The copy must pass verifyFile, then beforeReplace
    // (when given) runs on it, and the side files of the file that its look
    // found in the target's place (only of that file, and only when it is
    // still there) go before the copy takes its place, so that none of them
    // can ever be played into the new file. The log is played into the copy,
    // and the copy checked, through the descriptor that the copy holds (see
    // HeldFile.h): never through its name, which lies in the target's
    // folder. On failure the target stays as it was. Returns the SHA-256 of
    // the source file as it was read (the target's too, unless a log was
    // played into it).
    static QByteArray copyFile(const QString& source, const QString& target, const QStringList& requiredTables,
                               const files::BeforeReplace& beforeReplace = {});
    // The same from the file that source holds open. Its log is the one
    // that lies beside it when the copy begins, taken only while the name it
    // was opened by still leads to it (else files::Cause::TargetTurned, not
    // writing: another file's log is never played into the copy).
    static QByteArray copyFile(const files::OpenedFile& source, const QString& target,
                               const QStringList& requiredTables, const files::BeforeReplace& beforeReplace = {});
    // The same into the place of a name held since it was resolved (see
    // files::copyFile): the copy is made, checked and renamed in the folder
    // held, and nowhere else.
    static QByteArray copyFile(const files::OpenedFile& source, const files::HeldName& target,
                               const QStringList& requiredTables, const files::BeforeReplace& beforeReplace = {});
    // Plays back the rollback journal that an SQLite program killed in the
    // middle of a write left beside a database file (a hot journal): the
    // uncommitted pages in the file go, and the file is its last commit
    // again, as the next SQLite program to open it would make it. A journal
    // of a program that is writing right now is that program's: it is
    // waited for (lockWaitLimit), then dberr::Locked. A journal that is
    // still there afterwards holds nothing to play (another tool's journal
    // mode may leave an empty one). A journal that cannot be played (no
    // right to write the file, the journal or their folder) is a
    // HotJournalError, and stays; anything but a plain file of one name
    // under the journal's name is a JournalInTheWayError, and the file is
    // not opened. A file in write-ahead-log mode is left as it is (see
    // copyFile).
    static void settleJournal(const QString& path);
    // Deletes a database file and then its side files (without their file
    // they are worthless, and would damage the next file of that name).
    // Without force a read-only file is not deleted (error 70).
    static void deleteFile(const QString& path, bool force = false);

    sqlite3* handle() const { return m_db; }

    // True when the open file is no longer the file at its path: it was
    // deleted, moved or replaced while it was open.
    bool fileHasMoved() const;

    // How long a statement waits for a lock held by another program before
    // it fails with dberr::Locked (30 s, the connection time-out of old;
    // tests shorten it). While it waits, pending events run (no user input)
    // and the progress bar shows that the program is waiting.
    static void setLockWaitLimit(int milliseconds);
    static int lockWaitLimit();

private:
    friend class Recordset;
    friend class StatementUse;

    // A prepared statement kept for reuse, with what a record set learned
    // of its columns (base table, names, types; see Recordset.cpp), which
    // goes when the statement goes.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<RecordsetColumns> columns;
    };

    // A prepared statement kept for reuse: the program runs the same few
    // statements thousands of times (one per row written). Handed out reset,
    // perhaps with the bindings of its last use; throws dberr::SyntaxError
    // when the statement cannot be prepared.
    sqlite3_stmt* statement(const QString& sql);
    // The same with its record-set columns; made tells whether it was
    // prepared just now. The reference holds until the next statement is
    // prepared or forgotten.
    Prepared& prepared(const QString& sql, bool* made = nullptr);
    // Finalizes a kept statement (not one being stepped), so that the next
    // use prepares it anew.
    void forget(const QString& sql);
    // Throws the error of the last failed call as a RuntimeError: a file
    // that is gone, damaged or full, or still locked after the wait, with a
    // message for the user (dberr::Unusable, dberr::Locked), any other
    // failure with SQLite's text and the statement.
    [[noreturn]] void fail(int rc, const QString& sql = QString());
    QString unusableText(int rc, const QString& sqliteText) const;
    // Plays the write-ahead log of database into copy (a copy of database's
    // file, reached through its descriptor) and returns copy to the rollback
    // journal. The log is log, taken beside the file read (closed: none), or
    // without it the one that lies beside database now.
    // The checks of copyFile around the copy itself, which copy makes (given
    // the check to run before the rename).
    static QByteArray copyDatabase(const files::OpenedFile& source, const QStringList& requiredTables,
                                   const files::BeforeReplace& beforeReplace,
                                   const std::function<QByteArray(const files::BeforeReplace&)>& copy);
    static void playWriteAheadLog(const QString& database, const files::WrittenCopy& copy,
                                  const files::OpenedFile* log = nullptr);
    QString lockedText() const;
    // The wait of one statement for a lock, from its first pause on; the
    // progress bar shows it until it ends, however it ends.
    struct LockWait {
        LockWait() = default;
        ~LockWait();
        LockWait(const LockWait&) = delete;
        LockWait& operator=(const LockWait&) = delete;
        QElapsedTimer waited;  // invalid until the first pause
    };
    // One short wait for a lock, with pending events running; false once the
    // wait has lasted the limit.
    bool waitForLock(LockWait& wait);
    void requireOpen() const;
    // The first column of every row of a statement, as text.
    QStringList texts(const QString& sql);
    void openFile(const QString& path, int flags);
    // Opens the file that descriptor holds (path names it in messages), and
    // with log the log beside it, through the layer of HeldFile.h (opened
    // SQLITE_OPEN_READONLY: neither file is written).
    void openHeld(const QString& path, int descriptor, int flags, int log = -1);
    // Opens path through the layer vfs (nullptr: SQLite's own); prepare
    // runs before SQLite first reads the file, its errors going out as they
    // are.
    void openWith(const QString& path, int flags, const char* vfs, const std::function<void()>& prepare = {});
    // See openOfKind.
    void openKind(const QString& path, const QStringList& tables, bool forWriting);
    // Makes this connection a copy in memory of what the connection from
    // reads (a file it reads in write-ahead-log mode, with its log), only
    // to be read; path names it.
    void takeImageOf(Connection& from, const QString& path);
    void requireTables(const QStringList& tables);
    // Whether SQLite's file is the file of that identity: the one that its
    // name led to when it was opened, and leads to now.
    bool holds(const files::FileIdentity& checked) const;
    void configure();
    void finalizeStatements();
    void forgetRecent();

    sqlite3* m_db = nullptr;
    QString m_path;
    // The descriptors of a file opened through openHeld, lent while it is open.
    std::unique_ptr<heldfile::Lend> m_lend;
    // What a file opened by openShared keeps open for the lend: the file
    // and the folder held where it lies.
    struct Shared;
    std::unique_ptr<Shared> m_shared;
    // What a callback of ours (the collation, the progress handler) met
    // inside SQLite, which it cannot pass through SQLite's C frames: kept
    // here, the statement interrupted, and raised once the step is back.
    std::exception_ptr m_thrownInside;
    // Keeps what a callback met (see m_thrownInside) and stops the running
    // statement for it.
    void keepThrownInside(std::exception_ptr thrown);
    // The collation NOCASE of the program's text columns (TextCollation.h).
    static int collate(void* connection, int aBytes, const void* a, int bBytes, const void* b);
    int m_depth = 0;
    // Statements waiting for a lock: kept statements are not finalized
    // meanwhile, since a waiting one is reset and not busy.
    int m_waiting = 0;
    QHash<QString, Prepared> m_statements;
    // The statements of the last uses of statement(), by their text object.
    struct Recent {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
    };
    std::array<Recent, 8> m_recent;
    int m_recentNext = 0;
    // How record sets run a statement text (with the row id or as it
    // stands), by text; depends on the text alone.
    QHash<QString, std::shared_ptr<const RecordsetText>> m_selections;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The write-ahead log that another SQLite program left beside a database
// could not be taken over into a copy of it (the log cannot be read, or it
// does not fit the file). The database itself need not be damaged: the
// description names the database and the reason (may be empty), and says
// what the user can do.
// Who is asked to mend what lies beside a database: whoever looks after the
// project (the project database), or the installation (the launcher's
// archive and the presets).
enum class Keeper { Project, Installation };

// A link (or anything else but a plain file of one name) under the log's
// name is no log that SQLite left: the description then says what lies
// there and how it is removed, as a JournalInTheWayError does.
class ForeignLogError : public RuntimeError {
public:
    ForeignLogError(long number, const QString& database, const QString& reason, Keeper keeper = Keeper::Project);
};

// The rollback journal that an SQLite program killed in the middle of a
// write left beside a database could not be played back: the file still
// holds that write's uncommitted pages, and the journal holds its last
// commit. The description names the database, the journal and the reason
// (may be empty), and says what the user can do.
class HotJournalError : public RuntimeError {
public:
    HotJournalError(long number, const QString& database, const QString& reason, Keeper keeper = Keeper::Project);

protected:
    explicit HotJournalError(RuntimeError told) : RuntimeError(std::move(told)) {}
};

// Something that no SQLite program leaves lies under the name of a
// database's rollback journal: a link (wherever it leads), a folder, a
// pipe, a second name of a file that lies elsewhere too. It is neither read
// nor followed nor removed, and the database is not opened while it lies
// there. The description names the database, what lies there, that it is
// no journal, and that it must be removed. Told wherever a journal that
// cannot be played back is told.
class JournalInTheWayError : public HotJournalError {
public:
    explicit JournalInTheWayError(const QString& database);
};

// The name of a database (or a folder on its way) became a link while the
// program was about to open it to play a journal back: the file it leads to
// is not opened. The description names the database and says to have its
// place looked at; nothing was read or written.
class NameTurnedError : public RuntimeError {
public:
    explicit NameTurnedError(const QString& database, Keeper keeper = Keeper::Project);
};

// The same as a JournalInTheWayError under the name of any of a database's
// side files: ending is "-journal", "-wal" or "-shm".
class SideFileInTheWayError : public RuntimeError {
public:
    SideFileInTheWayError(const QString& database, const QString& ending, Keeper keeper);
};

// A journal, log or log index beside a database that belongs to another
// account than the database file: anybody who may write the folder may have
// put it there, and it is neither read nor removed. The description names
// it, its owner and the database's, and says to have it looked at.
class SideFileOfAnotherError : public RuntimeError {
public:
    SideFileOfAnotherError(const QString& database, const QString& ending, uid_t owner, uid_t databaseOwner,
                           Keeper keeper);
};
