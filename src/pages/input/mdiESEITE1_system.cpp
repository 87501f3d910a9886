// Figure 111 of the input graphics page: the entered system over depth, with
// the entered pressures for given loads, and its system sketch.

#include "mdiESEITE1.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "MessageService.h"
#include "PressureLines.h"
#include "RuntimeError.h"
#include "SKALENLISTEN.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "ViewRow.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <algorithm>
#include <cmath>

namespace {

const QString I0 = QStringLiteral("I0");
const QString I1 = QStringLiteral("I1");
const QString K = QStringLiteral("K");
const QString Z = QStringLiteral("Z");

Variant side(int k) { return Variant(int16_t(k)); }

clsGRAFIK::Series series(const QList<float>& values)
{
    clsGRAFIK::Series s(0, int(values.size()) - 1);
    for (int i = 0; i < values.size(); ++i)
        s(i) = values[i];
    return s;
}

// A range that the data widen; empty until the first value.
struct Range {
    std::optional<float> lo, hi;
    void start(float v) { lo = hi = v; }
    void widen(float v)
    {
        if (!lo) {
            start(v);
            return;
        }
        if (v < *lo)
            lo = v;
        if (v > *hi)
            hi = v;
    }
};

// The axes of a figure without pressures: x from -10 to 10, z over the
// wall from its head to its foot, head + length.
void frameTheWall(Range& x, Range& y, float head, float length)
{
    x.start(-10);
    x.widen(10);
    y.start(head);
    y.widen(head + length);
}

}  // namespace

void mdiESEITE1::BILD111(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(111));
    Target t;
    auto G = [this]() -> clsGRAFIK& { return made(m_GRAFIK111); };
    bool ended = false;

    if (!run.step([&] { t = figureTarget(111, OBJ, XDL, YDO); }))
        return;
    // The object is made anew for the screen or the paper. One that cannot
    // be made leaves the figure out after its box: the object of an earlier
    // drawing, set up for that drawing's surface, is not used in its place.
    if (OBJ == 0 || OBJ == 1) {
        m_GRAFIK111.reset();
        if (!run.step([&] { m_GRAFIK111 = std::make_unique<clsGRAFIK>(); }) || !m_GRAFIK111)
            return;
    }
    const bool through = run.steps({
        [&] {
            if (m_BONEU)
                viewrow::write(table("G0"), 111,
                               {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}, {"RR", 10.0f}, {"RO", 15.0f},
                                {"RU", 11.0f}, {"MX", 0.0f}, {"MY", 0.0f}, {"MYMX", 0.0f}});
        },
        [&] { readSketchChoices(); },
        [&] { readWaterLevels(); },
        [&] { systemSetup(G(), t, OBJ); },
    });
    if (!through)
        return;
    if (m_BVERF == 0) {
        if (!givenLoads(G(), run))
            return;
    } else if (m_BVERF == 1 && m_L == 0) {
        msgBox(QStringLiteral("Wandlänge nicht angegeben"), vb::OKOnly);
        ended = true;
    } else if (!run.step([&] { depthAxisOnly(G()); })) {
        return;
    }
    if (ended)
        return;
    run.steps({
        [&] { SCHICHTENAUFBAU(G(), 111); },
        [&] {
            G().SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0);
            G().TEXT(10, 9, QStringLiteral("Bemessungssituation"), 2, 0, 0, 0);
        },
    });
}

// The sketch's elements, the time step shown and the surcharges of each side
// at that step.
void mdiESEITE1::readSketchChoices()
{
    clsDATEN& E2 = table("E2");
    for (int i = 0; i < 7; ++i) {
        m_BO[size_t(i)] = false;
        E2.DTVB(QStringLiteral("BO%1").arg(i), m_BO[size_t(i)]);
    }
    m_AKTIZ = 0;
    table("A1").DTVI(QStringLiteral("AKTIZ"), m_AKTIZ);
    clsDATEN& E9 = table("E9");
    for (int k = 1; k <= 2; ++k) {
        float& sp = k == 1 ? m_SPL : m_SPR;
        sp = 0;
        E9.DTVS(QStringLiteral("SP"), sp, I0, Variant(LETZTERZEITSCHRITT(m_AKTIZ, E9, side(k))), K, side(k));
    }
}

// Each side's groundwater level on its own: for given loads and
// displacement-dependent loads the side's first water-pressure row at the
// time step shown, for given displacements the side's level. A side without
// one has none (and shows none).
void mdiESEITE1::readWaterLevels()
{
    m_WSPL.reset();
    m_WSPR.reset();
    for (int k = 1; k <= 2; ++k) {
        Variant level;
        if (m_BVERF == 1) {
            table("E10").DTVV(Z, level, K, side(k));
        } else if (m_BVERF == 0 || m_BVERF == 2) {
            clsDATEN& E7 = table("E7");
            const int16_t step = LETZTERZEITSCHRITT(m_AKTIZ, E7, side(k));
            if (step >= 0)
                E7.DTVV(Z, level, I0, Variant(step), K, side(k), I1, Variant(int16_t(0)));
        }
        if (!level.isEmpty() && !level.isNull())
            (k == 1 ? m_WSPL : m_WSPR) = level.toSingle();
    }
}

// Surface, axes, scale lists, titles, pen and font of figure 111.
void mdiESEITE1::systemSetup(clsGRAFIK& g, const Target& t, int OBJ)
{
    g.EID(m_ID);
    g.EIDOBJEKT(111);
    g.EOBJEKT(t.surface);
    g.EXDL(t.EXDL);
    g.EYDO(t.EYDO);
    if (OBJ == 1) {
        g.ELX(t.ELX);
        g.ELY(t.ELY);
    }
    if (m_BVERF == 2) {
        // The x axis of the sketch alone is fixed; its scales are worked out
        // anew at every drawing, the depth range stays as stored.
        viewrow::write(table("G0"), 111, {{"MX", 0.0f}, {"MY", 0.0f}});
        g.EBOXMIN(true);
        g.EBOXMAX(true);
    } else {
        g.EBOXMIN(m_BONEU);
        g.EBOXMAX(m_BONEU);
    }
    const SKALENLISTEN& lists = SKALENLISTEN::standard();
    g.EAXEX(1);
    g.ESKTX(0);
    lists.applyX(g);
    if (m_BVERF == 0) {
        g.ETEXTX(QStringLiteral("e, w  [kN/m{h,1}2]"));
    } else {
        // One tick interval and no numbers: the x axis only frames the
        // sketch.
        g.ELXIT(QList<float>(12, 1.0f));
        g.ELXZL(QList<float>(12, 0.0f));
    }
    lists.depthAxis(g, m_BONEU);
    g.LINIENEINSTELLUNGEN(0, 0, 0);
    g.SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
}

// Scales figure 111 from the x pair and the z pair widened by the layer
// tops of both sides, left first: for given loads and given displacements
// every row of the side, for displacement-dependent loads the rows of the
// time step shown. A side without rows reads one depth 0. The pairs are the
// whole data of the axes: the lines and the sketch drawn later do not widen
// them.
void mdiESEITE1::scaleWithLayerTops(clsGRAFIK& g, float xlo, float xhi, float zlo, float zhi)
{
    clsDATEN& E4 = table("E4");
    for (int k = 1; k <= 2; ++k) {
        const Variant step(m_BVERF == 2 ? LETZTERZEITSCHRITT(m_AKTIZ, E4, side(k)) : int16_t(0));
        int16_t mini = 0, h = 0, an = 0;
        if (m_BVERF == 2)
            E4.Index(mini, h, an, I0, step, K, side(k), I1);
        else
            E4.Index(mini, h, an, K, side(k), I1);
        for (int16_t i = 0; i <= h; ++i) {
            float z = 0;
            if (m_BVERF == 2)
                E4.DTVS(Z, z, I0, step, K, side(k), I1, Variant(i));
            else
                E4.DTVS(Z, z, K, side(k), I1, Variant(i));
            zlo = std::min(zlo, z);
            zhi = std::max(zhi, z);
        }
    }
    const clsGRAFIK::Series xs = diagram::pair(xlo, xhi), zs = diagram::pair(zlo, zhi);
    g.SKALEN(-1, &xs, &zs);
}

// Given displacements and displacement-dependent loads: the sketch alone on
// a depth axis from the wall head to the wall foot, widened by the layer
// tops; for displacement-dependent loads with the time step shown.
void mdiESEITE1::depthAxisOnly(clsGRAFIK& g)
{
    Range x, y;
    frameTheWall(x, y, m_Z, m_L);
    scaleWithLayerTops(g, *x.lo, *x.hi, *y.lo, *y.hi);
    if (m_BVERF == 2) {
        g.SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0);
        g.TEXT(0.2f, 2, QStringLiteral("Zeitschritt %1").arg(m_AKTIZ), 2, 0, 0, 0);
    }
}

// The entered pressures of both sides (index 1 left, 2 right): the earth
// pressure just above and just below each depth, the water-pressure
// ordinates and their depths, and whether a side has a water-pressure
// distribution.
struct mdiESEITE1::EnteredPressures {
    std::array<QList<float>, 3> above, below, earthZ, water, waterZ;
    std::array<bool, 3> entered{};
};

// Earth pressure: per depth the value just above and just below; left
// pressures, right pressures, left depths, right depths. A side is taken
// once its pressures and depths were all read: a read that breaks off
// leaves the side without earth pressure (drawn nowhere, no strip ticks),
// never a line of the depths read before it, closed to the wall as though
// the side ended there.
void mdiESEITE1::readEnteredEarth(clsDATEN& E6, EnteredPressures& p)
{
    const QString OUEG = QStringLiteral("OUEG");
    std::array<int16_t, 3> n{};
    for (int k = 1; k <= 2; ++k) {
        int16_t mini = 0, maxi = 0;
        E6.Index(mini, maxi, n[size_t(k)], K, side(k), OUEG, Variant(int16_t(0)), I1);
    }
    std::array<QList<float>, 3> above, below;
    for (int k = 1; k <= 2; ++k) {
        for (int16_t i = 0; i < n[size_t(k)]; ++i) {
            float a = 0, b = 0;
            E6.DTVS(QStringLiteral("EEGH"), a, K, side(k), I1, Variant(i), OUEG, Variant(int16_t(0)));
            E6.DTVS(QStringLiteral("EEGH"), b, K, side(k), I1, Variant(i), OUEG, Variant(int16_t(1)));
            above[size_t(k)] << a;
            below[size_t(k)] << b;
        }
    }
    for (int k = 1; k <= 2; ++k) {
        QList<float> depths;
        for (int16_t i = 0; i < n[size_t(k)]; ++i) {
            float z = 0;
            E6.DTVS(Z, z, K, side(k), OUEG, Variant(int16_t(0)), I1, Variant(i));
            depths << z;
        }
        p.above[size_t(k)] = above[size_t(k)];
        p.below[size_t(k)] = below[size_t(k)];
        p.earthZ[size_t(k)] = depths;
    }
}

// Water pressure: each side with two or more ordinates holds them; any
// other side holds one ordinate of pressure 0 at its last earth-pressure
// depth, which only marks a strip boundary. The ordinates and depths are
// taken only when all of them were read: a read that breaks off leaves no
// water at all, never pressures without their depths.
void mdiESEITE1::readEnteredWater(clsDATEN& E7, EnteredPressures& p)
{
    std::array<int16_t, 3> m{};
    for (int k = 1; k <= 2; ++k) {
        int16_t mini = 0, maxi = 0;
        E7.Index(mini, maxi, m[size_t(k)], K, side(k), I1);
        p.entered[size_t(k)] = m[size_t(k)] >= 2;
    }
    std::array<QList<float>, 3> water, waterZ;
    for (int k = 1; k <= 2; ++k)
        for (int16_t i = 0; p.entered[size_t(k)] && i < m[size_t(k)]; ++i) {
            float w = 0;
            E7.DTVS(QStringLiteral("W"), w, K, side(k), I1, Variant(i));
            water[size_t(k)] << w;
        }
    for (int k = 1; k <= 2; ++k) {
        if (p.entered[size_t(k)]) {
            for (int16_t i = 0; i < m[size_t(k)]; ++i) {
                float z = 0;
                E7.DTVS(Z, z, K, side(k), I1, Variant(i));
                waterZ[size_t(k)] << z;
            }
        } else if (!p.earthZ[size_t(k)].isEmpty()) {
            water[size_t(k)] << 0.0f;
            waterZ[size_t(k)] << p.earthZ[size_t(k)].last();
        }
    }
    p.water = water;
    p.waterZ = waterZ;
}

// The smallest pressure is sought among the values just above the depths,
// the largest among those just below; a side without earth-pressure rows
// adds nothing. The pressure axis is symmetric about the wall.
void mdiESEITE1::scaleToEnteredPressures(clsGRAFIK& g, const EnteredPressures& p)
{
    Range x, y;
    for (int k = 1; k <= 2; ++k) {
        for (int i = 0; i < p.earthZ[size_t(k)].size(); ++i) {
            if (!x.lo) {
                x.start(p.above[size_t(k)][i]);
                y.start(p.earthZ[size_t(k)][i]);
            }
            if (p.above[size_t(k)][i] < *x.lo)
                x.lo = p.above[size_t(k)][i];
            if (p.below[size_t(k)][i] > *x.hi)
                x.hi = p.below[size_t(k)][i];
            y.widen(p.earthZ[size_t(k)][i]);
        }
    }
    if (!x.lo)
        frameTheWall(x, y, m_Z, m_L);
    for (int k = 1; k <= 2; ++k) {
        for (int i = 0; p.entered[size_t(k)] && i < p.water[size_t(k)].size(); ++i) {
            x.widen(p.water[size_t(k)][i]);
            y.widen(p.waterZ[size_t(k)][i]);
        }
    }
    // Symmetric about the wall: from -a to +a, a the larger magnitude.
    if (std::abs(*x.lo) < *x.hi)
        x.lo = -*x.hi;
    else if (std::abs(*x.lo) > *x.hi)
        x.hi = -*x.lo;
    scaleWithLayerTops(g, *x.lo, *x.hi, *y.lo, *y.hi);
}

// Given loads: the entered earth and water pressures of both sides as four
// lines over depth, on a pressure axis symmetric about the wall. False when
// the user left the figure in an error box.
bool mdiESEITE1::givenLoads(clsGRAFIK& g, StepRunner& run)
{
    clsDATEN& E6 = table("E6");
    clsDATEN& E7 = table("E7");
    EnteredPressures p;
    if (!run.steps({[&] { readEnteredEarth(E6, p); }, [&] { readEnteredWater(E7, p); }}))
        return false;
    m_ZKNOTENL = p.earthZ[1];
    m_ZKNOTENR = p.earthZ[2];
    m_ZWDRUCKL = p.waterZ[1];
    m_ZWDRUCKR = p.waterZ[2];

    if (!run.step([&] { scaleToEnteredPressures(g, p); }))
        return false;

    // Each line with its closing line from its last point back to the wall.
    auto line = [&](const PressureLine& pen, const QList<float>& xs, const QList<float>& zs) {
        if (xs.isEmpty())
            return;
        g.LINIENEINSTELLUNGEN(pen.style, pen.width, colors::qbColor(pen.colour));
        g.POLYGON(series(xs), series(zs), 0, 0, 0, QString(), 0, 0, false);
        diagram::line(g, xs.last(), zs.last(), 0, zs.last());
    };
    return run.steps({
        [&] {
            for (int k = 1; k <= 2; ++k) {
                QList<float> xs, zs;
                for (int i = 0; i < p.earthZ[size_t(k)].size(); ++i) {
                    xs << p.above[size_t(k)][i] << p.below[size_t(k)][i];
                    zs << p.earthZ[size_t(k)][i] << p.earthZ[size_t(k)][i];
                }
                line(PressureLines[size_t(k - 1)], xs, zs);
            }
        },
        [&] {
            for (int k = 1; k <= 2; ++k)
                if (p.entered[size_t(k)])
                    line(PressureLines[size_t(k + 1)], p.water[size_t(k)], p.waterZ[size_t(k)]);
        },
    });
}

// The system sketch over figure 111: wall, subdivisions, supports,
// groundwater, layers with their labels, ground surface and surface loads,
// each element but the wall under its switch E2.BO0 .. BO6. It leaves the
// load scale LASTMASSSTAB that figure 114 shows.
void mdiESEITE1::SCHICHTENAUFBAU(clsGRAFIK& g, int16_t NR)
{
    using S = SystemSketch;
    SystemSketch sketch(g, table("G0"), NR);
    sketch.wall(m_Z, m_Z + m_L);

    if (m_BO[S::Ticks]) {
        if (m_STPA == 1) {
            sketch.tick(m_Z);
            for (int k = 1; k <= m_IT; ++k)
                sketch.tick(m_Z + float(k) * m_L / m_IT);
        } else if (m_STPA == 0 && m_BVERF == 0) {
            // Strips adapted to the pressure distributions: a boundary at
            // every entered ordinate. The other methods have no such strips.
            for (const QList<float>* list : {&m_ZKNOTENL, &m_ZKNOTENR, &m_ZWDRUCKL, &m_ZWDRUCKR})
                for (float z : *list)
                    sketch.tick(z);
        }
    }

    // Given displacements draw no supports.
    if (m_BO[S::Supports] && (m_BVERF == 0 || m_BVERF == 2))
        for (float z : S::supportLevels(table("E3"), m_BVERF == 2, m_AKTIZ))
            sketch.support(z);

    if (m_BO[S::Water]) {
        clsDATEN& E7 = table("E7");
        for (int k = 1; k <= 2; ++k) {
            const std::optional<float> level = k == 1 ? m_WSPL : m_WSPR;
            if (!level)
                continue;
            int16_t mini = 0, n = 0, an = 0;
            E7.Index(mini, n, an, K, side(k), I1);
            // Given displacements draw any level given; the other methods
            // only that of a side with a water-pressure distribution.
            if (m_BVERF == 1 || ((m_BVERF == 0 || m_BVERF == 2) && n > 0))
                sketch.waterLevel(k, *level);
        }
    }

    // The arrows take the plot's own depth scale, so that 10 mm of arrow
    // stand for 10 * LASTMASSSTAB kN/m² as figure 114 says. A wall without
    // length carries no loads.
    m_LASTMASSSTAB = SystemSketch::loadScale(m_SPL, m_SPR);
    const float perMm = m_L != 0 ? sketch.depthPerMm() : 0.0f;
    clsDATEN& E4 = table("E4");
    for (int k = 1; k <= 2; ++k) {
        const QList<S::LayerRow> rows = S::layerRows(E4, k, m_AKTIZ, m_BO[S::Labels]);
        sketch.layers(k, rows, m_BO, {k == 1 ? m_SPL : m_SPR, perMm / m_LASTMASSSTAB, 0});
    }
    sketch.restoreDefaults();
}
