/*
 * Draws the parts of a wall sketch onto a clsGRAFIK whose axes are already scaled, and reads the
 * rows some of those parts need. The constructor reads the figure's view record from G0 once, and
 * every size across the wall derives from the XL and XR it sets, so a sketch object serves one
 * figure. supportDepth, layerRows and the time-step path of supportLevels pick each support's or
 * side's rows by LETZTERZEITSCHRITT, and layers draws the rows that layerRows returned. Each
 * drawing method sets its pen before it draws, and restoreDefaults resets pen and font after the
 * last piece.
 */
#include "SystemSketch.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "NumberFormat.h"
#include "TimeStep.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <algorithm>

namespace {

// The pens of the sketch: solid, width in mm, QBColor index.
constexpr float WallWidth = 0.5f;
constexpr float SupportWidth = 0.3f;
constexpr float ThinWidth = 0.2f;
constexpr int WallColour = 0, TickColour = 1, LoadColour = 2, LayerColour = 4, WaterColour = 9, SupportColour = 10;

}  // namespace

using diagram::line;

SystemSketch::SystemSketch(clsGRAFIK& grafik, clsDATEN& G0, int16_t figure) : g(grafik)
{
    const QString key = QStringLiteral("IDOBJEKT");
    const Variant nr(figure);
    G0.DTVS(QStringLiteral("XMIN"), XMIN, key, nr);
    G0.DTVS(QStringLiteral("XMAX"), XMAX, key, nr);
    G0.DTVS(QStringLiteral("YMIN"), YMIN, key, nr);
    G0.DTVS(QStringLiteral("YMAX"), YMAX, key, nr);
    G0.DTVI(QStringLiteral("OX"), OX, key, nr);
    // Example: XMIN = -100, XMAX = 100 and OX = -1 give XL = 100 and XR = -100, so the left side's
    // fractions of XL still reach toward the left edge.
    XL = OX == -1 ? XMAX : XMIN;
    XR = OX == -1 ? XMIN : XMAX;
}

void SystemSketch::wall(float zHead, float zFoot)
{
    g.EPTYP(0);
    g.LINIENEINSTELLUNGEN(0, WallWidth, colors::qbColor(WallColour));
    line(g, 0, zHead, 0, zFoot);
}

void SystemSketch::tick(float z)
{
    g.LINIENEINSTELLUNGEN(0, 0, colors::qbColor(TickColour));
    line(g, XL / 25, z, -XL / 25, z);
}

void SystemSketch::support(float z)
{
    g.LINIENEINSTELLUNGEN(0, SupportWidth, colors::qbColor(SupportColour));
    line(g, XL / 5, z, 0, z, 1);
}

QList<float> SystemSketch::supportLevels(clsDATEN& E3, bool byTimeStep, int16_t shownStep)
{
    const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
    const QString Z = QStringLiteral("Z");
    QList<float> levels;
    int16_t mini = 0, maxi = 0, an = 0;
    if (!byTimeStep) {
        // Given loads: the rows are read by I1 numbers 0 .. an - 1, with no time step involved.
        E3.Index(mini, maxi, an, I1);
        for (int16_t i = 0; i < an; ++i) {
            float z = 0;
            E3.DTVS(Z, z, I1, Variant(i));
            levels << z;
        }
        return levels;
    }
    E3.Index(mini, maxi, an, K);
    // Every support number from 0 up to the highest K is tried, including numbers in between that
    // may have no rows.
    for (int16_t s = 0; s <= maxi; ++s) {
        const Variant step(LETZTERZEITSCHRITT(shownStep, E3, Variant(s)));
        int16_t UPK = 0;
        E3.DTVI(QStringLiteral("UPK"), UPK, I0, step, K, Variant(s));
        if (UPK > 0) {
            float z = 0;
            E3.DTVS(Z, z, I0, step, K, Variant(s));
            levels << z;
        }
    }
    return levels;
}

float SystemSketch::supportDepth(clsDATEN& E3, int16_t support, int16_t step)
{
    const Variant number(support);
    float z = 0;
    E3.DTVS(QStringLiteral("Z"), z, QStringLiteral("I0"), Variant(LETZTERZEITSCHRITT(step, E3, number)),
            QStringLiteral("K"), number);
    return z;
}

void SystemSketch::waterLevel(int side, float z)
{
    g.LINIENEINSTELLUNGEN(0, ThinWidth, colors::qbColor(WaterColour));
    const float x = edge(side);
    if (side == 1)
        line(g, 0, z, x, z);
    else
        line(g, x, z, 0, z);
    g.KOTENDREIECK(0.75f * x, z, (YMAX - YMIN) / 25, 0, 1, 0);
}

QList<SystemSketch::LayerRow> SystemSketch::layerRows(clsDATEN& E4, int side, int16_t shownStep, bool soilNumbers)
{
    const QString I0 = QStringLiteral("I0"), K = QStringLiteral("K"), I1 = QStringLiteral("I1");
    const QString Z = QStringLiteral("Z");
    const Variant k{int16_t(side)};
    QList<LayerRow> rows;
    Variant any;
    // This checks whether the side has any row at all, before the time step is resolved. An empty
    // or null Z means the side has no layers.
    E4.DTVV(Z, any, K, k);
    if (any.isEmpty() || any.isNull())
        return rows;
    const int16_t t = LETZTERZEITSCHRITT(shownStep, E4, k);
    int16_t mini = 0, m = 0, an = 0;
    E4.Index(mini, m, an, I0, Variant(t), K, k, I1);
    // No row numbers at that step, or a negative highest number, means there is nothing to draw.
    if (an < 1 || m < 0)
        return rows;
    for (int16_t i = 0; i <= m; ++i) {
        LayerRow row;
        E4.DTVS(Z, row.z, I0, Variant(t), K, k, I1, Variant(i));
        // The last row is read without a soil number, so its BNR keeps the default 0.
        if (soilNumbers && i < m)
            E4.DTVI(QStringLiteral("BNR"), row.BNR, I0, Variant(t), K, k, I1, Variant(i));
        rows << row;
    }
    return rows;
}

void SystemSketch::layers(int side, const QList<LayerRow>& rows, const Switches& BO, const LoadArrows& loads)
{
    const float xs = edge(side);
    // With no rows m is -1, and the loop never runs.
    const qsizetype m = rows.size() - 1;
    for (qsizetype i = 0; i <= m; ++i) {
        const float z = rows[i].z;
        // The pen is set again on every row because the label changes the font and the load arrows
        // change the pen, and the next row's line needs the layer pen back.
        g.LINIENEINSTELLUNGEN(0, ThinWidth, colors::qbColor(LayerColour));
        if ((i > 0 && BO[Boundaries]) || (i == 0 && BO[Ground]))
            line(g, xs, z, 0, z);
        if (i < m && BO[Labels]) {
            // "B. n" 2 mm below the boundary, from 6 mm left of the wall on
            // the left side and from 2 mm right of it on the right side.
            float px = 0, py = 0;
            g.KOORDTRANS(0, z, px, py);
            g.SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 6, false, false, false, colors::qbColor(LayerColour));
            const float x = side == 1 ? px - 6 - g.EXDL() : px + 2 - g.EXDL();
            g.TEXT(x, py + 2 - g.EYDO(), QStringLiteral("B. ") + numfmt::format(double(rows[i].BNR), QStringLiteral("0")),
                   2, 0, 0, 1);
        }
        if (i != 0)
            continue;
        if (BO[Ground]) {
            g.LINIENEINSTELLUNGEN(0, ThinWidth, colors::qbColor(LayerColour));
            // Example: on the left side with OX = -1 and XL = 100, the hatching starts at x0 = 70.
            const float x0 = side == 1 ? (OX == 1 ? XL : 0.7f * XL) : (OX == 1 ? 0.7f * XR : XR);
            g.GELAENDESCHRAFFUR(x0, z, 1.0f, 3, 0, 2);
        }
        if (BO[Loads] && loads.p > 0 && loads.length != 0) {
            // The arrows stand on the ground, above it: on ground at the top
            // of the depth range (the wall head, where a surcharge most often
            // lies) above the plot's top edge, in the figure's margin. So
            // they are cut at the figure, not at the plot, as long as their
            // ground lies in the plot.
            const float top = z - loads.p * loads.length;
            // min and max allow YMIN to lie below or above YMAX. Cut is 1 only when the ground
            // depth lies inside the plotted range.
            const int cut = z >= std::min(YMIN, YMAX) && z <= std::max(YMIN, YMAX) ? 1 : 0;
            // Example: first = 1 and xs = -100 give eight arrows at x = -10, -20, ..., -80.
            for (int j = loads.first; j <= 8; ++j) {
                const float x = float(j) * xs / 10;
                float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                // Both ends are converted to page coordinates, because LINIE and PFEIL take page
                // positions and not world values.
                g.KOORDTRANS(x, top, x1, y1);
                g.KOORDTRANS(x, z, x2, y2);
                g.LINIENEINSTELLUNGEN(0, ThinWidth, colors::qbColor(LoadColour));
                g.LINIE(x1, y1, x2, y2, std::nullopt, cut);
                g.PFEIL(x1, y1, x2, y2, cut);
            }
        }
    }
}

float SystemSketch::loadScale(float pLeft, float pRight)
{
    // Example: pLeft = 10 and pRight = 5 give 10 / 2.5 = 4 kN/m² per mm.
    const float p = pLeft > pRight ? pLeft : pRight;
    // Without a positive load the scale is 1, so it is never 0.
    return p > 0 ? p / 2.5f : 1.0f;
}

float SystemSketch::depthPerMm()
{
    float x = 0, top = 0, bottom = 0;
    // Only the page y of the two ends of the depth range is used. The x output is discarded.
    g.KOORDTRANS(0, YMIN, x, top);
    g.KOORDTRANS(0, YMAX, x, bottom);
    if (bottom == top)
        return 0;
    // Example: YMIN = 0 and YMAX = 10 at page y 20 and 120 give 10 / 100 = 0.1 m per mm. The sign
    // flips when either direction is reversed.
    return (YMAX - YMIN) / (bottom - top);
}

void SystemSketch::restoreDefaults()
{
    g.LINIENEINSTELLUNGEN(0, 0, 0);
    g.SCHRIFTEINSTELLUNGEN();
}
