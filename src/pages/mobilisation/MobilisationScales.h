#pragma once

#include "SKALENLISTEN.h"

// The axis-scale lists of the mobilisation page. Displacement u in mm along
// x, earth force E in kN/m along y for the two mobilisation diagrams; the
// dialog of the page offers the same start values and widths as its preset
// ranges. The normalised diagrams run from 0 to 1 on both axes.
namespace mobscales {

// Figures 41 and 42. The start values of u are not in ascending order at
// one place: -720 stands between -400 and -300, so that a smallest
// displacement from -400 up to -300 starts the axis at -720. Every E width
// has its counts, up to 100000 kN/m.
const SKALENLISTEN& diagrams();

// Figures 44 and 45: the same lists for both axes.
const SKALENLISTEN& normalised();

}  // namespace mobscales
