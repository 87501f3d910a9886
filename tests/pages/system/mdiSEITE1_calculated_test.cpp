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

class CalculatedWall : public ScriptedTest {
protected:
    ShellCommandRecorder shell;
    FakePageHost host;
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

TEST_F(CalculatedWall, DisplacementDependentLoadsShowTheChosenStep)
{
    WallDataSet w;
    w.general({.L = 8, .IT = 16, .IZ = 1, .E = 50, .EPS = 1e-6, .NMAX = 200});
    w.soilOnBothSides({.USAF = 0.01, .USPF = 0.05});
    w.layer(1, 2, 0, 0, 3.0);
    ASSERT_TRUE(w.run());
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=1, BOA3=1"));
    mdiSEITE1* page = loadPage(host);
    const mdiSEITE1::Extremes& x = page->extremes();
    // Step 1 with the start value of node 0 at step 0.
    const QString step1 = QStringLiteral("I0=1 OR (I0=0 AND I1=0)");
    const Range Q = rangeOf(w.db, QStringLiteral("Q"), QStringLiteral("A7"), step1);
    const Range F = rangeOf(w.db, QStringLiteral("F"), QStringLiteral("A8"), step1);
    EXPECT_FLOAT_EQ(x.QMIN, float(Q.lo));
    EXPECT_FLOAT_EQ(x.QMAX, float(Q.hi));
    EXPECT_FLOAT_EQ(x.FMIN, float(F.lo));
    EXPECT_FLOAT_EQ(x.FMAX, float(F.hi));
    // Pressures: forces on sections of 0.5 m.
    const Range left = rangeOf(w.db, QStringLiteral("abs(PEH)"), QStringLiteral("A3"), QStringLiteral("I0=1 AND K=1"));
    const Range right = rangeOf(w.db, QStringLiteral("abs(PEH)"), QStringLiteral("A3"), QStringLiteral("I0=1 AND K=2"));
    EXPECT_GT(left.hi, 0);
    EXPECT_NEAR(x.EMAXL, left.hi / 0.5, 1e-3 * left.hi);
    EXPECT_NEAR(x.EMAXR, right.hi / 0.5, 1e-3 * right.hi);
    const QStringList t = printedTexts(page);
    EXPECT_TRUE(t.contains(QStringLiteral("Zeitschritt 1, Summenwerte")));
    EXPECT_TRUE(t.contains(QStringLiteral("Seite 2/5")));
}

// The lines of a step worked out from the stored rows the other way round
// from the page: each section from its lower border upward, with the soil's
// force of the section from A8 (spring S plus load R of every step counted)
// at its middle and the support forces of A6 at the supports' depths in E3.
// The moment at a force inside the section (the soil's at the middle, a
// support's at its depth): M(z) = M(zb) - Q(zb) (zb - z) - sum of the
// forces F below z (zF - z); the shear above a force is the shear below it
// plus the force. The moment's extremes are those of the border moments and
// the moments at the forces.
struct Lines {
    Range moment{0, 0}, shear{0, 0};  // from the value of node 0 at step 0, as the page starts
    double shearAbove35 = 0, shearBelow35 = 0;
    std::map<double, double> middle;  // the moment at each section's middle, by depth
    std::map<double, double> border;  // the stored moment at each border, by depth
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
    const int IT = int(w.value(QStringLiteral("E2"), QStringLiteral("IT"), QStringLiteral("1=1")));
    for (int i = 0; i < IT; ++i) {
        const QString lower = QStringLiteral("I0=%1 AND I1=%2").arg(step).arg(i + 1);
        const double za = w.value(QStringLiteral("A7"), QStringLiteral("ZP"), QStringLiteral("I0=%1 AND I1=%2").arg(step).arg(i));
        const double zb = w.value(QStringLiteral("A7"), QStringLiteral("ZP"), lower);
        const double Mb = w.value(QStringLiteral("A7"), M, lower), Qb = w.value(QStringLiteral("A7"), Q, lower);
        take(out.moment, Mb);
        take(out.moment, w.value(QStringLiteral("A7"), M, QStringLiteral("I0=%1 AND I1=%2").arg(step).arg(i)));
        out.border[zb] = Mb;
        std::vector<std::pair<double, double>> forces;  // depth, force
        forces.emplace_back((za + zb) / 2, w.value(QStringLiteral("A8"), QStringLiteral("sum(S + R)"),
                                                   steps + QStringLiteral(" AND I1=%1").arg(i)));
        for (int K = 0; K <= 1; ++K) {
            const double A = w.value(QStringLiteral("A6"), QStringLiteral("coalesce(sum(P), 0)"),
                                     steps + QStringLiteral(" AND I2=%1 AND K=%2").arg(i).arg(K));
            if (A != 0)
                forces.emplace_back(K == 0 ? 1.5 : 3.5, A);
        }
        std::sort(forces.begin(), forces.end(), [](auto a, auto b) { return a.first > b.first; });
        double q = Qb;
        take(out.shear, q);
        for (const auto& [zF, F] : forces) {
            double m = Mb - Qb * (zb - zF);
            for (const auto& [zG, G] : forces)
                if (zG > zF)
                    m -= G * (zG - zF);
            take(out.moment, m);
            if (zF == (za + zb) / 2)
                out.middle[zF] = m;
            if (std::fabs(zF - 3.5) < 1e-6)
                out.shearBelow35 = q;
            q += F;
            if (std::fabs(zF - 3.5) < 1e-6)
                out.shearAbove35 = q;
            take(out.shear, q);
        }
    }
    return out;
}

TEST_F(CalculatedWall, StrutsOnSectionBordersGiveTheMomentAtTheStrut)
{
    // The struts at 1.5 and 3.5 m lie on section borders; the upper one's
    // removal in step 3 is not calculated.
    WallDataSet w;
    w.strutExcavation(2);
    ASSERT_TRUE(w.run());
    // Every element of the sketch shown, as on a new data set of the form.
    w.db.connection()->execute(QStringLiteral("UPDATE E2 SET BO0=1, BO1=1, BO2=1, BO3=1, BO4=1, BO5=1, BO6=1"));
    for (bool sums : {true, false}) {
        SCOPED_TRACE(sums ? "sums" : "changes");
        w.db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ=2, BOA3=%1").arg(sums ? 1 : 0));
        if (OutputPage* old = host.page(QStringLiteral("mdiSEITE1")))
            delete old;
        mdiSEITE1* page = loadPage(host);
        const mdiSEITE1::Extremes& x = page->extremes();
        const Lines expected = linesFromBelow(w, 2, sums);
        const double tolerance = 1e-4 * std::max(std::fabs(expected.moment.lo), std::fabs(expected.moment.hi));
        EXPECT_NEAR(x.MMIN, expected.moment.lo, tolerance);
        EXPECT_NEAR(x.MMAX, expected.moment.hi, tolerance);
        EXPECT_NEAR(x.QMIN, expected.shear.lo, tolerance);
        EXPECT_NEAR(x.QMAX, expected.shear.hi, tolerance);
        // The moment line from border to middle to border, with the corner
        // of each section's soil force: around both struts and where the
        // soil holds the wall.
        RecordingSurface moments(297, 210, 600, Surface::Kind::Printer);
        moments.setScaleMode(scalemode::Millimetre);
        page->drawFigureOn(moments, 15);
        clsGRAFIK& m = *page->GRAFIK(15);
        for (double middle : {1.25, 1.75, 3.25, 3.75, 6.25}) {
            SCOPED_TRACE(middle);
            const float above = float(expected.border.at(middle - 0.25)), at = float(expected.middle.at(middle)),
                        below = float(expected.border.at(middle + 0.25)), z = float(middle);
            EXPECT_TRUE(ResultPageTest::hasLine(moments, m, above, z - 0.25f, at, z));
            EXPECT_TRUE(ResultPageTest::hasLine(moments, m, at, z, below, z + 0.25f));
        }
        PrintedSheet sheet(*page, sums ? QStringLiteral("result_page_1_struts_sums.png")
                                       : QStringLiteral("result_page_1_struts_changes.png"));
        EXPECT_TRUE(sheet.printed && sheet.saved);
        // The lower strut's jump at 3.5 m, none a quarter metre below.
        RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
        paper.setScaleMode(scalemode::Millimetre);
        page->drawFigureOn(paper, 14);
        clsGRAFIK& g = *page->GRAFIK(14);
        const float above = float(expected.shearAbove35), below = float(expected.shearBelow35);
        EXPECT_GT(std::fabs(above - below), 1);
        EXPECT_TRUE(ResultPageTest::hasLine(paper, g, above, 3.5f, below, 3.5f));
        EXPECT_FALSE(ResultPageTest::hasLine(paper, g, above, 3.75f, below, 3.75f));
    }
}

}  // namespace
