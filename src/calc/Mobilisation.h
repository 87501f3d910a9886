#pragma once

// The mobilisation law of earth pressure against wall displacement, for one
// soil element (one wall side of one section): from the at-rest value e0 the
// earth value moves towards the passive limit ep, reached at the limit
// displacement up > 0, or towards the active limit ea, reached at ua < 0:
//
//   u > 0:  e0 + (1 - (1 - u/up)^bp)^cp * (ep - e0)
//   u < 0:  e0 - (1 - (1 - u/ua)^ba)^ca * (e0 - ea)
//
// and the limit value beyond the limit displacement. b is the inner, c the
// outer exponent; with b = c = 1 the law is a straight line between the
// at-rest value and the limit.
//
// The earth values are always taken as magnitudes (a left-side force enters
// with its sign and is used as |e|); the displacements keep their signs and
// are measured towards the soil of the side. Powers run in double precision,
// every result is rounded to single precision. Arithmetic faults (a zero
// exponent in the inverse, a power that cannot be formed) are thrown as
// RuntimeError to the caller's error box.
//
// Mind the argument order: the law takes each limit as (displacement, earth
// value), the other three functions as (earth value, displacement).
//
// The equilibrium iteration of the displacement-dependent method takes the
// law through SideLaw (SideLaw.h), with its exact slope and the reversal of a
// step as a steep ramp; DRUCKZUWACHS and MOBSTEIFIGKEIT are the law's
// increment and difference quotient as such.

#include <cstdint>

class QString;

namespace mob {

// The calculation's shared counters, shown by the two diagnostic boxes:
// time step, section, side and iteration pass of the call.
struct Counters {
    int16_t J = 0;
    int16_t I = 0;
    int16_t K = 0;
    int16_t L = 0;
};

// "J = 0, I = 3, K = 1, L = 2": the counter line of the diagnostic boxes.
QString counterLine(const Counters& counters);

}  // namespace mob

// e(u): the mobilised earth value at the displacement u.
float MOBILISIERUNG(float u, float e0, float ua, float ea, float ba, float ca, float up, float ep,
                    float bp, float cp);

// The displacement at which the law reaches the earth value e: 0 for e0, the
// limit displacement at or beyond a limit value. Each root is formed as
// 10^(LOG10(x)/c), so an argument that rounding pushes to 0 or below gives
// the displacement 0.
float MOBINVERS(float e, float e0, float ea, float ua, float ba, float ca, float ep, float up,
                float bp, float cp);

// The change of the earth value for the displacement step DEX from u. A step
// against the current direction of u is measured from zero displacement (the
// soil unloads back onto its at-rest curve). 0 when e0 or DEX is 0. A change
// whose sign differs from that of DEX shows "Sgn(DEE) <> Sgn(DEX)" with the
// counter line (OK only) and is returned unchanged.
float DRUCKZUWACHS(float u, float e0, float ea, float ua, float ba, float ca, float ep, float up,
                   float bp, float cp, float DEX, const mob::Counters& counters = {});

// The negated slope of the law at u, as a difference quotient over the step
// dx (at least 0.001 m, forward, from zero displacement when u < 0): a soil
// spring stiffness, 0 or negative. At or beyond the passive limit it returns
// -|kdef|. A positive value shows "KMF > 0" with the counter line (OK only)
// and is returned unchanged.
float MOBSTEIFIGKEIT(float u, float e0, float ea, float ua, float ba, float ca, float ep, float up,
                     float bp, float cp, float dx, float kdef, const mob::Counters& counters = {});
