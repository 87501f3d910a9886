#pragma once

// The two numerical routines that the calculation, the drawing toolkit and
// the result pages share: one implementation each.
//
//   LOG10   decimal logarithm, 0 for arguments of 0 or below
//   LININT  straight-line interpolation (and extrapolation)

#include "CalcRuntime.h"

#include <QString>

// ln x / ln 10 for x > 0, otherwise 0 (no message, no failure).
float LOG10(float x);

// The value at XI of the straight line through (X1, Y1) and (X2, Y2); no
// clamping, so an XI outside [X1, X2] extrapolates. Equal X1 and X2 show
// "Division durch Null!" titled "LININT" and give 0. The arithmetic runs in
// double precision; the result is rounded to single (error 6 beyond range).
float LININT(float X1, float X2, float XI, float Y1, float Y2);

// The box of a numerical routine that divided by zero: "Division durch
// Null!" titled with the routine's name. The 0 the routine gives instead is
// no result, so the failure counts (failures::note).
void divisionByZero(const QString& routine);
