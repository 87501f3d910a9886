// The pieces of the wall-system sketch on a recording figure of 200 x 150 mm
// without margins, x from -20 to 20 (0.2 per mm) and z from 0 to 15 m
// (0.1 m per mm) growing downward: page x = (x + 20) / 0.2 with x to the
// right, (20 - x) / 0.2 with x to the left; page y = z / 0.1.

#include "ScriptedDialogs.h"
#include "SystemSketch.h"
#include "TestDatabase.h"

#include "Colors.h"
#include "G0ScaleStore.h"
#include "RecordingSurface.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <memory>

namespace {

class SystemSketchTest : public ScriptedTest {
protected:
    TestDatabase db;
    RecordingSurface surface{200, 150};
    std::unique_ptr<clsGRAFIK> g;
    // Made once the data set is current: a gateway takes its ID when made.
    std::unique_ptr<clsDATEN> g0, e3, e4;

    void SetUp() override
    {
        G0ScaleStore::installUnlessInstalled();
        surface.setScaleMode(scalemode::Millimetre);
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "S"}, {"AKT", true}});
        for (auto [object, name] : {std::pair{&g0, "G0"}, std::pair{&e3, "E3"}, std::pair{&e4, "E4"}}) {
            *object = std::make_unique<clsDATEN>();
            (*object)->ETABELLE(QString::fromLatin1(name));
        }
    }

    SystemSketch sketch(int16_t OX)
    {
        db.insert(QStringLiteral("G0"), {{"ID", 1}, {"IDOBJEKT", 11}, {"OX", OX}, {"OY", -1}, {"XMIN", -20}, {"XMAX", 20},
                                         {"YMIN", 0}, {"YMAX", 15}, {"MX", 0}, {"MY", 0}});
        g = std::make_unique<clsGRAFIK>();
        g->EIDOBJEKT(11);
        g->EOBJEKT(&surface);
        g->ELXMIN(std::nullopt);  // the stored ends as they stand
        g->ELYMIN(std::nullopt);
        g->EAXEX(0);
        g->EAXEY(0);
        g->SKALEN();
        surface.clearLog();
        return SystemSketch(*g, *g0, 11);
    }

    // The horizontal lines of a QBColor at a page height, as (left, right).
    QList<QPair<double, double>> horizontal(int qb, double y) const
    {
        QList<QPair<double, double>> found;
        for (const DrawOp& op : surface.ops(DrawOp::Type::Line))
            if (op.color == colors::qbColor(qb) && std::abs(op.y1 - y) < 1e-3 && std::abs(op.y2 - y) < 1e-3)
                found << qMakePair(std::min(op.x1, op.x2), std::max(op.x1, op.x2));
        return found;
    }
    QList<DrawOp> vertical(int qb) const
    {
        QList<DrawOp> found;
        for (const DrawOp& op : surface.ops(DrawOp::Type::Line))
            if (op.color == colors::qbColor(qb) && std::abs(op.x1 - op.x2) < 1e-3)
                found << op;
        return found;
    }
    void layer(int I0, int K, int I1, double z, int BNR)
    {
        db.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"BNR", BNR}, {"Z", z}});
    }
};

TEST_F(SystemSketchTest, LeftSideElementsStandTowardsThePlotsLeftEdgeWhicheverWayXRuns)
{
    for (int16_t OX : {int16_t(1), int16_t(-1)}) {
        db.connection()->execute(QStringLiteral("DELETE FROM G0"));
        surface.clearLog();
        SystemSketch s = sketch(OX);
        EXPECT_EQ(s.XL, OX == 1 ? -20.0f : 20.0f);
        EXPECT_EQ(s.XR, OX == 1 ? 20.0f : -20.0f);
        s.support(5);
        s.tick(2);
        s.waterLevel(1, 4);
        s.waterLevel(2, 8);
        // Support: from XL/5 (80 mm) to the wall (100 mm), 0.3 mm light green.
        const auto support = horizontal(10, 50);
        ASSERT_FALSE(support.isEmpty()) << OX;
        EXPECT_NEAR(support.first().first, 80, 1e-3);
        EXPECT_NEAR(support.first().second, 100, 1e-3);
        // Tick: XL/25 to -XL/25 about the wall, blue.
        ASSERT_EQ(horizontal(1, 20).size(), 1);
        EXPECT_NEAR(horizontal(1, 20).first().first, 96, 1e-3);
        EXPECT_NEAR(horizontal(1, 20).first().second, 104, 1e-3);
        // Water: the left level from the plot's left edge to the wall, the
        // right from the wall to the right edge, each with its triangle.
        EXPECT_TRUE(horizontal(9, 40).contains(qMakePair(0.0, 100.0))) << OX;
        EXPECT_TRUE(horizontal(9, 80).contains(qMakePair(100.0, 200.0))) << OX;
        EXPECT_GT(surface.ops(DrawOp::Type::Line).size(), 12);
    }
}

TEST_F(SystemSketchTest, SideLayersWithLabelsHatchingAndLoadArrows)
{
    SystemSketch s = sketch(1);
    const QList<SystemSketch::LayerRow> rows{{2, 1}, {6, 3}, {9, 12}};
    SystemSketch::Switches all;
    all.fill(true);
    // 10 kN/m², 2.5 mm per 10 kN/m² as the load scale 4 gives: 0.1 m / mm
    // * 2.5 mm / 10 kN/m² = 0.025 m per kN/m².
    s.layers(1, rows, all, {10, 0.025f, 0});
    // Boundary lines from the left edge to the wall at 20, 60 and 90 mm.
    for (double y : {20.0, 60.0, 90.0})
        EXPECT_TRUE(horizontal(4, y).contains(qMakePair(0.0, 100.0))) << y;
    // Labels of all rows but the last, 6 mm left of the wall, centred 2 mm
    // below the line (Arial 6 on the recording surface is 2.4 mm high).
    QStringList labels;
    for (const DrawOp& op : surface.ops(DrawOp::Type::Text)) {
        labels << op.text;
        EXPECT_NEAR(op.x1, 94, 1e-3) << op.text.toStdString();
        EXPECT_EQ(op.color, colors::qbColor(4));
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("B. 1"), QStringLiteral("B. 3")}));
    EXPECT_NEAR(surface.ops(DrawOp::Type::Text)[0].y1, 22 - 1.2, 1e-3);
    // Nine load arrows from the wall out to 8/10 of the way to the edge,
    // 2.5 mm long, heads on the ground surface.
    QList<double> shafts;
    for (const DrawOp& op : vertical(2))
        if (std::abs(std::abs(op.y2 - op.y1) - 2.5) < 1e-3) {
            shafts << op.x1;
            EXPECT_NEAR(std::max(op.y1, op.y2), 20, 1e-3);
        }
    ASSERT_EQ(shafts.size(), 9);
    EXPECT_NEAR(shafts.first(), 100, 1e-3);
    EXPECT_NEAR(shafts.last(), 100 - 8 * 10, 1e-3);

    // Switched off: nothing of them; arrows of the bedding page start at 1.
    surface.clearLog();
    SystemSketch::Switches none{};
    s.layers(2, rows, none, {10, 0.025f, 0});
    EXPECT_TRUE(surface.ops().isEmpty());
    SystemSketch::Switches loads{};
    loads[SystemSketch::Loads] = true;
    s.layers(2, rows, loads, {10, 0.025f, 1});
    EXPECT_EQ(vertical(2).size() % 8, 0);
    EXPECT_FALSE(vertical(2).isEmpty());
    for (const DrawOp& op : vertical(2))
        EXPECT_GT(op.x1, 100 + 1) << "right side, none on the wall" << op.describe().toStdString();
}

TEST_F(SystemSketchTest, RowsByTheTimeStepRule)
{
    layer(0, 1, 0, 0, 1);
    layer(0, 1, 1, 4, 2);
    layer(0, 1, 2, 8, 2);
    layer(2, 1, 0, 0, 1);
    layer(2, 1, 1, 6, 3);
    layer(0, 2, 0, 3, 1);  // the right side: ground surface only
    const auto zs = [](const QList<SystemSketch::LayerRow>& rows) {
        QList<float> z;
        for (const auto& r : rows)
            z << r.z;
        return z;
    };
    EXPECT_EQ(zs(SystemSketch::layerRows(*e4, 1, 1, true)), (QList<float>{0, 4, 8}));
    const QList<SystemSketch::LayerRow> step3 = SystemSketch::layerRows(*e4, 1, 3, true);
    EXPECT_EQ(zs(step3), (QList<float>{0, 6}));
    EXPECT_EQ(step3[0].BNR, 1);
    EXPECT_EQ(step3[1].BNR, 0) << "the last row's soil number is not read";
    // A side with its ground surface alone has that row; none before the
    // first step that has rows of the side.
    EXPECT_EQ(zs(SystemSketch::layerRows(*e4, 2, 3, true)), QList<float>{3});
    db.connection()->execute(QStringLiteral("DELETE FROM E4 WHERE K=2"));
    layer(2, 2, 0, 1, 1);
    EXPECT_TRUE(SystemSketch::layerRows(*e4, 2, 1, true).isEmpty());
    EXPECT_EQ(zs(SystemSketch::layerRows(*e4, 2, 2, true)), QList<float>{1});

    // Supports as they stand at the step shown.
    db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", 0}, {"I1", 0}, {"K", 0}, {"UPK", 3}, {"Z", 2.0}});
    db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", 1}, {"I1", 0}, {"K", 0}, {"UPK", 0}, {"Z", 2.0}});
    db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", 1}, {"I1", 1}, {"K", 1}, {"UPK", 2}, {"Z", 5.0}});
    db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", 3}, {"I1", 0}, {"K", 2}, {"UPK", 1}, {"Z", 7.0}});
    EXPECT_EQ(SystemSketch::supportLevels(*e3, true, 0), QList<float>{2});
    EXPECT_EQ(SystemSketch::supportLevels(*e3, true, 2), QList<float>{5});
    EXPECT_EQ(SystemSketch::supportLevels(*e3, true, 3), (QList<float>{5, 7}));

    EXPECT_EQ(SystemSketch::loadScale(10, 25), 10.0f);
    EXPECT_EQ(SystemSketch::loadScale(0, -3), 1.0f);
}

}  // namespace
