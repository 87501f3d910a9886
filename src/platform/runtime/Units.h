#pragma once

// Screen layout is given in twips, pages in millimetres.
namespace units {
constexpr double TwipsPerMm = 56.7;
constexpr double TwipsPerPixel = 15.0;  // at 96 dpi
constexpr double MmPerInch = 25.4;

constexpr double twipsToMm(double twips) { return twips / TwipsPerMm; }
constexpr double mmToTwips(double mm) { return mm * TwipsPerMm; }
constexpr double twipsToPx(double twips) { return twips / TwipsPerPixel; }
constexpr double pxToTwips(double px) { return px * TwipsPerPixel; }
constexpr double mmToPx(double mm) { return twipsToPx(mmToTwips(mm)); }
constexpr double pxToMm(double px) { return twipsToMm(pxToTwips(px)); }
// Whole pixels for a design size in twips (windows and controls).
inline int px(double twips) { return int(twipsToPx(twips) + (twips >= 0 ? 0.5 : -0.5)); }
}  // namespace units
