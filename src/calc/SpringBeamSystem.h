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
// across the section by the spring force and the load; the moment grows over
// the section by DZ * Q + DZ/2 * (S + load); and for the inner sections the
// second difference of the displacements around mid-point i is tied to the
// moments of the section's own borders i and i+1:
// EI (U(i-1) - 2 U(i) + U(i+1)) = -DZ^2/2 (M(i) + M(i+1)).
//
// A support acts at its own depth inside its section, a distance e from the
// mid-point: its displacement is the straight line between the mid-point
// and the neighbouring one on its side (weight t = |e| / DZ on the
// neighbour), its spring force K u_s is part of the section's spring force,
// and in the moment row its force and its given load act with the lever
// DZ/2 + e instead of DZ/2. A support that prescribes its displacement
// replaces the spring row of its section by that condition; the section's
// spring force is then the force that holds the wall there (soil included).
//
// Every equation reaches only a few unknowns on either side of the
// diagonal, so the system is held and solved in banded storage (memory
// grows linearly with IT) by the banded GAUSS, which gives the same solution
// bit for bit as the dense elimination would.

#include "CalcRuntime.h"
#include "Numerics.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

class SpringBeamSystem {
public:
    // A support of the pass in section `section` (0 .. IT-1).
    struct Support {
        int section = 0;
        float offset = 0;  // its level minus the section's mid-point [m], |offset| <= DZ/2
        float K = 0;       // its stiffness, the part of KS(section) that is the support's [kN/m2]
        float P = 0;       // its given load, the part of LAST(section + 1) that is the support's [kN/m]
        bool held = false; // its displacement change is prescribed:
        float U = 0;       //   U [m]
    };

    // Number of unknowns, 4 IT - 2 (32-bit: the input form allows 10,000
    // sections).
    static int unknowns(int IT) { return 4 * IT - 2; }

    // Index of the displacement, the spring force and the moment row of
    // section i.
    static int displacementIndex(int i) { return i == 0 ? 1 : 4 * i + 1; }
    static int springForceIndex(int i) { return i == 0 ? 0 : 4 * i - 2; }

    // Weight of the neighbouring mid-point in a support's displacement, and
    // that neighbour (the section itself when the support lies at its
    // mid-point).
    static double neighbourWeight(float offset, float DZ) { return std::fabs(double(offset)) / DZ; }
    static int neighbour(int section, float offset)
    {
        return offset > 0 ? section + 1 : offset < 0 ? section - 1 : section;
    }

    // Builds the system of one pass from zero. KS: 0 .. IT-1; LAST: 0 .. IT+1
    // (LAST(i+1) is the load of section i; LAST(0) and LAST(IT+1) are not
    // read: the ends enter through Q0 and QN). At most one support per
    // section; a support needs its neighbouring section.
    void assemble(int IT, float DZ, float EI, const calc::Array1<float>& KS, const calc::Array1<float>& LAST,
                  float Q0, float M0, float QN, float MN, const std::vector<Support>& supports);

    // Solves the assembled system with GAUSS; x is dimensioned 0 .. n-1 here.
    // The displacement of a section held at its mid-point is the prescribed
    // one exactly. False when GAUSS was cancelled in its error box.
    bool solve(calc::Array1<double>& x);

    int size() const { return m_matrix.size(); }

    // The system as it goes to GAUSS; GAUSS overwrites both, so look before
    // solve().
    const BandMatrix& matrix() const { return m_matrix; }
    const calc::Array1<double>& rightHandSide() const { return m_rhs; }

    // Sees every system just before GAUSS solves it (for the checks of the
    // solver on real passes, and for benchmarks); empty: none.
    using Observer = std::function<void(const SpringBeamSystem&)>;
    static void setObserver(Observer observer);

private:
    BandMatrix m_matrix;
    calc::Array1<double> m_rhs;
    std::vector<std::pair<int, double>> m_prescribed;  // unknown and value of each held mid-point
};
