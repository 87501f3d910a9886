#pragma once

// The walls on which bench_accuracy --division measures what the number of
// sections does to a wall on several supports under given loads: walls of
// 8 to 15 m on three to five supports, inside sections and on the borders of
// 20 sections (and so of every multiple of 20), one 2 cm above a change of
// soil, inner supports that carry little or act against their neighbours;
// under the earth pressure of layered soil (jumps where a layer begins), a
// water table behind the wall (kinks), the pit's passive pressure, of a
// cohesive soil beginning with a jump between two supports, and water in the
// pit. Each wall comes again with a smooth pressure (one soil, no water, no
// pit) on the same supports, and two walls of the earlier study under
// 10 kN/m2 and a triangle, whose forces wall_accuracy.py gives.

#include "ContinuousBeam.h"

#include <string>
#include <vector>

// A wall as it is entered for the given-loads method: the pressures of both
// sides straight between their points (left side negative, as entered).
struct FamilyWall {
    std::string title;
    double H = 0;                  // wall length [m], head at 0
    std::vector<double> supports;  // support depths [m], from the head down
    std::vector<PressurePoint> earthRight, earthLeft;
    // Water pressure [kN/m2] at depth z (above = below); empty where the
    // wall has no water (then the method takes none on either side).
    std::vector<PressurePoint> waterRight, waterLeft;
    bool smooth = false;  // one straight pressure over the whole wall
    // Support forces of wall_accuracy.py, where it gives them.
    std::vector<double> scriptForces;

    std::vector<std::vector<PressurePoint>> distributions() const;
};

std::vector<FamilyWall> wallFamily();
