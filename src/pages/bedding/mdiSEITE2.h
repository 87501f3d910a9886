#pragma once

#include "SystemSketch.h"
#include "TablePage.h"

#include <optional>

// Result page 2, the bedding page, printed as page 3 of a data set:
//
//   21  "Bettung und Lasten"   spring side, bedding stiffness, bedding force S
//                               and load P per wall section (method 2)
//   22  "Stützelemente"        the supports with their given values and force
//   23  bedding forces S, loads P and support forces A as bars over the depth,
//       under the system sketch (method 2, changes of a step)
//   24  legend of figure 23
//   25  "Streifenkräfte"       earth and water forces of every section per side
//   26  the time-step caption over table 21 (method 2)
//
// Table 21 reads the display choices (time step shown, sums or changes) at
// every drawing; the other figures, the sketch and the right mouse button on
// figure 23 use its copies. The right button on figure 23 opens the axis
// dialog of the diagram while it shows the changes of a step.
class mdiSEITE2 : public TablePage {
    Q_OBJECT
public:
    mdiSEITE2();
    ~mdiSEITE2() override;

    void Form_Load() override;
    void BILD(int n, int OBJ, float XDL, float YDO) override;
    using OutputPage::BILD;
    QString printTitle() const override { return QStringLiteral("Drucken von Seite 2"); }

    void BILD21(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD22(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD23(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD24(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD25(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD26(int OBJ = 0, float XDL = 0, float YDO = 0);

    // What figure 23 last read for its sketch: the element switches, the
    // surface loads of both sides (added in the step shown and their running
    // sums) and the groundwater levels (none where a side has no water).
    struct SketchState {
        SystemSketch::Switches BO{};
        int16_t BOA4 = 0;
        float PL = 0, PR = 0, SPL = 0, SPR = 0;
        std::optional<float> WSPL, WSPR;
    };
    const SketchState& sketchState() const { return m_sketch; }

protected:
    QList<Figure> printedFigures() const override;
    void SEITENKOPFFUSS(int OBJ) override;
    QString nextPage() const override { return QStringLiteral("mdiSEITE3"); }
    QString previousPage() const override { return QStringLiteral("mdiSEITE1"); }
    void figureMouseDown(int n, Qt::MouseButton button) override;

private:
    // The bodies of the tables by method, and the strip-force columns.
    Cells beddingRows();
    Cells supportRows();
    Cells supportStates();
    void givenInStepShown(clsDATEN& E3, const Variant& support, int16_t latest, float& U, Variant& P);
    static QList<Column> stripForceColumns(bool changes);
    Cells stripForces();
    Cells stripForceChanges();
    // True when the view row of figure 23 or 24 takes its defaults: after
    // a new calculation, or when it never got them.
    bool viewDefaultsDue(int figure);
    // Figure 23: its axes and view row, and the forces of the step shown.
    bool setUpFigure23(clsGRAFIK& g, StepRunner& run);
    struct StepForces;
    void readSectionForces(StepForces& f);
    void readSupportForces(StepForces& f);
    // Figure 23's values for its sketch, and the sketch.
    void readSketchState();
    void SCHICHTENAUFBAU(clsGRAFIK& g, int16_t NR);

    // Read at the load: number of sections, wall length and head level.
    float m_IT = 0, m_L = 0, m_Z = 0;
    SketchState m_sketch;
};
