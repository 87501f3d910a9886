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
#include <cmath>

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

}  // namespace

struct mdiSEITE4::StepValues {
    float PEH = 0;
    int16_t BNR = 0;
    float E0 = 0, EAF = 0, EPF = 0, UAF = 0, UPF = 0, PER = 0, UR = 0, UM = 0, EM = 0;
    bool BOAKT = false;
    float BA = 0, CA = 0, BP = 0, CP = 0;

    // Only steps with an earth force at rest and marked for display are
    // drawn and widen the ranges.
    bool shown() const { return E0 > 0 && BOAKT; }
};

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

clsGRAFIK& mdiSEITE4::newDiagram(int n, int OBJ, float XDL, float YDO)
{
    m_grafik[n] = diagramOnTarget(figureTarget(n, OBJ, XDL, YDO), n, m_ID);
    return *m_grafik[n];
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

QList<mdiSEITE4::Iteration> mdiSEITE4::iterations(int K, int16_t I0)
{
    int16_t MINI = 0, MAXI = 0, AN = 0;
    table("A10").Index(MINI, MAXI, AN, kK, int16_t(K), kI1, m_AKTIT, kI0, I0, kI3);
    // The iteration values are used as read; a missing row reads as 0.
    QList<Iteration> out;
    for (int16_t k = 0; k <= MAXI; ++k) {
        Iteration it;
        table("A10").DTVS(QStringLiteral("DEUM"), it.DEUM, kK, int16_t(K), kI1, m_AKTIT, kI0, I0, kI3, k);
        table("A10").DTVS(QStringLiteral("E"), it.E, kK, int16_t(K), kI1, m_AKTIT, kI0, I0, kI3, k);
        out << it;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Figures 41 and 42.

void mdiSEITE4::mobilisationDiagram(int K, int OBJ, float XDL, float YDO)
{
    const int n = K == 1 ? 41 : 42;
    const int16_t row = int16_t(n);
    // The left side's forces are stored negative: turned, both diagrams
    // test and draw positive forces.
    const float sign = K == 1 ? -1.0f : 1.0f;
    StepRunner run(figureTitle(n));
    clsGRAFIK* g = nullptr;

    if (!run.step([&] { g = &newDiagram(n, OBJ, XDL, YDO); }) || !g)
        return;

    // View defaults: figure 41 also keeps them in the modes "Iteration+Mob.fkt."
    // and "Vorgaben"; the scales are computed anew at every drawing.
    if (!run.steps({
            [&] {
                if (viewDefaultsDue(n) || (K == 1 && m_BOA5 <= 1))
                    writeViewDefaults(n, 0);
            },
            [&] { table("G0").DVTS(QStringLiteral("MX"), 0, kIDOBJEKT, row); },
            [&] { table("G0").DVTS(QStringLiteral("MY"), 0, kIDOBJEKT, row); },
        }))
        return;

    // Axes: automatic ends in the modes 0, 2 and 3, the stored presets in
    // mode 1.
    const bool automatic = m_BOA5 == 0 || m_BOA5 == 2 || m_BOA5 == 3;
    const SKALENLISTEN& scales = mobscales::diagrams();
    if (!run.steps({
            [&] {
                if (automatic || m_BOA5 == 1) {
                    g->EBOXMIN(automatic);
                    g->EBOXMAX(automatic);
                }
                g->EAXEX(1);
                g->ESKTX(0);
                scales.applyX(*g);
                g->ETEXTX(QStringLiteral("u [mm]"));
                g->ESKZX(QString());
            },
            [&] {
                if (automatic || m_BOA5 == 1) {
                    g->EBOYMIN(automatic);
                    g->EBOYMAX(automatic);
                }
                g->EAXEY(1);
                g->ESKTY(0);
                scales.applyY(*g);
                g->ETEXTY(QStringLiteral("E [kN/m]"));
                g->ESKZY(QStringLiteral("#0"));
            },
            [&] { g->EPTYP(0); },
            [&] { pen(*g, 0); },
            [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0); },
        }))
        return;

    // The values of every step. A read that fails ends the drawing before
    // anything is drawn.
    QList<StepValues> steps(m_IZ + 1);
    bool read = false;
    run.step([&] {
        const QString PEH = QStringLiteral("PEH");
        for (int16_t t = 0; t <= m_IZ; ++t)
            if (!table("A3").DTVS(PEH, steps[t].PEH, kK, int16_t(K), kI1, m_AKTIT, kI0, t))
                return;
        for (int16_t t = 0; t <= m_IZ; ++t) {
            StepValues& s = steps[t];
            auto single = [&](const char* column, float& target) {
                return table("A9_1").DTVS(QString::fromLatin1(column), target, kK, int16_t(K), kI1, m_AKTIT, kI0, t);
            };
            if (!table("A9_1").DTVI(QStringLiteral("BNR"), s.BNR, kK, int16_t(K), kI1, m_AKTIT, kI0, t)
                || !single("E0", s.E0) || !single("EAF", s.EAF) || !single("EPF", s.EPF) || !single("UAF", s.UAF)
                || !single("UPF", s.UPF) || !single("PER", s.PER) || !single("UR", s.UR) || !single("UM", s.UM)
                || !single("EM", s.EM)
                || !table("A9_1").DTVB(QStringLiteral("BOAKT"), s.BOAKT, kK, int16_t(K), kI1, m_AKTIT, kI0, t))
                return;
            auto exponent = [&](const char* column, float& target) {
                return table("E5").DTVS(QString::fromLatin1(column), target, QStringLiteral("BNR"), s.BNR);
            };
            if (!exponent("BA", s.BA) || !exponent("CA", s.CA) || !exponent("BP", s.BP) || !exponent("CP", s.CP))
                return;
        }
        for (StepValues& s : steps) {
            s.PEH *= sign;
            s.E0 *= sign;
            s.EAF *= sign;
            s.EPF *= sign;
            s.PER *= sign;
            s.EM *= sign;
        }
        read = true;
    });
    if (!read)
        return;

    // The iterations of a step, read once per drawing.
    QHash<int, QList<Iteration>> iterationsOf;
    auto stepIterations = [&](int16_t t) -> const QList<Iteration>& {
        if (!iterationsOf.contains(t))
            iterationsOf.insert(t, iterations(K, t));
        return iterationsOf[t];
    };

    // Ranges: the function limits (modes 0, 2) and the iteration values
    // (modes 0, 3) of the shown steps, always with 0 inside.
    if (!run.step([&] {
            // The ticks on round values, the numbers with the digits they
            // need: for the presets within their ends, else around the data.
            if (m_BOA5 == 1) {
                float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
                table("G0").DTVS(QStringLiteral("XMIN"), XMIN, kIDOBJEKT, row);
                table("G0").DTVS(QStringLiteral("XMAX"), XMAX, kIDOBJEKT, row);
                table("G0").DTVS(QStringLiteral("YMIN"), YMIN, kIDOBJEKT, row);
                table("G0").DTVS(QStringLiteral("YMAX"), YMAX, kIDOBJEKT, row);
                mobscales::within(XMIN, XMAX, mobscales::MaxIntervalsU).applyX(*g);
                mobscales::within(YMIN, YMAX, mobscales::MaxIntervalsE).applyY(*g);
                g->SKALEN(0);
                return;
            }
            if (!automatic)
                return;
            Series X(0, 1), Y(0, 1);
            auto widen = [](Series& A, float v) {
                A(0) = std::min(A(0), v);
                A(1) = std::max(A(1), v);
            };
            for (int16_t t = 0; t <= m_IZ; ++t) {
                const StepValues& s = steps[t];
                if (!s.shown())
                    continue;
                if (m_BOA5 == 0 || m_BOA5 == 2) {
                    // The limit forces are added to the force at rest.
                    X(0) = std::min(X(0), s.UAF);
                    X(1) = std::max(X(1), s.UPF);
                    Y(0) = std::min(Y(0), calc::sng(double(s.EAF) + s.E0));
                    Y(1) = std::max(Y(1), calc::sng(double(s.EPF) + s.E0));
                }
                if (m_BOA5 == 0 || m_BOA5 == 3) {
                    widen(X, s.UR);
                    widen(X, s.UM);
                    widen(Y, s.EM);
                    for (const Iteration& it : stepIterations(t)) {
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
            mobscales::around(X(0), X(1), mobscales::MaxIntervalsU).applyX(*g);
            mobscales::around(Y(0), Y(1), mobscales::MaxIntervalsE).applyY(*g);
            g->SKALEN(-1, &X, &Y);
        }))
        return;

    const QString heading = K == 1 ? QStringLiteral("Mobilisierungsfunktionen, linke Seite")
                                   : QStringLiteral("Mobilisierungsfunktionen, rechte Seite");
    float YMIN = 0, YMAX = 0;
    Series X, Y;
    if (!run.steps({
            [&] { pen(*g, 0); },
            [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true); },
            [&] { g->TEXT(10, 1.5f, heading, 2, 0, 0, 0); },
            [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, false); },
            // The line of zero displacement over the whole force range.
            [&] { table("G0").DTVS(QStringLiteral("YMIN"), YMIN, kIDOBJEKT, row); },
            [&] { table("G0").DTVS(QStringLiteral("YMAX"), YMAX, kIDOBJEKT, row); },
            [&] {
                twoPoints(X, Y, 0, YMIN, 0, YMAX);
                g->POLYGON(X, Y, 0, 0, 0, QString());
            },
        }))
        return;

    constexpr int Points = 50;
    for (int16_t t = 0; t <= m_IZ; ++t) {
        const StepValues& s = steps[t];
        if (!s.shown())
            continue;
        // The two branches, each from (0, E0) to its limit point; the
        // points lie closer together near zero displacement. A point that
        // cannot be formed shows one box and leaves out that curve.
        auto curve = [&](bool passive) {
            X.redim(0, Points - 1);
            Y.redim(0, Points - 1);
            for (int j = 0; j < Points; ++j) {
                const float lambda = calc::sng(double(j) * j / (49.0 * 49.0));
                X(j) = calc::sng(double(lambda) * (passive ? s.UPF : s.UAF));
                Y(j) = passive ? branch(lambda, true, s.E0, s.EPF, s.BP, s.CP)
                               : branch(lambda, false, s.E0, s.EAF, s.BA, s.CA);
            }
            pen(*g, 0);
            g->POLYGON(X, Y, 0, 0, 0, passive ? QString::number(t) : QString());
        };
        if (!run.step([&] { curve(false); }) || !run.step([&] { curve(true); }))
            return;
        if (t == 0)
            continue;

        // The change from the boundary conditions: from the force at the end
        // of the step before, at the displacement that belongs to it, to the
        // displacement after the adaptation.
        const float ER = calc::sng(double(steps[t - 1].PEH) + s.PER);
        if (m_BOA1 == 1
            && !run.steps({
                [&] { pen(*g, 9); },
                [&] {
                    twoPoints(X, Y, s.UR, steps[t - 1].PEH, s.UR, ER);
                    g->POLYGON(X, Y, -1, 6, 0, QString());
                },
                [&] {
                    twoPoints(X, Y, s.UR, ER, s.UM, ER);
                    g->POLYGON(X, Y, 0, 0, 0, QString::number(t));
                },
                [&] { pen(*g, 12); },
                [&] {
                    twoPoints(X, Y, s.UM, ER, s.UM, ER);
                    g->POLYGON(X, Y, -1, 6, 0, QString());
                },
            }))
            return;

        // The iteration path from (UM, ER). A step that turns the
        // displacement's direction goes back through zero displacement,
        // where the soil unloads onto its curve at rest.
        if (m_BOA2 != 1)
            continue;
        if (!run.step([&] { pen(*g, 12); }))
            return;
        QList<Iteration> path;
        if (!run.step([&] { path = stepIterations(t); }))
            return;
        float xa = s.UM, ya = ER;
        for (const Iteration& it : path) {
            float x1 = xa, y1 = ya;
            const float x2 = calc::sng(double(s.UM) + it.DEUM);
            float end = x2;
            const bool sameWay = calc::sgn(it.DEUM) == calc::sgn(xa) || xa == 0 || it.DEUM == 0;
            if (!sameWay) {
                x1 = s.UM;
                y1 = ER;
                if ((s.UM >= 0 && it.DEUM < 0) || (s.UM < 0 && it.DEUM > 0)) {
                    if (!run.step([&] {
                            twoPoints(X, Y, s.UM >= 0 ? 0.0f : s.UM, ER, s.UM >= 0 ? s.UM : 0.0f, ER);
                            g->POLYGON(X, Y, 0, 0, 0, QString());
                        }))
                        return;
                    x1 = 0;
                    end = it.DEUM;
                }
            }
            if (!run.step([&] {
                    twoPoints(X, Y, x1, y1, end, it.E);
                    g->POLYGON(X, Y, 1, 0, 0, QString());
                }))
                return;
            xa = end;
            ya = it.E;
        }
    }

    // The key of the arrows, in the lower right of the plot.
    float gx0 = 0, gx1 = 0, gy0 = 0, gy1 = 0;
    run.steps({
        [&] { table("G0").DTVS(QStringLiteral("XMIN"), gx0, kIDOBJEKT, row); },
        [&] { table("G0").DTVS(QStringLiteral("XMAX"), gx1, kIDOBJEKT, row); },
        [&] { table("G0").DTVS(QStringLiteral("YMIN"), gy0, kIDOBJEKT, row); },
        [&] { table("G0").DTVS(QStringLiteral("YMAX"), gy1, kIDOBJEKT, row); },
        [&] {
            if (m_BOA1 != 1)
                return;
            const float w = gx1 - gx0, h = gy1 - gy0;
            pen(*g, 9);
            twoPoints(X, Y, gx0 + 0.75f * w, gy0 + 0.15f * h, gx0 + 0.85f * w, gy0 + 0.15f * h);
            g->POLYGON(X, Y, 0, 0, 0, QString());
        },
        [&] {
            if (m_BOA2 != 1)
                return;
            const float w = gx1 - gx0, h = gy1 - gy0;
            pen(*g, 12);
            twoPoints(X, Y, gx0 + 0.75f * w, gy0 + 0.075f * h, gx0 + 0.85f * w, gy0 + 0.075f * h);
            g->POLYGON(X, Y, 0, 0, 0, QString());
        },
        [&] { pen(*g, 0); },
        [&] {
            if (m_BOA1 == 1)
                g->TEXT(gx0 + 0.875f * (gx1 - gx0), gy0 + 0.15f * (gy1 - gy0), QStringLiteral("{g,1}De{h,1}R"), 1,
                        0, 0, 1);
        },
        [&] {
            // The caption stands at 7 % of the height, its line at 7.5 %.
            if (m_BOA2 == 1)
                g->TEXT(gx0 + 0.875f * (gx1 - gx0), gy0 + 0.07f * (gy1 - gy0), QStringLiteral("{g,1}De{h,1}M"), 1,
                        0, 0, 1);
        },
    });
}
