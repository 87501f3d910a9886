/*
 * Keeps the device size, resolution, scale and current position of a drawing surface, and turns
 * scale units into device pixels. The public calls check that their numbers are finite, choose the
 * colour, hand the primitive to the subclass's draw method and then move the current position.
 * Text sizes come from the subclass in pixels and go back into scale units. Any mode but User
 * derives the scale from the device size; setting a scale value directly switches to User.
 */
#include "Surface.h"

#include "Units.h"

#include <cmath>

namespace {
// A NaN or infinite coordinate drops the whole primitive and leaves the current position as it
// was.
bool isFinite(double a) { return std::isfinite(a); }
bool isFinite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
bool isFinite(double a, double b, double c, double d) { return isFinite(a, b) && isFinite(c, d); }
}  // namespace

Surface::Surface(Kind kind, double pixelWidth, double pixelHeight, double dpiX, double dpiY)
    : m_kind(kind), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight), m_dpiX(dpiX), m_dpiY(dpiY)
{
    measureScale();
}

Surface::~Surface() = default;

// 96.4 dpi reads as 96.
int Surface::logPixelsY() const { return static_cast<int>(std::lround(m_dpiY)); }

// 960 pixels at 96 dpi are 10 inches, which is 14400 twips.
double Surface::Width() const { return m_pixelWidth * 1440.0 / m_dpiX; }
double Surface::Height() const { return m_pixelHeight * 1440.0 / m_dpiY; }

double Surface::twipsPerUnitX(int mode) const
{
    switch (mode) {
    case scalemode::Twip: return 1.0;
    case scalemode::Point: return 20.0;
    // At 96 dpi a pixel is 15 twips.
    case scalemode::Pixel: return 1440.0 / m_dpiX;
    case scalemode::Character: return 120.0;
    case scalemode::Inch: return 1440.0;
    case scalemode::Millimetre: return units::TwipsPerMm;
    case scalemode::Centimetre: return units::TwipsPerMm * 10.0;
    default: return 1.0;
    }
}

double Surface::twipsPerUnitY(int mode) const
{
    switch (mode) {
    case scalemode::Pixel: return 1440.0 / m_dpiY;
    case scalemode::Character: return 240.0;
    default: return twipsPerUnitX(mode);
    }
}

void Surface::measureScale()
{
    // User mode keeps the values that were set; every other mode starts at 0, 0 and spans the
    // device, so 14400 twips of width are 720 units in Point mode.
    if (m_scaleMode == scalemode::User)
        return;
    m_scaleLeft = 0;
    m_scaleTop = 0;
    m_scaleWidth = Width() / twipsPerUnitX(m_scaleMode);
    m_scaleHeight = Height() / twipsPerUnitY(m_scaleMode);
}

void Surface::setScaleMode(int mode)
{
    // A mode out of range becomes User, which keeps the scale values as they stand.
    if (mode < scalemode::User || mode > scalemode::Centimetre)
        mode = scalemode::User;
    m_scaleMode = mode;
    measureScale();
}

void Surface::setScaleLeft(double v)
{
    // Setting any single scale value switches to User; the other three values stay.
    m_scaleMode = scalemode::User;
    m_scaleLeft = v;
}

void Surface::setScaleTop(double v)
{
    m_scaleMode = scalemode::User;
    m_scaleTop = v;
}

void Surface::setScaleWidth(double v)
{
    m_scaleMode = scalemode::User;
    m_scaleWidth = v;
}

void Surface::setScaleHeight(double v)
{
    m_scaleMode = scalemode::User;
    m_scaleHeight = v;
}

void Surface::Scale(double x1, double y1, double x2, double y2)
{
    m_scaleMode = scalemode::User;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    // Width and height may be negative: Scale(0, 100, 200, 0) gives a height of -100, so y = 100
    // maps to pixel row 0 and y = 0 to the bottom row.
    m_scaleWidth = x2 - x1;
    m_scaleHeight = y2 - y1;
}

double Surface::pixelsPerUnitX() const { return m_pixelWidth / m_scaleWidth; }
double Surface::pixelsPerUnitY() const { return m_pixelHeight / m_scaleHeight; }
// With ScaleLeft 10 and 2 pixels per unit, x = 15 is pixel 10, and fromPixelX(10) gives 15 back.
double Surface::toPixelX(double x) const { return (x - m_scaleLeft) * pixelsPerUnitX(); }
double Surface::toPixelY(double y) const { return (y - m_scaleTop) * pixelsPerUnitY(); }
double Surface::fromPixelX(double px) const { return px / pixelsPerUnitX() + m_scaleLeft; }
double Surface::fromPixelY(double py) const { return py / pixelsPerUnitY() + m_scaleTop; }

void Surface::setDeviceSize(double pixelWidth, double pixelHeight)
{
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    // In User mode the same scale values now stretch over the new pixels; the other modes get new
    // widths and heights.
    measureScale();
}

void Surface::setBackColor(long c) { m_backColor = c; }

void Surface::setFillStyle(int s)
{
    // A fill style out of range becomes Transparent, and a draw style out of range becomes Solid.
    m_fillStyle = (s < fillstyle::Solid || s > fillstyle::DiagonalCross) ? fillstyle::Transparent : s;
}

void Surface::setDrawStyle(int s)
{
    m_drawStyle = (s < drawstyle::Solid || s > drawstyle::InsideSolid) ? drawstyle::Solid : s;
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<long> color)
{
    if (!isFinite(x1, y1, x2, y2))
        return;
    drawLine(x1, y1, x2, y2, color.value_or(m_foreColor));
    // The line's end point becomes the current position, where Print continues.
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::Box(double x1, double y1, double x2, double y2, std::optional<long> color)
{
    if (!isFinite(x1, y1, x2, y2))
        return;
    drawBox(x1, y1, x2, y2, color.value_or(m_foreColor), false);
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::FilledBox(double x1, double y1, double x2, double y2, long color)
{
    if (!isFinite(x1, y1, x2, y2))
        return;
    drawBox(x1, y1, x2, y2, color, true);
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::Circle(double cx, double cy, double r, std::optional<long> color, std::optional<double> start,
                     std::optional<double> end)
{
    if (!isFinite(cx, cy) || !isFinite(r) || (start && !isFinite(*start)) || (end && !isFinite(*end)))
        return;
    // A negative radius is drawn as its absolute value, and the centre becomes the current
    // position.
    drawCircle(cx, cy, std::fabs(r), color.value_or(m_foreColor), start, end);
    m_currentX = cx;
    m_currentY = cy;
}

void Surface::PSet(double x, double y, std::optional<long> color)
{
    if (!isFinite(x, y))
        return;
    drawPoint(x, y, color.value_or(m_foreColor));
    m_currentX = x;
    m_currentY = y;
}

void Surface::Print(const QString& text)
{
    if (!isFinite(m_currentX, m_currentY))
        return;
    if (!text.isEmpty())
        drawText(m_currentX, m_currentY, text);
    // Only x advances, so Print calls in a row continue on one line; empty text is not drawn but
    // still advances by its width.
    m_currentX += TextWidth(text);
}

double Surface::TextWidth(const QString& text) const
{
    return measureWidthPx(text) / pixelsPerUnitX();
}

std::optional<double> Surface::fontAscent(const SurfaceFont& font) const
{
    const std::optional<double> px = measureAscentPx(font);
    if (!px)
        return std::nullopt;
    return *px / pixelsPerUnitY();
}

double Surface::TextHeight(const QString& text) const
{
    return measureHeightPx(text) / pixelsPerUnitY();
}

void Surface::Cls()
{
    clear();
    // After Scale(0, 100, 200, 0) the position returns to 0, 100.
    m_currentX = m_scaleLeft;
    m_currentY = m_scaleTop;
}

void Surface::TextOut(int px, int py, const QString& text, const DeviceFont& font)
{
    // Device text is placed in pixels and leaves the current position unchanged.
    if (text.isEmpty())
        return;
    drawDeviceText(px, py, text, font);
}
