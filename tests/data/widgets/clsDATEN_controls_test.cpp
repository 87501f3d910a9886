// Control transfers between real widgets (through their adapters) and the
// tables: what a form stores and restores.
#include "../GatewayFixture.h"

#include "CheckBoxAdapter.h"
#include "ComboBoxAdapter.h"
#include "LabelAdapter.h"
#include "ListBoxAdapter.h"
#include "OptionButtonAdapter.h"
#include "TextBoxAdapter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

class GatewayControls : public GatewayTest {
protected:
    QWidget form;
    QVBoxLayout* layout = new QVBoxLayout(&form);
    QCheckBox* check = add(new QCheckBox(QStringLiteral("&Summen")));
    QRadioButton* opt1 = add(new QRadioButton(QStringLiteral("automatisch")));
    QRadioButton* opt2 = add(new QRadioButton(QStringLiteral("vorgegeben")));
    QLabel* label = add(new QLabel);
    QLineEdit* edit = add(new QLineEdit);
    QListWidget* list = add(new QListWidget);
    QComboBox* pick = add(new QComboBox);
    QComboBox* editable = add(new QComboBox);

    CheckBoxAdapter chk{check};
    OptionButtonAdapter optA{opt1}, optB{opt2};
    LabelAdapter lbl{label, 3};
    TextBoxAdapter txt{edit};
    ListBoxAdapter lst{list};
    ComboBoxAdapter cbo{pick};
    ComboBoxAdapter cboEdit{editable};
    clsDATEN g;

    // A check or option box takes a click only on its indicator and text,
    // not anywhere in the width the layout gives it.
    static void clickBox(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

    template <class W>
    W* add(W* w)
    {
        layout->addWidget(w);
        return w;
    }
    void SetUp() override
    {
        GatewayTest::SetUp();
        editable->setEditable(true);
        for (const char* m : {"Vorgegebene Belastungen", "Vorgegebene Verschiebungen",
                              "Verschiebungsabhängige Belastungen"})
            pick->addItem(QString::fromUtf8(m));
        pick->setCurrentIndex(-1);
        g.ESPIDW(7);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST_F(GatewayControls, CheckBoxStatesRoundTripGreyIncluded)
{
    g.ETABELLE("A1");
    // Nothing stored yet: the box is cleared.
    chk.setValue(1);
    EXPECT_TRUE(g.DTFC("BOA1", chk));
    EXPECT_EQ(check->checkState(), Qt::Unchecked);

    // The user ticks it; the setting is stored and restored.
    clickBox(check);
    ASSERT_TRUE(g.DFTC("BOA1", chk));
    EXPECT_EQ(db.scalar("SELECT BOA1 FROM A1 WHERE ID = 7"), Variant(int16_t(1)));
    // Grey written reads back grey.
    chk.setValue(2);
    ASSERT_TRUE(g.DFTCV("BOA2", chk));
    chk.setValue(0);
    ASSERT_TRUE(g.DTFCV("BOA2", chk));
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
    ASSERT_TRUE(g.DTFC("BOA1", chk));
    EXPECT_EQ(check->checkState(), Qt::Checked);

    // A stored value the box cannot show is raised; the box stays as it was.
    db.connection()->execute("UPDATE A1 SET BOA4 = 3 WHERE ID = 7");
    EXPECT_EQ(thrownNumber([&] { g.DTFC("BOA4", chk); }), vberr::InvalidPropertyValue);
    EXPECT_EQ(check->checkState(), Qt::Checked);

    // The caption.
    g.ETABELLE("E1");
    ASSERT_TRUE(g.DFTCC("KOM", chk));
    check->setText("x");
    ASSERT_TRUE(g.DTFCC("KOM", chk));
    EXPECT_EQ(check->text(), "&Summen");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayControls, OptionButtonsStoreTheirChoiceAndNullClears)
{
    g.ETABELLE("A1");
    clickBox(opt2);
    ASSERT_TRUE(g.DFTO("BOA3", optB));
    EXPECT_EQ(db.scalar("SELECT BOA3 FROM A1 WHERE ID = 7").toBool(), true);
    ASSERT_TRUE(g.DFTOV("BOA4", optA));
    EXPECT_EQ(db.scalar("SELECT BOA4 FROM A1 WHERE ID = 7").toBool(), false);

    clickBox(opt1);
    ASSERT_TRUE(g.DTFO("BOA3", optB));
    EXPECT_TRUE(opt2->isChecked());
    EXPECT_FALSE(opt1->isChecked());
    // A Null column clears the chosen button: the group then has none.
    ASSERT_TRUE(g.DTFOV("BOA5", optB));
    EXPECT_FALSE(opt2->isChecked());
    EXPECT_FALSE(opt1->isChecked());

    g.ETABELLE("E1");
    ASSERT_TRUE(g.DFTOC("KOM", optA));
    ASSERT_TRUE(g.DTFOC("KOM", optB));
    EXPECT_EQ(opt2->text(), "automatisch");
}

TEST_F(GatewayControls, LabelWithApostropheAndControlArrayIndex)
{
    g.ETABELLE("E1");
    lbl.setCaption("d'Artagn");
    ASSERT_TRUE(g.DFTL("KEN", lbl));
    EXPECT_EQ(db.scalar("SELECT KEN FROM E1 WHERE ID = 7"), Variant("d'Artagn"));
    label->clear();
    ASSERT_TRUE(g.DTFLC("KEN", lbl));
    EXPECT_EQ(label->text(), "d'Artagn");
    // The label found by its text, as a preset is found by its key.
    g.ESPID("");
    g.ESPK1("KEN");
    g.ESPK1W(lbl.Caption());
    ASSERT_TRUE(g.DFTLC("KOM", lbl));
    EXPECT_EQ(db.scalar("SELECT KOM FROM E1 WHERE ID = 7"), Variant("d'Artagn"));
    ASSERT_TRUE(g.DTFL("KOM", lbl));
    EXPECT_EQ(label->text(), "d'Artagn");

    g.ESPID("ID");
    g.ESPK1("");
    g.ETABELLE("E3");
    ASSERT_TRUE(g.DFTLI("UPK", lbl, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(db.scalar("SELECT UPK FROM E3 WHERE ID = 7"), Variant(int16_t(3)));
    LabelAdapter single(label);
    EXPECT_EQ(thrownNumber([&] { g.DFTLI("UPK", single, "I0", int16_t(0), "I1", int16_t(2)); }),
              ctlerr::NotAnArray);
    EXPECT_EQ(db.count("E3"), 1) << "nothing written for a label outside an array";
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayControls, TextBoxesNumbersInTheLocaleFormAndEmptyAsNull)
{
    DecimalSeparator comma(',');
    g.ETABELLE("E3");
    edit->setFocus();
    QTest::keyClicks(edit, "2,5");
    ASSERT_TRUE(g.DFTT("Z", txt, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(db.scalar("SELECT Z FROM E3 WHERE ID = 7"), Variant(2.5f));
    db.connection()->execute("UPDATE E3 SET Z = 1.5");
    ASSERT_TRUE(g.DTFTT("Z", txt, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(edit->text(), "1,5");

    edit->clear();
    ASSERT_TRUE(g.DFTTT("Z", txt, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_TRUE(db.scalar("SELECT Z FROM E3 WHERE ID = 7").isNull());
    edit->setText("old");
    ASSERT_TRUE(g.DTFT("Z", txt, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(edit->text(), "") << "the box is always overwritten";

    // A text the number column refuses: the message, False.
    edit->setText("abc");
    boxes.answer(vb::OK);
    EXPECT_FALSE(g.DFTT("Z", txt, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(text(0), "Wert abc kann nicht in die Spalte Z der Tabelle E3 gespeichert werden!");
}

TEST_F(GatewayControls, ListPositionsRestoreAndRunTheChoiceHandler)
{
    QSignalSpy clicks(&cbo, &ComboBoxAdapter::click);
    g.ETABELLE("E2");
    // Nothing chosen: -1 is stored.
    ASSERT_TRUE(g.DFTML("BVERF", cbo));
    EXPECT_EQ(db.scalar("SELECT BVERF FROM E2 WHERE ID = 7"), Variant(int16_t(-1)));
    // The user picks the third method with the keyboard.
    pick->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pick, Qt::Key_Down);
    ASSERT_EQ(cbo.ListIndex(), 2);
    ASSERT_TRUE(g.DFTML("BVERF", cbo));
    EXPECT_EQ(db.scalar("SELECT BVERF FROM E2 WHERE ID = 7"), Variant(int16_t(2)));

    // Restoring the stored position runs the handler, also when the list
    // already stands there.
    clicks.clear();
    ASSERT_TRUE(g.DTFML("BVERF", cbo));
    EXPECT_EQ(cbo.ListIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    // No row: the first entry.
    g.ESPIDW(99);
    ASSERT_TRUE(g.DTFML("BVERF", cbo));
    EXPECT_EQ(cbo.ListIndex(), 0);
    EXPECT_EQ(clicks.count(), 2);
    // An empty list is left alone.
    QSignalSpy editClicks(&cboEdit, &ComboBoxAdapter::click);
    g.ESPIDW(7);
    ASSERT_TRUE(g.DTFML("BVERF", cboEdit));
    EXPECT_EQ(editClicks.count(), 0);
    // A stored position beyond the list is raised.
    db.connection()->execute("UPDATE E2 SET BVERF = 5");
    EXPECT_EQ(thrownNumber([&] { g.DTFML("BVERF", cbo); }), vberr::InvalidPropertyValue);
    EXPECT_EQ(cbo.ListIndex(), 0);

    // The list box the same way.
    QSignalSpy listClicks(&lst, &ListBoxAdapter::click);
    for (const char* e : {"E3", "E4"})
        lst.AddItem(e);
    db.connection()->execute("UPDATE E2 SET BVERF = 1");
    ASSERT_TRUE(g.DTFIL("BVERF", lst));
    EXPECT_EQ(lst.ListIndex(), 1);
    EXPECT_EQ(listClicks.count(), 1);
    ASSERT_TRUE(g.DTFIL("BVERF", lst));
    EXPECT_EQ(listClicks.count(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(g.DFTIL("STPA", lst));
    EXPECT_EQ(db.scalar("SELECT STPA FROM E2 WHERE ID = 7"), Variant(int16_t(0)));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayControls, EntriesWrittenAndAppended)
{
    g.ETABELLE("E1");
    // The chosen entry's text; none chosen gives Null.
    lst.AddItem("L'eau");
    lst.setListIndex(0);
    ASSERT_TRUE(g.DFTI("KOM", lst));
    EXPECT_EQ(db.scalar("SELECT KOM FROM E1 WHERE ID = 7"), Variant("L'eau"));
    lst.setListIndex(-1);
    ASSERT_TRUE(g.DFTIS("KOM", lst));
    EXPECT_TRUE(db.scalar("SELECT KOM FROM E1 WHERE ID = 7").isNull());
    cbo.setListIndex(1);
    ASSERT_TRUE(g.DFTMS("KOM", cbo));
    EXPECT_EQ(db.scalar("SELECT KOM FROM E1 WHERE ID = 7"), Variant("Vorgegebene Verschiebungen"));
    cbo.setListIndex(-1);
    ASSERT_TRUE(g.DFTMS("KOM", cbo));
    EXPECT_TRUE(db.scalar("SELECT KOM FROM E1 WHERE ID = 7").isNull());

    // Reading appends; with no row an empty entry.
    ASSERT_TRUE(g.DTFI("KEN", lst));
    ASSERT_TRUE(g.DTFIS("KOM", lst));
    EXPECT_EQ(lst.ListCount(), 3);
    EXPECT_EQ(lst.List(1), "A7");
    EXPECT_EQ(lst.List(2), "");
    const int before = cbo.ListCount();
    g.ESPIDW(99);
    ASSERT_TRUE(g.DTFMS("KEN", cbo));
    EXPECT_EQ(cbo.ListCount(), before + 1);
    EXPECT_EQ(cbo.List(before), "");
}

TEST_F(GatewayControls, ComboTextsByStyle)
{
    g.ETABELLE("E1");
    db.insert("E1", {{"ID", 8}, {"KOM", "Vorgegebene Belastungen"}});
    db.insert("E1", {{"ID", 9}, {"KOM", "Freitext"}});

    // The user types into the editable box; its text is stored and restored.
    editable->setFocus();
    QTest::keyClicks(editable->lineEdit(), "Baugrube");
    ASSERT_TRUE(g.DFTM("KOM", cboEdit));
    editable->setEditText("");
    ASSERT_TRUE(g.DTFMT("KOM", cboEdit));
    EXPECT_EQ(editable->currentText(), "Baugrube");
    g.ESPIDW(9);
    ASSERT_TRUE(g.DTFM("KOM", cboEdit));
    EXPECT_EQ(editable->currentText(), "Freitext");

    // The pick-only box selects the equal entry and keeps its choice when
    // none is equal.
    QSignalSpy clicks(&cbo, &ComboBoxAdapter::click);
    cbo.setListIndex(2);
    g.ESPIDW(8);
    ASSERT_TRUE(g.DTFMT("KOM", cbo));
    EXPECT_EQ(cbo.ListIndex(), 0);
    g.ESPIDW(9);
    ASSERT_TRUE(g.DTFMT("KOM", cbo));
    EXPECT_EQ(cbo.ListIndex(), 0);
    EXPECT_EQ(clicks.count(), 2);
    ASSERT_TRUE(g.DFTMT("KOM", cbo));
    EXPECT_EQ(db.scalar("SELECT KOM FROM E1 WHERE ID = 9"), Variant("Vorgegebene Belastungen"));
    // Text on a pick-only box with a text that is no entry's is refused.
    g.ESPIDW(7);
    db.connection()->execute("UPDATE E1 SET KOM = 'nichts' WHERE ID = 7");
    EXPECT_EQ(thrownNumber([&] { g.DTFM("KOM", cbo); }), ctlerr::TextReadOnly);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayControls, ComboListFilledFromAllRows)
{
    // Figures of the data set, in the order of their number; Null skipped;
    // the list is not cleared first.
    for (int16_t f : {23, 11, 14})
        db.insert("G0", {{"ID", 7}, {"IDOBJEKT", f}, {"OX", int16_t(f % 2)}});
    db.insert("G0", {{"ID", 7}, {"IDOBJEKT", int16_t(12)}});
    db.insert("G0", {{"ID", 8}, {"IDOBJEKT", int16_t(1)}, {"OX", int16_t(5)}});
    g.ETABELLE("G0");
    cboEdit.AddItem("alt");
    ASSERT_TRUE(g.DTFMM("IDOBJEKT", cboEdit, "IDOBJEKT"));
    // The fourth name only orders.
    ASSERT_TRUE(g.DTFMM("OX", cboEdit, "ID", 7, "", {}, "", {}, "IDOBJEKT"));
    QStringList entries;
    for (int i = 0; i < cboEdit.ListCount(); ++i)
        entries << cboEdit.List(i);
    EXPECT_EQ(entries, QStringList({"alt", "11", "12", "14", "23", "1", "0", "1"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    boxes.answer(vb::OK);
    EXPECT_TRUE(g.DTFMM("NOCOL", cboEdit));
    EXPECT_EQ(text(0), "Werte der Spalte NOCOL der Tabelle G0 eingelesen werden!");
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(g.DTFMM("NOCOL", cboEdit));
}

}  // namespace
