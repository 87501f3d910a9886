#pragma once

#include "Recordset.h"
#include "Variant.h"

#include <QString>

struct sqlite3_stmt;

// The Jet-like column types of our database files, and how values cross
// between a Variant and a column of such a type.
//
// The type is the declared type of the column in CREATE TABLE. The names
// are Jet's DDL names (SHORT, LONG, SINGLE, DOUBLE, YESNO, DATETIME,
// TEXT(n)); memo columns are declared LONGTEXT, Jet's other name for them,
// because that name gives the column SQLite's TEXT affinity: a memo holding
// "0123" must not be turned into the number 123 by the file itself. The
// number types keep NUMERIC (or REAL) affinity, which stores exactly the
// number bound.
//
// Note on truth values: a YESNO column stores 1 for True and 0 for False, so
// that "WHERE [AKT]=true" finds the current rows (SQLite's TRUE is 1). Read
// back, the field is a Boolean, which converts to -1 like any True.
namespace jet {

struct DeclaredType {
    ColumnType type = ColumnType::Other;
    int size = 0;  // characters of a TEXT(n) column, else 0
};

// Type of a declared column type ("TEXT(8)", "short", "LONGTEXT"); Jet's
// synonyms are accepted (SMALLINT, INTEGER, REAL, FLOAT, BIT, MEMO, ...).
// Null or an unknown name gives Other. TEXT without a size is TEXT(255).
DeclaredType parseDeclaredType(const char* declared);
DeclaredType parseDeclaredType(const QString& declared);

// The declaration our files use for a type ("TEXT(8)", "LONGTEXT").
QString declaration(ColumnType type, int size = 0);

// The value a field of that type takes when the program assigns v, as Jet
// converts it: text to number with the locale's decimal separator, rounding
// half to even, Boolean True to -1, numbers to text with the locale's
// separator. Empty and Null give Null (a YESNO column, which cannot hold
// Null, gives False). Throws RuntimeError:
//   dberr::TypeConversion  a text that is not a number (or not a date) for a
//                          number, yes/no or date column;
//   dberr::MultipleStep    a number outside the column's range, a text
//                          longer than the column's size.
// column names the field in the error text.
Variant toColumnValue(const Variant& v, ColumnType type, int size, const QString& column);

// Binds v to parameter index (1-based): Null/Empty as NULL, Boolean as 1/0,
// integers as integers, single/double/date as double, text as UTF-8.
void bind(sqlite3_stmt* stmt, int index, const Variant& v);

// Reads result column col as a field of the given type: SHORT as a 16-bit
// integer, LONG as 32-bit, SINGLE as single (the float it stores), DOUBLE
// as double, YESNO as Boolean, DATETIME as date, TEXT/LONGTEXT as text, NULL
// as Null. A stored value that does not fit its declared type (a file
// written by another program) is read by its storage class instead.
Variant read(sqlite3_stmt* stmt, int col, ColumnType type);

}  // namespace jet
