// The axis-minimum dialogs of the symmetric diagrams: which entry stands for
// the stored minimum, what OK stores and redraws, and that Cancel stores
// nothing.

#include "DialogFixture.h"

#include "ComboBoxAdapter.h"
#include "frmKONTEXTACHSE.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Tests the axis-minimum dialog frmKONTEXTACHSE with its three built-in configurations and one
// hand-built configuration. Each test seeds A1 with BOA4 at 0 and may store a G0 view row for one
// figure. It then builds the dialog from a configuration and an optional page, picks a list index
// through the XMIN() adapter, and clicks OK or Cancel or closes the window. The results are read
// back from the G0 row with view(), from the A1 flag with stored(), and from the page's list of
// redrawn figures.
class AxisDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // BOA4 starts at 0, so a 1 after OK shows the dialog set it, and a 0 after Cancel shows
        // nothing was written.
        db.insert(QStringLiteral("A1"), {{"ID", 1}, {"BOA4", 0}});
    }
    void storeMinimum(int figure, float xmin)
    {
        // The row is symmetric, with XMAX equal to -xmin, and carries non-zero MX 2.5 and MY 0.1
        // so tests can tell whether OK reset the scaling to 0. For example, storeMinimum(14, -40)
        // gives XMIN -40 and XMAX 40.
        db.insert(QStringLiteral("G0"), {{"ID", 1}, {"IDOBJEKT", figure}, {"XMIN", xmin}, {"XMAX", -xmin},
                                         {"MX", 2.5}, {"MY", 0.1}});
    }
};

TEST_F(AxisDialogTest, TheStoredMinimumSelectsItsEntryOrTheNearestOne)
{
    using C = frmKONTEXTACHSE;
    const struct {
        C::Configuration (*configuration)();
        bool stored;   // a G0 row exists
        float xmin;
        const char* selected;
        int index;
    } cases[] = {
        {&C::figure14, true, -5000, "-5000", 0},
        {&C::figure14, true, -1, "-1", 26},
        {&C::figure15, true, -250, "-250", 12},
        // No entry equals: the nearest, never an empty choice.
        {&C::figure14, true, 0, "-1", 26},
        {&C::figure15, false, 0, "-1", 26},
        {&C::figure14, true, -260, "-250", 12},
        {&C::figure14, true, -7000, "-5000", 0},
        {&C::figure14, true, 40, "-1", 26},
        {&C::figure16, true, -1e10f, "-10000000000", 0},
        // -1E7 stands before -5E7.
        {&C::figure16, true, -1e7f, "-10000000", 5},
        {&C::figure16, true, -5e7f, "-50000000", 6},
        {&C::figure16, true, -0.4f, "-1", 28},
        {&C::figure16, true, -2e6f, "-1000000", 8},
        {&C::figure16, true, -3e6f, "-5000000", 7},  // equally near: the first, the wider axis
    };
    for (const auto& c : cases) {
        // Clearing G0 on each pass keeps an earlier case's row from deciding this case's
        // selection.
        db.connection()->execute(QStringLiteral("DELETE FROM G0"));
        const C::Configuration config = c.configuration();
        // With no stored row the dialog starts on "-1", index 26, as the unstored figure15 case
        // expects.
        if (c.stored)
            storeMinimum(config.figure, c.xmin);
        frmKONTEXTACHSE dialog(config, nullptr);
        // The figure and minimum go into the failure message so a failing row of the table can be
        // identified.
        EXPECT_EQ(dialog.XMIN().ListIndex(), c.index) << config.figure << " " << c.xmin;
        EXPECT_EQ(dialog.cboXMIN->currentText(), QString::fromLatin1(c.selected)) << config.figure << " " << c.xmin;
    }
}

TEST_F(AxisDialogTest, ConfigurationsDifferOnlyInCaptionFigureListAndPlace)
{
    const auto c14 = frmKONTEXTACHSE::figure14(), c15 = frmKONTEXTACHSE::figure15(), c16 = frmKONTEXTACHSE::figure16();
    EXPECT_EQ(c14.caption, QStringLiteral("Kontextmenü Querkraftverlauf"));
    EXPECT_EQ(c15.caption, QStringLiteral("Kontextmenü Momentenverlauf"));
    EXPECT_EQ(c16.caption, QStringLiteral("Kontextmenü Verschiebungsverlauf"));
    // figure14 and figure15 share 27 entries, while figure16 has 29 and starts at -10000000000.
    EXPECT_EQ(c14.entries.size(), 27);
    EXPECT_EQ(c15.entries, c14.entries);
    ASSERT_EQ(c16.entries.size(), 29);
    EXPECT_EQ(c16.entries.first(), QStringLiteral("-10000000000"));
    EXPECT_EQ(c16.listWidthTwips, 1665);
    EXPECT_EQ(c14.listWidthTwips, 1005);
    // Every entry of the wide list is exactly a Single.
    for (const QString& e : c16.entries)
        EXPECT_EQ(double(xmin::valueOf(e)), e.toDouble()) << e.toStdString();

    frmKONTEXTACHSE dialog(c16, nullptr);
    EXPECT_EQ(dialog.windowTitle(), c16.caption);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmKONTEXT16"));
    // 1665 twips become 111 pixels, which is 15 twips per pixel.
    EXPECT_EQ(dialog.cboXMIN->width(), 111);  // 1665 twips
    EXPECT_FALSE(dialog.cmdOK->isDefault());
    EXPECT_FALSE(dialog.cmdABBRECHEN->autoDefault());
}

TEST_F(AxisDialogTest, OkStoresTheSymmetricRangeSetsStoredScalingAndRedrawsOnlyItsFigure)
{
    RecordingPage* page = load("mdiSEITE1");
    // Two figures get rows so the test can show that OK on figure 15 leaves figure 14's -90 and
    // its MX of 2.5 untouched.
    storeMinimum(15, -40);
    storeMinimum(14, -90);
    frmKONTEXTACHSE dialog(frmKONTEXTACHSE::figure15(), page);
    // findText turns the shown string into its index, and choosing -300 stores XMIN -300 and XMAX
    // 300.
    dialog.XMIN().setListIndex(dialog.cboXMIN->findText(QStringLiteral("-300")));
    dialog.cmdOK->click();

    EXPECT_EQ(view(15, "XMIN").toDouble(), -300);
    EXPECT_EQ(view(15, "XMAX").toDouble(), 300);
    EXPECT_EQ(view(15, "MX").toDouble(), 0);
    EXPECT_EQ(view(15, "MY").toDouble(), 0);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1);
    EXPECT_EQ(view(14, "XMIN").toDouble(), -90) << "another figure's row stays";
    EXPECT_EQ(view(14, "MX").toDouble(), 2.5);
    EXPECT_EQ(page->drawn, QStringList{QStringLiteral("15")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AxisDialogTest, OkWithoutAChangeRewritesTheMinimumAndAsksForNewScales)
{
    RecordingPage* page = load("mdiSEITE1");
    // With no G0 row for figure 16 the dialog starts on "-1", so OK writes -1 and 1 and resets MX
    // even though nothing was changed.
    frmKONTEXTACHSE dialog(frmKONTEXTACHSE::figure16(), page);  // no row yet: "-1"
    dialog.cmdOK->click();
    EXPECT_EQ(view(16, "XMIN").toDouble(), -1);
    EXPECT_EQ(view(16, "XMAX").toDouble(), 1);
    EXPECT_EQ(view(16, "MX").toDouble(), 0);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1);
    EXPECT_EQ(page->drawn, QStringList{QStringLiteral("16")});
}

TEST_F(AxisDialogTest, WithNothingSelectedTheViewRowKeepsItsRange)
{
    RecordingPage* page = load("mdiSEITE1");
    storeMinimum(14, -40);
    frmKONTEXTACHSE dialog(frmKONTEXTACHSE::figure14(), page);
    // Index -1 means nothing is chosen; OK then keeps XMIN, XMAX and MX, yet still sets BOA4 and
    // redraws figure 14.
    dialog.XMIN().setListIndex(-1);
    dialog.cmdOK->click();
    EXPECT_EQ(view(14, "XMIN").toDouble(), -40);
    EXPECT_EQ(view(14, "XMAX").toDouble(), 40);
    EXPECT_EQ(view(14, "MX").toDouble(), 2.5);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1);
    EXPECT_EQ(page->drawn, QStringList{QStringLiteral("14")});
}

TEST_F(AxisDialogTest, CancelAndTheCloseBoxStoreNothing)
{
    RecordingPage* page = load("mdiSEITE1");
    storeMinimum(14, -40);
    // Pass 0 clicks Cancel and pass 1 closes the window, and both must leave the dialog Rejected.
    for (int way = 0; way < 2; ++way) {
        frmKONTEXTACHSE dialog(frmKONTEXTACHSE::figure14(), page);
        // Choosing index 0 before leaving shows that a changed selection is not written either.
        dialog.XMIN().setListIndex(0);
        if (way == 0)
            dialog.cmdABBRECHEN->click();
        else
            dialog.close();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(view(14, "XMIN").toDouble(), -40);
    EXPECT_EQ(view(14, "MX").toDouble(), 2.5);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 0);
    EXPECT_TRUE(page->drawn.isEmpty());
}

TEST_F(AxisDialogTest, AFourthConfigurationServesAnotherPagesDiagram)
{
    RecordingPage* page = load("mdiSEITE2");
    storeMinimum(23, -150);
    // Only the caption, figure, entries and leftFactor are set; every other field keeps the
    // struct's default.
    frmKONTEXTACHSE::Configuration bedding;
    bedding.caption = QStringLiteral("Kontextmenü Bettungskräfte, Auflagerkräfte und Lasten");
    bedding.figure = 23;
    bedding.entries = xmin::standard();
    bedding.leftFactor = 0.07;
    frmKONTEXTACHSE dialog(bedding, page);
    // The stored -150 is one of the xmin::standard() entries, so the dialog preselects it exactly.
    EXPECT_EQ(dialog.cboXMIN->currentText(), QStringLiteral("-150"));
    dialog.XMIN().setListIndex(dialog.cboXMIN->findText(QStringLiteral("-20")));
    dialog.cmdOK->click();
    EXPECT_EQ(view(23, "XMIN").toDouble(), -20);
    EXPECT_EQ(view(23, "XMAX").toDouble(), 20);
    EXPECT_EQ(page->drawn, QStringList{QStringLiteral("23")});
}

}  // namespace
