// The earth force of one wall side within a time step, as the equilibrium
// iteration sees it. Expected values are hand calculations from the closed
// form of the mobilisation law, written out next to each case.

#include "CaseName.h"
#include "SideLaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Straight branches from the at-rest value 30: towards the passive limit 100
// at 0.02 m (3500 per m), towards the active limit 10 at -0.01 m (2000 per
// m).
SideLaw linear(float UM) { return SideLaw(UM, 30, 10, -0.01f, 1, 1, 100, 0.02f, 1, 1); }

struct ChangeCase {
    const char* what;
    float UM;
    double x, change, tangent;
};

class SideLawChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SideLawChange, FollowsTheLawFromTheStepsStart)
{
    const ChangeCase& c = GetParam();
    const SideLaw law = linear(c.UM);
    EXPECT_NEAR(law.change(c.x), c.change, 1e-5 * std::max(1.0, std::fabs(c.change))) << c.what;
    EXPECT_NEAR(law.tangent(c.x), c.tangent, 1e-5 * std::max(1.0, c.tangent)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SideLawChange,
    ::testing::Values(
        // from rest
        ChangeCase{"pushed from rest: 3500 * 0.01", 0, 0.01, 35, 3500},
        ChangeCase{"relieved from rest: 2000 * 0.005", 0, -0.005, -10, 2000},
        ChangeCase{"pushed beyond the passive limit", 0, 0.03, 70, 0},
        ChangeCase{"relieved beyond the active limit", 0, -0.02, -20, 0},
        // started at 0.004 on the passive branch, e1 = 30 + 14 = 44
        ChangeCase{"on along the passive branch: e(0.006) = 51", 0.004f, 0.002, 7, 3500},
        ChangeCase{"back from zero displacement: e(-0.003) = 24", 0.004f, -0.003, -20, 2000},
        ChangeCase{"inside the jump at half its width: half of 44 - 30", 0.004f, -0.5e-9, -7, 1.4e10},
        // started at -0.004 on the active branch, e1 = 30 - 8 = 22
        ChangeCase{"on along the active branch: e(-0.006) = 18", -0.004f, -0.002, -4, 2000},
        ChangeCase{"back from zero displacement: e(0.003) = 40.5", -0.004f, 0.003, 18.5, 3500},
        ChangeCase{"inside the jump at a quarter of its width: a quarter of 30 - 22", -0.004f, 0.25e-9, 2, 8e9}),
    CaseName());

// At rest the tangent is that of the side the caller names; a start on a
// branch has the jump of a reversal on the other side.
TEST(SideLaw, TangentAtRestIsTheOneOfTheNamedDirection)
{
    EXPECT_NEAR(linear(0).tangent(0, 1), 3500, 1e-2);
    EXPECT_NEAR(linear(0).tangent(0, -1), 2000, 1e-2);
    EXPECT_NEAR(linear(0.004f).tangent(0, 1), 3500, 1e-2);
    // the jump from 44 down to the at-rest value, over the ramp's width
    EXPECT_NEAR(linear(0.004f).tangent(0, -1), 14 / 1e-9, 1e-5 * 14 / 1e-9);
}

// The soil's own stiffness: the law's slope, also inside a ramp, where it
// takes the slope just outside the ramp on the side named (the tangent
// there is the ramp's, the jump over its width). Only inside the jump where
// the law turns back from the step's start does the side's soil hold the
// section.
TEST(SideLaw, StiffnessIsTheLawsSlopeOutsideTheRamps)
{
    const struct {
        const char* what;
        float UM;
        double x;
        int direction;
        double stiffness, tangent;
        bool holds;
    } cases[] = {
        {"pushed from rest", 0, 0.01, 1, 3500, 3500, false},
        {"relieved from rest", 0, -0.005, -1, 2000, 2000, false},
        {"beyond the passive limit", 0, 0.03, 1, 0, 0, false},
        {"at rest, pushing", 0, 0, 1, 3500, 3500, false},
        {"at rest, relieving", 0, 0, -1, 2000, 2000, false},
        {"on the ramp of a law from rest", 0, -0.5e-9, -1, 2000, 2000, false},
        // started at 0.004 on the passive branch: back from it the force
        // jumps from 44 to the at-rest 30, over the ramp below x = 0
        {"inside the jump, towards the soil: on along the branch", 0.004f, -0.5e-9, 1, 3500, 1.4e10, true},
        {"inside the jump, away: the at-rest law relieved", 0.004f, -0.5e-9, -1, 2000, 1.4e10, true},
        {"at rest on a branch, on", 0.004f, 0, 1, 3500, 3500, false},
        {"on the ramp on along the branch", 0.004f, 0.5e-9, 1, 3500, 3500, false},
        // started at -0.004 on the active branch: the jump from 22 to 30
        // above x = 0
        {"inside the jump, towards the soil: the at-rest law pushed", -0.004f, 0.25e-9, 1, 3500, 8e9, true},
        {"inside the jump, away: on along the active branch", -0.004f, 0.25e-9, -1, 2000, 8e9, true},
        {"on along the active branch", -0.004f, -0.002, -1, 2000, 2000, false},
    };
    for (const auto& c : cases) {
        const SideLaw law = linear(c.UM);
        EXPECT_NEAR(law.stiffness(c.x, c.direction), c.stiffness, 1e-2) << c.what;
        EXPECT_NEAR(law.tangent(c.x, c.direction), c.tangent, 1e-5 * std::max(1.0, c.tangent)) << c.what;
        EXPECT_EQ(law.holdsInReversal(c.x), c.holds) << c.what;
    }
    EXPECT_EQ(SideLaw().stiffness(0.01), 0) << "no soil";
    EXPECT_FALSE(SideLaw().holdsInReversal(0.5e-9)) << "no soil";
}

// Every force rises with the displacement and its tangent is its slope, for
// curved laws, from rest and from either branch, also where the law as
// entered falls the wrong way.
TEST(SideLaw, ForceNeverFallsAndTheTangentIsItsSlope)
{
    struct Law {
        float e0, ea, ua, ba, ca, ep, up, bp, cp;
    };
    const std::vector<Law> laws{
        {30, 10, -0.01f, 2, 1, 100, 0.02f, 2, 1},       // concave branches
        {30, 10, -0.01f, 1, 0.8f, 100, 0.02f, 1.5f, 0.7f},  // infinite slopes at rest
        {50, 80, -0.01f, 1, 1, 200, 0.02f, 1, 1},       // active limit above at rest
        {50, 10, -0.01f, 1, 1, 40, 0.02f, 1, 1},        // passive limit below at rest
    };
    for (const Law& l : laws) {
        for (float UM : {0.0f, 0.005f, -0.004f, 0.03f, -0.02f}) {
            const SideLaw law(UM, l.e0, l.ea, l.ua, l.ba, l.ca, l.ep, l.up, l.bp, l.cp);
            double before = law.change(-0.05);
            for (double x = -0.05; x <= 0.05; x += 0.00037) {
                const double now = law.change(x);
                EXPECT_GE(now, before - 1e-9) << l.e0 << " " << UM << " " << x;
                before = now;
                const double t = law.tangent(x);
                EXPECT_GE(t, 0) << x;
                EXPECT_TRUE(std::isfinite(t)) << x;
                // the slope over a small step on either side brackets the
                // tangent (curved branches, kinks at the limits)
                const double h = 1e-7;
                const double lower = (law.change(x) - law.change(x - h)) / h;
                const double upper = (law.change(x + h) - law.change(x)) / h;
                EXPECT_LE(t, std::max(lower, upper) * (1 + 1e-3) + 1e-3) << l.e0 << " " << UM << " " << x;
                EXPECT_GE(t, std::min(lower, upper) * (1 - 1e-3) - 1e-3) << l.e0 << " " << UM << " " << x;
            }
        }
    }
}

// A law that falls the wrong way is flat in the iteration and reported.
// Active limit 80 above the at-rest value 50, reached at -0.01 m: as
// entered, e(-0.003) = 50 + 0.3 * 30 = 59 (a relief that raises the force)
// on a branch still falling; beyond -0.01 the branch has ended at 80.
// Passive limit 40 below the at-rest value 50: as entered, e(0.01) = 45.
TEST(SideLaw, WrongWayBranchIsFlatAndReported)
{
    const SideLaw high(0, 50, 80, -0.01f, 1, 1, 200, 0.02f, 1, 1);
    EXPECT_EQ(high.change(-0.003), 0.0);
    EXPECT_EQ(high.tangent(-0.003), 0.0);
    EXPECT_TRUE(high.wrongSignedChange(-0.003));
    EXPECT_TRUE(high.fallingBranch(-0.003));
    EXPECT_TRUE(high.wrongSignedChange(-0.02));
    EXPECT_FALSE(high.fallingBranch(-0.02));
    EXPECT_NEAR(high.change(0.01), 75, 1e-5);  // its passive branch is sound: 50 + 150 / 2
    EXPECT_FALSE(high.wrongSignedChange(0.01));
    EXPECT_FALSE(high.fallingBranch(0.01));

    const SideLaw low(0, 50, 10, -0.01f, 1, 1, 40, 0.02f, 1, 1);
    EXPECT_EQ(low.change(0.01), 0.0);
    EXPECT_TRUE(low.wrongSignedChange(0.01));
    EXPECT_TRUE(low.fallingBranch(0.01));
    EXPECT_NEAR(low.change(-0.005), -20, 1e-5);  // 50 - 40 / 2
    EXPECT_FALSE(low.wrongSignedChange(-0.005));

    // a sound law reports nothing, and nothing is reported inside a jump
    const SideLaw sound = linear(0.004f);
    for (double x : {-0.02, -0.003, -0.5e-9, 0.001, 0.03}) {
        EXPECT_FALSE(sound.wrongSignedChange(x)) << x;
        EXPECT_FALSE(sound.fallingBranch(x)) << x;
    }
    EXPECT_FALSE(high.wrongSignedChange(-0.5e-9));
}

TEST(SideLaw, SideWithoutSoilHasNoForceAndNoStiffness)
{
    const SideLaw none(0, 0, 0, 0, 1, 1, 0, 0, 1, 1);
    EXPECT_FALSE(none.hasSoil());
    EXPECT_EQ(none.change(0.01), 0.0);
    EXPECT_EQ(none.tangent(0.01), 0.0);
    EXPECT_EQ(SideLaw().change(-0.01), 0.0);
    EXPECT_FALSE(SideLaw().wrongSignedChange(-0.01));
}

}  // namespace
