#pragma once

#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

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
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file; a missing file is an error, never a new empty
    // database. Busy time-out 30 s. Every connection keeps a rollback
    // journal with full syncs, so that a committed write is in the file
    // itself (saving copies the file) and a killed process leaves the file
    // as of its last commit.
    static std::shared_ptr<Connection> openExisting(const QString& path);
    // Creates a new empty database file (for the template and test fixtures
    // only); fails when the file exists.
    static std::shared_ptr<Connection> createNew(const QString& path);

    void open(const QString& path);  // opens an existing file on this object
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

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

    sqlite3* handle() const { return m_db; }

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
    // statements thousands of times (one per single-value write). Handed out
    // reset and without bindings; throws dberr::SyntaxError when the
    // statement cannot be prepared.
    sqlite3_stmt* statement(const QString& sql) { return prepared(sql).stmt; }
    // The same with its record-set columns; made tells whether it was
    // prepared just now. The reference holds until the next statement is
    // prepared or forgotten.
    Prepared& prepared(const QString& sql, bool* made = nullptr);
    // Finalizes a kept statement (not one being stepped), so that the next
    // use prepares it anew.
    void forget(const QString& sql);
    // Throws the error of the last failed call as a RuntimeError.
    [[noreturn]] void fail(int rc, const QString& sql = QString());
    void requireOpen() const;
    void configure();
    void finalizeStatements();

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_depth = 0;
    QHash<QString, Prepared> m_statements;
    // How record sets run a statement text (with the row id or as it
    // stands), by text; depends on the text alone.
    QHash<QString, std::shared_ptr<const RecordsetText>> m_selections;
};

using ConnectionPtr = std::shared_ptr<Connection>;
