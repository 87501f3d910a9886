#pragma once

// A support of the displacement-dependent method keeps the depth of its
// first row.
//
// The rows of a support number (E3, one per time step in force, the first
// of a step where there are several) set it, give it a load or a
// displacement in their step, change its kind and remove it ("nicht
// vorh."); the calculation carries its force from step to step at its
// depth. A later row at another depth would move the support with the
// force it has, and leave no release of that force where it stood: the
// wall would carry a couple that no support carries. So a later row of the
// same support at another depth, its removal included, is refused, at OK
// and by the calculation, with the way a support is moved: removed in that
// step, and a new support (another number) set at the new depth. After its
// removal a support number may be set again anywhere: that is a new
// support.

#include <QString>
#include <vector>

namespace supportdepths {

// A support row as the input holds it: time step, running number, support
// number, kind (0 "nicht vorh." .. 5), depth [m]; `place` is the caller's
// own (a grid row, a table row).
struct Row {
    int step = 0, running = 0, number = 0, kind = 0;
    float z = 0;
    int place = 0;
};

// A row that gives a support another depth than the row that set it.
struct Moved {
    Row set;              // the row that set the support (its depth)
    Row moved;            // the later row at another depth
    bool removal = false; // the later row removes the support
};

// The first such row of every support, in the order of the support numbers.
// Only the first row of a support in a step counts, as the calculation reads
// them.
std::vector<Moved> movedSupports(std::vector<Row> rows);

// What is wrong with the later row and how a support is moved, in the
// program's language (the text after the place of the row; it begins in
// lower case in English, as the form's refusals of a cell do).
QString movedText(const Moved& m);

}  // namespace supportdepths
