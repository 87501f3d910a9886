#pragma once

// The rules of the support rows of the displacement-dependent method that
// OK and the calculation share, so that they cannot disagree: one row per
// support and time step, and a support keeps the depth of its first row.
//
// The calculation reads, of the rows of one support number in one time
// step, the first in key order (the lowest Lfd. Nr.): a second row of the
// same support in the same step would act nowhere. So it is refused, at OK
// and by the calculation, naming both rows and saying that a support takes
// one row per step and another support another St. Nr.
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

// A later row of a support in a time step that already has one.
struct Repeated {
    Row first;  // the row of the support in that step that the calculation reads
    Row again;  // the later row of the same support and step
};

// Every such row, in the order of the support numbers and time steps, each
// with the first row of its support and step. The rows are taken in the
// order the input lists them within one running number.
std::vector<Repeated> repeatedSupports(std::vector<Row> rows);

// What is wrong with the later row and what to do, in the program's
// language (as movedText).
QString repeatedText(const Repeated& r);

}  // namespace supportdepths
