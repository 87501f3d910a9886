/*
 * Shows an image surface in a widget and keeps its scroll bars in step with it. Drawing into the
 * surface calls update() through its change handler, and paintEvent copies the whole image onto
 * the widget. Each attached scroll bar is a pair: a FigureScrollBar record that the drawing
 * classes set, placed in surface units, and a QScrollBar that follow() sizes and places from that
 * record. Values flow both ways under signal blockers. A resize changes the surface's pixels per
 * unit, so every bar is placed again.
 */
#include "PictureBox.h"

#include "Colors.h"
#include "Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

PictureBox::PictureBox(QWidget* parent, Surface::Kind kind) : QWidget(parent)
{
    // The widget can still be 0 by 0 pixels here; the image is kept at least 1 by 1 pixel, at 96
    // dpi.
    m_surface = std::make_unique<ImageSurface>(std::max(1, width()), std::max(1, height()), 96.0, kind);
    m_surface->setScaleMode(scalemode::Millimetre);
    // Whatever is drawn into the picture reaches the screen, also when a
    // repaint ran while the figure was being drawn.
    m_surface->setChangeHandler([this] { update(); });
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

void PictureBox::setGeometryTwips(double left, double top, double width, double height)
{
    // At 15 twips per pixel, a left of 1500 twips becomes pixel 100; each value is rounded to a
    // whole pixel.
    setGeometry(int(std::lround(units::twipsToPx(left))), int(std::lround(units::twipsToPx(top))),
                int(std::lround(units::twipsToPx(width))), int(std::lround(units::twipsToPx(height))));
    // A hidden box gets no resize event until it is shown; the pages draw
    // into it before that.
    m_surface->resize(std::max(1, this->width()), std::max(1, this->height()));
}

double PictureBox::leftTwips() const { return units::pxToTwips(x()); }
double PictureBox::topTwips() const { return units::pxToTwips(y()); }

void PictureBox::setBackColor(long color)
{
    m_surface->setBackColor(color);
    m_surface->Cls();
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    m_surface->resize(std::max(1, width()), std::max(1, height()));
    for (const Bar& b : std::as_const(m_bars))
        follow(b);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface->image());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // The press point comes in widget pixels and goes back through the surface's scale into its
    // units.
    emit mouseDown(event->button(), QPointF(m_surface->fromPixelX(pos.x()), m_surface->fromPixelY(pos.y())));
    QWidget::mousePressEvent(event);
}

FigureScrollBar* PictureBox::addScrollBar(FigureScrollBar::Orientation orientation)
{
    auto* record = new FigureScrollBar(orientation, this);
    record->setVisible(false);
    auto* widget = new QScrollBar(orientation == FigureScrollBar::Orientation::Vertical ? Qt::Vertical : Qt::Horizontal,
                                  this);
    const Bar bar{record, widget};
    m_bars.append(bar);
    connect(record, &FigureScrollBar::layoutChanged, this, [this, bar] { follow(bar); });
    // The blocker keeps the widget from emitting valueChanged for a value that came from the
    // record, which would write it back to the record.
    connect(record, &FigureScrollBar::Change, widget, [widget](int v) {
        const QSignalBlocker block(widget);
        widget->setValue(v);
    });
    connect(widget, &QScrollBar::valueChanged, record, [record](int v) { record->setValue(v); });
    follow(bar);
    return record;
}

QScrollBar* PictureBox::scrollBarWidget(const FigureScrollBar* bar) const
{
    for (const Bar& b : m_bars)
        if (b.record == bar)
            return b.widget;
    return nullptr;
}

void PictureBox::follow(const Bar& bar)
{
    const FigureScrollBar& r = *bar.record;
    QScrollBar* w = bar.widget;
    // setRange may clamp the value and emit a signal; while blocked, none of that reaches the
    // record.
    const QSignalBlocker block(w);
    // QScrollBar wants its minimum not above its maximum, while a record may run backwards: Min
    // 100 with Max 0 gives the range 0 to 100.
    w->setRange(std::min(r.Min(), r.Max()), std::max(r.Min(), r.Max()));
    w->setPageStep(r.LargeChange());
    w->setSingleStep(r.SmallChange());
    w->setValue(r.Value());
    // The record's position and size are in surface units; each side is kept at least one pixel,
    // so rounding never makes a bar vanish.
    const double x = m_surface->toPixelX(r.Left()), y = m_surface->toPixelY(r.Top());
    const double wd = r.Width() * m_surface->pixelsPerUnitX(), ht = r.Height() * m_surface->pixelsPerUnitY();
    w->setGeometry(int(std::lround(x)), int(std::lround(y)), std::max(1, int(std::lround(wd))),
                   std::max(1, int(std::lround(ht))));
    w->setVisible(r.Visible());
}
