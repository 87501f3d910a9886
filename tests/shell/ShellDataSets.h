#pragma once

// Data sets of each calculation method, written into the shell's working
// copy as data set 1 ("BG-1", current): the walls of the demo project,
// which are those of the calculation tests in finer sections:
//
//   givenLoads             free wall, triangular pressures (GivenLoads tests)
//   givenDisplacements     6 m, two soils, two steps (GivenDisplacements tests)
//   displacementDependent  6 m, a strut from step 1 (DisplacementMethod tests)

#include "Connection.h"
#include "DemoProject.h"

namespace datasets {

inline demo::Label dataSetOne() { return {1, QStringLiteral("BG-1"), QStringLiteral("Baugrube Nord"), true}; }

// L = 0 is a wall the calculation refuses.
inline void givenLoads(const ConnectionPtr& db, double L = 9.3) { demo::givenLoads(db, dataSetOne(), L); }
inline void givenDisplacements(const ConnectionPtr& db) { demo::givenDisplacements(db, dataSetOne()); }
inline void displacementDependent(const ConnectionPtr& db) { demo::displacementDependent(db, dataSetOne()); }

}  // namespace datasets
