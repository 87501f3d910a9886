// The two small figures of the input graphics page that explain figure 111:
// the scale of the surface-load arrows (114) and the key to the pressure
// lines (116). Both draw in millimetres of their box: their view records
// map one world unit to one millimetre, x to the right and y downward.

#include "mdiESEITE1.h"

#include "Colors.h"
#include "NumberFormat.h"
#include "PressureLines.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Units.h"
#include "clsGRAFIK.h"


namespace {

clsGRAFIK::Series pair(float a, float b)
{
    clsGRAFIK::Series s(0, 1);
    s(0) = a;
    s(1) = b;
    return s;
}

}  // namespace

// The drawing object of a box figure: surface and origin, on paper also the
// box's size; no axes; the default pen and font; the view of its G0 row.
bool mdiESEITE1::boxFigure(StepRunner& run, std::unique_ptr<clsGRAFIK>& object, int16_t n, int OBJ, float XDL,
                           float YDO)
{
    Target t;
    auto G = [&]() -> clsGRAFIK& {
        if (!object)
            throw RuntimeError::objectNotSet();
        return *object;
    };
    return run.steps({
        [&] { t = figureTarget(n, OBJ, XDL, YDO); },
        [&] {
            if (OBJ == 0 || OBJ == 1)
                object = std::make_unique<clsGRAFIK>();
        },
        [&] {
            G().EID(m_ID);
            G().EIDOBJEKT(n);
            G().EOBJEKT(t.surface);
            G().EXDL(t.EXDL);
            G().EYDO(t.EYDO);
            if (OBJ == 1) {
                G().ELX(t.ELX);
                G().ELY(t.ELY);
            }
            G().EAXEX(0);
            G().EAXEY(0);
            G().LINIENEINSTELLUNGEN(0, 0, 0);
            G().SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
            G().SKALEN(0);
        },
    });
}

// The view record of a box figure: millimetres of the box, no margins.
static QList<std::pair<const char*, float>> boxView(const PictureBox* box)
{
    const float width = box ? float(box->width() * units::TwipsPerPixel / units::TwipsPerMm) : 0;
    const float height = box ? float(box->height() * units::TwipsPerPixel / units::TwipsPerMm) : 0;
    return {{"OX", 1}, {"OY", -1}, {"RL", 0}, {"RR", 0}, {"RO", 0},     {"RU", 0},
            {"MX", 1}, {"MY", 1},  {"XMAX", width}, {"YMAX", height}, {"MYMX", 1}};
}

// ---------------------------------------------------------------------------
// Figure 114: the load that 10 mm of arrow length stand for.

void mdiESEITE1::BILD114(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(114));
    if (!run.step([&] {
            if (m_BONEU) {
                QList<std::pair<const char*, float>> view = boxView(picBILD(114));
                view << std::pair<const char*, float>{"MSP", m_LASTMASSSTAB};
                writeView(114, view);
            }
        }))
        return;
    if (!boxFigure(run, m_GRAFIK114, 114, OBJ, XDL, YDO))
        return;
    auto G = [this]() -> clsGRAFIK& {
        if (!m_GRAFIK114)
            throw RuntimeError::objectNotSet();
        return *m_GRAFIK114;
    };
    run.steps({
        [&] { G().TEXT(3, 1, QStringLiteral("Maßstabsverhältnis (für 10 mm Länge)"), 2, 0, 0, 0); },
        [&] { G().TEXT(3, 8, QStringLiteral("Lasten"), 2, 0, 0, 1); },
        [&] {
            G().TEXT(58, 8, numfmt::format(10 * m_LASTMASSSTAB, QStringLiteral("#0.0")) + QStringLiteral(" kN/m{h,1}2"),
                     2, 0, 0, 1);
        },
        [&] { G().LINIENEINSTELLUNGEN(0, 0.3f, colors::qbColor(2)); },
        [&] { G().POLYGON(pair(45, 55), pair(8, 8), 0, 0, 0, QString(), 0, 0, false); },
    });
}

// ---------------------------------------------------------------------------
// Figure 116: the key to the four pressure lines of figure 111.

void mdiESEITE1::BILD116(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(116));
    if (!run.step([&] {
            if (m_BONEU)
                writeView(116, boxView(picBILD(116)));
        }))
        return;
    if (!boxFigure(run, m_GRAFIK116, 116, OBJ, XDL, YDO))
        return;
    auto G = [this]() -> clsGRAFIK& {
        if (!m_GRAFIK116)
            throw RuntimeError::objectNotSet();
        return *m_GRAFIK116;
    };
    // A sample of each line of figure 111 with its label, 5 mm apart from
    // 41 mm down.
    for (size_t i = 0; i < PressureLines.size(); ++i) {
        const PressureLine& line = PressureLines[i];
        const float y = 41 + 5 * float(i);
        const bool go = run.steps({
            [&] { G().LINIENEINSTELLUNGEN(line.style, line.width, colors::qbColor(line.colour)); },
            [&] { G().POLYGON(pair(1, 11), pair(y, y), 0, 0, 0, QString(), 0, 0, false); },
            [&] { G().TEXT(13, y, QString::fromLatin1(line.label), 2, 0, 0, 1); },
        });
        if (!go)
            return;
    }
}
