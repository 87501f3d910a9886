/*
 * Keeps the picture in a QImage, drawn through a QPainter that painter() opens on first use and
 * flush() ends. Reading, clearing, resizing and destruction flush first, so the image is complete.
 * Opening a painter, clearing and resizing call the change handler.
 */
#include "ImageSurface.h"

#include "Colors.h"
#include "Units.h"

#include <cmath>

namespace {
QImage makeImage(int w, int h, double dpi, long back)
{
    // Each side is at least one pixel, so a size of zero still gives an image.
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    // Resolution in dots per metre: 96 dpi / 0.0254 gives 3780 after rounding.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(colors::toQColor(back));
    return img;
}
}  // namespace

ImageSurface::ImageSurface(int pixelWidth, int pixelHeight, double dpi, Kind kind)
    : PainterSurface(kind, pixelWidth, pixelHeight, dpi, dpi), m_dpi(dpi)
{
    m_image = makeImage(pixelWidth, pixelHeight, dpi, BackColor());
}

ImageSurface::~ImageSurface() { flush(); }

std::unique_ptr<ImageSurface> ImageSurface::fromMillimetres(double widthMm, double heightMm, double dpi, Kind kind)
{
    // Pixels per millimetre by way of twips: dpi / 1440 pixels per twip, times twips per
    // millimetre.
    const double pxPerMm = units::TwipsPerMm * dpi / 1440.0;
    return std::make_unique<ImageSurface>(int(std::lround(widthMm * pxPerMm)), int(std::lround(heightMm * pxPerMm)),
                                          dpi, kind);
}

QPainter* ImageSurface::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // A picture read through image() and then drawn on again calls the handler once more.
        changed();
    }
    return m_painter.get();
}

QPaintDevice* ImageSurface::measureDevice() const { return const_cast<QImage*>(&m_image); }

void ImageSurface::flush()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
        painterEnded();
    }
}

const QImage& ImageSurface::image()
{
    flush();
    return m_image;
}

bool ImageSurface::save(const QString& path) { return image().save(path); }

void ImageSurface::clear()
{
    flush();
    m_image.fill(colors::toQColor(BackColor()));
    changed();
}

void ImageSurface::resize(int pixelWidth, int pixelHeight)
{
    flush();
    if (pixelWidth == m_image.width() && pixelHeight == m_image.height())
        return;
    // The old picture is copied to the top left of the new image. A grown part keeps the back
    // colour; a shrunk part is cut off.
    QImage next = makeImage(pixelWidth, pixelHeight, m_dpi, BackColor());
    {
        // This painter ends at the closing brace, before next is assigned to m_image.
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = next;
    setDeviceSize(m_image.width(), m_image.height());
    changed();
}
