// The equation system of one equilibrium pass, assembled in banded storage.
//
// The banded solution must equal, bit for bit, the dense Gauss elimination of
// the full system with the prescribed displacements taken out. The dense
// system here is built by its own code, straight from the table of rows
// (section 0: 3 rows, inner sections: 4 rows, last section: 3 rows).

#include "SpringBeamSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using calc::Array1;
using calc::Array2;

struct PassInput {
    int IT = 3;
    float DZ = 1, EI = 1;
    Array1<float> KS, LAST;
    float Q0 = 0, M0 = 0, QN = 0, MN = 0;
    std::vector<SpringBeamSystem::Prescribed> prescribed;
};

// The full system, coefficient of unknown j in row r at A(j, r).
void denseFull(const PassInput& in, Array2<double>& A, Array1<double>& b)
{
    const int IT = in.IT, n = 4 * IT - 2;
    A.redim(0, n - 1, 0, n - 1);
    b.redim(0, n - 1);
    const double dz = in.DZ, ei = in.EI, h2 = static_cast<float>(dz * dz / 2);
    auto L = [&](int k) { return static_cast<double>(in.LAST(k)); };
    auto S = [](int i) { return i == 0 ? 0 : 4 * i - 2; };
    auto Q = [](int b) { return 4 * b - 1; };
    auto M = [](int b) { return 4 * b; };
    auto U = [](int i) { return i == 0 ? 1 : 4 * i + 1; };

    // section 0
    A(S(0), 0) = -1; A(U(0), 0) = in.KS(0);
    A(S(0), 1) = -1; A(Q(1), 1) = -1; b(1) = L(1) - in.Q0;
    A(S(0), 2) = dz / 2; A(Q(1), 2) = dz; A(M(1), 2) = -1; b(2) = -static_cast<double>(in.M0) - dz / 2 * L(1);
    // inner sections
    for (int i = 1; i <= IT - 2; ++i) {
        int r = 4 * i - 1;
        A(S(i), r) = -1; A(U(i), r) = in.KS(i);
        r = 4 * i;
        A(S(i), r) = -1; A(Q(i), r) = 1; A(Q(i + 1), r) = -1; b(r) = L(i + 1);
        r = 4 * i + 1;
        A(S(i), r) = dz / 2; A(M(i), r) = 1; A(Q(i + 1), r) = dz; A(M(i + 1), r) = -1; b(r) = -(dz / 2) * L(i + 1);
        r = 4 * i + 2;
        if (i > 1)
            A(M(i - 1), r) = h2;
        else
            b(r) = -h2 * in.M0;
        A(U(i - 1), r) = ei; A(M(i), r) = h2; A(U(i), r) = -2 * ei; A(U(i + 1), r) = ei;
    }
    // last section
    const int i = IT - 1;
    A(S(i), 4 * IT - 5) = -1; A(U(i), 4 * IT - 5) = in.KS(i);
    A(S(i), 4 * IT - 4) = -1; A(Q(i), 4 * IT - 4) = 1; b(4 * IT - 4) = static_cast<double>(in.QN) + L(IT);
    A(S(i), 4 * IT - 3) = dz / 2; A(M(i), 4 * IT - 3) = 1;
    b(4 * IT - 3) = static_cast<double>(in.MN) - static_cast<double>(in.QN) * dz - dz / 2 * L(IT);
}

// Dense solution with the prescribed displacements taken out (their known
// products moved to the right-hand side, section by section from the top)
// and put back.
bool denseSolve(const PassInput& in, Array1<double>& x)
{
    Array2<double> A;
    Array1<double> b;
    denseFull(in, A, b);
    const int n = 4 * in.IT - 2;
    std::vector<SpringBeamSystem::Prescribed> p = in.prescribed;
    std::sort(p.begin(), p.end(), [](auto& a, auto& c) { return a.section < c.section; });
    std::vector<bool> rowOut(n), colOut(n);
    std::vector<double> known(n);
    for (auto& s : p) {
        const int u = s.section == 0 ? 1 : 4 * s.section + 1;
        rowOut[s.section == 0 ? 0 : 4 * s.section - 1] = true;
        colOut[u] = true;
        known[u] = s.U;
    }
    for (int r = 0; r < n; ++r)
        for (int j = 0; j < n; ++j)
            if (colOut[j] && !rowOut[r] && A(j, r) != 0)
                b(r) = b(r) - A(j, r) * known[j];
    std::vector<int> rows, cols;
    for (int k = 0; k < n; ++k) {
        if (!rowOut[k]) rows.push_back(k);
        if (!colOut[k]) cols.push_back(k);
    }
    const int m = static_cast<int>(rows.size());
    Array2<double> R(0, m - 1, 0, m - 1);
    Array1<double> rb(0, m - 1), rx(0, m - 1);
    for (int r = 0; r < m; ++r) {
        rb(r) = b(rows[r]);
        for (int j = 0; j < m; ++j)
            R(j, r) = A(cols[j], rows[r]);
    }
    if (!GAUSS(R, static_cast<int16_t>(m), rb, rx))
        return false;
    x.redim(0, n - 1);
    for (int j = 0; j < m; ++j)
        x(cols[j]) = rx(j);
    for (int k = 0; k < n; ++k)
        if (colOut[k])
            x(k) = known[k];
    return true;
}

bool bandedSolve(const PassInput& in, Array1<double>& x)
{
    SpringBeamSystem system;
    system.assemble(in.IT, in.DZ, in.EI, in.KS, in.LAST, in.Q0, in.M0, in.QN, in.MN, in.prescribed);
    return system.solve(x);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

PassInput randomPass(std::mt19937& rng, int IT)
{
    std::uniform_real_distribution<float> unit(0, 1);
    PassInput in;
    in.IT = IT;
    in.DZ = 0.05f + 2 * unit(rng);
    in.EI = std::pow(10.0f, 2 + 4 * unit(rng));
    in.KS.redim(0, IT - 1);
    in.LAST.redim(0, IT + 1);
    for (int i = 0; i < IT; ++i) {
        // soil springs of very different stiffness, the minimum spring, support springs
        const float pick = unit(rng);
        in.KS(i) = pick < 0.2f ? -0.0001f : pick < 0.3f ? -50000 * unit(rng) : -2000 * unit(rng);
    }
    for (int k = 0; k <= IT + 1; ++k)
        in.LAST(k) = 40 * (unit(rng) - 0.5f);
    in.Q0 = 20 * (unit(rng) - 0.5f);
    in.M0 = 20 * (unit(rng) - 0.5f);
    in.QN = 5 * (unit(rng) - 0.5f);
    in.MN = 5 * (unit(rng) - 0.5f);
    // a few held sections, listed in random order
    std::vector<int> sections(IT);
    for (int i = 0; i < IT; ++i)
        sections[i] = i;
    std::shuffle(sections.begin(), sections.end(), rng);
    const int held = std::min(IT - 1, static_cast<int>(unit(rng) * 5));
    for (int h = 0; h < held; ++h)
        in.prescribed.push_back({sections[h], unit(rng) < 0.4f ? 0.0f : 0.02f * (unit(rng) - 0.5f)});
    return in;
}

TEST(SpringBeamSystem, BandedSolutionIsBitIdenticalToTheDenseOne)
{
    std::mt19937 rng(20240611);
    int compared = 0;
    for (int IT : {2, 3, 4, 5, 8, 13, 30, 64, 100}) {
        for (int trial = 0; trial < 12; ++trial) {
            const PassInput in = randomPass(rng, IT);
            Array1<double> xb, xd;
            ASSERT_TRUE(bandedSolve(in, xb));
            ASSERT_TRUE(denseSolve(in, xd));
            const int n = 4 * IT - 2;
            for (int k = 0; k < n; ++k) {
                ASSERT_TRUE(sameBits(xb(k), xd(k)))
                    << "IT " << IT << " trial " << trial << " unknown " << k << ": " << xb(k) << " vs " << xd(k);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 10000);
}

TEST(SpringBeamSystem, OrderOfTheSupportListDoesNotMatter)
{
    std::mt19937 rng(7);
    PassInput in = randomPass(rng, 40);
    in.prescribed = {{7, 0.004f}, {8, -0.002f}, {20, 0.0f}, {9, 0.001f}};
    Array1<double> first, second;
    ASSERT_TRUE(bandedSolve(in, first));
    std::reverse(in.prescribed.begin(), in.prescribed.end());
    ASSERT_TRUE(bandedSolve(in, second));
    for (int k = 0; k < 4 * 40 - 2; ++k)
        ASSERT_TRUE(sameBits(first(k), second(k))) << k;
}

TEST(SpringBeamSystem, SmallestSystemHasTheHeadMomentInItsOnlyBendingRow)
{
    PassInput in;
    in.IT = 3;
    in.DZ = 2;
    in.EI = 1000;
    in.KS.redim(0, 2);
    in.LAST.redim(0, 4);
    in.M0 = 5;
    SpringBeamSystem system;
    system.assemble(in.IT, in.DZ, in.EI, in.KS, in.LAST, in.Q0, in.M0, in.QN, in.MN, {});
    EXPECT_EQ(system.size(), 10);
    EXPECT_EQ(system.reducedSize(), 10);
    // row 6: h2 M0 with h2 = dz^2/2 = 2 moves to the right: -10
    EXPECT_EQ(system.rightHandSide()(6), -10.0);
    EXPECT_EQ(system.matrix().value(1, 6), 1000.0);   // U(0)
    EXPECT_EQ(system.matrix().value(4, 6), 2.0);      // M(1)
    EXPECT_EQ(system.matrix().value(5, 6), -2000.0);  // U(1)
    EXPECT_EQ(system.matrix().value(9, 6), 1000.0);   // U(2)
}

// A wall held at two sections by supports that prescribe no movement, loaded
// by a shear force at its head, with only the minimum spring elsewhere. Statics
// (hand calculation): the head force H = 10 acts at z = 0, the supports at the
// mid-points z = 2.25 (section 4) and z = 6.25 (section 12), the foot z = 10 is
// free. Moments about the foot: 10 H = 7.75 A + 3.75 B, and A + B = H, so
// A = 6.25 H / 4 = 15.625 and B = -5.625 (forces of the wall on the supports'
// sections, positive to the left). Moment at border z: H z - A (z - 2.25) - ...
TEST(SpringBeamSystem, TwoHeldSectionsCarryAHeadLoadByStatics)
{
    PassInput in;
    in.IT = 20;
    in.DZ = 0.5f;
    in.EI = 100000;
    in.KS.redim(0, 19);
    in.LAST.redim(0, 21);
    for (int i = 0; i < 20; ++i)
        in.KS(i) = -0.0001f;
    in.Q0 = 10;
    in.prescribed = {{12, 0.0f}, {4, 0.0f}};
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    EXPECT_EQ(x(4 * 4 + 1), 0.0);
    EXPECT_EQ(x(4 * 12 + 1), 0.0);
    EXPECT_NEAR(x(4 * 4 - 2), 15.625, 1e-4);
    EXPECT_NEAR(x(4 * 12 - 2), -5.625, 1e-4);
    // moments at the borders z = 1 (b = 2), 2.5 (5), 6 (12), 6.5 (13), 9 (18)
    EXPECT_NEAR(x(4 * 2), 10.0, 1e-4);
    EXPECT_NEAR(x(4 * 5), 25 - 15.625 * 0.25, 1e-4);
    EXPECT_NEAR(x(4 * 12), 60 - 15.625 * 3.75, 1e-4);
    EXPECT_NEAR(x(4 * 13), 0.0, 1e-4);
    EXPECT_NEAR(x(4 * 18), 0.0, 1e-4);
    // shear: H above the upper support, H - A between, 0 below the lower one
    EXPECT_NEAR(x(4 * 3 - 1), 10.0, 1e-4);
    EXPECT_NEAR(x(4 * 8 - 1), 10 - 15.625, 1e-4);
    EXPECT_NEAR(x(4 * 16 - 1), 0.0, 1e-4);
}

TEST(SpringBeamSystem, EqualPrescribedDisplacementsMoveTheWallRigidly)
{
    PassInput in;
    in.IT = 12;
    in.DZ = 1;
    in.EI = 30000;
    in.KS.redim(0, 11);
    in.LAST.redim(0, 13);
    for (int i = 0; i < 12; ++i)
        in.KS(i) = -0.0001f;
    in.prescribed = {{3, 0.01f}, {8, 0.01f}};
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(x(i == 0 ? 1 : 4 * i + 1), 0.01, 1e-8) << i;  // the minimum springs pull back a little
}

TEST(SpringBeamSystem, NoLoadGivesTheZeroSolution)
{
    PassInput in = randomPass(*std::make_unique<std::mt19937>(3), 15);
    for (int k = 0; k <= 16; ++k)
        in.LAST(k) = 0;
    in.Q0 = in.M0 = in.QN = in.MN = 0;
    for (auto& p : in.prescribed)
        p.U = 0;
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    for (int k = 0; k < 58; ++k)
        EXPECT_EQ(x(k), 0.0) << k;
}

}  // namespace
