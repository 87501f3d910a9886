// A window to try the input grids by hand: the soil-parameter grid and the
// support grid of the input form with their buttons. Not a test and not a
// program feature.
//
//   build/tests/input/grid/grid_playground
//   build/tests/input/grid/grid_playground --grab picture.png   (some rows
//   filled in, the window saved as a picture, no window left open)
#include "CaptionStrip.h"
#include "GridWidget.h"
#include "clsFLX.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bundles one grid widget with its edit box, combo box and caption strip, and the clsFLX object
// bound to all four; the widgets are children of the given parent, so Qt deletes them with it.
struct Grid {
    GridWidget* grid;
    QLineEdit* txt;
    QComboBox* cbo;
    CaptionStrip* pic;
    clsFLX flx;

    // The widgets are created first and only then handed to `flx` through EFLX, ETXT, EPIC and
    // ECBO, so the object is bound to every part before any setup call.
    Grid(QWidget* parent, QRect geometry, int index)
    {
        grid = new GridWidget(parent);
        grid->setGeometry(geometry);
        grid->setIndex(index);
        txt = new QLineEdit(parent);
        cbo = new QComboBox(parent);
        pic = new CaptionStrip(parent);
        flx.EFLX(grid);
        flx.ETXT(txt);
        flx.EPIC(pic);
        flx.ECBO(cbo);
    }

    // Four buttons stacked 30 px apart from `at`, each 26 px high; the click handlers capture
    // `this`, so the Grid must outlive its buttons.
    void buttons(QWidget* parent, QPoint at)
    {
        const QStringList captions{"Zeile einfügen", "Zeile entfernen", "Kopieren", "Einfügen"};
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(captions[i], parent);
            b->setGeometry(at.x(), at.y() + i * 30, 110, 26);
            // Insert and remove both call EINFUEGEN(0) before the row operation; paste calls
            // EINFUEGEN(-1) alone, and copy calls BEARBEITEN(-1, 0).
            QObject::connect(b, &QPushButton::clicked, [this, i] {
                switch (i) {
                case 0: flx.EINFUEGEN(0); flx.ZEILEEINFUEGEN(); break;
                case 1: flx.EINFUEGEN(0); flx.ZEILEENTFERNEN(); break;
                case 2: flx.BEARBEITEN(-1, 0); break;
                default: flx.EINFUEGEN(-1); break;
                }
            });
        }
    }
};

// Narrows to int16_t before wrapping; every value passed in this file, down to -10000, fits that
// range.
LooseValue i16(int v) { return LooseValue(int16_t(v)); }

// Seven columns: an index column (width 12.5, type 1, alignment 1) and six columns of width 15,
// type 0, alignment 2. Every list below has seven entries; the refresh tests show a list shorter
// than the columns ending in an error box.
void defineSoils(clsFLX& flx)
{
    QList<LooseValue> widths{LooseValue(12.5)};
    QList<LooseValue> types{i16(1)};
    QList<LooseValue> align{i16(1)};
    for (int i = 1; i < 7; ++i) {
        widths << i16(15);
        types << i16(0);
        align << i16(2);
    }
    flx.ELSB(LooseValue::list(widths));
    flx.ELST1(LooseValue::texts({"lfd.", "{g,1}g{t,1}o", "{g,1}g{t,1}u", "c", "{g,1}f", "K{t,1}a{gt,1}g", "K{t,2}av"}));
    flx.ELST2(LooseValue::texts({"Nr.", "[kN/m³]", "[kN/m³]", "[kN/m²]", "[°]", "[-]", "[-]"}));
    flx.ELSTTT(LooseValue::texts({"Bodennummer", "Wichte oberhalb des GW-Spiegels", "Wichte unterhalb des GW-Spiegels",
                                  "Kohäsion", "Reibungswinkel", "Erdruckbeiwert aktiver Erddruck",
                                  "Erdruckbeiwert aktiver Erddruck"}));
    flx.ELSTYP(LooseValue::list(types));
    flx.ELFORMAT(LooseValue::texts({"#0", "#0.00", "#0.00", "#0.00", "#0.00", "#0.000", "#0.000"}));
    flx.ELA(LooseValue::list(align));
    flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(0), i16(0), i16(-30), i16(-30)}));
    flx.ELMAX(LooseValue::list({i16(10), i16(30), i16(50), i16(50), i16(50), i16(30), i16(30)}));
    flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
    flx.BESCHRIFTEN();
    // Removing the last row leaves the empty-table state, one blank disabled row, and the first
    // insert later opens that row instead of adding one.
    flx.ZEILEENTFERNEN();
}

// Six columns; column 2 has type 7, an empty format and the combo entries given through ELCBO, and
// only the last two columns get minima and maxima.
void defineSupports(clsFLX& flx)
{
    flx.ELSB(LooseValue::list({LooseValue(12.5), i16(15), i16(15), i16(15), i16(15), i16(15)}));
    flx.ELST1(LooseValue::texts({"Z.sch.", "z", "u/P/K", "u", "K{t,4}u(+)", "K{t,4}u(-)"}));
    flx.ELST2(LooseValue::texts({"Nr.", "[m]", "", "[m]", "[kN/m²]", "[kN/m²]"}));
    flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "z-Koordinate", "Verschiebung/Last/Steifigkeit",
                                  "vorgegebene Verschiebung", "Stabsteifigkeit für Verschiebungen nach links",
                                  "Stabsteifigkeit für Verschiebungen nach rechts"}));
    flx.ELSTYP(LooseValue::list({i16(0), i16(0), i16(7), i16(0), i16(0), i16(0)}));
    flx.ELFORMAT(LooseValue::texts({"#0", "#0.00", "", "#0.0000", "#0.0", "#0.0"}));
    flx.ELA(LooseValue::list({i16(1), i16(2), i16(1), i16(2), i16(2), i16(2)}));
    const LooseValue none;
    flx.ELMIN(LooseValue::list({none, none, none, none, i16(-10000), i16(-10000)}));
    flx.ELMAX(LooseValue::list({none, none, none, none, i16(0), i16(0)}));
    flx.ELCBO(2, LooseValue::texts({"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"}));
    flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
    flx.BESCHRIFTEN();
    flx.ZEILEENTFERNEN();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Grid playground"));
    window.resize(860, 560);

    Grid soils(&window, QRect(20, 20, 640, 230), 0);
    defineSoils(soils.flx);
    soils.flx.connectEvents();
    soils.buttons(&window, QPoint(690, 20));

    Grid supports(&window, QRect(20, 290, 640, 230), 5);
    defineSupports(supports.flx);
    supports.flx.connectEvents();
    supports.buttons(&window, QPoint(690, 290));

    window.show();
    // indexOf gives -1 when the flag is absent, and position 0 is the program name, so `grab > 0`
    // needs the flag itself; `grab + 1 < size` needs a file name after it.
    const int grab = static_cast<int>(app.arguments().indexOf(QStringLiteral("--grab")));
    if (grab > 0 && grab + 1 < app.arguments().size()) {
        // The first insert opens the empty table's row. In the loop, pass 0 only makes the last
        // row current, and passes 1 and 2 each insert at the last row, giving three data rows.
        soils.flx.ZEILEEINFUEGEN();
        for (int r = 0; r < 3; ++r) {
            soils.grid->setRow(soils.grid->Rows() - 1);
            if (r > 0)
                soils.flx.ZEILEEINFUEGEN();
        }
        // Each cell gets r * 1.25 + c with two decimals, e.g. row 2, column 3 gives 5.50;
        // QString::number always writes a dot.
        for (int r = 1; r < soils.grid->Rows(); ++r)
            for (int c = 1; c < 4; ++c)
                soils.grid->setTextMatrix(r, c, QString::number(r * 1.25 + c, 'f', 2));
        // Selects the block from (2, 2) to (3, 3), so the picture shows a selection.
        soils.grid->setRow(2);
        soils.grid->setCol(2);
        soils.grid->setRowSel(3);
        soils.grid->setColSel(3);
        supports.flx.ZEILEEINFUEGEN();
        // "nur K" is one of the entries ELCBO gave combo column 2.
        supports.grid->setTextMatrix(1, 2, QStringLiteral("nur K"));
        // Lets pending events run before the window is rendered into the picture.
        app.processEvents();
        window.grab().save(app.arguments().at(grab + 1));
        return 0;
    }
    // Without a usable --grab the window stays open until it is closed.
    return app.exec();
}
