// The column model of the grid object: binding, the per-column lists and their
// resets, column types and fixed columns, index levels, the cell accessor and
// the error boxes of the setters.
#include "GridRig.h"

#include <gtest/gtest.h>

namespace {

// Wraps an int as a 16-bit LooseValue, because the setters tell an Integer from a Long: ELINDEXMAX
// below takes an int16 but not an int32.
LooseValue i16(int v) { return LooseValue(int16_t(v)); }

// Each test gets a rig whose grid is already bound to its clsFLX; boxes, text() and title() come
// from ScriptedTest and record every message box together with the answers scripted before the
// call.
class ColumnModel : public ScriptedTest {
protected:
    GridRig rig;
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;
};

TEST_F(ColumnModel, BindingAGridGivesTheDefaults)
{
    // A second rig whose object is bound to a grid of its own, made with four columns first, so
    // the test sees only what binding does to that grid.
    GridRig four;
    GridWidget g;
    g.setCols(4);
    four.flx.EFLX(&g);
    EXPECT_EQ(g.Cols(), 4);
    // Binding leaves exactly one data row under the fixed rows.
    EXPECT_EQ(g.Rows(), g.FixedRows() + 1);
    EXPECT_EQ(g.FixedCols(), 0);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // 15 mm at 56.7 twips in single precision is 850.5, rounded to even.
        EXPECT_EQ(g.ColWidth(c), 850);
        // Captions and tooltips are numbered from 1, not from the column index 0.
        EXPECT_EQ(g.TextMatrix(0, c), QStringLiteral("I%1").arg(c + 1));
        EXPECT_EQ(four.flx.ELSTTT().at(c), LooseValue(QStringLiteral("SpaltenNr.%1").arg(c + 1)));
        EXPECT_EQ(four.flx.ELSTYP().at(c), i16(0));
        EXPECT_EQ(g.ColAlignment(c), GridWidget::AlignRightCenter);
        EXPECT_EQ(g.FixedAlignment(c), GridWidget::AlignCenterCenter);
    }
    // The bound object starts with EBOH true and EDET at -1.
    EXPECT_TRUE(four.flx.EBOH());
    EXPECT_EQ(four.flx.EDET(), -1);
}

TEST_F(ColumnModel, WidthsConvertInTheirOwnPrecision)
{
    // Millimetres times 56.7, halves to the even neighbour (by hand:
    // 15 -> 850.5 -> 850, 25 -> 1417.5 -> 1418, 12.5 -> 708.75 -> 709).
    flx.ELSB(LooseValue::list({i16(15), LooseValue(25), LooseValue(12.5f), LooseValue(12.5), LooseValue(15.0)}));
    EXPECT_EQ(grid.ColWidth(0), 850);
    EXPECT_EQ(grid.ColWidth(1), 1418);
    EXPECT_EQ(grid.ColWidth(2), 709);
    // The double 12.5 lands on 709 like the float: 708.75 is no half, so it rounds to 709 either
    // way.
    EXPECT_EQ(grid.ColWidth(3), 709);
    EXPECT_EQ(grid.ColWidth(4), 850);
}

TEST_F(ColumnModel, WidthsResetTheOtherListsButNotTheSecondLineAndImportKeys)
{
    // Every list is filled first so the next ELSB shows which of them it resets.
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10), i16(10)}));
    flx.ELST2(LooseValue::texts({"a", "b", "c", "d", "e"}));
    flx.ELSELEK(LooseValue::texts({"k1", "k2", "k3", "k4", "k5"}));
    flx.ELSTYP(LooseValue::list({i16(1), i16(0), i16(0), i16(0), i16(7)}));
    flx.ELMIN(LooseValue::list({i16(1), i16(1), i16(1), i16(1), i16(1)}));
    flx.ELCBO(4, LooseValue::texts({"x"}));
    flx.EBOH(false);

    // Three widths shrink the grid to three columns. ELST2 and ELSELEK still hold five entries,
    // more than the grid now has.
    flx.ELSB(LooseValue::list({i16(20), i16(20), i16(20)}));
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(flx.ELST1(), LooseValue::texts({"I1", "I2", "I3"}));
    EXPECT_EQ(flx.ELSTYP(), LooseValue::list({i16(0), i16(0), i16(0)}));
    EXPECT_EQ(flx.ELMIN(), LooseValue::emptyList(3));
    EXPECT_EQ(flx.ELMAX(), LooseValue::emptyList(3));
    EXPECT_EQ(flx.ELFORMAT(), LooseValue::emptyList(3));
    EXPECT_TRUE(flx.ELCBO(2).isEmpty());
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_TRUE(flx.EBOH());
    EXPECT_EQ(flx.ELST2(), LooseValue::texts({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(flx.ELSELEK(), LooseValue::texts({"k1", "k2", "k3", "k4", "k5"}));
}

TEST_F(ColumnModel, IndexLevelsMakeTheLeadingColumnsFixed)
{
    // The type of each column, and the number of leading fixed columns those types should give.
    struct Case {
        QList<int> types;
        int fixed;
    };
    const Case cases[] = {
        {{1, 2, 0, 0}, 2},
        {{2, 1, 0}, 2},  // the levels are counted, their places play no part
        {{0, 1}, 1},
        {{2, 0}, 0},  // no level 1: no index columns at all
        {{1, 2, 3, 0}, 3},
        {{0, 7, 4, 5, 6}, 0},
    };
    // Widths go in before types on each pass, because ELSB resets the type list and would undo the
    // types.
    for (const Case& c : cases) {
        QList<LooseValue> widths, types;
        for (int t : c.types) {
            widths << i16(10);
            types << i16(t);
        }
        flx.ELSB(LooseValue::list(widths));
        flx.ELSTYP(LooseValue::list(types));
        EXPECT_EQ(grid.FixedCols(), c.fixed) << c.types.size() << " columns";
    }
    // (0, 1): the numbers go into column 1, wherever it stands.
    flx.ELSB(LooseValue::list({i16(10), i16(10)}));
    flx.ELSTYP(LooseValue::list({i16(0), i16(1)}));
    // Four rows give three data rows, numbered 0, 1 and 2 in the level-1 column.
    grid.setRows(4);
    grid.Clear();
    flx.NUMMERIEREN();
    EXPECT_EQ(rig.column(1), QStringList({"0", "1", "2"}));
    EXPECT_EQ(rig.column(0), QStringList({"", "", ""}));
}

TEST_F(ColumnModel, IndexStartsAndMaximaSetTheRows)
{
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10)}));
    flx.ELSTYP(LooseValue::list({i16(1), i16(2), i16(0)}));

    // Level 1 runs only over its start 0. The Integer 1 is the maximum of level 2, so there are 1
    // x (1 - 0 + 1) = 2 rows.
    flx.ELINDEXMIN(LooseValue::list({i16(0), i16(0)}));
    flx.ELINDEXMAX(i16(1));
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 2);
    EXPECT_EQ(rig.column(0), QStringList({"0", "0"}));
    EXPECT_EQ(rig.column(1), QStringList({"0", "1"}));

    // A Long is not an Integer: neither the maxima nor the rows change.
    flx.ELINDEXMAX(LooseValue(int32_t(5)));
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 2);
    EXPECT_EQ(flx.ELINDEXMAX(), LooseValue(int32_t(5)));

    // Three levels: (1 - 0 + 1) x (2 - 0 + 1) rows.
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10)}));
    flx.ELSTYP(LooseValue::list({i16(1), i16(2), i16(3), i16(0)}));
    flx.ELINDEXMAX(LooseValue::list({i16(1), i16(2)}));
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 6);
    // Level 3 runs fastest: 0 to 2 within each value of level 2.
    EXPECT_EQ(rig.column(2), QStringList({"0", "1", "2", "0", "1", "2"}));

    // ELINDEXMIN: an Integer starts level 1, a list of four changes nothing
    // but renumbers.
    flx.ELINDEXMIN(i16(5));
    EXPECT_EQ(rig.column(0).first(), QStringLiteral("5"));
    EXPECT_EQ(rig.column(1).first(), QStringLiteral("0"));
    // The x is written back to 5, which shows that the list of four renumbered the rows while
    // keeping the start of level 1.
    grid.setTextMatrix(1, 0, QStringLiteral("x"));
    flx.ELINDEXMIN(LooseValue::list({i16(9), i16(9), i16(9), i16(9)}));
    EXPECT_EQ(rig.column(0).first(), QStringLiteral("5"));
    EXPECT_EQ(flx.ELINDEXMIN(), LooseValue::list({i16(9), i16(9), i16(9), i16(9)}));

    // Types set after the index settings: start values back to 0, maxima and
    // rows kept, ELINDEXMAX reads a Long 0.
    const int32_t rows = grid.Rows();
    flx.ELSTYP(LooseValue::list({i16(1), i16(2), i16(3), i16(0)}));
    EXPECT_EQ(grid.Rows(), rows);
    EXPECT_EQ(flx.ELINDEXMAX(), LooseValue(int32_t(0)));
    EXPECT_EQ(rig.column(0).first(), QStringLiteral("0"));
    EXPECT_EQ(rig.column(2), QStringList({"0", "1", "2", "0", "1", "2"}));
}

TEST_F(ColumnModel, AMaximaListOfOneElementShowsTheBoxAndKeepsLevelThree)
{
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10)}));
    flx.ELSTYP(LooseValue::list({i16(1), i16(2), i16(3), i16(0)}));
    flx.ELINDEXMAX(LooseValue::list({i16(1), i16(2)}));
    boxes.answer(vb::OK);
    // The single element still becomes the maximum of level 2 before the box. Level 3 keeps its 2,
    // which gives 3 x 3 = 9 rows.
    flx.ELINDEXMAX(LooseValue::list({i16(2)}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / ELINDEXMAX"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 9\nSubscript out of range"));
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 9) << "(2 - 0 + 1) x (2 - 0 + 1), level 3 keeping its 2";
}

TEST_F(ColumnModel, ShortCaptionListShowsABoxPerMissingColumn)
{
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10)}));
    // OK at the first missing column (index 2) goes on to the next one. Cancel at column 3 then
    // ends the setter, and column 2 keeps its default caption I3.
    boxes.answer(vb::OK);
    boxes.answer(vb::Cancel);
    flx.ELST1(LooseValue::texts({"a", "b"}));
    ASSERT_EQ(boxes.boxes().size(), 2) << "Cancel at the second missing column ends the setter";
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / LST1"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("I3"));
}

TEST_F(ColumnModel, AlignmentsAndTheirBoxTitle)
{
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10)}));
    // Column 3 is set to left-top beforehand so that element 3 can be seen leaving the alignment
    // as it was.
    grid.setColAlignment(3, GridWidget::AlignLeftTop);
    flx.ELA(LooseValue::list({i16(0), i16(1), i16(2), i16(3)}));
    EXPECT_EQ(grid.ColAlignment(0), GridWidget::AlignLeftCenter);
    EXPECT_EQ(grid.ColAlignment(1), GridWidget::AlignCenterCenter);
    EXPECT_EQ(grid.ColAlignment(2), GridWidget::AlignRightCenter);
    EXPECT_EQ(grid.ColAlignment(3), GridWidget::AlignLeftTop) << "element 3 leaves the alignment";
    EXPECT_EQ(grid.FixedAlignment(3), GridWidget::AlignCenterCenter);

    // One element for four columns shows the box, and Cancel ends the setter at once.
    boxes.answer(vb::Cancel);
    flx.ELA(LooseValue::list({i16(0)}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / LA ")) << "the title ends with a blank";
}

TEST_F(ColumnModel, CellAccessorIsRowFirst)
{
    flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10)}));
    grid.setRows(4);
    grid.setTextMatrix(2, 3, QStringLiteral("r2c3"));
    EXPECT_EQ(flx.EMATRIX(2, 3), QStringLiteral("r2c3"));

    // Element (r, c) holds r * 10 + c, so cell (3, 1) reads 31 only if the list is indexed row
    // first, like the grid.
    QList<LooseValue> rows;
    for (int r = 0; r < 4; ++r) {
        QList<LooseValue> cells;
        for (int c = 0; c < 4; ++c)
            cells << LooseValue(r * 10 + c);
        rows << LooseValue::list(cells);
    }
    flx.EMATRIX(3, 1, LooseValue::list(rows));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("31"));

    // Not a two-dimensional list: the box, the cell unchanged.
    boxes.answer(vb::OK);
    flx.EMATRIX(3, 1, LooseValue(5));
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / EMATRIX"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("31"));
}

TEST_F(ColumnModel, CaptionStripNeedsTheGridFirst)
{
    // An object with no grid bound: EPIC on it can place the strip neither left nor top, and two
    // OK answers are scripted for the two boxes.
    clsFLX lonely;
    CaptionStrip strip(&rig.window);
    strip.move(7, 9);
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    lonely.EPIC(&strip);
    ASSERT_EQ(boxes.boxes().size(), 2) << "once for Left, once for Top";
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / PIC"));
    EXPECT_EQ(strip.pos(), QPoint(7, 9));

    // With the grid bound the strip lies half a millimetre inside its corner.
    EXPECT_EQ(rig.pic->Left(), grid.Left() + 30) << "28.35 twips, two pixels";
    EXPECT_EQ(rig.pic->Top(), grid.Top() + 30);
}

TEST_F(ColumnModel, CoupledObjectIsCreatedUnboundOnFirstRead)
{
    // The first read creates the coupled object without a grid. The second read returns that same
    // object.
    clsFLX& coupled = flx.EFLXK();
    EXPECT_EQ(coupled.EFLX(), nullptr);
    EXPECT_EQ(&flx.EFLXK(), &coupled);
    // The row operations do not repeat on it (and do not fail).
    rig.defineSoilGrid();
    flx.ZEILEEINFUEGEN();
    // The bound grid stays enabled after the insert.
    EXPECT_TRUE(grid.Enabled());
}

}  // namespace

namespace {

// Every operation traps its run-time errors in the box titled after it; an
// object without a grid fails in each.
TEST(GridErrorBoxes, TitlesAsTheUsersKnowThem)
{
    // One operation per case, with its expected box title and the expected first line of the box
    // text.
    struct Case {
        std::function<void(clsFLX&)> call;
        QString title;
        QString prefix;
    };
    // The titles are compared character for character as written here.
    const Case cases[] = {
        {[](clsFLX& f) { f.ZEILEEINFUEGEN(); }, "MSFlexGrid / Zeile einfügen", "VB-Fehler: 91"},
        {[](clsFLX& f) { f.ZEILEENTFERNEN(); }, "MSFlexGrid / Zeile eintfernen", "VB-Fehler: 91"},
        {[](clsFLX& f) { f.BEARBEITEN(0, 0); }, "MSFlexGrid / Bearbeiten", "VB-Fehler: 91"},
        {[](clsFLX& f) { f.EINFUEGEN(0); }, "MSFlexGrid / Einfügen", "VB-Fehler: 9"},
        {[](clsFLX& f) { f.TOOLTIP(0, 0); }, "MSFlexGrid / ToolTip", "VB-Fehler: 91"},
        {[](clsFLX& f) { f.SCHRIFTEINSTELLUNGEN(); }, "MSFlexGrid / Schrifteinstellungen", "VB-Fehler:91"},
        {[](clsFLX& f) { f.AKTUALISIEREN(); }, "MSFlexGrid / Aktulisieren", "VB-Fehler: 91"},
        {[](clsFLX& f) { f.ELSTYP(LooseValue::list({LooseValue(int16_t(1))})); }, "LSTYP - FlexGrid", "VB-Fehler: 91"},
        {[](clsFLX& f) { f.ELSB(LooseValue::list({LooseValue(int16_t(1))})); }, "MSFlexGrid / LSB", "VB-Fehler: 91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // A fresh ScriptedDialogs and a fresh unbound object for each case, so the boxes and
        // answers of one call never run into the next.
        ScriptedDialogs boxes;
        // Cancel answers the first box, which ends the operation.
        boxes.boxes.answer(vb::Cancel);
        clsFLX unbound;
        c.call(unbound);
        ASSERT_GE(boxes.boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.title(0), c.title);
        // The text is the error line, then a newline, then whatever follows.
        EXPECT_TRUE(boxes.text(0).startsWith(c.prefix + QLatin1Char('\n'))) << boxes.text(0).toStdString();
        EXPECT_EQ(boxes.boxes.boxes().at(0).style, vb::OKCancel | vb::Exclamation);
    }
}

}  // namespace
