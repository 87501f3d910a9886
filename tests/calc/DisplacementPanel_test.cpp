// The displacement-dependent method on a panel of walls of the kinds it
// exists for (tests/calc/reference/wall_panel.json): cantilevers in sand and
// clay, walls on one strut and on two anchor levels, a strut removed after
// the base slab, walls held at one level (one at a section's mid-point),
// struts set after the wall had moved, a prestressed anchor that cannot
// push and goes slack, water on one or both sides, surcharges, layered
// soil, a side without soil above the excavation, a ground at rest whose
// two sides differ (a surcharge, water or soil on one side only, a pit dug
// before the wall), 20 to 400 sections, one to seven construction steps.
// Every step settles within a few passes and balances the totals it
// stores, and the results agree with the independent solution of the same
// discrete equations that tests/calc/reference/wall_panel.py prints (the table in
// WallPanelReference.h): moments within 0.5 % of the step's largest moment,
// deflections within 1 % of its largest deflection, support forces within
// 0.5 %.

#include "CaseName.h"
#include "PanelWall.h"
#include "ProgramSettings.h"
#include "ScriptedDialogs.h"
#include "StoredBalance.h"
#include "WallDataSet.h"
#include "WallPanelReference.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

namespace {

class DisplacementPanel : public PanelWallTest {};

// Every step of panel wall n, as calculated in w, against the independent
// solution: moments within 0.5 % of the step's largest moment, deflections
// within 1 % of its largest deflection, support forces (unless left out)
// within 0.5 %.
void expectTheIndependentSolution(WallDataSet& w, int n, bool supports = true)
{
    const WallPanel::Wall& wall = panel().walls()[size_t(n)];
    int compared = 0;
    for (const PanelReference& ref : panelReference()) {
        if (ref.wall != n)
            continue;
        const PanelDeviation d = panelDeviation(w.db.connection(), ref, wall.IT);
        EXPECT_LT(d.moment, 0.005) << "step " << ref.step;
        EXPECT_LT(d.deflection, 0.01) << "step " << ref.step;
        if (supports) {
            EXPECT_LT(d.support, 0.005) << "step " << ref.step;
        }
        ++compared;
    }
    EXPECT_EQ(compared, wall.IZ);
}

// The totals step t of panel wall `wall` stores, out of balance.
Balance storedBalance(WallDataSet& w, const WallPanel::Wall& wall, int t)
{
    return storedBalance(w, wall.data.value("E2").toObject().value("L").toDouble(), wall.IT, t);
}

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

    expectTheIndependentSolution(w, GetParam());

    // Every step balances the totals it stores, the ground at rest of step 0
    // included: where its two sides differ (a surcharge, water or soil on
    // one side only, another ground surface), step 1 takes what they leave.
    const double H = wall.data.value("E2").toObject().value("L").toDouble();
    for (int t = 1; t <= wall.IZ; ++t) {
        const Balance b = storedBalance(w, wall, t);
        EXPECT_LE(std::fabs(b.force), EPS * b.scale) << t;
        EXPECT_LE(std::fabs(b.moment), EPS * b.scale * H) << t;
    }

    // A support without stiffness for movements to the left (KK 0: a strut
    // that cannot be pulled, an anchor that cannot push) takes no force to
    // the right: whatever the wall did before it was set, and whatever its
    // prestress, its total force stays a push to the left (positive) or
    // nothing; one without KKZ the other way round.
    for (const QJsonValue& row : wall.data.value("E3").toArray()) {
        const QJsonArray e3 = row.toArray();  // I0, I1, K, UPK, Z, U, P, KK, KKZ
        const int kind = e3[3].toInt();
        const bool noLeft = e3[7].toDouble() == 0, noRight = e3[8].toDouble() == 0;
        if ((kind != 2 && kind != 3) || noLeft == noRight)
            continue;
        for (int t = std::max(1, e3[0].toInt()); t <= wall.IZ; ++t) {
            const double SP = w.value("A6", "SP", QStringLiteral("I0=%1 AND K=%2").arg(t).arg(e3[2].toInt()));
            EXPECT_GE(noLeft ? SP : -SP, 0.0) << "support " << e3[2].toInt() << ", step " << t;
        }
    }
}

// The walls held at 1.5 m ("nur u" from step 2 on), the mid-point of their
// section 7 (40 sections of 0.2 m): panel wall 9 (backfilled) and 18 (a
// head load, the held section's soil pushed in step 1), and their mirror
// images (the sides exchanged, the head load turned). The support's rows
// hold the force that holds the wall there, step by step (A6.P) and in
// total (A6.SP, the independent solution's to 1e-4, mirrored with its sign
// turned). The held section stands exactly where the support holds it: its
// soil keeps its force (A9_1.PEM 0 on both sides) instead of moving by the
// round-off of the single-precision mid-point (1.2e-7 m off the support)
// into the steep ramp of a reversal, and its bedding force stays the soil's
// (0, as it moved into neither side).
TEST(DisplacementPanelHeld, TheSupportShowsItsForceAndTheSectionKeepsItsSoil)
{
    ScriptedMessageService boxes;
    for (const auto& [n, name] : {std::pair{9, "backfill held at one level"},
                                  std::pair{18, "held at the mid-point of a section"}}) {
        const WallPanel::Wall& wall = panel().walls()[size_t(n)];
        ASSERT_EQ(wall.name, QString::fromLatin1(name));
        for (const bool mirror : {false, true}) {
            SCOPED_TRACE(std::string(name) + (mirror ? ", mirrored" : ""));
            WallDataSet w;
            panel().writeInput(w.db.connection(), wall);
            if (mirror) {
                w.db.connection()->execute(QStringLiteral("UPDATE E4 SET K = 3 - K"));
                w.db.connection()->execute(QStringLiteral("UPDATE E11 SET Q0 = -Q0"));
            }
            ASSERT_TRUE(w.run());
            double before = 0;
            int compared = 0;
            for (const PanelReference& ref : panelReference()) {
                if (ref.wall != n || ref.SP.empty())
                    continue;
                const QString step = QStringLiteral("I0=%1 AND ").arg(ref.step);
                const double SP = (mirror ? -1 : 1) * ref.SP.front().second;
                EXPECT_GT(std::fabs(SP), 10.0) << ref.step;
                EXPECT_NEAR(w.value("A6", "P", step + "K=0"), SP - before, 1e-4 * std::fabs(SP)) << ref.step;
                EXPECT_NEAR(w.value("A6", "SP", step + "K=0"), SP, 1e-4 * std::fabs(SP)) << ref.step;
                before = SP;
                ASSERT_EQ(w.value("A6", "I2", step + "K=0"), 7.0);
                EXPECT_EQ(w.value("A8", "DEF", step + "I1=7"), 0.0) << ref.step;
                EXPECT_EQ(w.value("A9_1", "PEM", step + "I1=7 AND K=1"), 0.0) << ref.step;
                EXPECT_EQ(w.value("A9_1", "PEM", step + "I1=7 AND K=2"), 0.0) << ref.step;
                EXPECT_EQ(w.value("A9_2", "IKM", step + "I1=7"), 0.0) << ref.step;
                EXPECT_NEAR(w.value("A8", "S", step + "I1=7"), 0.0, 1e-3) << ref.step;
                ++compared;
            }
            EXPECT_EQ(compared, 2);
        }
    }
}

// A surcharge row without its running sum SP (the input form writes it on
// saving; another tool may not): the calculation forms it from the side's
// rows, as the form does. Panel wall 7 ("strut and a later surcharge in
// clay", 20 kN/m2 on the left in step 4) with its SP left empty agrees with
// the independent solution; and the surcharge given in two parts, 8 kN/m2
// in step 2 and 12 in step 4, without sums gives exactly what the same
// parts with the form's sums (8, then 8 + 12 = 20) give.
TEST(DisplacementPanelSurcharge, ARowWithoutItsRunningSumIsSummedAsTheFormSumsIt)
{
    ScriptedMessageService boxes;
    const int n = 7;
    const WallPanel::Wall& wall = panel().walls()[n];
    ASSERT_EQ(wall.name, QStringLiteral("strut and a later surcharge in clay"));
    {
        WallDataSet w;
        panel().writeInput(w.db.connection(), wall);
        w.db.connection()->execute(QStringLiteral("UPDATE E9 SET SP = NULL"));
        ASSERT_TRUE(w.run());
        expectTheIndependentSolution(w, n);
    }
    auto inParts = [&](bool sums) {
        WallDataSet w;
        panel().writeInput(w.db.connection(), wall);
        w.db.connection()->execute(QStringLiteral("DELETE FROM E9"));
        for (const auto& [step, p, sum] : {std::tuple{2, 8.0, 8.0}, std::tuple{4, 12.0, 20.0}}) {
            if (sums)
                w.surcharge(step, 1, p, sum);
            else
                w.db.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", step}, {"K", 1}, {"P", p}});
        }
        EXPECT_TRUE(w.run());
        std::vector<double> r;
        for (int t = 1; t <= wall.IZ; ++t) {
            for (int b = 0; b <= wall.IT; ++b)
                r.push_back(w.value("A7", "M", QStringLiteral("I0=%1 AND I1=%2").arg(t).arg(b)));
            if (t >= 2)  // the strut from step 2 on
                r.push_back(w.value("A6", "SP", QStringLiteral("I0=%1 AND K=0").arg(t)));
        }
        return r;
    };
    const std::vector<double> summed = inParts(false);
    EXPECT_EQ(summed, inParts(true));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
}

// Panel wall 19 ("strut, ground behind dug away") at the accuracy the form
// falls back to, EPS 0.01. With NMAX 10 the passes of step 4, where the
// ground behind the wall is dug away down to the strut and the soil behind
// turns from active to passive, run out far from equilibrium: the forces
// it stores leave more than a kN/m out of balance. Steps 5 and 6 settle.
// They start from what step 4 stored and carry what it left unbalanced,
// so that their stored totals balance the loads in force and in moment to
// EPS of the forces on the wall; one message lists step 4 and names steps
// 5 and 6 as built on it. With enough passes (NMAX 200) every step settles
// and balances, no message, and the moments and deflections are those of
// the independent solution (its support forces at the panel's own EPS in
// the panel test: at EPS 0.01 the strut set in step 2, where nothing else
// changes, takes the hundredth of a kN/m that step 1 left within it).
TEST(DisplacementPanelShortStep, TheStepsAfterAStepShortOfEpsBalanceTheLoadsAndAreNamed)
{
    ScriptedMessageService boxes;
    const int n = 19;
    const WallPanel::Wall& wall = panel().walls()[size_t(n)];
    ASSERT_EQ(wall.name, QStringLiteral("strut, ground behind dug away"));
    const double EPS = 0.01, H = 7;
    for (const int nmax : {10, 200}) {
        SCOPED_TRACE(nmax);
        WallDataSet w;
        panel().writeInput(w.db.connection(), wall);
        w.db.connection()->execute(QStringLiteral("UPDATE E2 SET EPS = ?, NMAX = ?"), {Variant(EPS), Variant(nmax)});
        boxes.clear();
        if (nmax == 10)
            boxes.answer(vb::OK);
        ASSERT_TRUE(w.run());
        const bool shortStep4 = nmax == 10;
        for (int t = 1; t <= wall.IZ; ++t) {
            SCOPED_TRACE(t);
            const QString step = QStringLiteral("I0=%1").arg(t);
            const Balance b = storedBalance(w, wall, t);
            if (shortStep4 && t == 4) {
                EXPECT_EQ(w.value("A11", "ANIT", step), nmax);
                EXPECT_GT(std::fabs(b.force), 1.0);
                continue;
            }
            EXPECT_LE(std::max(w.value("A11", "RAAE", step), w.value("A11", "RAPE", step)), EPS);
            EXPECT_LT(w.value("A11", "ANIT", step), nmax);
            EXPECT_LE(std::fabs(b.force), EPS * b.scale);
            EXPECT_LE(std::fabs(b.moment), EPS * b.scale * H);
        }
        if (!shortStep4) {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
            expectTheIndependentSolution(w, n, false);
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString text = boxes.boxes()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("innerhalb von NMAX = 10 Iterationsschritten erreicht:\n\n"
                                                 "Zeitschritt 4: erreichte Genauigkeit ")))
            << qPrintable(text);
        EXPECT_EQ(text.count(QStringLiteral("Zeitschritt ")), 1) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("sind trotzdem gespeichert. Die Zeitschritte 5 und 6 bauen auf "
                                                 "diesen Ergebnissen auf. Erhöhen Sie ")))
            << qPrintable(text);
    }
}

// The same wall at NMAX 10, calculated up to another last step (the steps
// after 6 repeat it): the message names the steps after step 4, in the
// program's language, none when step 4 is the last.
TEST(DisplacementPanelShortStep, TheStepsBuiltOnTheShortStepAreNamedInTheProgramLanguage)
{
    ScriptedMessageService boxes;
    const struct {
        int IZ, language;
        QString stored, named;
    } cases[] = {
        {4, 3, QStringLiteral("Die Ergebnisse dieser Zeitschritte sind trotzdem gespeichert. Erhöhen"), QString()},
        {5, 3, QStringLiteral("Die Ergebnisse dieser Zeitschritte sind trotzdem gespeichert. Der Zeitschritt 5 "),
         QStringLiteral("Der Zeitschritt 5 baut auf diesen Ergebnissen auf. Erhöhen Sie ")},
        {6, 1, QStringLiteral("The results of these time steps are stored nonetheless. Time steps 5 and 6 "),
         QStringLiteral("Time steps 5 and 6 build on these results. Raise the ")},
        {8, 1, QStringLiteral("The results of these time steps are stored nonetheless. Time steps 5 to 8 "),
         QStringLiteral("Time steps 5 to 8 build on these results. Raise the ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.IZ);
        WallDataSet w;
        ProgramSettings::current().SPRACHE = int16_t(c.language);
        panel().writeInput(w.db.connection(), panel().walls()[19]);
        w.db.connection()->execute(QStringLiteral("UPDATE E2 SET EPS = 0.01, NMAX = 10, IZ = ?"), {Variant(c.IZ)});
        boxes.clear();
        boxes.answer(vb::OK);
        ASSERT_TRUE(w.run());
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString text = boxes.boxes()[0].text;
        EXPECT_TRUE(text.contains(c.stored)) << qPrintable(text);
        if (!c.named.isEmpty()) {
            EXPECT_TRUE(text.contains(c.named)) << qPrintable(text);
        }
    }
}

// The same wall with the strut of other kinds, on a section border (1.0
// m), inside a section (1.05 m) and at a section's mid-point (1.1 m): each
// kind holds what its law gives at its own level (a spring, one of one
// sign, one with a given load) or whatever its level needs (held), and each
// carries the rest of step 4 where it stands. Steps 5 and 6 settle and
// balance the loads as above.
struct StrutOfAKind {
    std::string what;
    QString columns;  // E3 columns of the strut
    double Z;
};
void PrintTo(const StrutOfAKind& c, std::ostream* os) { *os << c.what; }
class DisplacementPanelShortStepStruts : public ScriptedTest, public ::testing::WithParamInterface<StrutOfAKind> {};

TEST_P(DisplacementPanelShortStepStruts, TheStepsAfterTheShortStepBalanceTheLoads)
{
    const StrutOfAKind& c = GetParam();
    const int n = 19;
    const WallPanel::Wall& wall = panel().walls()[size_t(n)];
    const double EPS = 0.01, H = 7;
    WallDataSet w;
    panel().writeInput(w.db.connection(), wall);
    w.db.connection()->execute(QStringLiteral("UPDATE E2 SET EPS = 0.01, NMAX = 10"));
    w.db.connection()->execute(QStringLiteral("UPDATE E3 SET %1, Z = ?").arg(c.columns), {Variant(c.Z)});
    boxes.answer(vb::OK);
    ASSERT_TRUE(w.run());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).contains(QStringLiteral("Die Zeitschritte 5 und 6 bauen auf diesen Ergebnissen auf.")));
    EXPECT_EQ(w.value("A11", "ANIT", QStringLiteral("I0=4")), 10);
    EXPECT_GT(std::fabs(storedBalance(w, wall, 4).force), 1.0);
    for (int t = 5; t <= 6; ++t) {
        SCOPED_TRACE(t);
        const QString step = QStringLiteral("I0=%1").arg(t);
        EXPECT_LE(std::max(w.value("A11", "RAAE", step), w.value("A11", "RAPE", step)), EPS);
        const Balance b = storedBalance(w, wall, t);
        EXPECT_LE(std::fabs(b.force), EPS * b.scale);
        EXPECT_LE(std::fabs(b.moment), EPS * b.scale * H);
    }
}

// A strut of each kind at each of the three places, 1.0 to 1.1 m on a wall
// of sections of 0.2 m.
std::vector<StrutOfAKind> strutsOfEveryKind()
{
    const std::pair<const char*, const char*> kinds[] = {
        {"strut that takes no tension", "UPK = 3, KK = 0, KKZ = -30000"},
        {"spring both ways", "UPK = 3, KK = -30000, KKZ = -30000"},
        {"spring with a given load", "UPK = 2, P = 10, KK = -30000, KKZ = -30000"},
        {"held", "UPK = 4"},
        {"held with a stiffness", "UPK = 1, KK = -30000, KKZ = -30000"},
    };
    const std::pair<const char*, double> places[] = {{"on a border", 1.0}, {"inside", 1.05}, {"at a middle", 1.1}};
    std::vector<StrutOfAKind> cases;
    for (const auto& [kind, columns] : kinds)
        for (const auto& [place, Z] : places)
            cases.push_back({std::string(kind) + " " + place, QString::fromLatin1(columns), Z});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisplacementPanelShortStepStruts, ::testing::ValuesIn(strutsOfEveryKind()), CaseName());

// Panel wall 23 ("water behind the wall only", 40 sections of 0.2 m): its
// ground at rest has water on the left and none on the right, which the
// wall takes in step 1, where a strut is set. With the strut of each kind,
// on a section border, inside a section and at a mid-point, every step
// settles and balances the totals it stores, the ground at rest included,
// without a message.
class DisplacementPanelGroundAtRestStruts : public ScriptedTest,
                                            public ::testing::WithParamInterface<StrutOfAKind> {};

TEST_P(DisplacementPanelGroundAtRestStruts, EveryStepBalancesTheGroundAtRest)
{
    const StrutOfAKind& c = GetParam();
    const int n = 23;
    const WallPanel::Wall& wall = panel().walls()[size_t(n)];
    ASSERT_EQ(wall.name, QStringLiteral("water behind the wall only"));
    const double EPS = 0.001;
    WallDataSet w;
    panel().writeInput(w.db.connection(), wall);
    w.db.connection()->execute(QStringLiteral("UPDATE E3 SET %1, Z = ?").arg(c.columns), {Variant(c.Z)});
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
    // The ground at rest leaves the left side's water, less its buoyancy,
    // unbalanced (well over 100 kN/m).
    EXPECT_GT(std::fabs(storedBalance(w, wall, 0).force), 100.0);
    for (int t = 1; t <= wall.IZ; ++t) {
        SCOPED_TRACE(t);
        const QString step = QStringLiteral("I0=%1").arg(t);
        EXPECT_LE(std::max(w.value("A11", "RAAE", step), w.value("A11", "RAPE", step)), EPS);
        const Balance b = storedBalance(w, wall, t);
        EXPECT_LE(std::fabs(b.force), EPS * b.scale);
        EXPECT_LE(std::fabs(b.moment), EPS * b.scale * 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisplacementPanelGroundAtRestStruts, ::testing::ValuesIn(strutsOfEveryKind()),
                         CaseName());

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
