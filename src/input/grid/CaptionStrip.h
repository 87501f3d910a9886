#pragma once

#include <QWidget>
#include <memory>

class Surface;

// The caption strip of a grid: a picture box laid over the grid's header row,
// on which the two-line column captions are drawn in the text mark-up (Greek
// letters, sub- and superscripts). It keeps its picture (the captions stay
// until they are drawn anew) and measures in twips.
//
// The drawing goes to a surface of the drawing toolkit: an image on screen,
// or a recording surface in tests (useRecordingSurface()), whose log shows
// every piece of text with its font and position.
class CaptionStrip : public QWidget {
    Q_OBJECT
public:
    explicit CaptionStrip(QWidget* parent = nullptr);
    ~CaptionStrip() override;

    // The surface the captions are drawn on; its scale is twips.
    Surface& surface();
    // Replaces the picture by a recording surface (the font is kept).
    void useRecordingSurface();
    bool recording() const { return m_recording; }

    // Position and size in the parent, in twips.
    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);

    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // Look of the box: appearance (0 flat, 1 three-dimensional), border
    // (0 none, 1 single) and whether the picture is kept (always, here).
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance) { m_appearance = appearance; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    bool AutoRedraw() const { return true; }
    void setAutoRedraw(bool) {}

signals:
    // Mouse moves over the strip; x and y in twips (the strip's scale).
    void MouseMove(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void makeImageSurface();
    void fitSurface();

    std::unique_ptr<Surface> m_surface;
    bool m_recording = false;
    int m_appearance = 1;
    int m_borderStyle = 0;
};
