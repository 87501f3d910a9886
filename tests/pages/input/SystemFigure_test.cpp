// Figure 111 of the input graphics page and its system sketch, checked on
// the printed sheet: the entered pressures of given loads with their axis
// ranges, the depth axis of the other methods, water levels, supports,
// subdivisions and load arrows.

#include "InputPageTest.h"

#include "PrintedSheet.h"
#include "QStringPrinter.h"

namespace {

class SystemFigureTest : public InputPageTest {
protected:
    // Given loads: pressures of the left side between -40 and -5 kN/m², of
    // the right side between 5 and 25, water between -30 and 30.
    void givenLoads(const General& g = {.BVERF = 0, .Z = 0, .L = 10, .IT = 10})
    {
        general(g);
        earth(1, 0, -5, -8);
        earth(1, 4, -20, -18);
        earth(1, 10, -40, -35);
        earth(2, 2, 5, 6);
        earth(2, 10, 25, 20);
        water(0, 1, 0, 0);
        water(0, 1, 10, -30);
        water(0, 2, 2, 0);
        water(0, 2, 10, 30);
        layer(0, 1, 0, 1);
        layer(0, 1, 4, 2);
        layer(0, 1, 10, 2);
        layer(0, 2, 2, 2);
        layer(0, 2, 10, 2);
    }
    // Figure 111 drawn on the sheet once the update has made a value
    // unreadable, the error box answered with OK: one box, Bild 111's
    // overflow. Call it inside ASSERT_NO_FATAL_FAILURE.
    void drawnAfterAnOverflow(mdiESEITE1* page, RecordingSurface& paper, const QString& update)
    {
        db.connection()->execute(update);
        boxes.answer(vb::OK);
        page->drawFigureOn(paper, 111, 0, 8);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild 111"));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
    }
    // Where the figure's object drawn on the sheet maps a point of the world.
    static QPointF onSheet(mdiESEITE1* page, float x, float z)
    {
        float px = 0, py = 0;
        page->GRAFIK(111)->KOORDTRANS(x, z, px, py);
        return {px, py};
    }
    // One polyline: each segment drawn in its pen.
    static void expectPolyline(const RecordingSurface& paper, mdiESEITE1* page, int colour, int style,
                               const QList<QPointF>& points)
    {
        for (int i = 0; i + 1 < points.size(); ++i)
            EXPECT_TRUE(hasLine(paper, colour, style, printed111(page, points[i].x(), points[i].y()),
                                printed111(page, points[i + 1].x(), points[i + 1].y())))
                << "colour " << colour << " segment " << i << " from " << points[i].x() << "," << points[i].y();
    }
};

TEST_F(SystemFigureTest, GivenLoadsDrawFourLinesOnASymmetricPressureAxis)
{
    givenLoads();
    mdiESEITE1* page = load();
    // The defaults of the view and the ends taken from the data: x from -40
    // (smallest value just above a depth) to the largest magnitude 40
    // (the right side's largest value just below a depth is 20, the right
    // water pressure 30), z from 0 to 10.
    EXPECT_EQ(view(111, "OX"), 1);
    EXPECT_EQ(view(111, "OY"), -1);
    EXPECT_EQ(view(111, "RL"), 10);
    EXPECT_EQ(view(111, "RR"), 10);
    EXPECT_EQ(view(111, "RO"), 15);
    EXPECT_EQ(view(111, "RU"), 11);
    expectEnds111(-40, 40, 0, 10);
    EXPECT_GT(view(111, "MX"), 0);

    auto paper = print(page);
    // Earth pressure: per depth the value just above and just below, then
    // back to the wall at the last depth; left solid, right dotted.
    expectPolyline(*paper, page, 12, 0, {{-5, 0}, {-8, 0}, {-20, 4}, {-18, 4}, {-40, 10}, {-35, 10}, {0, 10}});
    expectPolyline(*paper, page, 12, 2, {{5, 2}, {6, 2}, {25, 10}, {20, 10}, {0, 10}});
    expectPolyline(*paper, page, 9, 0, {{0, 0}, {-30, 10}, {0, 10}});
    expectPolyline(*paper, page, 9, 2, {{0, 2}, {30, 10}, {0, 10}});

    const QStringList texts = textsOf(*paper, printedArea(page, 111));
    EXPECT_TRUE(texts.contains(QStringLiteral("Bemessungssituation")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-40")));
    EXPECT_TRUE(texts.contains(QStringLiteral("40")));
    EXPECT_TRUE(texts.contains(QStringLiteral("e, w  [kN/m")));
}

TEST_F(SystemFigureTest, ARedrawKeepsTheStoredEndsAndEveryLoadTakesThemAnew)
{
    givenLoads();
    mdiESEITE1* page = load();
    db.connection()->execute(QStringLiteral("UPDATE E6 SET EEGH = -75 WHERE K = 1 AND I1 = 2 AND OUEG = 0"));
    page->BILD(111);
    EXPECT_EQ(view(111, "XMIN"), -40) << "a redraw uses the stored view";
    host.loadPage(QStringLiteral("mdiESEITE1"));  // already loaded: nothing happens
    EXPECT_EQ(view(111, "XMIN"), -40);

    FakePageHost other;
    loadIn(other);
    EXPECT_EQ(view(111, "XMIN"), -80) << "-75 rounded down in the start values";
    EXPECT_EQ(view(111, "XMAX"), 80);
}

TEST_F(SystemFigureTest, ASideWithoutEarthPressureAddsNothing)
{
    general({.BVERF = 0, .Z = 0, .L = 12, .IT = 12});
    earth(2, 2, 5, 6);
    earth(2, 12, 18, 20);
    mdiESEITE1* page = load();
    // The right side alone: x from 5 up to 20, made symmetric.
    EXPECT_EQ(view(111, "XMIN"), -20);
    EXPECT_EQ(view(111, "XMAX"), 20);
    auto paper = print(page);
    expectPolyline(*paper, page, 12, 2, {{5, 2}, {6, 2}, {18, 12}, {20, 12}, {0, 12}});
    EXPECT_TRUE(linesOf(*paper, printedArea(page, 111), 12).size() > 0);
    for (const DrawOp& op : linesOf(*paper, printedArea(page, 111), 12))
        EXPECT_EQ(op.drawStyle, 2) << "no line of the left side";
}

TEST_F(SystemFigureTest, WithoutAnyEarthPressureTheAxesFrameTheWall)
{
    general({.BVERF = 0, .Z = 0, .L = 12, .IT = 12});
    mdiESEITE1* page = load();
    expectEnds111(-10, 10, 0, 12);
    auto paper = print(page);
    EXPECT_TRUE(linesOf(*paper, printedArea(page, 111), 12).isEmpty());
    // The wall still stands.
    EXPECT_TRUE(hasLine(*paper, 0, 0, printed111(page, 0, 0), printed111(page, 0, 12)));
}

TEST_F(SystemFigureTest, EachSideWithTwoOrMoreWaterOrdinatesDrawsItsWaterLine)
{
    const struct {
        const char* what;
        QList<QPair<double, double>> left, right;  // (z, w)
        bool leftLine, rightLine;
    } cases[] = {
        {"right side only", {}, {{2, 0}, {10, 30}}, false, true},
        {"left several, right one", {{0, 0}, {5, -20}, {10, -30}}, {{10, 0}}, true, false},
        {"left one, right several", {{10, 0}}, {{2, 0}, {10, 30}}, false, true},
        {"both", {{0, 0}, {10, -30}}, {{2, 0}, {10, 30}}, true, true},
    };
    for (const auto& c : cases) {
        TestDatabase local;
        currentDataSet(local);
        local.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 0}, {"Z", 0}, {"L", 10}, {"IT", 10}, {"STPA", 1}});
        for (int k = 1; k <= 2; ++k) {
            local.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", k}, {"I1", 0}, {"OUEG", 0}, {"Z", 0}, {"EEGH", 0}});
            local.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", k}, {"I1", 0}, {"OUEG", 1}, {"Z", 0}, {"EEGH", 0}});
            local.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", k}, {"I1", 1}, {"OUEG", 0}, {"Z", 10}, {"EEGH", k == 1 ? -40 : 40}});
            local.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", k}, {"I1", 1}, {"OUEG", 1}, {"Z", 10}, {"EEGH", k == 1 ? -40 : 40}});
            const auto& rows = k == 1 ? c.left : c.right;
            for (int i = 0; i < rows.size(); ++i)
                local.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", 0}, {"K", k}, {"I1", i}, {"Z", rows[i].first},
                                                    {"W", rows[i].second}});
        }
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        auto paper = print(page);
        const QList<DrawOp> water = linesOf(*paper, printedArea(page, 111), 9);
        const auto sloped = [&](int style) {
            return std::any_of(water.begin(), water.end(), [&](const DrawOp& op) {
                return op.drawStyle == style && std::abs(op.x1 - op.x2) > 0.1 && std::abs(op.y1 - op.y2) > 0.1;
            });
        };
        EXPECT_EQ(sloped(0), c.leftLine) << c.what;
        EXPECT_EQ(sloped(2), c.rightLine) << c.what;
    }
}

TEST_F(SystemFigureTest, WaterThatCannotBeReadToItsEndIsLeftOutAfterOk)
{
    // The second water pressure of the left side lies beyond the
    // single-precision range: the pressures break off after the first, and
    // no depth has been read yet. Answered with OK, the figure goes on with
    // the earth pressures and draws no water line of either side.
    givenLoads();
    mdiESEITE1* page = load();
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    ASSERT_NO_FATAL_FAILURE(
        drawnAfterAnOverflow(page, paper, QStringLiteral("UPDATE E7 SET W=1e39 WHERE K=1 AND I1=1")));
    const auto at = [&](float x, float z) { return onSheet(page, x, z); };
    EXPECT_TRUE(hasLine(paper, 12, 0, at(-8, 0), at(-20, 4)));
    EXPECT_TRUE(hasLine(paper, 12, 2, at(6, 2), at(25, 10)));
    EXPECT_FALSE(hasLine(paper, 9, 0, at(0, 0), at(-30, 10)));
    EXPECT_FALSE(hasLine(paper, 9, 0, at(-30, 10), at(0, 10)));
    EXPECT_FALSE(hasLine(paper, 9, 2, at(0, 2), at(30, 10)));
    EXPECT_FALSE(hasLine(paper, 9, 2, at(30, 10), at(0, 10)));
}

TEST_F(SystemFigureTest, AnEarthPressureNotReadToItsEndIsLeftOutAfterOk)
{
    // The second depth of the right side lies beyond the single-precision
    // range: the right side's pressures are read, its depths break off
    // after the first (2 m). Answered with OK, the figure draws no earth
    // pressure of the right side, where it drew the line of its first
    // depth and closed it to the wall there as though the side ended at
    // 2 m. The left side, read to its end before, and the water of both
    // sides are drawn as always.
    givenLoads();
    mdiESEITE1* page = load();
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    paper.setScaleMode(scalemode::Millimetre);
    ASSERT_NO_FATAL_FAILURE(
        drawnAfterAnOverflow(page, paper, QStringLiteral("UPDATE E6 SET Z=1e39 WHERE K=2 AND I1=1")));
    const auto at = [&](float x, float z) { return onSheet(page, x, z); };
    EXPECT_FALSE(hasLine(paper, 12, 2, at(5, 2), at(6, 2)));
    EXPECT_FALSE(hasLine(paper, 12, 2, at(6, 2), at(0, 2)));
    EXPECT_FALSE(hasLine(paper, 12, 2, at(6, 2), at(25, 10)));
    const QList<QPointF> left = {{-5, 0}, {-8, 0}, {-20, 4}, {-18, 4}, {-40, 10}, {-35, 10}, {0, 10}};
    for (int i = 0; i + 1 < left.size(); ++i)
        EXPECT_TRUE(hasLine(paper, 12, 0, at(left[i].x(), left[i].y()), at(left[i + 1].x(), left[i + 1].y()))) << i;
    EXPECT_TRUE(hasLine(paper, 9, 0, at(0, 0), at(-30, 10)));
    EXPECT_TRUE(hasLine(paper, 9, 2, at(0, 2), at(30, 10)));
    EXPECT_TRUE(paper.texts().contains(QStringLiteral("Bemessungssituation")));
}

TEST_F(SystemFigureTest, AFigureWhoseObjectCannotBeMadeIsLeftOutAfterOk)
{
    // The number of the current data set lies beyond the range a figure
    // reads it in: the figure's object cannot be made. Printed once before,
    // the figure drawn again is left out after its box; the object of the
    // print is used neither for the new sheet nor for the old one.
    givenLoads();
    mdiESEITE1* page = load();
    RecordingSurface earlier(297, 210, 600, Surface::Kind::Printer);
    page->drawFigureOn(earlier, 111, 0, 8);
    const qsizetype before = earlier.ops().size();
    ASSERT_GT(before, 0);
    db.connection()->execute(QStringLiteral("UPDATE E1 SET ID=5000000000"));
    // OK to every box the drawing shows; the answers no box took are
    // dropped with the boxes below.
    for (int i = 0; i < 20; ++i)
        boxes.answer(vb::OK);
    RecordingSurface again(297, 210, 600, Surface::Kind::Printer);
    page->drawFigureOn(again, 111, 0, 8);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Bild 111"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
    EXPECT_TRUE(again.ops(DrawOp::Type::Line).isEmpty());
    EXPECT_TRUE(again.ops(DrawOp::Type::Text).isEmpty());
    EXPECT_EQ(earlier.ops().size(), before);
    boxes.clear();

    // A page loaded in that state goes on past figure 111 to its other
    // figures, each of which says why it is missing where it is.
    for (int i = 0; i < 40; ++i)
        boxes.answer(vb::OK);
    FakePageHost other;
    mdiESEITE1* second = nullptr;
    EXPECT_NO_THROW(second = loadIn(other));
    QStringList figures;
    for (const MessageRequest& b : boxes.boxes())
        if (b.title.startsWith(QLatin1String("Bild")))
            figures << b.title;
    EXPECT_EQ(figures, (QStringList{QStringLiteral("Bild 111"), QStringLiteral("Bild 116")}));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GRAFIK(111), nullptr);
    EXPECT_NE(second->TABELLE(113), nullptr) << "the figures after 111 are drawn";
    boxes.clear();
}

TEST_F(SystemFigureTest, WaterLevelsAreReadPerSideAndNeverDrawnAtZeroWhenMissing)
{
    // Given loads, water only on the right from z = 3.
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    earth(1, 0, 0, 0);
    earth(1, 10, -20, -20);
    earth(2, 0, 0, 0);
    earth(2, 10, 20, 20);
    water(0, 2, 3, 0);
    water(0, 2, 10, 20);
    mdiESEITE1* page = load();
    EXPECT_FALSE(page->waterLevel(1).has_value());
    ASSERT_TRUE(page->waterLevel(2).has_value());
    EXPECT_EQ(*page->waterLevel(2), 3.0f);
    auto paper = print(page);
    const Area a = printedArea(page, 111);
    const QPointF wall3 = printed111(page, 0, 3), wall0 = printed111(page, 0, 0);
    const QPointF right3 = printed111(page, page->GRAFIK(111)->view().XMAX, 3);
    EXPECT_TRUE(hasLine(*paper, 9, 0, wall3, right3));
    for (const auto& line : horizontalAt(*paper, 9, wall0.y()))
        EXPECT_FALSE(a.contains(line.first, wall0.y())) << "no level at z = 0";
}

TEST_F(SystemFigureTest, DisplacementDependentLevelsFollowTheTimeStepRulePerSide)
{
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 10, .IZ = 3});
    shownStep(1);
    water(0, 1, 3, 0);
    water(0, 1, 10, -20);
    water(2, 1, 5, 0);
    water(2, 1, 10, -10);
    water(2, 2, 6, 0);  // the right side's rows start after the step shown
    water(2, 2, 10, 10);
    mdiESEITE1* page = load();
    EXPECT_EQ(page->waterLevel(1).value_or(-1), 3.0f);
    EXPECT_FALSE(page->waterLevel(2).has_value());

    shownStep(2);
    page->BILD(111);
    EXPECT_EQ(page->waterLevel(1).value_or(-1), 5.0f);
    EXPECT_EQ(page->waterLevel(2).value_or(-1), 6.0f);
}

TEST_F(SystemFigureTest, GivenDisplacementsTakeTheLevelOfEachSideAsGiven)
{
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
    waterLevel(1, Variant());
    waterLevel(2, 4.5);
    mdiESEITE1* page = load();
    EXPECT_FALSE(page->waterLevel(1).has_value());
    EXPECT_EQ(page->waterLevel(2).value_or(-1), 4.5f);
    auto paper = print(page);
    const QPointF wall = printed111(page, 0, 4.5f);
    const auto levels = horizontalAt(*paper, 9, wall.y());
    ASSERT_FALSE(levels.isEmpty());
    EXPECT_NEAR(levels.first().first, wall.x(), 0.02) << "from the wall to the right";
}

TEST_F(SystemFigureTest, DepthAxisOfTheOtherMethodsWithTheTimeStepCaption)
{
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 10, .IZ = 3});
    shownStep(3);
    layer(0, 1, 0, 1);
    layer(0, 1, 12, 1);  // a layer top below the foot widens the depth range
    mdiESEITE1* page = load();
    expectEnds111(-10, 10, 0, 12);
    auto paper = print(page);
    const Area a = printedArea(page, 111);
    bool caption = false, situation = false;
    for (const DrawOp& op : paper->ops(DrawOp::Type::Text)) {
        if (op.text == QStringLiteral("Zeitschritt 3")) {
            caption = true;
            EXPECT_NEAR(op.x1, a.left + 0.2, 1e-3);
            EXPECT_NEAR(op.y1, a.top + 2, 1e-3);
            EXPECT_TRUE(op.font.bold);
        }
        if (op.text == QStringLiteral("Bemessungssituation")) {
            situation = true;
            EXPECT_NEAR(op.x1, a.left + 10, 1e-3);
            EXPECT_NEAR(op.y1, a.top + 9, 1e-3);
        }
    }
    EXPECT_TRUE(caption);
    EXPECT_TRUE(situation);
    // No numbers on the x axis.
    EXPECT_FALSE(textsOf(*paper, a).contains(QStringLiteral("-10")));
}

TEST_F(SystemFigureTest, GivenDisplacementsWithoutWallLengthOnlySayWhy)
{
    general({.BVERF = 1, .Z = 0, .L = 0, .IT = 10});
    surcharge(0, 1, 10);
    boxes.answer(vb::OK);
    mdiESEITE1* page = load();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Wandlänge nicht angegeben"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
    EXPECT_EQ(page->LASTMASSSTAB(), 0.0f) << "the sketch never ran";
    EXPECT_EQ(view(114, "MSP"), 0);

    // Once on paper, once on the screen again.
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    auto paper = print(page);
    // The upper part of the figure's place (figure 114 reaches into its
    // lower edge on paper).
    Area a = printedArea(page, 111);
    a.height = 58;
    EXPECT_TRUE(textsOf(*paper, a).isEmpty()) << textsOf(*paper, a).join(QStringLiteral("|")).toStdString();
    for (const DrawOp& op : paper->ops(DrawOp::Type::Line))
        EXPECT_FALSE(a.contains(op.x1, op.y1) && a.contains(op.x2, op.y2)) << op.describe().toStdString();
    EXPECT_TRUE(textsOf(*paper, printedArea(page, 114)).contains(QStringLiteral("0.0 kN/m")));
}

TEST_F(SystemFigureTest, SupportsByMethod)
{
    // Displacement-dependent loads: each support as it stands at the step
    // shown.
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 10, .IZ = 2});
    shownStep(1);
    support(0, 0, 3, 3.5);
    support(1, 0, 0, 3.5);  // removed in step 1
    support(0, 1, 3, 5.5);
    support(2, 2, 3, 7.5);  // from step 2 on
    mdiESEITE1* page = load();
    auto paper = print(page);
    const auto arrows = [&](mdiESEITE1* p, const RecordingSurface& s, float z) {
        const QPointF wall = printed111(p, 0, z);
        return horizontalAt(s, 10, wall.y()).size();
    };
    EXPECT_EQ(arrows(page, *paper, 3.5f), 0);
    EXPECT_GT(arrows(page, *paper, 5.5f), 0);
    EXPECT_EQ(arrows(page, *paper, 7.5f), 0);

    // Given displacements draw none, whatever E3 holds.
    db.connection()->execute(QStringLiteral("UPDATE E2 SET BVERF = 1"));
    FakePageHost other;
    mdiESEITE1* second = loadIn(other);
    auto sheet = print(second);
    EXPECT_TRUE(linesOf(*sheet, printedArea(second, 111), 10).isEmpty());
}

TEST_F(SystemFigureTest, SubdivisionTicksBySectioningMode)
{
    const struct {
        const char* what;
        int BVERF, STPA, IT;
        int ticks;
    } cases[] = {
        {"equal sections: head, every tenth, foot", 1, 1, 10, 11},
        {"strips of the given loads: every entered ordinate", 0, 0, 10, 3 + 2 + 2 + 2},
        {"strips with displacement-dependent loads: none", 2, 0, 10, 0},
        {"strips with given displacements: none", 1, 0, 10, 0},
        {"other mode: none", 1, 3, 10, 0},
    };
    for (const auto& c : cases) {
        TestDatabase local;
        currentDataSet(local);
        // The wall from 1 m to 11 m in a depth range of 0 to 12 m, so that
        // no tick lies on the plot's edge.
        local.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", c.BVERF}, {"Z", 1}, {"L", 10}, {"IT", c.IT},
                                            {"STPA", c.STPA}, {"BO6", 1}});
        // Three earth-pressure depths left, two right; two water ordinates
        // on each side.
        const auto earthAt = [&](int k, int i, double z, double e) {
            for (int o : {0, 1})
                local.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", k}, {"I1", i}, {"OUEG", o}, {"Z", z}, {"EEGH", e}});
        };
        earthAt(1, 0, 1, 0);
        earthAt(1, 1, 4, -10);
        earthAt(1, 2, 11, -20);
        earthAt(2, 0, 2, 0);
        earthAt(2, 1, 11, 20);
        for (int k = 1; k <= 2; ++k) {
            local.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", 0}, {"K", k}, {"I1", 0}, {"Z", 2.0 * k + 1}, {"W", 0}});
            local.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", 0}, {"K", k}, {"I1", 1}, {"Z", 11.0}, {"W", 5}});
        }
        local.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", 0}, {"K", 1}, {"I1", 0}, {"BNR", 1}, {"Z", 12.0}});
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        auto paper = print(page);
        EXPECT_EQ(linesOf(*paper, printedArea(page, 111), 1).size(), c.ticks) << c.what;
    }
}

TEST_F(SystemFigureTest, LoadArrowsTellTheLengthTheScaleFigureStates)
{
    // Given displacements: the grounds lie below the wall head, so that the
    // arrows stand inside the plot; a layer top at 14 m makes the depth
    // range 15 m for a wall of 10 m.
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
    layer(0, 1, 3, 1);
    layer(0, 1, 14, 1);
    layer(0, 2, 2, 1);
    layer(0, 2, 14, 1);
    surcharge(0, 1, 10);
    surcharge(0, 2, 25);
    mdiESEITE1* page = load();
    EXPECT_EQ(view(111, "YMAX"), 15);
    // The larger load 25 gives 2.5 mm of arrow: 10 kN/m² per mm.
    EXPECT_EQ(page->LASTMASSSTAB(), 10.0f);
    auto paper = print(page);
    // The shafts end on their side's ground: 3 m on the left, 2 m on the
    // right.
    QList<double> left, right;
    const double groundLeft = printed111(page, 0, 3).y(), groundRight = printed111(page, 0, 2).y();
    for (const DrawOp& op : linesOf(*paper, printedArea(page, 111), 2)) {
        if (std::abs(op.x1 - op.x2) > 1e-4)
            continue;
        const double foot = std::max(op.y1, op.y2);
        if (std::abs(foot - groundLeft) < 0.02)
            left << std::abs(op.y2 - op.y1);
        else if (std::abs(foot - groundRight) < 0.02)
            right << std::abs(op.y2 - op.y1);
    }
    ASSERT_EQ(left.size(), 9);
    ASSERT_EQ(right.size(), 9);
    for (double l : left)
        EXPECT_NEAR(l, 1.0, 0.01) << "10 kN/m² at 10 kN/m² per mm";
    for (double r : right)
        EXPECT_NEAR(r, 2.5, 0.01);
    EXPECT_TRUE(textsOf(*paper, printedArea(page, 114)).contains(QStringLiteral("100.0 kN/m")));
}

TEST_F(SystemFigureTest, OneSoilPerSideShowsItsGroundItsSurchargeAndItsSupport)
{
    // Displacement-dependent loads, step 2 shown: one layer row per side,
    // the left ground at the wall head with a surcharge of 10 kN/m², the
    // right ground at 0 and from step 1 at 4 m (the excavation); a strut at
    // 1.5 m from step 1.
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 20, .IZ = 2});
    layer(0, 1, 0, 1);
    layer(0, 2, 0, 1);
    layer(1, 2, 4, 1);
    surcharge(0, 1, 10);
    support(1, 0, 3, 1.5);
    shownStep(2);
    mdiESEITE1* page = load();
    auto paper = print(page);
    const float xl = float(view(111, "XMIN")), xr = float(view(111, "XMAX"));
    EXPECT_TRUE(hasLine(*paper, 4, 0, printed111(page, xl, 0), printed111(page, 0, 0))) << "left ground";
    EXPECT_TRUE(hasLine(*paper, 4, 0, printed111(page, xr, 4), printed111(page, 0, 4))) << "right ground";
    EXPECT_TRUE(hasLine(*paper, 10, 0, printed111(page, xl / 5, 1.5f), printed111(page, 0, 1.5f))) << "strut";
    // Nine arrows of 2.5 mm (the larger surcharge) standing on the left
    // ground at the head, above the plot's top edge.
    const Area a = printedArea(page, 111);
    const double ground = printed111(page, 0, 0).y();
    int arrows = 0;
    for (const DrawOp& op : linesOf(*paper, a, 2)) {
        if (std::abs(op.x1 - op.x2) > 1e-4)
            continue;
        EXPECT_NEAR(std::max(op.y1, op.y2), ground, 0.02);
        EXPECT_NEAR(std::abs(op.y2 - op.y1), 2.5, 0.01);
        ++arrows;
    }
    EXPECT_EQ(arrows, 9);
    PrintedSheet sheet(*page, QStringLiteral("input_page_one_soil_per_side.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
}

TEST_F(SystemFigureTest, AWallWithoutLengthCarriesNoLoadArrows)
{
    general({.BVERF = 2, .Z = 0, .L = 0, .IT = 10, .IZ = 0});
    layer(0, 1, 3, 1);
    layer(0, 1, 8, 1);
    surcharge(0, 1, 10);
    mdiESEITE1* page = load();
    auto paper = print(page);
    const Area a = printedArea(page, 111);
    EXPECT_FALSE(linesOf(*paper, a, 4).isEmpty()) << "the layers are drawn";
    EXPECT_TRUE(linesOf(*paper, a, 2).isEmpty());
}

TEST_F(SystemFigureTest, SwitchedOffElementsLeaveTheWall)
{
    givenLoads({.BVERF = 0, .Z = 0, .L = 10, .IT = 10, .BO = {0, 0, 0, 0, 0, 0, 0}});
    support(5);
    surcharge(0, 1, 10);
    mdiESEITE1* page = load();
    auto paper = print(page);
    const Area a = printedArea(page, 111);
    for (int colour : {1, 2, 4, 10})
        EXPECT_TRUE(linesOf(*paper, a, colour).isEmpty()) << colour;
    EXPECT_FALSE(textsOf(*paper, a).contains(QStringLiteral("B. 1")));
    EXPECT_TRUE(hasLine(*paper, 0, 0, printed111(page, 0, 0), printed111(page, 0, 10)));

    // Layers and labels on: "B. n" for every row but the last of a side.
    db.connection()->execute(QStringLiteral("UPDATE E2 SET BO2 = 1, BO3 = 1"));
    page->BILD(111);
    auto again = print(page);
    QStringList labels;
    for (const QString& t : textsOf(*again, a))
        if (t.startsWith(QStringLiteral("B. ")))
            labels << t;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("B. 1"), QStringLiteral("B. 2"), QStringLiteral("B. 2")}));
}

}  // namespace
