// The gateway's grid column transfers over a real grid: a table written
// column by column from a grid and read back, the empty table as a disabled
// grid, Null cells, the grid growing, and the failure boxes.
#include "GridRig.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "TestDatabase.h"
#include "clsDATEN.h"

#include <gtest/gtest.h>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }

class GridTransfer : public ScriptedTest {
protected:
    TestDatabase db;
    std::unique_ptr<clsDATEN> e4;
    GridRig rig{3};
    GridWidget& grid = *rig.grid;

    void SetUp() override
    {
        db.insert("E1", {{"ID", 7}, {"KEN", "A7"}, {"AKT", true}});
        e4 = std::make_unique<clsDATEN>();
        e4->ETABELLE("E4");
        // The layer grid of the left side: time step, layer, soil, depth.
        rig.flx.ELSB(LooseValue::list({LooseValue(12.5), LooseValue(12.5), i16(15), i16(15)}));
        rig.flx.ELST1(LooseValue::texts({"Z.sch.", "Lfd.", "Boden", "Tiefe z"}));
        rig.flx.ZEILEENTFERNEN();
    }

    void fill(const QList<QStringList>& rows)
    {
        rig.flx.ZEILEEINFUEGEN();
        grid.setRows(grid.FixedRows() + static_cast<int32_t>(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid.setTextMatrix(grid.FixedRows() + r, c, rows[r][c]);
    }
    // Writes the grid to E4 of side K as the input form does: the key
    // columns first, each call naming the index columns without values.
    bool save(int16_t side)
    {
        bool ok = true;
        const QStringList columns{"I0", "I1", "BNR", "Z"};
        for (int c = 0; c < 4; ++c)
            ok = e4->DFTF(columns[c], grid, QString::number(c), "K", side, "I0", {}, "I1", {}) && ok;
        return ok;
    }
    bool load(GridWidget& target, int16_t side)
    {
        bool ok = true;
        const QStringList columns{"I0", "I1", "BNR", "Z"};
        for (int c = 0; c < 4; ++c)
            ok = e4->DTFF(columns[c], target, QString::number(c), "K", side, "I0", {}, "I1", {}) && ok;
        return ok;
    }
    QList<Variant> column(const QString& name, int16_t side)
    {
        QList<Variant> out;
        Recordset rs = Recordset::open(db.connection(),
                                       QStringLiteral("SELECT [%1] FROM E4 WHERE ID = 7 AND K = ? ORDER BY I0, I1").arg(name),
                                       {Variant(side)});
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0);
        return out;
    }
};

TEST_F(GridTransfer, RoundTripThroughTheTable)
{
    LocaleSeparator comma(QLatin1Char(','));
    fill({{"0", "0", "1", "0,5"}, {"0", "1", "2", "3,25"}, {"1", "0", "2", ""}});
    ASSERT_TRUE(save(1));
    EXPECT_EQ(column("I1", 1), QList<Variant>({int16_t(0), int16_t(1), int16_t(0)}));
    EXPECT_EQ(column("BNR", 1), QList<Variant>({int16_t(1), int16_t(2), int16_t(2)}));
    // The German cell texts are numbers in the table; a blank cell is Null.
    EXPECT_EQ(column("Z", 1), QList<Variant>({0.5f, 3.25f, Variant::null()}));
    EXPECT_EQ(db.count("E4", "ID = 7 AND K = 1"), 3);

    GridRig other(4);
    other.flx.ELSB(LooseValue::list({i16(10), i16(10), i16(10), i16(10)}));
    other.flx.ZEILEENTFERNEN();
    ASSERT_TRUE(load(*other.grid, 1));
    EXPECT_TRUE(other.grid->Enabled());
    EXPECT_EQ(other.grid->BackColor(), syscolour::WindowBackground);
    EXPECT_EQ(other.column(3), QStringList({"0,5", "3,25", ""}));
    EXPECT_EQ(other.column(2), QStringList({"1", "2", "2"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GridTransfer, TheDisabledGridDeletesTheRowsOfItsKeys)
{
    for (int16_t i = 0; i < 3; ++i) {
        db.insert("E4", {{"ID", 7}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"I1", i}, {"Z", 1.0f}});
        db.insert("E4", {{"ID", 7}, {"I0", int16_t(0)}, {"K", int16_t(2)}, {"I1", i}, {"Z", 2.0f}});
    }
    db.insert("E4", {{"ID", 8}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"I1", int16_t(0)}, {"Z", 3.0f}});
    ASSERT_FALSE(grid.Enabled());
    grid.setTextMatrix(1, 3, QStringLiteral("9"));  // a disabled grid's cells are no rows
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.count("E4", "ID = 7 AND K = 1"), 0);
    EXPECT_EQ(db.count("E4", "ID = 7 AND K = 2"), 3);
    EXPECT_EQ(db.count("E4", "ID = 8"), 1);
}

TEST_F(GridTransfer, RowsAreMatchedByPositionAddedAndDeleted)
{
    for (int16_t i = 0; i < 5; ++i)
        db.insert("E4", {{"ID", 7}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"I1", i}, {"Z", float(i)}});
    fill({{"0", "0", "", "10"}, {"0", "1", "", "11"}, {"0", "2", "", "  "}});
    ASSERT_TRUE(e4->DFTF("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    EXPECT_EQ(column("Z", 1), QList<Variant>({10.0f, 11.0f, Variant::null()})) << "three over five; blanks are Null";

    db.connection()->execute("DELETE FROM E4 WHERE I1 > 0");
    ASSERT_TRUE(e4->DFTF("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    EXPECT_EQ(db.count("E4", "ID = 7 AND K = 1"), 3) << "three over one: two rows added";
}

TEST_F(GridTransfer, ReadingNoRowsMakesTheEmptyTable)
{
    fill({{"a", "b", "c", "d"}});
    ASSERT_TRUE(grid.Enabled());
    ASSERT_TRUE(e4->DTFF("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(grid.BackColor(), grid.BackColorFixed());
    EXPECT_EQ(rig.column(3), QStringList({"d"})) << "its cells stay as they were";
}

TEST_F(GridTransfer, ReadingGrowsTheGridAndNullLeavesTheCell)
{
    for (int16_t i = 0; i < 10; ++i)
        db.insert("E4", {{"ID", 7}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"I1", i},
                         {"Z", i == 4 ? Variant::null() : Variant(float(i) + 0.5f)}});
    // Ten rows into a grid of two fixed rows and three rows in all.
    GridWidget two;
    two.setCols(4);
    two.setRows(3);
    two.setFixedRows(2);
    ASSERT_TRUE(e4->DTFF("Z", two, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    EXPECT_EQ(two.Rows(), 12);
    EXPECT_EQ(two.TextMatrix(2, 3), QStringLiteral("0.5"));
    EXPECT_EQ(two.TextMatrix(6, 3), QString()) << "row of the Null";
    EXPECT_EQ(two.TextMatrix(7, 3), QStringLiteral("5.5")) << "the value after a Null still goes one row on";
    EXPECT_EQ(two.TextMatrix(11, 3), QStringLiteral("9.5"));

    // A Null leaves the text a cell has; the grid is never made smaller.
    two.setTextMatrix(6, 3, QStringLiteral("kept"));
    two.setRows(20);
    ASSERT_TRUE(e4->DTFF("Z", two, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    EXPECT_EQ(two.TextMatrix(6, 3), QStringLiteral("kept"));
    EXPECT_EQ(two.Rows(), 20);

    // The first row filled: the first data row, or ZNR + 1 beyond it.
    GridWidget one;
    one.setCols(4);
    ASSERT_TRUE(e4->DTFF("Z", one, "3", "K", int16_t(1), "I0", {}, "I1", {}, {}, 3));
    EXPECT_EQ(one.TextMatrix(4, 3), QStringLiteral("0.5"));
    EXPECT_EQ(one.Rows(), 14);
    GridWidget first;
    first.setCols(4);
    ASSERT_TRUE(e4->DTFFM("Z", first, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    EXPECT_EQ(first.TextMatrix(1, 3), QStringLiteral("0.5"));
    EXPECT_EQ(first.Rows(), 11);
    ASSERT_TRUE(e4->DTFF("Z", first, "3", "K", int16_t(1), "I0", {}, "I1", {}, {}, 1));
    EXPECT_EQ(first.Rows(), 11) << "ZNR 1 is not beyond the one fixed row";
}

TEST_F(GridTransfer, FailuresNameTheGridColumnAndOkGoesOn)
{
    fill({{"0", "0", "1", "abc"}, {"0", "1", "2", "2"}});
    ASSERT_TRUE(e4->DFTF("I0", grid, "0", "K", int16_t(1), "I0", {}, "I1", {}));
    ASSERT_TRUE(e4->DFTF("I1", grid, "1", "K", int16_t(1), "I0", {}, "I1", {}));

    // A letter in a number column: the box, OK leaves the cell out and the
    // write goes on, but reports that the column is not the grid's.
    boxes.answer(vb::OK);
    EXPECT_FALSE(e4->DFTF("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", {}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Werte der Spalte Z der Tabelle E4 können nicht in die Spalte 3\n"
                                                  "der FlexGrid-Tabelle 3 geschrieben werden!\nVB-Fehler: ")))
        << text(0).toStdString();
    EXPECT_EQ(title(0), QStringLiteral("Datenfehler"));
    EXPECT_EQ(boxes.boxes().at(0).style, vb::OKCancel | vb::Exclamation);
    EXPECT_EQ(column("Z", 1), QList<Variant>({Variant::null(), 2.0f})) << "the rows after the failing cell are written";
    boxes.answer(vb::OK);
    EXPECT_FALSE(e4->DFTFM("Z", grid, "3", "K", int16_t(1), "I0", {})) << "the short form alike";
    grid.setTextMatrix(1, 3, QStringLiteral("1"));
    EXPECT_TRUE(e4->DFTF("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", {})) << "no failure, no false";
    grid.setTextMatrix(1, 3, QStringLiteral("abc"));

    // Cancel ends the write with false.
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(e4->DFTF("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", {}));

    // The short form with an empty last key: the statement cannot run.
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(e4->DFTFM("Z", grid, "3", "K", int16_t(1), "I0", {}, "I1", QString()));
    EXPECT_TRUE(text(3).contains(QStringLiteral("VB-Fehler: ")));

    // Reading a column the table does not have.
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(e4->DTFF("NOPE", grid, "3", "K", int16_t(1)));
    EXPECT_TRUE(text(4).startsWith(QStringLiteral("Werte der Spalte NOPE der Tabelle E4 können nicht in die Spalte 3\n"
                                                  "der FlexGrid-Tabelle 3 eingelesen werden!\nVB-Fehler: ")))
        << text(4).toStdString();
}

}  // namespace
