#pragma once

// The earth force of one wall side at one section within one construction
// step, as the equilibrium iteration of the displacement-dependent method
// sees it: a function of the displacement x of the step towards the side's
// soil (x > 0 pushes the soil towards its passive limit, x < 0 relieves it
// towards its active limit).
//
// The step starts on the mobilisation law (Mobilisation.h) at the
// displacement UM, where the law gives e1 = e(UM). Moving on in the
// direction of UM follows the law from there; moving against it unloads
// onto the law from zero displacement (the soil springs back onto its
// at-rest curve before it mobilises the other way):
//
//   x > 0:  e(UM + x) when UM >= 0, e(x) when UM < 0   (the passive branch)
//   x < 0:  e(UM + x) when UM <= 0, e(x) when UM > 0   (the active branch)
//
// So the force jumps at x = 0 when the step turns back (from e1 to the
// at-rest value). The jump stays, it is the law's choice; it is spread over
// a steep ramp of kJumpWidth on either side of x = 0, and a section whose
// equilibrium lies inside the jump comes to rest on the ramp.
//
// Every force here rises with x, so that the energy of the step is convex
// and its equilibrium unique. A branch that falls the wrong way (a passive
// limit below the at-rest value, or an active limit above it, as a
// surcharge near the ground surface can make it, since it enters the
// limits twice) is taken as flat at the value where the step left x = 0;
// wrongSignedChange() and fallingBranch() report where the law as entered
// would have done otherwise.
//
// Values are magnitudes of section forces [kN/m], displacements in m; the
// arithmetic runs in double precision throughout.

class SideLaw {
public:
    // Half-width of the ramp that spreads the jump of a reversal [m].
    static constexpr double kJumpWidth = 1e-9;

    // A side without soil: no force, no stiffness.
    SideLaw() = default;
    // The side's law (arguments as MOBINVERS takes them) and the step's start
    // UM on it. An at-rest value of 0 means no soil on the side.
    SideLaw(float UM, float e0, float ea, float ua, float ba, float ca, float ep, float up, float bp, float cp);

    bool hasSoil() const { return m_soil; }

    // Change of the magnitude of the earth force for the displacement x of
    // the step, from e1; never falls as x grows.
    double change(double x) const;
    // Its slope: the side's soil stiffness [kN/m per m], >= 0. At x = 0 the
    // slope towards the side `direction` (+1 or -1) names.
    double tangent(double x, int direction = 1) const;
    // The change when the step goes on in the direction (+1 or -1) until
    // the law reaches its limit: the most (+1) and the least (-1) the side
    // can add to its force within the step.
    double limitChange(int direction) const;
    // The soil's own stiffness at x [kN/m per m], >= 0: the slope of the law
    // as the section sees it, without the ramps. Inside a ramp it is the
    // slope just outside the ramp on the side `direction` (+1 or -1) names.
    // The ramps only carry the iteration over a jump; their slope (the jump
    // over kJumpWidth) is no property of the soil.
    double stiffness(double x, int direction) const;
    double stiffness(double x) const { return stiffness(x, x < 0 ? -1 : 1); }
    // The section rests inside the jump where the law turns back from the
    // step's start (0 < |x| < kJumpWidth on the side away from UM): this
    // side's soil holds it there.
    bool holdsInReversal(double x) const;

    // The law as entered, for a displacement x beyond the ramps: the change
    // for x has the sign opposite to x ("Sgn(DEE) <> Sgn(DEX)"), or its
    // branch at x falls the wrong way short of its limit ("KMF > 0").
    bool wrongSignedChange(double x) const;
    bool fallingBranch(double x) const;
    // The law as entered has its active limit above the at-rest value, or
    // its passive limit below it: the cause of both.
    bool activeAboveAtRest() const { return m_soil && !m_activeFalls; }
    bool passiveBelowAtRest() const { return m_soil && !m_passiveRises; }

private:
    // The law as entered at the displacement u of the soil, and its slope.
    double law(double u) const;
    double lawSlope(double u) const;
    // The displacement of the soil for the step's x (the reversal rule).
    double soilDisplacement(double x) const;
    // The force beyond the ramps (|x| >= kJumpWidth), made monotone.
    double beyond(double x) const;
    double beyondSlope(double x) const;
    double rampSlope(int side) const;

    bool m_soil = false;
    double m_UM = 0, m_e1 = 0;
    double m_e0 = 0, m_ea = 0, m_ua = 0, m_ba = 1, m_ca = 1, m_ep = 0, m_up = 0, m_bp = 1, m_cp = 1;
    bool m_passiveRises = true;  // ep >= e0
    bool m_activeFalls = true;   // ea <= e0
    double m_atRamp[2] = {0, 0};  // the force at -kJumpWidth and +kJumpWidth
};
