// Arrow heads, level triangles, ground hatching, load areas and members.
// Expected coordinates are worked out by hand from the constructions (side
// lengths, 15 and 45 degree angles) on a figure whose world coordinates are
// page millimetres.

#include "FigureFixture.h"

#include "Colors.h"

#include <cmath>

class SymboleTest : public GrafikTest {
protected:
    void SetUp() override
    {
        GrafikTest::SetUp();
        g = pageFigure();
    }
    std::unique_ptr<clsGRAFIK> g;

    // The bounding box of everything drawn.
    struct Extent {
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    };
    Extent extent() const
    {
        Extent e;
        for (const DrawOp& op : lines()) {
            e.left = std::min({e.left, op.x1, op.x2});
            e.right = std::max({e.right, op.x1, op.x2});
            e.top = std::min({e.top, op.y1, op.y2});
            e.bottom = std::max({e.bottom, op.y1, op.y2});
        }
        return e;
    }
};

TEST_F(SymboleTest, ArrowHeadSidesAreAtMostHalfTheArrow)
{
    struct Case {
        float length;
        double side;
    };
    for (const Case& c : {Case{4, 2}, Case{5, 2.5}, Case{20, 2.5}}) {
        surface.clearLog();
        // An arrow pointing right, ending at (100, 50).
        g->PFEIL(100 - c.length, 50, 100, 50);
        const QList<DrawOp> l = lines();
        ASSERT_EQ(l.size(), 3);
        const double dx = c.side * std::cos(15 * M_PI / 180), dy = c.side * std::sin(15 * M_PI / 180);
        EXPECT_TRUE(drawsExactly(l, {{100, 50, 100 - dx, 50 + dy}, {100, 50, 100 - dx, 50 - dy},
                                     {100 - dx, 50 + dy, 100 - dx, 50 - dy}}, 1e-3))
            << c.length;
    }
    // Coinciding points: three lines of zero length, no box.
    surface.clearLog();
    g->PFEIL(60, 60, 60, 60);
    EXPECT_TRUE(drawsExactly(lines(), {{60, 60, 60, 60}, {60, 60, 60, 60}, {60, 60, 60, 60}}));
}

TEST_F(SymboleTest, LevelTriangleWithGroundwaterDashes)
{
    // DH = 2.5 world units at MY 1: d = 2.5 mm, at the page point (100, 50).
    g->KOTENDREIECK(100, 50, 2.5f, 0, 1, 0);
    EXPECT_TRUE(drawsExactly(lines(), {
                                          {100, 50, 102.5, 50}, {100, 50, 97.5, 50},          // level line
                                          {100, 50, 97.5, 47.5}, {97.5, 47.5, 102.5, 47.5},   // triangle
                                          {102.5, 47.5, 100, 50},
                                          {100, 50.625, 98.125, 50.625}, {100, 50.625, 101.875, 50.625},
                                          {100, 51.25, 99.375, 51.25}, {100, 51.25, 100.625, 51.25},
                                      }));
}

TEST_F(SymboleTest, LevelTriangleHatchingAndTurn)
{
    struct Case {
        int VOLL;
        int hatch;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 34}, Case{2, 34}, Case{3, 68}, Case{4, 0}, Case{-1, 0}}) {
        surface.clearLog();
        g->KOTENDREIECK(100, 50, 2.5f, 0, 0, c.VOLL);
        EXPECT_EQ(lines().size(), 5 + c.hatch) << c.VOLL;
        if (c.VOLL == 1) {
            // The right half: every stroke from the point up to the right.
            for (int i = 5; i < lines().size(); ++i)
                EXPECT_GE(std::max(lines()[i].x1, lines()[i].x2), 100 - 1e-4);
        }
    }
    // Turned by 90 degrees: a quarter turn clockwise on the paper, so the
    // triangle opens to the right of the level line, which runs downward.
    surface.clearLog();
    g->KOTENDREIECK(100, 50, 2.5f, 90, 0, 0);
    const Extent e = extent();
    EXPECT_NEAR(e.left, 100, 1e-3);
    EXPECT_NEAR(e.right, 102.5, 1e-3);
    EXPECT_NEAR(e.top, 47.5, 1e-3);
    EXPECT_NEAR(e.bottom, 52.5, 1e-3);
}

TEST_F(SymboleTest, GroundHatchingLiesBelowTheSurfaceForBothAxisDirections)
{
    // Depth axis (y down) and an upward axis: each mark advances 2 * sqrt(2)
    // mm along the surface and reaches sqrt(2) mm below it on the page.
    ViewRow up;
    up.OX = 1, up.OY = 1, up.XMAX = 200, up.YMAX = 150, up.MX = 1, up.MY = 1;
    writeView(12, up);
    auto upward = figure(12);
    for (clsGRAFIK* f : {g.get(), upward.get()}) {
        surface.clearLog();
        float px = 0, py = 0;
        f->KOORDTRANS(50, 40, px, py);
        f->GELAENDESCHRAFFUR(50, 40, 1, 3, 0, 2);
        EXPECT_EQ(lines().size(), 18);
        const Extent e = extent();
        EXPECT_NEAR(e.left, px, 1e-3);
        EXPECT_NEAR(e.right - e.left, 3 * 2 * std::sqrt(2.0), 1e-3);
        EXPECT_NEAR(e.top, py, 1e-3);
        EXPECT_NEAR(e.bottom - e.top, std::sqrt(2.0), 1e-3);
    }
    surface.clearLog();
    g->GELAENDESCHRAFFUR(50, 40, 1, 0, 0, 2);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(SymboleTest, LoadAreasChooseTheirScaleOnceAndKeepIt)
{
    // No G0 row for figure 13: the scale is chosen so that the larger end
    // resultant, 45, is 15 mm long: MSP 3.
    clsGRAFIK f;
    f.EIDOBJEKT(13);
    f.EOBJEKT(&surface);
    f.ELXMIN(std::nullopt);
    f.ELYMIN(std::nullopt);
    f.EAXEX(0);
    f.EAXEY(0);
    // Map like the page figure (its row is figure 11's).
    f.EIDOBJEKT(11);
    f.SKALEN();
    f.EIDOBJEKT(13);
    surface.clearLog();
    clsGRAFIK::Loads P(0, 3, 0, 1);
    P(0, 0) = 30;
    P(0, 1) = 45;
    f.LASTFLAECHEN(series({50, 100}), series({100, 100}), P, 4);
    EXPECT_FLOAT_EQ(stored(13, "MSP").toSingle(), 3.0f);
    // Segment in light red; first layer: five arrows from 10 mm above at the
    // first end to 15 mm above at the second, its outline; the second layer collapses
    // onto that outline (zero-length red arrows).
    const QList<DrawOp> l = lines();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_TRUE(sameSegment(l[0], Seg{50, 100, 100, 100}));
    EXPECT_EQ(l[0].color, colors::qbColor(12));
    EXPECT_TRUE(sameSegment(l[1], Seg{50, 100, 50, 90}));       // first arrow shaft, 10 mm
    bool outline = false, longest = false;
    for (const DrawOp& op : l) {
        outline = outline || sameSegment(op, Seg{50, 90, 100, 85});
        longest = longest || sameSegment(op, Seg{100, 100, 100, 85});
    }
    EXPECT_TRUE(outline);
    EXPECT_TRUE(longest);
    EXPECT_EQ(l.last().color, colors::qbColor(4));
    EXPECT_EQ(surface.ForeColor(), colors::qbColor(4));

    // A second drawing with loads twice as large keeps the stored scale.
    surface.clearLog();
    P(0, 0) = 60;
    P(0, 1) = 90;
    f.LASTFLAECHEN(series({50, 100}), series({100, 100}), P, 4);
    EXPECT_FLOAT_EQ(stored(13, "MSP").toSingle(), 3.0f);
    EXPECT_TRUE(sameSegment(lines()[1], Seg{50, 100, 50, 80}));
}

TEST_F(SymboleTest, MembersWithSectionForceSymbols)
{
    // Without the symbol: only the green member, 0.2 mm.
    g->SCHNITTKRAFT(40, 50, 80, 50, 4, 1, 0);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].color, colors::qbColor(2));
    EXPECT_EQ(lines()[0].drawWidth, qRound(0.2 * 56.7 * 96 / 1440));
    surface.clearLog();
    g->SCHNITTKRAFT(40, 50, 80, 50, 4, 5, 1);
    EXPECT_EQ(lines().size(), 1);

    // Across the middle: a vertical double arrow 4 mm long, heads with 2 mm
    // sides (half of it).
    surface.clearLog();
    g->SCHNITTKRAFT(40, 50, 80, 50, 4, 1, 1);
    QList<DrawOp> l = lines();
    ASSERT_EQ(l.size(), 1 + 1 + 6);
    EXPECT_TRUE(sameSegment(l[1], Seg{60, 48, 60, 52}));
    // Along the member, 1.25 mm above its middle.
    surface.clearLog();
    g->SCHNITTKRAFT(40, 50, 80, 50, 4, 2, 1);
    l = lines();
    ASSERT_EQ(l.size(), 8);
    EXPECT_TRUE(sameSegment(l[1], Seg{58, 48.75, 62, 48.75}));
    EXPECT_EQ(surface.DrawWidth(), qRound(0.2 * 56.7 * 96 / 1440));
}
