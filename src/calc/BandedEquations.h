#pragma once

// A square linear system written equation by equation and coefficient by
// coefficient, then stored in banded form with exactly the band its
// coefficients need. The equation systems of the wall are banded by the way
// their unknowns and equations are ordered; the builder keeps their assembly
// free of band arithmetic.

#include "CalcRuntime.h"
#include "Numerics.h"

#include <vector>

class BandedEquations {
public:
    // n unknowns, n equations, every coefficient and right-hand side 0.
    explicit BandedEquations(int n);

    int size() const { return m_n; }

    // Makes equation r (0 .. n-1) the current one; its right-hand side
    // becomes `rhs`. Error 9 outside the range.
    void equation(int r, double rhs = 0);
    // Adds `value` to the coefficient of unknown j in the current equation,
    // or to its right-hand side.
    void add(int j, double value);
    void addRhs(double value);

    // A dimensioned to n with the band the coefficients reach, b to 0 .. n-1.
    void store(BandMatrix& A, calc::Array1<double>& b) const;

private:
    struct Entry {
        int j, r;
        double value;
    };
    int m_n = 0;
    int m_row = -1;
    std::vector<Entry> m_entries;
    std::vector<double> m_rhs;
};
