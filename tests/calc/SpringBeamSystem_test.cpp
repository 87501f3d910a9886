// The equation system of one equilibrium pass, assembled in banded storage.
//
// The banded solution must equal, bit for bit, the dense Gauss elimination of
// the full system. The dense system here is built by its own code, straight
// from the table of rows (section 0: 3 rows, inner sections: 4 rows, last
// section: 3 rows), with the supports at their own levels: a support's
// spring or prescribed displacement on the straight line between its
// section's mid-point and the neighbouring one, its force and load with
// their own lever in the moment row.

#include "SpringBeamSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using calc::Array1;
using calc::Array2;
using Support = SpringBeamSystem::Support;

struct PassInput {
    int IT = 3;
    float DZ = 1, EI = 1;
    Array1<float> KS, LAST;
    float Q0 = 0, M0 = 0, QN = 0, MN = 0;
    std::vector<Support> supports;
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
    auto Q = [](int border) { return 4 * border - 1; };
    auto M = [](int border) { return 4 * border; };
    auto U = [](int i) { return i == 0 ? 1 : 4 * i + 1; };
    auto springRow = [&](int i) { return i == 0 ? 0 : i == IT - 1 ? 4 * IT - 5 : 4 * i - 1; };
    auto momentRow = [&](int i) { return i == 0 ? 2 : 4 * i + 1; };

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
        A(U(i - 1), r) = ei; A(U(i), r) = -2 * ei; A(U(i + 1), r) = ei; A(M(i), r) = h2; A(M(i + 1), r) = h2;
    }
    // last section
    const int i = IT - 1;
    A(S(i), 4 * IT - 5) = -1; A(U(i), 4 * IT - 5) = in.KS(i);
    A(S(i), 4 * IT - 4) = -1; A(Q(i), 4 * IT - 4) = 1; b(4 * IT - 4) = static_cast<double>(in.QN) + L(IT);
    A(S(i), 4 * IT - 3) = dz / 2; A(M(i), 4 * IT - 3) = 1;
    b(4 * IT - 3) = static_cast<double>(in.MN) - static_cast<double>(in.QN) * dz - dz / 2 * L(IT);

    // supports
    for (const Support& s : in.supports) {
        const int k = s.section;
        const int nb = s.offset > 0 ? k + 1 : s.offset < 0 ? k - 1 : k;
        const double t = std::fabs(double(s.offset)) / dz, e = s.offset;
        const int r = springRow(k), m = momentRow(k);
        if (s.held) {
            // u at the support's level = U; the section's force less its
            // soil spring is the holding force at that level
            for (int j = 0; j < n; ++j)
                A(j, r) = 0;
            A(U(k), r) = 1 - t;
            A(U(nb), r) += t;
            b(r) = s.U;
            A(S(k), m) += e;
            A(U(k), m) += -e * (double(in.KS(k)) - s.K);
        } else {
            // the support spring K on the displacement at its level
            A(U(k), r) += -double(s.K) * t;
            A(U(nb), r) += double(s.K) * t;
            A(U(k), m) += e * s.K * (1 - t);
            A(U(nb), m) += e * s.K * t;
        }
        b(m) -= e * s.P;
    }
}

bool denseSolve(const PassInput& in, Array1<double>& x)
{
    Array2<double> A;
    Array1<double> b;
    denseFull(in, A, b);
    const int n = 4 * in.IT - 2;
    x.redim(0, n - 1);
    if (!GAUSS(A, static_cast<int16_t>(n), b, x))
        return false;
    // a displacement held at a mid-point is the prescribed one exactly
    for (const Support& s : in.supports)
        if (s.held && s.offset == 0)
            x(SpringBeamSystem::displacementIndex(s.section)) = s.U;
    return true;
}

bool bandedSolve(const PassInput& in, Array1<double>& x)
{
    SpringBeamSystem system;
    system.assemble(in.IT, in.DZ, in.EI, in.KS, in.LAST, in.Q0, in.M0, in.QN, in.MN, in.supports);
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
        // soil springs of very different stiffness, the minimum spring
        const float pick = unit(rng);
        in.KS(i) = pick < 0.2f ? -0.0001f : -2000 * unit(rng);
    }
    for (int k = 0; k <= IT + 1; ++k)
        in.LAST(k) = 40 * (unit(rng) - 0.5f);
    in.Q0 = 20 * (unit(rng) - 0.5f);
    in.M0 = 20 * (unit(rng) - 0.5f);
    in.QN = 5 * (unit(rng) - 0.5f);
    in.MN = 5 * (unit(rng) - 0.5f);
    // a few supports in different sections, listed in random order: held
    // ones (with or without a stiffness), struts and given loads, at the
    // mid-point or off it towards a neighbour
    std::vector<int> sections(IT);
    for (int i = 0; i < IT; ++i)
        sections[i] = i;
    std::shuffle(sections.begin(), sections.end(), rng);
    const int count = std::min(IT - 1, static_cast<int>(unit(rng) * 5));
    for (int h = 0; h < count; ++h) {
        Support s;
        s.section = sections[h];
        s.offset = unit(rng) < 0.2f ? 0.0f : (unit(rng) - 0.5f) * in.DZ;
        if ((s.section == 0 && s.offset < 0) || (s.section == IT - 1 && s.offset > 0))
            s.offset = -s.offset;
        const float kind = unit(rng);
        s.held = kind < 0.5f;
        s.U = s.held && unit(rng) < 0.6f ? 0.02f * (unit(rng) - 0.5f) : 0.0f;
        s.K = kind < 0.25f || kind > 0.85f ? 0.0f : -50000 * unit(rng);
        s.P = s.held ? 0.0f : 30 * (unit(rng) - 0.5f);
        in.KS(s.section) += s.K;
        in.LAST(s.section + 1) += s.P;
        in.supports.push_back(s);
    }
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
    in.supports = {{7, 0.1f, -3000, 0, true, 0.004f}, {8, -0.2f, 0, 0, true, -0.002f}, {20, 0, 0, 0, true, 0},
                   {9, 0.05f, -20000, 5, false, 0}};
    Array1<double> first, second;
    ASSERT_TRUE(bandedSolve(in, first));
    std::reverse(in.supports.begin(), in.supports.end());
    ASSERT_TRUE(bandedSolve(in, second));
    for (int k = 0; k < 4 * 40 - 2; ++k)
        ASSERT_TRUE(sameBits(first(k), second(k))) << k;
}

TEST(SpringBeamSystem, HeadMomentEntersOnlyTheMomentRowOfTheFirstSection)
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
    // row 2: M(1) = M0 + dz Q(1) + dz/2 S(0)
    EXPECT_EQ(system.rightHandSide()(2), -5.0);
    // row 6, the only bending row: the moments of the borders 1 and 2 of
    // section 1, h2 = dz^2/2 = 2; nothing of the head moment
    EXPECT_EQ(system.rightHandSide()(6), 0.0);
    EXPECT_EQ(system.matrix().value(1, 6), 1000.0);   // U(0)
    EXPECT_EQ(system.matrix().value(4, 6), 2.0);      // M(1)
    EXPECT_EQ(system.matrix().value(5, 6), -2000.0);  // U(1)
    EXPECT_EQ(system.matrix().value(8, 6), 2.0);      // M(2)
    EXPECT_EQ(system.matrix().value(9, 6), 1000.0);   // U(2)
}

// A wall of IT sections of `dz` on the minimum spring, EI = 1e5 (or as
// given), without loads.
PassInput bareWall(int IT, float dz, float EI = 100000)
{
    PassInput in;
    in.IT = IT;
    in.DZ = dz;
    in.EI = EI;
    in.KS.redim(0, IT - 1);
    in.LAST.redim(0, IT + 1);
    for (int i = 0; i < IT; ++i)
        in.KS(i) = -0.0001f;
    return in;
}

// A wall of 20 sections of 0.5 m on the minimum spring, held at two levels by
// supports that prescribe no movement, loaded by a shear force of 10 kN/m at
// its head. Statics (hand calculation): the supports act at their own levels
// 2.1 m (in section 4, 0.15 m above its mid-point) and 6.2 m (section 12,
// 0.05 m above its mid-point); the foot z = 10 is free. A + B = 10 and,
// moments about the foot, 10 * 10 = 7.9 A + 3.8 B: A = 62 / 4.1 = 15.12195,
// B = -5.12195. M(z) = 10 z - A (z - 2.1) - B (z - 6.2) for the parts below
// each support.
TEST(SpringBeamSystem, TwoHeldLevelsCarryAHeadLoadByStatics)
{
    PassInput in = bareWall(20, 0.5f);
    in.Q0 = 10;
    in.supports = {{12, -0.05f, 0, 0, true, 0}, {4, -0.15f, 0, 0, true, 0}};
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    const double A = 62 / 4.1, B = 10 - A;
    EXPECT_NEAR(x(4 * 4 - 2), A, 1e-4);
    EXPECT_NEAR(x(4 * 12 - 2), B, 1e-4);
    for (int b : {2, 4, 5, 12, 13, 18}) {
        const double z = 0.5 * b;
        const double M = 10 * z - A * std::max(0.0, z - 2.1) - B * std::max(0.0, z - 6.2);
        EXPECT_NEAR(x(4 * b), M, 1e-4) << b;
    }
    // shear: H above the upper support, H - A between, 0 below the lower one
    EXPECT_NEAR(x(4 * 3 - 1), 10.0, 1e-4);
    EXPECT_NEAR(x(4 * 8 - 1), 10 - A, 1e-4);
    EXPECT_NEAR(x(4 * 16 - 1), 0.0, 1e-4);
    // the wall stands still at the supports' levels, on the line between the
    // mid-points around them
    // (weights from the offsets as stored, 0.15f / 0.5 and 0.05f / 0.5)
    const double t4 = double(0.15f) / 0.5, t12 = double(0.05f) / 0.5;
    EXPECT_NEAR((1 - t4) * x(4 * 4 + 1) + t4 * x(4 * 3 + 1), 0.0, 1e-15);
    EXPECT_NEAR((1 - t12) * x(4 * 12 + 1) + t12 * x(4 * 11 + 1), 0.0, 1e-15);
}

// The same wall held at 2.1 m and carried by a strut of -40000 kN/m2 at
// 6.4 m (section 12, 0.15 m below its mid-point). Two supports: the forces
// come from statics, whatever the stiffness; with a load of 2 kN/m given at
// the strut: A + B + 2 = 10 and 7.9 A + 3.6 (B + 2) = 100, so A = 64 / 4.3 =
// 14.88372 and B = 8 - A = -6.88372.
// The strut's force is its stiffness times the displacement at its level.
TEST(SpringBeamSystem, AStrutBetweenMidPointsActsAtItsLevel)
{
    PassInput in = bareWall(20, 0.5f);
    in.Q0 = 10;
    const float K = -40000;
    in.KS(12) += K;
    in.LAST(13) = 2;
    in.supports = {{4, -0.15f, 0, 0, true, 0}, {12, 0.15f, K, 2, false, 0}};
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    const double A = 64 / 4.3, strut = 8 - A;  // strut spring force B
    EXPECT_NEAR(x(4 * 4 - 2), A, 1e-4);
    const double t = double(0.15f) / 0.5;
    const double u = (1 - t) * x(4 * 12 + 1) + t * x(4 * 13 + 1);
    const double soil = (double(in.KS(12)) - K) * x(4 * 12 + 1);  // what the single KS(12) keeps of the soil
    EXPECT_NEAR(x(4 * 12 - 2) - soil, K * u, 1e-9 * std::fabs(K * u));
    EXPECT_NEAR(K * u, strut, 1e-4);
    const double M8 = 10 * 8 - A * (8 - 2.1) - (strut + 2) * (8 - 6.4);
    EXPECT_NEAR(x(4 * 16), M8, 1e-4);
}

TEST(SpringBeamSystem, EqualPrescribedDisplacementsMoveTheWallRigidly)
{
    PassInput in = bareWall(12, 1, 30000);
    in.supports = {{3, 0.3f, 0, 0, true, 0.01f}, {8, -0.4f, 0, 0, true, 0.01f}};
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(x(i == 0 ? 1 : 4 * i + 1), 0.01, 1e-8) << i;  // the minimum springs pull back a little
}

TEST(SpringBeamSystem, NoLoadGivesTheZeroSolution)
{
    std::mt19937 rng(3);
    PassInput in = randomPass(rng, 15);
    for (int k = 0; k <= 16; ++k)
        in.LAST(k) = 0;
    in.Q0 = in.M0 = in.QN = in.MN = 0;
    for (auto& p : in.supports) {
        p.U = 0;
        p.P = 0;
    }
    Array1<double> x;
    ASSERT_TRUE(bandedSolve(in, x));
    for (int k = 0; k < 58; ++k)
        EXPECT_EQ(x(k), 0.0) << k;
}

}  // namespace
