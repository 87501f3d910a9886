// clsGRAFIK.TEXT: places a text with mark-up (coordinates, clip area,
// alignment, exponent rewrite) and hands it to the renderer.

#include "clsGRAFIK.h"

#include "BasicNumerics.h"
#include "MarkupRenderer.h"
#include "StepRunner.h"
#include "Surface.h"
#include "TextMarkup.h"

#include <cmath>

// The page point of a text at X, Y in the coordinates KO names (1 world, 2
// the figure's own millimetres, else the surface's); false where a world
// point cannot be mapped.
bool clsGRAFIK::textPoint(float X, float Y, int KO, double& x, double& y)
{
    if (KO == 1) {
        float wx = X, wy = Y;
        if (m_ESKTX == 1)
            wx = LOG10(wx);
        if (m_ESKTY == 1)
            wy = LOG10(wy);
        float px = 0, py = 0;
        if (!mapPoint(wx, wy, px, py))
            return false;
        x = px;
        y = py;
    } else if (KO == 2) {
        x = double(X) + m_scrollX + m_EXDL;
        y = double(Y) + m_scrollY + m_EYDO;
    }
    return true;
}

// Clip area: the plot area for world coordinates, else the figure's box,
// each enlarged by 1 mm.
clsGRAFIK::Rect clsGRAFIK::textClip(int KO) const
{
    const View& v = m_view;
    if (KO == 1)
        return {double(m_EXDL) + v.RL - 1, double(m_EYDO) + v.RO - 1, double(m_EXDL) + m_ELX - v.RR + 1,
                double(m_EYDO) + m_ELY - v.RU + 1};
    return {double(m_EXDL) - 1, double(m_EYDO) - 1, double(m_EXDL) + m_ELX + 1, double(m_EYDO) + m_ELY + 1};
}

void clsGRAFIK::TEXT(float X, float Y, const QString& TEXT, int KO, int AL, int ARX, int ARY)
{
    if (TEXT.isEmpty())
        return;
    StepRunner run(QStringLiteral("Text"));
    // The radian factor of the pages: pi / 180 in single precision.
    const double a = AL * 0.017453292;
    const double c = std::cos(a);
    const double s = std::sin(a);
    double x = X, y = Y;
    if (!textPoint(X, Y, KO, x, y))
        return;
    const Rect clip = textClip(KO);
    double left = clip.left, top = clip.top, right = clip.right, bottom = clip.bottom;

    // Measured without the mark-up, before the exponent rewrite: a number is
    // aligned by the width of the text the caller passed.
    double W = 0, H = 0;
    if (!run.step([&] {
            const QString measured = markup::measureText(TEXT);
            W = surface().TextWidth(measured);
            H = surface().TextHeight(measured);
        }))
        return;

    // Only the point is tested, against bounds moved by the text's extent.
    // A centred text moves both bounds by half its width, so on the right it
    // may reach past the figure.
    if (ARX == 0)
        right -= W * c;
    else if (ARX == 1) {
        left += W * c / 2;
        right += W * c / 2;
    } else if (ARX == 2)
        left += W * c;
    if (ARY == 0)
        bottom -= H * c;
    else if (ARY == 1) {
        top += H * c / 2;
        bottom -= H * c / 2;
    } else if (ARY == 2)
        top += H * c;
    if (!(left < x && x < right && top < y && y < bottom))
        return;

    const QString shown = markup::rewriteExponent(TEXT);

    // Start point: the upper left corner of the first piece's cell, in the
    // turned frame.
    if (ARX == 1) {
        x -= W * c / 2;
        y += W * s / 2;
    } else if (ARX == 2) {
        x -= W * c;
        y += W * s;
    }
    if (ARY == 1) {
        x -= H * s / 2;
        y -= H * c / 2;
    } else if (ARY == 2) {
        x -= H * s;
        y -= H * c;
    }
    if (!m_surface)
        return;
    markupdraw::Options options;
    markupdraw::draw(*m_surface, m_fonts, shown, x, y, AL, options, run);
}
