/*
 * Holds the drawing surface for a widget and keeps it matched to the widget's size and position,
 * all measured in twips. An image surface is created at construction, and each resize (through the
 * twip setters or a resize event) grows or shrinks the image to the widget's pixel size. Paint
 * events flush the image and copy it to the screen. Once useRecordingSurface swaps in a recording
 * surface, resizing stops following the widget, and paint only fills the button colour. Mouse
 * moves are sent on as signals with button and modifier bitmasks and twip coordinates.
 */
#include "CaptionStrip.h"

#include "GridAccess.h"
#include "ImageSurface.h"
#include "RecordingSurface.h"
#include "Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
// Both helpers round to the nearest whole unit, so a twip value set and read back can differ by
// the rounding of one pixel.
int px(int twips) { return static_cast<int>(std::lround(units::twipsToPx(twips))); }
int twips(int px) { return static_cast<int>(std::lround(units::pxToTwips(px))); }
}  // namespace

CaptionStrip::CaptionStrip(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    makeImageSurface();
}

CaptionStrip::~CaptionStrip() = default;

Surface& CaptionStrip::surface() { return *m_surface; }

void CaptionStrip::makeImageSurface()
{
    // The font carries over from the surface being replaced; on first construction there is none,
    // so the default SurfaceFont is used.
    SurfaceFont font;
    if (m_surface)
        font = m_surface->font();
    // A hidden or unlaid-out widget can be 0×0, so each side is at least one pixel to keep the
    // image non-empty.
    auto image = std::make_unique<ImageSurface>(std::max(1, width()), std::max(1, height()));
    image->setScaleMode(scalemode::Twip);
    image->setBackColor(syscolour::ButtonFace);  // the header row's colour
    image->setFont(font);
    image->Cls();
    m_surface = std::move(image);
}

void CaptionStrip::useRecordingSurface()
{
    SurfaceFont font;
    if (m_surface)
        font = m_surface->font();
    // The recording surface is sized in millimetres, from the current pixel size with the same
    // one-pixel minimum.
    auto rec = std::make_unique<RecordingSurface>(units::pxToMm(std::max(1, width())),
                                                  units::pxToMm(std::max(1, height())));
    rec->setScaleMode(scalemode::Twip);
    rec->setFont(font);
    m_surface = std::move(rec);
    // This flag makes fitSurface leave the recording surface alone from now on.
    m_recording = true;
}

int CaptionStrip::Left() const { return twips(x()); }
void CaptionStrip::setLeft(int t) { move(px(t), y()); }
int CaptionStrip::Top() const { return twips(y()); }
void CaptionStrip::setTop(int t) { move(x(), px(t)); }
int CaptionStrip::Width() const { return twips(width()); }
void CaptionStrip::setWidth(int t)
{
    // Negative twips clamp to zero width. fitSurface is called directly because a hidden widget
    // does not get its resize event until it is shown.
    resize(std::max(0, px(t)), height());
    fitSurface();
}
int CaptionStrip::Height() const { return twips(height()); }
void CaptionStrip::setHeight(int t)
{
    resize(width(), std::max(0, px(t)));
    fitSurface();
}

// The picture follows the strip's size at once, also while the strip is not
// shown yet: the captions are drawn before the form appears.
void CaptionStrip::fitSurface()
{
    if (m_recording)
        return;
    if (auto* image = dynamic_cast<ImageSurface*>(m_surface.get())) {
        // The image is resized only when its size differs from the widget's, with the same
        // one-pixel minimum as at creation.
        if (image->pixelWidth() != std::max(1, width()) || image->pixelHeight() != std::max(1, height()))
            image->resize(std::max(1, width()), std::max(1, height()));
    }
}

void CaptionStrip::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void CaptionStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSurface();
}

void CaptionStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // WA_OpaquePaintEvent means every pixel must be painted here, so the recording case fills the
    // rectangle instead of leaving it undrawn.
    if (auto* image = dynamic_cast<ImageSurface*>(m_surface.get())) {
        image->flush();
        p.drawImage(0, 0, image->image());
    } else {
        p.fillRect(rect(), palette().color(QPalette::Button));
    }
    // Only border style 1 draws a frame. Shrinking the rectangle by one pixel keeps the right and
    // bottom lines inside the widget.
    if (m_borderStyle == 1) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CaptionStrip::mouseMoveEvent(QMouseEvent* event)
{
    // Buttons map to left 1, right 2, middle 4, and modifiers to Shift 1, Ctrl 2, Alt 4. For
    // example, left and right held with Ctrl gives button 3 and shift 2.
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    if (event->buttons() & Qt::MiddleButton)
        button |= 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    emit MouseMove(button, shift, static_cast<float>(units::pxToTwips(event->position().x())),
                   static_cast<float>(units::pxToTwips(event->position().y())));
}
