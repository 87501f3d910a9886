// Rows of the grid object: index numbering, inserting and removing rows (with
// the empty-table state), and the column tooltip.

#include "clsFLX.h"

#include "CaptionStrip.h"
#include "GridWidget.h"
#include "RuntimeError.h"
#include "StepRunner.h"

namespace {

// Guards the repetition along coupled objects: a chain that leads back to an
// object already at work ends there instead of repeating for ever.
class Busy {
public:
    explicit Busy(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~Busy()
    {
        if (m_entered)
            m_flag = false;
    }
    bool entered() const { return m_entered; }

private:
    bool& m_flag;
    bool m_entered;
};

}  // namespace

void clsFLX::NUMMERIEREN()
{
    if (m_typeCol[0] < 0)
        return;
    GridWidget* g = grid();
    // An empty table's one row stays blank, index cells included: it is no
    // row of the data set until a row is inserted, which opens the table.
    if (!g->Enabled())
        return;
    const int levels = m_typeCol[1] < 0 ? 1 : (m_typeCol[2] < 0 ? 2 : 3);
    // Running numbers of the three levels. Level 1 counts rows and passes
    // 32767 in long tables, so the counters are 32-bit.
    int32_t c1 = m_start[0];
    int32_t c2 = m_start[1];
    int32_t c3 = m_start[2];
    const int32_t first = g->FixedRows();
    const int32_t last = g->Rows() - 1;
    for (int32_t r = first; r <= last; ++r) {
        switch (levels) {
        case 1:
            g->setTextMatrix(r, m_typeCol[0], QString::number(c1));
            ++c1;
            break;
        case 2:
            // The roll-over is tested before the row is written, so the first
            // row carries the start values.
            if (c2 > m_max2) {
                c2 = m_start[1];
                ++c1;
            }
            g->setTextMatrix(r, m_typeCol[0], QString::number(c1));
            g->setTextMatrix(r, m_typeCol[1], QString::number(c2));
            ++c2;
            break;
        default:
            if (c3 > m_max3) {
                c3 = m_start[2];
                ++c2;
                if (c2 > m_max2) {
                    c2 = m_start[1];
                    ++c1;
                }
            }
            g->setTextMatrix(r, m_typeCol[0], QString::number(c1));
            g->setTextMatrix(r, m_typeCol[1], QString::number(c2));
            g->setTextMatrix(r, m_typeCol[2], QString::number(c3));
            ++c3;
            break;
        }
    }
}

void clsFLX::ZEILEEINFUEGEN()
{
    Busy busy(m_rowBusy);
    if (!busy.entered())
        return;
    StepRunner run(QStringLiteral("MSFlexGrid / Zeile einfügen"));
    bool enabled = true;
    if (!run.step([&] { enabled = grid()->Enabled(); }))
        return;
    if (!enabled) {
        // An empty table opens again: its one blank row becomes its first row.
        if (!run.steps({
                [&] { grid()->setBackColor(syscolour::WindowBackground); },
                [&] { grid()->setEnabled(true); },
                [&] { NUMMERIEREN(); },
            }))
            return;
    } else {
        if (!run.steps({
                [&] { grid()->AddItem(QString(), grid()->Row()); },
                [&] { NUMMERIEREN(); },
            }))
            return;
    }
    run.step([&] {
        clsFLX& coupled = EFLXK();
        if (coupled.hasGrid())
            coupled.ZEILEEINFUEGEN();
    });
}

void clsFLX::ZEILEENTFERNEN()
{
    Busy busy(m_rowBusy);
    if (!busy.entered())
        return;
    StepRunner run(QStringLiteral("MSFlexGrid / Zeile eintfernen"));
    int32_t dataRows = 0;
    if (!run.step([&] { dataRows = grid()->Rows() - grid()->FixedRows(); }))
        return;
    if (dataRows > 1) {
        if (!run.steps({
                [&] { grid()->RemoveItem(grid()->Row()); },
                [&] { NUMMERIEREN(); },
            }))
            return;
    } else if (dataRows == 1) {
        // The last row is kept blank and the grid disabled: the empty table.
        // It is not renumbered, so its index cells stay blank, and it keeps
        // nothing of the row it was: opened again, it is a new row.
        if (!run.steps({
                [&] {
                    const int32_t r = grid()->FixedRows();
                    for (int c = 0; c < grid()->Cols(); ++c)
                        grid()->setTextMatrix(r, c, QString());
                    grid()->setRowData(r, 0);
                    grid()->setRowForeColor(r, -1);
                },
                [&] { grid()->setBackColor(grid()->BackColorFixed()); },
                [&] { grid()->setEnabled(false); },
            }))
            return;
    }
    run.step([&] {
        clsFLX& coupled = EFLXK();
        if (coupled.hasGrid())
            coupled.ZEILEENTFERNEN();
    });
}

void clsFLX::TOOLTIP(float X, float Y)
{
    (void)Y;
    StepRunner run(QStringLiteral("MSFlexGrid / ToolTip"));
    run.step([&] {
        GridWidget* g = grid();
        // Widths of the columns in view, summed from the left, fixed columns
        // included; a point on a column's right edge belongs to the next one.
        float right = 0;
        for (int i = 0; i < g->Cols(); ++i) {
            if (!g->ColIsVisible(i))
                continue;
            right += static_cast<float>(g->ColWidth(i));
            if (right > X) {
                const QString tip = m_ELSTTT.at(i).toString();
                g->setToolTipText(tip);
                if (m_pic)
                    m_pic->setToolTipText(tip);
                return;
            }
        }
        g->setToolTipText(QString());
        if (m_pic)
            m_pic->setToolTipText(QString());
    });
}
