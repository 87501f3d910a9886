// Figures 41 and 42 on a recording sheet: the axis ranges by mode, the
// curves, the arrows of the boundary conditions, the iteration path with its
// turn through zero displacement, the key, the view defaults, and the curves
// whose law cannot be formed.
//
// Expected ranges are worked out by hand from the fixture's table
// (MobilisationFixture.h): an automatic axis takes the first step of 1, 2
// or 5 times a power of ten (0.5, 1, 2, 5, 10, 20, ...) for which the
// multiples around the data take at most six intervals on the u axis and
// five on the E axis; preset ends keep their range, divided into the most
// intervals (up to the same counts) of such a step.

#include "MobilisationFixture.h"

#include "Mobilisation.h"
#include "MobilisationScales.h"
#include "clsGRAFIK.h"

namespace {

class MobilisationDiagramTest : public MobilisationTest {};

TEST_F(MobilisationDiagramTest, RangesFollowTheAxisModeAndTheChosenElementsAreDrawn)
{
    const struct {
        int figure;
        int BOA5;
        int BOA1, BOA2;
        float XMIN, XMAX, YMIN, YMAX;
        int xIntervals, yIntervals;
        const char* why;
    } cases[] = {
        // Left: limits u -5 .. 14, E 0 .. 320 + 60; iterations u -0.25 .. 16, E 0 .. 100.
        {41, 0, 1, 1, -5, 20, 0, 400, 5, 4, "limits and iterations: u -5 .. 16 in fives; E 380 in hundreds"},
        {41, 2, 1, 0, -5, 15, 0, 400, 4, 4, "limits only: u -5 .. 14 in fives"},
        {41, 3, 0, 1, -5, 20, 0, 100, 5, 5, "iterations only: u -0.25 .. 16 in fives; E 100 in twenties"},
        {41, 1, 1, 1, -10, 30, 0, 500, 4, 5, "presets of row 41, in tens and hundreds"},
        // Right: limits u -3.5 .. 11, E 0 .. 220 + 45; iterations u -2.5 .. 0, E 0 .. 320.
        {42, 0, 1, 1, -5, 15, 0, 400, 4, 4, "u -3.5 .. 11 in fives; E 320 in hundreds"},
        {42, 2, 0, 1, -5, 15, 0, 300, 4, 3, "limits only: E 265 in hundreds"},
        {42, 3, 1, 0, -2.5f, 0, 0, 400, 5, 4, "iterations only: u -2.5 .. 0 in halves"},
        {42, 1, 0, 0, -10, 30, 0, 500, 4, 5, "presets of row 42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        emptyTables({"A9_1", "A3", "A10", "A11", "E2", "E5"});
        standardResults({false, 0, c.BOA1, c.BOA2, c.BOA5});
        view(41, -10, 30, 0, 500);
        view(42, -10, 30, 0, 500);
        mdiSEITE4* page = load();
        ASSERT_NE(page, nullptr);
        auto paper = sheet();
        if (c.figure == 42)
            page->drawFigureOn(*paper, 41);  // 41 comes first on the page
        paper->clearLog();
        page->drawFigureOn(*paper, c.figure);
        clsGRAFIK& g = *page->grafik(c.figure);

        EXPECT_NEAR(viewValue(c.figure, "XMIN"), c.XMIN, 1e-4);
        EXPECT_NEAR(viewValue(c.figure, "XMAX"), c.XMAX, 1e-4);
        EXPECT_NEAR(viewValue(c.figure, "YMIN"), c.YMIN, 1e-4);
        EXPECT_NEAR(viewValue(c.figure, "YMAX"), c.YMAX, 1e-4);
        EXPECT_EQ(g.axisX().intervals, c.xIntervals);
        EXPECT_EQ(g.axisY().intervals, c.yIntervals);
        EXPECT_EQ(viewValue(c.figure, "MX"), g.view().MX) << "scales computed anew and stored";

        // Step 1 of the section: its passive curve starts at (0, E0); the
        // arrow of the boundary conditions rises at UR from the force of
        // step 0; the path leaves (UM, ER) towards the first iteration.
        const bool left = c.figure == 41;
        const float E0 = left ? 50 : 40, UPF = left ? 12 : 10, EPF = left ? 300 : 200;
        const float lambda1 = float(1.0 / (49.0 * 49.0));
        if (c.XMAX > 0) {  // else it leaves the plot at once
            EXPECT_TRUE(hasLine(*paper, g, 0, E0, lambda1 * UPF, E0 + lambda1 * (EPF - E0), 0)) << "passive curve";
        }
        const bool arrow = left ? hasLine(*paper, g, 1.5f, 50, 1.5f, 80, 9) : hasLine(*paper, g, -1, 40, -1, 30, 9);
        EXPECT_EQ(arrow, c.BOA1 == 1) << "arrow of the boundary conditions";
        const bool path = left ? hasLine(*paper, g, 2, 80, 2.5f, 85, 12) : hasLine(*paper, g, -1.5f, 30, -2, 27, 12);
        EXPECT_EQ(path, c.BOA2 == 1) << "iteration path";
        // The key: a line from 75 % to 85 % of the width, at 15 % (arrows)
        // and 7.5 % (path) of the height.
        const float w = c.XMAX - c.XMIN, h = c.YMAX - c.YMIN;
        EXPECT_EQ(hasLine(*paper, g, c.XMIN + 0.75f * w, c.YMIN + 0.15f * h, c.XMIN + 0.85f * w,
                          c.YMIN + 0.15f * h, 9),
                  c.BOA1 == 1);
        EXPECT_EQ(hasLine(*paper, g, c.XMIN + 0.75f * w, c.YMIN + 0.075f * h, c.XMIN + 0.85f * w,
                          c.YMIN + 0.075f * h, 12),
                  c.BOA2 == 1);
        // The line of zero displacement over the whole force range.
        EXPECT_TRUE(hasLine(*paper, g, 0, c.YMIN, 0, c.YMAX, 0));
        const QStringList t = paper->texts();
        EXPECT_TRUE(t.contains(left ? QStringLiteral("Mobilisierungsfunktionen, linke Seite")
                                    : QStringLiteral("Mobilisierungsfunktionen, rechte Seite")));

    }
}

TEST_F(MobilisationDiagramTest, ArrowsAndIterationPathOfEveryStep)
{
    standardResults({false, 0, 1, 1, 0});
    mdiSEITE4* page = load();
    auto paper = sheet();
    page->drawFigureOn(*paper, 41);
    clsGRAFIK& left = *page->grafik(41);
    // ER = force after the step before + change from the boundary conditions:
    // step 1: 50 + 30 = 80, step 2: 90 + 10 = 100.
    const struct {
        float x1, y1, x2, y2;
        int colour;
        const char* what;
    } leftLines[] = {
        {1.5f, 50, 1.5f, 80, 9, "step 1: rise at UR"},
        {1.5f, 80, 2, 80, 9, "step 1: to UM"},
        {2, 80, 2.5f, 85, 12, "step 1: first iteration from (UM, ER)"},
        {2.5f, 85, 16, 88, 12, "step 1: second iteration from the first"},
        {2.5f, 90, 2.5f, 100, 9, "step 2: rise at UR"},
        {2.5f, 100, 3, 100, 9, "step 2: to UM"},
        // UM 3, first DEUM -3: the path turns through zero displacement.
        {0, 100, 3, 100, 12, "step 2: back to zero displacement"},
        {0, 100, -3, 70, 12, "step 2: first iteration from zero"},
        {-3, 70, -0.25f, 68, 12, "step 2: second iteration from the first, at UM + DEUM"},
        // Linear law: the passive branch of step 2 ends at (UPF, EPF).
        {float(48.0 * 48 / (49.0 * 49)) * 14, 60 + float(48.0 * 48 / (49.0 * 49)) * 260, 14, 320, 0,
         "step 2: last piece of the passive curve"},
        {float(48.0 * 48 / (49.0 * 49)) * -5, 60 + float(48.0 * 48 / (49.0 * 49)) * -35, -5, 25, 0,
         "step 2: last piece of the active curve"},
    };
    for (const auto& l : leftLines)
        EXPECT_TRUE(hasLine(*paper, left, l.x1, l.y1, l.x2, l.y2, l.colour)) << l.what;
    EXPECT_FALSE(hasLine(*paper, left, 3, 100, -3, 70, 12)) << "no segment across zero displacement";

    paper->clearLog();
    page->drawFigureOn(*paper, 42);
    clsGRAFIK& right = *page->grafik(42);
    // Right side, no sign turned: ER step 1: 40 - 10 = 30, step 2: 28 - 6 = 22.
    const struct {
        float x1, y1, x2, y2;
        int colour;
        const char* what;
    } rightLines[] = {
        {-1, 40, -1, 30, 9, "step 1: fall at UR"},
        {-1, 30, -1.5f, 30, 9, "step 1: to UM"},
        {-1.5f, 30, -2, 27, 12, "step 1: first iteration"},
        {-2, 27, -2.5f, 26, 12, "step 1: second iteration"},
        // UM -2.5, first DEUM 1: back to zero, then out to DEUM.
        {-2.5f, 22, 0, 22, 12, "step 2: back to zero displacement"},
        {0, 22, 1, 320, 12, "step 2: first iteration from zero"},
        {1, 320, -2, 23, 12, "step 2: second iteration ends at UM + DEUM"},
    };
    for (const auto& l : rightLines)
        EXPECT_TRUE(hasLine(*paper, right, l.x1, l.y1, l.x2, l.y2, l.colour)) << l.what;
    // Soil 2: inner exponent 0.5 and outer 2 on the passive branch; the
    // points j = 7 and 8 of step 2 from tests/pages/mobilisation/reference/curves.py.
    EXPECT_TRUE(hasLine(*paper, right, 0.224490f, 45.018410f, 0.293211f, 45.031507f, 0));
}

TEST_F(MobilisationDiagramTest, FirstDrawingAfterNewResultsShowsStepZeroAndWritesTheViewDefaults)
{
    standardResults({true, 0, 1, 1, 0});
    mdiSEITE4* page = load();
    EXPECT_FALSE(page->BONEU());
    // Marks of section 0: step 0 only, both sides; section 1 untouched.
    for (int K = 1; K <= 2; ++K)
        for (int I0 = 0; I0 <= 2; ++I0)
            EXPECT_EQ(stored(QStringLiteral("A9_1"), QStringLiteral("BOAKT"),
                             QStringLiteral("K=%1 AND I1=0 AND I0=%2").arg(K).arg(I0))
                          .toBool(),
                      I0 == 0);
    EXPECT_TRUE(stored(QStringLiteral("A9_1"), QStringLiteral("BOAKT"), QStringLiteral("K=1 AND I1=1 AND I0=0")).toBool());
    for (int figure : {41, 42}) {
        SCOPED_TRACE(figure);
        EXPECT_EQ(viewValue(figure, "OX"), 1);
        EXPECT_EQ(viewValue(figure, "OY"), 1);
        EXPECT_EQ(viewValue(figure, "RL"), 10);
        EXPECT_EQ(viewValue(figure, "RR"), 3);
        EXPECT_EQ(viewValue(figure, "RO"), 8);
        EXPECT_EQ(viewValue(figure, "RU"), 10);
        EXPECT_EQ(viewValue(figure, "MYMX"), 0);
    }
    // Step 0 only: no arrows and no path although A1 asks for both.
    auto paper = sheet();
    page->drawFigureOn(*paper, 41);
    EXPECT_EQ(linesIn(*paper, 9), 1) << "the key's line only";
    EXPECT_FALSE(hasLine(*paper, *page->grafik(41), 2, 80, 2.5f, 85, 12));
    // Step 0: limits u -4 .. 12, E 0 .. 350, iteration point (0, 0): the
    // u axis in fives from -5 to 15 (in twos it would take 8 intervals),
    // E in hundreds up to 400.
    EXPECT_NEAR(viewValue(41, "XMIN"), -5, 1e-5);
    EXPECT_NEAR(viewValue(41, "XMAX"), 15, 1e-5);
    EXPECT_NEAR(viewValue(41, "YMAX"), 400, 1e-5);

    // A later drawing keeps row 42's margins as stored, even in mode 0;
    // figure 41 writes its own again.
    db.connection()->execute(QStringLiteral("UPDATE G0 SET RL=20 WHERE ID=1 AND IDOBJEKT IN (41, 42)"));
    page->BILD(42);
    page->BILD(41);
    EXPECT_EQ(viewValue(42, "RL"), 20);
    EXPECT_EQ(viewValue(41, "RL"), 10);
}

TEST_F(MobilisationDiagramTest, RangesWithoutShownStepsOrBeyondTheListsEnds)
{
    const struct {
        double UAF, UPF, E0, EPF;
        bool BOAKT;
        int BOA5;
        float XMIN, XMAX, YMAX;
        int xIntervals, xLabels, yIntervals;
        const char* why;
    } cases[] = {
        {-4, 12, -50, -300, false, 0, -0.1f, 0.1f, 10, 4, 4, 5, "nothing shown: -0.1 .. 0.1 and 0 .. 10"},
        {-4, 12, 5, -300, true, 2, -0.1f, 0.1f, 10, 4, 4, 5, "a left force at rest stored positive is not shown"},
        {-350, 12, -50, -300, true, 2, -400, 100, 400, 5, 5, 4, "u -350 .. 12 in hundreds, E 350 in hundreds"},
        {-2, 7, -50, -300, true, 2, -2, 8, 400, 5, 5, 4, "u -2 .. 7 in twos"},
        {-2, 7, -50, -5000, true, 2, -2, 8, 6000, 5, 5, 3, "E 5050 in two thousands"},
        {-2, 7, -50, -99000, true, 2, -2, 8, 100000, 5, 5, 5, "E 99050 in twenty thousands"},
    };
    // Every width of both axes has its counts.
    const SKALENLISTEN& lists = mobscales::diagrams();
    EXPECT_EQ(lists.ELXDIFF.size(), 62);
    EXPECT_EQ(lists.ELYDIFF.size(), 47);
    for (const QList<float>* counts : {&lists.ELXIT, &lists.ELXGIT, &lists.ELXZL})
        EXPECT_EQ(counts->size(), lists.ELXDIFF.size());
    for (const QList<float>* counts : {&lists.ELYIT, &lists.ELYGIT, &lists.ELYZL})
        EXPECT_EQ(counts->size(), lists.ELYDIFF.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        emptyTables({"A9_1", "A3", "E2", "E5"});
        general(0);
        choices({false, 0, 1, 1, c.BOA5});
        soil(1, 1, 1, 1, 1);
        step(1, 0, 0, {1, c.E0, -20, c.EPF, c.UAF, c.UPF, 0, 0, 0, -50, 0, -50, c.BOAKT});
        step(2, 0, 0, {1, 40, 15, 200, -3, 10, 0, 0, 0, 40, 0, 40, c.BOAKT});
        mdiSEITE4* page = load();
        auto paper = sheet();
        page->drawFigureOn(*paper, 41);
        const clsGRAFIK& g = *page->grafik(41);
        EXPECT_NEAR(viewValue(41, "XMIN"), c.XMIN, 1e-5);
        EXPECT_NEAR(viewValue(41, "XMAX"), c.XMAX, 1e-5);
        EXPECT_NEAR(viewValue(41, "YMIN"), 0, 1e-5);
        EXPECT_NEAR(viewValue(41, "YMAX"), c.YMAX, 1e-5);
        EXPECT_EQ(g.axisX().intervals, c.xIntervals);
        EXPECT_EQ(g.axisX().labelIntervals, c.xLabels);
        EXPECT_EQ(g.axisY().intervals, c.yIntervals);
        // Heading, zero line and the key stand also without curves.
        EXPECT_TRUE(paper->texts().contains(QStringLiteral("Mobilisierungsfunktionen, linke Seite")));
        EXPECT_EQ(linesIn(*paper, 9), 1);
    }
}

// The numbers under the ticks, as printed: on round values, with the
// decimals the step needs, and apart from each other. The u axis numbers
// stand upright, the E axis numbers are turned.
TEST_F(MobilisationDiagramTest, AxisNumbersStandOnRoundValuesWithTheDigitsTheStepNeeds)
{
    const struct {
        double UAF, UPF;
        int BOA5;
        const char* u;
        const char* E;
        const char* why;
    } cases[] = {
        // Left side, limits only: E at rest 50, passive 300 more: E 0 .. 350.
        {-55, 270, 2, "-100|0|100|200|300", "0|100|200|300|400",
         "u -55 .. 270: no longer -60 .. 280 in sevenths of 340 (-11.42857, 37.14286, ...)"},
        {-2.3, 17, 2, "-5|0|5|10|15|20", "0|100|200|300|400", "u -2.3 .. 17: fives, no longer -2.5, 1.5, 5.5, ..."},
        {-0.25, 0.6, 2, "-0.4|-0.2|0.0|0.2|0.4|0.6", "0|100|200|300|400", "u below one: one decimal"},
        // Presets: -60 .. 280 and 0 .. 350 have no round step; the
        // roundest ticks in two or more intervals.
        {-55, 270, 1, "-60|110|280", "0|70|140|210|280|350", "presets without a round step"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        emptyTables({"A9_1", "A3", "E2", "E5"});
        general(0);
        choices({false, 0, 0, 0, c.BOA5});
        soil(1, 1, 1, 1, 1);
        step(1, 0, 0, {1, -50, -20, -300, c.UAF, c.UPF, 0, 0, 0, -50, 0, -50, true});
        view(41, -60, 280, 0, 350);
        mdiSEITE4* page = load();
        auto paper = sheet();
        page->drawFigureOn(*paper, 41);
        QStringList u, E;
        QList<DrawOp> uNumbers;
        int Epx = 0;
        for (const DrawOp& op : paper->ops()) {
            bool number = false;
            op.text.toDouble(&number);
            if (!number)
                continue;
            if (op.type == DrawOp::Type::Text) {
                u << op.text;
                uNumbers << op;
            } else if (op.type == DrawOp::Type::DeviceText && (E.isEmpty() || std::abs(op.px - Epx) <= 1)) {
                // The axis numbers stand in one column; a curve's step
                // number elsewhere.
                Epx = op.px;
                E << op.text;
            }
        }
        EXPECT_EQ(u.join(QLatin1Char('|')), QString::fromLatin1(c.u));
        EXPECT_EQ(E.join(QLatin1Char('|')), QString::fromLatin1(c.E));
        // Each number ends before the next begins (the sheet's letters are
        // 1.6 mm wide in 8 points, wider than the printer's).
        for (int i = 1; i < uNumbers.size(); ++i) {
            const DrawOp& a = uNumbers[i - 1];
            EXPECT_LT(a.x1 + a.text.size() * RecordingSurface::CharWidthPerPoint * a.font.size, uNumbers[i].x1)
                << a.text.toStdString() << " runs into " << uNumbers[i].text.toStdString();
        }
    }
}

TEST_F(MobilisationDiagramTest, ACurveWhoseLawCannotBeFormedShowsOneBoxAndIsLeftOut)
{
    // Active branch with inner exponent -1 and outer 0.5: 1 - (1 - l)^-1 is
    // negative for every l in (0, 1), and its square root cannot be formed.
    general(0);
    choices({false, 0, 0, 0, 2});
    soil(1, -1, 0.5, 1, 1);
    step(1, 0, 0, {1, -50, -20, -300, -4, 12, 0, 0, 0, -50, 0, -50});
    step(2, 0, 0, {1, 40, 15, 200, -3, 10, 0, 0, 0, 40, 0, 40});
    boxes.answer(vb::OK);  // load, figure 41
    boxes.answer(vb::OK);  // load, figure 42
    boxes.answer(vb::OK);  // load, figure 44 (normalised active curve)
    boxes.answer(vb::OK);  // load, figure 45
    mdiSEITE4* page = load();
    ASSERT_EQ(boxes.boxes().size(), 4);
    EXPECT_EQ(title(0), QStringLiteral("Bild 41"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 5\nInvalid procedure call or argument"));
    EXPECT_EQ(title(1), QStringLiteral("Bild 42"));
    EXPECT_EQ(title(2), QStringLiteral("Bild 44"));
    EXPECT_EQ(title(3), QStringLiteral("Bild 45"));

    // On paper: one box; the passive curve and the key still come, and
    // no point of the active branch is drawn.
    boxes.clear();
    boxes.answer(vb::OK);
    auto paper = sheet();
    page->drawFigureOn(*paper, 41);
    ASSERT_EQ(boxes.boxes().size(), 1);
    clsGRAFIK& g = *page->grafik(41);
    EXPECT_TRUE(hasLine(*paper, g, float(48.0 * 48 / 2401) * 12, 50 + float(48.0 * 48 / 2401) * 250, 12, 300, 0));
    float x0 = 0, xm = 0, y = 0;
    g.KOORDTRANS(0, 0, x0, y);
    g.KOORDTRANS(-4.5f, 0, xm, y);  // the axis starts at -4.5 (limits -4 .. 12)
    for (const DrawOp& op : paper->ops(DrawOp::Type::Line)) {
        EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2));
        // Ticks of the u axis are upright; pieces of a curve are not.
        const bool insideActiveBranch = std::abs(op.x2 - op.x1) > 1e-6 && op.x1 > xm + 0.1 && op.x1 < x0 - 0.01 && op.x2 > xm + 0.1 && op.x2 < x0 - 0.01;
        EXPECT_FALSE(insideActiveBranch && op.color == colors::qbColor(0)) << op.describe().toStdString();
    }

    // Cancel ends the drawing: no passive curve.
    boxes.clear();
    boxes.answer(vb::Cancel);
    paper->clearLog();
    page->drawFigureOn(*paper, 41);
    EXPECT_FALSE(hasLine(*paper, *page->grafik(41), float(48.0 * 48 / 2401) * 12, 50 + float(48.0 * 48 / 2401) * 250,
                         12, 300, 0));
}

TEST_F(MobilisationDiagramTest, AFailedResetLeavesThePageEmptyAndALaterLoadWritesTheMissingViewDefaults)
{
    standardResults({true, 0, 0, 0, 0});
    db.connection()->execute(QStringLiteral(
        "CREATE TRIGGER nomarks BEFORE UPDATE OF BOAKT ON A9_1 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    boxes.answer(vb::OK);
    mdiSEITE4* page = load();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Datenfehler"));
    EXPECT_EQ(page->grafik(41), nullptr) << "nothing drawn";
    EXPECT_EQ(page->tabelle(46), nullptr);
    EXPECT_TRUE(page->BONEU());
    EXPECT_EQ(db.count(QStringLiteral("G0")), 0);

    // The stored results shown again: rows without defaults take them.
    db.connection()->execute(QStringLiteral("DROP TRIGGER nomarks"));
    db.connection()->execute(QStringLiteral("UPDATE A1 SET BONEU=0 WHERE ID=1"));
    page = load();
    for (int figure : {41, 42, 44, 45}) {
        SCOPED_TRACE(figure);
        EXPECT_EQ(viewValue(figure, "RL"), 10);
        EXPECT_EQ(viewValue(figure, "RU"), 10);
    }
    EXPECT_EQ(viewValue(44, "XMAX"), 1);
    EXPECT_EQ(viewValue(45, "YMAX"), 1);
    EXPECT_EQ(viewValue(44, "MYMX"), 1);
}

}  // namespace
