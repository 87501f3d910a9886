// The tables of the input graphics page: the general data (112), the layer
// course (113) and the soil parameters (115).

#include "mdiESEITE1.h"

#include "NumberFormat.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "clsDATEN.h"
#include "clsTABELLE.h"

namespace {

const QString I0 = QStringLiteral("I0");
const QString I1 = QStringLiteral("I1");
const QString K = QStringLiteral("K");

Variant side(int k) { return Variant(int16_t(k)); }

// Wraps each number in a Variant, in the order given, to build the per-column setting lists of the
// tables; for example {42, 15, 13} becomes three width entries.
clsTABELLE::List numbers(std::initializer_list<double> values)
{
    clsTABELLE::List list;
    for (double v : values)
        list << Variant(v);
    return list;
}

// Header lines of one column, or a body of rows of cells.
clsTABELLE::Cells column(const QStringList& lines)
{
    // Column 0, one row per line: two header lines fill cells (0,0) and (0,1).
    clsTABELLE::Cells c(0, 0, 0, int(lines.size()) - 1);
    for (int j = 0; j < lines.size(); ++j)
        c(0, j) = Variant(lines[j]);
    return c;
}

// The column count is taken from the first row, so the body must not be empty and no row may be
// shorter than the first. Cell (i, j) is column i of row j: three rows of four cells give columns
// 0..3 and rows 0..2.
clsTABELLE::Cells rows(const QList<QList<Variant>>& body)
{
    const int n = int(body.first().size());
    clsTABELLE::Cells c(0, n - 1, 0, int(body.size()) - 1);
    for (int j = 0; j < body.size(); ++j)
        for (int i = 0; i < n; ++i)
            c(i, j) = body[j][i];
    return c;
}

// A value of the general data, as its cell shows it: two decimals, as
// stored; Empty (not given) as an empty cell.
Variant twoDecimals(const Variant& v)
{
    // For example a stored 1.5 shows as "1.50".
    return Variant(numfmt::format(v, QStringLiteral("0.00")));
}

// The iteration accuracy with the digits it was given: a limit of 0.0001
// must not read 0.00. At least two decimals, as the other values.
Variant accuracy(const Variant& v) { return Variant(numfmt::asEntered(v)); }

}  // namespace

// Works out where figure n goes, then makes a new table object only when OBJ is 0 or 1; for any
// other OBJ the object of the earlier drawing stays in use. False when either step breaks off, and
// the caller then draws nothing more.
bool mdiESEITE1::tableFigure(StepRunner& run, std::unique_ptr<clsTABELLE>& object, int n, int OBJ, float XDL,
                             float YDO)
{
    Target t;
    return run.steps({
        [&] { t = figureTarget(n, OBJ, XDL, YDO); },
        [&] {
            if (OBJ == 0 || OBJ == 1)
                object = tableOnTarget(t);
        },
    });
}

// ---------------------------------------------------------------------------
// Figure 112: "Allgemeine Daten".

namespace {

const QString Metres = QStringLiteral("[m]"), NoUnit = QStringLiteral("[-]");
const QString KNm2 = QStringLiteral("[kN/m{h,1}2]"), MNm2 = QStringLiteral("[MNm{h,1}2]");
const QString HeadCaption = QStringLiteral("Kote Wandkopf");
const QString StripCaption = QStringLiteral("Streifenteilung mit {g,1}Dz{t,3}max ");
const QString EICaption = QStringLiteral("Biegesteifigkeit EI");

// Plain float values get the same two-decimal cell, so a wall head at 12 shows "12.00".
Variant valueCell(float v) { return twoDecimals(Variant(v)); }

}  // namespace

// What figure 112 shows: the values of E2 it reads, its header lines and its
// rows of caption, value and unit.
struct mdiESEITE1::GeneralData {
    // EI is read as a float and 0 means not listed (BILD112 adds its row only when it is
    // non-zero). KA, EPS, DEZMAX and NMAX stay Variants so that a value not given can be told
    // apart from a given 0.
    float EI = 0;
    Variant KA, EPS, DEZMAX, NMAX;
    QStringList header;
    QList<QList<Variant>> body;

    void row(const QString& caption, const Variant& value, const QString& unit)
    {
        body << QList<Variant>{Variant(caption), value, Variant(unit)};
    }
};

// Chooses the header and rows by the number of supports, the third value that E3's Index returns.
// True when BILD112 may still append the EI row, false when the rows already end with it. For
// example, one support with KA given gives two header lines and five rows: head, first length, κ,
// accuracy and strip height.
bool mdiESEITE1::givenLoadsRows(GeneralData& g)
{
    // A KA that is Empty or Null means the wall length is given instead of the degree of fixity.
    const bool kaGiven = !g.KA.isEmpty() && !g.KA.isNull();
    int16_t mini = 0, maxi = 0, supports = 0;
    table("E3").Index(mini, maxi, supports, I1);
    if (supports == 0) {
        g.header << QStringLiteral("Freistehende Wand");
        g.row(HeadCaption, valueCell(m_Z), Metres);
        g.row(QStringLiteral("1. Annahme für die Wandlänge L"), valueCell(m_L), Metres);
        g.row(QStringLiteral("Iterationsgenauigkeit {g,1}e für L"), accuracy(g.EPS), Metres);
        // The largest number of iterations as entered: the page shows the
        // input, not a result.
        g.row(QStringLiteral("max. Anzahl der Iterationen für L"), twoDecimals(g.NMAX), NoUnit);
        // With a strip count (m_STPA not 0) the row shows the number of strips; with m_STPA 0 it
        // shows the largest strip height DEZMAX.
        if (m_STPA != 0)
            g.row(QStringLiteral("Anzahl der Streifenunterteilungen"), valueCell(m_IT), NoUnit);
        else
            g.row(StripCaption, twoDecimals(g.DEZMAX), Metres);
    } else if (supports == 1) {
        g.header << QStringLiteral("Einfach gestützte Wand");
        if (!kaGiven) {
            g.header << QStringLiteral("Vorgegeben: Wandlänge L");
            g.row(HeadCaption, valueCell(m_Z), Metres);
            g.row(QStringLiteral("Wandlänge L"), valueCell(m_L), Metres);
        } else {
            g.header << QStringLiteral("Vorgegeben: Einspannungsgrad {g,1}k");
            g.row(HeadCaption, valueCell(m_Z), Metres);
            g.row(QStringLiteral("1. Annahme für die Wandlänge L"), valueCell(m_L), Metres);
            g.row(QStringLiteral("Einspannungsgrad {g,1}k"), twoDecimals(g.KA), NoUnit);
            g.row(QStringLiteral("Iterationsgenauigkeit {g,1}e für L"), accuracy(g.EPS), Metres);
        }
        g.row(StripCaption, twoDecimals(g.DEZMAX), Metres);
    } else {
        g.header << QStringLiteral("Zwei- oder mehrfach gestützte Wand")
                 << QStringLiteral("Vorgegeben: Wandlänge L");
        g.row(HeadCaption, valueCell(m_Z), Metres);
        g.row(QStringLiteral("Wandlänge L"), valueCell(m_L), Metres);
        g.row(QStringLiteral("Anzahl der Wandabschnitte"), valueCell(m_IT), NoUnit);
        g.row(EICaption, valueCell(g.EI), MNm2);
        // Returning false keeps BILD112 from appending the EI row a second time.
        return false;
    }
    return true;
}

// Reads the four displacement values of E8 without keys. Returns nothing, so BILD112 appends the
// EI row after these when EI is non-zero.
void mdiESEITE1::givenDisplacementsRows(GeneralData& g)
{
    clsDATEN& E8 = table("E8");
    float U = 0, Z = 0, DEAL = 0, PAU = 0;
    E8.DTVS(QStringLiteral("U"), U);
    E8.DTVS(QStringLiteral("Z"), Z);
    E8.DTVS(QStringLiteral("DEAL"), DEAL);
    E8.DTVS(QStringLiteral("PAU"), PAU);
    g.header << QStringLiteral("Vorgegebene Verschiebungen");
    g.row(HeadCaption, valueCell(m_Z), Metres);
    g.row(QStringLiteral("Wandlänge L"), valueCell(m_L), Metres);
    g.row(QStringLiteral("Anzahl der Wandabschnitte"), valueCell(m_IT), NoUnit);
    g.row(QStringLiteral("Anzahl der Zeitschritte"), valueCell(m_IZ), NoUnit);
    // The given displacements with the digits they were given with: a
    // shift of 6 mm is 0.006 m, not 0.01.
    auto given = [](float v) { return Variant(numfmt::asEntered(Variant(v))); };
    g.row(QStringLiteral("Parallelverschiebung u"), given(U), Metres);
    g.row(QStringLiteral("Drehpunkt z"), given(Z), Metres);
    g.row(QStringLiteral("Drehwinkel"), given(DEAL), QStringLiteral("[°]"));
    g.row(QStringLiteral("Durchbiegung f"), given(PAU), Metres);
}

// Index 0 of SP is unused, so SP[k] belongs to side k. Each side's surcharge comes from its latest
// time step up to m_AKTIZ, the same value that figure 111 reads. EI is listed here among the rows,
// and BILD112 leaves the step right after this call.
void mdiESEITE1::displacementDependentRows(GeneralData& g)
{
    clsDATEN& E9 = table("E9");
    float SP[3] = {0, 0, 0};
    for (int k = 1; k <= 2; ++k)
        E9.DTVS(QStringLiteral("SP"), SP[k], I0, Variant(LETZTERZEITSCHRITT(m_AKTIZ, E9, side(k))), K, side(k));
    g.header << QStringLiteral("Verschiebungsabhängige Belastungen");
    g.row(HeadCaption, valueCell(m_Z), Metres);
    g.row(QStringLiteral("Wandlänge L"), valueCell(m_L), Metres);
    g.row(QStringLiteral("Anzahl der Wandabschnitte"), valueCell(m_IT), NoUnit);
    g.row(QStringLiteral("Anzahl der Zeitschritte"), valueCell(m_IZ), NoUnit);
    // The equilibrium iteration's accuracy is relative.
    g.row(QStringLiteral("Iterationsgenauigkeit {g,1}e"), accuracy(g.EPS), NoUnit);
    g.row(QStringLiteral("max. Anzahl der Iterationen"), twoDecimals(g.NMAX), NoUnit);
    g.row(EICaption, valueCell(g.EI), MNm2);
    g.row(QStringLiteral("Auflast p auf linker Seite"), valueCell(SP[1]), KNm2);
    g.row(QStringLiteral("Auflast p auf rechter Seite"), valueCell(SP[2]), KNm2);
}

void mdiESEITE1::BILD112(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(112));
    auto T = [this]() -> clsTABELLE& { return made(m_TABELLE112); };
    clsDATEN& E2 = table("E2");
    GeneralData g;

    // The table object has to exist before any step below uses T().
    if (!tableFigure(run, m_TABELLE112, 112, OBJ, XDL, YDO))
        return;
    // The cells and the title are drawn only when all three setup steps went through and a header
    // was built.
    run.steps({
        [&] {
            clsTABELLE& tab = T();
            tab.ERO(16);
            tab.ERL(3);
            tab.ERZ(1.5f);
            tab.EZH(3.4f);
            tab.EZA(1.2f);
            tab.ELA(numbers({0, 2, 0}));
            // The values come formatted: two decimals, the iteration
            // accuracy with its own digits.
            tab.ELFORMAT({QString(), QString(), QString()});
            tab.LINIENEINSTELLUNGEN(0, 0, 0);
            tab.SCHRIFTEINSTELLUNGEN();
        },
        [&] {
            E2.DTVS(QStringLiteral("E"), g.EI);
            E2.DTVV(QStringLiteral("KA"), g.KA);
            E2.DTVV(QStringLiteral("EPS"), g.EPS);
            E2.DTVV(QStringLiteral("DEZMAX"), g.DEZMAX);
            E2.DTVV(QStringLiteral("NMAX"), g.NMAX);
        },
        [&] {
            // The rows by method and number of supports; the bending
            // stiffness last where it is given and not yet listed.
            if (m_BVERF == 0) {
                // This return ends only this step. The header is already filled, so the table is
                // still drawn, just without the trailing EI row.
                if (!givenLoadsRows(g))
                    return;
            } else if (m_BVERF == 1) {
                givenDisplacementsRows(g);
            } else if (m_BVERF == 2) {
                displacementDependentRows(g);
                return;
            } else {
                // For an unknown method the header stays empty, so neither cells nor title are
                // drawn.
                return;
            }
            // Reached for given loads with fewer than two supports and for given displacements.
            if (g.EI != 0)
                g.row(EICaption, valueCell(g.EI), MNm2);
        },
    }) && !g.header.isEmpty()
        && run.steps({
            [&] {
                // The header is one column 70 wide, as wide as the three body columns together (42
                // + 15 + 13).
                T().ELSB(numbers({70}));
                drawCells(T(), 112, 0, column(g.header));
            },
            [&] {
                T().ELSB(numbers({42, 15, 13}));
                drawCells(T(), 112, 1, rows(g.body));
            },
            [&] {
                T().SCHRIFTEINSTELLUNGEN(QString(), 8, true);
                T().TITEL(Variant(QStringLiteral("Allgemeine Daten")));
            },
        });
}

// ---------------------------------------------------------------------------
// Figure 113: "Schichtenverlauf".

// Figure 113's rows: the layer boundaries of both sides, by time step where
// the method has steps (each side at its latest step up to the one shown).
void mdiESEITE1::readLayerRows(clsDATEN& E4, bool steps, QList<QList<Variant>>& body)
{
    // Cells as stored; a Null cell stays empty.
    auto cell = [&](const QString& column, auto... keys) {
        // A Variant that is read as Null becomes an empty Variant, so its cell stays blank.
        Variant v;
        E4.DTVV(column, v, keys...);
        return v.isNull() ? Variant() : v;
    };
    // mini and maxi are scratch values for Index. n and step hold one entry per side, and index 0
    // is unused.
    int16_t mini = 0, maxi = 0;
    std::array<int16_t, 3> n{}, step{};
    for (int k = 1; k <= 2; ++k) {
        if (!steps) {
            E4.Index(mini, maxi, n[size_t(k)], K, side(k), I1);
        } else {
            // Each side at its own latest time step up to the one
            // shown; the two sides may come from different steps.
            step[size_t(k)] = LETZTERZEITSCHRITT(m_AKTIZ, E4, side(k));
            E4.Index(mini, maxi, n[size_t(k)], I0, Variant(step[size_t(k)]), K, side(k), I0);
        }
    }
    // A side of the given-loads method with one row holds the ground
    // surface alone; the table lists the layers once either side has
    // more than that.
    const bool listed = steps ? n[1] + n[2] >= 1 : (n[1] > 1 || n[2] > 1);
    if (!listed) {
        // The placeholder row has one "-" per column: four with time steps, three without.
        body << QList<Variant>(steps ? 4 : 3, Variant(QStringLiteral("-")));
        return;
    }
    // Left side first, then right, each in stored row order. With time steps every row is read at
    // its own side's step.
    for (int k = 1; k <= 2; ++k) {
        for (int16_t i = 0; i < n[size_t(k)]; ++i) {
            if (!steps) {
                body << QList<Variant>{cell(K, K, side(k), I1, Variant(i)),
                                       cell(I1, K, side(k), I1, Variant(i)),
                                       cell(QStringLiteral("Z"), K, side(k), I1, Variant(i))};
            } else {
                const Variant s(step[size_t(k)]);
                body << QList<Variant>{cell(I0, I0, s, K, side(k), I1, Variant(i)),
                                       cell(K, I0, s, K, side(k), I1, Variant(i)),
                                       cell(I1, I0, s, K, side(k), I1, Variant(i)),
                                       cell(QStringLiteral("Z"), I0, s, K, side(k), I1, Variant(i))};
            }
        }
    }
}

void mdiESEITE1::BILD113(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(113));
    auto T = [this]() -> clsTABELLE& { return made(m_TABELLE113); };
    clsDATEN& E4 = table("E4");
    // Only the given-loads method (0) lists layers without a time-step column.
    const bool steps = m_BVERF != 0;
    QList<QList<Variant>> body;

    if (!tableFigure(run, m_TABELLE113, 113, OBJ, XDL, YDO))
        return;
    run.steps({
        [&] {
            clsTABELLE& tab = T();
            tab.EYBALKEN(vscBILD(113));
            tab.ERL(3);
            tab.ERO(16);
            tab.ERU(3);
            tab.ERZ(1.5f);
            tab.EZA(1.2f);
            tab.EZH(3.4f);
            tab.LINIENEINSTELLUNGEN(0, 0, 0);
            tab.SCHRIFTEINSTELLUNGEN();
        },
        [&] {
            clsTABELLE& tab = T();
            clsTABELLE::Cells h;
            // ELSB, ELGITLEER, ELFORMAT and ELA take one entry per column and ELGIT one fewer, so
            // the two layouts differ by one entry in each list.
            if (!steps) {
                tab.ELSB(numbers({10, 12, 14}));
                tab.ELGIT(numbers({1, 1}));
                tab.ELGITLEER(numbers({0, 0, 0}));
                tab.ELFORMAT({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00")});
                tab.ELA(numbers({1, 1, 2}));
                h = rows({{Variant("Seite"), Variant("Schicht"), Variant("Kote")},
                          {Variant("Nr."), Variant("Nr."), Variant("[m]")}});
            } else {
                tab.ELSB(numbers({10, 10, 11, 14}));
                tab.ELGIT(numbers({1, 1, 1}));
                tab.ELGITLEER(numbers({0, 0, 0, 0}));
                tab.ELFORMAT({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00")});
                tab.ELA(numbers({1, 1, 1, 2}));
                h = rows({{Variant("Z.sch."), Variant("Seite"), Variant("Schicht"), Variant("Kote")},
                          {Variant("Nr."), Variant("Nr."), Variant("Nr."), Variant("[m]")}});
            }
            // The two header rows are drawn as part 0 of figure 113 and the body rows as part 1.
            drawCells(tab, 113, 0, h);
        },
        [&] { readLayerRows(E4, steps, body); },
        [&] { drawCells(T(), 113, 1, rows(body)); },
        [&] {
            T().SCHRIFTEINSTELLUNGEN(QString(), 8, true);
            T().TITEL(Variant(QStringLiteral("Schichtenverlauf")));
        },
    });
}

// ---------------------------------------------------------------------------
// Figure 115: "Bodenkennwerte".

void mdiESEITE1::BILD115(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(115));
    auto T = [this]() -> clsTABELLE& { return made(m_TABELLE115); };
    // Soil number, unit weights, c and φ, active and passive coefficients,
    // active and passive exponents, limit displacements; a double rule
    // between the groups.
    static const char* const columns[] = {"GAO", "GAU", "C",  "PH", "KAGA", "KAV", "KAC",  "KPGA",
                                          "KPV", "KPC", "BA", "CA", "BP",   "CP",  "USAF", "USPF"};
    // Seventeen header texts: the soil number, then one for each of the sixteen stored columns in
    // the order of columns.
    const QStringList line1 = {QStringLiteral("Boden"),         QStringLiteral("{g,1}g{t,1}o"),
                               QStringLiteral("{g,1}g{t,1}u"),  QStringLiteral("c"),
                               QStringLiteral("{g,1}f"),        QStringLiteral("K{t,1}a{gt,1}g"),
                               QStringLiteral("K{t,2}av"),      QStringLiteral("K{t,2}ac"),
                               QStringLiteral("K{t,1}p{gt,1}g"), QStringLiteral("K{t,2}pv"),
                               QStringLiteral("K{t,2}pc"),      QStringLiteral("b{t,1}a"),
                               QStringLiteral("c{t,1}a"),       QStringLiteral("b{t,1}p"),
                               QStringLiteral("c{t,1}p"),       QStringLiteral("u'{t,1}a"),
                               QStringLiteral("u'{t,1}p")};
    // Unit weights in kN/m³, as the calculation takes them.
    const QString kN3 = QStringLiteral("[kN/m³]"), kN = QStringLiteral("[kN/m²]"), deg = QStringLiteral("[°]"),
                  one = QStringLiteral("[-]");
    // The units line matches line1 entry for entry: the number, then three values in kN, one in
    // degrees and twelve without a unit.
    const QStringList line2 = {QStringLiteral("Nr."), kN3, kN3, kN, deg, one, one, one, one, one, one, one, one, one, one,
                               one, one};
    // One format per column, again seventeen. The first column shows the soil number without
    // decimals.
    const QStringList formats = {QStringLiteral("0"),      QStringLiteral("0.00"),   QStringLiteral("0.00"),
                                 QStringLiteral("0.00"),   QStringLiteral("0.00"),   QStringLiteral("0.000"),
                                 QStringLiteral("0.000"),  QStringLiteral("0.000"),  QStringLiteral("#0.000"),
                                 QStringLiteral("#0.000"), QStringLiteral("#0.000"), QStringLiteral("0.00"),
                                 QStringLiteral("0.00"),   QStringLiteral("0.00"),   QStringLiteral("0.00"),
                                 QStringLiteral("0.0000"), QStringLiteral("0.0000")};

    if (!tableFigure(run, m_TABELLE115, 115, OBJ, XDL, YDO))
        return;
    run.steps({
        [&] {
            clsTABELLE& tab = T();
            tab.ERL(3);
            tab.ERO(11);
            // Seventeen columns 12 wide. The sixteen ELGIT entries mark the gaps between them,
            // with a 2 where one group meets the next.
            tab.ELSB(clsTABELLE::List(17, Variant(12.0)));
            tab.ELGIT(numbers({2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1}));
            tab.ELGITLEER(clsTABELLE::List(16, Variant(0.0)));
            tab.ERZ(1.5f);
            tab.EZA(1.2f);
            tab.EZH(3.4f);
            tab.ELFORMAT(formats);
            tab.ELA(clsTABELLE::List(17, Variant(1.0)));
            tab.LINIENEINSTELLUNGEN(0, 0, 0);
            tab.SCHRIFTEINSTELLUNGEN();
        },
        [&] {
            // The two header rows are filled column by column, taking entry i from line1 and line2
            // for each of the seventeen columns.
            QList<QList<Variant>> h(2);
            for (int i = 0; i < 17; ++i) {
                h[0] << Variant(line1[i]);
                h[1] << Variant(line2[i]);
            }
            drawCells(T(), 115, 0, rows(h));
        },
        [&] {
            clsDATEN& E5 = table("E5");
            int16_t mini = 0, N = 0, an = 0;
            // The second Index value serves as the last soil number and is included: N = 3 gives
            // four rows, 0 to 3.
            E5.Index(mini, N, an, QStringLiteral("BNR"));
            QList<QList<Variant>> body;
            for (int16_t i = 0; i <= N; ++i) {
                // Each row starts with the soil number itself, followed by the sixteen stored
                // values. A Null value becomes an empty cell, as in figure 113.
                QList<Variant> line{Variant(i)};
                for (const char* c : columns) {
                    Variant v;
                    E5.DTVV(QString::fromLatin1(c), v, QStringLiteral("BNR"), Variant(i));
                    line << (v.isNull() ? Variant() : v);
                }
                body << line;
            }
            drawCells(T(), 115, 1, rows(body));
        },
        [&] {
            // As in the other tables, the title is set after the cells, with its own font
            // settings.
            T().SCHRIFTEINSTELLUNGEN(QString(), 8, true);
            T().TITEL(Variant(QStringLiteral("Bodenkennwerte")));
        },
    });
}
