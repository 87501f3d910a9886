// The refresh: numbering, display formats over every filled cell, and the
// elapsed-time column worked out from the date and time columns. Expected
// times are counted by hand from the calendar and the clock.
#include "GridRig.h"

#include <gtest/gtest.h>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }

class Refresh : public ScriptedTest {
protected:
    GridRig rig;
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;

    // Columns of the given types; elapsed-time format missing unless given.
    void columns(QList<int> types, LooseValue formats)
    {
        QList<LooseValue> widths, typeList;
        for (int t : types) {
            widths << i16(20);
            typeList << i16(t);
        }
        flx.ELSB(LooseValue::list(widths));
        flx.ELSTYP(LooseValue::list(typeList));
        flx.ELFORMAT(formats);
    }
    void rows(const QList<QStringList>& cells)
    {
        grid.setRows(grid.FixedRows() + static_cast<int32_t>(cells.size()));
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                grid.setTextMatrix(grid.FixedRows() + r, c, cells[r][c]);
    }
};

TEST_F(Refresh, FormatsEveryFilledCellOfAFormattedColumn)
{
    LocaleSeparator comma(QLatin1Char(','));
    const LooseValue missing = LooseValue::missing();
    columns({1, 0, 0, 0}, LooseValue::list({LooseValue("#0"), LooseValue("#0.00"), missing, LooseValue("")}));
    rows({{"", "1,5", "1,5", "1,50"}, {"", "", " 2 ", "abc"}, {"", "-0,004", "x", "3"}});
    flx.AKTUALISIEREN();
    EXPECT_EQ(rig.column(0), QStringList({"0", "1", "2"})) << "renumbered first";
    EXPECT_EQ(rig.column(1), QStringList({"1,50", "", "0,00"})) << "empty cells stay empty; no minus zero";
    EXPECT_EQ(rig.column(2), QStringList({"1,5", " 2 ", "x"})) << "a missing format keeps the texts";
    EXPECT_EQ(rig.column(3), QStringList({"1,5", "abc", "3"})) << "an empty format is the general one";
}

TEST_F(Refresh, ElapsedTimeFromTheDateColumnInDays)
{
    columns({4, 6}, LooseValue::emptyList(2));
    flx.EDET(-1);
    rows({{"01.03.2003", "x"}, {"02.03.2003", ""}, {"05.03.2003", ""}});
    flx.AKTUALISIEREN();
    EXPECT_EQ(rig.column(1), QStringList({"0", "1", "3"}));

    // Measured from the first row: 0, 1, 4.
    flx.EDET(0);
    flx.AKTUALISIEREN();
    EXPECT_EQ(rig.column(1), QStringList({"0", "1", "4"}));
}

TEST_F(Refresh, ElapsedTimeFromTheTimeColumnInMinutes)
{
    LocaleSeparator comma(QLatin1Char(','));
    columns({5, 6}, LooseValue::list({LooseValue(""), LooseValue::missing()}));
    // Previous-row rule; without a date a turn of midnight counts backwards.
    rows({{"08:00", "old"}, {"08:30", ""}, {"08:45:30", ""}, {"", "kept"}, {"23:50", ""}, {"00:10", ""}});
    flx.AKTUALISIEREN();
    // 30 min; 15.5 min (written as the locale writes it); a row without a
    // time keeps its text; 23:50 against the empty row before it gives 0;
    // 00:10 - 23:50 = -1420 min.
    EXPECT_EQ(rig.column(1), QStringList({"0", "30", "15,5", "kept", "0", "-1420"}));
}

TEST_F(Refresh, ElapsedTimeFromDateAndTimeInMinutes)
{
    columns({4, 5, 6}, LooseValue::list({LooseValue::missing(), LooseValue::missing(), LooseValue("#0.0")}));
    rows({{"01.03.2003", "23:00", ""}, {"02.03.2003", "01:00", ""}, {"04.03.2003", "00:30", ""}});
    flx.AKTUALISIEREN();
    // 2 h; then 1 day 23 h 30 min = 2850 min.
    EXPECT_EQ(rig.column(2), QStringList({"0", "120.0", "2850.0"}));
}

TEST_F(Refresh, ElapsedTimeMeasuredFromTheStartOfAGroup)
{
    // Column 1 names the measuring point: each row measures from the nearest
    // row above whose point differs, the header row counting as row 1.
    columns({5, 0, 6}, LooseValue::list({LooseValue::missing(), LooseValue::missing(), LooseValue::missing()}));
    rows({{"08:00", "A", ""}, {"08:10", "A", ""}, {"08:20", "B", ""}, {"08:50", "B", ""}});
    flx.EDET(1);
    flx.AKTUALISIEREN();
    // Row 2 (A): reaches the header -> row 1: 10 min. Row 3 (B): row 2
    // differs: 10 min. Row 4 (B): row 2 again: 40 min.
    EXPECT_EQ(rig.column(2), QStringList({"0", "10", "10", "40"}));
}

TEST_F(Refresh, NoElapsedColumnNoElapsedWork)
{
    columns({4, 5, 0}, LooseValue::list({LooseValue::missing(), LooseValue::missing(), LooseValue::missing()}));
    rows({{"01.03.2003", "08:00", "z"}});
    flx.AKTUALISIEREN();
    EXPECT_EQ(rig.column(2), QStringList({"z"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Refresh, AFailureShowsTheBoxWithItsOddTitle)
{
    columns({0, 0}, LooseValue::list({LooseValue("#0")}));  // one format for two columns
    rows({{"1", "2"}});
    boxes.answer(vb::OK);
    flx.AKTUALISIEREN();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Aktulisieren"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 9\nSubscript out of range"));
}

}  // namespace
