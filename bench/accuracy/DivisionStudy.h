#pragma once

// bench_accuracy --division: what the number of sections does to a wall on
// several supports under given loads, on the walls of WallFamily.h against
// their continuous beam (ContinuousBeam.h). Prints per wall and section
// count the errors of the support forces, the shear force at the supports,
// the largest moment, the moments at the borders, the largest moment among
// them and the deflections; then the worst of each per section count, and
// how far the change between a count and twice that count tells the error.
int divisionStudy();

// bench_accuracy --division --walls: each wall as entered and its beam
// theory at the borders and mid-points of 20 sections, for beam_elements.py.
int printFamilyWalls();
