#include "SupportSystem.h"

#include "BandedEquations.h"
#include "SectionLevels.h"

#include <algorithm>

SupportSystemLayout::SupportSystemLayout(int IT, const calc::Array1<int16_t>& field, int NS)
{
    if (IT < 2)
        calc::throwSubscript();
    m_W.redim(0, IT - 1);
    m_Q.redim(1, IT - 1);
    m_M.redim(1, IT - 1);
    m_R.redim(0, std::max(NS - 1, 0));
    for (int j = 0; j < NS; ++j) {
        if (field(j) < 1 || field(j) > IT - 1)
            calc::throwSubscript();
    }
    int next = 0;
    m_W(0) = next++;
    for (int k = 1; k <= IT - 1; ++k) {
        m_Q(k) = next++;
        m_M(k) = next++;
        m_W(k) = next++;
        // The force of a support held between mid-points k and k+1.
        for (int j = 0; j < NS; ++j) {
            if (field(j) - 1 == k)
                m_R(j) = next++;
        }
    }
    // A support held between mid-points 0 and 1 (field 1) comes last.
    for (int j = 0; j < NS; ++j) {
        if (field(j) == 1)
            m_R(j) = next++;
    }
    m_size = next;
}

namespace {

// Section of each support: the one whose borders enclose its depth (a
// support on a border belongs to the section below it, whichever side of it
// rounding puts its level); outside the wall (refused before) the nearest
// end section.
calc::Array1<int> supportSections(const SupportSystemInput& in, double dz)
{
    const int IT = in.IT;
    const int NS = in.NS;
    const levels::Sections sections{in.Z, dz, IT};
    calc::Array1<int> section(0, std::max(NS - 1, 0));
    for (int j = 0; j < NS; ++j) {
        const double zs = (*in.zS)(j);
        const int k = sections.sectionOf(zs);
        section(j) = k >= 0 ? k : (zs < in.Z ? 0 : IT - 1);
    }
    return section;
}

// The system's equations, written row after row in the order the layout
// gives them.
struct SupportEquations {
    const SupportSystemInput& in;
    const SupportSystemLayout& x;
    const calc::Array1<int16_t>& field;
    const calc::Array1<int>& section;
    const double dz;
    BandedEquations& eq;
    int row = 0;

    // The deflection held by each support whose field lies between
    // mid-points slot and slot+1.
    void holding(int slot)
    {
        for (int j = 0; j < in.NS; ++j) {
            const int a = field(j);
            if (a - 1 != slot)
                continue;
            const double zmAbove = in.Z + (a - 0.5) * dz;
            const double t = ((*in.zS)(j) - zmAbove) / dz;
            eq.equation(row++, in.EI * (*in.u)(j));
            eq.add(x.W(a - 1), 1 - t);
            eq.add(x.W(a), t);
        }
    }

    // Shear balance of section k: Q(k) - Q(k+1) - sum R = F(k+1).
    void shearBalance(int k, const calc::Array1<float>& F)
    {
        const int IT = in.IT;
        eq.equation(row++, F(k + 1));
        if (k == 0)
            eq.addRhs(-in.Q0);
        else
            eq.add(x.Q(k), 1);
        if (k == IT - 1)
            eq.addRhs(in.QN);
        else
            eq.add(x.Q(k + 1), -1);
        for (int j = 0; j < in.NS; ++j) {
            if (section(j) == k)
                eq.add(x.R(j), -1);
        }
    }

    // Moment from border k to border k+1, every force at its own depth:
    // M(k) + dz Q(k+1) - M(k+1) + sum R (zS - border k) = -F(k+1) dz/2.
    void momentBalance(int k, const calc::Array1<float>& F)
    {
        const int IT = in.IT;
        eq.equation(row++, -double(F(k + 1)) * dz / 2);
        if (k == 0)
            eq.addRhs(-in.M0);
        else
            eq.add(x.M(k), 1);
        if (k == IT - 1) {
            eq.addRhs(-dz * in.QN);
            eq.addRhs(in.MN);
        } else {
            eq.add(x.Q(k + 1), dz);
            eq.add(x.M(k + 1), -1);
        }
        for (int j = 0; j < in.NS; ++j) {
            if (section(j) == k)
                eq.add(x.R(j), double((*in.zS)(j)) - (in.Z + k * dz));
        }
    }

    // Bending at mid-point k from the moments of the section's borders
    // (c = dz^2/2), then the supports held in its field.
    void bending(int k, double c)
    {
        eq.equation(row++, 0);
        eq.add(x.W(k - 1), 1);
        eq.add(x.W(k), -2);
        eq.add(x.W(k + 1), 1);
        eq.add(x.M(k), c);
        eq.add(x.M(k + 1), c);
        holding(k);
    }
};

}  // namespace

SupportSystemLayout assembleSupportSystem(const SupportSystemInput& in, BandMatrix& A, calc::Array1<double>& b)
{
    const int IT = in.IT;
    const int NS = in.NS;
    const calc::Array1<int16_t> noField;
    const calc::Array1<int16_t>& field = NS > 0 ? *in.field : noField;
    const SupportSystemLayout x(IT, field, NS);
    const calc::Array1<float>& F = *in.F;
    const double dz = in.dz;
    const double c = dz * dz / 2;
    const calc::Array1<int> section = supportSections(in, dz);

    BandedEquations eq(x.size());
    SupportEquations equations{in, x, field, section, dz, eq};
    for (int k = 0; k <= IT - 1; ++k) {
        equations.shearBalance(k, F);
        equations.momentBalance(k, F);
        if (k >= 1 && k <= IT - 2)
            equations.bending(k, c);
    }
    equations.holding(0);
    if (equations.row != x.size())
        calc::throwSubscript();
    eq.store(A, b);
    return x;
}
