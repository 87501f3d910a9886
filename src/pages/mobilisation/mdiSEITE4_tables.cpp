// Figures 43 and 46: the deviations left at the end of every step's
// equilibrium iteration (A11) and the limit states of the shown steps of the
// shown section (A9_1).

#include "mdiSEITE4.h"

#include "FigureScrollBar.h"
#include "StepRunner.h"
#include "clsDATEN.h"
#include "clsTABELLE.h"

namespace {

// Packs the given doubles into a table list as Variants, in the order given; the layout calls
// below use it for their per-column and per-gap settings.
clsTABELLE::List numbers(std::initializer_list<double> values)
{
    clsTABELLE::List out;
    for (double v : values)
        out << Variant(v);
    return out;
}

// The two header rows of a table, column by column.
clsTABELLE::Cells header(const QList<std::pair<const char*, const char*>>& columns)
{
    // Cells are indexed (column, row): each pair gives a column, its first text in header row 0
    // and its second in row 1, so five pairs make cells (0..4, 0..1).
    clsTABELLE::Cells cells(0, int(columns.size()) - 1, 0, 1);
    for (int i = 0; i < columns.size(); ++i) {
        cells(i, 0) = Variant(QString::fromUtf8(columns[i].first));
        cells(i, 1) = Variant(QString::fromUtf8(columns[i].second));
    }
    return cells;
}

}  // namespace

// Figure 43. If the table cannot be created, nothing further is done; otherwise it lays out the
// table, builds the body, then writes the header as block 0 and the body as block 1.
void mdiSEITE4::deviationTable(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(43));
    clsTABELLE* tab = nullptr;
    if (!run.step([&] {
            tab = &newTable(m_tabelle[43], 43, OBJ, XDL, YDO);
        })
        || !tab)
        return;

    // The step number, then the relative and the absolute deviation, first on the active side and
    // then on the passive side.
    clsTABELLE::Cells head = header({{"Z.sch.", "Nr."},
                                     {"rel. Abw.", "{g,1}DE{t,1}a [1]"},
                                     {"abs. Abw.", "{g,1}DE{t,1}a [kN/m]"},
                                     {"rel. Abw.", "{g,1}DE{t,1}p [1]"},
                                     {"abs. Abw.", "{g,1}DE{t,1}p [kN/m]"}});
    clsTABELLE::Cells body;
    run.steps({
        [&] { tab->EYBALKEN(vscBILD(43)); },
        [&] {
            tab->ERL(4);
            tab->ERO(8);
            tab->ELSB(numbers({10, 16.25, 16.25, 16.25, 16.25}));
            tab->ELGIT(numbers({2, 1, 2, 1}));
            tab->ELGITLEER(numbers({0, 0, 0, 0}));
            tab->ERZ(1.5f);
            tab->EZA(1);
            tab->ELFORMAT({QStringLiteral("#0"), QStringLiteral("##0.0000"), QStringLiteral("####0.00"),
                           QStringLiteral("##0.0000"), QStringLiteral("####0.00")});
            tab->ELA(numbers({1, 3, 3, 3, 3}));
            tab->EZH(3.6f);
            tab->ERU(3);
        },
        // One row per step from 1 on; step 0 has no iteration. A missing
        // row or value leaves its cells empty.
        [&] {
            // Without later steps the body is never sized, since a row bound of m_IZ - 1 would
            // fall below 0; the last step then skips it.
            if (m_IZ <= 0)
                return;
            // Row s - 1 holds step s; with m_IZ = 3, rows 0, 1 and 2 hold steps 1, 2 and 3.
            body.redim(0, 4, 0, m_IZ - 1);
            const char* columns[] = {"RAAE", "AAAE", "RAPE", "AAPE"};
            for (int16_t s = 1; s <= m_IZ; ++s) {
                body(0, s - 1) = Variant(s);
                for (int c = 0; c < 4; ++c) {
                    Variant v;
                    // Column c of the A11 row goes to table column c + 1, after the step number,
                    // in the header's order. A read that fails leaves v a default Variant.
                    table("A11").DTVV(QString::fromLatin1(columns[c]), v, QStringLiteral("I0"), s);
                    body(c + 1, s - 1) = v;
                }
            }
        },
        [&] { tab->SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 8, true, false, false, 0); },
        [&] { tab->TITEL(Variant(QStringLiteral("Abweichungen"))); },
        [&] { tab->LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { tab->SCHRIFTEINSTELLUNGEN(); },
        [&] { tab->TABELLE(head, 0); },
        // Without time steps after step 0 the table is its header.
        [&] {
            if (m_IZ > 0)
                tab->TABELLE(body, 1);
        },
    });
}

// Figure 46. Unlike figure 43, every layout step must succeed before any row is read, and the body
// is sized before the loop below fills it.
void mdiSEITE4::limitStateTable(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(46));
    clsTABELLE* tab = nullptr;
    if (!run.step([&] {
            tab = &newTable(m_tabelle[46], 46, OBJ, XDL, YDO);
        })
        || !tab)
        return;

    // Step number and side, then nine value columns in the same order as the A9_1 columns read
    // below.
    clsTABELLE::Cells head = header({{"Z.sch.", "Nr."},
                                     {"l./r.", "Seite"},
                                     {"E{t,1}o", "[kN/m]"},
                                     {"u{t,3}f,a", "[mm]"},
                                     {"E{t,1}a", "[kN/m]"},
                                     {"u{t,3}f,p", "[mm]"},
                                     {"E{t,1}p", "[kN/m]"},
                                     {"u{h,1}R", "[mm]"},
                                     {"{g,1}DE{h,1}R", "[kN/m]"},
                                     {"u{h,1}M", "[mm]"},
                                     {"{g,1}DE{h,1}M", "[kN/m]"}});
    clsTABELLE::Cells body;
    // Shared by all nine value columns; the side column is text and gets no format.
    const QString number = QStringLiteral("#0.00");
    if (!run.steps({
            [&] { tab->EYBALKEN(vscBILD(46)); },
            [&] {
                tab->ERL(4);
                tab->ERO(8);
                tab->ELSB(numbers({9, 7, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5}));
                tab->ELGIT(numbers({2, 2, 2, 1, 2, 1, 2, 1, 2, 1}));
                tab->ELGITLEER(numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
                tab->ERZ(1.5f);
                tab->EZA(0.8f);
                tab->ELFORMAT({QStringLiteral("#0"), QString(), number, number, number, number, number, number,
                               number, number, number});
                tab->ELA(numbers({1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
                tab->EZH(3.6f);
                tab->ERU(3);
            },
            [&] { tab->SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 8, true, false, false, 0); },
            [&] { tab->TITEL(Variant(QStringLiteral("Grenzzustände"))); },
            [&] { tab->LINIENEINSTELLUNGEN(0, 0, 0); },
            [&] { tab->SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 7, false, false, false, 0); },
            [&] { body.redim(0, 10, 0, 2 * (m_IZ + 1) - 1); },
        }))
        return;

    // Two rows per step, left before right, filled from the top with the
    // shown steps; the others stay empty. A step whose mark cannot be read
    // is not listed, a value that cannot be read leaves its cell empty.
    const char* columns[] = {"E0", "UAF", "EAF", "UPF", "EPF", "UR", "PER", "UM", "PEM"};
    // These keys are built once and reused for each read in the loop.
    const QString kK = QStringLiteral("K"), kI1 = QStringLiteral("I1"), kI0 = QStringLiteral("I0");
    // Next free row. It advances only for listed entries, so unlisted steps leave no gaps, and the
    // empty rows gather at the end.
    int r = 0;
    // Starts at step 0, unlike figure 43. With m_IZ = 2 the body has rows 0 to 5, two per step.
    for (int16_t s = 0; s <= m_IZ; ++s) {
        for (int16_t K = 1; K <= 2; ++K) {
            bool shown = false;
            if (!run.step([&] {
                    bool mark = false;
                    // An entry is listed only when the read succeeds and the mark is true.
                    shown = table("A9_1").DTVB(QStringLiteral("BOAKT"), mark, kK, K, kI1, m_AKTIT, kI0, s) && mark;
                }))
                return;
            // Also skips an entry when row r lies outside the body's rows.
            if (!shown || !body.contains(0, r))
                continue;
            body(0, r) = Variant(s);
            body(1, r) = Variant(K == 1 ? QStringLiteral("l") : QStringLiteral("r"));
            for (int c = 0; c < 9; ++c) {
                Variant v;
                if (!run.step([&] {
                        table("A9_1").DTVV(QString::fromLatin1(columns[c]), v, kK, K, kI1, m_AKTIT, kI0, s);
                    }))
                    return;
                // Value columns start at 2, after the step number and the side.
                body(c + 2, r) = v;
            }
            ++r;
        }
    }
    // Header as block 0, body as block 1; the outcome of the steps is not checked.
    run.steps({
        [&] { tab->TABELLE(head, 0); },
        [&] { tab->TABELLE(body, 1); },
    });
}
