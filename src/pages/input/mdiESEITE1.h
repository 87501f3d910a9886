#pragma once

#include "CalcRuntime.h"
#include "OutputPage.h"
#include "RuntimeError.h"
#include "SystemSketch.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <optional>

class clsGRAFIK;
class clsTABELLE;
class StepRunner;

// The input graphics page: the entered system of the current data set,
// drawn with or without a calculation and printed as page 1.
//
//   111  the system figure: for given loads the entered earth and water
//        pressures of both sides over the system sketch, else the sketch on
//        a depth axis (of the time step shown for displacement-dependent
//        loads)
//   112  "Allgemeine Daten" by method and number of supports
//   113  "Schichtenverlauf", the layer boundaries per side (scrolls)
//   114  the scale of the surface-load arrows (given displacements)
//   115  "Bodenkennwerte", the soil parameters (methods 1 and 2)
//   116  the key to the four pressure lines of figure 111 (given loads)
//
// Before it draws, the load checks the supports of E3 against the wall and
// reports implausible ones; the page is built as entered in any case.
// Figure 111 is drawn before the others: it reads the time step shown and
// the surcharges that 112 and 113 use, and its sketch leaves the load scale
// that 114 shows.
class mdiESEITE1 : public OutputPage {
    Q_OBJECT
public:
    mdiESEITE1();
    ~mdiESEITE1() override;

    void Form_Load() override;
    void BILD(int n, int OBJ, float XDL, float YDO) override;
    using OutputPage::BILD;
    QString printTitle() const override { return QStringLiteral("Drucken von Eingabeseite 1"); }

    void BILD111(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD112(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD113(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD114(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD115(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD116(int OBJ = 0, float XDL = 0, float YDO = 0);

    // The support messages of one list of supports (levels in E3's row
    // order) against a wall from Z down to Z + L in IT sections of equal
    // height; `suffix` ends every message (the time step of method 2). The
    // first support outside the wall ends the list.
    static QStringList supportFindings(float Z, float L, float IT, const QList<float>& supports,
                                       const QString& suffix = QString());

    // The scale of the surface-load arrows (kN/m² per mm) that the sketch of
    // the last drawing of figure 111 left; 0 before the first.
    float LASTMASSSTAB() const { return m_LASTMASSSTAB; }
    // The time step shown, as figure 111 last read it.
    int16_t AKTIZ() const { return m_AKTIZ; }
    // The groundwater levels figure 111 last read (none: no level).
    std::optional<float> waterLevel(int side) const { return side == 1 ? m_WSPL : m_WSPR; }
    // The figures' objects of their last drawing.
    clsGRAFIK* GRAFIK(int n) const;
    clsTABELLE* TABELLE(int n) const;

protected:
    QList<Figure> printedFigures() const override;
    void SEITENKOPFFUSS(int OBJ) override;
    QString nextPage() const override { return QStringLiteral("mdiSEITE1"); }
    void figureMouseDown(int n, Qt::MouseButton button) override;

private:
    void supportChecks();

    // Figure 111 by method, and its sketch: the choices the sketch shows and
    // the groundwater levels of the step shown, read at every drawing.
    void readSketchChoices();
    void readWaterLevels();
    void systemSetup(clsGRAFIK& g, const Target& t, int OBJ);
    bool givenLoads(clsGRAFIK& g, StepRunner& run);
    struct EnteredPressures;
    void readEnteredEarth(clsDATEN& E6, EnteredPressures& p);
    void readEnteredWater(clsDATEN& E7, EnteredPressures& p);
    void scaleToEnteredPressures(clsGRAFIK& g, const EnteredPressures& p);
    void depthAxisOnly(clsGRAFIK& g);
    void scaleWithLayerTops(clsGRAFIK& g, float xlo, float xhi, float zlo, float zhi);
    void SCHICHTENAUFBAU(clsGRAFIK& g, int16_t NR);
    // The table object of a figure, made anew for the screen or the paper,
    // with its surface and origin; false when the engineer left the figure.
    bool tableFigure(StepRunner& run, std::unique_ptr<clsTABELLE>& object, int n, int OBJ, float XDL, float YDO);
    // The object a figure's drawing made; a figure whose object could not be
    // made fails in every later step as the run-time does.
    template <class T>
    static T& made(const std::unique_ptr<T>& object)
    {
        if (!object)
            throw RuntimeError::objectNotSet();
        return *object;
    }
    // Figure 112's rows for given loads (false when the bending stiffness
    // is listed already), given displacements and displacement-dependent
    // loads.
    struct GeneralData;
    bool givenLoadsRows(GeneralData& g);
    void givenDisplacementsRows(GeneralData& g);
    void displacementDependentRows(GeneralData& g);
    // Figure 113's rows, appended to body.
    void readLayerRows(clsDATEN& E4, bool steps, QList<QList<Variant>>& body);
    // The set-up that figures 114 and 116 share.
    bool boxFigure(StepRunner& run, std::unique_ptr<clsGRAFIK>& object, int16_t n, int OBJ, float XDL, float YDO);

    // Read at the load, besides the base's.
    float m_L = 0, m_IT = 0, m_Z = 0;
    int16_t m_IZ = 0, m_STPA = 0;

    // Filled by figure 111 at every drawing, read by its sketch and by
    // figures 112 and 113.
    SystemSketch::Switches m_BO{};
    int16_t m_AKTIZ = 0;
    float m_SPL = 0, m_SPR = 0;
    std::optional<float> m_WSPL, m_WSPR;
    QList<float> m_ZKNOTENL, m_ZKNOTENR, m_ZWDRUCKL, m_ZWDRUCKR;
    float m_LASTMASSSTAB = 0;

    std::unique_ptr<clsGRAFIK> m_GRAFIK111, m_GRAFIK114, m_GRAFIK116;
    std::unique_ptr<clsTABELLE> m_TABELLE112, m_TABELLE113, m_TABELLE115;
};
