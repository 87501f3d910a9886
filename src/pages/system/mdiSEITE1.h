#pragma once

#include "CalcRuntime.h"
#include "OutputPage.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class StepRunner;
class clsGRAFIK;
class clsTABELLE;

// Result page 1, printed as page 2 of a data set: earth and water pressure
// over the system sketch (figure 11) with its legend (17), the general data
// and method (table 12), the extreme values (table 13) and the shear force,
// moment and deflection or displacement (figures 14 to 16).
//
// The copies of the data set's values are read once at the load, so the page
// shows the moment it was loaded. Figure 11 reads the display choices (time
// step, sums or changes, scaling, sketch elements) at every drawing and
// leaves copies that the sketch and the other figures use; so whatever draws
// the whole page draws figure 11 first, and figure 13, which shows the
// extremes of 11 and 14 to 16, after them when their data may have changed.
class mdiSEITE1 : public OutputPage {
    Q_OBJECT
public:
    mdiSEITE1();
    ~mdiSEITE1() override;

    void Form_Load() override;
    void BILD(int n, int OBJ, float XDL, float YDO) override;
    using OutputPage::BILD;
    QString printTitle() const override { return QStringLiteral("Drucken von Seite 1"); }

    void BILD11(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD12(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD13(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD14(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD15(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD16(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD17(int OBJ = 0, float XDL = 0, float YDO = 0);

    // The record of extremes that table 13 shows (kN/m², kN/m, kNm/m, mm or
    // MNm³), as the last drawings of figures 11 and 14 to 16 left it.
    struct Extremes {
        float EMAXL = 0, EMAXR = 0, WMAXL = 0, WMAXR = 0;
        float QMIN = 0, QMAX = 0, MMIN = 0, MMAX = 0, FMIN = 0, FMAX = 0;
        // Which of them the last drawing of their figure found from values
        // read to their end. A drawing clears its own at its start, so a
        // figure left out after an error box (or a curve of it that could
        // not be read) leaves its quantity without a value, which table 13
        // shows as an empty cell: never a value of an earlier drawing, nor
        // the 0 of a page on which the figure has not been drawn.
        struct Found {
            bool EMAXL = false, EMAXR = false, WMAXL = false, WMAXR = false;
            bool Q = false, M = false, F = false;
        } found;
    };
    const Extremes& extremes() const { return m_ext; }

    // What figure 11 left for the sketch and the other figures.
    struct Choices {
        std::array<bool, 7> BO{};
        bool BOA3 = false;
        int16_t BOA4 = 0;
        int16_t AKTIZ = 0;
        int16_t STUETZENANZAHL = 0;
        float SPL = 0, SPR = 0, PL = 0, PR = 0;
        Variant WSPL, WSPR;  // groundwater levels; Empty where a side has none
        QList<float> ZKNOTENL, ZKNOTENR, ZWDRUCKL, ZWDRUCKR;
    };
    const Choices& choices() const { return m_fig11; }

    // The drawing and table objects of the last drawings.
    clsGRAFIK* GRAFIK(int n) const;
    clsTABELLE* TABELLE(int n) const;

protected:
    QList<Figure> printedFigures() const override;
    void SEITENKOPFFUSS(int OBJ) override;
    QString nextPage() const override { return QStringLiteral("mdiSEITE2"); }
    QString previousPage() const override { return QStringLiteral("mdiESEITE1"); }
    void figureMouseDown(int n, Qt::MouseButton button) override;

private:
    // Figure 11's set-up, then its figure by method; false when the
    // engineer left the figure, or when it is left out after its box.
    bool setUpFigure11(clsGRAFIK*& g, int OBJ, float XDL, float YDO, StepRunner& run);
    void readWaterLevels();
    bool givenPressures(clsGRAFIK& g, StepRunner& run);
    bool pressuresOfAllSteps(clsGRAFIK& g, StepRunner& run);
    bool pressuresOfTheStep(clsGRAFIK& g, StepRunner& run);
    // The given distributions of side k (1 left, 2 right) from E6 and E7,
    // each taken only when read to its end.
    struct GivenSide;
    void readGivenSide(int k, GivenSide& d);
    // The pressures of every section at the shown step (method 2).
    struct StepPressures;
    void readStepPressures(StepPressures& p);
    // Figures 14 to 16, one shape; a descriptor per figure tells them apart
    // (mdiSEITE1_sections.cpp). A drawing sets up the object's view and
    // axes, reads the values and finds their extremes and scales, then
    // draws the curves, the heading and the sketch; the set-up and the
    // values are false when the figure is left out.
    void sectionDiagram(int n, int OBJ, float XDL, float YDO);
    struct SectionDrawing;
    bool setUpSectionDiagram(StepRunner& run, SectionDrawing& d);
    bool sectionValues(StepRunner& run, SectionDrawing& d);
    void drawSectionDiagram(StepRunner& run, SectionDrawing& d);
    // Figure 12's table for the method.
    void generalTable(clsTABELLE& t);
    QList<std::array<Variant, 3>> givenDisplacementRows();
    QList<std::array<Variant, 3>> displacementDependentRows(const Variant& EPS, const std::array<Variant, 3>& EI);
    // The system sketch over a depth diagram.
    void SCHICHTENAUFBAU(clsGRAFIK& G, int NR);

    // Copies read at the load, besides the base's.
    float m_WL = 0;
    int16_t m_STPA = 0;
    Variant m_KA;
    float m_IT = 0, m_E = 0, m_L = 0;
    int16_t m_IZ = 0;
    float m_Z = 0;

    Choices m_fig11;
    Extremes m_ext;
    int m_startL = 0, m_startR = 0;  // first drawn node of method 1's sides
    int16_t m_ANIT = 0;

    std::unique_ptr<clsGRAFIK> GRAFIK11, GRAFIK14, GRAFIK15, GRAFIK16, GRAFIK17;
    std::unique_ptr<clsTABELLE> TABELLE12, TABELLE13;
};
