#pragma once

// Database error numbers (as the ADO/Jet provider reports them).
namespace dberr {
constexpr long BofOrEof = 3021;                // no current record
constexpr long ItemNotFound = 3265;            // unknown field
constexpr long OpenFailed = -2147467259;       // file cannot be opened / general failure
constexpr long TypeConversion = -2147352571;   // value does not fit the column's type
constexpr long MultipleStep = -2147217887;     // value out of range / text too long
constexpr long SyntaxError = -2147217900;      // statement cannot be run
constexpr long NotUpdatable = 3251;            // the selection cannot be changed
constexpr long ObjectClosed = 3704;            // the connection or record set is closed
constexpr long RowNotLocated = -2147217864;    // the row to update is no longer in the table
constexpr long NoTransaction = -2147168242;    // commit or rollback without begin
constexpr long DamagedDatabase = 3049;         // no database of its kind, or damaged
// The two failures after which an operation cannot go on writing (see
// failures::endsOperation); their description is the user's message.
constexpr long Unusable = 3043;               // the file is gone, damaged, read-only or its disk full
constexpr long Locked = 3218;                 // another program holds the file locked
}  // namespace dberr
