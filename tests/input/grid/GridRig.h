#pragma once

#include "CaptionStrip.h"
#include "GridWidget.h"
#include "RecordingSurface.h"
#include "ScriptedDialogs.h"
#include "Variant.h"
#include "clsFLX.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

// One grid of the input form with its companions, as the form builds it: the
// grid, the overlay text box and list and the caption strip (recording what
// is drawn on it) on one window, a grid object bound to them and wired to the
// grid's events, and a counter of the form's tab normalisations.
struct GridRig {
    QWidget window;
    GridWidget* grid;
    QLineEdit* txt;
    QComboBox* cbo;
    CaptionStrip* pic;
    clsFLX flx;
    int normalisations = 0;

    explicit GridRig(int index = 0, QSize gridSize = QSize(900, 300))
    {
        window.resize(gridSize.width() + 40, gridSize.height() + 40);
        grid = new GridWidget(&window);
        grid->setGeometry(15, 15, gridSize.width(), gridSize.height());
        grid->setIndex(index);
        txt = new QLineEdit(&window);
        cbo = new QComboBox(&window);
        pic = new CaptionStrip(&window);
        pic->useRecordingSurface();
        flx.EFLX(grid);
        flx.ETXT(txt);
        flx.EPIC(pic);
        flx.ECBO(cbo);
    }

    void wire() { flx.connectEvents([this] { ++normalisations; }); }

    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        grid->setFocus();
    }

    RecordingSurface& strip() { return static_cast<RecordingSurface&>(pic->surface()); }

    // ---- real input -----------------------------------------------------
    QPoint cellCentre(int32_t row, int col) const { return grid->cellRect(row, col).center(); }
    // A point in a cell at a fraction of its width from its left edge.
    QPoint cellPoint(int32_t row, int col, double fraction) const
    {
        const QRect r = grid->cellRect(row, col);
        return QPoint(r.left() + static_cast<int>(fraction * r.width()), r.center().y());
    }
    void click(int32_t row, int col) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, col)); }
    void doubleClick(int32_t row, int col)
    {
        const QPoint p = cellCentre(row, col);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, p);
    }
    // Press at one point, drag with the button held, release at another.
    void drag(QPoint from, QPoint to)
    {
        QWidget* vp = grid->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = from + (to - from) * i / 4;
            QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }
    void moveMouse(QWidget* w, QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    // Keys go to whatever has the focus, as they would on screen.
    QWidget* focus() const { return QApplication::focusWidget(); }
    // Each character goes to the widget that has the focus at that moment:
    // the first one typed on the grid opens the editor, the rest go there.
    void type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(focus(), ch.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(focus(), k, m); }
    void enter() { key(Qt::Key_Return); }
    // Replaces the open editor's text by typing, as a user does.
    void retype(const QString& text)
    {
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    // Clicks a cell, types a value (the first character opens the editor)
    // and commits it with Enter.
    void enterInto(int32_t row, int col, const QString& text)
    {
        click(row, col);
        type(text);
        enter();
    }

    // ---- column models of the input form ----------------------------------
    // Soil parameters: one index column and sixteen number columns, bounds
    // as the form sets them (empty elements where a column has none).
    void defineSoilGrid()
    {
        QList<LooseValue> widths{LooseValue(12.5)};
        for (int i = 1; i < 17; ++i)
            widths << LooseValue(int16_t(15));
        flx.ELSB(LooseValue::list(widths));
        flx.ELST1(LooseValue::texts({"lfd.", "{g,1}g{t,1}o", "{g,1}g{t,1}u", "c", "{g,1}f", "K{t,1}a{gt,1}g",
                                     "K{t,2}av", "K{t,2}ac", "K{t,1}p{gt,1}g", "K{t,2}pv", "K{t,2}pc", "b{t,1}a",
                                     "c{t,1}a", "b{t,1}p", "c{t,1}p", "u'{t,1}a", "u'{t,1}p"}));
        flx.ELST2(LooseValue::texts({"Nr.", "[kN/m³]", "[kN/m³]", "[kN/m²]", "[°]", "[-]", "[-]", "[-]", "[-]", "[-]",
                                     "[-]", "[-]", "[-]", "[-]", "[-]", "[-]", "[-]"}));
        flx.ELSTTT(LooseValue::texts({"Bodennummer", "Wichte oberhalb des GW-Spiegels", "Wichte unterhalb des GW-Spiegels",
                                      "Kohäsion", "Reibungswinkel", "Erdruckbeiwert aktiver Erddruck",
                                      "Erdruckbeiwert aktiver Erddruck", "Erdruckbeiwert aktiver Erddruck",
                                      "Erdruckbeiwert passiver Erddruck", "Erdruckbeiwert passiver Erddruck",
                                      "Erdruckbeiwert passiver Erddruck",
                                      "Exponent für die Mobilisierungsfunktion aktiver Erddruck",
                                      "Exponent für die Mobilisierungsfunktion aktiver Erddruck",
                                      "Exponent für die Mobilisierungsfunktion passiver  Erddruck",
                                      "Exponent für die Mobilisierungsfunktion passiver Erddruck",
                                      "bezogene Grenzverschiebung aktiver Erddruck",
                                      "bezogene Grenzverschiebung passiver Erddruck"}));
        QList<LooseValue> types{LooseValue(int16_t(1))};
        for (int i = 1; i < 17; ++i)
            types << LooseValue(int16_t(0));
        flx.ELSTYP(LooseValue::list(types));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0.00", "#0.00", "#0.00", "#0.00", "#0.000", "#0.000", "#0.000",
                                        "#0.000", "#0.000", "#0.000", "#0.00", "#0.00", "#0.00", "#0.00", "#0.0000",
                                        "#0.0000"}));
        QList<LooseValue> align{LooseValue(int16_t(1))};
        for (int i = 1; i < 17; ++i)
            align << LooseValue(int16_t(2));
        flx.ELA(LooseValue::list(align));
        const LooseValue none;
        auto i16 = [](int v) { return LooseValue(int16_t(v)); };
        flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(0), i16(0), i16(-30), i16(-30), i16(-30), i16(-30),
                                    i16(-30), i16(-30), none, none, none, none, i16(0), i16(0)}));
        flx.ELMAX(LooseValue::list({i16(10), i16(30), i16(50), i16(50), i16(50), i16(30), i16(30), i16(30), i16(30),
                                    i16(30), i16(30), none, none, none, none, i16(1000), i16(1000)}));
        flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
        flx.BESCHRIFTEN();
        flx.ZEILEENTFERNEN();
    }

    // Supports of the displacement-dependent method: number columns without
    // bounds, a list column (4) and two stiffness columns from -10000 to 0.
    void defineSupportGrid()
    {
        auto i16 = [](int v) { return LooseValue(int16_t(v)); };
        flx.ELSB(LooseValue::list({LooseValue(12.5), i16(15), i16(15), i16(15), i16(15), i16(15), i16(15), i16(15),
                                   i16(15)}));
        flx.ELST1(LooseValue::texts({"Z.sch.", "Lfd.", "St.", "z", "u/P/K", "u", "P", "K{t,4}u(+)", "K{t,4}u(-)"}));
        flx.ELST2(LooseValue::texts({"Nr.", "Nr.", "Nr.", "[m]", "", "[m]", "[kN/m]", "[kN/m²]", "[kN/m²]"}));
        flx.ELSTTT(LooseValue::texts({"Nummer des Zeitschrittes", "Laufende Nummer", "Stützen Nummer", "z-Koordinate",
                                      "Verschiebung/Last/Steifigkeit", "vorgegebene Verschiebung", "vorgegebene Last",
                                      "Stabsteifigkeit für Verschiebungen nach links",
                                      "Stabsteifigkeit für Verschiebungen nach rechts"}));
        flx.ELSTYP(LooseValue::list({i16(0), i16(0), i16(0), i16(0), i16(7), i16(0), i16(0), i16(0), i16(0)}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0", "#0.00", "", "#0.0000", "#0.0", "#0.0", "#0.0"}));
        flx.ELA(LooseValue::list({i16(1), i16(1), i16(1), i16(2), i16(1), i16(2), i16(2), i16(2), i16(2)}));
        const LooseValue none;
        flx.ELMIN(LooseValue::list({none, none, none, none, none, none, none, i16(-10000), i16(-10000)}));
        flx.ELMAX(LooseValue::list({none, none, none, none, none, none, none, i16(0), i16(0)}));
        flx.ELCBO(4, LooseValue::texts({"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"}));
        flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
        flx.BESCHRIFTEN();
        flx.ZEILEENTFERNEN();
    }

    // Earth pressure of one side: two index levels (Lfd. from 0, o/u 0 and 1)
    // and three number columns.
    void defineEarthPressureGrid(bool leftSide = true)
    {
        auto i16 = [](int v) { return LooseValue(int16_t(v)); };
        flx.ELSB(LooseValue::list({LooseValue(12.5), LooseValue(12.5), i16(15), i16(15), i16(15)}));
        flx.ELST1(LooseValue::texts({"Lfd.", "o/u", "Tiefe z", "e{t,1}v", "e{t,1}h"}));
        flx.ELST2(LooseValue::texts({"Nr.", "[-]", "[m]", "[kN/m²]", "[kN/m²]"}));
        flx.ELSTTT(LooseValue::texts({"Lfd. Nr. der Schichte",
                                      "0: knapp oberhalb der Tiefe ZE; 1: knapp unterhalb der Tiefe ZE [m]",
                                      "z-Koordinate", "vertikaler Erddruck i. Eigengewicht und Gleichlast",
                                      "horizontaler Erddruck i. Eigengewicht und Gleichlast"}));
        flx.ELSTYP(LooseValue::list({i16(1), i16(2), i16(0), i16(0), i16(0)}));
        flx.ELFORMAT(LooseValue::texts({"#0", "#0", "#0.00", "#0.00", "#0.00"}));
        flx.ELA(LooseValue::list({i16(1), i16(1), i16(2), i16(2), i16(2)}));
        const LooseValue none;
        flx.ELMIN(LooseValue::list({i16(0), i16(0), i16(0), i16(-10000), leftSide ? i16(-10000) : i16(0)}));
        flx.ELMAX(LooseValue::list({none, i16(1), i16(30), i16(10000), leftSide ? i16(0) : i16(10000)}));
        flx.ELINDEXMIN(LooseValue::list({i16(0), i16(0)}));
        flx.ELINDEXMAX(i16(1));
        flx.SCHRIFTEINSTELLUNGEN(QString(), 9, false, false, false, 0);
        flx.BESCHRIFTEN();
        flx.ZEILEENTFERNEN();
        flx.ZEILEENTFERNEN();
    }

    // Opens the empty table and gives it `rows` data rows.
    void openRows(int32_t rows)
    {
        flx.ZEILEEINFUEGEN();
        while (grid->Rows() - grid->FixedRows() < rows) {
            grid->setRow(grid->Rows() - 1);
            flx.ZEILEEINFUEGEN();
        }
    }

    // The texts of one column of the data rows.
    QStringList column(int col) const
    {
        QStringList out;
        for (int32_t r = grid->FixedRows(); r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, col);
        return out;
    }
};

// A test on one grid of the form (grid number `Index`, the columns that
// `Define` gives it), shown and wired to its events, with `Rows` data rows
// open.
template <void (GridRig::*Define)(), int32_t Rows, int Index = 0>
class ShownGrid : public ScriptedTest {
protected:
    GridRig rig{Index};
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;

    void SetUp() override
    {
        (rig.*Define)();
        rig.wire();
        rig.show();
        rig.openRows(Rows);
    }
};

// The decimal separator for one test (a German desk writes 1,5).
struct LocaleSeparator {
    QChar previous = VbLocale::decimalSeparator();
    explicit LocaleSeparator(QChar c) { VbLocale::setDecimalSeparator(c); }
    ~LocaleSeparator() { VbLocale::setDecimalSeparator(previous); }
};
