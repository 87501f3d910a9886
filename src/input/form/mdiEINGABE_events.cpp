// The form's event layer: the key preview, the field checks when the focus
// leaves a box, the grid buttons, the resize handler, and the block of user
// input while the form saves or opens.

#include "mdiEINGABE.h"

#include "CaptionStrip.h"
#include "GridWidget.h"
#include "MessageService.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ShellCommands.h"
#include "Variant.h"
#include "CellText.h"
#include "clsFLX.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <utility>

namespace {

// Run-time key codes of the keys the form acts on.
constexpr int KeyC = 67;
constexpr int KeyQ = 81;
constexpr int KeyS = 83;
constexpr int KeyV = 86;
constexpr int KeyDecimal = 110;
constexpr int ShiftCtrl = 2;
constexpr int ShiftAlt = 4;

int shiftBits(Qt::KeyboardModifiers m)
{
    int bits = 0;
    if (m & Qt::ShiftModifier)
        bits |= 1;
    if (m & Qt::ControlModifier)
        bits |= ShiftCtrl;
    if (m & Qt::AltModifier)
        bits |= ShiftAlt;
    return bits;
}

bool isKeypadDecimal(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma);
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default: return false;
    }
}

}  // namespace

// ---- events of the whole program, kept to this form ---------------------------

bool mdiEINGABE::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_focusReason = static_cast<QFocusEvent*>(event)->reason();
    if (!isUserInput(event->type()))
        return QWidget::eventFilter(watched, event);
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return QWidget::eventFilter(watched, event);

    // While the form saves or opens, no key or click reaches it.
    if (m_busy > 0 && isUserInput(event->type()))
        return true;

    if (event->type() == QEvent::MouseButtonPress)
        pressOnTable(w);

    if (event->type() != QEvent::KeyPress || m_keyReplacing)
        return QWidget::eventFilter(watched, event);
    // A key goes first to the control that has the focus and then, unless
    // it takes the key, to its parents: the preview sees it once.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? w != focus : w != this)
        return QWidget::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    if (isKeypadDecimal(key)) {
        // The keypad's decimal key types the locale's decimal separator,
        // whatever the keyboard layout gives that key.
        QString sep = ProgramSettings::current().DEZIMALPUNKT;
        if (sep.isEmpty())
            sep = QString(VbLocale::decimalSeparator());
        Form_KeyDown(KeyDecimal, shiftBits(key->modifiers()));
        if (key->text() == sep)
            return false;
        const int code = sep == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period;
        QKeyEvent typed(QEvent::KeyPress, code, key->modifiers() & ~Qt::KeypadModifier, sep);
        m_keyReplacing = true;
        QApplication::sendEvent(w, &typed);
        m_keyReplacing = false;
        return true;
    }
    const int k = key->key();
    const int code = (k >= Qt::Key_A && k <= Qt::Key_Z) ? k : -1;
    if (code >= 0)
        Form_KeyDown(code, shiftBits(key->modifiers()));
    return QWidget::eventFilter(watched, event);
}

void mdiEINGABE::Form_KeyDown(int KeyCode, int Shift)
{
    if (KeyCode == KeyDecimal)
        return;  // replaced by the event filter
    if ((Shift & ShiftAlt) && KeyCode == KeyQ) {
        shell::quit();
        return;
    }
    if (!(Shift & ShiftCtrl))
        return;
    auto* grid = qobject_cast<GridWidget*>(QApplication::focusWidget());
    const int index = grid && isAncestorOf(grid) && m_FLX[grid->Index()] ? grid->Index() : -1;
    switch (KeyCode) {
    case KeyC:
        if (index >= 0)
            FLX(index).BEARBEITEN(-1, 0);
        break;
    case KeyS:
        // Exactly what a click on the status button "OK" does.
        shell::pressPanel(8);
        break;
    case KeyV:
        if (index >= 0)
            FLX(index).EINFUEGEN(-1);
        break;
    default: break;
    }
}

// An empty table is disabled, and a table's caption strip takes no focus: a
// press on either gives the focus to nothing, and what the user types next,
// meant for the table, would change the box the focus was left in. The
// focus goes to the table itself when it is open, else to its "Zeile
// einfügen", the way to open it; the box left is checked as on any move.
void mdiEINGABE::pressOnTable(QWidget* w)
{
    for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
        for (int i = 0; i < GridCount; ++i) {
            if (p != msgFLX[i] && p != picFLX[i])
                continue;
            if (msgFLX[i]->Enabled()) {
                if (p == picFLX[i] && msgFLX[i]->isVisible())
                    msgFLX[i]->setFocus(Qt::MouseFocusReason);
            } else if (cmdH[i]->isVisible() && cmdH[i]->isEnabled()) {
                cmdH[i]->setFocus(Qt::MouseFocusReason);
            }
            return;
        }
    }
}

// ---- the grid typed into ---------------------------------------------------------

int mdiEINGABE::gridOf(const QWidget* w) const
{
    // The list editor's drop-down is a window of its own, whose parent is
    // the editor.
    for (const QWidget* p = w; p && p != this; p = p->parentWidget()) {
        for (int i = 0; i < GridCount; ++i) {
            if (p == msgFLX[i] || p == txtFLX[i] || p == cboFLX[i] || p == picFLX[i] || p == cmdH[i] || p == cmdW[i])
                return i;
            if (p == cmdK[i] || p == cmdE[i])
                return copyPasteGrid(i);
        }
    }
    return -1;
}

int16_t mdiEINGABE::tabOf(int grid)
{
    static constexpr int16_t tabs[GridCount] = {1, 2, 2, 3, 3, 4, 5, 5, 4, 8, 8, 9};
    return tabs[grid];
}

// A grid is left when the engineer takes the focus from it to another
// control of the form, with the mouse or the keyboard; a message box or
// another window in between does not leave it. Nor does a focus the program
// moves: to the value a field check refused (the engineer comes back to the
// row he was typing once it is corrected), or back into the window active
// again; the grid it goes to is typed into as well.
void mdiEINGABE::followFocus(QWidget* from, QWidget* to)
{
    const int grid = gridOf(to);
    const bool byEngineer = m_focusReason == Qt::MouseFocusReason || m_focusReason == Qt::TabFocusReason
                            || m_focusReason == Qt::BacktabFocusReason || m_focusReason == Qt::ShortcutFocusReason;
    // An editor closed hands the focus on to the next control of its grid.
    const bool withinGrid = grid >= 0 && from && gridOf(from) == grid;
    if (!byEngineer || withinGrid) {
        if (grid >= 0)
            m_rowsHeld.set(grid);
        return;
    }
    std::bitset<GridCount> left = std::exchange(m_rowsHeld, {});
    if (grid >= 0) {
        left.reset(grid);
        m_rowsHeld.set(grid);
    }
    for (int i = 0; i < GridCount; ++i) {
        if (left.test(i))
            releaseRows(i);
    }
}

bool mdiEINGABE::editorOpen(int i) const { return !txtFLX[i]->isHidden() || !cboFLX[i]->isHidden(); }

void mdiEINGABE::markTyped(int i, int32_t first, int32_t last)
{
    GridWidget* g = msgFLX[i];
    for (int32_t r = first; r <= last && r < g->Rows(); ++r) {
        if (i == 4) {
            g->setRowData(r, RowTyped);
            g->setRowForeColor(r, -1);
        } else if (g->RowData(r) == 0) {
            g->setRowData(r, RowTyped);  // a left row keeps its link
        }
    }
}

// ---- grid buttons -----------------------------------------------------------------

void mdiEINGABE::cmdH_Click(int i)
{
    FLX(i).EINFUEGEN(0);
    FLX(i).ZEILEEINFUEGEN();
    REITERAKTUALISIEREN(static_cast<int16_t>(SSTab->currentIndex()));
}

void mdiEINGABE::cmdW_Click(int i)
{
    FLX(i).EINFUEGEN(0);
    FLX(i).ZEILEENTFERNEN();
    REITERAKTUALISIEREN(static_cast<int16_t>(SSTab->currentIndex()));
}

void mdiEINGABE::cmdK_Click(int i) { FLX(copyPasteGrid(i)).BEARBEITEN(-1, 0); }

void mdiEINGABE::cmdE_Click(int i) { FLX(copyPasteGrid(i)).EINFUEGEN(-1); }

// ---- resize -------------------------------------------------------------------------

void mdiEINGABE::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized() || (window() && window()->isMinimized()))
        return;
    // The tab control centred, keeping its size; the strip just above it.
    const double stripHeight = fraKEN->height();
    const int top = static_cast<int>(std::lround(stripHeight * 1.5));
    SSTab->move((width() - SSTab->width()) / 2, top);
    fraKEN->move(SSTab->x(), static_cast<int>(std::lround(top - stripHeight * 1.15)));
}

// ---- field checks ----------------------------------------------------------------

bool mdiEINGABE::PRUEFEN(QString& TEXT, float MINIMUM, float MAXIMUM, bool GANZZAHL, bool DATUM, const QString& TITEL)
{
    TEXT = TEXT.trimmed();
    if (TEXT.isEmpty())
        return true;
    const bool speaks = SPRACHE == 1 || SPRACHE == 3;
    auto refuse = [&](const QString& text, int icon) {
        if (speaks)
            msgBox(text, vb::OKOnly | icon, TITEL);
        return false;
    };
    if (DATUM) {
        if (celltext::isDateOrTime(TEXT))
            return true;
        return refuse(inProgramLanguage("Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!",
                                        "Type of value is neither date nor time!"),
                      vb::Exclamation);
    }
    // Numbers are read strictly in the user's notation: the locale's
    // decimal separator, no group separators.
    if (!vb::isNumber(TEXT))
        return refuse(inProgramLanguage("Eingegeber Wert ist kein gültiges Zahlenformat!",
                                        "Type of value is not numeric!"),
                      0);
    const double value = vb::parseNumber(TEXT);
    // A value beyond single precision lies outside every range.
    const bool representable = std::isfinite(value) && std::fabs(value) <= 3.402823466e38;
    const float v = representable ? static_cast<float>(value) : 0.0f;
    if (!representable || v < MINIMUM || v > MAXIMUM)
        return refuse(inProgramLanguage("Zahlenwert außerhalb der vorgegeben Schranken:",
                                        "Numeric value out of preset limits:")
                          + QStringLiteral("\r\nMinimum: ") + vb::singleText(MINIMUM) + QStringLiteral(", Maximum: ")
                          + vb::singleText(MAXIMUM),
                      0);
    if (GANZZAHL && v != std::floor(v))
        return refuse(inProgramLanguage("Eingegeber Wert ist keine ganze Zahl!", "Type of value is not an integer!"),
                      0);
    return true;
}

bool mdiEINGABE::validate(QLineEdit* box)
{
    if (box == txtKEN) {
        if (!txtKEN->text().trimmed().isEmpty())
            return true;
        msgBox(QStringLiteral("Datensatzkennzeichnung fehlt!"), vb::OKOnly | vb::Exclamation,
               QStringLiteral("Datenfehler"));
        return false;
    }
    for (const FieldCheck& c : m_checks) {
        if (c.box != box)
            continue;
        // The water levels of the boxes are shown and saved only in the
        // given-displacements method; the other methods take them from the
        // water-pressure grids.
        if ((box == txtWSPL || box == txtWSPR) && method() != 1)
            return true;
        float minimum = c.minimum;
        if (box == txtITV && method() == 2)
            minimum = 0;  // derived: 0 when every row belongs to step 0
        // The tolerance is named as its label reads for the method: that of
        // the wall length in the given-loads method (the title above), the
        // relative one of the earth pressure in the displacement-dependent
        // method.
        const QString title = box == txtEPS && method() == 2 ? relativeToleranceCaption() : c.title;
        QString text = box->text();  // the box keeps its own text
        return PRUEFEN(text, minimum, c.maximum, c.whole, false, title);
    }
    return true;
}

// Brings the tab that holds a control to the front and gives the control
// the focus: where a refused value stands, wherever the user was.
void mdiEINGABE::focusOnItsTab(QWidget* w)
{
    for (int t = 0; t < TabCount; ++t) {
        if (fraREITER[t] == w || fraREITER[t]->isAncestorOf(w)) {
            if (SSTab->currentIndex() != t) {
                m_showingRefused = true;
                SSTab->setCurrentIndex(t);
                m_showingRefused = false;
            }
            break;
        }
    }
    w->setFocus(Qt::OtherFocusReason);
}

// The check of a box runs when the focus moves from it to another control
// of this form: not when a message box or another window takes the focus,
// nor while a refusal's box and the focus's return are under way.
void mdiEINGABE::focusMoved(QWidget* from, QWidget* to)
{
    if (to && (to == this || isAncestorOf(to)))
        followFocus(from, to);
    if (m_checking || m_busy > 0 || !from || !to)
        return;
    auto* box = qobject_cast<QLineEdit*>(from);
    if (!box || !isAncestorOf(box) || (to != this && !isAncestorOf(to)))
        return;
    if (box != txtKEN && std::none_of(m_checks.begin(), m_checks.end(), [&](const FieldCheck& c) { return c.box == box; }))
        return;
    if (validate(box))
        return;
    // The box the focus was moving to had it for a moment: Tab selected all
    // its text, and the refusal's box took the focus from it without
    // clearing that. It is shown as it was, not marked as if entered.
    if (auto* next = qobject_cast<QLineEdit*>(to); next && next != box)
        next->deselect();
    // The focus goes back to the box once the move that left it has ended
    // (a tab page that changes moves the focus again on its own); until then
    // the moves that follow check nothing.
    m_checking = true;
    QPointer<QLineEdit> back(box);
    QTimer::singleShot(0, this, [this, back] {
        if (back)
            focusOnItsTab(back);
        m_checking = false;
    });
}

bool mdiEINGABE::checkAllFields()
{
    QList<QLineEdit*> boxes{txtKEN};
    for (const FieldCheck& c : m_checks)
        boxes << c.box;
    for (QLineEdit* box : boxes) {
        m_checking = true;
        const bool ok = validate(box);
        if (!ok)
            focusOnItsTab(box);
        m_checking = false;
        if (!ok)
            return false;
    }
    return true;
}
