#pragma once

#include "OutputPage.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class StepRunner;
class clsGRAFIK;
class clsTABELLE;

// Result page 4, printed as page 5 of 5: for one wall section the
// mobilisation of the earth force against the wall displacement, from the
// results of the displacement-dependent method (E2.BVERF 2, the only method
// for which page 3 loads this page).
//
//   41  "Mobilisierungsfunktionen, linke Seite"   diagram u [mm] / E [kN/m]
//   42  "Mobilisierungsfunktionen, rechte Seite"  the same for the right side
//   43  "Abweichungen"                             deviations of every step (A11)
//   44  "Normierte Mob.fkt., linke Seite"          the law of the soils, 0..1
//   45  "Normierte Mob.fkt., rechte Seite"
//   46  "Grenzzustände"                            limit states of the shown steps (A9_1)
//
// What the page shows is chosen in the dialog frmKONTEXT42 (any mouse button
// on figure 41 or 42): the wall section (A1.AKTIT), the step arrows
// (A1.BOA1), the iteration path (A1.BOA2), the axis mode of 41 and 42
// (A1.BOA5: 0 iteration and functions, 1 presets, 2 functions, 3 iteration)
// and the time steps drawn (A9_1.BOAKT). The dialog answers through Tag;
// "OK" redraws the page.
//
// Forces of the left side are stored negative; figure 41 turns their sign,
// so that both diagrams show positive forces.
class mdiSEITE4 : public OutputPage {
    Q_OBJECT
public:
    mdiSEITE4();
    ~mdiSEITE4() override;

    void Form_Load() override;
    void BILD(int n, int OBJ, float XDL, float YDO) override;
    using OutputPage::BILD;

    void BILD41(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD42(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD43(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD44(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD45(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD46(int OBJ = 0, float XDL = 0, float YDO = 0);

    // Also without the header the display choices are read anew, so that a
    // section chosen in the dialog takes effect.
    void KONTEXT(bool HBOKF, bool HBOKFS, long FARBEMDI, long FARBEPIC) override;

    QString printTitle() const override { return QStringLiteral("Drucken von Seite 4"); }

    // The dialog's answer: "OK" or "Abbrechen"; empty until it first answered.
    QString Tag;

    // The page's copies besides the base's: highest time step (E2.IZ) and
    // the display choices.
    int16_t IZ() const { return m_IZ; }
    int16_t AKTIT() const { return m_AKTIT; }
    int16_t BOA1() const { return m_BOA1; }
    int16_t BOA2() const { return m_BOA2; }
    int16_t BOA5() const { return m_BOA5; }

    // The earth force of one branch of the mobilisation law at the share
    // lambda (0..1) of its limit displacement, as figures 41, 42, 44 and 45
    // draw it.
    static float branch(float lambda, bool passive, float e0, float ef, float b, float c);

    // The drawing objects of the last drawing of a figure (nullptr before).
    clsGRAFIK* grafik(int n) const;
    clsTABELLE* tabelle(int n) const;

protected:
    QList<Figure> printedFigures() const override;
    void SEITENKOPFFUSS(int OBJ) override;
    QString previousPage() const override { return QStringLiteral("mdiSEITE3"); }
    void figureMouseDown(int n, Qt::MouseButton button) override;
    // Printing never touched the page: only the figures are drawn again.
    void redrawAfterPrint() override;

private:
    void layout();
    bool resetShownSteps();
    void readDisplayChoices();
    void sectionCaption(int OBJ);

    // Figures 41 and 42 (K 1 and 2), 44 and 45, 43 and 46.
    void mobilisationDiagram(int K, int OBJ, float XDL, float YDO);
    // Of figure 41 or 42: the view row and the axes, false when the
    // engineer left the figure.
    bool mobilisationAxes(StepRunner& run, clsGRAFIK& g, int n);
    void normalisedDiagram(int K, int OBJ, float XDL, float YDO);
    // Of figure 44 or 45: the view row and the axes, false when the
    // engineer left the figure; and the key of its curves.
    bool normalisedAxes(clsGRAFIK& g, int n, bool fresh, StepRunner& run);
    void normalisedKey(clsGRAFIK& g, StepRunner& run);
    void deviationTable(int OBJ, float XDL, float YDO);
    void limitStateTable(int OBJ, float XDL, float YDO);

    // True when the view record of figure n must take its defaults: new
    // results, or a row that never got them (the reset of the shown steps
    // failed at the load after a calculation, so no figure wrote them).
    bool viewDefaultsDue(int n);
    void writeViewDefaults(int n, float MYMX);

    int16_t m_IZ = 0;
    int16_t m_AKTIT = 0, m_BOA1 = 0, m_BOA2 = 0, m_BOA5 = 0;

    std::map<int, std::unique_ptr<clsGRAFIK>> m_grafik;
    std::map<int, std::unique_ptr<clsTABELLE>> m_tabelle;
};
