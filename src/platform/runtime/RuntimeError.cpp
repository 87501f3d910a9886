/*
 * Builds run-time errors from a number and a description, with what() worked out once as "number:
 * description". standardText maps the named vberr numbers to fixed English texts, and each factory
 * pairs a number with its text through standard().
 */
#include "RuntimeError.h"

RuntimeError::RuntimeError(long number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toStdString())
{
}

QString RuntimeError::standardText(long number)
{
    switch (number) {
    case vberr::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case vberr::Overflow: return QStringLiteral("Overflow");
    case vberr::OutOfMemory: return QStringLiteral("Out of memory");
    case vberr::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case vberr::DivisionByZero: return QStringLiteral("Division by zero");
    case vberr::TypeMismatch: return QStringLiteral("Type mismatch");
    case vberr::InternalError: return QStringLiteral("Internal error");
    case vberr::FileNotFound: return QStringLiteral("File not found");
    case vberr::FileAlreadyExists: return QStringLiteral("File already exists");
    // Some numbers, like this one, have a text but no factory, so they are built with the
    // constructor and standardText.
    case vberr::PermissionDenied: return QStringLiteral("Permission denied");
    case vberr::PathFileAccessError: return QStringLiteral("Path/File access error");
    case vberr::PathNotFound: return QStringLiteral("Path not found");
    case vberr::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case vberr::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case vberr::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case vberr::CancelError: return QStringLiteral("Cancel was selected.");
    // Any other number gets an empty text, so its errors need a description passed to the
    // constructor.
    default: return QString();
    }
}

// Local to this file; every factory goes through it, so its number and text always match
// standardText.
static RuntimeError standard(long n) { return RuntimeError(n, RuntimeError::standardText(n)); }

RuntimeError RuntimeError::invalidCall() { return standard(vberr::InvalidCall); }
RuntimeError RuntimeError::overflow() { return standard(vberr::Overflow); }
RuntimeError RuntimeError::outOfMemory() { return standard(vberr::OutOfMemory); }
RuntimeError RuntimeError::subscriptOutOfRange() { return standard(vberr::SubscriptOutOfRange); }
RuntimeError RuntimeError::divisionByZero() { return standard(vberr::DivisionByZero); }
RuntimeError RuntimeError::typeMismatch() { return standard(vberr::TypeMismatch); }
RuntimeError RuntimeError::internalError() { return standard(vberr::InternalError); }
RuntimeError RuntimeError::fileNotFound() { return standard(vberr::FileNotFound); }
RuntimeError RuntimeError::pathNotFound() { return standard(vberr::PathNotFound); }
RuntimeError RuntimeError::objectNotSet() { return standard(vberr::ObjectNotSet); }
RuntimeError RuntimeError::invalidUseOfNull() { return standard(vberr::InvalidUseOfNull); }
RuntimeError RuntimeError::cancelError() { return standard(vberr::CancelError); }
