/*
 * Draws a Surface's lines, boxes, circles, points and text with a QPainter on a paint device.
 * Every draw call first asks the subclass for a painter and returns at once when there is none. It
 * then prepares the painter's hints once per painter and maps unit coordinates to pixels with
 * toPixelX/toPixelY. Surface fonts become QFonts through face substitution and a weight mapping,
 * and text in a Greek face is converted to Unicode before it is drawn or measured. Metrics of the
 * current font are cached with a table of text widths. The last pen set is remembered as a key,
 * and every call that sets the painter's pen directly clears that key so the next usePen sets it
 * again.
 */
#include "PainterSurface.h"

#include "Charsets.h"
#include "Colors.h"
#include "TextMarkup.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QtMath>
#include <cmath>

namespace {

// Greek faces are checked before the Latin names, so any Greek face maps to the serif face
// whatever its name.
QString substituteFace(const QString& name)
{
    if (markup::isGreekFace(name))
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return name;
}

// Thresholds on the numeric weight: 900 and 800 give ExtraBold, 700 gives Bold, 500 gives Medium,
// 300 and below give Light, and 400 or 350 give Normal.
QFont::Weight qtWeight(int weight)
{
    if (weight >= 800)
        return QFont::ExtraBold;
    if (weight >= 600)
        return QFont::Bold;
    if (weight >= 500)
        return QFont::Medium;
    if (weight <= 300)
        return QFont::Light;
    return QFont::Normal;
}

// Cell height (ascent + descent) per pixel of font size, of a face.
double cellPerPixel(const QFont& face)
{
    // The face is measured at 100 pixels and the result divided by 100. If ascent + descent is 115
    // px there, the ratio is 1.15, and drawDeviceText turns a 23 px cell into a 20 px font.
    QFont f(face);
    f.setPixelSize(100);
    const QFontMetricsF m(f);
    return (m.ascent() + m.descent()) / 100.0;
}

}  // namespace

PainterSurface::PainterSurface(Kind kind, double pixelWidth, double pixelHeight, double dpiX, double dpiY)
    : Surface(kind, pixelWidth, pixelHeight, dpiX, dpiY)
{
}

QFont PainterSurface::qtFont(const SurfaceFont& font)
{
    QFont f(substituteFace(font.name));
    // A size of 0 or less is drawn at 1 point rather than handed to QFont as a non-positive size.
    f.setPointSizeF(font.size > 0 ? font.size : 1.0);
    f.setWeight(qtWeight(font.weight));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    f.setKerning(false);
    return f;
}

QString PainterSurface::shownText(const QString& faceName, const QString& text)
{
    return markup::isGreekFace(faceName) ? charsets::symbolToUnicode(text) : text;
}

QPen PainterSurface::pen(long color) const
{
    QPen p(colors::toQColor(color));
    p.setWidthF(DrawWidth());
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    // DrawStyle codes map to Qt pen styles; Solid and any unlisted code draw a solid line.
    switch (DrawStyle()) {
    case drawstyle::Dash: p.setStyle(Qt::DashLine); break;
    case drawstyle::Dot: p.setStyle(Qt::DotLine); break;
    case drawstyle::DashDot: p.setStyle(Qt::DashDotLine); break;
    case drawstyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    case drawstyle::Transparent: p.setStyle(Qt::NoPen); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    return p;
}

QBrush PainterSurface::fillBrush() const
{
    const QColor c = colors::toQColor(FillColor());
    // Any fill style not listed, the transparent one included, gives no brush, so boxes and
    // circles are drawn as outlines only.
    switch (FillStyle()) {
    case fillstyle::Solid: return QBrush(c, Qt::SolidPattern);
    case fillstyle::HorizontalLine: return QBrush(c, Qt::HorPattern);
    case fillstyle::VerticalLine: return QBrush(c, Qt::VerPattern);
    case fillstyle::UpwardDiagonal: return QBrush(c, Qt::BDiagPattern);
    case fillstyle::DownwardDiagonal: return QBrush(c, Qt::FDiagPattern);
    case fillstyle::Cross: return QBrush(c, Qt::CrossPattern);
    case fillstyle::DiagonalCross: return QBrush(c, Qt::DiagCrossPattern);
    default: return Qt::NoBrush;
    }
}

void PainterSurface::prepare(QPainter* p) const
{
    // Hints once per painter; a pen and a brush only when they change (a
    // QPen is made anew on every call otherwise, and a PDF printer writes
    // every state change into the page).
    if (p != m_prepared) {
        p->setRenderHint(QPainter::Antialiasing, antialiasLines());
        p->setRenderHint(QPainter::TextAntialiasing, true);
        m_prepared = p;
        // A new painter has none of our pen set, so the remembered key is dropped and the first
        // usePen on it sets a pen.
        m_penKey.reset();
    }
}

void PainterSurface::usePen(QPainter* p, long color) const
{
    const PenKey key{color, DrawWidth(), DrawStyle()};
    // The pen is skipped only when colour, width and style all match and the painter still holds a
    // visible pen; a NoPen, for example from the Transparent style, makes it set the pen again.
    if (m_penKey && *m_penKey == key && p->pen().style() != Qt::NoPen)
        return;
    p->setPen(pen(color));
    m_penKey = key;
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, long color)
{
    QPainter* p = painter();
    if (!p)
        return;
    prepare(p);
    usePen(p, color);
    p->drawLine(QPointF(toPixelX(x1), toPixelY(y1)), QPointF(toPixelX(x2), toPixelY(y2)));
}

void PainterSurface::drawBox(double x1, double y1, double x2, double y2, long color, bool filled)
{
    QPainter* p = painter();
    if (!p)
        return;
    prepare(p);
    // normalized() gives a positive width and height whatever order the corners come in, or if the
    // y axis runs upwards.
    const QRectF r = QRectF(QPointF(toPixelX(x1), toPixelY(y1)), QPointF(toPixelX(x2), toPixelY(y2))).normalized();
    // Filled boxes draw outline and interior in the one colour with a solid line whatever
    // DrawStyle says. Because the pen is set directly here, the key is cleared.
    if (filled) {
        QPen pn = pen(color);
        pn.setStyle(Qt::SolidLine);
        p->setPen(pn);
        m_penKey.reset();
        p->setBrush(QBrush(colors::toQColor(color)));
    } else {
        usePen(p, color);
        p->setBrush(fillBrush());
    }
    p->drawRect(r);
    // The brush is cleared so that later drawRect or drawEllipse calls do not inherit this fill.
    p->setBrush(Qt::NoBrush);
}

void PainterSurface::drawCircle(double cx, double cy, double r, long color, std::optional<double> start,
                                std::optional<double> end)
{
    QPainter* p = painter();
    if (!p)
        return;
    prepare(p);
    const QPointF c(toPixelX(cx), toPixelY(cy));
    const double rx = r * std::fabs(pixelsPerUnitX());
    const double ry = r * std::fabs(pixelsPerUnitX());  // circles stay round: the radius is measured along x
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    usePen(p, color);
    // With neither angle given, a full ellipse is drawn with the fill brush; with angles, only an
    // unfilled arc is drawn.
    if (!start && !end) {
        p->setBrush(fillBrush());
        p->drawEllipse(box);
        p->setBrush(Qt::NoBrush);
        return;
    }
    const double twoPi = 2 * M_PI;
    double a = start.value_or(0.0);
    double b = end.value_or(twoPi);
    // Angles are in radians. Start 5.5 and end 0.5 give a span of -5.0; adding 2π makes it about
    // 1.283, so the arc runs through 0. Equal ends become a span of 2π.
    double span = b - a;
    while (span <= 0)
        span += twoPi;
    if (std::fabs(b - a) < 1e-12)
        span = twoPi;  // equal ends: the whole circle
    // Qt takes arc angles in sixteenths of a degree: π/2 gives 90° and so 1440.
    p->drawArc(box, qRound(qRadiansToDegrees(a) * 16), qRound(qRadiansToDegrees(span) * 16));
}

void PainterSurface::drawPoint(double x, double y, long color)
{
    QPainter* p = painter();
    if (!p)
        return;
    prepare(p);
    const QPointF c(toPixelX(x), toPixelY(y));
    const QColor qc = colors::toQColor(color);
    // Up to 1 pixel wide, a point is one pixel. A wider point is a filled disc of DrawWidth pixels
    // across with no outline.
    if (DrawWidth() <= 1) {
        p->setPen(QPen(qc, 1));
        m_penKey.reset();
        p->drawPoint(c);
        return;
    }
    p->setPen(Qt::NoPen);
    m_penKey.reset();
    p->setBrush(qc);
    const double d = DrawWidth();
    p->drawEllipse(QRectF(c.x() - d / 2, c.y() - d / 2, d, d));
    p->setBrush(Qt::NoBrush);
}

const PainterSurface::FontCache& PainterSurface::cached() const
{
    // The cache is rebuilt whenever the surface font differs from the cached one; the widths are
    // cleared because they were measured in the old font.
    if (!m_fontCache.metrics || m_fontCache.font != font()) {
        m_fontCache.font = font();
        m_fontCache.qfont = qtFont(font());
        m_fontCache.metrics = std::make_unique<QFontMetricsF>(m_fontCache.qfont, measureDevice());
        m_fontCache.widths.clear();
    }
    return m_fontCache;
}

void PainterSurface::drawText(double x, double y, const QString& text)
{
    QPainter* p = painter();
    if (!p)
        return;
    prepare(p);
    const FontCache& c = cached();
    p->setFont(c.qfont);
    const QString shown = shownText(font().name, text);
    const QFontMetricsF& m = *c.metrics;
    const QPointF topLeft(toPixelX(x), toPixelY(y));
    // On opaque text, the back colour fills a box as wide as the shown text and as tall as the
    // font, with (x, y) as its top-left corner.
    if (!FontTransparent())
        p->fillRect(QRectF(topLeft, QSizeF(m.horizontalAdvance(shown), m.height())), colors::toQColor(BackColor()));
    p->setPen(colors::toQColor(ForeColor()));
    m_penKey.reset();
    // (x, y) is the cell's top, but QPainter draws text on its baseline, so the ascent is added.
    p->drawText(QPointF(topLeft.x(), topLeft.y() + m.ascent()), shown);
}

void PainterSurface::drawDeviceText(int px, int py, const QString& text, const DeviceFont& df)
{
    QPainter* p = painter();
    if (!p)
        return;
    prepare(p);
    SurfaceFont sf;
    sf.name = df.name;
    sf.setWeight(df.weight);
    sf.italic = df.italic;
    sf.underline = df.underline;
    sf.strikethrough = df.strikethrough;
    QFont f = qtFont(sf);
    // The height is the character cell, as the device fonts of the platform
    // the pages were written for take a positive height.
    const int pixelSize = std::max(1, int(std::lround(df.heightPx / cellPerPixel(f))));
    f.setPixelSize(pixelSize);
    const QString shown = shownText(df.name, text);
    m_penKey.reset();
    p->save();
    p->setFont(f);
    p->setPen(colors::toQColor(ForeColor()));
    p->translate(px, py);
    // Escapement is in tenths of a degree counter-clockwise, while Qt rotates clockwise on a
    // y-down device. An escapement of 900 becomes -90°, so the text runs upwards.
    p->rotate(-df.escapement / 10.0);
    const QFontMetricsF m(f, measureDevice());
    p->drawText(QPointF(0, m.ascent()), shown);
    p->restore();
}

double PainterSurface::measureWidthPx(const QString& text) const
{
    const FontCache& c = cached();
    const auto hit = c.widths.constFind(text);
    if (hit != c.widths.constEnd())
        return *hit;
    // Widths are keyed by the text as given but measured on the shown text, so Symbol-face letters
    // are measured as the Greek glyphs actually drawn.
    const double w = c.metrics->horizontalAdvance(shownText(font().name, text));
    // Past 4096 entries the whole table is dropped rather than trimmed, which bounds its memory on
    // long runs.
    if (m_fontCache.widths.size() > 4096)
        m_fontCache.widths.clear();
    m_fontCache.widths.insert(text, w);
    return w;
}

double PainterSurface::measureHeightPx(const QString&) const
{
    // The height is the font's line height and does not depend on the text.
    return cached().metrics->height();
}

std::optional<double> PainterSurface::measureAscentPx(const SurfaceFont& font) const
{
    // The ascent is measured for any font asked for, apart from the cache, with fresh metrics each
    // call.
    return QFontMetricsF(qtFont(font), measureDevice()).ascent();
}

void PainterSurface::clearDevice(QPainter* p, double width, double height)
{
    p->fillRect(QRectF(0, 0, width, height), colors::toQColor(BackColor()));
}
