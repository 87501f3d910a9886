// Figures 41 and 42: the mobilisation functions of the shown time steps of
// one wall side, with the changes from the boundary conditions and the path
// of the equilibrium iteration.

#include "mdiSEITE4.h"

#include "CalcRuntime.h"
#include "Colors.h"
#include "Mobilisation.h"
#include "MobilisationScales.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

using Series = clsGRAFIK::Series;

const QString kK = QStringLiteral("K");
const QString kI0 = QStringLiteral("I0");
const QString kI1 = QStringLiteral("I1");
const QString kI3 = QStringLiteral("I3");
const QString kIDOBJEKT = QStringLiteral("IDOBJEKT");

// Two points for a polyline.
void twoPoints(Series& X, Series& Y, float x1, float y1, float x2, float y2)
{
    X.redim(0, 1);
    Y.redim(0, 1);
    X(0) = x1;
    Y(0) = y1;
    X(1) = x2;
    Y(1) = y2;
}

// Pen n: solid, the thinnest line, QBColor n.
void pen(clsGRAFIK& g, int colour) { g.LINIENEINSTELLUNGEN(0, 0, colors::qbColor(colour)); }

// One time step of one side of the shown section, as the diagrams read it.
struct StepValues {
    float PEH = 0;
    int16_t BNR = 0;
    float E0 = 0, EAF = 0, EPF = 0, UAF = 0, UPF = 0, PER = 0, UR = 0, UM = 0, EM = 0;
    bool BOAKT = false;
    float BA = 0, CA = 0, BP = 0, CP = 0;

    // Only steps with an earth force at rest and marked for display are
    // drawn and widen the ranges.
    bool shown() const { return E0 > 0 && BOAKT; }
};

// One pass of the equilibrium iteration of a step: the displacement change
// since the adaptation and the earth force reached.
struct Iteration {
    float DEUM = 0;
    float E = 0;
};

// A straight piece of the iteration path; PSIT 1 draws its arrow head.
struct Segment {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int PSIT = 0;
};

// ---------------------------------------------------------------------------
// Reading.

// The values of every step of side K at section AKTIT (steps.size() steps).
// False when a read failed; its box has been shown.
bool readSteps(clsDATEN& A3, clsDATEN& A9_1, clsDATEN& E5, int K, int16_t AKTIT, QList<StepValues>& steps)
{
    const int16_t IZ = int16_t(steps.size() - 1);
    const QString PEH = QStringLiteral("PEH");
    for (int16_t t = 0; t <= IZ; ++t)
        if (!A3.DTVS(PEH, steps[t].PEH, kK, int16_t(K), kI1, AKTIT, kI0, t))
            return false;
    for (int16_t t = 0; t <= IZ; ++t) {
        StepValues& s = steps[t];
        auto single = [&](const char* column, float& target) {
            return A9_1.DTVS(QString::fromLatin1(column), target, kK, int16_t(K), kI1, AKTIT, kI0, t);
        };
        if (!A9_1.DTVI(QStringLiteral("BNR"), s.BNR, kK, int16_t(K), kI1, AKTIT, kI0, t) || !single("E0", s.E0)
            || !single("EAF", s.EAF) || !single("EPF", s.EPF) || !single("UAF", s.UAF) || !single("UPF", s.UPF)
            || !single("PER", s.PER) || !single("UR", s.UR) || !single("UM", s.UM) || !single("EM", s.EM)
            || !A9_1.DTVB(QStringLiteral("BOAKT"), s.BOAKT, kK, int16_t(K), kI1, AKTIT, kI0, t))
            return false;
        auto exponent = [&](const char* column, float& target) {
            return E5.DTVS(QString::fromLatin1(column), target, QStringLiteral("BNR"), s.BNR);
        };
        if (!exponent("BA", s.BA) || !exponent("CA", s.CA) || !exponent("BP", s.BP) || !exponent("CP", s.CP))
            return false;
    }
    return true;
}

// The iterations of one step, I3 = 0 .. highest; one iteration of zeros
// when the step has none. The values are used as read; a missing row reads
// as 0.
QList<Iteration> readIterations(clsDATEN& A10, int K, int16_t AKTIT, int16_t I0)
{
    int16_t MINI = 0, MAXI = 0, AN = 0;
    A10.Index(MINI, MAXI, AN, kK, int16_t(K), kI1, AKTIT, kI0, I0, kI3);
    QList<Iteration> out;
    for (int16_t k = 0; k <= MAXI; ++k) {
        Iteration it;
        A10.DTVS(QStringLiteral("DEUM"), it.DEUM, kK, int16_t(K), kI1, AKTIT, kI0, I0, kI3, k);
        A10.DTVS(QStringLiteral("E"), it.E, kK, int16_t(K), kI1, AKTIT, kI0, I0, kI3, k);
        out << it;
    }
    return out;
}

// The iterations of each step, read once per drawing when first asked for.
class StepIterations {
public:
    explicit StepIterations(std::function<QList<Iteration>(int16_t)> read) : m_read(std::move(read)) {}
    const QList<Iteration>& of(int16_t t)
    {
        if (!m_steps.contains(t))
            m_steps.insert(t, m_read(t));
        return m_steps[t];
    }

private:
    std::function<QList<Iteration>(int16_t)> m_read;
    QHash<int, QList<Iteration>> m_steps;
};

// ---------------------------------------------------------------------------
// Computing.

// The forces of a side turned by `sign`.
void applySign(QList<StepValues>& steps, float sign)
{
    for (StepValues& s : steps) {
        s.PEH *= sign;
        s.E0 *= sign;
        s.EAF *= sign;
        s.EPF *= sign;
        s.PER *= sign;
        s.EM *= sign;
    }
}

// The ranges of the axes (X and Y from 0 .. 0): the function limits (modes
// 0, 2) and the iteration values (modes 0, 3) of the shown steps, always
// with 0 inside; a range without width takes u -0.1 .. 0.1 mm and E 0 .. 10
// kN/m.
void dataRange(int BOA5, const QList<StepValues>& steps, StepIterations& iterations, Series& X, Series& Y)
{
    auto widen = [](Series& A, float v) {
        A(0) = std::min(A(0), v);
        A(1) = std::max(A(1), v);
    };
    for (int16_t t = 0; t < steps.size(); ++t) {
        const StepValues& s = steps[t];
        if (!s.shown())
            continue;
        if (BOA5 == 0 || BOA5 == 2) {
            // The limit forces are added to the force at rest.
            X(0) = std::min(X(0), s.UAF);
            X(1) = std::max(X(1), s.UPF);
            Y(0) = std::min(Y(0), calc::sng(double(s.EAF) + s.E0));
            Y(1) = std::max(Y(1), calc::sng(double(s.EPF) + s.E0));
        }
        if (BOA5 == 0 || BOA5 == 3) {
            widen(X, s.UR);
            widen(X, s.UM);
            widen(Y, s.EM);
            for (const Iteration& it : iterations.of(t)) {
                widen(X, calc::sng(double(s.UM) + it.DEUM));
                widen(Y, it.E);
            }
        }
    }
    if (X(0) == X(1) || Y(0) == Y(1)) {
        X(0) = -0.1f;
        X(1) = 0.1f;
        Y(0) = 0;
        Y(1) = 10;
    }
}

// One branch of the law, from (0, E0) to its limit point, in 50 points that
// lie closer together near zero displacement.
void branchPoints(const StepValues& s, bool passive, Series& X, Series& Y)
{
    constexpr int Points = 50;
    X.redim(0, Points - 1);
    Y.redim(0, Points - 1);
    for (int j = 0; j < Points; ++j) {
        const float lambda = calc::sng(double(j) * j / (49.0 * 49.0));
        X(j) = calc::sng(double(lambda) * (passive ? s.UPF : s.UAF));
        Y(j) = passive ? mdiSEITE4::branch(lambda, true, s.E0, s.EPF, s.BP, s.CP)
                       : mdiSEITE4::branch(lambda, false, s.E0, s.EAF, s.BA, s.CA);
    }
}

// The iteration path of a step from (UM, ER), one segment per iteration to
// the force it reached. A step that turns the displacement's direction goes
// back through zero displacement first, where the soil unloads onto its
// curve at rest.
QList<Segment> iterationPath(const StepValues& s, float ER, const QList<Iteration>& path)
{
    QList<Segment> out;
    float xa = s.UM, ya = ER;
    for (const Iteration& it : path) {
        float x1 = xa, y1 = ya;
        float end = calc::sng(double(s.UM) + it.DEUM);
        const bool sameWay = calc::sgn(it.DEUM) == calc::sgn(xa) || xa == 0 || it.DEUM == 0;
        if (!sameWay) {
            x1 = s.UM;
            y1 = ER;
            if ((s.UM >= 0 && it.DEUM < 0) || (s.UM < 0 && it.DEUM > 0)) {
                out << Segment{s.UM >= 0 ? 0.0f : s.UM, ER, s.UM >= 0 ? s.UM : 0.0f, ER, 0};
                x1 = 0;
                end = it.DEUM;
            }
        }
        out << Segment{x1, y1, end, it.E, 1};
        xa = end;
        ya = it.E;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Drawing.

// The axis modes of figures 41 and 42 whose ends follow the data: 0
// (iteration and functions), 2 (functions) and 3 (iteration); mode 1 keeps
// the stored presets.
bool automaticEnds(int16_t BOA5) { return BOA5 == 0 || BOA5 == 2 || BOA5 == 3; }

// The ends of a figure's view row.
struct Ends {
    float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
};

Ends storedEnds(clsDATEN& G0, int16_t row)
{
    Ends e;
    G0.DTVS(QStringLiteral("XMIN"), e.XMIN, kIDOBJEKT, row);
    G0.DTVS(QStringLiteral("XMAX"), e.XMAX, kIDOBJEKT, row);
    G0.DTVS(QStringLiteral("YMIN"), e.YMIN, kIDOBJEKT, row);
    G0.DTVS(QStringLiteral("YMAX"), e.YMAX, kIDOBJEKT, row);
    return e;
}

// The stored ends of mode 1, the ticks on round values within them.
void presetScales(clsGRAFIK& g, clsDATEN& G0, int16_t row)
{
    const Ends e = storedEnds(G0, row);
    mobscales::within(e.XMIN, e.XMAX, mobscales::MaxIntervalsU).applyX(g);
    mobscales::within(e.YMIN, e.YMAX, mobscales::MaxIntervalsE).applyY(g);
    g.SKALEN(0);
}

// The ranges of the data, the ticks on round values around them with the
// digits the numbers need.
void dataScales(clsGRAFIK& g, const Series& X, const Series& Y)
{
    mobscales::around(X(0), X(1), mobscales::MaxIntervalsU).applyX(g);
    mobscales::around(Y(0), Y(1), mobscales::MaxIntervalsE).applyY(g);
    g.SKALEN(-1, &X, &Y);
}

// One branch of step t; the passive one carries the step's number.
void drawBranch(clsGRAFIK& g, const StepValues& s, bool passive, int16_t t)
{
    Series X, Y;
    branchPoints(s, passive, X, Y);
    pen(g, 0);
    g.POLYGON(X, Y, 0, 0, 0, passive ? QString::number(t) : QString());
}

// The change from the boundary conditions of step t: from the force at the
// end of the step before (PEH0), at the displacement that belongs to it, to
// ER, then to the displacement after the adaptation. False when the
// engineer left the figure.
bool drawBoundaryChange(StepRunner& run, clsGRAFIK& g, const StepValues& s, float PEH0, float ER, int16_t t)
{
    Series X, Y;
    return run.steps({
        [&] { pen(g, 9); },
        [&] {
            twoPoints(X, Y, s.UR, PEH0, s.UR, ER);
            g.POLYGON(X, Y, -1, 6, 0, QString());
        },
        [&] {
            twoPoints(X, Y, s.UR, ER, s.UM, ER);
            g.POLYGON(X, Y, 0, 0, 0, QString::number(t));
        },
        [&] { pen(g, 12); },
        [&] {
            twoPoints(X, Y, s.UM, ER, s.UM, ER);
            g.POLYGON(X, Y, -1, 6, 0, QString());
        },
    });
}

void drawSegment(clsGRAFIK& g, const Segment& d)
{
    Series X, Y;
    twoPoints(X, Y, d.x1, d.y1, d.x2, d.y2);
    g.POLYGON(X, Y, d.PSIT, 0, 0, QString());
}

// The key of the arrows shown (BOA1 the change from the boundary
// conditions, BOA2 the iteration path), in the lower right of the plot
// whose ends are given.
void arrowKey(StepRunner& run, clsGRAFIK& g, const Ends& ends, int16_t BOA1, int16_t BOA2)
{
    const float gx0 = ends.XMIN, gx1 = ends.XMAX, gy0 = ends.YMIN, gy1 = ends.YMAX;
    Series X, Y;
    // A key line in the figure's lower right, at a share of its height.
    const auto keyLine = [&](int colour, float share) {
        const float w = gx1 - gx0, h = gy1 - gy0;
        pen(g, colour);
        twoPoints(X, Y, gx0 + 0.75f * w, gy0 + share * h, gx0 + 0.85f * w, gy0 + share * h);
        g.POLYGON(X, Y, 0, 0, 0, QString());
    };
    run.steps({
        [&] {
            if (BOA1 == 1)
                keyLine(9, 0.15f);
        },
        [&] {
            if (BOA2 == 1)
                keyLine(12, 0.075f);
        },
        [&] { pen(g, 0); },
        [&] {
            if (BOA1 == 1)
                g.TEXT(gx0 + 0.875f * (gx1 - gx0), gy0 + 0.15f * (gy1 - gy0), QStringLiteral("{g,1}De{h,1}R"), 1, 0,
                       0, 1);
        },
        [&] {
            // The caption stands at 7 % of the height, its line at 7.5 %.
            if (BOA2 == 1)
                g.TEXT(gx0 + 0.875f * (gx1 - gx0), gy0 + 0.07f * (gy1 - gy0), QStringLiteral("{g,1}De{h,1}M"), 1, 0,
                       0, 1);
        },
    });
}

// Each shown step 0 .. IZ: its two branches (a point that cannot be formed
// shows one box and leaves out that curve), from the second step on the
// change from the boundary conditions (BOA1) and the iteration path (BOA2).
// False when the engineer left the figure.
bool drawShownSteps(StepRunner& run, clsGRAFIK& g, const QList<StepValues>& steps, StepIterations& iterations,
                    int16_t IZ, int16_t BOA1, int16_t BOA2)
{
    for (int16_t t = 0; t <= IZ; ++t) {
        const StepValues& s = steps[t];
        if (!s.shown())
            continue;
        if (!run.step([&] { drawBranch(g, s, false, t); }) || !run.step([&] { drawBranch(g, s, true, t); }))
            return false;
        if (t == 0)
            continue;
        const float ER = calc::sng(double(steps[t - 1].PEH) + s.PER);
        if (BOA1 == 1 && !drawBoundaryChange(run, g, s, steps[t - 1].PEH, ER, t))
            return false;
        if (BOA2 != 1)
            continue;
        if (!run.step([&] { pen(g, 12); }))
            return false;
        QList<Iteration> path;
        if (!run.step([&] { path = iterations.of(t); }))
            return false;
        for (const Segment& d : iterationPath(s, ER, path))
            if (!run.step([&] { drawSegment(g, d); }))
                return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// What the four diagrams share.

float mdiSEITE4::branch(float lambda, bool passive, float e0, float ef, float b, float c)
{
    // The calculation's law with both limit displacements at 1: the branch
    // is then a function of the share alone, whatever the sign and size of
    // the stored limit displacement.
    const float e = passive ? MOBILISIERUNG(lambda, e0, -1, e0, 1, 1, 1, ef, b, c)
                            : MOBILISIERUNG(-lambda, e0, -1, ef, b, c, 1, e0, 1, 1);
    if (!std::isfinite(e))
        throw RuntimeError::overflow();
    return e;
}

bool mdiSEITE4::viewDefaultsDue(int n)
{
    if (m_BONEU)
        return true;
    Variant OX;
    table("G0").DTVV(QStringLiteral("OX"), OX, kIDOBJEKT, int16_t(n));
    return OX.isEmpty();
}

void mdiSEITE4::writeViewDefaults(int n, float MYMX)
{
    const int16_t row = int16_t(n);
    table("G0").DVTI(QStringLiteral("OX"), 1, kIDOBJEKT, row);
    table("G0").DVTI(QStringLiteral("OY"), 1, kIDOBJEKT, row);
    table("G0").DVTS(QStringLiteral("RL"), 10, kIDOBJEKT, row);
    table("G0").DVTS(QStringLiteral("RR"), 3, kIDOBJEKT, row);
    table("G0").DVTS(QStringLiteral("RO"), 8, kIDOBJEKT, row);
    table("G0").DVTS(QStringLiteral("RU"), 10, kIDOBJEKT, row);
    table("G0").DVTS(QStringLiteral("MYMX"), MYMX, kIDOBJEKT, row);
}

// ---------------------------------------------------------------------------
// Figures 41 and 42.

bool mdiSEITE4::mobilisationAxes(StepRunner& run, clsGRAFIK& g, int n)
{
    const int16_t row = int16_t(n);
    // View defaults: figure 41 also keeps them in the modes
    // "Iteration+Mob.fkt." and "Vorgaben"; the scales are computed anew at
    // every drawing.
    if (!run.steps({
            [&] {
                if (viewDefaultsDue(n) || (n == 41 && m_BOA5 <= 1))
                    writeViewDefaults(n, 0);
            },
            [&] { table("G0").DVTS(QStringLiteral("MX"), 0, kIDOBJEKT, row); },
            [&] { table("G0").DVTS(QStringLiteral("MY"), 0, kIDOBJEKT, row); },
        }))
        return false;

    // Axes: automatic ends in the modes 0, 2 and 3, the stored presets in
    // mode 1. Their lists and number formats are the round axes that the
    // scaling hands over (presetScales, dataScales).
    const bool automatic = automaticEnds(m_BOA5);
    return run.steps({
        [&] {
            if (automatic || m_BOA5 == 1) {
                g.EBOXMIN(automatic);
                g.EBOXMAX(automatic);
            }
            g.EAXEX(1);
            g.ESKTX(0);
            g.ETEXTX(QStringLiteral("u [mm]"));
        },
        [&] {
            if (automatic || m_BOA5 == 1) {
                g.EBOYMIN(automatic);
                g.EBOYMAX(automatic);
            }
            g.EAXEY(1);
            g.ESKTY(0);
            g.ETEXTY(QStringLiteral("E [kN/m]"));
        },
        [&] { g.EPTYP(0); },
        [&] { pen(g, 0); },
        [&] { g.SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0); },
    });
}

void mdiSEITE4::mobilisationDiagram(int K, int OBJ, float XDL, float YDO)
{
    const int n = K == 1 ? 41 : 42;
    const int16_t row = int16_t(n);
    StepRunner run(figureTitle(n));
    clsGRAFIK* g = nullptr;

    if (!run.step([&] { g = &newDiagram(m_grafik[n], n, OBJ, XDL, YDO); }) || !g)
        return;
    if (!mobilisationAxes(run, *g, n))
        return;

    // The values of every step. A read that fails ends the drawing before
    // anything is drawn.
    QList<StepValues> steps(m_IZ + 1);
    bool read = false;
    run.step([&] {
        if (!readSteps(table("A3"), table("A9_1"), table("E5"), K, m_AKTIT, steps))
            return;
        // The left side's forces are stored negative: turned, both diagrams
        // test and draw positive forces.
        applySign(steps, K == 1 ? -1.0f : 1.0f);
        read = true;
    });
    if (!read)
        return;
    StepIterations iterations([&](int16_t t) { return readIterations(table("A10"), K, m_AKTIT, t); });

    // The scales: the presets within their stored ends (mode 1), else
    // around the data when automatic.
    if (!run.step([&] {
            if (m_BOA5 == 1) {
                presetScales(*g, table("G0"), row);
                return;
            }
            if (!automaticEnds(m_BOA5))
                return;
            Series X(0, 1), Y(0, 1);
            dataRange(m_BOA5, steps, iterations, X, Y);
            dataScales(*g, X, Y);
        }))
        return;

    const QString heading = K == 1 ? QStringLiteral("Mobilisierungsfunktionen, linke Seite")
                                   : QStringLiteral("Mobilisierungsfunktionen, rechte Seite");
    // The ends as the scaling left them, for the zero line and the key.
    Ends ends;
    if (!run.steps({
            [&] { pen(*g, 0); },
            [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true); },
            [&] { g->TEXT(10, 1.5f, heading, 2, 0, 0, 0); },
            [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, false); },
            [&] { ends = storedEnds(table("G0"), row); },
            // The line of zero displacement over the whole force range.
            [&] { drawSegment(*g, Segment{0, ends.YMIN, 0, ends.YMAX, 0}); },
        }))
        return;

    if (drawShownSteps(run, *g, steps, iterations, m_IZ, m_BOA1, m_BOA2))
        arrowKey(run, *g, ends, m_BOA1, m_BOA2);
}
