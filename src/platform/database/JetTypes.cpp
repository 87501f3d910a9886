/*
 * Translates between Jet-style column declarations, program Variants and SQLite statements.
 * parseDeclaredType and declaration map declared type names to ColumnType and back, and TEXT also
 * carries a character size. toColumnValue converts an assigned value to what a column of that type
 * holds, raising the database's errors through convert. bind hands such a value to a prepared
 * statement. read turns a result column back into a Variant of the column's type, and falls back
 * to readPlain's storage-class reading when the stored value does not fit.
 */
#include "JetTypes.h"

#include "RuntimeError.h"

#include <QByteArray>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace jet {

DeclaredType parseDeclaredType(const QString& declared)
{
    // Starts as Other with size 0, which an empty, unnamed or unknown declaration returns
    // unchanged.
    DeclaredType t;
    QString s = declared.trimmed().toUpper();
    if (s.isEmpty())
        return t;
    int size = 0;
    // In "TEXT(8)" the parenthesis is at 4: the number up to ")" becomes the size and the name is
    // cut to "TEXT"; a size that is no integer counts as 0.
    const int open = s.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const int close = s.indexOf(QLatin1Char(')'), open);
        bool ok = false;
        // Without a closing parenthesis after the opening one, mid takes everything to the end, so
        // "TEXT(8" still gives 8.
        size = s.mid(open + 1, close > open ? close - open - 1 : -1).trimmed().toInt(&ok);
        if (!ok)
            size = 0;
        s = s.left(open).trimmed();
    }
    // "SHORT NOT NULL" and the like: only the first word names the type.
    const int blank = s.indexOf(QLatin1Char(' '));
    if (blank > 0)
        s = s.left(blank);

    static const struct {
        const char* name;
        ColumnType type;
    } names[] = {
        {"SHORT", ColumnType::Short},      {"SMALLINT", ColumnType::Short},
        {"INTEGER2", ColumnType::Short},   {"LONG", ColumnType::Long},
        {"INTEGER", ColumnType::Long},     {"INT", ColumnType::Long},
        {"INTEGER4", ColumnType::Long},    {"COUNTER", ColumnType::Long},
        {"AUTOINCREMENT", ColumnType::Long}, {"SINGLE", ColumnType::Single},
        {"REAL", ColumnType::Single},      {"FLOAT4", ColumnType::Single},
        {"IEEESINGLE", ColumnType::Single}, {"DOUBLE", ColumnType::Double},
        {"FLOAT", ColumnType::Double},     {"FLOAT8", ColumnType::Double},
        {"IEEEDOUBLE", ColumnType::Double}, {"NUMBER", ColumnType::Double},
        {"YESNO", ColumnType::YesNo},      {"BIT", ColumnType::YesNo},
        {"LOGICAL", ColumnType::YesNo},    {"BOOLEAN", ColumnType::YesNo},
        {"DATETIME", ColumnType::DateTime}, {"DATE", ColumnType::DateTime},
        {"TIME", ColumnType::DateTime},    {"TEXT", ColumnType::Text},
        {"VARCHAR", ColumnType::Text},     {"CHAR", ColumnType::Text},
        {"CHARACTER", ColumnType::Text},   {"STRING", ColumnType::Text},
        {"ALPHANUMERIC", ColumnType::Text}, {"LONGTEXT", ColumnType::Memo},
        {"MEMO", ColumnType::Memo},        {"LONGCHAR", ColumnType::Memo},
        {"NOTE", ColumnType::Memo},
    };
    // Names are compared exactly after upper-casing, so "varchar" matches VARCHAR but "VARCHAR2"
    // stays Other.
    for (const auto& n : names) {
        if (s == QLatin1String(n.name)) {
            t.type = n.type;
            break;
        }
    }
    // Only Text keeps a size: "DOUBLE(8)" parses to Double with size 0, and "TEXT" or "TEXT(0)"
    // becomes 255.
    if (t.type == ColumnType::Text)
        t.size = size > 0 ? size : 255;
    return t;
}

DeclaredType parseDeclaredType(const char* declared)
{
    // A null pointer gives the default, Other with size 0, without building a string.
    if (!declared)
        return {};
    return parseDeclaredType(QString::fromUtf8(declared));
}

QString declaration(ColumnType type, int size)
{
    switch (type) {
    case ColumnType::Short: return QStringLiteral("SHORT");
    case ColumnType::Long: return QStringLiteral("LONG");
    case ColumnType::Single: return QStringLiteral("SINGLE");
    case ColumnType::Double: return QStringLiteral("DOUBLE");
    case ColumnType::YesNo: return QStringLiteral("YESNO");
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    // Uses the same default as parseDeclaredType, so TEXT(0) and TEXT(255) declare the same
    // column.
    case ColumnType::Text: return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    case ColumnType::Memo: return QStringLiteral("LONGTEXT");
    case ColumnType::Other: break;
    }
    // Other has no declaration and yields an empty string.
    return QString();
}

namespace {

RuntimeError typeConversion(const QString& column)
{
    return RuntimeError(dberr::TypeConversion,
                        QStringLiteral("Type mismatch (field %1).").arg(column));
}

RuntimeError outOfRange(const QString& column, const QString& why)
{
    return RuntimeError(dberr::MultipleStep,
                        QStringLiteral("Multiple-step operation generated errors. Check each status value. "
                                       "(field %1: %2)")
                            .arg(column, why));
}

// Runs a Variant conversion and turns its run-time errors into the
// database's: a text that is no number is a type conversion failure, a
// number out of range a multiple-step failure.
template <typename F>
auto convert(const QString& column, F f) -> decltype(f())
{
    // Only RuntimeError is translated and any other exception passes through unchanged; Overflow
    // becomes MultipleStep, every other number a type mismatch.
    try {
        return f();
    } catch (const RuntimeError& e) {
        if (e.number() == vberr::Overflow)
            throw outOfRange(column, QStringLiteral("value out of range"));
        throw typeConversion(column);
    }
}

}  // namespace

Variant toColumnValue(const Variant& v, ColumnType type, int size, const QString& column)
{
    // Empty and Null are settled before the switch, so no conversion below ever sees them.
    if (v.isEmpty() || v.isNull()) {
        // Yes/no fields hold no Null: Jet stores No.
        if (type == ColumnType::YesNo)
            return Variant(false);
        return Variant::null();
    }
    switch (type) {
    case ColumnType::Short:
        return Variant(convert(column, [&] { return v.toInt16(); }));
    case ColumnType::Long:
        return Variant(convert(column, [&] { return v.toInt32(); }));
    case ColumnType::Single:
        return Variant(convert(column, [&] { return v.toSingle(); }));
    case ColumnType::Double: {
        const double d = convert(column, [&] { return v.toDouble(); });
        // SQLite would store a NaN as Null: a number that went wrong must
        // not turn silently into "no value".
        if (!std::isfinite(d))
            throw outOfRange(column, QStringLiteral("not a finite number"));
        return Variant(d);
    }
    case ColumnType::YesNo:
        return Variant(convert(column, [&] { return v.toBool(); }));
    case ColumnType::DateTime: {
        const double d = convert(column, [&] { return v.toDate(); });
        if (!std::isfinite(d))
            throw outOfRange(column, QStringLiteral("not a finite number"));
        return Variant::date(d);
    }
    case ColumnType::Text:
    case ColumnType::Memo: {
        const QString s = convert(column, [&] { return v.toString(); });
        // The length check applies to Text alone: Memo takes any length, and size 0 turns the
        // check off. With size 8, a 9-character string throws MultipleStep.
        if (type == ColumnType::Text && size > 0 && s.size() > size)
            throw outOfRange(column, QStringLiteral("text longer than %1 characters").arg(size));
        return Variant(s);
    }
    case ColumnType::Other:
        break;
    }
    // Other columns take the value as assigned, unconverted.
    return v;
}

void bind(sqlite3_stmt* stmt, int index, const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Variant::Type::Boolean:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        break;
    // Integer and Long both go through toInt32 into SQLite's 64-bit integer binding.
    case Variant::Type::Integer:
    case Variant::Type::Long:
        sqlite3_bind_int64(stmt, index, v.toInt32());
        break;
    case Variant::Type::Single:
        // A Single is widened to double, the only floating type SQLite binds.
        sqlite3_bind_double(stmt, index, static_cast<double>(v.toSingle()));
        break;
    case Variant::Type::Double:
    case Variant::Type::Date:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case Variant::Type::String: {
        const QByteArray utf8 = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this case
        // ends.
        sqlite3_bind_text(stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

namespace {

QString columnText(sqlite3_stmt* stmt, int col)
{
    // The byte count is taken after the text pointer, so it measures the UTF-8 form just produced.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt, col));
}

// A value read by its storage class alone.
Variant readPlain(sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_column_int64(stmt, col);
        // Integers beyond 32 bits, e.g. 3000000000, come back as a double rather than being
        // truncated.
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(i));
        return Variant(static_cast<double>(i));
    }
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(stmt, col));
    case SQLITE_NULL: return Variant::null();
    // Text and BLOB storage both arrive here and are read as UTF-8 text.
    default: return Variant(columnText(stmt, col));
    }
}

}  // namespace

Variant read(sqlite3_stmt* stmt, int col, ColumnType type)
{
    // The storage class is taken before any value is read, since reading can convert the stored
    // value.
    const int storage = sqlite3_column_type(stmt, col);
    if (storage == SQLITE_NULL)
        return Variant::null();
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type) {
    case ColumnType::Short:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_column_int64(stmt, col);
            // An integer outside the 16-bit range, e.g. 40000, leaves the switch, and readPlain
            // returns it as a 32-bit integer.
            if (i >= -32768 && i <= 32767)
                return Variant(static_cast<int16_t>(i));
        }
        break;
    case ColumnType::Long:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_column_int64(stmt, col);
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(i));
        }
        break;
    case ColumnType::Single:
        if (number) {
            const double d = sqlite3_column_double(stmt, col);
            // A value beyond float's range, or a NaN, which fails the comparison, is read plainly
            // as a double instead.
            if (std::fabs(d) <= std::numeric_limits<float>::max())
                return Variant(static_cast<float>(d));
        }
        break;
    case ColumnType::Double:
        if (number)
            return Variant(sqlite3_column_double(stmt, col));
        break;
    case ColumnType::YesNo:
        if (number)
            return Variant(sqlite3_column_double(stmt, col) != 0.0);
        break;
    case ColumnType::DateTime:
        if (number)
            return Variant::date(sqlite3_column_double(stmt, col));
        // Text is tried as a date through Variant's own conversion; text that is no date is
        // returned by readPlain as text.
        try {
            return Variant::date(Variant(columnText(stmt, col)).toDate());
        } catch (const RuntimeError&) {
        }
        break;
    case ColumnType::Text:
    case ColumnType::Memo:
        if (storage == SQLITE_TEXT)
            return Variant(columnText(stmt, col));
        // A number in a text column becomes its text through Variant's conversion, e.g. the
        // integer 123 gives "123".
        return Variant(readPlain(stmt, col).toString());
    case ColumnType::Other:
        break;
    }
    // Other columns and every value that did not fit its declared type arrive here.
    return readPlain(stmt, col);
}

}  // namespace jet
