// The readable axes of the mobilisation diagrams: ticks on round values and
// numbers with the decimals the step needs. Expected axes worked out by hand
// (see the comment of each case).

#include "MobilisationScales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Expected {
    double start, step;
    int intervals, decimals;
};

// An axis over lo .. hi in at most 'most' intervals.
struct AxisCase {
    double lo, hi;
    int most;
    Expected axis;
    const char* why;
};

void expectAxis(const mobscales::RoundAxis& a, const Expected& e)
{
    // Within the digits of a Single.
    EXPECT_NEAR(a.start, e.start, 1e-6 * std::max(1.0, std::abs(e.start)));
    EXPECT_NEAR(a.step, e.step, 1e-6 * e.step);
    EXPECT_EQ(a.intervals, e.intervals);
    EXPECT_EQ(a.decimals, e.decimals);
}

TEST(RoundAxis, AroundTheDataTheFirstRoundStepThatTakesFewEnoughIntervals)
{
    const AxisCase cases[] = {
        // Steps 1: 21 intervals, 2: 11 (-6 .. 16), 5: -5 .. 20 in 5.
        {-5, 16, 6, {-5, 5, 5, 0}, "u -5 .. 16"},
        // 0.1: 9, 0.2: -0.4 .. 0.6 in 5.
        {-0.25, 0.6, 6, {-0.4, 0.2, 5, 1}, "u below one"},
        // 50: 7, 100: 4.
        {0, 350, 5, {0, 100, 4, 0}, "E 0 .. 350"},
        // 0.02: 10, 0.05: -0.1 .. 0.1 in 4 (the stored Single -0.1 is a
        // multiple of 0.05 for this purpose).
        {double(-0.1f), double(0.1f), 6, {-0.1, 0.05, 4, 2}, "the range of no data"},
        // 10000: 10, 20000: 5.
        {0, 99050, 5, {0, 20000, 5, 0}, "E 99050"},
        // 50: -350 .. 50 is 8, 100: -400 .. 100 in 5.
        {-350, 12, 6, {-400, 100, 5, 0}, "u -350 .. 12"},
        // 2: -2 .. 8 in 5 (1: 9).
        {-2, 7, 6, {-2, 2, 5, 0}, "u -2 .. 7"},
        {3, 3, 6, {3, 0.2, 5, 1}, "no width: one unit from the value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        expectAxis(mobscales::around(c.lo, c.hi, c.most), c.axis);
    }
}

TEST(RoundAxis, WithinFixedEndsARoundStepElseTheRoundestTicks)
{
    const AxisCase cases[] = {
        // 40 in 6 (6.67), 5 (8) no; 4 intervals of 10.
        {-10, 30, 6, {-10, 10, 4, 0}, "presets -10 .. 30"},
        {0, 1, 6, {0, 0.2, 5, 1}, "0 .. 1 in fifths"},
        {0, 500, 5, {0, 100, 5, 0}, "0 .. 500"},
        // 340 in 6 .. 1: 56.67, 68, 85, 113.3, 170, 340, none round. Ticks
        // in 2: -60, 110, 280 (multiples of 10); in 4: -60, 25, ... (5); in
        // 5: -60, 8, ... (2); in 1: -60, 280 (20, but one interval).
        {-60, 280, 6, {-60, 170, 2, 0}, "the sevenths of 340 no more"},
        // 350 in 5: 70 (multiples of 10), in 2: 175 (5), in 1: 350 (50).
        {0, 350, 5, {0, 70, 5, 0}, "0 .. 350 in seventies"},
        // 20 in 5: 4, in 4: 5 (but -4.5 is no multiple of 5), in 2: 10, in
        // 1: 20: no round step with -4.5 on it; all ticks are multiples of
        // 0.5 in 5, 4 and 2 intervals: 5 of 4.
        {-4.5, 15.5, 6, {-4.5, 4, 5, 1}, "-4.5 .. 15.5"},
        // The stored Single -0.3 is -0.3.
        {double(-0.3f), double(0.2f), 6, {-0.3, 0.1, 5, 1}, "Singles"},
        {5, 5, 6, {5, 1, 1, 0}, "no width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        expectAxis(mobscales::within(c.lo, c.hi, c.most), c.axis);
    }
}

TEST(RoundAxis, NumberFormatByDecimals)
{
    mobscales::RoundAxis a;
    EXPECT_EQ(a.format(), QStringLiteral("#0"));
    a.decimals = 2;
    EXPECT_EQ(a.format(), QStringLiteral("#0.00"));
}

}  // namespace
