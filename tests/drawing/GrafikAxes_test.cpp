// Axes, ticks, numbers, grid lines and titles. The plot area is 100 x 120 mm
// from (20, 10) on a 200 x 150 mm figure; x runs 0..100 at 1 unit per mm,
// y 0..60 at 0.5 units per mm, so page positions follow by hand. The
// recording surface's text metrics (Arial 8: 1.6 mm per character, 3.2 mm
// per line) give the text positions.

#include "FigureFixture.h"

namespace {

bool isVertical(const DrawOp& op) { return std::fabs(op.x1 - op.x2) < 1e-4; }
bool isHorizontal(const DrawOp& op) { return std::fabs(op.y1 - op.y2) < 1e-4; }

}  // namespace

class AxesTest : public GrafikTest {};

TEST_F(AxesTest, LinearXAxisWithTicksGridNumbersAndTitle)
{
    auto g = axes(1, 1, 1, 0);
    const QList<DrawOp> all = lines();
    int axisLines = 0;
    QList<double> ticks, grid;
    for (const DrawOp& op : all) {
        if (isHorizontal(op) && sameSegment(op, Seg{20, 130, 120, 130}))
            ++axisLines;
        else if (isVertical(op) && sameSegment(op, Seg{op.x1, 130, op.x1, 131.5}))
            ticks.append(op.x1);
        else if (isVertical(op) && sameSegment(op, Seg{op.x1, 130, op.x1, 10}))
            grid.append(op.x1);
        else
            ADD_FAILURE() << op.describe().toStdString();
    }
    // The axis line once per tick, 11 ticks, grid lines at every second tick.
    EXPECT_EQ(axisLines, 11);
    EXPECT_EQ(ticks, (QList<double>{20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    EXPECT_EQ(grid, (QList<double>{20, 40, 60, 80, 100, 120}));

    // Numbers at ticks 0, 5 and 10, centred 2 mm below the axis; the title
    // 6 mm below it, centred on the axis.
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0].text, QStringLiteral("0"));
    EXPECT_NEAR(t[0].x1, 20 - 0.8, 1e-4);
    EXPECT_NEAR(t[0].y1, 132, 1e-4);
    EXPECT_EQ(t[1].text, QStringLiteral("50"));
    EXPECT_NEAR(t[1].x1, 70 - 1.6, 1e-4);
    EXPECT_EQ(t[2].text, QStringLiteral("100"));
    EXPECT_NEAR(t[2].x1, 120 - 2.4, 1e-4);
    EXPECT_EQ(t[3].text, QStringLiteral("x [m]"));
    EXPECT_NEAR(t[3].x1, 70 - 4, 1e-4);
    EXPECT_NEAR(t[3].y1, 136, 1e-4);
}

TEST_F(AxesTest, XAxisAlongTheUpperEndHasItsTicksAndNumbersAbove)
{
    auto g = axes(1, 1, -1, 0);
    int up = 0;
    for (const DrawOp& op : lines())
        if (isVertical(op) && sameSegment(op, Seg{op.x1, 10, op.x1, 8.5}))
            ++up;
    EXPECT_EQ(up, 11);
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 4);
    // Foot 2 mm above the axis: the cell's top 3.2 mm higher.
    EXPECT_NEAR(t[0].y1, 8 - 3.2, 1e-4);
    // The title 6 mm above.
    EXPECT_NEAR(t[3].y1, 4 - 3.2, 1e-4);
}

TEST_F(AxesTest, YAxisSetOffToTheRightOfAReversedXRange)
{
    // OX -1: XMIN lies at the right end (page x 120); the axis 6 mm further.
    auto g = axes(-1, 1, 0, -6);
    int axisLines = 0, ticks = 0;
    for (const DrawOp& op : lines()) {
        if (sameSegment(op, Seg{126, 130, 126, 10}))
            ++axisLines;
        else if (isHorizontal(op) && sameSegment(op, Seg{126, op.y1, 127.5, op.y1}))
            ++ticks;
    }
    EXPECT_EQ(axisLines, 7);
    EXPECT_EQ(ticks, 7);
    // Numbers at ticks 0, 3 and 6, turned by 90 degrees, 2 mm right of the
    // axis; title 6 mm right of it.
    const QList<DrawOp> t = surface.ops(DrawOp::Type::DeviceText);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0].text, QStringLiteral("0"));
    EXPECT_EQ(t[1].text, QStringLiteral("30"));
    EXPECT_EQ(t[2].text, QStringLiteral("60"));
    EXPECT_EQ(t[3].text, QStringLiteral("z"));
    const int px128 = qRound(128 * 56.7 * 96 / 1440);
    const int px132 = qRound(132 * 56.7 * 96 / 1440);
    EXPECT_EQ(t[0].px, px128);
    EXPECT_EQ(t[2].px, px128);
    EXPECT_EQ(t[3].px, px132);
    for (const DrawOp& op : t)
        EXPECT_EQ(op.deviceFont.escapement, 900);
}

TEST_F(AxesTest, FewLabelsPutTheTitleCloser)
{
    // Label interval count 1: numbers only at the two ends, title at 2 mm.
    auto g = axes(1, 1, 1, 0, {1});
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].text, QStringLiteral("0"));
    EXPECT_EQ(t[1].text, QStringLiteral("100"));
    EXPECT_NEAR(t[2].y1, 132, 1e-4);

    // The default tables: two ticks at the ends, no numbers, no grid.
    surface.clearLog();
    ViewRow v;
    v.RU = 20;
    writeView(12, v);
    clsGRAFIK d;
    d.EIDOBJEKT(12);
    d.EOBJEKT(&surface);
    d.EAXEY(0);
    d.ETEXTX(QStringLiteral("t"));
    d.SKALEN();
    int ticks = 0;
    for (const DrawOp& op : lines())
        if (isVertical(op))
            ++ticks;
    EXPECT_EQ(ticks, 2);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0].text, QStringLiteral("t"));
}

TEST_F(AxesTest, NoAxesDrawNothingButStillScale)
{
    auto g = axes(1, 1, 0, 0);
    EXPECT_TRUE(surface.ops().isEmpty());
    EXPECT_FLOAT_EQ(g->view().MX, 1.0f);
    EXPECT_FLOAT_EQ(g->view().MY, 0.5f);
}
