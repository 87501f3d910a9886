// The dialog of the mobilisation diagrams: its lists, what it preselects
// from the stored choices, what OK writes for both sides, the presets, and
// Cancel and the close box writing nothing.

#include "MobilisationFixture.h"

#include "Variant.h"
#include "frmKONTEXT42.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

class MobilisationDialogTest : public MobilisationTest {
protected:
    void TearDown() override
    {
        // The preset test switches the separator to a comma per loop, so it is put back to '.'
        // here before the base teardown runs, or later tests would read the range lists with a
        // comma.
        VbLocale::setDecimalSeparator(QChar(u'.'));
        MobilisationTest::TearDown();
    }

    // Returns the item texts in list order, so a test can compare a whole list in one check.
    static QStringList entries(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QStringList entries(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Returns the row indices of the selected items in ascending order; an empty list means
    // nothing is selected.
    static QList<int> selected(const QListWidget* list)
    {
        QList<int> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out << i;
        return out;
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
    // whatever the dialog does on a user's pick. If the text is missing, findText gives -1 and the
    // ASSERT stops only this helper with a failure.
    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // Reads the BOAKT mark of side K, section I1 and step I0 through the fixture's stored(), which
    // adds ID=1 to the condition.
    bool mark(int K, int I1, int I0)
    {
        return stored(QStringLiteral("A9_1"), QStringLiteral("BOAKT"),
                      QStringLiteral("K=%1 AND I1=%2 AND I0=%3").arg(K).arg(I1).arg(I0))
            .toBool();
    }
    // Reads one column of the single A1 row; "1=1" only fills the condition that stored() joins
    // with AND.
    int16_t a1(const char* column)
    {
        return stored(QStringLiteral("A1"), QString::fromLatin1(column), QStringLiteral("1=1")).toInt16();
    }
};

TEST_F(MobilisationDialogTest, ListsAndTheStoredChoicesOfTheClickedSide)
{
    // Three sections, steps 0 to 4; the right side marks 1 and 3, the left
    // side 0 only.
    general(4);
    // Choices are BONEU false, AKTIT 0, BOA1 1, BOA2 0 and BOA5 2, so section 0 is current and
    // only the first check box is on.
    choices({false, 0, 1, 0, 2});
    soil(1, 1, 1, 1, 1);
    for (int I1 = 0; I1 <= 2; ++I1)
        for (int I0 = 0; I0 <= 4; ++I0) {
            // Left-side forces are stored negative, as the fixture's Step expects; the last field
            // sets BOAKT, so here only step 0 is marked.
            step(1, I1, I0, {1, -50, -20, -300, -4, 12, 0, 0, 0, -50, 0, -50, I0 == 0});
            step(2, I1, I0, {1, 40, 15, 200, -3, 10, 0, 0, 0, 40, 0, 40, I0 == 1 || I0 == 3});
        }
    mdiSEITE4* page = load();
    // Opened on figure 42, so the dialog works on side K 2, and its list selection comes from that
    // side's marks.
    frmKONTEXT42 dialog(*page, *page->picBILD(42));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kontextmenü Mob.fkt."));
    EXPECT_EQ(dialog.SSTab->currentIndex(), 0);
    EXPECT_EQ(dialog.K(), 2);
    EXPECT_EQ(entries(dialog.cboAKTIT), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(entries(dialog.lstBOAKT), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(selected(dialog.lstBOAKT), (QList<int>{1, 3}));
    EXPECT_TRUE(dialog.chkBOA1->isChecked());
    EXPECT_FALSE(dialog.chkBOA2->isChecked());
    EXPECT_TRUE(dialog.optBOA5[0]->isChecked()) << "stored 2 is \"Mob.fkt.\"";
    // The presets frame stays hidden unless the fourth mode button is checked, as the preset test
    // shows.
    EXPECT_FALSE(dialog.fraVORGABEN->isVisibleTo(&dialog));
    // The range lists: -720 out of order, no -4; the widths end at 16000;
    // the E heights are the starts without 0.
    EXPECT_EQ(dialog.cboXMIN->count(), 101);
    EXPECT_EQ(dialog.cboXMIN->itemText(9), QStringLiteral("-720"));
    EXPECT_EQ(dialog.cboXMIN->findText(QStringLiteral("-4")), -1);
    EXPECT_EQ(dialog.cboXDIFF->count(), 62);
    EXPECT_EQ(dialog.cboXDIFF->itemText(61), QStringLiteral("16000"));
    EXPECT_EQ(dialog.cboYMIN->count(), 48);
    EXPECT_EQ(dialog.cboYDIFF->count(), 47);
    EXPECT_EQ(dialog.cboYDIFF->itemText(0), QStringLiteral("1"));

    // Opened from the left diagram: the left side's marks.
    frmKONTEXT42 left(*page, *page->picBILD(41));
    EXPECT_EQ(left.K(), 1);
    EXPECT_EQ(selected(left.lstBOAKT), QList<int>{0});
}

TEST_F(MobilisationDialogTest, OkWritesTheChoicesAndGivesBothSidesTheMarksOfTheClickedSide)
{
    general(4);
    choices({false, 0, 0, 0, 0});
    soil(1, 1, 1, 1, 1);
    for (int I1 = 0; I1 <= 2; ++I1)
        for (int I0 = 0; I0 <= 4; ++I0) {
            step(1, I1, I0, {1, -50, -20, -300, -4, 12, 0, 0, 0, -50, 0, -50, true});
            step(2, I1, I0, {1, 40, 15, 200, -3, 10, 0, 0, 0, 40, 0, 40, false});
        }
    mdiSEITE4* page = load();
    // Kept so the end of the test can show that OK without the presets mode leaves both view
    // records alone.
    const double XMIN41 = viewValue(41, "XMIN"), XMAX42 = viewValue(42, "XMAX");
    frmKONTEXT42 dialog(*page, *page->picBILD(41));
    // Left side all marked and right side none, so after OK both sides carrying steps 0 and 4 only
    // proves that the clicked side's choice was copied to the other side.
    choose(dialog.cboAKTIT, QStringLiteral("2"));
    dialog.chkBOA2->setChecked(true);
    dialog.lstBOAKT->clearSelection();
    dialog.lstBOAKT->item(0)->setSelected(true);
    dialog.lstBOAKT->item(4)->setSelected(true);
    dialog.optBOA5[1]->setChecked(true);  // "Iteration"
    dialog.cmdOK->click();
    EXPECT_EQ(page->Tag, QStringLiteral("OK"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(a1("AKTIT"), 2);
    EXPECT_EQ(a1("BOA1"), 0);
    EXPECT_EQ(a1("BOA2"), 1);
    // The second mode button is stored as 3; the first is stored as 2, the fourth as 1 and the
    // third as 0, as the other cases show.
    EXPECT_EQ(a1("BOA5"), 3);
    for (int K = 1; K <= 2; ++K)
        for (int I0 = 0; I0 <= 4; ++I0)
            EXPECT_EQ(mark(K, 2, I0), I0 == 0 || I0 == 4) << "side " << K << " step " << I0;
    // Other sections keep their marks; no presets written.
    EXPECT_TRUE(mark(1, 1, 2));
    EXPECT_FALSE(mark(2, 1, 2));
    EXPECT_EQ(viewValue(41, "XMIN"), XMIN41);
    EXPECT_EQ(viewValue(42, "XMAX"), XMAX42);
}

TEST_F(MobilisationDialogTest, PresetsAreStoredForBothDiagramsInAnyLocale)
{
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        SCOPED_TRACE(QString(separator).toStdString());
        VbLocale::setDecimalSeparator(separator);
        // Each loop pass needs fresh rows, because the previous pass's OK wrote choices and
        // presets.
        emptyTables({"G0", "A9_1", "A3", "E2", "E5"});
        standardResults();
        mdiSEITE4* page = load();
        // Figure 42 as stored: -4.5 .. 0.5 and 0 .. 300.
        view(42, -4.5, 0.5, 0, 300);
        frmKONTEXT42 dialog(*page, *page->picBILD(42));
        const QString minus45 = QStringLiteral("-4") + separator + QStringLiteral("5");
        EXPECT_EQ(dialog.cboXMIN->currentText(), minus45);
        EXPECT_EQ(dialog.cboXDIFF->currentText(), QStringLiteral("5"));
        EXPECT_EQ(dialog.cboYMIN->currentText(), QStringLiteral("0"));
        EXPECT_EQ(dialog.cboYDIFF->currentText(), QStringLiteral("300"));

        dialog.optBOA5[3]->setChecked(true);
        EXPECT_TRUE(dialog.fraVORGABEN->isVisibleTo(&dialog));
        // The new width 0.5 gives XMAX = -4.5 + 0.5 = -4, written to both figures below.
        choose(dialog.cboXDIFF, QStringLiteral("0") + separator + QStringLiteral("5"));
        dialog.cmdOK->click();
        EXPECT_EQ(a1("BOA5"), 1);
        for (int figure : {41, 42}) {
            SCOPED_TRACE(figure);
            EXPECT_EQ(viewValue(figure, "XMIN"), -4.5);
            EXPECT_EQ(viewValue(figure, "XMAX"), -4);
            EXPECT_EQ(viewValue(figure, "YMIN"), 0);
            EXPECT_EQ(viewValue(figure, "YMAX"), 300);
        }
        EXPECT_EQ(viewValue(41, "MX"), 0);

        // The page then draws both diagrams over the presets.
        page->KONTEXT(true, true, page->BackColor(), page->picBILD(41)->BackColor());
        EXPECT_EQ(page->grafik(41)->view().XMAX, -4);
        EXPECT_EQ(page->grafik(42)->view().XMIN, -4.5);
    }
}

// The combos show figure 42's view record even though the dialog opens on figure 41.
TEST_F(MobilisationDialogTest, EveryRangeListHoldsAChoiceAndAnEmptyRangeIsNeverStored)
{
    standardResults();
    mdiSEITE4* page = load();
    // No entry matches: the nearest is chosen (-4.2 -> -4.5, width 3.3 ->
    // 3.5, 7 -> 5, height 0 -> 1).
    view(42, -4.2f, -0.9f, 7, 0);
    frmKONTEXT42 dialog(*page, *page->picBILD(41));
    EXPECT_EQ(dialog.cboXMIN->currentText(), QStringLiteral("-4.5"));
    EXPECT_EQ(dialog.cboXDIFF->currentText(), QStringLiteral("3.5"));
    EXPECT_EQ(dialog.cboYMIN->currentText(), QStringLiteral("5"));
    EXPECT_EQ(dialog.cboYDIFF->currentText(), QStringLiteral("1"));

    // Without a width the range would be empty: a message, nothing
    // written, the dialog stays.
    dialog.show();
    dialog.optBOA5[3]->setChecked(true);
    // Index -1 leaves the height combo with no choice, which OK must refuse.
    dialog.cboYDIFF->setCurrentIndex(-1);
    // Queues the answer for the one message box OK is expected to raise.
    boxes.answer(vb::OK);
    dialog.cmdOK->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Kontextmenü Mob.fkt."));
    EXPECT_TRUE(dialog.isVisible());
    // An empty Tag shows that no answer reached the page; YMIN still being 7 shows that no preset
    // was written.
    EXPECT_TRUE(page->Tag.isEmpty());
    EXPECT_EQ(viewValue(42, "YMIN"), 7);
    EXPECT_EQ(a1("BOA5"), 0);
    dialog.close();
}

TEST_F(MobilisationDialogTest, ANewSectionPutsTheModeBackSoNoPresetsAreWritten)
{
    standardResults({false, 0, 0, 0, 1});
    mdiSEITE4* page = load();
    frmKONTEXT42 dialog(*page, *page->picBILD(41));
    EXPECT_TRUE(dialog.optBOA5[3]->isChecked()) << "stored 1 is \"Vorgaben\"";
    // Picking a section puts the mode on the third button, stored as 0, so OK writes no presets
    // even though "Vorgaben" was stored.
    choose(dialog.cboAKTIT, QStringLiteral("1"));
    EXPECT_TRUE(dialog.optBOA5[2]->isChecked());
    EXPECT_EQ(entries(dialog.lstBOAKT), QStringList{"0"}) << "section 1 has step 0 only";
    // With G0 emptied, any preset write would show up as a row in the count below.
    db.connection()->execute(QStringLiteral("DELETE FROM G0"));
    dialog.cmdOK->click();
    EXPECT_EQ(a1("BOA5"), 0);
    EXPECT_EQ(a1("AKTIT"), 1);
    EXPECT_EQ(db.count(QStringLiteral("G0")), 0);
}

TEST_F(MobilisationDialogTest, CancelEscAndTheCloseBoxWriteNothing)
{
    standardResults({false, 0, 0, 0, 0});
    mdiSEITE4* page = load();
    // Joins every mark in K, I1, I0 order with AKTIT and BOA5, so any write by the dialog changes
    // the string.
    const auto before = [&] {
        return db.scalar(QStringLiteral("SELECT group_concat(BOAKT) FROM (SELECT BOAKT FROM A9_1 ORDER BY K, I1, I0)"))
                   .toString()
               + QStringLiteral("/") + QString::number(a1("AKTIT")) + QString::number(a1("BOA5"));
    };
    const QString stored = before();
    const struct {
        const char* how;
        const char* answer;
    } cases[] = {{"Abbrechen", "Abbrechen"}, {"Esc", "Abbrechen"}, {"close box", "OK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Set before each case: Cancel and Esc answer "Abbrechen", while the close box leaves this
        // "OK" untouched.
        page->Tag = QStringLiteral("OK");
        frmKONTEXT42 dialog(*page, *page->picBILD(41));
        dialog.show();
        choose(dialog.cboAKTIT, QStringLiteral("1"));
        dialog.optBOA5[0]->setChecked(true);
        dialog.lstBOAKT->selectAll();
        // Each way of leaving is chosen by comparing the case's label text.
        if (QLatin1String(c.how) == QLatin1String("Abbrechen"))
            dialog.cmdABBRECHEN->click();
        else if (QLatin1String(c.how) == QLatin1String("Esc"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(page->Tag, QString::fromLatin1(c.answer));
        EXPECT_EQ(before(), stored);
    }
}

}  // namespace
