#!/usr/bin/env python3
"""Whether a cantilever wall in the displacement-dependent method can find an
equilibrium at all: a limit analysis of the program's discrete wall, with no
iteration of any kind.

Within a time step the earth force of each section and side follows its
mobilisation law, which never leaves the range between the active and the
passive limit force. So whatever the wall does, the net soil force f_i of
section i (positive to the left; the left soil pushes to the right) lies in

    lo_i = EA_right - EP_left  <=  f_i  <=  EP_right - EA_left,

EA and EP the magnitudes of the limit forces (pressure at the mid-point
times the section height). A wall free at both ends is in equilibrium only
when the soil forces balance in force and in moment:

    sum f_i = 0,   sum f_i z_i = 0   (z_i the mid-points, where they act).

The pairs (sum f_i, sum f_i z_i) that the ranges allow form a convex polygon
(a zonotope); (0, 0) lies in it exactly when no mechanism can do better than
break even: for every rotation about a pivot p, in either sense s, the most
the soil can do, sum max(lo_i w_i, hi_i w_i) with w_i = s (z_i - p), is not
negative, nor for a translation (w_i = s). That sum is convex and piecewise
straight in p with corners at the mid-points, so the pivots z_i and the two
translations are all that need looking at. A negative value is a mechanism
the soil cannot hold: the wall has no equilibrium, whatever the iteration.

The walls (written by the test, DisplacementMethod_test.cpp): head z = 0,
sections of 0.2 m, one soil on both sides (gamma 18 kN/m3, Kag 0.3, Kpg 3,
no cohesion, no surcharge, no water), ground at z = 0 on both sides in step
0; step 1 excavates the right side to 2.3 m.

Run: python3 limit_equilibrium.py
"""

GAMMA, KA, KP = 18.0, 0.3, 3.0
DZ = 0.2
DEPTH = 2.3  # excavation on the right in step 1


def ranges(length):
    n = round(length / DZ)
    z = [(i + 0.5) * DZ for i in range(n)]
    lo, hi = [], []
    for zm in z:
        left = GAMMA * zm * DZ
        right = GAMMA * (zm - DEPTH) * DZ if zm >= DEPTH else 0.0
        lo.append(KA * right - KP * left)
        hi.append(KP * right - KA * left)
    return z, lo, hi


def weakest(length):
    """The mechanism with the smallest value: (value, what)."""
    z, lo, hi = ranges(length)

    def most(w):
        return sum(max(a * x, b * x) for a, b, x in zip(lo, hi, w))

    found = []
    for s in (1, -1):
        found.append((most([s] * len(z)), "a translation [kN/m]"))
        for p in z:
            found.append((most([s * (zi - p) for zi in z]), "a rotation about z = %.1f m [kNm/m]" % p))
    return min(found)


def main():
    # The test's walls are 4.0 m (no equilibrium) and 6.0 m long.
    for length in (3.6, 4.0, 4.2, 4.4, 4.6, 5.0, 6.0):
        value, what = weakest(length)
        verdict = "no equilibrium" if value < 0 else "equilibrium possible"
        print("wall %.1f m (%d sections): %-20s weakest mechanism %s: %.3f" % (
            length, round(length / DZ), verdict, what, value))


if __name__ == "__main__":
    main()
