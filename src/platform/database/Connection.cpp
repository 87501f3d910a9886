#include "Connection.h"

#include "EventPump.h"
#include "Accounts.h"
#include "CopyFile.h"
#include "FileErrors.h"
#include "OpenedFile.h"
#include "Paths.h"
#include "HeldName.h"
#include "HeldFile.h"
#include "LeftJournal.h"
#include "LayerOfOpening.h"
#include "JetTypes.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "SelfDescriptors.h"
#include "Statement.h"
#include "TextCollation.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Statements kept prepared per connection: a calculation writes many
// columns of many tables, each column and key set one statement text.
constexpr int MaxCachedStatements = 1024;
// The integrity check of a copy lets pending events run (when due) every
// so many steps of SQLite's machine: a few microseconds of work.
constexpr int YieldCheckSteps = 1000;
// The program works on a connection from its one thread only, so SQLite
// need not lock the connection around every call (its multi-thread mode).
constexpr int OneThreadOnly = SQLITE_OPEN_NOMUTEX;

// The names of a database's side files: its name followed by these.
const QStringList SideFileEndings{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

void removeSideFiles(const QString& path)
{
    for (const QString& side : Connection::sideFilesOf(path)) {
        if (QFileInfo(side).isFile())
            files::deleteFile(side, true);
    }
}

// Why this account may not write what lies under each of names in the
// folder held ("." the folder itself; shownAs names each in messages), the
// first refused; empty when it may write them all (or they are gone).
QString whyNotWritable(const files::HeldFolder& folder, const QList<QByteArray>& names, const QStringList& shownAs)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& name = names[i];
        const bool itself = name == ".";
        struct stat st {};
        if (::fstatat(folder.descriptor(), name.constData(), &st, itself ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
            return files::FileError(files::Cause::ReadOnlyFile, shownAs[i], true).description();
        if (::faccessat(folder.descriptor(), name.constData(), W_OK, AT_EACCESS | (itself ? 0 : AT_SYMLINK_NOFOLLOW)) == 0)
            continue;
        if (errno == EACCES || errno == EPERM)
            return files::FileError(files::Cause::NoPermission, shownAs[i], true,
                                    S_ISREG(st.st_mode) ? files::accountName(st.st_uid) : QString())
                .description();
        if (errno == EROFS)
            return files::FileError(files::Cause::ReadOnlyDisk, shownAs[i], true).description();
    }
    return QString();
}

// Throws a ForeignLogError where accounts may write the log read beside
// the file source that may not change it (write it, or, where source was
// opened in a folder held, rename another file over its name there).
void refuseLogOfOtherWriters(const files::OpenedFile& source, const files::OpenedFile& log, const QString& database)
{
    using namespace files::rights;
    std::vector<Holder> beyond;
    struct stat logFile {};
    struct stat file {};
    if (::fstat(log.descriptor(), &logFile) != 0 || ::fstat(source.descriptor(), &file) != 0)
        throw ForeignLogError(dberr::OpenFailed, database, QString::fromLocal8Bit(std::strerror(errno)));
    try {
        const NameAccess changers = NameAccess::of(source.descriptor(), database, source.folder(), source.folderPath());
        beyond = holdersBeyond(Access::of(log.descriptor(), log.path()), changers);
    } catch (const RuntimeError& e) {
        throw ForeignLogError(e.number(), database, e.description());
    }
    if (!beyond.empty())
        throw ForeignLogError::ofOtherWriters(database, logFile.st_uid, file.st_uid, beyond, Keeper::Project);
}

}  // namespace

bool Connection::keepsWriteAheadLog(int descriptor)
{
    // Bytes 18 and 19 of the header: 1 for the rollback journal, 2 for a
    // write-ahead log.
    unsigned char header[20] = {};
    return ::pread(descriptor, header, sizeof header, 0) == ssize_t(sizeof header) && header[18] == 2 &&
           header[19] == 2;
}

bool Connection::keepsWriteAheadLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && keepsWriteAheadLog(file.handle());
}

int Connection::collate(void* connection, int aBytes, const void* a, int bBytes, const void* b)
{
    // An exception must not pass SQLite's C frames. The comparison that met
    // one (no memory) answers anything: the statement is stopped for it, and
    // what it wrote is undone.
    try {
        return textcollation::compareUtf8(static_cast<const char*>(a), aBytes, static_cast<const char*>(b),
                                          bBytes);
    } catch (...) {
        static_cast<Connection*>(connection)->keepThrownInside(std::current_exception());
        return 0;
    }
}

void Connection::keepThrownInside(std::exception_ptr thrown)
{
    if (!m_thrownInside)
        m_thrownInside = std::move(thrown);
    sqlite3_interrupt(m_db);
}

// ---------------------------------------------------------------------------
// StatementUse

StatementUse::StatementUse(Connection& connection, const QString& sql, const QList<Variant>& params,
                           bool extraBindings)
    : m_connection(connection), m_sql(sql)
{
    sqlite3_stmt* stmt = connection.statement(sql);
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (params.size() > expected || (!extraBindings && params.size() < expected)) {
        throw RuntimeError(dberr::SyntaxError,
                           QStringLiteral("%1 parameters given, the statement takes %2: %3")
                               .arg(params.size())
                               .arg(expected)
                               .arg(sql));
    }
    m_stmt = stmt;
    // A use that binds every parameter overwrites whatever the last use
    // left; one that binds fewer starts from none (an unbound one is Null).
    if (extraBindings)
        sqlite3_clear_bindings(m_stmt);
    m_params = params;
    for (int i = 0; i < params.size(); ++i)
        jet::bind(m_stmt, i + 1, params[i]);
}

StatementUse::~StatementUse()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

void StatementUse::bindRowid(int index, long long rowid)
{
    m_rowidIndex = index;
    m_rowid = rowid;
    sqlite3_bind_int64(m_stmt, index, rowid);
}

void StatementUse::bindAgain()
{
    sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < m_params.size(); ++i)
        jet::bind(m_stmt, i + 1, m_params[i]);
    if (m_rowidIndex > 0)
        sqlite3_bind_int64(m_stmt, m_rowidIndex, m_rowid);
}

bool StatementUse::step()
{
    LockWaiting wait(m_connection.transactionWaits());
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        // What one of our callbacks met inside the step comes out here, as
        // it was thrown.
        if (m_connection.m_thrownInside) {
            sqlite3_reset(m_stmt);
            // A write stopped so takes its transaction with it.
            if (m_connection.m_depth > 0 && sqlite3_get_autocommit(m_connection.m_db))
                m_connection.m_depth = 0;
            std::rethrow_exception(std::exchange(m_connection.m_thrownInside, nullptr));
        }
        if (rc == SQLITE_ROW) {
            m_gaveRow = true;
            return true;
        }
        if (rc == SQLITE_DONE)
            return false;
        // The error details are on the connection; reset gives the real code.
        const int code = sqlite3_reset(m_stmt);
        const int failure = code != SQLITE_OK ? code : rc;
        // A lock is only met before the first row; a statement that gave
        // rows already cannot start again.
        if ((failure & 0xff) == SQLITE_BUSY && !m_gaveRow && m_connection.waitForLock(wait)) {
            bindAgain();
            continue;
        }
        m_connection.fail(failure, m_sql);
    }
}

// ---------------------------------------------------------------------------
// Connection

Connection::Connection() = default;

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
}

std::shared_ptr<Connection> Connection::openExisting(const QString& path, const QStringList& requiredTables)
{
    auto c = std::make_shared<Connection>();
    c->open(path);
    c->requireTables(requiredTables);
    return c;
}

std::shared_ptr<Connection> Connection::createNew(const QString& path)
{
    if (QFileInfo::exists(path))
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Database '%1' already exists.").arg(path));
    auto c = std::make_shared<Connection>();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | OneThreadOnly, layerOf(Opening::New));
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot create '%1': %2").arg(path, msg));
    }
    c->m_db = db;
    c->m_path = path;
    try {
        c->configure();
    } catch (...) {
        c->close();
        throw;
    }
    return c;
}

void Connection::open(const QString& path)
{
    openFile(path, SQLITE_OPEN_READWRITE);
}

void Connection::openFile(const QString& path, int flags)
{
    close();
    // Never let SQLite make an empty database in place of a missing one.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Could not find file '%1'.").arg(path));
    openWith(path, flags, Opening::ByName);
}

void Connection::openHeld(const QString& path, int descriptor, int flags, int log)
{
    close();
    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    using Use = heldfile::Lend::Use;
    m_lend =
        std::make_unique<heldfile::Lend>(path.toUtf8(), descriptor, log, readOnly ? Use::ReadOnly : Use::ReadWrite);
    try {
        openWith(path, flags, Opening::Held, [&] {
            // A held file's log is read into the program's memory: the layer
            // has no shared memory (and wants none, see HeldFile.h).
            execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            // What is only read is left as it is, its log too.
            if (readOnly)
                sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        });
    } catch (...) {
        m_lend.reset();
        throw;
    }
}

void Connection::openWith(const QString& path, int flags, Opening opening, const std::function<void()>& prepare)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | OneThreadOnly, layerOf(opening));
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot open '%1': %2").arg(path, msg));
    }
    m_db = db;
    m_path = path;
    // SQLite has only opened the file so far: nothing in it has been read
    // by SQLite's rules (a journal played back, a log taken over) or
    // written.
    try {
        if (prepare)
            prepare();
    } catch (...) {
        close();
        throw;
    }
    try {
        configure();
    } catch (const RuntimeError& e) {
        close();
        // A file locked by another program is told in the user's words
        // already, with what to do.
        if (e.number() == dberr::Locked)
            throw;
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("Cannot open '%1': %2").arg(path, e.description()));
    }
}

void Connection::requireTables(const QStringList& tables)
{
    for (const QString& table : tables) {
        if (!tableExists(table)) {
            const QString path = m_path;
            close();
            throw RuntimeError(dberr::DamagedDatabase,
                               QStringLiteral("'%1' is no database of its kind: it holds no table %2%3.")
                                   .arg(path, table,
                                        QFileInfo(path).size() == 0 ? QStringLiteral(" (the file is empty)")
                                                                    : QString()));
        }
    }
}

void Connection::configure()
{
    // No waiting inside SQLite, where the window would freeze: a lock is
    // waited for by StatementUse::step.
    sqlite3_busy_timeout(m_db, 0);
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_create_collation_v2(m_db, "NOCASE", SQLITE_UTF8, this, &Connection::collate, nullptr);
    // Rollback journal, not WAL: saving copies the file, so after a commit
    // everything must be in the file itself. Reading the journal mode also
    // reads the file header, which refuses a file that is no database. A
    // file opened only for reading keeps the journal it has: nothing is
    // written into it, and reading its header is enough.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        execute(QStringLiteral("PRAGMA schema_version"));
    else
        execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    execute(QStringLiteral("PRAGMA synchronous=FULL"));
}

void Connection::close()
{
    if (!m_db)
        return;
    finalizeStatements();
    // An open transaction dies with the connection; SQLite rolls it back.
    m_depth = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // SQLite's files are closed: only now do the lends go, and the
    // descriptors that were lent.
    m_lend.reset();
    m_shared.reset();
    m_heldFiles.reset();
    m_guardsJournal = false;
    m_journalKeeper = Keeper::Installation;
    m_tookLog = false;
    m_thrownInside = nullptr;
}

void Connection::forgetRecent()
{
    m_recent.fill({});
}

void Connection::finalizeStatements()
{
    forgetRecent();
    for (const Prepared& p : std::as_const(m_statements))
        sqlite3_finalize(p.stmt);
    m_statements.clear();
    // What record sets learned goes with the file: the reopened one may be
    // another file with other tables.
    m_selections.clear();
}

void Connection::requireOpen() const
{
    if (!m_db)
        throw RuntimeError(dberr::ObjectClosed,
                           QStringLiteral("Operation is not allowed when the object is closed."));
}

void Connection::fail(int rc, const QString& sql)
{
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // A failed statement may have ended the transaction (SQLite rolls back
    // on a full disk, an I/O error and the like); keep the count honest.
    if (m_db && m_depth > 0 && sqlite3_get_autocommit(m_db))
        m_depth = 0;
    // A journal beside a file of a kind that the guard of its journal kept
    // SQLite from opening, said as what it is: it ends the operation, as a
    // file that can no longer be written does.
    if (m_db && m_guardsJournal && (rc & 0xff) == SQLITE_CANTOPEN) {
        try {
            refuseJournalBeside(m_journalKeeper);
        } catch (const RuntimeError& e) {
            throw RuntimeError(dberr::Unusable, e.description());
        }
    }
    // What the user must be told in words, not as SQL: a file that cannot
    // be written any more, and a lock that did not go.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw RuntimeError(dberr::Locked, lockedText());
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
        throw RuntimeError(dberr::Unusable, unusableText(rc, msg));
    default:
        if (m_db && fileHasMoved())
            throw RuntimeError(dberr::Unusable, unusableText(rc, msg));
        break;
    }
    long number = dberr::OpenFailed;
    switch (rc & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_RANGE:
        number = dberr::SyntaxError;
        break;
    default:
        number = dberr::OpenFailed;
        break;
    }
    QString text = msg;
    if (!sql.isEmpty())
        text += QStringLiteral(" [%1]").arg(sql.left(300));
    throw RuntimeError(number, text);
}

sqlite3_stmt* Connection::statement(const QString& sql)
{
    // The same text object as a recent use: its statement without a hash
    // of the text. A kept copy holds the text, so an equal address means
    // an equal text.
    for (const Recent& r : m_recent) {
        if (r.stmt && r.sql.constData() == sql.constData() && r.sql.size() == sql.size())
            return r.stmt;
    }
    sqlite3_stmt* stmt = prepared(sql).stmt;
    m_recent[m_recentNext] = {sql, stmt};
    m_recentNext = (m_recentNext + 1) % int(m_recent.size());
    return stmt;
}

Connection::Prepared& Connection::prepared(const QString& sql, bool* made)
{
    requireOpen();
    if (made)
        *made = false;
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it.value();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    int rc = SQLITE_OK;
    {
        // Reading the tables' layout needs the file unlocked too.
        LockWaiting wait(transactionWaits());
        for (;;) {
            rc = sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
            if ((rc & 0xff) != SQLITE_BUSY || !waitForLock(wait))
                break;
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    if (!stmt)  // only blanks or a comment
        throw RuntimeError(dberr::SyntaxError, QStringLiteral("Empty statement."));
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        // One statement per call: a second one would run unseen.
        sqlite3_finalize(stmt);
        throw RuntimeError(dberr::SyntaxError,
                           QStringLiteral("Characters found after end of SQL statement. [%1]").arg(sql.left(300)));
    }
    if (m_statements.size() >= MaxCachedStatements && m_waiting == 0) {
        forgetRecent();
        // Make room, but never take away a statement that is being stepped.
        for (auto i = m_statements.begin(); i != m_statements.end();) {
            if (sqlite3_stmt_busy(i.value().stmt)) {
                ++i;
            } else {
                sqlite3_finalize(i.value().stmt);
                i = m_statements.erase(i);
            }
        }
    }
    Prepared& p = m_statements[sql];
    p.stmt = stmt;
    if (made)
        *made = true;
    return p;
}

void Connection::forget(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end() || sqlite3_stmt_busy(it.value().stmt) || m_waiting > 0)
        return;
    forgetRecent();
    sqlite3_finalize(it.value().stmt);
    m_statements.erase(it);
}

void Connection::begin()
{
    requireOpen();
    if (m_depth == 0) {
        // IMMEDIATE takes the write lock now, so that a busy file makes us
        // wait here (busy time-out) instead of failing half-way through.
        // What it waits counts against the whole transaction.
        m_transactionWaited = 0;
        m_beginning = true;
        const auto begun = qScopeGuard([this] { m_beginning = false; });
        StatementUse s(*this, QStringLiteral("BEGIN IMMEDIATE"));
        s.step();
    }
    ++m_depth;
}

void Connection::commit()
{
    requireOpen();
    if (m_depth == 0)
        throw RuntimeError(dberr::NoTransaction, QStringLiteral("No transaction is active."));
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    StatementUse s(*this, QStringLiteral("COMMIT"));
    s.step();  // on failure the transaction stays open (or was ended by SQLite)
    m_depth = 0;
}

void Connection::rollback()
{
    requireOpen();
    if (m_depth == 0)
        throw RuntimeError(dberr::NoTransaction, QStringLiteral("No transaction is active."));
    m_depth = 0;
    if (!sqlite3_get_autocommit(m_db)) {
        StatementUse s(*this, QStringLiteral("ROLLBACK"));
        s.step();
    }
}

int Connection::execute(const QString& sql, const QList<Variant>& params)
{
    requireOpen();
    StatementUse s(*this, sql, params);
    while (s.step()) {
    }
    // Only a statement that changes rows reports changes; a PRAGMA or a
    // SELECT would otherwise repeat the count of the last change.
    return sqlite3_stmt_readonly(s.get()) ? 0 : sqlite3_changes(m_db);
}

Variant Connection::scalar(const QString& sql, const QList<Variant>& params)
{
    requireOpen();
    StatementUse s(*this, sql, params);
    if (!s.step() || sqlite3_column_count(s.get()) == 0)
        return Variant();
    const jet::DeclaredType t = jet::parseDeclaredType(sqlite3_column_decltype(s.get(), 0));
    return jet::read(s.get(), 0, t.type);
}

void Connection::compact()
{
    requireOpen();
    if (m_depth > 0)
        throw RuntimeError(dberr::OpenFailed,
                           QStringLiteral("The database cannot be compacted inside a transaction."));
    execute(QStringLiteral("VACUUM"));
}

bool Connection::tableExists(const QString& table)
{
    requireOpen();
    const Variant v = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1 "
                                            "COLLATE NOCASE"),
                             {Variant(table)});
    return !v.isEmpty() && v.toInt32() > 0;
}

QStringList Connection::texts(const QString& sql)
{
    requireOpen();
    QStringList texts;
    StatementUse s(*this, sql);
    while (s.step())
        texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return texts;
}

QStringList Connection::tableNames()
{
    return texts(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
}

void Connection::checkIntegrity()
{
    // The first few findings say enough; the check stops there.
    const QStringList findings = texts(QStringLiteral("PRAGMA integrity_check(5)"));
    if (findings != QStringList{QStringLiteral("ok")}) {
        throw RuntimeError(dberr::DamagedDatabase, QStringLiteral("The database '%1' is damaged: %2")
                                                       .arg(m_path, findings.join(QStringLiteral("; "))));
    }
}

QString Connection::journalOf(const QString& path) { return path + SideFileEndings[0]; }

QString Connection::writeAheadLogOf(const QString& path) { return path + SideFileEndings[1]; }

bool Connection::isReadOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }

files::OpenedFile Connection::writeAheadLogBeside(const files::OpenedFile& file)
{
    if (!keepsWriteAheadLog(file.descriptor()))
        return files::OpenedFile(QString());
    return file.besideIt(SideFileEndings[1]);
}

QStringList Connection::sideFilesOf(const QString& path)
{
    QStringList sides;
    for (const QString& ending : SideFileEndings)
        sides << path + ending;
    return sides;
}

QStringList Connection::tableNamesOf(const QString& path)
{
    Connection c;
    c.openFile(path, SQLITE_OPEN_READONLY);
    return c.tableNames();
}

void Connection::verifyFile(const QString& path, int descriptor, const QStringList& requiredTables)
{
    Connection c;
    struct Check {
        Connection* connection;
        bool yieldThrew = false;
    } check{&c};
    try {
        c.openHeld(path, descriptor, SQLITE_OPEN_READONLY);
        c.requireTables(requiredTables);
        // The check reads every page: the window stays alive meanwhile.
        // Nothing that runs in a yield can reach this private connection;
        // what a yield throws stops the check and comes out as it was.
        sqlite3_progress_handler(
            c.m_db, YieldCheckSteps,
            [](void* checking) {
                auto* running = static_cast<Check*>(checking);
                try {
                    events::yieldWhenDue();
                    return 0;
                } catch (...) {
                    running->yieldThrew = true;
                    running->connection->keepThrownInside(std::current_exception());
                    return 1;
                }
            },
            &check);
        c.checkIntegrity();
    } catch (const RuntimeError& e) {
        // Whatever keeps the file from opening as a sound database of its
        // kind (no SQLite file, cut off, damaged pages) is one failure; what
        // a yield threw says nothing about the file.
        if (check.yieldThrew || e.number() == dberr::DamagedDatabase)
            throw;
        throw RuntimeError(dberr::DamagedDatabase, e.description());
    }
    c.close();
}

QByteArray Connection::copyFile(const QString& source, const QString& target, const QStringList& requiredTables,
                                const files::BeforeReplace& beforeReplace)
{
    return copyFile(files::OpenedFile(source), target, requiredTables, beforeReplace);
}

QByteArray Connection::copyFile(const files::OpenedFile& source, const QString& target,
                                const QStringList& requiredTables, const files::BeforeReplace& beforeReplace)
{
    return copyDatabase(source, requiredTables, beforeReplace, [&](const files::BeforeReplace& checked) {
        return files::copyFile(source, target, true, checked, SideFileEndings);
    });
}

QByteArray Connection::copyFile(const files::OpenedFile& source, const files::HeldName& target,
                                const QStringList& requiredTables, const files::BeforeReplace& beforeReplace)
{
    return copyDatabase(source, requiredTables, beforeReplace, [&](const files::BeforeReplace& checked) {
        return files::copyFile(source, target, checked, SideFileEndings);
    });
}

QByteArray Connection::copyDatabase(const files::OpenedFile& source, const QStringList& requiredTables,
                                    const files::BeforeReplace& beforeReplace,
                                    const std::function<QByteArray(const files::BeforeReplace&)>& copy)
{
    // SQLite keeps the log beside the file that a link names. It is taken
    // now, of the very file read: by the time the copy is checked, the
    // source's name may lead to another file (turned by whoever may write
    // its folder), whose log would play that file's pages into the copy.
    const QString sourceFile = files::linkTarget(source.path());
    std::optional<files::OpenedFile> log;
    if (keepsWriteAheadLog(source.descriptor())) {
        try {
            log.emplace(writeAheadLogBeside(source));
        } catch (const files::FileError& e) {
            if (e.cause() == files::Cause::TargetTurned)
                throw;
            throw ForeignLogError(e.number(), sourceFile, e.description());
        }
        // Its frames are played into the copy: only a log that no account
        // may write but those who may write the file (as a journal is
        // judged, leftjournal::judge).
        if (log->isOpen())
            refuseLogOfOtherWriters(source, *log, sourceFile);
    }
    // Read as SQLite reads it, under its shared lock: no program writes the
    // file's pages while it is copied (a member's transfer into the project
    // is waited for as any lock).
    const std::unique_ptr<sqlitelocks::SharedHold> reading = sharedLockOn(source.descriptor(), sourceFile);
    return copy([&](const files::WrittenCopy& written) {
        // Everything here reaches the copy through its descriptor: its name
        // lies beside the target, where another account may have put
        // something else under it by now.
        if (keepsWriteAheadLog(written.descriptor))
            playWriteAheadLog(sourceFile, written, log ? &*log : nullptr);
        verifyFile(written.path, written.descriptor, requiredTables);
        return beforeReplace ? beforeReplace(written) : written.found;
    });
}

void Connection::playWriteAheadLog(const QString& database, const files::WrittenCopy& copy,
                                   const files::OpenedFile* taken)
{
    // The tool's last changes may lie in the log alone; a copy of the file
    // without it would lose them. The copy takes the log along and plays it
    // in, and the file that the program saves and copies is again the whole
    // database. The tool's own file and log stay as they are: SQLite plays
    // a private copy of the log, which it empties as it goes.
    try {
        QTemporaryFile played;
        if (!played.open())
            throw files::FileError(files::Cause::Other, QDir::tempPath(), true, played.errorString());
        // A link in the log's place is no log of the database (SQLite
        // itself opens none), and is not followed.
        const QString log = writeAheadLogOf(database);
        if (taken) {
            if (taken->isOpen())
                taken->copyInto(played.handle(), QDir::tempPath());
        } else if (files::entryExists(log)) {
            files::copyPlainFileInto(log, played.handle(), QDir::tempPath());
        }
        Connection c;
        // Opening sets the rollback journal, which first writes the log
        // into the file.
        c.openHeld(copy.path, copy.descriptor, SQLITE_OPEN_READWRITE, played.handle());
        c.close();
    } catch (const RuntimeError& e) {
        throw ForeignLogError(e.number(), database, e.description());
    }
    if (keepsWriteAheadLog(copy.descriptor))
        throw ForeignLogError(dberr::DamagedDatabase, database, QString());
}

namespace {

// The file that name holds, opened once where the name was resolved and
// while it is still what it was. A name that led to another file while it
// was opened (a member who may write the folder can rename another file, or
// a link, into its place) is NameTurnedError: the journal lying there may be
// the other file's.
files::OpenedFile openAsResolved(const files::HeldName& name)
{
    try {
        return name.open();
    } catch (const files::FileError& e) {
        if (e.cause() == files::Cause::TurnedSinceStart)
            throw NameTurnedError(name.filePath());
        throw;
    }
}

// Throws NameTurnedError unless the name in its folder still leads to the
// file held by descriptor: by a link now, or to another file.
void requireStillNamed(const files::HeldName& name, int descriptor)
{
    const files::HeldFolder& folder = name.folder();
    if (folder.names(name.fileName(), descriptor))
        return;
    struct stat now {};
    const bool link = ::fstatat(folder.descriptor(), name.fileName().constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(now.st_mode);
    throw NameTurnedError(name.filePath(), Keeper::Project, !link);
}

}  // namespace

namespace {

// The journal beside the file held under name as SQLite finds it, once no
// program writes it any more: a journal that a program writes right now
// (another member's transfer into the project, say) is that program's, and
// the file is settled once its write has ended, which is waited for as any
// lock (dberr::Locked where it does not end).
leftjournal::Beside settledOrLeft(const files::HeldName& name, int database)
{
    const LockWaitOperation operation;
    LockWaiting wait;
    for (;;) {
        const leftjournal::Beside found = leftjournal::lookBeside(name, database);
        if (found.state != leftjournal::Beside::State::Written)
            return found;
        if (!wait.again())
            throw RuntimeError(dberr::Locked, Connection::lockedText(name.filePath(), database));
    }
}

}  // namespace

void Connection::settleJournal(const files::HeldName& name)
{
    // SQLite keeps the journal beside the file where the name's way of links
    // ends: in the folder held, under the file's name there.
    const QString file = name.filePath();
    const files::HeldFolder& folder = name.folder();
    const QByteArray journal = name.fileName() + "-journal";
    struct stat side {};
    // Every file here is reached through what is held, and the project
    // opened so once this has looked.
    selfdescriptors::require(file);
    if (!name.isHeld() || ::fstatat(folder.descriptor(), journal.constData(), &side, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    // What is played back is played into the file held alone, through its
    // descriptor; a name that led to another file has neither played into.
    const files::OpenedFile held = openAsResolved(name);
    if (!held.isOpen())
        return;
    requireStillNamed(name, held.descriptor());
    if (keepsWriteAheadLog(held.descriptor()))
        return;
    // What lies there, who may write it and whether it may be taken: the
    // one judgement of a journal (leftjournal::judge), under SQLite's lock as
    // SQLite finds it, and made once more as SQLite opens it, on the very
    // file it opens.
    const leftjournal::Beside found = settledOrLeft(name, held.descriptor());
    if (!found.left())
        return;
    const leftjournal::Judged& judged = found.judged;
    // One that this account cannot finish is tried all the same: SQLite
    // says what it cannot write (see playBackJournal).
    if (!leftjournal::mayTake(judged) && (!judged.mayBeTaken() || judged.whyNotFinishable.isEmpty()))
        leftjournal::refuse(name, held.descriptor(), judged, QString(), Keeper::Project);
    playBackJournal(name, held);
}

void Connection::playBackJournal(const files::HeldName& name, const files::OpenedFile& held)
{
    const QString file = name.filePath();
    const files::HeldFolder& folder = name.folder();
    const QByteArray journal = name.fileName() + "-journal";
    // Lent to SQLite's own unix layer (see heldfile::Shared): the file held
    // with SQLite's locks, which tell a journal of a program writing right
    // now from a killed one's, and its journal in the folder held, never
    // through a link there, taken only as the judgement of settleJournal
    // (made once more as SQLite opens it: a journal put in its place
    // meanwhile is not played back). Declared before the connection: it
    // goes after.
    heldfile::Shared lend(file.toUtf8(), held.descriptor(), folder.descriptor(), name.fileName(), true);
    Connection c;
    try {
        // SQLite looks at the journal when it first reads the file, and
        // plays it back when it is hot.
        c.openWith(file, SQLITE_OPEN_READWRITE, Opening::SharedWritten);
        c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // A journal that is still there is not hot: either a program that
        // runs is writing (it holds the write lock, and the file may get its
        // pages any moment), or it holds nothing to play. The write lock
        // tells which.
        struct stat side {};
        if (::fstatat(folder.descriptor(), journal.constData(), &side, AT_SYMLINK_NOFOLLOW) == 0) {
            c.begin();
            c.rollback();
        }
        c.close();
    } catch (const RuntimeError& e) {
        c.close();
        if (e.number() == dberr::Locked)
            throw;
        // Playing it back writes the file and removes the journal from its
        // folder: what this account may not write is the reason to name.
        QString reason = e.description();
        const QString why = whyNotWritable(folder, {name.fileName(), journal, QByteArray(".")},
                                           {file, journalOf(file), folder.path()});
        if (!why.isEmpty())
            reason = why;
        leftjournal::refuse(name, held.descriptor(), reason, Keeper::Project);
        throw;
    }
}

void Connection::deleteFile(const QString& path, bool force)
{
    files::deleteFile(path, force);
    removeSideFiles(path);
}
