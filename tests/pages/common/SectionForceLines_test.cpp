// The shear-force and moment lines between stored section borders, against
// lines worked out by hand from the forces that act on the wall.

#include "SectionForceLines.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

namespace {

using sectionforces::fromBorders;
using sectionforces::Line;
using sectionforces::PointForce;

struct Point {
    float value, z;
};

void expectLine(const Line& line, const QList<Point>& points, const char* what)
{
    ASSERT_EQ(line.z.size(), points.size()) << what;
    for (qsizetype k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(line.value[k], points[k].value, 1e-4) << what << " point " << k;
        EXPECT_NEAR(line.z[k], points[k].z, 1e-6) << what << " point " << k;
    }
}

// Two sections of 1 m. Forces: soil 10 at 0.5 m, a support 5 on the border
// at 1 m (in the section below it), soil 10 at 1.5 m. So the shear force is
// 0 down to 0.5 m, -10 down to 1 m, -15 down to 1.5 m, -25 below; the
// moment 0 at 0.5 m, -10 * 0.5 = -5 at 1 m, -5 - 15 * 0.5 = -12.5 at 1.5 m,
// -12.5 - 25 * 0.5 = -25 at 2 m. The rows hold the borders.
TEST(SectionForceLines, SoilAtTheMiddleAndASupportOnABorder)
{
    const auto l = fromBorders({0, 1, 2}, {0, -10, -25}, {0, -5, -25}, {{1, 1.0f, 5}});
    expectLine(l.shear, {{0, 0}, {0, 0.5f}, {-10, 0.5f}, {-10, 1}, {-15, 1}, {-15, 1.5f}, {-25, 1.5f}, {-25, 2}},
               "shear");
    expectLine(l.moment, {{0, 0}, {0, 0.5f}, {-5, 1}, {-12.5f, 1.5f}, {-25, 2}}, "moment");
    EXPECT_FLOAT_EQ(l.shear.lowest(), -25);
    EXPECT_FLOAT_EQ(l.shear.highest(), 0);
}

// The same wall with the support's section not stored (given loads): the
// stored shear at its border lies above its jump (-10) or below it (-15),
// depending on the section the calculation counted it in, and its depth may
// miss the border in single precision either way. The lines are those of
// the forces in every case, the support's force taken once.
TEST(SectionForceLines, ASupportOnABorderIsTakenOnceWhicheverSideItsRowShows)
{
    struct Case {
        float storedQ, z;
    };
    for (const Case c : {Case{-10, 1.0f}, Case{-15, 1.0f}, Case{-10, 0.99999994f}, Case{-15, 0.99999994f},
                         Case{-10, 1.0000001f}, Case{-15, 1.0000001f}}) {
        SCOPED_TRACE(testing::Message() << "Q at the border " << c.storedQ << ", support at " << c.z);
        const auto l = fromBorders({0, 1, 2}, {0, c.storedQ, -25}, {0, -5, -25}, {{-1, c.z, 5}});
        expectLine(l.shear,
                   {{0, 0}, {0, 0.5f}, {-10, 0.5f}, {-10, 1}, {-15, 1}, {-15, 1.5f}, {-25, 1.5f}, {-25, 2}}, "shear");
        expectLine(l.moment, {{0, 0}, {0, 0.5f}, {-5, 1}, {-12.5f, 1.5f}, {-25, 2}}, "moment");
    }
}

// One section from 2 to 3 m, shear -25 and moment -25 at its top. A strut
// of -40 at 2.25 m, above the middle: the moment goes on to
// -25 - 25 * 0.25 = -31.25 at the strut, the shear turns to 15; soil 10 at
// 2.5 m (what the borders' shear forces -25 and 5 leave, 30, less the
// strut's -40): -31.25 + 15 * 0.25 = -27.5; then 5 down to the border,
// -27.5 + 5 * 0.5 = -25. The peak lies at the strut, between the rows.
TEST(SectionForceLines, AStrutInsideASectionCarriesThePeak)
{
    const auto l = fromBorders({2, 3}, {-25, 5}, {-25, -25}, {{0, 2.25f, -40}});
    expectLine(l.shear, {{-25, 2}, {-25, 2.25f}, {15, 2.25f}, {15, 2.5f}, {5, 2.5f}, {5, 3}}, "shear");
    expectLine(l.moment, {{-25, 2}, {-31.25f, 2.25f}, {-27.5f, 2.5f}, {-25, 3}}, "moment");
    EXPECT_FLOAT_EQ(l.moment.lowest(), -31.25f);
    EXPECT_FLOAT_EQ(l.shear.highest(), 15);

    // The strut below the middle, at 2.75 m: the soil acts first (its share
    // again -25 - 5 - (-40) = 10): -25 - 25 * 0.5 = -37.5 at 2.5 m, the
    // shear -35 below it, -37.5 - 35 * 0.25 = -46.25 at the strut, 5 below
    // it down to the border: -46.25 + 5 * 0.25 = -45.
    const auto m = fromBorders({2, 3}, {-25, 5}, {-25, -45}, {{0, 2.75f, -40}});
    expectLine(m.moment, {{-25, 2}, {-37.5f, 2.5f}, {-46.25f, 2.75f}, {-45, 3}}, "strut below the middle");
    expectLine(m.shear, {{-25, 2}, {-25, 2.5f}, {-35, 2.5f}, {-35, 2.75f}, {5, 2.75f}, {5, 3}},
               "shear, strut below the middle");
}

TEST(SectionForceLines, ForcesAtOneDepthJumpTogether)
{
    // A support at the middle (force 4) and two forces of other sections:
    // one jump of the whole drop 10 at 0.5 m, the moment straight through.
    const auto l = fromBorders({0, 1}, {0, -10}, {0, -5}, {{0, 0.5f, 4}, {1, 0.5f, 99}, {5, 0.2f, 99}});
    expectLine(l.shear, {{0, 0}, {0, 0.5f}, {-10, 0.5f}, {-10, 1}}, "shear");
    expectLine(l.moment, {{0, 0}, {0, 0.5f}, {-5, 1}}, "moment");

    // Deep down a strut at a section's middle misses the middle of the
    // stored borders by more than a millionth of a metre: the section from
    // 32 m to 32.1 m of a 40 m wall in 400 sections lies at 32.0000000 and
    // 32.1000023 m, its middle at 32.0500011 m, the strut entered at 32.05 m
    // at 32.0499992 m. Strut 4 and soil 6 still jump as one, by 10, and the
    // moment falls from 0 by 10 * 0.05 = 0.5 below them.
    const float top = 32.0f, bottom = 32.1000023f, strut = 32.05f;
    const auto deep = fromBorders({top, bottom}, {0, -10}, {0, -0.5f}, {{0, strut, 4}});
    ASSERT_EQ(deep.shear.z.size(), 4);
    EXPECT_FLOAT_EQ(deep.shear.value[1], 0);
    EXPECT_FLOAT_EQ(deep.shear.value[2], -10);
    EXPECT_NEAR(deep.shear.z[1], 32.05, 1e-5);
    EXPECT_FLOAT_EQ(deep.shear.lowest(), -10);
    EXPECT_FLOAT_EQ(deep.shear.highest(), 0);
    ASSERT_EQ(deep.moment.z.size(), 3);
    EXPECT_NEAR(deep.moment.value[1], 0, 1e-5);
}

// Rows at the load points: a row shows the shear force below it, and of the
// rows at one depth each the one below all of their forces.
TEST(SectionForceLines, RowsAtOneDepthShowTheShearBelowThemAll)
{
    struct Case {
        const char* what;
        QList<float> z;
        QList<int> shown;
    };
    const Case cases[] = {
        {"each its own", {0, 0.1f, 0.3f, 0.5f}, {0, 1, 2, 3}},
        {"a support at a middle", {0, 1.9f, 2.1f, 2.1f, 2.3f}, {0, 1, 3, 3, 4}},
        {"one depth in single precision", {0, 2.0999999f, 2.1000001f, 2.3f}, {0, 2, 2, 3}},
        {"three at one depth", {0, 1, 1, 1, 2}, {0, 3, 3, 3, 4}},
        {"a missing row", {0, NAN, NAN, 1}, {0, 1, 2, 3}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sectionforces::shearRowAtEachDepth(c.z), c.shown) << c.what;
}

// Borders and node loads in one list by depth, written "b" for a border's
// row, "n" for a load's own row and "b+n" for a load beside a border at its
// depth. Three sections of 2 m: borders at 0, 2, 4, 6 m, nodes at the head,
// the middles 1, 3, 5 m and the foot.
TEST(SectionForceLines, BordersAndNodesStandInTheOrderOfTheirDepths)
{
    struct Case {
        const char* what;
        QList<float> borders, nodes;
        QList<int> listed;
        const char* rows;
    };
    const QList<float> B = {0, 2, 4, 6}, K = {0, 1, 3, 5, 6};
    const QList<int> all = {0, 1, 2, 3, 4};
    const Case cases[] = {
        {"head and foot beside their borders, the middles between", B, K, all, "b0+n0 n1 b1 n2 b2 n3 b3+n4"},
        {"a node without a row: no row", B, K, {0, 1, 3, 4}, "b0+n0 n1 b1 b2 n3 b3+n4"},
        {"a head and a foot in single precision", {0, 2, 4, 6.0000005f}, {0.0000001f, 1, 3, 5, 6}, all,
         "b0+n0 n1 b1 n2 b2 n3 b3+n4"},
        // Without a depth a node lies by its number: node k between border
        // k - 1 and border k, and joins no border.
        {"a node's depth unknown", B, {0, 1, NAN, 5, 6}, all, "b0+n0 n1 b1 n2 b2 n3 b3+n4"},
        {"the head's depth unknown", B, {NAN, 1, 3, 5, 6}, all, "n0 b0 n1 b1 n2 b2 n3 b3+n4"},
        {"a border's depth unknown", {0, 2, NAN, 6}, K, all, "b0+n0 n1 b1 n2 b2 n3 b3+n4"},
        {"the foot's border unknown", {0, 2, 4, NAN}, K, all, "b0+n0 n1 b1 n2 b2 n3 b3 n4"},
        {"borders missing at the foot: the nodes below them last", {0, 2}, K, all, "b0+n0 n1 b1 n2 n3 n4"},
        {"no nodes", B, {}, {}, "b0 b1 b2 b3"},
        {"no borders", {}, {0, 1}, {0, 1}, "n0 n1"},
        {"nothing", {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        QStringList rows;
        for (const sectionforces::DepthRow& r : sectionforces::bordersAndNodes(c.borders, c.nodes, c.listed)) {
            QStringList parts;
            if (r.border >= 0)
                parts << QStringLiteral("b%1").arg(r.border);
            if (r.node >= 0)
                parts << QStringLiteral("n%1").arg(r.node);
            rows << parts.join(QLatin1Char('+'));
        }
        EXPECT_EQ(rows.join(QLatin1Char(' ')), QString::fromLatin1(c.rows)) << c.what;
    }
}

TEST(SectionForceLines, OneDepthIsAHundredThousandthOfTheDepth)
{
    struct Case {
        double a, b;
        bool same;
    };
    const Case cases[] = {
        {1.0, 0.99999994, true},      // 1 m entered, on a border of 0.1 m sections
        {0.0, 0.000009, true},        // near the head: a hundredth of a millimetre
        {0.0, 0.00002, false},
        {2.1, 2.1001, false},         // a tenth of a millimetre apart
        {32.05, 32.0500011, true},
        {100.0, 100.0009, true},
        {100.0, 100.002, false},
        {1.0, std::nan(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sectionforces::sameDepth(c.a, c.b), c.same) << c.a << " and " << c.b;
}

TEST(SectionForceLines, NoSectionsNoForces)
{
    const auto one = fromBorders({3}, {7}, {-2}, {{0, 3, 5}, {-1, 3, 5}});
    expectLine(one.shear, {{7, 3}}, "one border");
    expectLine(one.moment, {{-2, 3}}, "one border");
    const auto none = fromBorders({}, {}, {}, {});
    EXPECT_TRUE(none.shear.z.isEmpty());
    EXPECT_FLOAT_EQ(none.moment.lowest(), 0);
}

}  // namespace
