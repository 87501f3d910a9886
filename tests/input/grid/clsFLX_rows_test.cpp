// Rows of the grid object: index numbering over all rows, inserting into and
// removing from a table with the empty-table state, the coupled grid, and the
// tooltip of the column under the mouse.
#include "GridRig.h"

#include <gtest/gtest.h>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }

class Rows : public ScriptedTest {
protected:
    GridRig rig;
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;

    // Columns of the given types, `rows` data rows, start values and maxima.
    void levels(QList<int> types, int rows, LooseValue starts, LooseValue maxima)
    {
        QList<LooseValue> widths, typeList;
        for (int t : types) {
            widths << i16(10);
            typeList << i16(t);
        }
        flx.ELSB(LooseValue::list(widths));
        flx.ELSTYP(LooseValue::list(typeList));
        flx.ELINDEXMIN(starts);
        flx.ELINDEXMAX(maxima);
        grid.setRows(grid.FixedRows() + rows);
        grid.Clear();
        flx.NUMMERIEREN();
    }
    QStringList numbers(int32_t row, int cols)
    {
        QStringList out;
        for (int c = 0; c < cols; ++c)
            out << grid.TextMatrix(row, c);
        return out;
    }
};

TEST_F(Rows, NumberingFollowsTheLevels)
{
    // Start values and maxima as the worked examples give them.
    levels({1, 0}, 4, i16(1), LooseValue());
    EXPECT_EQ(rig.column(0), QStringList({"1", "2", "3", "4"}));

    levels({1, 2, 0}, 5, LooseValue::list({i16(0), i16(0)}), i16(1));
    grid.setRows(grid.FixedRows() + 5);
    flx.NUMMERIEREN();
    EXPECT_EQ(rig.column(0), QStringList({"0", "0", "1", "1", "2"}));
    EXPECT_EQ(rig.column(1), QStringList({"0", "1", "0", "1", "0"}));

    // A start above the maximum: level 2 stays at its start, level 1 counts
    // up by one per row, from one above its own start.
    // (Empty maxima: level 2 runs up to 0.)
    levels({1, 2, 0}, 3, LooseValue::list({i16(0), i16(3)}), LooseValue());
    EXPECT_EQ(rig.column(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(rig.column(1), QStringList({"3", "3", "3"}));

    levels({1, 2, 3, 0}, 7, LooseValue::list({i16(1), i16(1), i16(1)}), LooseValue::list({i16(2), i16(3)}));
    grid.setRows(grid.FixedRows() + 7);
    flx.NUMMERIEREN();
    const QStringList expected[] = {{"1", "1", "1"}, {"1", "1", "2"}, {"1", "1", "3"}, {"1", "2", "1"},
                                    {"1", "2", "2"}, {"1", "2", "3"}, {"2", "1", "1"}};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(numbers(grid.FixedRows() + r, 3), expected[r]) << "row " << r;
}

TEST_F(Rows, NumberingWithoutLevelOneWritesNothing)
{
    levels({2, 3, 0}, 3, LooseValue(), LooseValue());
    grid.setTextMatrix(1, 0, QStringLiteral("kept"));
    flx.NUMMERIEREN();
    EXPECT_EQ(rig.column(0), QStringList({"kept", "", ""}));
    EXPECT_EQ(rig.column(1), QStringList({"", "", ""}));
}

TEST_F(Rows, NumberingPassesSixteenBits)
{
    // Long tables: 40,000 rows carry numbers beyond 32767.
    levels({1, 0}, 40000, i16(1), LooseValue());
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 0), QStringLiteral("40000"));
}

TEST_F(Rows, EmptyTableTransitions)
{
    rig.defineSoilGrid();
    // After the set-up the grid is an empty table.
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(grid.BackColor(), grid.BackColorFixed());
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 1);
    EXPECT_EQ(rig.column(0), QStringList({""}));
    // A refresh numbers the rows of the data set, and an empty table holds
    // none: its one row stays blank, index cell included.
    flx.AKTUALISIEREN();
    flx.NUMMERIEREN();
    EXPECT_EQ(rig.column(0), QStringList({""}));

    // Inserting into it adds no row: its one row opens and is numbered.
    flx.ZEILEEINFUEGEN();
    EXPECT_TRUE(grid.Enabled());
    EXPECT_EQ(grid.BackColor(), syscolour::WindowBackground);
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 1);
    EXPECT_EQ(rig.column(0), QStringList({"0"}));

    // With three rows and the second current the new blank row is second,
    // and every row is numbered by its place.
    rig.openRows(3);
    for (int r = 1; r <= 3; ++r)
        grid.setTextMatrix(r, 1, QStringLiteral("v%1").arg(r));
    grid.setRow(2);
    flx.ZEILEEINFUEGEN();
    EXPECT_EQ(rig.column(1), QStringList({"v1", "", "v2", "v3"}));
    EXPECT_EQ(rig.column(0), QStringList({"0", "1", "2", "3"}));

    // Removing takes the current row; the last row is blanked (index cells
    // too) and the grid disabled; removing again changes nothing visible.
    grid.setRow(1);
    flx.ZEILEENTFERNEN();
    EXPECT_EQ(rig.column(1), QStringList({"", "v2", "v3"}));
    EXPECT_EQ(rig.column(0), QStringList({"0", "1", "2"}));
    flx.ZEILEENTFERNEN();
    flx.ZEILEENTFERNEN();
    EXPECT_EQ(rig.column(1), QStringList({"v3"}));
    EXPECT_TRUE(grid.Enabled());
    flx.ZEILEENTFERNEN();
    EXPECT_EQ(rig.column(1), QStringList({""}));
    EXPECT_EQ(rig.column(0), QStringList({""}));
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(grid.BackColor(), grid.BackColorFixed());
    flx.ZEILEENTFERNEN();
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 1);
    EXPECT_FALSE(grid.Enabled());
}

TEST_F(Rows, CoupledGridRepeatsInsertsAndRemovalsAtItsOwnRow)
{
    rig.defineEarthPressureGrid(true);
    GridRig right(2);
    right.defineEarthPressureGrid(false);
    flx.EFLXK(right.flx);

    flx.ZEILEEINFUEGEN();
    EXPECT_TRUE(grid.Enabled());
    EXPECT_TRUE(right.grid->Enabled());
    grid.setTextMatrix(1, 2, QStringLiteral("L1"));
    right.grid->setTextMatrix(1, 2, QStringLiteral("R1"));

    flx.ZEILEEINFUEGEN();  // both at row 1: a blank row goes in first
    EXPECT_EQ(rig.column(2), QStringList({"", "L1"}));
    EXPECT_EQ(right.column(2), QStringList({"", "R1"}));
    EXPECT_EQ(right.column(1), QStringList({"0", "1"}));

    right.grid->setRow(2);
    flx.ZEILEENTFERNEN();  // this grid loses row 1, the coupled one its row 2
    EXPECT_EQ(rig.column(2), QStringList({"L1"}));
    EXPECT_EQ(right.column(2), QStringList({""}));

    // Each turns empty on its own row count.
    flx.ZEILEENTFERNEN();
    EXPECT_FALSE(grid.Enabled());
    EXPECT_FALSE(right.grid->Enabled());

    // A coupling that leads back to the start does not repeat for ever.
    right.flx.EFLXK(flx);
    flx.ZEILEEINFUEGEN();
    EXPECT_TRUE(grid.Enabled());
    EXPECT_TRUE(right.grid->Enabled());
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 1);
}

TEST_F(Rows, TooltipOfTheColumnUnderTheMouse)
{
    rig.defineSoilGrid();
    rig.wire();
    rig.show();
    // Column widths in twips: 709 for the index column, 850 for the others;
    // sums from the left over the columns in view: 709, 1559, 2409, ...
    struct Case {
        float x;
        QString tip;
    };
    const Case cases[] = {
        {0, "Bodennummer"},
        {708.9f, "Bodennummer"},
        {709, "Wichte oberhalb des GW-Spiegels"},  // on the right edge of column 0
        {2408, "Wichte unterhalb des GW-Spiegels"},
        {2409, "Kohäsion"},  // exactly on the right edge of column 2: column 3
    };
    for (const Case& c : cases) {
        flx.TOOLTIP(c.x, 0);
        EXPECT_EQ(grid.ToolTipText(), c.tip) << c.x;
        EXPECT_EQ(rig.pic->ToolTipText(), c.tip) << c.x;
    }
    // Only x counts.
    flx.TOOLTIP(2409, 5000);
    EXPECT_EQ(grid.ToolTipText(), QStringLiteral("Kohäsion"));

    // Beyond the last column in view: both tooltips empty. The grid is 900
    // pixels wide, the columns in view end before 13500 twips.
    flx.TOOLTIP(20000, 0);
    EXPECT_EQ(grid.ToolTipText(), QString());
    EXPECT_EQ(rig.pic->ToolTipText(), QString());

    // Real mouse moves over the grid (an open table: a disabled grid takes
    // no mouse) and over the caption strip.
    flx.ZEILEEINFUEGEN();
    rig.moveMouse(grid.viewport(), rig.cellCentre(0, 4));
    EXPECT_EQ(grid.ToolTipText(), QStringLiteral("Reibungswinkel"));
    rig.moveMouse(rig.pic, QPoint(2, 5));
    EXPECT_EQ(rig.pic->ToolTipText(), QStringLiteral("Bodennummer"));

    // Scrolled-out columns count for nothing: with the first two data
    // columns out of view, just right of the fixed column is column 3.
    grid.setLeftCol(3);
    flx.TOOLTIP(720, 0);
    EXPECT_EQ(grid.ToolTipText(), QStringLiteral("Kohäsion"));
}

TEST_F(Rows, ShortTooltipListShowsTheBox)
{
    rig.defineSoilGrid();
    flx.ELSTTT(LooseValue::texts({"a"}));
    boxes.answer(vb::OK);
    flx.TOOLTIP(1000, 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / ToolTip"));
}

}  // namespace

namespace {

TEST(CoupledObjects, AnObjectThatGoesIsNoLongerReachedFor)
{
    GridRig left;
    left.defineSoilGrid();
    {
        GridRig right(1);
        right.defineSoilGrid();
        left.flx.EFLXK(right.flx);
        left.flx.ZEILEEINFUEGEN();
        EXPECT_TRUE(right.grid->Enabled());
    }
    // The coupled grid and its object are gone: the row operations act on
    // this grid alone, and reading the coupled object gives a new unbound one.
    left.flx.ZEILEEINFUEGEN();
    EXPECT_EQ(left.grid->Rows(), 3);
    EXPECT_EQ(left.flx.EFLXK().EFLX(), nullptr);
}

}  // namespace
