// The system sketch of result page 1: wall, subdivisions, supports,
// groundwater, soil layers with their numbers, ground surface and surface
// loads, drawn into a depth diagram over its own axes.

#include "mdiSEITE1.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"

#include <algorithm>
#include <cmath>

using diagram::line;

namespace {
const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
Variant v16(int i) { return Variant(int16_t(i)); }
}  // namespace

void mdiSEITE1::SCHICHTENAUFBAU(clsGRAFIK& G, int NR)
{
    StepRunner run(QStringLiteral("Schichtenaufbau"));
    const Choices& c = m_fig11;
    float YMIN = 0, YMAX = 0, XMIN = 0, XMAX = 0;
    int16_t OX = 0;
    float XL = 0, XR = 0, ZF = 0, F = 0, S = 1;
    const long wallPen = colors::qbColor(0), tickPen = colors::qbColor(1), supportPen = colors::qbColor(10);
    const long waterPen = colors::qbColor(9), layerPen = colors::qbColor(4), loadPen = colors::qbColor(2);

    // Soil layers, ground surface and surface load of one side; `edge` is
    // the x value at the plot's edge on that side.
    auto sideOf = [&](int k, float edge, float p, float hatchX) {
        Variant top;
        E4->DTVV(QStringLiteral("Z"), top, K, v16(k));
        if (top.isEmpty() || top.isNull())
            return;
        const int16_t t = LETZTERZEITSCHRITT(c.AKTIZ, *E4, v16(k));
        int16_t mini = 0, maxi = 0, an = 0;
        E4->Index(mini, maxi, an, I0, v16(t), K, v16(k), I1);
        const int n = maxi;
        if (n < 1)
            return;
        for (int i = 0; i <= n; ++i) {
            float z = 0;
            E4->DTVS(QStringLiteral("Z"), z, I0, v16(t), K, v16(k), I1, v16(i));
            G.LINIENEINSTELLUNGEN(0, 0.2f, layerPen);
            if ((i > 0 && c.BO[2]) || (i == 0 && c.BO[4]))
                line(G, edge, z, 0, z);
            if (i < n && c.BO[3]) {
                int16_t b = 0;
                E4->DTVI(QStringLiteral("BNR"), b, I0, v16(t), K, v16(k), I1, v16(i));
                float XP = 0, YP = 0;
                G.KOORDTRANS(0, z, XP, YP);
                G.SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 6, false, false, false, layerPen);
                const float x = k == 1 ? XP - 6 - G.EXDL() : XP + 2 - G.EXDL();
                G.TEXT(x, YP + 2 - G.EYDO(), QStringLiteral("B. %1").arg(b), 2, 0, 0, 1);
            }
            if (i == 0 && c.BO[4]) {
                G.LINIENEINSTELLUNGEN(0, 0.2f, layerPen);
                G.GELAENDESCHRAFFUR(hatchX, z, 1, 3, 0, 2);
            }
            if (i == 0 && c.BO[0] && p > 0 && F != 0) {
                G.LINIENEINSTELLUNGEN(0, 0.2f, loadPen);
                for (int j = 0; j <= 8; ++j) {
                    const float x = j * edge / 10;
                    line(G, x, z - p * F / S, x, z, 1);
                }
            }
        }
    };

    run.steps({
        [&] {
            const Variant row{int16_t(NR)};
            const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
            G0->DTVS(QStringLiteral("YMIN"), YMIN, IDOBJEKT, row);
            G0->DTVS(QStringLiteral("YMAX"), YMAX, IDOBJEKT, row);
            G0->DTVS(QStringLiteral("XMIN"), XMIN, IDOBJEKT, row);
            G0->DTVS(QStringLiteral("XMAX"), XMAX, IDOBJEKT, row);
            G0->DTVI(QStringLiteral("OX"), OX, IDOBJEKT, row);
            // XL is always the x value at the plot's left edge.
            XL = XMIN;
            XR = XMAX;
            if (OX == -1)
                std::swap(XL, XR);
        },
        [&] {
            G.EPTYP(0);
            G.LINIENEINSTELLUNGEN(0, 0.5f, wallPen);
        },
        [&] {
            // A wall whose length was given ends at head + length; one whose
            // length the calculation found ends at the computed foot.
            const bool given = (m_KA.isEmpty() && m_BVERF == 0 && c.STUETZENANZAHL > 0) || m_BVERF == 1
                               || m_BVERF == 2;
            ZF = given ? m_Z + m_L : m_WL;
            line(G, 0, m_Z, 0, ZF);
        },
        [&] {
            float xp = 0, yHead = 0, yFoot = 0;
            G.KOORDTRANS(0, m_Z, xp, yHead);
            G.KOORDTRANS(0, ZF, xp, yFoot);
            // A wall of no length has no scale for the load arrows.
            F = yFoot != yHead ? (YMAX - YMIN) / (yFoot - yHead) : 0;
        },
        [&] {
            if (!c.BO[6])
                return;
            G.LINIENEINSTELLUNGEN(0, 0, tickPen);
            auto tick = [&](float z) { line(G, XL / 25, z, -XL / 25, z); };
            if (m_STPA == 1) {
                // Sections of equal height; a wall without sections has none.
                if (m_IT < 1)
                    return;
                const float H = (ZF - m_Z) / m_IT;
                tick(m_Z);
                const int n = int(std::lround(m_IT - 1));
                for (int k = 1; k <= n + 1; ++k)
                    tick(m_Z + k * H);
            } else {
                for (const QList<float>* list : {&c.ZKNOTENL, &c.ZKNOTENR, &c.ZWDRUCKL, &c.ZWDRUCKR})
                    for (float z : *list)
                        tick(z);
            }
        },
        [&] {
            if (!c.BO[5])
                return;
            G.LINIENEINSTELLUNGEN(0, 0.3f, supportPen);
            int16_t mini = 0, maxi = 0, an = 0;
            if (m_BVERF == 0) {
                E3->Index(mini, maxi, an, I1);
                for (int i = 0; i < an; ++i) {
                    float z = 0;
                    E3->DTVS(QStringLiteral("Z"), z, I1, v16(i));
                    line(G, XL / 5, z, 0, z, 1);
                }
            } else if (m_BVERF == 2) {
                E3->Index(mini, maxi, an, K);
                for (int k = 0; k <= maxi; ++k) {
                    const int16_t t = LETZTERZEITSCHRITT(c.AKTIZ, *E3, v16(k));
                    int16_t UPK = 0;
                    E3->DTVI(QStringLiteral("UPK"), UPK, I0, v16(t), K, v16(k));
                    if (UPK < 1)
                        continue;  // removed ("nicht vorh.") at the shown step
                    float z = 0;
                    E3->DTVS(QStringLiteral("Z"), z, I0, v16(t), K, v16(k));
                    line(G, XL / 5, z, 0, z, 1);
                }
            }
        },
        [&] {
            if (!c.BO[1])
                return;
            G.LINIENEINSTELLUNGEN(0, 0.2f, waterPen);
            const float DH = (YMAX - YMIN) / 25;
            if (!c.WSPL.isEmpty()) {
                const float z = c.WSPL.toSingle();
                line(G, 0, z, XL, z);
                G.KOTENDREIECK(0.75f * XL, z, DH, 0, 1, 0);
            }
            if (!c.WSPR.isEmpty()) {
                const float z = c.WSPR.toSingle();
                line(G, XR, z, 0, z);
                G.KOTENDREIECK(0.75f * XR, z, DH, 0, 1, 0);
            }
        },
        [&] {
            // The largest surcharge gets an arrow of 2.5 mm on a depth axis
            // that spans the wall.
            const bool changes = m_BVERF == 2 && !c.BOA3;
            const float pmax = changes ? std::max(c.PL, c.PR) : std::max(c.SPL, c.SPR);
            S = pmax > 0 ? pmax / 2.5f : 1;
        },
        [&] {
            const bool changes = m_BVERF == 2 && !c.BOA3;
            sideOf(1, XL, changes ? c.PL : c.SPL, OX == 1 ? XL : 0.7f * XL);
        },
        [&] {
            const bool changes = m_BVERF == 2 && !c.BOA3;
            sideOf(2, XR, changes ? c.PR : c.SPR, OX == 1 ? 0.7f * XR : XR);
        },
    });
    G.LINIENEINSTELLUNGEN(0, 0, 0);
    G.SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
}
