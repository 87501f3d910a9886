#pragma once

#include "Units.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

// Geometry shared by the diagram dialogs: controls placed in twips, and the
// dialog itself at fixed fractions of the screen.
namespace dialogplace {

inline int px(double twips) { return int(std::lround(units::twipsToPx(twips))); }

inline QRect twips(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Moves the window's left edge to fx times the screen width and its top edge
// to fy times the screen height (nothing while it is minimised).
inline void atScreenFraction(QWidget* window, double fx, double fy)
{
    if (window->isMinimized())
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    window->move(s.left() + int(std::lround(fx * s.width())), s.top() + int(std::lround(fy * s.height())));
}

}  // namespace dialogplace
