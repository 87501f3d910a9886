/*
 * Converts scale units to device pixels so that turned text can be written at the surface's
 * current position. Device measures how many pixels one scale unit spans on each axis and keeps
 * the scale origin. Label then turns the current position into pixels with those factors and
 * writes through a device font built from the surface's font. Device must come first, since Label
 * fails without a device.
 */
#include "clsROTATOR.h"

#include "RuntimeError.h"
#include "Surface.h"
#include "Variant.h"

#include <cmath>

void clsROTATOR::Device(Surface* objDevice)
{
    // Stored before the check, so a null device also clears an earlier one, and later Label calls
    // fail with object not set.
    m_device = objDevice;
    if (!objDevice)
        throw RuntimeError::objectNotSet();
    Surface& d = *objDevice;
    const int mode = d.ScaleMode();
    const double left = d.ScaleLeft();
    const double top = d.ScaleTop();
    const double right = left + d.ScaleWidth();
    const double lower = top + d.ScaleHeight();
    d.setScaleMode(scalemode::Pixel);
    const double pxWidth = d.ScaleWidth();
    const double pxHeight = d.ScaleHeight();
    if (mode != scalemode::User)
        d.setScaleMode(mode);
    else
        d.Scale(left, top, right, lower);
    m_scaleLeft = left;
    m_scaleTop = top;
    // Example: a scale from 0 to 210 across 794 pixels gives about 3.781 pixels per unit, so
    // PixelX(105) is 397.
    m_pixelsPerUnitX = pxWidth / (right - left);
    m_pixelsPerUnitY = pxHeight / (lower - top);
}

long clsROTATOR::PixelX(double x) const { return vb::toInt32((x - m_scaleLeft) * m_pixelsPerUnitX); }
long clsROTATOR::PixelY(double y) const { return vb::toInt32((y - m_scaleTop) * m_pixelsPerUnitY); }

void clsROTATOR::Label(const QString& sText)
{
    if (!m_device)
        throw RuntimeError::objectNotSet();
    Surface& d = *m_device;
    const SurfaceFont& f = d.font();
    // The logical font's face name holds 31 single-byte characters and a
    // terminating zero.
    if (f.name.size() > 31)
        throw RuntimeError::subscriptOutOfRange();
    DeviceFont font;
    font.name = f.name;
    const long dots = vb::toInt32(double(d.logPixelsY()) * f.size) / 72;
    font.heightPx = vb::toInt32(double(dots) * 1.175);
    font.italic = f.italic;
    font.underline = f.underline;
    font.strikethrough = f.strikethrough;
    font.weight = f.weight;
    font.escapement = m_angle * 10;
    const long x = PixelX(d.CurrentX());
    const long y = PixelY(d.CurrentY());
    d.TextOut(int(x), int(y), sText, font);
}
