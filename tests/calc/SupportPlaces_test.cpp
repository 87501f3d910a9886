// Where the calculation places a support that stands on a section border
// (or, on several supports under given loads, at a section's mid-point):
// in the section below the border (the field above the mid-point), by one
// rule, whichever side of the border single precision puts the depth.
// Before, the side of a hair decided: a strut at 2.80 m and an anchor at
// 2.60 m on 20 sections of an 8 m wall were refused as two supports in one
// section, and on finer sections the supports at 1 m and at the mid-point
// above it likewise; where both were accepted, the border's shear force
// was the one below the support or the one above it, by rounding.
// Expected sections, fields and forces: reference/support_places.py (exact
// fractions, hand statics).
#include "GivenLoadsDataSet.h"
#include "ProgramSettings.h"
#include "ScriptedDialogs.h"
#include "StoredBalance.h"
#include "SupportPlaces.h"
#include "WallDataSet.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <cmath>

namespace {

class SupportPlaces : public ScriptedTest {};

// The walls of the engineers who were refused: a strut ("nur K") on a
// border and an anchor ("P und K", prestressed with 40 kN/m) at the
// mid-point of the section above it, or inside it; the soil dug on the
// right to 2 m in step 1, when both are set, and to 3.5 m in step 2. Each
// support in its own section, the strut in the one below its border; the
// stored totals balance in every step (StoredBalance.h).
TEST_F(SupportPlaces, AStrutOnABorderAndAnAnchorAboveItCalculate)
{
    const struct Wall {
        const char* name;
        double L;
        int IT;
        double strut, anchor;
        int strutSection, anchorSection;
    } walls[] = {
        {"8 m, 20 sections", 8, 20, 2.80, 2.60, 7, 6},
        {"10 m, 100 sections", 10, 100, 1.00, 0.95, 10, 9},
        {"10 m, 200 sections, anchor at the mid-point", 10, 200, 1.00, 0.975, 20, 19},
        {"10 m, 200 sections, anchor inside", 10, 200, 1.00, 0.98, 20, 19},
    };
    for (const Wall& wall : walls) {
        SCOPED_TRACE(wall.name);
        WallDataSet w;
        w.general({.L = wall.L, .IT = wall.IT, .IZ = 2, .E = 60, .EPS = 1e-5, .NMAX = 200});
        w.soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
        w.layer(1, 2, 0, 0, 2.0);
        w.layer(2, 2, 0, 0, 3.5);
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 3, .Z = wall.strut, .KK = -20000, .KKZ = -20000});
        w.support({.I0 = 1, .I1 = 1, .K = 1, .UPK = 2, .Z = wall.anchor, .P = 40, .KK = -15000, .KKZ = -15000});
        boxes.answer(vb::OK);  // a refusal, answered: the next wall follows
        EXPECT_TRUE(w.run());
        if (!boxes.boxes().isEmpty()) {
            ADD_FAILURE() << qPrintable(boxes.boxes().value(0).text);
            boxes.clear();
            continue;
        }
        boxes.clear();
        for (int t = 1; t <= 2; ++t) {
            const QString step = QStringLiteral("I0=%1 AND ").arg(t);
            EXPECT_EQ(w.value("A6", "I2", step + "K=0"), wall.strutSection) << t;
            EXPECT_EQ(w.value("A6", "I2", step + "K=1"), wall.anchorSection) << t;
            const Balance b = storedBalance(w, wall.L, wall.IT, t);
            EXPECT_LT(std::fabs(b.force), 1e-4 * b.scale) << t;
            EXPECT_LT(std::fabs(b.moment), 1e-4 * b.scale * wall.L) << t;
        }
    }
}

// Two supports that hold the wall in place ("nur u", u = 0) on the borders
// at 2 m and 7 m of a 10 m wall that stands in no soil, the head loaded by
// a shear force of 10 kN/m: by statics the upper one takes 14 kN/m, the
// lower one -4 kN/m. On sections from 1 m to 1 cm each lies in the
// section below its border, and the border's row holds the shear force
// just above it: 10 kN/m above the upper one, 10 - 14 = -4 kN/m above the
// lower one, 0 below it.
TEST_F(SupportPlaces, DisplacementMethodPutsABorderSupportIntoTheSectionBelowFromCoarseToFineSections)
{
    for (int IT : {10, 20, 30, 40, 50, 100, 200, 400, 1000}) {
        SCOPED_TRACE(IT);
        WallDataSet w;
        w.general({.L = 10, .IT = IT, .IZ = 1, .E = 100});
        w.soil(0, WallDataSet::Soil{});
        w.layer(0, 1, 0, 0, 10.0);
        w.layer(0, 2, 0, 0, 10.0);
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 4, .Z = 2.0});
        w.support({.I0 = 1, .I1 = 1, .K = 1, .UPK = 4, .Z = 7.0});
        w.endLoads(0, 10, 0, 0, 0);
        ASSERT_TRUE(w.run());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        const int upper = IT / 5, lower = 7 * IT / 10;
        EXPECT_EQ(w.value("A6", "I2", "I0=1 AND K=0"), upper);
        EXPECT_EQ(w.value("A6", "I2", "I0=1 AND K=1"), lower);
        EXPECT_NEAR(w.value("A6", "SP", "I0=1 AND K=0"), 14, 1e-3);
        EXPECT_NEAR(w.value("A6", "SP", "I0=1 AND K=1"), -4, 1e-3);
        auto Q = [&](int b) { return w.value("A7", "Q", QStringLiteral("I0=1 AND I1=%1").arg(b)); };
        EXPECT_NEAR(Q(upper), 10, 1e-3);
        EXPECT_NEAR(Q(upper + 1), -4, 1e-3);
        EXPECT_NEAR(Q(lower), -4, 1e-3);
        EXPECT_NEAR(Q(lower + 1), 0, 1e-3);
    }
}

class GivenLoadsPlaces : public GivenLoadsTest {
protected:
    // A 10 m wall in IT equal sections without pressures, loaded by a
    // shear force of 10 kN/m at its head, held at the levels z.
    void heldWall(int IT, std::initializer_list<double> z)
    {
        clearRows();
        general({.L = 10, .STPA = 1, .IT = IT});
        for (int side : {1, 2}) {
            earth(side, 0, 0, 0);
            earth(side, 10, 0, 0);
        }
        endLoads(10, 0);
        for (double level : z)
            support(level);
    }
};

// The same two supports under given loads: the shear force of the border
// rows is the one just above each support, from 1 m to 1 cm sections.
TEST_F(GivenLoadsPlaces, SeveralSupportsOnBordersActInTheSectionBelowFromCoarseToFineSections)
{
    dataSet();
    for (int IT : {10, 20, 30, 40, 50, 100, 200, 400, 1000}) {
        SCOPED_TRACE(IT);
        heldWall(IT, {2.0, 7.0});
        ASSERT_TRUE(run());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        const int upper = IT / 5, lower = 7 * IT / 10;
        EXPECT_NEAR(at("A6", "P", 0), 14, 1e-3);
        EXPECT_NEAR(at("A6", "P", 1), -4, 1e-3);
        EXPECT_NEAR(at("A7", "Q", upper), 10, 1e-3);
        EXPECT_NEAR(at("A7", "Q", upper + 1), -4, 1e-3);
        EXPECT_NEAR(at("A7", "Q", lower), -4, 1e-3);
        EXPECT_NEAR(at("A7", "Q", lower + 1), 0, 1e-3);
        EXPECT_NEAR(at("A7", "M", IT), 0, 1e-3);
    }
}

// A support at a section's mid-point lies in the field above it, and one on
// the border below in the next field: 0.95 m and 1 m on sections of 0.1 m,
// 0.975 m and 1 m on sections of 5 cm, were refused as two supports in one
// field where the single-precision mid-point lay a hair above the support.
// By statics 200 and -190 kN/m (400 and -390), the border below the first
// support holding the shear force just above the second.
TEST_F(GivenLoadsPlaces, ASupportAtAMidPointAndOneOnTheBorderBelowCalculate)
{
    const struct Case {
        int IT;
        double z1, z2;
        double A, B;
    } cases[] = {{100, 0.95, 1.00, 200, -190}, {200, 0.975, 1.00, 400, -390}};
    dataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.IT);
        heldWall(c.IT, {c.z1, c.z2});
        ASSERT_TRUE(run());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        EXPECT_NEAR(at("A6", "P", 0), c.A, 1e-2);
        EXPECT_NEAR(at("A6", "P", 1), c.B, 1e-2);
        const int border = c.IT / 10;
        EXPECT_NEAR(at("A7", "Q", border - 1), 10, 1e-2);
        EXPECT_NEAR(at("A7", "Q", border), 10 - c.A, 1e-2);
        EXPECT_NEAR(at("A7", "Q", border + 1), 0, 1e-2);
    }
}

// A single support at a section's mid-point, where the section's load acts
// as well: its node comes before the section's, also where the
// single-precision mid-point lies a hair above the support, so that the
// rows at that depth list the support's force first and the shear force
// below both. Under a uniform pressure of 10 kN/m2 on the right of the
// 10 m wall (no degree of fixity: the length as entered) the support takes
// -500 / (10 - z) kN/m by moments about the foot, with no moment there
// (hand statics; the lumped section loads have the moment of the
// uniform one about the foot); each section load is 10 dz.
TEST_F(GivenLoadsPlaces, OneSupportAtAMidPointComesBeforeTheSectionsLoadFromCoarseToFineSections)
{
    dataSet();
    for (int IT : {10, 20, 40, 50, 100, 125, 200, 250, 400, 500, 1000}) {
        SCOPED_TRACE(IT);
        const int k = IT / 5;
        const double dz = 10.0 / IT, z = (k + 0.5) * dz;
        clearRows();
        general({.L = 10, .STPA = 1, .IT = IT});
        earth(2, 0, 10, 10);
        earth(2, 10, 10, 10);
        earth(1, 0, 0, 0);
        earth(1, 10, 0, 0);
        support(z);
        ASSERT_TRUE(run());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        EXPECT_NEAR(at("A5", "ZP", k + 1), z, 1e-5);
        EXPECT_NEAR(at("A5", "PRH", k + 1), -500 / (10 - z), 1e-3 * 500 / (10 - z));
        EXPECT_NEAR(at("A5", "ZP", k + 2), z, 1e-5);
        EXPECT_NEAR(at("A5", "PRH", k + 2), 10 * dz, 1e-4);
    }
}

// The refusal of a support in an end section or field lists the places
// that take no support, each once, on every wall size. Before, a wall of
// three sections listed "die Abschnitte 0, 1, 1 und 2" (method 2) and "die
// Felder 1, 1 und 2" (several supports under given loads).
struct EndPlaceCase {
    int IT;
    int language;         // SPRACHE: 3 German, 1 English
    double z;             // the support, in section 1 or field 1 of a 10 m wall
    const char* lies;     // the paragraph that says where it lies and what takes no support
};
// (Levels on sections of 1 cm carry four decimals: the height the
// calculation holds in single precision lies a hair below 1 cm.)

// The one box of the run: the refusal of its first line, with the
// paragraph of the case between the support's row and the remedy.
void expectEndPlaceRefusal(const ScriptedMessageService& boxes, const char* firstLine, const EndPlaceCase& c)
{
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString text = boxes.boxes()[0].text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(firstLine) + QStringLiteral("\n\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n\n") + QString::fromUtf8(c.lies) + QStringLiteral("\n\n")))
        << text.toStdString();
}

// Method 2 (a strut, "nur K"): section 1 of a 10 m wall from dz to 2 dz.
TEST_F(SupportPlaces, AnEndSectionRefusalListsEachSectionThatTakesNoSupportOnce)
{
    const auto language = qScopeGuard([] { ProgramSettings::current().SPRACHE = 3; });
    const EndPlaceCase cases[] = {
        {3, 3, 5.0,
         "Sie liegt im Abschnitt 1 von z = 3.33 bis 6.67 m (eine Stütze auf einer Abschnittsgrenze gehört zum "
         "Abschnitt darunter); die Abschnitte 0, 1 und 2 nehmen keine Stütze."},
        {3, 1, 5.0,
         "It lies in section 1 from z = 3.33 to 6.67 m (a support on a border between sections belongs to the "
         "section below it); sections 0, 1 and 2 take no support."},
        {4, 3, 3.75,
         "Sie liegt im Abschnitt 1 von z = 2.50 bis 5.00 m (eine Stütze auf einer Abschnittsgrenze gehört zum "
         "Abschnitt darunter); die Abschnitte 0, 1, 2 und 3 nehmen keine Stütze."},
        {5, 3, 3.0,
         "Sie liegt im Abschnitt 1 von z = 2.00 bis 4.00 m (eine Stütze auf einer Abschnittsgrenze gehört zum "
         "Abschnitt darunter); die Abschnitte 0, 1, 3 und 4 nehmen keine Stütze."},
        {20, 3, 0.75,
         "Sie liegt im Abschnitt 1 von z = 0.50 bis 1.00 m (eine Stütze auf einer Abschnittsgrenze gehört zum "
         "Abschnitt darunter); die Abschnitte 0, 1, 18 und 19 nehmen keine Stütze."},
        {1000, 3, 0.015,
         "Sie liegt im Abschnitt 1 von z = 0.0100 bis 0.0200 m (eine Stütze auf einer Abschnittsgrenze gehört zum "
         "Abschnitt darunter); die Abschnitte 0, 1, 998 und 999 nehmen keine Stütze."},
    };
    for (const EndPlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.IT << " sections, language " << c.language);
        ProgramSettings::current().SPRACHE = int16_t(c.language);
        WallDataSet w;
        w.general({.IT = c.IT, .IZ = 1});
        w.soilOnBothSides();
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 3, .Z = c.z, .KK = -1000, .KKZ = -1000});
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(w.run());
        expectEndPlaceRefusal(boxes, "Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!!", c);
    }
}

// Several supports under given loads: field 1 of a 10 m wall, between the
// mid-points of sections 0 and 1 (dz / 2 to 3 dz / 2; above the first
// mid-point counts to it as well); the second support is not reached.
TEST_F(GivenLoadsPlaces, AnEndFieldRefusalListsEachFieldThatTakesNoSupportOnce)
{
    const auto language = qScopeGuard([] { ProgramSettings::current().SPRACHE = 3; });
    const EndPlaceCase cases[] = {
        {3, 3, 3.0,
         "Sie liegt im Feld 1 zwischen den Mitten der Abschnitte 0 und 1, von z = 1.67 bis 5.00 m (eine Stütze an "
         "einer Abschnittsmitte gehört zum Feld darüber); die Felder 1 und 2 nehmen keine Stütze."},
        {3, 1, 3.0,
         "It lies in field 1 between the mid-points of sections 0 and 1, from z = 1.67 to 5.00 m (a support at a "
         "mid-point belongs to the field above it); fields 1 and 2 take no support."},
        {4, 3, 3.0,
         "Sie liegt im Feld 1 zwischen den Mitten der Abschnitte 0 und 1, von z = 1.25 bis 3.75 m (eine Stütze an "
         "einer Abschnittsmitte gehört zum Feld darüber); die Felder 1, 2 und 3 nehmen keine Stütze."},
        {5, 3, 2.0,
         "Sie liegt im Feld 1 zwischen den Mitten der Abschnitte 0 und 1, von z = 1.00 bis 3.00 m (eine Stütze an "
         "einer Abschnittsmitte gehört zum Feld darüber); die Felder 1, 3 und 4 nehmen keine Stütze."},
        {20, 3, 0.6,
         "Sie liegt im Feld 1 zwischen den Mitten der Abschnitte 0 und 1, von z = 0.25 bis 0.75 m (eine Stütze an "
         "einer Abschnittsmitte gehört zum Feld darüber); die Felder 1, 18 und 19 nehmen keine Stütze."},
        {1000, 3, 0.01,
         "Sie liegt im Feld 1 zwischen den Mitten der Abschnitte 0 und 1, von z = 0.0050 bis 0.0150 m (eine Stütze "
         "an einer Abschnittsmitte gehört zum Feld darüber); die Felder 1, 998 und 999 nehmen keine Stütze."},
    };
    dataSet();
    for (const EndPlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.IT << " sections, language " << c.language);
        ProgramSettings::current().SPRACHE = int16_t(c.language);
        heldWall(c.IT, {c.z, 9.0});
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(run());
        expectEndPlaceRefusal(boxes, "Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!", c);
    }
}

// The places themselves, for walls the input form takes (3 sections on)
// and for shorter ones: each place once, in order.
TEST(EndPlaces, EachPlaceThatTakesNoSupportOnceInOrder)
{
    const struct {
        int IT;
        bool fields;
        std::vector<int> places;
    } cases[] = {
        {1, false, {0}},        {2, false, {0, 1}},        {3, false, {0, 1, 2}},
        {4, false, {0, 1, 2, 3}}, {5, false, {0, 1, 3, 4}},  {10000, false, {0, 1, 9998, 9999}},
        {1, true, {}},          {2, true, {1}},            {3, true, {1, 2}},
        {4, true, {1, 2, 3}},   {5, true, {1, 3, 4}},      {10000, true, {1, 9998, 9999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.IT << (c.fields ? " fields" : " sections"));
        EXPECT_EQ(supportplaces::placesTakingNone(c.IT, c.fields), c.places);
    }
    // One place is named in the singular.
    EXPECT_EQ(supportplaces::placesTakingNoneText(1, false), QStringLiteral("der Abschnitt 0 nimmt keine Stütze"));
    EXPECT_EQ(supportplaces::placesTakingNoneText(2, true), QStringLiteral("das Feld 1 nimmt keine Stütze"));
    EXPECT_EQ(supportplaces::placesTakingNoneText(2, false),
              QStringLiteral("die Abschnitte 0 und 1 nehmen keine Stütze"));
}

}  // namespace
