// The time-step rule on rows of a working copy. Expected steps by hand from
// the rows each case writes.

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TimeStep.h"
#include "clsDATEN.h"

#include <gtest/gtest.h>

namespace {

class TimeStepRule : public ScriptedTest {
protected:
    TestDatabase db;
    void SetUp() override
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "T"}, {"AKT", true}});
        db.insert(QStringLiteral("E1"), {{"ID", 2}, {"KEN", "U"}, {"AKT", false}});
    }
    void layer(int id, int I0, int K) { db.insert(QStringLiteral("E4"), {{"ID", id}, {"I0", I0}, {"K", K}, {"I1", 0}}); }
};

}  // namespace

TEST_F(TimeStepRule, LatestStepWithRowsUpToTheOneAskedFor)
{
    // Rows in steps 0, 3 and 4 (side 1) and step 6 of another data set.
    layer(1, 0, 1);
    layer(1, 3, 1);
    layer(1, 4, 1);
    layer(2, 6, 1);
    clsDATEN E4;
    E4.ETABELLE(QStringLiteral("E4"));
    struct Case {
        int t, expected;
    } cases[] = {{4, 4}, {3, 3}, {5, 4}, {6, 4}, {2, 0}, {1, 0}, {0, 0}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(LETZTERZEITSCHRITT(int16_t(c.t), E4), c.expected) << "t = " << c.t;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(TimeStepRule, NoRowsGiveMinusOne)
{
    clsDATEN E9;
    E9.ETABELLE(QStringLiteral("E9"));
    EXPECT_EQ(LETZTERZEITSCHRITT(0, E9), -1);
    EXPECT_EQ(LETZTERZEITSCHRITT(7, E9), -1);
    // A negative step is tried alone; rows with that step are found.
    db.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", -2}, {"K", 1}});
    EXPECT_EQ(LETZTERZEITSCHRITT(-2, E9), -2);
    EXPECT_EQ(LETZTERZEITSCHRITT(-1, E9), -1);
}

TEST_F(TimeStepRule, ASideCountsOnlyItsOwnRows)
{
    // Side 1 has rows in step 2, side 2 only in step 0.
    layer(1, 2, 1);
    layer(1, 0, 2);
    clsDATEN E4;
    E4.ETABELLE(QStringLiteral("E4"));
    EXPECT_EQ(LETZTERZEITSCHRITT(3, E4, Variant(int16_t(1))), 2);
    EXPECT_EQ(LETZTERZEITSCHRITT(3, E4, Variant(int16_t(2))), 0);
    EXPECT_EQ(LETZTERZEITSCHRITT(1, E4, Variant(int16_t(1))), -1);
    EXPECT_EQ(LETZTERZEITSCHRITT(3, E4), 2);
}
