#pragma once

// Where a level lies among the sections of equal height of a wall: one rule
// for the calculation, which places each support in a section (or, on
// several supports under given loads, in the field between two
// mid-points), and for the pages, which list and draw what it placed.
//
// Levels arrive in single precision, each worked out its own way: a support
// as entered, a border as the head plus a multiple of the section height, a
// mid-point summed section by section. One level can so arrive as two that
// differ in their last digits (a support entered at 1 m on sections of
// 0.1 m lies at 9.9999999 or 10.000001 section heights), and the side of a
// border that rounding gives it would decide where the support acts, and
// whether two supports are taken to stand in one section. Here a level
// within a hair of a border or a mid-point is taken to be on it, and a
// support on a border belongs to the section below it.

#include <vector>

namespace levels {

// Whether two levels [m] are one level: within a hundred-thousandth of the
// level (of 1 m near the head), some eighty steps of single precision, far
// more than the rounding of a level worked out in a few operations, and a
// hundredth of a millimetre on a wall of 1 m, far less than any section.
bool sameLevel(double a, double b);

// Sections 0 .. IT-1 of height dz from the head Z [m]; section i from
// border i (Z + i dz) to border i + 1, its mid-point at Z + (i + 1/2) dz.
struct Sections {
    double Z = 0, dz = 0;
    int IT = 0;

    double border(int b) const { return Z + b * dz; }
    double midPoint(int i) const { return Z + (i + 0.5) * dz; }
    // The inner border 1 .. IT-1 on which level z lies, -1 on none.
    int borderAt(double z) const;
    // The mid-point 0 .. IT-1 at which level z lies, -1 at none.
    int midPointAt(double z) const;
    // The section of level z between the head and the foot: the one whose
    // borders enclose it, the one below a border it lies on. -1 outside the
    // wall.
    int sectionOf(double z) const;
    // The field of level z among the mid-points: field a (1 .. IT-1) from
    // mid-point a - 1 (excluded) to mid-point a (included), so that a level
    // at a mid-point lies in the field above it; 0 above the first
    // mid-point, IT below the last.
    int fieldOf(double z) const;
};

// The smallest number of sections above `from` and up to `most` into which
// the wall from Z to WL [m] must be cut for the levels z to lie one in each
// place (a section, or a field among the mid-points, as `fields` says), each
// place from `firstPlace` to (number - 1 - lastPlaces); 0 where none up to
// `most` does.
int sectionsSeparating(const std::vector<double>& z, double Z, double WL, int from, int most, bool fields,
                       int firstPlace, int lastPlaces);

}  // namespace levels
