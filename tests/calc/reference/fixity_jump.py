#!/usr/bin/env python3
"""Independent reference values for the walls on one support whose length of
a degree of fixity between 0 and 1 lies where a strip begins at the foot
(test_calc, GivenLoads.ALengthSearchWhoseMeasureJumpsAcrossItsTargetNamesThe
SectioningThatEndsIt, AJumpMessageFollowedOnceEndsTheSearch and their
neighbours).

The walls: a 5 m pit in silt over sand, on a support at 1.625 m, degree of
fixity 0.6. Soil 19 kN/m3 throughout. Behind the wall (the left side,
negative): silt with Ka 0.45 to 3 m, sand with Ka 0.30 below, to 14 m. In
front (the right side, positive) below the pit floor at 5 m: sand with a
passive coefficient Kp (reduced), 2.2 in the first wall, 2.1 in the
second. The third wall has gravel below 7.9 m (Ka 0.27 behind, Kp 2.4 in
front) and Kp 2.309 in the sand above it; the fourth gravel below 7.875 m
and Kp 2.338 above it.

The program's beam model, written here from its description: every
section's force lumped at the section's mid-point; the nodes the head, the
mid-points, the support and the foot; the support force from the moments
about the foot (no moment at the foot); the moment line straight between
the nodes; the wall held at the support and the foot (no deflection at
either), its rotations by moment areas (conjugate beam), each segment's
area between two nodes lumped at the segment's mid-point. The rotation at
the foot is then S / (d - zs), with S the moment of the areas below the
support about the support, and the tangent the method uses is the rotation
at the last node above the foot, S / (d - zs) less the area between that
node and the foot (EI cancels in the ratio). The length of kappa is the one
at which that tangent has lost the share kappa of its value at the length
of free support (the foot takes no force), both lengths of the same
sectioning.

Sectionings: strips of at most DEZMAX from the head, restarting at every
entered depth, the foot closing the last one (given_loads.py); or IT equal
sections of the wall. With strips, the last node lies half the last strip
above the foot: when the foot passes a strip boundary, a new strip begins,
the last node moves from half a strip above the foot to the foot itself, and
the tangent jumps. In the first wall with strips of 0.5 m the share jumps
across 0.6 at 8.0 m (a boundary of the strips of 0.5 m from the pit floor);
in the second it passes 0.6 inside the strip below 8.0 m; in the third it
jumps across 0.6 at the gravel's top, 7.9 m, an entered depth (in the fourth
at 7.875 m). A fifth wall, the first with Kp 2.3, degree of fixity 0.75 and
strips of 0.6 m: its share jumps across 0.75 at the strip boundary near 8.0 m
(five strips of 0.6 m below the pit floor, summed to 7.999999999999998 m),
and strips of 0.56 m begin none between 7.80 and 8.36 m (those of 0.57 m
begin at 7.85 m, less than a third of a strip from it). Printed: the
share just above and just below the boundary, and the lengths of the degree
of fixity with strips of 0.47 m (no boundary between 7.82 and 8.29 m), of
0.56 m, and with 16 equal sections, which begin no strip: the lengths a
search ends at once the message of the jump is followed; for comparison the
length of the continuous wall (pressures integrated exactly, the tangent at
the foot, one_support.py).

Run: python3 fixity_jump.py
"""

import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
from given_loads import Dist, bisect, equal, strips  # noqa: E402
from one_support import OneSupport  # noqa: E402

GAMMA = 19.0
ZS = 1.625
KAPPA = 0.6
PIT = 5.0
END = 14.0


def wall(kp, gravel=None):
    """The earth pressures of both sides; gravel = (top, Ka, Kp) below the
    sand, or None."""
    g = GAMMA
    left = [(0.0, 0.0, 0.0), (3.0, -g * 3.0 * 0.45, -g * 3.0 * 0.30)]
    right = [(PIT, 0.0, 0.0)]
    if gravel:
        top, ka, kpg = gravel
        left.append((top, -g * top * 0.30, -g * top * ka))
        right.append((top, g * (top - PIT) * kp, g * (top - PIT) * kpg))
        left.append((END, -g * END * ka, -g * END * ka))
        right.append((END, g * (END - PIT) * kpg, g * (END - PIT) * kpg))
    else:
        left.append((END, -g * END * 0.30, -g * END * 0.30))
        right.append((END, g * (END - PIT) * kp, g * (END - PIT) * kp))
    return [Dist(left), Dist(right)]


class Lumped:
    """The beam model of the program for one sectioning rule: bounds(d)
    gives the section boundaries of the wall ending at d."""

    def __init__(self, dists, bounds):
        self.d = dists
        self.bounds = bounds

    def state(self, d):
        """Foot force, rotation at the foot and tangent at the last node
        (both times EI) of the wall ending at d."""
        b = self.bounds(d)
        loads = []
        for a, c in zip(b, b[1:]):
            loads.append(((a + c) / 2, sum(x.integral(a, c) for x in self.d)))
        # The support force that leaves no moment at the foot.
        r = -sum(f * (d - z) for z, f in loads) / (d - ZS)
        nodes = sorted(loads + [(ZS, r)], key=lambda n: n[0])
        nodes = [(0.0, 0.0)] + nodes + [(d, -sum(f for _, f in loads) - r)]
        # Shear and moment at the nodes (no head shear or moment).
        m = [0.0]
        q = 0.0
        for (z0, _), (z1, f1) in zip(nodes, nodes[1:]):
            m.append(m[-1] + q * (z1 - z0))
            q -= f1
        # Moment areas of the segments between nodes, at their mid-points.
        areas = [((z0 + z1) / 2, (m0 + m1) / 2 * (z1 - z0))
                 for (z0, _), (z1, _), m0, m1 in zip(nodes, nodes[1:], m, m[1:])]
        s = sum((zb - ZS) * p for zb, p in areas if zb > ZS)
        foot = s / (d - ZS)
        return nodes[-1][1], foot, foot - areas[-1][1]

    def free_length(self, a, b):
        return bisect(lambda d: self.state(d)[0], a, b, 1e-11)

    def share(self, d, tan0):
        """Share of the free-support tangent lost at the length d."""
        return 1 - self.state(d)[2] / tan0


def show(name, value):
    print(f"{name:64s} {value:.7g}")


def case(title, dists, jump, jump_step, free_bracket, remedies, kappa=KAPPA):
    print(f"\n== {title}")
    net = Lumped(dists, lambda d: strips(dists, d, jump_step))
    tan0 = net.state(net.free_length(*free_bracket))[2]
    # The boundary as the strips sum to it, nearest the level named.
    at = min(strips(dists, jump + 1.0, jump_step), key=lambda b: abs(b - jump))
    show(f"strips of {jump_step}: free-support length [m]", net.free_length(*free_bracket))
    show(f"strips of {jump_step}: share lost, foot at {jump} m", net.share(at, tan0))
    show(f"strips of {jump_step}: share lost, foot 1e-6 m below", net.share(at + 1e-6, tan0))
    for name, bounds, bracket in remedies:
        model = Lumped(dists, bounds)
        t0 = model.free_length(*free_bracket)
        tan0 = model.state(t0)[2]
        show(f"{name}: free-support length [m]", t0)
        show(f"{name}: length of kappa {kappa} [m]",
             bisect(lambda d: model.share(d, tan0) - kappa, *bracket, 1e-11))
    w = OneSupport(dists, ZS)
    t0 = bisect(w.f, 6.0, 9.0, 1e-11)
    show("continuous: free-support length [m]", t0)
    show(f"continuous: length of kappa {kappa} [m]",
         bisect(lambda d: 1 - w.phi(d) / w.phi(t0) - kappa, t0 + 0.3, 10.0, 1e-10))


def main():
    sand = wall(2.2)
    case("silt over sand, Kp 2.2", sand, 8.0, 0.5, (6.5, 7.9), [
        ("strips of 0.47", lambda d: strips(sand, d, 0.47), (7.85, 8.25)),
        ("strips of 0.25", lambda d: strips(sand, d, 0.25), (8.0 + 1e-9, 8.2)),
    ])
    # A passive coefficient 2.1: the length of kappa 0.6 lies inside the
    # strip from 8.0 to 8.5 m, a zero the search closes in on.
    firm = wall(2.1)
    case("silt over sand, Kp 2.1", firm, 8.0, 0.5, (6.5, 7.9), [
        ("strips of 0.5", lambda d: strips(firm, d, 0.5), (8.0 + 1e-9, 8.45)),
    ])
    gravel = wall(2.309, (7.9, 0.27, 2.4))
    case("silt over sand over gravel at 7.9 m, Kp 2.309", gravel, 7.9, 0.5, (6.5, 7.8), [
        ("16 equal sections", lambda d: equal(0.0, d, 16), (7.6, 8.2)),
    ])
    # Gravel entered at 7.875 m, a depth the message names as entered.
    deeper = wall(2.338, (7.875, 0.27, 2.4))
    case("silt over sand over gravel at 7.875 m, Kp 2.338", deeper, 7.875, 0.5, (6.5, 7.8), [
        ("16 equal sections", lambda d: equal(0.0, d, 16), (7.6, 8.2)),
    ])
    # Kp 2.3, degree of fixity 0.75, strips of 0.6 m: the share jumps
    # across 0.75 at the boundary near 8.0 m; strips of 0.56 m end it.
    stiff = wall(2.3)
    case("silt over sand, Kp 2.3, kappa 0.75", stiff, 8.0, 0.6, (6.5, 7.9), [
        ("strips of 0.56", lambda d: strips(stiff, d, 0.56), (7.81, 8.35)),
    ], kappa=0.75)


if __name__ == "__main__":
    main()
