#pragma once

#include "AccountRights.h"
#include "CopyFile.h"
#include "FileIdentity.h"
#include "OpenedFile.h"
#include "HeldName.h"
#include "LockWaitLimit.h"
#include "SqliteLocks.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace heldfile {
class Lend;
class Shared;
}
enum class Opening;
struct sqlite3;
struct sqlite3_stmt;
struct RecordsetColumns;
struct RecordsetText;

// Who is asked to mend what lies beside a database: whoever looks after the
// project (the project database), or the installation (the launcher's
// archive and the presets).
enum class Keeper { Project, Installation };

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
    // journal or log of his own beside it. The name is followed once by the
    // rule for links (LinkRule.h; a file written, forWriting, as Use::Write,
    // else Use::Read): a link is followed only where its maker could read,
    // and for a file written also write, what it leads to himself (an
    // installation may keep its files elsewhere through root's link); a link
    // refused is files::LinkNotFollowed, and nothing is opened through it.
    // What the name leads to is held (files::HeldName): the file opened once,
    // in the folder held, and reached from then on through that descriptor
    // alone, never by its name again (SQLite too: heldfile::Shared, with
    // SQLite's own locks; a name turned meanwhile is a NameTurnedError).
    // Nothing in it changes before it is known to hold requiredTables,
    // which a private connection looks for through that descriptor (its
    // header, its schema and, in write-ahead-log mode, its log's frames;
    // no copy of it is made): dberr::DamagedDatabase when they are not
    // there, and the file, its journal and its log stay as they were.
    //
    // A log beside it is taken only when it is a plain file of one name that
    // belongs to the database file's owner and that no account may write
    // but those who may write the file (leftjournal::judge; else
    // SideFileOfAnotherError or SideFileInTheWayError, naming it, and the
    // file is not used); a log that cannot be read is a ForeignLogError. A
    // journal, only when it is a plain file of one name that no account may
    // write but those who may write the file (else ForeignJournalError or
    // SideFileInTheWayError).
    //
    // forWriting: SQLite then writes it through ownjournal::vfsName(), and
    // the file keeps the rollback journal from then on (a log that another
    // tool left is played into it first). A journal that a killed program
    // left beside it is taken (SQLite plays it back, or, where it holds
    // nothing to play, writes into it and removes it) only where that gives
    // nobody more than he has: every account that may write it may write
    // the file too, and this account may write the journal and remove it
    // from its folder. One that names a further file is left to the
    // database tool (a HotJournalError that says so). A journal that an
    // account may write that may not write the file is no journal of a
    // write to it (ForeignJournalError); one that this account cannot
    // play back and remove (a member's, in a folder that lets each account
    // remove only its own) is an UnfinishedJournalError, naming it, whose it
    // is and the command that ends it. Nothing is written into either: not
    // now, nor by any write later on this connection (the layer makes its
    // journal new, or takes one lying there only as above; a write that
    // meets any other fails with the same error).
    // Else it is only read, and nothing is ever made beside it: a file that
    // keeps the rollback journal is read in place through
    // rollbackonly::vfsName() (a log beside it is never looked at; a journal
    // that a killed program left is refused with a HotJournalError that says
    // whose it is and gives the command that ends it, or a
    // ForeignJournalError), one in write-ahead-log mode is read in place
    // with its log through the descriptors held (see HeldFile.h; the log's
    // index is kept in the program's memory, nothing is copied): as they
    // lay when they were opened, and a read that finds that a program has
    // changed them since fails (dberr::Unusable, saying so) rather than mix
    // their old state with the new one.
    static std::shared_ptr<Connection> openOfKind(const QString& path, const QStringList& requiredTables,
                                                  bool forWriting);
    // A database file under a name in a folder where other accounts may
    // write, which other programs use at the same time: another project's
    // database (the data-set transfer reads it and writes into it) or a
    // sibling program's (only read). name was resolved by the rule for links
    // (files::HeldName): the file is opened once, in the folder held and
    // without following a link in its place, while the name is still what
    // it was (else as HeldName::requireAsResolved), and SQLite reaches it
    // through that descriptor alone from then on, lent as a heldfile::Shared
    // (HeldFile.h: SQLite's own locks, its journal under its name in the
    // folder held, no write-ahead log; a file whose name there leads to
    // another file by now is written no more, and fileHasMoved tells it).
    // With forWriting it is opened for writing where the account may write
    // it, through ownjournal::vfsName() with its journal guarded: a journal
    // that a killed program left is played back where that gives nobody
    // more than he has (as openOfKind takes it); else it is only read,
    // through rollbackonly::vfsName() (isReadOnly tells), and such a journal
    // is not played back. nullptr when nothing lies under the name. A file
    // in write-ahead-log mode, or with a log beside it, is a
    // ForeignLogError; a journal beside it that is not played back is a
    // HotJournalError (an UnfinishedJournalError for one that this account
    // cannot finish), or a ForeignJournalError when its owner may not
    // write the file; anything but a plain file of one name under the
    // journal's name is a JournalInTheWayError: the file is not opened then.
    // Without requiredTables, dberr::DamagedDatabase.
    static std::shared_ptr<Connection> openShared(const files::HeldName& name, bool forWriting,
                                                  const QStringList& requiredTables = {});
    // A file of a kind opened for writing: throws the files::FileError that
    // names what this account may not write of it, the file held or the
    // folder held where it lies (SQLite makes its journal there); returns
    // when it may write both. SQLite opens a file it may not write for
    // reading without a word: the first write would fail with no cause.
    void requireWritable() const;
    // A file of a kind opened for writing that took a log another tool left
    // (see openOfKind) removes the log's index that lies beside it, in the
    // folder held, where it is a plain file of one name of the database's
    // owner: without the log it is worth nothing, and SQLite's layer here
    // keeps none of its own. Nothing for any other. Called under the write
    // lock, while no other program can be using it.
    void removeLogIndex();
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
    // HotJournalError, and stays; one that an account may write that may
    // not write the file is never played back into it (ForeignJournalError;
    // anybody who may write the folder can lay one there), nor one that
    // names a further file (a HotJournalError that leaves it to the tool);
    // anything but a plain file of
    // one name under the journal's name is a JournalInTheWayError, and the
    // file is not opened. A file in write-ahead-log mode is left as it is
    // (see copyFile).
    // The file is the one that name holds (its folder held, its way of links
    // as it was resolved): opened there once, while the name is what it was
    // (else NameTurnedError, nothing played), and lent to SQLite through its
    // descriptor; the journal is the one under the file's name in that
    // folder, never reached through a link. A name that leads to another
    // file by the time the file is opened plays nothing back
    // (NameTurnedError).
    static void settleJournal(const files::HeldName& name);
    // Deletes a database file and then its side files (without their file
    // they are worthless, and would damage the next file of that name).
    // Without force a read-only file is not deleted (error 70).
    static void deleteFile(const QString& path, bool force = false);

    sqlite3* handle() const { return m_db; }

    // True when the open file is no longer the file at its path: it was
    // deleted, moved or replaced while it was open.
    bool fileHasMoved() const;

    // How long a statement waits for a lock held by another program before
    // it fails with dberr::Locked, in milliseconds (30 s, the connection
    // time-out of old; tests install a shorter LockWaitLimit). While it
    // waits, pending events run (no user input) and the progress bar shows
    // that the program is waiting.
    static int lockWaitLimit();
    // What the user is told of an operation on the database at path that
    // another program's lock held up for that long: who holds it, as far as
    // the system tells, and what to do (descriptor: the file held, or -1;
    // workingCopy: the project's working copy).
    static QString lockedText(const QString& path, int descriptor, bool workingCopy = false);
    // SQLite's shared lock on the database file that descriptor holds (path
    // names it), as a reader takes it, waited for as any lock (part of the
    // operation running, else an operation of its own): while it is held no
    // program writes the file's pages. dberr::Locked where it does not come.
    static std::unique_ptr<sqlitelocks::SharedHold> sharedLockOn(int descriptor, const QString& path);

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
    // The checks of copyFile around the copy itself, which copy makes (given
    // the check to run before the rename).
    static QByteArray copyDatabase(const files::OpenedFile& source, const QStringList& requiredTables,
                                   const files::BeforeReplace& beforeReplace,
                                   const std::function<QByteArray(const files::BeforeReplace&)>& copy);
    // Plays the write-ahead log of database into copy (a copy of database's
    // file, reached through its descriptor) and returns copy to the rollback
    // journal. The log is log, taken beside the file read (closed: none), or
    // without it the one that lies beside database now.
    static void playWriteAheadLog(const QString& database, const files::WrittenCopy& copy,
                                  const files::OpenedFile* log = nullptr);
    // The journal mode that the header of the file a descriptor holds (or
    // of the file a path leads to) records: true for a write-ahead log.
    static bool keepsWriteAheadLog(int descriptor);
    static bool keepsWriteAheadLog(const QString& path);
    QString lockedText() const;
    // Who holds locks on SQLite's lock bytes of the file at path (descriptor:
    // the file held, or -1: looked at by its name), as the system's table of
    // locks names them, as a sentence of a message, with root's command
    // where it names them not (lockholders::heldBy; "" where it shows nobody
    // but this program).
    static QString lockHolders(const QString& path, int descriptor);
    // One short wait for a lock, with pending events running; false once the
    // operation the wait belongs to has waited the limit in all (see
    // LockWaitLimit.h).
    bool waitForLock(LockWaiting& wait);
    // What the waits of the transaction running count against: a
    // transaction is one operation, from its BEGIN to its end (nullptr
    // outside one: a statement is an operation of its own).
    int64_t* transactionWaits() { return m_depth > 0 || m_beginning ? &m_transactionWaited : nullptr; }
    void requireOpen() const;
    // The first column of every row of a statement, as text.
    QStringList texts(const QString& sql);
    void openFile(const QString& path, int flags);
    // Opens the file that descriptor holds (path names it in messages), and
    // with log the log beside it, through the layer of HeldFile.h (opened
    // SQLITE_OPEN_READONLY: neither file is written).
    void openHeld(const QString& path, int descriptor, int flags, int log = -1);
    // Opens path through the layer of the opening (LayerOfOpening.h);
    // prepare runs before SQLite first reads the file, its errors going out
    // as they are.
    void openWith(const QString& path, int flags, Opening opening, const std::function<void()>& prepare = {});
    // See openOfKind.
    void openKind(const QString& path, const QStringList& tables, bool forWriting);
    // The steps of openKind. Reads the file held (only to be read, in
    // write-ahead-log mode) where it lies, with log (nullptr: none) through
    // the descriptors held, and keeps held, log and name for as long as it
    // is open; false (closed, nothing kept) when a program wrote it while it
    // was read.
    bool readInPlace(const QString& path, const QStringList& tables, files::OpenedFile& held,
                     files::OpenedFile* log, std::optional<files::HeldName>& name);
    // Whether the file held by file (with its log, -1: none) holds the
    // tables, looked at through a connection that only reads (error
    // DamagedDatabase naming what is missing).
    static void requireTablesOfKind(const QString& path, int file, int log, const QStringList& tables);
    // Lends the file held to SQLite's own unix layer and opens it through
    // the layer of a write or of a read (see openOfKind).
    void lendOfKind(const QString& path, const QStringList& tables, bool forWriting, bool withLog,
                    const files::HeldName& name, const files::OpenedFile& held);
    // What the journal beside the file held is, when the lend's opening
    // failed on it (failed): thrown as what it is; returns when it is not
    // the cause.
    static void refuseJournalOfKind(const RuntimeError& failed, bool forWriting, const files::HeldName& name,
                                    int file);
    // Throws what a journal beside the file held under name (file: its
    // descriptor) that SQLite is not to take is (see openOfKind), looked at
    // in the folder held; returns when none lies there or SQLite may take it.
    static void refuseJournalBeside(const files::HeldName& name, int file, Keeper keeper);
    // The same beside the file of a kind this connection holds.
    void refuseJournalBeside(Keeper keeper) const;
    // The steps of settleJournal once the journal beside the file held under
    // name (held) is judged one that SQLite may take: has SQLite play it
    // back when it is hot, through the file held; a journal it cannot play
    // back is refused with the reason (leftjournal::refuse).
    static void playBackJournal(const files::HeldName& name, const files::OpenedFile& held);
    void requireTables(const QStringList& tables);
    void configure();
    void finalizeStatements();
    void forgetRecent();

    sqlite3* m_db = nullptr;
    QString m_path;
    // The descriptors of a file opened through openHeld, lent while it is open.
    std::unique_ptr<heldfile::Lend> m_lend;
    // A file of a kind lent to SQLite's own unix layer through the
    // descriptors held, while it is open (see openOfKind).
    std::unique_ptr<heldfile::Shared> m_shared;
    // The file (and its log) that a connection of a kind reads or writes
    // through those descriptors, and the name it was reached by, held as
    // long as it is open.
    struct HeldFiles {
        files::OpenedFile file;
        files::OpenedFile log;
        std::optional<files::HeldName> name;
    };
    std::unique_ptr<HeldFiles> m_heldFiles;
    // A file of a kind opened for writing: its journal is guarded (see
    // openOfKind), and a write that the guard stopped is told as such.
    bool m_guardsJournal = false;
    // Who is asked to look at a journal that the guard stopped.
    Keeper m_journalKeeper = Keeper::Installation;
    // A file of a kind opened for writing whose log was played into it.
    bool m_tookLog = false;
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
    // The transaction's BEGIN is running, and what its waits have lasted.
    bool m_beginning = false;
    int64_t m_transactionWaited = 0;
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
// what the user can do. A link (or anything else but a plain file of one
// name) under the log's name is no log that SQLite left: the description
// then says what lies there and how it is removed, as a JournalInTheWayError
// does.
class ForeignLogError : public RuntimeError {
public:
    ForeignLogError(long number, const QString& database, const QString& reason, Keeper keeper = Keeper::Project);
    // A log that accounts may write that may not write the database
    // (writersBeyond, see leftjournal::Judged): never taken. Told as a
    // SideFileOfAnotherError for it is.
    static ForeignLogError ofOtherWriters(const QString& database, uid_t owner, uid_t databaseOwner,
                                          const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper);

protected:
    explicit ForeignLogError(RuntimeError told) : RuntimeError(std::move(told)) {}
};

// The rollback journal that an SQLite program of the account owner, killed
// in the middle of a write, left beside a database, which that account may
// write himself, could not be played back here (reason: why not; may be
// empty). hot: the file still holds that write's pages, and the journal
// its last commit; else the program was ended before it changed the file,
// and the journal holds nothing to play. Nothing was written into either,
// and the database is not used while it lies there. The description says
// which, whose it is, and gives the one command that ends it (the
// program's own: leftjournal::settleCommandAs, for root to run with the
// rights of the journal's account).
class HotJournalError : public RuntimeError {
public:
    HotJournalError(long number, const QString& database, uid_t owner, bool hot, const QString& reason,
                    Keeper keeper);

protected:
    explicit HotJournalError(RuntimeError told) : RuntimeError(std::move(told)) {}
};

// A rollback journal beside a database that accounts may write that may
// not change the database (writersBeyond, see leftjournal::Judged; its
// owner among them, or a group or named account its bits or list let in,
// or everybody): their pages may be in it, and the program never plays it
// back into the database, nor reads nor removes it, and the database is not
// used while it lies there. hot: its header says that it holds pages of a
// write that did not finish (the database then holds that unfinished
// write, which the program does not take); modified: its last change;
// group: its group. The description names it, whose it is, which accounts
// besides those who may change the database could have written it, what
// that means for the database, and each way an administrator may end it,
// with what it costs and its command: where it holds nothing to play, its
// removal (leftjournal::removeCommandAs); else the database back from its
// backup (what was saved since is lost), then this journal removed; or,
// without a backup, the journal played back by root's own choice once he
// has made sure who wrote it (leftjournal::playBackForeignCommand: the
// database takes its pages, whoever wrote them); and, where its group
// alone keeps it from being taken, the journal given the database's group
// once root has made sure nobody else is in its own.
class ForeignJournalError : public HotJournalError {
public:
    // regroupTo: the group with which it could be taken (see
    // leftjournal::Judged), offered as a way too; folder: the folder it lies
    // in, as held (a command on it is tied to that folder where others
    // could turn the way there).
    ForeignJournalError(const QString& database, uid_t owner, gid_t group, uid_t databaseOwner, bool hot,
                        const QDateTime& modified, const std::vector<files::rights::Holder>& writersBeyond,
                        Keeper keeper, std::optional<gid_t> regroupTo = std::nullopt,
                        const files::FileIdentity& folder = {});
};

// A rollback journal beside a database whose writers cannot be judged: the
// rights of the journal, the database or its folder could not be read, or
// the system's list of accounts cannot say which groups an account is a
// member of (reason: the system's words, naming the account). It is
// neither read nor played back nor removed, and the database is not used
// while it lies there; the description says so and what to have mended.
class UnjudgedJournalError : public HotJournalError {
public:
    UnjudgedJournalError(const QString& database, uid_t owner, bool hot, const QString& reason, Keeper keeper);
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
    // folder: the folder it was found in, as held (the command that removes
    // it is tied to it where others could turn the way there).
    explicit JournalInTheWayError(const QString& database, const files::FileIdentity& folder = {});
};

// The rollback journal that a program of another account left beside a
// database (a member's program killed in the middle of a write to the
// launcher's archive, say), which that account may write himself, but
// which this account cannot play back and remove (reason: why not, such as
// a folder that lets each account remove only its own). SQLite would write
// into it and fail to remove it: it is neither read nor written, and the
// database is not used while it lies there. Told as a HotJournalError is.
class UnfinishedJournalError : public HotJournalError {
public:
    UnfinishedJournalError(const QString& database, uid_t owner, bool hot, const QString& reason, Keeper keeper);
};

// The name of a database (or a folder on its way) became a link, or led to
// another file, while the program was about to open it to play a journal
// back: neither file is played into. The description names the database and
// says to have its place looked at; nothing was read or written.
class NameTurnedError : public RuntimeError {
public:
    // byAnotherFile: a plain file was put in its place, not a link.
    explicit NameTurnedError(const QString& database, Keeper keeper = Keeper::Project, bool byAnotherFile = false);
};

// The same as a JournalInTheWayError under the name of any of a database's
// side files: ending is "-journal", "-wal" or "-shm".
class SideFileInTheWayError : public RuntimeError {
public:
    SideFileInTheWayError(const QString& database, const QString& ending, Keeper keeper,
                          const files::FileIdentity& folder = {});
};

// A log index beside a database that belongs to another account than the
// database file, or a log that accounts may write that may not write the
// database: anybody who may write the folder may have put it there, and it
// is neither read nor removed. The description names it, its owner and the
// database's (and which accounts could have written the log), and says to
// have it looked at. (A journal is judged as the log is:
// ForeignJournalError.)
class SideFileOfAnotherError : public RuntimeError {
public:
    SideFileOfAnotherError(const QString& database, const QString& ending, uid_t owner, uid_t databaseOwner,
                           Keeper keeper);
    // A log (ending "-wal") that accounts may write that may not write the
    // database (writersBeyond): named with them, neither read nor removed.
    SideFileOfAnotherError(const QString& database, const QString& ending, uid_t owner, uid_t databaseOwner,
                           const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper);
};
