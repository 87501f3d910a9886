// Axis scaling against the scale tables and the view record G0. Expected
// ranges, ticks and scales are worked out by hand from the rounding rules
// (start value at or below the minimum, the first range at least the data's
// length, ticks at range / intervals).

#include "FigureFixture.h"

#include <cmath>

namespace {

QList<float> logs(std::initializer_list<double> values)
{
    QList<float> out;
    for (double v : values)
        out.append(float(std::log10(v)));
    return out;
}

void expectTicks(const QList<float>& actual, const QList<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "tick " << i;
}

}  // namespace

class SkalenTest : public GrafikTest {
protected:
    // A figure on the surface, both axes of type 0, that keeps the default
    // scale tables until the test sets its own.
    std::unique_ptr<clsGRAFIK> bareFigure(int16_t number = 11)
    {
        auto g = std::make_unique<clsGRAFIK>();
        g->EIDOBJEKT(number);
        g->EOBJEKT(&surface);
        g->EAXEX(0);
        g->EAXEY(0);
        return g;
    }
    // A figure with linear x tables: start values (-100, -50, 0, 50, 100),
    // ranges (50, 100, 200) with 5, 10 and 4 tick intervals.
    std::unique_ptr<clsGRAFIK> xFigure(bool autoEnds)
    {
        auto g = bareFigure();
        g->ELXMIN(QList<float>{-100, -50, 0, 50, 100});
        g->ELXDIFF(QList<float>{50, 100, 200});
        g->ELXIT(QList<float>{5, 10, 4});
        g->ELXGIT(QList<float>{0, 5, 0});
        g->ELXZL(QList<float>{1, 2, 1});
        g->EBOXMIN(autoEnds);
        g->EBOXMAX(autoEnds);
        return g;
    }
    // A figure with a logarithmic x axis on the start values `starts`, with
    // `ticks` tick and `grid` grid intervals per decade and automatic ends.
    std::unique_ptr<clsGRAFIK> logFigure(const QList<float>& starts, float ticks, float grid, int16_t number = 11)
    {
        auto g = bareFigure(number);
        g->ESKTX(1);
        g->ELXMIN(starts);
        g->ELXIT(QList<float>{ticks});
        g->ELXGIT(QList<float>{grid});
        g->EBOXMIN(true);
        g->EBOXMAX(true);
        return g;
    }
};

TEST_F(SkalenTest, AutomaticEndsAreRoundedAndStoredOnTheFirstDrawing)
{
    // No G0 row yet: directions 0, margins 0.
    auto g = xFigure(true);
    auto data = series({-37, 12, 5});
    g->SKALEN(-1, &data);
    EXPECT_FLOAT_EQ(g->view().XMIN, -50);
    EXPECT_FLOAT_EQ(g->view().XMAX, 50);
    EXPECT_EQ(g->axisX().intervals, 10);  // second range (100)
    EXPECT_EQ(g->axisX().gridIntervals, 5);
    EXPECT_EQ(g->axisX().labelIntervals, 2);
    expectTicks(g->axisX().ticks, {-50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50});
    // The row was made by the store: the ends, and the scales computed over
    // the whole figure (no margins): 100 / 200 and the default y range.
    EXPECT_EQ(stored(11, "XMIN").toDouble(), -50);
    EXPECT_EQ(stored(11, "XMAX").toDouble(), 50);
    EXPECT_FLOAT_EQ(stored(11, "MX").toSingle(), 0.5f);
    EXPECT_FLOAT_EQ(stored(11, "MY").toSingle(), 1.0f);
    EXPECT_TRUE(stored(11, "OX").isNull());

    // A later drawing without automatic ends uses the stored range.
    surface.clearLog();
    auto later = xFigure(false);
    later->SKALEN();
    EXPECT_FLOAT_EQ(later->view().XMIN, -50);
    EXPECT_FLOAT_EQ(later->view().XMAX, 50);
    EXPECT_FLOAT_EQ(later->view().MX, 0.5f);
}

TEST_F(SkalenTest, AMaximumBeyondTheTableIsClampedAndTheLengthRoundedUp)
{
    auto g = xFigure(true);
    auto data = series({-37, 120});
    g->SKALEN(-1, &data);
    // Maximum clamped to 100; length 150 needs the range 200.
    EXPECT_FLOAT_EQ(g->view().XMIN, -50);
    EXPECT_FLOAT_EQ(g->view().XMAX, 150);
    EXPECT_EQ(g->axisX().intervals, 4);
    EXPECT_EQ(stored(11, "XMAX").toDouble(), 150);
}

TEST_F(SkalenTest, EndsOnTableEntriesAndBeyondTheTable)
{
    struct Case {
        float lo, hi;
        float XMIN, XMAX;
    };
    const Case cases[] = {
        {-50, 10, -50, 50},    // a minimum equal to a start value stays
        {120, 130, 120, 170},  // above the last start value: not rounded; range 50
        {-300, 300, -100, 100},  // both clamped; length 200
    };
    int16_t number = 30;
    for (const Case& c : cases) {
        auto g = xFigure(true);
        g->EIDOBJEKT(number++);
        auto data = series({c.lo, c.hi});
        g->SKALEN(-1, &data);
        EXPECT_FLOAT_EQ(g->view().XMIN, c.XMIN) << c.lo;
        EXPECT_FLOAT_EQ(g->view().XMAX, c.XMAX) << c.lo;
    }
}

TEST_F(SkalenTest, StoreOnlyCallsWidenTheStoredRangeWithoutDrawing)
{
    auto first = xFigure(true);
    auto a = series({-20, 10});
    first->SKALEN(1, &a);
    EXPECT_EQ(stored(11, "XMIN").toDouble(), -50);
    EXPECT_EQ(stored(11, "XMAX").toDouble(), 50);
    // NR 1 and 2 compute no scales.
    EXPECT_TRUE(stored(11, "MX").isNull());

    auto second = xFigure(true);
    auto b = series({-5, 80});
    second->SKALEN(2, &b);
    // Widened by the new data: min(-50, -5) stays -50, max(50, 80) -> 100.
    EXPECT_EQ(stored(11, "XMIN").toDouble(), -50);
    EXPECT_EQ(stored(11, "XMAX").toDouble(), 100);
    EXPECT_TRUE(stored(11, "MX").isNull());
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(SkalenTest, DefaultTablesGiveOneRangeTheSizeOfTheFigure)
{
    ViewRow v;
    v.RL = 20, v.RR = 30, v.XMIN = 5, v.XMAX = 1000;
    writeView(11, v);
    const auto figure = bareFigure();
    clsGRAFIK& g = *figure;
    g.SKALEN();
    // XMIN to XMIN + ELX whatever XMAX was stored; scale ELX / (ELX - RL - RR).
    EXPECT_FLOAT_EQ(g.view().XMIN, 5);
    EXPECT_FLOAT_EQ(g.view().XMAX, 205);
    EXPECT_EQ(g.axisX().intervals, 1);
    EXPECT_EQ(g.axisX().gridIntervals, 0);
    EXPECT_EQ(g.axisX().labelIntervals, 0);
    EXPECT_FLOAT_EQ(g.view().MX, 200.0f / 150.0f);
}

TEST_F(SkalenTest, StoredScalesAreUsedUnchangedAndZeroAsksForNewOnes)
{
    struct Case {
        float MX, MY, MYMX;
        float expectMX, expectMY;
    };
    // Ranges 0..100 over a plot width of 200 (MX 0.5) and 0..30 over a plot
    // height of 150 (MY 0.2).
    const Case cases[] = {
        {3, 4, 0, 3, 4},          // stored: kept, even though the range differs
        {0, 4, 0, 0.5f, 4},       // only MX computed
        {0, 4, 1, 4, 4},          // MX computed 0.5, tied to the larger MY
        {0, 0, 1, 0.5f, 0.5f},    // both computed, both the larger
        {0, 0, 0, 0.5f, 0.2f},
    };
    int16_t number = 40;
    for (const Case& c : cases) {
        ViewRow v;
        v.XMAX = 100, v.YMAX = 30, v.MX = c.MX, v.MY = c.MY, v.MYMX = c.MYMX;
        writeView(number, v);
        auto g = figure(number);
        EXPECT_FLOAT_EQ(g->view().MX, c.expectMX) << number;
        EXPECT_FLOAT_EQ(g->view().MY, c.expectMY) << number;
        EXPECT_FLOAT_EQ(stored(number, "MX").toSingle(), c.expectMX);
        EXPECT_FLOAT_EQ(stored(number, "MY").toSingle(), c.expectMY);
        ++number;
    }
}

TEST_F(SkalenTest, EqualMillimetreScalesTieTheSecondRangeToTheFirst)
{
    // Plot 200 x 150; x range 0..100; EXYIT 1 makes y 0..75 before rounding
    // into the y ranges (50, 80, 160): 80.
    auto g = bareFigure();
    g->ELXMIN(QList<float>{0});
    g->ELXDIFF(QList<float>{100});
    g->ELXIT(QList<float>{1});
    g->ELXGIT(QList<float>{0});
    g->ELYMIN(QList<float>{0});
    g->ELYDIFF(QList<float>{50, 80, 160});
    g->ELYIT(QList<float>{1, 8, 16});
    g->ELYGIT(QList<float>{0, 0, 0});
    g->EXYIT(1);
    g->SKALEN();
    EXPECT_FLOAT_EQ(g->view().YMIN, 0);
    EXPECT_FLOAT_EQ(g->view().YMAX, 80);
    EXPECT_EQ(g->axisY().intervals, 8);
}

TEST_F(SkalenTest, LogarithmicAxisAtTheDecades)
{
    auto g = logFigure({0.1f, 1, 10, 100, 1000}, 1, 1);
    auto data = series({0.5f, 40});
    g->SKALEN(-1, &data);
    expectTicks(g->axisX().ticks, logs({0.1, 1, 10, 100}));
    EXPECT_EQ(g->axisX().intervals, 3);
    EXPECT_FLOAT_EQ(stored(11, "XMIN").toSingle(), 0.1f);
    EXPECT_FLOAT_EQ(stored(11, "XMAX").toSingle(), 100.0f);
    // Decades per millimetre: 3 decades over 200 mm.
    EXPECT_NEAR(g->view().MX, 3.0 / 200.0, 1e-6);
    EXPECT_NEAR(g->view().XMIN, -1, 1e-6);
}

TEST_F(SkalenTest, LogarithmicAxisWithTicksAtEachDigit)
{
    auto g = logFigure({0.1f, 1, 10, 100, 1000}, 10, 1);
    auto data = series({0.5f, 40});
    g->SKALEN(-1, &data);
    QList<double> expected;
    for (double decade : {0.1, 1.0, 10.0})
        for (int m = 1; m <= 9; ++m)
            expected.append(m * decade);
    expected.append(100);
    QList<float> expectedLogs;
    for (double e : expected)
        expectedLogs.append(float(std::log10(e)));
    expectTicks(g->axisX().ticks, expectedLogs);
    expectTicks(g->axisX().grid, logs({0.1, 1, 10, 100}));

    // Within one decade: ends 2 and 5 give ticks 2, 3, 4, 5 only.
    auto h = logFigure({1, 2, 5, 10}, 10, 0, 12);
    auto within = series({2, 5});
    h->SKALEN(-1, &within);
    expectTicks(h->axisX().ticks, logs({2, 3, 4, 5}));
}
