// Figures 44 and 45: the mobilisation law of the soil at the shown section,
// free of forces and displacements: the mobilised share M of the change from
// the force at rest to the limit against the share lambda of the limit
// displacement, one active and one passive curve per time step.

#include "mdiSEITE4.h"

#include "CalcRuntime.h"
#include "Colors.h"
#include "MobilisationScales.h"
#include "StepRunner.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

namespace {

const QString kIDOBJEKT = QStringLiteral("IDOBJEKT");

// The exponents of the law for one soil.
struct Exponents {
    int16_t BNR = 0;
    float BA = 0, CA = 0, BP = 0, CP = 0;
};

void line(clsGRAFIK& g, float x1, float y1, float x2, float y2)
{
    clsGRAFIK::Series X(0, 1), Y(0, 1);
    X(0) = x1;
    Y(0) = y1;
    X(1) = x2;
    Y(1) = y2;
    g.POLYGON(X, Y, 0, 0, 0, QString());
}

}  // namespace

// Figure 44 or 45 (n): its view row's defaults where they are due (fresh),
// and its axes, scaled; false when the engineer left the figure.
bool mdiSEITE4::normalisedAxes(clsGRAFIK& g, int n, bool fresh, StepRunner& run)
{
    const int16_t row = int16_t(n);
    // The defaults make a square plot with equal scales from 0; the ends 1
    // come from the data when the defaults are written.
    if (fresh
        && !run.steps({
            [&] { writeViewDefaults(n, 1); },
            [&] {
                // Figure 45 keeps its stored MY.
                if (n == 44)
                    table("G0").DVTS(QStringLiteral("MY"), 0, kIDOBJEKT, row);
            },
            [&] { table("G0").DVTS(QStringLiteral("MX"), 0, kIDOBJEKT, row); },
            [&] { table("G0").DVTS(QStringLiteral("XMIN"), 0, kIDOBJEKT, row); },
            [&] { table("G0").DVTS(QStringLiteral("YMIN"), 0, kIDOBJEKT, row); },
        }))
        return false;

    const SKALENLISTEN& scales = mobscales::normalised();
    return run.steps({
        [&] {
            g.EBOXMIN(false);
            g.EBOXMAX(fresh);
            g.EAXEX(1);
            g.ESKTX(0);
            scales.applyX(g);
            g.ETEXTX(QStringLiteral("{g,1}l [-]"));
            g.ESKZX(QStringLiteral("#0.0"));
        },
        [&] {
            g.EBOYMIN(false);
            g.EBOYMAX(fresh);
            g.EAXEY(1);
            g.ESKTY(0);
            scales.applyY(g);
            g.ETEXTY(QStringLiteral("M [-]"));
            g.ESKZY(g.ESKZX());
        },
        [&] { g.LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { g.SCHRIFTEINSTELLUNGEN(); },
        [&] {
            if (fresh) {
                clsGRAFIK::Series X(0, 1), Y(0, 1);
                X(1) = 1;
                Y(1) = 1;
                g.SKALEN(-1, &X, &Y);
            } else {
                g.SKALEN(0);
            }
        },
    });
}

// The key of the two curves.
void mdiSEITE4::normalisedKey(clsGRAFIK& g, StepRunner& run)
{
    run.steps({
        [&] { g.LINIENEINSTELLUNGEN(0, 0, colors::qbColor(12)); },
        [&] { line(g, 0.75f, 0.15f, 0.85f, 0.15f); },
        [&] { g.LINIENEINSTELLUNGEN(0, 0, colors::qbColor(9)); },
        [&] { line(g, 0.75f, 0.075f, 0.85f, 0.075f); },
        [&] { g.LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { g.TEXT(0.9f, 0.15f, QStringLiteral("E{t,1}a"), 1, 0, 0, 1); },
        [&] { g.TEXT(0.9f, 0.075f, QStringLiteral("E{t,1}p"), 1, 0, 0, 1); },
    });
}

void mdiSEITE4::normalisedDiagram(int K, int OBJ, float XDL, float YDO)
{
    const int n = K == 1 ? 44 : 45;
    StepRunner run(figureTitle(n));
    clsGRAFIK* g = nullptr;
    bool fresh = false;

    if (!run.step([&] { fresh = viewDefaultsDue(n); }) || !run.step([&] { g = &newDiagram(m_grafik[n], n, OBJ, XDL, YDO); })
        || !g)
        return;

    if (!normalisedAxes(*g, n, fresh, run))
        return;

    const QString title = K == 1 ? QStringLiteral("Normierte Mob.fkt., linke Seite")
                                 : QStringLiteral("Normierte Mob.fkt., rechte Seite");
    auto heading = [&] {
        return run.steps({
            [&] { g->SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 8, true); },
            [&] { g->TEXT(10, 1.5f, title, 2, 0, 0, 0); },
            [&] { g->SCHRIFTEINSTELLUNGEN(); },
        });
    };

    // The soil of every step at the section and its exponents; a read that
    // fails ends the figure.
    QList<Exponents> soils(m_IZ + 1);
    bool read = false;
    auto readSoils = [&] {
        return run.step([&] {
            for (int16_t i = 0; i <= m_IZ; ++i) {
                Exponents& e = soils[i];
                if (!table("A9_1").DTVI(QStringLiteral("BNR"), e.BNR, QStringLiteral("K"), int16_t(K),
                                        QStringLiteral("I1"), m_AKTIT, QStringLiteral("I0"), i))
                    return;
                auto exponent = [&](const char* column, float& target) {
                    return table("E5").DTVS(QString::fromLatin1(column), target, QStringLiteral("BNR"), e.BNR);
                };
                if (!exponent("BA", e.BA) || !exponent("CA", e.CA) || !exponent("BP", e.BP) || !exponent("CP", e.CP))
                    return;
            }
            read = true;
        });
    };
    // Figure 44 heads before it reads, figure 45 after.
    if (n == 44 ? !heading() || !readSoils() || !read : !readSoils() || !read || !heading())
        return;

    // Fifty points per curve, evenly over lambda. Later steps draw over
    // earlier ones; a point that cannot be formed shows one box and leaves
    // out that curve.
    constexpr int Points = 50;
    for (const Exponents& e : soils) {
        for (const bool passive : {false, true}) {
            if (!run.step([&] {
                    clsGRAFIK::Series X(0, Points - 1), Y(0, Points - 1);
                    for (int j = 0; j < Points; ++j) {
                        X(j) = calc::sng(j / 49.0);
                        Y(j) = passive ? branch(X(j), true, 0, 1, e.BP, e.CP) : branch(X(j), false, 0, 1, e.BA, e.CA);
                    }
                    g->LINIENEINSTELLUNGEN(0, 0, colors::qbColor(passive ? 9 : 12));
                    g->POLYGON(X, Y, 0, 0, 0, QString());
                }))
                return;
        }
    }

    normalisedKey(*g, run);
}
