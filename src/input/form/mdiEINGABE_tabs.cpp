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
    // to another row's keys.
    const int32_t n = last - first + 1;
    QList<int16_t> steps;
    steps.reserve(n);
    for (int32_t j = first; j <= last; ++j)
        steps << integerValue(g->TextMatrix(j, 0));
    if (!std::is_sorted(steps.begin(), steps.end())) {
        QList<int32_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return steps[a] < steps[b]; });
        QList<QStringList> rows;
        rows.reserve(n);
        for (int32_t j = first; j <= last; ++j) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c)
                cells << g->TextMatrix(j, c);
            rows << cells;
        }
        const int32_t current = g->Row() - first;
        for (int32_t k = 0; k < n; ++k) {
            const QStringList& cells = rows[order[k]];
            for (int c = 0; c < g->Cols(); ++c)
                g->setTextMatrix(first + k, c, cells[c]);
            // The current cell goes with its row, so that what is typed
            // next lands in the row it was meant for.
            if (order[k] == current && g->Row() != first + k) {
                const int col = g->Col();
                g->setRow(first + k);
                g->setCol(col);
            }
        }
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

// Method 2: the soil layers of time step 0 are the same on both sides at the
// start; the left side's layers of step 0 are copied into the right side.
// Only layers with a soil and a depth are copied (a row still being typed is
// none), the k-th of them into the right side's k-th row of step 0, so that
// a right-side row of a later step is never overwritten; a right side with
// fewer rows of step 0 gets a new row after its last one.
void mdiEINGABE::mirrorLayersOfStepZero()
{
    if (method() != 2)
        return;
    GridWidget* left = msgFLX[3];
    GridWidget* right = msgFLX[4];
    // An empty table has no layers, whatever its blank row holds.
    if (!left->Enabled())
        return;
    QList<int32_t> layers;
    for (int32_t j = left->FixedRows(); j <= lastRow(left); ++j) {
        if (left->TextMatrix(j, 0) == QLatin1String("0") && numeric(left->TextMatrix(j, 2))
            && numeric(left->TextMatrix(j, 3)))
            layers << j;
    }
    if (layers.isEmpty())
        return;

    // The right side's rows of step 0: an empty time step continues the one
    // above, as the numbering reads it. An empty table's blank row is its
    // first row once it opens.
    QList<int32_t> targets;
    if (!right->Enabled()) {
        right->setBackColor(syscolour::WindowBackground);
        right->setEnabled(true);
        targets << right->FixedRows();
    } else {
        bool stepZero = true;
        for (int32_t j = right->FixedRows(); j <= lastRow(right); ++j) {
            const QString t = right->TextMatrix(j, 0);
            if (numeric(t))
                stepZero = vb::parseNumber(t) == 0;
            if (stepZero)
                targets << j;
        }
    }
    for (qsizetype k = 0; k < layers.size(); ++k) {
        if (k >= targets.size()) {
            const int32_t at = targets.isEmpty() ? right->FixedRows() : targets.last() + 1;
            const int32_t current = right->Row();
            const int col = right->Col();
            right->AddItem(QString(), at);
            // The current cell stays on the row it was on.
            if (current >= at) {
                right->setRow(current + 1);
                right->setCol(col);
            }
            targets << at;
        }
        const int32_t j = targets[k];
        right->setTextMatrix(j, 0, QStringLiteral("0"));
        right->setTextMatrix(j, 2, left->TextMatrix(layers[k], 2));
        right->setTextMatrix(j, 3, left->TextMatrix(layers[k], 3));
    }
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
            for (int32_t j = g->FixedRows(); j <= lastRow(g); ++j) {
                if (i == 5) {
                    if (g->TextMatrix(j, 0) == QLatin1String("0"))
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

void mdiEINGABE::REITERFORMATIEREN(int16_t REITER)
{
    StepRunner run(QStringLiteral("Formatieren"));
    const int m = method();
    switch (REITER) {
    case 0: {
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
        break;
    }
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
    REITERAKTUALISIEREN(tab);
    REITERFORMATIEREN(tab);
}
