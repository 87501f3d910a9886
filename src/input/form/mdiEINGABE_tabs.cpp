// Tab normalisation and the method-dependent tabs: what each tab fills in,
// numbers and derives before its values are used, and which tabs, frames and
// boxes a calculation method offers.

#include "mdiEINGABE.h"

#include "ComboBoxAdapter.h"
#include "GridWidget.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Variant.h"
#include "clsFLX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// A text that reads as a number in the user's notation; an empty text is none.
bool numeric(const QString& text) { return vb::isNumber(text); }

// The integer value of a numeric cell (halves to the even neighbour); an
// overflow beyond 16 bits is a run-time error (6).
int16_t integerValue(const QString& text) { return vb::toInt16(vb::parseNumber(text)); }

// A default written in the code as "0.00", in the desk's notation.
QString localNumber(const char* text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), VbLocale::decimalSeparator()); }

// A computed value as the locale's number-to-text conversion writes it.
QString singleText(float v) { return vb::singleText(v); }

int32_t lastRow(const GridWidget* g) { return g->Rows() - 1; }

// A grid that holds rows of the data set. An empty table (disabled, one row)
// holds none: the save writes nothing of it, so its row stays blank rather
// than show defaults and numbers that would never be stored.
bool openTable(const GridWidget* g) { return g->Enabled(); }

}  // namespace

int mdiEINGABE::method() const { return cboBVERF->currentIndex(); }

QString mdiEINGABE::relativeToleranceCaption()
{
    return QStringLiteral("relative Interationsgenauigkeit [1] für den Erddruck");
}

void mdiEINGABE::setBoxEnabled(QLineEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, GridWidget::colour(enabled ? syscolour::WindowBackground : syscolour::ButtonFace));
    box->setPalette(pal);
}

// ---- time steps and running numbers ---------------------------------------------

void mdiEINGABE::ZEITSCHRITTNUMMERIEREN(int16_t FLXNR, bool BOLFD)
{
    GridWidget* g = msgFLX.at(FLXNR);
    if (!openTable(g))
        return;
    const int32_t first = g->FixedRows();
    const int32_t last = lastRow(g);
    if (method() <= 1) {
        // No time steps: every row belongs to step 0, numbered from the top.
        for (int32_t j = first; j <= last; ++j) {
            g->setTextMatrix(j, 0, QStringLiteral("0"));
            if (BOLFD)
                g->setTextMatrix(j, 1, QString::number(j - first));
        }
        return;
    }

    // An empty time step continues the one above.
    if (last >= first && !numeric(g->TextMatrix(first, 0)))
        g->setTextMatrix(first, 0, QStringLiteral("0"));
    for (int32_t j = first + 1; j <= last; ++j) {
        if (!numeric(g->TextMatrix(j, 0)))
            g->setTextMatrix(j, 0, g->TextMatrix(j - 1, 0));
    }

    // The rows go in ascending order of their time steps, rows of one step
    // in the order they were typed: the save matches grid rows to table rows
    // by position in key order, so a row out of order would give its values
    // to another row's keys. Not while the engineer types into the grid,
    // though: a row that moved away under the pointer would take the next
    // value typed into its place, and an open edit is committed into the
    // row where it was opened. The grid is put in order when it is left
    // and before the save.
    const int32_t n = last - first + 1;
    QList<int16_t> steps;
    steps.reserve(n);
    for (int32_t j = first; j <= last; ++j)
        steps << integerValue(g->TextMatrix(j, 0));
    if (!m_rowsHeld.test(FLXNR) && !editorOpen(FLXNR) && !std::is_sorted(steps.begin(), steps.end())) {
        QList<int32_t> order(n);
        std::iota(order.begin(), order.end(), first);
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return steps[a - first] < steps[b - first]; });
        g->arrangeRows(order);
        std::stable_sort(steps.begin(), steps.end());
    }

    if (!BOLFD)
        return;
    if (last >= first)
        g->setTextMatrix(first, 1, QStringLiteral("0"));
    for (int32_t j = first + 1; j <= last; ++j) {
        const int k = j - first;
        if (steps[k] == steps[k - 1])
            g->setTextMatrix(j, 1, QString::number(integerValue(g->TextMatrix(j - 1, 1)) + 1));
        else
            g->setTextMatrix(j, 1, QStringLiteral("0"));
    }
}

// ---- normalisation -----------------------------------------------------------------

void mdiEINGABE::REITERAKTUALISIEREN(int16_t REITER)
{
    switch (REITER) {
    case 0: normaliseGeneral(); break;
    case 1: normaliseSoils(); break;
    case 2: normaliseEarthPressure(); break;
    case 3: normaliseLayers(); break;
    case 4: normaliseSupports(); break;
    case 5: normaliseWater(); break;
    case 7: normaliseSettings(); break;
    case 8: normaliseSurcharges(); break;
    case 9: normaliseEndLoads(); break;
    default: break;  // tab 6 has nothing to fill in
    }
}

namespace {
StepRunner normaliseRunner() { return StepRunner(QStringLiteral("Aktualisieren")); }
constexpr int TimeStepGrids[] = {3, 4, 5, 6, 7, 9, 10, 11};
}  // namespace

void mdiEINGABE::releaseRows(int grid)
{
    if (method() == 2 && std::find(std::begin(TimeStepGrids), std::end(TimeStepGrids), grid) != std::end(TimeStepGrids))
        REITERAKTUALISIEREN(tabOf(grid));
}

void mdiEINGABE::normaliseGeneral()
{
    StepRunner run = normaliseRunner();
    // The list's handling runs now, nested, before the next step.
    if (!run.step([&] {
            if (method() < 0)
                m_cboBVERF->setListIndex(0);
        }))
        return;
    for (int i : TimeStepGrids) {
        if (!run.step([&] {
                GridWidget* g = msgFLX[i];
                g->setFixedCols(method() <= 1 ? 1 : 0);
                if (!openTable(g))
                    return;
                for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                    if (!numeric(g->TextMatrix(j, 0)))
                        g->setTextMatrix(j, 0, QStringLiteral("0"));
                }
            }))
            return;
    }
    run.step([&] {
        switch (method()) {
        case 0:
            if (chkKA->isChecked()) {
                if (!numeric(txtITV->text()))
                    txtITV->setText(QStringLiteral("1"));
            } else {
                txtITV->setText(QStringLiteral("1"));
            }
            break;
        case 1:
            chkKA->setChecked(false);
            if (!numeric(txtITV->text()))
                txtITV->setText(QStringLiteral("1"));
            break;
        case 2: {
            chkKA->setChecked(false);
            // The number of time steps is the largest step of the grids (the
            // supports of the other methods, grid 8, do not count).
            int16_t largest = 0;
            for (int i : TimeStepGrids) {
                GridWidget* g = msgFLX[i];
                if (!openTable(g))
                    continue;
                for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j)
                    largest = std::max(largest, integerValue(g->TextMatrix(j, 0)));
            }
            txtITV->setText(QString::number(largest));
            break;
        }
        default: break;
        }
    });
}

void mdiEINGABE::normaliseSoils()
{
    static const char* const defaults[17] = {nullptr, "20",  "20", "0", "30",  "0.333", "0.333", "0",    "3",
                                             "3",     "0",   "2",  "0.5", "2", "0.5",   "0.001", "0.05"};
    StepRunner run = normaliseRunner();
    if (!run.step([&] {
            GridWidget* g = msgFLX[0];
            if (!openTable(g))
                return;
            for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                for (int c = 1; c <= 16; ++c) {
                    if (!numeric(g->TextMatrix(j, c)))
                        g->setTextMatrix(j, c, localNumber(defaults[c]));
                }
            }
        }))
        return;
    run.step([&] { FLX(0).AKTUALISIEREN(); });
}

void mdiEINGABE::normaliseEarthPressure()
{
    StepRunner run = normaliseRunner();
    for (int i : {1, 2}) {
        GridWidget* g = msgFLX[i];
        if (!openTable(g))
            continue;
        // A row just below a depth takes over the depth and both pressures of
        // the row just above it.
        if (!run.step([&] {
                for (int32_t j = g->FixedRows(); j < lastRow(g); ++j) {
                    if (g->TextMatrix(j, 1) != QLatin1String("0"))
                        continue;
                    for (int c : {2, 3, 4}) {
                        if (numeric(g->TextMatrix(j, c)) && !numeric(g->TextMatrix(j + 1, c)))
                            g->setTextMatrix(j + 1, c, g->TextMatrix(j, c));
                    }
                }
            }))
            return;
        if (!run.step([&] {
                for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                    if (!numeric(g->TextMatrix(j, 2)))
                        g->setTextMatrix(j, 2, j == g->FixedRows() ? localNumber("0.00") : g->TextMatrix(j - 1, 2));
                    if (!numeric(g->TextMatrix(j, 3)))
                        g->setTextMatrix(j, 3, localNumber("0.00"));
                }
            }))
            return;
        if (!run.step([&] { FLX(i).AKTUALISIEREN(); }))
            return;
    }
}

// ---- the layers of time step 0 -----------------------------------------------

namespace {

// For each data row of a layer grid: whether it belongs to time step 0 as
// the numbering reads it (an empty step continues the one above, and the
// first row's is 0).
QList<bool> rowsOfStepZero(const GridWidget* g)
{
    QList<bool> out;
    bool zero = true;
    for (int32_t r = g->FixedRows(); r <= lastRow(g); ++r) {
        const QString t = g->TextMatrix(r, 0);
        if (numeric(t))
            zero = vb::parseNumber(t) == 0;
        out << zero;
    }
    return out;
}

// The row of an open grid whose RowData is `link`; -1 when there is none.
int32_t rowLinked(const GridWidget* g, int32_t link)
{
    if (!g->Enabled())
        return -1;
    for (int32_t r = g->FixedRows(); r <= lastRow(g); ++r) {
        if (g->RowData(r) == link)
            return r;
    }
    return -1;
}

}  // namespace

// Method 2: before the first excavation the ground is the same on both
// sides of the wall, so a layer the engineer types on the left in time step
// 0 is taken over by the right side, unless the engineer has typed ground of
// step 0 there. Such a right row is a mirror: it follows its left row (its
// soil and depth) and goes when the left row leaves step 0, loses its soil
// or depth, or is removed. A right row the engineer typed into is the
// engineer's own, and the mirror never changes it; a mirror typed into
// becomes one. Only complete layers are taken over (a row still being typed
// is none).
//
// A left row and its mirror carry the same number above 0 in their RowData,
// which goes wherever the rows go (RowTyped: a left row typed into that has
// no mirror yet; the engineer's own rows on the right). The links live as
// long as the form: a data set opened again has no mirrors, and its right
// rows are the engineer's, as they were saved.
void mdiEINGABE::mirrorLayersOfStepZero()
{
    if (method() != 2)
        return;
    GridWidget* left = msgFLX[3];
    GridWidget* right = msgFLX[4];
    // Rows come and go on the right side only while the engineer is not at
    // it: no row moves under the pointer or under an open edit there.
    const bool rightAtWork = m_rowsHeld.test(4) || editorOpen(4);
    auto isLayer = [&](int32_t j) {
        return left->Enabled() && left->TextMatrix(j, 0) == QLatin1String("0") && numeric(left->TextMatrix(j, 2))
               && numeric(left->TextMatrix(j, 3));
    };
    auto follow = [&](int32_t r, int32_t j) {
        right->setTextMatrix(r, 0, QStringLiteral("0"));
        right->setTextMatrix(r, 2, left->TextMatrix(j, 2));
        right->setTextMatrix(r, 3, left->TextMatrix(j, 3));
        right->setRowForeColor(r, syscolour::GrayText);
    };

    for (int32_t r = lastRow(right); right->Enabled() && r >= right->FixedRows(); --r) {
        const int32_t link = right->RowData(r);
        if (link <= 0)
            continue;
        const int32_t j = rowLinked(left, link);
        if (j >= 0 && isLayer(j))
            follow(r, j);
        else if (!rightAtWork)
            removeRow(4, r);
    }
    // A left layer whose mirror the engineer removed or typed over gets no
    // new one while it stays a layer of step 0; after it has left step 0 it
    // is taken over again when it comes back.
    for (int32_t j = left->FixedRows(); left->Enabled() && j <= lastRow(left); ++j) {
        const int32_t link = left->RowData(j);
        if (link > 0 && !isLayer(j) && rowLinked(right, link) < 0)
            left->setRowData(j, RowTyped);
    }

    if (rightAtWork || ownGroundOfStepZeroOnTheRight())
        return;
    for (int32_t j = left->FixedRows(); left->Enabled() && j <= lastRow(left); ++j) {
        if (left->RowData(j) != RowTyped || !isLayer(j))
            continue;
        const int32_t link = m_nextLayerLink++;
        left->setRowData(j, link);
        const int32_t r = placeMirror(j);
        right->setRowData(r, link);
        follow(r, j);
    }
}

bool mdiEINGABE::ownGroundOfStepZeroOnTheRight() const
{
    const GridWidget* right = msgFLX[4];
    if (!right->Enabled())
        return false;
    const QList<bool> stepZero = rowsOfStepZero(right);
    for (int32_t r = right->FixedRows(); r <= lastRow(right); ++r) {
        if (right->RowData(r) == RowTyped && stepZero[r - right->FixedRows()]
            && (!right->TextMatrix(r, 2).trimmed().isEmpty() || !right->TextMatrix(r, 3).trimmed().isEmpty()))
            return true;
    }
    return false;
}

// The right row that takes over left row j: after the mirror of the layer
// above it, or else before the mirror of the layer below it, so that both
// sides keep their layers in one order; the first mirror goes into the row
// beside its left row when that is still free (a row nobody typed into, of
// step 0), else after the right side's rows of step 0. A free row there is
// taken, else a new row is put in.
int32_t mdiEINGABE::placeMirror(int32_t j)
{
    GridWidget* left = msgFLX[3];
    GridWidget* right = msgFLX[4];
    if (!right->Enabled()) {
        // An empty table opens: its blank row becomes its first row.
        right->setBackColor(syscolour::WindowBackground);
        right->setEnabled(true);
        return right->FixedRows();
    }
    int32_t at = -1;
    for (int32_t i = j - 1; at < 0 && i >= left->FixedRows(); --i) {
        if (left->RowData(i) > 0) {
            const int32_t r = rowLinked(right, left->RowData(i));
            if (r >= 0)
                at = r + 1;
        }
    }
    for (int32_t i = j + 1; at < 0 && i <= lastRow(left); ++i) {
        if (left->RowData(i) > 0)
            at = rowLinked(right, left->RowData(i));
    }
    const int32_t first = right->FixedRows();
    const QList<bool> stepZero = rowsOfStepZero(right);
    auto isFree = [&](int32_t r) {
        return r <= lastRow(right) && right->RowData(r) == 0 && stepZero[r - first];
    };
    if (at < 0) {
        if (isFree(j))
            return j;
        at = first;
        for (int32_t r = first; r <= lastRow(right); ++r) {
            if (stepZero[r - first])
                at = r + 1;
        }
    }
    if (isFree(at))
        return at;
    const int32_t current = right->Row();
    const int col = right->Col();
    right->AddItem(QString(), at);
    // The current cell stays on the row it was on.
    if (current >= at) {
        right->setRow(current + 1);
        right->setCol(col);
    }
    return at;
}

// Removes row r of grid i as "Zeile entfernen" does (the last row leaves an
// empty table); the current cell stays on the row it was on.
void mdiEINGABE::removeRow(int i, int32_t r)
{
    GridWidget* g = msgFLX[i];
    const int32_t current = g->Row();
    const int col = g->Col();
    g->setRow(r);
    FLX(i).ZEILEENTFERNEN();
    if (!g->Enabled())
        return;
    g->setRow(std::min(current > r ? current - 1 : current, lastRow(g)));
    g->setCol(col);
}

void mdiEINGABE::normaliseLayers()
{
    StepRunner run = normaliseRunner();
    if (!run.step([&] { mirrorLayersOfStepZero(); }))
        return;
    for (int i : {3, 4}) {
        if (!run.step([&] {
                GridWidget* g = msgFLX[i];
                const int32_t first = g->FixedRows();
                if (openTable(g) && !numeric(g->TextMatrix(first, 3)) && numeric(txtZW->text()))
                    g->setTextMatrix(first, 3, singleText(vb::toSingle(vb::parseNumber(txtZW->text()))));
            }))
            return;
        if (!run.step([&] { ZEITSCHRITTNUMMERIEREN(static_cast<int16_t>(i), true); }))
            return;
        if (!run.step([&] { FLX(i).AKTUALISIEREN(); }))
            return;
    }
}

void mdiEINGABE::normaliseSupports()
{
    StepRunner run = normaliseRunner();
    int i = 5;
    if (!run.step([&] {
            if (method() != 0)
                return;
            i = 8;
            if (msgFLX[8]->Rows() >= 3 && optSTPA[1]->isChecked()) {
                msgBox(QStringLiteral("Anpassung der Streifenteilung an die Verteilung nicht möglich!"), vb::OKOnly,
                       program::title());
                optSTPA[0]->setChecked(true);  // its handling runs now, nested
            }
        }))
        return;
    if (!run.step([&] {
            GridWidget* g = msgFLX[i];
            if (!openTable(g))
                return;
            const QString zero = localNumber("0.00");
            // A row's time step as the numbering below gives it: an empty
            // one continues the step above, the first row's is 0. So a new
            // row of step 0 is "nur K" at once, wherever "Zeile einfügen" put
            // it, and a new row of a later step waits for its kind.
            QString step;
            for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                if (i == 5) {
                    const QString typed = g->TextMatrix(j, 0);
                    step = numeric(typed) ? typed : j == g->FixedRows() ? QStringLiteral("0") : step;
                    if (step == QLatin1String("0"))
                        g->setTextMatrix(j, 4, QStringLiteral("nur K"));
                    for (int c : {5, 6, 7, 8}) {
                        if (!numeric(g->TextMatrix(j, c)))
                            g->setTextMatrix(j, c, zero);
                    }
                } else if (!numeric(g->TextMatrix(j, 3)) || g->Rows() == 2) {
                    // A single support is the fixed point of the wall: it
                    // does not move.
                    g->setTextMatrix(j, 3, zero);
                }
            }
        }))
        return;
    if (!run.step([&] { ZEITSCHRITTNUMMERIEREN(static_cast<int16_t>(i), true); }))
        return;
    run.step([&] { FLX(i).AKTUALISIEREN(); });
}

void mdiEINGABE::normaliseWater()
{
    StepRunner run = normaliseRunner();
    auto footLevel = [&](QString& out) {
        if (!numeric(txtZW->text()) || !numeric(txtL->text()))
            return false;
        const float z = vb::toSingle(vb::parseNumber(txtZW->text()));
        const float l = vb::toSingle(vb::parseNumber(txtL->text()));
        out = singleText(z + l);
        return true;
    };
    if (!run.step([&] {
            switch (method()) {
            case 0:
                for (int i : {6, 7}) {
                    GridWidget* g = msgFLX[i];
                    if (!openTable(g))
                        continue;
                    const int32_t first = g->FixedRows();
                    QString foot;
                    if (!numeric(g->TextMatrix(first, 2)) && footLevel(foot))
                        g->setTextMatrix(first, 2, foot);
                    // The water level is where the water pressure starts.
                    g->setTextMatrix(first, 3, localNumber("0.00"));
                }
                break;
            case 1: {
                QString foot;
                if (!numeric(txtWSPL->text()) && footLevel(foot))
                    txtWSPL->setText(foot);
                if (!numeric(txtWSPR->text()))
                    txtWSPR->setText(txtWSPL->text());
                break;
            }
            case 2: mirrorLayersOfStepZero(); break;
            default: break;
            }
        }))
        return;
    for (int i : {6, 7}) {
        if (!run.step([&] { ZEITSCHRITTNUMMERIEREN(static_cast<int16_t>(i), true); }))
            return;
        if (!run.step([&] { FLX(i).AKTUALISIEREN(); }))
            return;
    }
}

void mdiEINGABE::normaliseSettings()
{
    StepRunner run = normaliseRunner();
    run.steps({
        [&] {
            if (!numeric(txtEPS->text()))
                txtEPS->setText(singleText(0.01f));
        },
        [&] {
            if (!numeric(txtNMAX->text()))
                txtNMAX->setText(QStringLiteral("10"));
        },
    });
}

void mdiEINGABE::normaliseSurcharges()
{
    StepRunner run = normaliseRunner();
    for (int i : {9, 10}) {
        if (!run.step([&] { ZEITSCHRITTNUMMERIEREN(static_cast<int16_t>(i), false); }))
            return;
        if (!run.step([&] {
                GridWidget* g = msgFLX[i];
                if (!openTable(g))
                    return;
                for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                    if (!numeric(g->TextMatrix(j, 1)))
                        g->setTextMatrix(j, 1, QStringLiteral("0"));
                }
            }))
            return;
        if (!run.step([&] { FLX(i).AKTUALISIEREN(); }))
            return;
    }
}

void mdiEINGABE::normaliseEndLoads()
{
    StepRunner run = normaliseRunner();
    run.steps({
        [&] {
            GridWidget* g = msgFLX[11];
            if (!openTable(g))
                return;
            for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                for (int c = 1; c < g->Cols(); ++c) {
                    if (!numeric(g->TextMatrix(j, c)))
                        g->setTextMatrix(j, c, QStringLiteral("0"));
                }
            }
        },
        [&] { ZEITSCHRITTNUMMERIEREN(11, false); },
        [&] { FLX(11).AKTUALISIEREN(); },
    });
}

// ---- method-dependent tabs -------------------------------------------------------

// The general tab: the method list, the tabs and controls the method has,
// and the boxes of the sectioning.
void mdiEINGABE::formatGeneralTab(StepRunner& run, int m)
{
    if (!run.step([&] { cboBVERF->setEnabled(BONEUDATENSATZ || m_methodToChoose); }))
        return;
    if (m >= 0 && m <= 2) {
        // Tabs 1, 2, 4, 5, 6, 7, 9 by method; 0, 3 and 8 always.
        const bool fixity = chkKA->isChecked();
        const bool available[3][7] = {
            {false, true, true, true, false, fixity, true},
            {true, false, false, false, true, false, false},
            {true, false, true, true, false, true, true},
        };
        const int tabs[7] = {1, 2, 4, 5, 6, 7, 9};
        const bool oneSupport = msgFLX[8]->Rows() == 2;
        if (!run.steps({
                [&] {
                    // Only the tab is unavailable: the controls on it
                    // keep their own state, since a disabled grid would
                    // stand for an empty table and be saved as none.
                    for (int k = 0; k < 7; ++k)
                        SSTab->tabBar()->setTabEnabled(tabs[k], available[m][k]);
                },
                [&] { fraKA->setVisible(m == 0); },
                [&] {
                    if (m == 0)
                        setBoxEnabled(txtKA, fixity);
                },
                [&] {
                    lblL->setText(m == 0 && fixity ? QStringLiteral("1. Annahme der Wandlänge [m]")
                                                   : QStringLiteral("Wandlänge [m]"));
                },
                [&] {
                    // Derived from the grids in method 2, fixed by the
                    // fixity switch in method 0: grey but enabled.
                    txtITV->setEnabled(true);
                    QPalette pal = txtITV->palette();
                    pal.setColor(QPalette::Base, GridWidget::colour(m == 1 ? syscolour::WindowBackground
                                                                           : syscolour::ButtonFace));
                    txtITV->setPalette(pal);
                },
                [&] { fraREITER0[2]->setVisible(m == 2); },
                [&] { fraREITER0[3]->setVisible(m == 1); },
                [&] {
                    // Strips adapted to the pressures need a wall with at
                    // most one support.
                    const bool adapt = m == 0 && oneSupport;
                    optSTPA[1]->setEnabled(adapt);
                    for (QLabel* l : lblDEZMAX)
                        l->setEnabled(adapt);
                },
                [&] {
                    if (m != 0)
                        setBoxEnabled(txtDEZMAX, false);
                },
            }))
            return;
    }
    run.step([&] {
        if (optSTPA[0]->isChecked()) {
            setBoxEnabled(txtIT, true);
            setBoxEnabled(txtDEZMAX, false);
        } else if (optSTPA[1]->isChecked()) {
            setBoxEnabled(txtIT, false);
            setBoxEnabled(txtDEZMAX, true);
        }
    });
}

void mdiEINGABE::REITERFORMATIEREN(int16_t REITER)
{
    StepRunner run(QStringLiteral("Formatieren"));
    const int m = method();
    switch (REITER) {
    case 0: formatGeneralTab(run, m); break;
    case 4:
        run.steps({
            [&] { fraREITER5[1]->move(fraREITER5[1]->x(), fraREITER5[0]->y()); },
            [&] {
                if (m == 0) {
                    fraREITER5[0]->show();
                    fraREITER5[1]->hide();
                } else if (m == 2) {
                    fraREITER5[0]->hide();
                    fraREITER5[1]->show();
                }
            },
        });
        break;
    case 7:
        run.step([&] {
            if (m == 0)
                lblEPS->setText(QStringLiteral("Iterationsgenauigkeit [m] für die Wandlänge"));
            else if (m == 2)
                lblEPS->setText(relativeToleranceCaption());
        });
        break;
    default: break;
    }
}

// ---- handlers of the method, fixity, section option and tabs --------------------

void mdiEINGABE::cboBVERF_Click()
{
    REITERAKTUALISIEREN(0);
    REITERFORMATIEREN(0);
}

void mdiEINGABE::chkKA_Click()
{
    if (method() != 0)
        return;
    if (chkKA->isChecked()) {
        if (!numeric(txtKA->text()))
            txtKA->setText(QStringLiteral("1"));
    } else {
        txtKA->setText(QString());
    }
    REITERFORMATIEREN(0);
}

void mdiEINGABE::optSTPA_Click()
{
    const auto tab = static_cast<int16_t>(SSTab->currentIndex());
    REITERAKTUALISIEREN(tab);
    REITERFORMATIEREN(tab);
}

void mdiEINGABE::SSTab_Click()
{
    const auto tab = static_cast<int16_t>(SSTab->currentIndex());
    // A grid on a tab the engineer left behind is no longer typed into,
    // wherever the focus went; one behind the tab that shows a refused value
    // still is.
    for (int i = 0; i < GridCount; ++i) {
        if (!m_showingRefused && m_rowsHeld.test(i) && tabOf(i) != tab) {
            m_rowsHeld.reset(i);
            releaseRows(i);
        }
    }
    REITERAKTUALISIEREN(tab);
    REITERFORMATIEREN(tab);
}
