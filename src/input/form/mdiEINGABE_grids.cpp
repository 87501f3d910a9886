// The column models of the twelve grids: captions (in the text mark-up),
// widths in millimetres, types, display formats, alignments, bounds, tooltips
// and list items. Headers and tooltips are German in both languages.

#include "mdiEINGABE.h"

#include "CaptionStrip.h"
#include "GridWidget.h"
#include "clsDATEN.h"
#include "clsFLX.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }
const LooseValue none;  // an element left empty: no bound

// Time steps are 16-bit numbers counted from 0; a step outside that range is
// used by no step of the calculation, and a larger one cannot be stored.
constexpr int LastTimeStep = 32767;

// Widths: 12.5 mm for the narrow key columns, 15 mm for the others.
LooseValue widths(std::initializer_list<double> mm)
{
    QList<LooseValue> out;
    for (double w : mm) {
        if (w == static_cast<int>(w))
            out << i16(static_cast<int>(w));
        else
            out << LooseValue(w);
    }
    return LooseValue::list(out);
}

LooseValue codes(std::initializer_list<int> values)
{
    QList<LooseValue> out;
    for (int v : values)
        out << i16(v);
    return LooseValue::list(out);
}

// Types and alignments.
constexpr int Number = clsFLX::TypeNumber;
constexpr int Index1 = clsFLX::TypeIndex1;
constexpr int Index2 = clsFLX::TypeIndex2;
constexpr int List = clsFLX::TypeList;
constexpr int Centre = 1;
constexpr int Right = 2;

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

    // The right side of a pair takes the lists of the left side.
    auto mirror = [&](int model) {
        const clsFLX& m = FLX(model);
        flx.ELSB(m.ELSB());
        flx.ELST1(m.ELST1());
        flx.ELST2(m.ELST2());
        flx.ELSTTT(m.ELSTTT());
        flx.ELSTYP(m.ELSTYP());
        flx.ELFORMAT(m.ELFORMAT());
        flx.ELA(m.ELA());
    };

    switch (i) {
    case 0:  // soil parameters (E5)
        flx.ELSB(widths({12.5, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}));
        flx.ELST1(LooseValue::texts({"lfd.", "{g,1}g{t,1}o", "{g,1}g{t,1}u", "c", "{g,1}f", "K{t,1}a{gt,1}g",
                                     "K{t,2}av", "K{t,2}ac", "K{t,1}p{gt,1}g", "K{t,2}pv", "K{t,2}pc", "b{t,1}a",
                                     "c{t,1}a", "b{t,1}p", "c{t,1}p", "u'{t,1}a", "u'{t,1}p"}));
        flx.ELST2(LooseValue::texts({"Nr.", "[g/cm³]", "[g/cm³]", "[kN/m²]", "[°]", "[-]", "[-]", "[-]", "[-]",
                                     "[-]", "[-]", "[-]", "[-]", "[-]", "[-]", "[-]", "[-]"}));
        flx.ELSTTT(LooseValue::texts(
            {"Bodennummer", "Wichte oberhalb des GW-Spiegels", "Wichte unterhalb des GW-Spiegels", "Kohäsion",
             "Reibungswinkel", "Erdruckbeiwert aktiver Erddruck", "Erdruckbeiwert aktiver Erddruck",
             "Erdruckbeiwert aktiver Erddruck", "Erdruckbeiwert passiver Erddruck", "Erdruckbeiwert passiver Erddruck",
             "Erdruckbeiwert passiver Erddruck", "Exponent für die Mobilisierungsfunktion aktiver Erddruck",
             "Exponent für die Mobilisierungsfunktion aktiver Erddruck",
             "Exponent für die Mobilisierungsfunktion passiver  Erddruck",
             "Exponent für die Mobilisierungsfunktion passiver Erddruck", "bezogene Grenzverschiebung aktiver Erddruck",
             "bezogene Grenzverschiebung passiver Erddruck"}));
        flx.ELSTYP(codes({Index1, Number, Number, Number, Number, Number, Number, Number, Number, Number, Number,
                          Number, Number, Number, Number, Number, Number}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0.00", "#0.00", "#0.00", "#0.00", "#0.000", "#0.000", "#0.000",
                                        "#0.000", "#0.000", "#0.000", "#0.00", "#0.00", "#0.00", "#0.00", "#0.0000",
                                        "#0.0000"}));
        flx.ELA(codes({Centre, Right, Right, Right, Right, Right, Right, Right, Right, Right, Right, Right, Right,
                       Right, Right, Right, Right}));
        // The exponents of the mobilisation law (11 to 14) have no bounds.
        flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(0), i16(0), i16(-30), i16(-30), i16(-30), i16(-30),
                                    i16(-30), i16(-30), none, none, none, none, i16(0), i16(0)}));
        flx.ELMAX(LooseValue::list({i16(10), i16(30), i16(50), i16(50), i16(50), i16(30), i16(30), i16(30), i16(30),
                                    i16(30), i16(30), none, none, none, none, i16(1000), i16(1000)}));
        break;
    case 1:  // earth pressure, left side (E6, K = 1): e_h at most 0
    case 2:  // right side (K = 2): e_h at least 0
        if (i == 1) {
            flx.ELSB(widths({12.5, 12.5, 15, 15, 15}));
            flx.ELST1(LooseValue::texts({"Lfd.", "o/u", "Tiefe z", "e{t,1}v", "e{t,1}h"}));
            flx.ELST2(LooseValue::texts({"Nr.", "[-]", "[m]", "[kN/m²]", "[kN/m²]"}));
            flx.ELSTTT(LooseValue::texts({"Lfd. Nr. der Schichte",
                                          "0: knapp oberhalb der Tiefe ZE; 1: knapp unterhalb der Tiefe ZE [m]",
                                          "z-Koordinate", "vertikaler Erddruck i. Eigengewicht und Gleichlast",
                                          "horizontaler Erddruck i. Eigengewicht und Gleichlast"}));
            flx.ELSTYP(codes({Index1, Index2, Number, Number, Number}));
            flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0.00", "#0.00", "#0.00"}));
            flx.ELA(codes({Centre, Centre, Right, Right, Right}));
        } else {
            mirror(1);
        }
        flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(-10000), i16(i == 1 ? -10000 : 0)}));
        flx.ELMAX(LooseValue::list({none, i16(1), i16(30), i16(10000), i16(i == 1 ? 0 : 10000)}));
        // Each depth is entered twice, just above (0) and just below (1) it.
        if (i == 1) {
            flx.ELINDEXMIN(LooseValue::list({i16(0), i16(0)}));
            flx.ELINDEXMAX(i16(1));
        } else {
            flx.ELINDEXMIN(FLX(1).ELINDEXMIN());
            flx.ELINDEXMAX(FLX(1).ELINDEXMAX());
        }
        break;
    case 3:  // soil layers, left side (E4, K = 1)
        flx.ELSB(widths({12.5, 12.5, 15, 15}));
        flx.ELST1(LooseValue::texts({"Z.sch.", "Lfd.", "Boden", "Tiefe z"}));
        flx.ELST2(LooseValue::texts({"Nr.", "Nr.", "Nr.", "[m]"}));
        flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "Schichtnummer", "Bodennummer", "Z-Koordinate"}));
        flx.ELSTYP(codes({Number, Number, Number, Number}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0", "#0.00"}));
        flx.ELA(codes({Centre, Centre, Centre, Right}));
        flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(0)}));
        flx.ELMAX(LooseValue::list({i16(LastTimeStep), none, none, i16(30)}));
        break;
    case 4:  // soil layers, right side: every list of the left side
        mirror(3);
        flx.ELMIN(FLX(3).ELMIN());
        flx.ELMAX(FLX(3).ELMAX());
        break;
    case 5:  // supports of the displacement-dependent method (E3)
        flx.ELSB(widths({12.5, 15, 15, 15, 15, 15, 15, 15, 15}));
        flx.ELST1(LooseValue::texts({"Z.sch.", "Lfd.", "St.", "z", "u/P/K", "u", "P", "K{t,4}u(+)", "K{t,4}u(-)"}));
        flx.ELST2(LooseValue::texts({"Nr.", "Nr.", "Nr.", "[m]", "", "[m]", "[kN/m]", "[kN/m²]", "[kN/m²]"}));
        flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "Laufende Nummer", "Stützen Nummer", "z-Koordinate",
                                      "Verschiebung/Last/Steifigkeit", "vorgegebene Verschiebung", "vorgegebene Last",
                                      "Stabsteifigkeit für Verschiebungen nach links",
                                      "Stabsteifigkeit für Verschiebungen nach rechts"}));
        flx.ELSTYP(codes({Number, Number, Number, Number, List, Number, Number, Number, Number}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0", "#0.00", "", "#0.0000", "#0.0", "#0.0", "#0.0"}));
        flx.ELA(codes({Centre, Centre, Centre, Right, Centre, Right, Right, Right, Right}));
        flx.ELMIN(LooseValue::list({i16(0), none, none, none, none, none, none, i16(-10000), i16(-10000)}));
        flx.ELMAX(LooseValue::list({i16(LastTimeStep), none, none, none, none, none, none, i16(0), i16(0)}));
        flx.ELCBO(4, LooseValue::texts({"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"}));
        break;
    case 8:  // supports of the given-loads and given-displacements methods (E3)
        flx.ELSB(widths({12.5, 15, 15, 15}));
        flx.ELST1(LooseValue::texts({"Z.sch.", "Lfd.", "z", "u"}));
        flx.ELST2(LooseValue::texts({"Nr.", "Nr.", "[m]", "[m]"}));
        flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "Laufende Nummer", "z-Koordinate",
                                      "Vorgegebene Verschiebung"}));
        flx.ELSTYP(codes({Number, Number, Number, Number}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0.00", "#0.0000"}));
        flx.ELA(codes({Centre, Centre, Right, Right}));
        // A minimum list without a maximum list: no bound test at all.
        flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(0)}));
        break;
    case 6:  // water pressure, left side (E7, K = 1): w at most 0
    case 7:  // right side: w at least 0
        if (i == 6) {
            flx.ELSB(widths({12.5, 15, 15, 15}));
            flx.ELST1(LooseValue::texts({"Z.sch.", "Lfd.", "Tiefe z", "w"}));
            flx.ELST2(LooseValue::texts({"Nr.", "Nr.", "[m]", "[kN/m²]"}));
            flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "Lfd. Nr. der Schichte",
                                          "z-Koordinate der Wasserspiegellage", "Wasserdruck"}));
            flx.ELSTYP(codes({Number, Number, Number, Number}));
            flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0.00", "#0.00"}));
            flx.ELA(codes({Centre, Centre, Right, Right}));
            flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(-10000)}));
            flx.ELMAX(LooseValue::list({i16(LastTimeStep), none, i16(100), i16(0)}));
        } else {
            mirror(6);
            flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(0)}));
            flx.ELMAX(LooseValue::list({i16(LastTimeStep), i16(0), i16(100), i16(10000)}));
        }
        break;
    case 9:  // surcharges, left side (E9, K = 1); no bounds but the time step's
        flx.ELSB(widths({12.5, 15}));
        flx.ELST1(LooseValue::texts({"Z.sch.", "p"}));
        flx.ELST2(LooseValue::texts({"Nr.", "[kN/m²]"}));
        flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "Lotrechte Gleichlast"}));
        flx.ELSTYP(codes({Number, Number}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0.00"}));
        flx.ELA(codes({Centre, Right}));
        flx.ELMIN(LooseValue::list({i16(0), none}));
        flx.ELMAX(LooseValue::list({i16(LastTimeStep), none}));
        break;
    case 10:
        mirror(9);
        flx.ELMIN(FLX(9).ELMIN());
        flx.ELMAX(FLX(9).ELMAX());
        break;
    case 11:  // loads at the wall ends (E11); no bounds but the time step's, the
              // units as tooltips
        flx.ELSB(widths({12.5, 15, 15, 15, 15}));
        flx.ELST1(LooseValue::texts({"Z.sch.", "Q{t,1}o", "M{t,1}o", "Q{t,1}n", "M{t,1}n"}));
        flx.ELST2(LooseValue::texts({"Nr.", "[kN/m]", "[kNm/m]", "[kN/m]", "[kNm/m]"}));
        flx.ELSTTT(LooseValue::texts({"Nr.", "[kN/m]", "[kNm/m]", "[kN/m]", "[kNm/m]"}));
        flx.ELSTYP(codes({Number, Number, Number, Number, Number}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0.00", "#0.00", "#0.00", "#0.00"}));
        flx.ELA(codes({Centre, Right, Right, Right, Right}));
        flx.ELMIN(LooseValue::list({i16(0), none, none, none, none}));
        flx.ELMAX(LooseValue::list({i16(LastTimeStep), none, none, none, none}));
        break;
    default: break;
    }

    flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
    flx.BESCHRIFTEN();
    // Every grid starts as an empty table; the earth-pressure grids have two
    // starting rows (one depth, above and below).
    flx.ZEILEENTFERNEN();
    if (i == 1 || i == 2)
        flx.ZEILEENTFERNEN();

    // A committed value (Enter, a click) normalises the tab in front.
    flx.connectEvents([this] { REITERAKTUALISIEREN(static_cast<int16_t>(SSTab->currentIndex())); });
}

// ---- the tables behind the grids ---------------------------------------------

QList<mdiEINGABE::GridTable> mdiEINGABE::gridTables(int table) const
{
    const QString I0 = QStringLiteral("I0");
    const QString I1 = QStringLiteral("I1");
    const QString K = QStringLiteral("K");
    const Variant none;
    const Variant left(int16_t(1));
    const Variant right(int16_t(2));
    switch (table) {
    case 3:
        if (method() <= 1)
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
