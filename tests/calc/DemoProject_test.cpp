// The demo project's example data sets: written once into an empty project,
// each complete enough to be calculated without a message.

#include "DemoProject.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsBERECHNEN.h"

#include <gtest/gtest.h>

namespace {

class DemoProject : public ScriptedTest {
protected:
    TestDatabase db;

    void makeCurrent(int id)
    {
        db.connection()->execute(QStringLiteral("UPDATE [E1] SET [AKT]=([ID]=?)"), {Variant(int32_t(id))});
    }
};

TEST_F(DemoProject, AnEmptyProjectGetsOneWallOfEachMethodTheLastCurrent)
{
    ASSERT_EQ(demo::writeExamples(db.connection()), 3);
    EXPECT_EQ(db.count(QStringLiteral("E1")), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]<>0")).toInt32(), 3);
    for (int method = 0; method <= 2; ++method)
        EXPECT_EQ(db.count(QStringLiteral("E2"), QStringLiteral("[ID]=? AND [BVERF]=?"),
                           {Variant(int32_t(method + 1)), Variant(int16_t(method))}),
                  1)
            << "method " << method;
    // A project that holds data sets is left as it is.
    EXPECT_EQ(demo::writeExamples(db.connection()), 0);
    EXPECT_EQ(db.count(QStringLiteral("E1")), 3);
    EXPECT_EQ(db.count(QStringLiteral("E2")), 3);
}

TEST_F(DemoProject, EveryExampleIsCalculatedWithoutAMessage)
{
    ASSERT_EQ(demo::writeExamples(db.connection()), 3);
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        makeCurrent(id);
        clsBERECHNEN calculation;
        EXPECT_TRUE(calculation.BERECHNUNG());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << text(0).toStdString();
        // The wall in 40 sections or more, so that the first diagrams a
        // newcomer sees are curves, not coarse steps: section forces at more
        // than 40 points of the wall in every time step.
        const Variant ID{int32_t(id)};
        const int steps = db.scalar(QStringLiteral("SELECT max([I0]) FROM [A7] WHERE [ID]=?"), {ID}).toInt32();
        for (int t = 0; t <= steps; ++t)
            EXPECT_GE(db.count(QStringLiteral("A7"), QStringLiteral("[ID]=? AND [I0]=?"), {ID, Variant(int16_t(t))}),
                      41)
                << "time step " << t;
    }
}

}  // namespace
