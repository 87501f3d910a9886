#pragma once

#include <QList>

// The shear-force and moment lines of a wall whose result rows lie at its
// section borders: the displacement-dependent method and the given-loads
// method on several supports. Their wall model carries each section's soil
// force at the section's mid-point (where the section's spring sits) and
// each support's force at the support's own depth, so between two borders
// the moment is straight from force to force, with a corner at each, and
// the shear force is constant between them and jumps at each. The largest
// moment may lie at a mid-point or at a support inside a section, where no
// row is stored.
//
// The lines are worked out from the stored rows alone: the shear force and
// the moment at the borders, and the support forces with their depths. A
// section's soil force is what its borders' shear forces leave for it once
// the supports acting in it are taken off. Within a section the moment is
// carried on from its upper border with every force above the point; the
// lines have a point at every border (the stored values), at every
// section's mid-point and at every support's depth.
//
// Signs as the result tables have them: depth z grows downward, a force
// positive to the left reduces the shear force below it, and the moment
// grows with the shear force: M(z) = M(za) + Q(za) (z - za) - sum F (z - zF).
namespace sectionforces {

// A force acting at depth z [m] in section `section` (between borders
// section and section + 1) [kN/m].
struct PointForce {
    int section = 0;
    float z = 0;
    float force = 0;
};

// A polyline over depth: the values and their depths, in the order drawn.
struct Line {
    QList<float> value, z;
    float lowest() const;
    float highest() const;
};

struct Lines {
    // Through the border values, with a vertical jump at the depth of each
    // force (two points at one depth).
    Line shear;
    // Through the border moments and the moment at every depth inside a
    // section where a force acts.
    Line moment;
};

// z, Q, M: depth, shear force and moment of the borders 0 .. N (equal
// lengths). Forces whose section is not one of the borders' sections are
// left out; a force's depth is taken into its section's borders.
Lines fromBorders(const QList<float>& z, const QList<float>& Q, const QList<float>& M,
                  const QList<PointForce>& supports);

}  // namespace sectionforces
