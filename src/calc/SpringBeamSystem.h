#pragma once

// The linear system of one equilibrium pass of the displacement-dependent
// method: the wall as an elastic beam of bending stiffness EI, cut into IT
// sections of height DZ, each resting on one lumped spring KS(i) and carrying
// one lumped load at its mid-point, with shear and moment given at both ends.
//
// Unknowns are the changes within the time step, n = 4 IT - 2 of them:
//
//   0            S(0)   spring force of section 0
//   1            DU(0)  displacement of section 0
//   4i - 2       S(i)   spring force of section i        (i = 1 .. IT-1)
//   4i - 1       DQ(i)  shear force at border i
//   4i           DM(i)  moment at border i
//   4i + 1       DU(i)  displacement of section i
//
// The end values DQ(0) = Q0, DM(0) = M0, DQ(IT) = QN, DM(IT) = MN are known.
// Per section the rows say: the spring force is KS * DU; the shear drops
// across the mid-point by the spring force and the load; the moment grows
// over the section by DZ * Q + DZ/2 * (S + load); and for the inner sections
// the second difference of the displacements is tied to the moments:
// EI (U(i-1) - 2 U(i) + U(i+1)) = -DZ^2/2 (M(i-1) + M(i)).
//
// Every equation only reaches 6 unknowns to its left and 3 to its right, so
// the system is held and solved in banded storage (memory grows linearly
// with IT) by the banded GAUSS, which gives the same solution bit for bit as
// the dense elimination would. A displacement that a support prescribes is
// taken out of the system (its spring row and its column) and put back into
// the solution afterwards; the band survives the removal.

#include "CalcRuntime.h"
#include "Numerics.h"

#include <functional>
#include <vector>

class SpringBeamSystem {
public:
    // A displacement change prescribed by a support in section `section`.
    struct Prescribed {
        int section = 0;
        float U = 0;
    };

    // Number of unknowns of the full system, 4 IT - 2 (32-bit: the input form
    // allows 10,000 sections).
    static int unknowns(int IT) { return 4 * IT - 2; }

    // Builds the system of one pass from zero. KS: 0 .. IT-1; LAST: 0 .. IT+1
    // (LAST(i+1) is the load of section i; LAST(0) and LAST(IT+1) are not
    // read: the ends enter through Q0 and QN). Prescribed displacements may
    // come in any order; sections 0 .. IT-1, at most one per section.
    void assemble(int IT, float DZ, float EI, const calc::Array1<float>& KS, const calc::Array1<float>& LAST,
                  float Q0, float M0, float QN, float MN, std::vector<Prescribed> prescribed);

    // Solves the assembled system with GAUSS and widens the solution to all
    // n unknowns in the order above, the prescribed displacements at their
    // own index 4i + 1. x is dimensioned 0 .. n-1 here. False when GAUSS was
    // cancelled in its error box.
    bool solve(calc::Array1<double>& x);

    int size() const { return m_n; }                 // n
    int reducedSize() const { return m_matrix.size(); }  // n minus the prescribed displacements

    // The system as it goes to GAUSS (after the removal); GAUSS overwrites
    // both, so look before solve().
    const BandMatrix& matrix() const { return m_matrix; }
    const calc::Array1<double>& rightHandSide() const { return m_rhs; }

    static constexpr int lowerBand = 6;
    static constexpr int upperBand = 3;

    // Sees every system just before GAUSS solves it (for the checks of the
    // solver on real passes, and for benchmarks); empty: none.
    using Observer = std::function<void(const SpringBeamSystem&)>;
    static void setObserver(Observer observer);

private:
    int m_n = 0;
    BandMatrix m_matrix;
    calc::Array1<double> m_rhs;
    std::vector<int> m_reduced;          // full index -> reduced index, -1 when taken out
    std::vector<Prescribed> m_prescribed;  // sorted by section
};
