#pragma once

#include <QString>
#include <optional>

// The drawing surface of the pages: what a figure box on screen, the printer
// and the page window offer the drawing classes. It keeps the model the
// drawing classes were written for:
//
//  - a scale: a scale mode (twips, points, pixels, characters, inches,
//    millimetres, centimetres, or a user scale) with its left, top, width and
//    height in scale units; the origin is the surface's upper left corner and
//    y grows downward unless a user scale says otherwise;
//  - a pen (fore colour, draw style, draw width in device pixels, draw mode),
//    a fill (fill colour and style) and a back colour; colours are Long RGB
//    values 0x00BBGGRR, negative values are system colours (Colors.h);
//  - a font (face, size in points, bold, italic, underline, strikethrough,
//    weight) and a current position for text;
//  - primitives in scale units: line, box, filled box, circle and arc, point,
//    text at the current position, text width and height, clear; and one
//    device operation, text at a device pixel position turned by an angle.
//
// Lengths between the surface and the pages are millimetres at 56.7 twips per
// millimetre (Units.h). A primitive with a coordinate that is not a finite
// number is dropped here, so no surface ever sees one.
//
// Implementations: ImageSurface (keeps its picture; figure boxes on screen,
// Word and screen copies), PrinterSurface (A4 landscape on a printer or a PDF
// file) and RecordingSurface (logs every primitive; tests).

namespace scalemode {
enum : int {
    User = 0,
    Twip = 1,
    Point = 2,
    Pixel = 3,
    Character = 4,
    Inch = 5,
    Millimetre = 6,
    Centimetre = 7,
};
}

namespace drawstyle {
enum : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Transparent = 5, InsideSolid = 6 };
}

namespace fillstyle {
enum : int {
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7,
};
}

// The font of a surface. Bold and weight go together as on the platform the
// pages were written for: setting bold sets the weight to 700 or 400, and a
// weight of 600 or more is bold.
struct SurfaceFont {
    QString name = QStringLiteral("Arial");
    double size = 8.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;

    void setBold(bool on)
    {
        bold = on;
        weight = on ? 700 : 400;
    }
    void setWeight(int w)
    {
        weight = w;
        bold = w >= 600;
    }
    bool operator==(const SurfaceFont& o) const
    {
        return name == o.name && size == o.size && bold == o.bold && italic == o.italic
            && underline == o.underline && strikethrough == o.strikethrough && weight == o.weight;
    }
    bool operator!=(const SurfaceFont& o) const { return !(*this == o); }
};

// A font for the device text operation (turned text): the face, the cell
// height in device pixels and the style, with the turn in tenths of a degree.
struct DeviceFont {
    QString name;
    int heightPx = 0;       // cell height (ascent + descent)
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int escapement = 0;     // tenths of a degree, counter-clockwise
};

// Anything with a scale width and height: the extent a page header spans.
class ScaledArea {
public:
    virtual ~ScaledArea() = default;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
};

class Surface : public ScaledArea {
public:
    // What the surface stands for: the drawing classes measure picture boxes
    // and the printer, and only picture boxes carry figure scroll bars.
    enum class Kind { PictureBox, Printer, Window };

    ~Surface() override;

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // ---- Device ---------------------------------------------------------
    double pixelWidth() const { return m_pixelWidth; }
    double pixelHeight() const { return m_pixelHeight; }
    double dpiX() const { return m_dpiX; }
    double dpiY() const { return m_dpiY; }
    int logPixelsY() const;            // the device's pixels per inch, vertically
    double Width() const;              // outer size in twips
    double Height() const;

    // ---- Scale ----------------------------------------------------------
    int ScaleMode() const { return m_scaleMode; }
    // A mode other than User puts the origin at (0, 0) and measures the
    // surface in that unit; User keeps the scale as it stands.
    void setScaleMode(int mode);
    double ScaleLeft() const { return m_scaleLeft; }
    double ScaleTop() const { return m_scaleTop; }
    double ScaleWidth() const override { return m_scaleWidth; }
    double ScaleHeight() const override { return m_scaleHeight; }
    // Each of these switches to the user scale.
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // The user scale with (x1, y1) at the upper left and (x2, y2) at the lower
    // right corner.
    void Scale(double x1, double y1, double x2, double y2);

    // Scale units to device pixels and back.
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;

    // The ascent (top of the character cell to the baseline) of a font on
    // this device, in scale units; no value where the surface has no real
    // font metrics (the recording surface).
    std::optional<double> fontAscent(const SurfaceFont& font) const;

    // ---- Pen, fill, font, position -------------------------------------
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long c) { m_foreColor = c; }
    long BackColor() const { return m_backColor; }
    void setBackColor(long c);
    long FillColor() const { return m_fillColor; }
    void setFillColor(long c) { m_fillColor = c; }
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int s);
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int s);
    int DrawWidth() const { return m_drawWidth; }
    // Widths below one pixel draw one pixel.
    void setDrawWidth(int px) { m_drawWidth = px < 1 ? 1 : px; }
    int DrawMode() const { return m_drawMode; }
    void setDrawMode(int m) { m_drawMode = m; }
    bool FontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool on) { m_fontTransparent = on; }

    const SurfaceFont& font() const { return m_font; }
    void setFont(const SurfaceFont& f) { m_font = f; }
    void setFontName(const QString& name) { m_font.name = name; }
    void setFontSize(double size) { m_font.size = size; }
    void setFontBold(bool on) { m_font.setBold(on); }
    void setFontItalic(bool on) { m_font.italic = on; }
    void setFontUnderline(bool on) { m_font.underline = on; }
    void setFontStrikethrough(bool on) { m_font.strikethrough = on; }
    void setFontWeight(int w) { m_font.setWeight(w); }

    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    // ---- Primitives (scale units) ----------------------------------------
    // A line in the fore colour (or the colour given); the current position
    // moves to its end.
    void Line(double x1, double y1, double x2, double y2, std::optional<long> color = std::nullopt);
    // A box outline in the fore colour (or the colour given); its inside
    // follows the fill colour and fill style.
    void Box(double x1, double y1, double x2, double y2, std::optional<long> color = std::nullopt);
    // A box filled in one colour, outline and inside.
    void FilledBox(double x1, double y1, double x2, double y2, long color);
    // A circle, or with angles (radians, counter-clockwise on the surface
    // from the positive x direction) the arc from start to end. Equal start
    // and end draw the whole circle. A whole circle is filled by the fill
    // settings; arcs are lines. The current position moves to the centre.
    void Circle(double cx, double cy, double r, std::optional<long> color = std::nullopt,
                std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt);
    // One point, DrawWidth pixels across.
    void PSet(double x, double y, std::optional<long> color = std::nullopt);
    // Text with its cell's upper left corner at the current position, in the
    // fore colour and the surface font; the current position moves to the
    // text's end on the same line.
    void Print(const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Clears the surface to the back colour; the current position goes to
    // the origin.
    void Cls();

    // ---- Device text (turned text) ---------------------------------------
    // Text with its cell's upper left corner at the device pixel (px, py),
    // turned counter-clockwise by the font's escapement, in the fore colour,
    // without background.
    void TextOut(int px, int py, const QString& text, const DeviceFont& font);

    // ---- Print jobs (the printer; other surfaces ignore them) ------------
    virtual void NewPage() {}
    virtual void EndDoc() {}
    virtual void KillDoc() {}

protected:
    Surface(Kind kind, double pixelWidth, double pixelHeight, double dpiX, double dpiY);

    // Changes the device size (a picture box that is resized); the scale
    // keeps its mode and is measured anew unless it is a user scale.
    void setDeviceSize(double pixelWidth, double pixelHeight);

    // What an implementation draws and measures. Coordinates arrive in scale
    // units and are finite; the state (pen, fill, font) is the surface's.
    virtual void drawLine(double x1, double y1, double x2, double y2, long color) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, long color, bool filled) = 0;
    virtual void drawCircle(double cx, double cy, double r, long color, std::optional<double> start,
                            std::optional<double> end) = 0;
    virtual void drawPoint(double x, double y, long color) = 0;
    virtual void drawText(double x, double y, const QString& text) = 0;
    virtual void drawDeviceText(int px, int py, const QString& text, const DeviceFont& font) = 0;
    virtual void clear() = 0;
    // Text extent in device pixels in the surface font.
    virtual double measureWidthPx(const QString& text) const = 0;
    virtual double measureHeightPx(const QString& text) const = 0;
    virtual std::optional<double> measureAscentPx(const SurfaceFont& font) const
    {
        (void)font;
        return std::nullopt;
    }

    // Twips per scale unit of a mode other than User (horizontal/vertical).
    double twipsPerUnitX(int mode) const;
    double twipsPerUnitY(int mode) const;

private:
    void measureScale();

    Kind m_kind;
    QString m_name;
    double m_pixelWidth;
    double m_pixelHeight;
    double m_dpiX;
    double m_dpiY;

    int m_scaleMode = scalemode::Twip;
    double m_scaleLeft = 0;
    double m_scaleTop = 0;
    double m_scaleWidth = 0;
    double m_scaleHeight = 0;

    long m_foreColor = 0;            // black
    long m_backColor = 0xFFFFFF;     // white
    long m_fillColor = 0;
    int m_fillStyle = fillstyle::Transparent;
    int m_drawStyle = drawstyle::Solid;
    int m_drawWidth = 1;
    int m_drawMode = 13;
    bool m_fontTransparent = true;
    SurfaceFont m_font;
    double m_currentX = 0;
    double m_currentY = 0;
};
