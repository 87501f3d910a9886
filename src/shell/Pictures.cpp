/*
 * Draws the program's pictures into pixmaps with QPainter, so no image files are needed. Each
 * function fills a new pixmap of the requested size, paints shapes onto it and returns it. The
 * functions share no state and can be called in any order. logo draws in a 100-by-100 unit space
 * scaled to the pixmap. makerLogo and product place their shapes as fractions of the pixmap's
 * width and height.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pictures {

QPixmap logo(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    // One unit is a hundredth of the shorter side, and the square of 100 units is centred. For
    // 200x100 pixels, u is 1 and the origin moves to (100,50) minus (50,50), which is (50,0).
    const double u = std::min(r.width(), r.height()) / 100.0;
    p.translate(r.center() - QPointF(50 * u, 50 * u));
    p.scale(u, u);
    p.setPen(QPen(QColor(0, 64, 128), 6));
    p.setBrush(QColor(235, 242, 250));
    p.drawEllipse(QRectF(5, 5, 90, 90));
    // Soil below the excavation level on the left, higher on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 110, 60));
    p.drawPolygon(QPolygonF({{20, 62}, {46, 62}, {46, 84}, {20, 80}}));
    p.drawPolygon(QPolygonF({{54, 34}, {82, 34}, {80, 80}, {54, 84}}));
    // The wall.
    p.setBrush(QColor(0, 64, 128));
    p.drawRect(QRectF(46, 20, 8, 66));
    return pm;
}

QPixmap makerLogo(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 64, 128));
    const double w = size.width(), h = size.height();
    p.drawRect(QRectF(0, 0, w, h * 0.25));
    // A bar the full width and a quarter of the height runs along the top. A centred bar a quarter
    // of the width goes down the middle, from 0.375w to 0.625w.
    p.drawRect(QRectF(w * 0.375, 0, w * 0.25, h));
    return pm;
}

QPixmap product(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double wallX = w * 0.45, wallW = w * 0.05;
    const double top = h * 0.15, dig = h * 0.55, foot = h * 0.9;

    // Soil: retained side up to the top, excavation side down to dig level;
    // below the groundwater table the soil is drawn saturated.
    QLinearGradient soil(0, 0, 0, h);
    soil.setColorAt(0, QColor(205, 170, 110));
    soil.setColorAt(1, QColor(150, 110, 60));
    QLinearGradient saturated(0, 0, 0, h);
    saturated.setColorAt(0, QColor(140, 160, 190));
    saturated.setColorAt(1, QColor(90, 110, 150));
    // For h = 200: top is 30, dig is 110, the retained side's water is at 80 and the excavation
    // side's water is at 140. So dry soil runs from 30 to 80 on the right and from 110 to 140 on
    // the left.
    const double waterRight = h * 0.4, waterLeft = h * 0.7;
    p.setPen(Qt::NoPen);
    p.setBrush(soil);
    p.drawRect(QRectF(wallX, top, w - wallX, waterRight - top));
    p.drawRect(QRectF(0, dig, wallX + wallW, waterLeft - dig));
    p.setBrush(saturated);
    p.drawRect(QRectF(wallX, waterRight, w - wallX, h - waterRight));
    p.drawRect(QRectF(0, waterLeft, wallX + wallW, h - waterLeft));
    // Groundwater level on the retained side.
    p.setPen(QPen(QColor(40, 90, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(w * 0.8, waterRight), QPointF(w * 0.95, waterRight));
    // A small downward triangle with its tip on the water line marks the level.
    p.drawPolygon(QPolygonF({{w * 0.86, waterRight - h * 0.03}, {w * 0.89, waterRight - h * 0.03}, {w * 0.875, waterRight}}));
    // Surcharge on the retained side.
    p.setPen(QPen(Qt::darkRed, 2));
    for (int i = 0; i < 5; ++i) {
        // Arrow i stands 0.08w*(i+1) right of the wall's face, so the five arrows span 0.08w to
        // 0.40w.
        const double x = wallX + wallW + w * (0.08 + 0.08 * i);
        p.drawLine(QPointF(x, top - h * 0.1), QPointF(x, top - 4));
        p.drawLine(QPointF(x, top - 4), QPointF(x - 4, top - 10));
        p.drawLine(QPointF(x, top - 4), QPointF(x + 4, top - 10));
    }
    // Joins the tails of the first and last arrows (0.08w and 0.40w) into one load line.
    p.drawLine(QPointF(wallX + wallW + w * 0.08, top - h * 0.1), QPointF(wallX + wallW + w * 0.4, top - h * 0.1));
    // The wall and its anchor.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(110, 110, 120));
    // The wall starts 3% of the height above the soil top and reaches down to the foot at 0.9h.
    p.drawRect(QRectF(wallX, top - h * 0.03, wallW, foot - top + h * 0.03));
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(wallX + wallW, top + h * 0.12), QPointF(w * 0.9, top + h * 0.32));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(w * 0.9, top + h * 0.32), 5, 5);
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(Qt::NoBrush);
    // The frame is one pixel short of the size so its right and bottom edges stay inside the
    // pixmap.
    p.drawRect(QRectF(0, 0, w - 1, h - 1));
    return pm;
}

}  // namespace pictures
