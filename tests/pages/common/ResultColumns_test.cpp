// Result columns read in one statement: cells as a single read gives them
// (Empty for a missing row or a field without a value), numbers as a single
// read of a Single gives them (0), the first row of an index by the order of
// the index columns, rows outside the array left out.

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "ResultColumns.h"
#include "clsDATEN.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ResultColumnsTest : public ScriptedTest {
protected:
    TestDatabase db;
    // Made after the data set is current: it takes the data set's ID.
    std::unique_ptr<clsDATEN> table;
    clsDATEN& A2() { return *table; }

    void SetUp() override
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "A"}, {"AKT", true}});
        db.insert(QStringLiteral("E1"), {{"ID", 2}, {"KEN", "B"}, {"AKT", false}});
        // Node 0 on both sides, node 1 on the right side only, node 2 with
        // no depth stored, node 5 outside the array; another data set's row
        // at node 3.
        depth(1, 1, 0, 0.5);
        depth(1, 2, 0, 0.5);
        depth(1, 2, 1, 2.5);
        db.insert(QStringLiteral("A2"), {{"ID", 1}, {"I0", 0}, {"K", 1}, {"I1", 2}, {"ZPS", Variant::null()}});
        depth(1, 1, 5, 9);
        depth(2, 1, 3, 7);
        table = std::make_unique<clsDATEN>();
        A2().ETABELLE(QStringLiteral("A2"));
    }
    void depth(int id, int K, int I1, double ZPS)
    {
        db.insert(QStringLiteral("A2"), {{"ID", id}, {"I0", 0}, {"K", K}, {"I1", I1}, {"ZPS", ZPS}});
    }
};

TEST_F(ResultColumnsTest, CellsAreEmptyWhereNoValueIsStoredAndNumbersZero)
{
    const QString I1 = QStringLiteral("I1"), K = QStringLiteral("K"), ZPS = QStringLiteral("ZPS");
    const calc::Array1<Variant> cells = resultcolumns::cellsByIndex(A2(), ZPS, {}, I1, 0, 3, {K});
    EXPECT_EQ(cells(0).toDouble(), 0.5);
    // The node that has only a right-side row takes its depth from it.
    EXPECT_EQ(cells(1).toDouble(), 2.5);
    EXPECT_TRUE(cells(2).isEmpty()) << "a Null field is a cell without value";
    EXPECT_TRUE(cells(3).isEmpty()) << "another data set's row is not read";

    const calc::Array1<float> numbers = resultcolumns::byIndex(A2(), ZPS, {{K, Variant(int16_t(1))}}, I1, 0, 3);
    EXPECT_EQ(numbers(0), 0.5f);
    EXPECT_EQ(numbers(1), 0.0f) << "no left-side row at node 1";
    EXPECT_EQ(numbers(2), 0.0f);
}

TEST_F(ResultColumnsTest, TwoIndicesPlaceEveryRow)
{
    const calc::Array2<Variant> cells = resultcolumns::cellsByIndex2(A2(), QStringLiteral("ZPS"), {},
                                                                     QStringLiteral("I1"), 0, 2, QStringLiteral("K"), 1, 2);
    EXPECT_EQ(cells(0, 1).toDouble(), 0.5);
    EXPECT_EQ(cells(0, 2).toDouble(), 0.5);
    EXPECT_TRUE(cells(1, 1).isEmpty());
    EXPECT_EQ(cells(1, 2).toDouble(), 2.5);
    EXPECT_TRUE(cells(2, 1).isEmpty());
}

}  // namespace
