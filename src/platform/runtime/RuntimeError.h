#pragma once

#include <QString>
#include <exception>
#include <string>

// A run-time error as the error boxes show it: a number and a description.
// Every failure that a routine may trap (overflow, subscript, division by
// zero, type mismatch, database errors) is thrown as one of these.
class RuntimeError : public std::exception {
public:
    RuntimeError(long number, QString description);

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // The standard errors, with the texts the run-time gives them.
    static RuntimeError invalidCall();          // 5
    static RuntimeError overflow();             // 6
    static RuntimeError outOfMemory();          // 7
    static RuntimeError subscriptOutOfRange();  // 9
    static RuntimeError divisionByZero();       // 11
    static RuntimeError typeMismatch();         // 13
    static RuntimeError internalError();        // 51
    static RuntimeError fileNotFound();         // 53
    static RuntimeError pathNotFound();         // 76
    static RuntimeError objectNotSet();         // 91
    static RuntimeError invalidUseOfNull();     // 94
    static RuntimeError cancelError();          // 32755

    // Text for a standard error number ("" for numbers without one).
    static QString standardText(long number);

private:
    long m_number;
    QString m_description;
    std::string m_what;
};

// Error numbers used by name.
namespace vberr {
constexpr long InvalidCall = 5;
constexpr long Overflow = 6;
constexpr long OutOfMemory = 7;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long InternalError = 51;
constexpr long FileNotFound = 53;
// Something lies where a file is to be made, or a name no longer leads to
// what it led to (files::FileError).
constexpr long FileAlreadyExists = 58;
// The system or a judgement of the program refuses the account.
constexpr long PermissionDenied = 70;
// Anything else that keeps a file or folder from being used.
constexpr long PathFileAccessError = 75;
constexpr long PathNotFound = 76;
constexpr long ObjectNotSet = 91;
constexpr long InvalidUseOfNull = 94;
// A value a control refused ("Invalid property value"): a check box's
// value other than 0/1/2, a list index beyond the list.
constexpr long InvalidPropertyValue = 380;
// A common dialog left with Cancel ("Cancel was selected."): the print
// dialog raises it, and the status-bar handler ends its command silently.
constexpr long CancelError = 32755;
}  // namespace vberr
