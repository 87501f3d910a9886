// Cell editing of the grid object: overlay editors, the value check, Enter on
// the last cell, copy, paste and fill.

#include "clsFLX.h"

#include "CellText.h"
#include "Clipboard.h"
#include "GridWidget.h"
#include "MessageService.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "TextMarkup.h"
#include "Units.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

int px(double twips) { return static_cast<int>(std::lround(units::twipsToPx(twips))); }

// Lays an editor over the grid's current cell: the grid's corner plus the
// cell's offset, in the coordinates of the editor's parent.
void placeOver(QWidget* editor, GridWidget* grid, int widthTwips, std::optional<int> heightTwips)
{
    const QPoint inGrid(px(grid->CellLeft()), px(grid->CellTop()));
    QPoint at;
    QWidget* parent = editor->parentWidget();
    if (parent && (parent == grid->parentWidget() || parent->isAncestorOf(grid)))
        at = grid->mapTo(parent, inGrid);
    else if (parent)
        at = parent->mapFromGlobal(grid->mapToGlobal(inGrid));
    else
        at = grid->mapToGlobal(inGrid);
    const int h = heightTwips ? px(*heightTwips) : editor->sizeHint().height();
    editor->setGeometry(at.x(), at.y(), px(widthTwips), h);
}

// The end of an edit, committed or dropped: the editor is emptied and hidden,
// so that the next edit starts from the cell's text, never from this one.
void closeEditor(QLineEdit* editor)
{
    editor->clear();
    editor->hide();
}

void closeEditor(QComboBox* editor)
{
    if (editor->isEditable())
        editor->setEditText(QString());
    else
        editor->setCurrentIndex(-1);
    editor->hide();
}

}  // namespace

// ---- BEARBEITEN: begin -----------------------------------------------------------

void clsFLX::BEARBEITEN(int16_t BOB, float X)
{
    StepRunner run(QStringLiteral("MSFlexGrid / Bearbeiten"));
    if (BOB == 13)
        appendRow(run);
    else if (BOB == 0 || BOB >= 33)
        openEditor(run, BOB);
    else if (BOB == -1)
        copy(run);
    else if (BOB == -2)
        armFill(run, X);
    // 1 to 32 other than Enter (a blank among them) open nothing.
}

void clsFLX::openEditor(StepRunner& run, int16_t code)
{
    int32_t row = 0;
    int col = 0;
    int16_t type = 0;
    QString cell;
    if (!run.steps({
            [&] {
                row = grid()->Row();
                col = grid()->Col();
            },
            [&] { type = columnType(col); },
            [&] { cell = grid()->TextMatrix(row, col); },
        }))
        return;

    // An editor that is open already is not opened again: keys and double
    // clicks on the grid leave an open edit alone.
    if (m_txt && type < TypeList && m_txt->isHidden() && !openTextEditor(run, code, row, col, cell))
        return;
    if (m_cbo && type == TypeList && m_cbo->isHidden())
        openListEditor(run, code, row, col, cell);
}

// The text editor over the cell (row, col) holding `cell`, or the typed
// character `code`; false when the engineer left the edit.
bool clsFLX::openTextEditor(StepRunner& run, int16_t code, int32_t row, int col, const QString& cell)
{
    return run.steps({
        [&] { placeOver(m_txt, grid(), grid()->CellWidth(), grid()->CellHeight()); },
        [&] {
            m_txt->show();
            m_txt->raise();
            m_txt->setFocus(Qt::OtherFocusReason);
        },
        [&] { m_txt->setAlignment((celltext::isNumber(cell) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter); },
        [&] {
            if (code == 0) {
                m_txt->setText(cell);
                m_txt->selectAll();
            } else {
                // The typed character replaces the cell's text.
                m_txt->setText(QString(QChar(static_cast<char16_t>(code))));
                m_txt->end(false);
            }
        },
        [&] {
            m_EZNR = row;
            m_ESNR = col;
        },
    });
}

// The list editor over the cell (row, col): its items, the item `cell` or
// the one the typed character `code` picks.
void clsFLX::openListEditor(StepRunner& run, int16_t code, int32_t row, int col, const QString& cell)
{
    run.steps({
        [&] {
            m_cbo->clear();
            const QStringList items = listItems(col);
            m_cbo->addItems(items);
            // A list cell holds only its items; a column without items
            // takes whatever is typed.
            m_cbo->setEditable(items.isEmpty());
            if (!m_cbo->isEditable())
                m_cbo->setCurrentIndex(static_cast<int>(items.indexOf(cell)));
        },
        [&] {
            // The editor shows its items whole, in its box and in its
            // list: where an item is wider than the cell, the editor lies
            // over the cell to its right while it is open.
            const int itemsTwips = static_cast<int>(std::lround(units::pxToTwips(m_cbo->sizeHint().width())));
            placeOver(m_cbo, grid(), std::max(grid()->CellWidth(), itemsTwips), std::nullopt);
        },
        [&] {
            m_cbo->show();
            m_cbo->raise();
            m_cbo->setFocus(Qt::OtherFocusReason);
        },
        [&] {
            m_picking.invalidate();
            if (!m_cbo->isEditable()) {
                // The typed character picks the item, as a list does.
                if (code != 0)
                    pickItem(QChar(static_cast<char16_t>(code)));
            } else if (code == 0) {
                m_cbo->setEditText(cell);
                if (m_cbo->lineEdit())
                    m_cbo->lineEdit()->selectAll();
            } else {
                // On a free list cell the typed character is added to the text.
                m_cbo->setEditText(cell + QChar(static_cast<char16_t>(code)));
                if (m_cbo->lineEdit())
                    m_cbo->lineEdit()->end(false);
            }
        },
        [&] {
            m_EZNR = row;
            m_ESNR = col;
        },
    });
}

// A typed character picks the next item that starts with it (after the one
// shown, from the top again after the last), as a list does; characters
// typed in quick succession pick the first item from the one shown that
// starts with all of them, and the same letter again steps on to the next
// item with it. Letter case counts for nothing. A character that starts no
// item leaves the choice as it is: no other text comes into the cell.
void clsFLX::pickItem(QChar typed)
{
    const bool goingOn =
        m_picking.isValid() && m_picking.elapsed() <= QApplication::keyboardInputInterval();
    m_picking.start();
    m_pickedText = goingOn ? m_pickedText + typed : QString(typed);
    const bool sameLetter = m_pickedText.count(typed, Qt::CaseInsensitive) == m_pickedText.size();
    const QString search = sameLetter ? QString(typed) : m_pickedText;
    const int count = m_cbo->count();
    const int shown = m_cbo->currentIndex();
    const int first = sameLetter ? shown + 1 : std::max(shown, 0);
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (m_cbo->itemText(i).startsWith(search, Qt::CaseInsensitive)) {
            m_cbo->setCurrentIndex(i);
            return;
        }
    }
}

bool clsFLX::pickingItems() const { return m_cbo && !m_cbo->isHidden() && !m_cbo->isEditable(); }

QStringList clsFLX::listItems(int col) const
{
    QStringList items;
    if (col < 0 || col >= m_ELCBO.size() || col >= m_ELSTYP.count() || columnType(col) != TypeList)
        return items;
    const LooseValue& list = m_ELCBO.at(col);
    for (int i = 0; i < list.count(); ++i)
        items << list.at(i).toString();
    return items;
}

void clsFLX::appendRow(StepRunner& run)
{
    bool last = false;
    if (!run.step([&] {
            GridWidget* g = grid();
            last = g->Row() == g->Rows() - 1 && g->Col() == g->Cols() - 1 && m_EBOH;
        }))
        return;
    if (!last)
        return;
    run.steps({
        [&] { grid()->AddItem(QString()); },
        [&] {
            grid()->setRow(grid()->Rows() - 1);
            grid()->setCol(grid()->FixedCols());
        },
        [&] { grid()->setLeftCol(grid()->FixedCols()); },
        [&] {
            clsFLX& coupled = EFLXK();
            if (coupled.hasGrid()) {
                GridWidget* k = coupled.grid();
                k->AddItem(QString());
                k->setRow(k->Rows() - 1);
                k->setCol(k->FixedCols());
                coupled.NUMMERIEREN();
            }
        },
        [&] { NUMMERIEREN(); },
    });
}

void clsFLX::copy(StepRunner& run)
{
    run.step([&] {
        Clipboard& clipboard = Clipboard::instance();
        clipboard.clear();
        clipboard.setText(grid()->Clip());
    });
}

void clsFLX::armFill(StepRunner& run, float X)
{
    run.step([&] {
        // The fill handle is the right 15 % of the current cell's column band;
        // the height of the press is not tested.
        const float left = static_cast<float>(grid()->CellLeft());
        const float width = static_cast<float>(grid()->CellWidth());
        const float band = left + static_cast<float>(0.85 * width);
        grid()->setMousePointer(band < X && X < left + width ? GridWidget::PointerCross : GridWidget::PointerDefault);
    });
}

void clsFLX::rowsEdited(int32_t first, int32_t last)
{
    if (m_rowsEdited && first <= last)
        m_rowsEdited(first, last);
}

// ---- EINFUEGEN: finish -------------------------------------------------------------

void clsFLX::EINFUEGEN(int16_t BOE)
{
    StepRunner run(QStringLiteral("MSFlexGrid / Einfügen"));
    if (BOE == 13 || BOE == 0)
        commit(run);
    else if (BOE == -1)
        paste(run);
    else if (BOE == -2)
        fill(run);
}

bool clsFLX::cancelEdit()
{
    bool cancelled = false;
    if (m_txt && !m_txt->isHidden()) {
        closeEditor(m_txt);
        cancelled = true;
    }
    if (m_cbo && !m_cbo->isHidden()) {
        closeEditor(m_cbo);
        cancelled = true;
    }
    if (cancelled && grid())
        grid()->setFocus(Qt::OtherFocusReason);
    return cancelled;
}

void clsFLX::commit(StepRunner& run)
{
    int16_t type = 0;
    if (!run.step([&] { type = columnType(m_ESNR); }))
        return;

    // The commit always goes into the cell where the edit was opened, with
    // that column's type, bounds, format and caption.
    if (m_txt && type < TypeList && !m_txt->isHidden()) {
        bool accepted = true;
        if (!run.step([&] {
                QString text = m_txt->text();
                if (!text.isEmpty())
                    accepted = checkCell(m_ESNR, text);
            }))
            return;
        if (!accepted)
            return;  // the editor stays open with its text
        bool changed = false;
        if (!run.steps({
                [&] {
                    QString format;
                    if (!m_txt->text().isEmpty() && columnFormat(m_ESNR, format))
                        m_txt->setText(celltext::format(m_txt->text(), format));
                },
                [&] {
                    changed = grid()->TextMatrix(m_EZNR, m_ESNR) != m_txt->text();
                    grid()->setTextMatrix(m_EZNR, m_ESNR, m_txt->text());
                },
                [&] { closeEditor(m_txt); },
                [&] { grid()->setFocus(Qt::OtherFocusReason); },
                [&] {
                    if (changed)
                        rowsEdited(m_EZNR, m_EZNR);
                },
            }))
            return;
    }

    if (m_cbo && type == TypeList && !m_cbo->isHidden() && !m_cbo->isEditable() && m_cbo->currentIndex() < 0) {
        // Nothing picked (the cell held no item): the cell stays as it is.
        run.steps({
            [&] { closeEditor(m_cbo); },
            [&] { grid()->setFocus(Qt::OtherFocusReason); },
        });
        return;
    }
    if (m_cbo && type == TypeList && !m_cbo->isHidden()) {
        bool accepted = true;
        if (!run.step([&] {
                QString text = m_cbo->currentText();
                if (!text.isEmpty())
                    accepted = checkCell(m_ESNR, text);
            }))
            return;
        if (!accepted)
            return;
        bool changed = false;
        run.steps({
            [&] {
                QString format;
                if (!m_cbo->currentText().isEmpty() && columnFormat(m_ESNR, format))
                    m_cbo->setEditText(celltext::format(m_cbo->currentText(), format));
            },
            [&] {
                changed = grid()->TextMatrix(m_EZNR, m_ESNR) != m_cbo->currentText();
                grid()->setTextMatrix(m_EZNR, m_ESNR, m_cbo->currentText());
            },
            [&] { closeEditor(m_cbo); },
            [&] { grid()->setFocus(Qt::OtherFocusReason); },
            [&] {
                if (changed)
                    rowsEdited(m_EZNR, m_EZNR);
            },
        });
    }
}

// ---- value check -----------------------------------------------------------------

clsFLX::Fault clsFLX::fault(const QString& text, float minimum, float maximum, bool whole, bool date,
                            bool rangeTest) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (date)
        return celltext::isDateOrTime(t) ? Fault{} : Fault{Fault::NotDateOrTime};
    if (!celltext::isNumber(t))
        return {Fault::NotNumber};
    // Values are kept in single precision: a number beyond it lies outside
    // every column's range, bounded or not.
    const double d = celltext::toNumber(t);
    if (std::fabs(d) > static_cast<double>(FLT_MAX))
        return rangeTest ? Fault{Fault::OutOfRange, minimum, maximum} : Fault{Fault::OutOfRange, -FLT_MAX, FLT_MAX};
    const float v = vb::toSingle(d);
    if (rangeTest && (v < minimum || v > maximum))
        return {Fault::OutOfRange, minimum, maximum};
    if (whole && v != std::floor(v))
        return {Fault::NotWhole};
    return {};
}

namespace {

QString limits(float lo, float hi)
{
    return QLatin1Char('\n') + QStringLiteral("Minimum: ") + vb::singleText(lo) + QStringLiteral(", Maximum: ")
           + vb::singleText(hi);
}

}  // namespace

// The editors' messages are German on every desk.
QString clsFLX::problem(const QString& text, float minimum, float maximum, bool whole, bool date,
                        bool rangeTest) const
{
    const Fault f = fault(text, minimum, maximum, whole, date, rangeTest);
    switch (f.kind) {
    case Fault::NotDateOrTime: return QStringLiteral("Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!");
    case Fault::NotNumber: return QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!");
    case Fault::OutOfRange:
        return QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:") + limits(f.minimum, f.maximum);
    case Fault::NotWhole: return QStringLiteral("Eingegeber Wert ist keine ganze Zahl!");
    default: return QString();
    }
}

bool clsFLX::PRUEFEN(QString& TEXT, float MINIMUM, float MAXIMUM, bool GANZZAHL, bool DATUM, const QString& TITEL,
                     bool rangeTest)
{
    TEXT = TEXT.trimmed();
    const QString message = problem(TEXT, MINIMUM, MAXIMUM, GANZZAHL, DATUM, rangeTest);
    if (message.isEmpty())
        return true;
    msgBox(message, vb::OKOnly | vb::Exclamation, QStringLiteral("MSFlexGrid / ") + TITEL);
    return false;
}

// Number columns always test that a value is a number in the user's notation:
// a letter typed into a depth must never reach the table, where it could not
// be stored. Their bounds switch only the range test. List columns are tested
// only against bounds, and only when they have a range.
clsFLX::ColumnCheck clsFLX::columnCheck(int col) const
{
    ColumnCheck check;
    const int16_t type = columnType(col);
    const bool range = bounds(col, check.minimum, check.maximum);
    // A message box title cannot draw the caption's mark-up: it shows what
    // the reader sees in the header, without the codes.
    const QString cap = markup::plainText(caption(col));
    switch (type) {
    case TypeIndex1:
    case TypeIndex2:
    case TypeIndex3:
        check.title = QStringLiteral("Indexspalte ") + cap;
        check.blockTitle = inProgramLanguage(QStringLiteral("Indexspalte "), QStringLiteral("Index column ")) + cap;
        check.whole = true;
        check.range = range;
        break;
    case TypeDate:
        check.title = QStringLiteral("Datumsspalte ") + cap;
        check.blockTitle = inProgramLanguage(QStringLiteral("Datumsspalte "), QStringLiteral("Date column ")) + cap;
        check.date = true;
        break;
    case TypeTime:
        check.title = QStringLiteral("Uhrzeitspalte ") + cap;
        check.blockTitle = inProgramLanguage(QStringLiteral("Uhrzeitspalte "), QStringLiteral("Time column ")) + cap;
        check.date = true;
        break;
    case TypeList:
        check.title = QStringLiteral("Spalte ") + cap;
        check.blockTitle = inProgramLanguage(QStringLiteral("Spalte "), QStringLiteral("Column ")) + cap;
        check.skip = !range;
        check.range = range;
        break;
    default:
        // Above the list type nothing is edited; pasted text stays as it is.
        check.skip = type > TypeList;
        check.title = QStringLiteral("Spalte ") + cap;
        check.blockTitle = inProgramLanguage(QStringLiteral("Spalte "), QStringLiteral("Column ")) + cap;
        check.range = range;
        break;
    }
    return check;
}

// A paste or fill is refused in the desk's language, with the words the
// input form's own checks use for the same faults.
QString clsFLX::blockProblem(int col, const QString& text, QString* title) const
{
    const ColumnCheck check = columnCheck(col);
    *title = check.blockTitle;
    // A list cell holds only its items, as they stand: the save reads the
    // item from the text.
    const QStringList items = listItems(col);
    if (!items.isEmpty() && !text.trimmed().isEmpty() && !items.contains(text))
        return inProgramLanguage(QStringLiteral("Der Wert steht nicht in der Liste der Spalte: "),
                                 QStringLiteral("The value is not in the list of the column: "))
               + listed(items) + QLatin1Char('.');
    if (check.skip)
        return QString();
    const Fault f = fault(text, check.minimum, check.maximum, check.whole, check.date, check.range);
    switch (f.kind) {
    case Fault::NotDateOrTime:
        return inProgramLanguage(QStringLiteral("Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!"),
                                 QStringLiteral("Type of value is neither date nor time!"));
    case Fault::NotNumber:
        return inProgramLanguage(QStringLiteral("Eingegeber Wert ist kein gültiges Zahlenformat!"),
                                 QStringLiteral("Type of value is not numeric!"));
    case Fault::OutOfRange:
        return inProgramLanguage(QStringLiteral("Zahlenwert außerhalb der vorgegeben Schranken:"),
                                 QStringLiteral("Numeric value out of preset limits:"))
               + limits(f.minimum, f.maximum);
    case Fault::NotWhole:
        return inProgramLanguage(QStringLiteral("Eingegeber Wert ist keine ganze Zahl!"),
                                 QStringLiteral("Type of value is not an integer!"));
    default: return QString();
    }
}

QString clsFLX::listed(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items)
        quoted << QStringLiteral("\"") + item + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

bool clsFLX::checkCell(int col, QString text)
{
    const ColumnCheck check = columnCheck(col);
    if (check.skip)
        return true;
    return PRUEFEN(text, check.minimum, check.maximum, check.whole, check.date, check.title, check.range);
}

// ---- paste and fill -----------------------------------------------------------------

namespace {

// Text from other programs ends its rows with CR LF or LF, and often ends
// with a row break: rows are split at any of them and a final break ends the
// last row rather than starting an empty one.
QString blockText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

}  // namespace

bool clsFLX::refuseBlock(int32_t row, int col, const QString& value, const QString& nothingDone)
{
    QString title;
    const QString message = blockProblem(col, value, &title);
    if (message.isEmpty())
        return false;
    msgBox(message + QLatin1Char('\n')
               + inProgramLanguage(QStringLiteral("Zeile %1, Spalte %2: \"%3\""),
                                   QStringLiteral("Row %1, column %2: \"%3\""))
                     .arg(row - grid()->FixedRows() + 1)
                     .arg(col + 1)
                     .arg(value.trimmed())
               + QLatin1Char('\n') + nothingDone,
           vb::OKOnly | vb::Exclamation, QStringLiteral("MSFlexGrid / ") + title);
    return true;
}

void clsFLX::paste(StepRunner& run)
{
    run.step([&] {
        GridWidget* g = grid();
        // An empty table has no rows to paste into: text written into its
        // blank row would be dropped silently when the table is saved.
        if (!g->Enabled())
            return;
        Clipboard& clipboard = Clipboard::instance();
        if (!clipboard.hasText())
            return;
        const QString text = blockText(clipboard.text());

        // Every cell the paste would write is checked first; one unfit value
        // refuses the whole paste, so nothing is half pasted.
        const QStringList lines = text.split(QLatin1Char('\r'));
        qsizetype widest = 0;  // the most cells of a line that meets the block
        for (int i = 0; i < lines.size(); ++i) {
            const int32_t r = g->selectionTop() + i;
            if (r > g->selectionBottom())
                break;
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            widest = std::max(widest, cells.size());
            for (int j = 0; j < cells.size(); ++j) {
                const int c = g->selectionLeft() + j;
                if (c > g->selectionRight())
                    break;
                if (refuseBlock(r, c, cells[j],
                                inProgramLanguage(QStringLiteral("Es wurde nichts eingefügt."),
                                                  QStringLiteral("Nothing was pasted."))))
                    return;
            }
        }
        g->setClip(text);
        rowsEdited(g->selectionTop(),
                   std::min<int32_t>(g->selectionBottom(), g->selectionTop() + static_cast<int32_t>(lines.size()) - 1));

        // Only the selected block is written: what lies beyond it is named,
        // so that a long paste into a short grid is not cut without a word.
        const int32_t blockRows = g->selectionBottom() - g->selectionTop() + 1;
        const int blockCols = g->selectionRight() - g->selectionLeft() + 1;
        const qsizetype lostRows = std::max<qsizetype>(0, lines.size() - blockRows);
        const qsizetype lostCols = std::max<qsizetype>(0, widest - blockCols);
        if (lostRows == 0 && lostCols == 0)
            return;
        auto sentence = [](qsizetype n, qsizetype of, bool rows) {
            const bool one = n == 1;
            return inProgramLanguage(QStringLiteral("%1 von %2 %3 der Zwischenablage %4 nicht eingefügt."),
                                     QStringLiteral("%1 of %2 %3 of the clipboard %4 not pasted."))
                .arg(n)
                .arg(of)
                .arg(rows ? inProgramLanguage(QStringLiteral("Zeilen"), QStringLiteral("rows"))
                          : inProgramLanguage(QStringLiteral("Spalten"), QStringLiteral("columns")),
                     one ? inProgramLanguage(QStringLiteral("wurde"), QStringLiteral("was"))
                         : inProgramLanguage(QStringLiteral("wurden"), QStringLiteral("were")));
        };
        QStringList message;
        if (lostRows > 0)
            message << sentence(lostRows, lines.size(), true);
        if (lostCols > 0)
            message << sentence(lostCols, widest, false);
        message << inProgramLanguage(QStringLiteral("Eingefügt wird nur in den markierten Bereich."),
                                     QStringLiteral("Only the selected block is pasted into."));
        msgBox(message.join(QLatin1Char('\n')), vb::OKOnly | vb::Information,
               inProgramLanguage(QStringLiteral("MSFlexGrid / Einfügen"), QStringLiteral("MSFlexGrid / Paste")));
    });
}

void clsFLX::fill(StepRunner& run)
{
    bool armed = false;
    if (!run.step([&] { armed = grid()->MousePointer() == GridWidget::PointerCross; }))
        return;
    if (!armed)
        return;
    run.steps({
        [&] {
            GridWidget* g = grid();
            const int32_t row = g->Row();
            const int col = g->Col();
            const QString source = g->TextMatrix(row, col);
            // Only downwards and rightwards from the current cell.
            for (int c = col; c <= g->ColSel(); ++c) {
                if (refuseBlock(row, c, source,
                                inProgramLanguage(QStringLiteral("Es wurde nichts ausgefüllt."),
                                                  QStringLiteral("Nothing was filled in."))))
                    return;
            }
            for (int32_t r = row; r <= g->RowSel(); ++r)
                for (int c = col; c <= g->ColSel(); ++c)
                    g->setTextMatrix(r, c, source);
            if (row <= g->RowSel() && col <= g->ColSel())
                rowsEdited(row, g->RowSel());
        },
        [&] { grid()->setMousePointer(GridWidget::PointerDefault); },
    });
}
