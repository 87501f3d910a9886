// The form's keys and buttons: the keypad's decimal key, Ctrl+S, Alt+Q,
// copy and paste in the active grid, the copy and paste buttons beside the
// support and water grids, and the placing of the tab control.
#include "FormRig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class Keys : public FormTest {
protected:
    void keypadDecimal(const QString& layoutText)
    {
        QTest::keyClick(focus(), layoutText == "," ? Qt::Key_Comma : Qt::Key_Period, Qt::KeypadModifier);
        settle();
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // Selects a block of a grid by dragging from one cell to another.
    void select(GridWidget* g, int32_t r1, int c1, int32_t r2, int c2)
    {
        QWidget* vp = g->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, g->cellRect(r1, c1).center());
        const QPoint to = g->cellRect(r2, c2).center();
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        settle();
    }
};

TEST_F(Keys, TheKeypadsDecimalKeyTypesTheLocalesSeparator)
{
    for (const QString layout : {".", ","}) {
        SCOPED_TRACE(layout.toStdString());
        form.reset();
        useSeparator(QLatin1Char(','));
        start(0);
        fill(form->txtE, "1");
        keypadDecimal(layout);
        type("5");
        EXPECT_EQ(form->txtE->text(), "1,5");
        leave();

        // In a grid's editor, and as the key that opens it.
        typeRows(3, 3, {{"", "1", "2"}});
        clickCell(form->msgFLX[3], 1, 3);
        keypadDecimal(layout);
        type("25");
        key(Qt::Key_Return);
        EXPECT_EQ(column(3, 3), QStringList({"0,25"}));
        clickTab(0);
    }
    // A point where the locale writes one.
    form.reset();
    useSeparator(QLatin1Char('.'));
    start(0);
    fill(form->txtL, "2");
    keypadDecimal(",");
    type("5");
    EXPECT_EQ(form->txtL->text(), "2.5");
}

TEST_F(Keys, SaveAndQuitGoToTheMainWindow)
{
    start(0);
    fill(form->txtKOM, "Notiz");
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_Q);
    key(Qt::Key_Q, Qt::ControlModifier);
    key(Qt::Key_Q, Qt::AltModifier);
    clickTab(3);
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shell.calls, QStringList({"panel 8", "Beenden", "panel 8"}));
}

TEST_F(Keys, CopyAndPasteActOnTheActiveGrid)
{
    start(2);
    typeRows(3, 3, {{"0", "", "1", "2"}, {"0", "", "2", "4"}});
    select(form->msgFLX[3], 1, 2, 2, 3);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "1\t2.00\r2\t4.00");

    // Pasted into the right side's selection.
    clickTab(3);
    GridWidget* right = form->msgFLX[4];
    ASSERT_TRUE(right->Enabled());
    QGuiApplication::clipboard()->setText("7\t9.5\r8\t9.75");
    select(right, 1, 2, 2, 3);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column(4, 2), QStringList({"7", "8"}));

    // In a text box the keys are the box's own.
    fill(form->txtKOM, "Notiz");
    form->txtKOM->selectAll();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "Notiz");
    EXPECT_EQ(column(4, 2), QStringList({"7", "8"}));
}

// The copy and paste buttons on the support and water tabs carry other
// numbers than the grid beside them.
TEST_F(Keys, CopyAndPasteButtonsActOnTheGridBesideThem)
{
    start(0);
    typeRows(8, 4, {{"", "", "3", "0"}});
    select(form->msgFLX[8], 1, 2, 1, 2);
    click(form->cmdK[5]);
    EXPECT_EQ(clipboard(), "3.00");

    typeRows(6, 5, {{"", "8"}});
    typeRows(7, 5, {{"", "6"}});
    select(form->msgFLX[6], 1, 2, 1, 2);
    click(form->cmdK[7]);
    EXPECT_EQ(clipboard(), "8.00");
    select(form->msgFLX[7], 1, 2, 1, 2);
    click(form->cmdE[8]);
    EXPECT_EQ(column(7, 2), QStringList({"8.00"}));

    clickTab(0);
    chooseMethod(2);
    typeRows(5, 4, {{"1", "", "0", "2"}});
    QGuiApplication::clipboard()->setText("4.5");
    select(form->msgFLX[5], 1, 3, 1, 3);
    click(form->cmdE[6]);
    EXPECT_EQ(column(5, 3), QStringList({"4.5"}));
}

TEST_F(Keys, TheTabControlStaysCentredUnderTheLabel)
{
    load();
    for (int width : {1500, 2000}) {
        form->resize(width, 900);
        const QRect tabs = form->SSTab->geometry();
        EXPECT_EQ(tabs.x(), (width - tabs.width()) / 2);
        EXPECT_EQ(form->fraKEN->x(), tabs.x());
        EXPECT_LT(form->fraKEN->geometry().bottom(), tabs.top());
    }
}

}  // namespace
