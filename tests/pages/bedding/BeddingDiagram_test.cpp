// The bedding-force diagram (figure 23) with its system sketch and its
// legend (figure 24) on a recording sheet: the bars of the step shown, the
// symmetric x range, the view rows a new calculation writes, the axis modes,
// the elements of the sketch and their switches.

#include "BeddingFixture.h"

#include "Colors.h"
#include "PictureBox.h"
#include "PrintedSheet.h"

#include <QColor>
#include <functional>

namespace {

long qb(int index) { return colors::qbColor(index); }

class BeddingDiagramTest : public BeddingTest {
protected:
    // One section at 1 m in step 1 with its bedding force and load, and a
    // support force at its node when `A` is not 0.
    void bars(double S, double P, double A)
    {
        clearDataSet();
        general({.BVERF = 2, .IZ = 1, .E = 100});
        state(1, false);
        pressureView(0, 6);
        row("A3", {{"ID", 1}, {"I0", 1}, {"K", 1}, {"I1", 0}, {"ZP", 1.0}, {"PEH", 0.0}, {"PW", 0.0}});
        row("A8", {{"ID", 1}, {"I0", 1}, {"I1", 0}, {"S", S}, {"R", P}});
        if (A != 0)
            force(1, 0, 0, 0, A, A);
    }
    // Lines that run down the page (the surface-load arrows), by colour.
    static QList<DrawOp> verticalLines(const RecordingSurface& s, long colour)
    {
        QList<DrawOp> found;
        for (const DrawOp& op : s.ops(DrawOp::Type::Line))
            if (op.color == colour && std::abs(op.x1 - op.x2) < 1e-6 && op.y1 != op.y2)
                found << op;
        return found;
    }
};

TEST_F(BeddingDiagramTest, BarsOfTheStepShownStandWhereTheyActFromTheWallAxis)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    const auto sheet = drawn(two, 23);
    clsGRAFIK& g = *two->grafik(23);
    // Bedding forces and loads at the section depths 1, 3, 5 m.
    const float z[3] = {1, 3, 5}, S[3] = {-12, 20.5f, 30}, P[3] = {5, 10, 15};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hasLine(*sheet, g, 0, z[i], S[i], z[i], qb(2))) << "S " << i;
        EXPECT_TRUE(hasLine(*sheet, g, 0, z[i], P[i], z[i], qb(12))) << "P " << i;
    }
    // Support forces at their supports' depths in the step shown, not at
    // their sections' middles: 12 at 1 m (support 0, its rows of step 0),
    // -40 at 2 m (support 1, removed in step 1); node 3 lies beyond the
    // sections of the step.
    EXPECT_TRUE(hasLine(*sheet, g, 0, 1, 12, 1, qb(9)));
    EXPECT_TRUE(hasLine(*sheet, g, 0, 2, -40, 2, qb(9)));
    EXPECT_FALSE(hasLine(*sheet, g, 0, 3, 12, 3, qb(9)));
    EXPECT_FALSE(hasLine(*sheet, g, 0, 5, -40, 5, qb(9)));
    for (const DrawOp& op : sheet->ops(DrawOp::Type::Line)) {
        float x = 0, y = 0;
        g.KOORDTRANS(50, 0, x, y);
        EXPECT_FALSE(op.color == qb(9) && std::abs(op.x2 - x) < 0.05 && std::abs(op.x1 - x) > 0.05)
            << "no bar of the support on node 3";
    }
    // The bars are 0.4 mm wide.
    for (const DrawOp& op : sheet->ops(DrawOp::Type::Line)) {
        if (op.color == qb(12)) {
            EXPECT_EQ(op.drawWidth, int(std::lround(0.4 / 25.4 * 600)));
        }
    }
    // The x range takes every bar, the support force of node 3 too (-40 ..
    // 50), symmetric about 0.
    EXPECT_EQ(view(23, "XMIN"), -view(23, "XMAX"));
    EXPECT_GE(view(23, "XMAX"), 50);
    const QStringList t = sheet->texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Bettungskräfte, Lasten und Auflagerkräfte")));
    EXPECT_TRUE(t.contains(QStringLiteral("S, P, A [kN/m]")));
}

TEST_F(BeddingDiagramTest, SupportsThatCannotBeReadToTheEndDrawNoSupportForceAfterOk)
{
    // The depth of support 0 lies beyond the single-precision range: its
    // force is read, its depth cannot be. The sketch, which reads the same depth, says so in a box of its
    // own. Answered with OK, the bedding forces and loads are drawn; no
    // support force is, neither the one without a depth nor those after it.
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    execute(QStringLiteral("UPDATE E3 SET Z=1e39 WHERE K=0"));
    endRows();
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    const auto sheet = drawn(two, 23);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(title(0), QStringLiteral("Bild 23"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
    EXPECT_EQ(title(1), QStringLiteral("Schichtenaufbau"));
    clsGRAFIK& g = *two->grafik(23);
    const float z[3] = {1, 3, 5}, S[3] = {-12, 20.5f, 30}, P[3] = {5, 10, 15};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hasLine(*sheet, g, 0, z[i], S[i], z[i], qb(2))) << "S " << i;
        EXPECT_TRUE(hasLine(*sheet, g, 0, z[i], P[i], z[i], qb(12))) << "P " << i;
    }
    const int barWidth = int(std::lround(0.4 / 25.4 * 600));
    for (const DrawOp& op : sheet->ops(DrawOp::Type::Line))
        EXPECT_FALSE(op.color == qb(9) && op.drawWidth == barWidth) << op.describe().toStdString();
    // The x range leaves them out too: the largest bar is the bedding force
    // of 30, not the support force of 50.
    EXPECT_EQ(view(23, "XMIN"), -view(23, "XMAX"));
    EXPECT_GE(view(23, "XMAX"), 30);
    EXPECT_LT(view(23, "XMAX"), 50);
}

TEST_F(BeddingDiagramTest, XRangeIsSymmetricAboutZeroAndCoversEveryBar)
{
    const struct {
        double S, P, A;
        double covered;  // the largest magnitude
    } cases[] = {
        {35, 10, 0, 35},  {-35, -10, 0, 35}, {5, -3, -60, 60}, {0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        bars(c.S, c.P, c.A);
        load();
        const double lo = view(23, "XMIN"), hi = view(23, "XMAX");
        EXPECT_EQ(lo, -hi) << c.S << " " << c.A;
        EXPECT_GE(hi, c.covered) << c.S << " " << c.A;
        EXPECT_LT(hi, 2 * c.covered) << c.S << " " << c.A;
    }
}

TEST_F(BeddingDiagramTest, SumsShowOnlyTheTitleAndTheNote)
{
    mdiSEITE2* two = loadWith(&sumsOfStepOne);
    const auto sheet = drawn(two, 23);
    EXPECT_EQ(sheet->texts().join(QLatin1Char('|')),
              QStringLiteral("Bettungskräfte, Lasten und Auflagerkräfte|(werden bei Summenwerten nicht angegeben)"));
    EXPECT_TRUE(sheet->ops(DrawOp::Type::Line).isEmpty());
    EXPECT_TRUE(drawn(two, 24)->ops().isEmpty()) << "the legend stays empty";
}

TEST_F(BeddingDiagramTest, NewResultsWriteTheDefaultViewRowsLaterDrawingsKeepThem)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    const struct {
        int figure;
        const char* column;
        double value;
    } defaults[] = {
        {23, "OX", 1}, {23, "OY", -1}, {23, "RL", 10}, {23, "RR", 10}, {23, "RO", 10}, {23, "RU", 11},
        {23, "MYMX", 0}, {23, "YMIN", -1}, {23, "YMAX", 6},  // the depth range of page 1's pressure diagram
        {24, "OX", 1}, {24, "OY", -1}, {24, "RL", 0}, {24, "RR", 0}, {24, "RO", 0}, {24, "RU", 0},
        {24, "MX", 1}, {24, "MY", 1}, {24, "MYMX", 1},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(view(d.figure, d.column), d.value) << d.figure << " " << d.column;
    // The legend's world is its box in millimetres (whole pixels of 15 twips).
    EXPECT_NEAR(view(24, "XMAX"), 25, 0.3);
    EXPECT_NEAR(view(24, "YMAX"), 62.5, 0.3);
    EXPECT_EQ(view(24, "XMIN"), 0);

    // A redraw, a print and a load without new results leave the rows.
    execute(QStringLiteral("UPDATE G0 SET RL=3 WHERE IDOBJEKT IN (23, 24)"));
    execute(QStringLiteral("UPDATE A1 SET BONEU=0"));
    endRows();
    two->BILD23();
    two->BILD24();
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    two->DRUCKEN(paper);
    two = load();
    EXPECT_EQ(view(23, "RL"), 3);
    EXPECT_EQ(view(24, "RL"), 3);
    // A row that never got its defaults takes them also without new results.
    execute(QStringLiteral("DELETE FROM G0 WHERE IDOBJEKT=24"));
    two = load();
    EXPECT_EQ(view(24, "MX"), 1);
    EXPECT_EQ(view(23, "RL"), 3);
}

TEST_F(BeddingDiagramTest, AutomaticScalingFollowsTheDataPresetsKeepTheStoredRange)
{
    // Presets: the range the axis dialog stored.
    clearDataSet();
    twoSteps(false);
    execute(QStringLiteral("UPDATE A1 SET BOA4=1"));
    row("G0", {{"ID", 1}, {"IDOBJEKT", 23}, {"XMIN", -200.0}, {"XMAX", 200.0}});
    load();
    EXPECT_EQ(view(23, "XMIN"), -200);
    EXPECT_EQ(view(23, "XMAX"), 200);
    // Automatic: the scales are computed anew at every drawing and the range
    // follows the bars.
    execute(QStringLiteral("UPDATE A1 SET BOA4=0"));
    mdiSEITE2* two = load();
    EXPECT_EQ(view(23, "XMAX"), 50);
    execute(QStringLiteral("UPDATE A8 SET S=-90 WHERE I0=1 AND I1=0"));
    endRows();
    two->BILD23();
    EXPECT_EQ(view(23, "XMIN"), -view(23, "XMAX"));
    EXPECT_GE(view(23, "XMAX"), 90);
}

TEST_F(BeddingDiagramTest, SketchDrawsTheSystemAsItStandsAtTheStepShown)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    const auto sheet = drawn(two, 23);
    clsGRAFIK& g = *two->grafik(23);
    // The plot's left end -50, its right end 50.
    EXPECT_TRUE(hasLine(*sheet, g, 0, 0, 0, 6, qb(0))) << "wall";
    // Ticks from 2 to -2 (XL / 25) at the head and the section borders, none
    // at the foot.
    for (float z : {0.0f, 2.0f, 4.0f})
        EXPECT_TRUE(hasLine(*sheet, g, -2, z, 2, z, qb(1))) << z;
    EXPECT_FALSE(hasLine(*sheet, g, -2, 6, 2, 6, qb(1)));
    // Supports from XL / 5 on the left: 0 since step 0, 2 added in step 1;
    // 1 removed in step 1.
    EXPECT_TRUE(hasLine(*sheet, g, -10, 1, 0, 1, qb(10)));
    EXPECT_TRUE(hasLine(*sheet, g, -10, 3, 0, 3, qb(10)));
    EXPECT_FALSE(hasLine(*sheet, g, -10, 2, 0, 2, qb(10)));
    // Groundwater on the left only (the right side has no water rows).
    EXPECT_TRUE(hasLine(*sheet, g, 0, 0.5f, -50, 0.5f, qb(9)));
    // Layers: the left side's rows of step 0, the right side's of step 1;
    // each side's last boundary has no soil label.
    EXPECT_TRUE(hasLine(*sheet, g, -50, 0, 0, 0, qb(4)));
    EXPECT_TRUE(hasLine(*sheet, g, -50, 2, 0, 2, qb(4)));
    EXPECT_TRUE(hasLine(*sheet, g, 50, 1, 0, 1, qb(4)));
    EXPECT_TRUE(hasLine(*sheet, g, 50, 3, 0, 3, qb(4)));
    EXPECT_EQ(sheet->texts().count(QStringLiteral("B. 1")), 2);
    EXPECT_FALSE(sheet->texts().contains(QStringLiteral("B. 3")));
    EXPECT_FALSE(sheet->texts().contains(QStringLiteral("B. 4")));
    // Surface loads in the view of the step's changes: the 5 kN/m² added on
    // the left in step 1, the larger load, so 2.5 mm times the depth range
    // over the wall length (7 / 6 m) on paper; eight arrows at x = -5 .. -40,
    // down onto the ground at 0 m. Nothing was added on the right.
    const QList<DrawOp> arrows = verticalLines(*sheet, qb(2));
    ASSERT_EQ(arrows.size(), 8);
    float x0 = 0, yGround = 0;
    g.KOORDTRANS(0, 0, x0, yGround);
    for (int k = 1; k <= 8; ++k) {
        float x = 0, y = 0;
        g.KOORDTRANS(-5.0f * k, 0, x, y);
        EXPECT_NEAR(arrows[k - 1].x1, x, 0.05) << k;
        EXPECT_NEAR(std::max(arrows[k - 1].y1, arrows[k - 1].y2), yGround, 0.05) << k;
        EXPECT_NEAR(std::abs(arrows[k - 1].y2 - arrows[k - 1].y1), 2.5 * 7 / 6, 0.01) << k;
    }
}

TEST_F(BeddingDiagramTest, SketchSwitchesAndTheXDirection)
{
    // Every switch off: the wall and the bars alone.
    clearDataSet();
    twoSteps(false);
    execute(QStringLiteral("UPDATE E2 SET BO0=0, BO1=0, BO2=0, BO3=0, BO4=0, BO5=0, BO6=0"));
    mdiSEITE2* two = load();
    auto sheet = drawn(two, 23);
    clsGRAFIK* g = two->grafik(23);
    EXPECT_TRUE(hasLine(*sheet, *g, 0, 0, 0, 6, qb(0)));
    for (int colour : {1, 4, 10})
        for (const DrawOp& op : sheet->ops(DrawOp::Type::Line))
            EXPECT_NE(op.color, qb(colour)) << colour;
    EXPECT_TRUE(verticalLines(*sheet, qb(2)).isEmpty());
    EXPECT_FALSE(hasLine(*sheet, *g, 0, 0.5f, -50, 0.5f, qb(9)));
    EXPECT_FALSE(sheet->texts().contains(QStringLiteral("B. 1")));

    // x growing to the left: the left side lies towards XMAX.
    execute(QStringLiteral("UPDATE E2 SET BO5=1, BO6=1"));
    execute(QStringLiteral("UPDATE G0 SET OX=-1 WHERE IDOBJEKT=23"));
    execute(QStringLiteral("UPDATE A1 SET BONEU=0"));
    two = load();
    sheet = drawn(two, 23);
    g = two->grafik(23);
    EXPECT_TRUE(hasLine(*sheet, *g, 10, 1, 0, 1, qb(10)));
    EXPECT_TRUE(hasLine(*sheet, *g, 2, 2, -2, 2, qb(1)));
}

TEST_F(BeddingDiagramTest, LegendNamesTheThreeSeriesInTheirColours)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    const auto sheet = drawn(two, 24);
    const PictureBox* box = two->picBILD(24);
    const double left = box->leftTwips() / 56.7, top = box->topTwips() / 56.7;
    const QList<DrawOp> lines = sheet->ops(DrawOp::Type::Line);
    ASSERT_EQ(lines.size(), 3);
    const struct {
        int colour;
        double y;
    } entries[] = {{2, 41}, {12, 46}, {9, 51}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].color, qb(entries[i].colour));
        EXPECT_NEAR(lines[i].x1, left + 1, 0.01);
        EXPECT_NEAR(lines[i].x2, left + 4, 0.01);
        EXPECT_NEAR(lines[i].y1, top + entries[i].y, 0.01);
        EXPECT_NEAR(lines[i].y2, top + entries[i].y, 0.01);
    }
    // The labels beside their samples, centred on them, in 7 points (in the
    // recording sheet's wide letters only "Lasten P" fits the 25 mm box).
    const QList<DrawOp> texts = sheet->ops(DrawOp::Type::Text);
    ASSERT_FALSE(texts.isEmpty());
    const DrawOp& label = texts.first();
    EXPECT_EQ(label.text, QStringLiteral("Lasten P"));
    EXPECT_EQ(label.font.size, 7);
    EXPECT_NEAR(label.x1, left + 5.5, 0.01);
    EXPECT_NEAR(label.y1 + 7 * RecordingSurface::LineHeightPerPoint / 2, top + 46, 0.01);
}

// The legend as the screen and the paper show it, in the real fonts: each
// label stands right of its line sample (no letter on the line), at the
// sample's height, and ends inside the 25 mm box.
TEST_F(BeddingDiagramTest, LegendLabelsStandBesideTheirSamplesOnScreenAndOnPaper)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    two->BILD24();
    PictureBox* box = two->picBILD(24);
    PrintedSheet printed(*two, QStringLiteral("result_page_2_legend.png"));
    ASSERT_TRUE(printed.printed && printed.saved);
    struct View {
        const char* name;
        QImage image;
        double pxPerMm, leftMm, topMm;
    };
    const View views[] = {
        {"screen", box->surface().image(), 96 / 25.4, 0, 0},
        // Printed 5 mm left of and 8 mm below the box's place.
        {"paper", printed.image(), PrintedSheet::Dpi / 25.4, box->leftTwips() / 56.7 - 5, box->topTwips() / 56.7 + 8},
    };
    box->surface().image().save(outputPath(QStringLiteral("result_page_2_legend_screen.png")));
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        // Text ink: dark grey to black; the samples are coloured.
        auto dark = [&](double xMm, double yMm) {
            const QColor c(v.image.pixel(int((v.leftMm + xMm) * v.pxPerMm), int((v.topMm + yMm) * v.pxPerMm)));
            return c.saturation() < 60 && c.value() < 140;
        };
        auto inkOf = [&](double x0, double x1, double y0, double y1, const std::function<bool(double, double)>& is) {
            int n = 0;
            for (double y = y0; y <= y1; y += 0.5 / v.pxPerMm)
                for (double x = x0; x <= x1; x += 0.5 / v.pxPerMm)
                    n += is(x, y) ? 1 : 0;
            return n;
        };
        for (double y : {41.0, 46.0, 51.0}) {
            SCOPED_TRACE(y);
            // The sample: coloured ink along 1 .. 4 mm, no letter on it.
            const int coloured = inkOf(1.5, 3.5, y - 0.3, y + 0.3, [&](double x, double yy) {
                const QColor c(v.image.pixel(int((v.leftMm + x) * v.pxPerMm), int((v.topMm + yy) * v.pxPerMm)));
                return c.saturation() > 100;
            });
            EXPECT_GT(coloured, 0);
            EXPECT_EQ(inkOf(0, 5, y - 2, y + 2, dark), 0) << "a letter on the sample";
            // The label: above and below the sample's height, right of it.
            EXPECT_GT(inkOf(5.5, 24, y - 1.8, y, dark), 0);
            EXPECT_GT(inkOf(5.5, 24, y, y + 1.2, dark), 0);
            // Its end inside the box, before its right edge.
            EXPECT_EQ(inkOf(24.6, 24.9, y - 2, y + 2, dark), 0) << "the label reaches the box's edge";
        }
    }
}

}  // namespace
