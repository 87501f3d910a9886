/*
 * Reads cell text as a number, date or time, and formats it by a pattern. format tries the number
 * path first. Under a date pattern it then tries toDate and toTime, and otherwise it returns the
 * text unchanged. Dates are d.m.yy, d.m.yyyy or yyyy-m-d, optionally followed by one blank and h:m
 * or h:m:s. A time on its own is placed on 1899-12-30, which the general date format treats as
 * having no date.
 */
#include "CellText.h"

#include "NumberFormat.h"
#include "Variant.h"

#include <QRegularExpression>

namespace celltext {

bool isNumber(const QString& text) { return vb::isNumber(text); }

double toNumber(const QString& text) { return vb::parseNumber(text); }

namespace {

// digits is the length of the captured year, either 2 or 4. For example, 29 becomes 2029 and 30
// becomes 1930.
int fullYear(int year, int digits)
{
    // Two-digit years: 00 to 29 lie in this century, 30 to 99 in the last.
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

std::optional<QDate> parseDate(const QString& text)
{
    // Groups are day, month, year. QDate rejects impossible dates, so "31.2.2024" gives no value.
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QRegularExpressionMatch m = german.match(text);
    if (m.hasMatch()) {
        const QString y = m.captured(3);
        const QDate d(fullYear(y.toInt(), static_cast<int>(y.size())), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return d;
        return std::nullopt;
    }
    m = iso.match(text);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text)
{
    // Seconds are optional, so "7:5" reads as 07:05:00. Out-of-range parts such as "25:00" make
    // the QTime invalid and give no value.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

}  // namespace

std::optional<QDateTime> toDate(const QString& text)
{
    const QString t = text.trimmed();
    // The text is split at the first blank only. "1.2.2024 13:45" gives 1 Feb 2024 at 13:45, and a
    // date alone gives midnight. A time alone fails here, which is why toTime tries parseTime
    // first.
    const int blank = static_cast<int>(t.indexOf(QLatin1Char(' ')));
    if (blank < 0) {
        if (const auto d = parseDate(t))
            return QDateTime(*d, QTime(0, 0));
        return std::nullopt;
    }
    const auto d = parseDate(t.left(blank));
    const auto tm = parseTime(t.mid(blank + 1).trimmed());
    if (d && tm)
        return QDateTime(*d, *tm);
    return std::nullopt;
}

std::optional<QTime> toTime(const QString& text)
{
    const QString t = text.trimmed();
    // A plain time is tried first. Date text then gives its own time, which is midnight when only
    // a date was typed.
    if (const auto tm = parseTime(t))
        return tm;
    if (const auto dt = toDate(t))
        return dt->time();
    return std::nullopt;
}

bool isDateOrTime(const QString& text) { return toDate(text).has_value() || toTime(text).has_value(); }

namespace {

// A date pattern: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss (m after an
// hour is the minute), other characters as they stand.
QString formatDate(const QDateTime& dt, const QString& pattern)
{
    if (pattern.isEmpty()) {
        // The general date: the date, and the time when there is one.
        const bool hasDate = dt.date() != QDate(1899, 12, 30);
        const bool hasTime = dt.time() != QTime(0, 0);
        QString out;
        if (hasDate || !hasTime)
            out = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        if (hasTime) {
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += dt.time().toString(QStringLiteral("hh:mm:ss"));
        }
        return out;
    }
    QString out;
    bool afterHour = false;
    // Each run of one letter, in any case, is handled as a whole, and its length picks the
    // padding. For example, "d.m.yy" on 5 Mar 2024 gives "5.3.24".
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('d')) {
            out += run >= 2 ? two(dt.date().day()) : QString::number(dt.date().day());
        } else if (c == QLatin1Char('m')) {
            // An h run sets afterHour and skips the reset below. Other letters clear it, but
            // separators like ":" do not, so "h:mm" at 9:05 gives "9:05" while "dd.mm" gives the
            // month.
            if (afterHour)
                out += run >= 2 ? two(dt.time().minute()) : QString::number(dt.time().minute());
            else
                out += run >= 2 ? two(dt.date().month()) : QString::number(dt.date().month());
        } else if (c == QLatin1Char('y')) {
            // One or two y give the last two digits, and three or more give the full year.
            out += run >= 3 ? QString::number(dt.date().year()) : two(dt.date().year() % 100);
        } else if (c == QLatin1Char('h')) {
            out += run >= 2 ? two(dt.time().hour()) : QString::number(dt.time().hour());
            afterHour = true;
            i += run;
            continue;
        } else if (c == QLatin1Char('n')) {
            out += run >= 2 ? two(dt.time().minute()) : QString::number(dt.time().minute());
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? two(dt.time().second()) : QString::number(dt.time().second());
        } else {
            out += pattern.mid(i, run);
        }
        if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

bool isDatePattern(const QString& pattern)
{
    // An empty pattern selects the general date. A "#" or "0" anywhere marks a number pattern, so
    // "0.00" is not a date pattern but "dd.mm.yyyy" is.
    if (pattern.isEmpty())
        return true;
    if (pattern.contains(QLatin1Char('#')) || pattern.contains(QLatin1Char('0')))
        return false;
    static const QRegularExpression letters(QStringLiteral("[dmyhns]"), QRegularExpression::CaseInsensitiveOption);
    return pattern.contains(letters);
}

}  // namespace

QString format(const QString& text, const QString& pattern)
{
    // Numeric text always takes the number formatter, whatever the pattern.
    if (vb::isNumber(text))
        return numfmt::format(vb::parseNumber(text), pattern);
    if (isDatePattern(pattern)) {
        if (const auto dt = toDate(text))
            return formatDate(*dt, pattern);
        if (const auto t = toTime(text))
            return formatDate(QDateTime(QDate(1899, 12, 30), *t), pattern);
    }
    // A date under a number pattern and every other text stay as typed.
    return text;
}

}  // namespace celltext
