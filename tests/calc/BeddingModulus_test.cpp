// The bedding modulus the displacement-dependent method stores (A9_2.KM and
// A10.KM) is the soil's stiffness by its laws: on calculated walls no value
// exceeds the steepest slope the laws of its section can have
// (WallDataSet::steepestSlope, from the laws' closed form).

#include "PanelWall.h"
#include "ScriptedDialogs.h"
#include "WallDataSet.h"

#include "Recordset.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The stored moduli that exceed their section's bound, as "A9_2 step 3
// section 0: KM > bound" (A10 with the pass after the step), and the number
// of moduli checked.
struct Excess {
    QStringList rows;
    int checked = 0;
};

Excess beyondTheLaws(WallDataSet& w)
{
    Excess out;
    for (const QString& table : {QStringLiteral("A9_2"), QStringLiteral("A10")}) {
        const bool passes = table == QLatin1String("A10");
        const QString sql = QStringLiteral("SELECT I0, %1, I1, KM FROM %2 WHERE ID = 1 AND I0 >= 1 AND KM IS NOT NULL")
                                .arg(passes ? QStringLiteral("I3") : QStringLiteral("0"), table);
        struct Row {
            int I0, I3, I1;
            double KM;
        };
        std::vector<Row> rows;
        Recordset rs = Recordset::open(w.db.connection(), sql);
        while (!rs.eof()) {
            rows.push_back({rs.value(0).toInt32(), rs.value(1).toInt32(), rs.value(2).toInt32(), rs.value(3).toDouble()});
            rs.moveNext();
        }
        rs.close();
        for (const Row& r : rows) {
            const double largest = w.steepestSlope(r.I0, r.I1);
            ++out.checked;
            if (std::fabs(r.KM) <= largest * (1 + 1e-5))
                continue;
            QString where = QStringLiteral("%1 step %2").arg(table).arg(r.I0);
            if (passes)
                where += QStringLiteral(" pass %1").arg(r.I3);
            out.rows << where + QStringLiteral(" section %1: %2 > %3").arg(r.I1).arg(r.KM).arg(largest);
        }
    }
    return out;
}

class BeddingModulus : public ScriptedTest {};

// The excavation of two struts on section borders, the upper one removed in
// step 3: sections at the head come to rest inside the reversal of their
// laws when the strut goes.
TEST_F(BeddingModulus, NoStoredModulusExceedsTheSlopeOfTheLaws)
{
    WallDataSet w;
    w.strutExcavation(3);
    ASSERT_TRUE(w.run());
    const Excess e = beyondTheLaws(w);
    EXPECT_GT(e.checked, 3 * 20);
    EXPECT_TRUE(e.rows.isEmpty()) << qPrintable(e.rows.join(QLatin1Char('\n')));

    // Section 0 started step 3 on the passive branch of its left law (UM >
    // 0) and went back by less than the ramp's width: it rests inside the
    // jump where that law turns back, held by the left soil, and takes its
    // stiffness towards it, the straight passive branch (BP = CP = 1) from
    // the start: |EPF - E0| / UPF. No soil on the right.
    const QString left = QStringLiteral("I0=3 AND I1=0 AND K=1");
    ASSERT_GT(w.value("A9_1", "UM", left), 0);
    ASSERT_LT(std::fabs(w.value("A8", "DEF", QStringLiteral("I0=3 AND I1=0"))), 1e-6);  // mm
    ASSERT_EQ(w.value("A9_1", "E0", QStringLiteral("I0=3 AND I1=0 AND K=2")), 0);
    const double slope = std::fabs(w.value("A9_1", "EPF", left) - w.value("A9_1", "E0", left))
                         / (w.value("A9_1", "UPF", left) / 1000);
    EXPECT_NEAR(w.value("A9_2", "KM", QStringLiteral("I0=3 AND I1=0")), -slope, 1e-5 * slope);
}

// The panel's walls whose laws have exponents of at least 1 (with smaller
// ones the slope at rest is unbounded).
std::vector<int> wallsOfBoundedSlope()
{
    std::vector<int> walls;
    const QJsonObject soils = panel().soils();
    for (size_t n = 0; n < panel().walls().size(); ++n) {
        bool bounded = true;
        for (const QJsonValue& used : panel().walls()[n].data.value("E5").toArray()) {
            const QJsonObject soil = soils.value(used.toString()).toObject();
            for (const char* exponent : {"BA", "CA", "BP", "CP"})
                bounded = bounded && soil.value(QLatin1String(exponent)).toDouble() >= 1;
        }
        if (bounded)
            walls.push_back(int(n));
    }
    return walls;
}

class BeddingModulusOfThePanel : public PanelWallTest {};

TEST_P(BeddingModulusOfThePanel, NoStoredModulusExceedsTheSlopeOfTheLaws)
{
    const WallPanel::Wall& wall = this->wall();
    SCOPED_TRACE(qPrintable(wall.name));
    WallDataSet w;
    ASSERT_TRUE(calculate(w));
    const Excess e = beyondTheLaws(w);
    EXPECT_GT(e.checked, wall.IT);
    EXPECT_TRUE(e.rows.isEmpty()) << qPrintable(e.rows.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Walls, BeddingModulusOfThePanel, ::testing::ValuesIn(wallsOfBoundedSlope()), panelWallName);

}  // namespace
