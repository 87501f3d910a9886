#pragma once

#include "Connection.h"
#include "DatabaseErrors.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <memory>

// Jet-like column types, declared in the database file itself (the declared
// type of the column in CREATE TABLE): SHORT, LONG, SINGLE, DOUBLE, YESNO,
// DATETIME, TEXT(n), and LONGTEXT for memo columns (see JetTypes.h). A
// column of any other declared type is read as SQLite stores it.
enum class ColumnType { Short, Long, Single, Double, YesNo, DateTime, Text, Memo, Other };

// A static snapshot of one SELECT: our stand-in for an ADO record set opened
// static with optimistic locking.
//
//  - The rows and their order are fixed when it opens; the row count is
//    exact and changes only with addNew()/update() and deleteCurrent()
//    through this object. Where the statement's ORDER BY leaves a choice
//    (rows equal in every ordering column, or no ORDER BY at all), an
//    updatable selection gives the rows in the order they were stored.
//  - Selections that are not of one table (joins, aggregates, DISTINCT,
//    GROUP BY, compound statements, expressions) are read-only: changing
//    them fails with dberr::NotUpdatable.
//  - Fields are reached by name (letter case ignored) or position.
//  - Rows can be changed, added and deleted while walking, when the
//    statement selects from one table. An update writes only the fields it
//    changed, keyed by row id, so another writer's columns of the same row
//    survive.
//  - Values are converted to the column's type on assignment, like Jet: a
//    text that is not a number in a number column, an integer out of range or
//    a text longer than its size fail with a RuntimeError; the row is not
//    written.
//  - As in ADO, moving to another row (or addNew) writes the pending
//    changes of the current one; close() and the destructor forget them.
//    After deleteCurrent() the deleted row stays current (value() fails with
//    3021) until the next move.
//  - Every value is bound as a parameter: params fill the ? placeholders
//    (?1, ?2, ... or ?); their number must match the statement's.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    static Recordset open(const ConnectionPtr& connection, const QString& sql,
                          const QList<Variant>& params = {});

    bool isOpen() const;
    void close();

    // Navigation, as ADO: BOF before the first row, EOF after the last.
    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // Fields of the selection.
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when missing
    ColumnType fieldType(int index) const;
    int definedSize(int index) const;  // characters of a TEXT(n) column, else 0

    // Value of the current row (error 3021 at BOF/EOF or on a deleted row,
    // 3265 for an unknown field).
    Variant value(int index) const;
    Variant value(const QString& name) const;
    Variant operator[](const QString& name) const { return value(name); }

    // Changes of the current row (or of the row being added).
    void setValue(int index, const Variant& value);
    void setValue(const QString& name, const Variant& value);

    void addNew();        // a new row becomes current; written by update()
    void update();        // writes the changed fields of the current row
    void cancelUpdate();  // forgets pending changes
    void deleteCurrent(); // deletes the current row from the table
    bool editPending() const;

    struct Data;

private:
    Data& data() const;
    std::unique_ptr<Data> d;
};

