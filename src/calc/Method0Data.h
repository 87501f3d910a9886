#pragma once

// Working data of the given-loads method (E2.BVERF = 0): the entered
// pressure distributions of both sides, the wall cut into sections between
// boundaries, the loads of the sections, and the node lists and lines of the
// beam of the support case.
//
// Indices: boundary b = 0 .. IT, section i = 0 .. IT-1 (mid-point ZM(i)),
// side 1 (left) .. 2 (right), OUEG 0 just above and 1 just below a depth.
// Levels [m] grow downward.

#include "clsBERECHNEN.h"

struct clsBERECHNEN::Method0Data {
    // ---- Input ------------------------------------------------------------
    int16_t NS = 0;                        // number of supports
    calc::Array1<float> ZST;               // support levels 0..NS-1
    calc::Array1<float> UST;               // support displacements 0..NS-1
    int16_t STPA = 0;                      // 0 strips of at most DEZMAX, 1 IT equal sections
    float DEZMAX = 0;
    int16_t IT = 0;
    Variant KA;                            // degree of fixity, Empty when not given

    // The entered distributions, per side 1..2 (read once, kept for the
    // re-sectioning passes).
    struct Distribution {
        calc::Array1<float> z;            // depth of point i
        calc::Array2<float> eh, ev;       // (OUEG 0/1, point): just above / below
        calc::Array1<float> w;            // water pressure of point i
        int16_t last = 0;                 // index of the last point
    };
    Distribution EARTH[3];                // [1] left, [2] right
    Distribution WATER[3];

    // ---- Results of the sectioning ------------------------------------------
    calc::Array1<float> ZR;               // boundaries 0..IT
    calc::Array1<float> ZM;               // mid-points 0..IT-1
    calc::Array3<float> EHR, EVR;         // (OUEG 0..1, boundary 0..IT, side 1..2)
    calc::Array2<float> WR;               // (boundary, side)
    calc::Array2<float> PEH, PEV, PWS;    // (section, side)
    calc::Array1<float> PR, PRV;          // section loads, vertical loads
    float DZ = 0;                         // equal section height (STPA = 1)

    // Interpolated earth pressure at boundary b between points j-1 and j of
    // the distribution e of a side.
    void boundaryEarthBetween(const Distribution& e, int j, int b, int side);
    // The strip boundaries (STPA = 0) of the wall ending at WL, strips of at
    // most dezmax: from the shallowest entered depth, restarting at every
    // entered depth above the foot, the foot closing. The strips above a
    // level do not depend on the foot below it, so a strip begins at each
    // boundary when the foot passes it. False when the distributions begin
    // at or below the foot.
    bool stripBounds(float WL, float dezmax, std::vector<float>& bounds) const;
    // Whether z is a depth of one of the entered distributions.
    bool enteredDepth(float z) const;

    // ---- Calculation nodes and beam lines of the support cases ---------------
    calc::Array1<float> ZK, FK, FVK;      // node depth, force, vertical force
    calc::Array1<float> QL, ML;           // shear and moment lines
    calc::Array1<float> ZB, PB, PHIB, WB; // fictitious load points, loads, shear; deflection
    int16_t KS = 0;                       // support node
    float TANPHI = 0, TANPHI0 = 0;        // tangent near the foot; of the free-support state
    float X1 = 0, X2 = 0, F1 = 0;         // secant state
    // The trials of the running length search: foot level and its measure,
    // in the order calculated.
    std::vector<std::pair<float, float>> trials;
};
