#pragma once

#include <QObject>

// A scroll bar inside a figure box, as the drawing classes set it: place and
// size in the scale units of its box (millimetres), range, steps, value and
// visibility. The table pages its rows with a vertical one; a diagram may
// carry one per axis. The PictureBox widget shows it as a real scroll bar;
// without a widget (tests, printing) it is only this record.
class FigureScrollBar : public QObject {
    Q_OBJECT
public:
    enum class Orientation { Vertical, Horizontal };

    explicit FigureScrollBar(Orientation orientation = Orientation::Vertical, QObject* parent = nullptr);

    Orientation orientation() const { return m_orientation; }

    int Value() const { return m_value; }
    // Values are kept within Min..Max.
    void setValue(int v);
    int Min() const { return m_min; }
    void setMin(int v);
    int Max() const { return m_max; }
    void setMax(int v);
    int LargeChange() const { return m_largeChange; }
    void setLargeChange(int v);
    int SmallChange() const { return m_smallChange; }
    void setSmallChange(int v);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);

    double Top() const { return m_top; }
    double Left() const { return m_left; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void setTop(double v);
    void setLeft(double v);
    void setWidth(double v);
    void setHeight(double v);

signals:
    // The value changed (by the user or the program): the figure is redrawn.
    void Change(int value);
    // Place, range or visibility changed: the widget follows.
    void layoutChanged();

private:
    Orientation m_orientation;
    int m_value = 0;
    int m_min = 0;
    int m_max = 32767;
    int m_largeChange = 1;
    int m_smallChange = 1;
    bool m_visible = true;
    double m_top = 0, m_left = 0, m_width = 0, m_height = 0;
};
