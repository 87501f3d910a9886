#pragma once

#include <QString>

class Surface;

// Turned text: builds a device font with an escapement from the surface's
// current font and writes the text at the surface's current position, turned
// counter-clockwise by Angle degrees. One object per text piece.
//
// The device font's cell height is (pixels per inch * size in points, as a
// whole number) \ 72, times 1.175 rounded (halves to even), on every device:
// 8 points give 12 pixels on a 96-dpi screen and 78 on a 600-dpi printer.
class clsROTATOR {
public:
    // Stores the device and measures its pixels per scale unit (switching to
    // pixels and back; a user scale is put back as it was).
    void Device(Surface* objDevice);
    int Angle() const { return m_angle; }
    void Angle(int nAngle) { m_angle = nAngle; }
    // Writes sText at the device's current position. Fails with object not
    // set (91) without a device and with subscript out of range (9) for a
    // face name longer than 31 characters.
    void Label(const QString& sText);

private:
    long PixelX(double x) const;
    long PixelY(double y) const;

    Surface* m_device = nullptr;
    double m_scaleLeft = 0;
    double m_scaleTop = 0;
    double m_pixelsPerUnitX = 0;
    double m_pixelsPerUnitY = 0;
    int m_angle = 0;
};
