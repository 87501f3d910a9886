// Result page 1 over what a real calculation wrote, one data set per method:
// the page reads the calculation's rows (keys, columns, time steps) and
// shows their extremes, without a box.

#include "FakePageHost.h"
#include "GivenLoadsDataSet.h"
#include "PrintedSheet.h"
#include "ShellCommandRecorder.h"
#include "WallDataSet.h"

#include "RecordingSurface.h"
#include "ResultPageTest.h"
#include "mdiSEITE1.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Smallest and largest value of a result column, by SQL.
struct Range {
    double lo, hi;
};
Range rangeOf(TestDatabase& db, const QString& column, const QString& table, const QString& where)
{
    const QString sql = QStringLiteral("SELECT %1(%2) FROM %3 WHERE ID=1 AND (%4)");
    return {db.scalar(sql.arg(QStringLiteral("min"), column, table, where)).toDouble(),
            db.scalar(sql.arg(QStringLiteral("max"), column, table, where)).toDouble()};
}

mdiSEITE1* loadPage(FakePageHost& host)
{
    host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });
    return static_cast<mdiSEITE1*>(host.loadPage(QStringLiteral("mdiSEITE1")));
}

QStringList printedTexts(mdiSEITE1* page)
{
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    EXPECT_TRUE(page->DRUCKEN(paper));
    return paper.texts();
}

class CalculatedGivenLoads : public GivenLoadsTest {
protected:
    ShellCommandRecorder shell;
    FakePageHost host;
};

TEST_F(CalculatedGivenLoads, FreeWallShowsWhatTheCalculationWrote)
{
    dataSet();
    general({.L = 9.3});
    // Triangular pressures: 72 kN/m² at 12 m on the right, -240 on the
    // left from 4 m.
    earth(2, 0, 0, 0);
    earth(2, 12, 72, 72);
    earth(1, 0, 0, 0);
    earth(1, 4, 0, 0);
    earth(1, 12, -240, -240);
    ASSERT_TRUE(run());
    mdiSEITE1* page = loadPage(host);
    ASSERT_NE(page, nullptr);
    const mdiSEITE1::Extremes& x = page->extremes();
    const Range Q = rangeOf(db, QStringLiteral("Q"), QStringLiteral("A7"), QStringLiteral("I0=0"));
    const Range M = rangeOf(db, QStringLiteral("M"), QStringLiteral("A7"), QStringLiteral("I0=0"));
    const Range F = rangeOf(db, QStringLiteral("F"), QStringLiteral("A8"), QStringLiteral("I0=0"));
    EXPECT_FLOAT_EQ(x.QMIN, float(std::min(Q.lo, 0.0)));
    EXPECT_FLOAT_EQ(x.QMAX, float(std::max(Q.hi, 0.0)));
    EXPECT_FLOAT_EQ(x.MMIN, float(M.lo));
    EXPECT_FLOAT_EQ(x.MMAX, float(M.hi));
    EXPECT_FLOAT_EQ(x.FMIN, float(F.lo));
    EXPECT_FLOAT_EQ(x.FMAX, float(F.hi));
    // Down to the computed foot WL (about 9.63 m): the right side's pressure
    // there, 72 * WL / 12.
    const double WL = value(QStringLiteral("A1"), QStringLiteral("WL"));
    EXPECT_NEAR(x.EMAXR, 72 * WL / 12, 1e-3);
    const QStringList t = printedTexts(page);
    EXPECT_TRUE(t.contains(QStringLiteral("Freistehende Wand")));
    EXPECT_TRUE(t.contains(QString::number(WL, 'f', 2)));
    EXPECT_TRUE(t.contains(QStringLiteral("Biegelinie")));
    PrintedSheet sheet(*page, QStringLiteral("result_page_1_free_wall.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
}

TEST_F(CalculatedGivenLoads, SeveralSupportsShowTheMomentAtEachSupport)
{
    // 10 m under 10 kN/m² on the right, 20 sections of 0.5 m, supports at
    // 2.3 and 7.7 m: by statics 50 kN/m on each. The wall model carries each
    // section's 5 kN/m at its middle (0.25 .. 9.75 m), each support's force
    // at its depth. By hand: at 2.25 m (the middle above the support) M =
    // -5 (2 + 1.5 + 1 + 0.5) = -25; at 2.3 m M = -5 (2.05 + 1.55 + 1.05 +
    // 0.55 + 0.05) = -26.25 (beam theory with the load spread: -26.45; the
    // rows at 2.0 and 2.5 m hold -20 and -21.25); at 5 m M = -5 * 25 + 50 *
    // 2.7 = 10, the same from 4.75 to 5.25 m, where the shear is 0. Shear
    // just above the first support -25 (five loads), just below it +25,
    // symmetric below.
    dataSet();
    general({.L = 10, .STPA = 1, .IT = 20});
    earth(2, 0, 10, 10);
    earth(2, 10, 10, 10);
    earth(1, 0, 0, 0);
    earth(1, 10, 0, 0);
    support(2.3);
    support(7.7);
    ASSERT_TRUE(run());
    ASSERT_NEAR(value(QStringLiteral("A6"), QStringLiteral("P"), QStringLiteral("I1=0")), -50, 1e-4);
    mdiSEITE1* page = loadPage(host);
    const mdiSEITE1::Extremes& x = page->extremes();
    EXPECT_NEAR(x.MMIN, -26.25, 1e-4);
    EXPECT_NEAR(x.MMAX, 10, 1e-4);
    EXPECT_NEAR(x.QMIN, -25, 1e-4);
    EXPECT_NEAR(x.QMAX, 25, 1e-4);
    PrintedSheet sheet(*page, QStringLiteral("result_page_1_two_supports.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
    // The moment line has its corners at the middle and at the support, the
    // shear its jump.
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    paper.setScaleMode(scalemode::Millimetre);
    page->drawFigureOn(paper, 15);
    EXPECT_TRUE(ResultPageTest::hasLine(paper, *page->GRAFIK(15), -20, 2, -25, 2.25f));
    EXPECT_TRUE(ResultPageTest::hasLine(paper, *page->GRAFIK(15), -25, 2.25f, -26.25f, 2.3f));
    EXPECT_TRUE(ResultPageTest::hasLine(paper, *page->GRAFIK(15), -26.25f, 2.3f, -21.25f, 2.5f));
    RecordingSurface shear(297, 210, 600, Surface::Kind::Printer);
    shear.setScaleMode(scalemode::Millimetre);
    page->drawFigureOn(shear, 14);
    EXPECT_TRUE(ResultPageTest::hasLine(shear, *page->GRAFIK(14), -25, 2.3f, 25, 2.3f));
    EXPECT_TRUE(ResultPageTest::hasLine(shear, *page->GRAFIK(14), 25, 7.7f, -25, 7.7f));
}

// Where a support stands among the sections of an 8 m wall under 20 kN/m²
// on the right, held (no displacement given), one support with the length
// given: inside a section, at a section's mid-point (where the section's
// load acts too), and on a border that single precision misses (1, 2, 4 and
// 7 m divided by the single-precision section height of 0.2 m give
// 4.9999999, 9.9999999, 19.9999997 and 34.9999995; by 0.1 and 0.05 m they
// fall short likewise). The values are the hand statics of
// tests/calc/reference/section_force_lines.py (given_loads()), lumped at the
// section mid-points as the wall model is: the shear just above and just
// below each support, the moment there, and the extremes of the lines.
struct AtSupport {
    double z, above, below, M;
};
struct Placement {
    const char* name;
    int IT;
    bool triangle;  // 0 at the head to 40 kN/m² at 8 m instead of 20 kN/m²
    std::vector<AtSupport> supports;
    double Qmin, Qmax, Mmin, Mmax;
};
const Placement placements[] = {
    {"OneInside", 40, false, {{2.05, -40, 67.56303, -42}}, -52.43697, 67.56303, -42, 68.77983},
    {"OneAtAMiddle", 40, false, {{2.1, -40, 64.47458, -44}}, -51.52542, 64.47458, -44, 66.41356},
    {"OneOnABorder", 40, false, {{2.0, -40, 66.66667, -40}}, -53.33333, 66.66667, -40, 71.2},
    {"TwoInside", 40, false, {{1.05, -20, 59.72789, -11}, {6.93, -60.27211, 20, -11.4}}, -60.27211, 59.72789, -11.4,
     75.22449},
    {"TwoAtMiddles", 40, false, {{1.1, -20, 56, -12}, {6.9, -56, 20, -12}}, -56, 56, -12, 72},
    {"TwoOnBorders", 40, false, {{1, -20, 60, -10}, {7, -60, 20, -10}}, -60, 60, -10, 80},
    {"TwoOnBordersOf80", 80, false, {{1, -20, 60, -10}, {7, -60, 20, -10}}, -60, 60, -10, 80},
    {"ThreeInside",
     40,
     false,
     {{1.05, -20, 29.52444, -11}, {4.07, -30.47556, 31.62104, -16.03618}, {6.93, -28.37896, 20, -11.4}},
     -30.47556,
     31.62104,
     -16.03618,
     9.410442},
    {"ThreeAtMiddles",
     40,
     false,
     {{1.1, -20, 26.99881, -12}, {4.1, -29.00119, 27.07271, -15.00358}, {6.9, -24.92729, 20, -12}},
     -29.00119,
     27.07271,
     -15.00358,
     8.998331},
    {"ThreeOnBorders",
     40,
     false,
     {{1, -20, 27.53059, -10}, {4, -32.46941, 32.46941, -17.40823}, {7, -27.53059, 20, -10}},
     -32.46941,
     32.46941,
     -17.40823,
     8.989766},
    {"ThreeOnBordersTriangleOf160",
     160,
     true,
     {{1, -2.5, 9.447743, -0.834375}, {4, -28.05226, 36.94392, -17.49427}, {7, -45.55608, 37.5, -19.16562}},
     -45.55608,
     37.5,
     -19.16562,
     12.64053},
};

// Whether a line of the figure ends at the page point of a world point.
bool passesThrough(const RecordingSurface& s, clsGRAFIK& g, float x, float y)
{
    float a = 0, b = 0;
    g.KOORDTRANS(x, y, a, b);
    for (const DrawOp& op : s.ops(DrawOp::Type::Line)) {
        if ((std::abs(op.x1 - a) < 0.05 && std::abs(op.y1 - b) < 0.05)
            || (std::abs(op.x2 - a) < 0.05 && std::abs(op.y2 - b) < 0.05))
            return true;
    }
    return false;
}

QString twoDecimals(double v) { return QString::number(v, 'f', 2); }

class SupportPlacement : public CalculatedGivenLoads, public ::testing::WithParamInterface<Placement> {};

TEST_P(SupportPlacement, PageOneShowsTheWallsOwnLines)
{
    const Placement& p = GetParam();
    dataSet();
    loadedWall(8, p.IT, p.triangle ? 0 : 20, p.triangle ? 40 : 20);
    for (const AtSupport& a : p.supports)
        support(a.z);
    ASSERT_TRUE(run());
    mdiSEITE1* page = loadPage(host);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The extremes of the lines: the shear force on both sides of every
    // step, the moment at every corner.
    const mdiSEITE1::Extremes& x = page->extremes();
    EXPECT_NEAR(x.QMIN, p.Qmin, 2e-3);
    EXPECT_NEAR(x.QMAX, p.Qmax, 2e-3);
    EXPECT_NEAR(x.MMIN, p.Mmin, 2e-3);
    EXPECT_NEAR(x.MMAX, p.Mmax, 2e-3);
    const QString t = ResultPageTest::drawn(page, 13)->texts().join(QLatin1Char('|'));
    EXPECT_TRUE(t.contains(QStringLiteral("Q|min|%1|[kN/m]|Q|max|%2|[kN/m]|M|min|%3|[kNm/m]|M|max|%4|[kNm/m]")
                               .arg(twoDecimals(p.Qmin), twoDecimals(p.Qmax), twoDecimals(p.Mmin),
                                    twoDecimals(p.Mmax))))
        << qPrintable(t);

    // At each support the shear steps once, from the true shear above it to
    // the true shear below it, and the moment line passes its moment there.
    const auto shear = ResultPageTest::drawn(page, 14);
    const auto moment = ResultPageTest::drawn(page, 15);
    for (const AtSupport& a : p.supports) {
        SCOPED_TRACE(a.z);
        EXPECT_TRUE(ResultPageTest::hasLine(*shear, *page->GRAFIK(14), float(a.above), float(a.z), float(a.below),
                                            float(a.z)));
        EXPECT_TRUE(passesThrough(*moment, *page->GRAFIK(15), float(a.M), float(a.z)));
    }
    PrintedSheet sheet(*page, QStringLiteral("result_page_1_given_loads_%1.png").arg(QString::fromLatin1(p.name)));
    EXPECT_TRUE(sheet.printed && sheet.saved);
}

INSTANTIATE_TEST_SUITE_P(GivenLoads, SupportPlacement, ::testing::ValuesIn(placements),
                         [](const ::testing::TestParamInfo<Placement>& p) { return std::string(p.param.name); });

// Without a bending stiffness the given-loads method gives EI·f, in MNm³ as
// the captions say: the wall on one support at 2.05 m (the first case
// above, EI 0). Beam theory (section_force_lines.py, ei_f_one_support(),
// the load spread, not lumped): EI w from -144.83 kNm³ at the head to
// +234.20 kNm³ in the span, -0.1448 and 0.2342 MNm³; the lumped wall model
// stays within 1 % of the larger.
TEST_F(CalculatedGivenLoads, WithoutAStiffnessEIfIsShownInMNm3)
{
    dataSet();
    loadedWall(8, 40, 20, 20, 0);
    support(2.05);
    ASSERT_TRUE(run());
    mdiSEITE1* page = loadPage(host);
    ASSERT_NE(page, nullptr);
    const mdiSEITE1::Extremes& x = page->extremes();
    EXPECT_NEAR(x.FMIN, -0.14483, 0.0023);
    EXPECT_NEAR(x.FMAX, 0.23420, 0.0023);
    const QString t = ResultPageTest::drawn(page, 13)->texts().join(QLatin1Char('|'));
    EXPECT_TRUE(t.contains(QStringLiteral("EIf|min|%1|[MNm|3|]|EIf|max|%2|[MNm|3|]")
                               .arg(twoDecimals(x.FMIN), twoDecimals(x.FMAX))))
        << qPrintable(t);
    // Figure 16's axis spans the values in MNm³: the smallest range of its
    // lists that holds them, -1 to 1.
    ResultPageTest::drawn(page, 16);
    const double XMIN = db.scalar(QStringLiteral("SELECT XMIN FROM G0 WHERE ID=1 AND IDOBJEKT=16")).toDouble();
    const double XMAX = db.scalar(QStringLiteral("SELECT XMAX FROM G0 WHERE ID=1 AND IDOBJEKT=16")).toDouble();
    EXPECT_DOUBLE_EQ(XMIN, -1);
    EXPECT_DOUBLE_EQ(XMAX, 1);
    PrintedSheet sheet(*page, QStringLiteral("result_page_1_no_stiffness.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
}

class CalculatedWall : public ScriptedTest {
protected:
    ShellCommandRecorder shell;
    FakePageHost host;

    // The page loaded anew over w, showing time step `step` as sums or as
    // changes, every element of the sketch shown as on a new data set of
    // the form.
    mdiSEITE1* showing(WallDataSet& w, int step, bool sums)
    {
        w.db.connection()->execute(QStringLiteral("UPDATE E2 SET BO0=1, BO1=1, BO2=1, BO3=1, BO4=1, BO5=1, BO6=1"));
        w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1, BOA3=%2").arg(step).arg(sums ? 1 : 0));
        if (OutputPage* old = host.page(QStringLiteral("mdiSEITE1")))
            delete old;
        return loadPage(host);
    }
};

TEST_F(CalculatedWall, GivenDisplacementsShowWhatTheCalculationWrote)
{
    WallDataSet w;
    WallDataSet::General g;
    g.BVERF = 1;
    g.L = 6;
    g.IT = 6;
    g.IZ = 2;
    g.E = 10;
    w.general(g);
    w.soil(0, {});
    w.layer(0, 1, 0, 0, 0.0);
    w.layer(0, 2, 0, 0, 2.0);
    w.surcharge(0, 1, 10, 10);
    w.waterLevel(0, 2, 4.5);
    w.displacement(0.01, 6, 0, 0);
    ASSERT_TRUE(w.run());
    mdiSEITE1* page = loadPage(host);
    const mdiSEITE1::Extremes& x = page->extremes();
    // Every step counts for the earth pressure, the moment and the
    // displacement.
    const Range left = rangeOf(w.db, QStringLiteral("abs(EHS)"), QStringLiteral("A2"), QStringLiteral("K=1"));
    const Range right = rangeOf(w.db, QStringLiteral("abs(EHS)"), QStringLiteral("A2"), QStringLiteral("K=2"));
    const Range M = rangeOf(w.db, QStringLiteral("M"), QStringLiteral("A7"), QStringLiteral("1=1"));
    const Range F = rangeOf(w.db, QStringLiteral("F"), QStringLiteral("A8"), QStringLiteral("1=1"));
    EXPECT_GT(left.hi, 0);
    EXPECT_FLOAT_EQ(std::fabs(x.EMAXL), float(left.hi));
    EXPECT_FLOAT_EQ(std::fabs(x.EMAXR), float(right.hi));
    EXPECT_FLOAT_EQ(x.MMIN, float(M.lo));
    EXPECT_FLOAT_EQ(x.MMAX, float(M.hi));
    EXPECT_FLOAT_EQ(x.FMIN, float(F.lo));
    EXPECT_FLOAT_EQ(x.FMAX, float(F.hi));
    // The right side's groundwater level, from E10.
    EXPECT_FLOAT_EQ(page->choices().WSPR.toSingle(), 4.5f);
    const QStringList t = printedTexts(page);
    EXPECT_TRUE(t.contains(QStringLiteral("Vorgegebene Verschiebungen")));
    EXPECT_TRUE(t.contains(QStringLiteral("Verschiebungsverlauf")));
}

// An 8 m wall in 16 sections of 0.5 m, the right ground dug to 3 m in step
// 1, a head load of 30 kN/m to the right in step 2. Step 2 shown, as sums
// and as changes: every figure's extremes are those of the curve it draws,
// that of step 2 alone, from its stored rows (A7, A8). The sums have
// displacements of one sign only (the wall moved towards the pit
// everywhere), which the figure's record must not stretch to 0 (step 0, the
// ground at rest); the shear force starts at the head load. Between the
// borders the lines run through the section's middle, where the soil acts:
// the moment there is M + Q DZ/2 of the border above. Table 13 on screen
// and on paper shows the record.
TEST_F(CalculatedWall, DisplacementDependentLoadsShowTheExtremesOfTheStepShown)
{
    WallDataSet w;
    w.general({.L = 8, .IT = 16, .IZ = 2, .E = 50, .EPS = 1e-6, .NMAX = 200});
    w.soilOnBothSides({.USAF = 0.01, .USPF = 0.05});
    w.layer(1, 2, 0, 0, 3.0);
    w.endLoads(2, -30, 0, 0, 0);
    ASSERT_TRUE(w.run());
    const QString step2 = QStringLiteral("I0=2");
    ASSERT_LT(rangeOf(w.db, QStringLiteral("F"), QStringLiteral("A8"), step2).hi, -1);
    ASSERT_EQ(w.value(QStringLiteral("A7"), QStringLiteral("Q"), QStringLiteral("I0=2 AND I1=0")), -30);
    for (const bool sums : {true, false}) {
        SCOPED_TRACE(sums ? "sums" : "changes");
        mdiSEITE1* page = showing(w, 2, sums);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        const mdiSEITE1::Extremes& x = page->extremes();
        const QString Q = sums ? QStringLiteral("Q") : QStringLiteral("DEQ");
        const QString M = sums ? QStringLiteral("M") : QStringLiteral("DEM");
        const QString F = sums ? QStringLiteral("F") : QStringLiteral("DEF");
        const Range q = rangeOf(w.db, Q, QStringLiteral("A7"), step2);
        const Range atBorders = rangeOf(w.db, M, QStringLiteral("A7"), step2);
        const Range atMiddles = rangeOf(w.db, QStringLiteral("%1 + %2 * 0.25").arg(M, Q), QStringLiteral("A7"),
                                        step2 + QStringLiteral(" AND I1 < 16"));
        const Range f = rangeOf(w.db, F, QStringLiteral("A8"), step2);
        EXPECT_FLOAT_EQ(x.QMIN, float(q.lo));
        EXPECT_FLOAT_EQ(x.QMAX, float(q.hi));
        EXPECT_NEAR(x.MMIN, std::min(atBorders.lo, atMiddles.lo), 1e-4);
        EXPECT_NEAR(x.MMAX, std::max(atBorders.hi, atMiddles.hi), 1e-4);
        EXPECT_FLOAT_EQ(x.FMIN, float(f.lo));
        EXPECT_FLOAT_EQ(x.FMAX, float(f.hi));
        const QString d = sums ? QString() : QStringLiteral("D|");
        const QString record =
            QStringLiteral("%1Q|min|%2|[kN/m]|%1Q|max|%3|[kN/m]|%1M|min|%4|[kNm/m]|%1M|max|%5|[kNm/m]|%1f|min|%6|[mm]|"
                           "%1f|max|%7|[mm]")
                .arg(d, twoDecimals(x.QMIN), twoDecimals(x.QMAX), twoDecimals(x.MMIN), twoDecimals(x.MMAX),
                     twoDecimals(x.FMIN), twoDecimals(x.FMAX));
        const QString screen = ResultPageTest::drawn(page, 13)->texts().join(QLatin1Char('|'));
        EXPECT_TRUE(screen.contains(record)) << qPrintable(screen);
        EXPECT_TRUE(printedTexts(page).join(QLatin1Char('|')).contains(record));
        const QStringList t = printedTexts(page);
        EXPECT_TRUE(t.contains(sums ? QStringLiteral("Zeitschritt 2, Summenwerte")
                                    : QStringLiteral("Zeitschritt 2, Differenzwerte")));
        PrintedSheet sheet(*page, QStringLiteral("result_page_1_head_load_%1.png")
                                      .arg(sums ? QStringLiteral("sums") : QStringLiteral("changes")));
        EXPECT_TRUE(sheet.printed && sheet.saved);
    }
}

// The lines of a step worked out from the stored rows the other way round
// from the page: each section from its lower border upward, with the soil's
// force of the section from A8 (spring S plus load R of every step counted)
// at its middle and the support forces of A6 (in the section A6.I2 names)
// at the supports' depths in E3; forces at one depth act together. The
// moment at a force inside the section: M(z) = M(zb) - Q(zb) (zb - z) - sum
// of the forces F below z (zF - z); the shear above a force is the shear
// below it plus the force. The moment's extremes are those of the border
// moments and the moments at the forces.
struct Lines {
    // Of the step's curves alone: the first value taken starts them.
    Range moment{HUGE_VAL, -HUGE_VAL}, shear{HUGE_VAL, -HUGE_VAL};
    std::map<double, double> corner;  // the moment at each force, by depth
    std::map<int, std::pair<double, double>> strut;  // shear just above and just below each support, by K
};
Lines linesFromBelow(WallDataSet& w, int step, bool sums)
{
    const QString steps = sums ? QStringLiteral("I0<=%1").arg(step) : QStringLiteral("I0=%1").arg(step);
    const QString Q = sums ? QStringLiteral("Q") : QStringLiteral("DEQ");
    const QString M = sums ? QStringLiteral("M") : QStringLiteral("DEM");
    Lines out;
    auto take = [](Range& r, double v) {
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    };
    auto border = [&](const QString& column, int i) {
        return w.value(QStringLiteral("A7"), column, QStringLiteral("I0=%1 AND I1=%2").arg(step).arg(i));
    };
    const int IT = int(w.value(QStringLiteral("E2"), QStringLiteral("IT"), QStringLiteral("1=1")));
    for (int i = 0; i < IT; ++i) {
        const double za = border(QStringLiteral("ZP"), i), zb = border(QStringLiteral("ZP"), i + 1);
        const double Mb = border(M, i + 1), Qb = border(Q, i + 1);
        take(out.moment, Mb);
        take(out.moment, border(M, i));
        struct Force {
            double z, F;
            int K;  // the support's number, -1 for the soil alone
        };
        std::vector<Force> forces{{(za + zb) / 2,
                                   w.value(QStringLiteral("A8"), QStringLiteral("sum(S + R)"),
                                           steps + QStringLiteral(" AND I1=%1").arg(i)),
                                   -1}};
        for (int K = 0; K <= 1; ++K) {
            const QString of = QStringLiteral(" AND I2=%1 AND K=%2").arg(i).arg(K);
            if (w.value(QStringLiteral("A6"), QStringLiteral("count(*)"), steps + of) == 0)
                continue;
            const double A = w.value(QStringLiteral("A6"), QStringLiteral("sum(P)"), steps + of);
            const double zS = w.value(QStringLiteral("E3"), QStringLiteral("Z"),
                                      QStringLiteral("K=%1 AND I0<=%2 ORDER BY I0 DESC LIMIT 1").arg(K).arg(step));
            const auto same = std::find_if(forces.begin(), forces.end(),
                                           [&](const Force& f) { return std::fabs(f.z - zS) < 1e-6; });
            if (same != forces.end()) {
                same->F += A;
                same->K = K;
            } else {
                forces.push_back({zS, A, K});
            }
        }
        std::sort(forces.begin(), forces.end(), [](const Force& a, const Force& b) { return a.z > b.z; });
        double q = Qb;
        take(out.shear, q);
        for (const Force& f : forces) {
            double m = Mb - Qb * (zb - f.z);
            for (const Force& g : forces)
                if (g.z > f.z)
                    m -= g.F * (g.z - f.z);
            take(out.moment, m);
            out.corner[f.z] = m;
            const double below = q;
            q += f.F;
            if (f.K >= 0)
                out.strut[f.K] = {q, below};
            take(out.shear, q);
        }
    }
    return out;
}

// The excavation whose struts (support 0 from step 1, support 1 from step
// 2) stand on section borders (1.5 and 3.5 m), inside sections (1.6 and
// 3.4 m) or at sections' middles (1.75 and 3.25 m, where the section's soil
// acts too), in sections of 0.5 m; the upper one's removal in step 3 is
// not calculated.
struct Struts {
    const char* name;
    double upper, lower;
};
class StrutPlacement : public CalculatedWall, public ::testing::WithParamInterface<Struts> {};

TEST_P(StrutPlacement, PageOneShowsTheWallsOwnLines)
{
    const Struts& p = GetParam();
    WallDataSet w;
    w.strutExcavation(2);
    w.db.connection()->execute(QStringLiteral("UPDATE E3 SET Z=%1 WHERE K=0").arg(p.upper));
    w.db.connection()->execute(QStringLiteral("UPDATE E3 SET Z=%1 WHERE K=1").arg(p.lower));
    ASSERT_TRUE(w.run());
    for (bool sums : {true, false}) {
        SCOPED_TRACE(sums ? "sums" : "changes");
        mdiSEITE1* page = showing(w, 2, sums);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        const mdiSEITE1::Extremes& x = page->extremes();
        const Lines expected = linesFromBelow(w, 2, sums);
        const double tolerance = 1e-4 * std::max(std::fabs(expected.moment.lo), std::fabs(expected.moment.hi));
        EXPECT_NEAR(x.MMIN, expected.moment.lo, tolerance);
        EXPECT_NEAR(x.MMAX, expected.moment.hi, tolerance);
        EXPECT_NEAR(x.QMIN, expected.shear.lo, tolerance);
        EXPECT_NEAR(x.QMAX, expected.shear.hi, tolerance);
        // The deflection at the sections' middles of the step shown.
        const Range f = rangeOf(w.db, sums ? QStringLiteral("F") : QStringLiteral("DEF"), QStringLiteral("A8"),
                                QStringLiteral("I0=2"));
        EXPECT_FLOAT_EQ(x.FMIN, float(f.lo));
        EXPECT_FLOAT_EQ(x.FMAX, float(f.hi));
        const QString t = ResultPageTest::drawn(page, 13)->texts().join(QLatin1Char('|'));
        const QString d = sums ? QString() : QStringLiteral("D|");
        EXPECT_TRUE(t.contains(QStringLiteral("%1Q|min|%2|[kN/m]|%1Q|max|%3|[kN/m]|%1M|min|%4|[kNm/m]|%1M|max|%5|"
                                              "[kNm/m]|%1f|min|%6|[mm]|%1f|max|%7|[mm]")
                                   .arg(d, twoDecimals(x.QMIN), twoDecimals(x.QMAX), twoDecimals(x.MMIN),
                                        twoDecimals(x.MMAX), twoDecimals(x.FMIN), twoDecimals(x.FMAX))))
            << qPrintable(t);
        // The moment line through the moment at every force: the soil's at
        // each middle and the struts'.
        const auto moments = ResultPageTest::drawn(page, 15);
        for (const auto& [z, m] : expected.corner)
            EXPECT_TRUE(passesThrough(*moments, *page->GRAFIK(15), float(m), float(z))) << z;
        // The shear steps once at each strut, from the shear above it to
        // the shear below it.
        const auto shear = ResultPageTest::drawn(page, 14);
        ASSERT_EQ(expected.strut.size(), 2u);
        for (const auto& [K, q] : expected.strut) {
            SCOPED_TRACE(K);
            const float z = float(K == 0 ? p.upper : p.lower);
            if (K == 1) {  // new in the step: all of its force is a change
                EXPECT_GT(std::fabs(q.first - q.second), 1);
            }
            EXPECT_TRUE(ResultPageTest::hasLine(*shear, *page->GRAFIK(14), float(q.first), z, float(q.second), z));
        }
        PrintedSheet sheet(*page, QStringLiteral("result_page_1_struts_%1_%2.png")
                                      .arg(QString::fromLatin1(p.name).toLower(), sums ? QStringLiteral("sums")
                                                                                  : QStringLiteral("changes")));
        EXPECT_TRUE(sheet.printed && sheet.saved);
    }
}

INSTANTIATE_TEST_SUITE_P(DisplacementDependentLoads, StrutPlacement,
                         ::testing::Values(Struts{"OnBorders", 1.5, 3.5}, Struts{"Inside", 1.6, 3.4},
                                           Struts{"AtMiddles", 1.75, 3.25}),
                         [](const ::testing::TestParamInfo<Struts>& p) { return std::string(p.param.name); });

}  // namespace
