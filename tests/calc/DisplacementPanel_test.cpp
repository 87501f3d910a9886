// The displacement-dependent method on a panel of walls of the kinds it
// exists for (tests/calc/reference/wall_panel.json): cantilevers in sand and
// clay, walls on one strut and on two anchor levels, a strut removed after
// the base slab, a wall held at one level, struts set after the wall had
// moved, water on one or both sides, surcharges, layered soil, a side
// without soil above the excavation, 20 to 400 sections, one to seven
// construction steps. Every step settles within a few passes, and the
// results agree with the independent solution of the same discrete
// equations that tests/calc/reference/wall_panel.py prints (the table in
// WallPanelReference.h): moments within 0.5 % of the step's largest moment,
// deflections within 1 % of its largest deflection, support forces within
// 0.5 %.

#include "PanelWall.h"
#include "ScriptedDialogs.h"
#include "WallDataSet.h"
#include "WallPanelReference.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>
#include <set>

namespace {

class DisplacementPanel : public PanelWallTest {};

TEST_P(DisplacementPanel, EveryStepSettlesAndAgreesWithTheIndependentSolution)
{
    const WallPanel::Wall& wall = this->wall();
    SCOPED_TRACE(qPrintable(wall.name));
    WallDataSet w;
    ASSERT_TRUE(calculate(w));
    const QString message = expectedMessage(wall.name);
    if (!message.isEmpty()) {
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), message);
    }

    const double EPS = wall.data.value("E2").toObject().value("EPS").toDouble();
    int passes = 0;
    for (int t = 1; t <= wall.IZ; ++t) {
        const QString step = QStringLiteral("I0=%1").arg(t);
        const int p = int(w.value("A11", "ANIT", step)) + 1;
        EXPECT_LE(p, 30) << t;
        passes += p;
        EXPECT_LE(w.value("A11", "RAAE", step), EPS) << t;
        EXPECT_LE(w.value("A11", "RAPE", step), EPS) << t;
    }
    EXPECT_LT(double(passes) / wall.IZ, 10);

    int compared = 0;
    for (const PanelReference& ref : panelReference()) {
        if (ref.wall != GetParam())
            continue;
        const PanelDeviation d = panelDeviation(w.db.connection(), ref, wall.IT);
        EXPECT_LT(d.moment, 0.005) << "step " << ref.step;
        EXPECT_LT(d.deflection, 0.01) << "step " << ref.step;
        EXPECT_LT(d.support, 0.005) << "step " << ref.step;
        ++compared;
    }
    EXPECT_EQ(compared, wall.IZ);

    // A strut without stiffness for movements to the left (KK 0) is never
    // pulled: whatever the wall did before it was set, its force stays a
    // push to the left (positive) or nothing.
    for (const QJsonValue& row : wall.data.value("E3").toArray()) {
        const QJsonArray e3 = row.toArray();  // I0, I1, K, UPK, Z, U, P, KK, KKZ
        if (e3[3].toInt() != 3 || e3[7].toDouble() != 0)
            continue;
        for (int t = e3[0].toInt(); t <= wall.IZ; ++t)
            EXPECT_GE(w.value("A6", "SP", QStringLiteral("I0=%1 AND K=%2").arg(t).arg(e3[2].toInt())), -1e-3)
                << "support " << e3[2].toInt() << ", step " << t;
    }
}

// The wall held at 1.5 m ("nur u" from step 2 on): the support's rows hold
// the force that holds the wall there, step by step (A6.P) and in total
// (A6.SP, against the independent solution), and the bedding force of its
// section stays the soil's: the force of the side the section moved into
// (A9_1.PEM of side A9_2.IKM), 0 when it moved into neither.
TEST(DisplacementPanelHeld, TheSupportShowsItsForceAndTheSectionItsSoil)
{
    ScriptedMessageService boxes;
    const int n = 9;
    const WallPanel::Wall& wall = panel().walls()[n];
    ASSERT_EQ(wall.name, QStringLiteral("backfill held at one level"));
    WallDataSet w;
    panel().writeInput(w.db.connection(), wall);
    ASSERT_TRUE(w.run());
    double before = 0;
    int compared = 0;
    for (const PanelReference& ref : panelReference()) {
        if (ref.wall != n || ref.SP.empty())
            continue;
        const QString step = QStringLiteral("I0=%1 AND ").arg(ref.step);
        const double SP = ref.SP.front().second;
        EXPECT_GT(std::fabs(SP), 10.0) << ref.step;
        EXPECT_NEAR(w.value("A6", "P", step + "K=0"), SP - before, 5e-3 * std::fabs(SP)) << ref.step;
        EXPECT_NEAR(w.value("A6", "SP", step + "K=0"), SP, 5e-3 * std::fabs(SP)) << ref.step;
        before = SP;
        const int i = int(w.value("A6", "I2", step + "K=0"));
        const QString at = step + QStringLiteral("I1=%1").arg(i);
        const int side = int(w.value("A9_2", "IKM", at));
        const double soil = side == 0 ? 0.0 : w.value("A9_1", "PEM", at + QStringLiteral(" AND K=%1").arg(side));
        EXPECT_NEAR(w.value("A8", "S", at), soil, 1e-3) << ref.step;
        ++compared;
    }
    EXPECT_EQ(compared, 2);
}

INSTANTIATE_TEST_SUITE_P(Walls, DisplacementPanel, ::testing::Range(0, int(panel().walls().size())), panelWallName);

// The panel holds at least twelve walls, and the reference every step of
// each.
TEST(DisplacementPanelData, TwelveWallsOrMoreEachStepWithItsReference)
{
    EXPECT_GE(panel().walls().size(), 12u);
    std::set<std::pair<int, int>> steps;
    for (const PanelReference& ref : panelReference())
        steps.insert({ref.wall, ref.step});
    for (size_t n = 0; n < panel().walls().size(); ++n)
        for (int t = 1; t <= panel().walls()[n].IZ; ++t)
            EXPECT_TRUE(steps.count({int(n), t})) << n << " " << t;
}

}  // namespace
