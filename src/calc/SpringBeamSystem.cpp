#include "SpringBeamSystem.h"

#include "BandedEquations.h"

namespace {

SpringBeamSystem::Observer& observer()
{
    static SpringBeamSystem::Observer o;
    return o;
}

}  // namespace

void SpringBeamSystem::setObserver(Observer o) { observer() = std::move(o); }

namespace {

// The rows of one pass's system, written into `eq` (the order of the
// unknowns and the physics of each row in SpringBeamSystem.h).
class SystemRows {
public:
    SystemRows(BandedEquations& equations, const std::vector<const SpringBeamSystem::Support*>& supportAt,
               float sectionHeight, float stiffness, const calc::Array1<float>& springs,
               const calc::Array1<float>& loads)
        : eq(equations), at(supportAt), DZ(sectionHeight), KS(springs), LAST(loads), dz(sectionHeight),
          half(dz / 2), h2(calc::sng(dz * dz / 2)), ei(stiffness)
    {
    }

    // Section 0: spring, shear below the head, moment at border 1.
    void head(float Q0, float M0)
    {
        spring(0, 0);
        eq.equation(1, static_cast<double>(LAST(1)) - Q0);
        eq.add(S(0), -1);
        eq.add(Q(1), -1);
        eq.equation(2, -static_cast<double>(M0) - half * LAST(1));
        eq.add(S(0), half);
        eq.add(Q(1), dz);
        eq.add(M(1), -1);
        lever(0);
    }

    // Section i between head and foot: spring, shear, moment, and the
    // bending around its mid-point.
    void section(int i)
    {
        spring(4 * i - 1, i);

        eq.equation(4 * i, LAST(i + 1));
        eq.add(S(i), -1);
        eq.add(Q(i), 1);
        eq.add(Q(i + 1), -1);

        eq.equation(4 * i + 1, -half * LAST(i + 1));
        eq.add(S(i), half);
        eq.add(M(i), 1);
        eq.add(Q(i + 1), dz);
        eq.add(M(i + 1), -1);
        lever(i);

        // Bending around mid-point i: the moments of the section's own
        // borders i and i+1, the displacements of sections i-1, i, i+1.
        eq.equation(4 * i + 2, 0);
        eq.add(U(i - 1), ei);
        eq.add(U(i), -2 * ei);
        eq.add(U(i + 1), ei);
        eq.add(M(i), h2);
        eq.add(M(i + 1), h2);
    }

    // Last section: spring, shear and moment down to the foot.
    void foot(int IT, float QN, float MN)
    {
        const int i = IT - 1;
        spring(4 * IT - 5, i);
        eq.equation(4 * IT - 4, static_cast<double>(QN) + LAST(IT));
        eq.add(S(i), -1);
        eq.add(Q(i), 1);
        eq.equation(4 * IT - 3, static_cast<double>(MN) - static_cast<double>(QN) * dz - half * LAST(IT));
        eq.add(S(i), half);
        eq.add(M(i), 1);
        lever(i);
    }

private:
    static int S(int i) { return SpringBeamSystem::springForceIndex(i); }
    static int U(int i) { return SpringBeamSystem::displacementIndex(i); }
    static int Q(int b) { return 4 * b - 1; }
    static int M(int b) { return 4 * b; }

    // Spring row of section i: S = KS U, or the support's condition.
    void spring(int r, int i)
    {
        const SpringBeamSystem::Support* s = at[static_cast<size_t>(i)];
        if (s && s->held) {
            // The displacement at the support's depth is the prescribed one.
            const double t = SpringBeamSystem::neighbourWeight(s->offset, DZ);
            eq.equation(r, s->U);
            eq.add(U(i), 1 - t);
            if (t != 0)
                eq.add(U(SpringBeamSystem::neighbour(i, s->offset)), t);
            return;
        }
        eq.equation(r, 0);
        eq.add(S(i), -1);
        eq.add(U(i), KS(i));
        if (s && s->offset != 0) {
            // The support's spring follows the displacement at its depth.
            const double t = SpringBeamSystem::neighbourWeight(s->offset, DZ);
            eq.add(U(i), -double(s->K) * t);
            eq.add(U(SpringBeamSystem::neighbour(i, s->offset)), double(s->K) * t);
        }
    }
    // The lever of a support's force and load beyond the mid-point, in the
    // moment row of its section.
    void lever(int i)
    {
        const SpringBeamSystem::Support* s = at[static_cast<size_t>(i)];
        if (!s || s->offset == 0)
            return;
        const double e = s->offset;
        eq.addRhs(-e * s->P);
        if (s->held) {
            // The holding force: the section's force without its soil spring.
            eq.add(S(i), e);
            eq.add(U(i), -e * (double(KS(i)) - s->K));
        } else {
            const double t = SpringBeamSystem::neighbourWeight(s->offset, DZ);
            eq.add(U(i), e * s->K * (1 - t));
            eq.add(U(SpringBeamSystem::neighbour(i, s->offset)), e * s->K * t);
        }
    }

    BandedEquations& eq;
    const std::vector<const SpringBeamSystem::Support*>& at;
    const float DZ;
    const calc::Array1<float>& KS;
    const calc::Array1<float>& LAST;
    const double dz, half, h2, ei;
};

}  // namespace

void SpringBeamSystem::assemble(int IT, float DZ, float EI, const calc::Array1<float>& KS,
                                const calc::Array1<float>& LAST, float Q0, float M0, float QN, float MN,
                                const std::vector<Support>& supports)
{
    // One section cannot carry both the head and the foot rows.
    if (IT < 2)
        calc::throwSubscript();
    const int n = unknowns(IT);

    // The support of each section, if any.
    std::vector<const Support*> at(static_cast<size_t>(IT), nullptr);
    for (const Support& s : supports) {
        const int j = neighbour(s.section, s.offset);
        if (s.section < 0 || s.section >= IT || j < 0 || j >= IT)
            calc::throwSubscript();
        at[static_cast<size_t>(s.section)] = &s;
    }

    BandedEquations eq(n);
    m_prescribed.clear();
    for (const Support& s : supports)
        if (s.held && s.offset == 0)
            m_prescribed.emplace_back(displacementIndex(s.section), double(s.U));

    SystemRows rows(eq, at, DZ, EI, KS, LAST);
    rows.head(Q0, M0);
    for (int i = 1; i <= IT - 2; ++i)
        rows.section(i);
    rows.foot(IT, QN, MN);

    eq.store(m_matrix, m_rhs);
}

bool SpringBeamSystem::solve(calc::Array1<double>& x)
{
    if (observer())
        observer()(*this);
    x.redim(0, m_matrix.size() - 1);
    if (!GAUSS(m_matrix, m_rhs, x))
        return false;
    // A displacement prescribed at a mid-point is the section's own: the
    // elimination leaves it a round-off away, which would move the
    // section's soil.
    for (const auto& [index, U] : m_prescribed)
        x(index) = U;
    return true;
}
