#pragma once

#include <QString>
#include <cstdint>

// What the data layer needs of a grid control, without a widget: the cell
// texts, the row counts and the two pieces of state that carry data, the
// enabled flag and the background colour (a disabled grid painted in its
// fixed-cell colour is an empty table, one blank row standing for "no rows").
//
// Rows and columns are counted from 0; the fixed (header) rows are the first
// FixedRows() rows, the data rows follow. Colours are the program's Long
// colour values: 0x00BBGGRR for a plain colour, 0x80000000 + n for the
// system colour n.
//
// Getters carry the control's property names, setters put "set" in front.
// A row or column outside the grid throws RuntimeError (30009 "Invalid Row
// value", 30010 "Invalid Col value").
class GridAccess {
public:
    virtual ~GridAccess() = default;

    virtual int32_t Rows() const = 0;
    virtual void setRows(int32_t rows) = 0;
    virtual int Cols() const = 0;
    virtual void setCols(int cols) = 0;
    virtual int32_t FixedRows() const = 0;
    virtual int FixedCols() const = 0;

    virtual QString TextMatrix(int32_t row, int col) const = 0;
    virtual void setTextMatrix(int32_t row, int col, const QString& text) = 0;

    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual int32_t BackColor() const = 0;
    virtual void setBackColor(int32_t colour) = 0;
    virtual int32_t BackColorFixed() const = 0;

    // Position of the grid in its control array; messages name the grid by it.
    virtual int Index() const = 0;
};

// System colours as the Long colour values name them.
namespace syscolour {
constexpr int32_t ButtonFace = static_cast<int32_t>(0x8000000F);        // fixed cells, disabled boxes
constexpr int32_t WindowBackground = static_cast<int32_t>(0x80000005);  // editable cells
constexpr int32_t WindowText = static_cast<int32_t>(0x80000008);
constexpr int32_t Highlight = static_cast<int32_t>(0x8000000D);
constexpr int32_t HighlightText = static_cast<int32_t>(0x8000000E);
constexpr int32_t GrayText = static_cast<int32_t>(0x80000011);
}  // namespace syscolour

// Error numbers of the grid control.
namespace griderr {
constexpr long InvalidRow = 30009;
constexpr long InvalidCol = 30010;
constexpr long CannotRemoveLastRow = 30015;
}  // namespace griderr
