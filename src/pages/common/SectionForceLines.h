#pragma once

#include <QList>

// The shear-force and moment lines of the wall as its result rows give them,
// for the pages that draw or list them.
//
// Rows at the section borders: the displacement-dependent method and the
// given-loads method on several supports. Their wall model carries each
// section's soil force at the section's mid-point (where the section's
// spring sits) and each support's force at the support's own depth, so
// between two borders the moment is straight from force to force, with a
// corner at each, and the shear force is constant between them and jumps at
// each. The largest moment may lie at a mid-point or at a support inside a
// section, where no row is stored.
//
// The lines are worked out from the stored rows alone: the shear force and
// the moment at the borders, and the support forces with their depths. A
// section's soil force is what its borders' shear forces leave for it once
// the supports acting in it are taken off. Within a section the moment is
// carried on from its upper border with every force above the point; the
// lines have a point at every border (the stored values), at every
// section's mid-point and at every support's depth.
//
// Rows at the load points: the given-loads method without or with one
// support stores a row per node (head, section mid-points, support, foot),
// its shear force the one below the node's force.
//
// Signs as the result tables have them: depth z grows downward, a force
// positive to the left reduces the shear force below it, and the moment
// grows with the shear force: M(z) = M(za) + Q(za) (z - za) - sum F (z - zF).
namespace sectionforces {

// Whether two depths [m] are one depth. The rows and the supports carry
// their depths in single precision, each worked out its own way (a border
// as the head plus a multiple of the section height, a mid-point halfway
// between two borders, a support as entered), so one depth can arrive as
// two that differ in their last digits: a support entered at 1 m on a
// border of 0.1 m sections lies at 9.9999999 section heights. Every page
// decides "on a border" and "at one depth" here, by the rule with which the
// calculation places the supports (levels::sameLevel).
bool sameDepth(double a, double b);

// A force acting at depth z [m] [kN/m], in section `section` (between
// borders section and section + 1) where the rows name it (the
// displacement-dependent method stores each support's section), -1 where
// they do not.
struct PointForce {
    int section = -1;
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
    // force (two points at one depth); forces at one depth jump together.
    Line shear;
    // Through the border moments and the moment at every depth inside a
    // section where a force acts.
    Line moment;
};

// z, Q, M: depth, shear force and moment of the borders 0 .. N (equal
// lengths, depths growing). A force whose section is named stays in it, its
// depth taken into the section's borders; one outside the sections is left
// out. A force without a section goes to the section whose borders enclose
// its depth; one on a border between two sections lies on the jump of the
// border's shear force, and the stored rows tell on which side the stored
// value lies (see the source).
Lines fromBorders(const QList<float>& z, const QList<float>& Q, const QList<float>& M,
                  const QList<PointForce>& supports);

// Rows at the load points, by depth: for each row, the row whose shear force
// it shows. Of several rows at one depth (a support at a section's
// mid-point, where the section's load acts as well) each shows the shear
// force below all of their forces, that of the last: the value between two
// forces at one depth acts nowhere on the wall. Every other row shows its
// own. A depth that is not a number (a missing row) is no one's.
QList<int> shearRowAtEachDepth(const QList<float>& z);

// Rows at the borders and loads at the nodes, in one list by depth: the
// displacement-dependent method stores the shear force and the moment at the
// section borders, and each node's load at the node's own level (the head,
// every section's mid-point, the foot), so that a table listing both beside
// one depth column needs a row of its own for every load that acts between
// two borders. An entry names the border whose row it is, the node whose
// load it shows, or both where the node lies at the border's depth (the
// head and the foot): -1 for none.
struct DepthRow {
    int border = -1;
    int node = -1;
};
// borderZ: depth of border 0 .. N; nodeZ: depth of node 0 .. K; both growing
// with their number, NaN where no depth is stored. Only the nodes named in
// `nodes` (in growing order) are listed. A node whose depth or whose
// neighbouring border's depth is unknown is placed by its number, as the
// nodes lie: node k between border k - 1 and border k (node 0 just above
// border 0, the foot just below the last border); it is never joined with a
// border it cannot be seen to share a depth with.
QList<DepthRow> bordersAndNodes(const QList<float>& borderZ, const QList<float>& nodeZ, const QList<int>& nodes);

}  // namespace sectionforces
