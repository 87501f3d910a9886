// The shear-force and moment lines between stored section borders, against
// lines worked out by hand from the forces that act on the wall.

#include "SectionForceLines.h"

#include <gtest/gtest.h>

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
    const auto l = fromBorders({0, 1}, {0, -10}, {0, -5}, {{0, 0.5f, 4}, {1, 0.5f, 99}, {-1, 0.2f, 99}});
    expectLine(l.shear, {{0, 0}, {0, 0.5f}, {-10, 0.5f}, {-10, 1}}, "shear");
    expectLine(l.moment, {{0, 0}, {0, 0.5f}, {-5, 1}}, "moment");
}

TEST(SectionForceLines, NoSectionsNoForces)
{
    const auto one = fromBorders({3}, {7}, {-2}, {{0, 3, 5}});
    expectLine(one.shear, {{7, 3}}, "one border");
    expectLine(one.moment, {{-2, 3}}, "one border");
    const auto none = fromBorders({}, {}, {}, {});
    EXPECT_TRUE(none.shear.z.isEmpty());
    EXPECT_FLOAT_EQ(none.moment.lowest(), 0);
}

}  // namespace
