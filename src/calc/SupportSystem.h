#pragma once

// The equation system of a wall on several supports under given loads.
//
// The wall from Z to the foot is cut into IT sections of equal height dz.
// Section k reaches from border k (depth Z + k dz) to border k+1; calculation
// node k+1 is its mid-point zm(k) and carries the section load F(k+1); node 0
// is the head, node IT+1 the foot. The bending line is taken at the section
// mid-points, W(k) being EI times the deflection at zm(k).
//
// Unknowns, 3 IT - 2 + NS in all:
//   W(0)
//   Q(k), M(k), W(k)   for k = 1 .. IT-1: shear and moment at border k,
//                      deflection at mid-point k; each triple followed by the
//                      forces R(j) of the supports whose deflection is held
//                      between mid-points k and k+1
// Q(0) = Q0, M(0) = M0, Q(IT) = QN and M(IT) = MN are known.
//
// Equations, per section k, in this order:
//   shear      Q(k) - Q(k+1) - sum R(j) = F(k+1)      (forces of the section)
//   moment     M(k) + dz Q(k+1) - M(k+1) + sum R(j) (zS(j) - Z - k dz)
//                = -F(k+1) dz/2                       (each force at its depth)
//   bending    W(k-1) - 2 W(k) + W(k+1) + dz^2/2 (M(k) + M(k+1)) = 0
//              for k = 1 .. IT-2: the curvature at mid-point k from the
//              moments of the section's own borders
//   holding    (1 - t) W(a-1) + t W(a) = EI u(j), t = (zS(j) - zm(a-1)) / dz,
//              for each support whose field a lies between mid-points a-1
//              and a, after the bending row of section a-1
// where the sums run over the supports that lie in section k. A support's
// force thus acts at the support's own depth, and the deflection is held at
// that same depth, interpolated between the two mid-points around it; the
// scheme is second order in dz.
//
// The order of unknowns and equations keeps every coefficient within a few
// places of the diagonal, so the system is stored banded (memory linear in
// IT) and solved by the banded GAUSS.

#include "CalcRuntime.h"
#include "Numerics.h"

#include <cstdint>

struct SupportSystemInput {
    int16_t IT = 0;
    double Z = 0;     // head level [m]
    double dz = 0;
    double EI = 0;
    double Q0 = 0, M0 = 0, QN = 0, MN = 0;
    const calc::Array1<float>* F = nullptr;        // node forces 0 .. IT+1
    int16_t NS = 0;
    const calc::Array1<float>* zS = nullptr;       // level of support j [m]
    const calc::Array1<int16_t>* field = nullptr;  // field of support j, 2 .. IT-3: zm(a-1) < zS <= zm(a)
    const calc::Array1<float>* u = nullptr;        // given displacement of support j [m]
};

// Where each unknown of the system stands.
class SupportSystemLayout {
public:
    SupportSystemLayout() = default;
    // Supports with their fields (1 .. IT-1).
    SupportSystemLayout(int IT, const calc::Array1<int16_t>& field, int NS);

    int size() const { return m_size; }
    int W(int k) const { return m_W(k); }  // 0 .. IT-1
    int Q(int k) const { return m_Q(k); }  // 1 .. IT-1
    int M(int k) const { return m_M(k); }  // 1 .. IT-1
    int R(int j) const { return m_R(j); }  // 0 .. NS-1

private:
    int m_size = 0;
    calc::Array1<int> m_W, m_Q, m_M, m_R;
};

// Fills A (dimensioned anew with the band it needs) and b (0 .. n-1) and
// returns where the unknowns stand. Index failures are run-time errors 9.
SupportSystemLayout assembleSupportSystem(const SupportSystemInput& in, BandMatrix& A, calc::Array1<double>& b);
