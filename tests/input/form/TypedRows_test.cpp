// Whatever is typed into a row is stored in that row: rows keep their places
// while the engineer types into a grid, whatever time steps they get, and go
// in order when the grid is left or the form saved; the right side takes
// over the left side's layers of time step 0 only where nothing typed on the
// right is overwritten. Typed as a user does on a German desk: a click on
// each cell where it stands on the screen, the value with a decimal comma,
// Enter.
#include "FormRig.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class TypedRows : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        useSeparator(QLatin1Char(','));
    }

    // Time step and one column of the data set's rows of a table (of one
    // wall side when k is given), in key order: "I0|value".
    QStringList stored(int32_t id, const QString& table, const QString& column, int k = 0)
    {
        const QString side = k > 0 ? QStringLiteral(" AND [K]=%1").arg(k) : QString();
        const QString order = table == QLatin1String("E9") || table == QLatin1String("E11") ? QStringLiteral("[I0]")
                                                                                               : QStringLiteral("[I0],[I1]");
        Recordset rs = Recordset::open(db.connection(),
                                       QStringLiteral("SELECT [I0],[%1] FROM [%2] WHERE [ID]=?%3 ORDER BY %4")
                                           .arg(column, table, side, order),
                                       {Variant(id)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toString() + QLatin1Char('|') + QString::number(rs.value(1).toDouble());
        return out;
    }
    QStringList layers(int k) { return rowsOf("E4", 1).filter(QRegularExpression(QStringLiteral("^1\\|\\d+\\|%1\\|").arg(k))); }
};

// Every grid whose rows go in the order of their time steps: the second row,
// typed in an earlier step than the first, stays where it is while it is
// typed, and the value typed into it next lands in it. Leaving the grid puts
// it in order; the save stores each value under its own step.
TEST_F(TypedRows, ARowStaysWhereItIsTypedInEveryGridWithTimeSteps)
{
    const struct {
        int grid, tab, col;
        const char* table;
        const char* column;
        int k;
    } cases[] = {
        {3, 3, 3, "E4", "Z", 1}, {4, 3, 3, "E4", "Z", 2},  {5, 4, 3, "E3", "Z", 0},   {6, 5, 2, "E7", "Z", 1},
        {7, 5, 2, "E7", "Z", 2}, {9, 8, 1, "E9", "P", 1}, {10, 8, 1, "E9", "P", 2}, {11, 9, 1, "E11", "Q0", 0},
    };
    int32_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("grid %1").arg(c.grid).toStdString());
        ++id;
        start(2);
        clickTab(c.tab);
        openRows(c.grid, 2);
        typeAt(c.grid, 1, 0, "1");
        typeAt(c.grid, 1, c.col, "2,5");
        typeAt(c.grid, 2, 0, "0");
        EXPECT_EQ(column(c.grid, 0), QStringList({"1", "0"})) << "the row typed into moved";
        typeAt(c.grid, 2, c.col, "4,5");
        EXPECT_EQ(column(c.grid, c.col), QStringList({"2,50", "4,50"}));
        clickTab(0);
        EXPECT_EQ(column(c.grid, 0), QStringList({"0", "1"})) << "the grid left is in order";
        EXPECT_EQ(column(c.grid, c.col), QStringList({"4,50", "2,50"}));
        ASSERT_TRUE(save(id));
        EXPECT_EQ(stored(id, c.table, c.column, c.k), QStringList({"0|4.5", "1|2.5"}));
    }
}

// The right side's depth "35" left in its editor (a click into the left
// table does not close it), three left layers typed, the third one's soil
// still to come: "OK" refuses the depth beyond 30 m and sends the engineer
// to it. That is not the engineer leaving the left table: the depth
// corrected, the next click on the third row's soil goes into the layer
// whose depth was just typed there, not into the row that its time step
// would put there.
TEST_F(TypedRows, ASaveRefusedForAnotherTablesValueLeavesTheRowBeingTypedInPlace)
{
    start(2);
    clickTab(3);
    openRows(3, 3);
    openRows(4, 1);
    typeAt(4, 1, 2, "0");
    clickCell(form->msgFLX[4], 1, 3);
    type("35");
    typeAt(3, 1, 0, "2");
    typeAt(3, 1, 2, "2");
    typeAt(3, 1, 3, "4");
    typeAt(3, 2, 0, "0");
    typeAt(3, 2, 2, "0");
    typeAt(3, 2, 3, "1");
    typeAt(3, 3, 3, "3,5");
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:"))) << text(0).toStdString();
    ASSERT_EQ(focus(), form->txtFLX[4]);
    key(Qt::Key_A, Qt::ControlModifier);
    type("3");
    key(Qt::Key_Return);
    EXPECT_EQ(column(3, 3), QStringList({"4,00", "1,00", "3,50"})) << "the left rows moved";
    typeAt(3, 3, 2, "1");
    ASSERT_TRUE(save(1));
    EXPECT_EQ(layers(1), QStringList({"1|0|1|0|0|1", "1|0|1|1|1|3,5", "1|2|1|0|2|4"}));
    EXPECT_EQ(layers(2), QStringList({"1|0|2|0|0|3"}));

    form.reset();
    ASSERT_TRUE(open());
    clickTab(3);
    EXPECT_EQ(column(3, 2), QStringList({"0", "1", "2"}));
    EXPECT_EQ(column(3, 3), QStringList({"1,00", "3,50", "4,00"}));
}

// A wall backfilled in three lifts, its seven layer rows opened first and
// typed row by row (step, soil, depth): every layer is stored as typed, and
// the data set opened again shows it so.
TEST_F(TypedRows, SevenLayersTypedRowByRowAreStoredAsTyped)
{
    const QList<QStringList> typed = {{"0", "0", "6,00"}, {"0", "1", "9,00"}, {"1", "2", "4,50"}, {"1", "0", "6,00"},
                                      {"2", "2", "3,00"}, {"2", "0", "6,00"}, {"2", "1", "9,00"}};
    start(2);
    clickTab(3);
    openRows(3, 7);
    for (int r = 0; r < typed.size(); ++r) {
        typeAt(3, 1 + r, 0, typed[r][0]);
        typeAt(3, 1 + r, 2, typed[r][1]);
        typeAt(3, 1 + r, 3, typed[r][2]);
    }
    ASSERT_TRUE(save(1));
    // I0, K, I1, BNR, Z of each row (numbers in the desk's notation), the
    // running number counting within its step; the two layers of step 0
    // stand on the right side too.
    EXPECT_EQ(layers(1), QStringList({"1|0|1|0|0|6", "1|0|1|1|1|9", "1|1|1|0|2|4,5", "1|1|1|1|0|6", "1|2|1|0|2|3",
                                      "1|2|1|1|0|6", "1|2|1|2|1|9"}));
    EXPECT_EQ(layers(2), QStringList({"1|0|2|0|0|6", "1|0|2|1|1|9"}));

    form.reset();
    ASSERT_TRUE(open());
    clickTab(3);
    EXPECT_EQ(column(3, 0), QStringList({"0", "0", "1", "1", "2", "2", "2"}));
    EXPECT_EQ(column(3, 2), QStringList({"0", "1", "2", "0", "2", "0", "1"}));
    EXPECT_EQ(column(3, 3), QStringList({"6,00", "9,00", "4,50", "6,00", "3,00", "6,00", "9,00"}));
}

// The right side's own row is never overwritten by a left layer of step 0,
// and a right row that only mirrors a left row goes when that row leaves
// step 0. Left rows 3, right rows 2; left row 2: soil 1, depth 7; right row
// 1: soil 0, depth 3; left row 1: soil 0, depth 2; then left row 2 an
// excavation level of step 3.
TEST_F(TypedRows, TheMirrorNeverOverwritesARowTypedOnTheRight)
{
    start(2);
    clickTab(3);
    openRows(3, 3);
    openRows(4, 2);
    typeAt(3, 2, 2, "1");
    typeAt(3, 2, 3, "7");
    EXPECT_EQ(column(4, 3), QStringList({"", "7,00"})) << "the layer beside its left row";
    typeAt(4, 1, 2, "0");
    typeAt(4, 1, 3, "3");
    typeAt(3, 1, 2, "0");
    typeAt(3, 1, 3, "2");
    EXPECT_EQ(column(4, 2), QStringList({"0", "1"}));
    EXPECT_EQ(column(4, 3), QStringList({"3,00", "7,00"}));
    EXPECT_EQ(form->msgFLX[4]->RowForeColor(1), -1) << "typed on the right";
    EXPECT_EQ(form->msgFLX[4]->RowForeColor(2), syscolour::GrayText) << "taken over from the left";
    // For the eye: the right side's own layer, and the one taken over, in grey.
    form->grab().save(QDir::current().filePath(QStringLiteral("layer_grids.png")));

    typeAt(3, 2, 0, "3");
    EXPECT_EQ(column(4, 2), QStringList({"0"})) << "the mirror goes with its left row";
    EXPECT_EQ(column(4, 3), QStringList({"3,00"}));
    typeAt(3, 3, 0, "3");
    typeAt(3, 3, 2, "0");
    typeAt(3, 3, 3, "9");
    ASSERT_TRUE(save(1));
    EXPECT_EQ(layers(1), QStringList({"1|0|1|0|0|2", "1|3|1|0|1|7", "1|3|1|1|0|9"}));
    EXPECT_EQ(layers(2), QStringList({"1|0|2|0|0|3"}));

    form.reset();
    ASSERT_TRUE(open());
    clickTab(3);
    EXPECT_EQ(column(4, 2), QStringList({"0"}));
    EXPECT_EQ(column(4, 3), QStringList({"3,00"}));
}

// A mirror follows its left row (soil and depth) until the engineer takes
// it over: typed into, it is the engineer's; removed, it does not come back.
// A data set opened again has no mirrors: its right layers are as saved.
TEST_F(TypedRows, AMirrorFollowsItsLeftRowUntilTheEngineerTakesItOver)
{
    start(2);
    clickTab(3);
    openRows(3, 3);
    for (int r = 1; r <= 3; ++r) {
        typeAt(3, r, 2, QString::number(r - 1));
        typeAt(3, r, 3, QStringList({"1,5", "4", "8"})[r - 1]);
    }
    ASSERT_EQ(column(4, 3), QStringList({"1,50", "4,00", "8,00"}));
    typeAt(3, 1, 2, "3");
    EXPECT_EQ(column(4, 2), QStringList({"3", "1", "2"})) << "the mirror follows its left row";

    GridWidget* right = form->msgFLX[4];
    clickCell(right, 3, 2);
    click(form->cmdW[4]);
    typeAt(3, 3, 3, "9");
    EXPECT_EQ(column(4, 3), QStringList({"1,50", "4,00"})) << "a removed mirror comes back";

    typeAt(4, 2, 3, "4,25");
    typeAt(3, 2, 3, "5");
    typeAt(3, 1, 3, "2");
    EXPECT_EQ(column(4, 3), QStringList({"2,00", "4,25"}));
    EXPECT_EQ(right->RowForeColor(1), syscolour::GrayText);
    EXPECT_EQ(right->RowForeColor(2), -1);
    ASSERT_TRUE(save(1));
    EXPECT_EQ(layers(2), QStringList({"1|0|2|0|3|2", "1|0|2|1|1|4,25"}));

    form.reset();
    ASSERT_TRUE(open());
    clickTab(3);
    typeAt(3, 1, 3, "2,5");
    EXPECT_EQ(column(4, 3), QStringList({"2,00", "4,25"})) << "a saved right layer is the engineer's";
    EXPECT_EQ(form->msgFLX[4]->RowForeColor(1), -1);
    ASSERT_TRUE(save(1));
    EXPECT_EQ(layers(2), QStringList({"1|0|2|0|3|2", "1|0|2|1|1|4,25"}));
}

}  // namespace
