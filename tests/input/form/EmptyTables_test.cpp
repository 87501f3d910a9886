// The empty table as the engineer meets it after "Neu": a grid that holds no
// rows of the data set is grey, takes no input and shows one blank row,
// whatever tab is shown, whatever row was inserted and removed again, and
// after a save, which writes no rows for it. A press on it and the keys
// typed after it change no other field.
#include "FormRig.h"

#include "CaseName.h"
#include "CaptionStrip.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Each method with the one table the case opens before its save, and the
// row the save stores for it: the defaults the tabs give an open table's
// empty cells (soils 20, 20, 0, 30, 0.333, 0.333, 0, 3, 3, 0, 2, 0.5, 2,
// 0.5, 0.001, 0.05; loads at the wall ends 0; a surcharge 0).
struct MethodCase {
    std::string what;
    int method;
    int grid;  // the table opened
    int tab;
    const char* table;
    const char* row;  // as stored, after the ID
};
void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.what; }

const MethodCase methodCases[] = {
    {"given loads", 0, 11, 9, "E11", "0|0|0|0|0"},
    {"given displacements", 1, 0, 1, "E5", "0|20|20|0|30|0.333|0.333|0|3|3|0|2|0.5|2|0.5|0.001|0.05"},
    {"displacement dependent", 2, 9, 8, "E9", "0|1|0|0"},
};

// The grids each tab shows (the supports by method).
QList<int> gridsOfTab(int tab)
{
    switch (tab) {
    case 1: return {0};
    case 2: return {1, 2};
    case 3: return {3, 4};
    case 4: return {8, 5};
    case 5: return {6, 7};
    case 8: return {9, 10};
    case 9: return {11};
    default: return {};
    }
}

class EmptyTables : public FormTest, public ::testing::WithParamInterface<MethodCase> {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        useSeparator(QLatin1Char(','));
        start(GetParam().method);
    }

    // What keeps the empty tables of the form from being empty: a row
    // count other than one, or a row with text in it.
    QStringList emptyTableFaults() const
    {
        QStringList faults;
        for (int i = 0; i < mdiEINGABE::GridCount; ++i) {
            GridWidget* g = form->msgFLX[i];
            if (g->Enabled())
                continue;
            if (g->Rows() != g->FixedRows() + 1)
                faults << QStringLiteral("grid %1: %2 rows").arg(i).arg(g->Rows() - g->FixedRows());
            for (int32_t r = g->FixedRows(); r < g->Rows(); ++r) {
                QStringList cells;
                bool blank = true;
                for (int c = 0; c < g->Cols(); ++c) {
                    cells << g->TextMatrix(r, c);
                    blank = blank && cells.last().isEmpty();
                }
                if (!blank)
                    faults << QStringLiteral("grid %1: %2").arg(i).arg(cells.join(QStringLiteral(" | ")));
            }
        }
        return faults;
    }
    // Every tab brought to the front, as far as the method offers it.
    void showEveryTab()
    {
        for (int t = 0; t < mdiEINGABE::TabCount; ++t)
            clickTab(t);
        clickTab(0);
    }
    // The tabs the method offers that show grids, each brought to the front
    // in turn, with the grids shown on it.
    template <class F>
    void onEachShownGrid(F&& f)
    {
        for (int t = 0; t < mdiEINGABE::TabCount; ++t) {
            clickTab(t);
            if (form->SSTab->currentIndex() != t)
                continue;  // not offered by the method
            for (int i : gridsOfTab(t)) {
                if (form->msgFLX[i]->isVisible())
                    f(t, i);
            }
        }
    }
    // The texts of every box of the form.
    QStringList boxTexts() const
    {
        QStringList out;
        for (const QLineEdit* box : form->findChildren<QLineEdit*>())
            out << box->objectName() + QLatin1Char('=') + box->text();
        return out;
    }
};

TEST_P(EmptyTables, StayBlankThroughTabsRowButtonsAndSave)
{
    const MethodCase& c = GetParam();
    for (int i = 0; i < mdiEINGABE::GridCount; ++i)
        ASSERT_FALSE(form->msgFLX[i]->Enabled()) << "grid " << i << " of a new data set";
    EXPECT_EQ(emptyTableFaults(), QStringList()) << "after Neu";
    showEveryTab();
    EXPECT_EQ(emptyTableFaults(), QStringList()) << "after every tab was shown";
    showEveryTab();
    EXPECT_EQ(emptyTableFaults(), QStringList()) << "after every tab was shown again";

    // A row inserted and removed again leaves the table empty as it was,
    // on its own tab and after the tabs change.
    int shown = 0;
    onEachShownGrid([&](int tab, int i) {
        ++shown;
        click(form->cmdH[i]);
        EXPECT_TRUE(form->msgFLX[i]->Enabled()) << "grid " << i << ": \"Zeile einfügen\" opens it";
        click(form->cmdW[i]);
        EXPECT_FALSE(form->msgFLX[i]->Enabled()) << "grid " << i << ": \"Zeile entfernen\" empties it";
        clickCell(form->msgFLX[i], form->msgFLX[i]->FixedRows(), form->msgFLX[i]->FixedCols());
        EXPECT_EQ(emptyTableFaults(), QStringList()) << "grid " << i << " on tab " << tab;
    });
    EXPECT_GE(shown, 5) << "the method's tabs show its grids";
    showEveryTab();
    EXPECT_EQ(emptyTableFaults(), QStringList()) << "after insert, remove and every tab";

    // One table opened: it takes its defaults, and the save stores them,
    // and nothing for the empty tables.
    clickTab(c.tab);
    click(form->cmdH[c.grid]);
    ASSERT_TRUE(form->msgFLX[c.grid]->Enabled());
    ASSERT_TRUE(save(1));
    EXPECT_EQ(emptyTableFaults(), QStringList()) << "after the save";
    // Stored numbers read back in the desk's notation.
    const QString row = QStringLiteral("1|") + QString::fromLatin1(c.row).replace(QLatin1Char('.'), QLatin1Char(','));
    for (const char* table : {"E3", "E4", "E5", "E6", "E7", "E9", "E11"}) {
        const QStringList expected = QLatin1String(table) == QLatin1String(c.table) ? QStringList{row} : QStringList{};
        EXPECT_EQ(rowsOf(table, 1), expected) << table;
    }
    // Given displacements keep their water levels in boxes (empty here).
    if (c.method != 1) {
        EXPECT_EQ(rowsOf("E10", 1), QStringList()) << "no water level without a water-pressure row";
    }

    // Opened again, the tables without rows are empty tables as before.
    form.reset();
    ASSERT_TRUE(open());
    showEveryTab();
    EXPECT_TRUE(form->msgFLX[c.grid]->Enabled());
    EXPECT_EQ(emptyTableFaults(), QStringList()) << "after the data set was opened";
}

// "BG7" in the label, then a press on an empty table and "1,8" typed: the
// label stays "BG7", and so does every other box; the table stays empty.
TEST_P(EmptyTables, APressAndKeysChangeNoOtherField)
{
    fill(form->txtKEN, "BG7");
    int pressed = 0;
    onEachShownGrid([&](int tab, int i) {
        GridWidget* g = form->msgFLX[i];
        for (QWidget* where : {static_cast<QWidget*>(g->viewport()), static_cast<QWidget*>(form->picFLX[i])}) {
            SCOPED_TRACE(QStringLiteral("grid %1 on tab %2, %3").arg(i).arg(tab).arg(where->objectName()).toStdString());
            click(form->txtKEN);
            ASSERT_EQ(focus(), form->txtKEN);
            const QStringList before = boxTexts();
            if (where == g->viewport())
                QTest::mouseClick(where, Qt::LeftButton, {}, g->cellRect(g->FixedRows(), g->FixedCols()).center());
            else
                QTest::mouseClick(where, Qt::LeftButton, {}, where->rect().center());
            settle();
            type("1,8");
            key(Qt::Key_Return);
            EXPECT_EQ(boxTexts(), before);
            EXPECT_EQ(emptyTableFaults(), QStringList());
            ++pressed;
        }
    });
    EXPECT_GE(pressed, 10);
    EXPECT_EQ(form->txtKEN->text(), "BG7");
}

// An open table's caption strip takes no focus of its own: a press on it
// gives the focus to the table, and "1,8" typed then goes into the table,
// not into the label left before.
TEST_P(EmptyTables, APressOnAnOpenTablesCaptionGivesTheTableTheKeys)
{
    fill(form->txtKEN, "BG7");
    int pressed = 0;
    onEachShownGrid([&](int tab, int i) {
        SCOPED_TRACE(QStringLiteral("grid %1 on tab %2").arg(i).arg(tab).toStdString());
        click(form->cmdH[i]);
        GridWidget* g = form->msgFLX[i];
        ASSERT_TRUE(g->Enabled());
        click(form->txtKEN);
        ASSERT_EQ(focus(), form->txtKEN);
        QTest::mouseClick(form->picFLX[i], Qt::LeftButton, {}, form->picFLX[i]->rect().center());
        settle();
        EXPECT_EQ(focus(), g);
        type("1,8");
        key(Qt::Key_Return);
        EXPECT_EQ(form->txtKEN->text(), "BG7");
        ++pressed;
    });
    EXPECT_GE(pressed, 5);
}

INSTANTIATE_TEST_SUITE_P(EachMethod, EmptyTables, ::testing::ValuesIn(methodCases), CaseName());

}  // namespace
