// Result page 1 with its dialogs: the right mouse button on the diagrams
// opens them, their OK stores and redraws what the page shows, and the page
// keys lead to the neighbouring pages.

#include "PageFixture.h"
#include "RecordingPage.h"

#include "ComboBoxAdapter.h"
#include "frmKONTEXT11.h"
#include "frmKONTEXTACHSE.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Figures 11 and 14 to 16 open a captioned dialog on the right button. The left button, and
// figures 12, 13 and 17, open none, so withDialog yields an empty caption there.
TEST_F(PageOneTest, RightButtonOnTheDiagramsOpensTheirDialogs)
{
    timeSteps(true);
    mdiSEITE1* page = load();
    page->show();
    const struct {
        int figure;
        Qt::MouseButton button;
        const char* caption;
    } cases[] = {
        {11, Qt::RightButton, "Kontextmenü Diagramme"},
        {14, Qt::RightButton, "Kontextmenü Querkraftverlauf"},
        {15, Qt::RightButton, "Kontextmenü Momentenverlauf"},
        {16, Qt::RightButton, "Kontextmenü Verschiebungsverlauf"},
        {11, Qt::LeftButton, ""},
        {12, Qt::RightButton, ""},
        {13, Qt::RightButton, ""},
        {17, Qt::RightButton, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDialog(page->picBILD(c.figure), c.button, &cancel), QString::fromUtf8(c.caption)) << c.figure;
}

TEST_F(PageOneTest, AxisDialogOkRedrawsItsFigureWithTheStoredRange)
{
    timeSteps(true);
    mdiSEITE1* page = load();
    page->show();
    // Before the dialog, figure 15 holds its stored XMIN of -50.
    EXPECT_EQ(view(15, "XMIN"), -50);
    withDialog(page->picBILD(15), Qt::RightButton, [](QWidget* d) {
        auto* dialog = static_cast<frmKONTEXTACHSE*>(d);
        // The entry is found by its text, so the test does not depend on the order of the list.
        dialog->XMIN().setListIndex(dialog->cboXMIN->findText(QStringLiteral("-300")));
        dialog->cmdOK->click();
    });
    EXPECT_EQ(view(15, "XMIN"), -300);
    EXPECT_EQ(view(15, "XMAX"), 300);
    // The figure's own view takes the new range as well as its stored row, so OK redraws it with
    // -300.
    EXPECT_FLOAT_EQ(page->GRAFIK(15)->view().XMIN, -300);
    // The scales were computed anew and stored.
    EXPECT_NE(view(15, "MX"), 0);
    // One flag for all diagrams: the others keep their stored ranges too.
    execute(QStringLiteral("UPDATE G0 SET XMIN=-90, XMAX=90 WHERE IDOBJEKT=14"));
    endRows();
    // Redrawing figure 14 must use the -90 written to its row, because the flag set by OK applies
    // to every diagram.
    page->BILD(14);
    EXPECT_FLOAT_EQ(page->GRAFIK(14)->view().XMIN, -90);
}

TEST_F(PageOneTest, DiagramDialogOkShowsTheChosenStepOnThePageAndOnPageTwo)
{
    timeSteps(true);
    // Page two is a RecordingPage, so the figures it is told to draw can be read back afterwards.
    host.registerPage(QStringLiteral("mdiSEITE2"), [] { return new RecordingPage(QStringLiteral("mdiSEITE2")); });
    mdiSEITE1* page = load();
    page->show();
    auto* p2 = static_cast<RecordingPage*>(host.page(QStringLiteral("mdiSEITE2")));
    ASSERT_NE(p2, nullptr);
    // The draws made while loading are dropped, so only those caused by OK remain.
    p2->drawn.clear();
    withDialog(page->picBILD(11), Qt::RightButton, [](QWidget* d) {
        auto* dialog = static_cast<frmKONTEXT11*>(d);
        // List index 1 selects time step 1, which the page then stores as AKTIZ.
        dialog->AKTIZ().setListIndex(1);
        dialog->cmdOK->click();
    });
    EXPECT_EQ(page->choices().AKTIZ, 1);
    // Table 12 shows the iterations of step 1, the extremes those of step 1
    // (every node 1 there, shear force of node 0 at step 0 is 0).
    const auto s = drawn(page, 12);
    EXPECT_TRUE(s->texts().join(QLatin1Char('|')).contains(QStringLiteral("Anzahl der Iterationen|4.00")));
    EXPECT_EQ(page->extremes().QMAX, 1);
    // OK on the diagram dialog redraws every figure of page two, 21 to 26, in that order.
    EXPECT_EQ(p2->drawn.join(QLatin1Char(',')), QStringLiteral("21,22,23,24,25,26"));
}

TEST_F(PageOneTest, PageKeysLeadToTheNeighbouringPages)
{
    freeWall();
    host.registerPage(QStringLiteral("mdiSEITE2"), [] { return new RecordingPage(QStringLiteral("mdiSEITE2")); });
    host.registerPage(QStringLiteral("mdiESEITE1"), [] { return new RecordingPage(QStringLiteral("mdiESEITE1")); });
    mdiSEITE1* page = load();
    // PageDown leads to the input graphics page only when that page is loaded, so nothing is shown
    // yet.
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_TRUE(host.shown.isEmpty()) << "the input graphics page is not loaded";
    QTest::keyClick(page, Qt::Key_PageUp);
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("mdiSEITE2")});
    host.loadPage(QStringLiteral("mdiESEITE1"));
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_EQ(host.shown.last(), QStringLiteral("mdiESEITE1"));
    // Each of the two page switches hid page one once.
    EXPECT_EQ(host.hidden, (QStringList{QStringLiteral("mdiSEITE1"), QStringLiteral("mdiSEITE1")}));
    // Ctrl+P calls the shell with "panel 11".
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(shell.calls.last(), QStringLiteral("panel 11"));
}

}  // namespace
