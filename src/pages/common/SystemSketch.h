#pragma once

#include <QList>
#include <array>
#include <cstdint>

class clsDATEN;
class clsGRAFIK;

// The wall system drawn over a depth diagram whose axes are already scaled
// (SKALEN has run): the wall, its subdivision ticks, the supports, the
// groundwater levels, the soil-layer boundaries with their soil labels, the
// ground surface with its hatching and the surface-load arrows.
//
// It draws in the diagram's world coordinates: the wall stands on x = 0, y is
// the depth z in m (growing downward on the usual view); sizes across the
// wall are fractions of the x values at the plot's left and right edges, so
// the sketch follows the diagram's scaling. Each page that draws a sketch
// (the system page, the bedding page, the input graphics page) decides which
// elements it draws from which rows; the pieces here are the drawing, with
// the pens, sizes and label places every sketch shares. Each piece sets its
// own pen; failures are thrown to the caller, whose error box reports them.
class SystemSketch {
public:
    // The element switches E2.BO0 .. BO6, by their index.
    enum Element { Loads = 0, Water = 1, Boundaries = 2, Labels = 3, Ground = 4, Supports = 5, Ticks = 6 };
    using Switches = std::array<bool, 7>;

    // Reads the view record of the figure (G0 row IDOBJEKT = figure): the
    // ends of the plot and the x direction. XL and XR are the x values at the
    // plot's left and right edge: XMIN and XMAX, exchanged when x runs from
    // right to left (OX = -1).
    SystemSketch(clsGRAFIK& grafik, clsDATEN& G0, int16_t figure);

    float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    int16_t OX = 0;
    float XL = 0, XR = 0;
    // XL for the left side (1), XR for the right side (2).
    float edge(int side) const { return side == 1 ? XL : XR; }

    // Polyline style, then the wall from its head down to its foot.
    void wall(float zHead, float zFoot);
    // A subdivision tick across the wall, from XL/25 to -XL/25.
    void tick(float z);
    // A support: an arrow from XL/5 to the wall, its head at the wall.
    void support(float z);
    // The levels of the supports drawn: given loads every E3 row in the
    // order of I1; with time steps each support number as it stands at the
    // time step shown (its latest rows up to that step), left out when its
    // kind is 0 ("nicht vorh.") or it has no rows up to that step.
    static QList<float> supportLevels(clsDATEN& E3, bool byTimeStep, int16_t shownStep);
    // The depth of support number `support` as it stands at time step
    // `step`: from its latest rows up to that step (0 without any).
    static float supportDepth(clsDATEN& E3, int16_t support, int16_t step);
    // A groundwater level of one side: the line from the wall to the side's
    // edge and an open level triangle with the groundwater dashes at three
    // quarters of the way, one twenty-fifth of the depth range high.
    void waterLevel(int side, float z);

    // One boundary row of a side's soil layers (row 0 is the ground surface).
    struct LayerRow {
        float z = 0;
        int16_t BNR = 0;
    };
    // The side's boundary rows of the time step shown, by the time-step rule:
    // none when E4 holds no row of the side up to that step. A single row is
    // the ground surface over one soil, the most common side of all: it is
    // drawn with its ground line, hatching and loads. The soil numbers are
    // read for all rows but the last when `soilNumbers`.
    static QList<LayerRow> layerRows(clsDATEN& E4, int side, int16_t shownStep, bool soilNumbers);

    // Surface-load arrows of a side: `p` the load (kN/m²), `length` the arrow
    // length in world depth units per kN/m², arrows j = first .. 8 at
    // x = j * edge / 10. None when p is not above 0 or the length is 0.
    struct LoadArrows {
        float p = 0;
        float length = 0;
        int first = 0;
    };
    // A side's soil layers: for each row its boundary line from the edge to
    // the wall (row 0 with Ground, the others with Boundaries), its soil label
    // "B. n" below the line (with Labels, all rows but the last), and on the
    // ground surface the hatching (with Ground) and the load arrows (with
    // Loads).
    void layers(int side, const QList<LayerRow>& rows, const Switches& BO, const LoadArrows& loads);

    // The load scale of the arrows (kN/m² per mm): the larger load divided by
    // 2.5, so that the larger arrow is 2.5 mm long; 1 without loads.
    static float loadScale(float pLeft, float pRight);
    // World depth units per mm of the plot's depth axis, signed so that
    // z - p * depthPerMm() lies above z on the page; 0 when the depth range
    // is empty.
    float depthPerMm();

    // Pen and font back to the defaults (solid, one pixel, black; Arial 8).
    void restoreDefaults();

private:
    clsGRAFIK& g;
};
