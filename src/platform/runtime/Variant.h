#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// The decimal separator that text and numbers convert with, both ways. The
// main window sets it from the user's locale at start-up; tests set it
// directly. Default ".".
class VbLocale {
public:
    static QChar decimalSeparator();
    static void setDecimalSeparator(QChar separator);
    // Convenience for the locale query's text ("" keeps ".").
    static void setDecimalSeparator(const QString& separator);
};

// A value as the program passes it between tables, variables and controls:
// Empty (never assigned), Null (a database field without a value), Boolean,
// 16- and 32-bit integers, single and double precision, date and text.
//
// Conversions follow the run-time rules the stored data rely on:
//   - to integers: round half to even, overflow error 6 outside the range;
//   - text to number: the locale's decimal separator, blanks around the
//     number allowed, anything else is a type mismatch (13);
//   - number to text: the locale's decimal separator, a single with up to
//     7 significant digits, a double with up to 15, exponent form "1E-05";
//   - Empty converts to 0, "" and False; Null fails with error 94.
class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, Date, String };

    Variant() = default;
    Variant(bool v) : m_type(Type::Boolean), m_int(v ? -1 : 0) {}
    Variant(int16_t v) : m_type(Type::Integer), m_int(v) {}
    Variant(int32_t v) : m_type(Type::Long), m_int(v) {}
    Variant(float v) : m_type(Type::Single), m_double(v) {}
    Variant(double v) : m_type(Type::Double), m_double(v) {}
    Variant(const QString& v) : m_type(Type::String), m_text(v) {}
    Variant(const char* v) : m_type(Type::String), m_text(QString::fromUtf8(v)) {}

    static Variant null();
    static Variant date(double oleDate);  // days since 1899-12-30, as the store keeps dates

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumeric() const;  // Boolean, integers, single, double, date
    bool isText() const { return m_type == Type::String; }

    // Checked conversions (throw RuntimeError).
    bool toBool() const;         // CBool
    int16_t toInt16() const;     // CInt
    int32_t toInt32() const;     // CLng
    float toSingle() const;      // CSng
    double toDouble() const;     // CDbl
    double toDate() const;       // CDate as an OLE date number
    QString toString() const;    // CStr

    // Text as an error box shows the value: like toString(), but Empty and
    // Null give "" instead of failing.
    QString displayText() const;

    // Strict equality of type and value (for tests and change tracking).
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    Type m_type = Type::Empty;
    int64_t m_int = 0;
    double m_double = 0.0;
    QString m_text;
};

// Rounding and number text helpers shared by the conversions.
namespace vb {
// Round half to even, as the run-time converts to integers.
double roundHalfEven(double value);
// Integer conversions with overflow error 6.
int16_t toInt16(double value);
int32_t toInt32(double value);
// Single precision with overflow error 6 (a value beyond the single range).
float toSingle(double value);
// Parses a number as CDbl parses text: locale separator, optional sign and
// exponent, surrounding blanks. Throws type mismatch (13) otherwise.
double parseNumber(const QString& text);
// True when parseNumber would succeed.
bool isNumber(const QString& text);
// CStr of a single (7 significant digits) and of a double (15).
QString singleText(float value);
QString doubleText(double value);
// A number with a fixed count of decimals and the locale's separator, as
// a message shows a level or a force ("2.00", "-116.40"; never "-0.00").
QString fixedText(double value, int decimals);
}  // namespace vb
