#pragma once

// The walls on which bench_accuracy --division measures what the number of
// sections does to a wall on several supports under given loads: walls of
// 5 to 32 m on two to eight supports, inside sections and on the borders of
// 20 sections (and so of every multiple of 20); anchor pairs 0.35 to 0.5 m
// apart and pairs 0.58 m apart acting against each other, inner supports
// that carry little or act against their neighbours, a lowest support
// pulled by the pit's pressure below it, cantilever heads of 3 to 4 m, a
// lowest support 0.6 and 1.4 m above a free foot, supports 1 to 2 cm from a
// change of soil, the water table or the jump where a cohesive pit begins,
// and one held in a thin soft layer; under the earth pressure of layered
// soil (jumps where a layer begins), a water table behind the wall (kinks),
// the pit's passive pressure, of a cohesive soil beginning with a jump, water
// in the pit and a surcharge band behind the wall. Each wall comes again with
// a smooth pressure (one soil, no water, no pit) on the same supports, and
// two walls of the earlier study under 10 kN/m2 and a triangle, whose forces
// wall_accuracy.py gives.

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
