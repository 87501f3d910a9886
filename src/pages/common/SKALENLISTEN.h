#pragma once

#include <QList>

class clsGRAFIK;

// The standard axis-scale lists that the system page, the bedding page and
// the input graphics page hand to their pressure and section-force diagrams:
// admissible start values of an axis and, per admissible range, its number
// of intervals, grid and label intervals. x in the diagrams' force and
// pressure units, y in metres of depth. Every value is a whole number.
struct SKALENLISTEN {
    QList<float> ELXMIN, ELXDIFF, ELXIT, ELXGIT, ELXZL;
    QList<float> ELYMIN, ELYDIFF, ELYIT, ELYGIT, ELYZL;

    // The lists, built once.
    static const SKALENLISTEN& standard();

    // Hands the x or the y lists to a diagram (the label list after the grid
    // list, whose setter copies it).
    void applyX(clsGRAFIK& g) const;
    void applyY(clsGRAFIK& g) const;

    // The depth axis of the pages' depth diagrams: along the left edge,
    // linear, these y lists, titled "z [m]" with whole-metre numbers; its
    // ends from the data when `fromData`, else as the view row holds them.
    void depthAxis(clsGRAFIK& g, bool fromData) const;
};
