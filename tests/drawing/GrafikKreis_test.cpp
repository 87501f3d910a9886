// Circles and arcs cut at the plot area. Crossing points and angles are
// worked out by hand (Pythagoras on the edge distances); a drawn piece is
// checked by its angles as counter-clockwise angles on the paper.

#include "FigureFixture.h"

#include "Colors.h"

#include <cmath>

namespace {
double deg(double radians) { return radians * 180 / M_PI; }
}  // namespace

class KreisTest : public GrafikTest {
protected:
    // Plot area (20, 10) - (120, 110) unless the bottom margin is given;
    // world x = page x - 20, world y = 110 - page y (y up).
    std::unique_ptr<clsGRAFIK> circleFigure(float RU = 40)
    {
        ViewRow v;
        v.OX = 1, v.OY = 1;
        v.RL = 20, v.RR = 80, v.RO = 10, v.RU = RU;
        v.XMAX = 100, v.YMAX = 150 - 10 - RU, v.MX = 1, v.MY = 1;
        writeView(11, v);
        return figure();
    }
    QList<DrawOp> circles() const { return surface.ops(DrawOp::Type::Circle); }
};

TEST_F(KreisTest, WholeCirclesInsideOutsideAndAroundThePlotArea)
{
    auto g = circleFigure();
    g->KREIS(70, 60, 10, 0, 0, 0, false, 0);
    ASSERT_EQ(circles().size(), 1);
    EXPECT_FALSE(circles()[0].start.has_value());
    EXPECT_NEAR(circles()[0].x1, 70, 1e-4);
    EXPECT_NEAR(circles()[0].r, 10, 1e-4);

    // World coordinates with all options left out: a full circle.
    surface.clearLog();
    g->KREIS(50, 50, 10);
    ASSERT_EQ(circles().size(), 1);
    EXPECT_NEAR(circles()[0].x1, 70, 1e-4);
    EXPECT_NEAR(circles()[0].y1, 60, 1e-4);

    surface.clearLog();
    g->KREIS(300, 60, 10, 0, 0, 3, false, 0);  // far outside: nothing, no marks
    g->KREIS(70, 60, 100, 0, 0, 3, false, 0);  // the plot area inside the circle
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(KreisTest, ACircleCrossingTheLeftEdgeShowsItsRightPart)
{
    auto g = circleFigure();
    // Centre 5 mm right of the left edge, radius 10: crossings at 60 -+ 8.66,
    // 240 and 120 degrees counter-clockwise on the paper.
    g->KREIS(25, 60, 10, 0, 0, 0, false, 0);
    const QList<DrawOp> c = circles();
    ASSERT_EQ(c.size(), 2);
    // Two pieces meeting at the rightmost point (0 and 360 degrees).
    EXPECT_NEAR(deg(*c[0].start), 240, 1e-3);
    EXPECT_NEAR(deg(*c[0].end), 360, 1e-3);
    EXPECT_NEAR(deg(*c[1].start), 0, 1e-3);
    EXPECT_NEAR(deg(*c[1].end), 120, 1e-3);
}

TEST_F(KreisTest, TwoArcsBetweenTheLeftAndRightEdges)
{
    // Plot area 100 wide and 130 high; centre in its middle, radius 60:
    // crosses left and right (50 away) but not top and bottom (65 away).
    auto g = circleFigure(10);
    g->KREIS(70, 75, 60, 0, 0, 0, false, 0);
    const QList<DrawOp> c = circles();
    ASSERT_EQ(c.size(), 2);
    const double a = deg(std::atan(std::sqrt(60.0 * 60 - 50 * 50) / 50));  // 33.56 degrees
    // The lower arc from the lower left to the lower right crossing ...
    EXPECT_NEAR(deg(*c[0].start), 180 + a, 1e-3);
    EXPECT_NEAR(deg(*c[0].end), 360 - a, 1e-3);
    // ... and the upper one from the upper right to the upper left.
    EXPECT_NEAR(deg(*c[1].start), a, 1e-3);
    EXPECT_NEAR(deg(*c[1].end), 180 - a, 1e-3);
}

TEST_F(KreisTest, FourArcsWhenEveryEdgeIsCrossedTwice)
{
    auto g = circleFigure();
    g->KREIS(70, 60, 60, 0, 0, 0, false, 0);
    const QList<DrawOp> c = circles();
    ASSERT_EQ(c.size(), 4);
    // One arc in each corner region, centred on the diagonals.
    QList<double> middles;
    for (const DrawOp& op : c)
        middles.append(std::round((deg(*op.start) + deg(*op.end)) / 2));
    std::sort(middles.begin(), middles.end());
    EXPECT_EQ(middles, (QList<double>{45, 135, 225, 315}));
}

TEST_F(KreisTest, AClippedArcFromAngleZeroIsDrawn)
{
    auto g = circleFigure();
    // World angles 0 to 90 degrees on the circle crossing the left edge: the
    // quarter to the upper right lies wholly in the visible part.
    g->KREIS(25, 60, 10, 0, float(M_PI / 2), 0, false, 0);
    const QList<DrawOp> c = circles();
    ASSERT_EQ(c.size(), 1);
    EXPECT_NEAR(deg(*c[0].start), 0, 1e-3);
    EXPECT_NEAR(deg(*c[0].end), 90, 1e-3);
}

TEST_F(KreisTest, ChordModeStepsTenDegreesAndAlwaysEnds)
{
    auto g = circleFigure();
    g->KREIS(70, 60, 10, 0, 0, 0, true, 0);
    const QList<DrawOp> l = lines();
    // From 2 pi down to 0 in steps of 10 degrees; the last chord starts
    // where the accumulated angle has not passed 0.
    EXPECT_GE(l.size(), 36);
    EXPECT_LE(l.size(), 37);
    for (const DrawOp& op : l)
        EXPECT_NEAR(std::hypot(op.x2 - op.x1, op.y2 - op.y1), 2 * 10 * std::sin(5 * M_PI / 180), 1e-3);

    // Equal ends give a step of 0: nothing is drawn and the call returns.
    surface.clearLog();
    g->KREIS(70, 60, 10, 1, 1, 0, true, 0);
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(KreisTest, EndMarksDotsAndArrowHeads)
{
    auto g = circleFigure();
    surface.setFillStyle(fillstyle::Transparent);
    // World centre (50, 50) is page (70, 60); the quarter from 0 to 90
    // degrees runs from page (80, 60) up to page (70, 50).
    g->KREIS(50, 50, 10, 0, float(M_PI / 2), 4);
    const QList<DrawOp> c = circles();
    ASSERT_EQ(c.size(), 2);
    EXPECT_NEAR(deg(*c[0].start), 0, 1e-3);
    EXPECT_NEAR(deg(*c[0].end), 90, 1e-3);
    // Dot at the start, filled.
    EXPECT_NEAR(c[1].x1, 80, 1e-3);
    EXPECT_NEAR(c[1].y1, 60, 1e-3);
    EXPECT_NEAR(c[1].r, 0.5, 1e-6);
    EXPECT_EQ(c[1].fillStyle, fillstyle::Solid);
    // Arrow head at the end, pointing along the run (to the left at the top).
    const QList<DrawOp> l = lines();
    ASSERT_EQ(l.size(), 3);
    for (const DrawOp& op : l.mid(0, 2))
        EXPECT_GE(std::max(op.x1, op.x2), 70 + 2.4);
    EXPECT_EQ(surface.FillStyle(), fillstyle::Transparent);
    EXPECT_EQ(surface.FillColor(), colors::White);

    // An arc 1 mm long: heads with sides of half a millimetre.
    surface.clearLog();
    g->KREIS(50, 50, 10, 0, 0.1f, 1);
    const QList<DrawOp> h = lines();
    ASSERT_EQ(h.size(), 3);
    EXPECT_NEAR(std::hypot(h[0].x2 - h[0].x1, h[0].y2 - h[0].y1), 0.5, 1e-3);
}
