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
}  // namespace units
