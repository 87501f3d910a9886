#include "SupportSystem.h"

void assembleSupportSystem(const SupportSystemInput& in, BandMatrix& A, calc::Array1<double>& b)
{
    const int IT = in.IT;
    const int n = calc::i16(3LL * IT - 2);
    if (n < 1)
        calc::throwSubscript();
    A.reset(n, kSupportSystemLower, kSupportSystemUpper);
    b.redim(0, n - 1);
    const calc::Array1<float>& F = *in.F;
    const double dz = in.dz;
    const double c = dz * dz / 2;

    // Head: Q(1) = Q0 - F(1); M(1) = M0 + dz Q(1) + F(1) dz/2.
    A.at(1, 0) = -1;
    b(0) = double(F(1)) - F(0);
    A.at(1, 1) = dz;
    A.at(2, 1) = -1;
    b(1) = -in.M0 - F(1) * dz / 2;

    for (int k = 1; k <= IT - 2; ++k) {
        // Shear balance at node k+1: Q(k) - Q(k+1) = F(k+1).
        A.at(3 * k - 2, 3 * k - 1) = 1;
        A.at(3 * k + 1, 3 * k - 1) = -1;
        b(3 * k - 1) = F(k + 1);
        // Moment from boundary k to k+1: M(k+1) = M(k) + dz Q(k+1) + F(k+1) dz/2.
        A.at(3 * k - 1, 3 * k) = 1;
        A.at(3 * k + 1, 3 * k) = dz;
        A.at(3 * k + 2, 3 * k) = -1;
        b(3 * k) = -F(k + 1) * dz / 2;
        // Bending row k: the moments of boundaries k-1 and k bend the
        // deflection line around mid-point k (M(0) = M0 is known).
        if (k > 1)
            A.at(3 * k - 4, 3 * k + 1) = c;
        A.at(3 * k - 3, 3 * k + 1) = 1;
        A.at(3 * k - 1, 3 * k + 1) = c;
        A.at(3 * k, 3 * k + 1) = -2;
        A.at(3 * k + 3, 3 * k + 1) = 1;
        b(3 * k + 1) = k == 1 ? -in.M0 * c : 0.0;
    }

    // Foot: Q(IT-1) = QN + F(IT); M(IT-1) from the foot moment MN.
    A.at(3 * IT - 5, 3 * IT - 4) = 1;
    b(3 * IT - 4) = in.QN + F(IT);
    A.at(3 * IT - 4, 3 * IT - 3) = 1;
    b(3 * IT - 3) = in.MN - in.QN * dz - F(IT) * dz / 2;

    // Supports: the deflection of the field is known (EI u) and moves to the
    // right-hand side of the three bending rows around it; its unknown
    // becomes the support force, which enters the shear balance of node
    // field + 1.
    for (int j = 0; j < in.NS; ++j) {
        const int f = (*in.field)(j);
        const double known = in.EI * (*in.u)(j);
        A.at(3 * f, 3 * f - 2) = 0;
        b(3 * f - 2) -= known;
        A.at(3 * f, 3 * f + 1) = 0;
        b(3 * f + 1) += 2 * known;
        A.at(3 * f, 3 * f + 4) = 0;
        b(3 * f + 4) -= known;
        A.at(3 * f, 3 * f - 1) = -1;
    }
}
