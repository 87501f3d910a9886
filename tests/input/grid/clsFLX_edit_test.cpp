// Cell editing through real keys and mouse clicks: the overlay editors, the
// value checks with their messages, list cells, Enter on the last cell.
#include "GridRig.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }

class Editing : public ShownGrid<&GridRig::defineSoilGrid, 2> {};

TEST_F(Editing, TooSmallTooLargeAndNonNumericAreRefusedAndTheFocusStays)
{
    rig.click(1, 1);  // gamma above the water table: 0 to 30
    rig.type(QStringLiteral("-5"));
    ASSERT_FALSE(rig.txt->isHidden()) << "a typed character opens the editor";
    ASSERT_EQ(rig.focus(), rig.txt);
    EXPECT_EQ(rig.txt->text(), QStringLiteral("-5"));

    const QString expectedTitle = QStringLiteral("MSFlexGrid / Spalte γo");
    const QString range = QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 30");
    struct Case {
        QString typed;
        QString message;
    };
    const Case refused[] = {
        {"-5", range},
        {"30.5", range},
        {"abc", "Eingegeber Wert ist kein gültiges Zahlenformat!"},
        {"1,5", "Eingegeber Wert ist kein gültiges Zahlenformat!"},  // a point is the separator here
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes.clear();
        if (rig.txt->text() != c.typed)
            rig.retype(c.typed);
        boxes.answer(vb::OK);
        rig.enter();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), c.message);
        EXPECT_EQ(title(0), expectedTitle);
        EXPECT_EQ(boxes.boxes().at(0).style, vb::OKOnly | vb::Exclamation);
        EXPECT_FALSE(rig.txt->isHidden());
        EXPECT_EQ(rig.focus(), rig.txt);
        EXPECT_EQ(rig.txt->text(), c.typed) << "the editor keeps its text";
        EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    }

    boxes.clear();
    rig.retype(QStringLiteral("30"));
    rig.enter();
    EXPECT_TRUE(rig.txt->isHidden());
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("30.00"));
    EXPECT_EQ(rig.focus(), &grid);
    EXPECT_EQ(grid.Row(), 1) << "the current cell does not move on";
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_GE(rig.normalisations, 1) << "Enter is followed by the form's normalisation";
}

TEST_F(Editing, GermanDesksWriteACommaAndNumbersAreFormattedTheirWay)
{
    LocaleSeparator comma(QLatin1Char(','));
    rig.enterInto(1, 3, QStringLiteral("7,5"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("7,50"));

    boxes.answer(vb::OK);
    rig.enterInto(1, 4, QStringLiteral("7.5"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!"));
    rig.retype(QStringLiteral("51,25"));
    boxes.answer(vb::OK);
    rig.enter();
    EXPECT_EQ(text(1), QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 50"));
}

// Esc drops an edit, also one whose value was refused: the cell keeps the
// value it had, and the next key on the grid opens a fresh editor.
TEST_F(Editing, EscapeDropsTheEditAndTheCellKeepsItsValue)
{
    rig.enterInto(1, 1, QStringLiteral("12.5"));
    ASSERT_EQ(grid.TextMatrix(1, 1), QStringLiteral("12.50"));
    rig.type(QStringLiteral("99"));
    boxes.answer(vb::OK);
    rig.enter();
    ASSERT_EQ(boxes.boxes().size(), 1) << "99 lies above 30";
    ASSERT_FALSE(rig.txt->isHidden());

    rig.key(Qt::Key_Escape);
    EXPECT_TRUE(rig.txt->isHidden());
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("12.50"));
    EXPECT_EQ(rig.focus(), &grid);
    rig.type(QStringLiteral("7"));
    ASSERT_FALSE(rig.txt->isHidden());
    EXPECT_EQ(rig.txt->text(), QStringLiteral("7")) << "nothing of the dropped edit is left";
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("7.00"));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(Editing, ColumnsWithoutBoundsStillTakeOnlyNumbers)
{
    // The exponents (columns 11 to 14) have no bounds: any size goes, but a
    // letter never reaches the table.
    const struct {
        int col;
        QString typed, shown;
    } taken[] = {{11, "500", "500.00"}, {12, "-5", "-5.00"}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.col);
        rig.enterInto(1, c.col, c.typed);
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.shown);
    }

    boxes.answer(vb::OK);
    rig.enterInto(1, 13, QStringLiteral("abc"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!"));
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Spalte bp"));
    EXPECT_EQ(grid.TextMatrix(1, 13), QString());
}

// A box title cannot draw the caption's mark-up: it names the column as the
// header shows it, Greek letters as letters, no codes.
TEST_F(Editing, TitlesNameTheColumnAsItsHeaderReads)
{
    const struct {
        int col;
        QString title;
    } cases[] = {{1, "MSFlexGrid / Spalte γo"},
                 {5, "MSFlexGrid / Spalte Kaγ"},
                 {8, "MSFlexGrid / Spalte Kpγ"},
                 {15, "MSFlexGrid / Spalte u'a"},
                 {3, "MSFlexGrid / Spalte c"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        boxes.clear();
        boxes.answer(vb::OK);
        rig.enterInto(1, c.col, QStringLiteral("abc"));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), c.title);
        rig.retype(QStringLiteral("1"));
        rig.enter();
        ASSERT_TRUE(rig.txt->isHidden());
    }
}

// Values are kept in single precision: a number beyond it is refused with
// the column's message, bounded or not, and the editor stays open; no
// run-time error, no number of hundreds of digits in the cell. The same
// holds for a paste.
TEST_F(Editing, NumbersBeyondSinglePrecisionAreRefusedWithTheColumnsMessage)
{
    const QString unbounded =
        QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: -3.402823E+38, Maximum: 3.402823E+38");
    const struct {
        int col;
        QString typed, message;
    } cases[] = {
        {1, "1e39", "Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 30"},
        {11, "1e39", unbounded},  // an exponent: no bounds
        {12, "1e308", unbounded},
        {13, "-1E39", unbounded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes.clear();
        boxes.answer(vb::OK);
        rig.enterInto(1, c.col, c.typed);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), c.message);
        EXPECT_TRUE(title(0).startsWith(QStringLiteral("MSFlexGrid / Spalte "))) << title(0).toStdString();
        EXPECT_FALSE(rig.txt->isHidden()) << "the editor stays open";
        EXPECT_EQ(rig.txt->text(), c.typed);
        EXPECT_EQ(grid.TextMatrix(1, c.col), QString());
        rig.retype(QStringLiteral("2"));
        rig.enter();
        EXPECT_EQ(grid.TextMatrix(1, c.col), QStringLiteral("2.00"));
    }
    // The largest single value itself is a value.
    boxes.clear();
    rig.enterInto(2, 11, QStringLiteral("3.4e38"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(rig.txt->isHidden());

    boxes.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1e39"));
    grid.setRow(2);
    grid.setCol(12);
    boxes.answer(vb::OK);
    flx.EINFUEGEN(-1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(unbounded)) << text(0).toStdString();
    EXPECT_EQ(grid.TextMatrix(2, 12), QString());
}

TEST_F(Editing, OpeningTheEditor)
{
    grid.setTextMatrix(1, 2, QStringLiteral("12.5"));
    grid.setTextMatrix(1, 3, QStringLiteral("3.25"));

    // A blank opens nothing.
    rig.click(1, 2);
    rig.key(Qt::Key_Space);
    EXPECT_TRUE(rig.txt->isHidden());

    // A digit on a number cell: the editor holds the digit alone.
    rig.type(QStringLiteral("5"));
    EXPECT_EQ(rig.txt->text(), QStringLiteral("5"));
    EXPECT_EQ(rig.txt->geometry().topLeft(), grid.mapTo(&rig.window, grid.cellRect(1, 2).topLeft())
                                                 + grid.viewport()->geometry().topLeft());
    EXPECT_EQ(rig.txt->width(), grid.cellRect(1, 2).width());
    // Keys and double clicks on the grid leave an open edit alone.
    flx.BEARBEITEN('9', 0);
    EXPECT_EQ(rig.txt->text(), QStringLiteral("5"));
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("5.00"));

    // A double click shows the cell's text, all of it selected, to the right
    // for a number, to the left for an empty cell.
    rig.doubleClick(1, 3);
    ASSERT_FALSE(rig.txt->isHidden());
    EXPECT_EQ(rig.txt->text(), QStringLiteral("3.25"));
    EXPECT_EQ(rig.txt->selectedText(), QStringLiteral("3.25"));
    EXPECT_TRUE(rig.txt->alignment() & Qt::AlignRight);
    rig.enter();
    rig.doubleClick(2, 3);
    EXPECT_EQ(rig.txt->text(), QString());
    EXPECT_TRUE(rig.txt->alignment() & Qt::AlignLeft);

    // An empty editor commits silently and clears the cell.
    rig.enter();
    EXPECT_TRUE(rig.txt->isHidden());
    rig.doubleClick(1, 3);
    rig.key(Qt::Key_Delete);
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
}

// Keys that type no character leave a cell alone: no editor opens, and none
// holding a control character. The texts are those the X11 platform gives
// the keys (Delete, and Ctrl+Backspace, arrive with DEL, 127); QTest's own
// Delete is among them. A number cell and a list cell, idle and with an
// editor open (where Delete edits the text, as in any box).
TEST_F(Editing, KeysThatTypeNoCharacterOpenNoEditor)
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;  // null: QTest's own text of the key
    } const keys[] = {
        {"Delete (QTest)", Qt::Key_Delete, {}, QString()},
        {"Delete", Qt::Key_Delete, {}, QStringLiteral("\x7f")},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, QStringLiteral("\x7f")},
        {"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, QStringLiteral("\x7f")},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, QStringLiteral("\x7f")},
        {"Backspace", Qt::Key_Backspace, {}, QStringLiteral("\b")},
        {"Escape", Qt::Key_Escape, {}, QStringLiteral("\x1b")},
        {"Clear", Qt::Key_Clear, {}, QStringLiteral("\v")},
        // Control characters of the second range and a format character.
        {"C1 control", Qt::Key_unknown, {}, QString(QChar(0x9b))},
        {"soft hyphen", Qt::Key_unknown, {}, QString(QChar(0xad))},
    };
    grid.setTextMatrix(1, 2, QStringLiteral("12.5"));
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        rig.click(1, 2);
        if (k.text.isNull())
            rig.key(k.key, k.modifiers);
        else
            QTest::sendKeyEvent(QTest::Click, rig.focus(), k.key, k.text, k.modifiers);
        EXPECT_TRUE(rig.txt->isHidden()) << "editor holding U+" << std::hex << (rig.txt->text().isEmpty() ? 0 : int(rig.txt->text().at(0).unicode()));
        EXPECT_EQ(rig.focus(), &grid);
        EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("12.5"));
        if (!rig.txt->isHidden())
            rig.key(Qt::Key_Escape);
    }

    // A character opens the editor as before; Delete inside it deletes.
    rig.click(1, 2);
    rig.type(QStringLiteral("7"));
    ASSERT_FALSE(rig.txt->isHidden());
    rig.txt->home(false);
    QTest::sendKeyEvent(QTest::Click, rig.txt, Qt::Key_Delete, QStringLiteral("\x7f"), {});
    EXPECT_EQ(rig.txt->text(), QString());
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 2), QString());
}

TEST_F(Editing, AClickElsewhereCommitsIntoTheCellWhereTheEditOpened)
{
    rig.click(1, 3);
    rig.type(QStringLiteral("4"));
    rig.click(2, 5);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("4.00"));
    EXPECT_EQ(grid.TextMatrix(2, 5), QString());
    EXPECT_EQ(flx.EZNR(), 1);
    EXPECT_EQ(flx.ESNR(), 3);
    EXPECT_TRUE(rig.txt->isHidden());

    // A refused value stays in the editor when the click lands elsewhere.
    rig.click(1, 4);
    rig.type(QStringLiteral("99"));
    boxes.answer(vb::OK);
    rig.click(2, 6);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(rig.txt->isHidden());
    EXPECT_EQ(grid.TextMatrix(1, 4), QString());
    EXPECT_EQ(grid.TextMatrix(2, 6), QString());
}

TEST_F(Editing, BlanksAroundAValueAndTheMissingFormat)
{
    // " 7 " passes the test of 0 to 50; with "#0.00" it shows as 7.00, a
    // column whose format element is missing keeps the blanks.
    QList<LooseValue> formats = flx.ELFORMAT().elements();
    formats[5] = LooseValue::missing();
    flx.ELFORMAT(LooseValue::list(formats));
    const struct {
        int col;
        QString shown;
    } cells[] = {{3, "7.00"}, {5, " 7 "}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.col);
        rig.doubleClick(1, c.col);
        rig.type(QStringLiteral(" 7 "));
        rig.enter();
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.shown);
    }
}

TEST_F(Editing, IndexDateAndTimeColumns)
{
    // A grid of an index column (1 to 10), a date and a time column.
    flx.ELSB(LooseValue::list({i16(15), i16(25), i16(20)}));
    flx.ELST1(LooseValue::texts({"Nr.", "Datum", "Zeit"}));
    flx.ELSTYP(LooseValue::list({i16(1), i16(4), i16(5)}));
    flx.ELMIN(LooseValue::list({i16(1), i16(1), i16(1)}));
    flx.ELMAX(LooseValue::list({i16(10), i16(2), i16(2)}));
    grid.setRows(3);

    struct Case {
        int col;
        QString typed;
        QString message;  // "" accepted
        QString title;
    };
    const QString notDate = QStringLiteral("Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!");
    const Case cases[] = {
        {0, "2.5", "Eingegeber Wert ist keine ganze Zahl!", "MSFlexGrid / Indexspalte Nr."},
        {0, "11", "Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 1, Maximum: 10", "MSFlexGrid / Indexspalte Nr."},
        {0, "3", "", ""},
        {1, "31.02.2003", notDate, "MSFlexGrid / Datumsspalte Datum"},  // whatever the bounds
        {1, "28.02.2003", "", ""},
        {2, "25:00", notDate, "MSFlexGrid / Uhrzeitspalte Zeit"},
        {2, "08:30", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes.clear();
        grid.setRow(1);
        grid.setCol(c.col);
        flx.BEARBEITEN(0, 0);
        ASSERT_FALSE(rig.txt->isHidden());
        rig.retype(c.typed);
        if (!c.message.isEmpty())
            boxes.answer(vb::OK);
        rig.enter();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
            EXPECT_TRUE(rig.txt->isHidden());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(text(0), c.message);
            EXPECT_EQ(title(0), c.title);
            rig.key(Qt::Key_A, Qt::ControlModifier);
            rig.key(Qt::Key_Delete);
            rig.enter();
        }
    }
}

TEST_F(Editing, EnterOnTheLastCellAppendsARow)
{
    GridRig coupled(1);
    coupled.defineSoilGrid();
    coupled.openRows(1);
    flx.EFLXK(coupled.flx);

    // Anywhere but the last cell: nothing.
    rig.click(1, 16);
    rig.enter();
    EXPECT_EQ(grid.Rows(), 3);
    rig.click(2, 15);
    rig.enter();
    EXPECT_EQ(grid.Rows(), 3);

    rig.click(2, 16);
    rig.enter();
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1) << "the first column that is not fixed";
    EXPECT_EQ(grid.LeftCol(), 1) << "scrolled fully left";
    EXPECT_TRUE(rig.txt->isHidden()) << "no editor opens";
    EXPECT_EQ(rig.column(0), QStringList({"0", "1", "2"}));
    EXPECT_EQ(coupled.grid->Rows(), 3);
    EXPECT_EQ(coupled.grid->Row(), 2);
    EXPECT_EQ(coupled.column(0), QStringList({"0", "1"}));

    // Committing the last cell with Enter does not append; the next Enter on
    // the grid does.
    rig.enterInto(3, 16, QStringLiteral("1"));
    EXPECT_EQ(grid.Rows(), 4);
    rig.enter();
    EXPECT_EQ(grid.Rows(), 5);

    flx.EBOH(false);
    rig.click(4, 16);
    rig.enter();
    EXPECT_EQ(grid.Rows(), 5);
}

class ListCells : public ShownGrid<&GridRig::defineSupportGrid, 2, 5> {};

TEST_F(ListCells, TheListOffersTheColumnItemsAndCommitsTheChoice)
{
    rig.doubleClick(1, 4);
    ASSERT_FALSE(rig.cbo->isHidden());
    EXPECT_TRUE(rig.txt->isHidden()) << "list cells are not edited in the text box";
    QStringList items;
    for (int i = 0; i < rig.cbo->count(); ++i)
        items << rig.cbo->itemText(i);
    EXPECT_EQ(items, QStringList({"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"}));
    EXPECT_GE(rig.cbo->width(), grid.cellRect(1, 4).width());

    rig.cbo->setCurrentIndex(3);
    rig.enter();
    EXPECT_TRUE(rig.cbo->isHidden());
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("nur K"));
    EXPECT_EQ(rig.focus(), &grid);

    // A typed letter picks the item it starts; the list holds only its
    // items. Before, it was added to the cell's text: "nur K" and P gave
    // "nur KP", which the save stored as a support of no kind.
    rig.click(1, 4);
    rig.type(QStringLiteral("P"));
    ASSERT_FALSE(rig.cbo->isHidden());
    EXPECT_EQ(rig.cbo->currentText(), QStringLiteral("P und K"));
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("P und K"));
}

// As a list does: a typed character picks the next item after the one shown
// that starts with it, from the top again after the last; letters typed in
// quick succession pick the first item from the one shown that starts with
// all of them; a letter that starts no item leaves the cell as it was.
TEST_F(ListCells, TypedLettersPickTheItemsTheyStart)
{
    const struct {
        const char* cell;
        const char* typed;
        const char* picked;
    } cases[] = {
        {"nur K", "P", "P und K"},
        {"nur K", "p", "P und K"},
        {"nur K", "n", "nur u"},
        {"nur P", "n", "nicht vorh."},  // on from the top
        {"nur K", "u", "u und K"},
        {"", "n", "nicht vorh."},
        {"", "nur u", "nur u"},
        {"nicht vorh.", "nn", "nur u"},  // the same letter steps on
        {"nur K", "nur P", "nur P"},
        {"P und K", "x", "P und K"},
        {"P und K", "Px", "P und K"},
        {"", "x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " + " + c.typed);
        grid.setTextMatrix(1, 4, QString::fromUtf8(c.cell));
        rig.click(1, 4);
        rig.type(QString::fromUtf8(c.typed));
        ASSERT_FALSE(rig.cbo->isHidden());
        EXPECT_EQ(rig.cbo->currentText(), QString::fromUtf8(c.picked));
        rig.enter();
        EXPECT_TRUE(rig.cbo->isHidden());
        EXPECT_EQ(grid.TextMatrix(1, 4), QString::fromUtf8(c.picked));
        EXPECT_EQ(rig.focus(), &grid);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A letter typed a while after the last one starts a new choice: on "nur K",
// N picks "nur u" and, later, P "P und K".
TEST_F(ListCells, ALetterTypedLaterStartsAgain)
{
    grid.setTextMatrix(1, 4, QStringLiteral("nur K"));
    rig.click(1, 4);
    rig.type(QStringLiteral("n"));
    EXPECT_EQ(rig.cbo->currentText(), QStringLiteral("nur u"));
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    rig.type(QStringLiteral("p"));
    EXPECT_EQ(rig.cbo->currentText(), QStringLiteral("P und K"));
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("P und K"));
}

// A cell that holds no item (a text of another tool) is opened with nothing
// picked; Enter leaves it as it was, nothing new comes into it.
TEST_F(ListCells, ACellWithoutAnItemKeepsItsTextUntilOneIsPicked)
{
    grid.setTextMatrix(1, 4, QStringLiteral("nur KP"));
    rig.doubleClick(1, 4);
    ASSERT_FALSE(rig.cbo->isHidden());
    EXPECT_EQ(rig.cbo->currentIndex(), -1);
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("nur KP"));
    rig.doubleClick(1, 4);
    rig.type(QStringLiteral("n"));
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("nicht vorh."));
}

// Delete, which types no character, opens no list.
TEST_F(ListCells, DeleteOpensNoList)
{
    grid.setTextMatrix(1, 4, QStringLiteral("nur K"));
    rig.click(1, 4);
    QTest::sendKeyEvent(QTest::Click, rig.focus(), Qt::Key_Delete, QStringLiteral("\x7f"), {});
    EXPECT_TRUE(rig.cbo->isHidden()) << rig.cbo->currentText().toStdString();
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("nur K"));
    EXPECT_EQ(rig.focus(), &grid);
}

// The list lies over its cell with the cell's width, and wider where an
// item needs it: "nicht vorh." in the font of the grid is wider than a
// 15 mm column, and the list shows it whole, in its box and in its list.
TEST_F(ListCells, TheListIsAsWideAsItsCellOrItsWidestItem)
{
    rig.doubleClick(1, 4);
    ASSERT_FALSE(rig.cbo->isHidden());
    const QRect cell = grid.cellRect(1, 4);
    EXPECT_EQ(rig.cbo->mapToGlobal(QPoint(0, 0)), grid.viewport()->mapToGlobal(cell.topLeft()));
    EXPECT_GT(rig.cbo->width(), cell.width()) << "a 15 mm column";
    rig.cbo->showPopup();
    QAbstractItemView* list = rig.cbo->view();
    EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width()) << "an item of the list is cut";
    rig.cbo->hidePopup();
    rig.key(Qt::Key_Escape);
    ASSERT_TRUE(rig.cbo->isHidden());

    grid.setColWidth(4, 3000);
    rig.doubleClick(2, 4);
    ASSERT_FALSE(rig.cbo->isHidden());
    EXPECT_EQ(rig.cbo->width(), grid.cellRect(2, 4).width()) << "a column wide enough for every item";
}

TEST_F(ListCells, EscapeDropsTheChoice)
{
    grid.setTextMatrix(1, 4, QStringLiteral("nur K"));
    rig.doubleClick(1, 4);
    ASSERT_FALSE(rig.cbo->isHidden());
    rig.cbo->setCurrentIndex(5);
    rig.key(Qt::Key_Escape);
    EXPECT_TRUE(rig.cbo->isHidden());
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("nur K"));
    EXPECT_EQ(rig.focus(), &grid);
}

TEST_F(ListCells, StiffnessBoundsOfTheSupportGrid)
{
    const QString expectedTitle = QStringLiteral("MSFlexGrid / Spalte Ku(+)");
    boxes.answer(vb::OK);
    rig.enterInto(1, 7, QStringLiteral("1"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), expectedTitle);
    rig.retype(QStringLiteral("-10001"));
    boxes.answer(vb::OK);
    rig.enter();
    EXPECT_EQ(text(1), QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: -10000, Maximum: 0"));
    rig.retype(QStringLiteral("-250"));
    rig.enter();
    EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("-250.0"));
}

}  // namespace
