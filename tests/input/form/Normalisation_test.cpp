// What the tabs fill in before their values are used: time steps and
// running numbers, the order of the rows by time step, the number of time
// steps, the defaults of each tab and the layers of time step 0.
#include "FormRig.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Normalisation = FormTest;

TEST_F(Normalisation, TimeStepsAndRunningNumbersOfMethodTwo)
{
    start(2);
    // Steps 0, 0, 1, (empty), 1, 2 down the left soil layers.
    typeRows(3, 3, {{"0", "", "1", "1"}, {"", "", "1", "2"}, {"1", "", "1", "3"}, {"", "", "1", "4"},
                    {"", "", "1", "5"}, {"2", "", "1", "6"}});
    EXPECT_EQ(column(3, 0), QStringList({"0", "0", "1", "1", "1", "2"})) << "an empty step continues the one above";
    EXPECT_EQ(column(3, 1), QStringList({"0", "1", "0", "1", "2", "0"}));
    // A surcharge in step 3 makes three the number of time steps; a step
    // typed in the supports of the other methods does not count.
    typeRows(9, 8, {{"3", "5"}});
    form->msgFLX[8]->setRows(2);
    form->msgFLX[8]->setTextMatrix(1, 0, QStringLiteral("7"));
    clickTab(0);
    EXPECT_EQ(form->txtITV->text(), "3");
    EXPECT_EQ(form->msgFLX[3]->FixedCols(), 0) << "method 2 edits its time steps";
}

// Rows typed out of the order of their time steps stay where they are typed
// (numbered in runs of one step) and go into that order, rows of one step
// as typed, when the grid is left: every row keeps its own values under its
// keys in the table.
TEST_F(Normalisation, RowsAreOrderedByTimeStepWhenTheGridIsLeft)
{
    start(2);
    typeRows(3, 3, {{"2", "", "3", "8"}, {"0", "", "1", "1.5"}, {"1", "", "2", "4"}, {"0", "", "1", "2.5"}});
    EXPECT_EQ(column(3, 0), QStringList({"2", "0", "1", "0"}));
    EXPECT_EQ(column(3, 1), QStringList({"0", "0", "0", "0"}));
    typeRows(6, 5, {{"1", "", "6", "-3"}, {"0", "", "2", "0"}});
    EXPECT_EQ(column(3, 0), QStringList({"0", "0", "1", "2"}));
    EXPECT_EQ(column(3, 1), QStringList({"0", "1", "0", "0"}));
    EXPECT_EQ(column(3, 3), QStringList({"1.50", "2.50", "4.00", "8.00"}));
    EXPECT_EQ(column(6, 2), QStringList({"6.00", "2.00"}));
    ASSERT_TRUE(save(1));
    EXPECT_EQ(column(6, 2), QStringList({"2.00", "6.00"})) << "the save puts the grid typed into in order";
    EXPECT_EQ(column(6, 3), QStringList({"0.00", "-3.00"}));
    EXPECT_EQ(rowsOf("E4", 1).filter(QRegularExpression("^1\\|\\d+\\|1\\|")),
              QStringList({"1|0|1|0|1|1.5", "1|0|1|1|1|2.5", "1|1|1|0|2|4", "1|2|1|0|3|8"}));
    EXPECT_EQ(rowsOf("E10", 1), QStringList({"1|0|1|2", "1|1|1|6"}));
}

TEST_F(Normalisation, MethodsWithoutTimeSteps)
{
    start(0);
    typeRows(3, 3, {{"", "1", "1"}, {"", "1", "2"}, {"", "1", "3"}});
    typeRows(9, 8, {{"4"}});
    EXPECT_EQ(column(3, 0), QStringList({"0", "0", "0"}));
    EXPECT_EQ(column(3, 1), QStringList({"0", "1", "2"}));
    EXPECT_EQ(column(9, 0), QStringList({"0"}));
    for (int i : {3, 4, 5, 6, 7, 9, 10, 11})
        EXPECT_EQ(form->msgFLX[i]->FixedCols(), 1) << "grid " << i << ": the time step cannot be edited";
}

TEST_F(Normalisation, DefaultsOfTheTabs)
{
    useSeparator(QLatin1Char(','));
    start(1);
    // Soils: a row with only its number gets every parameter.
    click(form->cmdH[0]);
    clickTab(1);
    clickTab(1);
    clickTab(3);
    clickTab(1);
    EXPECT_EQ(QStringList(column(0, 5).mid(0, 1) + column(0, 15).mid(0, 1) + column(0, 1).mid(0, 1)),
              QStringList({"0,333", "0,0010", "20,00"}));
    typeRows(0, 1, {{"18", "", "", "25"}});
    EXPECT_EQ(column(0, 1), QStringList({"18,00"})) << "a typed value is never replaced";
    EXPECT_EQ(column(0, 4), QStringList({"25,00"}));

    // Method 1: an empty left water level is the wall foot, the right one
    // copies the left one.
    clickTab(0);
    fill(form->txtZW, "0");
    fill(form->txtL, "12,5");
    leave();
    clickTab(5);  // unavailable in method 1: the click changes nothing
    form->REITERAKTUALISIEREN(5);
    EXPECT_EQ(form->txtWSPL->text(), "12,5");
    EXPECT_EQ(form->txtWSPR->text(), "12,5");

    // Method 0: the water pressure starts at the foot with 0.
    chooseMethod(0);
    typeRows(6, 5, {{"", "", "-7"}});
    EXPECT_EQ(column(6, 2), QStringList({"12,50"}));
    EXPECT_EQ(column(6, 3), QStringList({"0,00"})) << "the first water pressure is always 0";

    // Earth pressure: the row just below a depth takes the row above.
    typeRows(1, 2, {{"2,5", "10", "-4"}, {}});
    EXPECT_EQ(column(1, 2), QStringList({"2,50", "2,50"}));
    EXPECT_EQ(column(1, 3), QStringList({"10,00", "10,00"}));
    EXPECT_EQ(column(1, 4), QStringList({"-4,00", "-4,00"}));

    // One support does not move; soil layers start at the wall head.
    typeRows(8, 4, {{"", "", "3", "0,5"}});
    EXPECT_EQ(column(8, 3), QStringList({"0,0000"}));
    clickTab(0);
    fill(form->txtZW, "1,5");
    leave();
    typeRows(3, 3, {{"", "2"}});
    EXPECT_EQ(column(3, 3), QStringList({"1,50"}));

    // Tab 7 and tab 9.
    click(form->chkKA);
    clickTab(7);
    EXPECT_EQ(form->txtEPS->text(), "0,01");
    EXPECT_EQ(form->txtNMAX->text(), "10");
    clickTab(9);
    click(form->cmdH[11]);
    EXPECT_EQ(column(11, 2), QStringList({"0,00"}));
}

TEST_F(Normalisation, SupportsOfStepZeroAreStiffnessesOnly)
{
    start(2);
    typeRows(5, 4, {{"0", "", "0", "3", "u und K", "0.01"}, {"1", "", "0", "3", "nur u"}});
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "nur u"}));
    EXPECT_EQ(column(5, 6), QStringList({"0.0", "0.0"}));
    EXPECT_EQ(column(5, 5), QStringList({"0.0100", "0.0000"}));
}

// Method 2: the layers of step 0 stand on both sides. The right side opens
// for them when it was an empty table, so that they are saved.
TEST_F(Normalisation, LayersOfStepZeroAreMirroredIntoAnEmptyRightSide)
{
    start(2);
    typeRows(3, 3, {{"0", "", "2", "1"}, {"0", "", "3", "3"}, {"1", "", "4", "5"}});
    ASSERT_TRUE(form->msgFLX[4]->Enabled());
    EXPECT_EQ(column(4, 2), QStringList({"2", "3"}));
    EXPECT_EQ(form->msgFLX[4]->BackColor(), syscolour::WindowBackground);
    ASSERT_TRUE(save(1));
    EXPECT_EQ(rowsOf("E4", 1).filter(QRegularExpression("^1\\|0\\|2\\|")),
              QStringList({"1|0|2|0|2|1", "1|0|2|1|3|3"}));
}

// The right side keeps what the user typed there: the mirror never writes
// over a right-side layer of a later step, and copies no row that has no
// layer yet.
TEST_F(Normalisation, TheMirrorKeepsTheRightSidesOwnLayers)
{
    start(2);
    typeRows(4, 3, {{"1", "", "5", "4"}});
    typeRows(3, 3, {{"0", "", "2", "1"}, {"0", "", "3", "3"}});
    EXPECT_EQ(column(4, 0), QStringList({"0", "0", "1"}));
    EXPECT_EQ(column(4, 2), QStringList({"2", "3", "5"}));
    EXPECT_EQ(column(4, 3), QStringList({"1.00", "3.00", "4.00"}));
    ASSERT_TRUE(save(1));
    EXPECT_EQ(rowsOf("E4", 1).filter(QRegularExpression("^1\\|\\d\\|2\\|")),
              QStringList({"1|0|2|0|2|1", "1|0|2|1|3|3", "1|1|2|0|5|4"}));
}

// A new left row, clicked into before anything is typed in it, is no layer:
// the right side gets no row for it.
TEST_F(Normalisation, ARowStillBeingTypedIsNotMirrored)
{
    start(2);
    typeRows(3, 3, {{"0", "", "2", "1"}});
    GridWidget* left = form->msgFLX[3];
    clickCell(left, 1, 3);
    key(Qt::Key_Return);
    ASSERT_EQ(left->Rows(), 3);
    clickCell(left, 2, 2);
    clickCell(left, 2, 0);
    EXPECT_EQ(column(3, 0), QStringList({"0", "0"}));
    EXPECT_EQ(column(4, 2), QStringList({"2"}));
    EXPECT_EQ(column(4, 3), QStringList({"1.00"}));
}

// A data set without layers has none on either side after its save and
// its opening.
TEST_F(Normalisation, NoLayersMirrorNoLayers)
{
    start(2);
    typeRows(0, 1, {{"19"}});
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.count("E4"), 0);
    EXPECT_FALSE(form->msgFLX[4]->Enabled());
    form.reset();
    ASSERT_TRUE(open());
    EXPECT_FALSE(form->msgFLX[3]->Enabled());
    EXPECT_FALSE(form->msgFLX[4]->Enabled());
}

// Time steps count from 0 and fit 16 bits: a step outside is refused at the
// cell with the grid's range message, and the editor stays open.
TEST_F(Normalisation, TimeStepsOutsideTheirRangeAreRefusedAtTheCell)
{
    const QString range = "Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 32767";
    const struct {
        int grid, tab;
        const char* typed;
    } cases[] = {{3, 3, "-1"}, {9, 8, "-3"}, {9, 8, "40000"}, {5, 4, "-1"}, {7, 5, "-2"}, {11, 9, "-1"}};
    start(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("grid %1: %2").arg(c.grid).arg(c.typed).toStdString());
        clickTab(c.tab);
        GridWidget* g = form->msgFLX[c.grid];
        if (!g->Enabled())
            click(form->cmdH[c.grid]);
        clickCell(g, 1, 0);
        boxes.clear();
        boxes.answer(vb::OK);
        type(c.typed);
        key(Qt::Key_Return);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), range);
        EXPECT_EQ(title(0), "MSFlexGrid / Spalte Z.sch.");
        EXPECT_FALSE(form->txtFLX[c.grid]->isHidden());
        EXPECT_NE(g->TextMatrix(1, 0), QString::fromLatin1(c.typed));
        key(Qt::Key_A, Qt::ControlModifier);
        type("1");
        key(Qt::Key_Return);
        EXPECT_EQ(g->TextMatrix(1, 0), "1");
    }
    boxes.clear();
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.count("E9", "I0 < 0"), 0);
    EXPECT_EQ(db.count("E4", "I0 < 0"), 0);
}

}  // namespace
