/*
 * Draws nothing and appends every primitive to a log, each entry a DrawOp holding a copy of the
 * surface's pen, fill and font state. Text sizes come from the character count and the font's
 * point size, given in device pixels, so the base class turns them into scale units as it does for
 * any surface. The query methods filter or print that log.
 */
#include "RecordingSurface.h"

#include "Charsets.h"
#include "TextMarkup.h"
#include "Units.h"

namespace {
// For a Greek face, `shown` holds the Symbol characters mapped to Unicode, while `text` keeps what
// was printed.
QString shownText(const QString& face, const QString& text)
{
    return markup::isGreekFace(face) ? charsets::symbolToUnicode(text) : text;
}
// Six significant digits: 12.3456789 prints as 12.3457.
QString num(double v) { return QString::number(v, 'g', 6); }
}  // namespace

// Millimetres go to twips, twips to inches at 1440 each, inches to pixels: a width of 1440 twips
// at 96 dpi is 96 pixels.
RecordingSurface::RecordingSurface(double widthMm, double heightMm, double dpi, Kind kind)
    : Surface(kind, widthMm * units::TwipsPerMm * dpi / 1440.0, heightMm * units::TwipsPerMm * dpi / 1440.0, dpi,
              dpi)
{
}

double RecordingSurface::mmToPxX(double mm) const { return mm * units::TwipsPerMm * dpiX() / 1440.0; }
double RecordingSurface::mmToPxY(double mm) const { return mm * units::TwipsPerMm * dpiY() / 1440.0; }

double RecordingSurface::measureWidthPx(const QString& text) const
{
    // The width counts the UTF-16 units of the text and uses the surface font's size: "abc" at 10
    // points is 3 * 0.2 * 10 = 6 mm, which TextWidth returns as 6 in millimetre mode.
    return mmToPxX(text.size() * CharWidthPerPoint * font().size);
}

double RecordingSurface::measureHeightPx(const QString&) const
{
    // The text is ignored, so every text, the empty one included, is one line high.
    return mmToPxY(LineHeightPerPoint * font().size);
}

// Draw calls that are given a colour overwrite it afterwards, so the logged colour is the one
// actually used.
DrawOp RecordingSurface::state(DrawOp::Type type) const
{
    DrawOp op;
    op.type = type;
    op.color = ForeColor();
    op.drawStyle = DrawStyle();
    op.drawWidth = DrawWidth();
    op.drawMode = DrawMode();
    op.fillColor = FillColor();
    op.fillStyle = FillStyle();
    op.fontTransparent = FontTransparent();
    op.font = font();
    return op;
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, long color)
{
    DrawOp op = state(DrawOp::Type::Line);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    op.color = color;
    m_ops.append(op);
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2, long color, bool filled)
{
    DrawOp op = state(filled ? DrawOp::Type::FilledBox : DrawOp::Type::Box);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    op.color = color;
    m_ops.append(op);
}

void RecordingSurface::drawCircle(double cx, double cy, double r, long color, std::optional<double> start,
                                  std::optional<double> end)
{
    DrawOp op = state(DrawOp::Type::Circle);
    op.x1 = cx, op.y1 = cy, op.r = r;
    op.color = color;
    op.start = start;
    op.end = end;
    m_ops.append(op);
}

void RecordingSurface::drawPoint(double x, double y, long color)
{
    DrawOp op = state(DrawOp::Type::Point);
    op.x1 = x, op.y1 = y;
    op.color = color;
    m_ops.append(op);
}

void RecordingSurface::drawText(double x, double y, const QString& text)
{
    DrawOp op = state(DrawOp::Type::Text);
    op.x1 = x, op.y1 = y;
    // The far corner of the text cell, in scale units, from the same fixed metrics that Print
    // advances by.
    op.x2 = x + TextWidth(text);
    op.y2 = y + TextHeight(text);
    op.text = text;
    op.shown = shownText(font().name, text);
    m_ops.append(op);
}

void RecordingSurface::drawDeviceText(int px, int py, const QString& text, const DeviceFont& df)
{
    DrawOp op = state(DrawOp::Type::DeviceText);
    op.px = px, op.py = py;
    // The pixel position is also logged in scale units, so tests can compare device text with
    // other primitives.
    op.x1 = fromPixelX(px), op.y1 = fromPixelY(py);
    op.text = text;
    op.shown = shownText(df.name, text);
    op.deviceFont = df;
    m_ops.append(op);
}

// Clearing is logged as an entry; only clearLog() empties the log.
void RecordingSurface::clear() { m_ops.append(state(DrawOp::Type::Clear)); }
void RecordingSurface::NewPage() { m_ops.append(state(DrawOp::Type::NewPage)); }
void RecordingSurface::EndDoc() { m_ops.append(state(DrawOp::Type::EndDoc)); }
void RecordingSurface::KillDoc() { m_ops.append(state(DrawOp::Type::KillDoc)); }

QList<DrawOp> RecordingSurface::ops(DrawOp::Type type) const
{
    QList<DrawOp> out;
    for (const DrawOp& op : m_ops)
        if (op.type == type)
            out.append(op);
    return out;
}

QStringList RecordingSurface::texts() const
{
    QStringList out;
    // Raw text, not the Unicode form, from both kinds of text entry.
    for (const DrawOp& op : m_ops)
        if (op.type == DrawOp::Type::Text || op.type == DrawOp::Type::DeviceText)
            out.append(op.text);
    return out;
}

QString RecordingSurface::dump() const
{
    QStringList lines;
    for (const DrawOp& op : m_ops)
        lines << op.describe();
    // Lines are joined by newlines, with none after the last.
    return lines.join(QLatin1Char('\n'));
}

QString DrawOp::describe() const
{
    // The pen suffix; text entries show only the colour, and device text shows none.
    const QString pen = QStringLiteral(" c=%1 w=%2 s=%3").arg(color).arg(drawWidth).arg(drawStyle);
    switch (type) {
    case Type::Line:
        return QStringLiteral("line %1,%2 - %3,%4").arg(num(x1), num(y1), num(x2), num(y2)) + pen;
    case Type::Box:
        return QStringLiteral("box %1,%2 - %3,%4 fill=%5/%6").arg(num(x1), num(y1), num(x2), num(y2)).arg(fillStyle).arg(fillColor) + pen;
    case Type::FilledBox:
        return QStringLiteral("filledbox %1,%2 - %3,%4").arg(num(x1), num(y1), num(x2), num(y2)) + pen;
    case Type::Circle:
        // An angle that was not given shows as "-".
        return QStringLiteral("circle %1,%2 r=%3 %4..%5 fill=%6/%7")
                   .arg(num(x1), num(y1), num(r), start ? num(*start) : QStringLiteral("-"),
                        end ? num(*end) : QStringLiteral("-"))
                   .arg(fillStyle)
                   .arg(fillColor)
            + pen;
    case Type::Point: return QStringLiteral("point %1,%2").arg(num(x1), num(y1)) + pen;
    case Type::Text:
        return QStringLiteral("text %1,%2 \"%3\" %4 %5%6").arg(num(x1), num(y1), shown, font.name, num(font.size),
                                                             font.bold ? QStringLiteral(" bold") : QString())
            + QStringLiteral(" c=%1").arg(color);
    case Type::DeviceText:
        return QStringLiteral("devicetext %1,%2 px \"%3\" %4 h=%5 esc=%6")
            .arg(px)
            .arg(py)
            .arg(shown, deviceFont.name)
            .arg(deviceFont.heightPx)
            .arg(deviceFont.escapement);
    case Type::Clear: return QStringLiteral("clear");
    case Type::NewPage: return QStringLiteral("newpage");
    case Type::EndDoc: return QStringLiteral("enddoc");
    case Type::KillDoc: return QStringLiteral("killdoc");
    }
    // Reached only for a value outside the listed types.
    return QString();
}
