#pragma once

#include "clsGRAFIK.h"

#include <cmath>

// Small pieces the page diagrams share.
namespace diagram {

// A two-element series (a range pair or the ends of a line).
inline clsGRAFIK::Series pair(float a, float b)
{
    clsGRAFIK::Series s(0, 1);
    s(0) = a;
    s(1) = b;
    return s;
}

// The x data of a diagram whose axis is symmetric about 0, from the value a
// at the left end and b at the right end: (-b, b) when |a| < b, (-10, 10)
// when both are 0, else (a, -a). The scaling takes the smaller and the
// larger element, so the order does not matter.
inline clsGRAFIK::Series symmetric(float a, float b)
{
    if (std::fabs(a) < b)
        return pair(-b, b);
    if (a == 0 && b == 0)
        return pair(-10, 10);
    return pair(a, -a);
}

// A straight line in world coordinates in the current pen, with a closed
// arrow head at its second point when `arrow` is 1.
inline void line(clsGRAFIK& g, float x1, float y1, float x2, float y2, int arrow = 0)
{
    g.POLYGON(pair(x1, x2), pair(y1, y2), 0, 0, 0, QString(), 0, arrow, false);
}

}  // namespace diagram
