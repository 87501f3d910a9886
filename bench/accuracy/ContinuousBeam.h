#pragma once

// Beam theory of a wall of height H on rigid supports, free at both ends,
// under a pressure that runs straight from point to point with jumps where
// it has them: the continuous beam, worked out in closed form and not by the
// program's routines.
//
// The pressure, the sum of the distributions given, is written with Macaulay
// brackets, p(u) = sum over its points c of J <u - c>^0 + S <u - c>^1 (J the
// jump there, S the change of slope), so that every integral of the beam is a
// sum of powers: int_0^z (z - u)^k <u - c>^0 du = (z - c)^(k+1) / (k+1) and
// int_0^z (z - u)^k <u - c>^1 du = (z - c)^(k+2) / ((k+1)(k+2)) for z > c.
// Signs as in the result tables and wall_accuracy.py: loads, forces and
// deflections positive to the left, Q(z) = -int_0^z p - sum of the support
// forces above, M' = Q, EI w'' = -M. The bending line is
// EI w = C1 + C2 z + int_0^z (z - u)^3 p(u) du / 6 + sum R_j <z - z_j>^3 / 6,
// its constants and the forces R_j such that the forces and their moments
// balance the pressure and w = 0 at every support. EI is constant and drops
// out of the forces.

#include <vector>

// A point of a pressure distribution: its depth [m] and the pressure
// [kN/m2] just above and just below it (a jump where they differ).
struct PressurePoint {
    double z, above, below;
};

class ContinuousBeam {
public:
    // `distributions` act together (earth and water of both sides), each
    // straight between its points and constant below its last one.
    ContinuousBeam(const std::vector<std::vector<PressurePoint>>& distributions, std::vector<double> supports,
                   double H, double EI);

    const std::vector<double>& supports() const { return m_supports; }
    double height() const { return m_H; }
    // Support forces [kN/m], in the order of the supports.
    const std::vector<double>& R() const { return m_R; }
    // Shear force [kN/m] just above (below = false) or just below the
    // forces at z.
    double Q(double z, bool below) const;
    // Moment [kNm/m] and deflection [mm] at z.
    double M(double z) const;
    double w(double z) const;
    // The largest moment (by magnitude): at an end, a support, a point of
    // the pressure, or where the shear force passes zero between them.
    double largestMoment() const;
    // The largest deflection (by magnitude), where the rotation is zero or
    // at an end.
    double largestDeflection() const;

private:
    struct Term {
        double c, jump, slope;
    };
    // int_0^z (z - u)^k p(u) du
    double integral(double z, int k) const;
    void solve();
    // The ends, the supports and the points of the pressure inside the
    // wall, in order.
    std::vector<double> breaks() const;

    std::vector<double> m_supports;
    double m_H, m_EI;
    std::vector<Term> m_terms;
    std::vector<double> m_R;
    double m_C1 = 0, m_C2 = 0;
};
