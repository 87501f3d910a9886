// Pages 2 and 3 over what a real calculation wrote, one data set per
// method: the pages find the calculation's rows by its keys and time steps
// and show them without a box. The expected cells are the stored values
// read by SQL and formatted as the tables print them.

#include "BeddingFixture.h"
#include "GivenLoadsDataSet.h"
#include "WallDataSet.h"

#include "Colors.h"
#include "PrintedSheet.h"
#include "mdiSEITE1.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A stored value of data set 1 by SQL, formatted ("" when there is none).
QString storedText(TestDatabase& db, const char* column, const char* table, const QString& where, const char* format)
{
    const Variant v = db.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID=1 AND %3")
                                    .arg(QLatin1String(column), QLatin1String(table), where));
    return v.isEmpty() || v.isNull() ? QString() : numfmt::format(v, QString::fromLatin1(format));
}
int largest(TestDatabase& db, const char* column, const char* table, const QString& where = QStringLiteral("1=1"))
{
    return db.scalar(QStringLiteral("SELECT max([%1]) FROM [%2] WHERE ID=1 AND %3")
                         .arg(QLatin1String(column), QLatin1String(table), where))
        .toInt32();
}

// The pages registered on a host and loaded from page 2.
mdiSEITE2* loadPages(FakePageHost& host)
{
    host.registerPage(QStringLiteral("mdiSEITE2"), [] { return new mdiSEITE2; });
    host.registerPage(QStringLiteral("mdiSEITE3"), [] { return new mdiSEITE3; });
    host.registerPage(QStringLiteral("mdiSEITE4"), [] { return new RecordingPage(QStringLiteral("mdiSEITE4")); });
    return static_cast<mdiSEITE2*>(host.loadPage(QStringLiteral("mdiSEITE2")));
}
mdiSEITE3* pageThree(FakePageHost& host) { return static_cast<mdiSEITE3*>(host.page(QStringLiteral("mdiSEITE3"))); }

class CalculatedGivenLoads : public GivenLoadsTest {
protected:
    ShellCommandRecorder shell;
    FakePageHost host;
};

TEST_F(CalculatedGivenLoads, WallOnTwoSupportsShowsWhatTheCalculationWrote)
{
    dataSet();
    general({.L = 9, .STPA = 1, .IT = 18});
    earth(2, 0, 0, 0);
    earth(2, 9, 90, 90);
    earth(1, 0, 0, 0);
    earth(1, 4, 0, 0);
    earth(1, 9, -150, -150);
    support(2.0);
    support(5.0, 0.004);
    ASSERT_TRUE(run());
    mdiSEITE2* two = loadPages(host);
    mdiSEITE3* three = pageThree(host);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    const Rows supports = BeddingTest::shown(two, 22);
    ASSERT_EQ(supports.size(), 2);
    EXPECT_EQ(supports[1].join(QLatin1Char('|')),
              QStringLiteral("1|5.00|4.00|") + storedText(db, "P", "A6", QStringLiteral("I1=1"), "#0.00"));

    const int N = largest(db, "I1", "A2");
    const Rows pressures = BeddingTest::shown(three, 31);
    ASSERT_EQ(pressures.size(), 2 * (N + 1));
    const QString node = QStringLiteral("I1=%1 AND OUEG=1").arg(N / 2);
    EXPECT_EQ(pressures[N + 1][3], storedText(db, "EHS", "A2", QStringLiteral("K=1 AND ") + node, "0.00"));
    EXPECT_EQ(pressures[N + 1][4], storedText(db, "EHS", "A2", QStringLiteral("K=2 AND ") + node, "0.00"));

    const int nodes = largest(db, "I1", "A7");
    const Rows forces = BeddingTest::shown(three, 32);
    ASSERT_EQ(forces.size(), nodes + 1);
    const QString at = QStringLiteral("I1=%1").arg(nodes / 3);
    EXPECT_EQ(forces[nodes / 3][2], storedText(db, "PRH", "A5", at, "0.00"));
    EXPECT_EQ(forces[nodes / 3][4], storedText(db, "M", "A7", at, "0.00"));
    // Two supports: the bending line without P* and Q*.
    const Rows line = BeddingTest::shown(three, 33);
    ASSERT_EQ(line.size(), largest(db, "I1", "A8") + 1);
    EXPECT_EQ(line[2][2], QStringLiteral("-"));
    EXPECT_EQ(line[2][4], storedText(db, "F", "A8", QStringLiteral("I1=2"), "0.00E+0"));
    EXPECT_EQ(BeddingTest::shown(two, 25).size(), largest(db, "I1", "A3") + 1);
}

// An 8 m wall under 20 kN/m² on the right in 40 sections of 0.2 m, one
// support with the length given. Table 32 lists a row per node, its shear
// force the one below the node. Hand statics of
// tests/calc/reference/section_force_lines.py (given_loads()): just above
// the support -40 kN/m (the ten loads of 4 above it), just below it
// -40 - 4 + 108.47 = 64.47 at 2.1 m, a section's mid-point, where the
// section's load acts as well (its node and the support's lie at one depth:
// both rows show 64.47, never the 68.47 between the two forces),
// -40 + 107.56 = 67.56 at 2.05 m inside a section, and -40 + 106.67 = 66.67
// at 2 m on a border, between the mid-points 1.9 and 2.1 m.
TEST_F(CalculatedGivenLoads, TableThirtyTwoShowsTheShearBelowEachDepth)
{
    struct Case {
        double z;
        const char* depth;
        int rows;
        const char* below;
    };
    dataSet();
    for (const Case c :
         {Case{2.1, "2.10", 2, "64.47"}, Case{2.05, "2.05", 1, "67.56"}, Case{2.0, "2.00", 1, "66.67"}}) {
        SCOPED_TRACE(c.depth);
        clearRows();
        if (OutputPage* old = host.page(QStringLiteral("mdiSEITE2")))
            delete old;
        if (OutputPage* old = host.page(QStringLiteral("mdiSEITE3")))
            delete old;
        loadedWall(8, 40, 20, 20);
        support(c.z);
        ASSERT_TRUE(run());
        loadPages(host);
        const Rows forces = BeddingTest::shown(pageThree(host), 32);
        QList<int> at;
        for (int r = 0; r < forces.size(); ++r)
            if (forces[r][1] == QLatin1String(c.depth))
                at << r;
        ASSERT_EQ(at.size(), c.rows);
        EXPECT_EQ(forces[at.first() - 1][3], QStringLiteral("-40.00"));
        for (int r : at)
            EXPECT_EQ(forces[r][3], QLatin1String(c.below)) << r;
        PrintedSheet printed(*pageThree(host), QStringLiteral("result_page_3_support_at_%1.png").arg(c.depth));
        EXPECT_TRUE(printed.printed && printed.saved);
    }
}

// Without a bending stiffness the bending line lists EI·f in MNm³, as its
// caption says: the wall above on one support at 2.05 m with EI 0. Beam
// theory (section_force_lines.py, ei_f_one_support()) gives EI w = -144.83
// kNm³ = -0.145 MNm³ at the head, the first row.
TEST_F(CalculatedGivenLoads, WithoutAStiffnessTheBendingLineListsEIfInMNm3)
{
    dataSet();
    loadedWall(8, 40, 20, 20, 0);
    support(2.05);
    ASSERT_TRUE(run());
    loadPages(host);
    mdiSEITE3* three = pageThree(host);
    const Rows line = BeddingTest::shown(three, 33);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_EQ(line[0][1], QStringLiteral("0.00"));
    EXPECT_EQ(line[0][4], numfmt::format(Variant(-0.14483), QStringLiteral("0.00E+0")));
    PrintedSheet printed(*three, QStringLiteral("result_page_3_no_stiffness.png"));
    EXPECT_TRUE(printed.printed && printed.saved);
}

// The wall of page 1's first case on supports at 1 and 7 m, 80 sections:
// page 3 printed, for a person to look at.
TEST_F(CalculatedGivenLoads, PageThreeOfTwoSupportsOnBordersPrints)
{
    dataSet();
    loadedWall(8, 80, 20, 20);
    support(1);
    support(7);
    ASSERT_TRUE(run());
    loadPages(host);
    mdiSEITE3* three = pageThree(host);
    // The rows of the borders as stored; the moments those of the hand
    // statics of page 1's case: -10 at the supports, 80 at mid-span.
    const Rows forces = BeddingTest::shown(three, 32);
    ASSERT_EQ(forces.size(), 81);
    EXPECT_EQ(forces[10][1], QStringLiteral("1.00"));
    EXPECT_EQ(forces[10][3], storedText(db, "Q", "A7", QStringLiteral("I1=10"), "0.00"));
    EXPECT_EQ(forces[10][4], QStringLiteral("-10.00"));
    EXPECT_EQ(forces[40][4], QStringLiteral("80.00"));
    EXPECT_EQ(forces[70][4], QStringLiteral("-10.00"));
    PrintedSheet printed(*three, QStringLiteral("result_page_3_supports_on_borders.png"));
    EXPECT_TRUE(printed.printed && printed.saved);
}

class CalculatedWall : public ScriptedTest {
protected:
    ShellCommandRecorder shell;
    FakePageHost host;
};

TEST_F(CalculatedWall, GivenDisplacementsListEveryStep)
{
    WallDataSet w;
    w.general({.BVERF = 1, .L = 6, .IT = 6, .IZ = 2, .E = 10});
    w.soil(0, {});
    w.layer(0, 1, 0, 0, 0.0);
    w.layer(0, 2, 0, 0, 2.0);
    w.displacement(0.01, 6, 0, 0);
    ASSERT_TRUE(w.run());
    mdiSEITE2* two = loadPages(host);
    mdiSEITE3* three = pageThree(host);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(BeddingTest::shown(two, 21).isEmpty());
    const int N = largest(w.db, "I1", "A2"), T = largest(w.db, "I0", "A2");
    EXPECT_EQ(T, 2);
    const Rows pressures = BeddingTest::shown(three, 31);
    ASSERT_EQ(pressures.size(), (T + 1) * (N + 1));
    const QString last = QStringLiteral("I0=%1 AND I1=%2").arg(T).arg(N);
    EXPECT_EQ(pressures.last()[4], storedText(w.db, "EHS", "A2", QStringLiteral("K=2 AND ") + last, "0.00"));
    const Rows moments = BeddingTest::shown(three, 32);
    ASSERT_EQ(moments.size(), (T + 1) * (largest(w.db, "I1", "A7") + 1));
    EXPECT_EQ(moments.last()[3], storedText(w.db, "M", "A7", QStringLiteral("I0=2 AND I1=%1").arg(largest(w.db, "I1", "A7")), "0.000"));
    EXPECT_EQ(BeddingTest::shown(three, 33).size(), (T + 1) * (largest(w.db, "I1", "A8") + 1));
}

TEST_F(CalculatedWall, DisplacementDependentLoadsShowTheChosenStep)
{
    WallDataSet w;
    w.general({.L = 8, .IT = 16, .IZ = 1, .E = 50, .EPS = 1e-6, .NMAX = 200});
    w.soilOnBothSides({.USAF = 0.01, .USPF = 0.05});
    w.layer(1, 2, 0, 0, 3.0);
    w.support({0, 0, 0, 3, 1.0, 0, 0, -20000, -20000});
    ASSERT_TRUE(w.run());
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=1, BOA3=0"));
    // Every element of the sketch shown, as on a new data set of the form.
    w.db.connection()->execute(QStringLiteral("UPDATE E2 SET BO0=1, BO1=1, BO2=1, BO3=1, BO4=1, BO5=1, BO6=1"));
    mdiSEITE2* two = loadPages(host);
    mdiSEITE3* three = pageThree(host);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(host.loaded.last(), QStringLiteral("mdiSEITE4"));

    const int sections = largest(w.db, "I1", "A9_2", QStringLiteral("I0=1"));
    const Rows bedding = BeddingTest::shown(two, 21);
    ASSERT_EQ(bedding.size(), sections + 1);
    const QString s = QStringLiteral("I0=1 AND I1=%1").arg(sections / 2);
    EXPECT_EQ(bedding[sections / 2][2], storedText(w.db, "KM", "A9_2", s, "#0.00"));
    EXPECT_EQ(bedding[sections / 2][4], storedText(w.db, "S", "A8", s, "#0.00"));
    // The support with its change of force in step 1, found by its number.
    const Rows supports = BeddingTest::shown(two, 22);
    ASSERT_EQ(supports.size(), 1);
    EXPECT_EQ(supports[0][7], storedText(w.db, "P", "A6", QStringLiteral("I0=1 AND K=0"), "#0.00"));
    // Pressures: the force changes on sections of 0.5 m.
    const Rows pressures = BeddingTest::shown(three, 31);
    ASSERT_EQ(pressures.size(), largest(w.db, "I1", "A3", QStringLiteral("I0=1")) + 1);
    const double per = w.value("A9_1", "PER", QStringLiteral("I0=1 AND K=2 AND I1=4"));
    const double pem = w.value("A9_1", "PEM", QStringLiteral("I0=1 AND K=2 AND I1=4"));
    EXPECT_EQ(pressures[4][3], numfmt::format(float((float(per) + float(pem)) / 0.5f), QStringLiteral("0.00")));
    const Rows line = BeddingTest::shown(three, 33);
    EXPECT_EQ(line[3][2], storedText(w.db, "DEF", "A8", QStringLiteral("I0=1 AND I1=3"), "#0.0"));
    // The diagram's bedding-force bar of that section, at its depth.
    const auto sheet = BeddingTest::drawn(two, 23);
    const float z = float(w.value("A3", "ZP", QStringLiteral("K=1 AND ") + s));
    const float S = float(w.value("A8", "S", s));
    EXPECT_NE(S, 0.0f);
    EXPECT_TRUE(BeddingTest::hasLine(*sheet, *two->grafik(23), 0, z, S, z, colors::qbColor(2)));
    // The strut's force at its own depth, 1 m, a section border: not at the
    // middle 1.25 m of the section below it, where the calculation counts it.
    clsGRAFIK& g = *two->grafik(23);
    const float A = float(w.value("A6", "P", QStringLiteral("I0=1 AND K=0")));
    ASSERT_EQ(w.value("A6", "I2", QStringLiteral("I0=1 AND K=0")), 2);
    EXPECT_NE(A, 0.0f);
    EXPECT_TRUE(BeddingTest::hasLine(*sheet, g, 0, 1, A, 1, colors::qbColor(9)));
    EXPECT_FALSE(BeddingTest::hasLine(*sheet, g, 0, 1.25f, A, 1.25f, colors::qbColor(9)));
    // One soil per side: the left ground at the head, the right one at 3 m
    // from step 1, each with its line.
    const float XL = g.view().XMIN, XR = g.view().XMAX;
    EXPECT_TRUE(BeddingTest::hasLine(*sheet, g, XL, 0, 0, 0, colors::qbColor(4)));
    EXPECT_TRUE(BeddingTest::hasLine(*sheet, g, XR, 3, 0, 3, colors::qbColor(4)));
    // Both pages as printed, for a person to look at.
    PrintedSheet printed2(*two, QStringLiteral("result_page_2_calculated.png"));
    PrintedSheet printed3(*three, QStringLiteral("result_page_3_calculated.png"));
    EXPECT_TRUE(printed2.printed && printed2.saved && printed3.printed && printed3.saved);
}

// An anchor prestressed with 50 kN/m in step 2 of an excavation (9 m in 45
// sections of 0.2 m; dug to 2 m, the anchor at 1 m, dug to 3 m). The loads
// the calculation stores for a step (A4.PRH) are the step's own: at the
// anchor's node its prestress and its section's load change in step 2
// (A8.R), in step 3 only the section's load change there. In the changes
// of table 32 each step shows its own, as ΔQ and ΔM beside it are; step 3
// never shows the difference to step 2, which would take the prestress
// off a second time (about -50 kN/m that step 3 does not add).
TEST_F(CalculatedWall, TheChangesOfTableThirtyTwoShowEachStepsOwnLoad)
{
    WallDataSet w;
    w.general({.L = 9, .IT = 45, .IZ = 3, .E = 60, .EPS = 1e-5, .NMAX = 100});
    w.soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
    w.layer(1, 2, 0, 0, 2.0);
    w.support({.I0 = 2, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.0, .P = 50, .KK = -15000, .KKZ = -15000});
    w.layer(3, 2, 0, 0, 3.0);
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=3, BOA3=0"));
    loadPages(host);
    mdiSEITE3* three = pageThree(host);
    ASSERT_NE(three, nullptr);
    const int section = int(w.value("A6", "I2", QStringLiteral("I0=2 AND K=0")));
    ASSERT_EQ(section, 5);  // the border at 1 m belongs to the section below
    const QString node = QStringLiteral("I1=%1").arg(section + 1);
    auto PRH = [&](int t) { return float(w.value("A4", "PRH", QStringLiteral("I0=%1 AND ").arg(t) + node)); };
    // The anchor's node load in the row at its node's depth, the mid-point
    // 1.1 m of its section; the changes of the border below it in that
    // border's row.
    const QString depth = storedText(w.db, "ZP", "A4", QStringLiteral("I0=3 AND ") + node, "0.00");
    ASSERT_EQ(depth, QStringLiteral("1.10"));
    auto rowOf = [](const Rows& rows, int column, const QString& text) {
        for (const QStringList& r : rows)
            if (r.value(column) == text && (column != 1 || !r.value(2).isEmpty()))
                return r;
        return QStringList();
    };
    auto shown = [&](const Rows& rows) { return rowOf(rows, 1, depth).value(2); };

    const Rows step3 = BeddingTest::shown(three, 32);
    ASSERT_EQ(step3.size(), 2 * 45 + 1);
    EXPECT_EQ(shown(step3), numfmt::format(Variant(PRH(3)), QStringLiteral("0.00")));
    EXPECT_GT(std::fabs(PRH(2) - PRH(3)), 40.0);
    EXPECT_NE(shown(step3), numfmt::format(Variant(PRH(3) - PRH(2)), QStringLiteral("0.00")));
    EXPECT_EQ(rowOf(step3, 0, QString::number(section + 1)).value(3),
              storedText(w.db, "DEQ", "A7", QStringLiteral("I0=3 AND ") + node, "0.00"));
    PrintedSheet printed(*three, QStringLiteral("result_page_3_anchor_changes.png"));
    EXPECT_TRUE(printed.printed && printed.saved);

    // Step 2: the prestress and the section's own load change there.
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=2"));
    three->BILD31();
    three->BILD32();
    const float R2 = float(w.value("A8", "R", QStringLiteral("I0=2 AND I1=%1").arg(section)));
    EXPECT_EQ(shown(BeddingTest::shown(three, 32)), numfmt::format(Variant(50 + R2), QStringLiteral("0.00")));
    EXPECT_EQ(shown(BeddingTest::shown(three, 32)), numfmt::format(Variant(PRH(2)), QStringLiteral("0.00")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// In the step of a removal, page 3's load of the support's node holds the
// release (the support's force given back, equal and opposite to its total
// of the step before), and page 2 lists it where the support stood: its
// table "Stützelemente" shows the removed anchor as "nicht vorh." at its
// depth with the release as its load, and that with the section's own load
// on table "Bettung und Lasten" is page 3's load of the node. Before, page
// 2 listed the support no more in that step, and its load (0.29 kN/m on the
// demo wall "Baugrube") left out the -16.93 kN/m that page 3 showed in
// -16.64. An anchor inside the section from 0.5 to 0.6 m of a 6 m wall in
// 60 sections, prestressed in step 1 and removed in step 3. In the sums the
// removed anchor is nothing and not listed.
TEST_F(CalculatedWall, PageTwoListsTheReleaseOfARemovedSupportWherePageThreeHasIt)
{
    WallDataSet w;
    w.general({.L = 6, .IT = 60, .IZ = 3, .E = 100, .EPS = 1e-6, .NMAX = 100});
    w.soilOnBothSides({.KAV = 0, .KPV = 0});
    w.layer(1, 2, 0, 0, 1.0);
    w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 2, .Z = 0.55, .P = 5, .KK = -8000, .KKZ = -8000});
    w.layer(2, 2, 0, 0, 2.0);
    w.support({.I0 = 3, .I1 = 0, .K = 0, .UPK = 0, .Z = 0.55});
    w.layer(3, 2, 0, 0, 2.5);
    ASSERT_TRUE(w.run());
    ASSERT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(w.value("A6", "I2", "I0=3 AND K=0"), 5);
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=3, BOA3=0"));
    mdiSEITE2* two = loadPages(host);
    mdiSEITE3* three = pageThree(host);
    ASSERT_TRUE(two && three);
    auto number = [](const QString& text) { return vb::parseNumber(text); };
    const Rows supports = BeddingTest::shown(two, 22);
    ASSERT_EQ(supports.size(), 1);
    const double total = w.value("A6", "SP", "I0=2 AND K=0");
    ASSERT_GT(std::fabs(total), 1.0);
    EXPECT_EQ(supports[0].mid(0, 3), QStringList({"0", "0.55", "nicht vorh."}));
    EXPECT_NEAR(number(supports[0][4]), -total, 0.005);
    EXPECT_NEAR(number(supports[0][7]), -total, 0.005);
    const double own = number(BeddingTest::shown(two, 21).value(5).value(5));
    double node = qQNaN();
    for (const QStringList& r : BeddingTest::shown(three, 32))
        if (r[0].isEmpty() && r[1] == QLatin1String("0.55"))
            node = number(r[2]);
    EXPECT_NEAR(node, own - total, 0.015);
    PrintedSheet printed(*two, QStringLiteral("result_page_2_removal_changes.png"));
    EXPECT_TRUE(printed.printed && printed.saved);

    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET BOA3=1"));
    two->BILD21();  // reads the view chosen
    two->BILD22();
    EXPECT_EQ(BeddingTest::shown(two, 22), Rows({QStringList(8, QStringLiteral("-"))}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Table 32 of the displacement-dependent method as printed, row by row:
// the texts of the table between its title's left edge and its right edge,
// one line per row, each text in the column its left edge falls in (node 11,
// depth 10, load, shear force and moment 13 mm each); the title, the header
// lines and the line naming the rows printed are left out. `first` is the
// number of the first row printed (from 0): a table longer than its box
// prints the rows its scroll bar shows and says which.
Rows printedTableThirtyTwo(const RecordingSurface& paper, int& first)
{
    double left = -1;
    for (const DrawOp& op : paper.ops(DrawOp::Type::Text))
        if (op.text == QLatin1String("Q- und M-Verlauf"))
            left = op.x1;
    first = 0;
    if (left < 0)
        return {};
    const double widths[5] = {11, 10, 13, 13, 13};
    double headerBottom = -1;
    QMap<qint64, QStringList> lines;
    for (const DrawOp& op : paper.ops(DrawOp::Type::Text)) {
        if (op.x1 < left - 0.01 || op.x1 > left + 60)
            continue;
        if (op.text == QLatin1String("[kNm/m]"))
            headerBottom = op.y1;
        if (op.text.startsWith(QLatin1String("Zeilen "))) {
            first = op.text.section(QLatin1Char(' '), 1, 1).toInt() - 1;
            continue;
        }
        double edge = left;
        int column = 0;
        while (column < 4 && op.x1 >= edge + widths[column] - 0.01)
            edge += widths[column++];
        QStringList& line = lines[qRound64(op.y1 * 1000)];
        if (line.isEmpty())
            line = QStringList(5, QString());
        line[column] += op.text;
    }
    Rows rows;
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if (it.key() > qRound64(headerBottom * 1000))
            rows << it.value();
    return rows;
}

// Table 32 of page 3 as printed whole into printed (its rows sized): the
// windows of the scroll bar from its top to its end, stride apart (of
// 10,000), each printed and read, its rows put where their numbers say. A
// row that no window printed stays empty. False when a window was not
// printed or held no table.
bool printedTableThirtyTwoWhole(mdiSEITE3& three, int stride, Rows& printed)
{
    for (int v = 0; v <= 10000; v += stride) {
        three.vscBILD(32)->setValue(v);
        RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
        if (!three.DRUCKEN(paper))
            return false;
        int first = 0;
        const Rows window = printedTableThirtyTwo(paper, first);
        if (window.isEmpty())
            return false;
        for (qsizetype r = 0; r < window.size() && first + r < printed.size(); ++r)
            printed[first + r] = window[r];
    }
    return true;
}

// An excavation in front of a 12 m wall in 60 sections of 0.2 m (borders at
// multiples of 0.2 m, mid-points between), five steps: dug to 2.5 m; an
// anchor at 1.5 m, a section's mid-point, prestressed with 80 kN/m; dug to
// 4.5 m; an anchor at 4.05 m, inside the section 4.0 .. 4.2 m, prestressed
// with 60 kN/m; dug to 6.5 m. A head load of 5 kN/m given in step 0 (the
// wall takes it in step 1) and a foot load of 2 kN/m from step 3.
//
// The calculation stores each node's load with the node's level (A4.ZP: the
// head, the sections' mid-points, the foot; a support's given load is part
// of its section's node). Table 32 prints the shear force and moment of
// every border in its row as stored, and every node's load in the row of
// its node's depth, the head's and the foot's in the border rows at their
// depths, the others in rows of their own: read down the depth column, the
// rows are in the order of the wall. The expected loads are the stored
// rows read by SQL: in the changes the step's own A4.PRH, in the sums the
// total of A4.PRH over steps 1 to the step shown. On screen (the cells the
// table is given) and on paper (the texts printed, page by page of the
// scroll bar) alike.
TEST_F(CalculatedWall, TableThirtyTwoListsEveryLoadAtItsNodesDepth)
{
    const int IT = 60;
    WallDataSet w;
    w.general({.L = 12, .IT = IT, .IZ = 5, .E = 60, .EPS = 1e-5, .NMAX = 100});
    w.soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
    w.layer(1, 2, 0, 0, 2.5);
    w.support({.I0 = 2, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.5, .P = 80, .KK = -15000, .KKZ = -15000});
    w.layer(3, 2, 0, 0, 4.5);
    w.support({.I0 = 4, .I1 = 0, .K = 1, .UPK = 2, .Z = 4.05, .P = 60, .KK = -15000, .KKZ = -15000});
    w.layer(5, 2, 0, 0, 6.5);
    w.endLoads(0, 5, 0, 0, 0);
    w.endLoads(3, 5, 0, 2, 0);
    ASSERT_TRUE(w.run());
    ASSERT_TRUE(boxes.boxes().isEmpty());
    // The nodes as the calculation stored them: the anchors' at 1.5 m and
    // at the mid-point 4.1 m of the section that holds 4.05 m, the foot.
    ASSERT_EQ(w.rows(QStringLiteral("A4"), QStringLiteral("I0=5")), IT + 2);
    ASSERT_EQ(w.value("A6", "I2", QStringLiteral("I0=4 AND K=1")), 20);
    ASSERT_FLOAT_EQ(float(w.value("A4", "ZP", QStringLiteral("I0=4 AND I1=8"))), 1.5f);
    ASSERT_FLOAT_EQ(float(w.value("A4", "ZP", QStringLiteral("I0=4 AND I1=21"))), 4.1f);
    ASSERT_FLOAT_EQ(float(w.value("A4", "PRH", QStringLiteral("I0=3 AND I1=61"))), 2.0f);

    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=1, BOA3=0"));
    loadPages(host);
    mdiSEITE3* three = pageThree(host);
    ASSERT_NE(three, nullptr);
    const QString f = QStringLiteral("0.00");
    auto text = [&](double v) { return numfmt::format(Variant(v), f); };

    for (int t = 1; t <= 5; ++t) {
        for (const bool sums : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step " << t << (sums ? ", sums" : ", changes"));
            const QString at = QStringLiteral("I0=%1 AND I1=%2");
            // Every node's depth and load, from the head to the foot.
            QList<QPair<QString, QString>> loads;
            for (int k = 0; k <= IT + 1; ++k) {
                const double load =
                    sums ? w.db.scalar(QStringLiteral("SELECT total(PRH) FROM A4 WHERE ID=1 AND I1=%1 AND I0 BETWEEN 1 AND %2")
                                           .arg(k)
                                           .arg(t))
                               .toDouble()
                         : w.value("A4", "PRH", at.arg(t).arg(k));
                loads << qMakePair(storedText(w.db, "ZP", "A4", at.arg(t).arg(k), "0.00"), text(load));
            }
            // Every border's shear force and moment, as stored.
            Rows borders;
            for (int b = 0; b <= IT; ++b)
                borders << QStringList{QString::number(b), storedText(w.db, "ZP", "A7", at.arg(t).arg(b), "0.00"),
                                       storedText(w.db, sums ? "Q" : "DEQ", "A7", at.arg(t).arg(b), "0.00"),
                                       storedText(w.db, sums ? "M" : "DEM", "A7", at.arg(t).arg(b), "0.00")};

            auto check = [&](const Rows& rows, const char* where) {
                SCOPED_TRACE(where);
                ASSERT_EQ(rows.size(), 2 * IT + 1);
                QList<QPair<QString, QString>> loadsShown;
                Rows bordersShown;
                double above = -1e9;
                for (const QStringList& r : rows) {
                    ASSERT_EQ(r.size(), 5);
                    if (!r[2].isEmpty())
                        loadsShown << qMakePair(r[1], r[2]);
                    if (!r[0].isEmpty())
                        bordersShown << QStringList{r[0], r[1], r[3], r[4]};
                    else
                        EXPECT_TRUE(!r[2].isEmpty() && r[3].isEmpty() && r[4].isEmpty()) << r.join(QLatin1Char('|')).toStdString();
                    const double z = r[1].toDouble();
                    EXPECT_GT(z, above) << "depths grow down the table: " << r.join(QLatin1Char('|')).toStdString();
                    above = z;
                }
                EXPECT_EQ(loadsShown, loads);
                EXPECT_EQ(bordersShown, borders);
                // The head's load beside the head, the foot's beside the foot.
                EXPECT_EQ(rows.first().join(QLatin1Char('|')),
                          QStringList({QStringLiteral("0"), QStringLiteral("0.00"), loads.first().second, borders.first()[2],
                                       borders.first()[3]})
                              .join(QLatin1Char('|')));
                EXPECT_EQ(rows.last().join(QLatin1Char('|')),
                          QStringList({QString::number(IT), QStringLiteral("12.00"), loads.last().second,
                                       borders.last()[2], borders.last()[3]})
                              .join(QLatin1Char('|')));
            };

            w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1, BOA3=%2").arg(t).arg(sums ? 1 : 0));
            three->vscBILD(32)->setValue(0);
            three->BILD31();
            three->BILD32();
            const Rows screen = BeddingTest::shown(three, 32);
            check(screen, "on screen");
            // The anchors' loads in the rows of their nodes, never beside
            // the border below (1.60 or 4.20 m) as the rows of the borders
            // paired with the nodes of the same number would put them.
            for (const auto& [depth, node] : {std::pair{"1.50", 8}, std::pair{"4.10", 21}}) {
                const auto row = std::find_if(screen.begin(), screen.end(), [&](const QStringList& r) {
                    return r[0].isEmpty() && r[1] == QLatin1String(depth);
                });
                ASSERT_NE(row, screen.end()) << depth;
                EXPECT_EQ((*row)[2], loads[node].second) << depth;
            }

            // On paper: the windows of the scroll bar from its top to its
            // end, together every row once.
            Rows printed(2 * IT + 1);
            ASSERT_TRUE(printedTableThirtyTwoWhole(*three, 2000, printed));
            for (const QStringList& r : printed)
                ASSERT_FALSE(r.isEmpty()) << "a row never printed";
            check(printed, "on paper");
            EXPECT_EQ(printed, screen);
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Step 4 printed in both views for a person to look at, the window that
    // holds the second anchor.
    for (const bool sums : {true, false}) {
        w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=4, BOA3=%1").arg(sums ? 1 : 0));
        three->vscBILD(32)->setValue(0);
        three->BILD31();
        three->BILD32();
        three->vscBILD(32)->setValue(3000);
        PrintedSheet printed(*three, QStringLiteral("result_page_3_node_loads_%1.png")
                                         .arg(sums ? QLatin1String("sums") : QLatin1String("changes")));
        EXPECT_TRUE(printed.printed && printed.saved);
    }
}

// Table 32 of the displacement-dependent method read as an engineer checks
// a wall by hand: from the head down, the shear force at a border is minus
// the sum of every force above it, and all forces together balance. Above
// border b act the loads of the rows above it in the table (the head's in
// the row of border 0 included), and in each section above it its bedding
// force (A8.S) and its supports' forces (A6.P) beyond their given loads:
// a support's given load is part of its section's node load and of its own
// force alike, so it counts once. The given loads by the input rows: the
// step's own E3.P ("P und K"), in step 1 also that of step 0, which acts
// there; a support removed in a step gives back its force of the step
// before (A6.SP) in that step's changes, while the sums from its removal on
// hold nothing of it, neither its given loads and release nor its forces.
// The sums hold steps 1 to t, the changes step t, of every one of these.
//
// A 10 m wall in 20 sections of 0.5 m, ground on both sides at the head,
// dug on the right: a head load of 8 kN/m and an anchor at the mid-point
// 2.25 m prestressed with 30 kN/m given in step 0 (both act in step 1);
// dug to 2 m; an anchor on the border 4.0 m with 40 kN/m and dug to 4 m in
// step 2; the first anchor removed, a strut held at 6.0 m and a foot load
// of 3 kN/m in step 3; a spring inside the section at 3.1 m and dug to 5 m
// in step 4. The printed P and Q are rounded to hundredths: the check
// allows half a hundredth for every value it adds.
TEST_F(CalculatedWall, TableThirtyTwoBalancesTheForcesAboveEveryBorder)
{
    const int IT = 20, IZ = 4;
    WallDataSet w;
    w.general({.L = 10, .IT = IT, .IZ = IZ, .E = 60, .EPS = 1e-5, .NMAX = 200});
    w.soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
    w.endLoads(0, 8, 0, 0, 0);
    w.support({.I0 = 0, .I1 = 0, .K = 0, .UPK = 2, .Z = 2.25, .P = 30, .KK = -15000, .KKZ = -15000});
    w.layer(1, 2, 0, 0, 2.0);
    w.support({.I0 = 2, .I1 = 0, .K = 1, .UPK = 2, .Z = 4.0, .P = 40, .KK = -15000, .KKZ = -15000});
    w.layer(2, 2, 0, 0, 4.0);
    w.support({.I0 = 3, .I1 = 0, .K = 0, .UPK = 0, .Z = 2.25});
    w.support({.I0 = 3, .I1 = 1, .K = 2, .UPK = 4, .Z = 6.0});
    w.endLoads(3, 8, 0, 3, 0);
    w.support({.I0 = 4, .I1 = 0, .K = 3, .UPK = 3, .Z = 3.1, .KK = -20000, .KKZ = -20000});
    w.layer(4, 2, 0, 0, 5.0);
    ASSERT_TRUE(w.run());
    ASSERT_TRUE(boxes.boxes().isEmpty());
    // The supports where the wall holds them: section 4, 8 (below its
    // border), 12 and 6.
    const std::tuple<int, int, int> held[] = {{0, 1, 4}, {1, 2, 8}, {2, 3, 12}, {3, 4, 6}};
    for (const auto& [K, t, section] : held)
        ASSERT_EQ(w.value("A6", "I2", QStringLiteral("I0=%1 AND K=%2").arg(t).arg(K)), section) << K;

    auto given = [&](int t, int K) {
        const QString row = QStringLiteral("I0=%1 AND K=%2");
        double load = 0;
        const double kind = w.value("E3", "UPK", row.arg(t).arg(K));
        if (kind == 2 || kind == 5)
            load += w.value("E3", "P", row.arg(t).arg(K));
        if (kind == 0)
            load -= w.value("A6", "SP", row.arg(t - 1).arg(K));
        const double atRest = w.value("E3", "UPK", row.arg(0).arg(K));
        if (t == 1 && (atRest == 2 || atRest == 5))
            load += w.value("E3", "P", row.arg(0).arg(K));
        return load;
    };

    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=1, BOA3=0"));
    loadPages(host);
    mdiSEITE3* three = pageThree(host);
    ASSERT_NE(three, nullptr);
    for (int t = 1; t <= IZ; ++t) {
        for (const bool sums : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step " << t << (sums ? ", sums" : ", changes"));
            const int from = sums ? 1 : t;
            // Per section the bedding force and the supports' forces beyond
            // their given loads, of the steps the view holds.
            std::vector<double> section(IT, 0.0);
            for (int s = from; s <= t; ++s) {
                for (int i = 0; i < IT; ++i)
                    section[size_t(i)] += w.value("A8", "S", QStringLiteral("I0=%1 AND I1=%2").arg(s).arg(i));
                const Variant count = w.db.scalar(QStringLiteral("SELECT count(*) FROM A6 WHERE ID=1 AND I0=%1").arg(s));
                for (int r = 0; r < count.toInt32(); ++r) {
                    const QString row = QStringLiteral("I0=%1 AND I1=%2").arg(s).arg(r);
                    const int K = int(w.value("A6", "K", row)), i = int(w.value("A6", "I2", row));
                    // In the sums a support removed by step t is nothing up
                    // to its removal: its given loads and release cancel
                    // its forces, and the node loads leave them out.
                    const double removed = w.value("E3", "max(I0)", QStringLiteral("K=%1 AND UPK=0 AND I0<=%2").arg(K).arg(t));
                    if (sums && s <= removed)
                        continue;
                    section[size_t(i)] += w.value("A6", "P", row) - given(s, K);
                }
            }

            w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1, BOA3=%2").arg(t).arg(sums ? 1 : 0));
            three->BILD31();
            three->BILD32();
            const Rows rows = BeddingTest::shown(three, 32);
            ASSERT_EQ(rows.size(), 2 * IT + 1);
            auto number = [](const QString& text) { return text.isEmpty() ? 0.0 : vb::parseNumber(text); };
            double above = 0;
            int added = 0;
            for (const QStringList& r : rows) {
                const bool border = !r[0].isEmpty();
                const int b = border ? r[0].toInt() : -1;
                // The head's load acts above the shear force below the
                // head; every other load below the border beside it.
                if (b == 0) {
                    above += number(r[2]);
                    ++added;
                }
                if (border) {
                    EXPECT_NEAR(number(r[3]), -above, 0.005 * (added + 1))
                        << "border " << b << " at " << r[1].toStdString();
                }
                if (b != 0) {
                    above += number(r[2]);
                    ++added;
                }
                if (border && b < IT)
                    above += section[size_t(b)];
            }
            EXPECT_NEAR(above, 0.0, 0.005 * added) << "all forces together";
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Step 3 (the first anchor removed, the foot load given) printed for a
    // person to look at, in both views: the window from the head, which
    // holds both anchors, and the one at the foot.
    for (const bool sums : {true, false}) {
        w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=3, BOA3=%1").arg(sums ? 1 : 0));
        three->vscBILD(32)->setValue(0);
        three->BILD31();
        three->BILD32();
        for (const int v : {0, 10000}) {
            three->vscBILD(32)->setValue(v);
            PrintedSheet printed(*three, QStringLiteral("result_page_3_balance_%1_%2.png")
                                             .arg(sums ? QLatin1String("sums") : QLatin1String("changes"),
                                                  v == 0 ? QLatin1String("head") : QLatin1String("foot")));
            EXPECT_TRUE(printed.printed && printed.saved);
        }
    }
}

// Table 32 of page 3 checked by hand from its own printed numbers and page
// 2's, at every border of every step, in both views, on screen and on
// paper, on walls whose supports are removed: a strut ("nur K") set in
// step 2 and removed in step 4, an anchor ("P und K") prestressed in step 3
// and removed in step 5 (WallDataSet::removedSupports).
//
// The statics of a section between borders a and b, as the hand check of docs/engineers.md
// reads them: the shear force below a force is the one above it less the
// force, so
//     Q(b) = Q(a) - (loads listed between a and b + S + sum of (A - P)),
// with S the section's bedding force (page 2, table 21: in the sums the
// total of every step's S up to the one shown) and, for each support of the
// section, its force A beyond its given load P (page 2, table 22), which
// the node load holds already; and the moment grows by the shear's
// integral,
//     M(b) = M(a) + Q(a) (zb - za) - sum of F (zb - zF),
// with the section's soil force (the node load less its supports' given
// loads, plus S) at its mid-point and each support's whole force A at its
// own depth. A support on a border counts in the section below it. A
// support removed in a step gives its force back there: page 2 lists it no
// more, and its release, equal and opposite to the force page 2 gave it in
// the step before (sums), acts at its own depth within the node load of
// that step; in the sums from then on it is nothing, neither load nor
// force. At the head Q(0) is minus the head's load, at the foot the shear
// force less the foot's load is 0, as are both end moments.
//
// Each printed value is rounded to a hundredth: every check allows half a
// hundredth per value it takes (times its lever for a moment).
struct RemovalWall {
    const char* name = nullptr;
    int IT = 0;
    double strut = 0, anchor = 0, P = 0;
    // The sections the calculation stores the supports in.
    int strutSection = 0, anchorSection = 0;
    // The strut set again in step 5.
    bool strutAgain = false;
    // Instead of WallDataSet::removedSupports: the same ground, steps 0 ..
    // IZ, and these support rows (no sections asserted, no sheets written).
    std::vector<WallDataSet::Support> rows = {};
    int IZ = 5;
};
void PrintTo(const RemovalWall& w, std::ostream* os) { *os << w.name; }
class SupportsRemoved : public CalculatedWall, public ::testing::WithParamInterface<RemovalWall> {};

struct ListedSupport {
    double z, given, A;
};

// Whether a diagram has a horizontal line at depth z from x1 to x2 (either
// way round), each end within tol of its x in the diagram's units: a step
// of a curve between two printed values, rounded to tol.
bool hasStep(const RecordingSurface& sheet, clsGRAFIK& g, float z, float x1, float x2, float tol)
{
    float a = 0, y = 0, c = 0, y2 = 0, e = 0, y3 = 0;
    g.KOORDTRANS(x1, z, a, y);
    g.KOORDTRANS(x2, z, c, y2);
    g.KOORDTRANS(x1 + tol, z, e, y3);
    const double slack = std::fabs(e - a) + 1e-3;
    for (const DrawOp& op : sheet.ops(DrawOp::Type::Line)) {
        if (std::abs(op.y1 - y) > 0.05 || std::abs(op.y2 - y) > 0.05)
            continue;
        if ((std::abs(op.x1 - a) <= slack && std::abs(op.x2 - c) <= slack)
            || (std::abs(op.x1 - c) <= slack && std::abs(op.x2 - a) <= slack))
            return true;
    }
    return false;
}

TEST_P(SupportsRemoved, TableThirtyTwoBalancesWithPageTwoAtEveryBorder)
{
    const RemovalWall& p = GetParam();
    const int IZ = p.IZ;
    WallDataSet w;
    if (p.rows.empty()) {
        w.removedSupports(p.IT, p.strut, p.anchor, p.P, p.strutAgain);
    } else {
        w.removedSupports(p.IT, p.strut, p.anchor, p.P);
        w.db.connection()->execute(QStringLiteral("DELETE FROM E3"));
        w.db.connection()->execute(QStringLiteral("UPDATE E2 SET IZ=%1").arg(IZ));
        for (const WallDataSet::Support& s : p.rows)
            w.support(s);
    }
    ASSERT_TRUE(w.run());
    ASSERT_TRUE(boxes.boxes().isEmpty());
    if (p.rows.empty()) {
        ASSERT_EQ(w.value("A6", "I2", QStringLiteral("I0=2 AND K=0")), p.strutSection);
        ASSERT_EQ(w.rows(QStringLiteral("A6"), QStringLiteral("I0=5 AND K=0")), p.strutAgain ? 1 : 0);
        ASSERT_EQ(w.value("A6", "I2", QStringLiteral("I0=3 AND K=1")), p.anchorSection);
    }
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=1, BOA3=1"));
    w.db.connection()->execute(QStringLiteral("UPDATE E2 SET BO0=1, BO1=1, BO2=1, BO3=1, BO4=1, BO5=1, BO6=1"));
    // Page 1 loaded as the program loads it: it loads pages 2 to 4.
    host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });
    loadPages(host);
    auto* one = static_cast<mdiSEITE1*>(host.loadPage(QStringLiteral("mdiSEITE1")));
    auto* two = static_cast<mdiSEITE2*>(host.page(QStringLiteral("mdiSEITE2")));
    mdiSEITE3* three = pageThree(host);
    ASSERT_TRUE(one && two && three);
    auto number = [](const QString& text) { return text.isEmpty() || text == QLatin1String("-") ? 0.0 : vb::parseNumber(text); };
    auto show = [&](int t, bool sums) {
        w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1, BOA3=%2").arg(t).arg(sums ? 1 : 0));
        two->BILD21();
        two->BILD22();
        three->vscBILD(32)->setValue(0);
        three->BILD31();
        three->BILD32();
    };
    // Page 2: each step's bedding force per section, and the supports it
    // lists in a step and view (depth, given load, force).
    std::vector<std::vector<double>> S(IZ + 1, std::vector<double>(size_t(p.IT), 0.0));
    for (int t = 1; t <= IZ; ++t) {
        show(t, false);
        const Rows bedding = BeddingTest::shown(two, 21);
        ASSERT_EQ(bedding.size(), p.IT);
        for (int i = 0; i < p.IT; ++i)
            S[size_t(t)][size_t(i)] = number(bedding[i][4]);
    }
    auto listed = [&]() {
        std::vector<ListedSupport> out;
        for (const QStringList& r : BeddingTest::shown(two, 22))
            if (r[1] != QLatin1String("-"))
                out.push_back({number(r[1]), number(r[4]), number(r[7])});
        return out;
    };

    for (int t = 1; t <= IZ; ++t) {
        // What page 2 gave in the sums of the step before: a support it no
        // longer lists gives that force back in step t.
        show(t - 1, true);
        const std::vector<ListedSupport> before = t > 1 ? listed() : std::vector<ListedSupport>();
        for (const bool sums : {true, false}) {
            SCOPED_TRACE(testing::Message() << p.name << ", step " << t << (sums ? ", sums" : ", changes"));
            show(t, sums);
            std::vector<ListedSupport> supports = listed();
            std::vector<double> bedding(size_t(p.IT), 0.0);
            for (int s = sums ? 1 : t; s <= t; ++s)
                for (int i = 0; i < p.IT; ++i)
                    bedding[size_t(i)] += S[size_t(s)][size_t(i)];
            if (!sums) {
                // The release: a given load of the node, at the support's
                // own depth (A - P = 0, no force of its own).
                const std::vector<ListedSupport> now = supports;
                for (const ListedSupport& b : before) {
                    const bool gone = std::none_of(now.begin(), now.end(),
                                                   [&](const ListedSupport& n) { return std::fabs(n.z - b.z) < 1e-3; });
                    if (gone)
                        supports.push_back({b.z, -b.A, -b.A});
                }
            }

            auto check = [&](const Rows& rows, const char* where) {
                SCOPED_TRACE(where);
                ASSERT_EQ(rows.size(), 2 * p.IT + 1);
                ASSERT_EQ(rows.first()[0], QStringLiteral("0"));
                ASSERT_EQ(rows.last()[0], QString::number(p.IT));
                EXPECT_NEAR(number(rows.first()[3]), -number(rows.first()[2]), 0.01) << "head";
                EXPECT_NEAR(number(rows.first()[4]), 0.0, 0.005) << "head";
                EXPECT_NEAR(number(rows.last()[3]) - number(rows.last()[2]), 0.0, 0.01) << "foot";
                EXPECT_NEAR(number(rows.last()[4]), 0.0, 0.01) << "foot";
                int a = 0;  // the row of the border above
                for (int r = 1; r < rows.size(); ++r) {
                    if (rows[r][0].isEmpty())
                        continue;
                    const int section = rows[a][0].toInt();
                    ASSERT_EQ(rows[r][0].toInt(), section + 1);
                    const double za = number(rows[a][1]), zb = number(rows[r][1]);
                    const double Qa = number(rows[a][3]), Ma = number(rows[a][4]);
                    double force = bedding[size_t(section)], lever = 0, values = 3, moment = 0;
                    double atMiddle = bedding[size_t(section)];
                    for (int k = a + 1; k < r; ++k) {
                        force += number(rows[k][2]);
                        atMiddle += number(rows[k][2]);
                        ++values;
                        // Half a hundredth, the printed rounding (0.625 m prints
                        // as 0.63), and a hair for the binary fractions.
                        EXPECT_NEAR(number(rows[k][1]), (za + zb) / 2, 0.005 + 1e-9)
                            << "a node load off its mid-point";
                    }
                    for (const ListedSupport& s : supports) {
                        if (s.z < za - 1e-3 || s.z >= zb - 1e-3)
                            continue;
                        force += s.A - s.given;
                        atMiddle -= s.given;
                        moment += s.A * (zb - s.z);
                        lever += 2 * (zb - s.z);
                        values += 2;
                    }
                    moment += atMiddle * (zb - za) / 2;
                    const double Qb = number(rows[r][3]), Mb = number(rows[r][4]);
                    EXPECT_NEAR(Qb, Qa - force, 0.005 * values + 1e-5 * std::fabs(Qa))
                        << "border " << section + 1 << " at " << zb;
                    EXPECT_NEAR(Mb, Ma + Qa * (zb - za) - moment,
                                0.005 * (2 + (zb - za) * (values - 1) + lever) + 1e-5 * std::fabs(Ma))
                        << "border " << section + 1 << " at " << zb;
                    a = r;
                }
            };
            const Rows screen = BeddingTest::shown(three, 32);
            check(screen, "on screen");
            // Page 1's shear force steps at a support on a border from the
            // value of the border's row on page 3 to that less the
            // support's force on page 2.
            BeddingTest::drawn(one, 11);
            const auto shear = BeddingTest::drawn(one, 14);
            for (const ListedSupport& s : listed()) {
                for (const QStringList& r : screen) {
                    if (r[0].isEmpty() || std::fabs(number(r[1]) - s.z) > 1e-3)
                        continue;
                    const float above = float(number(r[3]));
                    EXPECT_TRUE(hasStep(*shear, *one->GRAFIK(14), float(s.z), above, above - float(s.A), 0.011f))
                        << "page 1 at " << s.z << " from " << above << " to " << above - s.A;
                }
            }
            // On paper: the windows of the scroll bar from its top to its
            // end, together every row once (a quarter of a hundredth of the
            // bar apart: 401 rows of 200 sections need more than ten).
            Rows printed(2 * p.IT + 1);
            ASSERT_TRUE(printedTableThirtyTwoWhole(*three, 250, printed));
            for (const QStringList& r : printed)
                ASSERT_FALSE(r.isEmpty()) << "a row never printed";
            check(printed, "on paper");
            EXPECT_EQ(printed, screen);
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // For a person to look at: page 3 at the anchor in step 3, in the sums,
    // and at the strut in step 4, its removal, in both views and step 5 in
    // the sums; page 1 in step 3.
    if (!p.rows.empty())
        return;
    const struct {
        int t;
        bool sums;
        double z;
    } sheets[] = {{3, true, p.anchor}, {4, true, p.strut}, {4, false, p.strut}, {5, true, p.strut}};
    for (const auto& [t, sums, z] : sheets) {
        show(t, sums);
        three->vscBILD(32)->setValue(int(10000 * z / 10 * 0.9));
        PrintedSheet printed(*three, QStringLiteral("result_page_3_removed_%1_step%2_%3.png")
                                         .arg(QString::fromLatin1(p.name).toLower())
                                         .arg(t)
                                         .arg(sums ? QLatin1String("sums") : QLatin1String("changes")));
        EXPECT_TRUE(printed.printed && printed.saved);
    }
    show(3, true);
    // Page 1 redrawn on screen as the diagram dialog's OK does: its
    // extremes after the lines they come from.
    for (int n : {11, 12, 14, 15, 16, 13})
        one->BILD(n);
    PrintedSheet printed(*one, QStringLiteral("result_page_1_removed_%1_step3_sums.png")
                                   .arg(QString::fromLatin1(p.name).toLower()));
    EXPECT_TRUE(printed.printed && printed.saved);
}

// On sections of 0.1 m the calculation stores the strut at 1 m, the anchor
// at 2.5 m and an anchor at 2 m each in the section below its border (the
// mid-points it sums lie a hair low at 1 m and 2 m: before, it stored those
// in the section above, and page 3 read them as below); on sections of
// 0.5 m the strut
// stands at the mid-point 1.25 m and the anchor inside its section, and
// once more with the strut set again in step 5 with a given load of 20 kN/m:
// the sums of step 5 hold that load and its new force, and nothing of its
// first.
INSTANTIATE_TEST_SUITE_P(DisplacementDependentLoads, SupportsRemoved,
                         ::testing::Values(RemovalWall{"OnBorders", 100, 1.0, 2.5, 60, 10, 25},
                                           RemovalWall{"AnchorAboveItsBorder", 100, 1.0, 2.0, 60, 10, 20},
                                           RemovalWall{"InsideSections", 20, 1.25, 3.1, 50, 2, 6},
                                           RemovalWall{"StrutSetAgain", 20, 1.25, 3.1, 50, 2, 6, true}),
                         [](const ::testing::TestParamInfo<RemovalWall>& i) { return std::string(i.param.name); });

namespace {
using Row = WallDataSet::Support;
// A strut ("nur K"), an anchor ("P und K") with its given load, a removal.
Row strut(int I0, int K, double z, int I1 = 0)
{
    return {.I0 = I0, .I1 = I1, .K = K, .UPK = 3, .Z = z, .KK = -20000, .KKZ = -20000};
}
Row anchor(int I0, int K, double z, double P, int I1 = 0)
{
    return {.I0 = I0, .I1 = I1, .K = K, .UPK = 2, .Z = z, .P = P, .KK = -15000, .KKZ = -15000};
}
Row removal(int I0, int K, double z, int I1 = 0) { return {.I0 = I0, .I1 = I1, .K = K, .UPK = 0, .Z = z}; }
}  // namespace

// The same ground with other supports: on sections of 0.1 m the strut at
// 1 m, on its border (where the mid-points the calculation sums lie a hair
// low), set again there after its removal with 20 kN/m; an anchor removed in
// the step right after it was prestressed, on a border of 0.5 m sections
// and on one of 0.1 m sections; a support set at the mid-point of the
// section above a strut on a border removed before (0.95 m, the strut at
// 1 m); one section per region on sections of 1.25 m (strut at 2.5 m,
// anchor at 5 m, both on borders); sections of 0.05 m, the strut at 0.5 m
// and the anchor at 2.5 m on borders; an anchor on a border set again after
// its removal, and removed again in the last step.
INSTANTIATE_TEST_SUITE_P(
    OtherSupports, SupportsRemoved,
    ::testing::Values(
        RemovalWall{.name = "SetAgainOnABorderStoredAbove",
                    .IT = 100,
                    .rows = {strut(2, 0, 1.0), anchor(3, 1, 2.5, 60), removal(4, 0, 1.0), anchor(5, 0, 1.0, 20, 1),
                             removal(5, 1, 2.5)},
                    .IZ = 6},
        RemovalWall{.name = "RemovedTheStepAfterItsPrestress",
                    .IT = 20,
                    .rows = {strut(1, 0, 1.5), anchor(2, 1, 3.0, 60), removal(3, 1, 3.0)},
                    .IZ = 4},
        RemovalWall{.name = "RemovedTheStepAfterItsPrestressStoredAbove",
                    .IT = 100,
                    .rows = {strut(1, 0, 1.0), anchor(2, 1, 2.0, 60), removal(3, 1, 2.0)},
                    .IZ = 4},
        RemovalWall{.name = "TwoSupportsInOneSectionInTurn",
                    .IT = 100,
                    .rows = {strut(2, 0, 1.0), anchor(3, 1, 2.5, 50), removal(4, 0, 1.0), anchor(5, 2, 0.95, 30)}},
        RemovalWall{.name = "OneSectionPerRegion",
                    .IT = 8,
                    .rows = {strut(2, 0, 2.5), anchor(3, 1, 5.0, 60), removal(4, 0, 2.5), removal(5, 1, 5.0)}},
        RemovalWall{.name = "SectionsOf5cm",
                    .IT = 200,
                    .rows = {strut(2, 0, 0.5), anchor(3, 1, 2.5, 60), removal(4, 0, 0.5), removal(5, 1, 2.5)}},
        RemovalWall{.name = "SetAgainAndRemovedAgain",
                    .IT = 20,
                    .rows = {strut(1, 0, 1.5), anchor(2, 1, 3.0, 40), removal(3, 1, 3.0), anchor(4, 1, 3.0, 30),
                             removal(6, 1, 3.0)},
                    .IZ = 6}),
    [](const ::testing::TestParamInfo<RemovalWall>& i) { return std::string(i.param.name); });

// A support's row of step 0 gives what the wall takes in step 1 (the ground
// at rest moves nothing): an anchor ("P und K") at 3 m, a border of the
// 0.5 m sections, prestressed with 30 kN/m in step 0, a data set not
// written by the input form (which makes every row of step 0 "nur K"), and
// once more with 10 kN/m added by its row of step 1; a strut ("nur K") at
// 1.5 m from step 1; the ground dug on the right to 2, 3 and 4 m in steps
// 1 to 3, the anchor removed in step 3. In the changes of step 1 page 2
// lists as the anchor's given load what step 1 gives it, 30 and 40 kN/m
// (the rows' loads, 30 and 30 + 10), in step 2 nothing (0), so that
// docs/engineers.md's hand check of table 32 closes with page 2's numbers at every
// border of steps 1 and 2: Q(b) = Q(a) - (loads listed between a and b + S +
// sum of (A - P) of the section's supports), a support on a border counting
// in the section below it (see SupportsRemoved for the statics).
TEST_F(CalculatedWall, AGivenLoadOfStepZeroIsListedOnPageTwoInStepOne)
{
    const struct {
        const char* name;
        bool stepOne;          // the anchor's row of step 1 adds 10 kN/m
        const char* givenOne;  // its given load in the changes of step 1
    } walls[] = {{"prestressed in step 0", false, "30.00"}, {"prestressed in steps 0 and 1", true, "40.00"}};
    for (const auto& wall : walls) {
        SCOPED_TRACE(wall.name);
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 3, .E = 60, .EPS = 1e-5, .NMAX = 200});
        w.soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
        w.layer(1, 2, 0, 0, 2.0);
        w.layer(2, 2, 0, 0, 3.0);
        w.layer(3, 2, 0, 0, 4.0);
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 3, .Z = 1.5, .KK = -20000, .KKZ = -20000});
        w.support({.I0 = 0, .I1 = 0, .K = 1, .UPK = 2, .Z = 3.0, .P = 30, .KK = -15000, .KKZ = -15000});
        if (wall.stepOne)
            w.support({.I0 = 1, .I1 = 1, .K = 1, .UPK = 2, .Z = 3.0, .P = 10, .KK = -15000, .KKZ = -15000});
        w.support({.I0 = 3, .I1 = 0, .K = 1, .UPK = 0, .Z = 3.0});
        ASSERT_TRUE(w.run());
        ASSERT_TRUE(boxes.boxes().isEmpty());
        w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=1, BOA3=0"));
        FakePageHost pages;
        mdiSEITE2* two = loadPages(pages);
        mdiSEITE3* three = pageThree(pages);
        ASSERT_TRUE(two && three);
        auto number = [](const QString& text) {
            return text.isEmpty() || text == QLatin1String("-") ? 0.0 : vb::parseNumber(text);
        };
        for (int t : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "step " << t << ", changes");
            w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1, BOA3=0").arg(t));
            two->BILD21();
            two->BILD22();
            three->BILD31();
            three->BILD32();
            const Rows supports = BeddingTest::shown(two, 22);
            ASSERT_EQ(supports.size(), 2);
            EXPECT_EQ(supports[1][0], QStringLiteral("1"));
            EXPECT_EQ(supports[1][4], t == 1 ? QString::fromLatin1(wall.givenOne) : QStringLiteral("0.00"));
            const Rows bedding = BeddingTest::shown(two, 21);
            ASSERT_EQ(bedding.size(), 20);
            const Rows rows = BeddingTest::shown(three, 32);
            ASSERT_EQ(rows.size(), 41);
            int a = 0;  // the row of the border above
            for (int r = 1; r < rows.size(); ++r) {
                if (rows[r][0].isEmpty())
                    continue;
                const int section = rows[a][0].toInt();
                const double za = number(rows[a][1]), zb = number(rows[r][1]);
                double force = number(bedding[section][4]);
                int values = 3;
                for (int k = a + 1; k < r; ++k, ++values)
                    force += number(rows[k][2]);
                for (const QStringList& s : supports) {
                    const double z = number(s[1]);
                    if (z >= za - 1e-3 && z < zb - 1e-3) {
                        force += number(s[7]) - number(s[4]);
                        values += 2;
                    }
                }
                EXPECT_NEAR(number(rows[r][3]), number(rows[a][3]) - force, 0.005 * values)
                    << "border " << section + 1 << " at " << zb;
                a = r;
            }
        }
    }
}

// The excavation whose upper strut goes in step 3: the head sections come
// to rest inside the reversal of their laws. Table 21 prints the soil's
// bedding modulus, no steeper than its laws (WallDataSet::steepestSlope),
// each cell as stored.
TEST_F(CalculatedWall, ASectionAtRestShowsTheBeddingOfItsSoil)
{
    WallDataSet w;
    w.strutExcavation(3);
    ASSERT_TRUE(w.run());
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=3, BOA3=1"));
    w.db.connection()->execute(QStringLiteral("UPDATE E2 SET BO0=1, BO1=1, BO2=1, BO3=1, BO4=1, BO5=1, BO6=1"));
    mdiSEITE2* two = loadPages(host);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    const Rows bedding = BeddingTest::shown(two, 21);
    ASSERT_EQ(bedding.size(), 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const QString s = QStringLiteral("I0=3 AND I1=%1").arg(i);
        EXPECT_EQ(bedding[i][2], storedText(w.db, "KM", "A9_2", s, "#0.00"));
        EXPECT_LE(std::fabs(w.value("A9_2", "KM", s)), w.steepestSlope(3, i));
    }
    PrintedSheet printed(*two, QStringLiteral("result_page_2_struts_step3.png"));
    EXPECT_TRUE(printed.printed && printed.saved);
}

}  // namespace
