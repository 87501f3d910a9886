/*
 * Draws a grid of text cells in a scroll area, with the first fixed rows and columns pinned at the
 * top and left and the rest scrolled under them. Each row's texts, height, data and text colour
 * live in m_rows, and each column's width and alignments in m_cols. Sizes are kept and reported in
 * twips but worked out in pixels. m_topRow and m_leftCol mirror the scroll bar values offset by
 * the fixed counts: updateScrollBars pushes them to the bars and syncFromScrollBars reads them
 * back. Mouse and keyboard input move the current cell and the selection through moveCurrent, and
 * the mouse and key events are passed on as signals with twip coordinates.
 */
#include "GridWidget.h"

#include "Colors.h"
#include "RuntimeError.h"
#include "Units.h"
#include "Variant.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionComplex>
#include <algorithm>
#include <cmath>

namespace {

// A column that was never given a width is 64 pixels wide.
constexpr int DefaultColWidthTwips = 960;
// Space between a cell's border and its text.
constexpr int TextPaddingPx = 2;

// Where a cell's text is drawn: inside the padding, clear of the grid lines
// on the cell's right and bottom.
QRect textRectIn(const QRect& cell) { return cell.adjusted(TextPaddingPx, 0, -TextPaddingPx - 1, -1); }

// Both conversions round to the nearest whole unit, so a pixel-to-twip-to-pixel round trip returns
// the same pixel count.
int pxFromTwips(int twips) { return static_cast<int>(std::lround(units::twipsToPx(twips))); }
int twipsFromPx(double px) { return static_cast<int>(std::lround(units::pxToTwips(px))); }

// Maps the grid's alignment codes to Qt flags for one cell; the text is needed only for the
// general code.
Qt::Alignment qtAlignment(int code, const QString& text)
{
    switch (code) {
    case GridWidget::AlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case GridWidget::AlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case GridWidget::AlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case GridWidget::AlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case GridWidget::AlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridWidget::AlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case GridWidget::AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case GridWidget::AlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case GridWidget::AlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default:
        // General: numbers to the right, text to the left.
        return (vb::isNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// The grid's scroll bars draw their thumb darker than the track, as a
// raised button on a light track. The desktop's default style draws a light
// thumb on a grey track, and a long thumb (most columns in view) then reads
// as the track, and the grey rest of the track as a thumb at the other end.
class ScrollBarStyle final : public QProxyStyle {
public:
    // Lets the base style draw the whole scroll bar first, then paints a bordered block over the
    // thumb, so only the thumb's look changes.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar)
            return;
        // Has no thumb when the bar's range leaves nothing to scroll; then the base drawing
        // stands.
        const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (!thumb.isValid())
            return;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->setBrush(option->palette.color(QPalette::Mid));
        // With a one-pixel pen, drawRect covers one pixel more than the rectangle on the right and
        // bottom, so the rectangle is shrunk by one to keep the outline inside the thumb.
        painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// QPointer turns null once the style object is deleted, so a later grid builds a new one instead
// of using a dangling pointer.
QStyle* scrollBarStyle()
{
    // One style for all grids, living as long as the application; it follows
    // the application's style as its base.
    static QPointer<ScrollBarStyle> style;
    if (!style) {
        style = new ScrollBarStyle;
        // Parenting to the application object makes the application delete the style.
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

GridWidget::GridWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A new control has two rows and two columns, the first of each fixed.
    m_rows.resize(2);
    // Each row holds one text per column, so row and column counts must be kept in step whenever
    // either changes.
    for (GridRow& r : m_rows)
        r.cells = QStringList(2, QString());
    m_cols.resize(2);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setStyle(scrollBarStyle());
    // Gives the bars their ranges for the starting two-by-two grid.
    updateScrollBars();
}

GridWidget::~GridWidget() = default;

// --- checks and counts --------------------------------------------------------

// A grid that was never shown has had no resize event yet, so its viewport
// still has the default size. The caller's layout (captions, tooltips, the
// editors' places) is worked out before the form is shown, so the scroll
// area is laid out now.
void GridWidget::ensureLaidOut() const
{
    // The viewport getters are const but may have to deliver the pending resize, hence the cast.
    auto* self = const_cast<GridWidget*>(this);
    if (self->testAttribute(Qt::WA_PendingResizeEvent)) {
        // The flag is cleared before the event is sent: resizeEvent calls updateScrollBars, which
        // asks for the viewport size again, and would otherwise send the event once more.
        self->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resize(size(), QSize());
        QCoreApplication::sendEvent(self, &resize);
    }
}

int GridWidget::viewportWidth() const
{
    ensureLaidOut();
    return viewport()->width();
}

QPoint GridWidget::viewportOrigin() const
{
    ensureLaidOut();
    return viewport()->geometry().topLeft();
}

int GridWidget::viewportHeight() const
{
    ensureLaidOut();
    return viewport()->height();
}

void GridWidget::checkRow(int32_t row) const
{
    // Row and column indexes are zero-based and include the fixed ones.
    if (row < 0 || row >= Rows())
        throw RuntimeError(griderr::InvalidRow, QStringLiteral("Invalid Row value"));
}

void GridWidget::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        throw RuntimeError(griderr::InvalidCol, QStringLiteral("Invalid Col value"));
}

void GridWidget::setRows(int32_t rows)
{
    // Fewer rows than the fixed count are refused, so the fixed rows always exist.
    if (rows < 0 || rows < m_fixedRows)
        throw RuntimeError(griderr::InvalidRow, QStringLiteral("Invalid Row value"));
    const int32_t old = Rows();
    if (rows == old)
        return;
    // Shrinking drops the last rows with their texts; growing adds rows with one empty text per
    // current column.
    m_rows.resize(static_cast<size_t>(rows));
    for (int32_t r = old; r < rows; ++r)
        m_rows[static_cast<size_t>(r)].cells = QStringList(Cols(), QString());
    // Positions are clamped before the bars are updated, because updateScrollBars reads m_topRow
    // and m_leftCol.
    clampPositions();
    updateScrollBars();
    viewport()->update();
}

void GridWidget::setCols(int cols)
{
    if (cols < 0 || cols < m_fixedCols)
        throw RuntimeError(griderr::InvalidCol, QStringLiteral("Invalid Col value"));
    if (cols == Cols())
        return;
    m_cols.resize(static_cast<size_t>(cols));
    // Every row grows or shrinks with the column count; new cells are empty.
    for (GridRow& r : m_rows)
        r.cells.resize(cols);
    clampPositions();
    updateScrollBars();
    viewport()->update();
}

void GridWidget::setFixedRows(int32_t rows)
{
    // The fixed count may equal the row count, which leaves no scrollable row.
    if (rows < 0 || rows > Rows())
        throw RuntimeError(griderr::InvalidRow, QStringLiteral("Invalid Row value"));
    m_fixedRows = rows;
    clampPositions();
    updateScrollBars();
    viewport()->update();
}

void GridWidget::setFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        throw RuntimeError(griderr::InvalidCol, QStringLiteral("Invalid Col value"));
    m_fixedCols = cols;
    clampPositions();
    updateScrollBars();
    viewport()->update();
}

// Keeps the current cell, the selection and the scroll position inside the
// grid after the counts changed. The current cell stays out of the fixed
// area as long as there is a cell outside it.
void GridWidget::clampPositions()
{
    // firstRow never exceeds lastRow. With 5 rows and 1 fixed, the current row lies in 1..4; with
    // 1 row and 1 fixed, firstRow is min(1, 0) = 0, so the current cell sits in the fixed row.
    const int32_t firstRow = std::min(m_fixedRows, std::max(0, Rows() - 1));
    const int firstCol = std::min(m_fixedCols, std::max(0, Cols() - 1));
    const int32_t lastRow = std::max(0, Rows() - 1);
    const int lastCol = std::max(0, Cols() - 1);
    m_row = std::clamp(m_row, firstRow, lastRow);
    m_rowSel = std::clamp(m_rowSel, firstRow, lastRow);
    m_col = std::clamp(m_col, firstCol, lastCol);
    m_colSel = std::clamp(m_colSel, firstCol, lastCol);
    // The upper bound is raised to the fixed count where needed because std::clamp requires low <=
    // high; with 2 rows all fixed, TopRow becomes 2.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, lastRow));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, lastCol));
}

// --- cells -----------------------------------------------------------------------

QString GridWidget::TextMatrix(int32_t row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_rows[static_cast<size_t>(row)].cells[col];
}

void GridWidget::setTextMatrix(int32_t row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    QString& cell = m_rows[static_cast<size_t>(row)].cells[col];
    // Setting the same text again causes no repaint.
    if (cell == text)
        return;
    cell = text;
    // Rows outside the view are only stored; their text shows when they are scrolled in.
    if (cellShown(row))
        viewport()->update();
}

bool GridWidget::cellShown(int32_t row) const
{
    // A hidden grid never repaints for a text change.
    if (!isVisible())
        return false;
    // Fixed rows always count as shown, even when they run past the viewport's bottom.
    return row < m_fixedRows || (row >= m_topRow && row <= lastVisibleRow());
}

void GridWidget::Clear()
{
    // Only texts are cleared; counts, sizes, alignments, colours and row data stay.
    for (GridRow& r : m_rows)
        for (QString& c : r.cells)
            c.clear();
    viewport()->update();
}

// --- state -----------------------------------------------------------------------

void GridWidget::setEnabled(bool enabled)
{
    QAbstractScrollArea::setEnabled(enabled);
}

void GridWidget::setBackColor(int32_t colour)
{
    m_backColor = colour;
    viewport()->update();
}

void GridWidget::setBackColorFixed(int32_t colour)
{
    m_backColorFixed = colour;
    viewport()->update();
}

void GridWidget::setForeColor(int32_t colour)
{
    m_foreColor = colour;
    viewport()->update();
}

// Colour values are converted by colors::toQColor; the grid keeps them as integers.
QColor GridWidget::colour(int32_t value) { return colors::toQColor(value); }

void GridWidget::setToolTipText(const QString& text)
{
    m_toolTip = text;
    setToolTip(text);
    // The viewport covers the cell area and receives the mouse events, so it carries the same tip
    // as the widget.
    viewport()->setToolTip(text);
}

void GridWidget::setMousePointer(int pointer)
{
    m_pointer = pointer;
    // Codes other than cross and arrow fall back to the viewport's default cursor; m_pointer keeps
    // the code as given.
    switch (pointer) {
    case PointerCross: viewport()->setCursor(Qt::CrossCursor); break;
    case PointerArrow: viewport()->setCursor(Qt::ArrowCursor); break;
    default: viewport()->unsetCursor(); break;
    }
}

// --- current cell and selection ----------------------------------------------

void GridWidget::setRow(int32_t row)
{
    checkRow(row);
    // Moving the current row collapses the selection to the single cell at the new row and the
    // current column.
    m_row = row;
    m_rowSel = row;
    m_colSel = m_col;
    viewport()->update();
}

void GridWidget::setCol(int col)
{
    checkCol(col);
    // Same as setRow for the column: the selection shrinks to the current cell.
    m_col = col;
    m_colSel = col;
    m_rowSel = m_row;
    viewport()->update();
}

void GridWidget::setRowSel(int32_t row)
{
    checkRow(row);
    // Moves only the selection's far end; the current cell stays and nothing scrolls.
    m_rowSel = row;
    viewport()->update();
}

void GridWidget::setColSel(int col)
{
    checkCol(col);
    m_colSel = col;
    viewport()->update();
}

// --- geometry -------------------------------------------------------------------

int GridWidget::ColWidth(int col) const
{
    checkCol(col);
    const int w = m_cols[static_cast<size_t>(col)].widthTwips;
    // A negative stored width means the column was never sized, and it reports the default.
    return w < 0 ? DefaultColWidthTwips : w;
}

void GridWidget::setColWidth(int col, int twips)
{
    checkCol(col);
    // Every negative width is stored as -1, so setColWidth(c, -100) makes ColWidth(c) return the
    // default again.
    m_cols[static_cast<size_t>(col)].widthTwips = std::max(-1, twips);
    updateScrollBars();
    viewport()->update();
}

int GridWidget::ColWidthToShow(const QString& text) const
{
    // The text's width is rounded up to whole pixels, then padding on both sides and one pixel for
    // the grid line are added. A 50.3-pixel text gives 51 + 4 + 1 = 56 pixels, returned in twips.
    const double textPx = std::ceil(QFontMetricsF(font()).horizontalAdvance(text));
    return twipsFromPx(textPx + 2 * TextPaddingPx + 1);
}

int GridWidget::RowHeight(int32_t row) const
{
    checkRow(row);
    const int h = m_rows[static_cast<size_t>(row)].heightTwips;
    // An unsized row reports the font-based default height, so its value follows font changes.
    return h < 0 ? twipsFromPx(defaultRowHeightPx()) : h;
}

void GridWidget::setRowHeight(int32_t row, int twips)
{
    checkRow(row);
    m_rows[static_cast<size_t>(row)].heightTwips = std::max(-1, twips);
    updateScrollBars();
    viewport()->update();
}

int GridWidget::ColAlignment(int col) const
{
    checkCol(col);
    return m_cols[static_cast<size_t>(col)].alignment;
}

void GridWidget::setColAlignment(int col, int alignment)
{
    checkCol(col);
    // Codes outside 0 through AlignGeneral raise the invalid call error instead of the row or
    // column error.
    if (alignment < 0 || alignment > AlignGeneral)
        throw RuntimeError::invalidCall();
    m_cols[static_cast<size_t>(col)].alignment = alignment;
    viewport()->update();
}

int GridWidget::FixedAlignment(int col) const
{
    checkCol(col);
    return m_cols[static_cast<size_t>(col)].fixedAlignment;
}

void GridWidget::setFixedAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > AlignGeneral)
        throw RuntimeError::invalidCall();
    m_cols[static_cast<size_t>(col)].fixedAlignment = alignment;
    viewport()->update();
}

// The widget's position and size relative to its parent, in twips.
int GridWidget::Left() const { return twipsFromPx(x()); }
int GridWidget::Top() const { return twipsFromPx(y()); }
int GridWidget::Width() const { return twipsFromPx(width()); }
int GridWidget::Height() const { return twipsFromPx(height()); }

// Has no range check; callers pass a valid column.
int GridWidget::colWidthPx(int col) const
{
    const int w = m_cols[static_cast<size_t>(col)].widthTwips;
    return pxFromTwips(w < 0 ? DefaultColWidthTwips : w);
}

// Four pixels of room above and below the text line.
int GridWidget::defaultRowHeightPx() const { return fontMetrics().height() + 4; }

int GridWidget::rowHeightPx(int32_t row) const
{
    const int h = m_rows[static_cast<size_t>(row)].heightTwips;
    return h < 0 ? defaultRowHeightPx() : pxFromTwips(h);
}

int GridWidget::fixedRowsHeightPx() const
{
    int h = 0;
    for (int32_t r = 0; r < m_fixedRows; ++r)
        h += rowHeightPx(r);
    return h;
}

int GridWidget::fixedColsWidthPx() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        w += colWidthPx(c);
    return w;
}

// Returns the column's left edge in viewport pixels. Fixed columns start at 0. Scrollable ones
// start after the fixed area, counting from LeftCol. With one 64-pixel fixed column, LeftCol 3,
// and columns 1 and 2 also 64 wide, colX(1) = 64 - 64 - 64 = -64, behind the fixed column.
int GridWidget::colX(int col) const
{
    if (col < m_fixedCols) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += colWidthPx(c);
        return x;
    }
    int x = fixedColsWidthPx();
    if (col >= m_leftCol) {
        for (int c = m_leftCol; c < col; ++c)
            x += colWidthPx(c);
    } else {
        for (int c = col; c < m_leftCol; ++c)
            x -= colWidthPx(c);
    }
    return x;
}

// Same as colX for rows: the top edge in viewport pixels, negative or under the fixed rows for
// rows scrolled above TopRow.
int GridWidget::rowY(int32_t row) const
{
    if (row < m_fixedRows) {
        int y = 0;
        for (int32_t r = 0; r < row; ++r)
            y += rowHeightPx(r);
        return y;
    }
    int y = fixedRowsHeightPx();
    if (row >= m_topRow) {
        for (int32_t r = m_topRow; r < row; ++r)
            y += rowHeightPx(r);
    } else {
        for (int32_t r = row; r < m_topRow; ++r)
            y -= rowHeightPx(r);
    }
    return y;
}

// Returns -1 left of the viewport or past the last column. Columns scrolled out under the fixed
// area are never hit.
int GridWidget::colAtPx(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < m_fixedCols; ++c) {
        left += colWidthPx(c);
        if (x < left)
            return c;
    }
    for (int c = m_leftCol; c < Cols(); ++c) {
        left += colWidthPx(c);
        if (x < left)
            return c;
    }
    return -1;
}

// Like colAtPx for rows. The walk stops 4096 pixels past the viewport's bottom, so a point far
// below does not walk every remaining row; that point gets -1.
int32_t GridWidget::rowAtPx(int y) const
{
    if (y < 0)
        return -1;
    int top = 0;
    for (int32_t r = 0; r < m_fixedRows; ++r) {
        top += rowHeightPx(r);
        if (y < top)
            return r;
    }
    const int height = viewportHeight();
    for (int32_t r = m_topRow; r < Rows(); ++r) {
        top += rowHeightPx(r);
        if (y < top)
            return r;
        if (top > height + 4096)
            break;
    }
    return -1;
}

// A row counts when its top edge is above the viewport's bottom, so a partly shown last row is
// included. When nothing fits below the fixed rows, the result is TopRow - 1.
int32_t GridWidget::lastVisibleRow() const
{
    const int height = viewportHeight();
    int y = fixedRowsHeightPx();
    int32_t last = m_topRow - 1;
    for (int32_t r = m_topRow; r < Rows() && y < height; ++r) {
        y += rowHeightPx(r);
        last = r;
    }
    return last;
}

int GridWidget::lastVisibleCol() const
{
    const int width = viewportWidth();
    int x = fixedColsWidthPx();
    int last = m_leftCol - 1;
    for (int c = m_leftCol; c < Cols() && x < width; ++c) {
        x += colWidthPx(c);
        last = c;
    }
    return last;
}

// The largest TopRow: the last rows fill the space below the fixed rows.
int32_t GridWidget::maxTopRow() const
{
    const int space = viewportHeight() - fixedRowsHeightPx();
    int used = 0;
    int32_t top = Rows();
    while (top > m_fixedRows) {
        const int h = rowHeightPx(top - 1);
        if (used + h > space)
            break;
        used += h;
        --top;
    }
    // When even the last row alone is taller than the space, that row may still become TopRow.
    if (top >= Rows())
        top = Rows() - 1;
    return std::max(m_fixedRows, top);
}

// Same as maxTopRow for columns: the smallest LeftCol that fills the width with the last columns.
int GridWidget::maxLeftCol() const
{
    const int space = viewportWidth() - fixedColsWidthPx();
    int used = 0;
    int left = Cols();
    while (left > m_fixedCols) {
        const int w = colWidthPx(left - 1);
        if (used + w > space)
            break;
        used += w;
        --left;
    }
    if (left >= Cols())
        left = Cols() - 1;
    return std::max(m_fixedCols, left);
}

void GridWidget::updateScrollBars()
{
    // setRange and setValue can move a bar, and Qt then calls scrollContentsBy. The flag keeps
    // that call from reading the bars back while they are half set, and from raising Scroll.
    m_updatingScrollBars = true;
    const int32_t maxTop = maxTopRow();
    const int maxLeft = maxLeftCol();
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, maxTop));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, maxLeft));
    verticalScrollBar()->setRange(0, std::max(0, maxTop - m_fixedRows));
    // The page step is the number of rows in view after the top one, at least 1; PageUp and
    // PageDown move by the same count.
    verticalScrollBar()->setPageStep(std::max(1, lastVisibleRow() - m_topRow));
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - m_fixedCols));
    horizontalScrollBar()->setPageStep(std::max(1, lastVisibleCol() - m_leftCol));
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    m_updatingScrollBars = false;
}

void GridWidget::syncFromScrollBars()
{
    // Bar value 0 stands for the first scrollable row or column.
    const int32_t top = m_fixedRows + verticalScrollBar()->value();
    const int left = m_fixedCols + horizontalScrollBar()->value();
    if (top == m_topRow && left == m_leftCol)
        return;
    m_topRow = top;
    m_leftCol = left;
    viewport()->update();
    // Scroll is raised only when the top row or left column really changed.
    emit Scroll();
}

void GridWidget::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored; the new position is read from the bar values, and the viewport
    // is repainted whole.
    if (!m_updatingScrollBars)
        syncFromScrollBars();
}

void GridWidget::setTopRow(int32_t row)
{
    checkRow(row);
    // A row inside the fixed area scrolls to the first scrollable row, and one past maxTopRow to
    // maxTopRow.
    const int32_t top = std::clamp(row, m_fixedRows, std::max(m_fixedRows, maxTopRow()));
    verticalScrollBar()->setValue(top - m_fixedRows);
    // When setValue already went through scrollContentsBy, this call finds nothing changed and
    // returns early.
    syncFromScrollBars();
}

void GridWidget::setLeftCol(int col)
{
    checkCol(col);
    const int left = std::clamp(col, m_fixedCols, std::max(m_fixedCols, maxLeftCol()));
    horizontalScrollBar()->setValue(left - m_fixedCols);
    syncFromScrollBars();
}

void GridWidget::ensureVisible(int32_t row, int col)
{
    // Fixed rows and columns are always in view, so they never cause a scroll.
    if (row >= m_fixedRows) {
        if (row < m_topRow)
            setTopRow(row);
        else if (row > lastVisibleRow() || (row == lastVisibleRow() && rowY(row) + rowHeightPx(row) > viewportHeight())) {
            // Scroll so that the row is the last one shown in full.
            const int space = viewportHeight() - fixedRowsHeightPx();
            // Walks upward from the target while the row above still fits. With 100 pixels of
            // space and 30-pixel rows, row 10 gives 30, 60 and then 90 with rows 9 and 8, so
            // TopRow becomes 8. A row taller than the space becomes TopRow itself.
            int used = rowHeightPx(row);
            int32_t top = row;
            while (top > m_fixedRows && used + rowHeightPx(top - 1) <= space) {
                --top;
                used += rowHeightPx(top);
            }
            setTopRow(top);
        }
    }
    if (col >= m_fixedCols) {
        if (col < m_leftCol)
            setLeftCol(col);
        else if (col > lastVisibleCol() || (col == lastVisibleCol() && colX(col) + colWidthPx(col) > viewportWidth())) {
            // The horizontal counterpart: LeftCol is set so that the column is the last one shown
            // in full.
            const int space = viewportWidth() - fixedColsWidthPx();
            int used = colWidthPx(col);
            int left = col;
            while (left > m_fixedCols && used + colWidthPx(left - 1) <= space) {
                --left;
                used += colWidthPx(left);
            }
            setLeftCol(left);
        }
    }
}

bool GridWidget::ColIsVisible(int col) const
{
    checkCol(col);
    // A fixed column is visible when its left edge lies inside the viewport; scrollable columns
    // count even when only partly shown.
    if (col < m_fixedCols)
        return colX(col) < viewportWidth();
    return col >= m_leftCol && col <= lastVisibleCol();
}

bool GridWidget::RowIsVisible(int32_t row) const
{
    checkRow(row);
    if (row < m_fixedRows)
        return rowY(row) < viewportHeight();
    return row >= m_topRow && row <= lastVisibleRow();
}

QPointF GridWidget::toTwips(const QPointF& viewportPos) const
{
    const QPoint offset = viewportOrigin();
    // Viewport coordinates are moved by the viewport's offset inside the frame, so the twips are
    // relative to the whole control.
    return QPointF(units::pxToTwips(viewportPos.x() + offset.x()), units::pxToTwips(viewportPos.y() + offset.y()));
}

int GridWidget::MouseColAt(double xTwips) const
{
    // The inverse of toTwips, so the coordinates of the mouse signals can be passed straight back
    // here. The result follows colAtPx, with -1 for no column.
    return colAtPx(static_cast<int>(std::floor(units::twipsToPx(xTwips))) - viewportOrigin().x());
}

int32_t GridWidget::MouseRowAt(double yTwips) const
{
    return rowAtPx(static_cast<int>(std::floor(units::twipsToPx(yTwips))) - viewportOrigin().y());
}

// The current cell's place in twips relative to the control. For a cell scrolled out of view, the
// values lie under the fixed area or outside the control.
int GridWidget::CellLeft() const { return twipsFromPx(viewportOrigin().x() + colX(m_col)); }
int GridWidget::CellTop() const { return twipsFromPx(viewportOrigin().y() + rowY(m_row)); }
int GridWidget::CellWidth() const { return twipsFromPx(colWidthPx(m_col)); }
int GridWidget::CellHeight() const { return twipsFromPx(rowHeightPx(m_row)); }

QRect GridWidget::cellRect(int32_t row, int col) const
{
    checkRow(row);
    checkCol(col);
    // Cells scrolled under the fixed area get an empty rectangle; cells below or right of the view
    // still get one outside the viewport.
    if ((row >= m_fixedRows && row < m_topRow) || (col >= m_fixedCols && col < m_leftCol))
        return QRect();
    return QRect(colX(col), rowY(row), colWidthPx(col), rowHeightPx(row));
}

QRect GridWidget::cellTextRect(int32_t row, int col) const
{
    const QRect cell = cellRect(row, col);
    // A zero-width column or zero-height row also gives an empty rectangle.
    return cell.isEmpty() ? QRect() : textRectIn(cell);
}

// --- rows -------------------------------------------------------------------------

void GridWidget::AddItem(const QString& item, std::optional<int32_t> index)
{
    // No index appends; an index equal to the row count also appends.
    const int32_t at = index.value_or(Rows());
    if (at < 0 || at > Rows())
        throw RuntimeError(griderr::InvalidRow, QStringLiteral("Invalid Row value"));
    GridRow row;
    row.cells = QStringList(Cols(), QString());
    // Tabs separate the cells: parts past the last column are dropped, and missing parts leave
    // cells empty.
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < Cols() && c < parts.size(); ++c)
        row.cells[c] = parts[c];
    m_rows.insert(m_rows.begin() + at, std::move(row));
    clampPositions();
    updateScrollBars();
    viewport()->update();
}

void GridWidget::RemoveItem(int32_t index)
{
    checkRow(index);
    // A fixed row may be removed at any time, but a scrollable row not when it is the only one
    // left.
    if (index >= m_fixedRows && Rows() - m_fixedRows <= 1)
        throw RuntimeError(griderr::CannotRemoveLastRow, QStringLiteral("Cannot remove last non-fixed row"));
    m_rows.erase(m_rows.begin() + index);
    clampPositions();
    updateScrollBars();
    viewport()->update();
}

int32_t GridWidget::RowData(int32_t row) const
{
    checkRow(row);
    // A number kept per row for the caller; the grid never draws or reads it.
    return m_rows[static_cast<size_t>(row)].data;
}

void GridWidget::setRowData(int32_t row, int32_t value)
{
    checkRow(row);
    m_rows[static_cast<size_t>(row)].data = value;
}

int32_t GridWidget::RowForeColor(int32_t row) const
{
    checkRow(row);
    return m_rows[static_cast<size_t>(row)].foreColor;
}

void GridWidget::setRowForeColor(int32_t row, int32_t colour)
{
    checkRow(row);
    int32_t& c = m_rows[static_cast<size_t>(row)].foreColor;
    if (c == colour)
        return;
    // -1 means the row uses the grid's ForeColor; fixed cells always use ForeColor, whatever is
    // stored here.
    c = colour;
    if (cellShown(row))
        viewport()->update();
}

void GridWidget::arrangeRows(const QList<int32_t>& order)
{
    // order lists the present indexes of the scrollable rows in their new order, and must hold
    // each of them once.
    const int32_t first = m_fixedRows;
    const int32_t count = Rows() - first;
    std::vector<bool> taken(static_cast<size_t>(count), false);
    bool valid = order.size() == count;
    // The order is checked in full before any row moves, so a bad order leaves the grid as it was.
    for (int32_t k = 0; valid && k < count; ++k) {
        const int32_t from = order[k] - first;
        valid = from >= 0 && from < count && !taken[static_cast<size_t>(from)];
        if (valid)
            taken[static_cast<size_t>(from)] = true;
    }
    if (!valid)
        throw RuntimeError(griderr::InvalidRow, QStringLiteral("Invalid Row value"));

    std::vector<GridRow> arranged;
    arranged.reserve(static_cast<size_t>(count));
    int32_t row = m_row;
    int32_t rowSel = m_rowSel;
    // With 1 fixed row, 4 rows and order {3, 1, 2}, rows 3, 1 and 2 land at 1, 2 and 3. A current
    // row of 3 becomes 1, so the current cell and the selection end follow their rows.
    for (int32_t k = 0; k < count; ++k) {
        arranged.push_back(std::move(m_rows[static_cast<size_t>(order[k])]));
        if (order[k] == m_row)
            row = first + k;
        if (order[k] == m_rowSel)
            rowSel = first + k;
    }
    // Every scrollable slot was moved out above and is overwritten here, so no moved-from row is
    // left.
    std::move(arranged.begin(), arranged.end(), m_rows.begin() + first);
    m_row = row;
    m_rowSel = rowSel;
    viewport()->update();
}

// --- block text -------------------------------------------------------------------

QString GridWidget::Clip() const
{
    QString out;
    // Rows are joined by carriage returns and cells by tabs, with no separator after the last row
    // or cell.
    for (int32_t r = selectionTop(); r <= selectionBottom(); ++r) {
        if (r > selectionTop())
            out += QLatin1Char('\r');
        const QStringList& cells = m_rows[static_cast<size_t>(r)].cells;
        for (int c = selectionLeft(); c <= selectionRight(); ++c) {
            if (c > selectionLeft())
                out += QLatin1Char('\t');
            out += cells[c];
        }
    }
    return out;
}

void GridWidget::setClip(const QString& text)
{
    // Lines and cells past the selection are dropped; a shorter text leaves the remaining selected
    // cells as they were.
    const QStringList lines = text.split(QLatin1Char('\r'));
    int32_t r = selectionTop();
    for (const QString& line : lines) {
        if (r > selectionBottom())
            break;
        const QStringList cells = line.split(QLatin1Char('\t'));
        int c = selectionLeft();
        for (const QString& cell : cells) {
            if (c > selectionRight())
                break;
            m_rows[static_cast<size_t>(r)].cells[c] = cell;
            ++c;
        }
        ++r;
    }
    viewport()->update();
}

// --- painting -----------------------------------------------------------------------

void GridWidget::repaintCells() { viewport()->update(); }

void GridWidget::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int width = viewportWidth();
    const int height = viewportHeight();
    // The grey covers the space right of the last column and below the last row; the cells are
    // painted over it.
    p.fillRect(QRect(0, 0, width, height), QColor(0x80, 0x80, 0x80));
    p.setFont(font());

    const QColor back = colour(m_backColor);
    const QColor backFixed = colour(m_backColorFixed);
    const QColor fore = colour(m_foreColor);
    const QColor selBack = colour(syscolour::Highlight);
    const QColor selFore = colour(syscolour::HighlightText);
    const QColor gridLine(0xC0, 0xC0, 0xC0);
    const QColor fixedLine(0, 0, 0);
    // A selection of one cell is not highlighted.
    const bool singleCell = (m_row == m_rowSel && m_col == m_colSel);

    // Rows in drawing order: the fixed rows, then the scrollable ones in view.
    std::vector<int32_t> rows;
    // The fixed rows come first, then the scrollable rows from TopRow; columns are collected the
    // same way.
    for (int32_t r = 0; r < m_fixedRows; ++r)
        rows.push_back(r);
    for (int32_t r = m_topRow; r <= lastVisibleRow(); ++r)
        rows.push_back(r);
    std::vector<int> cols;
    for (int c = 0; c < m_fixedCols; ++c)
        cols.push_back(c);
    for (int c = m_leftCol; c <= lastVisibleCol(); ++c)
        cols.push_back(c);

    int y = 0;
    for (int32_t r : rows) {
        const int h = rowHeightPx(r);
        int x = 0;
        for (int c : cols) {
            const int w = colWidthPx(c);
            // A zero-width column is skipped without moving x, so it takes no room.
            if (w <= 0)
                continue;
            const QRect cell(x, y, w, h);
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            // The current cell inside a larger selection keeps the normal background, and only the
            // focus frame marks it.
            const bool selected = !fixed && !singleCell && r >= selectionTop() && r <= selectionBottom()
                                  && c >= selectionLeft() && c <= selectionRight() && !(r == m_row && c == m_col);
            p.fillRect(cell, fixed ? backFixed : (selected ? selBack : back));
            p.setPen(fixed ? fixedLine : gridLine);
            // Each cell draws only its right and bottom lines; the left and top come from the
            // neighbouring cell or the frame.
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            const QString& text = m_rows[static_cast<size_t>(r)].cells[c];
            if (!text.isEmpty()) {
                const int code = fixed ? m_cols[static_cast<size_t>(c)].fixedAlignment
                                       : m_cols[static_cast<size_t>(c)].alignment;
                const int32_t rowFore = m_rows[static_cast<size_t>(r)].foreColor;
                // Selected text uses the highlight text colour; fixed text and rows set to -1 use
                // ForeColor.
                p.setPen(selected ? selFore : (fixed || rowFore == -1 ? fore : colour(rowFore)));
                p.drawText(textRectIn(cell), static_cast<int>(qtAlignment(code, text)) | Qt::TextSingleLine, text);
            }
            if (!fixed && r == m_row && c == m_col && hasFocus()) {
                QPen focus(fore);
                focus.setStyle(Qt::DotLine);
                p.setPen(focus);
                // The dotted frame is inset by one pixel to stay clear of the grid lines.
                p.drawRect(cell.adjusted(1, 1, -2, -2));
            }
            x += w;
            // Drawing stops at the viewport's edge.
            if (x >= width)
                break;
        }
        y += h;
        if (y >= height)
            break;
    }
}

void GridWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes the largest TopRow and LeftCol and the page steps.
    updateScrollBars();
}

void GridWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Unsized rows take their height from the font, so a font change alters ranges and layout.
        updateScrollBars();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

bool GridWidget::viewportEvent(QEvent* event)
{
    // Focus changes show or hide the dotted frame on the current cell.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QAbstractScrollArea::viewportEvent(event);
}

// --- input ----------------------------------------------------------------------------

int GridWidget::shiftBits(Qt::KeyboardModifiers modifiers) const
{
    // Shift gives 1, Ctrl 2 and Alt 4; Ctrl+Shift gives 3.
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

int GridWidget::buttonBits(Qt::MouseButtons buttons) const
{
    // Left gives 1, right 2 and middle 4. A press or release passes only the button that changed,
    // a move all the buttons held.
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

void GridWidget::moveCurrent(int32_t row, int col, bool extend)
{
    // Without a scrollable row or column there is no cell the current cell may occupy, so nothing
    // moves.
    if (Rows() <= m_fixedRows || Cols() <= m_fixedCols)
        return;
    // Targets are kept in the scrollable area, so arrow keys stop at its edges and Ctrl+End lands
    // on the last cell.
    row = std::clamp(row, m_fixedRows, Rows() - 1);
    col = std::clamp(col, m_fixedCols, Cols() - 1);
    if (extend) {
        m_rowSel = row;
        m_colSel = col;
    } else {
        m_row = m_rowSel = row;
        m_col = m_colSel = col;
    }
    // Scrolls to the end that moved: the selection's far end when extending, or the new current
    // cell.
    ensureVisible(row, col);
    viewport()->update();
}

void GridWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    m_afterDoubleClick = false;
    // Only the left button selects; every button still raises MouseDown below.
    if (event->button() == Qt::LeftButton && Rows() > m_fixedRows && Cols() > m_fixedCols) {
        const int32_t r = rowAtPx(static_cast<int>(pos.y()));
        const int c = colAtPx(static_cast<int>(pos.x()));
        const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
        if (r >= m_fixedRows && c >= m_fixedCols) {
            // Shift extends the selection from the current cell; dragging starts only from a
            // scrollable cell.
            moveCurrent(r, c, extend);
            m_dragging = true;
        } else if (r >= m_fixedRows && c >= 0) {
            // A fixed cell at the left selects its whole row.
            m_row = m_rowSel = r;
            // The current cell moves to the row's first scrollable column, and the selection runs
            // to the last column without scrolling.
            m_col = m_fixedCols;
            m_colSel = Cols() - 1;
            viewport()->update();
        } else if (c >= m_fixedCols && r >= 0) {
            // A header cell selects its whole column.
            m_col = m_colSel = c;
            // The column counterpart: the selection runs from the first scrollable row to the last
            // row.
            m_row = m_fixedRows;
            m_rowSel = Rows() - 1;
            viewport()->update();
        }
    }
    const QPointF t = toTwips(pos);
    emit MouseDown(buttonBits(event->button()), shiftBits(event->modifiers()), static_cast<float>(t.x()),
                   static_cast<float>(t.y()));
}

void GridWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        int32_t r = rowAtPx(static_cast<int>(pos.y()));
        int c = colAtPx(static_cast<int>(pos.x()));
        // Above the viewport the target is the row above TopRow, and below the shown rows the row
        // after the last one. Each move event outside the view then scrolls one more step.
        if (r < 0)
            r = pos.y() < 0 ? m_topRow - 1 : lastVisibleRow() + 1;
        if (c < 0)
            c = pos.x() < 0 ? m_leftCol - 1 : lastVisibleCol() + 1;
        r = std::clamp(r, m_fixedRows, Rows() - 1);
        c = std::clamp(c, m_fixedCols, Cols() - 1);
        // Moves that stay in the same cell leave the view and the repaint alone.
        if (r != m_rowSel || c != m_colSel)
            moveCurrent(r, c, true);
    }
    const QPointF t = toTwips(pos);
    emit MouseMove(buttonBits(event->buttons()), shiftBits(event->modifiers()), static_cast<float>(t.x()),
                   static_cast<float>(t.y()));
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button's release ends dragging.
    m_dragging = false;
    const QPointF t = toTwips(event->position());
    emit MouseUp(buttonBits(event->button()), shiftBits(event->modifiers()), static_cast<float>(t.x()),
                 static_cast<float>(t.y()));
    // The release that ends a double click raises no second click.
    if (event->button() == Qt::LeftButton && !m_afterDoubleClick)
        emit Click();
    m_afterDoubleClick = false;
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // A double click arrives as press, release, double click, release. The first release raises
    // Click, this raises DblClick, and the flag keeps the last release from raising a second
    // Click.
    m_afterDoubleClick = true;
    emit DblClick();
}

void GridWidget::keyPressEvent(QKeyEvent* event)
{
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    // Shift moves the selection's far end from where it is, and other moves start from the current
    // cell.
    const int32_t fromRow = extend ? m_rowSel : m_row;
    const int fromCol = extend ? m_colSel : m_col;
    // Moves by the number of rows in view after the top one, at least 1.
    const int32_t page = std::max<int32_t>(1, lastVisibleRow() - m_topRow);
    switch (event->key()) {
    case Qt::Key_Up: moveCurrent(fromRow - 1, fromCol, extend); return;
    case Qt::Key_Down: moveCurrent(fromRow + 1, fromCol, extend); return;
    case Qt::Key_Left: moveCurrent(fromRow, fromCol - 1, extend); return;
    case Qt::Key_Right: moveCurrent(fromRow, fromCol + 1, extend); return;
    case Qt::Key_PageUp: moveCurrent(fromRow - page, fromCol, extend); return;
    case Qt::Key_PageDown: moveCurrent(fromRow + page, fromCol, extend); return;
    // Ctrl+Home goes to the first scrollable cell, Home alone to the first scrollable column of
    // the same row; End works the same towards the last row and column.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            moveCurrent(m_fixedRows, m_fixedCols, extend);
        else
            moveCurrent(fromRow, m_fixedCols, extend);
        return;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            moveCurrent(Rows() - 1, Cols() - 1, extend);
        else
            moveCurrent(fromRow, Cols() - 1, extend);
        return;
    default: break;
    }
    // Navigation keys returned above, so they never raise KeyPress; keys without a code go on to
    // the scroll area.
    const int code = keyAscii(event);
    if (code >= 0) {
        emit KeyPress(code);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int GridWidget::keyAscii(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // Enter, Escape and Backspace give 13, 27 and 8 without reading the key's text.
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Ctrl with any other key, or with Alt too, gives no code.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        // Ctrl with a letter types the control character of that letter.
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return event->key() - Qt::Key_A + 1;
        return -1;
    }
    // Only a printable character is typed: the control characters that keys
    // bring as their text (DEL with Delete on X11, those of the second range)
    // and invisible format characters are not, nor half of a character
    // beyond the 16-bit codes, nor a code that stands for no character yet
    // or one of private use.
    const QString text = event->text();
    // Alt turns a typed character into no code; only the text's first UTF-16 unit is returned.
    if (!text.isEmpty() && !(mods & Qt::AltModifier) && text.at(0).isPrint())
        return text.at(0).unicode();
    return -1;
}
