/*
 * Collects coefficients as (unknown, equation, value) entries and right-hand sides per equation;
 * store then sizes the band from the widest offsets and sums the entries into it, so equation must
 * come before add or addRhs.
 */
#include "BandedEquations.h"

#include <algorithm>

BandedEquations::BandedEquations(int n) : m_n(n), m_rhs(static_cast<size_t>(std::max(n, 0)), 0.0)
{
    if (n < 1)
        calc::throwSubscript();
    // The wall's systems hold a handful of coefficients per equation; room
    // for them at once spares the copies of a growing list.
    m_entries.reserve(static_cast<size_t>(n) * 6);
}

void BandedEquations::equation(int r, double rhs)
{
    if (r < 0 || r >= m_n)
        calc::throwSubscript();
    m_row = r;
    m_rhs[static_cast<size_t>(r)] = rhs;
}

void BandedEquations::add(int j, double value)
{
    // A row below 0 means no equation has been chosen yet, which raises the subscript error.
    if (m_row < 0 || j < 0 || j >= m_n)
        calc::throwSubscript();
    m_entries.push_back({j, m_row, value});
}

void BandedEquations::addRhs(double value)
{
    if (m_row < 0)
        calc::throwSubscript();
    m_rhs[static_cast<size_t>(m_row)] += value;
}

void BandedEquations::store(BandMatrix& A, calc::Array1<double>& b) const
{
    // Example: unknown 5 in equation 3 gives an upper band of 2; starting at 0 keeps the diagonal
    // in the band.
    int lower = 0, upper = 0;
    for (const Entry& e : m_entries) {
        lower = std::max(lower, e.r - e.j);
        upper = std::max(upper, e.j - e.r);
    }
    A.reset(m_n, lower, upper);
    // Entries repeated for one coefficient add up here.
    for (const Entry& e : m_entries)
        A.at(e.j, e.r) += e.value;
    b.redim(0, m_n - 1);
    for (int r = 0; r < m_n; ++r)
        b(r) = m_rhs[static_cast<size_t>(r)];
}
