// Grid column transfers of the gateway: one table column to one grid column
// and back. The grid's state carries data: a disabled grid painted in its
// fixed-cell colour stands for a table without rows for the keys given.

#include "clsDATEN.h"

#include "EventPump.h"
#include "GridAccess.h"
#include "RuntimeError.h"
#include "StepRunner.h"


namespace {

// The box of a failing step: which table column and which grid column, with
// the run-time error below. OK goes on with the next step, Cancel ends the
// transfer with false.
StepRunner transferRunner(const QString& SPV, const QString& table, const QString& SPNR, int gridIndex,
                          const QString& verb)
{
    StepRunner::Style style;
    style.title = QStringLiteral("Datenfehler");
    style.format = [=](const RuntimeError& e) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + table
               + QStringLiteral(" können nicht in die Spalte ") + SPNR + QLatin1Char('\n')
               + QStringLiteral("der FlexGrid-Tabelle ") + QString::number(gridIndex) + QLatin1Char(' ') + verb
               + QLatin1Char('\n') + QStringLiteral("VB-Fehler: ") + QString::number(e.number()) + QLatin1Char('\n')
               + e.description();
    };
    return StepRunner(style);
}

// The grid column is passed as text, as the callers name it ("0", "3").
int gridColumn(const QString& SPNR) { return Variant(SPNR).toInt16(); }

}  // namespace

// One grid cell into the current row of the selection, or into a new row
// past its end, with the keys of the row; then on to the next row.
bool clsDATEN::writeGridCell(StepRunner& run, Recordset& rs, const QString& SPV, const QString& cell, bool first,
                             const Keys& k)
{
    return run.steps({
        [&] {
            if (rs.eof())
                rs.addNew();
            else if (first)
                rs.moveFirst();
        },
        [&] { rs.setValue(SPV, cell.isEmpty() ? Variant::null() : Variant(cell)); },
        [&] {
            if (!m_ESPID.isEmpty())
                rs.setValue(m_ESPID, Variant(m_ESPIDW));
        },
        [&] {
            for (int n = 0; n < 3; ++n) {
                if (k.given(n))
                    rs.setValue(k.name[n], k.value[n]);
            }
        },
        [&] {
            const QString* names[3] = {&m_ESPK1, &m_ESPK2, &m_ESPK3};
            const QString* values[3] = {&m_ESPK1W, &m_ESPK2W, &m_ESPK3W};
            for (int n = 0; n < 3; ++n) {
                if (!names[n]->isEmpty())
                    rs.setValue(*names[n], Variant(*values[n]));
            }
        },
        [&] {
            try {
                rs.update();
            } catch (...) {
                // A row the table refuses is not carried on to the next
                // move, where it would fail a second time.
                rs.cancelUpdate();
                throw;
            }
        },
        [&] {
            if (!rs.eof())
                rs.moveNext();
        },
    });
}

// The selected rows beyond the grid's rows (every one for a disabled grid).
bool clsDATEN::deleteRowsBeyond(StepRunner& run, Recordset& rs)
{
    while (true) {
        bool more = false;
        if (!run.step([&] { more = !rs.eof(); }))
            return false;
        if (!more)
            return true;
        if (!run.steps({[&] { rs.deleteCurrent(); }, [&] { rs.moveNext(); }}))
            return false;
    }
}

bool clsDATEN::DFTF(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1,
                    const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W, const QString& SPI3,
                    const Variant& SPI3W, const QString& SPI4)
{
    StepRunner run = transferRunner(SPV, m_ETABELLE, SPNR, msgFLX.Index(), QStringLiteral("geschrieben werden!"));
    // SPI4 only orders: it is never given a value here.
    const Keys k = keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, Variant());

    bool enabled = false;
    QStringList cells;
    if (!run.step([&] {
            enabled = msgFLX.Enabled();
            if (!enabled)
                return;
            const int col = gridColumn(SPNR);
            const int32_t first = msgFLX.FixedRows();
            const int32_t rows = msgFLX.Rows();
            cells.reserve(rows - first);
            for (int32_t r = first; r < rows; ++r)
                cells.append(msgFLX.TextMatrix(r, col).trimmed());
        }))
        return false;

    // The rows of one column are written in one transaction: a long table is
    // saved in a moment instead of one disk commit per row, and a write cut
    // off by a crash leaves the column as it was. Whatever was written before
    // a Cancel is committed all the same, as each row would have been.
    ConnectionPtr cnn = m_cnn;
    bool inTransaction = false;
    if (!run.step([&] {
            if (cnn) {
                cnn->begin();
                inTransaction = true;
            }
        }))
        return false;
    Recordset rs;
    auto finish = [&](bool result) {
        rs.close();
        // A cell left out after OK in its box is a column not fully written.
        if (run.failures() > 0)
            result = false;
        if (!inTransaction)
            return result;
        inTransaction = false;
        bool committed = false;
        run.step([&] {
            cnn->commit();
            committed = true;
        });
        if (committed)
            return result;
        // A column that could not be committed is not in the table: the
        // write failed, whatever the answer to the box.
        try {
            cnn->rollback();
        } catch (const RuntimeError&) {
        }
        return false;
    };

    if (!run.step([&] { rs = open(SPV, k); }))
        return finish(false);
    if (!rs.isOpen())
        return finish(true);  // the selection could not be opened and the user went on: nothing to write

    if (enabled) {
        for (int i = 0; i < cells.size(); ++i) {
            if (!writeGridCell(run, rs, SPV, cells[i], i == 0, k))
                return finish(false);
            events::yieldWhenDue();
        }
    }
    if (!deleteRowsBeyond(run, rs))
        return finish(false);
    return finish(true);
}

bool clsDATEN::DFTFM(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1,
                     const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W, const QString& SPI3,
                     const QString& SPI4)
{
    // The short form passes its last text as the value of the third key.
    return DFTF(SPV, msgFLX, SPNR, SPI1, SPI1W, SPI2, SPI2W, SPI3, Variant(SPI4));
}

bool clsDATEN::DTFF(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1,
                    const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W, const QString& SPI3,
                    const Variant& SPI3W, const QString& SPI4, int16_t ZNR)
{
    StepRunner run = transferRunner(SPV, m_ETABELLE, SPNR, msgFLX.Index(), QStringLiteral("eingelesen werden!"));
    const Keys k = keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, Variant());

    Recordset rs;
    if (!run.step([&] { rs = open(SPV, k); }))
        return false;
    if (!rs.isOpen())
        return true;

    bool empty = false;
    if (!run.step([&] { empty = rs.recordCount() == 0; }))
        return false;
    if (empty) {
        // No rows for these keys: the grid becomes the empty table. Its cells
        // and its row count stay as they are.
        if (!run.steps({[&] { msgFLX.setBackColor(msgFLX.BackColorFixed()); },
                        [&] { msgFLX.setEnabled(false); }}))
            return false;
        rs.close();
        return true;
    }

    int32_t row = 0;  // rows of long tables pass 32767
    int col = 0;
    if (!run.steps({
            [&] { msgFLX.setBackColor(syscolour::WindowBackground); },
            [&] { msgFLX.setEnabled(true); },
            [&] {
                const int32_t fixed = msgFLX.FixedRows();
                row = fixed >= ZNR ? fixed : static_cast<int32_t>(ZNR) + 1;
            },
            [&] {
                // The grid grows to hold the selection; it is never made smaller.
                if (msgFLX.Rows() - row < rs.recordCount())
                    msgFLX.setRows(rs.recordCount() + row);
            },
            [&] { col = gridColumn(SPNR); },
            [&] { rs.moveFirst(); },
        }))
        return false;

    while (true) {
        bool more = false;
        if (!run.step([&] { more = !rs.eof(); }))
            return false;
        if (!more)
            break;
        const bool ok = run.steps({
            [&] {
                // A Null leaves the cell as it was; the next value still goes
                // one row further.
                const Variant v = rs.value(0);
                if (!v.isNull())
                    msgFLX.setTextMatrix(row, col, v.toString());
            },
            [&] { rs.moveNext(); },
        });
        if (!ok)
            return false;
        events::yieldWhenDue();
        ++row;
    }
    rs.close();
    return true;
}

bool clsDATEN::DTFFM(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1,
                     const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W, const QString& SPI3,
                     const Variant& SPI3W, const QString& SPI4)
{
    return DTFF(SPV, msgFLX, SPNR, SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, 0);
}
