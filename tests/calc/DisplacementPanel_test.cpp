// The displacement-dependent method on a panel of walls of the kinds it
// exists for (tests/calc/reference/wall_panel.json): cantilevers in sand and
// clay, walls on one strut and on two anchor levels, a strut removed after
// the base slab, water on one or both sides, surcharges, layered soil, a
// side without soil above the excavation, 20 to 400 sections, one to seven
// construction steps. Every step settles within a few passes, and the
// results agree with the independent solution of the same discrete
// equations that tests/calc/reference/wall_panel.py prints (the table in
// WallPanelReference.h): moments within 0.5 % of the step's largest moment,
// deflections within 1 % of its largest deflection, support forces within
// 0.5 %.

#include "ScriptedDialogs.h"
#include "WallDataSet.h"
#include "WallPanel.h"
#include "WallPanelReference.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

namespace {

const WallPanel& panel()
{
    static const WallPanel p(QStringLiteral(TRAVENNA_WALL_PANEL));
    return p;
}

// The walls whose law goes the wrong way somewhere, and the one message
// that names where. Both have a surcharge on the left that counts twice in
// the active limit (KAV = Ka), so that near the ground surface the active
// limit lies above the at-rest force; the top of the wall moves right,
// away from that soil.
//  - "surcharge counted twice": 15 kN/m2, phi 30, Ka 0.333, dz 0.25: the
//    active limit (0.333 s + 0.333 * 15) exceeds the at-rest force 0.5 s
//    (s = 15 + 18 z) for z < 0.833 m, sections 0 to 2 (mid-points 0.125,
//    0.375, 0.625);
//  - "surcharge on the retained side": 10 kN/m2, Ka 0.3, dz 0.5: 0.3 s + 3
//    > 0.5 s for s < 15, z < 0.278 m: section 0 only.
// Both move beyond their small active limit displacements (0.002 or 0.01
// times the depth), where the falling branch has ended: no "KMF > 0".
QString expectedMessage(const QString& wall)
{
    if (wall == QLatin1String("surcharge counted twice"))
        return QStringLiteral("Sgn(DEE) <> Sgn(DEX)\nJ = 1, K = 1, I = 0 - 2");
    if (wall == QLatin1String("surcharge on the retained side"))
        return QStringLiteral("Sgn(DEE) <> Sgn(DEX)\nJ = 1, K = 1, I = 0");
    return {};
}

class DisplacementPanel : public ScriptedTest, public ::testing::WithParamInterface<int> {};

TEST_P(DisplacementPanel, EveryStepSettlesAndAgreesWithTheIndependentSolution)
{
    const WallPanel::Wall& wall = panel().walls()[size_t(GetParam())];
    SCOPED_TRACE(qPrintable(wall.name));
    WallDataSet w;
    panel().writeInput(w.db.connection(), wall);
    const QString message = expectedMessage(wall.name);
    if (!message.isEmpty())
        boxes.answer(vb::OK);
    ASSERT_TRUE(w.run());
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
}

INSTANTIATE_TEST_SUITE_P(Walls, DisplacementPanel, ::testing::Range(0, int(panel().walls().size())),
                         [](const ::testing::TestParamInfo<int>& wall) {
                             QString name = panel().walls()[size_t(wall.param)].name;
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return QStringLiteral("%1_%2").arg(wall.param).arg(name).toStdString();
                         });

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
