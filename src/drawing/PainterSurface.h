#pragma once

#include "Surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <memory>
#include <optional>

class QPaintDevice;

// The part of the image and printer surfaces that draws with a QPainter on a
// paint device. Fonts: "Arial" is drawn with Liberation Sans (metric
// compatible), "Times New Roman" with Liberation Serif, "Courier New" with
// Liberation Mono; the "Symbol" face does not exist here, so its Latin
// letters are mapped to the Greek letters they stand for and drawn with
// Liberation Serif.
class PainterSurface : public Surface {
public:
    // The font a surface font is drawn with, with the text as it must be
    // shown (Greek letters for the Symbol face).
    static QFont qtFont(const SurfaceFont& font);
    static QString shownText(const QString& faceName, const QString& text);

protected:
    PainterSurface(Kind kind, double pixelWidth, double pixelHeight, double dpiX, double dpiY);

    // The painter to draw with (begun on the device), or nullptr when there
    // is nothing to draw on.
    virtual QPainter* painter() = 0;
    // The device fonts are measured on.
    virtual QPaintDevice* measureDevice() const = 0;
    // Lines drawn without antialiasing stay crisp on screen.
    virtual bool antialiasLines() const { return false; }

    void drawLine(double x1, double y1, double x2, double y2, long color) override;
    void drawBox(double x1, double y1, double x2, double y2, long color, bool filled) override;
    void drawCircle(double cx, double cy, double r, long color, std::optional<double> start,
                    std::optional<double> end) override;
    void drawPoint(double x, double y, long color) override;
    void drawText(double x, double y, const QString& text) override;
    void drawDeviceText(int px, int py, const QString& text, const DeviceFont& font) override;
    double measureWidthPx(const QString& text) const override;
    double measureHeightPx(const QString& text) const override;
    std::optional<double> measureAscentPx(const SurfaceFont& font) const override;

    // The painter has ended: the next one starts without the remembered
    // hints and pen.
    void painterEnded()
    {
        m_prepared = nullptr;
        m_penKey.reset();
    }

    // Fills the whole device with the back colour.
    void clearDevice(QPainter* p, double width, double height);

private:
    // The surface font as a QFont with its metrics on the device, kept while
    // the font stays the same (measuring is the costly part of text).
    struct FontCache {
        SurfaceFont font;
        QFont qfont;
        std::unique_ptr<QFontMetricsF> metrics;
        // Widths of texts measured in this font: a text is measured for its
        // alignment and again as a piece.
        QHash<QString, double> widths;
    };
    const FontCache& cached() const;

    QPen pen(long color) const;
    void usePen(QPainter* p, long color) const;
    struct PenKey {
        long color;
        int width, style;
        bool operator==(const PenKey& o) const { return color == o.color && width == o.width && style == o.style; }
    };
    mutable const QPainter* m_prepared = nullptr;
    mutable std::optional<PenKey> m_penKey;
    QBrush fillBrush() const;
    void prepare(QPainter* p) const;

    mutable FontCache m_fontCache;
};
