// The two small figures of the input graphics page that explain figure 111:
// the scale of the surface-load arrows (114) and the key to the pressure
// lines (116). Both draw in millimetres of their box: their view records
// map one world unit to one millimetre, x to the right and y downward.

#include "mdiESEITE1.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "NumberFormat.h"
#include "PressureLines.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Units.h"
#include "ViewRow.h"
#include "clsGRAFIK.h"


using diagram::line;

// The drawing object of a box figure: surface and origin, on paper also the
// box's size; no axes; the default pen and font; the view of its G0 row.
// False when the engineer left the figure, or when its object could not be
// made anew: the figure is then left out after its box, and the object of
// an earlier drawing, on the surface that drawing went to, is not used in
// its place.
bool mdiESEITE1::boxFigure(StepRunner& run, std::unique_ptr<clsGRAFIK>& object, int16_t n, int OBJ, float XDL,
                           float YDO)
{
    Target t;
    auto G = [&]() -> clsGRAFIK& { return made(object); };
    const bool anew = OBJ == 0 || OBJ == 1;
    if (!run.step([&] { t = figureTarget(n, OBJ, XDL, YDO); }))
        return false;
    if (anew) {
        object.reset();
        if (!run.step([&] { object = diagramOnTarget(t, n, m_ID); }) || !object)
            return false;
    }
    return run.steps({
        [&] {
            G().EAXEX(0);
            G().EAXEY(0);
            G().LINIENEINSTELLUNGEN(0, 0, 0);
            G().SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
            G().SKALEN(0);
        },
    });
}

// The box of a figure in millimetres (kept in whole pixels).
static QSizeF boxMm(const PictureBox* box)
{
    return box ? QSizeF(units::pxToMm(box->width()), units::pxToMm(box->height())) : QSizeF();
}

// ---------------------------------------------------------------------------
// Figure 114: the load that 10 mm of arrow length stand for.

void mdiESEITE1::BILD114(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(114));
    if (!run.step([&] {
            // World units are the box's millimetres; the load scale is kept
            // with the view.
            const QSizeF mm = boxMm(picBILD(114));
            if (m_BONEU)
                viewrow::write(table("G0"), 114,
                               {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 0.0f}, {"RR", 0.0f}, {"RO", 0.0f},
                                {"RU", 0.0f}, {"MX", 1.0f}, {"MY", 1.0f}, {"XMAX", float(mm.width())},
                                {"YMAX", float(mm.height())}, {"MYMX", 1.0f}, {"MSP", m_LASTMASSSTAB}});
        }))
        return;
    if (!boxFigure(run, m_GRAFIK114, 114, OBJ, XDL, YDO))
        return;
    auto G = [this]() -> clsGRAFIK& { return made(m_GRAFIK114); };
    run.steps({
        [&] { G().TEXT(3, 1, QStringLiteral("Maßstabsverhältnis (für 10 mm Länge)"), 2, 0, 0, 0); },
        [&] { G().TEXT(3, 8, QStringLiteral("Lasten"), 2, 0, 0, 1); },
        [&] {
            G().TEXT(58, 8, numfmt::format(10 * m_LASTMASSSTAB, QStringLiteral("#0.0")) + QStringLiteral(" kN/m{h,1}2"),
                     2, 0, 0, 1);
        },
        [&] { G().LINIENEINSTELLUNGEN(0, 0.3f, colors::qbColor(2)); },
        [&] { line(G(), 45, 8, 55, 8); },
    });
}

// ---------------------------------------------------------------------------
// Figure 116: the key to the four pressure lines of figure 111.

void mdiESEITE1::BILD116(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(116));
    if (!run.step([&] {
            const QSizeF mm = boxMm(picBILD(116));
            if (m_BONEU)
                viewrow::write(table("G0"), 116,
                               {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 0.0f}, {"RR", 0.0f}, {"RO", 0.0f},
                                {"RU", 0.0f}, {"MX", 1.0f}, {"MY", 1.0f}, {"XMAX", float(mm.width())},
                                {"YMAX", float(mm.height())}, {"MYMX", 1.0f}});
        }))
        return;
    if (!boxFigure(run, m_GRAFIK116, 116, OBJ, XDL, YDO))
        return;
    auto G = [this]() -> clsGRAFIK& { return made(m_GRAFIK116); };
    // A sample of each line of figure 111 with its label, 5 mm apart from
    // 41 mm down.
    for (size_t i = 0; i < PressureLines.size(); ++i) {
        const PressureLine& pen = PressureLines[i];
        const float y = 41 + 5 * float(i);
        const bool go = run.steps({
            [&] { G().LINIENEINSTELLUNGEN(pen.style, pen.width, colors::qbColor(pen.colour)); },
            [&] { line(G(), 1, y, 11, y); },
            [&] { G().TEXT(13, y, QString::fromLatin1(pen.label), 2, 0, 0, 1); },
        });
        if (!go)
            return;
    }
}
