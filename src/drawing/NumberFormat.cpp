#include "NumberFormat.h"

#include "Variant.h"

#include <charconv>
#include <cmath>

namespace numfmt {

namespace {

// A non-negative decimal number: digits d[0..] with the decimal point after
// `point` digits (point may be negative or beyond the digits).
struct Decimal {
    QByteArray digits;  // '0'..'9', no leading zeros unless the value is 0
    int point = 1;
};

Decimal decimalOf(double magnitude, int significant)
{
    Decimal d;
    if (magnitude == 0.0) {
        d.digits = "0";
        d.point = 1;
        return d;
    }
    // to_chars writes the C notation whatever the process locale says:
    // D.DDDDe[+-]XX.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1).ptr;
    const QByteArray s(buf, int(end - buf));
    const int e = s.indexOf('e');
    QByteArray mant = s.left(e);
    mant.remove(1, 1);  // the point
    d.digits = mant;
    d.point = s.mid(e + 1).toInt() + 1;
    return d;
}

// Digit at position k after the start (k = 0 the first digit of d.digits);
// positions outside the digits are 0.
int digitAt(const Decimal& d, int k)
{
    if (k < 0 || k >= d.digits.size())
        return 0;
    return d.digits[k] - '0';
}

// The integer and decimal digits of d rounded to `decimals` places, halves
// away from zero. Returns integer digits (no leading zeros, "" for 0) and
// exactly `decimals` decimal digits.
void roundTo(const Decimal& d, int decimals, QByteArray& intDigits, QByteArray& decDigits)
{
    // All digits up to the last kept place, as one digit string with the
    // point after `intCount` digits.
    const int intCount = std::max(d.point, 0);
    QByteArray all;
    for (int k = d.point - intCount; k < d.point + decimals; ++k)
        all.append(char('0' + digitAt(d, k)));
    // Round half away from zero on the first dropped digit.
    if (digitAt(d, d.point + decimals) >= 5) {
        int i = all.size() - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                all[i] = char(all[i] + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend('1');
    }
    const int ints = all.size() - decimals;
    intDigits = all.left(ints);
    decDigits = all.mid(ints);
    while (intDigits.size() > 0 && intDigits[0] == '0')
        intDigits.remove(0, 1);
}

struct Pattern {
    QString prefix, suffix;
    int minInt = 0;        // zeros before the point
    int minDec = 0;        // zeros after the point
    int maxDec = 0;        // digits after the point
    bool point = false;    // the pattern holds a decimal point
    int mantissaInts = 0;  // digit places before the point (exponent form)
    bool exponent = false;
    QChar expLetter;
    bool expSignAlways = false;
    int expDigits = 1;
};

bool isDigitChar(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

Pattern parsePattern(const QString& pattern)
{
    Pattern p;
    int first = -1, last = -1;
    int expAt = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < pattern.size()
            && (pattern[i + 1] == QLatin1Char('+') || pattern[i + 1] == QLatin1Char('-'))) {
            expAt = i;
            break;
        }
        if (isDigitChar(c) || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = pattern;
        return p;
    }
    p.prefix = pattern.left(first);
    const QString digits = pattern.mid(first, last - first + 1);
    const int dot = digits.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString decPart = dot < 0 ? QString() : digits.mid(dot + 1);
    p.point = dot >= 0;
    for (QChar c : intPart) {
        if (c == QLatin1Char('0'))
            ++p.minInt;
        if (isDigitChar(c))
            ++p.mantissaInts;
    }
    for (QChar c : decPart) {
        if (c == QLatin1Char('0'))
            p.minDec = p.maxDec + 1;
        if (isDigitChar(c))
            ++p.maxDec;
    }
    if (expAt >= 0) {
        p.exponent = true;
        p.expLetter = pattern[expAt];
        p.expSignAlways = pattern[expAt + 1] == QLatin1Char('+');
        int i = expAt + 2;
        int n = 0;
        while (i < pattern.size() && isDigitChar(pattern[i])) {
            if (pattern[i] == QLatin1Char('0'))
                ++n;
            ++i;
        }
        p.expDigits = std::max(n, 1);
        p.suffix = pattern.mid(i);
    } else {
        p.suffix = pattern.mid(last + 1);
    }
    return p;
}

bool allZero(const QByteArray& a)
{
    for (char c : a)
        if (c != '0')
            return false;
    return true;
}

QString assemble(const Pattern& p, bool negative, QByteArray intDigits, QByteArray decDigits, const QString& tail)
{
    // Trailing optional decimals go when they are zeros.
    while (decDigits.size() > p.minDec && decDigits.endsWith('0'))
        decDigits.chop(1);
    while (intDigits.size() < p.minInt)
        intDigits.prepend('0');
    QString out;
    if (negative && !(allZero(intDigits) && allZero(decDigits)))
        out += QLatin1Char('-');
    out += p.prefix;
    out += QString::fromLatin1(intDigits);
    if (p.point)
        out += VbLocale::decimalSeparator();
    out += QString::fromLatin1(decDigits);
    out += tail;
    out += p.suffix;
    return out;
}

QString formatWith(double value, const QString& pattern, int significant)
{
    if (pattern.isEmpty())
        return significant <= 7 ? vb::singleText(static_cast<float>(value)) : vb::doubleText(value);
    if (!std::isfinite(value))
        return vb::doubleText(value);
    const Pattern p = parsePattern(pattern);
    const bool negative = value < 0;
    const Decimal d = decimalOf(std::fabs(value), significant);
    QByteArray intDigits, decDigits;
    if (!p.exponent) {
        roundTo(d, p.maxDec, intDigits, decDigits);
        return assemble(p, negative, intDigits, decDigits, QString());
    }
    // Exponent form: the mantissa gets `mantissaInts` integer digits (at
    // least one).
    const int ints = std::max(p.mantissaInts, 1);
    int exp = 0;
    if (d.digits != "0") {
        exp = d.point - ints;
        Decimal m = d;
        m.point = ints;
        roundTo(m, p.maxDec, intDigits, decDigits);
        if (intDigits.size() > ints) {
            // Rounding carried into a further digit (9.99 -> 10.0): shift.
            ++exp;
            m.point = ints;
            QByteArray shifted = intDigits + decDigits;
            Decimal again;
            again.digits = shifted;
            again.point = ints;
            roundTo(again, p.maxDec, intDigits, decDigits);
        }
    } else {
        roundTo(d, p.maxDec, intDigits, decDigits);
    }
    QString tail(p.expLetter);
    if (exp < 0)
        tail += QLatin1Char('-');
    else if (p.expSignAlways)
        tail += QLatin1Char('+');
    QString e = QString::number(std::abs(exp));
    while (e.size() < p.expDigits)
        e.prepend(QLatin1Char('0'));
    tail += e;
    return assemble(p, negative, intDigits, decDigits, tail);
}

}  // namespace

QString format(double value, const QString& pattern) { return formatWith(value, pattern, 15); }

QString format(float value, const QString& pattern)
{
    return formatWith(static_cast<double>(value), pattern, 7);
}

QString format(const Variant& value, const QString& pattern)
{
    switch (value.type()) {
    case Variant::Type::Empty: return QString();
    case Variant::Type::Null: return value.toString();  // fails with 94
    case Variant::Type::String: {
        const QString t = value.toString();
        if (!vb::isNumber(t))
            return t;
        return format(vb::parseNumber(t), pattern);
    }
    case Variant::Type::Single: return format(value.toSingle(), pattern);
    case Variant::Type::Date: return value.toString();
    default: return format(value.toDouble(), pattern);
    }
}

QString asEntered(const Variant& value)
{
    return format(value, QStringLiteral("0.00#############"));
}

}  // namespace numfmt
