// The mobilisation law and its three derived functions.
//
// Expected values are hand calculations from the closed form of the law
// (written out next to each case); the single-precision results must agree
// with them to a few units in the last place.

#include "CaseName.h"
#include "Mobilisation.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// One law: at-rest value, limits and exponents.
struct Law {
    float e0, ea, ua, ba, ca, ep, up, bp, cp;
    float e(float u) const { return MOBILISIERUNG(u, e0, ua, ea, ba, ca, up, ep, bp, cp); }
    float inv(float v) const { return MOBINVERS(v, e0, ea, ua, ba, ca, ep, up, bp, cp); }
    float dee(float u, float dex, const mob::Counters& c = {}) const
    {
        return DRUCKZUWACHS(u, e0, ea, ua, ba, ca, ep, up, bp, cp, dex, c);
    }
    float kmf(float u, float dx, float kdef, const mob::Counters& c = {}) const
    {
        return MOBSTEIFIGKEIT(u, e0, ea, ua, ba, ca, ep, up, bp, cp, dx, kdef, c);
    }
};

// Straight branches: e = 30 + 3500 u towards the passive side (70 over
// 0.02 m), e = 30 + 2000 u towards the active side (20 over 0.01 m).
const Law linear{30, 10, -0.01f, 1, 1, 100, 0.02f, 1, 1};

// Curved branches: inner exponent 2 / outer 0.5 on the passive side, inner 1
// / outer 2 on the active side.
const Law curved{30, 10, -0.01f, 1, 2, 100, 0.02f, 2, 0.5f};

struct LawCase {
    const char* what;
    Law law;
    float u;
    double expected;  // hand calculation
};

class MobilisationLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(MobilisationLaw, GivesTheClosedFormValue)
{
    const LawCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.law.e(c.u), static_cast<float>(c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MobilisationLaw,
    ::testing::Values(
        LawCase{"at rest", linear, 0, 30},
        LawCase{"at the passive limit displacement", linear, 0.02f, 100},
        LawCase{"beyond the passive limit", linear, 0.04f, 100},
        LawCase{"at the active limit displacement", linear, -0.01f, 10},
        LawCase{"beyond the active limit", linear, -0.5f, 10},
        // exponents 1: straight lines from the at-rest value
        LawCase{"passive half way: e0 + (ep - e0)/2", linear, 0.01f, 65},
        LawCase{"passive 0.003: 30 + 0.15 * 70", linear, 0.003f, 40.5},
        LawCase{"active -0.004: 30 - 0.4 * 20", linear, -0.004f, 22},
        LawCase{"active -0.001: 30 - 0.1 * 20", linear, -0.001f, 28},
        // magnitudes: a left-side law enters with negative forces
        LawCase{"negative forces used as magnitudes", Law{-30, 10, -0.01f, 1, 1, -100, 0.02f, 1, 1}, 0.01f, 65},
        LawCase{"negative at-rest force at rest", Law{-30, 10, -0.01f, 1, 1, 100, 0.02f, 1, 1}, 0, 30},
        // ba = 1, ca = 2, ua = -0.01: (1 - (1 - 0.5))^2 = 0.25
        LawCase{"active, outer exponent 2", curved, -0.005f, 30 - 0.25 * 20},
        // bp = 2, cp = 0.5, u/up = 0.25: (1 - 0.75^2)^0.5 = sqrt(0.4375) = 0.6614378278
        LawCase{"passive, inner 2 and outer 0.5", curved, 0.005f, 30 + 0.6614378278 * 70},
        // u/up = 0.75: (1 - 0.25^2)^0.5 = sqrt(0.9375) = 0.9682458366
        LawCase{"passive near the limit", curved, 0.015f, 30 + 0.9682458366 * 70},
        // limits on the wrong side of zero: every u of that sign is at the limit
        LawCase{"active limit displacement positive", Law{30, 10, 0.01f, 1, 1, 100, 0.02f, 1, 1}, -0.0001f, 10},
        LawCase{"passive limit displacement zero", Law{30, 10, -0.01f, 1, 1, 100, 0, 1, 1}, 0.0001f, 100}),
    CaseName());

TEST(MobilisationInverse, EndsAndLimits)
{
    EXPECT_EQ(linear.inv(30), 0.0f);
    EXPECT_EQ(linear.inv(-30), 0.0f);  // magnitudes
    EXPECT_EQ(linear.inv(100), 0.02f);
    EXPECT_EQ(linear.inv(250), 0.02f);
    EXPECT_EQ(linear.inv(10), -0.01f);
    EXPECT_EQ(linear.inv(3), -0.01f);
    // straight active branch: e = 22 lies 0.4 of the way to ea -> u = -0.004
    EXPECT_FLOAT_EQ(linear.inv(22), -0.004f);
    // straight passive branch: e = 65 is half way -> u = 0.01
    EXPECT_FLOAT_EQ(linear.inv(65), 0.01f);
}

TEST(MobilisationInverse, UndoesTheLawWithinSinglePrecision)
{
    const Law laws[] = {linear, curved, Law{-45, 12, -0.008f, 1.5f, 0.7f, -260, 0.05f, 0.8f, 1.3f}};
    for (const Law& law : laws) {
        for (int k = 1; k < 20; ++k) {
            // interior of both branches, where the law is not flat
            const float up = law.up * k / 20.0f;
            const float ua = law.ua * k / 20.0f;
            EXPECT_NEAR(law.inv(law.e(up)), up, 2e-4 * law.up) << "u = " << up;
            EXPECT_NEAR(law.inv(law.e(ua)), ua, 2e-4 * -law.ua) << "u = " << ua;
        }
    }
    // the example of the active branch with ua = -0.01
    EXPECT_NEAR(curved.inv(curved.e(-0.004f)), -0.004f, 1e-7);
}

TEST(MobilisationInverse, ValueWithinRoundingOfALimitGivesTheLimitDisplacement)
{
    // A value one unit in the last place inside a limit lies on the flat end
    // of the law: its displacement is (nearly) the limit displacement. With a
    // large outer exponent the root of t rounds to 1 (exponent 16: 10^(-5e-8
    // / 16) = 1 - 7e-9); the displacement is then the limit displacement,
    // never 0, which would put a fully mobilised soil back at rest.
    for (float c : {1.0f, 2.0f, 4.0f, 16.0f}) {
        const Law steep{30, 10, -0.01f, 1, c, 100, 0.02f, 1, c};
        EXPECT_NEAR(steep.inv(std::nextafter(100.0f, 0.0f)), 0.02f, 1e-6) << "c = " << c;
        EXPECT_NEAR(steep.inv(std::nextafter(10.0f, 100.0f)), -0.01f, 1e-6) << "c = " << c;
    }
}

TEST(MobilisationInverse, ZeroOuterExponentIsARuntimeError)
{
    const Law broken{30, 10, -0.01f, 1, 0, 100, 0.02f, 1, 1};
    try {
        broken.inv(20);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 11);
    }
}

class MobilisationIncrement : public ScriptedTest {};

TEST_F(MobilisationIncrement, FollowsTheCurveOrUnloadsFromZero)
{
    // along the passive branch: e(0.003) - e(0.002) = 40.5 - 37
    EXPECT_FLOAT_EQ(linear.dee(0.002f, 0.001f), 3.5f);
    // reversal: measured from zero displacement, e(-0.001) - e(0.002) = 28 - 37
    EXPECT_FLOAT_EQ(linear.dee(0.002f, -0.001f), -9.0f);
    // from rest both forms agree: e(-0.004) - e(0) = 22 - 30
    EXPECT_FLOAT_EQ(linear.dee(0, -0.004f), -8.0f);
    // active side going further: e(-0.006) - e(-0.002) = 18 - 26
    EXPECT_FLOAT_EQ(linear.dee(-0.002f, -0.004f), -8.0f);
    // beyond the limit nothing more comes
    EXPECT_EQ(linear.dee(0.03f, 0.01f), 0.0f);
    // nothing to mobilise, or no step: 0 without a box
    EXPECT_EQ(Law({0, 10, -0.01f, 1, 1, 100, 0.02f, 1, 1}).dee(0.001f, 0.001f), 0.0f);
    EXPECT_EQ(linear.dee(0.001f, 0), 0.0f);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(MobilisationIncrement, SignMismatchShowsTheCountersAndKeepsTheValue)
{
    // a passive limit below the at-rest value: pushing lowers the pressure
    const Law inverted{50, 10, -0.01f, 1, 1, 40, 0.02f, 1, 1};
    boxes.answer(vb::OK);
    // e(0.001) - e(0) = 49.5 - 50
    EXPECT_FLOAT_EQ(inverted.dee(0, 0.001f, mob::Counters{2, 7, 1, 3}), -0.5f);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Sgn(DEE) <> Sgn(DEX)\nJ = 2, I = 7, K = 1, L = 3"));
    EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
}

class MobilisationStiffness : public ScriptedTest {};

TEST_F(MobilisationStiffness, DifferenceQuotientWithAMinimumStep)
{
    // step 0.0001 becomes 0.001: -(e(0.003) - e(0.002)) / 0.001 = -3500
    EXPECT_FLOAT_EQ(linear.kmf(0.002f, 0.0001f, -0.00001f), -3500.0f);
    // negative step also becomes 0.001
    EXPECT_FLOAT_EQ(linear.kmf(0.002f, -0.5f, -0.00001f), -3500.0f);
    // a larger step is the secant: -(e(0.012) - e(0.002)) / 0.01 = -3500
    EXPECT_FLOAT_EQ(linear.kmf(0.002f, 0.01f, -0.00001f), -3500.0f);
    // secant across the limit: -(100 - 37) / 0.03 = -2100
    EXPECT_FLOAT_EQ(linear.kmf(0.002f, 0.03f, -0.00001f), -2100.0f);
    // on the active side from zero: -(e(0.001) - e(-0.003)) / 0.001 = -(33.5 - 24) / 0.001
    EXPECT_FLOAT_EQ(linear.kmf(-0.003f, 0.0001f, -0.00001f), -9500.0f);
    // beyond the active limit the same rule: -(33.5 - 10) / 0.001
    EXPECT_FLOAT_EQ(linear.kmf(-0.02f, 0.0001f, -0.00001f), -23500.0f);
    // at and beyond the passive limit: -|kdef|
    EXPECT_FLOAT_EQ(linear.kmf(0.02f, 0.001f, -0.00001f), -0.00001f);
    EXPECT_FLOAT_EQ(linear.kmf(0.05f, 0.001f, 0.00001f), -0.00001f);
    // no soil: 0
    EXPECT_EQ(Law({0, 10, -0.01f, 1, 1, 100, 0.02f, 1, 1}).kmf(0.001f, 0.001f, -0.00001f), 0.0f);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(MobilisationStiffness, PositiveSlopeShowsTheCountersAndKeepsTheValue)
{
    // active limit above the at-rest value: e1 = 50 + 0.3 * 30 = 59,
    // e2 = e(0.001) = 50 + 0.05 * 150 = 57.5, KMF = -(57.5 - 59) / 0.001 = 1500
    const Law inverted{50, 80, -0.01f, 1, 1, 200, 0.02f, 1, 1};
    boxes.answer(vb::OK);
    EXPECT_FLOAT_EQ(inverted.kmf(-0.003f, 0.001f, -0.00001f, mob::Counters{0, 3, 1, 2}), 1500.0f);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("KMF > 0\nJ = 0, I = 3, K = 1, L = 2"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
}

TEST_F(MobilisationStiffness, PassiveLimitBelowAtRestIsALimitNotAMessage)
{
    const Law inverted{50, 10, -0.01f, 1, 1, 40, 0.02f, 1, 1};
    for (float u : {0.0f, 0.001f, 0.5f})
        EXPECT_FLOAT_EQ(inverted.kmf(u, 0.001f, -0.00001f), -0.00001f);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

}  // namespace
