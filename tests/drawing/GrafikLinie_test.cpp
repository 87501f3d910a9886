// Lines and boxes cut to the plot area (10, 5) - (110, 105) of a figure of
// 200 x 150 mm (margins RL 10, RR 90, RO 5, RU 45). Expected pieces are the
// parts of the segments inside the area, worked out by hand.

#include "FigureFixture.h"

// Tests LINIE's cutting of segments and filled boxes to the plot area. SetUp writes view row 11
// before figure() builds the object, so every test starts with a figure whose margins leave a 100
// x 100 mm area. Each case clears the surface log, calls LINIE, and compares the logged pieces
// with the parts worked out by hand. Boxes that report a failure have their answers queued before
// the call that shows them.
class LinieTest : public GrafikTest {
protected:
    void SetUp() override
    {
        GrafikTest::SetUp();
        ViewRow v;
        // 200 - 10 - 90 and 150 - 5 - 45 both leave 100 mm, which matches XMAX and YMAX.
        v.RL = 10, v.RR = 90, v.RO = 5, v.RU = 45;
        v.XMAX = 100, v.YMAX = 100;
        writeView(11, v);
        g = figure();
    }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(LinieTest, SegmentsAreCutToThePlotArea)
{
    struct Case {
        const char* what;
        Seg in;
        bool drawn;
        Seg out;
    };
    // For "rising from below", the cut at y 105 lies (120 - 105) / 40 = 0.375 of the way along the
    // segment, at x 50 + 0.375 * 20 = 57.5.
    const Case cases[] = {
        {"wholly left", {0, 50, 5, 60}, false, {}},
        {"outside a corner", {0, 10, 20, -10}, false, {}},
        {"inside", {20, 20, 30, 40}, true, {20, 20, 30, 40}},
        {"drawn from the smaller x", {30, 40, 20, 20}, true, {20, 20, 30, 40}},
        {"horizontal through", {0, 55, 120, 55}, true, {10, 55, 110, 55}},
        {"vertical through", {50, 0, 50, 200}, true, {50, 5, 50, 105}},
        {"along the left edge", {10, 0, 10, 200}, true, {10, 5, 10, 105}},
        {"diagonal through", {0, 0, 120, 120}, true, {10, 10, 105, 105}},
        {"diagonal reversed", {120, 120, 0, 0}, true, {10, 10, 105, 105}},
        {"ends on an edge", {0, 30, 10, 40}, true, {10, 40, 10, 40}},
        {"ends on a corner", {0, 0, 10, 5}, true, {10, 5, 10, 5}},
        {"touches the edge at its end", {0, 50, 10, 50}, true, {10, 50, 10, 50}},
        {"from inside out", {100, 50, 130, 80}, true, {100, 50, 110, 60}},
        {"rising from below", {50, 120, 70, 80}, true, {57.5, 105, 70, 80}},
    };
    for (const Case& c : cases) {
        surface.clearLog();
        g->LINIE(c.in.x1, c.in.y1, c.in.x2, c.in.y2);
        const QList<DrawOp> l = lines();
        if (!c.drawn) {
            EXPECT_TRUE(l.isEmpty()) << c.what;
            continue;
        }
        // A drawn case must give exactly one line, so a cut segment is never split into pieces.
        ASSERT_EQ(l.size(), 1) << c.what;
        EXPECT_TRUE(near(l[0], c.out)) << c.what << ": " << l[0].describe().toStdString();
    }
}

TEST_F(LinieTest, TheWholeFigureOnRequestAndBeforeScaling)
{
    // The last argument 1 skips the cut, so the segment is drawn whole beyond the plot area.
    g->LINIE(0, 55, 120, 55, std::nullopt, 1);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(near(lines()[0], Seg{0, 55, 120, 55}));

    // Before SKALEN the margins are 0: the plot area is the figure.
    surface.clearLog();
    clsGRAFIK fresh;
    fresh.EOBJEKT(&surface);
    fresh.LINIE(-10, 20, 250, 20);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(near(lines()[0], Seg{0, 20, 200, 20}));
}

TEST_F(LinieTest, BoxesAreCutAndFilledInTheirColour)
{
    const long red = 0x0000FF;
    // A colour turns the segment into a box spanning its two corners; (0, 50) - (50, 200) is cut
    // to (10, 50) - (50, 105).
    g->LINIE(0, 50, 50, 200, red);
    const QList<DrawOp> b = surface.ops(DrawOp::Type::FilledBox);
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(near(b[0], Seg{10, 50, 50, 105}));
    EXPECT_EQ(b[0].color, red);

    surface.clearLog();
    // The box lies wholly right of x 110, so nothing is logged.
    g->LINIE(120, 10, 150, 30, red);
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(LinieTest, NonFiniteCoordinatesNeverReachTheSurface)
{
    g->LINIE(std::nanf(""), 10, 20, 20);
    // An edge crossing that overflows is reported, not drawn.
    boxes.answer(vb::OK);
    g->LINIE(10, 10, INFINITY, 20);
    EXPECT_EQ(title(0), QStringLiteral("LINIE"));
    for (const DrawOp& op : surface.ops())
        EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2))
            << op.describe().toStdString();
}

TEST_F(LinieTest, AFailureShowsTheLineBoxWithItsErrorNumberLine)
{
    clsGRAFIK noSurface(clsGRAFIK::NoDataSet{});
    // With no surface the call fails at once, so one OK answers the single box.
    boxes.answer(vb::OK);
    noSurface.LINIE(1, 1, 2, 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("LINIE"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: \nFehlerNr. 91\n") + RuntimeError::objectNotSet().description());
}
