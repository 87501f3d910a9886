// The support kinds of the displacement-dependent method are read whole
// where the engineer meets them: in their cells, in the cell's editor and in
// its open list ("nicht vorh." was cut to "nic…rh." in the list and lost its
// first letter in the cell). The grid, the open editor and the list are
// written as pictures into the test's folder (support_grid.png,
// support_editor.png, support_list.png) for the eye.
#include "FormRig.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

namespace {

using SupportKindsShown = FormTest;

QString picture(const QString& name) { return QDir::current().filePath(name); }

TEST_F(SupportKindsShown, InTheCellTheEditorAndTheList)
{
    const QStringList kinds = {"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"};
    start(2);
    QList<QStringList> rows;
    for (int k = 0; k < kinds.size(); ++k)
        rows << QStringList{"1", "", QString::number(k), QString::number(k + 1), kinds[k]};
    typeRows(5, 4, rows);
    GridWidget* g = form->msgFLX[5];
    ASSERT_EQ(g->Rows() - g->FixedRows(), kinds.size());
    form->grab().save(picture("support_grid.png"));

    // In its cell each kind is drawn whole.
    const QFontMetrics cellFont(g->font());
    for (int k = 0; k < kinds.size(); ++k) {
        const int32_t row = g->FixedRows() + k;
        ASSERT_EQ(g->TextMatrix(row, 4), kinds[k]);
        EXPECT_LE(cellFont.horizontalAdvance(kinds[k]), g->cellTextRect(row, 4).width()) << kinds[k].toStdString() << " is cut";
    }

    // The editor of the first cell: its box shows the kind from its first
    // character to its last.
    clickCell(g, g->FixedRows(), 4);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(g->FixedRows(), 4).center());
    settle();
    QComboBox* editor = form->cboFLX[5];
    ASSERT_TRUE(editor->isVisible());
    ASSERT_EQ(editor->currentText(), kinds[0]);
    // The list draws its item in the field beside its arrow: the whole text
    // fits there.
    QStyleOptionComboBox option;
    option.initFrom(editor);
    option.editable = editor->isEditable();
    option.frame = editor->hasFrame();
    option.currentText = editor->currentText();
    const QRect field =
        editor->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, editor);
    EXPECT_LE(QFontMetrics(editor->font()).horizontalAdvance(kinds[0]), field.width()) << "the item is cut";
    form->grab().save(picture("support_editor.png"));

    // Its open list is wide enough for the widest item.
    editor->showPopup();
    settle();
    QAbstractItemView* list = editor->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), kinds.size());
    EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width()) << "an item is cut";
    list->window()->grab().save(picture("support_list.png"));
    editor->hidePopup();
    key(Qt::Key_Escape);
}

}  // namespace
