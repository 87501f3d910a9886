#pragma once

// The arithmetic rules the calculation is written in. The drawing toolkit and
// the pages keep to them too where they compute with its values, so they live
// on the platform floor; the namespace keeps the calculation's name.
//
// Working values are single precision; every expression is evaluated in
// double precision and rounded once when it is stored (sng()). Equation
// systems are double precision throughout. A value that leaves the number
// range, a division by zero, a 16-bit counter that overflows and an index
// beyond an array's bounds are run-time errors (RuntimeError 6, 11, 6 and 9)
// that the calculation's error boxes report; no infinity or NaN is ever
// stored in a working value.
//
// Arrays keep the bounds the formulas are written with (section 0 .. IT-1,
// node 0 .. IT+1, side 1 .. 2, ...): Array1/2/3 take a lower and an upper
// bound per dimension, start at zero when dimensioned and fail with error 9
// outside their bounds, so a formula that runs past a list stops with a
// message instead of reading foreign memory.

#include "RuntimeError.h"
#include "Variant.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace calc {

// ---------------------------------------------------------------- numbers

// Stores the value of a double expression in a single-precision working
// value: error 6 when it is not finite or beyond the single range.
inline float sng(double value) { return vb::toSingle(value); }

// A double result that must be a number: error 6 otherwise.
inline double fin(double value)
{
    if (!std::isfinite(value))
        throw RuntimeError::overflow();
    return value;
}

// The error a failed division raises: 0/0 overflows (6), x/0 is a division
// by zero (11); a quotient beyond the double range overflows (6).
RuntimeError divisionError(double numerator, double denominator);

// Checked division a / b.
inline double div(double a, double b)
{
    const double q = a / b;
    if (!std::isfinite(q))
        throw divisionError(a, b);
    return q;
}

// The power operator: a negative base needs a whole exponent and 0 has no
// negative power (error 5); a result beyond the double range is error 6.
double pow(double base, double exponent);

// Sign: -1, 0 or 1.
inline int16_t sgn(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// ---------------------------------------------------------------- counters

// A whole number stored in a 16-bit counter: error 6 outside -32768..32767.
inline int16_t i16(long long value)
{
    if (value < -32768 || value > 32767)
        throw RuntimeError::overflow();
    return static_cast<int16_t>(value);
}

// A number converted to a 16-bit integer: halves to the even neighbour,
// error 6 outside the range.
inline int16_t cint(double value) { return vb::toInt16(value); }

// ---------------------------------------------------------------- arrays

[[noreturn]] void throwSubscript();

// A list with explicit bounds lo .. hi. An array that was never dimensioned
// has no valid index.
template <class T>
class Array1 {
public:
    Array1() = default;
    Array1(int lo, int hi) { redim(lo, hi); }

    // Dimensions anew; every element becomes 0. hi < lo is error 9.
    void redim(int lo, int hi)
    {
        if (hi < lo)
            throwSubscript();
        m_lo = lo;
        m_hi = hi;
        m_data.assign(static_cast<size_t>(hi - lo + 1), T{});
        m_allocated = true;
    }
    // Changes the upper bound and keeps the elements that stay; new ones are 0.
    void redimPreserve(int hi)
    {
        if (!m_allocated || hi < m_lo)
            throwSubscript();
        m_hi = hi;
        m_data.resize(static_cast<size_t>(hi - m_lo + 1), T{});
    }
    void erase()
    {
        m_data.clear();
        m_allocated = false;
        m_lo = 0;
        m_hi = -1;
    }

    bool allocated() const { return m_allocated; }
    int lbound() const
    {
        if (!m_allocated)
            throwSubscript();
        return m_lo;
    }
    int ubound() const
    {
        if (!m_allocated)
            throwSubscript();
        return m_hi;
    }
    bool contains(int i) const { return m_allocated && i >= m_lo && i <= m_hi; }

    T& operator()(int i)
    {
        if (!contains(i))
            throwSubscript();
        return m_data[static_cast<size_t>(i - m_lo)];
    }
    const T& operator()(int i) const
    {
        if (!contains(i))
            throwSubscript();
        return m_data[static_cast<size_t>(i - m_lo)];
    }

    // Unchecked access to the storage (element lo first), for bulk copies.
    T* data() { return m_data.data(); }
    const T* data() const { return m_data.data(); }
    size_t size() const { return m_data.size(); }

private:
    std::vector<T> m_data;
    int m_lo = 0;
    int m_hi = -1;
    bool m_allocated = false;
};

// A table with bounds per dimension: (lo1 .. hi1, lo2 .. hi2).
template <class T>
class Array2 {
public:
    Array2() = default;
    Array2(int lo1, int hi1, int lo2, int hi2) { redim(lo1, hi1, lo2, hi2); }

    void redim(int lo1, int hi1, int lo2, int hi2)
    {
        if (hi1 < lo1 || hi2 < lo2)
            throwSubscript();
        m_lo1 = lo1;
        m_hi1 = hi1;
        m_lo2 = lo2;
        m_hi2 = hi2;
        m_n1 = static_cast<size_t>(hi1 - lo1 + 1);
        m_data.assign(m_n1 * static_cast<size_t>(hi2 - lo2 + 1), T{});
        m_allocated = true;
    }

    bool allocated() const { return m_allocated; }
    int lbound(int dim) const { check(); return dim == 1 ? m_lo1 : m_lo2; }
    int ubound(int dim) const { check(); return dim == 1 ? m_hi1 : m_hi2; }
    bool contains(int i, int j) const
    {
        return m_allocated && i >= m_lo1 && i <= m_hi1 && j >= m_lo2 && j <= m_hi2;
    }

    T& operator()(int i, int j)
    {
        if (!contains(i, j))
            throwSubscript();
        return m_data[static_cast<size_t>(i - m_lo1) + m_n1 * static_cast<size_t>(j - m_lo2)];
    }
    const T& operator()(int i, int j) const
    {
        if (!contains(i, j))
            throwSubscript();
        return m_data[static_cast<size_t>(i - m_lo1) + m_n1 * static_cast<size_t>(j - m_lo2)];
    }

    // Unchecked storage: element (i, j) lies at (i - lo1) + extent1() * (j - lo2),
    // so the elements of one j are contiguous.
    T* data() { return m_data.data(); }
    const T* data() const { return m_data.data(); }
    size_t extent1() const { return m_n1; }

private:
    void check() const
    {
        if (!m_allocated)
            throwSubscript();
    }
    std::vector<T> m_data;
    size_t m_n1 = 0;
    int m_lo1 = 0, m_hi1 = -1, m_lo2 = 0, m_hi2 = -1;
    bool m_allocated = false;
};

// A table with three dimensions: (lo1 .. hi1, lo2 .. hi2, lo3 .. hi3).
template <class T>
class Array3 {
public:
    Array3() = default;
    Array3(int lo1, int hi1, int lo2, int hi2, int lo3, int hi3) { redim(lo1, hi1, lo2, hi2, lo3, hi3); }

    void redim(int lo1, int hi1, int lo2, int hi2, int lo3, int hi3)
    {
        if (hi1 < lo1 || hi2 < lo2 || hi3 < lo3)
            throwSubscript();
        m_lo[0] = lo1; m_hi[0] = hi1;
        m_lo[1] = lo2; m_hi[1] = hi2;
        m_lo[2] = lo3; m_hi[2] = hi3;
        m_n1 = static_cast<size_t>(hi1 - lo1 + 1);
        m_n2 = static_cast<size_t>(hi2 - lo2 + 1);
        m_data.assign(m_n1 * m_n2 * static_cast<size_t>(hi3 - lo3 + 1), T{});
        m_allocated = true;
    }

    bool allocated() const { return m_allocated; }
    int lbound(int dim) const { check(); return m_lo[dim - 1]; }
    int ubound(int dim) const { check(); return m_hi[dim - 1]; }
    bool contains(int i, int j, int k) const
    {
        return m_allocated && i >= m_lo[0] && i <= m_hi[0] && j >= m_lo[1] && j <= m_hi[1]
            && k >= m_lo[2] && k <= m_hi[2];
    }

    T& operator()(int i, int j, int k)
    {
        if (!contains(i, j, k))
            throwSubscript();
        return m_data[index(i, j, k)];
    }
    const T& operator()(int i, int j, int k) const
    {
        if (!contains(i, j, k))
            throwSubscript();
        return m_data[index(i, j, k)];
    }

private:
    size_t index(int i, int j, int k) const
    {
        return static_cast<size_t>(i - m_lo[0])
            + m_n1 * (static_cast<size_t>(j - m_lo[1]) + m_n2 * static_cast<size_t>(k - m_lo[2]));
    }
    void check() const
    {
        if (!m_allocated)
            throwSubscript();
    }
    std::vector<T> m_data;
    size_t m_n1 = 0, m_n2 = 0;
    int m_lo[3] = {0, 0, 0};
    int m_hi[3] = {-1, -1, -1};
    bool m_allocated = false;
};

}  // namespace calc
