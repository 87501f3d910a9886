// The system sketch of result page 1: wall, subdivisions, supports,
// groundwater, soil layers with their numbers, ground surface and surface
// loads, drawn into a depth diagram over its own axes.

#include "mdiSEITE1.h"

#include "StepRunner.h"
#include "SystemSketch.h"
#include "clsGRAFIK.h"

#include <cmath>
#include <optional>

void mdiSEITE1::SCHICHTENAUFBAU(clsGRAFIK& G, int NR)
{
    StepRunner run(QStringLiteral("Schichtenaufbau"));
    const Choices& c = m_fig11;
    std::optional<SystemSketch> sketch;
    float ZF = 0, F = 0, S = 1;
    // Surcharges of the shown step, or their changes when the changes are shown.
    const bool changes = m_BVERF == 2 && !c.BOA3;
    const float PL = changes ? c.PL : c.SPL, PR = changes ? c.PR : c.SPR;

    if (!run.step([&] { sketch.emplace(G, table("G0"), int16_t(NR)); }) || !sketch)
        return;
    SystemSketch& s = *sketch;
    // Soil layers, ground surface and surface load of one side; arrows only
    // where the wall has a length on the page.
    auto sideOf = [&](int k, float p) {
        s.layers(k, SystemSketch::layerRows(table("E4"), k, c.AKTIZ, c.BO[SystemSketch::Labels]), c.BO, {p, F / S, 0});
    };

    run.steps({
        [&] {
            // A wall whose length was given ends at head + length; one whose
            // length the calculation found ends at the computed foot.
            const bool given = (m_KA.isEmpty() && m_BVERF == 0 && c.STUETZENANZAHL > 0) || m_BVERF == 1
                               || m_BVERF == 2;
            ZF = given ? m_Z + m_L : m_WL;
            s.wall(m_Z, ZF);
        },
        [&] {
            float xp = 0, yHead = 0, yFoot = 0;
            G.KOORDTRANS(0, m_Z, xp, yHead);
            G.KOORDTRANS(0, ZF, xp, yFoot);
            // A wall of no length has no scale for the load arrows.
            F = yFoot != yHead ? (s.YMAX - s.YMIN) / (yFoot - yHead) : 0;
        },
        [&] {
            if (!c.BO[SystemSketch::Ticks])
                return;
            if (m_STPA == 1) {
                // Sections of equal height; a wall without sections has none.
                if (m_IT < 1)
                    return;
                const float H = (ZF - m_Z) / m_IT;
                s.tick(m_Z);
                const int n = int(std::lround(m_IT - 1));
                for (int k = 1; k <= n + 1; ++k)
                    s.tick(m_Z + k * H);
            } else {
                for (const QList<float>* list : {&c.ZKNOTENL, &c.ZKNOTENR, &c.ZWDRUCKL, &c.ZWDRUCKR})
                    for (float z : *list)
                        s.tick(z);
            }
        },
        [&] {
            // Given loads: every support entered; displacement-dependent
            // loads: the supports standing at the shown step.
            if (!c.BO[SystemSketch::Supports] || (m_BVERF != 0 && m_BVERF != 2))
                return;
            for (float z : SystemSketch::supportLevels(table("E3"), m_BVERF == 2, c.AKTIZ))
                s.support(z);
        },
        [&] {
            if (!c.BO[SystemSketch::Water])
                return;
            if (!c.WSPL.isEmpty())
                s.waterLevel(1, c.WSPL.toSingle());
            if (!c.WSPR.isEmpty())
                s.waterLevel(2, c.WSPR.toSingle());
        },
        // The largest surcharge gets an arrow of 2.5 mm on a depth axis that
        // spans the wall.
        [&] { S = SystemSketch::loadScale(PL, PR); },
        [&] { sideOf(1, PL); },
        [&] { sideOf(2, PR); },
    });
    s.restoreDefaults();
}
