#pragma once

// Working data of the displacement-dependent method (E2.BVERF = 2): an
// elastic wall on one nonlinear soil spring per section and side and on
// supports, built up over construction steps 0 .. IZ and brought to
// equilibrium in every step by repeated linear passes.
//
// Signs throughout: levels grow downward; forces, loads and displacements are
// positive towards the left, so forces of the left soil are negative and
// those of the right soil positive. Section forces are pressure times section
// height [kN/m]; spring stiffnesses are 0 or negative [kN/m per m].
//
// Indices: section i = 0 .. IT-1, side k = 1 (left) .. 2 (right), border
// b = 0 .. IT, node 0 .. IT+1 (head, section mid-points, foot).

#include "clsBERECHNEN.h"
#include "SoilTable.h"
#include "SpringBeamSystem.h"

#include <vector>

struct clsBERECHNEN::Method2Data {
    // ---- Set-up -------------------------------------------------------
    int16_t IZ = 0;  // last time step
    int16_t IT = 0;  // sections
    float V = 0, W = 0;  // exponent and factor of the prestress rule
    float DZ = 0;        // section height
    calc::Array1<float> ZM;  // mid-levels 0 .. IT-1
    calc::Array1<float> ZK;  // node levels 0 .. IT+1

    SoilTable soil;

    int16_t NSK = 0;            // support numbers 0 .. NSK-1
    calc::Array1<float> SPSUM;  // force of each support, summed over the steps

    // ---- Running over the steps ---------------------------------------
    calc::Array1<float> QSUM, MSUM;  // shear and moment at the borders
    calc::Array1<float> F;           // displacement of each section
    calc::Array2<float> EAKT;        // earth force after the last finished step
    calc::Array2<float> E0REF;       // reference at-rest force of the prestress rule
    calc::Array2<float> E0REFNEU;    // the reference as the current step sets it
    calc::Array2<float> PWVOR;       // water force of the previous step
    calc::Array2<float> E00;         // at-rest force of step 0
    calc::Array2<float> E0VOR;       // at-rest force of the previous step
    // End loads already applied to the wall (step 0 solves no system).
    float Q0done = 0, M0done = 0, QNdone = 0, MNdone = 0;

    // ---- Per step -------------------------------------------------------
    calc::Array2<float> UR;              // displacement on the law of the final force
    calc::Array1<float> DQ, DM;          // changes of shear and moment at the borders
    calc::Array1<float> DU;              // displacement change of each section
    calc::Array1<float> KS;              // total spring stiffness of each section
    calc::Array1<int16_t> IKM;           // side whose soil spring acted (kept over the passes)
    calc::Array2<float> PEM;             // force change from the law in the pass
    calc::Array1<float> S;               // spring force change of each section
    calc::Array2<float> PW;              // water force
    calc::Array2<int16_t> BNR;           // soil of each section and side

    // Earth-pressure state of the step.
    calc::Array2<float> UE;   // vertical stress at the mid-point
    calc::Array2<float> EAF, EPF, E0;  // active, passive and at-rest force
    calc::Array2<float> UAF, UPF;      // active (negative) and passive limit displacement
    calc::Array2<float> PER;  // force change from the change of the construction state
    calc::Array2<float> EM;   // force at the start of the iteration
    calc::Array2<float> UM;   // its displacement on the law, towards the side's soil

    // Input of the step per side 1..2.
    bool hasLayers[3] = {false, false, false};
    float TOP[3] = {0, 0, 0};    // ground surface: top of the first layer
    float P[3] = {0, 0, 0};      // total surcharge in force
    float PADD[3] = {0, 0, 0};   // surcharge added in this step
    bool PADDED[3] = {false, false, false};
    // End loads in force in this step, and the change the step applies.
    float Q0now = 0, M0now = 0, QNnow = 0, MNnow = 0;
    float Q0 = 0, M0 = 0, QN = 0, MN = 0;

    struct Support {
        int16_t UPK = 0;  // 1 u und K, 2 P und K, 3 nur K, 4 nur u, 5 nur P
        int16_t K = 0;    // support number
        float Z = 0;      // level
        float U = 0;      // prescribed displacement change of the step
        float P = 0;      // load of the step, positive to the left
        float KK = 0, KKZ = 0;  // stiffness for movements to the left / right
        int16_t SEC = 0;  // section it acts in
        float E = 0;      // its level minus the mid-point of its section [m]

        // A quantity of the sections (displacement, displacement change)
        // at the support's own level: on the straight line between the
        // mid-point of its section and the neighbouring one on its side.
        double at(const calc::Array1<float>& perSection, float DZ) const
        {
            const double t = SpringBeamSystem::neighbourWeight(E, DZ);
            const double own = perSection(SEC);
            return t == 0 ? own : (1 - t) * own + t * perSection(SpringBeamSystem::neighbour(SEC, E));
        }
    };
    std::vector<Support> supports;  // active in the step, by support number

    // ---- Per pass ---------------------------------------------------------
    calc::Array1<float> KSST;          // support part of KS
    calc::Array1<float> LAST;          // node loads 0 .. IT+1
    calc::Array1<int16_t> SPRINGSIDE;  // side whose soil spring is in KS in this pass
    float SR = 0, SL = 0;              // sums of the force changes of the spring sections
    float SRVOR = 0, SLVOR = 0;        // the same of the previous pass
    float RR = 0, RL = 0;              // their relative changes
    std::vector<int16_t> unsettled;    // steps whose passes ran out before the changes settled
    SpringBeamSystem system;
    calc::Array1<double> x;            // solution of the pass
};
