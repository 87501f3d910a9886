#include "ErrorOf.h"
#include "CalcRuntime.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Rounds two neighbouring doubles to single precision in place, as the
// bench and the calculation's helpers do; out of line, so that the
// optimiser sees the pair only as it sees it in the program.
__attribute__((noinline)) void roundPairToSingle(double* p)
{
    p[0] = float(p[0]);
    p[1] = float(p[1]);
}

}  // namespace

TEST(CalcRuntime, SingleStorageRoundsOnceAndRefusesWhatIsNotANumber)
{
    // The expression runs in double; only the stored value is rounded.
    const float third = calc::sng(1.0 / 3.0);
    EXPECT_EQ(third, static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(calc::sng(0.1 + 0.2), static_cast<float>(0.1 + 0.2));

    EXPECT_EQ(errorOf([] { calc::sng(1e39); }), 6);
    EXPECT_EQ(errorOf([] { calc::sng(-1e39); }), 6);
    EXPECT_EQ(errorOf([] { calc::sng(std::numeric_limits<double>::quiet_NaN()); }), 6);
    EXPECT_EQ(errorOf([] { calc::sng(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(errorOf([] { calc::fin(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(errorOf([] { calc::sng(static_cast<double>(FLT_MAX)); }), 0);
}

TEST(CalcRuntime, TheBuildKeepsARoundingToSingleThatTheVectoriserCouldDrop)
{
    // GCC 12 at -O2 compiles roundPairToSingle to nothing unless its
    // straight-line vectoriser is off (cmake/SingleRounding.cmake).
    volatile double a = 0.1, b = 0.2;
    double p[2] = {a, b};
    roundPairToSingle(p);
    EXPECT_EQ(p[0], 0x1.99999ap-4);  // 0.1f = 13421773 * 2^-27
    EXPECT_EQ(p[1], 0x1.99999ap-3);  // 0.2f = 13421773 * 2^-26
}

TEST(CalcRuntime, DivisionFailsWithTheRunTimesNumbers)
{
    struct Case {
        double a, b;
        long error;
    } cases[] = {
        {1, 0, 11},          // x / 0
        {-3.5, 0, 11},
        {0, 0, 6},           // 0 / 0 overflows
        {1e308, 1e-10, 6},   // quotient beyond the double range
        {6, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { calc::div(c.a, c.b); }), c.error) << c.a << " / " << c.b;
    EXPECT_EQ(calc::div(6, 3), 2.0);
}

TEST(CalcRuntime, PowerAndSign)
{
    EXPECT_EQ(calc::pow(-2, 3), -8.0);
    EXPECT_EQ(calc::pow(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(calc::pow(2, 0.5), std::sqrt(2.0));
    EXPECT_EQ(errorOf([] { calc::pow(-8, 1.0 / 3.0); }), 5);  // negative base, broken exponent
    EXPECT_EQ(errorOf([] { calc::pow(0, -1); }), 5);
    EXPECT_EQ(errorOf([] { calc::pow(10, 400); }), 6);

    EXPECT_EQ(calc::sgn(-0.001), -1);
    EXPECT_EQ(calc::sgn(0.0), 0);
    EXPECT_EQ(calc::sgn(-0.0), 0);
    EXPECT_EQ(calc::sgn(7.0), 1);
}

TEST(CalcRuntime, SixteenBitCountersOverflow)
{
    EXPECT_EQ(calc::i16(32767), 32767);
    EXPECT_EQ(calc::i16(-32768), -32768);
    EXPECT_EQ(errorOf([] { calc::i16(32768); }), 6);
    EXPECT_EQ(errorOf([] { calc::i16(-32769); }), 6);
    // 4 * IT for IT = 10000 does not fit a 16-bit count.
    EXPECT_EQ(errorOf([] { calc::i16(4LL * 10000 - 2); }), 6);
    EXPECT_EQ(calc::cint(2.5), 2);
    EXPECT_EQ(calc::cint(3.5), 4);
    EXPECT_EQ(errorOf([] { calc::cint(40000.0); }), 6);
}

TEST(CalcRuntime, ArraysKeepTheirBoundsAndFailOutsideWithError9)
{
    calc::Array1<float> never;
    EXPECT_EQ(errorOf([&] { never(0); }), 9);
    EXPECT_EQ(errorOf([&] { never.ubound(); }), 9);

    calc::Array1<float> nodes(0, 11);  // node 0 .. IT+1 for IT = 10
    EXPECT_EQ(nodes.lbound(), 0);
    EXPECT_EQ(nodes.ubound(), 11);
    nodes(11) = 2.5f;
    EXPECT_EQ(nodes(0), 0.0f);
    EXPECT_EQ(errorOf([&] { nodes(12); }), 9);
    EXPECT_EQ(errorOf([&] { nodes(-1); }), 9);

    nodes.redimPreserve(13);
    EXPECT_EQ(nodes(11), 2.5f);
    EXPECT_EQ(nodes(13), 0.0f);
    nodes.redim(0, 3);  // dimensioned anew: zeros again
    EXPECT_EQ(nodes(3), 0.0f);
    EXPECT_EQ(errorOf([&] { nodes.redim(0, -1); }), 9);

    calc::Array2<double> sides(0, 10, 1, 2);  // (boundary, side 1 .. 2)
    sides(10, 2) = 1.0;
    EXPECT_EQ(errorOf([&] { sides(0, 0); }), 9);
    EXPECT_EQ(errorOf([&] { sides(11, 1); }), 9);
    EXPECT_EQ(sides.ubound(1), 10);
    EXPECT_EQ(sides.lbound(2), 1);

    calc::Array3<float> pressures(0, 1, 0, 10, 1, 2);  // (above/below, boundary, side)
    pressures(1, 10, 2) = -3.0f;
    EXPECT_EQ(pressures(1, 10, 2), -3.0f);
    EXPECT_EQ(pressures(0, 10, 2), 0.0f);
    EXPECT_EQ(errorOf([&] { pressures(2, 0, 1); }), 9);
    EXPECT_EQ(errorOf([&] { pressures(0, 0, 3); }), 9);
}
