// The column models of the twelve grids: one row per column with its
// captions (in the text mark-up), width in millimetres, type, display format,
// alignment, bounds, tooltip and list items. Headers and tooltips are German
// in both languages.

#include "mdiEINGABE.h"

#include "CaptionStrip.h"
#include "GridWidget.h"
#include "clsDATEN.h"
#include "clsFLX.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }

// Time steps are 16-bit numbers counted from 0; a step outside that range is
// used by no step of the calculation, and a larger one cannot be stored.
constexpr int LastTimeStep = 32767;

// Types and alignments.
constexpr int Number = clsFLX::TypeNumber;
constexpr int Index1 = clsFLX::TypeIndex1;
constexpr int Index2 = clsFLX::TypeIndex2;
constexpr int List = clsFLX::TypeList;
constexpr int Centre = 1;
constexpr int Right = 2;

// A bound of a column. `none` leaves its element empty, which counts as 0:
// a column gets a range test only where its minimum lies below its maximum.
struct Bound {
    constexpr Bound() = default;
    constexpr Bound(int v) : set(true), value(v) {}
    LooseValue element() const { return set ? i16(value) : LooseValue(); }
    bool set = false;
    int value = 0;
};
constexpr Bound none;

// One column of a grid, as it reads across the header: the two caption
// lines, the width in millimetres (12.5 for the narrow key columns, 15 for
// the others), type, display format, alignment, bounds, tooltip and the
// items of a list column.
struct Column {
    const char* caption;
    const char* unit;
    double widthMm;
    int type;
    const char* format;
    int align;
    Bound minimum;
    Bound maximum;
    const char* tooltip;
    QStringList items{};
};

// The columns of each grid, one row each: caption, unit line, width, type,
// format, alignment, minimum, maximum, tooltip (and list items). The right
// side of a pair has the columns of the left side; only bounds differ.

// Grid 0, soil parameters (E5); the exponents of the mobilisation law (11
// to 14) have no bounds.
std::vector<Column> soilColumns()
{
    return {
        {"lfd.", "Nr.", 12.5, Index1, "#0", Centre, 0, 10, "Bodennummer"},
        {"{g,1}g{t,1}o", "[kN/m³]", 15, Number, "#0.00", Right, 0, 30, "Wichte oberhalb des GW-Spiegels"},
        {"{g,1}g{t,1}u", "[kN/m³]", 15, Number, "#0.00", Right, 0, 50, "Wichte unterhalb des GW-Spiegels"},
        {"c", "[kN/m²]", 15, Number, "#0.00", Right, 0, 50, "Kohäsion"},
        {"{g,1}f", "[°]", 15, Number, "#0.00", Right, 0, 50, "Reibungswinkel"},
        {"K{t,1}a{gt,1}g", "[-]", 15, Number, "#0.000", Right, -30, 30, "Erdruckbeiwert aktiver Erddruck"},
        {"K{t,2}av", "[-]", 15, Number, "#0.000", Right, -30, 30, "Erdruckbeiwert aktiver Erddruck"},
        {"K{t,2}ac", "[-]", 15, Number, "#0.000", Right, -30, 30, "Erdruckbeiwert aktiver Erddruck"},
        {"K{t,1}p{gt,1}g", "[-]", 15, Number, "#0.000", Right, -30, 30, "Erdruckbeiwert passiver Erddruck"},
        {"K{t,2}pv", "[-]", 15, Number, "#0.000", Right, -30, 30, "Erdruckbeiwert passiver Erddruck"},
        {"K{t,2}pc", "[-]", 15, Number, "#0.000", Right, -30, 30, "Erdruckbeiwert passiver Erddruck"},
        {"b{t,1}a", "[-]", 15, Number, "#0.00", Right, none, none,
         "Exponent für die Mobilisierungsfunktion aktiver Erddruck"},
        {"c{t,1}a", "[-]", 15, Number, "#0.00", Right, none, none,
         "Exponent für die Mobilisierungsfunktion aktiver Erddruck"},
        {"b{t,1}p", "[-]", 15, Number, "#0.00", Right, none, none,
         "Exponent für die Mobilisierungsfunktion passiver  Erddruck"},
        {"c{t,1}p", "[-]", 15, Number, "#0.00", Right, none, none,
         "Exponent für die Mobilisierungsfunktion passiver Erddruck"},
        {"u'{t,1}a", "[-]", 15, Number, "#0.0000", Right, 0, 1000, "bezogene Grenzverschiebung aktiver Erddruck"},
        {"u'{t,1}p", "[-]", 15, Number, "#0.0000", Right, 0, 1000, "bezogene Grenzverschiebung passiver Erddruck"},
    };
}

// Grids 1 and 2, earth pressure of the left side (E6, K = 1): e_h at most
// 0; of the right side (K = 2): e_h at least 0.
std::vector<Column> earthPressureColumns(bool left)
{
    return {
        {"Lfd.", "Nr.", 12.5, Index1, "#0", Centre, 0, none, "Lfd. Nr. der Schichte"},
        {"o/u", "[-]", 12.5, Index2, "#0", Centre, 0, 1,
         "0: knapp oberhalb der Tiefe ZE; 1: knapp unterhalb der Tiefe ZE [m]"},
        {"Tiefe z", "[m]", 15, Number, "#0.00", Right, 0, 30, "z-Koordinate"},
        {"e{t,1}v", "[kN/m²]", 15, Number, "#0.00", Right, -10000, 10000,
         "vertikaler Erddruck i. Eigengewicht und Gleichlast"},
        {"e{t,1}h", "[kN/m²]", 15, Number, "#0.00", Right, left ? -10000 : 0, left ? 0 : 10000,
         "horizontaler Erddruck i. Eigengewicht und Gleichlast"},
    };
}

// Grids 3 and 4, soil layers of the left and the right side (E4).
std::vector<Column> layerColumns()
{
    return {
        {"Z.sch.", "Nr.", 12.5, Number, "#0", Centre, 0, LastTimeStep, "Nummer des Zeitschrittes"},
        {"Lfd.", "Nr.", 12.5, Number, "#0", Centre, 0, none, "Schichtnummer"},
        {"Boden", "Nr.", 15, Number, "#0", Centre, 0, none, "Bodennummer"},
        {"Tiefe z", "[m]", 15, Number, "#0.00", Right, 0, 30, "Z-Koordinate"},
    };
}

// Grid 5, supports of the displacement-dependent method (E3).
std::vector<Column> stepSupportColumns()
{
    return {
        {"Z.sch.", "Nr.", 12.5, Number, "#0", Centre, 0, LastTimeStep, "Nummer des Zeitschrittes"},
        {"Lfd.", "Nr.", 15, Number, "#0", Centre, none, none, "Laufende Nummer"},
        {"St.", "Nr.", 15, Number, "#0", Centre, none, none, "Stützen Nummer"},
        {"z", "[m]", 15, Number, "#0.00", Right, none, none, "z-Koordinate"},
        {"u/P/K", "", 15, List, "", Centre, none, none, "Verschiebung/Last/Steifigkeit",
         {"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"}},
        {"u", "[m]", 15, Number, "#0.0000", Right, none, none, "vorgegebene Verschiebung"},
        {"P", "[kN/m]", 15, Number, "#0.0", Right, none, none, "vorgegebene Last"},
        {"K{t,4}u(+)", "[kN/m²]", 15, Number, "#0.0", Right, -10000, 0,
         "Stabsteifigkeit für Verschiebungen nach links"},
        {"K{t,4}u(-)", "[kN/m²]", 15, Number, "#0.0", Right, -10000, 0,
         "Stabsteifigkeit für Verschiebungen nach rechts"},
    };
}

// Grid 8, supports of the given-loads and given-displacements methods (E3);
// no maximum: no bound test at all.
std::vector<Column> supportColumns()
{
    return {
        {"Z.sch.", "Nr.", 12.5, Number, "#0", Centre, 0, none, "Nummer des Zeitschrittes"},
        {"Lfd.", "Nr.", 15, Number, "#0", Centre, 0, none, "Laufende Nummer"},
        {"z", "[m]", 15, Number, "#0.00", Right, 0, none, "z-Koordinate"},
        {"u", "[m]", 15, Number, "#0.0000", Right, 0, none, "Vorgegebene Verschiebung"},
    };
}

// Grids 6 and 7, water pressure of the left side (E7, K = 1): w at most 0;
// of the right side: w at least 0.
std::vector<Column> waterPressureColumns(bool left)
{
    return {
        {"Z.sch.", "Nr.", 12.5, Number, "#0", Centre, 0, LastTimeStep, "Nummer des Zeitschrittes"},
        {"Lfd.", "Nr.", 15, Number, "#0", Centre, 0, left ? none : Bound(0), "Lfd. Nr. der Schichte"},
        {"Tiefe z", "[m]", 15, Number, "#0.00", Right, 0, 100, "z-Koordinate der Wasserspiegellage"},
        {"w", "[kN/m²]", 15, Number, "#0.00", Right, left ? -10000 : 0, left ? 0 : 10000, "Wasserdruck"},
    };
}

// Grids 9 and 10, surcharges of the left and the right side (E9); no
// bounds but the time step's.
std::vector<Column> surchargeColumns()
{
    return {
        {"Z.sch.", "Nr.", 12.5, Number, "#0", Centre, 0, LastTimeStep, "Nummer des Zeitschrittes"},
        {"p", "[kN/m²]", 15, Number, "#0.00", Right, none, none, "Lotrechte Gleichlast"},
    };
}

// Grid 11, loads at the wall ends (E11); no bounds but the time step's, the
// units as tooltips.
std::vector<Column> endLoadColumns()
{
    return {
        {"Z.sch.", "Nr.", 12.5, Number, "#0", Centre, 0, LastTimeStep, "Nr."},
        {"Q{t,1}o", "[kN/m]", 15, Number, "#0.00", Right, none, none, "[kN/m]"},
        {"M{t,1}o", "[kNm/m]", 15, Number, "#0.00", Right, none, none, "[kNm/m]"},
        {"Q{t,1}n", "[kN/m]", 15, Number, "#0.00", Right, none, none, "[kN/m]"},
        {"M{t,1}n", "[kNm/m]", 15, Number, "#0.00", Right, none, none, "[kNm/m]"},
    };
}

// The columns of grid i.
std::vector<Column> columnsOf(int i)
{
    switch (i) {
    case 0: return soilColumns();
    case 1:
    case 2: return earthPressureColumns(i == 1);
    case 3:
    case 4: return layerColumns();
    case 5: return stepSupportColumns();
    case 8: return supportColumns();
    case 6:
    case 7: return waterPressureColumns(i == 6);
    case 9:
    case 10: return surchargeColumns();
    case 11: return endLoadColumns();
    default: return {};
    }
}

// Hands the columns to the grid object as its per-column lists. The widths
// set the number of columns and reset the other lists, so they go first.
void defineColumns(clsFLX& flx, const std::vector<Column>& columns)
{
    QList<LooseValue> widths, captions, units, tooltips, types, formats, aligns, minima, maxima;
    for (const Column& c : columns) {
        const bool whole = c.widthMm == static_cast<int>(c.widthMm);
        widths << (whole ? i16(static_cast<int>(c.widthMm)) : LooseValue(c.widthMm));
        captions << LooseValue(QString::fromUtf8(c.caption));
        units << LooseValue(QString::fromUtf8(c.unit));
        tooltips << LooseValue(QString::fromUtf8(c.tooltip));
        types << i16(c.type);
        formats << LooseValue(QString::fromUtf8(c.format));
        aligns << i16(c.align);
        minima << c.minimum.element();
        maxima << c.maximum.element();
    }
    flx.ELSB(LooseValue::list(widths));
    flx.ELST1(LooseValue::list(captions));
    flx.ELST2(LooseValue::list(units));
    flx.ELSTTT(LooseValue::list(tooltips));
    flx.ELSTYP(LooseValue::list(types));
    flx.ELFORMAT(LooseValue::list(formats));
    flx.ELA(LooseValue::list(aligns));
    flx.ELMIN(LooseValue::list(minima));
    flx.ELMAX(LooseValue::list(maxima));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        if (!columns[c].items.isEmpty())
            flx.ELCBO(static_cast<int16_t>(c), LooseValue::texts(columns[c].items));
    }
}

}  // namespace

void mdiEINGABE::defineGrids()
{
    for (int i : {0, 1, 2, 3, 4, 5, 8, 6, 7, 9, 10, 11})
        defineGrid(i);
}

void mdiEINGABE::defineGrid(int i)
{
    clsFLX& flx = FLX(i);
    flx.EFLX(msgFLX[i]);
    flx.ETXT(txtFLX[i]);
    flx.EPIC(picFLX[i]);
    flx.ECBO(cboFLX[i]);

    const std::vector<Column> columns = columnsOf(i);
    defineColumns(flx, columns);
    // Each depth of the earth-pressure grids is entered twice, just above (0)
    // and just below (1) it.
    if (i == 1 || i == 2) {
        flx.ELINDEXMIN(LooseValue::list({i16(0), i16(0)}));
        flx.ELINDEXMAX(i16(1));
    }

    flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
    // A list column shows each of its items whole in the grid's font: the
    // support kind "nicht vorh." needs a little more than its 15 mm.
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        for (const QString& item : columns[c].items)
            msgFLX[i]->setColWidth(c, std::max(msgFLX[i]->ColWidth(c), msgFLX[i]->ColWidthToShow(item)));
    }
    flx.BESCHRIFTEN();
    // Every grid starts as an empty table; the earth-pressure grids have two
    // starting rows (one depth, above and below).
    flx.ZEILEENTFERNEN();
    if (i == 1 || i == 2)
        flx.ZEILEENTFERNEN();

    // A committed value (Enter, a click) normalises the tab in front.
    flx.connectEvents([this] { REITERAKTUALISIEREN(static_cast<int16_t>(SSTab->currentIndex())); });
    // What the engineer types into the layer grids decides which layers of
    // step 0 the right side takes over from the left.
    if (i == 3 || i == 4)
        flx.whenRowsEdited([this, i](int32_t first, int32_t last) { markTyped(i, first, last); });
}

// ---- the tables behind the grids ---------------------------------------------

QList<mdiEINGABE::GridTable> mdiEINGABE::gridTables(int table) const { return gridTables(table, method()); }

QList<mdiEINGABE::GridTable> mdiEINGABE::gridTables(int table, int chosen) const
{
    const QString I0 = QStringLiteral("I0");
    const QString I1 = QStringLiteral("I1");
    const QString K = QStringLiteral("K");
    const Variant none;
    const Variant left(int16_t(1));
    const Variant right(int16_t(2));
    switch (table) {
    case 3:
        if (chosen <= 1)
            return {{8, 3, {"I0", "I1", "Z", "U"}, I0, none, I1}};
        return {{5, 3, {"I0", "I1", "K", "Z"}, I0, none, I1},
                {5, 3, {"", "", "", "", "", "U", "P", "KK", "KKZ"}, I0, none, I1}};
    case 4:
        return {{3, 4, {"I0", "I1", "BNR", "Z"}, I0, none, K, left, I1},
                {4, 4, {"I0", "I1", "BNR", "Z"}, I0, none, K, right, I1}};
    case 5:
        return {{0, 5,
                 {"BNR", "GAO", "GAU", "C", "PH", "KAGA", "KAV", "KAC", "KPGA", "KPV", "KPC", "BA", "CA", "BP", "CP",
                  "USAF", "USPF"},
                 QStringLiteral("BNR")}};
    case 6:
        return {{1, 6, {"I1", "OUEG", "Z", "EEGV", "EEGH"}, K, left, I1, none, QStringLiteral("OUEG")},
                {2, 6, {"I1", "OUEG", "Z", "EEGV", "EEGH"}, K, right, I1, none, QStringLiteral("OUEG")}};
    case 7:
        return {{6, 7, {"I0", "I1", "Z", "W"}, I0, none, K, left, I1}, {7, 7, {"I0", "I1", "Z", "W"}, I0, none, K, right, I1}};
    case 9: return {{9, 9, {"I0", "P"}, I0, none, K, left}, {10, 9, {"I0", "P"}, I0, none, K, right}};
    case 11: return {{11, 11, {"I0", "Q0", "M0", "QN", "MN"}, I0}};
    default: return {};
    }
}

bool mdiEINGABE::transferColumns(const GridTable& g, bool toTable,
                                 const std::function<bool(const std::function<bool()>&)>& step)
{
    clsDATEN& e = DATENE(g.table);
    GridWidget& grid = *msgFLX[g.grid];
    for (int c = 0; c < g.names.size(); ++c) {
        if (g.names[c].isEmpty())
            continue;
        const QString column = QString::number(c);
        const bool ok = step([&] {
            return toTable ? e.DFTF(g.names[c], grid, column, g.key1, g.value1, g.key2, g.value2, g.key3, g.value3)
                           : e.DTFF(g.names[c], grid, column, g.key1, g.value1, g.key2, g.value2, g.key3, g.value3);
        });
        if (!ok)
            return false;
    }
    return true;
}
