#pragma once

// Numerical routines of the calculation (LOG10 and LININT, which the drawing
// toolkit and the pages share, come with BasicNumerics.h):
//
//   FX0     one secant step towards the zero of a function
//   GAUSS   Gauss elimination with row pivoting and back substitution, on a
//           dense system or on a banded one (BandMatrix)
//
// Coefficients are addressed as (variable, equation): the coefficient of
// variable j in equation r is A(j, r). Mind the order; it is the transpose
// of the usual row-major reading.

#include "BasicNumerics.h"
#include "CalcRuntime.h"

#include <cstdint>
#include <vector>

// The zero of the straight line through (x1, f1) and (x2, f2). Equal x or
// equal f (a flat secant) show "Division durch Null!" titled "FX0" and give 0.
float FX0(float x1, float x2, float f1, float f2);

// Solves the n x n system A x = b in double precision. A(j, r) is the
// coefficient of variable j in equation r; b and x are indexed 0 .. n-1.
// A and b are overwritten (rows exchanged, the part below the diagonal
// eliminated). Pivot: of the rows c .. n-1 the one with the largest |A(c, r)|,
// only a strictly larger value moves it, so of equal candidates the upper row
// wins; no tolerance for small pivots.
//
// A step whose arithmetic is not finite (a zero pivot, an overflow) shows the
// box "FehlerNr.:" + number + line break + description titled "Gauß-Jordan"
// (OK and Cancel) after setting x(i) = 0 for the running outer counter i
// (pivot position + 1 in the elimination, the row in the back
// substitution). OK goes on with the next step and repairs nothing; Cancel
// returns False at once. n <= 0 computes nothing and returns True.
bool GAUSS(calc::Array2<double>& A, int16_t n, calc::Array1<double>& b, calc::Array1<double>& x);

// A square system matrix that holds only a band around its diagonal: in
// equation r the variables r - lower .. r + upper. Memory grows with
// n * (2 * lower + upper + 1), so systems with tens of thousands of
// unknowns fit. The storage of each equation reaches `lower` columns further
// right than its band, for the fill-in that row exchanges bring.
class BandMatrix {
public:
    BandMatrix() = default;
    BandMatrix(int n, int lower, int upper) { reset(n, lower, upper); }

    // Dimensions anew, every coefficient 0.
    void reset(int n, int lower, int upper);

    int size() const { return m_n; }
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }

    // Coefficient of variable j in equation r, within the band
    // (r - lower <= j <= r + upper, both 0 .. n-1); error 9 otherwise.
    double& at(int j, int r);
    // Any coefficient; 0 outside what is stored.
    double value(int j, int r) const;

    // The same system as a dense array A(0 .. n-1, 0 .. n-1), for checks
    // and comparisons.
    void toDense(calc::Array2<double>& A) const;

private:
    friend bool GAUSS(BandMatrix& A, calc::Array1<double>& b, calc::Array1<double>& x);

    // Storage of equation r: columns r - lower .. r + lower + upper.
    double* row(int r) { return m_data.data() + static_cast<size_t>(r) * static_cast<size_t>(m_width); }
    int offset(int j, int r) const { return j - r + m_lower; }

    int m_n = 0;
    int m_lower = 0;
    int m_upper = 0;
    int m_width = 0;
    std::vector<double> m_data;
};

// GAUSS on a banded system, with the same pivot rule and the same boxes.
// Rows below the band hold exact zeros in the pivot column, so the dense
// algorithm would neither pick them as pivot nor change them: the banded
// form performs the same operations on the same non-zero values and gives
// bit-identical solutions (signed zeros in A and b are taken as +0 by both
// forms). n = A.size() may exceed the 16-bit range.
bool GAUSS(BandMatrix& A, calc::Array1<double>& b, calc::Array1<double>& x);
