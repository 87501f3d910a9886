#!/usr/bin/env python3
"""Whether a wall in the displacement-dependent method can find an
equilibrium at all: a limit analysis of the program's discrete wall, with no
iteration of any kind.

Within a time step the earth force of each section and side follows its
mobilisation law, which never leaves the range between the active and the
passive limit force. So whatever the wall does, the net soil force f_i of
section i (positive to the left; the left soil pushes to the right) lies in

    lo_i = EA_right - EP_left  <=  f_i  <=  EP_right - EA_left,

EA and EP the magnitudes of the limit forces (pressure at the mid-point
times the section height). A support that holds its level, or a spring
with a stiffness for both directions, takes any force; a spring with one
zero stiffness a force of one sign only (an anchor that cannot push: not to
the right, negative); a given load is what it is. The wall is free at both
ends: it is in equilibrium only when these forces and the loads at its
ends (the shear Q0 at the head, QN at the foot) balance in force and in
moment:

    sum F = Q0 - QN,   sum F (zfoot - z) = (zfoot - zhead) Q0,

each force F at its own level z (the soil at the mid-points).

The pairs (sum F, sum F (zfoot - z)) that the ranges allow form a convex
set; the loads' pair lies in it exactly when no rigid movement w(z) of the
wall (a translation, or a rotation about a pivot p, in either sense) can do
better than break even: the most the forces can do against it,
sum max(lo w, hi w), is not less than what the end loads do. That sum is
convex and piecewise straight in p with corners at the forces' levels, so
the pivots at those levels and the two translations are all that need
looking at. A movement that falls short is a mechanism nothing holds: the
wall has no equilibrium, whatever the iteration. Named is the one with the
largest shortfall per unit of its largest displacement.

The walls (written by the tests, DisplacementMethod_test.cpp):

- cantilevers: head z = 0, sections of 0.2 m, one soil on both sides
  (gamma 18 kN/m3, Kag 0.3, Kpg 3, no cohesion, no surcharge, no water),
  ground at z = 0 on both sides in step 0; step 1 excavates the right side
  to 2.3 m; and one of 5.4 m whose right side is excavated to 1.0 m and
  then to 2.8 m, with the margin it has on its passive resistance: the
  largest factor by which Kpg can be divided before the wall has no
  equilibrium;
- the demo data set "Baugrube": 6 m in 60 sections, the same soil, the
  right side excavated to 1.0 and 2.0 m in steps 1 and 2, a strut at 2.5 m
  with both stiffnesses from step 1;
- an anchor that cannot push: 10 m in 20 sections of 0.5 m, no soil, the
  wall held at 6.25 m and an anchor at 2.25 m (prestressed with 150 kN/m,
  no stiffness for displacements to the left), a shear at the head of 128,
  32 and -32 kN/m in steps 1 to 3: by moments about the held level the
  anchor must carry Q0 6.25 / 4 = 200, 50 and -50 kN/m;
- walls whose ground at rest (step 0) has soil on the right only, which
  they take in step 1 (the limits are those of the soil itself, so what
  the ground at rest leaves unbalanced counts as it should): 10 m in 10
  sections, the left side filled from 4 m or from 6 m in step 1; 8 m in 8
  sections with no soil on the left at all; and the same soil with gamma
  20 and Kag 0.333, 10 m in 60 sections filled on the left from 2 m (the
  panel's "cantilever filled in front later").

Run: python3 limit_equilibrium.py
"""

GAMMA, KA, KP = 18.0, 0.3, 3.0
INF = float("inf")


def soil_forces(length, dz, left_ground, right_ground, kp=KP):
    """(level, lo, hi) of each section's net soil force."""
    n = round(length / dz)
    forces = []
    for i in range(n):
        zm = (i + 0.5) * dz
        left = GAMMA * (zm - left_ground) * dz if zm >= left_ground else 0.0
        right = GAMMA * (zm - right_ground) * dz if zm >= right_ground else 0.0
        forces.append((zm, KA * right - kp * left, kp * right - KA * left))
    return forces


def weakest(forces, foot, q0=0.0):
    """The mechanism with the largest shortfall per unit of its largest
    displacement: (shortfall, what); a shortfall >= 0 when none falls short.
    forces: (level, lo, hi) of every force on the wall; head at z = 0."""
    levels = [z for z, _, _ in forces]

    def most(w):
        total = 0.0
        for (_, lo, hi), x in zip(forces, w):
            if x != 0:
                total += max(lo * x, hi * x)
        return total

    found = []
    for s in (1, -1):
        # a translation w = s; the end loads do s (Q0 - QN)
        found.append((most([s] * len(forces)) - s * q0, "a translation"))
        for p in sorted(set(levels)):
            w = [s * (z - p) for z in levels]
            # w = a + b (foot - z) with a = s (foot - p), b = -s
            ends = s * (foot - p) * q0 - s * foot * q0
            largest = max(abs(x) for x in w)
            found.append(((most(w) - ends) / largest, "a rotation about z = %.2f m" % p))
    return min(found)


def verdict(name, forces, foot, q0=0.0):
    value, what = weakest(forces, foot, q0)
    print("%-58s %-20s weakest: %s, %.3f kN/m" % (
        name, "no equilibrium" if value < 0 else "equilibrium possible", what, value))


def margin(length, dz, right_ground):
    """The largest factor by which the passive coefficient of a cantilever
    can be divided while it still has an equilibrium (by bisection)."""
    lo, hi = 0.5, 5.0
    for _ in range(50):
        mid = (lo + hi) / 2
        if weakest(soil_forces(length, dz, 0.0, right_ground, KP / mid), length)[0] >= 0:
            lo = mid
        else:
            hi = mid
    return lo


def main():
    # The cantilevers excavated to 2.3 m.
    for length in (3.6, 4.0, 4.2, 4.4, 4.6, 5.0, 6.0):
        verdict("cantilever %.1f m, excavated to 2.3 m" % length, soil_forces(length, 0.2, 0.0, 2.3), length)

    # The cantilever of 5.4 m excavated to 1.0 m and then to 2.8 m.
    verdict("cantilever 5.4 m, excavated to 2.8 m", soil_forces(5.4, 0.2, 0.0, 2.8), 5.4)
    print("%-58s margin on its passive resistance %.3f" % ("cantilever 5.4 m, excavated to 2.8 m",
                                                         margin(5.4, 0.2, 2.8)))

    # The demo "Baugrube": the strut takes any force at 2.5 m.
    for step, ground in ((1, 1.0), (2, 2.0)):
        forces = soil_forces(6.0, 0.1, 0.0, ground) + [(2.5, -INF, INF)]
        verdict("Baugrube, step %d (excavated to %.1f m, strut at 2.5 m)" % (step, ground), forces, 6.0)

    # The anchor that cannot push: its total force is 0 or more, the held
    # level takes any force, no soil.
    for step, q0 in ((1, 128.0), (2, 32.0), (3, -32.0)):
        forces = [(2.25, 0.0, INF), (6.25, -INF, INF)]
        verdict("anchor that cannot push, step %d (Q0 = %g kN/m)" % (step, q0), forces, 10.0, q0)

    # Soil on the right only at rest, taken in step 1 with a fill in front
    # (or none: the left ground below the foot).
    for left in (4.0, 6.0):
        verdict("soil on the right, filled on the left from %.0f m" % left, soil_forces(10.0, 1.0, left, 0.0), 10.0)
    verdict("8 m with soil on the right only", soil_forces(8.0, 1.0, 8.0, 0.0), 8.0)
    global GAMMA, KA
    GAMMA, KA = 20.0, 0.333
    verdict("cantilever filled in front later (10 m, 60 sections)", soil_forces(10.0, 10.0 / 60, 2.0, 0.0), 10.0)


if __name__ == "__main__":
    main()
