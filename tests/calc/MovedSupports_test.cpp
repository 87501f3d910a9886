// The rows of a support of the displacement-dependent method: one row per
// support and time step, and a support keeps the depth of its first row.
//
// The calculation reads the first row of a support in a time step (the
// lowest Lfd. Nr.): a second row of the same support number in that step
// acted nowhere, without a word (a second anchor given the number of the
// first, a removal beside a prestress). Such a row is refused before
// anything is calculated, naming both rows and what to do: one row per
// support and step, another St. Nr. for another support, which then
// calculates and balances.
//
// A support keeps the depth of its first row. A later row of the same
// support at another depth moved the support with the force it had and
// left that force where it stood, unreleased: an anchor of 60 kN/m at
// 1.25 m given a row at 2.25 m in step 3 left the stored totals of steps 3
// and 4 out of moment balance by its 47.09 kN/m, and after its removal the
// wall still carried a couple at the two depths. Such a row is refused
// before anything is calculated, naming both rows and the way a support is
// moved: removed in that step and a new support set at the new depth, which
// calculates and balances in every step.
#include "InputRefusal.h"
#include "ProgramSettings.h"
#include "ScriptedDialogs.h"
#include "StoredBalance.h"
#include "WallDataSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MovedSupports : public ScriptedTest {
protected:
    // The wall of the engineer: 10 m in 20 sections, sand on both sides,
    // dug on the right to 2, 3, 4 and 4.5 m in steps 1 to 4; an anchor ("P
    // und K") prestressed with 60 kN/m at 1.25 m in step 1. The rows of
    // steps 3 and 4 are the case's.
    void wall(WallDataSet& w)
    {
        w.general({.L = 10, .IT = 20, .IZ = 4, .E = 60, .EPS = 1e-5, .NMAX = 200});
        w.soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
        w.layer(1, 2, 0, 0, 2.0);
        w.layer(2, 2, 0, 0, 3.0);
        w.layer(3, 2, 0, 0, 4.0);
        w.layer(4, 2, 0, 0, 4.5);
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.25, .P = 60, .KK = -15000, .KKZ = -15000});
    }

    // The wall with these rows added, refused: the one box of its run
    // (answered OK), after which nothing is calculated.
    QString refusal(const std::vector<WallDataSet::Support>& rows)
    {
        WallDataSet w;
        wall(w);
        for (const WallDataSet::Support& s : rows)
            w.support(s);
        boxes.answer(vb::OK);
        EXPECT_FALSE(w.run());
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(w.rows("A3"), 0);
        EXPECT_EQ(w.rows("A6"), 0);
        const QString said = boxes.boxes().isEmpty() ? QString() : text(0);
        boxes.clear();
        return said;
    }

    // The stored totals of every step balance in force and moment, by hand
    // statics of the rows.
    static void expectBalanced(WallDataSet& w)
    {
        for (int t = 1; t <= 4; ++t) {
            const Balance b = storedBalance(w, 10, 20, t);
            EXPECT_LT(std::fabs(b.force), 1e-4 * b.scale) << t;
            EXPECT_LT(std::fabs(b.moment), 1e-4 * b.scale * 10) << t;
        }
    }
};

// The row of step 3 gives the anchor another depth (with a further 20 kN/m),
// or the row of step 4 removes it at another depth: refused before anything
// is calculated, naming the row that set it and the one that moves it.
TEST_F(MovedSupports, ALaterRowAtAnotherDepthIsRefusedNamingBothRows)
{
    const QString move = QStringLiteral(
        "Reiter „Stützelemente“, Spalte „z [m]“, Zeitschritt 3, Stütze 0: Die Stütze 0 steht seit dem Zeitschritt 1 "
        "(Lfd. Nr. 0) in z = 1.25 m; diese Zeile gibt ihr z = 2.25 m. Eine Stütze behält die Tiefe ihrer ersten "
        "Zeile: Die Berechnung nähme die neue Tiefe, und die Kraft, die die Stütze in z = 1.25 m trug, bliebe ohne "
        "Stütze in der Wand. Um eine Stütze zu versetzen, bauen Sie sie im Zeitschritt 3 aus (eine Zeile „nicht "
        "vorh.“ in z = 1.25 m) und setzen Sie dort eine neue Stütze mit einer anderen St. Nr. in z = 2.25 m.");
    const QString removal = QStringLiteral(
        "Reiter „Stützelemente“, Spalte „z [m]“, Zeitschritt 4, Stütze 0: Die Stütze 0 steht seit dem Zeitschritt 1 "
        "(Lfd. Nr. 0) in z = 1.25 m; diese Zeile baut sie in z = 2.25 m aus. Eine Stütze wird dort ausgebaut, wo sie "
        "steht: Ihre Kraft wirkt nach dem Ausbau dort, wo die Zeile sie ausbaut. Geben Sie z = 1.25 m an.");
    const struct Case {
        const char* name;
        std::vector<WallDataSet::Support> rows;
        QString finding;
    } cases[] = {
        {"moved in step 3",
         {{.I0 = 3, .I1 = 0, .K = 0, .UPK = 2, .Z = 2.25, .P = 20, .KK = -15000, .KKZ = -15000},
          {.I0 = 4, .I1 = 0, .K = 0, .UPK = 0, .Z = 2.25}},
         move},
        {"removed at another depth",
         {{.I0 = 3, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.25, .P = 20, .KK = -15000, .KKZ = -15000},
          {.I0 = 4, .I1 = 0, .K = 0, .UPK = 0, .Z = 2.25}},
         removal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.rows), inputRefusal(c.finding));
    }

    // In English.
    ProgramSettings::current().SPRACHE = 1;
    const QString english = refusal({cases[0].rows[0]});
    EXPECT_TRUE(english.contains(QStringLiteral(
        "tab \"strut/anchor\", column \"z [m]\", time step 3, support 0: support 0 stands at z = 1.25 m from time "
        "step 1 (Lfd. Nr. 0) on; this row gives it z = 2.25 m. A support keeps the depth of its first row: the "
        "calculation would take the new depth, and the force the support carried at z = 1.25 m would stay in the "
        "wall with no support. To move a support, remove it in time step 3 (a row \"nicht vorh.\" at z = 1.25 m) "
        "and set a new support there with another St. Nr. at z = 2.25 m.")))
        << qPrintable(english);
}

// A second row of the anchor's number in one step: a second anchor at
// 2.25 m in its step 1, or a removal beside a further prestress in step 3,
// at its depth. Refused, naming both rows (step, Lfd. Nr., St. Nr., depth),
// on the St. Nr. of the second, in the desk's language; nothing is
// calculated.
TEST_F(MovedSupports, ASecondRowOfASupportInOneStepIsRefusedNamingBothRows)
{
    const struct Case {
        const char* name;
        std::vector<WallDataSet::Support> rows;
        QString finding;
    } cases[] = {
        {"a second anchor in step 1",
         {{.I0 = 1, .I1 = 1, .K = 0, .UPK = 2, .Z = 2.25, .P = 40, .KK = -15000, .KKZ = -15000}},
         QStringLiteral("Reiter „Stützelemente“, Spalte „St. Nr.“, Zeitschritt 1, Stütze 0: Die Stütze 0 steht im "
                        "Zeitschritt 1 schon in der Zeile mit der Lfd. Nr. 0 (z = 1.25 m); diese Zeile (Lfd. Nr. 1, z "
                        "= 2.25 m) gibt dieselbe St. Nr. im selben Zeitschritt noch einmal an. Die Berechnung liest je "
                        "Stütze und Zeitschritt nur die erste Zeile: Was diese Zeile angibt, wirkte nirgends. Geben Sie "
                        "je Stütze und Zeitschritt eine Zeile an; eine weitere Stütze erhält eine andere St. Nr.")},
        {"a removal beside a prestress in step 3",
         {{.I0 = 3, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.25, .P = 20, .KK = -15000, .KKZ = -15000},
          {.I0 = 3, .I1 = 1, .K = 0, .UPK = 0, .Z = 1.25}},
         QStringLiteral("Reiter „Stützelemente“, Spalte „St. Nr.“, Zeitschritt 3, Stütze 0: Die Stütze 0 steht im "
                        "Zeitschritt 3 schon in der Zeile mit der Lfd. Nr. 0 (z = 1.25 m); diese Zeile (Lfd. Nr. 1, z "
                        "= 1.25 m) gibt dieselbe St. Nr. im selben Zeitschritt noch einmal an. Die Berechnung liest je "
                        "Stütze und Zeitschritt nur die erste Zeile: Was diese Zeile angibt, wirkte nirgends. Geben Sie "
                        "je Stütze und Zeitschritt eine Zeile an; eine weitere Stütze erhält eine andere St. Nr.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.rows), inputRefusal(c.finding));
    }

    // In English.
    ProgramSettings::current().SPRACHE = 1;
    const QString english = refusal({cases[0].rows[0]});
    EXPECT_TRUE(english.contains(QStringLiteral(
        "tab \"strut/anchor\", column \"St. Nr.\", time step 1, support 0: support 0 is given in time step 1 already "
        "in the row with Lfd. Nr. 0 (z = 1.25 m); this row (Lfd. Nr. 1, z = 2.25 m) gives the same St. Nr. again in "
        "the same time step. The calculation reads only the first row of a support in a time step: what this row "
        "gives would act nowhere. Give one row per support and time step; another support takes another St. Nr.")))
        << qPrintable(english);
}

// The second anchor of step 1 under a number of its own, as the message
// says: it calculates, both anchors carry a force, and the stored totals
// balance in force and moment in every step, by hand statics of the rows
// (StoredBalance.h).
TEST_F(MovedSupports, ASecondSupportUnderItsOwnNumberCalculatesAndBalances)
{
    WallDataSet w;
    wall(w);
    w.support({.I0 = 1, .I1 = 1, .K = 1, .UPK = 2, .Z = 2.25, .P = 40, .KK = -15000, .KKZ = -15000});
    ASSERT_TRUE(w.run());
    ASSERT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
    expectBalanced(w);
    // Both anchors hold the wall back in step 1: the second acts.
    EXPECT_GT(w.value("A6", "SP", "I0=1 AND K=0"), 1);
    EXPECT_GT(w.value("A6", "SP", "I0=1 AND K=1"), 1);
}

// The anchor moved as the message says: removed in step 3 at 1.25 m, a new
// anchor (support 1) set at 2.25 m with 20 kN/m in that step and removed in
// step 4. It calculates, and its stored totals (earth and water of every
// section, the supports' totals at their depths, the loads at the ends)
// balance in force and moment in every step, by hand statics of the rows
// (StoredBalance.h). After both removals no support carries anything. And
// support 0 set again after its removal, at a new depth, is a new support:
// accepted too.
TEST_F(MovedSupports, RemovedAndSetAnewAtTheNewDepthCalculatesAndBalances)
{
    for (bool sameNumber : {false, true}) {
        SCOPED_TRACE(sameNumber ? "support 0 set again in step 4" : "support 1 set in step 3");
        WallDataSet w;
        wall(w);
        w.support({.I0 = 3, .I1 = 0, .K = 0, .UPK = 0, .Z = 1.25});
        if (sameNumber) {
            w.support({.I0 = 4, .I1 = 0, .K = 0, .UPK = 2, .Z = 2.25, .P = 20, .KK = -15000, .KKZ = -15000});
        } else {
            w.support({.I0 = 3, .I1 = 1, .K = 1, .UPK = 2, .Z = 2.25, .P = 20, .KK = -15000, .KKZ = -15000});
            w.support({.I0 = 4, .I1 = 0, .K = 1, .UPK = 0, .Z = 2.25});
        }
        ASSERT_TRUE(w.run());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        expectBalanced(w);
        // Each removed support ends at nothing in the step of its removal.
        EXPECT_NEAR(w.value("A6", "SP", "I0=3 AND K=0"), 0, 1e-4);
        if (!sameNumber) {
            EXPECT_NEAR(w.value("A6", "SP", "I0=4 AND K=1"), 0, 1e-4);
        }
        boxes.clear();
    }
}

}  // namespace
