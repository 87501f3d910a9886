// Keys on a grid of the input form as the X server makes them. Qt's X11
// platform gives the Delete key the text DEL (127), which QTest's Delete on
// the offscreen platform does not carry: only the server's own key shows
// whether Delete opens a cell's editor with a control character in it.

#include "RealInput.h"

#include "ProgramSettings.h"

#include <QLineEdit>

namespace {

class GridKeysTest : public RealInputTest {};

TEST_F(GridKeysTest, DeleteOnACellOpensNoEditorAndTheNextCharacterStartsTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(openBaugrube());
    ASSERT_NO_FATAL_FAILURE(clickFirstSoilCell());
    GridWidget* g = soilGrid();
    const QString typed = QStringLiteral("5") + ProgramSettings::current().DEZIMALPUNKT + QStringLiteral("00");
    ASSERT_NE(g->TextMatrix(g->FixedRows(), g->FixedCols()), typed) << "the cell holds the typed value already";
    QLineEdit* editor = form()->txtFLX[0];
    // Delete, then a digit: the digit alone opens the editor. Had Delete
    // opened it, the digit would follow its DEL there.
    input.pressDelete();
    input.type(QStringLiteral("5"));
    ASSERT_TRUE(waitFor([editor] { return editor->isVisible() && !editor->text().isEmpty(); }))
        << "the digit opens no editor";
    EXPECT_EQ(s(editor->text()), "5");
    input.pressReturn();
    ASSERT_TRUE(waitFor([editor] { return editor->isHidden(); })) << "the edit is not committed";
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), g->FixedCols()), typed);
}

}  // namespace
