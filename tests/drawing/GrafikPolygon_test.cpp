// Data series: the drawing styles, point symbols, numbers, labels and arrow
// heads. The figure maps world to page one to one (x right, y down, no
// margins, 200 x 150 mm), so the expected lines are the constructions of
// each style written out by hand.

#include "FigureFixture.h"

#include "Colors.h"

class PolygonTest : public GrafikTest {
protected:
    void SetUp() override
    {
        GrafikTest::SetUp();
        g = pageFigure();
    }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(PolygonTest, PolylineWithSegmentSwitches)
{
    g->POLYGON(series({10, 20}), series({10, 30}));
    EXPECT_TRUE(drawsExactly(lines(), {{10, 10, 20, 30}}));

    surface.clearLog();
    g->POLYGON(series({10}), series({10}));
    EXPECT_TRUE(surface.ops().isEmpty());

    // Only the number 1 draws a segment; True (-1) and 0 skip it.
    const auto x = series({10, 20, 30, 40});
    const auto y = series({10, 20, 10, 20});
    surface.clearLog();
    const QList<Variant> some{Variant(int16_t(1)), Variant(int16_t(0)), Variant(int16_t(1))};
    g->POLYGON(x, y, 0, 0, 0, QString(), 0, 0, false, &some);
    EXPECT_TRUE(drawsExactly(lines(), {{10, 10, 20, 20}, {30, 10, 40, 20}}));
    surface.clearLog();
    const QList<Variant> trues{Variant(true), Variant(true), Variant(true)};
    g->POLYGON(x, y, 0, 0, 0, QString(), 0, 0, false, &trues);
    EXPECT_TRUE(lines().isEmpty());

    // Switches for fewer segments than the series has: reported, the rest
    // of the series goes on.
    surface.clearLog();
    const QList<Variant> shortList{Variant(int16_t(1))};
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    g->POLYGON(x, y, 0, 0, 0, QString(), 0, 0, false, &shortList);
    EXPECT_EQ(title(0), QStringLiteral("Polygon"));
    EXPECT_TRUE(drawsExactly(lines(), {{10, 10, 20, 20}}));
}

TEST_F(PolygonTest, HorizontalStepsCentredOnTheXValues)
{
    // The worked example (0, 1), (1, 2), (3, 1) at ten times its size, with
    // x shifted by 10 mm: page points (10, 10), (20, 20), (40, 10); the base
    // level is page y 0.
    ViewRow v;
    v.OX = 1, v.OY = -1, v.XMIN = -10, v.XMAX = 190, v.YMAX = 150, v.MX = 1, v.MY = 1;
    writeView(12, v);
    auto f = figure(12);
    f->EPTYP(1);
    f->POLYGON(series({0, 10, 30}), series({10, 20, 10}));
    EXPECT_TRUE(drawsExactly(lines(), {
                                          {5, 0, 5, 10}, {5, 10, 15, 10},        // first step from -0.5 to 0.5
                                          {20, 20, 15, 20}, {20, 20, 30, 20},    // second from 0.5 to 2
                                          {15, 10, 15, 20},                      // riser at 0.5
                                          {30, 20, 30, 10}, {30, 10, 50, 10},    // riser at 2, last step to 4
                                          {50, 10, 50, 0},                       // drop to the base
                                      }));
}

TEST_F(PolygonTest, VerticalStepsStylesTwoAndSevenAreTheSame)
{
    const auto x = series({0, 30, 50, 20}, -1);  // base point (0, 10) in index -1
    const auto y = series({10, 10, 30, 50}, -1);
    QList<QList<DrawOp>> drawn;
    for (int16_t style : {2, 7}) {
        surface.clearLog();
        g->EPTYP(style);
        g->POLYGON(x, y);
        drawn.append(lines());
    }
    // Points (30, 10), (50, 30), (20, 50); half intervals v(0) = 10, v(1) = 10.
    const QList<Seg> expected = {
        {0, 0, 30, 0},   {30, 0, 30, 20},                     // first: from y 0 to 20 at x 30
        {50, 30, 50, 20}, {50, 30, 50, 40}, {30, 20, 50, 20},  // second, connector at 20
        {20, 40, 50, 40}, {20, 40, 20, 60}, {20, 60, 0, 60},   // last, back to the base abscissa
    };
    EXPECT_TRUE(drawsExactly(drawn[0], expected));
    EXPECT_TRUE(drawsExactly(drawn[1], expected));
}

TEST_F(PolygonTest, StepsBetweenMidpointsEndAtTheFirstAndLastValue)
{
    // Depths 0, 20, 60 (the example 0, 2, 6 at ten times its size).
    g->EPTYP(8);
    g->POLYGON(series({0, 50, 80, 30}, -1), series({0, 0, 20, 60}, -1));
    EXPECT_TRUE(drawsExactly(lines(), {
                                          {0, 0, 50, 0}, {50, 0, 50, 10}, {50, 10, 80, 10},
                                          {80, 10, 80, 20}, {80, 20, 80, 40}, {80, 40, 30, 40},
                                          {30, 40, 30, 60}, {30, 60, 0, 60},
                                      }));
}

TEST_F(PolygonTest, StairsFromTheBasePoint)
{
    g->EPTYP(6);
    g->POLYGON(series({0, 50, 80, 30}, -1), series({10, 10, 20, 60}, -1));
    EXPECT_TRUE(drawsExactly(lines(), {
                                          {0, 10, 50, 10},                    // horizontal from the wall axis
                                          {50, 10, 50, 20}, {50, 20, 80, 20},
                                          {80, 20, 80, 60}, {80, 60, 30, 60},
                                      }));
    // Without index -1 the series starts from (XMIN, YMIN) with a slanted line.
    surface.clearLog();
    g->POLYGON(series({50, 80}), series({10, 20}));
    EXPECT_TRUE(drawsExactly(lines(), {{0, 0, 50, 10}, {50, 10, 50, 20}, {50, 20, 80, 20}}));
}

TEST_F(PolygonTest, StairsWithEitherMoveFirst)
{
    const auto x = series({20, 40});
    const auto y = series({10, 30});
    g->EPTYP(4);
    g->POLYGON(x, y);
    EXPECT_TRUE(drawsExactly(lines(), {{0, 0, 0, 10}, {0, 10, 20, 10}, {20, 10, 20, 30}, {20, 30, 40, 30},
                                       {40, 30, 40, 0}}));
    surface.clearLog();
    g->EPTYP(5);
    g->POLYGON(x, y);
    EXPECT_TRUE(drawsExactly(lines(), {{0, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 40, 10}, {40, 10, 40, 30},
                                       {40, 30, 0, 30}}));
}

TEST_F(PolygonTest, DotsOnlyStrictlyInsideThePlotArea)
{
    g->EPTYP(3);
    g->POLYGON(series({0, 0.01f, 100, 100, 200}), series({50, 50, 150, 149.99f, 50}));
    const QList<DrawOp> p = surface.ops(DrawOp::Type::Point);
    ASSERT_EQ(p.size(), 2);
    EXPECT_NEAR(p[0].x1, 0.01, 1e-6);
    EXPECT_NEAR(p[1].y1, 149.99, 1e-4);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(PolygonTest, StylesThatNeedTwoPointsDrawNothingForOne)
{
    for (int16_t style : {1, 2, 7, 8}) {
        surface.clearLog();
        g->EPTYP(style);
        g->POLYGON(series({0, 50}, -1), series({0, 20}, -1));
        EXPECT_TRUE(surface.ops().isEmpty()) << style;
    }
    // Unknown styles draw no line but still their decorations.
    for (int16_t style : {9, -1}) {
        surface.clearLog();
        g->EPTYP(style);
        g->POLYGON(series({10, 20}), series({10, 20}), 1, 1);
        EXPECT_TRUE(lines().isEmpty()) << style;
        EXPECT_EQ(surface.ops(DrawOp::Type::FilledBox).size(), 1) << style;
    }
}

TEST_F(PolygonTest, ASeriesThatCannotBeReadToItsEndIsLeftOutAfterOk)
{
    // Y ends one point before X: the fourth point cannot be read. OK goes on
    // after the box, yet nothing of the series is drawn in any style: no
    // line, symbol, number, label or arrow from the three points read.
    const auto x = series({10, 20, 30, 40}, -1);
    const auto y = series({10, 30, 10}, -1);
    for (int16_t style = 0; style <= 8; ++style) {
        SCOPED_TRACE(style);
        surface.clearLog();
        boxes.clear();
        surface.setForeColor(colors::qbColor(4));
        g->EPTYP(style);
        boxes.answer(vb::OK);
        g->POLYGON(x, y, -2, 1, -2, QStringLiteral("Reihe"), 1, 4, true);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Polygon"));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 9\nSubscript out of range"));
        EXPECT_TRUE(surface.ops().isEmpty()) << surface.ops().first().describe().toStdString();
        EXPECT_EQ(surface.ForeColor(), colors::qbColor(4)) << "the pen restored";
    }

    // The figure is not spoilt: the next series is drawn.
    surface.clearLog();
    g->EPTYP(0);
    g->POLYGON(series({10, 20}), series({10, 30}));
    EXPECT_TRUE(drawsExactly(lines(), {{10, 10, 20, 30}}));
}

TEST_F(PolygonTest, LogarithmicAxesMapTheDecades)
{
    g->ESKTX(1);
    g->POLYGON(series({100, 0, -5}), series({10, 20, 30}));
    EXPECT_TRUE(drawsExactly(lines(), {{2, 10, 0, 20}, {0, 20, 0, 30}}));
}

TEST_F(PolygonTest, SeriesColoursByTypeAndThePenRestored)
{
    surface.setForeColor(colors::qbColor(4));
    g->POLYGON(series({10, 20}), series({10, 20}), 1, 5, 0, QString(), 0, 0, true);
    // The line and the symbol (type 5, a triangle) in the series colour.
    ASSERT_EQ(lines().size(), 1 + 3);
    for (const DrawOp& op : lines())
        EXPECT_EQ(op.color, colors::qbColor(10));
    EXPECT_EQ(surface.ForeColor(), colors::qbColor(4));

    // A type without a colour reuses the last one of this object.
    surface.clearLog();
    g->POLYGON(series({10, 20}), series({10, 20}), 0, 9, 0, QString(), 0, 0, true);
    EXPECT_EQ(lines()[0].color, colors::qbColor(10));
    clsGRAFIK fresh;
    fresh.EOBJEKT(&surface);
    surface.setScaleMode(scalemode::Millimetre);
    fresh.ELXMIN(std::nullopt);
    fresh.ELYMIN(std::nullopt);
    fresh.EAXEX(0);
    fresh.EAXEY(0);
    fresh.SKALEN();
    surface.clearLog();
    fresh.POLYGON(series({10, 20}), series({10, 20}), 0, 9, 0, QString(), 0, 0, true);
    EXPECT_EQ(lines()[0].color, colors::qbColor(0));
}

TEST_F(PolygonTest, SymbolsAtTheSelectedPointsInsideThePlotArea)
{
    struct Case {
        int PSIT;
        int points;
        QList<double> at;  // x of the points with a symbol
    };
    const Case cases[] = {
        {3, 11, {0, 50, 100}},      // every fifth point
        {3, 10, {0, 40, 80}},       // 9 / 2 = 4.5 gives every fourth; the last gets none
        {5, 3, {0, 10, 20}},        // 2 / 4 rounds to 0, hence 1
        {-1, 4, {0}},
        {1, 4, {30}},
        {2, 4, {0, 30}},
        {2, 1, {0}},
        {-3, 3, {0, 10, 20}},
    };
    for (const Case& c : cases) {
        surface.clearLog();
        clsGRAFIK::Series x(0, c.points - 1), y(0, c.points - 1);
        for (int i = 0; i < c.points; ++i) {
            x(i) = float(i * 10 + (c.points > 10 ? 0 : 0));
            y(i) = 50;
        }
        // Start inside the area: x 0 lies on its border, so shift by 10.
        for (int i = 0; i < c.points; ++i)
            x(i) += 10;
        g->POLYGON(x, y, c.PSIT, 1);
        QList<double> centres;
        for (const DrawOp& op : surface.ops(DrawOp::Type::FilledBox))
            centres.append((op.x1 + op.x2) / 2 - 10);
        EXPECT_EQ(centres, c.at) << "PSIT " << c.PSIT << " with " << c.points;
    }

    // A point on the border gets no symbol; 0.1 mm inside gets all of it.
    surface.clearLog();
    g->POLYGON(series({0, 0.1f}), series({50, 50}), -2, 0);
    const QList<DrawOp> strokes = lines();
    // The series line and the four strokes of one cross.
    EXPECT_EQ(strokes.size(), 1 + 4);
}

TEST_F(PolygonTest, SymbolShapes)
{
    struct Case {
        int type;
        int lines, boxes, filled, circles;
    };
    const Case cases[] = {{0, 4, 0, 0, 0}, {1, 0, 0, 1, 0}, {2, 0, 1, 0, 0}, {3, 0, 0, 0, 1},
                          {4, 0, 0, 0, 1}, {5, 3, 0, 0, 0}, {6, 6, 0, 0, 0}, {7, 0, 0, 0, 0},
                          {8, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        surface.clearLog();
        surface.setFillStyle(fillstyle::Solid);
        g->EPTYP(9);
        g->POLYGON(series({50}), series({50}), 1, c.type);
        EXPECT_EQ(lines().size(), c.lines) << c.type;
        EXPECT_EQ(surface.ops(DrawOp::Type::Box).size(), c.boxes) << c.type;
        EXPECT_EQ(surface.ops(DrawOp::Type::FilledBox).size(), c.filled) << c.type;
        EXPECT_EQ(surface.ops(DrawOp::Type::Circle).size(), c.circles) << c.type;
        if (c.type == 3) {
            // Filled in the pen colour, then the fill is left transparent and white.
            EXPECT_EQ(surface.ops(DrawOp::Type::Circle)[0].fillStyle, fillstyle::Solid);
            EXPECT_EQ(surface.FillStyle(), fillstyle::Transparent);
            EXPECT_EQ(surface.FillColor(), colors::White);
        }
    }
}

TEST_F(PolygonTest, PointNumbers)
{
    const auto x = series({10, 20, 30, 40});
    const auto y = series({50, 50, 50, 50});
    g->POLYGON(x, y, 0, 0, 1);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0].text, QStringLiteral("3"));
    EXPECT_NEAR(texts()[0].x1, 41, 1e-4);
    EXPECT_NEAR(texts()[0].y1, 49, 1e-4);
    surface.clearLog();
    g->POLYGON(x, y, 0, 0, 2);
    ASSERT_EQ(texts().size(), 2);
    EXPECT_EQ(texts()[0].text, QStringLiteral("0"));
    EXPECT_EQ(texts()[1].text, QStringLiteral("3"));
}

TEST_F(PolygonTest, LabelsAlongTheLastSegmentNeverUpsideDown)
{
    struct Case {
        QList<float> x, y;
        int escapement;  // tenths of a degree
    };
    const Case cases[] = {
        {{40, 50}, {60, 50}, 450},    // rises 10 over 10 to the right
        {{50, 40}, {50, 60}, 450},    // the same segment drawn right to left
        {{50, 50}, {60, 40}, 900},    // vertical
        {{40, 50}, {50, 55}, -270},   // 10 right, 5 down: -26.57 rounds to -27
    };
    for (const Case& c : cases) {
        surface.clearLog();
        clsGRAFIK::Series x(0, 1), y(0, 1);
        x(0) = c.x[0], x(1) = c.x[1], y(0) = c.y[0], y(1) = c.y[1];
        g->POLYGON(x, y, 0, 0, 0, QStringLiteral("q"), 0);
        const QList<DrawOp> t = surface.ops(DrawOp::Type::DeviceText);
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t[0].deviceFont.escapement, c.escapement);
    }
    // Label positions that need a segment draw nothing for one point; other
    // positions and an empty text draw nothing at all.
    for (int lage : {0, 5, 10, 15, -1}) {
        surface.clearLog();
        g->POLYGON(series({50}), series({50}), 0, 0, 0, QStringLiteral("q"), lage);
        EXPECT_TRUE(surface.ops().isEmpty()) << lage;
    }
    surface.clearLog();
    g->POLYGON(series({50, 60}), series({50, 50}), 0, 0, 0, QString(), 1);
    EXPECT_TRUE(texts().isEmpty());
    // Position 3: 2 mm right of the last point, vertically centred.
    surface.clearLog();
    g->POLYGON(series({50, 60}), series({50, 50}), 0, 0, 0, QStringLiteral("q"), 3);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_NEAR(texts()[0].x1, 62, 1e-4);
    EXPECT_NEAR(texts()[0].y1, 50 - 1.6, 1e-4);
}

TEST_F(PolygonTest, ArrowHeadsAtTheEndsOrEverySegment)
{
    // Each head is three lines; the series itself one line per segment.
    const auto x = series({10, 50, 90});
    const auto y = series({50, 50, 50});
    struct Case {
        int lage;
        int heads;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 2}, Case{6, 4}, Case{7, 0}}) {
        surface.clearLog();
        g->POLYGON(x, y, 0, 0, 0, QString(), 0, c.lage);
        EXPECT_EQ(lines().size(), 2 + 3 * c.heads) << c.lage;
    }
    // Both ends: the last point's head first.
    surface.clearLog();
    g->POLYGON(x, y, 0, 0, 0, QString(), 0, 3);
    const QList<DrawOp> l = lines();
    EXPECT_NEAR(std::max(l[2].x1, l[2].x2), 90, 1e-4);
    EXPECT_NEAR(std::min(l[5].x1, l[5].x2), 10, 1e-4);
    // No head on a single point.
    surface.clearLog();
    g->POLYGON(series({10}), series({50}), 0, 0, 0, QString(), 0, 6);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(PolygonTest, LabelPositions)
{
    // Three points on a horizontal line; the label "q" is 1.6 x 3.2 mm.
    struct Case {
        int lage;
        double x, y;  // upper left corner of the label's cell
    };
    const Case cases[] = {
        {0, 70 - 0.8, 50 - 3.2},   // above the middle of the last segment
        {1, 80 - 0.8, 50 - 3.2},   {2, 80 - 0.8, 50},         {3, 82, 50 - 1.6},
        {4, 78 - 1.6, 50 - 1.6},   {5, 50 - 0.8, 50 - 3.2},   {6, 40 - 0.8, 50 - 3.2},
        {7, 40 - 0.8, 50},         {8, 42, 50 - 1.6},         {9, 38 - 1.6, 50 - 1.6},
        {10, 70 - 0.8, 50 - 3.2},  // the middle segment of three points is the second
        {11, 78 - 1.6, 50},        {12, 78 - 1.6, 50 - 3.2},  {13, 82, 50},
        {14, 82, 50 - 3.2},
    };
    for (const Case& c : cases) {
        surface.clearLog();
        g->POLYGON(series({40, 60, 80}), series({50, 50, 50}), 0, 0, 0, QStringLiteral("q"), c.lage);
        ASSERT_EQ(texts().size(), 1) << c.lage;
        EXPECT_NEAR(texts()[0].x1, c.x, 1e-4) << c.lage;
        EXPECT_NEAR(texts()[0].y1, c.y, 1e-4) << c.lage;
    }
}
