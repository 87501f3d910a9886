#pragma once

#include "GridAccess.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The grid control of the input form: a table of text cells whose first
// FixedRows() rows and FixedCols() columns are fixed (headers and index
// columns that stay in place while the rest scrolls), with a current cell,
// a selected block, column widths and row heights in twips, alignments,
// colours, a tooltip, a mouse pointer and the events the grid layer
// (clsFLX) is driven by.
//
// Members carry the control's property names (Rows, TextMatrix, ColWidth,
// CellLeft, ...); setters put "set" in front. Lengths are twips (15 per
// pixel). Positions of cells and of the mouse are measured from the control's
// outer top-left corner, so that an editor laid at Left + CellLeft,
// Top + CellTop in the parent covers the cell exactly.
//
// Scrolling is by whole rows and columns: TopRow is the first scrollable row
// shown below the fixed rows, LeftCol the first scrollable column shown right
// of the fixed columns.
class GridWidget : public QAbstractScrollArea, public GridAccess {
    Q_OBJECT
public:
    // Alignment codes of ColAlignment and FixedAlignment.
    enum Alignment {
        AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
        AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
        AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
        AlignGeneral = 9,  // text left, numbers right, vertically centred
    };
    // Mouse pointer codes.
    enum Pointer { PointerDefault = 0, PointerArrow = 1, PointerCross = 2 };

    explicit GridWidget(QWidget* parent = nullptr);
    ~GridWidget() override;

    // --- GridAccess --------------------------------------------------------
    int32_t Rows() const override { return static_cast<int32_t>(m_rows.size()); }
    void setRows(int32_t rows) override;
    int Cols() const override { return static_cast<int>(m_cols.size()); }
    void setCols(int cols) override;
    int32_t FixedRows() const override { return m_fixedRows; }
    void setFixedRows(int32_t rows);
    int FixedCols() const override { return m_fixedCols; }
    void setFixedCols(int cols);

    QString TextMatrix(int32_t row, int col) const override;
    void setTextMatrix(int32_t row, int col, const QString& text) override;

    // The grid's own state: an empty table is a grid disabled by itself. A
    // window that disables the form around it for a moment (Qt's
    // isEnabled() is then false too) must not make its open tables read as
    // empty, or the save would drop their rows.
    bool Enabled() const override { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool enabled) override;
    int32_t BackColor() const override { return m_backColor; }
    void setBackColor(int32_t colour) override;
    int32_t BackColorFixed() const override { return m_backColorFixed; }
    void setBackColorFixed(int32_t colour);

    int Index() const override { return m_index; }
    void setIndex(int index) { m_index = index; }

    // --- current cell and selection ---------------------------------------
    // Setting Row or Col makes the selected block the current cell alone.
    int32_t Row() const { return m_row; }
    void setRow(int32_t row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The corner of the selected block opposite the current cell.
    int32_t RowSel() const { return m_rowSel; }
    void setRowSel(int32_t row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    // Text of the current cell.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // --- geometry -----------------------------------------------------------
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int32_t row) const;
    void setRowHeight(int32_t row, int twips);
    // The width in twips a column needs to show the text whole in one of its
    // cells in the grid's font, the cell's padding and grid line included.
    int ColWidthToShow(const QString& text) const;
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);

    // Position and size of the control in its parent, in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // Position and size of the current cell, in twips from the control's
    // top-left corner (border included).
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    int32_t TopRow() const { return m_topRow; }
    void setTopRow(int32_t row);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);
    // True when a part of the column (row) lies in the visible area.
    bool ColIsVisible(int col) const;
    bool RowIsVisible(int32_t row) const;
    // Column and row under a point in twips from the control's corner
    // (-1 outside the cells).
    int MouseColAt(double xTwips) const;
    int32_t MouseRowAt(double yTwips) const;

    // --- rows ----------------------------------------------------------------
    // Adds a row at index (at the end without one); tab characters in the
    // item spread it over the cells from column 0.
    void AddItem(const QString& item, std::optional<int32_t> index = std::nullopt);
    void RemoveItem(int32_t index);
    void Clear();  // every cell text empty
    // A number the program keeps with a row (0 for a new row); it goes
    // wherever the row goes.
    int32_t RowData(int32_t row) const;
    void setRowData(int32_t row, int32_t value);
    // The colour of a row's texts; -1 draws them in ForeColor.
    int32_t RowForeColor(int32_t row) const;
    void setRowForeColor(int32_t row, int32_t colour);
    // Puts the data rows in a new order: `order` names, for each data row
    // from the first down, the row that stood there before (every data row
    // once). Cells, heights, row data and colours go with their rows, and so
    // do the current cell and the selected block.
    void arrangeRows(const QList<int32_t>& order);

    // --- block text ----------------------------------------------------------
    // The selected block: cells separated by tab characters, rows by carriage
    // returns. Setting it spreads the text over the block from its top-left
    // cell; only cells of the block are written.
    QString Clip() const;
    void setClip(const QString& text);

    // --- look ---------------------------------------------------------------
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& text);
    int MousePointer() const { return m_pointer; }
    void setMousePointer(int pointer);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);

    // The character code a key press types: 13 Enter, 8 Backspace, 27 Esc,
    // 1..26 Ctrl with a letter, the character's code for a typed printable
    // character, -1 for keys that type nothing (arrows, function keys, and
    // Delete, whose text is DEL on X11: no cell ever begins with a control
    // character).
    static int keyAscii(const QKeyEvent* event);

    // The Long colour value as a colour on this screen.
    static QColor colour(int32_t value);

    // Rows of the selected block in order (top to bottom) and columns (left to
    // right).
    int32_t selectionTop() const { return std::min(m_row, m_rowSel); }
    int32_t selectionBottom() const { return std::max(m_row, m_rowSel); }
    int selectionLeft() const { return std::min(m_col, m_colSel); }
    int selectionRight() const { return std::max(m_col, m_colSel); }

    // Pixel rectangle of a cell in viewport coordinates as it is drawn now
    // (empty when it is scrolled out). For tests and overlays.
    QRect cellRect(int32_t row, int col) const;
    // The part of that rectangle the cell's text is drawn in.
    QRect cellTextRect(int32_t row, int col) const;

signals:
    void Click();
    void DblClick();
    // A typed character (13 for Enter, 8 for Backspace, 1..26 for Ctrl with a
    // letter).
    void KeyPress(int keyAscii);
    // Buttons 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // x and y in twips from the control's corner.
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    // TopRow or LeftCol changed.
    void Scroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Column {
        int widthTwips = -1;  // -1: default width
        int alignment = AlignGeneral;
        int fixedAlignment = AlignLeftCenter;
    };
    struct GridRow {
        QStringList cells;
        int heightTwips = -1;  // -1: one text line of the font
        int32_t data = 0;
        int32_t foreColor = -1;  // -1: the grid's ForeColor
    };

    void ensureLaidOut() const;
    int viewportWidth() const;
    int viewportHeight() const;
    QPoint viewportOrigin() const;
    void checkRow(int32_t row) const;
    void checkCol(int col) const;
    int colWidthPx(int col) const;
    int rowHeightPx(int32_t row) const;
    int defaultRowHeightPx() const;
    int fixedRowsHeightPx() const;
    int fixedColsWidthPx() const;
    // x of a column's left edge in the viewport (only for columns in view or
    // fixed), likewise y of a row.
    int colX(int col) const;
    int rowY(int32_t row) const;
    int colAtPx(int x) const;
    int32_t rowAtPx(int y) const;
    int32_t lastVisibleRow() const;
    int lastVisibleCol() const;
    int32_t maxTopRow() const;
    int maxLeftCol() const;
    void updateScrollBars();
    void syncFromScrollBars();
    void ensureVisible(int32_t row, int col);
    void clampPositions();
    void moveCurrent(int32_t row, int col, bool extend);
    bool cellShown(int32_t row) const;
    int shiftBits(Qt::KeyboardModifiers modifiers) const;
    int buttonBits(Qt::MouseButtons buttons) const;
    QPointF toTwips(const QPointF& viewportPos) const;
    void repaintCells();

    std::vector<GridRow> m_rows;
    std::vector<Column> m_cols;
    int32_t m_fixedRows = 1;
    int m_fixedCols = 1;
    int32_t m_row = 1;
    int m_col = 1;
    int32_t m_rowSel = 1;
    int m_colSel = 1;
    int32_t m_topRow = 1;
    int m_leftCol = 1;
    int32_t m_backColor = syscolour::WindowBackground;
    int32_t m_backColorFixed = syscolour::ButtonFace;
    int32_t m_foreColor = syscolour::WindowText;
    int m_index = 0;
    int m_pointer = PointerDefault;
    QString m_toolTip;
    bool m_dragging = false;
    bool m_afterDoubleClick = false;
    bool m_updatingScrollBars = false;
};
