#pragma once

#include "Surface.h"

#include <QList>
#include <QString>
#include <optional>

// One primitive as a recording surface saw it, with the state it was drawn
// in. Coordinates are scale units of the surface (millimetres on the figure
// boxes and the printer), device text in device pixels.
struct DrawOp {
    enum class Type { Line, Box, FilledBox, Circle, Point, Text, DeviceText, Clear, NewPage, EndDoc, KillDoc };

    Type type = Type::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, box corners; circle centre, point, text cell corner in x1, y1
    double r = 0;                           // circle radius
    std::optional<double> start, end;       // arc angles (radians)
    QString text;                           // text as printed
    QString shown;                          // text as it appears (Greek letters for the Symbol face)
    long color = 0;                         // pen or text colour used
    int drawStyle = 0;
    int drawWidth = 1;
    int drawMode = 13;
    long fillColor = 0;
    int fillStyle = 1;
    bool fontTransparent = true;
    SurfaceFont font;                       // surface font (text)
    DeviceFont deviceFont;                  // device text
    int px = 0, py = 0;                     // device text position

    // One line for test failure messages: "line 1,2 - 3,4 c=0 w=1 s=0".
    QString describe() const;
};

// A surface that draws nothing and logs every primitive (tests assert on the
// log, not on pixels).
//
// Its text metrics are fixed, so that test figures can be worked out by
// hand: in a font of s points every character is 0.2 * s mm wide and a line
// is 0.4 * s mm high (Arial 8: 1.6 mm per character, 3.2 mm per line;
// Arial 10: 2 and 4 mm), whatever the face and style; the empty text is 0
// wide and one line high. Widths and heights are returned in the scale units
// of the surface.
class RecordingSurface final : public Surface {
public:
    // A surface of the given size in millimetres at the given device
    // resolution (pixels per inch).
    RecordingSurface(double widthMm, double heightMm, double dpi = 96.0, Kind kind = Kind::PictureBox);

    const QList<DrawOp>& ops() const { return m_ops; }
    void clearLog() { m_ops.clear(); }
    // The operations of one type, in order.
    QList<DrawOp> ops(DrawOp::Type type) const;
    // All printed texts, in order (device text included).
    QStringList texts() const;
    QString dump() const;

    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;

    static constexpr double CharWidthPerPoint = 0.2;   // mm
    static constexpr double LineHeightPerPoint = 0.4;  // mm

protected:
    void drawLine(double x1, double y1, double x2, double y2, long color) override;
    void drawBox(double x1, double y1, double x2, double y2, long color, bool filled) override;
    void drawCircle(double cx, double cy, double r, long color, std::optional<double> start,
                    std::optional<double> end) override;
    void drawPoint(double x, double y, long color) override;
    void drawText(double x, double y, const QString& text) override;
    void drawDeviceText(int px, int py, const QString& text, const DeviceFont& font) override;
    void clear() override;
    double measureWidthPx(const QString& text) const override;
    double measureHeightPx(const QString& text) const override;

private:
    DrawOp state(DrawOp::Type type) const;
    double mmToPxX(double mm) const;
    double mmToPxY(double mm) const;

    QList<DrawOp> m_ops;
};
