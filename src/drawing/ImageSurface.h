#pragma once

#include "PainterSurface.h"

#include <QImage>
#include <functional>
#include <memory>

// A surface that keeps its picture in an image: the figure boxes on screen
// (their contents survive being covered and are what the Word and
// screen-copy output take), and the page window behind them. 96 pixels per
// inch by default, as the screen layout in twips assumes (15 twips per pixel).
class ImageSurface final : public PainterSurface {
public:
    ImageSurface(int pixelWidth, int pixelHeight, double dpi = 96.0, Kind kind = Kind::PictureBox);
    ~ImageSurface() override;

    // A surface of a size given in millimetres (rounded to whole pixels).
    static std::unique_ptr<ImageSurface> fromMillimetres(double widthMm, double heightMm, double dpi = 96.0,
                                                         Kind kind = Kind::PictureBox);

    // The picture as drawn so far.
    const QImage& image();
    bool save(const QString& path);

    // A new device size; what is drawn stays, new parts take the back colour.
    void resize(int pixelWidth, int pixelHeight);

    // Ends the painting in progress (the picture is then complete for readers).
    void flush();

    // Called whenever the picture changes after it was last read: at the
    // first drawing after image(), at a clearing and at a new size. A widget
    // that shows the picture asks for its repaint here, so that what is
    // drawn after a repaint has run (a drawing that lets pending events run
    // halfway) is shown as well.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

protected:
    QPainter* painter() override;
    QPaintDevice* measureDevice() const override;
    bool antialiasLines() const override { return m_dpi > 120.0; }
    void clear() override;

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }

    QImage m_image;
    std::function<void()> m_changed;
    std::unique_ptr<QPainter> m_painter;
    double m_dpi;
};
