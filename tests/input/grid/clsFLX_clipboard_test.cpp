// Copy, paste and fill of a block, with real mouse drags for the fill, and
// the refusal of values that do not fit a column.
#include "GridRig.h"
#include "ProgramSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Clipboard : public ShownGrid<&GridRig::defineSoilGrid, 4> {
protected:
    void select(int32_t row, int col, int32_t rowSel, int colSel)
    {
        grid.setRow(row);
        grid.setCol(col);
        grid.setRowSel(rowSel);
        grid.setColSel(colSel);
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

TEST_F(Clipboard, CopyPutsTheBlockAsTextWithTabsAndReturns)
{
    grid.setTextMatrix(1, 2, QStringLiteral("1.00"));
    grid.setTextMatrix(1, 3, QStringLiteral("2.00"));
    grid.setTextMatrix(2, 2, QStringLiteral("3.00"));
    setClipboard(QStringLiteral("old"));
    // Dragging over the block selects it; the copy button copies it.
    rig.drag(rig.cellCentre(1, 2), rig.cellCentre(2, 3));
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 3);
    flx.BEARBEITEN(-1, 0);
    EXPECT_EQ(clipboard(), QStringLiteral("1.00\t2.00\r3.00\t"));
}

TEST_F(Clipboard, PasteWritesOnlyTheSelectedBlockAsItStands)
{
    // Rows as other programs end them (CR LF, a final break), more cells
    // than the block holds.
    setClipboard(QStringLiteral("1.5\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n"));
    select(1, 2, 2, 3);
    boxes.answer(vb::OK);
    flx.EINFUEGEN(-1);
    EXPECT_EQ(rig.column(2), QStringList({"1.5", "4", "", ""}));
    EXPECT_EQ(rig.column(3), QStringList({"2", "5", "", ""}));
    EXPECT_EQ(rig.column(4), QStringList({"", "", "", ""}));
    EXPECT_EQ(grid.Rows(), 5) << "no row is added";
    EXPECT_EQ(rig.column(0), QStringList({"0", "1", "2", "3"}));
    // What lay beyond the block is named.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("1 von 3 Zeilen der Zwischenablage wurde nicht eingefügt.\n"
                                      "1 von 3 Spalten der Zwischenablage wurde nicht eingefügt.\n"
                                      "Eingefügt wird nur in den markierten Bereich."));
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Einfügen"));
    boxes.clear();

    // A single value goes into the block's top left cell only.
    setClipboard(QStringLiteral("9"));
    select(3, 2, 4, 3);
    flx.EINFUEGEN(-1);
    EXPECT_EQ(rig.column(2), QStringList({"1.5", "4", "9", ""}));

    // An empty clipboard pastes nothing and says nothing.
    QGuiApplication::clipboard()->clear();
    flx.EINFUEGEN(-1);
    EXPECT_EQ(rig.column(2), QStringList({"1.5", "4", "9", ""}));
}

TEST_F(Clipboard, PasteOfLettersIntoANumberColumnIsRefusedWhole)
{
    setClipboard(QStringLiteral("1\t2\r3\tabc"));
    select(1, 2, 2, 3);
    boxes.answer(vb::OK);
    flx.EINFUEGEN(-1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!\n"
                                      "Zeile 2, Spalte 4: \"abc\"\nEs wurde nichts eingefügt."));
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Spalte c"));
    EXPECT_EQ(rig.column(2), QStringList({"", "", "", ""})) << "nothing is half pasted";
    EXPECT_EQ(rig.column(3), QStringList({"", "", "", ""}));

    // Out of range is refused the same way; the German notation is taken
    // as it is written.
    LocaleSeparator comma(QLatin1Char(','));
    setClipboard(QStringLiteral("2,5\t60"));
    select(1, 2, 1, 3);
    boxes.answer(vb::OK);
    flx.EINFUEGEN(-1);
    EXPECT_EQ(text(1), QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 50\n"
                                      "Zeile 1, Spalte 4: \"60\"\nEs wurde nichts eingefügt."));
    setClipboard(QStringLiteral("2,5\t40"));
    flx.EINFUEGEN(-1);
    EXPECT_EQ(rig.column(2).first(), QStringLiteral("2,5")) << "pasted text is not formatted";
    EXPECT_EQ(rig.column(3).first(), QStringLiteral("40"));
}

TEST_F(Clipboard, PasteIntoAnEmptyTableDoesNothing)
{
    while (grid.Enabled())
        flx.ZEILEENTFERNEN();
    setClipboard(QStringLiteral("1\t2"));
    select(1, 1, 1, 2);
    flx.EINFUEGEN(-1);
    EXPECT_EQ(rig.column(1), QStringList({""}));
}

TEST_F(Clipboard, FillDownAndRightFromTheCellsRightEdge)
{
    grid.setTextMatrix(1, 2, QStringLiteral("1.25"));
    // Press in the right 15 % of the cell, drag two rows down and one column
    // right: the 3 x 2 block gets the cell's text.
    rig.drag(rig.cellPoint(1, 2, 0.95), rig.cellCentre(3, 3));
    EXPECT_EQ(rig.column(2), QStringList({"1.25", "1.25", "1.25", ""}));
    EXPECT_EQ(rig.column(3), QStringList({"1.25", "1.25", "1.25", ""}));
    EXPECT_EQ(rig.column(4), QStringList({"", "", "", ""}));
    EXPECT_EQ(grid.MousePointer(), GridWidget::PointerDefault);

    // A press in the middle of the cell only selects.
    grid.setTextMatrix(1, 5, QStringLiteral("0.5"));
    rig.drag(rig.cellCentre(1, 5), rig.cellCentre(3, 5));
    EXPECT_EQ(rig.column(5), QStringList({"0.5", "", "", ""}));

    // Dragging upwards fills nothing.
    grid.setTextMatrix(4, 6, QStringLiteral("2"));
    rig.drag(rig.cellPoint(4, 6, 0.95), rig.cellCentre(2, 6));
    EXPECT_EQ(rig.column(6), QStringList({"", "", "", "2"}));
}

// The rows whose cells the user changed are told to the form: by a
// committed edit that changed its cell, a paste (as far as the clipboard's
// lines reach), a fill; an edit dropped or committed unchanged tells nothing.
TEST_F(Clipboard, TheRowsTheUserChangedAreTold)
{
    QList<std::pair<int32_t, int32_t>> told;
    flx.whenRowsEdited([&](int32_t first, int32_t last) { told.append({first, last}); });
    rig.enterInto(2, 3, QStringLiteral("4"));
    rig.doubleClick(2, 3);
    rig.enter();  // the same text
    rig.click(3, 3);
    rig.type(QStringLiteral("5"));
    rig.key(Qt::Key_Escape);
    EXPECT_EQ(told, (QList<std::pair<int32_t, int32_t>>{{2, 2}}));

    told.clear();
    setClipboard(QStringLiteral("1\r2"));
    select(1, 2, 4, 2);
    flx.EINFUEGEN(-1);
    EXPECT_EQ(told, (QList<std::pair<int32_t, int32_t>>{{1, 2}}));

    told.clear();
    rig.drag(rig.cellPoint(2, 2, 0.95), rig.cellCentre(4, 2));
    EXPECT_EQ(rig.column(2), QStringList({"1", "2", "2", "2"}));
    EXPECT_EQ(told, (QList<std::pair<int32_t, int32_t>>{{2, 4}}));
}

TEST_F(Clipboard, TheFillHandleIsTheRightFifteenPercent)
{
    rig.click(2, 3);
    const float left = grid.CellLeft();
    const float width = grid.CellWidth();
    struct Case {
        float x;
        int pointer;
    };
    const Case cases[] = {
        {left + 0.84f * width, GridWidget::PointerDefault},
        {left + 0.86f * width, GridWidget::PointerCross},
        {left + width - 1, GridWidget::PointerCross},
        {left + width, GridWidget::PointerDefault},
    };
    for (const Case& c : cases) {
        flx.BEARBEITEN(-2, c.x);
        EXPECT_EQ(grid.MousePointer(), c.pointer) << c.x - left;
    }
    // Releasing without the cross-hair fills nothing.
    grid.setTextMatrix(2, 3, QStringLiteral("1"));
    flx.BEARBEITEN(-2, left);
    grid.setRowSel(4);
    flx.EINFUEGEN(-2);
    EXPECT_EQ(rig.column(3), QStringList({"", "1", "", ""}));
}

TEST_F(Clipboard, FillOfAListTextIntoANumberColumnIsRefused)
{
    GridRig supports(5);
    supports.defineSupportGrid();
    supports.wire();
    supports.show();
    supports.openRows(2);
    supports.grid->setTextMatrix(1, 4, QStringLiteral("nur K"));
    boxes.answer(vb::OK);
    supports.drag(supports.cellPoint(1, 4, 0.95), supports.cellCentre(2, 5));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!\n"
                                      "Zeile 1, Spalte 6: \"nur K\"\nEs wurde nichts ausgefüllt."));
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Spalte u"));
    EXPECT_EQ(supports.column(4), QStringList({"nur K", ""}));
    EXPECT_EQ(supports.column(5), QStringList({"", ""}));
    EXPECT_EQ(supports.grid->MousePointer(), GridWidget::PointerDefault);

    // Down the list column alone it fills.
    supports.drag(supports.cellPoint(1, 4, 0.95), supports.cellCentre(2, 4));
    EXPECT_EQ(supports.column(4), QStringList({"nur K", "nur K"}));
}

// A list cell holds only its items, as they stand: a paste or fill of any
// other text into the list column is refused with the items. Before, "nur
// KP" was written and stored as a support of no kind.
TEST_F(Clipboard, TextThatIsNoItemIsNotPastedOrFilledIntoAListColumn)
{
    GridRig supports(5);
    supports.defineSupportGrid();
    supports.wire();
    supports.show();
    supports.openRows(2);
    auto selectKinds = [&] {
        supports.grid->setRow(1);
        supports.grid->setCol(4);
        supports.grid->setRowSel(2);
        supports.grid->setColSel(4);
    };
    const QString items = QStringLiteral(
        "Der Wert steht nicht in der Liste der Spalte: \"nicht vorh.\", \"u und K\", \"P und K\", \"nur K\", "
        "\"nur u\", \"nur P\".");
    for (const char* pasted : {"nur KP", "Nur K", " nur K"}) {
        SCOPED_TRACE(pasted);
        boxes.clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
        selectKinds();
        boxes.answer(vb::OK);
        supports.flx.EINFUEGEN(-1);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), items + QStringLiteral("\nZeile 1, Spalte 5: \"") + QString::fromUtf8(pasted).trimmed()
                               + QStringLiteral("\"\nEs wurde nichts eingefügt."));
        EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Spalte u/P/K"));
        EXPECT_EQ(supports.column(4), QStringList({"", ""}));
    }

    // Items paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("P und K\rnur u"));
    selectKinds();
    supports.flx.EINFUEGEN(-1);
    EXPECT_EQ(supports.column(4), QStringList({"P und K", "nur u"}));

    // A text that is no item is not filled down.
    boxes.clear();
    supports.grid->setTextMatrix(1, 4, QStringLiteral("nur KP"));
    supports.grid->setTextMatrix(2, 4, QString());
    boxes.answer(vb::OK);
    supports.drag(supports.cellPoint(1, 4, 0.95), supports.cellCentre(2, 4));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), items + QStringLiteral("\nZeile 1, Spalte 5: \"nur KP\"\nEs wurde nichts ausgefüllt."));
    EXPECT_EQ(supports.column(4), QStringList({"nur KP", ""}));
}

// The refusal of a paste or fill, and the word on a paste cut to its block,
// are the grid's own and speak the desk's language; the message of a value
// typed into a cell stays German on every desk. Before, an English desk read
// every one of them in German.
TEST_F(Clipboard, RefusalsOfAPasteOrFillSpeakTheDesksLanguage)
{
    const int16_t language = ProgramSettings::current().SPRACHE;
    const auto restore = qScopeGuard([language] { ProgramSettings::current().SPRACHE = language; });
    GridRig supports(5);
    supports.defineSupportGrid();
    supports.wire();
    supports.show();
    supports.openRows(2);
    auto paste = [&](const char* text, int32_t row, int col, int32_t rowSel, int colSel) {
        return [&supports, text, row, col, rowSel, colSel] {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
            supports.grid->setRow(row);
            supports.grid->setCol(col);
            supports.grid->setRowSel(rowSel);
            supports.grid->setColSel(colSel);
            supports.flx.EINFUEGEN(-1);
        };
    };
    const QString items =
        QStringLiteral("\"nicht vorh.\", \"u und K\", \"P und K\", \"nur K\", \"nur u\", \"nur P\".");
    const struct {
        const char* name;
        std::function<void()> act;
        QString german, germanTitle, english, englishTitle;
    } cases[] = {
        {"a text that is no item pasted into the list column", paste("nur KP", 1, 4, 1, 4),
         QStringLiteral("Der Wert steht nicht in der Liste der Spalte: ") + items
             + QStringLiteral("\nZeile 1, Spalte 5: \"nur KP\"\nEs wurde nichts eingefügt."),
         QStringLiteral("MSFlexGrid / Spalte u/P/K"),
         QStringLiteral("The value is not in the list of the column: ") + items
             + QStringLiteral("\nRow 1, column 5: \"nur KP\"\nNothing was pasted."),
         QStringLiteral("MSFlexGrid / Column u/P/K")},
        {"an item filled into a number column",
         [&] {
             supports.grid->setTextMatrix(1, 4, QStringLiteral("nur K"));
             supports.drag(supports.cellPoint(1, 4, 0.95), supports.cellCentre(2, 5));
         },
         QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!\nZeile 1, Spalte 6: \"nur K\"\nEs wurde "
                        "nichts ausgefüllt."),
         QStringLiteral("MSFlexGrid / Spalte u"),
         QStringLiteral("Type of value is not numeric!\nRow 1, column 6: \"nur K\"\nNothing was filled in."),
         QStringLiteral("MSFlexGrid / Column u")},
        {"a stiffness beyond its bound pasted", paste("-20000", 2, 7, 2, 7),
         QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: -10000, Maximum: 0\nZeile 2, "
                        "Spalte 8: \"-20000\"\nEs wurde nichts eingefügt."),
         QStringLiteral("MSFlexGrid / Spalte Ku(+)"),
         QStringLiteral("Numeric value out of preset limits:\nMinimum: -10000, Maximum: 0\nRow 2, column 8: "
                        "\"-20000\"\nNothing was pasted."),
         QStringLiteral("MSFlexGrid / Column Ku(+)")},
        {"more rows pasted than the block holds", paste("0.5\r\n1.5\r\n2.5", 1, 5, 2, 5),
         QStringLiteral("1 von 3 Zeilen der Zwischenablage wurde nicht eingefügt.\nEingefügt wird nur in den "
                        "markierten Bereich."),
         QStringLiteral("MSFlexGrid / Einfügen"),
         QStringLiteral("1 of 3 rows of the clipboard was not pasted.\nOnly the selected block is pasted into."),
         QStringLiteral("MSFlexGrid / Paste")},
        {"letters typed into a number cell",
         [&] {
             supports.click(1, 5);
             supports.type(QStringLiteral("abc"));
             supports.enter();
             // The refused text stays in its editor: emptied, it closes.
             supports.key(Qt::Key_A, Qt::ControlModifier);
             supports.key(Qt::Key_Delete);
             supports.enter();
         },
         QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!"), QStringLiteral("MSFlexGrid / Spalte u"),
         QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!"), QStringLiteral("MSFlexGrid / Spalte u")},
    };
    for (const auto& c : cases) {
        for (const int16_t sprache : {int16_t(3), int16_t(1)}) {
            SCOPED_TRACE(std::string(c.name) + (sprache == 1 ? ", English" : ", German"));
            ProgramSettings::current().SPRACHE = sprache;
            for (int col = 4; col <= 8; ++col)
                for (int32_t row = 1; row <= 2; ++row)
                    supports.grid->setTextMatrix(row, col, QString());
            boxes.clear();
            boxes.answer(vb::OK);
            c.act();
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(text(0), sprache == 1 ? c.english : c.german);
            EXPECT_EQ(title(0), sprache == 1 ? c.englishTitle : c.germanTitle);
        }
    }
}

// A long list pasted into a short grid keeps to the selected block, and says
// how much of it was left out.
class LongPaste : public ShownGrid<&GridRig::defineSoilGrid, 1> {};

TEST_F(LongPaste, LinesBeyondTheBlockAreCounted)
{
    QStringList lines;
    for (int i = 1; i <= 32768; ++i)
        lines << QString::number(i % 20);
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    rig.click(1, 2);
    boxes.answer(vb::OK);
    flx.EINFUEGEN(-1);  // the paste button, or Ctrl+V on the form
    EXPECT_EQ(grid.Rows(), 2) << "no row is added";
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("1"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("32767 von 32768 Zeilen der Zwischenablage wurden nicht eingefügt.\n"
                                      "Eingefügt wird nur in den markierten Bereich."));

    // Nothing left out: nothing said.
    boxes.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("7\r\n"));
    flx.EINFUEGEN(-1);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("7"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

}  // namespace
