#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// Cell texts of the input grids read as numbers, dates and times in the
// user's notation, and formatted for display. Numbers use the locale's
// decimal separator (VbLocale); dates are day.month.year (two-digit years
// 00-29 are 20xx, 30-99 19xx) or year-month-day; times are hours:minutes
// with optional seconds.
namespace celltext {

bool isNumber(const QString& text);
double toNumber(const QString& text);  // throws type mismatch (13)

// A calendar date, optionally followed by a time ("25.11.1998",
// "25.11.1998 08:30").
std::optional<QDateTime> toDate(const QString& text);
// A time of day ("08:30", "23:59:59"), or the time part of a date with time.
std::optional<QTime> toTime(const QString& text);
// Valid as a date or as a time: what the date and time columns accept.
bool isDateOrTime(const QString& text);

// A text formatted with a column's display format: a text that reads as a
// number is formatted as that number ("#0.00", "" general, ...), a date or
// time with a date format ("dd.mm.yy", "hh:nn"; "" gives the general
// date); any other text comes back unchanged.
QString format(const QString& text, const QString& pattern);

}  // namespace celltext
