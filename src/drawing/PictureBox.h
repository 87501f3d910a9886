#pragma once

#include "FigureScrollBar.h"
#include "ImageSurface.h"

#include <QList>
#include <QWidget>
#include <memory>

class QScrollBar;

// A figure box on a page: a borderless widget that shows an image surface
// and keeps its picture (what is drawn stays until it is cleared), with the
// surface in millimetres. Placed in twips, as the page layout is given. The
// scroll bars the drawing classes attach are real scroll bars inside the
// box, placed in the box's millimetres.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr, Surface::Kind kind = Surface::Kind::PictureBox);
    ~PictureBox() override;

    ImageSurface& surface() { return *m_surface; }

    // Place and size on the parent in twips (15 twips per pixel).
    void setGeometryTwips(double left, double top, double width, double height);
    double leftTwips() const;
    double topTwips() const;

    // The back colour (a Long colour); setting it clears the picture.
    long BackColor() const { return m_surface->BackColor(); }
    void setBackColor(long color);

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // A scroll bar inside the box, owned by it; hidden until a drawing
    // class shows it.
    FigureScrollBar* addScrollBar(FigureScrollBar::Orientation orientation = FigureScrollBar::Orientation::Vertical);
    // The widget that stands for a scroll bar (tests drive it).
    QScrollBar* scrollBarWidget(const FigureScrollBar* bar) const;

signals:
    // A mouse button went down on the box, at a point in millimetres.
    void mouseDown(Qt::MouseButton button, QPointF pointMm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Bar {
        FigureScrollBar* record;
        QScrollBar* widget;
    };
    void follow(const Bar& bar);

    std::unique_ptr<ImageSurface> m_surface;
    QList<Bar> m_bars;
    QString m_tag;
};
