/*
 * Evaluates one wall side's earth-force change over a construction step as a non-falling function
 * of x. The constructor fixes e1 = law(UM) and the forces at both ramp ends. change(), tangent()
 * and stiffness() use the ramp for |x| < kJumpWidth and beyond()/beyondSlope() outside it.
 * soilDisplacement() applies the reversal rule before law() and lawSlope() evaluate the
 * mobilisation curve. The flags m_passiveRises and m_activeFalls, set once here, decide whether a
 * branch is followed or held flat.
 */
#include "SideLaw.h"

#include <algorithm>
#include <cmath>

// m_soil tests the signed at-rest value, while e0, ea and ep are stored as magnitudes, so the flag
// comparisons below work on magnitudes whatever sign was entered.
SideLaw::SideLaw(float UM, float e0, float ea, float ua, float ba, float ca, float ep, float up, float bp, float cp)
    : m_soil(e0 != 0),
      m_UM(UM),
      m_e0(std::fabs(e0)),
      m_ea(std::fabs(ea)),
      m_ua(ua),
      m_ba(ba),
      m_ca(ca),
      m_ep(std::fabs(ep)),
      m_up(up),
      m_bp(bp),
      m_cp(cp)
{
    if (!m_soil)
        return;
    m_passiveRises = m_ep >= m_e0;
    m_activeFalls = m_ea <= m_e0;
    // m_e1 must be set before the ramp ends, because beyond() clamps against it. The ramp slopes
    // are then (m_atRamp[1] - m_e1) / kJumpWidth and (m_e1 - m_atRamp[0]) / kJumpWidth.
    m_e1 = law(m_UM);
    m_atRamp[0] = beyond(-kJumpWidth);
    m_atRamp[1] = beyond(kJumpWidth);
}

double SideLaw::law(double u) const
{
    // Exactly the law of MOBILISIERUNG, without its rounding to single
    // precision; an inner term that data out of range would push below 0
    // counts as 0.
    if (u == 0)
        return m_e0;
    if (u > 0) {
        if (u >= m_up)
            return m_ep;
        const double inner = std::max(0.0, 1.0 - std::pow(1.0 - u / m_up, m_bp));
        return m_e0 + std::pow(inner, m_cp) * (m_ep - m_e0);
    }
    if (u <= m_ua)
        return m_ea;
    const double inner = std::max(0.0, 1.0 - std::pow(1.0 - u / m_ua, m_ba));
    return m_e0 - std::pow(inner, m_ca) * (m_e0 - m_ea);
}

double SideLaw::lawSlope(double u) const
{
    double slope = 0;
    if (u > 0) {
        if (u >= m_up)
            return 0;
        const double w = 1.0 - u / m_up;
        const double inner = std::max(0.0, 1.0 - std::pow(w, m_bp));
        slope = m_cp * std::pow(inner, m_cp - 1) * m_bp * std::pow(w, m_bp - 1) / m_up * (m_ep - m_e0);
    } else if (u < 0) {
        if (u <= m_ua)
            return 0;
        const double w = 1.0 - u / m_ua;
        const double inner = std::max(0.0, 1.0 - std::pow(w, m_ba));
        slope = -m_ca * std::pow(inner, m_ca - 1) * m_ba * std::pow(w, m_ba - 1) / m_ua * (m_e0 - m_ea);
    }
    // An exponent below 1 makes the slope infinite where its base reaches 0
    // (at rest for the outer, at the limit for the inner exponent): the
    // secant over the ramp's width stands in.
    if (!std::isfinite(slope)) {
        const double back = u > 0 ? u - kJumpWidth : u + kJumpWidth;
        // The secant runs from the point kJumpWidth nearer to x = 0 up to u.
        slope = (law(u) - law(back)) / (u - back);
    }
    return slope;
}

double SideLaw::soilDisplacement(double x) const
{
    // With UM = 0.01, x = 0.003 gives 0.013, while x = -0.002 gives -0.002: the law taken from
    // zero, not 0.008.
    if (x > 0)
        return m_UM >= 0 ? m_UM + x : x;
    if (x < 0)
        return m_UM <= 0 ? m_UM + x : x;
    return m_UM;
}

double SideLaw::beyond(double x) const
{
    const double raw = law(soilDisplacement(x));
    // A branch that falls the wrong way is held at its value just past the ramp. The max with e1
    // (min on the active side) keeps the result on the rising side of the step's start.
    if (x > 0)
        return std::max(m_e1, m_passiveRises ? raw : law(soilDisplacement(kJumpWidth)));
    return std::min(m_e1, m_activeFalls ? raw : law(soilDisplacement(-kJumpWidth)));
}

double SideLaw::beyondSlope(double x) const
{
    const double u = soilDisplacement(x);
    const double raw = law(u);
    if (x > 0)
        return m_passiveRises && raw > m_e1 ? std::max(0.0, lawSlope(u)) : 0.0;
    return m_activeFalls && raw < m_e1 ? std::max(0.0, lawSlope(u)) : 0.0;
}

double SideLaw::rampSlope(int side) const
{
    return side == 1 ? (m_atRamp[1] - m_e1) / kJumpWidth : (m_e1 - m_atRamp[0]) / kJumpWidth;
}

double SideLaw::change(double x) const
{
    if (!m_soil || x == 0)
        return 0;
    if (x >= kJumpWidth || x <= -kJumpWidth)
        return beyond(x) - m_e1;
    return x * (x > 0 ? rampSlope(1) : rampSlope(0));
}

double SideLaw::limitChange(int direction) const
{
    // Beyond both limit displacements, counted from the step's start, the
    // law holds its limit.
    const double far = std::fabs(m_UM) + std::fabs(m_ua) + std::fabs(m_up) + 1;
    // With UM = -0.01, ua = -0.02 and up = 0.05, far = 1.08. The soil displacements 1.08 and -1.09
    // then both lie past their limits.
    return change(direction > 0 ? far : -far);
}

double SideLaw::tangent(double x, int direction) const
{
    if (!m_soil)
        return 0;
    if (x >= kJumpWidth || x <= -kJumpWidth)
        return beyondSlope(x);
    if (x > 0)
        return rampSlope(1);
    if (x < 0)
        return rampSlope(0);
    return direction > 0 ? rampSlope(1) : rampSlope(0);
}

double SideLaw::stiffness(double x, int direction) const
{
    if (!m_soil)
        return 0;
    if (x >= kJumpWidth || x <= -kJumpWidth)
        return beyondSlope(x);
    return beyondSlope(direction > 0 ? kJumpWidth : -kJumpWidth);
}

bool SideLaw::holdsInReversal(double x) const
{
    if (!m_soil || x == 0 || std::fabs(x) >= kJumpWidth)
        return false;
    // With UM = 0 both sides give false, since soilDisplacement(x) is x on either side and there
    // is no jump.
    return x > 0 ? m_UM < 0 : m_UM > 0;
}

bool SideLaw::wrongSignedChange(double x) const
{
    // A section resting inside a jump has not moved.
    if (!m_soil || std::fabs(x) < kJumpWidth)
        return false;
    const double DEE = law(soilDisplacement(x)) - m_e1;
    // A change of exactly zero never counts as wrong-signed.
    return DEE != 0 && (DEE > 0) != (x > 0);
}

bool SideLaw::fallingBranch(double x) const
{
    if (!m_soil || std::fabs(x) < kJumpWidth)
        return false;
    const double u = soilDisplacement(x);
    if (x > 0)
        return !m_passiveRises && u < m_up;
    if (x < 0)
        return !m_activeFalls && u > m_ua;
    return false;
}
