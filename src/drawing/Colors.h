#pragma once

#include <QColor>

// Colours as the pages give them: Long values 0x00BBGGRR (red in the lowest
// byte), the sixteen QBColor indices, and system colours, which are negative
// (0x80000000 + the index of the system colour).
namespace colors {

// RGB(r, g, b) as a Long colour.
constexpr long rgb(int r, int g, int b) { return long(r & 255) | (long(g & 255) << 8) | (long(b & 255) << 16); }

constexpr long White = rgb(255, 255, 255);
constexpr long Black = 0;

// The sixteen-colour palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 yellow, 7 white (light grey), 8 grey, 9 light blue,
// 10 light green, 11 light cyan, 12 light red, 13 light magenta,
// 14 light yellow, 15 bright white. Other indices raise invalid call (5).
long qbColor(int index);

// True for a system colour (a negative Long).
constexpr bool isSystemColor(long c) { return c < 0; }

// The colour a Long stands for. System colours take the usual desktop
// defaults (window white, window text black, button face light grey, ...);
// an unknown system colour index gives black.
QColor toQColor(long c);

// The Long colour of a QColor (alpha dropped).
long fromQColor(const QColor& c);

}  // namespace colors
