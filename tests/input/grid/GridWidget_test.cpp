// The grid control on its own: fixed cells that stay while the rest scrolls,
// the current cell and the selected block under mouse and keys, block text,
// rows, and the events with positions in twips.
#include "GridWidget.h"
#include "RuntimeError.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridControl : public ::testing::Test {
protected:
    QWidget window;
    GridWidget* grid = nullptr;

    void SetUp() override
    {
        window.resize(420, 260);
        grid = new GridWidget(&window);
        grid->setGeometry(10, 10, 400, 240);
        grid->setCols(8);
        grid->setRows(101);
        grid->setFixedCols(1);
        for (int c = 0; c < 8; ++c)
            grid->setColWidth(c, 1200);  // 80 pixels
        for (int32_t r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < 8; ++c)
                grid->setTextMatrix(r, c, QStringLiteral("%1/%2").arg(r).arg(c));
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
};

TEST_F(GridControl, FixedCellsStayWhileTheRestScrolls)
{
    const QRect headerBefore = grid->cellRect(0, 3);
    const QRect indexBefore = grid->cellRect(5, 0);
    ASSERT_FALSE(headerBefore.isEmpty());

    QSignalSpy scrolled(grid, &GridWidget::Scroll);
    grid->verticalScrollBar()->setValue(40);
    grid->horizontalScrollBar()->setValue(2);
    EXPECT_GE(scrolled.count(), 1);

    EXPECT_EQ(grid->TopRow(), 41);
    EXPECT_EQ(grid->LeftCol(), 3);
    // The header row keeps its place at the top, the index column at the left.
    EXPECT_EQ(grid->cellRect(0, 3).top(), headerBefore.top());
    EXPECT_EQ(grid->cellRect(0, 3).left(), grid->cellRect(0, 0).right() + 1) << "column 3 is now first after the fixed one";
    EXPECT_EQ(grid->cellRect(41, 0).left(), indexBefore.left());
    EXPECT_EQ(grid->cellRect(41, 0).top(), grid->cellRect(0, 0).bottom() + 1);
    // Scrolled-out cells have no place on screen.
    EXPECT_TRUE(grid->cellRect(5, 3).isEmpty());
    EXPECT_TRUE(grid->cellRect(41, 1).isEmpty());
    EXPECT_FALSE(grid->ColIsVisible(1));
    EXPECT_TRUE(grid->ColIsVisible(0));
    EXPECT_TRUE(grid->ColIsVisible(3));
    EXPECT_TRUE(grid->RowIsVisible(0));
    EXPECT_FALSE(grid->RowIsVisible(40));
    EXPECT_TRUE(grid->RowIsVisible(41));
    EXPECT_FALSE(grid->RowIsVisible(100));
}

// The horizontal scroll bar's thumb stands where the view is: at the left
// end at the first columns, at the right end at the last, moving with the
// keys and the view (as the style draws it on the screen).
TEST_F(GridControl, TheHorizontalThumbFollowsTheView)
{
    QScrollBar* bar = grid->horizontalScrollBar();
    const auto part = [bar](QStyle::SubControl sub) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, bar);
    };
    const auto thumb = [&part] { return part(QStyle::SC_ScrollBarSlider); };
    const QRect groove = part(QStyle::SC_ScrollBarGroove);
    ASSERT_GT(bar->maximum(), 0) << "the columns do not fit";
    EXPECT_EQ(grid->LeftCol(), 1);
    const QRect first = thumb();
    EXPECT_LE(first.left() - groove.left(), 1) << "at the first columns the thumb sits at the left end";
    // As drawn, the thumb is the dark part: a light thumb on a grey track
    // reads the other way round.
    const QImage drawn = bar->grab().toImage();
    const auto lightness = [&drawn](QRect r) {
        double sum = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                sum += QColor(drawn.pixel(x, y)).lightness();
        return sum / (r.width() * r.height());
    };
    const QRect rest(first.right() + 3, first.top() + 3, groove.right() - first.right() - 6, first.height() - 6);
    ASSERT_GT(rest.width(), 0);
    EXPECT_LT(lightness(first.adjusted(3, 3, -3, -3)), lightness(rest) - 20);

    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
    for (int c = 1; c < grid->Cols() - 1; ++c)
        QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), grid->Cols() - 1);
    EXPECT_GT(grid->LeftCol(), 1);
    const QRect last = thumb();
    EXPECT_LE(groove.right() - last.right(), 1) << "at the last column the thumb sits at the right end";
    EXPECT_GT(last.left(), first.left());
}

TEST_F(GridControl, MouseAndKeysMoveTheCurrentCellAndTheBlock)
{
    QWidget* vp = grid->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->cellRect(2, 2).center());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);

    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, grid->cellRect(4, 3).center());
    EXPECT_EQ(grid->Row(), 2) << "Shift extends the block; the current cell stays";
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->RowSel(), 4);
    EXPECT_EQ(grid->ColSel(), 3);
    EXPECT_EQ(grid->Clip(), QStringLiteral("2/2\t2/3\r3/2\t3/3\r4/2\t4/3"));

    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 3) << "a plain move makes the block one cell again";
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->ColSel(), 3);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1) << "the current cell never enters the fixed column";

    // Going down past the last row in view scrolls it into view.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 33);
    EXPECT_TRUE(grid->RowIsVisible(33));
    EXPECT_GT(grid->TopRow(), 1);

    // A header cell selects its column, an index cell its row.
    grid->setTopRow(1);
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->cellRect(0, 4).center());
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->ColSel(), 4);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->RowSel(), 100);
    QTest::mouseClick(vp, Qt::LeftButton, {}, grid->cellRect(3, 0).center());
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 3);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->ColSel(), 7);
}

TEST_F(GridControl, BlockTextFillsOnlyTheSelectedBlock)
{
    grid->setRow(3);
    grid->setCol(2);
    grid->setRowSel(4);
    grid->setColSel(3);
    // More cells and rows than the block: the rest is left out.
    grid->setClip(QStringLiteral("a\tb\tc\rd\te\rf"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("a"));
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("b"));
    EXPECT_EQ(grid->TextMatrix(3, 4), QStringLiteral("3/4"));
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("d"));
    EXPECT_EQ(grid->TextMatrix(4, 3), QStringLiteral("e"));
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("5/2"));
    // Fewer: the other cells of the block keep their text.
    grid->setClip(QStringLiteral("x"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("x"));
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("b"));
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("d"));
}

TEST_F(GridControl, RowsAreAddedAndRemovedInPlace)
{
    grid->AddItem(QStringLiteral("n\tm"), 2);
    EXPECT_EQ(grid->Rows(), 102);
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("n"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("m"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("2/0"));
    grid->RemoveItem(2);
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("2/0"));
    grid->AddItem(QString());
    EXPECT_EQ(grid->Rows(), 102);
    EXPECT_EQ(grid->TextMatrix(101, 3), QString());

    // Wrong rows and columns are run-time errors of the control.
    auto number = [](auto call) {
        try {
            call();
        } catch (const RuntimeError& e) {
            return e.number();
        }
        return 0L;
    };
    EXPECT_EQ(number([&] { grid->TextMatrix(102, 0); }), griderr::InvalidRow);
    EXPECT_EQ(number([&] { grid->setTextMatrix(0, 8, QString()); }), griderr::InvalidCol);
    grid->setRows(2);
    EXPECT_EQ(number([&] { grid->RemoveItem(1); }), griderr::CannotRemoveLastRow);
}

// Rows put in another order take everything of theirs along: cells, row
// data, colour, and the current cell and block they hold.
TEST_F(GridControl, RowsArrangedTakeTheirDataColourAndCurrentCellAlong)
{
    grid->setRows(5);
    grid->setRowData(2, 7);
    grid->setRowForeColor(2, syscolour::GrayText);
    grid->setRow(2);
    grid->setCol(3);
    grid->setRowSel(3);
    grid->arrangeRows({3, 4, 2, 1});
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("3/0"));
    EXPECT_EQ(grid->TextMatrix(3, 5), QStringLiteral("2/5"));
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("0/1")) << "the fixed row stays";
    EXPECT_EQ(grid->RowData(3), 7);
    EXPECT_EQ(grid->RowForeColor(3), syscolour::GrayText);
    EXPECT_EQ(grid->RowData(2), 0);
    EXPECT_EQ(grid->RowForeColor(2), -1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 1);
    EXPECT_EQ(grid->Col(), 3);
    // A new row has none of it.
    grid->AddItem(QString(), 3);
    EXPECT_EQ(grid->RowData(3), 0);
    EXPECT_EQ(grid->RowData(4), 7);

    // An order that misses or repeats a data row, or names a fixed one,
    // changes nothing.
    for (const QList<int32_t>& wrong : {QList<int32_t>{1, 2, 3, 4}, QList<int32_t>{1, 1, 2, 3, 4}, QList<int32_t>{0, 1, 2, 3, 4}}) {
        EXPECT_THROW(grid->arrangeRows(wrong), RuntimeError);
        EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("3/0"));
    }
}

TEST_F(GridControl, EventsCarryCodesAndTwips)
{
    QSignalSpy keys(grid, &GridWidget::KeyPress);
    QTest::keyClick(grid, Qt::Key_5);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("ä"));
    QApplication::sendEvent(grid, &umlaut);
    ASSERT_EQ(keys.count(), 5);
    EXPECT_EQ(keys.at(0).at(0).toInt(), '5');
    EXPECT_EQ(keys.at(1).at(0).toInt(), 13);
    EXPECT_EQ(keys.at(2).at(0).toInt(), 32);
    EXPECT_EQ(keys.at(3).at(0).toInt(), 3) << "Ctrl+C types its control character, not a c";
    EXPECT_EQ(keys.at(4).at(0).toInt(), 0xE4);

    QSignalSpy down(grid, &GridWidget::MouseDown);
    QSignalSpy up(grid, &GridWidget::MouseUp);
    QSignalSpy clicks(grid, &GridWidget::Click);
    QSignalSpy doubles(grid, &GridWidget::DblClick);
    const QPoint p(100, 30);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(clicks.count(), 1) << "the release ending a double click raises no second click";
    EXPECT_EQ(doubles.count(), 1);
    // x and y in twips from the control's corner: the border is one pixel.
    const int border = grid->viewport()->geometry().x();
    EXPECT_FLOAT_EQ(down.at(0).at(2).toFloat(), (100 + border) * 15.0f);
    EXPECT_FLOAT_EQ(down.at(0).at(3).toFloat(), (30 + border) * 15.0f);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);

    // The current cell's place in twips matches the mouse's measure.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 2).center());
    EXPECT_EQ(grid->CellLeft(), (grid->cellRect(2, 2).left() + border) * 15);
    EXPECT_EQ(grid->CellWidth(), 1200);
    EXPECT_EQ(grid->Left(), 150);
    EXPECT_EQ(grid->Top(), 150);
}

TEST_F(GridControl, PointerAndColours)
{
    grid->setMousePointer(GridWidget::PointerCross);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::CrossCursor);
    grid->setMousePointer(GridWidget::PointerDefault);
    EXPECT_EQ(grid->MousePointer(), 0);
    EXPECT_EQ(grid->BackColorFixed(), syscolour::ButtonFace);
    grid->setBackColor(grid->BackColorFixed());
    EXPECT_EQ(grid->BackColor(), syscolour::ButtonFace);
    EXPECT_EQ(GridWidget::colour(0x0000FF), QColor(255, 0, 0)) << "Long colours hold red in the lowest byte";
}

}  // namespace
