#pragma once

#include "CalcRuntime.h"
#include "OutputPage.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class StepRunner;
class clsDATEN;
class clsGRAFIK;
class clsTABELLE;

// What result pages 2 and 3 share: the copies of the display choices (time
// step shown, sums or changes) that each page's first table reads afresh at
// every drawing, the result tables in their common set-up and the time-step
// caption written over the first table.
//
// Whatever draws a whole page draws its first table first, so that the
// other figures show the choices stored last; a scroll bar that redraws one
// table alone uses the choices of the last whole drawing.
class TablePage : public OutputPage {
    Q_OBJECT
public:
    ~TablePage() override;

    // The display choices as the page's first table last read them.
    int16_t AKTIZ() const { return m_AKTIZ; }
    bool BOA3() const { return m_BOA3; }

    // The drawing objects of the last drawing of figure n (nullptr before).
    clsGRAFIK* grafik(int n) const;
    clsTABELLE* tabelle(int n) const;

    // One column of a result table: its header lines (quantity, then unit),
    // width in mm, alignment of the body (1 centred, 2 right), number
    // format ("" the value as text), the rule after it (1 single, 2 double;
    // the last column's is the frame) and the number of header lines from
    // the top over which that rule is left out (a caption spanning both
    // neighbours).
    struct Column {
        QStringList head;
        float width = 0;
        int align = 2;
        QString format;
        int rule = 0;
        int spans = 0;
    };
    using Cells = calc::Array2<Variant>;

protected:
    explicit TablePage(const QString& name);

    // A1.BOA3 and A1.AKTIZ into the copies (a missing row: step 0, changes).
    void readDisplayChoices();

    // The table object of figure n on its target, kept by the page, with
    // the set-up all result tables share: the figure's scroll bar on screen
    // and on paper (a printed table holds the rows the screen shows), the
    // title in the top margin ERO, 4 mm kept free below the rows, rules
    // 1.5 mm from the text, rows of 3.4 mm at a spacing of 1.2.
    clsTABELLE& newTable(int n, int OBJ, float XDL, float YDO, float ERO = 14.5f);
    static void setColumns(clsTABELLE& t, const QList<Column>& columns);
    // The header lines of the columns, and a body of `rows` rows with every
    // cell `value` ("-" for the dashes of a table without entries, Empty for
    // an empty row).
    static Cells headerOf(const QList<Column>& columns);
    static Cells rowsOf(int columns, int rows, const Variant& value = Variant());
    // A table figure from its columns: the column set-up, the body that
    // `rows` makes, header and body in thin black rules and Arial 8 (the
    // cells kept for cells()), and the title in Arial 8 bold above the
    // table's upper left corner. Each part reports its own failure in the
    // figure's box; Cancel leaves the figure.
    void drawTable(StepRunner& run, clsTABELLE& t, int n, const QList<Column>& columns,
                   const std::function<Cells()>& rows, const QString& title);
    // The title alone (a figure that has no table for the method).
    static void title(clsTABELLE& t, const QString& text);

    // The largest value of index column `index` and the number of rows,
    // among the rows where `key` holds `value` (all rows without a key); 0
    // and 0 without rows.
    struct Extent {
        int32_t largest = 0;
        int32_t rows = 0;
    };
    static Extent extent(clsDATEN& table, const QString& index, const QString& key = QString(),
                         const Variant& value = Variant());

    // The time-step caption (figure n, 26 or 34) in the upper left corner of
    // box `box`, over the table drawn there (the box is not cleared): the
    // step shown and whether sums or changes are shown, for the
    // displacement-dependent method only.
    void ZEITSCHRITTANGABE(int n, int box, int OBJ, float XDL, float YDO);

    int16_t m_AKTIZ = 0;
    bool m_BOA3 = false;

    std::map<int, std::unique_ptr<clsGRAFIK>> m_grafik;
    std::map<int, std::unique_ptr<clsTABELLE>> m_tabelle;
};
