// Figure 11 of result page 1: earth and water pressure on both wall sides
// over the depth, with the system sketch, by calculation method.

#include "mdiSEITE1.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "BasicNumerics.h"
#include "ResultColumns.h"
#include "SKALENLISTEN.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "ViewRow.h"
#include "WriteGroup.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using diagram::line;
using diagram::pair;

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
const QString OUEG = QStringLiteral("OUEG"), IDOBJEKT = QStringLiteral("IDOBJEKT");

Variant side(int k) { return Variant(int16_t(k)); }
Variant step(int t) { return Variant(int16_t(t)); }

}  // namespace

// Groundwater levels, each side from its own rows at every drawing: none
// (Empty) where the side has no water-pressure distribution at the shown
// step.
void mdiSEITE1::readWaterLevels()
{
    Choices& c = m_fig11;
    c.WSPL = Variant();
    c.WSPR = Variant();
    for (int k : {1, 2}) {
        Variant& level = k == 1 ? c.WSPL : c.WSPR;
        if (m_BVERF == 1) {
            table("E10").DTVV(QStringLiteral("Z"), level, K, side(k));
            if (level.isNull())
                level = Variant();
        } else if (m_BVERF == 0 || m_BVERF == 2) {
            const int16_t t = LETZTERZEITSCHRITT(c.AKTIZ, table("E7"), side(k));
            if (t < 0)
                continue;
            int16_t mini = 0, maxi = 0, an = 0;
            table("E7").Index(mini, maxi, an, I0, step(t), K, side(k), I1);
            if (maxi > 0)
                table("E7").DTVV(QStringLiteral("Z"), level, I0, step(t), K, side(k), I1, step(0));
        }
    }
}

// Figure 11's object, its view row, the choices of its dialog, the
// surcharges and water levels of the step shown for its sketch, and its
// axes. False when the engineer left the figure, or when its object could
// not be made (the figure is then left out after its box).
bool mdiSEITE1::setUpFigure11(clsGRAFIK*& g, int OBJ, float XDL, float YDO, StepRunner& run)
{
    Choices& c = m_fig11;
    const Variant row11{int16_t(11)};
    if (!run.step([&] { g = &newDiagram(GRAFIK11, 11, OBJ, XDL, YDO); }) || !g)
        return false;
    return run.steps({
        [&] {
            // The first drawing after a calculation writes the figure's
            // default view row; the ranges come from the data.
            if (m_BONEU)
                viewrow::write(table("G0"), 11, {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}, {"RR", 10.0f},
                                         {"RO", 15.0f}, {"RU", 11.0f}, {"MYMX", 0.0f}});
        },
        [&] {
            for (int i = 0; i < 7; ++i)
                table("E2").DTVB(QStringLiteral("BO%1").arg(i), c.BO[i]);
            table("A1").DTVB(QStringLiteral("BOA3"), c.BOA3);
            table("A1").DTVI(QStringLiteral("BOA4"), c.BOA4);
            table("A1").DTVI(QStringLiteral("AKTIZ"), c.AKTIZ);
        },
        [&] {
            // Surcharges: the running sum as it stands at the shown step,
            // the change made in exactly that step.
            c.SPL = c.SPR = c.PL = c.PR = 0;
            clsDATEN& E9 = table("E9");
            E9.DTVS(QStringLiteral("SP"), c.SPL, I0, step(LETZTERZEITSCHRITT(c.AKTIZ, E9, side(1))), K, side(1));
            E9.DTVS(QStringLiteral("SP"), c.SPR, I0, step(LETZTERZEITSCHRITT(c.AKTIZ, E9, side(2))), K, side(2));
            E9.DTVS(QStringLiteral("P"), c.PL, I0, step(c.AKTIZ), K, side(1));
            E9.DTVS(QStringLiteral("P"), c.PR, I0, step(c.AKTIZ), K, side(2));
        },
        [&] { readWaterLevels(); },
        [&] {
            int16_t mini = 0, maxi = 0, an = 0;
            table("E3").Index(mini, maxi, an, I1);
            c.STUETZENANZAHL = an;
        },
        [&] {
            // Methods 0 and 1 take the x range from the data only after a
            // calculation; method 2 follows the dialog's choice.
            bool automatic = m_BONEU;
            if (m_BVERF == 2) {
                automatic = c.BOA4 == 0;
                if (automatic) {
                    table("G0").DVTS(QStringLiteral("MX"), 0, IDOBJEKT, row11);
                    table("G0").DVTS(QStringLiteral("MY"), 0, IDOBJEKT, row11);
                }
            }
            g->EBOXMIN(automatic);
            g->EBOXMAX(automatic);
        },
        [&] {
            g->EAXEX(1);
            g->ESKTX(0);
            SKALENLISTEN::standard().applyX(*g);
            if (m_BVERF == 0 || (m_BVERF == 2 && c.BOA3))
                g->ETEXTX(QStringLiteral("e, w [kN/m{h,1}2]"));
            else if (m_BVERF == 2)
                g->ETEXTX(QStringLiteral("{g,1}De, {g,1}Dw [kN/m{h,1}2]"));
            else if (m_BVERF == 1)
                g->ETEXTX(QStringLiteral("e [kN/m{h,1}2]"));
            g->ESKZX(QStringLiteral("#0"));
            SKALENLISTEN::standard().depthAxis(*g, m_BONEU);
            g->LINIENEINSTELLUNGEN(0, 0, 0);
            g->SCHRIFTEINSTELLUNGEN();
        },
    });
}

void mdiSEITE1::BILD11(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(11));
    WriteGroup writes(run);
    // Every way out commits the figure's view writes.
    const auto commitWrites = qScopeGuard([&] { writes.commit(); });
    writes.ensure();
    clsGRAFIK* g = nullptr;
    Choices& c = m_fig11;
    // The pressure extremes and the depths of the sketch's strip ticks are
    // found anew by the method's part, or not at all: a figure left out
    // before it read them leaves no value of an earlier drawing to table 13,
    // nor depths to the sketches of this page.
    m_ext.found.EMAXL = m_ext.found.EMAXR = m_ext.found.WMAXL = m_ext.found.WMAXR = false;
    for (QList<float>* depths : {&c.ZKNOTENL, &c.ZKNOTENR, &c.ZWDRUCKL, &c.ZWDRUCKR})
        depths->clear();
    if (!setUpFigure11(g, OBJ, XDL, YDO, run) || !g)
        return;

    bool goOn = true;
    QString caption;
    switch (m_BVERF) {
    case 0:
        goOn = givenPressures(*g, run);
        caption = QStringLiteral("Bemessungssituation");
        break;
    case 1:
        goOn = pressuresOfAllSteps(*g, run);
        caption = QStringLiteral("Erddruck");
        break;
    case 2:
        goOn = pressuresOfTheStep(*g, run);
        caption = QStringLiteral("Erd- und Wasserdruck");
        break;
    default: return;
    }
    if (!goOn)
        return;
    run.steps({
        [&] { g->LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0); },
        [&] {
            if (m_BVERF == 2) {
                const QString line = QStringLiteral("Zeitschritt %1, %2")
                                         .arg(c.AKTIZ)
                                         .arg(c.BOA3 ? QStringLiteral("Summenwerte") : QStringLiteral("Differenzwerte"));
                g->TEXT(0.2f, 2, line, 2, 0, 0, 0);
            }
        },
        [&] { g->TEXT(10, 9, caption, 2, 0, 0, 0); },
        [&] { SCHICHTENAUFBAU(*g, 11); },
    });
}

// ---------------------------------------------------------------------------
// Method 0: the given distributions of both sides, cut at the computed foot.

// A side's given distributions. The earth pressure and the water are each
// taken only when read to their end: a part whose read broke off holds
// nothing, is drawn nowhere and gives no extreme.
struct mdiSEITE1::GivenSide {
    QList<float> EH0, EH1, z;  // earth pressure just above and below each node, node depth
    QList<float> W, zw;        // water-pressure ordinates and their depths
    bool water = false;        // two or more ordinates: a distribution to draw
    bool earthRead = false, waterRead = false;
};

namespace {

// The extreme of a side down to the foot WL: the left side's pressures are
// negative (its extreme the smallest value), the right side's positive.
// Below the foot only the value at the foot itself counts, and only when it
// is the more extreme one.
float extremeAboveFoot(const QList<float>& above, const QList<float>& below, const QList<float>& z, bool smallest,
                       float WL)
{
    float e = 0;
    auto take = [&](float v) { e = smallest ? std::min(e, v) : std::max(e, v); };
    for (int i = 0; i < z.size(); ++i) {
        if (z[i] <= WL) {
            take(above[i]);
            take(below[i]);
        } else if (i > 0 && z[i - 1] < WL) {
            take(LININT(z[i - 1], z[i], WL, below[i - 1], above[i]));
        }
    }
    return e;
}

// A side's earth-pressure curve down to the foot WL, one polyline per
// segment, then the line back to the wall at the depth where it ends.
void earthCurveToFoot(clsGRAFIK& g, const QList<float>& above, const QList<float>& below, const QList<float>& z,
                      float WL)
{
    clsGRAFIK::Series X(0, 2), Y(0, 2);
    bool drawn = false;
    for (int i = 1; i < z.size(); ++i) {
        if (z[i] <= WL) {
            X(0) = below[i - 1], Y(0) = z[i - 1];
            X(1) = above[i], Y(1) = z[i];
            X(2) = below[i], Y(2) = z[i];
        } else if (z[i - 1] < WL) {
            const float f = LININT(z[i - 1], z[i], WL, below[i - 1], above[i]);
            X(0) = below[i - 1], Y(0) = z[i - 1];
            X(1) = f, Y(1) = WL;
            X(2) = f, Y(2) = WL;
        } else {
            continue;
        }
        g.POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
        drawn = true;
    }
    if (drawn)
        line(g, X(1), Y(1), 0, Y(1));
}

// A side's water-pressure curve down to the foot WL, and the line back to
// the wall where it ends.
void waterCurveToFoot(clsGRAFIK& g, const QList<float>& w, const QList<float>& z, float WL)
{
    float endX = 0, endZ = 0;
    bool drawn = false;
    for (int i = 1; i < z.size(); ++i) {
        float x2 = w[i], z2 = z[i];
        if (z[i] > WL) {
            if (!(z[i - 1] < WL))
                continue;
            x2 = LININT(z[i - 1], z[i], WL, w[i - 1], w[i]);
            z2 = WL;
        }
        line(g, w[i - 1], z[i - 1], x2, z2);
        endX = x2, endZ = z2;
        drawn = true;
    }
    if (drawn)
        line(g, endX, endZ, 0, endZ);
}

}  // namespace

void mdiSEITE1::readGivenSide(int k, GivenSide& d)
{
    d = GivenSide{};
    int16_t mini = 0, maxi = 0, an = 0;
    table("E6").Index(mini, maxi, an, K, side(k), OUEG, step(0), I1);
    QList<float> EH0, EH1, depth;
    for (int i = 0; i < an; ++i) {
        float a = 0, b = 0, z = 0;
        table("E6").DTVS(QStringLiteral("EEGH"), a, K, side(k), I1, step(i), OUEG, step(0));
        table("E6").DTVS(QStringLiteral("EEGH"), b, K, side(k), I1, step(i), OUEG, step(1));
        table("E6").DTVS(QStringLiteral("Z"), z, K, side(k), I1, step(i), OUEG, step(0));
        EH0 << a;
        EH1 << b;
        depth << z;
    }
    d.EH0 = EH0;
    d.EH1 = EH1;
    d.z = depth;
    d.earthRead = true;

    // Each side's water is tested and drawn on its own.
    table("E7").Index(mini, maxi, an, K, side(k), I1);
    const bool water = an > 1;
    QList<float> W, zw;
    if (water) {
        for (int i = 0; i < an; ++i) {
            float w = 0, z = 0;
            table("E7").DTVS(QStringLiteral("W"), w, K, side(k), I1, step(i));
            table("E7").DTVS(QStringLiteral("Z"), z, K, side(k), I1, step(i));
            W << w;
            zw << z;
        }
    } else if (!d.z.isEmpty()) {
        // No distribution: one ordinate 0 at the side's last node, for the
        // strip ticks of the sketch only.
        W << 0;
        zw << d.z.last();
    }
    d.W = W;
    d.zw = zw;
    d.water = water;
    d.waterRead = true;
}

bool mdiSEITE1::givenPressures(clsGRAFIK& g, StepRunner& run)
{
    GivenSide s[3];
    const float WL = m_WL;
    Extremes& x = m_ext;

    // Each side in a step of its own: after OK in the box of one, the
    // other is read and drawn all the same. The sketch's strip ticks come
    // from the depths read to their end.
    const bool read = run.steps({[&] { readGivenSide(1, s[1]); }, [&] { readGivenSide(2, s[2]); }});
    m_fig11.ZKNOTENL = s[1].z;
    m_fig11.ZKNOTENR = s[2].z;
    m_fig11.ZWDRUCKL = s[1].zw;
    m_fig11.ZWDRUCKR = s[2].zw;
    if (!read)
        return false;

    // Extremes of the parts read to their end; a part not read has none
    // and widens no range.
    x.EMAXL = x.EMAXR = x.WMAXL = x.WMAXR = 0;
    if (!run.step([&] {
            if (s[1].earthRead) {
                x.EMAXL = extremeAboveFoot(s[1].EH0, s[1].EH1, s[1].z, true, WL);
                x.found.EMAXL = true;
            }
            if (s[2].earthRead) {
                x.EMAXR = extremeAboveFoot(s[2].EH0, s[2].EH1, s[2].z, false, WL);
                x.found.EMAXR = true;
            }
            if (s[1].waterRead) {
                x.WMAXL = s[1].water ? extremeAboveFoot(s[1].W, s[1].W, s[1].zw, true, WL) : 0;
                x.found.WMAXL = true;
            }
            if (s[2].waterRead) {
                x.WMAXR = s[2].water ? extremeAboveFoot(s[2].W, s[2].W, s[2].zw, false, WL) : 0;
                x.found.WMAXR = true;
            }
        }))
        return false;

    if (!run.step([&] {
            const float a = std::min(x.EMAXL, x.WMAXL);
            const float b = std::max(x.EMAXR, x.WMAXR);
            const clsGRAFIK::Series X = diagram::symmetric(a, b), Y = pair(m_Z, WL);
            g.SKALEN(-1, &X, &Y);
        }))
        return false;

    const long earth = colors::qbColor(12), water = colors::qbColor(9);
    return run.steps({
        [&] {
            g.LINIENEINSTELLUNGEN(0, 0.2f, earth);
            if (!s[1].z.isEmpty())
                line(g, s[1].EH0[0], s[1].z[0], s[1].EH1[0], s[1].z[0]);
            g.LINIENEINSTELLUNGEN(2, 0.3f, earth);
            if (!s[2].z.isEmpty())
                line(g, s[2].EH0[0], s[2].z[0], s[2].EH1[0], s[2].z[0]);
        },
        [&] {
            g.LINIENEINSTELLUNGEN(0, 0.2f, earth);
            earthCurveToFoot(g, s[1].EH0, s[1].EH1, s[1].z, WL);
        },
        [&] {
            g.LINIENEINSTELLUNGEN(2, 0.3f, earth);
            earthCurveToFoot(g, s[2].EH0, s[2].EH1, s[2].z, WL);
        },
        [&] {
            if (s[1].water) {
                g.LINIENEINSTELLUNGEN(0, 0.2f, water);
                waterCurveToFoot(g, s[1].W, s[1].zw, WL);
            }
        },
        [&] {
            if (s[2].water) {
                g.LINIENEINSTELLUNGEN(2, 0.3f, water);
                waterCurveToFoot(g, s[2].W, s[2].zw, WL);
            }
        },
    });
}

// ---------------------------------------------------------------------------
// Method 1: the earth pressure at the nodes of both sides, one curve per
// time step.

namespace {

// The largest pressures of each side over all nodes 0 .. N and steps
// 0 .. IZ, kept for table 13, and the scales around them and the node
// depths z.
void scaleToAllSteps(clsGRAFIK& g, const QList<float>& z, const calc::Array2<float>& EHS1,
                     const calc::Array2<float>& EHS2, int N, int IZ, mdiSEITE1::Extremes& x)
{
    float right = EHS2(0, 0), left = EHS1(0, 0);
    float top = z[0], bottom = z[0];
    for (int i = 0; i <= N; ++i) {
        top = std::min(top, z[i]);
        bottom = std::max(bottom, z[i]);
        for (int t = 0; t <= IZ; ++t) {
            if (std::fabs(EHS1(i, t)) > std::fabs(left))
                left = EHS1(i, t);
            if (std::fabs(EHS2(i, t)) > std::fabs(right))
                right = EHS2(i, t);
        }
    }
    x.EMAXL = left;
    x.EMAXR = right;
    x.found.EMAXL = x.found.EMAXR = true;
    const clsGRAFIK::Series X = diagram::symmetric(right, left), Y = pair(top, bottom);
    g.SKALEN(-1, &X, &Y);
}

// The curves start at the first node loaded at time step 0; a side without
// pressure at step 0 is drawn from the head.
int firstLoadedNode(const calc::Array2<float>& e, int N)
{
    if (e(0, 0) != 0)
        return 0;
    for (int i = 0; i < N; ++i)
        if (e(i, 0) == 0 && e(i + 1, 0) != 0)
            return i + 1;
    return 0;
}

// One side's curve of every step 0 .. IZ from node start on, turned by
// sign, closed to the wall at its first and last node.
void curvesOfEveryStep(clsGRAFIK& g, const calc::Array2<float>& e, const QList<float>& z, int N, int IZ,
                       int start, float sign)
{
    if (N - start <= 0)
        return;
    clsGRAFIK::Series X(0, N - start), Y(0, N - start);
    for (int i = start; i <= N; ++i)
        Y(i - start) = z[i];
    for (int t = 0; t <= IZ; ++t) {
        for (int i = start; i <= N; ++i)
            X(i - start) = sign * e(i, t);
        g.POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
    }
    line(g, 0, z[start], X(0), z[start]);
    line(g, X(N - start), z[N], 0, z[N]);
}

}  // namespace

bool mdiSEITE1::pressuresOfAllSteps(clsGRAFIK& g, StepRunner& run)
{
    int N = 0;
    calc::Array2<float> EHS1, EHS2;
    QList<float>& z = m_fig11.ZKNOTENL;
    const int IZ = std::max<int>(0, m_IZ);

    // The node depths are taken when read to their end. A figure whose
    // pressures cannot be read to their end is left out after its box, as
    // there is nothing to scale or draw.
    bool read = false;
    if (!run.step([&] {
            int16_t mini = 0, maxi = 0, an = 0;
            table("A2").Index(mini, maxi, an, I1);
            N = maxi;
            const calc::Array1<float> depth =
                resultcolumns::byIndex(table("A2"), QStringLiteral("ZPS"), {{K, side(1)}, {OUEG, step(0)}}, I1, 0, N);
            QList<float> depths;
            for (int i = 0; i <= N; ++i)
                depths << depth(i);
            z = depths;
            EHS1 = resultcolumns::byIndex2(table("A2"), QStringLiteral("EHS"), {{K, side(1)}}, I1, 0, N, I0, 0, IZ);
            EHS2 = resultcolumns::byIndex2(table("A2"), QStringLiteral("EHS"), {{K, side(2)}}, I1, 0, N, I0, 0, IZ);
            read = true;
        })
        || !read)
        return false;

    if (!run.step([&] { scaleToAllSteps(g, z, EHS1, EHS2, N, IZ, m_ext); }))
        return false;
    return run.steps({
        [&] { g.LINIENEINSTELLUNGEN(0, 0.2f, colors::qbColor(12)); },
        [&] {
            m_startL = firstLoadedNode(EHS1, N);
            curvesOfEveryStep(g, EHS1, z, N, IZ, m_startL, -1);
        },
        [&] {
            m_startR = firstLoadedNode(EHS2, N);
            curvesOfEveryStep(g, EHS2, z, N, IZ, m_startR, 1);
        },
    });
}

// ---------------------------------------------------------------------------
// Method 2: earth and water pressure of every section at the shown step, as
// sums or as changes.

// The pressures of every section 0 .. N at the shown step and their depths:
// the earth pressure of both sides (as sums, or as the change the laws
// mobilised with, in earth2, the change of the construction state), and the
// water pressure.
struct mdiSEITE1::StepPressures {
    int N = 0;
    calc::Array1<float> earthL, earthR, earth2L, earth2R, waterL, waterR, depth;
};

void mdiSEITE1::readStepPressures(StepPressures& p)
{
    const Choices& c = m_fig11;
    const int t = c.AKTIZ;
    const bool sections = m_L * m_IT > 0;
    int& N = p.N;
    // A section's force over its height (computed as value / L * IT).
    auto pressure = [&](calc::Array1<float>& v) {
        for (int i = 0; i <= N; ++i)
            v(i) = v(i) / m_L * m_IT;
    };
    int16_t mini = 0, maxi = 0, an = 0;
    table("A3").Index(mini, maxi, an, I0, step(t), I1);
    N = maxi;
    auto of = [&](clsDATEN& table, const char* column, int k, int at) {
        return resultcolumns::byIndex(table, QString::fromLatin1(column), {{I0, step(at)}, {K, side(k)}}, I1, 0, N);
    };
    p.depth = resultcolumns::byIndex(table("A3"), QStringLiteral("ZP"), {{I0, step(t)}}, I1, 0, N);
    p.earth2L = p.earth2R = p.waterL = p.waterR = calc::Array1<float>(0, N);
    if (c.BOA3) {
        p.earthL = of(table("A3"), "PEH", 1, t);
        p.earthR = of(table("A3"), "PEH", 2, t);
        p.waterL = of(table("A3"), "PW", 1, t);
        p.waterR = of(table("A3"), "PW", 2, t);
    } else {
        // The water's change against the step before (none before step 0);
        // only with a section height.
        if (sections) {
            const calc::Array1<float> l0 = of(table("A3"), "PW", 1, t - 1);
            const calc::Array1<float> r0 = of(table("A3"), "PW", 2, t - 1);
            const calc::Array1<float> l1 = of(table("A3"), "PW", 1, t), r1 = of(table("A3"), "PW", 2, t);
            for (int i = 0; i <= N; ++i) {
                p.waterL(i) = l1(i) - l0(i);
                p.waterR(i) = r1(i) - r0(i);
            }
        }
        p.earth2L = of(table("A9_1"), "PER", 1, t);
        p.earth2R = of(table("A9_1"), "PER", 2, t);
        p.earthL = of(table("A9_1"), "PEM", 1, t);
        p.earthR = of(table("A9_1"), "PEM", 2, t);
    }
    if (sections) {
        for (auto* v : {&p.earthL, &p.earthR, &p.earth2L, &p.earth2R, &p.waterL, &p.waterR})
            pressure(*v);
    }
}

namespace {

// The largest magnitude in a (and in b, where given) over 0 .. N.
float largestMagnitude(const calc::Array1<float>& a, const calc::Array1<float>* b, int N)
{
    float m = 0;
    for (int i = 0; i <= N; ++i) {
        m = std::max(m, std::fabs(a(i)));
        if (b)
            m = std::max(m, std::fabs((*b)(i)));
    }
    return m;
}

}  // namespace

bool mdiSEITE1::pressuresOfTheStep(clsGRAFIK& g, StepRunner& run)
{
    const Choices& c = m_fig11;
    StepPressures p;
    const int& N = p.N;
    Extremes& x = m_ext;

    // A figure whose pressures cannot be read to their end is left out after
    // its box: the values read so far, and the zeros set out for the rest,
    // are drawn nowhere and give no extreme.
    bool read = false;
    if (!run.step([&] {
            readStepPressures(p);
            read = true;
        })
        || !read)
        return false;

    if (!run.step([&] {
            x.EMAXL = largestMagnitude(p.earthL, c.BOA3 ? nullptr : &p.earth2L, N);
            x.EMAXR = largestMagnitude(p.earthR, c.BOA3 ? nullptr : &p.earth2R, N);
            x.WMAXL = largestMagnitude(p.waterL, nullptr, N);
            x.WMAXR = largestMagnitude(p.waterR, nullptr, N);
            x.found.EMAXL = x.found.EMAXR = x.found.WMAXL = x.found.WMAXR = true;
            const float a = std::max(x.EMAXL, x.WMAXL), b = std::max(x.EMAXR, x.WMAXR);
            const float m = std::max(a, b);
            const clsGRAFIK::Series X = diagram::symmetric(-m, m), Y = pair(m_Z, m_Z + m_L);
            g.SKALEN(-1, &X, &Y);
        }))
        return false;

    // Steps centred on the section depths, from the wall line.
    auto steps = [&](const calc::Array1<float>& v, int style, float width, int colour) {
        clsGRAFIK::Series X(-1, N), Y(-1, N);
        Y(-1) = m_Z;
        for (int i = 0; i <= N; ++i) {
            X(i) = v(i);
            Y(i) = p.depth(i);
        }
        g.LINIENEINSTELLUNGEN(style, width, colors::qbColor(colour));
        g.POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
    };
    return run.steps({
        [&] { g.EPTYP(7); },
        [&] { steps(p.earthL, 0, 0.2f, 12); },
        [&] { steps(p.earthR, 2, 0.3f, 12); },
        [&] {
            if (!c.BOA3)
                steps(p.earth2L, 0, 0.2f, 2);
        },
        [&] {
            if (!c.BOA3)
                steps(p.earth2R, 2, 0.3f, 2);
        },
        [&] { steps(p.waterL, 0, 0.2f, 9); },
        [&] { steps(p.waterR, 2, 0.3f, 9); },
    });
}
