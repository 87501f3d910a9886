#include "Variant.h"

#include "RuntimeError.h"

#include <QDateTime>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
QChar g_decimal = QLatin1Char('.');
}

QChar VbLocale::decimalSeparator() { return g_decimal; }
void VbLocale::setDecimalSeparator(QChar separator) { g_decimal = separator; }
void VbLocale::setDecimalSeparator(const QString& separator)
{
    // Only the first character is kept, so a multi-character separator is cut to its first
    // character.
    g_decimal = separator.isEmpty() ? QLatin1Char('.') : separator.at(0);
}

namespace vb {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // nearbyint rounds half to even under the default rounding mode.
    return std::nearbyint(value);
}

int16_t toInt16(double value)
{
    const double r = roundHalfEven(value);
    // The negated form also rejects NaN, because every comparison with NaN is false; 32767.5
    // rounds to 32768 and overflows.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RuntimeError::overflow();
    return static_cast<int16_t>(r);
}

int32_t toInt32(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw RuntimeError::overflow();
    return static_cast<int32_t>(r);
}

float toSingle(double value)
{
    if (std::isnan(value))
        throw RuntimeError::overflow();
    // Infinity is larger than FLT_MAX, so it overflows here as well.
    if (std::fabs(value) > static_cast<double>(FLT_MAX))
        throw RuntimeError::overflow();
    return static_cast<float>(value);
}

static bool parse(const QString& text, double* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = VbLocale::decimalSeparator();
    QByteArray c;
    c.reserve(t.size());
    int i = 0;
    const int n = t.size();
    // The text is rebuilt into C notation in c, so from_chars never sees the locale separator.
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))
        c.append(char(t[i++].unicode()));
    int digits = 0;
    // QChar::isDigit also accepts digits of other scripts; the ASCII check keeps them out, since
    // they could not be copied as a single char.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        c.append(char(t[i++].unicode()));
        ++digits;
    }
    // The locale separator becomes '.'; with ',' set, "1,5" becomes "1.5", while "1.5" stops at
    // the '.' and fails the check that the whole text was read.
    if (i < n && t[i] == sep) {
        c.append('.');
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            c.append(char(t[i++].unicode()));
            ++digits;
        }
    }
    // A bare sign or separator has no digits and is rejected; "5," and ",5" are accepted.
    if (digits == 0)
        return false;
    // D is accepted as an exponent letter like E and written as 'e'; "1D3" reads as 1000.
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e') || t[i] == QLatin1Char('D')
                  || t[i] == QLatin1Char('d'))) {
        c.append('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            c.append(char(t[i++].unicode()));
        int expDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            c.append(char(t[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    // from_chars reads the C notation whatever the process locale says; a
    // German desktop sets LC_NUMERIC, which strtod would follow.
    const char* first = c.constData();
    const char* last = first + c.size();
    // from_chars does not take a leading '+', so it is skipped here.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (end != last)
        return false;
    // When long double can hold the value, its size decides between overflow and zero: "1e400"
    // overflows and "1e-400" gives 0. Otherwise a negative exponent marks the value as too small.
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double's range: too large is an overflow, too small
        // comes out as 0 as it always has.
        long double wide = 0;
        const auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
        const bool tooLarge = wideEc == std::errc() ? std::fabs(wide) > static_cast<long double>(DBL_MAX)
                                                     : !c.contains("e-");
        if (tooLarge)
            throw RuntimeError::overflow();
        v = 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    // Anything that still came out non-finite is treated as an overflow.
    if (!std::isfinite(v))
        throw RuntimeError::overflow();
    *out = v;
    return true;
}

double parseNumber(const QString& text)
{
    double v = 0;
    if (!parse(text, &v))
        throw RuntimeError::typeMismatch();
    return v;
}

bool isNumber(const QString& text)
{
    double v = 0;
    try {
        // An overflow counts as not a number here instead of escaping: "1e400" gives false.
        return parse(text, &v);
    } catch (const RuntimeError&) {
        return false;
    }
}

// Formats like the run-time's CStr: %G with the given significant digits,
// the exponent with sign and at least two digits, and the locale separator.
static QString generalText(double value, int digits)
{
    // Both 0.0 and -0.0 compare equal to zero, so neither is written with a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // to_chars writes the C notation whatever the process locale says, in
    // the shortest of fixed and exponent form as %G does: trailing zeros
    // stripped, an exponent below -4 or at least the precision, written with
    // a sign and two digits at least ("1e-05", which CStr writes "1E-05").
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    if (ec != std::errc())
        return QStringLiteral("0");
    // toUpper turns the exponent letter into E: 0.00001 with 15 digits gives "1e-05" and then
    // "1E-05".
    QString s = QString::fromLatin1(buf, int(end - buf)).toUpper();
    const QChar sep = VbLocale::decimalSeparator();
    if (sep != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), sep);
    return s;
}

// The float is widened and written with 7 significant digits, so 0.1f gives "0.1" rather than the
// widened double's longer digits.
QString singleText(float value) { return generalText(static_cast<double>(value), 7); }
QString doubleText(double value) { return generalText(value, 15); }

QString fixedText(double value, int decimals)
{
    // QString::number always writes '.', which the last line swaps for the locale separator.
    QString text = QString::number(value, 'f', decimals);
    // A value that rounds to zero carries no sign.
    if (text.toDouble() == 0)
        text = QString::number(0.0, 'f', decimals);
    return text.replace(QLatin1Char('.'), VbLocale::decimalSeparator());
}

}  // namespace vb

Variant Variant::null()
{
    Variant v;
    v.m_type = Type::Null;
    return v;
}

Variant Variant::date(double oleDate)
{
    Variant v;
    v.m_type = Type::Date;
    v.m_double = oleDate;
    return v;
}

bool Variant::isNumeric() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Date:
        return true;
    default:
        return false;
    }
}

double Variant::toDouble() const
{
    switch (m_type) {
    case Type::Empty: return 0.0;
    case Type::Null: throw RuntimeError::invalidUseOfNull();
    case Type::Boolean:
    case Type::Integer:
    case Type::Long: return static_cast<double>(m_int);
    case Type::Single:
    case Type::Double:
    case Type::Date: return m_double;
    case Type::String: {
        const QString t = m_text.trimmed();
        // Text "True" gives -1, the same value a Boolean true holds.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        return vb::parseNumber(m_text);
    }
    }
    return 0.0;
}

bool Variant::toBool() const
{
    if (m_type == Type::Boolean)
        return m_int != 0;
    if (m_type == Type::Empty)
        return false;
    return toDouble() != 0.0;
}

int16_t Variant::toInt16() const
{
    if (m_type == Type::Integer)
        return static_cast<int16_t>(m_int);
    return vb::toInt16(toDouble());
}

int32_t Variant::toInt32() const
{
    if (m_type == Type::Integer || m_type == Type::Long || m_type == Type::Boolean)
        return static_cast<int32_t>(m_int);
    return vb::toInt32(toDouble());
}

float Variant::toSingle() const
{
    if (m_type == Type::Single)
        return static_cast<float>(m_double);
    return vb::toSingle(toDouble());
}

double Variant::toDate() const
{
    if (m_type == Type::String) {
        // ISO text is taken as UTC without any zone shift, so "1900-01-01" gives 2.0 days after
        // the epoch; text that is not a valid ISO date is read as a number.
        const QDateTime dt = QDateTime::fromString(m_text.trimmed(), Qt::ISODate);
        if (!dt.isValid())
            return toDouble();
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        QDateTime utc = dt;
        utc.setTimeSpec(Qt::UTC);
        return epoch.msecsTo(utc) / 86400000.0;
    }
    return toDouble();
}

QString Variant::toString() const
{
    switch (m_type) {
    case Type::Empty: return QString();
    case Type::Null: throw RuntimeError::invalidUseOfNull();
    case Type::Boolean: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer:
    case Type::Long: return QString::number(m_int);
    case Type::Single: return vb::singleText(static_cast<float>(m_double));
    case Type::Double: return vb::doubleText(m_double);
    case Type::Date: {
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        // The day count is rounded to whole milliseconds; 2.5 becomes "01.01.1900 12:00:00", and
        // 2.0, at midnight, becomes just "01.01.1900".
        const QDateTime dt = epoch.addMSecs(static_cast<qint64>(std::llround(m_double * 86400000.0)));
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case Type::String: return m_text;
    }
    return QString();
}

QString Variant::displayText() const
{
    if (m_type == Type::Empty || m_type == Type::Null)
        return QString();
    return toString();
}

bool Variant::operator==(const Variant& other) const
{
    // Type decides first, so Integer 1 and Long 1 are unequal.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Empty:
    case Type::Null: return true;
    case Type::Boolean:
    case Type::Integer:
    case Type::Long: return m_int == other.m_int;
    case Type::Single:
    case Type::Double:
    case Type::Date: return m_double == other.m_double;
    case Type::String: return m_text == other.m_text;
    }
    return false;
}
