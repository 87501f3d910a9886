#include "ErrorOf.h"
#include "Numerics.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

using Numerics = ScriptedTest;

}  // namespace

TEST(NumericsPlain, LOG10IsZeroForArgumentsOfZeroAndBelow)
{
    struct Case {
        float x;
        float expected;
    } cases[] = {
        {100.0f, 2.0f}, {1.0f, 0.0f}, {0.001f, -3.0f}, {0.0f, 0.0f}, {-5.0f, 0.0f}, {2.0f, 0.30103f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LOG10(c.x), c.expected, 2e-6f) << c.x;
    EXPECT_EQ(LOG10(0.0f), 0.0f);
    EXPECT_EQ(LOG10(-1e30f), 0.0f);
}

TEST_F(Numerics, LININTInterpolatesAndExtrapolates)
{
    // Hand values: y2 - (y2 - y1)(x2 - x)/(x2 - x1).
    struct Case {
        float x1, x2, x, y1, y2, expected;
    } cases[] = {
        {2, 4, 2, 10, 20, 10},      // x = x1 gives y1 exactly
        {2, 4, 4, 10, 20, 20},      // x = x2 gives y2 exactly
        {2, 4, 3, 10, 20, 15},
        {2, 4, 6, 10, 20, 30},      // beyond x2: extrapolated, no clamping
        {2, 4, 0, 10, 20, 0},       // before x1
        {0, 3, 1, 0, 1, 1.0f / 3},  // 1 - 2/3, rounded once to single
        {5, 1, 2, -4, 4, 2},        // descending x
    };
    for (const Case& c : cases)
        EXPECT_EQ(LININT(c.x1, c.x2, c.x, c.y1, c.y2), c.expected) << c.x1 << " " << c.x2 << " " << c.x;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Numerics, LININTWithEqualAbscissaeShowsItsBoxAndGivesZero)
{
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    EXPECT_EQ(LININT(3, 3, 3, 7, 9), 0.0f);
    EXPECT_EQ(LININT(3, 3, 100, 7, 9), 0.0f);  // whatever x is
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(text(0), QStringLiteral("Division durch Null!"));
    EXPECT_EQ(title(0), QStringLiteral("LININT"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);  // OK only, no icon
}

TEST_F(Numerics, LININTBeyondTheSingleRangeIsAnOverflow)
{
    // The value is 1e10 * (1 - 1e38) ~ -1e48: not a single.
    EXPECT_EQ(errorOf([] { LININT(0, 1, 1e38f, 0, 1e10f); }), 6);
}

TEST_F(Numerics, FX0FindsTheZeroOfTheSecant)
{
    // Hand values: x2 + (x2 - x1) f2 / (f1 - f2).
    EXPECT_EQ(FX0(0, 2, -2, 2), 1.0f);
    EXPECT_EQ(FX0(10, 11, 5, 3), 12.5f);   // zero beyond x2
    EXPECT_EQ(FX0(4, 6, 10, 30), 3.0f);    // zero before x1
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Numerics, FX0WithAFlatSecantOrEqualAbscissaeShowsItsBox)
{
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    EXPECT_EQ(FX0(1, 2, 5, 5), 0.0f);  // f1 = f2
    EXPECT_EQ(FX0(2, 2, 1, 5), 0.0f);  // x1 = x2
    ASSERT_EQ(boxes.boxes().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(text(i), QStringLiteral("Division durch Null!"));
        EXPECT_EQ(title(i), QStringLiteral("FX0"));
        EXPECT_EQ(boxes.boxes()[i].style, vb::OKOnly);
    }
}

// ---------------------------------------------------------------- GAUSS

namespace {

calc::Array2<double> matrix(int n) { return calc::Array2<double>(0, n - 1, 0, n - 1); }
calc::Array1<double> vec(int n) { return calc::Array1<double>(0, n - 1); }

}  // namespace

TEST_F(Numerics, GAUSSReadsCoefficientsAsVariableThenEquation)
{
    // Equations (hand solution x0 = 1, x1 = 3):
    //   2 x0 + 1 x1 = 5
    //   4 x0 + 3 x1 = 13
    // Read the other way round (2 x0 + 4 x1 = 5, x0 + 3 x1 = 13) the
    // solution would be x0 = -18.5, x1 = 10.5.
    auto A = matrix(2);
    A(0, 0) = 2; A(1, 0) = 1;  // equation 0
    A(0, 1) = 4; A(1, 1) = 3;  // equation 1
    auto b = vec(2);
    b(0) = 5; b(1) = 13;
    auto x = vec(2);
    ASSERT_TRUE(GAUSS(A, 2, b, x));
    EXPECT_DOUBLE_EQ(x(0), 1.0);
    EXPECT_DOUBLE_EQ(x(1), 3.0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Numerics, GAUSSKeepsTheUpperRowOfEqualPivotCandidates)
{
    // Column 0 holds 1, 2, -2: the pivot moves to row 1 (2 > 1) and stays
    // there for |-2| = 2. The exchanged matrix shows which row won.
    // Equations: x0 + x1 + x2 = 6; 2x0 - x1 + x2 = 3; -2x0 + x1 + 2x2 = 6
    // (hand solution 1, 2, 3).
    auto A = matrix(3);
    double rows[3][3] = {{1, 1, 1}, {2, -1, 1}, {-2, 1, 2}};
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j)
            A(j, r) = rows[r][j];
    auto b = vec(3);
    b(0) = 6; b(1) = 3; b(2) = 6;
    auto x = vec(3);
    ASSERT_TRUE(GAUSS(A, 3, b, x));
    EXPECT_EQ(A(0, 0), 2.0);   // row 1 moved up, not row 2 (-2)
    EXPECT_EQ(A(1, 0), -1.0);
    EXPECT_EQ(A(2, 0), 1.0);
    EXPECT_EQ(b(0), 3.0);
    EXPECT_NEAR(x(0), 1.0, 1e-14);
    EXPECT_NEAR(x(1), 2.0, 1e-14);
    EXPECT_NEAR(x(2), 3.0, 1e-14);
}

TEST_F(Numerics, GAUSSWithOneOrNoEquation)
{
    auto A = matrix(1);
    A(0, 0) = 4;
    auto b = vec(1);
    b(0) = 2;
    auto x = vec(1);
    ASSERT_TRUE(GAUSS(A, 1, b, x));
    EXPECT_EQ(x(0), 0.5);

    x(0) = 42;
    EXPECT_TRUE(GAUSS(A, 0, b, x));
    EXPECT_TRUE(GAUSS(A, -3, b, x));
    EXPECT_EQ(x(0), 42.0);  // untouched
}

TEST_F(Numerics, GAUSSZeroFirstColumnCancelled)
{
    // Column 0 is zero in every row: the first factor is 0/0.
    auto A = matrix(2);
    A(1, 0) = 1; A(1, 1) = 2;
    auto b = vec(2);
    b(0) = 1; b(1) = 4;
    auto x = vec(2);
    x(1) = 99;
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(GAUSS(A, 2, b, x));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Gauß-Jordan"));
    EXPECT_EQ(text(0), QStringLiteral("FehlerNr.:6\nOverflow"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    EXPECT_EQ(x(1), 0.0);  // the running counter (pivot position + 1) is cleared first
}

TEST_F(Numerics, GAUSSZeroFirstColumnAnsweredWithOK)
{
    // OK goes on and repairs nothing: the factor stays NaN, so the update of
    // A(1,1) and of b(1) fail too and keep their old values; the back
    // substitution gives x1 = 4 / 2 = 2 and then divides 1 - 1*2 = -1 by the
    // zero pivot (error 11), leaving x0 = 0.
    auto A = matrix(2);
    A(1, 0) = 1; A(1, 1) = 2;
    auto b = vec(2);
    b(0) = 1; b(1) = 4;
    auto x = vec(2);
    for (int i = 0; i < 4; ++i)
        boxes.answer(vb::OK);
    EXPECT_TRUE(GAUSS(A, 2, b, x));
    ASSERT_EQ(boxes.boxes().size(), 4);
    EXPECT_EQ(text(0), QStringLiteral("FehlerNr.:6\nOverflow"));
    EXPECT_EQ(text(1), QStringLiteral("FehlerNr.:6\nOverflow"));
    EXPECT_EQ(text(2), QStringLiteral("FehlerNr.:6\nOverflow"));
    EXPECT_EQ(text(3), QStringLiteral("FehlerNr.:11\nDivision by zero"));
    EXPECT_EQ(A(1, 1), 2.0);
    EXPECT_EQ(b(1), 4.0);
    EXPECT_EQ(x(1), 2.0);
    EXPECT_EQ(x(0), 0.0);
}

TEST_F(Numerics, GAUSSLastPivotZeroAfterElimination)
{
    // x0 + 2x1 = 3 and 2x0 + 4x1 = 6: the second row becomes 0 = 0, so x1 =
    // 0/0 fails (error 6) and is left 0; x0 = (6 - 4*0)/2 = 3.
    auto A = matrix(2);
    A(0, 0) = 1; A(1, 0) = 2;
    A(0, 1) = 2; A(1, 1) = 4;
    auto b = vec(2);
    b(0) = 3; b(1) = 6;
    auto x = vec(2);
    boxes.answer(vb::OK);
    EXPECT_TRUE(GAUSS(A, 2, b, x));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("FehlerNr.:6\nOverflow"));
    EXPECT_EQ(x(1), 0.0);
    EXPECT_EQ(x(0), 3.0);
}

// ---------------------------------------------------------------- banded

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct BandCase {
    int n, lower, upper;
    unsigned seed;
    bool smallIntegers;  // many exact ties and exact zeros in the band
};

}  // namespace

TEST_F(Numerics, BandedGAUSSIsBitIdenticalToTheDenseOne)
{
    const BandCase cases[] = {
        {1, 0, 0, 1, false},   {2, 1, 1, 2, false},  {7, 2, 1, 3, true},    {40, 5, 2, 4, false},
        {40, 5, 2, 5, true},   {60, 6, 3, 6, true},  {60, 6, 3, 7, false},  {90, 1, 4, 8, true},
        {90, 4, 0, 9, true},   {120, 3, 3, 10, false}, {200, 6, 3, 11, true}, {301, 5, 2, 12, false},
    };
    int compared = 0;
    for (const BandCase& c : cases) {
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<double> real(-10.0, 10.0);
        std::uniform_int_distribution<int> small(-3, 3);
        BandMatrix band(c.n, c.lower, c.upper);
        auto b = vec(c.n);
        for (int r = 0; r < c.n; ++r) {
            for (int j = std::max(0, r - c.lower); j <= std::min(c.n - 1, r + c.upper); ++j) {
                double v = c.smallIntegers ? small(rng) : real(rng);
                if (c.smallIntegers && v == 0 && (j + r) % 2)
                    v = -0.0;  // signed zeros must not matter
                band.at(j, r) = v;
            }
            // A dominant diagonal keeps the random systems regular; ties
            // between candidates below it still occur with small integers.
            if (!c.smallIntegers || r % 3 == 0)
                band.at(r, r) += (r % 2 ? -1 : 1) * 4;
            b(r) = c.smallIntegers ? small(rng) : real(rng);
        }
        calc::Array2<double> dense;
        band.toDense(dense);
        auto bDense = b;
        auto xBand = vec(c.n), xDense = vec(c.n);

        // A small-integer draw may be singular; then the dense form also
        // fails on rows outside the band, so such draws are not compared.
        // Answer every box with OK.
        for (int i = 0; i < 100000; ++i)
            boxes.answer(vb::OK);
        const bool okBand = GAUSS(band, b, xBand);
        const int boxesBand = boxes.boxes().size();
        boxes.clear();
        for (int i = 0; i < 100000; ++i)
            boxes.answer(vb::OK);
        const bool okDense = GAUSS(dense, static_cast<int16_t>(c.n), bDense, xDense);
        const int boxesDense = boxes.boxes().size();
        boxes.clear();
        EXPECT_TRUE(okBand && okDense);
        if (boxesBand || boxesDense)
            continue;  // singular draw; compared only where nothing failed
        ++compared;
        for (int i = 0; i < c.n; ++i)
            ASSERT_TRUE(sameBits(xBand(i), xDense(i)))
                << "n=" << c.n << " kl=" << c.lower << " ku=" << c.upper << " seed=" << c.seed << " i=" << i
                << ": " << xBand(i) << " vs " << xDense(i);
    }
    EXPECT_GE(compared, 10);
}

TEST_F(Numerics, BandedGAUSSAgreesOnTheSignOfZeros)
{
    // Upper triangular, negative first pivot, b(1) = -0. The dense form
    // eliminates row 1 with the factor 0 / -1 = -0 and turns b(1) into
    // -0 - (-0) = +0; the banded form never touches row 1. Both must still
    // give the same bits for x(1).
    BandMatrix band(2, 0, 1);
    band.at(0, 0) = -1; band.at(1, 0) = 0;
    band.at(1, 1) = 1;
    calc::Array2<double> dense;
    band.toDense(dense);
    auto b = vec(2);
    b(0) = 1; b(1) = -0.0;
    auto bDense = b;
    auto xBand = vec(2), xDense = vec(2);
    ASSERT_TRUE(GAUSS(band, b, xBand));
    ASSERT_TRUE(GAUSS(dense, 2, bDense, xDense));
    EXPECT_TRUE(sameBits(xBand(1), xDense(1))) << std::signbit(xBand(1)) << std::signbit(xDense(1));
    EXPECT_TRUE(sameBits(xBand(0), xDense(0)));
    EXPECT_EQ(xBand(0), -1.0);
}

TEST_F(Numerics, BandedGAUSSSolvesAndPivotsLikeTheDenseOne)
{
    // The 3x3 tie case in banded storage (lower 2, upper 2): the same
    // solution 1, 2, 3 (hand calculation) and the same exchanged first row.
    BandMatrix band(3, 2, 2);
    double rows[3][3] = {{1, 1, 1}, {2, -1, 1}, {-2, 1, 2}};
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j)
            band.at(j, r) = rows[r][j];
    auto b = vec(3);
    b(0) = 6; b(1) = 3; b(2) = 6;
    auto x = vec(3);
    ASSERT_TRUE(GAUSS(band, b, x));
    EXPECT_EQ(band.value(0, 0), 2.0);
    EXPECT_NEAR(x(0), 1.0, 1e-14);
    EXPECT_NEAR(x(1), 2.0, 1e-14);
    EXPECT_NEAR(x(2), 3.0, 1e-14);
}

TEST_F(Numerics, BandedGAUSSReportsAZeroPivotAndCancelReturnsFalse)
{
    BandMatrix band(3, 1, 1);
    band.at(1, 0) = 1;
    band.at(1, 1) = 1; band.at(2, 1) = 1;
    band.at(1, 2) = 1; band.at(2, 2) = 3;
    auto b = vec(3);
    auto x = vec(3);
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(GAUSS(band, b, x));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Gauß-Jordan"));
    EXPECT_EQ(text(0), QStringLiteral("FehlerNr.:6\nOverflow"));
}

TEST(NumericsPlain, BandMatrixRefusesCoefficientsOutsideItsBand)
{
    BandMatrix band(10, 2, 1);
    EXPECT_EQ(errorOf([&] { band.at(3, 5); }), 0);   // r - 2
    EXPECT_EQ(errorOf([&] { band.at(6, 5); }), 0);   // r + 1
    EXPECT_EQ(errorOf([&] { band.at(2, 5); }), 9);
    EXPECT_EQ(errorOf([&] { band.at(7, 5); }), 9);
    EXPECT_EQ(errorOf([&] { band.at(10, 9); }), 9);
    EXPECT_EQ(band.value(0, 9), 0.0);
}
