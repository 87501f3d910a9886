#pragma once

// The example data sets of the demo project that the developer start opens:
// one wall for each calculation method, the walls of the calculation tests
// in sections fine enough (40 or more) for their diagrams to read as curves.
//
//   givenLoads             free wall of 9.3 m, earth pressures given as
//                          triangles on both sides, strips of at most 0.1 m
//   givenDisplacements     6 m in 60 sections, two soils, two time steps, a
//                          parallel shift
//   displacementDependent  6 m in 60 sections excavated in two steps, a
//                          strut from step 1
//
// Sections of 0.1 m put every layer border, excavation level and support on
// a section border, and the mid-points of the sections, which the tables
// list, on whole centimetres.
//
// Each writes its input rows (E1 to E10) as data set `id`; `current` marks
// it as the current data set in E1. The rows go in through record sets, so
// every value is converted as the input form would store it.

#include "Connection.h"

#include <QString>

namespace demo {

struct Label {
    int id = 1;
    QString KEN;  // at most 8 characters
    QString KOM;  // at most 50 characters
    bool current = false;
};

void givenLoads(const ConnectionPtr& db, const Label& label, double L = 9.3);
void givenDisplacements(const ConnectionPtr& db, const Label& label);
void displacementDependent(const ConnectionPtr& db, const Label& label);

// The three walls as data sets 1 to 3 of a project that holds no data set
// yet, the last one current; a project with data sets is left as it is.
// Returns the number of data sets written.
int writeExamples(const ConnectionPtr& db);

}  // namespace demo
