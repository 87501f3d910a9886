#pragma once

#include "SKALENLISTEN.h"

#include <QString>

// The axis-scale lists of the mobilisation page. Displacement u in mm along
// x, earth force E in kN/m along y: the start values and widths that the
// dialog of the page offers as the preset ranges of the two mobilisation
// diagrams, which themselves tick on round axes (RoundAxis below). The
// normalised diagrams run from 0 to 1 on both axes.
namespace mobscales {

// Figures 41 and 42. The start values of u are not in ascending order at
// one place: -720 stands between -400 and -300, so that a smallest
// displacement from -400 up to -300 starts the axis at -720. Every E width
// has its counts, up to 100000 kN/m.
const SKALENLISTEN& diagrams();

// Figures 44 and 45: the same lists for both axes.
const SKALENLISTEN& normalised();

// An axis of figures 41 and 42 with readable numbers: ticks at start +
// i * step for i = 0 .. intervals, every tick numbered, each number with the
// decimals the ticks need and no more. The candidate lists above space the
// ticks by their width and count alone (seven intervals of 340 put numbers
// such as -11.42857 under the ticks, which run into each other in print);
// these axes put them on round values instead.
struct RoundAxis {
    double start = 0;
    double step = 1;
    int intervals = 1;
    int decimals = 0;

    double end() const { return start + intervals * step; }
    // The number format of the axis ("#0", "#0.0", "#0.00", ...).
    QString format() const;
    // Hands the axis to a diagram as its x or y lists and number format:
    // the axis scaling then chooses exactly this axis, from data inside it
    // (automatic ends) or for the stored ends it was made for.
    void applyX(clsGRAFIK& g) const;
    void applyY(clsGRAFIK& g) const;
};

// The narrowest axis around the data lo .. hi whose ticks are multiples of
// one step of 1, 2 or 5 times a power of ten, in at most `maxIntervals`
// intervals; zero, when inside, is a tick. The automatic ranges.
RoundAxis around(double lo, double hi, int maxIntervals);

// Ticks for the fixed ends lo .. hi (the preset ranges of the dialog): the
// most intervals, up to `maxIntervals`, whose step is 1, 2 or 5 times a
// power of ten with lo a multiple of it; where the ends allow none, the
// count whose ticks are multiples of the roundest such unit (at least two
// intervals where the ends allow it), so that no number runs to many
// digits.
RoundAxis within(double lo, double hi, int maxIntervals);

// The most intervals the axes of figures 41 and 42 take: about 11 mm and
// 10 mm between the numbers of the u and the E axis.
constexpr int MaxIntervalsU = 6;
constexpr int MaxIntervalsE = 5;

}  // namespace mobscales
