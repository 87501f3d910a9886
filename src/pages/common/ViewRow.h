#pragma once

#include "Variant.h"

#include <QPair>
#include <initializer_list>

class clsDATEN;

// A figure's default view row (G0), written after a new calculation field by
// field in the order given: 16-bit values (the axis directions OX, OY) as
// Integer, every other value as Single.
//
//     viewrow::write(table("G0"), 14, {{"OX", int16_t(-1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}});
namespace viewrow {
void write(clsDATEN& G0, int figure, std::initializer_list<QPair<const char*, Variant>> fields);

// The depth range (YMIN, then YMAX) of figure `from`'s row copied into
// figure `to`'s: a depth diagram drawn beside the pressure diagram of page 1
// (figure 11) starts over the same depths.
void copyDepthRange(clsDATEN& G0, int from, int to);
}
