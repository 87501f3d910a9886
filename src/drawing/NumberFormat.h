#pragma once

#include <QString>

class Variant;

// Numbers formatted with the digit patterns of the pages' axes and tables:
//
//   "0"   a digit that is always shown      "#"  a digit shown when significant
//   "."   the place of the decimal separator (the locale's, VbLocale)
//   "E+0" / "E-0"  exponent form: "E+" writes the exponent's sign always,
//         "E-" only when negative; the zeros after it give the least number
//         of exponent digits
//   ""    the general form, as a number converts to text
//
// Patterns in use: "####0", "#0", "#0.0", "0", "0.00", "#0.00", "0.000",
// "0E+0", "0.00E+0". Characters other than 0 # . E e + - before or after the
// digits are copied as they stand.
//
// Rounding: the value is first written with 15 significant digits (a Single
// with 7, the digits it holds), and that decimal form is rounded to the
// digits shown with halves away from zero: 2.5 -> "3", -2.5 -> "-3",
// 0.125 -> "0.13", 1.005 -> "1.01" (its 15-digit form is 1.00500000000000).
// This is how the numeric format function the pages were written for rounds;
// it differs from the half-to-even rule of the integer conversions on purpose.
//
// A result whose shown digits are all zero has no minus sign ("-0.001" with
// "0.00" is "0.00", not "-0.00").
namespace numfmt {

QString format(double value, const QString& pattern);
QString format(float value, const QString& pattern);
// A cell value: numbers (and texts that read as numbers in the locale) are
// formatted; any other text comes back unchanged; Empty gives "". Null fails
// with invalid use of Null (94).
QString format(const Variant& value, const QString& pattern);

// A value with the digits it was entered with: at least two decimals, as
// the tables show their values, and every further decimal the value holds,
// so that an iteration accuracy of 0.000001 or a displacement of 6 mm given
// in metres does not read 0.00 and 0.01. A Single holds seven significant
// digits. Texts and Empty as format() gives them.
QString asEntered(const Variant& value);

}  // namespace numfmt
