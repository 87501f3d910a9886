/*
 * Setters of the scroll-bar record. Each one stores its value and emits layoutChanged for the
 * widget. A new value goes through setValue, which clamps it and emits Change only when the value
 * really moves.
 */
#include "FigureScrollBar.h"

#include <algorithm>

FigureScrollBar::FigureScrollBar(Orientation orientation, QObject* parent)
    : QObject(parent), m_orientation(orientation)
{
}

void FigureScrollBar::setValue(int v)
{
    // Min may lie above Max, so the clamp bounds are put in order first: with Min 10 and Max 0, a
    // value of 20 becomes 10.
    v = std::clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
    if (v == m_value)
        return;
    m_value = v;
    emit Change(v);
}

void FigureScrollBar::setMin(int v)
{
    m_min = v;
    // A new bound that leaves the value outside the range pulls it in through setValue, so Change
    // is emitted before layoutChanged.
    if (m_value < std::min(m_min, m_max))
        setValue(m_min);
    emit layoutChanged();
}

void FigureScrollBar::setMax(int v)
{
    m_max = v;
    if (m_value > std::max(m_min, m_max))
        setValue(m_max);
    emit layoutChanged();
}

void FigureScrollBar::setLargeChange(int v)
{
    // A step of 0 or less is stored as 1.
    m_largeChange = std::max(1, v);
    emit layoutChanged();
}

void FigureScrollBar::setSmallChange(int v)
{
    m_smallChange = std::max(1, v);
    emit layoutChanged();
}

void FigureScrollBar::setVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    emit layoutChanged();
}

void FigureScrollBar::setTop(double v)
{
    m_top = v;
    emit layoutChanged();
}

void FigureScrollBar::setLeft(double v)
{
    m_left = v;
    emit layoutChanged();
}

void FigureScrollBar::setWidth(double v)
{
    m_width = v;
    emit layoutChanged();
}

void FigureScrollBar::setHeight(double v)
{
    m_height = v;
    emit layoutChanged();
}
