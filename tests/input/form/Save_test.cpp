// Saving: what the save derives, what it refuses, and that a save answering
// false leaves nothing behind inside the caller's transaction.
#include "FormRig.h"

#include <gtest/gtest.h>

namespace {

using Save = FormTest;

// The kind's list picks its item whatever the letter case typed: "Nur u"
// is "nur u". (Four supports: a support takes one row per time step.)
TEST_F(Save, SupportKindsAndRunningSums)
{
    start(2);
    typeRows(5, 4, {{"1", "", "0", "2", "u und K"}, {"1", "", "1", "3", "nur u"}, {"1", "", "2", "4", "nicht vorh."},
                    {"1", "", "3", "5", "Nur u"}});
    EXPECT_EQ(column(5, 4), QStringList({"u und K", "nur u", "nicht vorh.", "nur u"}));
    typeRows(9, 8, {{"0", "1"}, {"1", ""}, {"2", "2"}});
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.scalar("SELECT group_concat(UPK) FROM (SELECT UPK FROM E3 ORDER BY I0, I1)").toString(), "1,4,0,4");
    EXPECT_EQ(db.scalar("SELECT group_concat(SP) FROM (SELECT SP FROM E9 WHERE K = 1 ORDER BY I0)").toString(),
              "1,1,3");
}

// Two surcharges of one side in one time step would end as one row of the
// running sum: the save refuses them and names the grid and the step.
TEST_F(Save, TwoSurchargesOfOneStepAreRefused)
{
    start(0);
    typeRows(10, 8, {{"5"}, {"7"}});
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), "Lotrechte Gleichlasten, rechte Seite (K = 2): Der Zeitschritt 0 steht in mehr als einer "
                       "Zeile!\r\nJe Zeitschritt ist nur eine Zeile möglich.");
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(focus(), form->msgFLX[10]);
    EXPECT_EQ(form->msgFLX[10]->Row(), 2);
    EXPECT_EQ(db.count("E1"), 0);

    // Method 2: the loads at the wall ends alike, in English.
    form.reset();
    load(1);
    fill(form->txtKEN, "A");
    leave();
    chooseMethod(2);
    typeRows(11, 9, {{"1", "5"}, {"1", "6"}});
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    EXPECT_EQ(text(1), "Loadings at the edge of wall: time step 1 is given in more than one row!\r\nOnly one row "
                       "per time step is possible.");
    typeRows(11, 9, {{"1", "5"}, {"2", "6"}});
    EXPECT_TRUE(save(1));
}

// The water levels of an earlier save go before the new ones are written:
// removed groundwater does not stay behind.
TEST_F(Save, EarlierWaterLevelsGo)
{
    db.insert("E1", {{"ID", 4}, {"KEN", "W"}, {"AKT", true}});
    for (int16_t t = 0; t < 3; ++t)
        db.insert("E10", {{"ID", 4}, {"I0", t}, {"K", int16_t(1)}, {"Z", 5.0f}});
    db.insert("E10", {{"ID", 5}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"Z", 5.0f}});
    start(2);
    typeRows(7, 5, {{"0", "", "3", "0"}});
    ASSERT_TRUE(save(4));
    EXPECT_EQ(rowsOf("E10", 4), QStringList({"4|0|2|3"}));
    EXPECT_EQ(db.count("E10", "ID = 5"), 1) << "another data set's rows stay";
}

// The save runs inside its caller's transaction: when a column write meets
// a value the table cannot take, the save answers false, whether the box is
// answered with OK (the cell would be missing) or with Cancel, and the
// rollback leaves the data set as it was.
TEST_F(Save, AFailedColumnLeavesTheDataSetAsItWas)
{
    db.insert("E1", {{"ID", 1}, {"KEN", "A"}, {"KOM", "alt"}, {"AKT", true}});
    db.insert("E9", {{"ID", 1}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"P", 3.0f}, {"SP", 3.0f}});
    const QStringList before = dataSet(1);
    for (int answer : {vb::OK, vb::Cancel}) {
        SCOPED_TRACE(answer);
        form.reset();
        start(0);
        fill(form->txtKOM, "neu");
        typeRows(9, 8, {{"5"}});
        // A value beyond single precision, which no cell check let through.
        form->msgFLX[9]->setTextMatrix(1, 1, QStringLiteral("1E+39"));
        boxes.clear();
        boxes.answer(answer);
        EXPECT_FALSE(save(1));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).startsWith("Werte der Spalte P der Tabelle E9")) << text(0).toStdString();
        EXPECT_EQ(dataSet(1), before);
    }
}

// A value typed into a grid and not yet committed when the save comes (by
// Ctrl+S, say) is saved with the rest; one the cell check refuses stops the
// save.
TEST_F(Save, AnOpenEditIsCommittedFirst)
{
    start(1);
    typeRows(0, 1, {{"18"}});
    clickCell(form->msgFLX[0], 1, 3);
    type("7");
    ASSERT_FALSE(form->txtFLX[0]->isHidden());
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.scalar("SELECT C FROM E5").toDouble(), 7.0);
    EXPECT_TRUE(form->txtFLX[0]->isHidden());

    clickCell(form->msgFLX[0], 1, 3);
    type("77");
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    EXPECT_TRUE(text(0).startsWith("Zahlenwert außerhalb der vorgegeben Schranken:"));
    EXPECT_EQ(db.scalar("SELECT C FROM E5").toDouble(), 7.0);
}

// A refused value in a grid on a tab behind the one in front: the save
// stops with the cell's message, and the cell's tab and editor come forward,
// as for a refused box.
TEST_F(Save, ARefusedCellOnAnotherTabComesToTheFront)
{
    start(0);
    clickTab(2);
    click(form->cmdH[1]);
    clickCell(form->msgFLX[1], 1, 2);
    type("abc");
    ASSERT_FALSE(form->txtFLX[1]->isHidden());
    clickTab(0);
    ASSERT_EQ(form->SSTab->currentIndex(), 0);

    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), "Eingegeber Wert ist kein gültiges Zahlenformat!");
    EXPECT_EQ(title(0), "MSFlexGrid / Spalte Tiefe z");
    EXPECT_EQ(form->SSTab->currentIndex(), 2);
    EXPECT_EQ(focus(), form->txtFLX[1]);
    EXPECT_EQ(form->txtFLX[1]->text(), "abc");
    EXPECT_EQ(db.count("E1"), 0);

    // Corrected where it stands, the save goes through.
    key(Qt::Key_A, Qt::ControlModifier);
    type("2.5");
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.scalar("SELECT Z FROM E6 WHERE ID = 1 AND K = 1 AND OUEG = 0").toDouble(), 2.5);
}

// Without time steps (given loads) every row of the loads at the wall ends
// is one of step 0: a second row would be stored under the same key and
// never read. It is refused like two surcharges of one step.
TEST_F(Save, TwoEndLoadsWithoutTimeStepsAreRefused)
{
    start(0);
    typeRows(11, 9, {{"5"}, {"7"}});
    EXPECT_EQ(column(11, 0), QStringList({"0", "0"}));
    clickTab(0);
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), "Lasten an Wandenden: Der Zeitschritt 0 steht in mehr als einer Zeile!\r\nJe Zeitschritt ist "
                       "nur eine Zeile möglich.");
    EXPECT_EQ(form->SSTab->currentIndex(), 9);
    EXPECT_EQ(focus(), form->msgFLX[11]);
    EXPECT_EQ(form->msgFLX[11]->Row(), 2);
    EXPECT_EQ(db.count("E11"), 0);

    clickCell(form->msgFLX[11], 2, 1);
    click(form->cmdW[11]);
    ASSERT_TRUE(save(1));
    EXPECT_EQ(rowsOf("E11", 1), QStringList({"1|0|5|0|0|0"}));
}

TEST_F(Save, BoxesAreWrittenTrimmed)
{
    start(2);
    fill(form->txtKOM, "   ");
    fill(form->txtV, " ");
    clickTab(0);
    form->txtE->setText(QStringLiteral(" 12 "));
    ASSERT_TRUE(save(1));
    EXPECT_TRUE(db.scalar("SELECT KOM FROM E1").isNull());
    EXPECT_TRUE(db.scalar("SELECT V FROM E2").isNull());
    EXPECT_EQ(db.scalar("SELECT E FROM E2").toDouble(), 12.0);
}

TEST_F(Save, SavingAgainRewritesInPlace)
{
    db.insert("E1", {{"ID", 2}, {"KEN", "B"}, {"AKT", true}});
    db.insert("E2", {{"ID", 2}, {"BVERF", int16_t(1)}, {"BO3", int16_t(1)}});
    start(1);
    typeRows(0, 1, {{"18"}, {"19"}, {"20"}});
    ASSERT_TRUE(save(2));
    EXPECT_EQ(db.count("E5", "ID = 2"), 3);
    EXPECT_EQ(db.scalar("SELECT BO3 FROM E2 WHERE ID = 2").toInt32(), 1) << "the diagram dialog's choice stays";

    // One row fewer: the last row goes; an emptied grid saves no rows.
    clickCell(form->msgFLX[0], 3, 1);
    click(form->cmdW[0]);
    typeRows(3, 3, {{"", "0", "1"}});
    ASSERT_TRUE(save(2));
    EXPECT_EQ(db.count("E5", "ID = 2"), 2);
    EXPECT_EQ(db.count("E4", "ID = 2 AND K = 1"), 1);
    clickCell(form->msgFLX[3], 1, 1);
    click(form->cmdW[3]);
    EXPECT_FALSE(form->msgFLX[3]->Enabled());
    ASSERT_TRUE(save(2));
    EXPECT_EQ(db.count("E4", "ID = 2 AND K = 1"), 0);
    EXPECT_EQ(db.count("E1", "ID = 2"), 1);
}

// Whether a table is open is the grid's own state: a form disabled as a
// whole for a moment (the main window does so while it shows the form)
// still saves the rows of its open tables, and leaves its empty ones empty.
TEST_F(Save, AFormDisabledAsAWholeStillSavesItsOpenTables)
{
    start(1);
    typeRows(0, 1, {{"18"}, {"19"}});
    typeRows(3, 3, {{"", "0", "1"}});
    form->setEnabled(false);
    ASSERT_TRUE(save(1));
    form->setEnabled(true);
    EXPECT_EQ(db.count("E5", "ID = 1"), 2);
    EXPECT_EQ(db.count("E4", "ID = 1 AND K = 1"), 1);
    EXPECT_EQ(db.count("E4", "ID = 1 AND K = 2"), 0) << "the right side's layers are an empty table";
}

}  // namespace
