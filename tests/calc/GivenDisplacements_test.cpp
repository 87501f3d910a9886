// The given-displacements method (E2.BVERF = 1) on a small data set.
//
// Expected node pressures, displacements and moments are printed by the
// independent script tests/calc/reference/given_displacements.py (double
// precision, written from the physics); the data set below is the one the
// script describes.

#include "CaseName.h"
#include "InputRefusal.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "WallDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Field {
    const char* name;
    double U, Z, DEAL, PAU;
    int t;  // time step checked
    std::vector<double> F, left, right, M;
};

// At-rest pressures of every node (step 0, and every node that does not move).
const std::vector<double> kAtRestLeft{5, 14, 23, 32, 47.92269, 58.89294, 69.86319};
const std::vector<double> kAtRestRight{0, 0, 2.309527, 13.27978, 24.25003, 32.91076, 39.26196};

const Field kFields[] = {
    {"parallel", 0.005, 0, 0, 0, 2,
     {5, 5, 5, 5, 5, 5, 5},
     {60, 80.14378, 93.19782, 107.934, 72.86985, 82.50364, 92.58293},
     {0, 0, 0, 3.45, 10.1, 15.35, 19.2},
     {0, 0, 0, 0, 0, 0}},
    {"rotation", 0, 3, -0.1, 0, 2,
     {-5.235993, -3.490662, -1.745331, 0, 1.745331, 3.490662, 5.235993},
     {6, 11.4, 20.93719, 32, 56.6309, 75.37634, 93.65527},
     {0, 0, 35, 13.27978, 11.90179, 15.35, 19.2},
     {0, 0, 0, 0, 0, 0}},
    {"parabola", 0, 0, 0, 0.004, 1,
     {0, 1.111111, 1.777778, 2, 1.777778, 1.111111, 0},
     {5, 46.86711, 65.74761, 80.64726, 56.79279, 64.13976, 69.86319},
     {0, 0, 0, 3.45, 11.67223, 26.40677, 39.26196},
     {0, 4.444444, 4.444444, 4.444444, 4.444444, 0}},
    {"parabola", 0, 0, 0, 0.004, 2,
     {0, 2.222222, 3.555556, 4, 3.555556, 2.222222, 0},
     {5, 59.81228, 82.76332, 100.2121, 65.66289, 69.38659, 69.86319},
     {0, 0, 0, 3.45, 10.1, 19.90279, 39.26196},
     {0, 8.888889, 8.888889, 8.888889, 8.888889, 0}},
};

// Head z = 0, wall length 6, 6 sections, 2 steps, EI = 10 MNm2. Left: soil 0
// from z = 0, soil 1 from z = 3.5, surcharge 10, dry. Right: soil 1 from
// z = 2, surcharge 4, water at z = 4.5.
void writeDataSet(WallDataSet& w, double U, double Z8, double DEAL, double PAU)
{
    WallDataSet::General g;
    g.BVERF = 1;
    g.Z = 0;
    g.L = 6;
    g.IT = 6;
    g.IZ = 2;
    g.E = 10;
    w.general(g);
    WallDataSet::Soil s0;
    s0.BA = 1.5;
    s0.CA = 2;
    s0.BP = 2;
    s0.CP = 0.5;
    s0.USAF = 0.002;
    s0.USPF = 0.02;
    w.soil(0, s0);
    WallDataSet::Soil s1{19, 11, 5, 25, 0.35, 0.35, -1.2, 2.5, 2.5, 3.0, 1, 1, 1, 1, 0.001, 0.01};
    w.soil(1, s1);
    w.layer(0, 1, 0, 0, 0.0);
    w.layer(0, 1, 1, 1, 3.5);
    w.layer(0, 2, 0, 1, 2.0);
    w.surcharge(0, 1, 10, 10);
    w.surcharge(0, 2, 4, 4);
    w.waterLevel(0, 2, 4.5);
    w.displacement(U, Z8, DEAL, PAU);
}

double tolerance(double expected) { return 2e-5 * std::max(1.0, std::fabs(expected)); }

class GivenDisplacements : public ScriptedTest, public ::testing::WithParamInterface<Field> {};

TEST_P(GivenDisplacements, NodePressuresDisplacementsAndMomentsMatchTheIndependentCalculation)
{
    const Field& f = GetParam();
    WallDataSet w;
    writeDataSet(w, f.U, f.Z, f.DEAL, f.PAU);
    ASSERT_TRUE(w.run());
    for (int j = 0; j <= 6; ++j) {
        const QString node = QStringLiteral("I1=%1").arg(j);
        const QString at = QStringLiteral("I0=%1 AND %2").arg(f.t).arg(node);
        EXPECT_NEAR(w.value("A8", "F", at), f.F[j], tolerance(f.F[j])) << f.name << " node " << j;
        EXPECT_NEAR(w.value("A2", "EHS", at + " AND K=1"), f.left[j], tolerance(f.left[j])) << f.name << " node " << j;
        EXPECT_NEAR(w.value("A2", "EHS", at + " AND K=2"), f.right[j], tolerance(f.right[j])) << f.name << " node " << j;
        EXPECT_FLOAT_EQ(w.value("A2", "ZPS", at + " AND K=2"), j);
        // step 0: nothing moves, every node in soil carries its at-rest pressure
        const QString rest = QStringLiteral("I0=0 AND ") + node;
        EXPECT_NEAR(w.value("A2", "EHS", rest + " AND K=1"), kAtRestLeft[j], tolerance(kAtRestLeft[j]));
        EXPECT_NEAR(w.value("A2", "EHS", rest + " AND K=2"), kAtRestRight[j], tolerance(kAtRestRight[j]));
        EXPECT_EQ(w.value("A8", "F", rest), 0.0);
    }
    for (int j = 0; j <= 5; ++j) {
        const QString at = QStringLiteral("I0=%1 AND I1=%2").arg(f.t).arg(j);
        EXPECT_NEAR(w.value("A7", "M", at), f.M[j], 1e-3) << f.name << " section " << j;
        EXPECT_FLOAT_EQ(w.value("A7", "ZP", at), j + 0.5);
    }
    // per step: 2 (IT + 1) pressure rows, IT + 1 displacement rows, IT moment rows
    for (int t = 0; t <= 2; ++t) {
        EXPECT_EQ(w.rows("A2", QStringLiteral("I0=%1").arg(t)), 14);
        EXPECT_EQ(w.rows("A8", QStringLiteral("I0=%1").arg(t)), 7);
        EXPECT_EQ(w.rows("A7", QStringLiteral("I0=%1").arg(t)), 6);
    }
    // nothing else is written
    for (const char* table : {"A3", "A4", "A5", "A6", "A9_1", "A9_2", "A10", "A11"})
        EXPECT_EQ(w.rows(table), 0) << table;
    EXPECT_TRUE(std::isnan(w.value("A1", "WL", "1=1")));
}

INSTANTIATE_TEST_SUITE_P(Fields, GivenDisplacements, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<Field>& field) {
                             return testName(field.param.name + std::string(" step ") + std::to_string(field.param.t));
                         });

class GivenDisplacementsRules : public ScriptedTest {};

// A movement of a micrometre mobilises almost nothing where the law has
// straight branches (soil 1: left below z = 3.5, right below z = 2): the
// pressure stays at its at-rest value, far from the active limit (the law
// starts at rest, not at zero). The right node at the ground surface has
// limit displacements 0 and reaches its active limit (0) at once.
TEST_F(GivenDisplacementsRules, TinyMovementKeepsTheAtRestPressure)
{
    WallDataSet w;
    writeDataSet(w, 0.000001, 0, 0, 0);
    ASSERT_TRUE(w.run());
    auto at = [](int j) { return QStringLiteral("I0=2 AND I1=%1").arg(j); };
    for (int j = 4; j <= 6; ++j) {
        const double left = w.value("A2", "EHS", at(j) + " AND K=1");
        EXPECT_GT(left, kAtRestLeft[j]) << j;  // pushed: a little more
        EXPECT_LT(left, kAtRestLeft[j] * 1.005) << j;
    }
    for (int j = 3; j <= 6; ++j) {
        const double right = w.value("A2", "EHS", at(j) + " AND K=2");
        EXPECT_LT(right, kAtRestRight[j]) << j;  // relieved: a little less
        EXPECT_GT(right, kAtRestRight[j] * 0.995) << j;
    }
    EXPECT_EQ(w.value("A2", "EHS", at(2) + " AND K=2"), 0.0);
}

TEST_F(GivenDisplacementsRules, ProgressRisesWithTheSteps)
{
    ProgressRecorder bar;
    WallDataSet w;
    writeDataSet(w, 0.005, 0, 0, 0);
    ASSERT_TRUE(w.run());
    // 0 after the set-up, 20 when the input is read, 20 + 80 t / IZ after
    // each step, 100 at the end
    EXPECT_EQ(bar.values, (QList<double>{0, 20, 20, 60, 100, 100}));
}

struct Refusal {
    const char* what;
    int IZ;
    double L;
    bool layers, soils;
    QString message;
};

class GivenDisplacementsChecks : public ScriptedTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GivenDisplacementsChecks, RefuseWithAPlainMessageAndWriteNothing)
{
    const Refusal& r = GetParam();
    WallDataSet w;
    WallDataSet::General g;
    g.BVERF = 1;
    g.IT = 4;
    g.IZ = r.IZ;
    g.L = r.L;
    w.general(g);
    if (r.soils)
        w.soil(0, WallDataSet::Soil{});
    if (r.layers) {
        w.layer(0, 1, 0, 0, 0);
        w.layer(0, 2, 0, 0, 0);
    } else {
        w.layer(0, 1, 0, 0, 0);  // the right side has none
    }
    w.displacement(0.01, 0, 0, 0);
    boxes.answer(vb::OK);
    EXPECT_FALSE(w.run()) << r.what;
    ASSERT_EQ(boxes.boxes().size(), 1) << r.what;
    EXPECT_EQ(text(0), r.message);
    EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
    EXPECT_EQ(w.rows("A2"), 0);
    EXPECT_EQ(w.rows("A7"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Input, GivenDisplacementsChecks,
    ::testing::Values(Refusal{"no time step", 0, 6, true, true, "Die Anzahl der Zeitschritte muß mindestens 1 sein!"},
                      // What no method can calculate is refused before the run, with the
                      // place in the input form where it is mended.
                      Refusal{"no wall length", 2, 0, true, true,
                              inputRefusal(QStringLiteral("Reiter „Allgemeine Daten“, Feld „Wandlänge [m]“: Die "
                                                          "Wandlänge ist 0 m; sie muss größer als 0 sein."))},
                      Refusal{"no layers on one side", 2, 6, false, true,
                              inputRefusal(QStringLiteral("Reiter „Schichtenaufbau“, rechte Seite: Es ist keine "
                                                          "Bodenschicht angegeben; das Verfahren „Vorgegebene "
                                                          "Verschiebungen“ braucht Boden auf beiden Seiten."))},
                      // Without any soil parameters the one finding is on their tab.
                      Refusal{"no soils", 2, 6, true, false,
                              inputRefusal(QStringLiteral("Reiter „Bodenkennwerte“: Es sind keine Bodenkennwerte "
                                                          "angegeben; das Verfahren „Vorgegebene Verschiebungen“ "
                                                          "braucht Boden auf beiden Seiten."))}),
    CaseName());

}  // namespace
