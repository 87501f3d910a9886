// Figure 23 of result page 2: the bedding forces S, the loads P and the
// support forces A that act on the wall in the step shown, as bars from the
// wall axis where they act (S and P at their section's middle, A at its
// support's depth), under the system sketch; and its legend, figure 24.

#include "mdiSEITE2.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "ResultColumns.h"
#include "SKALENLISTEN.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "ViewRow.h"
#include "WriteGroup.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <QScopeGuard>
#include <cmath>

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
const QString IDOBJEKT = QStringLiteral("IDOBJEKT");

Variant v16(int i) { return Variant(int16_t(i)); }

// The three series and their legend entries: colour (QBColor), label and
// the legend line's depth below the legend box's top edge (mm).
struct Series {
    int colour;
    const char* label;
    float y;
};
constexpr Series BeddingForces{2, "Bettungskräfte S", 41};
constexpr Series Loads{12, "Lasten P", 46};
constexpr Series SupportForces{9, "Auflagerkräfte A", 51};
constexpr float BarWidth = 0.4f;
// The legend's line samples and labels, mm from the legend box's left edge.
constexpr float LegendSampleLeft = 1, LegendSampleRight = 4, LegendLabelLeft = 5.5f;

const QString Title = QStringLiteral("Bettungskräfte, Lasten und Auflagerkräfte");

}  // namespace

// The forces on the wall in the step shown: per section (0 to n) its
// middle's depth ZP, bedding force S and load P; per support listed for the
// step its node, force A and depth.
struct mdiSEITE2::StepForces {
    int n = 0;
    calc::Array1<float> ZP, S, P;
    QList<int> node;
    QList<float> A, depth;
};

bool mdiSEITE2::setUpFigure23(clsGRAFIK& g, StepRunner& run)
{
    return run.steps({
        [&] {
            // The first drawing after a calculation writes the default
            // view row: x to the right, depth downward over the depth
            // range of the pressure diagram on page 1.
            if (!viewDefaultsDue(23))
                return;
            viewrow::write(table("G0"), 23,
                           {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}, {"RR", 10.0f}, {"RO", 10.0f},
                            {"RU", 11.0f}, {"MX", 0.0f}, {"MY", 0.0f}, {"MYMX", 0.0f}});
            viewrow::copyDepthRange(table("G0"), 11, 23);
        },
        [&] { readSketchState(); },
        [&] {
            // The x range from the data at every drawing when scaled
            // automatically, else as the axis dialog stored it.
            if (m_BVERF != 2)
                return;
            const bool automatic = m_sketch.BOA4 == 0;
            if (automatic) {
                table("G0").DVTS(QStringLiteral("MX"), 0, IDOBJEKT, v16(23));
                table("G0").DVTS(QStringLiteral("MY"), 0, IDOBJEKT, v16(23));
            }
            g.EBOXMIN(automatic);
            g.EBOXMAX(automatic);
        },
        [&] {
            g.EAXEX(1);
            g.ESKTX(0);
            SKALENLISTEN::standard().applyX(g);
            g.ETEXTX(QStringLiteral("S, P, A [kN/m]"));
            g.ESKZX(QStringLiteral("#0"));
            // The depth range always from the view row.
            SKALENLISTEN::standard().depthAxis(g, false);
            g.LINIENEINSTELLUNGEN(0, 0, 0);
            g.SCHRIFTEINSTELLUNGEN();
        },
    });
}

void mdiSEITE2::readSectionForces(StepForces& f)
{
    // The sections of the step shown, exactly that step; a missing row
    // gives 0.
    const Variant step = v16(m_AKTIZ);
    int32_t smallest = 0, largest = 0, rows = 0;
    table("A3").INDEXL(smallest, largest, rows, I0, step, I1);
    f.n = largest;
    f.ZP = resultcolumns::byIndex(table("A3"), QStringLiteral("ZP"), {{I0, step}}, I1, 0, f.n);
    f.S = resultcolumns::byIndex(table("A8"), QStringLiteral("S"), {{I0, step}}, I1, 0, f.n);
    f.P = resultcolumns::byIndex(table("A8"), QStringLiteral("R"), {{I0, step}}, I1, 0, f.n);
}

void mdiSEITE2::readSupportForces(StepForces& f)
{
    // The supports the calculation lists for the step, with the change of
    // their force within it, and where each stands in that step: a
    // support's force acts at its own depth, which need not be its
    // section's middle. The supports are taken only when every one of them
    // was read: none is drawn from a list that broke off.
    const Variant step = v16(m_AKTIZ);
    int32_t smallest = 0, largest = 0, m = 0;
    table("A6").INDEXL(smallest, largest, m, I0, step, I1);
    QList<int> node;
    QList<float> A, depth;
    for (int j = 0; j < m; ++j) {
        int16_t I2 = 0, number = 0;
        float force = 0;
        table("A6").DTVI(QStringLiteral("I2"), I2, I0, step, I1, v16(j));
        table("A6").DTVI(K, number, I0, step, I1, v16(j));
        table("A6").DTVS(QStringLiteral("P"), force, I0, step, I1, v16(j));
        const float z = SystemSketch::supportDepth(table("E3"), number, m_AKTIZ);
        node << I2;
        A << force;
        depth << z;
    }
    f.node = node;
    f.A = A;
    f.depth = depth;
}

namespace {

// An x axis symmetric about 0 over every bar, the depths of the sections'
// middles down.
void scaleToForces(clsGRAFIK& g, const calc::Array1<float>& ZP, const calc::Array1<float>& S,
                   const calc::Array1<float>& P, const QList<float>& A, int n)
{
    float lo = 0, hi = 0;
    auto take = [&](float v) {
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    };
    for (int i = 0; i <= n; ++i) {
        take(S(i));
        take(P(i));
    }
    for (float a : A)
        take(a);
    const clsGRAFIK::Series X = diagram::symmetric(lo, hi);
    clsGRAFIK::Series Y(0, n);
    for (int i = 0; i <= n; ++i)
        Y(i) = ZP(i);
    g.SKALEN(-1, &X, &Y);
}

}  // namespace

void mdiSEITE2::BILD23(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(23));
    WriteGroup writes(run);
    // Every way out commits the figure's view writes.
    const auto commitWrites = qScopeGuard([&] { writes.commit(); });
    writes.ensure();
    clsGRAFIK* g = nullptr;
    if (!run.step([&] {
            g = &newDiagram(m_grafik[23], 23, OBJ, XDL, YDO);
        })
        || !g)
        return;

    if (!setUpFigure23(*g, run))
        return;
    if (m_BVERF != 2)
        return;
    if (m_BOA3) {
        // The forces of a step are not summed over the steps.
        run.steps({
            [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0); },
            [&] { g->TEXT(10, 4, Title, 2, 0, 0, 0); },
            [&] { g->TEXT(10, 7, QStringLiteral("(werden bei Summenwerten nicht angegeben)"), 2, 0, 0, 0); },
        });
        return;
    }

    StepForces f;
    if (!run.steps({
            [&] { readSectionForces(f); },
            [&] { readSupportForces(f); },
            [&] { scaleToForces(*g, f.ZP, f.S, f.P, f.A, f.n); },
        }))
        return;

    const int n = f.n;
    run.steps({
        [&] {
            // Each value as stored, from the wall axis: negative ones to the
            // left, positive ones to the right.
            g->LINIENEINSTELLUNGEN(0, BarWidth, colors::qbColor(BeddingForces.colour));
            for (int i = 0; i <= n; ++i)
                diagram::line(*g, 0, f.ZP(i), f.S(i), f.ZP(i));
        },
        [&] {
            g->LINIENEINSTELLUNGEN(0, BarWidth, colors::qbColor(Loads.colour));
            for (int i = 0; i <= n; ++i)
                diagram::line(*g, 0, f.ZP(i), f.P(i), f.ZP(i));
        },
        [&] {
            // A support force at its support's depth; one whose node lies
            // outside the sections of the step draws nothing.
            g->LINIENEINSTELLUNGEN(0, BarWidth, colors::qbColor(SupportForces.colour));
            for (qsizetype j = 0; j < f.A.size(); ++j)
                if (f.node[j] >= 0 && f.node[j] <= n)
                    diagram::line(*g, 0, f.depth[j], f.A[j], f.depth[j]);
        },
        [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0); },
        [&] { g->TEXT(10, 4, Title, 2, 0, 0, 0); },
        [&] { SCHICHTENAUFBAU(*g, 23); },
    });
}

bool mdiSEITE2::viewDefaultsDue(int figure)
{
    if (m_BONEU)
        return true;
    // A row that never got its defaults (results stored before the figure
    // wrote one) takes them, so that the figure is scaled at all.
    Variant OY;
    table("G0").DTVV(QStringLiteral("OY"), OY, IDOBJEKT, v16(figure));
    return OY.isEmpty();
}

void mdiSEITE2::readSketchState()
{
    SketchState& s = m_sketch;
    s = SketchState();
    for (int i = 0; i < 7; ++i)
        table("E2").DTVB(QStringLiteral("BO%1").arg(i), s.BO[size_t(i)]);
    table("A1").DTVI(QStringLiteral("BOA4"), s.BOA4);
    table("A1").DTVI(QStringLiteral("AKTIZ"), m_AKTIZ);

    // Surface loads: the running sum as it stands at the step shown (the
    // latest step up to it), the load added in exactly that step.
    clsDATEN& E9 = table("E9");
    for (int k = 1; k <= 2; ++k) {
        const Variant side = v16(k);
        float SP = 0, P = 0;
        E9.DTVS(QStringLiteral("SP"), SP, I0, v16(LETZTERZEITSCHRITT(m_AKTIZ, E9, side)), K, side);
        E9.DTVS(QStringLiteral("P"), P, I0, v16(m_AKTIZ), K, side);
        (k == 1 ? s.SPL : s.SPR) = SP;
        (k == 1 ? s.PL : s.PR) = P;
    }

    // Groundwater: a side has water when it was given more than its level
    // row (a pressure needs two ordinates); the level is row 0 as it stands
    // at the step shown.
    if (m_BVERF != 2)
        return;
    clsDATEN& E7 = table("E7");
    for (int k = 1; k <= 2; ++k) {
        const Variant side = v16(k);
        int16_t smallest = 0, largest = 0, rows = 0;
        E7.Index(smallest, largest, rows, K, side, I1);
        if (largest <= 0)
            continue;
        const int16_t at = LETZTERZEITSCHRITT(m_AKTIZ, E7, side);
        if (at < 0)
            continue;
        Variant level;
        E7.DTVV(QStringLiteral("Z"), level, I0, v16(at), K, side, I1, v16(0));
        if (!level.isEmpty())
            (k == 1 ? s.WSPL : s.WSPR) = level.toSingle();
    }
}

void mdiSEITE2::SCHICHTENAUFBAU(clsGRAFIK& g, int16_t NR)
{
    StepRunner run(QStringLiteral("Schichtenaufbau"));
    std::optional<SystemSketch> sketch;
    if (!run.step([&] { sketch.emplace(g, table("G0"), NR); }) || !sketch)
        return;
    SystemSketch& s = *sketch;
    const SketchState& c = m_sketch;
    const float head = m_Z, foot = m_Z + m_L;
    float m = 0, scale = 1;
    const bool changes = m_BVERF == 2 && !m_BOA3;
    run.steps({
        [&] { s.wall(head, foot); },
        [&] {
            // Depth units per millimetre of the wall on the page: the load
            // arrows are drawn in the diagram's depth units. A wall of no
            // length has no scale and gets no arrows.
            float x = 0, yHead = 0, yFoot = 0;
            g.KOORDTRANS(0, head, x, yHead);
            g.KOORDTRANS(0, foot, x, yFoot);
            m = yFoot != yHead ? (s.YMAX - s.YMIN) / (yFoot - yHead) : 0;
            if (!std::isfinite(m))
                m = 0;
        },
        [&] {
            // The sections of equal height, from the head; none at the
            // foot, none on a wall without sections or length.
            if (!c.BO[SystemSketch::Ticks] || m_IT < 1 || !(m_L > 0))
                return;
            const float h = m_L / m_IT;
            s.tick(head);
            for (int i = 1; i <= m_IT - 1; ++i)
                s.tick(head + float(i) * h);
        },
        [&] {
            // Supports are drawn on the left side whatever their direction.
            if (!c.BO[SystemSketch::Supports])
                return;
            for (float z : SystemSketch::supportLevels(table("E3"), true, m_AKTIZ))
                s.support(z);
        },
        [&] {
            if (!c.BO[SystemSketch::Water] || m_BVERF != 2)
                return;
            if (c.WSPL)
                s.waterLevel(1, *c.WSPL);
            if (c.WSPR)
                s.waterLevel(2, *c.WSPR);
        },
        [&] {
            // In the view of a step's changes the loads added in the step,
            // otherwise their running sums.
            scale = changes ? SystemSketch::loadScale(c.PL, c.PR) : SystemSketch::loadScale(c.SPL, c.SPR);
        },
        [&] {
            const auto rows = SystemSketch::layerRows(table("E4"), 1, m_AKTIZ, c.BO[SystemSketch::Labels]);
            s.layers(1, rows, c.BO, {changes ? c.PL : c.SPL, m / scale, 1});
        },
        [&] {
            const auto rows = SystemSketch::layerRows(table("E4"), 2, m_AKTIZ, c.BO[SystemSketch::Labels]);
            s.layers(2, rows, c.BO, {changes ? c.PR : c.SPR, m / scale, 1});
        },
    });
    s.restoreDefaults();
}

// ---------------------------------------------------------------------------
// Figure 24: the legend of figure 23.

void mdiSEITE2::BILD24(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(24));
    WriteGroup writes(run);
    // Every way out commits the figure's view writes.
    const auto commitWrites = qScopeGuard([&] { writes.commit(); });
    writes.ensure();
    clsGRAFIK* g = nullptr;
    Target target;
    if (!run.step([&] {
            target = figureTarget(24, OBJ, XDL, YDO);
            m_grafik[24] = diagramOnTarget(target, 24, m_ID);
            g = m_grafik[24].get();
        })
        || !g)
        return;
    const QList<Series> entries = {BeddingForces, Loads, SupportForces};
    run.steps({
        [&] {
            // One world unit a millimetre from the box's top left corner,
            // y downward.
            if (viewDefaultsDue(24))
                viewrow::write(table("G0"), 24,
                               {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 0.0f}, {"RR", 0.0f}, {"RO", 0.0f},
                                {"RU", 0.0f}, {"MX", 1.0f}, {"MY", 1.0f}, {"XMAX", target.ELX}, {"YMAX", target.ELY},
                                {"MYMX", 1.0f}});
        },
        [&] {
            g->EAXEX(0);
            g->EAXEY(0);
        },
        [&] { g->LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { g->SCHRIFTEINSTELLUNGEN(); },
        [&] { g->SKALEN(0); },
        [&] {
            // The series are drawn for the changes of a step only.
            if (m_BVERF != 2 || m_BOA3)
                return;
            // Each label beside its line sample, centred on it, as in the
            // other legends. The box is 25 mm wide, and "Bettungskräfte S"
            // needs 21 mm in 8 points: the samples are 3 mm long and the
            // labels in 7 points, so that both fit.
            for (const Series& e : entries) {
                g->LINIENEINSTELLUNGEN(0, BarWidth, colors::qbColor(e.colour));
                diagram::line(*g, LegendSampleLeft, e.y, LegendSampleRight, e.y);
            }
            g->LINIENEINSTELLUNGEN(0, 0, 0);
            g->SCHRIFTEINSTELLUNGEN(QString(), 7);
            for (const Series& e : entries)
                g->TEXT(LegendLabelLeft, e.y, QString::fromUtf8(e.label), 2, 0, 0, 1);
            g->SCHRIFTEINSTELLUNGEN();
        },
    });
}
