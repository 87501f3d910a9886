// Result page 1 over what a real calculation wrote, one data set per method:
// the page reads the calculation's rows (keys, columns, time steps) and
// shows their extremes, without a box.

#include "FakePageHost.h"
#include "GivenLoadsDataSet.h"
#include "ShellCommandRecorder.h"
#include "WallDataSet.h"

#include "RecordingSurface.h"
#include "mdiSEITE1.h"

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

}  // namespace
