#pragma once

#include "Connection.h"
#include "Variant.h"

#include <QList>

struct sqlite3_stmt;

// One use of a cached prepared statement of a Connection: binds the
// parameters, steps, and on leaving resets the statement, so that the next
// use finds it fresh. A use binds every parameter, or, with extraBindings,
// starts from none bound. Failures throw RuntimeError through the
// connection. A file locked by another program is waited for
// (Connection::waitForLock) and the statement run again.
class StatementUse {
public:
    // params fill the placeholders from ?1 on. Unless extraBindings, their
    // number must match the statement's (a missing value would silently be
    // Null and select nothing).
    StatementUse(Connection& connection, const QString& sql, const QList<Variant>& params = {},
                 bool extraBindings = false);
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // Binds a row id (a 64-bit integer, which no Variant holds).
    void bindRowid(int index, long long rowid);
    // Next row: true while there is one; false when done.
    bool step();
    sqlite3_stmt* get() const { return m_stmt; }

private:
    // Binds the values again: while the statement waits for a lock, pending
    // events run, and one of them may have used the same statement.
    void bindAgain();

    Connection& m_connection;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    QList<Variant> m_params;
    int m_rowidIndex = 0;
    long long m_rowid = 0;
    bool m_gaveRow = false;
};
