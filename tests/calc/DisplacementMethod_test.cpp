// The displacement-dependent method (E2.BVERF = 2) on whole data sets.
//
// Expected numbers come from independent calculations: the scripts
// tests/calc/reference/beam_on_springs.py (an elastic wall on elastic-
// perfectly plastic soil, solved by Newton's method) and earth_state.py (the
// earth-pressure state of a staged excavation with the prestress rule), and
// hand statics written out next to the test that uses them.

#include "CaseName.h"
#include "DemoWall.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "SpringBeamSystem.h"
#include "StoredBalance.h"
#include "WallDataSet.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

double near(double expected, double relative) { return relative * std::max(1.0, std::fabs(expected)); }

// Steps 1 .. steps settled: the last relative changes within eps, well
// before the passes ran out.
void expectSettled(WallDataSet& w, int steps, double eps)
{
    for (int t = 1; t <= steps; ++t) {
        const QString step = QStringLiteral("I0=%1").arg(t);
        EXPECT_LE(w.value("A11", "RAAE", step), eps) << t;
        EXPECT_LE(w.value("A11", "RAPE", step), eps) << t;
        EXPECT_LT(w.value("A11", "ANIT", step), 30) << t;
    }
}

// ---------------------------------------------------------------------------
// An elastic wall on elastic-perfectly plastic soil (all exponents 1).

class BeamOnSprings : public ScriptedTest {};

// Head z = 0, length 8, 16 sections, EI = 50 MNm2, one soil on both sides,
// step 1 excavates the right side to z = 3 (beam_on_springs.py).
TEST_F(BeamOnSprings, ExcavationMatchesTheIndependentNewtonSolution)
{
    WallDataSet w;
    w.general({.L = 8, .IT = 16, .IZ = 1, .E = 50, .EPS = 1e-6, .NMAX = 200});
    // gamma 18, phi 30, Kag = Kav = 0.3, Kpg = Kpv = 3, exponents 1
    w.soilOnBothSides({.USAF = 0.01, .USPF = 0.05});
    w.layer(1, 2, 0, 0, 3.0);
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    const std::vector<double> U{-106.4827, -98.89793, -91.31616, -83.74493, -76.20028, -68.71006, -61.31728, -54.07934,
                                -47.05444, -40.27984, -33.75988, -27.46962, -21.36462, -15.39084, -9.494307, -3.6305};
    const std::vector<double> Q{0, 0.6749894, 2.699979, 6.07497, 10.79996, 16.87495, 24.29995, 26.32495, 16.19995,
                                0.8754492, -11.00085, -18.76957, -22.57543, -22.53514, -18.73137, -11.21279, 0};
    const std::vector<double> M{0, 0.1687473, 1.01249, 3.206227, 7.42496, 14.34369, 24.63741, 37.29364, 47.92486,
                                52.19371, 49.66236, 42.21976, 31.88351, 20.60586, 10.28924, 2.803196, 0};
    const std::vector<double> EL{-0.675, -2.025, -3.375, -4.725, -6.075, -7.425, -8.775, -10.125, -11.475, -14.12463,
                                 -17.54822, -20.93047, -24.27937, -27.60465, -30.91603, -34.22151};
    const std::vector<double> ER{0, 0, 0, 0, 0, 0, 6.75, 20.25, 26.7995, 26.00093, 25.31694, 24.73633, 24.23908,
                                 23.80088, 23.39744, 23.00873};
    for (int i = 0; i < 16; ++i) {
        const QString at = QStringLiteral("I0=1 AND I1=%1").arg(i);
        EXPECT_NEAR(w.value("A8", "F", at), U[i], near(U[i], 2e-4)) << i;
        EXPECT_NEAR(w.value("A8", "DEF", at), U[i], near(U[i], 2e-4)) << i;
        EXPECT_NEAR(w.value("A3", "PEH", at + " AND K=1"), EL[i], 2e-3) << i;
        EXPECT_NEAR(w.value("A3", "PEH", at + " AND K=2"), ER[i], 2e-3) << i;
    }
    for (int b = 0; b <= 16; ++b) {
        const QString at = QStringLiteral("I0=1 AND I1=%1").arg(b);
        EXPECT_NEAR(w.value("A7", "Q", at), Q[b], 2e-3) << b;
        EXPECT_NEAR(w.value("A7", "M", at), M[b], 2e-3) << b;
    }
    // converged: the relative changes of the last pass are within EPS
    EXPECT_LE(w.value("A11", "RAAE", "I0=1"), 1e-6);
    EXPECT_LE(w.value("A11", "RAPE", "I0=1"), 1e-6);
    EXPECT_LT(w.value("A11", "ANIT", "I0=1"), 200);
}

// A wall on soil springs held by a strut between section mid-points, against
// the continuous beam on an elastic foundation (wall_accuracy.py, spring
// wall): the same soil on both sides from 4 m above the head, so that no
// section reaches a limit and the pushed side's passive slope plus the
// relieved side's active slope give k = 18 (3 - 0.5) / 0.05 + 18 (0.5 - 0.3)
// / 0.01 = 1260 kN/m3 over the whole wall; a strut of -50000 kN/m2 at 1.3 m
// and a head force of 100 kN/m in step 1. Strut force 116.0006 kN/m, moments
// 107.0872 at 2 m and 40.38189 kNm/m at 5 m (largest 124.1483, at the strut),
// head deflection -7.208695 mm. The strut acts at its own level in every
// sectioning: at 20 sections within 0.5 % (force) and 1 % of the largest
// moment and deflection, and at 80 sections at least ten times closer (or
// within 0.01 %). (Between 20 and 40 sections the strut's place between its
// mid-points changes, so the errors do not shrink evenly.)
TEST_F(BeamOnSprings, StrutWallConvergesToTheBeamOnAnElasticFoundation)
{
    const double exact[] = {116.0006, 107.0872, 40.38189, -7.208695};
    const double scale[] = {116.0006, 124.1483, 124.1483, 7.208695};
    double errors[2][4];
    for (int n = 0; n < 2; ++n) {
        const int IT = n == 0 ? 20 : 80;
        SCOPED_TRACE(IT);
        WallDataSet w;
        w.general({.L = 10, .IT = IT, .IZ = 1, .E = 100, .EPS = 1e-4, .NMAX = 100});
        w.soil(0, {.USAF = 0.01, .USPF = 0.05});
        w.layer(0, 1, 0, 0, -4.0);
        w.layer(0, 2, 0, 0, -4.0);
        w.endLoads(1, 100, 0, 0, 0);
        w.support({1, 0, 0, 3, 1.3, 0, 0, -50000, -50000});
        ASSERT_TRUE(w.run());
        auto border = [&](double z) { return QStringLiteral("I0=1 AND I1=%1").arg(int(std::lround(z / (10.0 / IT)))); };
        // head deflection from the two mid-points below the head
        const double head = 1.5 * w.value("A8", "F", "I0=1 AND I1=0") - 0.5 * w.value("A8", "F", "I0=1 AND I1=1");
        const double got[] = {w.value("A6", "P", "I0=1 AND K=0"), w.value("A7", "M", border(2)),
                              w.value("A7", "M", border(5)), head};
        for (int k = 0; k < 4; ++k)
            errors[n][k] = std::fabs(got[k] - exact[k]) / scale[k];
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_LT(errors[0][0], 0.005);
    for (int k = 1; k < 4; ++k)
        EXPECT_LT(errors[0][k], 0.01) << k;
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(10 * errors[1][k] < errors[0][k] || errors[1][k] < 1e-4) << k;
}

// ---------------------------------------------------------------------------
// The earth-pressure state of a staged data set (earth_state.py).

// Head z = 0, length 10, 10 sections (dz = 1), prestress v = 1.5, w = 0.2.
// Step 0: ground at 0 on both sides, surcharge 10 left and 4 right. Step 1:
// right ground to 2. Step 2: right ground to 4 with water from z = 5 (0 at
// z = 5, 50 at z = 10), left ground to 1. Step 3: left surcharge + 5.
// `mirror` swaps the sides (the water pressure turns negative on the left).
void writeStaged(WallDataSet& w, bool mirror)
{
    const int L = mirror ? 2 : 1, R = mirror ? 1 : 2;
    const double wsign = R == 1 ? -1 : 1;
    w.general({.L = 10, .IT = 10, .IZ = 3, .E = 100, .EPS = 1e-5, .NMAX = 100, .V = 1.5, .W = 0.2});
    w.soil(0, WallDataSet::Soil{});
    w.layer(0, L, 0, 0, 0.0);
    w.layer(0, R, 0, 0, 0.0);
    w.surcharge(0, L, 10, 10);
    w.surcharge(0, R, 4, 4);
    w.layer(1, R, 0, 0, 2.0);
    w.layer(2, R, 0, 0, 4.0);
    w.water(2, R, 0, 5.0, 0.0);
    w.water(2, R, 1, 10.0, wsign * 50.0);
    w.layer(2, L, 0, 0, 1.0);
    w.surcharge(3, L, 5, 15);
}

struct EarthRow {
    int step, side, section;
    double UE, E0, EAF, EPF, UAF, UPF, PER;
};

// Printed by earth_state.py.
const EarthRow kEarth[] = {
    {1, 2, 2, 13, 6.5, 5.1, 51, -5, 25, -17.775},
    {1, 2, 3, 31, 15.5, 10.5, 105, -15, 75, -16.83087},
    {1, 2, 5, 67, 33.5, 21.3, 213, -35, 175, -13.83294},
    {1, 2, 9, 139, 69.5, 42.9, 429, -75, 375, -4.928681},
    {2, 2, 4, 13, 6.5, 5.1, 51, -5, 25, -19.82276},
    {2, 2, 5, 23, 11.5, 8.1, 81, -15, 75, -22.16706},
    {2, 2, 6, 33, 16.5, 11.1, 111, -25, 125, -22.60771},
    {2, 2, 9, 63, 31.5, 20.1, 201, -55, 275, -11.75298},
    {2, 1, 1, 19, -9.5, -8.7, -87, -5, 25, 8.905719},
    {2, 1, 4, 73, -36.5, -24.9, -249, -35, 175, 7.253893},
    {2, 1, 9, 163, -81.5, -51.9, -519, -85, 425, 2.391588},
    {3, 1, 1, 24, -12, -11.7, -117, -5, 25, -2.5},
    {3, 1, 5, 96, -48, -33.3, -333, -45, 225, -2.5},
    {3, 1, 9, 168, -84, -54.9, -549, -85, 425, -2.5},
    {3, 2, 4, 13, 6.5, 5.1, 51, -5, 25, 0},
    {3, 2, 9, 63, 31.5, 20.1, 201, -55, 275, 0},
};

class StagedExcavation : public ScriptedTest {};

TEST_F(StagedExcavation, EarthStateMatchesTheIndependentCalculation)
{
    WallDataSet w;
    writeStaged(w, false);
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    expectSettled(w, 3, 1e-5);
    for (const EarthRow& e : kEarth) {
        const QString at = QStringLiteral("I0=%1 AND I1=%2").arg(e.step).arg(e.section);
        const QString row = at + QStringLiteral(" AND K=%1").arg(e.side);
        const QString what = QStringLiteral("step %1 side %2 section %3").arg(e.step).arg(e.side).arg(e.section);
        EXPECT_NEAR(w.value("A9_2", e.side == 1 ? "UE1" : "UE2", at), e.UE, near(e.UE, 1e-5)) << qPrintable(what);
        EXPECT_NEAR(w.value("A9_1", "E0", row), e.E0, near(e.E0, 1e-5)) << qPrintable(what);
        EXPECT_NEAR(w.value("A9_1", "EAF", row), e.EAF, near(e.EAF, 1e-5)) << qPrintable(what);
        EXPECT_NEAR(w.value("A9_1", "EPF", row), e.EPF, near(e.EPF, 1e-5)) << qPrintable(what);
        EXPECT_NEAR(w.value("A9_1", "UAF", row), e.UAF, near(e.UAF, 1e-5)) << qPrintable(what);
        EXPECT_NEAR(w.value("A9_1", "UPF", row), e.UPF, near(e.UPF, 1e-5)) << qPrintable(what);
        EXPECT_NEAR(w.value("A9_1", "PER", row), e.PER, near(e.PER, 2e-5)) << qPrintable(what);
    }
    // Excavated sections lose the force they carried after the step before.
    // Step 1, right sections 0 and 1: the at-rest force of step 0,
    // (4 + 18 z) * 0.5 * 1 = 6.5 and 15.5.
    EXPECT_NEAR(w.value("A9_1", "PER", "I0=1 AND I1=0 AND K=2"), -6.5, 1e-5);
    EXPECT_NEAR(w.value("A9_1", "PER", "I0=1 AND I1=1 AND K=2"), -15.5, 1e-5);
    for (const auto& [section, side] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{0, 1}}) {
        const QString row = QStringLiteral("I1=%1 AND K=%2").arg(section).arg(side);
        EXPECT_FLOAT_EQ(w.value("A9_1", "PER", "I0=2 AND " + row), -w.value("A3", "PEH", "I0=1 AND " + row));
        EXPECT_EQ(w.value("A3", "PEH", "I0=2 AND " + row), 0.0);
        EXPECT_EQ(w.value("A9_1", "E0", "I0=2 AND " + row), 0.0);
    }
    // The step's water force: 5 kN/m2 at z = 5.5 over 1 m
    EXPECT_FLOAT_EQ(w.value("A3", "PW", "I0=2 AND I1=5 AND K=2"), 5);
    EXPECT_FLOAT_EQ(w.value("A3", "PW", "I0=1 AND I1=5 AND K=2"), 0);
}

// The same construction mirrored (every row on the other side) gives the
// mirror image: forces, loads and displacements with the opposite sign, each
// side's values on the other side.
TEST_F(StagedExcavation, MirroredDataSetGivesMirroredResults)
{
    // One after the other: each working copy is the current one while it runs.
    WallDataSet a;
    writeStaged(a, false);
    ASSERT_TRUE(a.run());
    WallDataSet b;
    writeStaged(b, true);
    ASSERT_TRUE(b.run());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    for (int t = 0; t <= 3; ++t) {
        for (int i = 0; i < 10; ++i) {
            const QString at = QStringLiteral("I0=%1 AND I1=%2").arg(t).arg(i);
            for (int k = 1; k <= 2; ++k) {
                const QString mine = at + QStringLiteral(" AND K=%1").arg(k);
                const QString theirs = at + QStringLiteral(" AND K=%1").arg(3 - k);
                for (const char* c : {"PEH", "PW"})
                    EXPECT_FLOAT_EQ(a.value("A3", c, mine), -b.value("A3", c, theirs)) << c << " " << qPrintable(mine);
                for (const char* c : {"E0", "EAF", "EPF", "PER", "EM"})
                    EXPECT_FLOAT_EQ(a.value("A9_1", c, mine), -b.value("A9_1", c, theirs)) << c << " " << qPrintable(mine);
                for (const char* c : {"UAF", "UPF", "UM"})
                    EXPECT_FLOAT_EQ(a.value("A9_1", c, mine), b.value("A9_1", c, theirs)) << c << " " << qPrintable(mine);
            }
            for (const char* c : {"F", "DEF", "S", "R"})
                EXPECT_FLOAT_EQ(a.value("A8", c, at), -b.value("A8", c, at)) << c << " " << qPrintable(at);
            EXPECT_FLOAT_EQ(a.value("A9_2", "UE1", at), b.value("A9_2", "UE2", at));
        }
        for (int border = 0; border <= 10; ++border) {
            const QString at = QStringLiteral("I0=%1 AND I1=%2").arg(t).arg(border);
            EXPECT_FLOAT_EQ(a.value("A7", "Q", at), -b.value("A7", "Q", at)) << qPrintable(at);
            EXPECT_FLOAT_EQ(a.value("A7", "M", at), -b.value("A7", "M", at)) << qPrintable(at);
        }
    }
    // the excavations really moved the wall
    EXPECT_GT(std::fabs(a.value("A8", "F", "I0=3 AND I1=0")), 1.0);
}

// A side without any layer row up to a step has no soil in that step; soil
// placed later comes in as a change of its full at-rest force. (The wall,
// with soil on the right only in step 0, takes that ground in step 1, where
// the fill from z = 4 holds it: limit_equilibrium.py.)
TEST_F(StagedExcavation, SideWithoutLayersHasNoSoil)
{
    WallDataSet w;
    w.general({.IT = 10, .IZ = 1});
    w.soil(0, WallDataSet::Soil{});
    w.layer(0, 2, 0, 0, 0.0);
    w.layer(1, 1, 0, 0, 4.0);  // left soil from step 1, below z = 4
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    expectSettled(w, 1, 1e-4);
    for (int i = 0; i < 10; ++i) {
        const QString at = QStringLiteral("I0=0 AND I1=%1").arg(i);
        EXPECT_EQ(w.value("A9_2", "UE1", at), 0.0) << i;
        EXPECT_EQ(w.value("A9_1", "E0", at + " AND K=1"), 0.0) << i;
        EXPECT_EQ(w.value("A3", "PEH", at + " AND K=1"), 0.0) << i;
    }
    // step 1, section 7 (z = 7.5): 18 * 3.5 * 0.5 * 1 = 31.5 placed on the left
    EXPECT_NEAR(w.value("A9_1", "PER", "I0=1 AND I1=7 AND K=1"), -31.5, 1e-5);
    EXPECT_NEAR(w.value("A9_1", "E0", "I0=1 AND I1=7 AND K=1"), -31.5, 1e-5);
    EXPECT_EQ(w.value("A9_1", "PER", "I0=1 AND I1=3 AND K=1"), 0.0);
}

// Section 1 has soil on the right only (left ground at z = 3) and the right
// ground drops from 0 to 1 in step 2: the right soil unloads, and already
// the first pass moves the section into it (A10.IKM, the side moved into).
// (Step 1 changes nothing: the wall takes the ground at rest, whose left
// side starts lower.)
TEST_F(StagedExcavation, FirstPassMovesTheSectionIntoItsUnloadedSoil)
{
    WallDataSet w;
    w.general({.IT = 10, .IZ = 2});
    w.soil(0, WallDataSet::Soil{});
    w.layer(0, 1, 0, 0, 3.0);
    w.layer(0, 2, 0, 0, 0.0);
    w.layer(2, 2, 0, 0, 1.0);
    ASSERT_TRUE(w.run());
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(w.value("A10", "IKM", QStringLiteral("I0=2 AND I3=0 AND K=1 AND I1=%1").arg(i)), 2.0) << i;
}

// ---------------------------------------------------------------------------
// The ground at rest: step 0 moves nothing, each side stands at its at-rest
// force with its water; where the two sides differ, step 1 takes what they
// leave unbalanced, on top of its own changes.

// An 8 m wall in 8 sections of 1 m, soil 0 (gamma 18, 10 below water; phi
// 30, at rest half the vertical stress) on both sides from z = 0 in step 0,
// but for what a case changes. By hand, per side: 0.5 * 18 * (0.5 + ... +
// 7.5) = 288 kN/m at rest; with 30 kN/m2 on it 288 + 0.5 * 30 * 8 = 408;
// with water from z = 2 (0 there, 60 kN/m2 at the foot) the water force
// 5 + 15 + ... + 55 = 180 and the soil below the water buoyant, vertical
// stresses 9, 27, 37, 47, ..., 87 (408 in all), at rest 204, so 384 with
// the water; with the ground at z = 1, 0.5 * 18 * (0.5 + ... + 6.5) =
// 220.5. What the sides leave is named by what differs, with each side's
// forces and which way they push the wall together.
struct Ground {
    const char* what;
    void (*write)(WallDataSet&);
    const char* unbalanced;  // nullptr: the two sides balance
};
void PrintTo(const Ground& g, std::ostream* os) { *os << g.what; }

void groundOfTheCase(WallDataSet& w, int IZ, void (*write)(WallDataSet&))
{
    w.general({.L = 8, .IT = 8, .IZ = IZ, .EPS = 1e-5, .NMAX = 100});
    // The surcharge in the vertical stress only.
    w.soil(0, {.KAV = 0, .KPV = 0});
    write(w);
}
void bothSides(WallDataSet& w)
{
    w.layer(0, 1, 0, 0, 0.0);
    w.layer(0, 2, 0, 0, 0.0);
}
void leftWater(WallDataSet& w)
{
    w.water(0, 1, 0, 2.0, 0.0);
    w.water(0, 1, 1, 8.0, -60.0);
}

const Ground kGrounds[] = {
    {"both sides alike", bothSides, nullptr},
    {"surcharge on both sides",
     [](WallDataSet& w) {
         bothSides(w);
         w.surcharge(0, 1, 30, 30);
         w.surcharge(0, 2, 30, 30);
     },
     nullptr},
    {"water on both sides",
     [](WallDataSet& w) {
         bothSides(w);
         leftWater(w);
         w.water(0, 2, 0, 2.0, 0.0);
         w.water(0, 2, 1, 8.0, 60.0);
     },
     nullptr},
    {"layers on both sides",
     [](WallDataSet& w) {
         bothSides(w);
         w.soil(1, {.GAO = 20, .PH = 35});
         w.layer(0, 1, 1, 1, 4.0);
         w.layer(0, 2, 1, 1, 4.0);
     },
     nullptr},
    {"surcharge on the left only",
     [](WallDataSet& w) {
         bothSides(w);
         w.surcharge(0, 1, 30, 30);
     },
     "Auflast links 30.00 kN/m², rechts 0.00 kN/m². Erd- und Wasserdruck links 408.00 kN/m, rechts 288.00 kN/m, "
     "zusammen 120.00 kN/m nach rechts."},
    {"water on the left only",
     [](WallDataSet& w) {
         bothSides(w);
         leftWater(w);
     },
     "Wasserdruck links 180.00 kN/m, rechts 0.00 kN/m. Erd- und Wasserdruck links 384.00 kN/m, rechts 288.00 kN/m, "
     "zusammen 96.00 kN/m nach rechts."},
    {"the right ground a metre lower",
     [](WallDataSet& w) {
         w.layer(0, 1, 0, 0, 0.0);
         w.layer(0, 2, 0, 0, 1.0);
     },
     "Geländeoberfläche links bei z = 0.00 m, rechts bei z = 1.00 m. Erd- und Wasserdruck links 288.00 kN/m, "
     "rechts 220.50 kN/m, zusammen 67.50 kN/m nach rechts."},
    {"soil on the right only",
     [](WallDataSet& w) {
         w.layer(0, 1, 0, 0, 8.0);  // the left ground at the foot
         w.layer(0, 2, 0, 0, 0.0);
     },
     "Boden nur rechts (ab z = 0.00 m). Erd- und Wasserdruck links 0.00 kN/m, rechts 288.00 kN/m, zusammen 288.00 "
     "kN/m nach links."},
};

QString groundAtRest(const QString& causes)
{
    return QStringLiteral("Im Zeitschritt 0, dem Ruhezustand, ist die Wand nicht im Gleichgewicht: ") + causes;
}
const QString kGroundRemedy =
    QStringLiteral(" Geben Sie im Zeitschritt 0 beide Seiten in ihrem Boden an, mit gleicher Auflast und gleichem "
                   "Wasserdruck, und Auffüllungen, Aushub, Änderungen des Wassers und Auflasten in späteren "
                   "Zeitschritten (Reiter „Schichtenaufbau“, „Wasserdruck“ und „Auflasten“).");

class GroundAtRest : public ScriptedTest, public ::testing::WithParamInterface<Ground> {};

// Step 1 changes nothing. A ground whose sides balance stays exactly at
// rest: no displacement, shear, moment or load of step 1 other than 0.
// Any other is the wall's in step 1: it moves, and the totals the step
// stores balance (StoredBalance.h), the forces of the ground at rest
// included. The wall with soil on one side only has nothing to hold it
// (limit_equilibrium.py: a translation as a whole); its refusal says why
// the ground at rest does not balance and how to enter one that does.
TEST_P(GroundAtRest, StepOneTakesWhatItsSidesLeave)
{
    const Ground& g = GetParam();
    WallDataSet w;
    groundOfTheCase(w, 1, g.write);
    const bool oneSide = std::strcmp(g.what, "soil on the right only") == 0;
    if (oneSide)
        boxes.answer(vb::OK);
    ASSERT_EQ(w.run(), !oneSide);
    if (oneSide) {
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), QStringLiteral("Im Zeitschritt 1 findet die Wand kein Gleichgewicht: Auch die Grenzwerte des "
                                          "aktiven und des passiven Erddrucks und die Kräfte, die ihre Stützen "
                                          "aufnehmen können, halten sie nicht gegen eine Verschiebung als Ganzes. Die "
                                          "Wand ist zum Beispiel zu kurz, oder der Erdwiderstand auf ihrer passiven "
                                          "Seite ist erschöpft. Die Berechnung wird abgebrochen; die Ergebnisse dieses "
                                          "Zeitschrittes werden nicht gespeichert.\n\n")
                               + groundAtRest(QString::fromUtf8(g.unbalanced))
                               + QStringLiteral(" Der Zeitschritt 1 trägt dies mit. Ist der Zeitschritt 0 als "
                                                "Ruhezustand gemeint, in dem die Wand noch nichts trägt:")
                               + kGroundRemedy);
        EXPECT_EQ(w.rows("A3", "I0=1"), 0);
        EXPECT_EQ(w.rows("A3", "I0=0"), 16);
        return;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
    expectSettled(w, 1, 1e-5);
    double moved = 0;
    for (int i = 0; i < 8; ++i) {
        const QString at = QStringLiteral("I0=1 AND I1=%1").arg(i);
        moved = std::max(moved, std::fabs(w.value("A8", "F", at)));
        if (!g.unbalanced) {
            for (const char* c : {"F", "DEF", "R"})
                EXPECT_EQ(w.value("A8", c, at), 0.0) << c << " " << i;
            EXPECT_EQ(w.value("A4", "PRH", QStringLiteral("I0=1 AND I1=%1").arg(i + 1)), 0.0) << i;
        }
    }
    for (int b = 0; b <= 8 && !g.unbalanced; ++b) {
        const QString at = QStringLiteral("I0=1 AND I1=%1").arg(b);
        EXPECT_EQ(w.value("A7", "Q", at), 0.0) << b;
        EXPECT_EQ(w.value("A7", "M", at), 0.0) << b;
    }
    if (g.unbalanced) {
        EXPECT_GT(moved, 0.1);
        const Balance b = storedBalance(w, 8, 8, 1);
        EXPECT_LE(std::fabs(b.force), 1e-4 * b.scale);
        EXPECT_LE(std::fabs(b.moment), 1e-4 * b.scale * 8);
    }
}

// The same grounds in a data set of step 0 alone: one whose sides balance is
// calculated, at rest; any other is refused before it is stored, as there
// is no step to take what its sides leave, with what it is and how to
// enter it.
TEST_P(GroundAtRest, WithoutAStepOneOnlyABalancedGroundIsCalculated)
{
    const Ground& g = GetParam();
    WallDataSet w;
    groundOfTheCase(w, 0, g.write);
    if (g.unbalanced)
        boxes.answer(vb::OK);
    ASSERT_EQ(w.run(), !g.unbalanced);
    if (!g.unbalanced) {
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        EXPECT_EQ(w.rows("A3", "I0=0"), 16);
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), groundAtRest(QString::fromUtf8(g.unbalanced))
                           + QStringLiteral(" Was der Ruhezustand nicht im Gleichgewicht hält, nimmt die Wand erst im "
                                            "Zeitschritt 1 auf; dieser Datensatz hat nur den Zeitschritt 0. Die "
                                            "Berechnung wird abgebrochen.")
                           + kGroundRemedy);
    EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
    for (const char* table : {"A3", "A4", "A7", "A8", "A9_1", "A9_2"})
        EXPECT_EQ(w.rows(table), 0) << table;
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundAtRest, ::testing::ValuesIn(kGrounds), CaseName());

// Loads at the wall ends in a data set of step 0 alone act on nothing: it
// is refused, in the program's language, with the loads and the tab to
// enter them in a later step.
TEST(GroundAtRestEndLoads, WithoutAStepOneTheyAreRefused)
{
    ScriptedMessageService boxes;
    for (const int language : {3, 1}) {
        SCOPED_TRACE(language);
        ProgramSettings::current().SPRACHE = int16_t(language);
        WallDataSet w;
        groundOfTheCase(w, 0, bothSides);
        w.endLoads(0, 10, 0, 0, 0);
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text,
                  language == 3
                      ? QStringLiteral("Im Zeitschritt 0, dem Ruhezustand, ist die Wand nicht im Gleichgewicht: Lasten "
                                       "an den Wandenden Q0 = 10.00 kN/m, M0 = 0.00 kNm/m, QN = 0.00 kN/m, MN = 0.00 "
                                       "kNm/m. Was der Ruhezustand nicht im Gleichgewicht hält, nimmt die Wand erst "
                                       "im Zeitschritt 1 auf; dieser Datensatz hat nur den Zeitschritt 0. Die "
                                       "Berechnung wird abgebrochen. Geben Sie im Zeitschritt 0 beide Seiten in ihrem "
                                       "Boden an, mit gleicher Auflast und gleichem Wasserdruck und ohne Lasten an "
                                       "den Wandenden, und Auffüllungen, Aushub, Änderungen des Wassers, Auflasten "
                                       "und Lasten an den Wandenden in späteren Zeitschritten (Reiter "
                                       "„Schichtenaufbau“, „Wasserdruck“, „Auflasten“ und „Lasten an Wandenden“).")
                      : QStringLiteral("In time step 0, the ground at rest, the wall is not in balance: loads at the "
                                       "wall ends Q0 = 10.00 kN/m, M0 = 0.00 kNm/m, QN = 0.00 kN/m, MN = 0.00 kNm/m. "
                                       "What the ground at rest leaves unbalanced the wall takes in time step 1 only; "
                                       "this data set has time step 0 only. The calculation stops. Enter both sides "
                                       "in their ground in time step 0, with the same surcharge and water pressure "
                                       "and no loads at the wall ends, and fills, excavations, changes of the water, "
                                       "surcharges and loads at the wall ends in later time steps (tabs \"soil "
                                       "layer\", \"water pressure\", \"loading\" and \"loadings at the edge of "
                                       "wall\")."));
    }
}

// ---------------------------------------------------------------------------
// Supports.

class Supports : public ScriptedTest {};

// Soil on both sides whose ground lies at the foot of a wall 10 m long: the
// data set has the soil its method needs, and no section of the wall stands
// in it.
void groundAtTheFoot(WallDataSet& w)
{
    w.soil(0, WallDataSet::Soil{});
    w.layer(0, 1, 0, 0, 10.0);
    w.layer(0, 2, 0, 0, 10.0);
}

// A wall on two supports that hold the wall in place at their levels ("nur
// u" with u = 0), loaded by a shear force of 10 kN/m at the head, no soil:
// the ground of both sides lies at the foot.
// Statics by hand: the supports act at their own levels z = 2.1 (in section
// 4) and z = 6.2 (in section 12) of 20 sections of 0.5 m; moments about the
// free foot z = 10: 10 * 10 = 7.9 A + 3.8 B and A + B = 10 give A = 62 / 4.1
// = 15.12195, B = -5.12195. M(z) = 10 z - A (z - 2.1) - B (z - 6.2) for the
// parts below each support. The load, entered once in step 0, acts once:
// step 2 changes nothing.
TEST_F(Supports, TwoHeldSectionsCarryTheHeadLoadByStatics)
{
    WallDataSet w;
    w.general({.L = 10, .IT = 20, .IZ = 2, .E = 100});
    groundAtTheFoot(w);
    w.support({1, 0, 0, 4, 2.1, 0, 0, 0, 0});
    w.support({1, 1, 1, 4, 6.2, 0, 0, 0, 0});
    w.endLoads(0, 10, 0, 0, 0);
    ASSERT_TRUE(w.run());
    const double A = 62 / 4.1, B = 10 - A;
    for (int t = 1; t <= 2; ++t) {
        const QString step = QStringLiteral("I0=%1 AND ").arg(t);
        // the wall stands still at the supports' levels: on the line between
        // the mid-points 1.75 and 2.25, and 5.75 and 6.25 [mm]
        auto F = [&](int i) { return w.value("A8", "F", step + QStringLiteral("I1=%1").arg(i)); };
        EXPECT_NEAR(0.3 * F(3) + 0.7 * F(4), 0.0, 1e-6);
        EXPECT_NEAR(0.1 * F(11) + 0.9 * F(12), 0.0, 1e-6);
        for (int b = 0; b <= 20; ++b) {
            const double z = 0.5 * b;
            const double Q = z < 2.1 ? 10 : z < 6.2 ? 10 - A : 0;
            const double M = 10 * z - A * std::max(0.0, z - 2.1) - B * std::max(0.0, z - 6.2);
            EXPECT_NEAR(w.value("A7", "Q", step + QStringLiteral("I1=%1").arg(b)), Q, 1e-3) << t << " " << b;
            EXPECT_NEAR(w.value("A7", "M", step + QStringLiteral("I1=%1").arg(b)), M, 1e-3) << t << " " << b;
        }
    }
    // the holding forces are the supports' own, taken in step 1 and kept;
    // the sections stand in no soil and have no bedding force
    EXPECT_NEAR(w.value("A6", "P", "I0=1 AND K=0"), A, 1e-3);
    EXPECT_NEAR(w.value("A6", "P", "I0=1 AND K=1"), B, 1e-3);
    for (int t = 1; t <= 2; ++t) {
        const QString step = QStringLiteral("I0=%1 AND ").arg(t);
        EXPECT_NEAR(w.value("A6", "SP", step + "K=0"), A, 1e-3) << t;
        EXPECT_NEAR(w.value("A6", "SP", step + "K=1"), B, 1e-3) << t;
        EXPECT_NEAR(w.value("A8", "S", step + "I1=4"), 0.0, 1e-6) << t;
        EXPECT_NEAR(w.value("A8", "S", step + "I1=12"), 0.0, 1e-6) << t;
    }
    EXPECT_NEAR(w.value("A6", "P", "I0=2 AND K=0"), 0.0, 1e-4);
    // step 2 adds nothing
    for (int b = 0; b <= 20; ++b)
        EXPECT_NEAR(w.value("A7", "DEQ", QStringLiteral("I0=2 AND I1=%1").arg(b)), 0.0, 1e-5) << b;
    // The head's node load is what the head shear implies, -Q0 (the shear
    // below a node is the shear above it less its load), given in step 0,
    // taken in step 1 and not again; with the supports' forces it balances:
    // -10 + A + B = 0.
    EXPECT_EQ(w.value("A4", "PRH", "I0=0 AND I1=0"), -10.0);
    EXPECT_EQ(w.value("A4", "PRH", "I0=1 AND I1=0"), -10.0);
    EXPECT_EQ(w.value("A4", "PRH", "I0=2 AND I1=0"), 0.0);
    EXPECT_NEAR(w.value("A4", "total(PRH)", "I0=1") + w.value("A6", "total(P)", "I0=1"), 0.0, 1e-3);
    EXPECT_EQ(w.value("A6", "I2", "I0=1 AND K=1"), 12.0);
}

// The ground at rest of step 0 taken by a wall that two supports hold in
// place ("nur u", u = 0) at 2.25 and 6.25 m, so stiff (EI 1e8 kNm2) that it
// hardly bends: what step 0 leaves unbalanced goes to the supports by
// statics. The 8 m wall of the grounds above in 16 sections of 0.5 m, soil
// on the right only (the left ground at the foot). By hand: at rest 0.5 *
// 18 * zm * 0.5 = 4.5 zm per section, zm = 0.25 .. 7.75, together 288 kN/m;
// its moment about the head 4.5 * sum zm^2 = 4.5 * 341 = 1534.5 kNm/m; by
// moments about the upper support the lower one takes (1534.5 - 288 * 2.25)
// / 4 = 221.625 kN/m and the upper one 288 - 221.625 = 66.375 kN/m, both
// pushing to the right (negative). Supports set in step 0, which moves
// nothing, hold from step 1 on as those set in step 1 do; step 2 changes
// nothing.
TEST_F(Supports, TheGroundAtRestGoesToHeldSupportsByStatics)
{
    for (int set : {0, 1}) {
        SCOPED_TRACE(set);
        WallDataSet w;
        w.general({.L = 8, .IT = 16, .IZ = 2, .E = 1e5, .EPS = 1e-5, .NMAX = 100});
        w.soil(0, {.KAV = 0, .KPV = 0});
        w.layer(0, 1, 0, 0, 8.0);
        w.layer(0, 2, 0, 0, 0.0);
        w.support({.I0 = set, .I1 = 0, .K = 0, .UPK = 4, .Z = 2.25});
        w.support({.I0 = set, .I1 = 1, .K = 1, .UPK = 4, .Z = 6.25});
        ASSERT_TRUE(w.run());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        for (int t = 1; t <= 2; ++t) {
            const QString step = QStringLiteral("I0=%1 AND ").arg(t);
            EXPECT_NEAR(w.value("A6", "SP", step + "K=0"), -66.375, 0.01) << t;
            EXPECT_NEAR(w.value("A6", "SP", step + "K=1"), -221.625, 0.01) << t;
            EXPECT_LT(w.value("A8", "max(abs(F))", QStringLiteral("I0=%1").arg(t)), 0.01) << t;
        }
        boxes.clear();
    }
}

// What a support's row of step 0 gives, a load or a displacement, acts in
// step 1, as the loads at the wall ends of step 0 do: step 0 moves nothing.
// It was dropped: step 1 showed no support force and an unmoved wall. Soil
// on both sides alike (the ground at rest balances), a 10 m wall in 20
// sections, the support at 2.25 m (the mid-point of section 4). Expected by
// what the support is given: "nur P" with -100 kN/m holds exactly that; a
// strut "P und K" prestressed with -100 kN/m holds that and its stiffness
// -10000 kN/m2 times its displacement; with another -50 kN/m given in step
// 1 it holds both; "nur u" moved by 10 mm in step 0 stands 10 mm to the
// left. Each case's stored totals balance (StoredBalance.h).
TEST_F(Supports, WhatASupportIsGivenInStepZeroActsInStepOne)
{
    struct Case {
        const char* name;
        int UPK;
        double P, U, P1;  // given in step 0; P1 given in step 1
        double force;     // its total force in step 1 without its stiffness' share
    } const cases[] = {
        {"nur P", 5, -100, 0, 0, -100},
        {"P und K", 2, -100, 0, 0, -100},
        {"P und K, more in step 1", 2, -100, 0, -50, -150},
        {"nur u", 4, 0, 0.01, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 1, .E = 100, .EPS = 1e-5, .NMAX = 100});
        w.soilOnBothSides();
        w.support({.I0 = 0, .I1 = 0, .K = 0, .UPK = c.UPK, .Z = 2.25, .U = c.U, .P = c.P, .KK = -10000,
                   .KKZ = -10000});
        if (c.P1 != 0)
            w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = c.UPK, .Z = 2.25, .P = c.P1, .KK = -10000, .KKZ = -10000});
        ASSERT_TRUE(w.run());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        const double moved = w.value("A8", "F", "I0=1 AND I1=4") / 1000;  // [m]
        const double SP = w.value("A6", "SP", "I0=1 AND K=0");
        if (c.UPK == 4) {
            EXPECT_NEAR(moved, c.U, 1e-7);
            EXPECT_GT(std::fabs(SP), 1);
        } else {
            EXPECT_NEAR(SP, c.force + (c.UPK == 2 ? -10000 * moved : 0), 1e-3);
            EXPECT_GT(std::fabs(moved), 1e-4);
        }
        const Balance b = storedBalance(w, 10, 20, 1);
        EXPECT_LE(std::fabs(b.force), 1e-4 * b.scale);
        EXPECT_LE(std::fabs(b.moment), 1e-4 * b.scale * 10);
        boxes.clear();
    }
}

// What a support's row of step 0 gives acts in step 1 only where the
// support's kind in step 1 takes it: a displacement where it is held ("u und
// K", "nur u"), a load where it is not held (a load at a held level goes
// into the support alone, not into the wall); a support removed in step 1
// takes neither. Before, what step 1 could not take was dropped: the 10 mm
// of a support "nur u" in step 0 and "nur K" in step 1 acted nowhere (the
// wall at the support moved 0, the support carried nothing), without a
// word. A spring cannot be moved by a given amount in the step in which it
// acts as a spring, so the data set is refused, naming both rows and the
// ways to enter it. The wall above, the support at 2.25 m.
TEST_F(Supports, AStepZeroValueThatStepOneCannotTakeIsRefusedNamingBothRows)
{
    struct Row {
        int UPK;
        double U, P;
    };
    const struct Case {
        const char* name;
        Row rest, one;  // the rows of step 0 and step 1
        const char* given;
        const char* why;
    } cases[] = {
        // The four pairs of a displacement of step 0 and a spring in step 1.
        {"nur u, then nur K", {4, 0.01, 0}, {3, 0, 0}, "Die Verschiebung u = 0.0100 m", "spring"},
        {"nur u, then P und K", {4, 0.01, 0}, {2, 0, -50}, "Die Verschiebung u = 0.0100 m", "spring"},
        {"u und K, then nur K", {1, 0.01, 0}, {3, 0, 0}, "Die Verschiebung u = 0.0100 m", "spring"},
        {"u und K, then P und K", {1, 0.01, 0}, {2, 0, -50}, "Die Verschiebung u = 0.0100 m", "spring"},
        {"nur u, then nur P", {4, 0.01, 0}, {5, 0, -50}, "Die Verschiebung u = 0.0100 m", "load only"},
        {"u und K, then removed", {1, 0.01, 0}, {0, 0, 0}, "Die Verschiebung u = 0.0100 m", "removed"},
        // A load of step 0 where step 1 holds the support, or removes it.
        {"P und K, then u und K", {2, 0, -100}, {1, 0.005, 0}, "Die Last P = -100.00 kN/m", "held"},
        {"nur P, then nur u", {5, 0, -100}, {4, 0, 0}, "Die Last P = -100.00 kN/m", "held"},
        {"P und K, then removed", {2, 0, -100}, {0, 0, 0}, "Die Last P = -100.00 kN/m", "removed"},
    };
    const QMap<QString, QString> why = {
        {"spring", "Dort ist die Stütze eine Feder, deren Verschiebung sich aus dem Gleichgewicht ergibt: eine "
                   "vorgegebene Verschiebung und eine Feder wirken nicht in einem Zeitschritt zusammen."},
        {"load only", "Dort nimmt die Stütze nur eine Last, keine Verschiebung."},
        {"removed", "Dort wird die Stütze ausgebaut."},
        {"held", "Dort ist die Verschiebung der Stütze vorgegeben: eine Last an ihr ginge ganz in die Stütze und "
                 "nicht in die Wand."},
    };
    const char* const kinds[] = {"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 2, .E = 100, .EPS = 1e-5, .NMAX = 100});
        w.soilOnBothSides();
        auto K = [](const Row& r) { return r.UPK >= 1 && r.UPK <= 3 ? -10000.0 : 0.0; };
        w.support({.I0 = 0, .I1 = 0, .K = 0, .UPK = c.rest.UPK, .Z = 2.25, .U = c.rest.U, .P = c.rest.P,
                   .KK = K(c.rest), .KKZ = K(c.rest)});
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = c.one.UPK, .Z = 2.25, .U = c.one.U, .P = c.one.P,
                   .KK = K(c.one), .KKZ = K(c.one)});
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        const bool displacement = c.rest.U != 0;
        EXPECT_EQ(text(0),
                  QStringLiteral("Stütze 0: %1 aus dem Zeitschritt 0 wirkt nirgends.\n\n"
                                 "Reiter „Stützelemente“, Zeitschritt 0, Lfd. Nr. 0 („%2“): Der Zeitschritt 0, der "
                                 "Ruhezustand, bewegt nichts; was die Zeile der Stütze gibt, wirkt im Zeitschritt 1.\n"
                                 "Reiter „Stützelemente“, Zeitschritt 1, Lfd. Nr. 0 („%3“): %4\n\n"
                                 "Die Berechnung wird abgebrochen. %5")
                      .arg(QString::fromUtf8(c.given), QString::fromUtf8(kinds[c.rest.UPK]),
                           QString::fromUtf8(kinds[c.one.UPK]), why.value(QString::fromUtf8(c.why)),
                           displacement ? QStringLiteral("Geben Sie die Verschiebung im Zeitschritt 1 mit „u und K“ "
                                                         "oder „nur u“ an (und die Art, die die Stütze danach hat, ab "
                                                         "dem Zeitschritt 2), oder lassen Sie sie im Zeitschritt 0 "
                                                         "weg.")
                                        : QStringLiteral("Geben Sie die Last in einem Zeitschritt mit „P und K“ oder "
                                                         "„nur P“ an, oder lassen Sie sie im Zeitschritt 0 weg.")));
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(w.rows("A6"), 0) << "a support force of a refused step";
    }

    // In English where the program speaks it.
    ProgramSettings::current().SPRACHE = 1;
    WallDataSet w;
    w.general({.L = 10, .IT = 20, .IZ = 1, .E = 100, .EPS = 1e-5, .NMAX = 100});
    w.soilOnBothSides();
    w.support({.I0 = 0, .I1 = 0, .K = 0, .UPK = 4, .Z = 2.25, .U = 0.01});
    w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 3, .Z = 2.25, .KK = -10000, .KKZ = -10000});
    boxes.clear();
    boxes.answer(vb::OK);
    EXPECT_FALSE(w.run());
    EXPECT_EQ(text(0), QStringLiteral("Support 0: The displacement u = 0.0100 m of time step 0 acts nowhere.\n\n"
                                      "tab \"strut/anchor\", time step 0, Lfd. Nr. 0 (\"nur u\"): Time step 0, the "
                                      "ground at rest, moves nothing; what the row of the support gives acts in time "
                                      "step 1.\n"
                                      "tab \"strut/anchor\", time step 1, Lfd. Nr. 0 (\"nur K\"): There the support "
                                      "is a spring, whose displacement follows from the equilibrium: a given "
                                      "displacement and a spring do not act together in one time step.\n\n"
                                      "The calculation stops. Enter the displacement in time step 1 with \"u und K\" "
                                      "or \"nur u\" (and the kind the support has after it from time step 2 on), or "
                                      "leave it out of time step 0."));
}

// Where step 1 takes it, what the row of step 0 gives acts there on top of
// what the row of step 1 gives. A displacement of 10 mm in step 0 and 5 mm
// in step 1, both held: by hand the support's level stands 10 + 5 = 15 mm to
// the left after step 1 (held at the mid-point of its section, exactly);
// with no displacement in step 1, at 10 mm. A load of -100 kN/m of step 0
// on a strut "nur K" in step 1: it holds that load and its stiffness -10000
// kN/m² times its displacement. The wall above.
TEST_F(Supports, AStepZeroValueActsOnTopOfWhatStepOneGivesWhereStepOneTakesIt)
{
    const struct {
        const char* name;
        int UPK0;
        double U0, P0;
        int UPK1;
        double U1;
        double moved;  // [m], by hand: the sum of the held displacements; NaN: not held
    } cases[] = {
        {"nur u 10 mm, then u und K 5 mm", 4, 0.01, 0, 1, 0.005, 0.015},
        {"u und K 10 mm, then nur u 0 mm", 1, 0.01, 0, 4, 0, 0.01},
        {"P und K -100, then nur K", 2, 0, -100, 3, 0, std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 1, .E = 100, .EPS = 1e-5, .NMAX = 100});
        w.soilOnBothSides();
        auto K = [](int upk) { return upk >= 1 && upk <= 3 ? -10000.0 : 0.0; };
        w.support({.I0 = 0, .I1 = 0, .K = 0, .UPK = c.UPK0, .Z = 2.25, .U = c.U0, .P = c.P0, .KK = K(c.UPK0),
                   .KKZ = K(c.UPK0)});
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = c.UPK1, .Z = 2.25, .U = c.U1, .KK = K(c.UPK1),
                   .KKZ = K(c.UPK1)});
        ASSERT_TRUE(w.run());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        const double moved = w.value("A8", "F", "I0=1 AND I1=4") / 1000;  // [m]
        const double SP = w.value("A6", "SP", "I0=1 AND K=0");
        if (!std::isnan(c.moved)) {
            EXPECT_NEAR(moved, c.moved, 1e-7);
            EXPECT_GT(std::fabs(SP), 1);
        } else {
            EXPECT_NEAR(SP, c.P0 - 10000 * moved, 1e-3);
            EXPECT_GT(std::fabs(moved), 1e-4);
        }
        const Balance b = storedBalance(w, 10, 20, 1);
        EXPECT_LE(std::fabs(b.force), 1e-4 * b.scale);
        EXPECT_LE(std::fabs(b.moment), 1e-4 * b.scale * 10);
        boxes.clear();
    }
}

// The same given load in a data set of step 0 alone acts on nothing: it is
// refused as the loads at the wall ends are, in the program's language,
// with the support and the tab to enter it in a later step.
TEST_F(Supports, AGivenLoadOfStepZeroWithoutAStepOneIsRefused)
{
    for (const int language : {3, 1}) {
        SCOPED_TRACE(language);
        ProgramSettings::current().SPRACHE = int16_t(language);
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 0});
        w.soilOnBothSides();
        w.support({.I0 = 0, .I1 = 0, .K = 0, .UPK = 5, .Z = 2.25, .P = -100});
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0),
                  language == 3
                      ? QStringLiteral("Im Zeitschritt 0, dem Ruhezustand, ist die Wand nicht im Gleichgewicht: "
                                       "vorgegebene Kraft der Stütze 0 P = -100.00 kN/m. Was der Ruhezustand nicht im "
                                       "Gleichgewicht hält, nimmt die Wand erst im Zeitschritt 1 auf; dieser "
                                       "Datensatz hat nur den Zeitschritt 0. Die Berechnung wird abgebrochen. Geben "
                                       "Sie im Zeitschritt 0 beide Seiten in ihrem Boden an, mit gleicher Auflast und "
                                       "gleichem Wasserdruck und ohne vorgegebene Stützenkräfte und -verschiebungen, "
                                       "und Auffüllungen, Aushub, Änderungen des Wassers, Auflasten und vorgegebene "
                                       "Stützenkräfte und -verschiebungen in späteren Zeitschritten (Reiter "
                                       "„Schichtenaufbau“, „Stützelemente“, „Wasserdruck“ und „Auflasten“).")
                      : QStringLiteral("In time step 0, the ground at rest, the wall is not in balance: given force of "
                                       "support 0 P = -100.00 kN/m. What the ground at rest leaves unbalanced the wall "
                                       "takes in time step 1 only; this data set has time step 0 only. The "
                                       "calculation stops. Enter both sides in their ground in time step 0, with the "
                                       "same surcharge and water pressure and no given support forces or "
                                       "displacements, and fills, excavations, changes of the water, surcharges and "
                                       "given support forces and displacements in later time steps (tabs \"soil "
                                       "layer\", \"strut/anchor\", \"water pressure\" and \"loading\")."));
        for (const char* table : {"A3", "A4", "A6", "A7", "A8"})
            EXPECT_EQ(w.rows(table), 0) << table;
    }
}

// A strut (stiffness only) takes load in step 1 and is removed in step 2: the
// wall takes its force back, and the support's total is 0 from then on.
TEST_F(Supports, RemovedSupportGivesItsForceBackAndEndsAtZero)
{
    WallDataSet w;
    w.general({.IT = 10, .IZ = 3});
    w.soilOnBothSides();
    w.layer(1, 2, 0, 0, 2.0);
    w.support({1, 0, 0, 3, 2.5, 0, 0, -20000, -20000});
    w.support({2, 0, 0, 0, 2.5, 0, 0, 0, 0});
    // a support whose only row removes it: it never carried anything
    w.support({2, 1, 1, 0, 6.5, 0, 0, 0, 0});
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    expectSettled(w, 3, 1e-4);
    const double force1 = w.value("A6", "P", "I0=1 AND K=0");
    // the wall moves right (into the excavation); the strut holds it back with
    // a force to the left, positive
    EXPECT_GT(force1, 1.0);
    EXPECT_FLOAT_EQ(w.value("A6", "SP", "I0=1 AND K=0"), force1);
    EXPECT_FLOAT_EQ(w.value("A6", "P", "I0=2 AND K=0"), -force1);
    EXPECT_EQ(w.value("A6", "SP", "I0=2 AND K=0"), 0.0);
    EXPECT_FLOAT_EQ(w.value("A4", "PRH", "I0=2 AND I1=3"), w.value("A8", "R", "I0=2 AND I1=2") - force1);
    EXPECT_EQ(w.value("A6", "P", "I0=2 AND K=1"), 0.0);
    EXPECT_EQ(w.value("A6", "SP", "I0=2 AND K=1"), 0.0);
    EXPECT_EQ(w.rows("A6", "I0=3"), 0);
}

// The message of a step in which the wall has no equilibrium: no forces
// within the laws' limits and the supports' reach hold it against a
// rotation about z (m, as the program writes a level).
QString noEquilibrium(int step, const char* z)
{
    return QStringLiteral("Im Zeitschritt %1 findet die Wand kein Gleichgewicht: Auch die Grenzwerte des aktiven und "
                          "des passiven Erddrucks und die Kräfte, die ihre Stützen aufnehmen können, halten sie nicht "
                          "gegen eine Drehung um z = %2 m. Die Wand ist zum Beispiel zu kurz, oder der Erdwiderstand "
                          "auf ihrer passiven Seite ist erschöpft. Die Berechnung wird abgebrochen; die Ergebnisse "
                          "dieses Zeitschrittes werden nicht gespeichert.")
        .arg(step)
        .arg(QString::fromLatin1(z));
}

// Every result table holds rows of steps 0 .. last and none of a later one
// (the support forces A6 only on a wall with supports).
void expectStepsStored(WallDataSet& w, int last, bool supports = true)
{
    for (const char* table : {"A3", "A4", "A6", "A7", "A8", "A9_1", "A9_2", "A10", "A11"}) {
        for (int t = 1; t <= last && (supports || std::strcmp(table, "A6") != 0); ++t)
            EXPECT_GT(w.rows(table, QStringLiteral("I0=%1").arg(t)), 0) << table << " " << t;
        EXPECT_EQ(w.rows(table, QStringLiteral("I0>%1").arg(last)), 0) << table;
    }
}

// An anchor prestressed with 150 kN/m that cannot push (KK 0, KKZ -5000),
// at 2.25 m, and the wall held at 6.25 m ("nur u"), both from step 1; no
// soil on the wall (the ground of both sides at the foot); 20 sections of
// 0.5 m, so that both stand at mid-points (sections 4 and 12). A shear of
// 128, 32 and -32 kN/m at the head in steps 1 to 3.
// Statics by hand, moments about the held level: the anchor carries T = Q0
// 6.25 / 4 = 200, then 50 kN/m, the held level Q0 - T = -72, then -18; M(z)
// = Q0 z - T (z - 2.25) below the anchor, less R (z - 6.25) below the held
// level. The anchor's displacement since it was set follows from its
// stiffness on top of its prestress, in both directions: (200 - 150) /
// -5000 = -10 mm, then (50 - 150) / -5000 = +20 mm: shortened, it keeps
// less than its prestress. In step 3 it would have to push with 50 kN/m:
// nothing holds the wall against a rotation about its held level
// (limit_equilibrium.py), the step is refused, and nothing of it stays.
TEST_F(Supports, AnAnchorThatCannotPushUnloadsBelowItsPrestress)
{
    WallDataSet w;
    w.general({.L = 10, .IT = 20, .IZ = 3, .E = 100, .EPS = 1e-6, .NMAX = 50});
    groundAtTheFoot(w);
    w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 2, .Z = 2.25, .P = 150, .KK = 0, .KKZ = -5000});
    w.support({.I0 = 1, .I1 = 1, .K = 1, .UPK = 4, .Z = 6.25});
    w.endLoads(1, 128, 0, 0, 0);
    w.endLoads(2, 32, 0, 0, 0);
    w.endLoads(3, -32, 0, 0, 0);
    boxes.answer(vb::OK);
    EXPECT_FALSE(w.run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), noEquilibrium(3, "6.25"));
    EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));

    const struct {
        double Q0, T, F;  // head shear, anchor force, anchor displacement [mm]
    } steps[] = {{128, 200, -10}, {32, 50, 20}};
    for (int t = 1; t <= 2; ++t) {
        const auto& c = steps[t - 1];
        const QString step = QStringLiteral("I0=%1 AND ").arg(t);
        const double R = c.Q0 - c.T;
        EXPECT_NEAR(w.value("A6", "SP", step + "K=0"), c.T, 1e-3) << t;
        EXPECT_NEAR(w.value("A6", "SP", step + "K=1"), R, 1e-3) << t;
        EXPECT_NEAR(w.value("A8", "F", step + "I1=4"), c.F, 1e-4) << t;
        EXPECT_NEAR(w.value("A8", "F", step + "I1=12"), 0.0, 1e-9) << t;
        for (int b = 0; b <= 20; ++b) {
            const double z = 0.5 * b;
            const double M = c.Q0 * z - c.T * std::max(0.0, z - 2.25) - R * std::max(0.0, z - 6.25);
            EXPECT_NEAR(w.value("A7", "M", step + QStringLiteral("I1=%1").arg(b)), M, 2e-3) << t << " " << b;
        }
    }
    EXPECT_NEAR(w.value("A6", "P", "I0=2 AND K=0"), -150, 1e-3);
    expectStepsStored(w, 2);
}

// Each side's force change (A9_1.PEM) is what its law gives at the
// section's final displacement DEF. Exponents 1 and every section starting
// step 1 at rest on its law (no prestress), so by hand: towards the soil
// (x = DEF for the left side, -DEF for the right) the change of the force's
// magnitude is (|EPF| - |E0|) min(x / UPF, 1), away from it (|E0| - |EAF|)
// min(x / UAF, 1); left forces count negative. The right ground is cut to
// z = 3, and an anchor load of 30 kN/m to the left at 2.5 m turns the top of
// the wall back to the left: the left soil of section 2 (z = 2 .. 3, no
// right soil) is relieved, the sections below are pushed both ways.
TEST_F(Supports, EachSidesForceChangeFollowsItsLawAtTheFinalDisplacement)
{
    WallDataSet w;
    w.general({.IT = 10, .IZ = 1, .EPS = 1e-5, .NMAX = 30});
    w.soilOnBothSides();
    w.layer(1, 2, 0, 0, 3.0);
    w.support({1, 0, 0, 5, 2.5, 0, 30, 0, 0});
    ASSERT_TRUE(w.run());
    expectSettled(w, 1, 1e-5);
    int relieved = 0, pushed = 0;
    for (int i = 0; i < 10; ++i) {
        const QString at = QStringLiteral("I0=1 AND I1=%1").arg(i);
        const double def = w.value("A8", "DEF", at) / 1000;
        for (int k = 1; k <= 2; ++k) {
            const QString row = at + QStringLiteral(" AND K=%1").arg(k);
            const double e0 = std::fabs(w.value("A9_1", "E0", row));
            const double ea = std::fabs(w.value("A9_1", "EAF", row)), ep = std::fabs(w.value("A9_1", "EPF", row));
            const double ua = w.value("A9_1", "UAF", row) / 1000, up = w.value("A9_1", "UPF", row) / 1000;
            const double x = k == 1 ? def : -def;
            double change = 0;
            if (e0 != 0)
                change = x > 0 ? (ep - e0) * std::min(x / up, 1.0) : -(e0 - ea) * std::min(x / ua, 1.0);
            const double expected = k == 1 ? -change : change;
            EXPECT_NEAR(w.value("A9_1", "PEM", row), expected, 1e-3 + 1e-4 * std::fabs(expected)) << qPrintable(row);
            (x > 0 ? pushed : relieved) += e0 != 0 && std::fabs(x) > 1e-6;
        }
    }
    EXPECT_GT(relieved, 5);
    EXPECT_GT(pushed, 5);
    // section 2: its left soil at rest 18 * 2.5 * 0.5 = 22.5, relieved
    EXPECT_FLOAT_EQ(w.value("A9_1", "E0", "I0=1 AND I1=2 AND K=1"), -22.5);
    EXPECT_LT(w.value("A8", "DEF", "I0=1 AND I1=2"), 0);
    EXPECT_GT(w.value("A9_1", "PEM", "I0=1 AND I1=2 AND K=1"), 1.0);
}

struct SupportCase {
    const char* what;
    std::vector<WallDataSet::Support> supports;
    const char* message;  // nullptr: accepted
};

class SupportChecks : public ScriptedTest, public ::testing::WithParamInterface<SupportCase> {};

// 10 sections of 1 m: section i from z = i to i + 1; accepted sections 2 .. 7.
TEST_P(SupportChecks, RefuseOrAccept)
{
    const SupportCase& c = GetParam();
    WallDataSet w;
    w.general({.IT = 10, .IZ = 1});
    w.soilOnBothSides();
    for (const auto& s : c.supports)
        w.support(s);
    if (c.message)
        boxes.answer(vb::OK);
    EXPECT_EQ(w.run(), c.message == nullptr) << c.what;
    if (c.message) {
        ASSERT_EQ(boxes.boxes().size(), 1) << c.what;
        EXPECT_EQ(text(0), QString::fromUtf8(c.message)) << c.what << "\n" << text(0).toStdString();
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        EXPECT_EQ(w.rows("A3", "I0=1"), 0);  // the step wrote nothing
    }
}

// The support named by its row on the tab and the time step it is in
// force from.
const char* const kAbove = "Stütze außerhalb der Wandfläche angegeben!\n\nReiter „Stützelemente“, Zeitschritt 1, "
                           "Lfd. Nr. 0, Stütze 0: z = -0.5 m liegt nicht zwischen dem Wandkopf (0 m) und dem Wandfuß "
                           "(10 m).";
const char* const kBelow = "Stütze außerhalb der Wandfläche angegeben!\n\nReiter „Stützelemente“, Zeitschritt 1, "
                           "Lfd. Nr. 0, Stütze 0: z = 10.5 m liegt nicht zwischen dem Wandkopf (0 m) und dem Wandfuß "
                           "(10 m).";
// Two supports in one section, and a support in an end section: each named
// with its row and level, the section, and the number of sections with
// which each support has one of its own (support_places.py: 11), or
// another depth.
const char* const kTwo =
    "Zwei Stützen in einem Feld angegeben!\n\nReiter „Stützelemente“, Zeitschritt 1, Lfd. Nr. 0, Stütze 0: z = 4.2 "
    "m\nReiter „Stützelemente“, Zeitschritt 1, Lfd. Nr. 1, Stütze 1: z = 4.8 m\n\nBeide liegen im Abschnitt 4 von "
    "z = 4.00 bis 5.00 m; in einem Abschnitt wirkt nur eine Stütze (eine Stütze auf einer Abschnittsgrenze gehört "
    "zum Abschnitt darunter).\n\nAbhilfe: auf dem Reiter „Allgemeine Daten“ mehr Abschnitte („Anzahl der "
    "Abschnitte“ jetzt 10; mit 11 liegt jede Stütze in einem Abschnitt, der sie nimmt, für sich allein), oder eine "
    "andere Tiefe für eine der beiden Stützen.";
const char* const kTwoBetween =
    "Zwei Stützen in einem Feld angegeben!\n\nReiter „Stützelemente“, Zeitschritt 1, Lfd. Nr. 0, Stütze 0: z = 4.2 "
    "m\nReiter „Stützelemente“, Zeitschritt 1, Lfd. Nr. 2, Stütze 2: z = 4.8 m\n\nBeide liegen im Abschnitt 4 von "
    "z = 4.00 bis 5.00 m; in einem Abschnitt wirkt nur eine Stütze (eine Stütze auf einer Abschnittsgrenze gehört "
    "zum Abschnitt darunter).\n\nAbhilfe: auf dem Reiter „Allgemeine Daten“ mehr Abschnitte („Anzahl der "
    "Abschnitte“ jetzt 10; mit 11 liegt jede Stütze in einem Abschnitt, der sie nimmt, für sich allein), oder eine "
    "andere Tiefe für eine der beiden Stützen.";
const char* const kEnds =
    "Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!!\n\nReiter „Stützelemente“, Zeitschritt "
    "1, Lfd. Nr. 0, Stütze 0: z = 8 m\n\nSie liegt im Abschnitt 8 von z = 8.00 bis 9.00 m (eine Stütze auf einer "
    "Abschnittsgrenze gehört zum Abschnitt darunter); die Abschnitte 0, 1, 8 und 9 nehmen keine Stütze.\n\n"
    "Abhilfe: auf dem Reiter „Allgemeine Daten“ mehr Abschnitte („Anzahl der Abschnitte“ jetzt 10; mit 11 liegt "
    "jede Stütze in einem Abschnitt, der sie nimmt, für sich allein), oder eine andere Tiefe für die Stütze.";
const char* const kHead =
    "Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!!\n\nReiter „Stützelemente“, Zeitschritt "
    "1, Lfd. Nr. 0, Stütze 0: z = 0 m\n\nSie liegt im Abschnitt 0 von z = 0.00 bis 1.00 m (eine Stütze auf einer "
    "Abschnittsgrenze gehört zum Abschnitt darunter); die Abschnitte 0, 1, 8 und 9 nehmen keine Stütze.\n\n"
    "Abhilfe: eine andere Tiefe für die Stütze.";
const char* const kFoot =
    "Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!!\n\nReiter „Stützelemente“, Zeitschritt "
    "1, Lfd. Nr. 0, Stütze 0: z = 10 m\n\nSie liegt am Wandfuß (z = 10.00 m), unter dem untersten Abschnitt.\n\n"
    "Abhilfe: eine andere Tiefe für die Stütze.";

INSTANTIATE_TEST_SUITE_P(
    Table, SupportChecks,
    ::testing::Values(
        SupportCase{"section 2", {{1, 0, 0, 3, 2.0, 0, 0, -1000, -1000}}, nullptr},
        SupportCase{"section 7 (IT - 3)", {{1, 0, 0, 3, 7.9, 0, 0, -1000, -1000}}, nullptr},
        SupportCase{"section 8", {{1, 0, 0, 3, 8.0, 0, 0, -1000, -1000}}, kEnds},
        SupportCase{"at the head", {{1, 0, 0, 3, 0.0, 0, 0, -1000, -1000}}, kHead},
        SupportCase{"at the foot", {{1, 0, 0, 3, 10.0, 0, 0, -1000, -1000}}, kFoot},
        SupportCase{"above the head", {{1, 0, 0, 3, -0.5, 0, 0, -1000, -1000}}, kAbove},
        SupportCase{"below the foot", {{1, 0, 0, 3, 10.5, 0, 0, -1000, -1000}}, kBelow},
        SupportCase{"neighbours in one section", {{1, 0, 0, 3, 4.2, 0, 0, -1000, -1000}, {1, 1, 1, 3, 4.8, 0, 0, -1000, -1000}}, kTwo},
        SupportCase{"one section, another support listed between",
                    {{1, 0, 0, 3, 4.2, 0, 0, -1000, -1000}, {1, 1, 1, 3, 6.5, 0, 0, -1000, -1000},
                     {1, 2, 2, 3, 4.8, 0, 0, -1000, -1000}},
                    kTwoBetween}),
    CaseName());

// A section at rest keeps the stiffness of the soil on both sides, for the
// gentler of its two directions, here the same either way: nothing changes
// in step 1, so nothing moves; section 4 at z = 4.5 (at rest 18 * 4.5 * 0.5
// = 40.5, passive 243 at 0.05 * 4.5 = 0.225 m, active 24.3 at 0.045 m):
// pushed side 202.5 / 0.225 = 900 plus relieved side 16.2 / 0.045 = 360. A
// strut there keeps its own stiffness apart (at rest: the one for movements
// to the right).
TEST_F(Supports, SectionAtRestHasTheSoilStiffnessOfBothSides)
{
    WallDataSet w;
    w.general({.IT = 10, .IZ = 1});
    w.soilOnBothSides();
    w.support({1, 0, 0, 3, 4.5, 0, 0, -7000, -5000});
    ASSERT_TRUE(w.run());
    EXPECT_EQ(w.value("A9_2", "KA", "I0=1 AND I1=4"), -5000.0);
    EXPECT_NEAR(w.value("A9_2", "KM", "I0=1 AND I1=4"), -1260.0, 1e-2);
    EXPECT_NEAR(w.value("A10", "KM", "I0=1 AND I3=0 AND K=1 AND I1=4"), -1260.0, 1e-2);
    EXPECT_EQ(w.value("A9_2", "IKM", "I0=1 AND I1=4"), 0.0);
    EXPECT_EQ(w.value("A8", "F", "I0=1 AND I1=4"), 0.0);
    EXPECT_EQ(w.value("A11", "ANIT", "I0=1"), 1.0);
}

// ---------------------------------------------------------------------------
// Iteration, result rows, checks.

class DisplacementMethodRun : public ScriptedTest {};

// Step 0, then steps 1 and 2 with a strut from step 1; 6 sections, curved
// laws (a Newton pass cannot take them in one).
void writeTwoSteps(WallDataSet& w, int NMAX)
{
    w.general({.L = 6, .IT = 6, .IZ = 2, .EPS = 1e-6, .NMAX = NMAX});
    w.soilOnBothSides({.BA = 2, .BP = 2, .CP = 0.7});
    w.layer(1, 2, 0, 0, 1.0);
    w.layer(2, 2, 0, 0, 2.0);
    w.support({1, 0, 0, 2, 2.5, 0, 5, -8000, -8000});
}

TEST_F(DisplacementMethodRun, EveryResultTableHasItsRowsAndKeys)
{
    WallDataSet w;
    writeTwoSteps(w, 50);
    ASSERT_TRUE(w.run());
    const int IT = 6;
    EXPECT_FLOAT_EQ(w.value("A1", "WL", "1=1"), 6);
    for (const char* none : {"A2", "A5"})
        EXPECT_EQ(w.rows(none), 0) << none;
    for (int t = 0; t <= 2; ++t) {
        const QString step = QStringLiteral("I0=%1").arg(t);
        EXPECT_EQ(w.rows("A3", step), 2 * IT);
        EXPECT_EQ(w.rows("A3", step + " AND K IN (1,2) AND I1 BETWEEN 0 AND 5"), 2 * IT);
        EXPECT_EQ(w.rows("A4", step + " AND I1 BETWEEN 0 AND 7"), IT + 2);
        EXPECT_EQ(w.rows("A7", step + " AND I1 BETWEEN 0 AND 6"), IT + 1);
        EXPECT_EQ(w.rows("A8", step + " AND I1 BETWEEN 0 AND 5"), IT);
        EXPECT_EQ(w.rows("A9_1", step + " AND K IN (1,2) AND I1 BETWEEN 0 AND 5"), 2 * IT);
        EXPECT_EQ(w.rows("A9_1", step + " AND BNR IS NOT NULL AND EM IS NOT NULL"), 2 * IT);
        EXPECT_EQ(w.rows("A9_2", step + " AND UE1 IS NOT NULL AND Z IS NOT NULL"), IT);
        const bool iterated = t >= 1;
        EXPECT_EQ(w.rows("A9_1", step + " AND PEM IS NOT NULL"), iterated ? 2 * IT : 0);
        EXPECT_EQ(w.rows("A9_1", step + " AND UR IS NOT NULL"), iterated ? 2 * IT : 0);
        EXPECT_EQ(w.rows("A9_2", step + " AND IKM IS NOT NULL AND KM IS NOT NULL AND KA IS NOT NULL"),
                  iterated ? IT : 0);
        EXPECT_EQ(w.rows("A11", step), iterated ? 1 : 0);
        EXPECT_EQ(w.rows("A6", step), iterated ? 1 : 0);
        if (iterated) {
            const int passes = static_cast<int>(w.value("A11", "ANIT", step)) + 1;
            EXPECT_GE(passes, 2);
            EXPECT_EQ(w.rows("A10", step), passes * 2 * IT);
            EXPECT_EQ(w.rows("A10", step + QStringLiteral(" AND I3=%1").arg(passes - 1)), 2 * IT);
            EXPECT_EQ(w.rows("A10", step + " AND K=1 AND KM IS NOT NULL AND IKM IS NOT NULL"), passes * IT);
            EXPECT_EQ(w.rows("A10", step + " AND K=2 AND (KM IS NOT NULL OR IKM IS NOT NULL)"), 0);
            EXPECT_EQ(w.rows("A6", step + " AND K=0 AND I1=0 AND I2=2"), 1);
        }
    }
    EXPECT_EQ(w.rows("A9_1", "I0=3"), 0);  // the last step writes no start of a next one
    EXPECT_EQ(w.rows("A10", "I0=0"), 0);
    // the given load of step 1 enters the support's force once
    EXPECT_NEAR(w.value("A6", "SP", "I0=2 AND K=0"),
                w.value("A6", "P", "I0=1 AND K=0") + w.value("A6", "P", "I0=2 AND K=0"), 1e-4);
}

// The message of the steps whose passes ran out short of EPS, as one block:
// its steps and the accuracy each reached (A11 holds the relative changes
// of the last pass, whose larger one is part of it), the sentence that
// names the later steps built on them (empty when there are none), in
// German or English.
struct Unsettled {
    QStringList steps;
    std::vector<double> reached;
    QString buildOn;
};
Unsettled unsettledSteps(const QString& text, int language, int nmax, const char* eps)
{
    const bool en = language == 1;
    const QString head = en ? QStringLiteral("The equilibrium iteration did not reach the accuracy EPS = %1 within "
                                             "NMAX = %2 iteration steps:\n\n")
                            : QStringLiteral("Die Gleichgewichtsiteration hat die Genauigkeit EPS = %1 nicht "
                                             "innerhalb von NMAX = %2 Iterationsschritten erreicht:\n\n");
    const QString stored = en ? QStringLiteral("\n\nThe results of these time steps are stored nonetheless.")
                              : QStringLiteral("\n\nDie Ergebnisse dieser Zeitschritte sind trotzdem gespeichert.");
    const QString remedy =
        en ? QStringLiteral(" Raise the \"max. Iterationsanzahl\" NMAX on the tab \"preset calculation\" (or, where "
                            "the accuracy reached is enough, the \"Iterationsgenauigkeit\" EPS) and calculate again.")
           : QStringLiteral(" Erhöhen Sie auf dem Reiter „Auswertevorgaben“ die „max. Iterationsanzahl“ NMAX (oder, "
                            "wenn die erreichte Genauigkeit genügt, die „Iterationsgenauigkeit“ EPS) und berechnen "
                            "Sie neu.");
    Unsettled u;
    const QString start = head.arg(QString::fromLatin1(eps)).arg(nmax);
    const qsizetype at = text.indexOf(stored);
    EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(remedy)) << text.toStdString();
    EXPECT_GT(at, 0) << text.toStdString();
    if (!text.startsWith(start) || !text.endsWith(remedy) || at < 0)
        return u;
    const QRegularExpression line(en ? QStringLiteral("^time step (\\d+): accuracy reached (\\S+)$")
                                     : QStringLiteral("^Zeitschritt (\\d+): erreichte Genauigkeit (\\S+)$"));
    for (const QString& l : text.mid(start.size(), at - start.size()).split('\n')) {
        const QRegularExpressionMatch m = line.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        u.steps << m.captured(1);
        u.reached.push_back(vb::parseNumber(m.captured(2)));
    }
    const qsizetype from = at + stored.size();
    u.buildOn = text.mid(from, text.size() - remedy.size() - from).trimmed();
    return u;
}

// NMAX 0 or 1: exactly two passes in every step (A11.ANIT 1), whatever the
// relative changes. Two passes are too few for the curved laws, yet the
// wall has an equilibrium (it settles with room to converge): its steps end
// short of EPS, their results are stored as every step's are, and one
// message names them with the accuracy each reached and what to raise.
TEST_F(DisplacementMethodRun, AtLeastTwoPassesAndNoMoreThanNmax)
{
    for (int nmax : {0, 1}) {
        SCOPED_TRACE(nmax);
        const int language = nmax == 0 ? 3 : 1;
        WallDataSet w;
        ProgramSettings::current().SPRACHE = int16_t(language);
        writeTwoSteps(w, nmax);
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_TRUE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        const Unsettled u = unsettledSteps(text(0), language, nmax, "1E-06");
        EXPECT_TRUE(u.steps.contains(QStringLiteral("1")));
        // Step 2 starts from what step 1 stored: named unless it is listed
        // itself.
        const QString buildOn = u.steps.contains(QStringLiteral("2")) ? QString()
                                : language == 1 ? QStringLiteral("Time step 2 builds on these results.")
                                                : QStringLiteral("Der Zeitschritt 2 baut auf diesen Ergebnissen auf.");
        EXPECT_EQ(u.buildOn, buildOn);
        expectStepsStored(w, 2);
        for (int t = 1; t <= 2; ++t) {
            const QString step = QStringLiteral("I0=%1").arg(t);
            EXPECT_EQ(w.value("A11", "ANIT", step), 1.0) << t;
            EXPECT_EQ(w.rows("A10", step), 2 * 2 * 6) << t;
            const double changed = std::max(w.value("A11", "RAAE", step), w.value("A11", "RAPE", step));
            const qsizetype n = u.steps.indexOf(QString::number(t));
            if (n < 0) {
                EXPECT_LE(changed, 1e-6) << t;
                continue;
            }
            // rounded to two digits in the message
            EXPECT_GT(u.reached[size_t(n)], 1e-6) << t;
            EXPECT_GE(u.reached[size_t(n)], 0.95 * changed) << t;
        }
    }
    // with room to converge the same data set takes more passes, and its
    // last relative change is within the accuracy
    WallDataSet w;
    writeTwoSteps(w, 100);
    boxes.clear();
    ASSERT_TRUE(w.run());
    EXPECT_GT(w.value("A11", "ANIT", "I0=1"), 1.0);
    EXPECT_LE(w.value("A11", "RAAE", "I0=1"), 1e-6);
    EXPECT_LE(w.value("A11", "RAPE", "I0=1"), 1e-6);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The demo data set "Baugrube" (a strut with both stiffnesses at 2.5 m,
// excavation to 1 and 2 m) has an equilibrium in both steps
// (limit_equilibrium.py). With NMAX 3 its passes run out short of EPS 1e-6
// in the steps that need more: it is calculated all the same, and one
// message says so.
TEST_F(DisplacementMethodRun, TheDemoExcavationWithFewPassesIsStoredWithAMessage)
{
    TestDatabase db;
    demowall::wall(db, 2);
    db.connection()->execute(QStringLiteral("UPDATE E2 SET NMAX = 3 WHERE ID = 1"));
    boxes.answer(vb::OK);
    clsBERECHNEN calculation;
    EXPECT_TRUE(calculation.BERECHNUNG());
    ASSERT_EQ(boxes.boxes().size(), 1);
    const Unsettled u = unsettledSteps(text(0), 3, 3, "1E-06");
    EXPECT_FALSE(u.steps.isEmpty());
    for (int t = 1; t <= 2; ++t) {
        const Variant step{int16_t(t)};
        EXPECT_EQ(db.count(QStringLiteral("A7"), QStringLiteral("ID=1 AND I0=?"), {step}), 61) << t;
        EXPECT_LE(db.scalar(QStringLiteral("SELECT ANIT FROM A11 WHERE ID=1 AND I0=?"), {step}).toDouble(), 3) << t;
    }
}

// A cantilever of 5.4 m in 27 sections of 0.2 m in the soil of the walls
// here with curved laws (outer exponents 1.25, limit displacements 0.001 and
// 0.05 per metre of depth), the right ground dug to 1.0 m in step 1 and to
// 2.8 m in step 2. By the limit analysis of limit_equilibrium.py it stands
// in step 2 with a margin of 1.007 on its passive resistance. With NMAX 1
// to 3 step 1 ends short of EPS, its stored forces out of balance; step 2
// was then refused as having no equilibrium, its test taking that imbalance
// for a load. It carries the imbalance and stands: calculated, one message
// lists the steps short of EPS, and with enough passes both steps settle.
TEST_F(DisplacementMethodRun, AWallAtItsLimitStandsAfterAStepShortOfItsPasses)
{
    for (int nmax : {1, 2, 3, 100}) {
        SCOPED_TRACE(nmax);
        WallDataSet w;
        w.general({.L = 5.4, .IT = 27, .IZ = 2, .EPS = 0.01, .NMAX = nmax});
        w.soilOnBothSides({.CA = 1.25, .CP = 1.25, .USAF = 0.001, .USPF = 0.05});
        w.layer(1, 2, 0, 0, 1.0);
        w.layer(2, 2, 0, 0, 2.8);
        boxes.clear();
        if (nmax < 100)
            boxes.answer(vb::OK);
        EXPECT_TRUE(w.run());
        expectStepsStored(w, 2, false);
        if (nmax == 100) {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(text(0));
            expectSettled(w, 2, 0.01);
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        const Unsettled u = unsettledSteps(text(0), 3, nmax, "0.01");
        EXPECT_TRUE(u.steps.contains(QStringLiteral("1")));
    }
}

// The cantilever of 4.0 m dug to 2.3 m has no equilibrium (limit_equilibrium
// .py, AWallWithoutEquilibriumIsSaidToHaveNone); dug to 1.0 m first, with
// NMAX 1, that step ends short of EPS. The refusal of step 2 names it, as
// the summary would have, and says that only more passes tell a wall
// without equilibrium from steps that stopped too early (this one has
// none: with NMAX 100 it is refused the same way).
TEST_F(DisplacementMethodRun, ARefusalAfterAStepShortOfItsPassesNamesThatStep)
{
    const QString reached = QStringLiteral("(\\d+(?:[.,]\\d+)?(?:E-\\d+)?)");
    const struct {
        int language;
        QString refusal, after;
    } cases[] = {
        {3, noEquilibrium(2, "3.9"),
         QStringLiteral("\n\nZuvor hat die Gleichgewichtsiteration die Genauigkeit EPS = 0.01 nicht innerhalb von "
                        "NMAX = 1 Iterationsschritten erreicht:\n\nZeitschritt 1: erreichte Genauigkeit %1\n\n"
                        "Dieser Zeitschritt baut auf diesen Ergebnissen auf. Ob die Wand hier wirklich kein "
                        "Gleichgewicht findet oder nur die Zeitschritte davor zu früh abgebrochen sind, zeigt eine "
                        "Berechnung mit mehr Iterationsschritten: Erhöhen Sie auf dem Reiter „Auswertevorgaben“ die "
                        "„max. Iterationsanzahl“ NMAX und berechnen Sie neu.")},
        {1,
         QStringLiteral("In time step 2 the wall finds no equilibrium: not even the limits of the active and the "
                        "passive earth pressure and the forces its supports can take hold it against a rotation "
                        "about z = 3.9 m. The wall is, for instance, too short, or the earth resistance on its "
                        "passive side is exhausted. The calculation stops; the results of this time step are not "
                        "stored."),
         QStringLiteral("\n\nBefore it, the equilibrium iteration did not reach the accuracy EPS = 0.01 within "
                        "NMAX = 1 iteration steps:\n\ntime step 1: accuracy reached %1\n\nThis time step builds "
                        "on these results. Whether the wall really finds no equilibrium here, or only the time "
                        "steps before it stopped too early, a calculation with more iteration steps tells: raise "
                        "the \"max. Iterationsanzahl\" NMAX on the tab \"preset calculation\" and calculate "
                        "again.")},
    };
    // The wall in the language given, calculated with NMAX passes: refused.
    auto refused = [&](WallDataSet& w, int language, int16_t nmax) {
        ProgramSettings::current().SPRACHE = int16_t(language);
        w.general({.L = 4.0, .IT = 20, .IZ = 2, .EPS = 0.01, .NMAX = nmax});
        w.soilOnBothSides();
        w.layer(1, 2, 0, 0, 1.0);
        w.layer(2, 2, 0, 0, 2.3);
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(w.run());
        EXPECT_EQ(boxes.boxes().size(), 1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        WallDataSet w;
        refused(w, c.language, 1);
        ASSERT_EQ(boxes.boxes().size(), 1);
        // The accuracy reached is the calculation's own figure: any number.
        const QStringList around = (c.refusal + c.after).split(QStringLiteral("%1"));
        ASSERT_EQ(around.size(), 2);
        const QRegularExpression expected(QLatin1Char('^') + QRegularExpression::escape(around[0]) + reached
                                          + QRegularExpression::escape(around[1]) + QLatin1Char('$'));
        const QRegularExpressionMatch m = expected.match(text(0));
        ASSERT_TRUE(m.hasMatch()) << text(0).toStdString();
        EXPECT_GT(vb::parseNumber(m.captured(1)), 0.01);
        expectStepsStored(w, 1, false);
    }
    // What the remedy shows for this wall: with passes enough, step 1
    // settles and step 2 is refused all the same, now on its own.
    WallDataSet w;
    refused(w, 3, 100);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), noEquilibrium(2, "3.9"));
}

// A strut at 1.5 m taken in step 1 with the right ground cut to 4 m, and
// removed in step 2: a step that once ran out of passes and stored one of
// two alternating states, by whether NMAX was even or odd. Now it settles,
// and the results do not depend on NMAX.
TEST_F(DisplacementMethodRun, RemovalStepSettlesWhateverNmax)
{
    std::vector<std::vector<double>> results;
    for (int nmax : {40, 41}) {
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 2, .E = 100, .EPS = 1e-4, .NMAX = nmax});
        w.soilOnBothSides({.BA = 2, .USAF = 0.01, .USPF = 0.05});
        w.layer(1, 2, 0, 0, 4.0);
        w.support({1, 0, 0, 3, 1.5, 0, 0, -10000, -10000});
        w.support({2, 0, 0, 0, 1.5, 0, 0, 0, 0});
        ASSERT_TRUE(w.run());
        expectSettled(w, 2, 1e-4);
        std::vector<double> r;
        for (int t = 1; t <= 2; ++t) {
            for (int b = 0; b <= 20; ++b)
                r.push_back(w.value("A7", "M", QStringLiteral("I0=%1 AND I1=%2").arg(t).arg(b)));
            for (int i = 0; i < 20; ++i)
                r.push_back(w.value("A8", "F", QStringLiteral("I0=%1 AND I1=%2").arg(t).arg(i)));
        }
        r.push_back(w.value("A6", "SP", "I0=1 AND K=0"));
        results.push_back(r);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_GT(results[0].back(), 10.0);  // the strut carried load before its removal
}

// A cantilever in one soil (gamma 18, Kag 0.3, Kpg 3, no cohesion,
// exponents 1), sections of 0.2 m, the right side excavated to 2.3 m in
// step 1. By the limit analysis of tests/calc/reference/
// limit_equilibrium.py, which bounds every section's soil force by its
// active and passive limits, walls of 4.0 and 4.4 m have no equilibrium:
// their weakest rotations, about z = 3.9 and 4.1 m, leave 4.49 and 0.32 kN/m
// unbalanced per unit of their largest displacement, whatever the wall
// does. Walls of 4.6 and 6.0 m have one. The short walls are said to have
// none, with that rotation, in the program's language, decided before any
// pass; nothing of step 1 stays. The long ones settle.
TEST_F(DisplacementMethodRun, AWallWithoutEquilibriumIsSaidToHaveNone)
{
    const struct Case {
        double L;
        int IT;
        int language;
        QString message;  // empty: it settles
    } cases[] = {
        {4.0, 20, 3, noEquilibrium(1, "3.9")},
        {4.0, 20, 1,
         QStringLiteral("In time step 1 the wall finds no equilibrium: not even the limits of the active and the "
                        "passive earth pressure and the forces its supports can take hold it against a rotation "
                        "about z = 3.9 m. The wall is, for instance, too short, or the earth resistance on its "
                        "passive side is exhausted. The calculation stops; the results of this time step are not "
                        "stored.")},
        {4.4, 22, 3, noEquilibrium(1, "4.1")},
        {4.6, 23, 3, {}},
        {6.0, 30, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.L);
        WallDataSet w;
        ProgramSettings::current().SPRACHE = int16_t(c.language);
        w.general({.L = c.L, .IT = c.IT, .IZ = 1, .EPS = 1e-5, .NMAX = 50});
        w.soilOnBothSides();
        w.layer(1, 2, 0, 0, 2.3);
        boxes.clear();
        if (!c.message.isEmpty())
            boxes.answer(vb::OK);
        EXPECT_EQ(w.run(), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(text(0));
            expectSettled(w, 1, 1e-5);
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0).toStdString(), c.message.toStdString());
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        expectStepsStored(w, 0);
        EXPECT_EQ(w.rows("A8", "I0=0"), c.IT);
        EXPECT_EQ(w.rows("A9_1", "I0=0"), 2 * c.IT);
    }
}

TEST_F(DisplacementMethodRun, ProgressMovesPerStep)
{
    ProgressRecorder bar;
    WallDataSet w;
    writeTwoSteps(w, 50);
    ASSERT_TRUE(w.run());
    // 0 after the set-up of the gateways, 5 after the method's set-up; step 0
    // only its end 5 + 95 * 1/3; steps 1 and 2 5 + 95 (J + 0.5)/3 when the
    // iteration ends and 5 + 95 (J + 1)/3 when the results are written; 100.
    const std::vector<double> expected{0, 5, 5 + 95.0 / 3, 5 + 95 * 1.5 / 3, 5 + 95 * 2.0 / 3,
                                       5 + 95 * 2.5 / 3, 100, 100};
    ASSERT_EQ(size_t(bar.values.size()), expected.size());
    for (size_t n = 0; n < expected.size(); ++n)
        EXPECT_NEAR(bar.values[n], expected[n], 1e-4) << n;
}

// "J = 1, K = 1, I = 0 - 3, 7": sections in order, runs of neighbours joined.
QString placesLine(int step, int side, const std::vector<int>& sections)
{
    QString line = QStringLiteral("J = %1, K = %2, I = ").arg(step).arg(side);
    for (size_t n = 0; n < sections.size();) {
        size_t m = n;
        while (m + 1 < sections.size() && sections[m + 1] == sections[m] + 1)
            ++m;
        line += (n > 0 ? QStringLiteral(", ") : QString())
                + (m == n ? QString::number(sections[n]) : QStringLiteral("%1 - %2").arg(sections[n]).arg(sections[m]));
        n = m + 1;
    }
    return line;
}

// The lines of the message on laws that ran the wrong way: one per run of
// neighbouring sections of a step and side, with its depths (sections of
// height dz from the head at 0), its soil and the cause.
QString wrongWayLines(int step, int side, const std::vector<int>& sections, double dz, int soil, const char* cause)
{
    QStringList lines;
    for (size_t n = 0; n < sections.size();) {
        size_t m = n;
        while (m + 1 < sections.size() && sections[m + 1] == sections[m] + 1)
            ++m;
        lines << QStringLiteral("Zeitschritt %1, %2, z = %3 bis %4 m, Boden %5: %6")
                     .arg(step)
                     .arg(side == 1 ? QStringLiteral("linke Seite") : QStringLiteral("rechte Seite"))
                     .arg(vb::fixedText(sections[n] * dz, 2), vb::fixedText((sections[m] + 1) * dz, 2))
                     .arg(soil)
                     .arg(QString::fromUtf8(cause));
        n = m + 1;
    }
    return lines.join(QLatin1Char('\n'));
}

const QString kWrongWayHead = QStringLiteral("Die Mobilisierungsfunktion des Erddrucks läuft an diesen Stellen in die "
                                             "falsche Richtung, weil ein Grenzwert auf der falschen Seite des "
                                             "Erdruhedrucks liegt:\n");
const QString kWrongWayHeld = QStringLiteral("\n\nWo die Wand den Boden dort zu einem solchen Grenzwert hin bewegt, "
                                             "hält die Berechnung den Erddruck auf seinem Wert zu Beginn des "
                                             "Zeitschritts (anfangs dem Erdruhedruck) fest, und dieser Boden trägt "
                                             "dort nichts zur Bettung bei.");
const char* const kActiveAbove = "aktiver Grenzwert über dem Erdruhedruck";

// A soil whose active limit lies above its at-rest force (Kag = 0.6 against
// 1 - sin 30 = 0.5): relieving it would raise its force. The iteration takes
// that branch as flat, the step settles, and one message names the sections
// and sides where the law as entered went the wrong way: every soil the wall
// moved away from (the left soil where a section moved right, DEF < 0, the
// right soil where it moved left), what the calculation did there and which
// soil values to check; its last line the counters of the two conditions,
// where the change went against the displacement (every relieved soil) and,
// for the falling branch, the ones short of their active limit displacement
// UAF. Before, each condition had a box of its own with the counters alone.
TEST(DisplacementMethodDiagnostics, WrongSidedLawIsNamedOnceAndTheStepSettles)
{
    ScriptedMessageService boxes;
    WallDataSet w;
    w.general({.IT = 10, .IZ = 1});
    w.soilOnBothSides({.KAGA = 0.6, .KAV = 0.6});
    w.layer(1, 2, 0, 0, 3.0);
    EXPECT_TRUE(w.run());
    std::vector<int> relieved[3], falling[3];
    for (int i = 0; i < 10; ++i) {
        const QString at = QStringLiteral("I0=1 AND I1=%1").arg(i);
        const double def = w.value("A8", "DEF", at);
        for (int k = 1; k <= 2; ++k) {
            const QString row = at + QStringLiteral(" AND K=%1").arg(k);
            const double away = k == 1 ? def : -def;  // [mm], negative: away from the soil
            if (w.value("A9_1", "E0", row) == 0 || away > -1e-6)
                continue;
            relieved[k].push_back(i);
            if (away > w.value("A9_1", "UAF", row))
                falling[k].push_back(i);
        }
    }
    ASSERT_GE(relieved[1].size(), 3u);  // the wall moved right above the excavation
    ASSERT_FALSE(falling[1].empty() && falling[2].empty());
    auto counters = [&](const char* condition, std::vector<int>* places) {
        QStringList lines;
        for (int k = 1; k <= 2; ++k)
            if (!places[k].empty())
                lines << placesLine(1, k, places[k]);
        return QString::fromLatin1(condition) + lines.join(QStringLiteral("; "));
    };
    QStringList places;
    for (int k = 1; k <= 2; ++k)
        if (!relieved[k].empty())
            places << wrongWayLines(1, k, relieved[k], 1.0, 0, kActiveAbove);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text.toStdString(),
              (kWrongWayHead + places.join(QLatin1Char('\n')) + kWrongWayHeld
               + QStringLiteral(" Die Ergebnisse rechnen dort also mit einem kleineren Erddruck als dem eingegebenen "
                                "aktiven Grenzwert; gelten die eingegebenen Grenzwerte, liegen die Ergebnisse damit "
                                "auf der unsicheren Seite.\n\nZu prüfen: auf dem Reiter „Bodenkennwerte“ in der Zeile "
                                "lfd. Nr. 0 die Werte Kaγ, Kav, Kac, c, φ. Der Erdruhedruck ist σv·(1 − sin φ), der "
                                "aktive Grenzwert σv·Kaγ + p·Kav + c·Kac, mit der lotrechten Spannung σv "
                                "einschließlich der Auflast p.\n\n(")
               + counters("Sgn(DEE) <> Sgn(DEX): ", relieved) + QStringLiteral("; ")
               + counters("KMF > 0: ", falling) + QLatin1Char(')'))
                  .toStdString());
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("TRAVENNA"));
    expectSettled(w, 1, 1e-4);
}

// The same wall with NMAX 0: its steps end short of EPS, and the summary
// that says so, and what to do, is the last box before the pages, after
// the message on the laws.
TEST(DisplacementMethodDiagnostics, TheSummaryOfStepsShortOfEpsIsTheLastBox)
{
    ScriptedMessageService boxes;
    WallDataSet w;
    w.general({.IT = 10, .IZ = 1, .EPS = 1e-6, .NMAX = 0});
    w.soilOnBothSides({.KAGA = 0.6, .KAV = 0.6});
    w.layer(1, 2, 0, 0, 3.0);
    for (int n = 0; n < 2; ++n)
        boxes.answer(vb::OK);
    EXPECT_TRUE(w.run());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(kWrongWayHead));
    const Unsettled u = unsettledSteps(boxes.boxes()[1].text, 3, 0, "1E-06");
    EXPECT_EQ(u.steps, QStringList{QStringLiteral("1")});
}

// The soils of the input form as it fills them in (γ 20 kN/m³, φ 30°, Kaγ =
// Kav = 0.333, Kpγ = Kpv = 3, exponents 2 and 0.5, u'a 0.001, u'p 0.05), on
// both sides from the head of a 10 m wall in 20 sections of 0.5 m; the left
// side excavated to 2 m in step 1 and to 3 m in step 2, a surcharge of
// 10 kN/m² on the right from step 1. The wall moves left, away from the
// right soil. The surcharge enters the active limit twice, in the vertical
// stress and through Kav (by hand, at a section's mid-level z: σv = 10 +
// 20 z, at rest 0.5 σv, active 0.333 σv + 0.333 · 10, above the at-rest
// value where σv < 19.94 kN/m², z < 0.497 m): the right soil's top section
// (0 to 0.5 m, σv = 15: at rest 15 · 0.5 · 0.5 = 3.75 kN/m, active (15 + 10)
// · 0.333 · 0.5 = 4.1625 kN/m), in both steps; the next one (σv = 25: 6.25
// against 5.8275 kN/m) is sound. This showed two boxes, "Sgn(DEE) <>
// Sgn(DEX)" with a line "J = 1, K = 2, I = 0" per step (and "KMF > 0" where
// the soil stayed short of its limit displacement), that said nothing an
// engineer could use. One message per calculation, in the program's
// language, names the place, what the calculation did there and which soil
// values to check; the counters follow last. The force of the relieved
// section is held at its at-rest value.
// A soil layer whose passive limit lies below its at-rest value (Kpγ = Kpv =
// 0.45 against 0.5, soil 1 on the left from 3 to 4 m, below the excavation
// to 3 m of step 1), into which the wall moves: the message names it as
// such, and its sections hold their at-rest force against the wall (by
// hand: σv = 20 (z - 3), at the mid-levels 3.25 and 3.75 m 5 and 15 kN/m²,
// at rest 0.5 · 0.5 σv = 1.25 and 3.75 kN/m, passive 0.45 · 0.5 σv = 1.125
// and 3.375 kN/m).
TEST(DisplacementMethodDiagnostics, ALawThatRunsTheWrongWayIsNamedOnceInTheEngineersWords)
{
    ScriptedMessageService boxes;
    const WallDataSet::Soil form{.GAO = 20, .GAU = 20, .C = 0, .PH = 30, .KAGA = 0.333, .KAV = 0.333, .KAC = 0,
                                 .KPGA = 3, .KPV = 3, .KPC = 0, .BA = 2, .CA = 0.5, .BP = 2, .CP = 0.5,
                                 .USAF = 0.001, .USPF = 0.05};
    const int16_t language = ProgramSettings::current().SPRACHE;
    const auto restore = qScopeGuard([&] {
        ProgramSettings::current().SPRACHE = language;
        VbLocale::setDecimalSeparator(QChar('.'));
    });
    const QString surchargeGerman =
        QStringLiteral("Die Mobilisierungsfunktion des Erddrucks läuft an diesen Stellen in die falsche Richtung, "
                       "weil ein Grenzwert auf der falschen Seite des Erdruhedrucks liegt:\n"
                       "Zeitschritt 1, rechte Seite, z = 0,00 bis 0,50 m, Boden 0: aktiver Grenzwert über dem "
                       "Erdruhedruck\n"
                       "Zeitschritt 2, rechte Seite, z = 0,00 bis 0,50 m, Boden 0: aktiver Grenzwert über dem "
                       "Erdruhedruck\n\n"
                       "Wo die Wand den Boden dort zu einem solchen Grenzwert hin bewegt, hält die Berechnung den "
                       "Erddruck auf seinem Wert zu Beginn des Zeitschritts (anfangs dem Erdruhedruck) fest, und "
                       "dieser Boden trägt dort nichts zur Bettung bei. Die Ergebnisse rechnen dort also mit einem "
                       "kleineren Erddruck als dem eingegebenen aktiven Grenzwert; gelten die eingegebenen "
                       "Grenzwerte, liegen die Ergebnisse damit auf der unsicheren Seite.\n\n"
                       "Zu prüfen: auf dem Reiter „Bodenkennwerte“ in der Zeile lfd. Nr. 0 die Werte Kaγ, Kav, Kac, c, "
                       "φ. Der Erdruhedruck ist σv·(1 − sin φ), der aktive Grenzwert σv·Kaγ + p·Kav + c·Kac, mit der "
                       "lotrechten Spannung σv einschließlich der Auflast p. Die Auflast (Reiter „Auflasten“) zählt "
                       "so zweimal, mit Kaγ + Kav. Damit sie einmal zählt, geben Sie Kav = 0 ein: Sie zählt dann in σv "
                       "mit Kaγ; für einen eigenen Beiwert K der Auflast Kav = K − Kaγ.\n\n"
                       "(Sgn(DEE) <> Sgn(DEX): J = 1, K = 2, I = 0; J = 2, K = 2, I = 0)");
    const QString surchargeEnglish =
        QStringLiteral("The mobilisation function of the earth pressure runs the wrong way at these places, because "
                       "a limit lies on the wrong side of the at-rest pressure:\n"
                       "time step 1, right side, z = 0.00 to 0.50 m, soil 0: active limit above the at-rest pressure\n"
                       "time step 2, right side, z = 0.00 to 0.50 m, soil 0: active limit above the at-rest pressure"
                       "\n\n"
                       "Where the wall moves the soil there towards such a limit, the calculation holds the earth "
                       "pressure at its value at the start of the time step (at first the at-rest pressure), and "
                       "that soil adds nothing to the bedding there. So the results take a smaller earth pressure "
                       "than the entered active limit there; where the entered limits hold, the results lie on the "
                       "unsafe side.\n\n"
                       "To check: on the tab \"soil parameter\" in the row lfd. Nr. 0 the values Kaγ, Kav, Kac, c, φ. "
                       "The at-rest pressure is σv·(1 − sin φ), the active limit σv·Kaγ + p·Kav + c·Kac, with the "
                       "vertical stress σv including the surcharge p. So the surcharge (tab \"loading\") counts "
                       "twice, with Kaγ + Kav. For it to count once, enter Kav = 0: it then counts in σv with Kaγ; for "
                       "a coefficient K of its own, Kav = K − Kaγ.\n\n"
                       "(Sgn(DEE) <> Sgn(DEX): J = 1, K = 2, I = 0; J = 2, K = 2, I = 0)");
    for (const auto& [sprache, expected] : {std::pair{3, surchargeGerman}, std::pair{1, surchargeEnglish}}) {
        SCOPED_TRACE(sprache);
        ProgramSettings::current().SPRACHE = int16_t(sprache);
        VbLocale::setDecimalSeparator(QChar(sprache == 1 ? '.' : ','));
        boxes.clear();
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 2});
        w.soilOnBothSides(form);
        w.layer(1, 1, 0, 0, 2.0);
        w.layer(2, 1, 0, 0, 3.0);
        w.surcharge(1, 2, 10, 10);
        boxes.answer(vb::OK);
        EXPECT_TRUE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text.toStdString(), expected.toStdString());
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("TRAVENNA"));
        for (int step : {1, 2}) {
            const QString top = QStringLiteral("I0=%1 AND I1=0 AND K=2").arg(step);
            EXPECT_NEAR(w.value("A9_1", "E0", top), 3.75, 1e-5);
            EXPECT_NEAR(w.value("A9_1", "EAF", top), 4.1625, 1e-5);
            EXPECT_GT(w.value("A8", "DEF", QStringLiteral("I0=%1 AND I1=0").arg(step)), 0);  // moved left
            EXPECT_NEAR(w.value("A3", "PEH", top), 3.75, 1e-4);
        }
    }

    ProgramSettings::current().SPRACHE = 3;
    VbLocale::setDecimalSeparator(QChar(','));
    boxes.clear();
    WallDataSet w;
    w.general({.L = 10, .IT = 20, .IZ = 1});
    w.soilOnBothSides(form);
    WallDataSet::Soil weak = form;
    weak.KPGA = weak.KPV = 0.45;
    w.soil(1, weak);
    w.layer(1, 1, 0, 1, 3.0);
    w.layer(1, 1, 1, 0, 4.0);
    boxes.answer(vb::OK);
    EXPECT_TRUE(w.run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString passive = boxes.boxes()[0].text;
    EXPECT_TRUE(passive.startsWith(kWrongWayHead + QStringLiteral("Zeitschritt 1, linke Seite, z = 3,00 bis 4,00 m, "
                                                                  "Boden 1: passiver Grenzwert unter dem "
                                                                  "Erdruhedruck\n\n")))
        << passive.toStdString();
    EXPECT_TRUE(passive.contains(QStringLiteral(" Die Ergebnisse rechnen dort also mit einem größeren Erdwiderstand "
                                                "als dem eingegebenen passiven Grenzwert; ")))
        << passive.toStdString();
    EXPECT_TRUE(passive.contains(QStringLiteral("\n\nZu prüfen: auf dem Reiter „Bodenkennwerte“ in der Zeile lfd. "
                                                "Nr. 1 die Werte Kpγ, Kpv, Kpc, c, φ. Der Erdruhedruck ist σv·(1 − "
                                                "sin φ), der passive Grenzwert σv·Kpγ + p·Kpv + c·Kpc, mit der "
                                                "lotrechten Spannung σv einschließlich der Auflast p.\n\n(")))
        << passive.toStdString();
    EXPECT_FALSE(passive.contains(QStringLiteral("Auflasten")));
    for (const auto& [section, atRest, limit] : {std::tuple{6, 1.25, 1.125}, std::tuple{7, 3.75, 3.375}}) {
        const QString row = QStringLiteral("I0=1 AND I1=%1 AND K=1").arg(section);
        EXPECT_NEAR(w.value("A9_1", "E0", row), -atRest, 1e-5);
        EXPECT_NEAR(w.value("A9_1", "EPF", row), -limit, 1e-5);
        EXPECT_GT(w.value("A8", "DEF", QStringLiteral("I0=1 AND I1=%1").arg(section)), 0);  // into the soil
        EXPECT_NEAR(w.value("A3", "PEH", row), -atRest, 1e-4);
    }
}

// The message on a law that runs the wrong way says that a surcharge counts
// twice only where it does, in the limit at fault: in σv, with Kaγ (Kpγ), and
// through its own Kav (Kpv) when that is not 0; and it says what to enter so
// that it counts once. Before, it said "zählt so zweimal" wherever a
// surcharge was in force, also with Kav = 0, and not what to enter.
//  - Kaγ 0.6 above 1 - sin 30° = 0.5, Kav 0, a surcharge of 10 kN/m² on the
//    right, which the wall leaves: the active limit 0.6 σv lies above the
//    at-rest force 0.5 σv, and the surcharge counts once (in σv).
//  - the weak soil of the test above (here Kpγ = Kpv = 0.25) under a
//    surcharge of 2 kN/m² on its own side, from 3 m: at the mid-levels 3.25
//    and 3.75 m σv = 7 and 17 kN/m², passive 0.25 (σv + 2) = 2.25 and 4.75
//    against at rest 3.5 and 8.5 kN/m², below it; the surcharge counts
//    twice there. Its active limit 0.333 (σv + 2) = 3.0 and 6.33 stays below
//    the at-rest force, so no active place takes part.
TEST(DisplacementMethodDiagnostics, ASurchargeIsSaidToCountTwiceOnlyWhereItDoesWithWhatToEnter)
{
    ScriptedMessageService boxes;
    const WallDataSet::Soil form{.GAO = 20, .GAU = 20, .C = 0, .PH = 30, .KAGA = 0.333, .KAV = 0.333, .KAC = 0,
                                 .KPGA = 3, .KPV = 3, .KPC = 0, .BA = 2, .CA = 0.5, .BP = 2, .CP = 0.5,
                                 .USAF = 0.001, .USPF = 0.05};
    const int16_t language = ProgramSettings::current().SPRACHE;
    const auto restore = qScopeGuard([&] {
        ProgramSettings::current().SPRACHE = language;
        VbLocale::setDecimalSeparator(QChar('.'));
    });
    auto activeWithoutKav = [&](WallDataSet& w) {
        WallDataSet::Soil steep = form;
        steep.KAGA = 0.6;
        steep.KAV = 0;
        w.soilOnBothSides(steep);
        w.layer(1, 1, 0, 0, 2.0);
        w.surcharge(1, 2, 10, 10);
    };
    auto passiveWithKpv = [&](WallDataSet& w) {
        w.soilOnBothSides(form);
        WallDataSet::Soil weak = form;
        weak.KPGA = weak.KPV = 0.25;
        w.soil(1, weak);
        w.layer(1, 1, 0, 1, 3.0);
        w.layer(1, 1, 1, 0, 4.0);
        w.surcharge(1, 1, 2, 2);
    };
    const struct {
        const char* name;
        int16_t sprache;
        std::function<void(WallDataSet&)> write;
        const char* values;  // the sentence that ends the values to check
        const char* twice;   // the sentence on the surcharge ("" for none)
    } cases[] = {
        {"Kav 0", 3, activeWithoutKav,
         "der aktive Grenzwert σv·Kaγ + p·Kav + c·Kac, mit der lotrechten Spannung σv einschließlich der Auflast p.",
         ""},
        {"Kav 0, English", 1, activeWithoutKav,
         "the active limit σv·Kaγ + p·Kav + c·Kac, with the vertical stress σv including the surcharge p.", ""},
        {"Kpv 0.25", 3, passiveWithKpv,
         "der passive Grenzwert σv·Kpγ + p·Kpv + c·Kpc, mit der lotrechten Spannung σv einschließlich der Auflast p.",
         " Die Auflast (Reiter „Auflasten“) zählt so zweimal, mit Kpγ + Kpv. Damit sie einmal zählt, geben Sie Kpv "
         "= 0 ein: Sie zählt dann in σv mit Kpγ; für einen eigenen Beiwert K der Auflast Kpv = K − Kpγ."},
        {"Kpv 0.25, English", 1, passiveWithKpv,
         "the passive limit σv·Kpγ + p·Kpv + c·Kpc, with the vertical stress σv including the surcharge p.",
         " So the surcharge (tab \"loading\") counts twice, with Kpγ + Kpv. For it to count once, enter Kpv = 0: it "
         "then counts in σv with Kpγ; for a coefficient K of its own, Kpv = K − Kpγ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSettings::current().SPRACHE = c.sprache;
        boxes.clear();
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 1});
        c.write(w);
        boxes.answer(vb::OK);
        EXPECT_TRUE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString message = boxes.boxes()[0].text;
        const QString ending = QString::fromUtf8(c.values) + QString::fromUtf8(c.twice) + QStringLiteral("\n\n(");
        EXPECT_TRUE(message.contains(ending)) << message.toStdString();
        EXPECT_EQ(message.count(c.sprache == 1 ? QStringLiteral("counts twice") : QStringLiteral("zählt so zweimal")),
                  *c.twice ? 1 : 0)
            << message.toStdString();
    }
}

struct InputCheck {
    const char* what;
    double E, V;
    const char* message;
};

class DisplacementMethodChecks : public ScriptedTest, public ::testing::WithParamInterface<InputCheck> {};

TEST_P(DisplacementMethodChecks, RefuseWithAPlainMessage)
{
    const InputCheck& c = GetParam();
    WallDataSet w;
    writeTwoSteps(w, 10);
    w.db.connection()->execute(QStringLiteral("UPDATE E2 SET E = ?, V = ? WHERE ID = 1"), {c.E, c.V});
    boxes.answer(vb::OK);
    EXPECT_FALSE(w.run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QString::fromUtf8(c.message));
    EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
    EXPECT_EQ(w.rows("A3"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplacementMethodChecks,
    ::testing::Values(InputCheck{"no bending stiffness", 0, 0, "Biegesteigkeit EI muß > 0 sein!"},
                      InputCheck{"prestress exponent 0.5", 100, 0.5,
                                 "Der Vorspannungsparameter v darf nicht zwischen 0 und 1 liegen!"}),
    CaseName());

// ---------------------------------------------------------------------------
// The banded solver on the systems of a real calculation: every pass of a
// staged data set with 100 sections, with a strut and a support that
// prescribes a displacement, solved again by the dense elimination.

class BandedOnRealPasses : public ScriptedTest {
protected:
    void TearDown() override
    {
        SpringBeamSystem::setObserver({});
        ScriptedTest::TearDown();
    }
};

TEST_F(BandedOnRealPasses, EveryPassIsBitIdenticalToTheDenseElimination)
{
    int passes = 0, mismatches = 0;
    SpringBeamSystem::setObserver([&](const SpringBeamSystem& system) {
        BandMatrix band = system.matrix();
        calc::Array1<double> b = system.rightHandSide(), bd = system.rightHandSide();
        const int n = band.size();
        calc::Array2<double> dense;
        band.toDense(dense);
        calc::Array1<double> xb(0, n - 1), xd(0, n - 1);
        ASSERT_TRUE(GAUSS(band, b, xb));
        ASSERT_TRUE(GAUSS(dense, static_cast<int16_t>(n), bd, xd));
        for (int k = 0; k < n; ++k)
            if (std::memcmp(&xb(k), &xd(k), sizeof(double)) != 0)
                ++mismatches;
        ++passes;
    });
    WallDataSet w;
    w.general({.L = 10, .IT = 100, .IZ = 2, .EPS = 1e-5});
    w.soilOnBothSides();
    w.layer(1, 2, 0, 0, 2.5);
    w.layer(2, 2, 0, 0, 5.0);
    w.support({1, 0, 0, 3, 1.0, 0, 0, -30000, -30000});
    w.support({2, 0, 1, 4, 3.02, 0.002, 0, 0, 0});  // section 30 (3.0 .. 3.1)
    ASSERT_TRUE(w.run());
    EXPECT_GE(passes, 4);
    EXPECT_EQ(mismatches, 0);
    // the prescribed displacement went into the solution: 2 mm in step 2 at
    // the support's level, 0.03 m above mid-point 30 (3.05 m) towards
    // mid-point 29 (2.95 m)
    const double def = 0.7 * w.value("A8", "DEF", "I0=2 AND I1=30") + 0.3 * w.value("A8", "DEF", "I0=2 AND I1=29");
    EXPECT_NEAR(def, 2.0, 1e-4);
}

}  // namespace
