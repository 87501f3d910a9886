#pragma once

// Working data of the displacement-dependent method (E2.BVERF = 2): an
// elastic wall on one nonlinear soil spring per section and side and on
// supports, built up over construction steps 0 .. IZ and brought to
// equilibrium in every step by Newton passes with a line search.
//
// Signs throughout: levels grow downward; forces, loads and displacements are
// positive towards the left, so forces of the left soil are negative and
// those of the right soil positive. Section forces are pressure times section
// height [kN/m]; spring stiffnesses are 0 or negative [kN/m per m].
//
// Indices: section i = 0 .. IT-1, side k = 1 (left) .. 2 (right), border
// b = 0 .. IT, node 0 .. IT+1 (head, section mid-points, foot).

#include "clsBERECHNEN.h"
#include "SideLaw.h"
#include "SoilTable.h"
#include "SpringBeamSystem.h"

#include <optional>
#include <utility>
#include <vector>

// A soil side of a section whose law as entered went the wrong way in a
// step, where the wall moved it: its active limit lies above its at-rest
// force, or its passive limit below it.
struct WrongWayLaw {
    int16_t J = 0, I = 0, K = 0;  // time step, section, side
    int16_t BNR = 0;              // the soil there in that step
    bool activeAbove = false;     // the active limit above the at-rest force
    bool passiveBelow = false;    // the passive limit below it
    // A surcharge was in force on the side and counts twice in the limit at
    // fault: in the vertical stress and through its own Kav (Kpv), not 0.
    bool surchargeTwice = false;
    // What the law as entered gave: a change against the displacement
    // ("Sgn(DEE) <> Sgn(DEX)"), a branch falling the wrong way ("KMF > 0").
    bool wrongSigned = false, falling = false;
};

// The two sides of the wall in step 0, the ground at rest, as far as a
// message tells why they do not balance.
struct GroundAtRest {
    bool soil[3] = {false, false, false};  // per side 1..2: soil at any section
    float top[3] = {0, 0, 0};              // its ground surface [m]
    float surcharge[3] = {0, 0, 0};        // [kN/m²]
    double earth[3] = {0, 0, 0};           // the side's at-rest force, summed, as a magnitude [kN/m]
    double water[3] = {0, 0, 0};           // its water force, likewise
    double force = 0;                      // what the two leave, positive to the left [kN/m]
    bool balanced = true;                  // the sides balance section by section
    // The loads at the wall ends in force in step 0.
    float Q0 = 0, M0 = 0, QN = 0, MN = 0;
    bool endLoads() const { return Q0 != 0 || M0 != 0 || QN != 0 || MN != 0; }
    // The supports whose rows of step 0 give a load P [kN/m] or a
    // displacement U [m]: step 0 moves nothing, step 1 applies them.
    struct GivenSupport {
        int16_t K = 0;
        float P = 0, U = 0;
    };
    std::vector<GivenSupport> supports;
};

// A force of a step on the wall, at its place x below the head as the
// wall's equations put it: what acts whatever the wall does (fixed), and the
// range that can come on top (lo .. hi; infinite for a support that takes
// any force it is given, half-infinite for one of one sign).
struct WallForce {
    double x = 0, fixed = 0, lo = 0, hi = 0;
};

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
    calc::Array1<float> SPU;    // displacement of each support at its level since it was installed [m]
    calc::Array1<float> SPP;    // given force of each support, summed since it was installed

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
    calc::Array1<float> KS;              // support spring plus soil tangent of each section in the pass
    calc::Array1<int16_t> IKM;           // side the section moved into, 0 at rest or inside a jump
    calc::Array2<float> PEM;             // force change of each side from its law at DU
    calc::Array1<float> S;               // force change of the side moved into (and of a holding support)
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
        float D = 0;      // its displacement since it was installed, up to the previous step [m]
        float PG = 0;     // its given force since it was installed, up to the previous step
        bool removed = false;  // removed in this step: it gives its force back
        // What the last step left uncarried at its level (see REST), a load
        // of this step on the wall; no part of its own force.
        double rest = 0;

        // What its kind makes it: held at a prescribed displacement (u), with
        // a stiffness (K), and a spring (K without u).
        bool held() const { return UPK == 1 || UPK == 4; }
        bool stiff() const { return UPK >= 1 && UPK <= 3; }
        bool spring() const { return UPK == 2 || UPK == 3; }
        // A spring with one zero stiffness takes force of one sign only: a
        // strut that cannot be pulled (KK 0) or a tendon that cannot push
        // (KKZ 0). Its sign: +1 when the force can only push to the left,
        // -1 when only to the right.
        bool oneSided() const { return spring() && (KK == 0) != (KKZ == 0); }
        int allowedSign() const { return KK == 0 ? 1 : -1; }

        // A spring support resists its own displacement since it was
        // installed. One with both stiffnesses takes KK while it is displaced
        // to the left of where it was set and KKZ to the right. One with a
        // single stiffness acts with that stiffness in both directions, on
        // top of its given force, as long as its total force keeps the sign
        // it can take; where the total would turn it goes slack (0) and
        // takes load again when the wall comes back. So a prestressed
        // tendon that the wall shortens loses force, and a strut that takes
        // no tension never does, however far the wall had moved before it
        // was set.
        //
        // Its force change in the step, the given load of the step aside,
        // when its level moves by u; its stiffness there (moving on in the
        // direction of u where it stands just at the turn).
        double force(double u) const
        {
            if (oneSided())
                return totalForce(u) - startForce() - P;
            return total(double(D) + u) - total(D);
        }
        double stiffness(double u) const
        {
            if (oneSided()) {
                const double T = allowedSign() * untaken(u);
                if (T != 0)
                    return T > 0 ? other() : 0.0;
            }
            const double d = double(D) + u;
            return (d > 0 || (d == 0 && u > 0)) ? KK : KKZ;
        }
        // For a support of one sign: its total force (given force and
        // spring) when its level has moved by u in the step, and at the start
        // of the step; the total its stiffness gives before it goes slack;
        // the part of such a total it takes; its one stiffness.
        double totalForce(double u) const { return taken(untaken(u)); }
        double startForce() const { return taken(double(PG) + other() * double(D)); }
        double untaken(double u) const { return double(PG) + P + other() * (double(D) + u); }
        double taken(double force) const { return allowedSign() * force > 0 ? force : 0.0; }
        double other() const { return KK == 0 ? KKZ : KK; }
        // For one with both stiffnesses: its spring force when displaced by
        // d since it was installed.
        double total(double d) const { return (d > 0 ? KK : KKZ) * d; }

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
    // Whether supports[r] acts in the passes of the step. readStepSupports
    // refuses two supports in one section, but its step can fail before that
    // check and go on after OK in its error box: then of two in one section
    // the later one acts, as its stiffness and load are the section's.
    bool acts(size_t r) const;
    // The given load of the acting supports in each section 0 .. IT-1.
    std::vector<double> supportLoads() const;
    // The load change of section i from the change of the construction
    // state and of the water (against the previous step), with what the
    // last step left uncarried on it: what it carries whatever the wall
    // does.
    double constructionChange(int i) const;
    // A rigid movement of the wall that nothing can resist: no soil forces
    // between the limits of the laws of the step and no forces the
    // supports can take hold the wall against it in force and moment. Then
    // the wall has no equilibrium at all, and no iteration can find one.
    // Tells a rotation from a translation, and the level of its pivot [m].
    struct Mechanism {
        bool rotation = false;
        double level = 0;
    };
    std::optional<Mechanism> unheldMechanism() const;
    // The forces of the step on the wall (WallForce), sorted by their places.
    std::vector<WallForce> forcesOfTheStep() const;
    // The load change of section i (construction state, laws, water, what
    // the last step left uncarried) without the share of the side it moved
    // into, whose soil is its spring.
    double loadWithoutSpringSide(int i) const;
    // The force change of that side, 0 when the section moved into neither.
    double springSideForce(int i) const;

    // ---- Per pass ---------------------------------------------------------
    calc::Array1<float> KSST;          // support part of KS
    calc::Array1<float> LAST;          // node loads 0 .. IT+1
    float SR = 0, SL = 0;              // sums of the force changes of the sections that moved
    float RR = 0, RL = 0;              // largest change of an earth force in the pass, relative
    SpringBeamSystem system;
    calc::Array1<double> x;            // Newton solution of the pass

    // ---- Equilibrium iteration of a step ----------------------------------
    // The iteration works in double precision on the step's changes. Each
    // pass linearises the soil at the current displacements U (tangent of
    // both sides), solves the wall for the Newton displacements and goes
    // along the way there as far as the energy of the step falls. Every
    // state passed through satisfies the wall's own equations; what remains
    // is the difference between the soil force the wall carries (SIG) and
    // the force the laws give at U.
    std::vector<SideLaw> LAW;          // section i, side k at 2 i + k - 1
    std::vector<double> U;             // displacement change of each section
    std::vector<double> UPREV;         // the same before the last pass
    std::vector<double> SIG;           // soil force change the wall carries
    std::vector<double> FIXED;         // section load that does not depend on U
    std::vector<double> SOILK, SOILC;  // soil spring of the pass and its constant part in LAST
    std::vector<double> EPASS;         // earth force of each side after the previous pass
    // The soil force change of section i (positive to the left) by the laws
    // when it has moved by u in the step: the left soil is pushed by +u, the
    // right by -u.
    double soilForce(int i, double u) const;
    calc::Array1<double> xnow;         // the wall's state at U (the system's unknowns)
    // Support springs at their own levels (not held): their force as the
    // wall carries it and their stiffness in the pass.
    struct Spring {
        size_t support = 0;  // index into `supports`
        int section = 0, neighbour = 0;
        double t = 0;        // weight of the neighbouring mid-point
        double C = 0;        // force the wall carries
        double K = 0;        // stiffness of the pass
        double c = 0;        // and the rest of its force there: K u + c on the line of the pass
    };
    std::vector<Spring> springs;
    // The constant part of the force of support r in the pass (0 for one
    // that is no spring).
    double springConstant(size_t r) const;
    double RESIDUAL = 0;   // largest difference of carried and law force after the pass
    // The bedding modulus of section i at its displacement U(i), as the
    // results store it (KM) [kN/m²]: the stiffness of the soil of both
    // sides by their laws for the section's direction of movement (at rest
    // inside a reversal, towards the side whose soil holds it there), with
    // the weak spring of a section that nothing holds. Not the iteration's
    // spring, which may stand on a ramp or on a secant across a jump.
    float beddingModulus(int i) const;
    bool settled = false;  // the stop test of the last pass was met
    float REACHED = 0;     // the accuracy the last pass reached (as EPS measures it)
    // Steps whose passes ran out before they reached EPS, and the accuracy
    // each reached; their results are stored, and one message names them.
    std::vector<std::pair<int16_t, float>> unsettled;

    // ---- Carried from one step to the next ---------------------------------
    // The state a step stores holds the forces of the laws at its last pass
    // (earth forces, spring supports) and the forces that hold its held
    // supports; the wall's section forces hold what its passes carried.
    // The two differ by the rest of the iteration: next to nothing in a
    // step that settled, the whole out-of-balance force of one whose passes
    // ran out. The next step carries that rest as a load on top of its own
    // changes, as an incremental iteration does, so that every step that
    // settles is in balance with the loads in total, whatever the steps
    // before it did.
    //
    // The rest of the last step on each section at its mid-point, and at
    // the level of each support (its section and offset there: whichever
    // support stands there in the next step takes it).
    std::vector<double> REST;
    struct LevelRest {
        int16_t SEC = 0;
        float E = 0;
        double force = 0;
    };
    std::vector<LevelRest> LEVELREST;
    // The rest of the last step as this step carries it on section i: at
    // its mid-point, and at the level of the support acting in it, whose
    // `rest` holds that part.
    std::vector<double> CARRY;
    // Takes the rest of the last step into this step's loads, once its
    // supports are known: a rest at the level of a support acting there is
    // that support's, any other is shared by the two mid-points around its
    // level, which gives it the same force and moment.
    void carryRest();
    // What the last pass of this step leaves uncarried, for the next one.
    void keepRest();

    // ---- The ground at rest --------------------------------------------------
    // Step 0 moves nothing: each side stands at its at-rest force, with its
    // water. Where the two sides differ (soil on one side only, another
    // ground surface, a surcharge or water on one side) they do not balance
    // section by section, and what they leave is uncarried as the rest of a
    // step whose passes ran out is: step 1 takes it as a load on top of its
    // own changes, so that the wall carries the whole ground from step 1 on.
    GroundAtRest atRest;
    // Step 0's forces as the rest for step 1, and what makes them unbalanced.
    void keepRestOfTheGround();

    // Sections and sides whose law as entered went the wrong way, for one
    // message at the end.
    std::vector<WrongWayLaw> wrongWay;
};
