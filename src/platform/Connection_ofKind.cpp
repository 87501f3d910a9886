// Opening a database that lies where others may put something else in its
// place or beside it: the launcher's archive and the presets, in a folder
// that every account of the installation may write (see openOfKind).

#include "Connection.h"

#include "FileOps.h"
#include "HeldFile.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RollbackOnly.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The journal mode that the file's header records (bytes 18 and 19: 1 for
// the rollback journal, 2 for a write-ahead log).
bool keepsWriteAheadLog(int descriptor)
{
    unsigned char header[20] = {};
    return ::pread(descriptor, header, sizeof header, 0) == ssize_t(sizeof header) && header[18] == 2 &&
           header[19] == 2;
}

// SQLite's lock bytes on a database file (its unix layer): a program holds
// the reserved byte from its first change of the file to its commit, while
// its journal lies beside the file.
constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;

bool reservedByAnotherProgram(int database)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = ReservedByte;
    lock.l_len = 1;
    return ::fcntl(database, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// What SQLite takes for the journal of a program killed in the middle of a
// write, which it plays back before it reads the file (its hasHotJournal):
// a journal that holds something, beside a file that holds something, while
// no program is writing the file. One it cannot look into counts as hot.
bool isHot(const files::OpenedFile& journal, int database)
{
    struct stat file {};
    if (::fstat(database, &file) != 0 || file.st_size == 0)
        return false;
    if (journal.isOpen()) {
        unsigned char first = 0;
        if (::pread(journal.descriptor(), &first, 1, 0) == 1 && first == 0)
            return false;
        if (journal.size() == 0)
            return false;
    }
    return !reservedByAnotherProgram(database);
}

// "Path/File access error": what lies beside the file keeps it from being
// read (a number that does not end the operation it is met in).
constexpr long PathFileAccessError = 75;

// Why a journal that a killed program left is not played back.
QString onlyReadHere()
{
    return inProgramLanguage(QStringLiteral("die Datenbank wird hier nur gelesen"),
                             QStringLiteral("the database is only read here"));
}

// What lies beside a database, under its name followed by ending, opened
// beside the very file held (see files::OpenedFile::besideIt): nothing, or
// a plain file of one name, which is returned with its owner.
struct Found {
    files::OpenedFile file{QString()};
    uid_t owner = 0;
    bool exists = false;
};

Found besideTheDatabase(const files::OpenedFile& held, const QString& database, const QString& ending,
                        Keeper keeper)
{
    const QString side = database + ending;
    try {
        Found found{held.besideIt(ending)};
        if (!found.file.isOpen())
            return found;
        struct stat st {};
        if (::fstat(found.file.descriptor(), &st) != 0)
            throw files::FileError(files::Cause::Other, side, false, QString::fromLocal8Bit(std::strerror(errno)));
        // A second name of a file that lies elsewhere too is no side file
        // that SQLite made.
        if (st.st_nlink != 1)
            throw SideFileInTheWayError(database, ending, keeper);
        found.owner = st.st_uid;
        found.exists = true;
        return found;
    } catch (const files::FileError& e) {
        if (e.cause() == files::Cause::TargetTurned)
            throw NameTurnedError(database, keeper);
        if (e.cause() == files::Cause::Other && files::entryExists(side) && !files::isPlainFile(side))
            throw SideFileInTheWayError(database, ending, keeper);
        // There, but this account may not read it: its owner still tells
        // whose it is.
        if (e.cause() == files::Cause::NoPermission && files::isPlainFile(side)) {
            Found found;
            found.owner = files::ownerOf(side);
            found.exists = true;
            return found;
        }
        throw;
    }
}

// Looks at what SQLite would take from beside a database file held (see
// openOfKind) before SQLite reads it, and returns the log to be read with
// it (nothing when there is none to read).
std::optional<Found> takeFromBeside(const files::OpenedFile& held, const QString& database, bool forWriting,
                                    bool withLog)
{
    constexpr Keeper keeper = Keeper::Installation;
    struct stat file {};
    if (::fstat(held.descriptor(), &file) != 0)
        throw files::FileError(files::Cause::Other, database, false, QString::fromLocal8Bit(std::strerror(errno)));
    // A journal is taken when it is hot, when the file is first read for
    // writing; a connection that only reads refuses it.
    {
        const Found journal = besideTheDatabase(held, database, QStringLiteral("-journal"), keeper);
        if (journal.exists && isHot(journal.file, held.descriptor())) {
            if (journal.owner != file.st_uid)
                throw SideFileOfAnotherError(database, QStringLiteral("-journal"), journal.owner, file.st_uid, keeper);
            if (!forWriting)
                throw HotJournalError(PathFileAccessError, database, onlyReadHere(), keeper);
        }
    }
    // A log lying there is taken for writing whatever the header says
    // (SQLite looks for one whenever it begins to read); a file that is only
    // read is read with one only in write-ahead-log mode.
    if (!forWriting && !withLog)
        return std::nullopt;
    std::optional<Found> log(besideTheDatabase(held, database, QStringLiteral("-wal"), keeper));
    if (log->exists && log->owner != file.st_uid)
        throw SideFileOfAnotherError(database, QStringLiteral("-wal"), log->owner, file.st_uid, keeper);
    if (log->exists && !log->file.isOpen()) {
        const files::FileError refused(files::Cause::NoPermission, database + QStringLiteral("-wal"), false,
                                       files::accountName(log->owner));
        throw ForeignLogError(refused.number(), database, refused.description(), keeper);
    }
    // Its index tells SQLite where in the log a page lies; the memory of a
    // file that is only read holds its own.
    if (forWriting && (withLog || log->exists)) {
        const Found index = besideTheDatabase(held, database, QStringLiteral("-shm"), keeper);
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
constexpr int ImageAttempts = 5;
constexpr int ImagePauseMs = 20;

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
    // Never let SQLite make an empty database in place of a missing one.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Could not find file '%1'.").arg(path));
    constexpr Keeper keeper = Keeper::Installation;
    for (int attempt = 1;; ++attempt) {
        std::optional<files::OpenedFile> held;
        try {
            held.emplace(path);
        } catch (const RuntimeError& e) {
            throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot open '%1': %2").arg(path, e.description()));
        }
        if (!held->isOpen())
            throw RuntimeError(dberr::OpenFailed, QStringLiteral("Could not find file '%1'.").arg(path));
        // SQLite keeps the side files beside the file that a link names.
        const QString database = files::linkTarget(path);
        const bool withLog = keepsWriteAheadLog(held->descriptor());

        std::optional<Found> log = takeFromBeside(*held, database, forWriting, withLog);
        const int logDescriptor = log ? log->file.descriptor() : -1;
        const Stamp before[] = {stampOf(held->descriptor()), stampOf(logDescriptor)};

        // The tables, looked for through the descriptors held: the file's
        // header and schema and the log's frames, nothing written, nothing
        // copied.
        Connection check;
        try {
            check.openHeld(path, held->descriptor(), SQLITE_OPEN_READONLY, logDescriptor);
            check.requireTables(tables);
        } catch (const RuntimeError& e) {
            if (e.number() == dberr::DamagedDatabase)
                throw;
            throw RuntimeError(dberr::DamagedDatabase, e.description());
        }

        if (!forWriting && withLog) {
            // SQLite reads a log in place only with its index beside it, which
            // it makes as this account's (or in its exclusive locking mode,
            // which would keep every other program out of the presets for as
            // long as this one runs): the file is read whole, with its log,
            // into this program's memory, and read there.
            takeImageOf(check, path);
            const Stamp after[] = {stampOf(held->descriptor()), stampOf(logDescriptor)};
            if (after[0] == before[0] && after[1] == before[1])
                return;
            // A program wrote it meanwhile: what was read may be half of it.
            close();
            if (attempt == ImageAttempts)
                throw RuntimeError(dberr::Locked,
                                   inProgramLanguage(QStringLiteral("Die Datenbank %1 wird gerade von einem anderen "
                                                                    "Programm geschrieben."),
                                                     QStringLiteral("The database %1 is being written by another "
                                                                    "program right now."))
                                       .arg(path));
            ::usleep(ImagePauseMs * 1000);
            continue;
        }
        check.close();

        // SQLite opens the file under its name: it must reach the file held,
        // else it is not read at all. The descriptors of the program's own go
        // before SQLite takes its first lock (closing any descriptor of a
        // file drops the locks the process holds on it).
        const files::FileIdentity checked = held->identity();
        const auto sameFile = [&] {
            if (!holds(checked))
                throw NameTurnedError(database, keeper);
            log.reset();
            held.reset();
        };
        try {
            openWith(path, forWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                     forWriting ? nullptr : rollbackonly::vfsName(), sameFile);
            // As SQLite reads it by its rules (a journal of the owner's
            // played back), it holds the tables too.
            requireTables(tables);
        } catch (const RuntimeError& e) {
            // A journal laid there after the look above is not played by a
            // program that only reads.
            if (!forWriting && e.number() == dberr::OpenFailed && files::entryExists(journalOf(database)))
                throw HotJournalError(PathFileAccessError, database, onlyReadHere(), keeper);
            throw;
        }
        return;
    }
}

void Connection::takeImageOf(Connection& from, const QString& path)
{
    close();
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(memory);
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot open '%1': out of memory").arg(path));
    }
    // The image is made once and never written again: no journal for it.
    sqlite3_exec(memory, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* copy = sqlite3_backup_init(memory, "main", from.m_db, "main");
    const int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(memory);
        throw RuntimeError(dberr::DamagedDatabase, QStringLiteral("'%1' cannot be read: %2").arg(path, why));
    }
    from.close();
    m_db = memory;
    m_path = path;
    try {
        configure();
        // Only read, as the file itself is.
        execute(QStringLiteral("PRAGMA query_only=1"));
    } catch (...) {
        close();
        throw;
    }
}

bool Connection::holds(const files::FileIdentity& checked) const
{
    // SQLite opened its file under the name with its links followed, and
    // tells whether that name leads to it still.
    const QString opened = QString::fromUtf8(sqlite3_db_filename(m_db, "main"));
    return files::identityOf(opened) == checked && !fileHasMoved() && files::identityOf(opened) == checked;
}
