// What the diagrams of result page 1 draw: the given distributions down to
// the foot with their extremes, water per side, groundwater levels per side
// and time step, the curves of the given displacements and of a time step,
// the moment through the section middles, and the sketch's elements. Points
// are world values worked out by hand (PageFixture.h), found on the
// recording surface through the figure's own mapping.

#include "PageFixture.h"

#include "Colors.h"

#include <utility>

namespace {

// Lines drawn in a colour (QBColor index) and line style.
int linesIn(const RecordingSurface& s, int qb, int style)
{
    int n = 0;
    for (const DrawOp& op : s.ops(DrawOp::Type::Line))
        n += op.color == colors::qbColor(qb) && op.drawStyle == style;
    return n;
}

TEST_F(PageOneTest, GivenPressuresEndAtTheFootAndTakeTheFootValueOnlyWhenMoreExtreme)
{
    freeWall();
    mdiSEITE1* page = load();
    // Left: -50 above 3 m stays the extreme although the foot value is -40;
    // right: the foot value 44 is the largest.
    EXPECT_EQ(page->extremes().EMAXL, -50);
    EXPECT_EQ(page->extremes().EMAXR, 44);
    const auto s = drawn(page, 11);
    clsGRAFIK& g = *page->GRAFIK(11);
    EXPECT_TRUE(hasLine(*s, g, 0, 0, -50, 3));
    EXPECT_TRUE(hasLine(*s, g, -50, 3, -10, 3));
    EXPECT_TRUE(hasLine(*s, g, -10, 3, -40, 6));
    EXPECT_TRUE(hasLine(*s, g, -40, 6, 0, 6)) << "back to the wall at the foot";
    EXPECT_TRUE(hasLine(*s, g, 20, 3, 44, 6));
    EXPECT_TRUE(hasLine(*s, g, 44, 6, 0, 6));
    EXPECT_FALSE(hasLine(*s, g, -10, 3, -60, 8)) << "nothing below the foot";

    // A node exactly at the foot is drawn whole, with its jump, and both its
    // values count.
    execute(QStringLiteral("UPDATE A1 SET WL=3"));
    page = load();
    EXPECT_EQ(page->extremes().EMAXL, -50);
    EXPECT_EQ(page->extremes().EMAXR, 20);
    const auto t = drawn(page, 11);
    EXPECT_TRUE(hasLine(*t, *page->GRAFIK(11), -50, 3, -10, 3));
    EXPECT_TRUE(hasLine(*t, *page->GRAFIK(11), -50, 3, 0, 3));
}

TEST_F(PageOneTest, GivenWaterIsTestedAndDrawnPerSide)
{
    const struct {
        int left, right;  // ordinates per side
        float WMAXL, WMAXR;
        int solid, dotted;  // light blue lines of the left and the right side
    } cases[] = {
        // Left 0 at 2 m, -30 at 8 m (foot value -20); right 0 at 5 m, 25 at
        // 8 m (foot value 25 - 25 * 2 / 3 = 8.333).
        {2, 1, -20, 0, 2, 0},
        {1, 2, 0, 25.0f / 3, 0, 2},
        {2, 2, -20, 25.0f / 3, 2, 2},
        {0, 2, 0, 25.0f / 3, 0, 2},
        {1, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        clearDataSet();
        freeWall();
        execute(QStringLiteral("DELETE FROM E7"));
        if (c.left >= 1)
            water(0, 1, 0, 2, 0);
        if (c.left >= 2)
            water(0, 1, 1, 8, -30);
        if (c.right >= 1)
            water(0, 2, 0, 5, 0);
        if (c.right >= 2)
            water(0, 2, 1, 8, 25);
        mdiSEITE1* page = load();
        EXPECT_FLOAT_EQ(page->extremes().WMAXL, c.WMAXL) << c.left << "/" << c.right;
        EXPECT_FLOAT_EQ(page->extremes().WMAXR, c.WMAXR) << c.left << "/" << c.right;
        execute(QStringLiteral("UPDATE E2 SET BO1=0"));  // no groundwater lines of the sketch
        page = load();
        const auto s = drawn(page, 11);
        EXPECT_EQ(linesIn(*s, 9, 0), c.solid) << c.left << "/" << c.right;
        EXPECT_EQ(linesIn(*s, 9, 2), c.dotted) << c.left << "/" << c.right;
    }
}

TEST_F(PageOneTest, GroundwaterOfEachSideFromItsOwnRowsAtEveryDrawing)
{
    timeSteps(true);
    // Left: a distribution from step 0, level 1 m. Right: one ordinate at
    // step 0 (no distribution), a distribution from step 2, level 2.5 m.
    water(0, 1, 0, 1, 0);
    water(0, 1, 1, 4, 30);
    water(0, 2, 0, 0.5, 0);
    water(2, 2, 0, 2.5, 0);
    water(2, 2, 1, 4, 15);
    mdiSEITE1* page = load();
    EXPECT_FLOAT_EQ(page->choices().WSPL.toSingle(), 1);
    EXPECT_FLOAT_EQ(page->choices().WSPR.toSingle(), 2.5f);
    auto s = drawn(page, 11);
    clsGRAFIK& g = *page->GRAFIK(11);
    const float XL = g.view().XMIN, XR = g.view().XMAX;
    EXPECT_TRUE(hasLine(*s, g, 0, 1, XL, 1));
    EXPECT_TRUE(hasLine(*s, g, XR, 2.5f, 0, 2.5f));

    // Step 1: the right side has no distribution; its level of the drawing
    // before is not kept, and none is drawn at 0.5 m or at 0.
    execute(QStringLiteral("UPDATE A1 SET AKTIZ=1"));
    page->BILD(11);
    EXPECT_FLOAT_EQ(page->choices().WSPL.toSingle(), 1);
    EXPECT_TRUE(page->choices().WSPR.isEmpty());
    s = drawn(page, 11);
    EXPECT_FALSE(hasLine(*s, *page->GRAFIK(11), XR, 0.5f, 0, 0.5f));
    EXPECT_FALSE(hasLine(*s, *page->GRAFIK(11), XR, 0, 0, 0));
    EXPECT_FALSE(hasLine(*s, *page->GRAFIK(11), XR, 2.5f, 0, 2.5f));

    // Water on the right alone is drawn.
    execute(QStringLiteral("DELETE FROM E7 WHERE K=1"));
    execute(QStringLiteral("UPDATE A1 SET AKTIZ=2"));
    page->BILD(11);
    EXPECT_TRUE(page->choices().WSPL.isEmpty());
    EXPECT_FLOAT_EQ(page->choices().WSPR.toSingle(), 2.5f);
}

TEST_F(PageOneTest, GivenDisplacementsOneCurvePerStepFromTheFirstLoadedNode)
{
    displacements();
    mdiSEITE1* page = load();
    EXPECT_EQ(page->extremes().EMAXL, 35);
    EXPECT_EQ(page->extremes().EMAXR, 40);
    // A level at depth 0 is a level; Null is none.
    EXPECT_FALSE(page->choices().WSPL.isEmpty());
    EXPECT_FLOAT_EQ(page->choices().WSPL.toSingle(), 0);
    EXPECT_TRUE(page->choices().WSPR.isEmpty());
    const auto s = drawn(page, 11);
    clsGRAFIK& g = *page->GRAFIK(11);
    // Left drawn negative from node 1 (2 m), step 2: 15, 22, 35.
    EXPECT_TRUE(hasLine(*s, g, -15, 2, -22, 4));
    EXPECT_TRUE(hasLine(*s, g, -22, 4, -35, 6));
    EXPECT_TRUE(hasLine(*s, g, 0, 2, -15, 2)) << "top line of the last step";
    EXPECT_TRUE(hasLine(*s, g, -35, 6, 0, 6)) << "lower line of the last step";
    EXPECT_TRUE(hasLine(*s, g, -10, 2, -20, 4)) << "step 0";
    // Right, step 1: 6, 40, 8.
    EXPECT_TRUE(hasLine(*s, g, 6, 2, 40, 4));
    EXPECT_TRUE(hasLine(*s, g, 40, 4, 8, 6));
    EXPECT_FALSE(hasLine(*s, g, 0, 0, 5, 2)) << "the unloaded head node is not drawn";
    // The groundwater level at 0 on the left.
    EXPECT_TRUE(hasLine(*s, g, 0, 0, g.view().XMIN, 0));

    // Moments and deflections: a curve per step.
    const auto m = drawn(page, 15);
    EXPECT_TRUE(hasLine(*m, *page->GRAFIK(15), 0, 0, -3, 2));
    EXPECT_TRUE(hasLine(*m, *page->GRAFIK(15), 4, 2, -1, 4));
    EXPECT_EQ(page->extremes().MMIN, -3);
    EXPECT_EQ(page->extremes().MMAX, 4);
}

TEST_F(PageOneTest, TimeStepPressuresAsStepsFromTheWallLineDividedByTheSectionHeight)
{
    const struct {
        bool sums;
        double L;
        int IT;
        float EMAXL, EMAXR, WMAXL;
    } cases[] = {
        {true, 4, 4, 12, 20, 6},   // sections of 1 m
        {true, 8, 4, 6, 10, 3},    // sections of 2 m
        {true, 4, 0, 12, 20, 6},   // no sections: forces undivided
        {false, 4, 4, 7, 3, 5},
        {false, 8, 4, 3.5f, 1.5f, 2.5f},
        {false, 0, 4, 7, 3, 0},    // changes of water need the section height
    };
    for (const auto& c : cases) {
        clearDataSet();
        timeSteps(c.sums);
        execute(QStringLiteral("UPDATE E2 SET L=%1, IT=%2").arg(c.L).arg(c.IT));
        mdiSEITE1* page = load();
        const auto& x = page->extremes();
        EXPECT_FLOAT_EQ(x.EMAXL, c.EMAXL) << c.sums << " " << c.L << " " << c.IT;
        EXPECT_FLOAT_EQ(x.EMAXR, c.EMAXR) << c.sums << " " << c.L << " " << c.IT;
        EXPECT_FLOAT_EQ(x.WMAXL, c.WMAXL) << c.sums << " " << c.L << " " << c.IT;
    }

    // Sums on sections of 1 m: the left earth pressure 5, 8, -12, 4 in steps
    // centred on 0.5 .. 3.5 m, from and back to the wall line.
    clearDataSet();
    timeSteps(true);
    mdiSEITE1* page = load();
    const auto s = drawn(page, 11);
    clsGRAFIK& g = *page->GRAFIK(11);
    EXPECT_TRUE(hasLine(*s, g, 0, 0, 5, 0));
    EXPECT_TRUE(hasLine(*s, g, 5, 1, 8, 1));
    EXPECT_TRUE(hasLine(*s, g, 8, 2, -12, 2));
    EXPECT_TRUE(hasLine(*s, g, 4, 4, 0, 4));
    EXPECT_TRUE(s->texts().contains(QStringLiteral("Zeitschritt 2, Summenwerte")));
}

TEST_F(PageOneTest, TimeStepLinesRunThroughTheBordersAndStepAtTheSectionMiddles)
{
    timeSteps(true);
    mdiSEITE1* page = load();
    const auto s = drawn(page, 15);
    clsGRAFIK& g = *page->GRAFIK(15);
    const float points[][2] = {{0, 0},  {0, 0.5f},  {10, 1}, {20, 1.5f}, {30, 2},
                               {50, 2.5f}, {30, 3}, {30, 3.5f}, {0, 4}};
    for (int k = 1; k < 9; ++k)
        EXPECT_TRUE(hasLine(*s, g, points[k - 1][0], points[k - 1][1], points[k][0], points[k][1])) << k;
    EXPECT_EQ(page->extremes().MMIN, 0);
    EXPECT_EQ(page->extremes().MMAX, 50);
    // The shear force from the zero line at the head, constant down to each
    // middle, back to the zero line at the foot.
    const auto q = drawn(page, 14);
    clsGRAFIK& h = *page->GRAFIK(14);
    const float shear[][2] = {{0, 0},     {0, 0.5f}, {20, 0.5f}, {20, 1},   {20, 1.5f}, {40, 1.5f},
                              {40, 2},    {40, 2.5f}, {0, 2.5f}, {0, 3},    {0, 3.5f},  {0, 4}};
    for (int k = 1; k < 12; ++k)
        EXPECT_TRUE(hasLine(*q, h, shear[k - 1][0], shear[k - 1][1], shear[k][0], shear[k][1])) << k;
    EXPECT_EQ(page->extremes().QMIN, 0);
    EXPECT_EQ(page->extremes().QMAX, 40);

    // A shown step outside the steps: no curves, and so no extremes (0),
    // also where node 0 of step 0 holds values, which no curve shows.
    execute(QStringLiteral("UPDATE A1 SET AKTIZ=5"));
    page = load();
    for (int n : {14, 15, 16}) {
        const auto d = drawn(page, n);
        EXPECT_EQ(linesIn(*d, 12, 0), 0) << n;
    }
    EXPECT_EQ(page->extremes().QMIN, 0);
    EXPECT_EQ(page->extremes().QMAX, 0);
    execute(QStringLiteral("UPDATE A7 SET Q=7, M=-3 WHERE I0=0 AND I1=0"));
    execute(QStringLiteral("UPDATE A8 SET F=5 WHERE I0=0 AND I1=0"));
    page = load();
    const mdiSEITE1::Extremes& x = page->extremes();
    const std::pair<const char*, float> none[] = {{"QMIN", x.QMIN}, {"QMAX", x.QMAX}, {"MMIN", x.MMIN},
                                                  {"MMAX", x.MMAX}, {"FMIN", x.FMIN}, {"FMAX", x.FMAX}};
    for (const auto& [name, value] : none)
        EXPECT_EQ(value, 0) << name;
}

TEST_F(PageOneTest, TimeStepLinesFollowTheForcesWhereTheyAct)
{
    // Hand-worked lines of PageFixture.h (struts): the moment at the strut
    // inside its section and the shear's jumps at the supports' own depths.
    const struct {
        int AKTIZ;
        bool sums;
        float MMIN, MMAX, QMIN, QMAX;
    } cases[] = {
        {1, false, -31.25f, 0, -25, 15},
        {1, true, -31.25f, 0, -25, 15},
        {2, false, 0, 9, 0, 4},
        {2, true, -22.25f, 2, -21, 15},
    };
    for (const auto& c : cases) {
        clearDataSet();
        struts(c.AKTIZ, c.sums);
        mdiSEITE1* page = load();
        const auto& x = page->extremes();
        EXPECT_FLOAT_EQ(x.MMIN, c.MMIN) << c.AKTIZ << " " << c.sums;
        EXPECT_FLOAT_EQ(x.MMAX, c.MMAX) << c.AKTIZ << " " << c.sums;
        EXPECT_FLOAT_EQ(x.QMIN, c.QMIN) << c.AKTIZ << " " << c.sums;
        EXPECT_FLOAT_EQ(x.QMAX, c.QMAX) << c.AKTIZ << " " << c.sums;
    }

    clearDataSet();
    struts(1, false);
    mdiSEITE1* page = load();
    const auto m = drawn(page, 15);
    clsGRAFIK& g = *page->GRAFIK(15);
    const float moment[][2] = {{0, 0},      {0, 0.5f},   {-5, 1},   {-12.5f, 1.5f}, {-25, 2},
                               {-31.25f, 2.25f}, {-27.5f, 2.5f}, {-25, 3}, {-22.5f, 3.5f}, {-22.5f, 4}};
    for (int k = 1; k < 10; ++k)
        EXPECT_TRUE(hasLine(*m, g, moment[k - 1][0], moment[k - 1][1], moment[k][0], moment[k][1])) << k;
    EXPECT_FALSE(hasLine(*m, g, -25, 2, -37.5f, 2.5f)) << "the middle carried on without the strut";

    const auto q = drawn(page, 14);
    clsGRAFIK& h = *page->GRAFIK(14);
    EXPECT_TRUE(hasLine(*q, h, -10, 1, -15, 1)) << "support 1 on its border";
    EXPECT_TRUE(hasLine(*q, h, -25, 2.25f, 15, 2.25f)) << "the strut at its own depth";
    EXPECT_TRUE(hasLine(*q, h, 15, 2.25f, 15, 2.5f));
    EXPECT_TRUE(hasLine(*q, h, 15, 2.5f, 5, 2.5f)) << "the soil of section 2 at its middle";
    EXPECT_FALSE(hasLine(*q, h, -25, 2.5f, 5, 2.5f)) << "no jump of the strut at the middle";
}

TEST_F(PageOneTest, TheMomentsCornerAtASectionsMiddleIsItsExtreme)
{
    // Hand-worked lines of PageFixture.h (cornerAtAMiddle): the soil's force
    // at each middle bends the moment line there, beyond every border value.
    for (const bool sums : {true, false}) {
        SCOPED_TRACE(sums ? "sums" : "changes");
        clearDataSet();
        cornerAtAMiddle(sums);
        mdiSEITE1* page = load();
        const auto& x = page->extremes();
        EXPECT_FLOAT_EQ(x.MMIN, -10);
        EXPECT_FLOAT_EQ(x.MMAX, 10);
        EXPECT_FLOAT_EQ(x.QMIN, -40);
        EXPECT_FLOAT_EQ(x.QMAX, 20);

        const auto m = drawn(page, 15);
        clsGRAFIK& g = *page->GRAFIK(15);
        const float moment[][2] = {{0, 0},   {0, 0.25f}, {-10, 0.5f}, {0, 1},
                                   {10, 1.5f}, {5, 2},   {0, 2.5f},   {0, 3}};
        for (int k = 1; k < 8; ++k)
            EXPECT_TRUE(hasLine(*m, g, moment[k - 1][0], moment[k - 1][1], moment[k][0], moment[k][1])) << k;
        EXPECT_FALSE(hasLine(*m, g, 0, 1, 5, 2)) << "straight from border to border";

        const auto q = drawn(page, 14);
        clsGRAFIK& h = *page->GRAFIK(14);
        EXPECT_TRUE(hasLine(*q, h, 0, 0.25f, -40, 0.25f)) << "the strut at its own depth";
        EXPECT_TRUE(hasLine(*q, h, -40, 0.5f, 20, 0.5f)) << "the soil of section 0 at its middle";
        EXPECT_TRUE(hasLine(*q, h, 20, 1.5f, -10, 1.5f));
        EXPECT_TRUE(hasLine(*q, h, -10, 2.5f, 0, 2.5f));

        // Table 13 prints the extremes of the lines.
        const QString t = drawn(page, 13)->texts().join(QLatin1Char('|'));
        const QString d = sums ? QString() : QStringLiteral("D|");
        EXPECT_TRUE(t.contains(d + QStringLiteral("M|min|-10.00|[kNm/m]|") + d + QStringLiteral("M|max|10.00|[kNm/m]")))
            << qPrintable(t);
    }
}

TEST_F(PageOneTest, ASideOfOneSoilShowsItsGroundAndItsSurcharge)
{
    // One layer row per side, the most common input: the left ground at 0
    // from step 0, the right ground at 1 m from step 1. Step 2 with sums:
    // surcharge 15 on the left, none on the right.
    timeSteps(true);
    execute(QStringLiteral("DELETE FROM E4"));
    layer(0, 1, 0, 0, 1);
    layer(1, 2, 0, 1, 1);
    mdiSEITE1* page = load();
    for (int n : {11, 14}) {
        SCOPED_TRACE(n);
        const auto s = drawn(page, n);
        clsGRAFIK& g = *page->GRAFIK(n);
        const float XL = g.view().OX == -1 ? g.view().XMAX : g.view().XMIN;
        const float XR = g.view().OX == -1 ? g.view().XMIN : g.view().XMAX;
        EXPECT_TRUE(hasLine(*s, g, XL, 0, 0, 0, colors::qbColor(4))) << "left ground line";
        EXPECT_TRUE(hasLine(*s, g, XR, 1, 0, 1, colors::qbColor(4))) << "right ground line";
        // The ground's hatching besides the two ground lines (the only other
        // red lines of the sketch).
        EXPECT_GT(linesIn(*s, 4, 0), 2 + 2 * 3);
        // Nine arrows onto the left ground, the largest surcharge 2.5 mm.
        float xp = 0, yHead = 0, yFoot = 0;
        g.KOORDTRANS(0, 0, xp, yHead);
        g.KOORDTRANS(0, 4, xp, yFoot);
        const float top = -2.5f * (g.view().YMAX - g.view().YMIN) / (yFoot - yHead);
        for (int j = 0; j <= 8; ++j)
            EXPECT_TRUE(hasLine(*s, g, j * XL / 10, top, j * XL / 10, 0, colors::qbColor(2))) << j;
        EXPECT_FALSE(s->texts().contains(QStringLiteral("B. 1"))) << "the last row carries no label";
    }
}

TEST_F(PageOneTest, SketchShowsTheElementsSwitchedOn)
{
    oneSupport();
    mdiSEITE1* page = load();
    auto s = drawn(page, 14);
    clsGRAFIK& g = *page->GRAFIK(14);
    const float XL = g.view().OX == -1 ? g.view().XMAX : g.view().XMIN;
    // The given length ends the wall at 6 m; ticks at 0, 1.5 .. 6 m; the
    // support at 2 m from XL / 5 to the wall.
    EXPECT_TRUE(hasLine(*s, g, 0, 0, 0, 6));
    for (float z : {0.0f, 1.5f, 3.0f, 4.5f, 6.0f})
        EXPECT_TRUE(hasLine(*s, g, XL / 25, z, -XL / 25, z)) << z;
    EXPECT_TRUE(hasLine(*s, g, XL / 5, 2, 0, 2));
    for (int qb : {1, 10, 9, 4})
        EXPECT_GT(linesIn(*s, qb, 0), 0) << qb;

    // All switched off: the wall alone.
    execute(QStringLiteral("UPDATE E2 SET BO0=0, BO1=0, BO2=0, BO3=0, BO4=0, BO5=0, BO6=0"));
    page = load();
    s = drawn(page, 14);
    for (int qb : {1, 10, 9, 4, 2})
        EXPECT_EQ(linesIn(*s, qb, 0), 0) << qb;
    EXPECT_TRUE(hasLine(*s, *page->GRAFIK(14), 0, 0, 0, 6));
    EXPECT_FALSE(s->texts().contains(QStringLiteral("B. 1")));
}

TEST_F(PageOneTest, SketchOfAStepShowsItsSupportsLayersAndSurcharges)
{
    timeSteps(true);
    // Support 1 at 1 m from step 0, removed in step 2; support 2 at 3 m from
    // step 1. A surcharge of 8 on the right from step 1, whose ground lies
    // at 1 m from then on.
    support(0, 1, 0, 1, 3);
    support(1, 1, 2, 1, 0);
    support(2, 3, 1, 2, 1);
    row("E9", {{"ID", 1}, {"I0", 1}, {"K", 2}, {"P", 8.0}, {"SP", 8.0}});
    mdiSEITE1* page = load();
    const auto s = drawn(page, 11);
    clsGRAFIK& g = *page->GRAFIK(11);
    const float XL = g.view().XMIN, XR = g.view().XMAX;
    EXPECT_TRUE(hasLine(*s, g, XL / 5, 3, 0, 3));
    EXPECT_FALSE(hasLine(*s, g, XL / 5, 1, 0, 1)) << "removed at the shown step";
    // Right side at step 2 from its rows of step 1: ground at 1 m, layer at
    // 3 m. Each side's top layer is labelled with its soil, the last row
    // (the layer's foot) is not.
    EXPECT_TRUE(hasLine(*s, g, XR, 1, 0, 1));
    EXPECT_TRUE(hasLine(*s, g, XR, 3, 0, 3));
    EXPECT_EQ(s->texts().count(QStringLiteral("B. 1")), 2);
    EXPECT_FALSE(s->texts().contains(QStringLiteral("B. 3")));
    EXPECT_FALSE(s->texts().contains(QStringLiteral("B. 4")));
    // Nine arrows onto the right ground; the largest surcharge (15 on the
    // left) would be 2.5 mm long on a depth axis spanning the wall, 8 is in
    // proportion.
    float xp = 0, yHead = 0, yFoot = 0;
    g.KOORDTRANS(0, 0, xp, yHead);
    g.KOORDTRANS(0, 4, xp, yFoot);
    const float F = (g.view().YMAX - g.view().YMIN) / (yFoot - yHead);
    const float top = 1 - 8 * F / (15 / 2.5f);
    for (int j = 0; j <= 8; ++j)
        EXPECT_TRUE(hasLine(*s, g, j * XR / 10, top, j * XR / 10, 1)) << j;
    EXPECT_FALSE(hasLine(*s, g, 9 * XR / 10, top, 9 * XR / 10, 1));
}

}  // namespace
