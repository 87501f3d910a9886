#pragma once

#include "Connection.h"
#include "RuntimeError.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Whole data sets in a project database: the row of E1 and every row that
// carries its ID in the other 27 data-set tables.
namespace datasets {

// The 28 tables of a data set, in transfer order (E1 first).
QStringList tables();

// The number for a new data set: one more than the highest ID held by any
// row of the 28 tables (1 when they are all empty or hold only numbers below
// 1, which no list shows), so that a new data set never inherits rows that a
// deleted one left behind. None when the highest number a data set can have
// (2147483647) is taken.
std::optional<int32_t> nextId(const ConnectionPtr& db);

// The message for a project in which no number is left, in the program's
// language.
QString noNumberLeft();

// Deletes the data set's rows from all 28 tables in one transaction; a
// failure undoes all of it.
void remove(const ConnectionPtr& db, int32_t id);

// What became of one data set's copy into another project database.
struct Copy {
    enum class Result {
        Copied,      // whole, under newId
        LabelTaken,  // the target holds a data set of that label: nothing copied
        NoNumberLeft,  // the target has no number left for a new data set: nothing copied
        Failed,      // error: nothing of the data set stayed in the target
    };
    Result result = Result::Failed;
    QString label;      // the data set's label (KEN) in the source
    int32_t newId = 0;  // Copied: its number in the target
    QString table;      // Failed: the table whose rows were being copied ("" before the first)
    std::optional<RuntimeError> error;
};

// Copies data set id of source into target under a new number (nextId of
// the target; NoNumberLeft when there is none), with its rows of all 28 tables, in one transaction on the
// target. Values go over by column position (see layoutDifference), each
// through the conversion every write of the program applies, so that a
// value another program left in the source (a text in a number column, a
// label longer than its column) is refused rather than stored as it is.
// A refusal or any other database failure rolls the whole data set back.
Copy copy(const ConnectionPtr& source, int32_t id, const ConnectionPtr& target);

// Compares the 28 tables of two databases (names, column order and declared
// types). Empty when they agree, else a line naming the first difference.
QString layoutDifference(const ConnectionPtr& a, const ConnectionPtr& b);

// What a database lacks of the 28 tables as the program defines them.
// Tables and columns beyond these are no obstacle: the program never reads
// them, and a data-set transfer refuses databases that differ.
struct Missing {
    QStringList tables;   // tables not there at all
    QStringList columns;  // "TABLE.COLUMN", of the tables that are there
    bool isEmpty() const { return tables.isEmpty() && columns.isEmpty(); }
};
Missing missingFrom(const ConnectionPtr& db);

}  // namespace datasets
