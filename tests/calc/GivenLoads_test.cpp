// The given-loads method (E2.BVERF = 0) on data sets written into a working
// copy.
//
// Expected figures come from tests/calc/reference/given_loads.py, an
// independent Python calculation ("lumped": the section forces placed at the
// section mid-points, as the beam model has them; "continuous": the pressures
// integrated exactly and the bending line integrated twice), from
// tests/calc/reference/free_wall.py (the free walls' restraining zeros, the
// net pressure integrated piece by piece), or from hand statics where a test
// says so. Tolerances: 3e-4 m on iterated lengths (the
// iteration stops within EPS = 1e-4), single precision on forces; looser ones
// where the continuous model is the reference (mid-point lumping on 0.1 m
// strips).

#include "EventPump.h"
#include "GivenLoadsDataSet.h"
#include "HandClock.h"
#include "InputRefusal.h"

#include "ProgramSettings.h"
#include "Recordset.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = 0.017453292f;

// What the layered wall of the sectioning tests carries beyond its
// horizontal earth pressures and the water on the right.
struct Layers {
    bool verticalPressures = false;
    bool waterOnTheLeft = true;
};

class GivenLoads : public GivenLoadsTest {
public:
    // Calculates the data set written, answering its one box if it shows
    // one: the box's text, or none. The wall is calculated all the same.
    QString runAndTakeItsBox()
    {
        boxes.answer(vb::OK);
        EXPECT_TRUE(run());
        EXPECT_LE(boxes.boxes().size(), 1);
        if (boxes.boxes().isEmpty()) {
            boxes.clear();  // the answer no box took
            return QString();
        }
        return text(0);
    }

    // Right side: active pressure 6 z from the head to 12 m; left side:
    // passive pressure -30 (z - 4) below the excavation level 4 m. No water.
    void triangularPressures()
    {
        earth(2, 0, 0, 0);
        earth(2, 12, 72, 72);
        earth(1, 0, 0, 0);
        earth(1, 4, 0, 0);
        earth(1, 12, -240, -240);
    }
    // A wall of the general data g under the triangular pressures.
    void triangularWall(const General& g)
    {
        general(g);
        triangularPressures();
    }
    // Uniform pressure p [kN/m2] on the right from the head down to `depth`,
    // none on the left.
    void uniformPressures(double depth, double p)
    {
        earth(2, 0, p, p);
        earth(2, depth, p, p);
        earth(1, 0, 0, 0);
        earth(1, depth, 0, 0);
    }
    // The wall the tests of several supports put their supports on: 10 m in
    // 20 sections of 0.5 m under 10 kN/m2 on the right, node loads of 5 kN/m
    // at the section mid-points 0.25 .. 9.75 m.
    void twoSupportWall()
    {
        general({.L = 10, .STPA = 1, .IT = 20});
        uniformPressures(10, 10);
    }
    // The wall of the sectioning tests, 0..6 m on one support at 1 m without
    // fixity (so the entered length stays). Left earth 0 | -10/-20 at 2 m (a
    // jump) | -40 at 6 m; right earth 5 .. 17; water on the right from 1 m
    // (0 .. 50). The vertical pressures (left 0 | 4/8 | 16, right 2 .. 8)
    // and the water on the left from 3 m (0 .. -30) only where asked for.
    void layeredWall(const General& g, const Layers& layers = {})
    {
        const double v = layers.verticalPressures ? 1 : 0;
        general(g);
        earth(1, 0, 0, 0, 0, 0);
        earth(1, 2, -10, -20, 4 * v, 8 * v);
        earth(1, 6, -40, -40, 16 * v, 16 * v);
        earth(2, 0, 5, 5, 2 * v, 2 * v);
        earth(2, 6, 17, 17, 8 * v, 8 * v);
        if (layers.waterOnTheLeft) {
            water(1, 3, 0);
            water(1, 6, -30);
        }
        water(2, 1, 0);
        water(2, 6, 50);
        support(1.0);
    }
    // A value of a result table at the row whose depth column is near z.
    double atDepth(const QString& table, const QString& column, const QString& depthColumn, double z)
    {
        return value(table, column, QStringLiteral("abs([%1] - %2) < 0.001").arg(depthColumn).arg(z));
    }
    double minimum(const QString& table, const QString& column)
    {
        return db.scalar(QStringLiteral("SELECT min([%1]) FROM [%2] WHERE ID=1").arg(column, table)).toDouble();
    }
    // Deflection [mm] at depth z, interpolated between the points of A8.
    double deflectionAt(double z)
    {
        const int last = lastRow(QStringLiteral("A8"));
        for (int i = 0; i < last; ++i) {
            const double za = at("A8", "ZPS", i), zb = at("A8", "ZPS", i + 1);
            if (za <= z && z <= zb)
                return at("A8", "F", i) + (at("A8", "F", i + 1) - at("A8", "F", i)) * (z - za) / (zb - za);
        }
        return std::nan("");
    }
    void expectNoBoxes()
    {
        for (const MessageRequest& r : boxes.boxes())
            ADD_FAILURE() << "box " << r.title.toStdString() << ": " << r.text.toStdString();
    }
    // The one refusal of the data set that `write` writes, in the program's
    // language sprache (1 English, 3 German) on a desk with the decimal
    // point or comma of that language: its text (empty when other boxes
    // came).
    QString refusalIn(int sprache, const std::function<void()>& write)
    {
        clearRows();
        ProgramSettings::current().SPRACHE = calc::i16(sprache);
        VbLocale::setDecimalSeparator(QChar(sprache == 1 ? '.' : ','));
        write();
        boxes.answer(vb::OK);
        EXPECT_FALSE(run());
        VbLocale::setDecimalSeparator(QChar('.'));
        EXPECT_EQ(boxes.boxes().size(), 1);
        if (boxes.boxes().size() != 1)
            return {};
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        return text(0);
    }
    // The largest moment along a wall on several supports (by magnitude) as
    // page 1 draws its moment line: by statics from the head, the section
    // loads (A4) at the section mid-points and the support forces (A6) at
    // the supports' own depths, each support after the load at its depth.
    double largestMomentAlongTheWall(const std::vector<double>& supports)
    {
        std::vector<std::pair<double, double>> forces;
        const QString sql = QStringLiteral("SELECT ZP, PRH FROM A4 WHERE ID=1 ORDER BY I1");
        for (Recordset rs = Recordset::open(db.connection(), sql); !rs.eof(); rs.moveNext())
            forces.emplace_back(rs.value(0).toDouble(), rs.value(1).toDouble());
        for (size_t j = 0; j < supports.size(); ++j)
            forces.emplace_back(supports[j], value("A6", "P", QStringLiteral("I1=%1").arg(j)));
        std::stable_sort(forces.begin(), forces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        double q = 0, m = 0, from = 0, largest = 0;
        for (const auto& [z, f] : forces) {
            m += q * (z - from);
            from = z;
            largest = std::fabs(m) > std::fabs(largest) ? m : largest;
            q -= f;
        }
        return largest;
    }
    // Runs the calculation of a data set that must show no box.
    bool runWithoutBoxes()
    {
        const bool ok = run();
        expectNoBoxes();
        return ok;
    }
};

}  // namespace

// ---------------------------------------------------------------- free wall

TEST_F(GivenLoads, FreeWallIteratesTheLengthUntilNoMomentRemainsAtTheFoot)
{
    dataSet();
    triangularWall({.L = 9.3});
    ASSERT_TRUE(runWithoutBoxes());

    const double WL = value("A1", "WL");
    // The lumped root; the continuous one, 9.633994, lies 5e-4 from it.
    EXPECT_NEAR(WL, 9.633528, 3e-4);
    EXPECT_GE(value("A11", "ANIT"), 2);

    // Nothing remains below the foot: shear 0 and (within the iteration's
    // accuracy) moment 0.
    const int last = lastRow("A7");
    EXPECT_FLOAT_EQ(at("A7", "ZP", last), float(WL));
    EXPECT_NEAR(at("A7", "Q", last), 0.0, 1e-3);
    EXPECT_NEAR(at("A7", "M", last), 0.0, 0.02);

    // Moments at nodes (lumped) and the largest moment (continuous).
    EXPECT_NEAR(atDepth("A7", "M", "ZP", 1.05), -1.155, 2e-3);
    EXPECT_NEAR(atDepth("A7", "M", "ZP", 3.95), -61.62, 0.01);
    EXPECT_NEAR(atDepth("A7", "M", "ZP", 6.05), -178.38, 0.03);
    // The shear of a node row is that below the node: all strips down to
    // 6.1 m. Hand: Q(z) = -(3 z^2 - 15 (z - 4)^2) = -45.48 at 6.1 m.
    EXPECT_NEAR(atDepth("A7", "Q", "ZP", 6.05), -45.48, 2e-3);
    EXPECT_NEAR(minimum("A7", "M"), -209.4427, 0.5);

    // Bending line of the wall clamped at its foot, EI = 1e5 kNm2: the head
    // deflection (continuous double integration) and zero at the foot.
    EXPECT_NEAR(at("A8", "F", 0), 58.83979, 0.6);
    EXPECT_EQ(at("A8", "F", lastRow("A8")), 0.0);
    // The tangent near the foot is the slope of the last two points above it.
    const int IT = rows("A4");
    const double slope = (at("A8", "F", IT) - at("A8", "F", IT + 1)) / 1000 / (at("A8", "ZPS", IT + 1) - at("A8", "ZPS", IT));
    EXPECT_NEAR(value("A1", "PHI"), std::atan(slope) / kDeg, 1e-6);
    EXPECT_EQ(value("A1", "PHI0"), 0.0);
}

TEST_F(GivenLoads, HeadShearAndMomentStartTheLinesAndLeaveNothingAtTheFoot)
{
    dataSet();
    triangularWall({.L = 9.0});
    endLoads(5, 20, 100, 100);  // the foot values have no effect without supports
    ASSERT_TRUE(runWithoutBoxes());

    const double WL = value("A1", "WL");
    EXPECT_NEAR(WL, 9.25988, 3e-4);  // lumped root
    EXPECT_FLOAT_EQ(at("A7", "Q", 0), 5.0f);
    EXPECT_FLOAT_EQ(at("A7", "M", 0), 20.0f);
    EXPECT_NEAR(atDepth("A7", "M", "ZP", 1.05), 24.095, 2e-3);
    EXPECT_NEAR(atDepth("A7", "M", "ZP", 6.05), -128.13, 0.03);
    // Below the foot neither the head shear nor the head moment remain
    // (not 2 Q0 and 2 (M0 + Q0 H)).
    const int last = lastRow("A7");
    EXPECT_NEAR(at("A7", "Q", last), 0.0, 1e-3);
    EXPECT_NEAR(at("A7", "M", last), 0.0, 0.02);
    EXPECT_NEAR(at("A8", "F", 0), 35.82272, 0.4);
    // The fictitious shear at the head is that of the first segment: the
    // head moment (20) adds no area of its own.
    EXPECT_NEAR(at("A8", "QS", 0), at("A8", "QS", 1), 0.01);
    // The load of node 0 is what the head shear implies: -Q0.
    EXPECT_FLOAT_EQ(at("A5", "PRH", 0), -5.0f);
}

TEST_F(GivenLoads, StoredNodeLoadsOfAWallInEquilibriumSumToZero)
{
    // Head shear 10 and head moment 20 on a free wall and on a wall with one
    // support: node 0 carries -Q0 (the shear below it is Q0), the foot takes
    // what is left, so the node loads (the support force included) sum to
    // 0 and not to 2 Q0.
    dataSet();
    for (bool oneSupport : {false, true}) {
        SCOPED_TRACE(oneSupport);
        clearRows();
        triangularWall({.L = oneSupport ? 7.0 : 9.3});
        if (oneSupport)
            support(1.0);
        endLoads(10, 20);
        ASSERT_TRUE(runWithoutBoxes());
        EXPECT_FLOAT_EQ(at("A5", "PRH", 0), -10.0f);
        EXPECT_FLOAT_EQ(at("A7", "Q", 0), 10.0f);
        EXPECT_NEAR(db.scalar("SELECT SUM(PRH) FROM A5 WHERE ID=1").toDouble(), 0.0, 1e-3);
        EXPECT_NEAR(at("A7", "Q", lastRow("A7")), 0.0, 1e-3);
    }
}

TEST_F(GivenLoads, FreeWallOnEqualSectionsConvergesToBeamTheory)
{
    // The triangular pressures on 20 and 40 equal sections; the excavation
    // level at 4 m lies inside a section, whose force takes the kink of the
    // passive pressure in. Beam theory (wall_accuracy.py, free wall): M(z) =
    // -z^3 + 5 (z - 4)^3, foot level 9.633994 m (embedment 5.633994 m below
    // the excavation), largest moment -209.4427 kNm/m, head deflection of the
    // wall clamped at its foot 58.83979 mm. Second order: at 20 sections
    // within 0.3 % of the embedment and 0.5 % of moment and deflection, and
    // each error at least three times smaller at 40 sections.
    const double t = 9.633994, mmax = -209.4427, head = 58.83979;
    double errors[2][3];
    dataSet();
    for (int n = 0; n < 2; ++n) {
        const int IT = n == 0 ? 20 : 40;
        SCOPED_TRACE(IT);
        clearRows();
        triangularWall({.L = 9.3, .STPA = 1, .IT = IT, .NMAX = 50});
        ASSERT_TRUE(runWithoutBoxes());
        errors[n][0] = std::fabs(value("A1", "WL") - t) / (t - 4);
        errors[n][1] = std::fabs(minimum("A7", "M") - mmax) / -mmax;
        errors[n][2] = std::fabs(at("A8", "F", 0) - head) / head;
    }
    EXPECT_LT(errors[0][0], 0.003);
    EXPECT_LT(errors[0][1], 0.005);
    EXPECT_LT(errors[0][2], 0.005);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(3 * errors[1][k], errors[0][k]) << k;
}

// A length iteration that runs out of its NMAX steps has found no wall that
// satisfies the foot's condition. Its results are those of the last length
// calculated, stored and shown; the message says so, where the iteration
// stood and what helps (before, it only said "nach 30 Schritten nicht
// konvergiert"). Every iteration that counts to NMAX: the free wall with
// and without "Einspannungsgrad", the free-support and the fixity stage of
// one support, full fixity; strips and equal sections. The remedies are
// those the input form offers for the wall: the tab "Auswertevorgaben" with
// NMAX opens only with "Einspannungsgrad" ticked (a degree of fixity
// given), which also names the length "1. Annahme der Wandlänge [m]". The
// levels reached by the step-limited walks are those of given_loads.py
// ("step_limited": every secant zero lies at least a step further on),
// start + NMAX * 0.1 m.
// The message of a length iteration that ran out of its NMAX steps: the
// steps that ran (the changes of the length whose wall was calculated; the
// counter stored as A11.ANIT counts one more, the change to the last
// estimate, and at NMAX 1 it still takes the first step and one secant: the
// message said "nach 2 Schritten ... (jetzt 1)"), the length the iteration
// was heading for, the length whose results are stored, and how large a
// NMAX reaches that estimate (before, only "eine größere max.
// Iterationsanzahl (jetzt n)": a wall 3 m from its answer in steps of 0.1 m
// took NMAX 2, 10, 30, 50). The walls: the triangular pressures (right 6 z,
// left -30 (z - 4) below 4 m), free or on one support at 1 m. Their answers
// (given_loads.py, one_support.py): free 9.6335 m (lumped on 0.1 m strips);
// on the support, kappa 0: 6.4218 m (lumped), kappa 1: 7.5789 m, kappa 0.5:
// 7.2278 m (continuous). The estimate of a wall on one support is the
// secant's zero, kept to where the zero that holds was found among walls
// ending every 3 cm (12 m of soil in 400 levels); the walk's steps of 0.1 m
// then reach it from the stored length. Followed, the number named ends in
// a length found: the steps to the estimate and those for the secant to
// close in on the zero there and confirm it (the halvings from DEZMAX, or
// from the free wall's bracket, to EPS, and one more).
TEST_F(GivenLoads, AWallLengthNotFoundWithinNMAXStoresItsLastLengthAndNamesTheRemedy)
{
    const QString head = QStringLiteral("Die Iteration der Wandlänge ist nach %1%2 nicht konvergiert; ihre "
                                        "letzte Schätzung der Wandlänge war ");
    const QString stored = QStringLiteral(" m. Gespeichert und angezeigt werden trotzdem die Ergebnisse der zuletzt "
                                          "gerechneten Wandlänge ");
    const QString limited = QStringLiteral(" von höchstens 0.10 m");
    const QString tail = QStringLiteral(" m, die die Bedingung am Wandfuß nicht erfüllt.\n\nAbhilfe: ");
    const QString nmax = QStringLiteral("auf dem Reiter „Auswertevorgaben“ eine größere „max. Iterationsanzahl“ "
                                        "(jetzt %1, voraussichtlich genug bis zum Ende der Suche: ");
    const QString byTheTick = QStringLiteral("für mehr Schritte auf dem Reiter „Allgemeine Daten“ „Einspannungsgrad“ "
                                             "ankreuzen, auf dem Reiter „Auswertevorgaben“ eine größere „max. "
                                             "Iterationsanzahl“ (jetzt %1, voraussichtlich genug bis zum Ende der "
                                             "Suche: ");
    const QString tickTail = QStringLiteral(") eintragen und das Kreuz wieder entfernen.");
    struct Case {
        const char* name;
        General general;
        bool support;       // one support at 1 m
        const char* steps;  // the steps the message names
        QString limit;      // what the message says of steps cut to DEZMAX
        double estimate;    // the length the iteration was heading for [m]
        double tolerance;   // of the estimate [m]
        double last;        // the length calculated last [m]
        int counted;        // the counter stored
        QString remedy;     // what follows "Abhilfe: " up to the number named, NMAX put in
        QString end;        // what follows the number named
        int reachFrom, reachTo;  // the number named
    } cases[] = {
        // Free-support stage: 5 m + 9 steps of 0.1 m calculated; the answer
        // 6.4218 m lies 5.2 steps further on (5.5 with the 3 cm): the 10
        // steps counted, 6 more and 11 to close in there on EPS 0.1 mm, the
        // steps halving from 0.1 m at worst (10), and the count one more.
        {"kappa 0", {.L = 5, .NMAX = 10, .KA = 0.0f}, true, "9 Schritten", limited, 6.4218, 0.03, 5.9, 10,
         nmax.arg(10), QStringLiteral(")."), 27, 27},
        // Full fixity on 65 equal sections of 0.1 m: 6.5 m + 7 steps; the
        // answer 7.5789 m lies 3.8 steps further on (4.1 with the 3 cm),
        // and 11 to close in.
        {"kappa 1, equal sections", {.L = 6.5, .STPA = 1, .IT = 65, .NMAX = 8, .KA = 1.0f}, true, "7 Schritten",
         limited, 7.5789, 0.035, 7.2, 8, nmax.arg(8), QStringLiteral(")."), 23, 24},
        // The free-support stage converges from 6.3 m within 6 steps; the
        // fixity stage starts from its length (6.42 m), not from the
        // entered one, towards 7.23 m, and runs out on the way, one step
        // forth and one back, then 3 steps forth: 6.72 m. Its estimate is
        // the zero of its secant through 6.62 and 6.72 m, 7.661 m
        // (one_support.py), 9.4 steps on: 6 + 10, and 11 to close in there
        // on EPS 0.1 mm, steps halving from 0.1 m at worst (10) and the
        // count one more.
        {"kappa 0.5, fixity stage", {.L = 6.3, .NMAX = 6, .KA = 0.5f}, true, "5 Schritten", limited, 7.661, 0.01,
         6.4218 + 0.3, 6, nmax.arg(6), QStringLiteral(")."), 27, 27},
        // The free wall keeps to the bracket of its restraining zero, with
        // steps as large as the bracket asks: one more step reaches the
        // estimate, 2 + 1, and 10 to close in on EPS 0.1 mm, the bracket of
        // 3 cm halved at worst (9) and the count one more. NMAX 1 takes one
        // step; without "Einspannungsgrad" its NMAX is reached on the form
        // only through the tick.
        {"free wall", {.L = 9.3, .NMAX = 1}, false, "1 Schritt", {}, 9.6335, 0.03, 9.4, 2, byTheTick.arg(1),
         tickTail, 13, 13},
        // The same wall with "Einspannungsgrad" ticked: the tab is open (the
        // degree of fixity has no part in a wall without supports).
        {"free wall, Einspannungsgrad ticked", {.L = 9.3, .NMAX = 2, .KA = 1.0f}, false, "1 Schritt", {}, 9.6335,
         0.03, 9.4, 2, nmax.arg(2), QStringLiteral(")."), 13, 13},
        // On the support from 2 m, free support: the first step of 0.1 m
        // heads for the zero that props the wall in the open pit (1.5 m),
        // so the walk is put into the bracket of the zero that holds (the
        // scan's levels every 3 cm: 6.42 to 6.45 m) in one step, to its
        // middle, and closes in on a zero up to 1.5 cm off in one step of
        // 0.1 m: 2 + 1 + 1 + 11 to close in on EPS, not the 44 steps of
        // 0.1 m the distance would take. The steps are not said to be of at most
        // 0.1 m: of that size, the 4 named beyond NMAX would not reach the
        // estimate 4.3 m away.
        {"kappa 0 from 2 m, put into the bracket next", {.L = 2, .NMAX = 1, .KA = 0.0f}, true, "1 Schritt", {},
         6.4218, 0.03, 2.1, 2, nmax.arg(1), QStringLiteral(")."), 15, 15},
        // Full fixity from 1.2 m: the second step put the walk into the
        // bracket 7.56 to 7.59 m (the answer 7.5789 m), at its middle 7.575
        // m: one of the 2 steps that ran was no step of at most 0.1 m.
        {"kappa 1 from 1.2 m, put into the bracket", {.L = 1.2, .NMAX = 3, .KA = 1.0f}, true, "2 Schritten", {},
         7.5789, 0.03, 7.575, 3, nmax.arg(3), QStringLiteral(")."), 14, 15},
    };
    // The one box of a wall whose iteration runs out of steps, or none; the
    // wall calculated all the same.
    auto messageOf = [&](const General& g, bool withSupport) {
        clearRows();
        triangularWall(g);
        if (withSupport)
            support(1.0);
        return runAndTakeItsBox();
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = messageOf(c.general, c.support);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        const QString start = head.arg(QLatin1String(c.steps), c.limit);
        ASSERT_TRUE(message.startsWith(start)) << message.toStdString();
        QString rest = message.mid(start.size());
        const qsizetype split = rest.indexOf(stored);
        ASSERT_GT(split, 0) << message.toStdString();
        EXPECT_NEAR(rest.left(split).toDouble(), c.estimate, c.tolerance);
        rest = rest.mid(split + stored.size());
        const qsizetype end = rest.indexOf(QStringLiteral(" m,"));
        const double last = rest.left(end).toDouble();
        rest = rest.mid(end);
        ASSERT_TRUE(rest.startsWith(tail + c.remedy)) << message.toStdString();
        ASSERT_TRUE(rest.endsWith(c.end)) << message.toStdString();
        const int reach = rest.mid((tail + c.remedy).size()).chopped(c.end.size()).toInt();
        EXPECT_GE(reach, c.reachFrom);
        EXPECT_LE(reach, c.reachTo);
        // The results shown are those of the length the message names (the
        // wall head lies at 0): the stored foot level and the last row of
        // the section forces; the steps named of 0.1 m each from where the
        // walk started.
        EXPECT_NEAR(last, c.last, 0.005);
        EXPECT_NEAR(value("A1", "WL"), last, 0.005);
        EXPECT_FLOAT_EQ(at("A7", "ZP", lastRow("A7")), float(value("A1", "WL")));
        for (const char* t : {"A2", "A3", "A5", "A7", "A8", "A11"})
            EXPECT_GT(rows(QLatin1String(t)), 0) << t;
        EXPECT_EQ(value("A11", "ANIT"), c.counted);
        // The number named, entered, brings the walk to the estimate and
        // ends in a length found.
        General g = c.general;
        g.NMAX = reach;
        const QString again = messageOf(g, c.support);
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
    }
    // The free wall of NMAX 1 tries 9.3 m and 9.3 m + DEZMAX: its results
    // are exactly those of the second, and its bar reaches 10 + 70 * 2 / 1 =
    // 150 as 100.
    messageOf({.L = 9.3, .NMAX = 1}, false);
    const float second = float(9.3f + double(0.1f));
    EXPECT_FLOAT_EQ(value("A1", "WL"), second);
    EXPECT_FLOAT_EQ(at("A7", "ZP", lastRow("A7")), second);
    EXPECT_EQ(bar.values, (QList<double>{0, 100, 75, 95, 80, 100}));

    // In the program's language, with the desk's decimal separator; the
    // captions of fields stay as the form shows them, German. The figures
    // the German message named above.
    struct English {
        const char* name;
        General general;
        bool support;
        const char* message;  // a pattern: a length where it says LENGTH, a count where it says COUNT
    } const english[] = {
        {"kappa 0", {.L = 5, .NMAX = 10, .KA = 0.0f}, true,
         "The iteration of the wall length has not converged after 9 steps of at most 0,10 m; its last estimate of "
         "the wall length was LENGTH m. The results stored and shown all the same are those of the last wall length "
         "calculated, 5,90 m, which does not meet the condition at the wall foot.\n\nRemedy: on the tab \"preset "
         "calculation\" a larger \"max. Iterationsanzahl\" (now 10, likely enough for the search to end: COUNT)."},
        {"kappa 0.5, free support not found", {.L = 5, .NMAX = 2, .KA = 0.5f}, true,
         "The iteration of the wall length has not converged after 1 step of at most 0,10 m; its last estimate of "
         "the wall length was LENGTH m. The results stored and shown all the same are those of the last wall length "
         "calculated, 5,10 m, which does not meet the condition at the wall foot. The wall length of the "
         "\"Einspannungsgrad\" was therefore not sought: it is measured against the foot's tangent at free support, "
         "and this wall length is not the freely supported one. It is sought after the freely supported one, from "
         "there in steps of at most 0,10 m that count up to the \"max. Iterationsanzahl\" again; by the wall lengths "
         "scanned it lies at about LENGTH m.\n\nRemedy: on the tab \"preset calculation\" a larger \"max. "
         "Iterationsanzahl\" (now 2, likely enough for both searches: COUNT)."},
        {"free wall", {.L = 9.3, .NMAX = 1}, false,
         "The iteration of the wall length has not converged after 1 step; its last estimate of the wall length was "
         "LENGTH m. The results stored and shown all the same are those of the last wall length calculated, 9,40 m, "
         "which does not meet the condition at the wall foot.\n\nRemedy: for more steps, tick \"Einspannungsgrad\" "
         "on the tab \"general data\", enter a larger \"max. Iterationsanzahl\" (now 1, likely enough for the "
         "search to end: COUNT) on the tab \"preset calculation\" and untick it again."},
    };
    ProgramSettings::current().SPRACHE = 1;
    VbLocale::setDecimalSeparator(QChar(','));
    const auto point = qScopeGuard([] { VbLocale::setDecimalSeparator(QChar('.')); });
    for (const English& c : english) {
        SCOPED_TRACE(c.name);
        const QString pattern = QRegularExpression::escape(QString::fromUtf8(c.message))
                                    .replace(QStringLiteral("LENGTH"), QStringLiteral("\\d+,\\d\\d"))
                                    .replace(QStringLiteral("COUNT"), QStringLiteral("\\d+"));
        const QString message = messageOf(c.general, c.support);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")).match(message).hasMatch())
            << message.toStdString();
    }
}

// A walk in steps far shorter than the way to the wall that holds: 5000
// equal sections on the entered 0.6 m make steps of 0.12 mm, and the wall on
// a support at 0.3 m (the triangular pressures, free support at the foot)
// holds at 6.5358 m (one_support.py), 49,000 such steps away. Its first
// secant heads for the zero that props the wall in the open pit (0.45 m),
// so the next trial is put into the bracket where the zero that holds was
// found among walls ending every 3 cm, and the walk closes in from its
// middle in steps of 0.12 mm on a zero up to 1.5 cm away: NMAX 2 + 1 + 125 +
// 2 to spare reaches it. The message named the 5.93 m still to go instead,
// as if the walk had to take them in its steps (more than NMAX can hold).
// Followed, the number named ends in a length found. Nor does it say that
// the step was of at most 0.12 mm: the way to the estimate is no walk in
// such steps.
TEST_F(GivenLoads, AWalkPutIntoTheBracketOfTheWallThatHoldsNamesTheStepsFromThere)
{
    dataSet();
    auto run = [&](int NMAX, bool box) {
        clearRows();
        triangularWall({.L = 0.6, .STPA = 1, .IT = 5000, .NMAX = NMAX, .KA = 0.0f});
        support(0.3);
        if (box)
            boxes.answer(vb::OK);
        EXPECT_TRUE(GivenLoadsTest::run());
    };
    run(2, true);
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Die Iteration der Wandlänge ist nach 1 Schritt nicht konvergiert; ihre "
                                          "letzte Schätzung der Wandlänge war "
                                          "(\\d+.\\d\\d) m\\. .*\\(jetzt 2, für die letzte Schätzung mit zwei "
                                          "Schritten Reserve: (\\d+)\\)\\.$"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(text(0));
    ASSERT_TRUE(m.hasMatch()) << text(0).toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 6.5358, 0.035);
    const int reach = m.captured(2).toInt();
    EXPECT_GE(reach, 6);
    EXPECT_LE(reach, 130);
    run(reach, false);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << text(0).toStdString();
    EXPECT_NEAR(value("A1", "WL"), 6.5358, 3e-4 + 0.01);
}

// The search of a degree of fixity between has no bracket: it walks from the
// free-support length in steps of DEZMAX. 10000 equal sections on the
// entered 0.34 m make steps of 0.034 mm, and the wall of kappa 0.9 on the
// support at 0.3 m lies 1.21 m beyond the free-support length (one_support.py:
// 6.5358 and 7.7463 m), more steps than NMAX can hold (32767): the message
// names the distance to the last estimate instead, from the length stored,
// the free-support length (EPS 0.02 m, which the walk put into its bracket
// reaches at once) one step on.
TEST_F(GivenLoads, AnEstimateBeyondTheLargestNMAXIsNamedByItsDistance)
{
    dataSet();
    triangularWall({.L = 0.34, .EPS = 0.02, .STPA = 1, .IT = 10000, .NMAX = 4, .KA = 0.9f});
    support(0.3);
    boxes.answer(vb::OK);
    EXPECT_TRUE(run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Die Iteration der Wandlänge ist nach 3 Schritten von höchstens 0.000034 m "
                                          "nicht konvergiert; ihre letzte Schätzung der Wandlänge war "
                                          "(\\d+.\\d\\d) m\\. .* Wandlänge (\\d+.\\d\\d) m, .*\\(jetzt 4, bis zur letzten "
                                          "Schätzung noch (\\d+.\\d\\d) m\\)\\.$"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(text(0));
    ASSERT_TRUE(m.hasMatch()) << text(0).toStdString();
    EXPECT_NEAR(m.captured(2).toDouble(), 6.5358, 0.02 + 0.01);
    EXPECT_GT(m.captured(1).toDouble(), 6.5358 + 32767 * 0.000034);
    EXPECT_NEAR(m.captured(3).toDouble(), m.captured(1).toDouble() - m.captured(2).toDouble(), 0.011);
}

namespace {

// What the message of a length iteration that ran out of steps tells the
// engineer to do.
enum class Remedy {
    LargerNMAX,        // the tab "Auswertevorgaben" is open: a larger NMAX
    LargerNMAXByTick,  // the same by ticking "Einspannungsgrad" and unticking it again
    LargerStrips,      // a larger "max. Abschnittshöhe Δzmax [m]"
    NearerLength,      // a "Wandlänge [m]" or "1. Annahme der Wandlänge [m]" nearer the one sought
};

// The remedies a message names, in its order; a text the test does not
// know fails it.
QList<Remedy> remediesOf(const QString& message)
{
    const QString head = QStringLiteral("\n\nAbhilfe: ");
    const qsizetype at = message.indexOf(head);
    if (at < 0 || !message.endsWith(QLatin1Char('.'))) {
        ADD_FAILURE() << "no remedy: " << message.toStdString();
        return {};
    }
    const QString general = QStringLiteral("auf dem Reiter „Allgemeine Daten“ ");
    QList<Remedy> remedies;
    for (const QString& item : message.mid(at + head.size()).chopped(1).split(QStringLiteral("; "))) {
        if (item.startsWith(QStringLiteral("auf dem Reiter „Auswertevorgaben“ eine größere „max. Iterationsanzahl“ "
                                           "(jetzt "))) {
            remedies << Remedy::LargerNMAX;
        } else if (item.startsWith(QStringLiteral("für mehr Schritte auf dem Reiter „Allgemeine Daten“ "
                                                  "„Einspannungsgrad“ ankreuzen, auf dem Reiter „Auswertevorgaben“ "
                                                  "eine größere „max. Iterationsanzahl“ (jetzt "))
                   && item.endsWith(QStringLiteral(") eintragen und das Kreuz wieder entfernen"))) {
            remedies << Remedy::LargerNMAXByTick;
        } else if (item.startsWith(general)) {
            for (const QString& option : item.mid(general.size()).split(QStringLiteral(" oder "))) {
                if (option == QStringLiteral("eine größere „max. Abschnittshöhe Δzmax [m]“"))
                    remedies << Remedy::LargerStrips;
                else if (option == QStringLiteral("eine „Wandlänge [m]“ näher an der gesuchten")
                         || option == QStringLiteral("eine „1. Annahme der Wandlänge [m]“ näher an der gesuchten"))
                    remedies << Remedy::NearerLength;
                else
                    ADD_FAILURE() << "unknown remedy: " << option.toStdString();
            }
        } else {
            ADD_FAILURE() << "unknown remedy: " << item.toStdString();
        }
    }
    return remedies;
}

// The NMAX a message names as large enough: "(jetzt n, für die letzte
// Schätzung mit zwei Schritten Reserve: N)", where closing in takes more
// steps "(jetzt n, voraussichtlich genug bis zum Ende der Suche: N)", or
// where the search of a degree of fixity follows the one of the
// free-support length "(jetzt n, voraussichtlich genug für beide Suchen:
// N)".
int namedNMAX(const QString& message)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\(jetzt \\d+, (?:für die letzte Schätzung mit zwei Schritten Reserve|"
                                          "voraussichtlich genug (?:bis zum Ende der Suche|für beide Suchen)): "
                                          "(\\d+)\\)|„max\\. Iterationsanzahl“ von (\\d+) \\(jetzt \\d+\\): Mit "
                                          "beidem endet die Suche"))
            .match(message);
    if (!m.hasMatch())
        ADD_FAILURE() << "no number named: " << message.toStdString();
    return m.captured(1).isEmpty() ? m.captured(2).toInt() : m.captured(1).toInt();
}

// The length the message estimated, as it writes it [m].
double estimateOf(const QString& message)
{
    const QString before = QStringLiteral("ihre letzte Schätzung der Wandlänge war ");
    const qsizetype from = message.indexOf(before) + before.size();
    return message.mid(from, message.indexOf(QStringLiteral(" m."), from) - from).toDouble();
}

}  // namespace

// A length iteration that runs out of its NMAX steps names remedies; each
// of them, followed as written (and followed again while the message comes
// back naming it), ends in a converged length: a larger NMAX one step at a
// time, the estimate the message names typed as the length. The walls of
// length_remedy.py: right 8 z to 14 m, left -36 (z - 5) below 5 m, a head
// shear of 10 kN/m; free, and on one support at 1.5 m with the degrees of
// fixity 0, 1 and 0.5. With NMAX 2 or less the iteration ends with its
// first secant, whose second trial lies DEZMAX beyond the entered length:
// only more steps help. Before, such a message also named a length nearer
// the one sought, and even its own estimate typed in (12.36 m for
// 12.3647 m) ran out again, storing a wall 0.10 m longer; a wall on one
// support was also sent to a larger strip height or to its estimate (only
// the next step of its walk), neither of which brought it home. Tolerances:
// the iteration's EPS, and the strips' lumping of 0.1 to 0.3 m against the
// exact lengths (a few mm).
TEST_F(GivenLoads, EveryRemedyOfALengthNotFoundEndsInAConvergedLength)
{
    // Exact lengths (continuous pressures), length_remedy.py.
    const double freeWall = 12.36511, supportFree = 8.325351, supportFixed = 9.843994, supportHalf = 9.380807;
    const struct Case {
        const char* name;
        General general;
        bool support;
        double length;  // the length sought [m]
        QList<Remedy> remedies;
        bool freeSupportOnly = false;  // the message says the fixity's length was not sought
    } cases[] = {
        // The free wall with the form's EPS, from 11 m; and from the
        // program's own estimate.
        {"free wall, NMAX 1", {.L = 11, .EPS = 0.01, .NMAX = 1}, false, freeWall, {Remedy::LargerNMAXByTick}},
        {"free wall, NMAX 2, started at the estimate", {.L = 12.36, .EPS = 0.01, .NMAX = 2}, false, freeWall,
         {Remedy::LargerNMAXByTick}},
        {"free wall, NMAX 2, Einspannungsgrad ticked", {.L = 11, .NMAX = 2, .KA = 1.0f}, false, freeWall,
         {Remedy::LargerNMAX}},
        {"free wall, NMAX 3", {.L = 11, .NMAX = 3}, false, freeWall,
         {Remedy::NearerLength, Remedy::LargerNMAXByTick}},
        // One support: free at the foot, and fixed; steps cut to 0.1 m. The
        // message's estimate is only the next step of the walk there, and a
        // larger step leaves too few steps to close in once the walk is no
        // longer cut: only more steps are named, whatever NMAX, also where
        // no step was cut (steps of 0.2 m).
        {"one support, kappa 0, NMAX 2", {.L = 8, .EPS = 0.01, .NMAX = 2, .KA = 0.0f}, true, supportFree,
         {Remedy::LargerNMAX}},
        {"one support, kappa 1, NMAX 2", {.L = 9, .NMAX = 2, .KA = 1.0f}, true, supportFixed, {Remedy::LargerNMAX}},
        {"one support, kappa 0, NMAX 4", {.L = 7, .EPS = 0.01, .NMAX = 4, .KA = 0.0f}, true, supportFree,
         {Remedy::LargerNMAX}},
        {"one support, kappa 1, NMAX 6", {.L = 9, .EPS = 0.01, .NMAX = 6, .KA = 1.0f}, true, supportFixed,
         {Remedy::LargerNMAX}},
        {"one support, kappa 0, NMAX 3, steps not cut", {.L = 8, .DEZMAX = 0.2, .NMAX = 3, .KA = 0.0f}, true,
         supportFree, {Remedy::LargerNMAX}},
        // A degree of fixity between: first the free-support length, from
        // whose foot tangent the fixity is measured, then the length of the
        // fixity, from there. A free-support length not found ends it there
        // (its message says that the fixity's length was not sought); one
        // found is followed by the fixity's search, which may run out too.
        {"one support, kappa 0.5, free support not found", {.L = 8, .EPS = 0.01, .NMAX = 2, .KA = 0.5f}, true,
         supportHalf, {Remedy::LargerNMAX}, true},
        {"one support, kappa 0.5, fixity not found", {.L = 8, .EPS = 0.01, .NMAX = 6, .KA = 0.5f}, true, supportHalf,
         {Remedy::LargerNMAX}, false},
    };
    // The message of the wall; empty when it converged without one.
    auto messageOf = [&](const General& g, bool withSupport) {
        clearRows();
        general(g);
        earth(2, 0, 0, 0);
        earth(2, 14, 112, 112);
        earth(1, 5, 0, 0);
        earth(1, 14, -324, -324);
        endLoads(10, 0);
        if (withSupport)
            support(1.5);
        return runAndTakeItsBox();
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = messageOf(c.general, c.support);
        ASSERT_FALSE(first.isEmpty());
        const QList<Remedy> named = remediesOf(first);
        EXPECT_EQ(named, c.remedies) << first.toStdString();
        EXPECT_EQ(first.contains(QStringLiteral("Die Wandlänge zum „Einspannungsgrad“ wurde deshalb nicht gesucht")),
                  c.freeSupportOnly)
            << first.toStdString();
        for (Remedy r : named) {
            SCOPED_TRACE(int(r));
            General g = c.general;
            QString message = first;
            int runs = 0;
            for (; runs < 20 && !message.isEmpty(); ++runs) {
                ASSERT_TRUE(remediesOf(message).contains(r)) << message.toStdString();
                switch (r) {
                case Remedy::LargerNMAX:
                case Remedy::LargerNMAXByTick: ++g.NMAX; break;  // the tick taken away leaves KA as it was
                case Remedy::LargerStrips: g.DEZMAX += 0.1; break;
                case Remedy::NearerLength: g.L = estimateOf(message); break;
                }
                message = messageOf(g, c.support);
            }
            ASSERT_TRUE(message.isEmpty()) << "not converged after following it " << runs << " times";
            EXPECT_NEAR(value("A1", "WL"), c.length, g.EPS + 0.005);
        }
        // The NMAX the message names, entered as it stands, ends in a
        // length found at once, also for a degree of fixity between, whose
        // search starts only once the free-support length is found: the
        // number covers both searches.
        General g = c.general;
        g.NMAX = namedNMAX(first);
        const QString message = messageOf(g, c.support);
        ASSERT_TRUE(message.isEmpty()) << "not converged with NMAX " << g.NMAX << ": " << message.toStdString();
        EXPECT_NEAR(value("A1", "WL"), c.length, g.EPS + 0.005);
    }
}

namespace {

// The free walls of the length iteration's table: the entered pressures,
// head loads and iteration settings, and what the exact calculation of
// free_wall.py gives for them.
struct FreeWall {
    const char* name;
    std::function<void(GivenLoads&, double L)> write;  // the data set, started at L
    std::vector<double> starts;                        // entered wall lengths [m]
    double lumped;      // restraining zero of the program's strips [m]
    double exact;       // restraining zero of the entered pressures [m]
    double footForce;   // what the foot takes there [kN/m], lumped
    double largest;     // largest moment of the wall [kNm/m], exact; 0: not checked
    double largestAt;   // its depth [m]
    double tolerance;   // of the stored foot level [m]: the iteration's EPS
};

// The data set of the short-start fault: right 10 z from the head to 12 m,
// left -30 (z - 3) from 3 m; so the net pressure is 10 z above 3 m and
// 90 - 20 z below, and the moment about a foot at d near the head is
// -10 d^3 / 6 (a triple zero at d = 0). Strips of 0.25 m.
void shortStartWall(GivenLoads& t, double L, double depth, double EPS, int NMAX)
{
    t.general({.L = L, .EPS = EPS, .DEZMAX = 0.25, .NMAX = NMAX});
    t.earth(2, 0, 0, 0);
    t.earth(2, depth, 10 * depth, 10 * depth);
    t.earth(1, 3, 0, 0);
    t.earth(1, depth, -30 * (depth - 3), -30 * (depth - 3));
}

// The 6 m pit of one_support.py, on one support at 1.5 m: soil 19 kN/m3,
// Ka 0.333 behind the wall (left, -6.327 z to `end`), a passive 38 (z - 6)
// in front (right) below the pit floor. The wall is pushed to the right: its
// support force is positive, its span moment negative.
void pitOnOneSupport(GivenLoads& t, const GivenLoadsTest::General& g, double end = 16)
{
    t.general(g);
    t.earth(1, 0, 0, 0);
    t.earth(1, end, -19 * 0.333 * end, -19 * 0.333 * end);
    t.earth(2, 6, 0, 0);
    t.earth(2, end, 38 * (end - 6), 38 * (end - 6));
    t.support(1.5);
}

}  // namespace

// The search for the wall that holds sections the wall at hundreds of trial
// feet before the first pass (on one support it calculates each wall); the
// window gets to paint meanwhile. With every look at the clock finding the
// interval passed, each trial foot may yield. A free wall, and a wall on one
// support (the pit of one_support.py, fully fixed).
TEST_F(GivenLoads, TheSearchForTheWallThatHoldsLetsTheWindowPaint)
{
    dataSet();
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "one support" : "free wall");
        clearRows();
        if (held)
            pitOnOneSupport(*this, {.L = 8.55, .EPS = 0.01, .STPA = 1, .IT = 40, .NMAX = 100, .KA = 1.0f});
        else
            shortStartWall(*this, 1, 12, 0.01, 100);
        HandClock clock;
        clock.everyLookDue = true;
        // How many bar values had been set at each yield.
        QList<qsizetype> barValues;
        events::setYieldObserver([&] { barValues.append(bar.values.size()); });
        const bool calculated = runWithoutBoxes();
        events::setYieldObserver({});
        ASSERT_TRUE(calculated);
        // The yields that came while no bar value was set, the longest run.
        int longest = 0;
        for (qsizetype i = 0, run = 0; i < barValues.size(); ++i) {
            run = i > 0 && barValues[i] == barValues[i - 1] ? run + 1 : 1;
            longest = std::max(longest, int(run));
        }
        EXPECT_GE(longest, 400) << "one yield at each of the 400 trial feet";
    }
}

TEST_F(GivenLoads, FreeWallFindsTheWallThatHoldsFromAnyEnteredLength)
{
    const FreeWall walls[] = {
        // free_wall.py "right 10 z, left -30 (z - 3) from 3 m": the net force
        // above the foot changes sign at 7.098 m, where the moment is
        // largest; the moment vanishes again at 9.7835 m, where the pressures
        // above push with -211.65 kN/m and the foot takes +211.65 (lumped:
        // +211.38).
        {"short start, EPS 0.01",
         [](GivenLoads& t, double L) { shortStartWall(t, L, 12, 0.01, 100); },
         {1, 5, 7, 10, 12}, 9.780914, 9.7835, 211.3806, -251.9134, 7.098076, 0.01},
        {"short start, EPS 1e-4",
         [](GivenLoads& t, double L) { shortStartWall(t, L, 12, 1e-4, 200); },
         {1, 11.9}, 9.780914, 9.7835, 211.3806, -251.9134, 7.098076, 3e-4},
        // "triangular, no head load": right 6 z, left -30 (z - 4) below 4 m.
        {"triangular",
         [](GivenLoads& t, double L) { t.triangularWall({.L = L, .NMAX = 50}); },
         {1, 9.3, 12}, 9.633528, 9.633994, 197.635, -209.4427, 7.236068, 3e-4},
        // "triangular, Q0 = 5, M0 = 20": the moment at a short foot passes
        // through zero at 3.32 m in the driving sense (the foot would pull
        // with -28 kN/m), which a start at 3 m ran into.
        {"triangular with head loads",
         [](GivenLoads& t, double L) {
             t.triangularWall({.L = L});
             t.endLoads(5, 20);
         },
         {3, 9.0}, 9.25988, 9.260399, 162.7589, 0, 0, 3e-4},
        // "pile with a head shear of -50": soil on both sides from the head
        // (net -9 z), the head load drives; g = -50 d + 1.5 d^3.
        {"pile loaded at its head",
         [](GivenLoads& t, double L) {
             t.general({.L = L});
             t.earth(2, 0, 0, 0);
             t.earth(2, 10, 10, 10);
             t.earth(1, 0, 0, 0);
             t.earth(1, 10, -100, -100);
             t.endLoads(-50, 0);
         },
         {1, 9}, 5.773072, 5.773503, 99.97763, -111.1111, 3.333333, 3e-4},
    };
    dataSet();
    for (const FreeWall& w : walls) {
        for (double L : w.starts) {
            SCOPED_TRACE(std::string(w.name) + ", L = " + std::to_string(L));
            clearRows();
            w.write(*this, L);
            ASSERT_TRUE(runWithoutBoxes());
            const double WL = value("A1", "WL");
            EXPECT_NEAR(WL, w.lumped, w.tolerance);
            // The strips lump each strip's force at its mid-point: a few mm.
            EXPECT_NEAR(WL, w.exact, w.tolerance + 3e-3);
            // The foot takes the counter-force; nothing remains below it. Off
            // the zero by the iteration's tolerance, the moment at the foot
            // grows with the foot force, the foot force with the pressure
            // there (at most 110 kN/m2 in these walls).
            const int foot = lastRow("A5");
            EXPECT_FLOAT_EQ(at("A5", "ZP", foot), float(WL));
            EXPECT_NEAR(at("A5", "PRH", foot), w.footForce, 0.05 + 110 * w.tolerance);
            EXPECT_NEAR(at("A7", "Q", lastRow("A7")), 0.0, 1e-3);
            EXPECT_NEAR(at("A7", "M", lastRow("A7")), 0.0, 0.05 + 1.1 * w.footForce * w.tolerance);
            if (w.largest != 0) {
                // The largest moment at a node, at most half a strip from the
                // depth where the exact one lies.
                EXPECT_NEAR(minimum("A7", "M"), w.largest, 0.01 * -w.largest);
                EXPECT_NEAR(db.scalar("SELECT ZP FROM A7 WHERE ID=1 ORDER BY M LIMIT 1").toDouble(), w.largestAt,
                            0.125);
            }
            EXPECT_GE(value("A11", "ANIT"), 1);
        }
    }
}

TEST_F(GivenLoads, AFreeWallWithoutARestrainingZeroSaysSoAndStoresNoLength)
{
    // The moment at the foot never turns: the wall of the short-start data
    // set with its soil entered to 9 m only (free_wall.py: -135 kNm/m at the
    // foot of the longest wall), and a wall without any load (no moment at
    // all). In both languages, from a short and a long entered length.
    struct Case {
        const char* name;
        std::function<void(GivenLoads&, double L)> write;
        const char* depth;
    } cases[] = {
        {"soil entered to 9 m", [](GivenLoads& t, double L) { shortStartWall(t, L, 9, 0.01, 100); }, "9,00"},
        {"no load",
         [](GivenLoads& t, double L) {
             t.general({.L = L});
             t.uniformPressures(12, 0);
         },
         "12,00"},
    };
    dataSet();
    for (const Case& c : cases) {
        for (int sprache : {3, 1}) {
            for (double L : {1.0, 8.9}) {
                SCOPED_TRACE(std::string(c.name) + ", SPRACHE " + std::to_string(sprache) + ", L = " +
                             std::to_string(L));
                const QString refusal = refusalIn(sprache, [&] { c.write(*this, L); });
                const QString depth = QString::fromLatin1(c.depth);
                EXPECT_EQ(refusal,
                          sprache == 1
                              ? QStringLiteral("The length of the free-standing wall cannot be found: down to the end "
                                               "of the given pressure distributions (z = %1 m) there is no wall "
                                               "length at which the moment at the wall foot vanishes with a "
                                               "counter-force at the foot. No wall length is stored.")
                                    .arg(QString(depth).replace(',', '.'))
                              : QStringLiteral("Die Länge der frei stehenden Wand kann nicht bestimmt werden: Bis "
                                               "zum Ende der vorgegebenen Druckverteilungen (z = %1 m) gibt es keine "
                                               "Wandlänge, bei der das Moment am Wandfuß verschwindet und der "
                                               "Wandfuß eine Gegenkraft aufnimmt. Es wird keine Wandlänge "
                                               "gespeichert.")
                                    .arg(depth));
                EXPECT_TRUE(std::isnan(value("A1", "WL")));
                for (const char* t : {"A2", "A5", "A7", "A8", "A11"})
                    EXPECT_EQ(rows(QLatin1String(t)), 0) << t;
            }
        }
    }
}

// ---------------------------------------------------------------- one support

namespace {

// A wall on one support whose length is sought, and what one_support.py
// gives for it (continuous statics of the entered pressures).
struct HeldWall {
    const char* name;
    bool pit;           // the 6 m pit, or the triangular pressures
    double zs;          // the support's level [m]
    float kappa;
    double length;      // the foot level of the wall that holds [m]
    double support;     // its support force [kN/m]
    double largest;     // its moment of the largest magnitude [kNm/m]
    std::vector<double> starts;  // entered lengths [m]
};

// The moment of the largest magnitude of the stored moment line.
double largestMoment(GivenLoads& t)
{
    double m = 0;
    for (int i = 0; i <= t.lastRow("A7"); ++i) {
        const double v = t.at("A7", "M", i);
        if (std::fabs(v) > std::fabs(m))
            m = v;
    }
    return m;
}

// What the stored wall shows of the condition at its foot: the force the
// foot takes (kappa 0), the fictitious shear at the foot against its largest
// value (kappa 1, no rotation), or the share of the free-support tangent
// lost (between). Off the zero by up to EPS [m], the fictitious shear at the
// foot of a wall held at zs [m] grows by the foot force times (d - zs) / 3
// per metre of length (one_support.py: dS/dd = -f (d - zs)^2 / 3, and the
// fictitious shear at the foot is S / (d - zs)).
void expectFootCondition(GivenLoads& t, float kappa, double support, double zs, double EPS)
{
    if (kappa == 0) {
        EXPECT_NEAR(t.at("A5", "PRH", t.lastRow("A5")), 0.0, 0.01 * std::fabs(support));
    } else if (kappa == 1) {
        double largest = 0;
        for (int i = 0; i <= t.lastRow("A8"); ++i)
            largest = std::max(largest, std::fabs(t.at("A8", "QS", i)));
        const double foot = std::fabs(t.at("A5", "PRH", t.lastRow("A5")));
        EXPECT_LT(std::fabs(t.at("A8", "QS", t.lastRow("A8"))),
                  0.01 * largest + foot * (t.value("A1", "WL") - zs) * EPS / 3);
    } else {
        // The share changes by at most 1.2 per metre of length near these
        // walls (one_support.py: the pit's lengths of kappa 0.75 and 1 lie
        // 0.21 m apart).
        const double phi = t.value("A1", "PHI") * kDeg, phi0 = t.value("A1", "PHI0") * kDeg;
        EXPECT_NEAR(1 - std::tan(phi) / std::tan(phi0), kappa, 0.02 + 1.2 * EPS);
    }
}

}  // namespace

// A first length below the answer let the secant on the foot force (kappa 0,
// and the free-support stage of a kappa between) or on the fixity measure
// (kappa 1) settle on their other zero, with the foot above the excavation,
// where it props the wall in the open pit: a pit from 8.55 m
// stored 2.55 m with a support force of 16.7 instead of 69.4 kN/m, and the
// triangular walls from 0.6 to 0.7 times the answer (kappa 1 up to 0.8)
// their 1.5 times (kappa 0) or 1.7 times (kappa 1) the support's depth.
// From every start the wall found stands in soil that holds it. The support
// on a strip border (1.5 m), at a strip's mid-point (1.625 m) and inside a
// strip (1.56 m), strips of 0.25 m; the pit in 40 equal sections. Started
// at 2 m (above both zeros that only prop the wall), at 0.6 to 0.9 times the
// answer and at 1.2 times.
// Expected values: one_support.py; tolerances: EPS, and the lumping of each
// section's load at its mid-point, which moves the length by up to 1 cm
// (0.25 m strips and 40 sections of about 0.25 m alike), forces and moments
// by about 0.5 %.
TEST_F(GivenLoads, OneSupportFindsTheWallThatHoldsFromAnyEnteredLength)
{
    const HeldWall walls[] = {
        {"pit, kappa 1", true, 1.5, 1, 10.66568, 69.40791, -112.6277, {2.0, 6.3994, 7.4660, 8.55, 9.5991, 12.8}},
        {"pit, kappa 0.5", true, 1.5, 0.5f, 10.19098, 74.77528, -130.1976,
         {2.0, 6.1146, 7.1337, 8.1528, 9.1719, 12.23}},
        {"pit, kappa 0", true, 1.5, 0, 9.094132, 79.73228, -147.257, {2.0, 5.4565, 6.3659, 7.2753, 8.1847, 10.91}},
        {"border, kappa 0", false, 1.5, 0, 6.309597, -39.41947, 36.1316, {2.0, 3.7858, 4.4167, 5.0477, 5.6786, 7.57}},
        {"border, kappa 0.5", false, 1.5, 0.5f, 7.040004, -37.62477, 32.39269,
         {2.0, 4.2240, 4.9280, 5.6320, 6.3360, 8.45}},
        {"border, kappa 1", false, 1.5, 1, 7.359543, -35.67276, 28.49829, {2.0, 4.4157, 5.1517, 5.8876, 6.6236, 8.83}},
        {"mid-point, kappa 0", false, 1.625, 0, 6.275568, -40.47512, 33.34087,
         {2.0, 3.7653, 4.3929, 5.0205, 5.6480, 7.53}},
        {"mid-point, kappa 0.5", false, 1.625, 0.5f, 6.984199, -38.77528, 29.92542,
         {2.0, 4.1905, 4.8889, 5.5874, 6.2858, 8.38}},
        {"mid-point, kappa 1", false, 1.625, 1, 7.294474, -36.92589, 26.36178,
         {2.0, 4.3767, 5.1061, 5.8356, 6.5650, 8.75}},
        {"inside, kappa 0", false, 1.56, 0, 6.293629, -39.91828, 34.80213, {2.0, 3.7762, 4.4055, 5.0349, 5.6643, 7.55}},
        {"inside, kappa 0.5", false, 1.56, 0.5f, 7.013756, -38.16829, 31.21907,
         {2.0, 4.2083, 4.9096, 5.6110, 6.3124, 8.42}},
        {"inside, kappa 1", false, 1.56, 1, 7.328932, -36.26462, 27.48398, {2.0, 4.3974, 5.1303, 5.8631, 6.5960, 8.79}},
    };
    dataSet();
    for (const HeldWall& w : walls) {
        for (double L : w.starts) {
            SCOPED_TRACE(std::string(w.name) + ", L = " + std::to_string(L));
            clearRows();
            const double EPS = w.pit ? 0.01 : 0.001;
            if (w.pit) {
                pitOnOneSupport(*this, {.L = L, .EPS = EPS, .STPA = 1, .IT = 40, .NMAX = 100, .KA = w.kappa});
            } else {
                triangularWall({.L = L, .EPS = EPS, .DEZMAX = 0.25, .NMAX = 60, .KA = w.kappa});
                support(w.zs);
            }
            ASSERT_TRUE(runWithoutBoxes());
            EXPECT_NEAR(value("A1", "WL"), w.length, EPS + 0.01);
            EXPECT_NEAR(value("A6", "P", "I1=0"), w.support, 0.005 * std::fabs(w.support));
            EXPECT_NEAR(largestMoment(*this), w.largest, 0.01 * std::fabs(w.largest));
            expectFootCondition(*this, w.kappa, w.support, w.zs, EPS);
        }
    }
}

// A load at the head can turn the support force: with a shear Q0 = 30 kN/m
// the support of the triangular wall on 1.5 m pulls at the lengths of kappa
// 0.5 and 1, with Q0 = 40 at every length sought, and so it does with a
// moment M0 = 250 kNm/m at free support. The soil still holds these walls:
// their feet stand in the passive soil below 4 m, and the fixed foot takes
// its counter-force in the driving sense. Which zero holds is told by the
// soil (the net pressure deep in it resists to the right), not by the
// support's sense, which took them for walls propped in the open pit and
// refused them ("keine Wandlänge, bei der ... in Boden steht, der die Wand
// hält"), though the walls from 7 m on were found before. From a short, a
// near and a long entered length. Expected values: one_support.py
// (triangular, support at 1.5 m, Q0 = 30 and 40, M0 = 250); tolerances as
// in the test above, the support force to 0.5 % of the earth force above
// the excavation (6 * 4^2 / 2 = 48 kN/m), as it nearly vanishes.
TEST_F(GivenLoads, OneSupportFindsTheWallThatHoldsWhenAHeadLoadTurnsTheSupportForce)
{
    const struct Case {
        double Q0, M0;
        float kappa;
        double length, support, largest;
    } cases[] = {
        {30, 0, 0, 6.572693, -0.319638, 63.77957},   {30, 0, 0.5f, 7.424539, 2.409192, 59.39587},
        {30, 0, 1, 7.804503, 5.408392, 55.05101},    {40, 0, 0, 6.648616, 12.61524, 74.08125},
        {40, 0, 0.5f, 7.53117, 15.62609, 69.75566}, {40, 0, 1, 7.926661, 18.94269, 65.60629},
        {0, 250, 0, 7.362778, 6.992629, 250},
    };
    const double EPS = 0.001, force = 48;
    dataSet();
    for (const Case& c : cases) {
        for (double L : {2.0, 0.9 * c.length, 1.2 * c.length}) {
            SCOPED_TRACE("Q0 " + std::to_string(c.Q0) + ", M0 " + std::to_string(c.M0) + ", kappa " +
                         std::to_string(c.kappa) + ", L = " + std::to_string(L));
            clearRows();
            triangularWall({.L = L, .EPS = EPS, .DEZMAX = 0.25, .NMAX = 60, .KA = c.kappa});
            support(1.5);
            endLoads(c.Q0, c.M0);
            ASSERT_TRUE(runWithoutBoxes());
            EXPECT_NEAR(value("A1", "WL"), c.length, EPS + 0.01);
            EXPECT_NEAR(value("A6", "P", "I1=0"), c.support, 0.005 * force);
            EXPECT_NEAR(largestMoment(*this), c.largest, 0.01 * std::fabs(c.largest));
            expectFootCondition(*this, c.kappa, force, 1.5, EPS);
        }
    }
}

// Pressures entered on below the soil that loads the wall, as 0: the
// triangular pressures ended at 12 m with a jump to 0 on both sides and
// entered on, unloaded, to 13 m. The lowest sections of the longest wall
// carry no load, so the sense in which the soil holds the foot is that of
// the lowest section that does (the passive soil below 4 m). Taken from the
// lowest section alone, the sense was none, and every such wall was refused
// as one that no soil holds. The walls are those of the triangular
// pressures on the support at 1.5 m (strips of 0.25 m), from a short, a near
// and a long entered length. Expected values: one_support.py ("triangular to
// 12 m, unloaded to 13 m"); tolerances as in the tests above.
TEST_F(GivenLoads, OneSupportTakesTheSenseOfTheSoilFromItsLowestLoadedSection)
{
    const struct Case {
        float kappa;
        double length, support, largest;
    } cases[] = {
        {0, 6.309597, -39.41947, 36.1316},
        {0.5f, 7.040004, -37.62477, 32.39269},
        {1, 7.359543, -35.67276, 28.49829},
    };
    const double EPS = 0.001;
    dataSet();
    for (const Case& c : cases) {
        for (double L : {2.0, 0.9 * c.length, 1.2 * c.length}) {
            SCOPED_TRACE("kappa " + std::to_string(c.kappa) + ", L = " + std::to_string(L));
            clearRows();
            general({.L = L, .EPS = EPS, .DEZMAX = 0.25, .NMAX = 60, .KA = c.kappa});
            earth(2, 0, 0, 0);
            earth(2, 12, 72, 0);
            earth(2, 13, 0, 0);
            earth(1, 0, 0, 0);
            earth(1, 4, 0, 0);
            earth(1, 12, -240, 0);
            earth(1, 13, 0, 0);
            support(1.5);
            ASSERT_TRUE(runWithoutBoxes());
            EXPECT_NEAR(value("A1", "WL"), c.length, EPS + 0.01);
            EXPECT_NEAR(value("A6", "P", "I1=0"), c.support, 0.005 * std::fabs(c.support));
            EXPECT_NEAR(largestMoment(*this), c.largest, 0.01 * std::fabs(c.largest));
            expectFootCondition(*this, c.kappa, c.support, 1.5, EPS);
        }
    }
}

// A degree of fixity between 0 and 1 is sought in two searches, each of
// them counting to NMAX: first the free-support length, from whose foot
// tangent the fixity is measured, then, from there, the length of the
// fixity. Where the first ran out of steps, its message named the NMAX that
// brought it home, and the engineer who entered it got a second message
// from the second search, with a larger NMAX. The number a message names,
// entered as it stands, now brings the wall home in one round, on the length
// it has with NMAX 50. And a message says that its steps were of at most
// DEZMAX only where that bounds the way: the steps it names beyond the
// present NMAX, of that size, cover the distance from the length calculated
// last to its estimate (before, a walk put into the bracket of the wall
// that holds next said "nach 1 Schritt von höchstens 0,10 m", its estimate
// 4.2 m away and 6 steps named to spare).
// The triangular pressures on the support at 1.5 m (strips of 0.1 m) and the
// pit of one_support.py (40 equal sections), with the degrees of fixity
// 0.25, 0.5 and 0.75, from 2 m, 0.6 and 0.9 times the free-support length
// (below it) and 1.2 times, with NMAX 2, 4 and 7. Expected lengths:
// one_support.py; tolerances: EPS and the lumping of the sections' loads at
// their mid-points (1 cm).
TEST_F(GivenLoads, TheNMAXALengthMessageNamesBringsTheWallHomeInOneRound)
{
    const struct Wall {
        const char* name;
        std::function<void(GivenLoads&, const General&)> write;
        General general;  // without L, NMAX and KA
        double free;      // the free-support length [m]
        std::vector<std::pair<float, double>> lengths;  // kappa, its length [m]
    } walls[] = {
        {"triangular, support at 1.5 m",
         [](GivenLoads& t, const General& g) {
             t.triangularWall(g);
             t.support(1.5);
         },
         {.EPS = 0.001, .DEZMAX = 0.1},
         6.309597,
         {{0.25f, 6.801088}, {0.5f, 7.040004}, {0.75f, 7.216057}}},
        {"pit", [](GivenLoads& t, const General& g) { pitOnOneSupport(t, g); },
         {.EPS = 0.01, .STPA = 1, .IT = 40}, 9.094132, {{0.25f, 9.83563}, {0.5f, 10.19098}, {0.75f, 10.45255}}},
    };
    // The one box of the wall, or none; the wall calculated all the same.
    auto messageOf = [&](const Wall& w, const General& g) {
        clearRows();
        w.write(*this, g);
        return runAndTakeItsBox();
    };
    const QRegularExpression cutSteps(
        QStringLiteral("^Die Iteration der Wandlänge ist nach \\d+ Schritt(?:en)? von höchstens (\\d+.\\d+) m "
                       "nicht konvergiert; ihre letzte Schätzung der Wandlänge war (\\d+.\\d\\d) m\\. .* "
                       "Wandlänge (\\d+.\\d\\d) m, .*\\(jetzt (\\d+), [^)]*: (\\d+)\\)"),
        QRegularExpression::DotMatchesEverythingOption);
    int freeSupportOnly = 0, saidCut = 0;
    dataSet();
    for (const Wall& w : walls) {
        for (const auto& [kappa, length] : w.lengths) {
            for (double L : {2.0, 0.6 * w.free, 0.9 * w.free, 1.2 * w.free}) {
                General g = w.general;
                g.L = L;
                g.KA = kappa;
                g.NMAX = 50;
                const std::string name =
                    std::string(w.name) + ", kappa " + std::to_string(kappa) + ", L = " + std::to_string(L);
                SCOPED_TRACE(name + ", NMAX 50");
                const QString plenty = messageOf(w, g);
                ASSERT_TRUE(plenty.isEmpty()) << plenty.toStdString();
                const double found = value("A1", "WL");
                EXPECT_NEAR(found, length, g.EPS + 0.01);
                for (int NMAX : {2, 4, 7}) {
                    SCOPED_TRACE(name + ", NMAX " + std::to_string(NMAX));
                    g.NMAX = NMAX;
                    const QString message = messageOf(w, g);
                    if (message.isEmpty())
                        continue;
                    if (message.contains(QStringLiteral("Die Wandlänge zum „Einspannungsgrad“ wurde deshalb nicht "
                                                        "gesucht")))
                        ++freeSupportOnly;
                    const QRegularExpressionMatch m = cutSteps.match(message);
                    if (m.hasMatch()) {
                        ++saidCut;
                        const double step = m.captured(1).toDouble(), estimate = m.captured(2).toDouble(),
                                     last = m.captured(3).toDouble();
                        EXPECT_EQ(m.captured(4).toInt(), NMAX);
                        // The printed lengths are rounded to the centimetre.
                        EXPECT_GE((m.captured(5).toInt() - NMAX) * step, std::fabs(estimate - last) - 0.01)
                            << message.toStdString();
                    }
                    g.NMAX = namedNMAX(message);
                    const QString again = messageOf(w, g);
                    EXPECT_TRUE(again.isEmpty()) << "NMAX " << g.NMAX << " after: " << message.toStdString()
                                                 << "\n\nagain: " << again.toStdString();
                    EXPECT_NEAR(value("A1", "WL"), found, g.EPS);
                }
            }
        }
    }
    // The table holds both kinds of message.
    EXPECT_GE(freeSupportOnly, 10);
    EXPECT_GE(saidCut, 10);
}

// A wall on one support walks in steps of DEZMAX and, once its secant points
// within a step, closes in on the length until a step is within EPS. In
// coarse steps its secant lands some centimetres off, and closing in to a
// fine EPS takes three steps or more, where the number a message named
// allowed one and the confirming count: the engineer who entered it got
// another message with a larger NMAX (its estimate then a millimetre off),
// and the length stored missed the one of NMAX 50 by more than EPS. This
// happened to the number named for the free support, for full fixity, for
// the search of a degree of fixity between and for both of these searches;
// and to a free wall whose zero lies just beyond the bracket its secant
// keeps to, which then closes in by halving the bracket. The walls: the
// triangular pressures on a support at 2.5 m, and a layered wall with water
// on both sides on a support at 2 m, in steps of 0.25 m to EPS 1 mm and of
// 0.5 m to EPS 0.1 mm, from a short and a long entered length, with NMAX 1
// and 5 (the walks then run out in the free-support search and in the
// fixity's, or, in steps of 0.5 m, on the way); the layered wall free
// (strips of 0.1 m, EPS 1 mm; the tick of "Einspannungsgrad" opens the tab
// of NMAX). Expected lengths: one_support.py, free_wall.py (lumped);
// tolerances: EPS and the lumping of the sections' loads at their
// mid-points (1 cm on strips of 0.25 m, 4 cm on strips of 0.5 m).
TEST_F(GivenLoads, TheNMAXALengthMessageNamesBringsTheWallHomeInOneRoundAlsoWhereItClosesInSlowly)
{
    const auto triangular = [](GivenLoads& t) {
        t.triangularPressures();
        t.support(2.5);
    };
    const auto layeredPressures = [](GivenLoads& t) {
        t.earth(2, 0, 10, 10);
        t.earth(2, 3, 25, 18);
        t.earth(2, 14, 60, 60);
        t.earth(1, 0, 0, 0);
        t.earth(1, 3.5, 0, 0);
        t.earth(1, 6, -60, -70);
        t.earth(1, 14, -400, -400);
        t.water(2, 2, 0);
        t.water(2, 14, 120);
        t.water(1, 4, 0);
        t.water(1, 14, -100);
    };
    const auto layered = [&](GivenLoads& t) {
        layeredPressures(t);
        t.support(2);
    };
    const struct Wall {
        const char* name;
        std::function<void(GivenLoads&)> write;
        double DEZMAX, EPS, lumping;
        std::vector<double> starts;
        std::vector<int> NMAXs;
        std::vector<std::pair<float, double>> lengths;  // kappa, its length [m]
    } walls[] = {
        {"triangular, support at 2.5 m, steps of 0.25 m", triangular, 0.25, 0.001, 0.01, {3, 7}, {1, 5},
         {{0.25f, 6.226154}, {0.5f, 6.383504}, {0.75f, 6.499582}, {0.97f, 6.583759}}},
        {"layered with water, support at 2 m, steps of 0.25 m", layered, 0.25, 0.001, 0.01, {3, 7}, {1, 5},
         {{0.25f, 7.026088}, {0.5f, 7.233862}, {0.75f, 7.386931}, {0.97f, 7.497854}}},
        {"triangular, support at 2.5 m, steps of 0.5 m", triangular, 0.5, 0.0001, 0.04, {5, 9.5}, {1, 5},
         {{0.0f, 5.8982}, {1.0f, 6.594307}}},
        {"layered with water, support at 2 m, steps of 0.5 m", layered, 0.5, 0.0001, 0.04, {5, 9.5}, {1, 5},
         {{0.0f, 6.590134}, {1.0f, 7.511748}}},
        {"layered with water, free", layeredPressures, 0.1, 0.001, 0.001, {2, 5}, {1, 3}, {{1.0f, 10.67499}}},
    };
    auto messageOf = [&](const Wall& w, const General& g) {
        clearRows();
        general(g);
        w.write(*this);
        return runAndTakeItsBox();
    };
    // The table holds each of the three numbers named for walks in steps.
    int forTheWalk = 0, forBoth = 0, followed = 0;
    dataSet();
    for (const Wall& w : walls) {
        for (const auto& [kappa, length] : w.lengths) {
            for (double L : w.starts) {
                General g{.L = L, .EPS = w.EPS, .DEZMAX = w.DEZMAX, .NMAX = 50, .KA = kappa};
                const std::string name =
                    std::string(w.name) + ", kappa " + std::to_string(kappa) + ", L = " + std::to_string(L);
                SCOPED_TRACE(name + ", NMAX 50");
                const QString plenty = messageOf(w, g);
                ASSERT_TRUE(plenty.isEmpty()) << plenty.toStdString();
                const double found = value("A1", "WL");
                EXPECT_NEAR(found, length, g.EPS + w.lumping);
                for (int NMAX : w.NMAXs) {
                    SCOPED_TRACE(name + ", NMAX " + std::to_string(NMAX));
                    g.NMAX = NMAX;
                    const QString message = messageOf(w, g);
                    if (message.isEmpty())
                        continue;
                    if (message.contains(QStringLiteral("voraussichtlich genug für beide Suchen")))
                        ++forBoth;
                    else if (message.contains(QStringLiteral("voraussichtlich genug bis zum Ende der Suche")))
                        ++forTheWalk;
                    ++followed;
                    g.NMAX = namedNMAX(message);
                    const QString again = messageOf(w, g);
                    EXPECT_TRUE(again.isEmpty()) << "NMAX " << g.NMAX << " after: " << message.toStdString()
                                                 << "\n\nagain: " << again.toStdString();
                    EXPECT_NEAR(value("A1", "WL"), found, g.EPS);
                }
            }
        }
    }
    EXPECT_GT(forTheWalk, 0);
    EXPECT_GT(forBoth, 0);
    EXPECT_GE(followed, 44);
}

namespace {

// The 5 m pit in silt over sand of fixity_jump.py, on a support at 1.625 m:
// soil of 19 kN/m3; behind the wall (left) silt with Ka 0.45 to 3 m and
// sand with Ka 0.30 to 14 m; in front (right) the sand's reduced passive
// pressure with kp from the pit floor. With gravel below `gravel` [m]: Ka
// 0.27 behind, Kp 2.4 in front.
void siltOverSand(GivenLoads& t, const GivenLoadsTest::General& g, double kp, double gravel = 0)
{
    const double y = 19, end = 14, pit = 5;
    const double ka = gravel > 0 ? 0.27 : 0.30, kpEnd = gravel > 0 ? 2.4 : kp;
    t.general(g);
    t.earth(1, 0, 0, 0);
    t.earth(1, 3, -y * 3 * 0.45, -y * 3 * 0.30);
    if (gravel > 0)
        t.earth(1, gravel, -y * gravel * 0.30, -y * gravel * ka);
    t.earth(1, end, -y * end * ka, -y * end * ka);
    t.earth(2, 5, 0, 0);
    if (gravel > 0)
        t.earth(2, gravel, y * (gravel - pit) * kp, y * (gravel - pit) * 2.4);
    t.earth(2, end, y * (end - pit) * kpEnd, y * (end - pit) * kpEnd);
    t.support(1.625);
}

// First lengths an engineer may type for these walls: short, around the
// free-support length (7.1 m) and the jump (8 m), and long.
const double kJumpStarts[] = {2.0, 4.0, 5.5, 6.5, 7.0, 7.5, 7.9, 8.0, 8.1, 8.5, 10.0, 12.0};

const QRegularExpression kJumpSentence(
    QStringLiteral("Der Anteil der Neigung am Wandfuß, den die Wand gegenüber der freien Auflagerung verliert, springt "
                   "bei der Wandlänge (\\d+\\.\\d\\d+) m von (\\d\\.\\d{3}) auf (\\d\\.\\d{3}) und damit über den "
                   "„Einspannungsgrad“ 0\\.6 hinweg\\. Dort beginnt (mit der „max\\. Abschnittshöhe“ von 0\\.50 m|an "
                   "der Tiefe z = \\d+(?:\\.\\d+)? m der vorgegebenen Druckverteilungen) ein neuer Streifen am "
                   "Wandfuß\\. Keine Wandlänge erfüllt die Bedingung dort; mehr Schritte lassen die Suche hier nur "
                   "kreisen oder neben dieser Wandlänge auf einer Wand enden, die die Bedingung verfehlt\\.\n\nAbhilfe: "
                   "auf dem Reiter "
                   "„Allgemeine Daten“ (?:eine „max\\. Abschnittshöhe“ von (\\d+\\.\\d+) m \\(jetzt 0\\.50 m\\); "
                   "mit ihr beginnt der nächste Streifen (\\d+\\.\\d\\d) m oder weiter von dieser Wandlänge "
                   "entfernt|unter „Wandabschnitte“ „konstante Abschnittshöhen“ mit einer „Anzahl der Abschnitte“ von "
                   "(\\d+); Abschnitte gleicher Höhe wachsen mit der Wand, statt am Wandfuß neu zu beginnen)(?:; die "
                   "„max\\. Iterationsanzahl“ von jetzt (\\d+) reicht dann bis zum Ende der Suche|, und dazu auf dem "
                   "Reiter „Auswertevorgaben“ eine „max\\. Iterationsanzahl“ von (\\d+) \\(jetzt \\d+\\): Mit beidem "
                   "endet die Suche)\\.$"));

}  // namespace

// The length of a degree of fixity between 0 and 1 is measured by the
// foot's tangent, which the beam model takes at the last node above the
// foot: with strips adapted to the pressures, half the last strip above it.
// When the foot passes a strip boundary, a new strip begins, the node moves
// down to the foot, and the share of the free-support tangent lost jumps.
// Where it jumps across the degree of fixity, no length meets it, and the
// secant circles the boundary: the 5 m pit in silt over sand on its support
// at 1.625 m, kappa 0.6, strips of at most 0.5 m, EPS 1 mm, whose share
// jumps from 0.590 to 0.608 at 8.00 m. Each message named a larger NMAX
// ("voraussichtlich genug bis zum Ende der Suche: 71" after 60 ...), and
// NMAX 3000 still ended with a message. The message now says where and from
// what to what the share jumps, that no count helps the wall as it is
// sectioned, and names a strip height
// whose strips begin away from that length: 0.47 m, the largest in
// centimetres whose strips from the pit floor leave 8.0 m a third of a strip
// away (7.82 and 8.29 m; those of 0.49 and 0.48 m begin at 7.94 and 7.88 m).
// Where the jump lies at an entered depth, which begins a strip whatever the
// height, it names sections of equal height, which grow with the wall: the
// same pit with gravel below 7.9 m (Kp 2.309 in the sand above it), whose
// share jumps from 0.593 to 0.605 there; 16 sections (7.9 m in sections no
// longer than the strips). Followed, each remedy ends in a length from every
// first length, and the message says that the NMAX of 60 takes the search
// to its end then. The wall stored with the message is the last one
// calculated, not one of those the look at the jump calculates. Expected
// values: fixity_jump.py (the shares at the boundary and just below it; the lengths
// of the strips of 0.47 m and of the 16 equal sections, of the program's
// beam model; the continuous walls' lie 1.4 and 0.7 cm deeper); tolerances:
// EPS on the lengths, on the shares what the free-support length, found to
// within EPS, moves them (0.002).
TEST_F(GivenLoads, ALengthSearchWhoseMeasureJumpsAcrossItsTargetNamesTheSectioningThatEndsIt)
{
    const struct Wall {
        const char* name;
        double kp, gravel;
        double jump, above, below;  // length of the jump [m], the share with the foot there and just below
        bool enteredDepth;
        double length;              // the length of kappa 0.6 the remedy finds [m]
    } walls[] = {
        {"silt over sand", 2.2, 0, 8.0, 0.5900272, 0.6081769, false, 8.000442},
        {"silt over sand over gravel", 2.309, 7.9, 7.9, 0.5926302, 0.6047497, true, 7.906848},
    };
    const double EPS = 0.001;
    auto messageOf = [&](const Wall& w, const General& g) {
        clearRows();
        siltOverSand(*this, g, w.kp, w.gravel);
        return runAndTakeItsBox();
    };
    dataSet();
    for (const Wall& w : walls) {
        for (double L : kJumpStarts) {
            const std::string name = std::string(w.name) + ", L = " + std::to_string(L);
            SCOPED_TRACE(name);
            General g{.L = L, .EPS = EPS, .DEZMAX = 0.5, .NMAX = 60, .KA = 0.6f};
            const QString message = messageOf(w, g);
            const QRegularExpressionMatch m = kJumpSentence.match(message);
            ASSERT_TRUE(m.hasMatch()) << message.toStdString();
            EXPECT_EQ(m.captured(8), QStringLiteral("60")) << message.toStdString();
            EXPECT_NEAR(m.captured(1).toDouble(), w.jump, 0.005);
            EXPECT_NEAR(m.captured(2).toDouble(), w.above, 0.002);
            EXPECT_NEAR(m.captured(3).toDouble(), w.below, 0.002);
            EXPECT_EQ(m.captured(4).startsWith(QStringLiteral("an der Tiefe")), w.enteredDepth);
            // The wall stored: the last length calculated, its foot node there.
            const double stored = value("A1", "WL");
            EXPECT_TRUE(message.contains(QStringLiteral("zuletzt gerechneten Wandlänge %1 m").arg(stored, 0, 'f', 2)))
                << stored;
            EXPECT_NEAR(at("A5", "ZP", lastRow("A5")), stored, 1e-6);
            EXPECT_NEAR(at("A7", "ZP", lastRow("A7")), stored, 1e-6);

            if (w.enteredDepth) {
                EXPECT_EQ(m.captured(7).toInt(), 16);
                g.STPA = 1;
                g.IT = m.captured(7).toInt();
            } else {
                EXPECT_EQ(m.captured(5), QStringLiteral("0.47"));
                EXPECT_EQ(m.captured(6), QStringLiteral("0.18"));
                g.DEZMAX = m.captured(5).toDouble();
            }
            SCOPED_TRACE(name + ", followed");
            const QString again = messageOf(w, g);
            EXPECT_TRUE(again.isEmpty()) << again.toStdString();
            EXPECT_NEAR(value("A1", "WL"), w.length, EPS);
        }
    }

    // As many steps as an engineer might give: the same message.
    SCOPED_TRACE("NMAX 3000");
    const QString many = messageOf(walls[0], {.L = 7, .EPS = EPS, .DEZMAX = 0.5, .NMAX = 3000, .KA = 0.6f});
    EXPECT_TRUE(kJumpSentence.match(many).hasMatch()) << many.toStdString();

    // In English, on a desk with the decimal comma.
    ProgramSettings::current().SPRACHE = 1;
    VbLocale::setDecimalSeparator(QChar(','));
    const auto point = qScopeGuard([] { VbLocale::setDecimalSeparator(QChar('.')); });
    const QString english = messageOf(walls[0], {.L = 7, .EPS = EPS, .DEZMAX = 0.5, .NMAX = 60, .KA = 0.6f});
    EXPECT_TRUE(english.contains(QStringLiteral(
        ". The share of the foot's tangent that the wall loses against free support jumps at the wall length 8,00 m "
        "from 0,590 to 0,608, past the \"Einspannungsgrad\" 0,6. There a new strip begins at the foot with the \"max. "
        "Abschnittshöhe\" of 0,50 m. No wall length meets the condition there; more steps only let the search circle "
        "here, or end beside this length on a wall that misses the condition.\n\nRemedy: on the tab \"general data\" "
        "a \"max. Abschnittshöhe\" of 0,47 m (now 0,50 m); with it the nearest strip begins 0,18 m or farther from "
        "this wall length; the present \"max. Iterationsanzahl\" of 60 then takes the search to its end.")))
        << english.toStdString();
    const QString sections =
        messageOf(walls[1], {.L = 7, .EPS = EPS, .DEZMAX = 0.5, .NMAX = 60, .KA = 0.6f});
    EXPECT_TRUE(sections.contains(QStringLiteral(
        " There a new strip begins at the foot, at the depth z = 7,9 m of the given pressure distributions. No wall "
        "length meets "
        "the condition there; more steps only let the search circle here, or end beside this length on a wall that "
        "misses the condition.\n\nRemedy: on the tab \"general data\" under \"Wandabschnitte\" \"konstante "
        "Abschnittshöhen\" with an \"Anzahl der Abschnitte\" of 16; sections of equal height grow with the wall "
        "instead of beginning anew at its foot; the present \"max. Iterationsanzahl\" of 60 then takes the search to "
        "its end.")))
        << sections.toStdString();
}

// Where the share passes the degree of fixity inside a strip, the search
// closes in on it, and a search that runs out of steps names the NMAX that
// brings it home, as before: the same pit with Kp 2.1, whose length of kappa
// 0.6 lies at 8.0976 m, 10 cm below the boundary at 8 m (fixity_jump.py),
// with NMAX 5 (the trials then straddle the boundary, and the look at it
// finds both sides alike) and 6 (they run out a few centimetres from the
// zero). (The jumping wall's searches that run out before the jump: see
// AJumpAheadOfTheSearchIsNamedInTheFirstMessage.) From every first length.
// Expected length: fixity_jump.py (strips of 0.5 m); tolerance EPS.
TEST_F(GivenLoads, ALengthSearchWhoseMeasurePassesItsTargetInsideAStripNamesACount)
{
    const double EPS = 0.001;
    auto messageOf = [&](double kp, const General& g) {
        clearRows();
        siltOverSand(*this, g, kp);
        return runAndTakeItsBox();
    };
    int counted = 0;
    dataSet();
    for (double L : kJumpStarts) {
        SCOPED_TRACE("L = " + std::to_string(L));
        General g{.L = L, .EPS = EPS, .DEZMAX = 0.5, .KA = 0.6f};
        for (int NMAX : {5, 6}) {
            SCOPED_TRACE("NMAX " + std::to_string(NMAX));
            g.NMAX = NMAX;
            const QString message = messageOf(2.1, g);
            if (!message.isEmpty()) {
                ++counted;
                EXPECT_FALSE(message.contains(QStringLiteral("springt"))) << message.toStdString();
                g.NMAX = namedNMAX(message);
                const QString again = messageOf(2.1, g);
                EXPECT_TRUE(again.isEmpty()) << again.toStdString();
            }
            EXPECT_NEAR(value("A1", "WL"), 8.097596, EPS);
        }

    }
    EXPECT_GE(counted, 20);
}

namespace {

// The remedy a length message names followed: the strip height or the
// sections of equal height, and the NMAX where it names one too.
void followRemedy(const QString& message, GivenLoadsTest::General& g)
{
    const QRegularExpressionMatch strip =
        QRegularExpression(QStringLiteral("eine „max\\. Abschnittshöhe“ von (\\d+\\.\\d+) m")).match(message);
    const QRegularExpressionMatch sections =
        QRegularExpression(QStringLiteral("„Anzahl der Abschnitte“ von (\\d+)")).match(message);
    if (strip.hasMatch()) {
        g.DEZMAX = strip.captured(1).toDouble();
    } else if (sections.hasMatch()) {
        g.STPA = 1;
        g.IT = sections.captured(1).toInt();
    }
    // (The present NMAX may be said to suffice.)
    if (message.contains(QStringLiteral("Iterationsanzahl"))
        && !message.contains(QStringLiteral("reicht dann bis zum Ende der Suche")))
        g.NMAX = namedNMAX(message);
}

}  // namespace

// Where the share of the free-support tangent will jump across the degree
// of fixity ahead of a search that runs out of steps (the free-support
// search, whose fixity's search follows, or the fixity's search that has
// not yet come near the jump), the first message says so, from the walls
// looked at before the search, with the sectioning that begins no strip
// there and the steps to get there: followed once, it ends in the length.
// Before, NMAX 3 and 4 named a count ("voraussichtlich genug für beide
// Suchen: 15"), and that count ended in the message of the jump: two rounds.
// The free-support search says where the fixity's length lies and that a
// jump lies there in one sentence: before, "nach den abgetasteten
// Wandlängen liegt sie bei etwa 8.00 m. Nach den vorab abgetasteten
// Wandlängen liegt vor der Suche ein Sprung: ..." said the walls looked at
// twice in a row. The steps it names are those with which the searches end
// with the strip height named. (A search that already circles the jump:
// AJumpMessageFollowedOnceEndsTheSearch.)
// The pit in silt over sand, Kp 2.2, from every first length, NMAX 2 to 5.
// Expected length: fixity_jump.py (strips of 0.47 m, 8.000442 m); shares
// at the jump likewise; tolerance EPS.
TEST_F(GivenLoads, AJumpAheadOfTheSearchIsNamedInTheFirstMessage)
{
    const double EPS = 0.001;
    auto messageOf = [&](const General& g) {
        clearRows();
        siltOverSand(*this, g, 2.2);
        return runAndTakeItsBox();
    };
    const QString jump = QStringLiteral("Der Anteil der Neigung am Wandfuß, den die Wand gegenüber der freien "
                                        "Auflagerung verliert, springt bei der Wandlänge 8.00 m von 0.590 auf 0.608 "
                                        "und damit über den „Einspannungsgrad“ 0.6 hinweg.");
    // The free-support search, with the fixity's length the walls show.
    const QRegularExpression atTheLength(
        QStringLiteral("; nach den abgetasteten Wandlängen liegt sie bei etwa 8\\.0\\d m, an einem Sprung: ")
        + QRegularExpression::escape(jump));
    // The fixity's search short of the jump.
    const QString ahead = QStringLiteral("Nach den vorab abgetasteten Wandlängen liegt vor der Suche ein Sprung: ") + jump;
    int aheadNamed = 0, atTheLengthNamed = 0;
    dataSet();
    for (double L : kJumpStarts) {
        for (int NMAX : {2, 3, 4, 5}) {
            const std::string name = "L = " + std::to_string(L) + ", NMAX " + std::to_string(NMAX);
            SCOPED_TRACE(name);
            General g{.L = L, .EPS = EPS, .DEZMAX = 0.5, .NMAX = NMAX, .KA = 0.6f};
            const QString message = messageOf(g);
            ASSERT_FALSE(message.isEmpty());
            EXPECT_TRUE(message.contains(QStringLiteral("springt"))) << message.toStdString();
            const bool withTheLength = atTheLength.match(message).hasMatch();
            if (withTheLength) {
                ++atTheLengthNamed;
                EXPECT_FALSE(message.contains(QStringLiteral("vorab abgetasteten"))) << message.toStdString();
            }
            if (!withTheLength && !message.contains(ahead))
                continue;
            ++aheadNamed;
            EXPECT_TRUE(QRegularExpression(
                            QStringLiteral("Abhilfe: auf dem Reiter „Allgemeine Daten“ eine „max\\. Abschnittshöhe“ von "
                                           "0\\.47 m \\(jetzt 0\\.50 m\\); mit ihr beginnt der nächste Streifen 0\\.18 "
                                           "m oder weiter von dieser Wandlänge entfernt, und dazu auf dem Reiter "
                                           "„Auswertevorgaben“ eine „max\\. Iterationsanzahl“ von \\d+ \\(jetzt %1\\): "
                                           "Mit beidem endet die Suche\\.$")
                                .arg(NMAX))
                            .match(message)
                            .hasMatch())
                << message.toStdString();
            followRemedy(message, g);
            SCOPED_TRACE("followed: DEZMAX " + std::to_string(g.DEZMAX) + ", NMAX " + std::to_string(g.NMAX));
            const QString again = messageOf(g);
            EXPECT_TRUE(again.isEmpty()) << again.toStdString();
            EXPECT_NEAR(value("A1", "WL"), 8.000442, EPS);
        }
    }
    EXPECT_GE(aheadNamed, 10);
    EXPECT_GE(atTheLengthNamed, 5);
}

// A search that circles a jump named the sectioning that ends it and no
// count: followed with the NMAX of the first run, the searches with that
// sectioning ran out again from many a first length (from 2 m with NMAX 5
// or 6 on the pit in silt over sand; with the 16 equal sections of the
// gravel at 7.9 m, whose searches step by a sixteenth of the first length,
// from 2 m with NMAX 5 to 10), and the engineer met a second message. Now every message of a jump names, with
// the sectioning, the NMAX with which the searches end with it, or says
// that the present one does: followed once, taking everything it names,
// each search ends in the length of its degree of fixity, from every first
// length and every NMAX. Where it names a larger NMAX, that is the least
// with which they end: one less leaves a message again. The walls: the
// pit in silt over sand (strips of 0.5 m; kappa 0.6 with Kp 2.2, remedy
// strips of 0.47 m; kappa 0.75 with Kp 2.3 and strips of 0.6 m, whose share
// jumps from 0.726 to 0.757 at 8.0 m, remedy strips of 0.56 m, the largest
// in centimetres whose strips from the pit floor begin a third of a strip
// or more from 8.0 m: at 7.80 and 8.36 m, those of 0.57 m at 7.85 m), and
// the gravel below 7.9 m and 7.875 m, remedy 16 equal sections. Expected
// lengths: fixity_jump.py (8.000442, 8.006639, 7.906848 and 7.88199 m);
// tolerance EPS.
TEST_F(GivenLoads, AJumpMessageFollowedOnceEndsTheSearch)
{
    const struct Wall {
        const char* name;
        double kp, gravel, DEZMAX;
        float kappa;
        const char* remedy;  // as the message names it
        double length;       // the length of the degree of fixity with it [m]
    } walls[] = {
        {"silt over sand, kappa 0.6", 2.2, 0, 0.5, 0.6f, "„max. Abschnittshöhe“ von 0.47 m", 8.000442},
        {"silt over sand, kappa 0.75", 2.3, 0, 0.6, 0.75f, "„max. Abschnittshöhe“ von 0.56 m", 8.006639},
        {"gravel at 7.9 m", 2.309, 7.9, 0.5, 0.6f, "„Anzahl der Abschnitte“ von 16", 7.906848},
        {"gravel at 7.875 m", 2.338, 7.875, 0.5, 0.6f, "„Anzahl der Abschnitte“ von 16", 7.88199},
    };
    const double EPS = 0.001;
    auto messageOf = [&](const Wall& w, const General& g) {
        clearRows();
        siltOverSand(*this, g, w.kp, w.gravel);
        return runAndTakeItsBox();
    };
    int larger = 0, present = 0;
    dataSet();
    for (const Wall& w : walls) {
        for (double L : kJumpStarts) {
            for (int NMAX : {1, 2, 3, 4, 5, 6, 60}) {
                const std::string name =
                    std::string(w.name) + ", L = " + std::to_string(L) + ", NMAX " + std::to_string(NMAX);
                SCOPED_TRACE(name);
                General g{.L = L, .EPS = EPS, .DEZMAX = w.DEZMAX, .NMAX = NMAX, .KA = w.kappa};
                const QString message = messageOf(w, g);
                ASSERT_TRUE(message.contains(QStringLiteral("springt"))) << message.toStdString();
                EXPECT_TRUE(message.contains(QString::fromUtf8(w.remedy))) << message.toStdString();
                const bool suffices = message.contains(
                    QStringLiteral("; die „max. Iterationsanzahl“ von jetzt %1 reicht dann bis zum Ende der Suche.")
                        .arg(NMAX));
                const bool named = QRegularExpression(QStringLiteral(", und dazu auf dem Reiter „Auswertevorgaben“ "
                                                                     "eine „max\\. Iterationsanzahl“ von \\d+ "
                                                                     "\\(jetzt %1\\): Mit beidem endet die Suche\\.$")
                                                          .arg(NMAX))
                                       .match(message)
                                       .hasMatch();
                EXPECT_NE(suffices, named) << message.toStdString();
                followRemedy(message, g);
                SCOPED_TRACE("followed: DEZMAX " + std::to_string(g.DEZMAX) + ", STPA " + std::to_string(g.STPA)
                             + ", IT " + std::to_string(g.IT) + ", NMAX " + std::to_string(g.NMAX));
                const QString again = messageOf(w, g);
                EXPECT_TRUE(again.isEmpty()) << again.toStdString();
                EXPECT_NEAR(value("A1", "WL"), w.length, EPS);
                if (suffices) {
                    ++present;
                } else {
                    ++larger;
                    EXPECT_GT(g.NMAX, NMAX);
                    --g.NMAX;
                    EXPECT_FALSE(messageOf(w, g).isEmpty()) << "one less: " << g.NMAX;
                }
            }
        }
    }
    EXPECT_GT(larger, 0);
    EXPECT_GT(present, 0);

    // In English, on a desk with the decimal comma: both ways of saying it.
    ProgramSettings::current().SPRACHE = 1;
    VbLocale::setDecimalSeparator(QChar(','));
    const auto point = qScopeGuard([] { VbLocale::setDecimalSeparator(QChar('.')); });
    const QString more = messageOf(walls[1], {.L = 2, .EPS = EPS, .DEZMAX = 0.6, .NMAX = 5, .KA = 0.75f});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\n\nRemedy: on the tab \"general data\" a \"max\\. "
                                                  "Abschnittshöhe\" of 0,56 m \\(now 0,60 m\\); with it the nearest "
                                                  "strip begins 0,19 m or farther from this wall length, and with it "
                                                  "on the tab \"preset calculation\" a \"max\\. Iterationsanzahl\" "
                                                  "of \\d+ \\(now 5\\): with both the search ends\\.$"))
                    .match(more)
                    .hasMatch())
        << more.toStdString();
    const QString enough = messageOf(walls[2], {.L = 7, .EPS = EPS, .DEZMAX = 0.5, .NMAX = 60, .KA = 0.6f});
    EXPECT_TRUE(enough.endsWith(QStringLiteral(
        "\n\nRemedy: on the tab \"general data\" under \"Wandabschnitte\" \"konstante Abschnittshöhen\" with an "
        "\"Anzahl der Abschnitte\" of 16; sections of equal height grow with the wall instead of beginning anew at "
        "its foot; the present \"max. Iterationsanzahl\" of 60 then takes the search to its end.")))
        << enough.toStdString();
}

// Where the jump lies at an entered depth of the pressures, the message
// names that depth as entered, so that the engineer finds its row: the pit
// with gravel entered at 7.875 m (Kp 2.338 in the sand above it), whose
// share jumps from 0.593 to 0.604 there, not "7.88 m". Its remedy, 16
// sections of equal height, followed ends in the length 7.88199 m.
// Expected values: fixity_jump.py; tolerances: EPS on the length.
TEST_F(GivenLoads, AJumpAtAnEnteredDepthNamesTheDepthAsEntered)
{
    const double EPS = 0.001;
    dataSet();
    for (double L : {5.5, 7.0, 8.5}) {
        SCOPED_TRACE(L);
        clearRows();
        General g{.L = L, .EPS = EPS, .DEZMAX = 0.5, .NMAX = 60, .KA = 0.6f};
        siltOverSand(*this, g, 2.338, 7.875);
        const QString message = runAndTakeItsBox();
        EXPECT_TRUE(message.contains(QStringLiteral(
            " springt bei der Wandlänge 7.875 m von 0.593 auf 0.604 und damit über den „Einspannungsgrad“ 0.6 hinweg. "
            "Dort beginnt an der Tiefe z = 7.875 m der vorgegebenen Druckverteilungen ein neuer Streifen am "
            "Wandfuß.")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("„Anzahl der Abschnitte“ von 16;"))) << message.toStdString();
        g.STPA = 1;
        g.IT = 16;
        clearRows();
        siltOverSand(*this, g, 2.338, 7.875);
        const QString again = runAndTakeItsBox();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        EXPECT_NEAR(value("A1", "WL"), 7.88199, EPS);
    }
}

// Before a length message names a count, it looks at the strip boundary
// within the trials' narrowest sign change: it calculates the walls ending
// there and just below, and then the last trial again, whose results are
// stored. In every search that has the message: the free wall (the
// triangular pressures in strips of 0.25 m from 9.5 m, a boundary, NMAX 3),
// free support and full fixity on one support, and both searches of a
// degree of fixity between (the pit in silt over sand, strips of 0.5 m:
// from 5.5 m with NMAX 5, the searches at free support straddling the
// boundary at 7 m; from 7 m with NMAX 4 (kappa 1, at 8 m) and with NMAX 5
// (kappa 0.6 and Kp 2.1, whose share passes 0.6 inside the strip below 8 m,
// so that the look finds both sides of the boundary alike). Each names its
// count, and stores the wall of the length it names as the last one
// calculated: its foot node there, and its node loads in balance (the rows
// of the walls looked at end a few centimetres off).
TEST_F(GivenLoads, ALengthMessageThatLooksAtAStripBoundaryStoresTheLastLengthCalculated)
{
    const struct Case {
        const char* name;
        std::function<void(GivenLoads&)> write;
    } cases[] = {
        {"free wall",
         [](GivenLoads& t) { t.triangularWall({.L = 9.5, .EPS = 0.001, .DEZMAX = 0.25, .NMAX = 3, .KA = 1.0f}); }},
        {"kappa 0",
         [](GivenLoads& t) { siltOverSand(t, {.L = 5.5, .EPS = 0.001, .DEZMAX = 0.5, .NMAX = 5, .KA = 0.0f}, 2.2); }},
        {"kappa 1",
         [](GivenLoads& t) { siltOverSand(t, {.L = 7, .EPS = 0.001, .DEZMAX = 0.5, .NMAX = 4, .KA = 1.0f}, 2.2); }},
        {"kappa 0.6, free support",
         [](GivenLoads& t) { siltOverSand(t, {.L = 5.5, .EPS = 0.001, .DEZMAX = 0.5, .NMAX = 5, .KA = 0.6f}, 2.2); }},
        {"kappa 0.6, fixity",
         [](GivenLoads& t) { siltOverSand(t, {.L = 7, .EPS = 0.001, .DEZMAX = 0.5, .NMAX = 5, .KA = 0.6f}, 2.1); }},
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRows();
        c.write(*this);
        const QString message = runAndTakeItsBox();
        ASSERT_FALSE(message.isEmpty());
        EXPECT_GT(namedNMAX(message), 0);
        // No search circles a jump here; one lies ahead of the free-support
        // search of kappa 0.6, at the length of the fixity
        // (AJumpAheadOfTheSearchIsNamedInTheFirstMessage).
        EXPECT_EQ(message.contains(QStringLiteral("springt")),
                  message.contains(QStringLiteral("liegt vor der Suche ein Sprung"))
                      || message.contains(QStringLiteral(", an einem Sprung: ")))
            << message.toStdString();
        const double stored = value("A1", "WL");
        EXPECT_TRUE(message.contains(QStringLiteral("zuletzt gerechneten Wandlänge %1 m").arg(stored, 0, 'f', 2)))
            << stored << ": " << message.toStdString();
        EXPECT_NEAR(at("A5", "ZP", lastRow("A5")), stored, 1e-6);
        EXPECT_NEAR(at("A7", "ZP", lastRow("A7")), stored, 1e-6);
        EXPECT_NEAR(at("A8", "ZPS", lastRow("A8")), stored, 1e-6);
        double sum = 0, largest = 0;
        for (int i = 0; i <= lastRow("A5"); ++i) {
            sum += at("A5", "PRH", i);
            largest = std::max(largest, std::fabs(at("A5", "PRH", i)));
        }
        EXPECT_NEAR(sum, 0.0, 1e-5 * largest);
    }
}

// The triangular pressures entered only to 6.9 m, on the support at 1.5 m
// with the degree of fixity 0.5: the free-support length (6.3096 m) lies in
// the entered soil, the length of the fixity (7.0400 m, one_support.py; the
// pressures above 6.9 m are the triangular ones) beyond it. A free-support
// search that runs out says so: the fixity's search cannot end within the
// entered soil, and the number named is that of the free-support length.
// With steps enough, the fixity's search indeed walks out of the soil and
// is refused.
TEST_F(GivenLoads, AFixityLengthBeyondTheEnteredSoilIsSaidSo)
{
    auto write = [&](int NMAX) {
        clearRows();
        general({.L = 5, .EPS = 0.001, .DEZMAX = 0.1, .NMAX = NMAX, .KA = 0.5f});
        earth(2, 0, 0, 0);
        earth(2, 6.9, 41.4, 41.4);
        earth(1, 0, 0, 0);
        earth(1, 4, 0, 0);
        earth(1, 6.9, -87, -87);
        support(1.5);
        boxes.answer(vb::OK);
    };
    dataSet();
    write(2);
    EXPECT_TRUE(run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString message = text(0);
    EXPECT_TRUE(message.contains(QStringLiteral(
        " Gesucht wird sie nach der frei aufgelagerten, von dort aus in Schritten von höchstens 0.10 m; nach den "
        "abgetasteten Wandlängen liegt sie aber tiefer als das Ende der vorgegebenen Druckverteilungen (z = 6.90 m), "
        "über das die Suche nicht hinausgehen kann.\n\nAbhilfe: auf dem Reiter „Auswertevorgaben“ eine größere „max. "
        "Iterationsanzahl“ (jetzt 2, voraussichtlich genug bis zum Ende der Suche: ")))
        << message.toStdString();
    EXPECT_NEAR(estimateOf(message), 6.3096, 0.03);

    write(50);
    EXPECT_FALSE(run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Wandlänge ist größer als die Tiefe der vorgegebenen Erddruckverteilung"));
}

// A degree of fixity between 0 and 1 is sought from the free-support length,
// with the value 0 there, so that the first secant only returns to that
// length. With sections finer than EPS (DEZMAX <= EPS) that return counted as
// converged: the pit with kappa 0.5, 200 equal sections and EPS 0.05 m stored
// 9.13 m (the free-support length and one step) with a support force of 79.8
// instead of 74.8 kN/m. The wall stored has the degree of fixity asked, for
// several degrees, and with the form's EPS on 900 sections. Expected values:
// one_support.py; the lengths within EPS and the lumping (1 cm).
TEST_F(GivenLoads, TheFixityStageDoesNotStopWhereItStarts)
{
    const struct Case {
        float kappa;
        int IT;
        double EPS;
        double length, support, largest;
    } cases[] = {
        {0.25f, 200, 0.05, 9.83563, 77.49402, -139.4568},
        {0.5f, 200, 0.05, 10.19098, 74.77528, -130.1976},
        {0.75f, 200, 0.05, 10.45255, 72.06663, -121.2117},
        {0.5f, 900, 0.01, 10.19098, 74.77528, -130.1976},
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE("kappa " + std::to_string(c.kappa) + ", IT " + std::to_string(c.IT));
        clearRows();
        // The first length 8.15 m: sections of 4.1 cm and 9.1 mm.
        pitOnOneSupport(*this, {.L = 8.15, .EPS = c.EPS, .STPA = 1, .IT = c.IT, .NMAX = 300, .KA = c.kappa});
        ASSERT_TRUE(runWithoutBoxes());
        EXPECT_NEAR(value("A1", "WL"), c.length, c.EPS + 0.01);
        // Up to EPS off the length, the support force and the largest moment
        // move by at most 12.5 kN/m and 40 kNm/m per metre (one_support.py,
        // kappa 0.75 to 1).
        EXPECT_NEAR(value("A6", "P", "I1=0"), c.support, 0.005 * c.support + 12.5 * c.EPS);
        EXPECT_NEAR(largestMoment(*this), c.largest, 0.01 * std::fabs(c.largest) + 40 * c.EPS);
        expectFootCondition(*this, c.kappa, c.support, 1.5, c.EPS);
    }
}

// A wall on one support that the entered soil holds at no length: the pit
// entered to 8 m (one_support.py: the foot force and the fixity measure
// vanish only with the foot above the excavation), and a wall without any
// load (no measure changes with the length; before, its flat secant showed
// "Division durch Null!"). Refused in the program's language, naming the
// support and the depth searched; nothing stored. From a short and a long
// entered length, for kappa 0 and 1, and a kappa between, whose free-support
// length is sought first.
TEST_F(GivenLoads, AWallOnOneSupportThatNoSoilHoldsIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(GivenLoads&, double L, float kappa)> write;
        const char* depth;
    } cases[] = {
        {"pit entered to 8 m",
         [](GivenLoads& t, double L, float kappa) {
             pitOnOneSupport(t, {.L = L, .EPS = 0.01, .STPA = 1, .IT = 40, .NMAX = 100, .KA = kappa}, 8);
         },
         "8,00"},
        {"no load",
         [](GivenLoads& t, double L, float kappa) {
             t.general({.L = L, .KA = kappa});
             t.uniformPressures(12, 0);
             t.support(1.5);
         },
         "12,00"},
    };
    const QString german = QStringLiteral(
        "Die Länge der Wand auf der Stütze Lfd. Nr. 0 in z = 1,50 m (Reiter „Stützelemente“) kann nicht bestimmt "
        "werden: Bis zum Ende der vorgegebenen Druckverteilungen (z = %1 m) gibt es keine Wandlänge, bei der der "
        "Wandfuß %2 und in Boden steht, der die Wand hält. Es wird keine Wandlänge gespeichert.");
    const QString english = QStringLiteral(
        "The length of the wall on the support Lfd. Nr. 0 at z = 1.50 m (tab \"strut/anchor\") cannot be found: down "
        "to the end of the given pressure distributions (z = %1 m) there is no wall length at which the wall foot %2 "
        "and stands in soil that holds the wall. No wall length is stored.");
    dataSet();
    for (const Case& c : cases) {
        for (float kappa : {0.0f, 0.5f, 1.0f}) {
            for (int sprache : {3, 1}) {
                for (double L : {2.0, 7.9}) {
                    SCOPED_TRACE(std::string(c.name) + ", kappa " + std::to_string(kappa) + ", SPRACHE " +
                                 std::to_string(sprache) + ", L = " + std::to_string(L));
                    const QString refusal = refusalIn(sprache, [&] { c.write(*this, L, kappa); });
                    const bool fixed = kappa == 1;
                    const QString depth = QString::fromLatin1(c.depth);
                    EXPECT_EQ(refusal, sprache == 1
                                           ? english.arg(QString(depth).replace(',', '.'),
                                                         fixed ? QStringLiteral("does not rotate")
                                                               : QStringLiteral("takes no force"))
                                           : german.arg(depth, fixed ? QStringLiteral("sich nicht verdreht")
                                                                     : QStringLiteral("keine Kraft aufnimmt")));
                    EXPECT_TRUE(std::isnan(value("A1", "WL")));
                    for (const char* t : {"A2", "A5", "A6", "A7", "A8", "A11"})
                        EXPECT_EQ(rows(QLatin1String(t)), 0) << t;
                }
            }
        }
    }
}

TEST_F(GivenLoads, OneSupportWithoutFixityTakesItsForceFromStatics)
{
    dataSet();
    triangularWall({.L = 7});
    support(1.0);
    ASSERT_TRUE(runWithoutBoxes());

    EXPECT_FLOAT_EQ(value("A1", "WL"), 7.0f);
    EXPECT_EQ(value("A11", "ANIT"), 0);
    // Lumped; the continuous force, -34.66667, lies 7e-3 from it.
    EXPECT_NEAR(value("A6", "P", "I1=0"), -34.66, 2e-3);
    EXPECT_EQ(rows("A6"), 1);
    const int IT = rows("A4");
    EXPECT_EQ(rows("A5"), IT + 3);
    EXPECT_EQ(rows("A7"), IT + 3);
    EXPECT_EQ(rows("A8"), IT + 4);
    // The support node lies at the support level with the support force;
    // the foot takes the rest of the forces and no moment.
    EXPECT_NEAR(atDepth("A5", "PRH", "ZP", 1.0), -34.66, 2e-3);
    EXPECT_NEAR(at("A5", "PRH", IT + 2), 22.66, 2e-3);
    EXPECT_NEAR(at("A7", "Q", IT + 2), 0.0, 1e-3);
    EXPECT_NEAR(at("A7", "M", IT + 2), 0.0, 2e-3);
    // The bending line passes through the support and the foot.
    EXPECT_NEAR(deflectionAt(1.0), 0.0, 1e-4);
    EXPECT_EQ(at("A8", "F", IT + 3), 0.0);
}

TEST_F(GivenLoads, HeadLoadsOnOneSupport)
{
    // Hand statics on the lumped loads: the support force that leaves no
    // moment at the foot is (M0 + Q0 (WL - Z) - sum F (WL - z)) / (WL - zS);
    // the loads alone give -34.66 (script), so M0 = 20 and Q0 = 6 add
    // (20 + 6 * 7) / 6 = 10.3333.
    dataSet();
    triangularWall({.L = 7});
    support(1.0);
    endLoads(6, 20);
    ASSERT_TRUE(runWithoutBoxes());
    EXPECT_NEAR(value("A6", "P", "I1=0"), -34.66 + 10.33333, 2e-3);
    const int IT = rows("A4");
    EXPECT_NEAR(at("A7", "Q", IT + 2), 0.0, 1e-3);
    EXPECT_NEAR(at("A7", "M", IT + 2), 0.0, 2e-3);
    // The head moment is in the moment line, so the bending line still
    // passes through the support.
    EXPECT_NEAR(deflectionAt(1.0), 0.0, 1e-4);
}

TEST_F(GivenLoads, OneSupportWithAPositiveForceAsksWhetherToGoOn)
{
    // L = 12: the passive pressure outweighs, R = -(12^3 - 5 * 8^3) / 11 =
    // +75.6 (hand calculation on the continuous loads).
    dataSet();
    for (int answer : {int(vb::OK), int(vb::Cancel)}) {
        SCOPED_TRACE(answer);
        clearRows();
        triangularWall({.L = 12});
        support(1.0);
        boxes.answer(answer);
        EXPECT_EQ(run(), answer == vb::OK);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), QStringLiteral("Ankerkraft > 0 infolge Überschreitung des Gültigkeitsbereiches des "
                                          "Rechenmodells.Eingegebene Wandlänge verkleinern!"));
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel);
        if (answer == vb::OK)
            EXPECT_NEAR(value("A6", "P", "I1=0"), 75.6, 0.1);
        else
            EXPECT_EQ(rows("A6"), 0);
    }
}

TEST_F(GivenLoads, FreeSupportAtTheFootFindsTheLengthWithoutFootForce)
{
    dataSet();
    triangularWall({.L = 6.3, .KA = 0.0f});
    support(1.0);
    ASSERT_TRUE(runWithoutBoxes());
    // Lumped; the continuous length, 6.421658, lies 1.5e-4 from it.
    EXPECT_NEAR(value("A1", "WL"), 6.42181, 3e-4);
    EXPECT_NEAR(value("A6", "P", "I1=0"), -35.74149, 5e-3);
    EXPECT_NEAR(at("A5", "PRH", lastRow("A5")), 0.0, 0.02);
    EXPECT_EQ(value("A1", "PHI0"), value("A1", "PHI"));
    EXPECT_GE(value("A11", "ANIT"), 2);
    EXPECT_EQ(bar.values.mid(bar.values.size() - 5), (QList<double>{65, 75, 95, 80, 100}));
}

TEST_F(GivenLoads, FullFixityFindsTheLengthWithoutFootRotation)
{
    dataSet();
    triangularWall({.L = 7.4, .KA = 1.0f});
    support(1.0);
    ASSERT_TRUE(runWithoutBoxes());
    // Continuous reference; the lumped loads shift the root a little.
    EXPECT_NEAR(value("A1", "WL"), 7.57886, 0.01);
    EXPECT_NEAR(value("A6", "P", "I1=0"), -31.33196, 0.05);
    // No rotation at the foot: the fictitious shear there vanishes.
    double largest = 0;
    for (int i = 0; i <= lastRow("A8"); ++i)
        largest = std::max(largest, std::fabs(at("A8", "QS", i)));
    EXPECT_LT(std::fabs(at("A8", "QS", lastRow("A8"))), 1e-3 * largest);
}

TEST_F(GivenLoads, PartialFixityKeepsItsShareOfTheFreeSupportTangent)
{
    dataSet();
    triangularWall({.L = 6.3, .KA = 0.5f});
    support(1.0);
    ASSERT_TRUE(runWithoutBoxes());
    EXPECT_NEAR(value("A1", "WL"), 7.227821, 0.02);  // continuous
    const double phi = value("A1", "PHI") * kDeg, phi0 = value("A1", "PHI0") * kDeg;
    EXPECT_NEAR(std::tan(phi) / std::tan(phi0), 0.5, 0.005);
    EXPECT_NEAR(value("A6", "P", "I1=0"), -33.62988, 0.05);
    EXPECT_GE(value("A11", "ANIT"), 2);
}

TEST_F(GivenLoads, SupportLevelLimitsCountFromTheWallHead)
{
    // Head at 2 m, foot at 12 m: the support may lie down to 2 + 0.9 * 10 =
    // 11 m (not 0.9 * 12 = 10.8 m). Uniform pressure on the right, so the
    // support force is negative and no question comes. A refusal names the
    // support and its level (before, only the first line).
    const QString tooDeep = QStringLiteral("Stützentiefe > 90 % der Wandtiefe\n\nReiter „Stützelemente“, Stütze Lfd. "
                                           "Nr. 0: z = %1 m liegt tiefer als 90 % der Wand vom Wandkopf (2 m) bis zum "
                                           "Wandfuß (12 m).");
    struct Case {
        double zs;
        int IT;
        QString message;  // empty: accepted
    } cases[] = {
        {10.9, 20, {}},
        {11.0, 20, {}},
        {2.0, 20, {}},
        {11.05, 20, tooDeep.arg(QStringLiteral("11.05"))},
        // Below the foot: outside the wall.
        {12.5, 20, tooDeep.arg(QStringLiteral("12.5"))},
        // Above the head: outside the wall.
        {1.5, 20,
         QStringLiteral("Stütze liegt oberhalb des Wandkopfes\n\nReiter „Stützelemente“, Stütze Lfd. Nr. 0: z = 1.5 m "
                        "liegt über dem Wandkopf (2 m).")},
        // Three sections: the last mid-point lies at 2 + 2.5 * 10 / 3 =
        // 10.333 m, above the support at 10.7 m; no node can hold it.
        {10.7, 3,
         QStringLiteral("Stützentiefe > 90 % der Wandtiefe\n\nReiter „Stützelemente“, Stütze Lfd. Nr. 0: z = 10.7 m "
                        "liegt unter der Mitte des untersten Wandabschnitts (10.33333 m).")},
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zs);
        clearRows();
        general({.Z = 2, .L = 10, .STPA = 1, .IT = c.IT});
        uniformPressures(14, 10);
        support(c.zs);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(run());
            EXPECT_TRUE(boxes.boxes().isEmpty());
            EXPECT_LT(value("A6", "P", "I1=0"), 0.0);
        } else {
            boxes.answer(vb::OK);
            EXPECT_FALSE(run());
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(text(0), c.message);
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
            EXPECT_EQ(rows("A6"), 0);
        }
    }
}

// ---------------------------------------------------------------- several supports

TEST_F(GivenLoads, TwoSupportsCarryTheLoadsByStatics)
{
    // 20 sections of 0.5 m, uniform 10 kN/m2 on the right: node loads of
    // 5 kN/m at 0.25 .. 9.75 m; supports at 2.25 and 7.75 m, each force
    // acting at its support's depth, where the bending line is held. A
    // symmetric wall: 50 kN/m on each support (hand statics). Border moments
    // and shears are those of beam theory (the lumped uniform load has the
    // moments of the continuous one at every border): M(z) = -5 z^2 -
    // R (z - 2.25) ... The deflections at the mid-points are the scheme's
    // (reference script, section two_supports: its own dense system of the
    // same scheme), and within second-order distance of beam theory
    // (wall_accuracy.py: 0.2786458 mm at 0.25 m, 0.2304688 mm at 4.75 m).
    dataSet();
    twoSupportWall();
    support(2.25);
    support(7.75);
    ASSERT_TRUE(runWithoutBoxes());

    EXPECT_NEAR(value("A6", "P", "I1=0"), -50, 1e-6);
    EXPECT_NEAR(value("A6", "P", "I1=1"), -50, 1e-6);
    struct Row {
        int I1;
        double M, Q;
    } lines[] = {{1, -1.25, -5}, {4, -20, -20},     {5, -18.75, 25}, {10, 12.5, 0},
                 {15, -18.75, -25}, {16, -20, 20}, {19, -1.25, 5}};
    for (const Row& r : lines) {
        SCOPED_TRACE(r.I1);
        EXPECT_NEAR(at("A7", "M", r.I1), r.M, 1e-4);
        EXPECT_NEAR(at("A7", "Q", r.I1), r.Q, 1e-4);
        EXPECT_FLOAT_EQ(at("A7", "ZP", r.I1), float(0.5 * r.I1));
    }
    EXPECT_EQ(at("A7", "Q", 0), 0.0);
    EXPECT_EQ(at("A7", "M", 20), 0.0);
    EXPECT_EQ(rows("A7"), 21);
    EXPECT_EQ(rows("A5"), 22);

    // Deflections [mm] at the section mid-points, symmetric; 0 at the
    // supports, which lie at the mid-points 4 and 15.
    EXPECT_EQ(rows("A8"), 20);
    for (int i : {0, 19})
        EXPECT_NEAR(at("A8", "F", i), 0.265625, 1e-6) << i;
    for (int i : {9, 10})
        EXPECT_NEAR(at("A8", "F", i), 0.2265625, 1e-6) << i;
    EXPECT_NEAR(at("A8", "F", 4), 0.0, 1e-9);
    EXPECT_NEAR(at("A8", "F", 15), 0.0, 1e-9);
    EXPECT_NEAR(at("A8", "F", 0), 0.2786458, 0.05 * 0.2786458);
    EXPECT_NEAR(at("A8", "F", 9), 0.2304688, 0.05 * 0.2304688);
    EXPECT_FLOAT_EQ(at("A8", "ZPS", 7), 3.75f);
    EXPECT_TRUE(std::isnan(at("A8", "PS", 7)));
    EXPECT_NEAR(value("A1", "PHI"), std::atan(-0.000184375) / kDeg, 2e-5);
    EXPECT_EQ(value("A11", "ANIT"), 0);

    // Pressure and load rows lie at the section mid-depths.
    for (int i : {0, 7, 19}) {
        EXPECT_FLOAT_EQ(value("A3", "ZP", QStringLiteral("K=2 AND I1=%1").arg(i)), float(0.25 + 0.5 * i));
        EXPECT_FLOAT_EQ(at("A4", "ZP", i), float(0.25 + 0.5 * i));
        EXPECT_FLOAT_EQ(at("A4", "PRH", i), 5.0f);
    }
    EXPECT_EQ(bar.values, (QList<double>{0, 50, 75, 95, 80, 100}));
}

TEST_F(GivenLoads, SymmetricSupportsBetweenSectionBoundariesTakeEqualForces)
{
    // Supports at 2.3 and 7.7 m lie inside the sections 4 and 15 of 20,
    // 0.05 m below and above their mid-points, and at no boundary for 40
    // sections either: each force acts at its support's depth, so the
    // symmetric wall gives 50 and 50 kN/m at any sectioning (to the single
    // precision of the entered depths), and the moment at mid-span is that of
    // beam theory, -5 * 25 + 50 * 2.7 = 10 kNm/m.
    dataSet();
    for (int IT : {20, 40}) {
        SCOPED_TRACE(IT);
        clearRows();
        general({.L = 10, .STPA = 1, .IT = IT});
        uniformPressures(10, 10);
        support(2.3);
        support(7.7);
        ASSERT_TRUE(runWithoutBoxes());
        EXPECT_NEAR(value("A6", "P", "I1=0"), -50, 1e-5);
        EXPECT_NEAR(value("A6", "P", "I1=1"), -50, 1e-5);
        EXPECT_NEAR(atDepth("A7", "M", "ZP", 5.0), 10, 1e-4);
        EXPECT_NEAR(at("A8", "F", 0), at("A8", "F", IT - 1), 1e-6);
    }
}

TEST_F(GivenLoads, AGivenSupportDisplacementIsHeldAtTheSupportsDepth)
{
    // The upper support moved by 10 mm: two supports are statically
    // determinate, so the forces and moments stay; the bending line turns
    // about the lower support (script, section two_supports).
    dataSet();
    twoSupportWall();
    support(2.25, 0.01);
    support(7.75);
    ASSERT_TRUE(run());
    EXPECT_NEAR(at("A8", "F", 4), 10.0, 1e-5);
    EXPECT_NEAR(at("A8", "F", 15), 0.0, 1e-6);
    EXPECT_NEAR(at("A8", "F", 0), 13.90199, 1e-4);
    EXPECT_NEAR(at("A8", "F", 19), -3.370739, 1e-4);
    EXPECT_NEAR(value("A6", "P", "I1=0"), -50, 1e-6);
    EXPECT_NEAR(at("A7", "M", 10), 12.5, 1e-4);
    // Between mid-points: a support at 2.4 m (0.3 of the way from 2.25 to
    // 2.75 m) moved by 10 mm holds the line there.
    clearRows();
    twoSupportWall();
    support(2.4, 0.01);
    support(7.75);
    ASSERT_TRUE(run());
    EXPECT_NEAR(0.7 * at("A8", "F", 4) + 0.3 * at("A8", "F", 5), 10.0, 1e-4);
}

TEST_F(GivenLoads, ThreeSupportsMatchTheSchemeAndBeamTheory)
{
    // Supports at 1.7, 4.6 and 8.3 m on the 10 m wall under 10 kN/m2:
    // statically indeterminate. Forces and moments of the scheme from the
    // reference script (section two_supports, its own dense system), and of
    // beam theory from wall_accuracy.py (R = -34.07328, -28.40983, -37.51689;
    // M(3) = -0.7047414, M(6.5) = 6.280405): at 20 sections within 0.1 %.
    dataSet();
    twoSupportWall();
    support(1.7);
    support(4.6);
    support(8.3);
    ASSERT_TRUE(runWithoutBoxes());
    const double scheme[] = {-34.08089, -28.39625, -37.52286};
    const double theory[] = {-34.07328, -28.40983, -37.51689};
    for (int j = 0; j < 3; ++j) {
        const double R = value("A6", "P", QStringLiteral("I1=%1").arg(j));
        EXPECT_NEAR(R, scheme[j], 1e-4) << j;
        EXPECT_NEAR(R, theory[j], 1e-3 * std::fabs(theory[j])) << j;
    }
    EXPECT_NEAR(at("A7", "M", 6), -0.69484, 1e-4);
    EXPECT_NEAR(at("A7", "M", 13), 6.291151, 1e-4);
    EXPECT_NEAR(at("A7", "M", 6), -0.7047414, 0.001 * 14.45);
    EXPECT_NEAR(at("A7", "M", 13), 6.280405, 0.001 * 14.45);
    EXPECT_NEAR(at("A8", "F", 0), 0.1804658, 1e-6);
    EXPECT_NEAR(at("A8", "F", 19), 0.09047915, 1e-6);
}

TEST_F(GivenLoads, SeveralSupportsComeAsCloseToBeamTheoryAsTheEngineersNoteSays)
{
    // docs/engineers.md gives the accuracy of a wall on several supports by
    // the sections in its shortest span: the smallest of the lengths between
    // neighbouring supports, from the head to the first support and from the
    // last support to the foot, over the section height. Its table, the
    // largest errors [%] found on the walls of bench_accuracy --division with
    // at least so many sections in the shortest span: a support force of at
    // least a tenth of the wall's largest against itself, inside a section
    // and on a border; every force against the wall's largest; the largest
    // moment along the wall (page 1) against itself.
    struct Row {
        double least, inside, border, ofLargest, moment;
    };
    const Row note[] = {
        {0, 53, 26, 16, 5.9},           {2, 11, 26, 4.2, 5.9},          {3, 8.3, 6.1, 1.3, 1.9},
        {4, 5.6, 6.1, 1.3, 1.6},        {6, 1.7, 0.97, 0.62, 0.76},     {8, 1.3, 0.97, 0.32, 0.25},
        {12, 0.34, 0.25, 0.11, 0.084},  {16, 0.26, 0.25, 0.052, 0.063}, {24, 0.10, 0.077, 0.038, 0.038},
        {32, 0.055, 0.077, 0.013, 0.038},
    };
    // The walls of that family (numbered as the bench numbers them) that
    // come nearest to those figures from 100 sections on, each within 3 % of
    // a figure at a count named beside it; the two walls an
    // earlier edition of the note was held to; and the 20 m wall with an
    // anchor pair 0.42 m apart at the 600 sections that give it 12 sections
    // in its shortest span, as the note's example has it. The pressures as
    // bench_accuracy --division --walls writes them (single precision). Beam
    // theory, the support forces and the largest moment, from
    // bench/accuracy/beam_elements.py (the continuous beam of Hermite beam
    // elements under the exact integrals of the pressures), as printed by
    //   bench_accuracy --division --walls > walls.txt
    //   python3 bench/accuracy/beam_elements.py walls.txt
    struct Point {
        int side;
        double z, above, below;
    };
    struct Wall {
        double L;
        std::vector<double> supports;
        std::vector<Point> earth, water;  // water: above = below
        std::vector<double> forces;
        double moment;
        std::vector<int> counts;
    };
    const Wall walls[] = {
        // W14: 12 m, four supports inside sections; two changes of soil in one span, smooth twin
        // (nearest: a force inside a section, at 200 sections)
        {12,
         {1.83, 4.27, 6.71, 9.17},
         {{1, 0, 0, 0}, {1, 12, 0, 0}, {2, 0, 4.95, 4.95}, {2, 12, 72.27, 72.27}},
         {},
         {-36.6030526, -105.613526, 50.9301972, -372.033598},
         -268.209625,
         {100, 200}},
        // W24: 9.5 m, five supports close together; water behind and in the pit, smooth twin
        // (nearest: forces inside a section and of the largest, at 200 sections)
        {9.5,
         {1.45, 2.92, 4.51, 6.04, 7.27},
         {{1, 0, 0, 0}, {1, 9.5, 0, 0}, {2, 0, 2.7, 2.7}, {2, 9.5, 48.87, 48.87}},
         {},
         {-21.1192754, -15.5673756, -67.4246459, 86.7221554, -227.568354},
         -112.530261,
         {100, 200}},
        // W26: 10 m, an inner support close to its neighbour, carrying little, smooth twin
        // (nearest: a force on a border, at 1,000 sections; held to the earlier note)
        {10,
         {1.6, 4.85, 5.4, 8.4},
         {{1, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 3.3, 3.3}, {2, 10, 59.4, 59.4}},
         {},
         {-38.2913278, -77.0546222, -21.4916674, -176.66239},
         -72.2022754,
         {100, 200, 1000}},
        // W27: 13 m, an inner support acting against its neighbours; two on borders
        // (held to the earlier note)
        {13,
         {1.95, 5.2, 5.87, 10.31},
         {{1, 0, 0, 0}, {1, 8.5, 0, -31.464266}, {1, 13, -80.964264, -80.964264}, {2, 0, 4.05, 4.05},
          {2, 2.9, 18.144, 18.144}, {2, 6.3, 27.324, 34.806873}, {2, 13, 64.95687, 64.95687}},
         {{1, 0, 0, 0}, {1, 8.5, 0, 0}, {1, 13, -45, -45}, {2, 0, 0, 0}, {2, 2.9, 0, 0}, {2, 13, 101, 101}},
         {-51.3001004, 43.4703797, -285.873071, -305.818445},
         -165.782397,
         {100, 200}},
        // W42: 30 m, seven supports on borders, smooth twin
        // (nearest: a force on a border, at 100 and 200 sections)
        {30,
         {3, 7.5, 10.5, 15, 18, 22.5, 25.5},
         {{1, 0, 0, 0}, {1, 30, 0, 0}, {2, 0, 6.6, 6.6}, {2, 30, 174.9, 174.9}},
         {},
         {-119.403791, -146.514866, -286.139129, -261.913195, -569.999265, 225.757788, -1564.28745},
         -1685.66057,
         {100, 200}},
        // W43: 32 m, eight supports inside sections
        // (nearest: the largest moment, at 1,000 sections)
        {32,
         {2.2, 5.9, 9.7, 13.5, 17.3, 21, 24.6, 27.9},
         {{1, 0, 0, 0}, {1, 28.6, 0, 0}, {1, 32, -86.02, -86.02}, {2, 0, 4.95, 4.95}, {2, 2, 16.17, 13.23},
          {2, 4.5, 25.38, 25.38}, {2, 14, 51.03, 41.58}, {2, 32, 85.14, 85.14}},
         {{1, 0, 0, 0}, {1, 28.6, 0, 0}, {1, 32, -34, -34}, {2, 0, 0, 0}, {2, 4.5, 0, 0}, {2, 32, 275, 275}},
         {-55.0461442, -158.787105, -346.57655, -534.556855, -604.756636, -1050.95304, 22.9254189, -2422.27511},
         -2279.00986,
         {500, 1000}},
        // W50: 24 m, six supports, a cantilever head of 4 m, smooth twin
        // (nearest: a force inside a section, at 100 and 400 sections)
        {24,
         {4, 7.7, 11.4, 15, 18.4, 20.6},
         {{1, 0, 0, 0}, {1, 24, 0, 0}, {2, 0, 4.95, 4.95}, {2, 24, 139.59, 139.59}},
         {},
         {-144.224105, -153.891224, -240.689127, -391.958109, 152.188292, -955.90568},
         -770.080771,
         {100, 400}},
        // W51: 20 m, an anchor pair 0.42 m apart inside sections
        // (the note's example)
        {20,
         {2.6, 7.23, 7.65, 11.8, 14.9},
         {{1, 0, 0, 0}, {1, 15.8, 0, -31.464266}, {1, 20, -77.66427, -77.66427}, {2, 0, 6.6, 6.6},
          {2, 3, 23.43, 19.17}, {2, 5.5, 31.32, 31.32}, {2, 9.5, 42.12, 59.466873},
          {2, 20, 106.71687, 106.71687}},
         {{1, 0, 0, 0}, {1, 15.8, 0, 0}, {1, 20, -42, -42}, {2, 0, 0, 0}, {2, 5.5, 0, 0}, {2, 20, 145, 145}},
         {-94.8347802, 532.0209, -956.325842, 384.428158, -1726.67069},
         -1871.24124,
         {600}},
        // W65: 11 m, the lowest support 1.4 m above a free foot
        // (nearest: the largest moment, at 100 sections)
        {11,
         {1.4, 4.9, 9.6},
         {{1, 0, 0, 0}, {1, 9.9, 0, 0}, {1, 11, -20.35, -20.35}, {2, 0, 2.7, 2.7}, {2, 3.1, 17.766, 17.766},
          {2, 11, 39.096, 39.096}},
         {{1, 0, 0, 0}, {1, 9.9, 0, 0}, {1, 11, -11, -11}, {2, 0, 0, 0}, {2, 3.1, 0, 0}, {2, 11, 79, 79}},
         {-11.4612731, -215.703097, -323.970337},
         101.99723,
         {100}},
        // W17: 14 m, three supports, long spans; two changes of soil in one span
        // (nearest: the largest moment, at 100 sections)
        {14,
         {2.45, 7.35, 11.2},
         {{1, 0, 0, 0}, {1, 9.6, 0, 0}, {1, 14, -111.32, -111.32}, {2, 0, 2.7, 2.7},
          {2, 4.4, 24.084, 29.406874}, {2, 5.3, 37.506874, 23.584}, {2, 6.1, 26.928, 26.928},
          {2, 14, 46.046, 46.046}},
         {{1, 0, 0, 0}, {1, 9.6, 0, 0}, {1, 14, -44, -44}, {2, 0, 0, 0}, {2, 6.1, 0, 0}, {2, 14, 79, 79}},
         {-62.3749484, -230.468064, -74.9911117},
         -96.2971987,
         {100}},
    };
    dataSet();
    for (const Wall& w : walls) {
        double largest = 0, span = std::min(w.supports.front(), w.L - w.supports.back());
        for (double R : w.forces)
            largest = std::max(largest, std::fabs(R));
        for (size_t j = 0; j + 1 < w.supports.size(); ++j)
            span = std::min(span, w.supports[j + 1] - w.supports[j]);
        for (int IT : w.counts) {
            SCOPED_TRACE(QStringLiteral("%1 m wall, %2 sections").arg(w.L).arg(IT).toStdString());
            clearRows();
            general({.L = w.L, .STPA = 1, .IT = IT});
            for (const Point& p : w.earth)
                earth(p.side, p.z, p.above, p.below);
            for (const Point& p : w.water)
                water(p.side, p.z, p.above);
            for (double z : w.supports)
                support(z);
            ASSERT_TRUE(runWithoutBoxes());
            const double dz = w.L / IT;
            const Row* row = &note[0];
            for (const Row& r : note)
                if (span / dz >= r.least)
                    row = &r;
            for (size_t j = 0; j < w.supports.size(); ++j) {
                const double R = value("A6", "P", QStringLiteral("I1=%1").arg(j)), exact = w.forces[j];
                const double off = 100 * std::fabs(R - exact);
                const bool onBorder = std::fabs(w.supports[j] / dz - std::round(w.supports[j] / dz)) * dz < 1e-5;
                if (std::fabs(exact) >= largest / 10) {
                    EXPECT_LE(off / std::fabs(exact), onBorder ? row->border : row->inside)
                        << "support at " << w.supports[j] << " m: " << R;
                }
                EXPECT_LE(off / largest, row->ofLargest) << "support at " << w.supports[j] << " m: " << R;
            }
            const double M = largestMomentAlongTheWall(w.supports);
            EXPECT_LE(100 * std::fabs(std::fabs(M) - std::fabs(w.moment)) / std::fabs(w.moment), row->moment) << M;
        }
    }
}

// ---------------------------------------------------------------- sectioning

namespace {

// The pressures of a boundary as the script prints them: horizontal and
// vertical earth pressure just above / below per side, water per side.
struct Boundary {
    double z;
    double ehL[2], ehR[2], evL[2], evR[2];
    double wL, wR;
};
struct Section {
    double zm, pehL, pehR, pevL, pevR, pwL, pwR, prh, prv;
};

}  // namespace

TEST_F(GivenLoads, SectioningTablesForStripsAndEqualSections)
{
    // The layered wall with its vertical pressures and water on both sides.
    // Expected tables: script section "sectioning" (also checked by hand for
    // the strips).
    struct Case {
        int STPA;
        double DEZMAX;
        int IT;
        std::vector<Boundary> boundaries;
        std::vector<Section> sections;
        double R;
    } cases[] = {
        {0, 1.5, 0,
         {{0, {0, 0}, {5, 5}, {0, 0}, {2, 2}, 0, 0},
          {1, {-5, -5}, {7, 7}, {2, 2}, {3, 3}, 0, 0},
          {2, {-10, -20}, {9, 9}, {4, 8}, {4, 4}, 0, 10},
          {3, {-25, -25}, {11, 11}, {10, 10}, {5, 5}, 0, 20},
          {4.5, {-32.5, -32.5}, {14, 14}, {13, 13}, {6.5, 6.5}, -15, 35},
          {6, {-40, -40}, {17, 17}, {16, 16}, {8, 8}, -30, 50}},
         {{0.5, -2.5, 6, 1, 2.5, 0, 0, 3.5, 3.5},
          {1.5, -7.5, 8, 3, 3.5, 0, 5, 5.5, 6.5},
          {2.5, -22.5, 10, 9, 4.5, 0, 15, 2.5, 13.5},
          {3.75, -43.125, 18.75, 17.25, 8.625, -11.25, 41.25, 5.625, 25.875},
          {5.25, -54.375, 23.25, 21.75, 10.875, -33.75, 63.75, -1.125, 32.625}},
         -12.9125},
        // Equal sections: the foot boundary lies at the last entered depth
        // and takes that point's values. Points inside a section add their
        // kink or jump to its force: the right water starts at 1 m inside
        // section 0 (force 1.25, not the trapezoid 3.75), the left pressures
        // jump at 2 m inside section 1 (by hand: horizontal -5 * 1.75 / 2 -
        // 22.5 = -26.875, vertical 1.75 + 9 = 10.75).
        {1, 0, 4,
         {{0, {0, 0}, {5, 5}, {0, 0}, {2, 2}, 0, 0},
          {1.5, {-7.5, -7.5}, {8, 8}, {3, 3}, {3.5, 3.5}, 0, 5},
          {3, {-25, -25}, {11, 11}, {10, 10}, {5, 5}, 0, 20},
          {4.5, {-32.5, -32.5}, {14, 14}, {13, 13}, {6.5, 6.5}, -15, 35},
          {6, {-40, -40}, {17, 17}, {16, 16}, {8, 8}, -30, 50}},
         {{0.75, -5.625, 9.75, 2.25, 4.125, 0, 1.25, 5.375, 6.375},
          {2.25, -26.875, 14.25, 10.75, 6.375, 0, 18.75, 6.125, 17.125},
          {3.75, -43.125, 18.75, 17.25, 8.625, -11.25, 41.25, 5.625, 25.875},
          {5.25, -54.375, 23.25, 21.75, 10.875, -33.75, 63.75, -1.125, 32.625}},
         -12.6},
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.STPA);
        clearRows();
        layeredWall({.L = 6, .DEZMAX = c.DEZMAX, .STPA = c.STPA, .IT = c.IT}, {.verticalPressures = true});
        ASSERT_TRUE(runWithoutBoxes());

        ASSERT_EQ(rows("A2"), int(2 * c.boundaries.size() * 2));
        for (int b = 0; b < int(c.boundaries.size()); ++b) {
            const Boundary& e = c.boundaries[size_t(b)];
            for (int o = 0; o <= 1; ++o) {
                SCOPED_TRACE(QStringLiteral("boundary %1 OUEG %2").arg(b).arg(o).toStdString());
                const QString l = QStringLiteral("K=1 AND I1=%1 AND OUEG=%2").arg(b).arg(o);
                const QString r = QStringLiteral("K=2 AND I1=%1 AND OUEG=%2").arg(b).arg(o);
                EXPECT_FLOAT_EQ(value("A2", "ZPS", l), float(e.z));
                EXPECT_FLOAT_EQ(value("A2", "EHS", l), float(e.ehL[o]));
                EXPECT_FLOAT_EQ(value("A2", "EHS", r), float(e.ehR[o]));
                EXPECT_FLOAT_EQ(value("A2", "EVS", l), float(e.evL[o]));
                EXPECT_FLOAT_EQ(value("A2", "EVS", r), float(e.evR[o]));
                EXPECT_FLOAT_EQ(value("A2", "WS", l), float(e.wL));
                EXPECT_FLOAT_EQ(value("A2", "WS", r), float(e.wR));
            }
        }
        ASSERT_EQ(rows("A4"), int(c.sections.size()));
        for (int i = 0; i < int(c.sections.size()); ++i) {
            SCOPED_TRACE(i);
            const Section& e = c.sections[size_t(i)];
            const QString l = QStringLiteral("K=1 AND I1=%1").arg(i);
            const QString r = QStringLiteral("K=2 AND I1=%1").arg(i);
            EXPECT_FLOAT_EQ(value("A3", "ZP", l), float(e.zm));
            EXPECT_FLOAT_EQ(value("A3", "PEH", l), float(e.pehL));
            EXPECT_FLOAT_EQ(value("A3", "PEH", r), float(e.pehR));
            EXPECT_FLOAT_EQ(value("A3", "PEV", l), float(e.pevL));
            EXPECT_FLOAT_EQ(value("A3", "PEV", r), float(e.pevR));
            EXPECT_FLOAT_EQ(value("A3", "PW", l), float(e.pwL));
            EXPECT_FLOAT_EQ(value("A3", "PW", r), float(e.pwR));
            EXPECT_FLOAT_EQ(at("A4", "PRH", i), float(e.prh));
            EXPECT_FLOAT_EQ(at("A4", "PRV", i), float(e.prv));
            EXPECT_FLOAT_EQ(at("A4", "ZP", i), float(e.zm));
            // Node i + 1 (above the support) or i + 2 (below it) carries the
            // section load.
            EXPECT_FLOAT_EQ(at("A5", "PRH", e.zm < 1.0 ? i + 1 : i + 2), float(e.prh));
        }
        EXPECT_NEAR(value("A6", "P", "I1=0"), c.R, 1e-5);
    }
}

TEST_F(GivenLoads, StripsStopAtEveryEnteredDepthAboveTheFoot)
{
    // DEZMAX larger than the wall: the boundaries are exactly the entered
    // depths above the foot and the foot (script: 0, 1, 2, 3, 6).
    dataSet();
    layeredWall({.L = 6, .DEZMAX = 20});
    ASSERT_TRUE(run());
    QList<double> depths;
    for (int b = 0; b < rows("A2", "K=1 AND OUEG=0"); ++b)
        depths.append(value("A2", "ZPS", QStringLiteral("K=1 AND OUEG=0 AND I1=%1").arg(b)));
    EXPECT_EQ(depths, (QList<double>{0, 1, 2, 3, 6}));
}

TEST_F(GivenLoads, WaterEnteredOnOneSideOnlyCounts)
{
    // No water rows on the left: the left side has no water pressure, the
    // right side keeps its own (0 at 1 m .. 50 at 6 m). Boundaries and
    // support force from the script (0, 1, 2, 3.5, 5, 6; R = -23.0375).
    dataSet();
    layeredWall({.L = 6, .DEZMAX = 1.5}, {.waterOnTheLeft = false});
    ASSERT_TRUE(runWithoutBoxes());
    const double z[] = {0, 1, 2, 3.5, 5, 6};
    const double wR[] = {0, 0, 10, 25, 40, 50};
    ASSERT_EQ(rows("A2", "K=2 AND OUEG=1"), 6);
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        const QString cond = QStringLiteral("I1=%1 AND OUEG=1").arg(b);
        EXPECT_FLOAT_EQ(value("A2", "ZPS", "K=2 AND " + cond), float(z[b]));
        EXPECT_FLOAT_EQ(value("A2", "WS", "K=2 AND " + cond), float(wR[b]));
        EXPECT_EQ(value("A2", "WS", "K=1 AND " + cond), 0.0);
    }
    EXPECT_NEAR(value("A6", "P", "I1=0"), -23.0375, 1e-5);
}

// ---------------------------------------------------------------- input checks

TEST_F(GivenLoads, InputChecksStopWithTheirMessage)
{
    // Each case: the data set's deviation from a sound free wall (triangular
    // pressures, L = 9.3, strips of 0.1 m), the message, its title and style.
    const int plain = vb::OKOnly;
    const int stop = vb::OKOnly | vb::Critical;
    const QString T = QStringLiteral("TRAVENNA");
    const QString E = QStringLiteral("Eingabefehler");
    struct Case {
        const char* name;
        std::function<void(General&)> general;
        std::function<void(GivenLoads&)> extra;  // rows beyond the pressures
        QString message, title;
        int style;
        bool pressures = true;
    } cases[] = {
        // The wall length and the sections are refused before the run, with
        // the place in the input form where they are mended.
        {"wall length 0", [](General& g) { g.L = 0; }, nullptr,
         inputRefusal(QStringLiteral("Reiter „Allgemeine Daten“, Feld „Wandlänge [m]“: Die Wandlänge ist 0 m; sie "
                                     "muss größer als 0 sein.")),
         T, plain},
        {"NMAX 0", [](General& g) { g.NMAX = 0; }, nullptr,
         QStringLiteral("Die max. Iterationsanzahl muß mindestens 1 sein!"), T, plain},
        {"DEZMAX 0 with strips", [](General& g) { g.DEZMAX = 0; }, nullptr,
         QStringLiteral("Die maximale Streifenhöhe muß größer als 0 sein!"), E, stop},
        {"no sections", [](General& g) { g.STPA = 1; g.IT = 0; }, nullptr,
         inputRefusal(QStringLiteral("Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der "
                                     "Abschnitte ist 0; das Eingabeformular verlangt mindestens 3.")),
         T, plain},
        {"foot below the earth pressure", [](General& g) { g.L = 12.5; }, nullptr,
         QStringLiteral("Tiefe der vorgegebenen Erddruckverteilung zu gering"), E, stop},
        {"water ends above the earth pressure", nullptr,
         [](GivenLoads& t) { t.water(1, 5, 0); t.water(1, 11, -60); t.water(2, 5, 0); t.water(2, 11, 60); },
         QStringLiteral("Tiefe der Erd- und Wasserdruckverteilungen müssen gleich sein"), E, stop},
        {"EI 0 with two supports", [](General& g) { g.E = 0; g.STPA = 1; g.IT = 20; },
         [](GivenLoads& t) { t.support(2); t.support(6); },
         QStringLiteral("Biegesteigkeit EI muß > 0 sein!"), T, plain},
        {"strips with two supports", nullptr, [](GivenLoads& t) { t.support(2); t.support(6); },
         QStringLiteral("Bei mehreren Stützen muß die Wand in Abschnitte gleicher Höhe unterteilt werden!"), T, plain},
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRows();
        General g{.L = 9.3};
        if (c.general)
            c.general(g);
        triangularWall(g);
        if (c.extra)
            c.extra(*this);
        boxes.answer(vb::OK);
        EXPECT_FALSE(run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), c.message);
        EXPECT_EQ(title(0), c.title);
        EXPECT_EQ(boxes.boxes()[0].style, c.style);
        EXPECT_EQ(rows("A2"), 0);
        EXPECT_FALSE(db.connection()->inTransaction());
    }
}

TEST_F(GivenLoads, SupportChecksOfSeveralSupports)
{
    // 20 sections of 0.5 m on a 10 m wall: mid-points 0.25 .. 9.75; a
    // support needs a field 2 .. 17 (mid-points 1.25 .. 8.75).
    // A support outside the wall is named with its level (before, only the
    // first line).
    const QString outside = QStringLiteral("Stütze liegt außerhalb der Wandfläche\n\nReiter „Stützelemente“, Stütze "
                                           "Lfd. Nr. %1: z = %2 m liegt nicht zwischen dem Wandkopf (0 m) und dem "
                                           "Wandfuß (10 m).");
    // The refusals of a support's field name the support, the field between
    // two mid-points and the number of sections that gives every support a
    // field of its own (support_places.py: 26 and 21).
    const QString ends = QStringLiteral("Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!\n\n"
                                        "Reiter „Stützelemente“, Stütze Lfd. Nr. %1: z = %2 m\n\n%3\n\nAbhilfe: %4");
    const QString endField = QStringLiteral("Sie liegt im Feld %1 zwischen den Mitten der Abschnitte %2 und %1, von z "
                                            "= %3 bis %4 m (eine Stütze an einer Abschnittsmitte gehört zum Feld "
                                            "darüber); die Felder 1, 18 und 19 nehmen keine Stütze.");
    const QString more = QStringLiteral("auf dem Reiter „Allgemeine Daten“ mehr Abschnitte („Anzahl der Abschnitte“ "
                                        "jetzt 20; mit %1 liegt jede Stütze in einem Abschnitt, der sie nimmt, für "
                                        "sich allein), oder eine andere Tiefe für %2.");
    const QString twice = QStringLiteral(
        "Zwei Stützen in einem Feld angegeben!\n\nReiter „Stützelemente“, Stütze Lfd. Nr. 0: z = 2.2 m\nReiter "
        "„Stützelemente“, Stütze Lfd. Nr. 2: z = 2.1 m\n\nBeide liegen im Feld 4 zwischen den Mitten der Abschnitte 3 "
        "und 4, von z = 1.75 bis 2.25 m; zwischen zwei Abschnittsmitten wirkt nur eine Stütze (eine Stütze an einer "
        "Abschnittsmitte gehört zum Feld darüber).\n\nAbhilfe: ");
    const QString one = QStringLiteral("die Stütze"), two = QStringLiteral("eine der beiden Stützen");
    struct Case {
        std::vector<double> supports;
        QString message;
    } cases[] = {
        {{2.25, 10.5}, outside.arg(1).arg(QStringLiteral("10.5"))},
        {{-0.1, 5}, outside.arg(0).arg(QStringLiteral("-0.1"))},
        {{2.25, 5, 10.01}, outside.arg(2).arg(QStringLiteral("10.01"))},
        // field 1
        {{0.6, 5}, ends.arg(0).arg(QStringLiteral("0.6"), endField.arg(1).arg(0).arg(QStringLiteral("0.25"),
                                                                                   QStringLiteral("0.75")),
                                   more.arg(26).arg(one))},
        // field 18
        {{2.25, 8.8}, ends.arg(1).arg(QStringLiteral("8.8"), endField.arg(18).arg(17).arg(QStringLiteral("8.75"),
                                                                                         QStringLiteral("9.25")),
                                      more.arg(21).arg(one))},
        // at the foot: below the last mid-point
        {{2.25, 10.0},
         ends.arg(1).arg(QStringLiteral("10"), QStringLiteral("Sie liegt unter der Mitte des untersten Abschnitts (z = "
                                                              "9.75 m)."),
                         QStringLiteral("eine andere Tiefe für die Stütze."))},
        // the first and the third share field 4
        {{2.2, 5.0, 2.1}, twice + more.arg(21).arg(two)},
        {{1.2, 8.75}, {}},  // fields 2 and 17: accepted
    };
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supports.back());
        clearRows();
        twoSupportWall();
        for (double z : c.supports)
            support(z);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(run());
            EXPECT_TRUE(boxes.boxes().isEmpty());
            continue;
        }
        boxes.answer(vb::OK);
        EXPECT_FALSE(run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), c.message) << text(0).toStdString();
        EXPECT_EQ(title(0), QStringLiteral("TRAVENNA"));
        EXPECT_EQ(rows("A6"), 0);
    }
}

// ---------------------------------------------------------------- driver

TEST_F(GivenLoads, AnUnknownMethodIsRefusedBeforeAnythingRuns)
{
    // No method would run: no results could be shown as current.
    dataSet();
    db.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 3}});
    boxes.answer(vb::OK);
    EXPECT_FALSE(run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).contains(QStringLiteral("Feld „Berechnungsverfahren“: Das Berechnungsverfahren 3 ist "
                                                "unbekannt")))
        << text(0).toStdString();
    EXPECT_EQ(bar.values, (QList<double>{0}));
    for (const char* t : {"A2", "A3", "A4", "A5", "A6", "A7", "A8", "A11"})
        EXPECT_EQ(rows(QLatin1String(t)), 0) << t;
    EXPECT_TRUE(std::isnan(value("A1", "WL")));
}

TEST_F(GivenLoads, ADataSetWithoutGeneralDataIsGivenLoadsWithoutAWall)
{
    // Every E2 value reads as 0: method 0, wall length 0.
    dataSet();
    boxes.answer(vb::OK);
    EXPECT_FALSE(run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).contains(QStringLiteral("Feld „Wandlänge [m]“: Die Wandlänge ist 0 m"))) << text(0).toStdString();
}

TEST_F(GivenLoads, EarlierResultsOfTheDataSetAreDeletedFirst)
{
    // Rows of an earlier, larger calculation (and of another data set).
    dataSet();
    dataSet(2);
    for (int id : {1, 2}) {
        db.insert(QStringLiteral("A2"), {{"ID", id}, {"K", 1}, {"I1", 999}, {"OUEG", 0}, {"EHS", 1.0}});
        db.insert(QStringLiteral("A6"), {{"ID", id}, {"I1", 7}, {"P", 1.0}});
        db.insert(QStringLiteral("A9_1"), {{"ID", id}, {"I0", 3}, {"K", 1}, {"I1", 5}, {"E0", 1.0}});
        db.insert(QStringLiteral("A10"), {{"ID", id}, {"I0", 3}, {"I3", 4}, {"K", 1}, {"I1", 5}, {"E", 1.0}});
        db.insert(QStringLiteral("A11"), {{"ID", id}, {"I0", 3}, {"ANIT", 9}});
    }
    triangularWall({.L = 9.3});
    ASSERT_TRUE(run());
    EXPECT_EQ(rows("A2", "I1=999"), 0);
    EXPECT_EQ(rows("A6"), 0);  // a free wall writes no support row
    EXPECT_EQ(rows("A9_1"), 0);
    EXPECT_EQ(rows("A10"), 0);
    EXPECT_EQ(rows("A11"), 1);
    EXPECT_GE(value("A11", "ANIT"), 2);
    for (const char* t : {"A2", "A6", "A9_1", "A10", "A11"})
        EXPECT_EQ(db.count(QLatin1String(t), QStringLiteral("ID=2")), 1) << t;
}

TEST_F(GivenLoads, AnEarlierRowThatCannotBeDeletedIsWrittenOverNotDoubled)
{
    // The first calculation's head row of A7 refuses to go: the second
    // calculation must find it and write over it, so that every key has
    // exactly one row (head shear 5, then 7).
    dataSet();
    triangularWall({.L = 9.3});
    endLoads(5, 0);
    ASSERT_TRUE(run());
    ASSERT_EQ(at("A7", "Q", 0), 5.0);
    db.connection()->execute(
        "CREATE TRIGGER KEEP BEFORE DELETE ON A7 WHEN OLD.I1 = 0 BEGIN SELECT RAISE(ABORT, 'kept'); END");
    db.connection()->execute("UPDATE E11 SET Q0 = 7");
    boxes.answer(vb::OK);  // the failed deletion's box
    boxes.answer(vb::OK);  // the closing message
    // Rows of the earlier run might have stayed: the results are not shown
    // as current.
    ASSERT_FALSE(run());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(title(0), QStringLiteral("Datenfehler"));
    EXPECT_EQ(title(1), QStringLiteral("TRAVENNA"));
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Berechnung ist nicht fehlerfrei durchgelaufen")));
    EXPECT_EQ(rows("A7", "I1=0"), 1);
    EXPECT_EQ(at("A7", "Q", 0), 7.0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM (SELECT DISTINCT I0, I1 FROM A7)").toInt32(), rows("A7"));
}

TEST_F(GivenLoads, ARunTimeFailureAsksCancelEndsFalseOKGoesOn)
{
    // Uniform 1e35 kN/m2 on the right, EI not given: the bending line (EI
    // times the deflection, about 1e36) is a single, its value in mm is not.
    // The result writer fails with error 6 at the first deflection row.
    dataSet();
    for (int answer : {int(vb::Cancel), int(vb::OK)}) {
        SCOPED_TRACE(answer);
        clearRows();
        general({.L = 6, .E = 0, .STPA = 1, .IT = 6});
        uniformPressures(6, 1e35);
        support(1.0);
        boxes.answer(answer);
        if (answer == vb::OK)
            boxes.answer(vb::OK);  // the closing message
        const bool result = run();
        ASSERT_EQ(boxes.boxes().size(), answer == vb::OK ? 2 : 1);
        EXPECT_EQ(title(0), QStringLiteral("Auswerten/Neuberechnen"));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler:6\nOverflow"));
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
        // What was written before the failure stays.
        EXPECT_EQ(rows("A7"), 9);
        EXPECT_EQ(rows("A8"), 1);  // its fictitious values, not the deflection
        EXPECT_TRUE(std::isnan(at("A8", "F", 0)));
        if (answer == vb::Cancel) {
            EXPECT_FALSE(result);
            EXPECT_EQ(bar.values.last(), 75.0);
        } else {
            // OK skips the rest of the writer and goes on after it to the
            // end, which says that the results are incomplete: they are not
            // shown as current.
            EXPECT_FALSE(result);
            EXPECT_EQ(bar.values.mid(bar.values.size() - 3), (QList<double>{75, 80, 100}));
            EXPECT_EQ(rows("A11"), 0);
            EXPECT_EQ(title(1), QStringLiteral("TRAVENNA"));
            EXPECT_EQ(text(1), QStringLiteral("Die Berechnung ist nicht fehlerfrei durchgelaufen (siehe die vorigen "
                                              "Meldungen). Ihre Ergebnisse sind unvollständig und werden nicht "
                                              "angezeigt.\n\nBitte prüfen Sie die Eingabe und berechnen Sie neu."));
            EXPECT_EQ(boxes.boxes()[1].style, vb::OKOnly | vb::Exclamation);
        }
        EXPECT_FALSE(db.connection()->inTransaction());
    }
}
