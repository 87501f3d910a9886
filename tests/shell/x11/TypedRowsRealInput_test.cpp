// The layers of a new data set typed with the X server's own mouse and keys,
// row by row and cell by cell, as an engineer types them on a German desk: a
// click on the cell where it stands on the screen, the value with its
// decimal comma, Enter. A row once moved to its time step's place while it
// was typed, so the next click on the same place of the screen went into
// another layer; and the right side's layers of time step 0, taken over
// from the left, overwrote a row typed there. Each layer must be stored as
// it was typed, and so shown when the data set is opened again.

#include "RealInput.h"

#include "Recordset.h"
#include "StatusPanelBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TypedRowsRealInputTest : public RealInputTest {
protected:
    // A new data set of the displacement-dependent method, labelled, on the
    // tab of the soil layers.
    void newDataSetOnTheLayerTab(const QString& label)
    {
        ASSERT_NO_FATAL_FAILURE(newDataSet(label));
        QTabBar* tabs = form()->SSTab->tabBar();
        ASSERT_NO_FATAL_FAILURE(click(tabs, tabs->tabRect(3).center()));
        ASSERT_TRUE(waitFor([tabs] { return tabs->currentIndex() == 3; }));
    }

    // Grid i opened with n rows by clicks on "Zeile einfügen".
    void openRows(int i, int32_t n)
    {
        QPushButton* insert = form()->cmdH[i];
        GridWidget* g = form()->msgFLX[i];
        for (int32_t k = 1; k <= n; ++k) {
            ASSERT_NO_FATAL_FAILURE(click(insert, insert->rect().center()));
            ASSERT_TRUE(waitFor([g, k] { return g->Enabled() && g->Rows() - g->FixedRows() == k; }));
        }
    }

    // A click on the cell of grid i that stands at row, col of the screen,
    // the text typed, Enter.
    void typeAt(int i, int32_t row, int col, const QString& text)
    {
        GridWidget* g = form()->msgFLX[i];
        QLineEdit* editor = form()->txtFLX[i];
        ASSERT_NO_FATAL_FAILURE(click(g->viewport(), g->cellRect(row, col).center()));
        ASSERT_TRUE(waitFor([g, row, col] { return g->hasFocus() && g->Row() == row && g->Col() == col; }))
            << "the click does not reach the cell";
        input.type(text);
        ASSERT_TRUE(waitFor([editor, text] { return editor->isVisible() && editor->text() == text; }));
        input.pressReturn();
        ASSERT_TRUE(waitFor([g, editor] { return editor->isHidden() && g->hasFocus(); })) << "the edit is not committed";
    }

    QStringList column(int i, int col) const
    {
        GridWidget* g = form()->msgFLX[i];
        QStringList out;
        for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

    // "OK" clicked: a new label is saved without a question, and the form
    // closes.
    void save()
    {
        QLabel* ok = main->stbMAIN->panelWidget(8);
        main->activateWindow();
        ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == main.get(); }));
        ASSERT_NO_FATAL_FAILURE(click(ok, ok->rect().center()));
        ASSERT_TRUE(waitFor([this] { return !formOpen(); })) << "the data set is not saved";
    }

    // The stored layers of a data set, I0|K|I1|BNR|Z in key order.
    QStringList layers(const QString& label)
    {
        Recordset rs = Recordset::open(main->cnnX(),
                                       QStringLiteral("SELECT E4.I0, E4.K, E4.I1, E4.BNR, E4.Z FROM E4 JOIN E1 ON "
                                                      "E1.ID = E4.ID WHERE E1.KEN = ? ORDER BY E4.K, E4.I0, E4.I1"),
                                       {Variant(label)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << QString::number(rs.value(c).toDouble());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The data set opened again, on the tab of the soil layers.
    void reopen(const QString& label)
    {
        pick(label);
        main->mnuOEFFNEN->trigger();
        ASSERT_TRUE(waitFor([this] { return form() != nullptr && exposed(form()->window()); }));
        QTabBar* tabs = form()->SSTab->tabBar();
        ASSERT_NO_FATAL_FAILURE(click(tabs, tabs->tabRect(3).center()));
        ASSERT_TRUE(waitFor([tabs] { return tabs->currentIndex() == 3; }));
    }
};

// Seven layers of a wall backfilled in three lifts, typed row by row (step,
// soil, depth) into rows opened first.
TEST_F(TypedRowsRealInputTest, SevenLayersTypedRowByRowAreStoredAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(newDataSetOnTheLayerTab(QStringLiteral("lagen")));
    ASSERT_NO_FATAL_FAILURE(openRows(3, 7));
    const QList<QStringList> typed = {{"0", "0", "6,00"}, {"0", "1", "9,00"}, {"1", "2", "4,50"}, {"1", "0", "6,00"},
                                      {"2", "2", "3,00"}, {"2", "0", "6,00"}, {"2", "1", "9,00"}};
    for (int r = 0; r < typed.size(); ++r) {
        for (int k = 0; k < 3; ++k)
            ASSERT_NO_FATAL_FAILURE(typeAt(3, 1 + r, k == 0 ? 0 : k + 1, typed[r][k]));
    }
    EXPECT_EQ(column(3, 3), QStringList({"6,00", "9,00", "4,50", "6,00", "3,00", "6,00", "9,00"}));
    ASSERT_NO_FATAL_FAILURE(save());
    // The running number counts within its step; the layers of step 0 stand
    // on the right side too.
    EXPECT_EQ(layers(QStringLiteral("lagen")),
              QStringList({"0|1|0|0|6", "0|1|1|1|9", "1|1|0|2|4.5", "1|1|1|0|6", "2|1|0|2|3", "2|1|1|0|6", "2|1|2|1|9",
                           "0|2|0|0|6", "0|2|1|1|9"}));

    ASSERT_NO_FATAL_FAILURE(reopen(QStringLiteral("lagen")));
    EXPECT_EQ(column(3, 0), QStringList({"0", "0", "1", "1", "2", "2", "2"}));
    EXPECT_EQ(column(3, 2), QStringList({"0", "1", "2", "0", "2", "0", "1"}));
    EXPECT_EQ(column(3, 3), QStringList({"6,00", "9,00", "4,50", "6,00", "3,00", "6,00", "9,00"}));
}

// Left rows 3, right rows 2; left row 2: soil 1, depth 7; right row 1: soil
// 0, depth 3; left row 1: soil 0, depth 2; left row 2 then an excavation
// level of step 3, with left row 3 below it.
TEST_F(TypedRowsRealInputTest, TheRightSideKeepsItsTypedLayerAndLosesTheMirrorOfAnExcavatedOne)
{
    ASSERT_NO_FATAL_FAILURE(newDataSetOnTheLayerTab(QStringLiteral("grube")));
    ASSERT_NO_FATAL_FAILURE(openRows(3, 3));
    ASSERT_NO_FATAL_FAILURE(openRows(4, 2));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 2, 2, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 2, 3, QStringLiteral("7")));
    ASSERT_NO_FATAL_FAILURE(typeAt(4, 1, 2, QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(typeAt(4, 1, 3, QStringLiteral("3")));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 1, 2, QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 1, 3, QStringLiteral("2")));
    EXPECT_EQ(column(4, 3), QStringList({"3,00", "7,00"}));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 2, 0, QStringLiteral("3")));
    EXPECT_EQ(column(4, 3), QStringList({"3,00"}));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 3, 0, QStringLiteral("3")));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 3, 2, QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 3, 3, QStringLiteral("9")));
    ASSERT_NO_FATAL_FAILURE(save());
    EXPECT_EQ(layers(QStringLiteral("grube")),
              QStringList({"0|1|0|0|2", "3|1|0|1|7", "3|1|1|0|9", "0|2|0|0|3"}));

    ASSERT_NO_FATAL_FAILURE(reopen(QStringLiteral("grube")));
    EXPECT_EQ(column(4, 2), QStringList({"0"}));
    EXPECT_EQ(column(4, 3), QStringList({"3,00"}));
}

// The right side's depth "35" left in its editor (a click into the left
// table does not close it), three left layers typed, the third one's soil
// still to come. "OK" refuses the depth beyond 30 m and sends the focus to
// it; the engineer corrects it and goes on with the third left layer: its
// soil goes into the layer whose depth was typed there, not into the row
// that its time step would put there, and every layer is stored as typed.
TEST_F(TypedRowsRealInputTest, AfterASaveRefusedForAnotherTablesValueTheLayerBeingTypedIsStillThere)
{
    ASSERT_NO_FATAL_FAILURE(newDataSetOnTheLayerTab(QStringLiteral("fels")));
    ASSERT_NO_FATAL_FAILURE(openRows(3, 3));
    ASSERT_NO_FATAL_FAILURE(openRows(4, 1));
    ASSERT_NO_FATAL_FAILURE(typeAt(4, 1, 2, QStringLiteral("0")));
    GridWidget* right = form()->msgFLX[4];
    QLineEdit* rightEditor = form()->txtFLX[4];
    ASSERT_NO_FATAL_FAILURE(click(right->viewport(), right->cellRect(1, 3).center()));
    ASSERT_TRUE(waitFor([right] { return right->hasFocus() && right->Row() == 1 && right->Col() == 3; }));
    input.type(QStringLiteral("35"));
    ASSERT_TRUE(waitFor([rightEditor] { return rightEditor->isVisible() && rightEditor->text() == QLatin1String("35"); }));
    const QList<QStringList> typed = {{"2", "2", "4"}, {"0", "0", "1"}};
    for (int r = 0; r < typed.size(); ++r) {
        for (int k = 0; k < 3; ++k)
            ASSERT_NO_FATAL_FAILURE(typeAt(3, 1 + r, k == 0 ? 0 : k + 1, typed[r][k]));
    }
    ASSERT_NO_FATAL_FAILURE(typeAt(3, 3, 3, QStringLiteral("3,5")));

    const QString refusal = clickOkAndAnswer();
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:"))) << s(refusal);
    ASSERT_TRUE(formOpen());
    ASSERT_TRUE(waitFor([rightEditor] { return rightEditor->hasFocus(); })) << "the refused value has no focus";
    input.pressBackspace();
    input.pressBackspace();
    input.type(QStringLiteral("3"));
    ASSERT_TRUE(waitFor([rightEditor] { return rightEditor->text() == QLatin1String("3"); }));
    input.pressReturn();
    ASSERT_TRUE(waitFor([rightEditor] { return rightEditor->isHidden(); })) << "the corrected value is not committed";
    EXPECT_EQ(column(3, 3), QStringList({"4,00", "1,00", "3,50"})) << "the left rows moved";

    ASSERT_NO_FATAL_FAILURE(typeAt(3, 3, 2, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(save());
    EXPECT_EQ(layers(QStringLiteral("fels")),
              QStringList({"0|1|0|0|1", "0|1|1|1|3.5", "2|1|0|2|4", "0|2|0|0|3"}));
}

}  // namespace
