// Opening a database that lies where others may put something else in its
// place or beside it: the launcher's archive and the presets, in a folder
// that every account of the installation may write (see openOfKind).

#include "Connection.h"

#include "Accounts.h"
#include "FileErrors.h"
#include "OpenedFile.h"
#include "HeldFile.h"
#include "HeldName.h"
#include "LayerOfOpening.h"
#include "LeftJournal.h"
#include "ListRefusal.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "SelfDescriptors.h"
#include "SqliteLocks.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a journal that a killed program left is not played back.
QString onlyReadHere()
{
    return inProgramLanguage(QStringLiteral("die Datenbank wird hier nur gelesen"),
                             QStringLiteral("the database is only read here"));
}

// What lies beside a database, under its name followed by ending, opened
// beside the very file held (see files::OpenedFile::besideIt), in the folder
// the name held leads to: nothing, or a plain file of one name, which is
// returned with its owner.
struct Found {
    files::OpenedFile file{QString()};
    uid_t owner = 0;
    bool exists = false;
};

// What lies under a name in the folder held, itself (a link not followed).
bool statusIn(const files::HeldName& name, const QString& ending, struct stat& st)
{
    const QByteArray side = name.fileName() + QFile::encodeName(ending);
    return ::fstatat(name.folder().descriptor(), side.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

Found besideTheDatabase(const files::HeldName& name, const files::OpenedFile& held, const QString& database,
                        const QString& ending, Keeper keeper)
{
    try {
        Found found{held.besideIt(ending)};
        if (!found.file.isOpen())
            return found;
        struct stat st {};
        if (::fstat(found.file.descriptor(), &st) != 0)
            throw files::FileError(files::Cause::Other, database + ending, false,
                                   QString::fromLocal8Bit(std::strerror(errno)));
        // A second name of a file that lies elsewhere too is no side file
        // that SQLite made.
        if (st.st_nlink != 1)
            throw SideFileInTheWayError(database, ending, keeper, name.folder().identity());
        found.owner = st.st_uid;
        found.exists = true;
        return found;
    } catch (const files::FileError& e) {
        if (e.cause() == files::Cause::TargetTurned)
            throw NameTurnedError(database, keeper);
        struct stat st {};
        const bool there = statusIn(name, ending, st);
        if (e.cause() == files::Cause::Other && there && !(S_ISREG(st.st_mode) && st.st_nlink == 1))
            throw SideFileInTheWayError(database, ending, keeper, name.folder().identity());
        // There, but this account may not read it: its owner still tells
        // whose it is.
        if (e.cause() == files::Cause::NoPermission && there && S_ISREG(st.st_mode) && st.st_nlink == 1) {
            Found found;
            found.owner = st.st_uid;
            found.exists = true;
            return found;
        }
        throw;
    }
}

// Looks at what SQLite would take from beside a database file held (see
// openOfKind) before SQLite reads it, while hold (SQLite's shared lock on
// it) lasts, and returns the log to be read with it (nothing when there is
// none to read); playsBack: a journal lies there that SQLite is to play back
// as it first reads the file.
std::optional<Found> takeFromBeside(const files::HeldName& name, const files::OpenedFile& held,
                                    const sqlitelocks::SharedHold& hold, const QString& database, bool forWriting,
                                    bool withLog, bool* playsBack)
{
    constexpr Keeper keeper = Keeper::Installation;
    *playsBack = false;
    struct stat file {};
    if (::fstat(held.descriptor(), &file) != 0)
        throw files::FileError(files::Cause::Other, database, false, QString::fromLocal8Bit(std::strerror(errno)));
    {
        // The journal as SQLite finds it, beside the very file held: a name
        // that leads to another file by now has another file's journal
        // beside it.
        if (!name.folder().names(name.fileName(), held.descriptor()))
            throw NameTurnedError(database, keeper);
        const leftjournal::Beside journal = leftjournal::lookBeside(name, held.descriptor(), hold);
        if (journal.left() && !journal.judged.plain)
            leftjournal::refuse(name, held.descriptor(), journal.judged, QString(), keeper);
        // A journal that a program writing the file right now holds is its
        // own: waited for as any lock is, when this program writes.
        if (journal.left()) {
            // SQLite plays a hot journal back when it first reads the file;
            // one that holds nothing it leaves, and writes into it at the
            // first write. A connection that only reads refuses a hot one.
            if (!forWriting) {
                if (journal.judged.hot)
                    leftjournal::refuse(name, held.descriptor(), journal.judged, onlyReadHere(), keeper);
            } else {
                leftjournal::requireTakeable(name, held.descriptor(), journal.judged, keeper);
                *playsBack = journal.judged.hot;
            }
        }
    }
    // A log lying there is taken for writing whatever the header says
    // (SQLite looks for one whenever it begins to read); a file that is only
    // read is read with one only in write-ahead-log mode.
    if (!forWriting && !withLog)
        return std::nullopt;
    std::optional<Found> log(besideTheDatabase(name, held, database, QStringLiteral("-wal"), keeper));
    if (log->exists && log->owner != file.st_uid && !leftjournal::ByChoice::active())
        throw SideFileOfAnotherError(database, QStringLiteral("-wal"), log->owner, file.st_uid, keeper);
    if (log->exists) {
        // Played into the file, or read as its pages: the owner's, and only
        // one that no account may write but those who may write the file.
        const leftjournal::Judged judged = leftjournal::judge(name, held.descriptor(), "-wal");
        if (!judged.mayBeTaken() && !(judged.plain && judged.rightsRead && leftjournal::ByChoice::active()))
            throw SideFileOfAnotherError(database, QStringLiteral("-wal"), judged.owner, file.st_uid,
                                         judged.writersBeyond, keeper);
    }
    if (log->exists && !log->file.isOpen()) {
        const files::FileError refused(files::Cause::NoPermission, database + QStringLiteral("-wal"), false,
                                       files::accountName(log->owner));
        throw ForeignLogError(refused.number(), database, refused.description(), keeper);
    }
    // Its index tells SQLite where in the log a page lies; the memory of a
    // file that is only read holds its own.
    if (forWriting && (withLog || log->exists)) {
        const Found index = besideTheDatabase(name, held, database, QStringLiteral("-shm"), keeper);
        if (index.exists && index.owner != file.st_uid)
            throw SideFileOfAnotherError(database, QStringLiteral("-shm"), index.owner, file.st_uid, keeper);
    }
    if (!log->exists)
        return std::nullopt;
    return log;
}

// The size and last change of the files a database is read from, and the
// header of its log (which a program that starts the log anew changes), to
// tell whether a program wrote them while they were read. A program that
// only copies the log's pages into the file (a checkpoint) changes nothing
// that the log does not hold already.
struct Stamp {
    off_t size = 0;
    long long changed = 0;
    QByteArray header;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(int descriptor)
{
    struct stat st {};
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0)
        return {};
    QByteArray header(32, '\0');
    if (::pread(descriptor, header.data(), size_t(header.size()), 0) != ssize_t(header.size()))
        header.clear();
    return {st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, header};
}

// Tries to read a file in write-ahead-log mode that is being written: a
// program that writes it takes a moment.
constexpr int ReadAttempts = 5;
constexpr int ReadPauseMs = 20;

// A file of a kind that the files layer would not open: a name turned since
// it was resolved is told as such (database: the file where it lies), every
// other cause as a failed opening of path.
[[noreturn]] void throwNotOpened(const files::FileError& e, const QString& path, const QString& database)
{
    if (e.cause() == files::Cause::TurnedSinceStart)
        throw NameTurnedError(database, Keeper::Installation);
    throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot open '%1': %2").arg(path, e.description()));
}

// The name of a database of a kind, followed once by the rule for links of a
// folder where others may write: a link on its way is followed only where
// its maker could himself read what it leads to (the presets), or also write
// it and its folder (the archive); a link refused is thrown as it is
// (files::LinkNotFollowed), nothing opened through it. From here on the file
// is reached through what is held, never by its name again.
files::HeldName heldByName(const QString& path, bool forWriting)
{
    try {
        return files::HeldName(path, forWriting ? files::Use::Write : files::Use::Read);
    } catch (const files::LinkNotFollowed&) {
        throw;
    } catch (const files::FileError& e) {
        throwNotOpened(e, path, path);
    } catch (const RuntimeError&) {
        // No folder on the way, or links that lead round in a circle.
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Could not find file '%1'.").arg(path));
    }
}

// The file the name held leads to, opened (and judged) in the folder held:
// never an empty database that SQLite would make in place of a missing one.
// database names the file where it lies.
files::OpenedFile openedThrough(const files::HeldName& name, const QString& path, const QString& database)
{
    try {
        files::OpenedFile held = name.open();
        if (!held.isOpen())
            throw RuntimeError(dberr::OpenFailed, QStringLiteral("Could not find file '%1'.").arg(path));
        return held;
    } catch (const files::LinkNotFollowed&) {
        throw;
    } catch (const files::FileError& e) {
        throwNotOpened(e, path, database);
    } catch (const RuntimeError& e) {
        if (e.number() == dberr::OpenFailed)
            throw;
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot open '%1': %2").arg(path, e.description()));
    }
}

}  // namespace

std::shared_ptr<Connection> Connection::openOfKind(const QString& path, const QStringList& requiredTables,
                                                   bool forWriting)
{
    auto c = std::make_shared<Connection>();
    c->openKind(path, requiredTables, forWriting);
    return c;
}

void Connection::openKind(const QString& path, const QStringList& tables, bool forWriting)
{
    close();
    selfdescriptors::require(path);
    std::optional<files::HeldName> name(heldByName(path, forWriting));
    // Where the file lies (a link's way followed), which its side files are
    // named after, as every program of its kind names them.
    const QString database = name->filePath();
    // The looks before SQLite and the opening are one operation, whose waits
    // for other programs' locks count together.
    const LockWaitOperation operation;
    for (int attempt = 1;; ++attempt) {
        files::OpenedFile held = openedThrough(*name, path, database);
        // Everything looked at before SQLite reads the file is looked at as
        // SQLite looks, under its shared lock: no program writes the file's
        // pages meanwhile, and a journal beside it is a writer's of now or
        // nobody's.
        std::unique_ptr<sqlitelocks::SharedHold> hold = sharedLockOn(held.descriptor(), database);
        const bool withLog = keepsWriteAheadLog(held.descriptor());
        bool playsBack = false;
        std::optional<Found> log = takeFromBeside(*name, held, *hold, database, forWriting, withLog, &playsBack);
        files::OpenedFile* logFile = log ? &log->file : nullptr;
        if (!forWriting && withLog) {
            if (readInPlace(path, tables, held, logFile, name))
                return;
            // A program wrote it meanwhile: what was read may be half of it.
            if (attempt == ReadAttempts)
                throw RuntimeError(dberr::Locked,
                                   inProgramLanguage(QStringLiteral("Die Datenbank %1 wird gerade von einem anderen "
                                                                    "Programm geschrieben."),
                                                     QStringLiteral("The database %1 is being written by another "
                                                                    "program right now."))
                                       .arg(path));
            hold.reset();
            ::usleep(ReadPauseMs * 1000);
            continue;
        }
        try {
            requireTablesOfKind(path, held.descriptor(), logFile ? logFile->descriptor() : -1, tables);
        } catch (const RuntimeError& e) {
            // A journal to be played back holds the file's last commit, and
            // the file a write that did not finish (a table made, say, whose
            // pages it does not all hold): the file is looked at as SQLite
            // gives it, after the play-back (lendOfKind).
            if (e.number() != dberr::DamagedDatabase || !playsBack)
                throw;
        }
        // SQLite takes its own locks from here on (and the file whole to
        // play a journal back): the look's lock goes first.
        hold.reset();
        const bool tookLog = forWriting && (withLog || log);
        // SQLite takes the log from where it lies itself, as the file leaves
        // that mode.
        log.reset();
        lendOfKind(path, tables, forWriting, withLog, *name, held);
        m_heldFiles.reset(new HeldFiles{std::move(held), files::OpenedFile(QString()), std::move(name)});
        m_tookLog = tookLog;
        return;
    }
}

bool Connection::readInPlace(const QString& path, const QStringList& tables, files::OpenedFile& held,
                             files::OpenedFile* log, std::optional<files::HeldName>& name)
{
    // Read where it lies, with its owner's log, through the descriptors
    // held. SQLite reads a log in place by its name only with the log's
    // index beside it, which it would make as this account's file.
    const int logDescriptor = log ? log->descriptor() : -1;
    const Stamp before[] = {stampOf(held.descriptor()), stampOf(logDescriptor)};
    try {
        openHeld(path, held.descriptor(), SQLITE_OPEN_READONLY, logDescriptor);
        requireTables(tables);
    } catch (const RuntimeError& e) {
        close();
        if (e.number() == dberr::DamagedDatabase)
            throw;
        throw RuntimeError(dberr::DamagedDatabase, e.description());
    }
    // Its owner's programs know nothing of this reader: from here on it is
    // read as it lies now, or not at all; what was read so far was read as
    // it lay before, unless the look after says otherwise.
    m_lend->keepAsTheyLie();
    const Stamp after[] = {stampOf(held.descriptor()), stampOf(logDescriptor)};
    if (after[0] != before[0] || after[1] != before[1]) {
        close();
        return false;
    }
    m_heldFiles.reset(
        new HeldFiles{std::move(held), log ? std::move(*log) : files::OpenedFile(QString()), std::move(name)});
    return true;
}

void Connection::requireTablesOfKind(const QString& path, int file, int log, const QStringList& tables)
{
    // Looked for through the descriptors held: the file's header and schema
    // and the log's frames, nothing written, nothing copied.
    Connection check;
    try {
        check.openHeld(path, file, SQLITE_OPEN_READONLY, log);
        check.requireTables(tables);
    } catch (const RuntimeError& e) {
        if (e.number() == dberr::DamagedDatabase)
            throw;
        throw RuntimeError(dberr::DamagedDatabase, e.description());
    }
}

void Connection::lendOfKind(const QString& path, const QStringList& tables, bool forWriting, bool withLog,
                            const files::HeldName& name, const files::OpenedFile& held)
{
    // SQLite reaches the file held through its descriptor, with its own
    // locks, and its journal (a log another tool left) under its name in the
    // folder held (see heldfile::Shared): the file that was looked at is the
    // file written or read, whatever its name leads to by now. The
    // descriptors held stay open as long as SQLite holds the file.
    m_shared = std::make_unique<heldfile::Shared>(path.toUtf8(), held.descriptor(), name.folder().descriptor(),
                                                  name.fileName(), forWriting);
    try {
        openWith(path, forWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                 forWriting ? Opening::SharedWritten : Opening::SharedRead, [&] {
                     // A log that another tool left is read into the
                     // program's memory while the file leaves that mode: the
                     // layer has no shared memory.
                     if (forWriting && withLog)
                         execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
                 });
        m_guardsJournal = forWriting;
        if (forWriting && withLog) {
            // The file keeps the rollback journal now: its lock goes with
            // the next read, as every program's does.
            execute(QStringLiteral("PRAGMA locking_mode=NORMAL"));
            execute(QStringLiteral("PRAGMA schema_version"));
        }
        // As SQLite reads it by its rules (a journal of the owner's played
        // back), it holds the tables too.
        requireTables(tables);
    } catch (const RuntimeError& e) {
        close();
        refuseJournalOfKind(e, forWriting, name, held.descriptor());
        throw;
    }
}

void Connection::refuseJournalOfKind(const RuntimeError& failed, bool forWriting, const files::HeldName& name,
                                     int file)
{
    // A journal laid there after the look before the lend is not played by
    // a program that only reads, nor taken by one that writes unless the
    // layer may take it.
    struct stat journal {};
    if (failed.number() != dberr::OpenFailed || !statusIn(name, QStringLiteral("-journal"), journal))
        return;
    if (!forWriting)
        leftjournal::refuse(name, file, onlyReadHere(), Keeper::Installation);
    refuseJournalBeside(name, file, Keeper::Installation);
}

std::shared_ptr<Connection> Connection::openShared(const files::HeldName& name, bool forWriting,
                                                   const QStringList& requiredTables)
{
    constexpr Keeper keeper = Keeper::Project;
    const QString database = name.filePath();
    selfdescriptors::require(database);
    // The file under its name in the folder held, while the name is as it
    // was judged, never through a link put in its place; SQLite reaches it
    // through this descriptor alone, and its journal through the folder
    // held once more for the connection (both declared before it: they go
    // after it, or with it).
    files::OpenedFile held = name.open();
    if (!held.isOpen())
        return nullptr;
    files::HeldName own = name.duplicate();
    // Its log would be read and made beside it under its name, and its
    // index needs shared memory that the layers do not keep: such a file is
    // returned to the rollback journal by whoever may write it.
    const QString rollbackOnly =
        inProgramLanguage(QStringLiteral("eine Datenbank, die auch andere Programme benutzen, öffnet dieses Programm "
                                         "nur mit dem Rollback-Journal"),
                          QStringLiteral("this program opens a database that other programs use too only with the "
                                         "rollback journal"));
    if (keepsWriteAheadLog(held.descriptor()))
        throw ForeignLogError(dberr::OpenFailed, database, rollbackOnly, keeper);
    // Written where the account may write the file (as SQLite itself falls
    // back to reading a file it may not write), else only read.
    const QByteArray reach = selfdescriptors::nameOf(held.descriptor());
    const bool writing = forWriting && ::faccessat(AT_FDCWD, reach.constData(), W_OK, AT_EACCESS) == 0;
    // The name SQLite is given must be the name of no other lend: the same
    // project may be opened again before the last opening is closed.
    QByteArray lendName = database.toUtf8();
    for (int n = 2;; ++n) {
        const filelayer::Route lent = filelayer::route(lendName.constData(), filelayer::Held::Kind::Shared);
        if (!lent.isHeld() || lent.side != filelayer::Side::Database)
            break;
        lendName = database.toUtf8() + '#' + QByteArray::number(n);
    }
    auto c = std::make_shared<Connection>();
    // SQLite's own locks on the file held, its journal under its name in the
    // folder held; for a write SQLite takes only a journal it makes itself
    // or one lying there that it can finish (see OwnJournal.h), and a file
    // that is only read has no journal played back and no log looked at
    // (RollbackOnly.h).
    c->m_shared = std::make_unique<heldfile::Shared>(lendName, held.descriptor(), own.folder().descriptor(),
                                                     own.fileName(), true);
    try {
        c->openWith(QString::fromUtf8(lendName), writing ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                    writing ? Opening::SharedWritten : Opening::SharedRead);
        c->m_path = database;
        c->m_guardsJournal = writing;
        c->m_journalKeeper = keeper;
        c->requireTables(requiredTables);
    } catch (const RuntimeError& e) {
        c->close();
        if (e.number() == dberr::Locked || e.number() == dberr::DamagedDatabase)
            throw;
        // A journal lying beside it that SQLite was not to take: a killed
        // program's, or something put there under its name.
        struct stat journal {};
        if (statusIn(name, QStringLiteral("-journal"), journal)) {
            if (writing)
                leftjournal::requireTakeable(name, held.descriptor(), keeper);
            leftjournal::refuse(name, held.descriptor(), writing ? e.description() : onlyReadHere(), keeper);
        }
        // A log that another program left beside it (SQLite takes it for
        // the file's log whenever it begins to read).
        struct stat log {};
        if (statusIn(name, QStringLiteral("-wal"), log))
            throw ForeignLogError(e.number(), database, rollbackOnly, keeper);
        throw;
    }
    c->m_heldFiles.reset(new HeldFiles{std::move(held), files::OpenedFile(QString()), std::move(own)});
    return c;
}

void Connection::refuseJournalBeside(const files::HeldName& name, int file, Keeper keeper)
{
    leftjournal::requireTakeable(name, file, keeper);
}

void Connection::refuseJournalBeside(Keeper keeper) const
{
    if (m_heldFiles && m_heldFiles->name)
        refuseJournalBeside(*m_heldFiles->name, m_heldFiles->file.descriptor(), keeper);
}

void Connection::requireWritable() const
{
    if (!m_heldFiles || !m_heldFiles->name)
        throw RuntimeError::objectNotSet();
    const files::HeldName& name = *m_heldFiles->name;
    const int folder = name.folder().descriptor();
    struct stat file {};
    if (::fstat(m_heldFiles->file.descriptor(), &file) != 0)
        throw files::FileError(files::Cause::Other, name.filePath(), true, QString::fromLocal8Bit(std::strerror(errno)));
    if (!(file.st_mode & S_IWUSR))
        throw files::FileError(files::Cause::ReadOnlyFile, name.filePath(), true);
    // A refusal of a list names its entry and what lets the account in
    // (decidedBy), rather than the owner.
    const auto refused = [](int err, const QString& path, const QString& owner, const QString& decidedBy) {
        if ((err == EACCES || err == EPERM) && !decidedBy.isEmpty())
            return files::FileError(files::Cause::NoPermission, path, true, QString(), decidedBy);
        if (err == EACCES || err == EPERM)
            return files::FileError(files::Cause::NoPermission, path, true, owner);
        if (err == EROFS)
            return files::FileError(files::Cause::ReadOnlyDisk, path, true);
        return files::FileError(files::Cause::Other, path, true, QString::fromLocal8Bit(std::strerror(err)));
    };
    if (::faccessat(folder, name.fileName().constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        throw refused(err, name.filePath(), files::accountName(file.st_uid),
                      files::whyTheListRefuses(name.folder(), name.fileName(), m_heldFiles->file.descriptor(),
                                               name.filePath(), files::rights::Write,
                                               files::rights::Read | files::rights::Write));
    }
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        const int err = errno;
        throw refused(err, name.folder().path(), QString(),
                      files::whyTheFolderListRefuses(folder, name.folder().path(),
                                                     files::rights::Write | files::rights::Search,
                                                     files::rights::Read | files::rights::Write |
                                                         files::rights::Search));
    }
}

void Connection::removeLogIndex()
{
    if (!m_tookLog || !m_heldFiles || !m_heldFiles->name)
        return;
    const files::HeldName& name = *m_heldFiles->name;
    const QByteArray index = name.fileName() + "-shm";
    struct stat file {};
    struct stat side {};
    if (::fstat(m_heldFiles->file.descriptor(), &file) != 0 ||
        ::fstatat(name.folder().descriptor(), index.constData(), &side, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISREG(side.st_mode) || side.st_nlink != 1)
        throw SideFileInTheWayError(name.filePath(), QStringLiteral("-shm"), Keeper::Installation,
                                    name.folder().identity());
    if (side.st_uid != file.st_uid)
        throw SideFileOfAnotherError(name.filePath(), QStringLiteral("-shm"), side.st_uid, file.st_uid,
                                     Keeper::Installation);
    if (::unlinkat(name.folder().descriptor(), index.constData(), 0) != 0 && errno != ENOENT)
        throw files::FileError(errno == EROFS ? files::Cause::ReadOnlyDisk : files::Cause::NoPermission,
                               name.folder().path(), true);
}
