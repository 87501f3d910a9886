#pragma once

// The equation system of a wall on several supports under given loads.
//
// The wall from Z to the foot is cut into IT sections of equal height dz.
// Calculation node 0 is the head (force F(0) = Q0), node k = 1 .. IT the
// mid-point of section k-1 (force F(k), the section load), node IT+1 the foot.
// Unknowns, n = 3 IT - 2 in all:
//   x(0)       W(0)  EI times the deflection at section mid-point 0
//   x(3k-2)    Q(k)  shear force between node k and node k+1   (k = 1 .. IT-1)
//   x(3k-1)    M(k)  moment at section boundary k
//   x(3k)      W(k)  EI times the deflection at mid-point k; in the field of
//                    a support the support force instead
// Equations: the shear and moment relations from node to node, a finite
// difference bending row per inner section, W(k-1) - 2 W(k) + W(k+1) +
// dz^2/2 (M(k-1) + M(k)) = 0, the given shear and moment at the foot, and
// for each support W(field) = EI u with its force entering the shear
// balance of node field + 1.
//
// Every coefficient lies within 5 columns left and 2 right of the
// diagonal, so the system is stored banded (memory linear in IT) and solved
// by the banded GAUSS.

#include "CalcRuntime.h"
#include "Numerics.h"

#include <cstdint>

struct SupportSystemInput {
    int16_t IT = 0;
    double dz = 0;
    double EI = 0;
    double Q0 = 0, M0 = 0, QN = 0, MN = 0;
    const calc::Array1<float>* F = nullptr;       // node forces 0 .. IT+1
    int16_t NS = 0;
    const calc::Array1<int16_t>* field = nullptr;  // field of support j, 2 .. IT-3
    const calc::Array1<float>* u = nullptr;        // given displacement of support j [m]
};

// Band widths of the system.
constexpr int kSupportSystemLower = 5;
constexpr int kSupportSystemUpper = 2;

// Fills A (dimensioned anew: n = 3 IT - 2, the band widths above) and b
// (0 .. n-1). Index failures are run-time errors 9.
void assembleSupportSystem(const SupportSystemInput& in, BandMatrix& A, calc::Array1<double>& b);
