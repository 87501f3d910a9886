#pragma once

#include <array>

// The four pressure lines of the input graphics page's system figure for
// given loads, and their key: earth pressure light red, water pressure light
// blue; the left side solid, the right side dotted and a little wider.
struct PressureLine {
    int style;       // 0 solid, 2 dotted
    float width;     // mm
    int colour;      // QBColor index
    const char* label;
};

// In the order earth left, earth right, water left, water right.
inline constexpr std::array<PressureLine, 4> PressureLines{{
    {0, 0.2f, 12, "e l.S."},
    {2, 0.3f, 12, "e r.S."},
    {0, 0.2f, 9, "w l.S."},
    {2, 0.3f, 9, "w r.S."},
}};
