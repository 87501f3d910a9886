#!/usr/bin/env python3
"""Independent reference values for the free-standing wall under given loads
(test_calc, the table of free walls).

A wall free at its head and held only at its foot: the length sought is the
one at which the loads above the foot leave no moment at the foot, while the
foot takes what horizontal force remains (the counter-force of the soil below
the point of rotation). Going down from the head, the moment that the loads
leave at a trial foot first grows in the sense of the driving pressure; it is
largest where the net force above the foot changes sign, and returns to zero
where the soil below that depth restrains the wall. That zero is the wall that
holds. A zero at the head (no wall, no load) or a zero where the moment only
passes through in the driving sense is no such wall.

Exact model: the net pressure p(z) of all distributions (earth of both sides,
water of both sides) is piecewise straight between the entered depths, with
jumps at them. Per piece the force and the moment about a level d are closed
polynomials, so the force above the foot F(d) and the moment about the foot

    g(d) = M0 + Q0 (d - Z) - int_top^d p(z) (d - z) dz

are exact; their zeros are found by bisection to 1e-12. Conventions of the
result tables: z grows downward, loads positive to the left (right-side earth
pressure positive, left side negative); the shear starts with Q0 and every load
reduces it, so the force the foot takes is q(d) = Q0 - F(d) = g'(d).

The restraining zero is the shallowest level at which g passes into the sense
that the longest wall the entered soil allows shows (the sense of restraint).

Lumped model: what the program's beam model iterates (each strip's force at
the strip's mid-point, strips of at most DEZMAX restarting at every entered
depth), from the sectioning of given_loads.py.

Run: python3 free_wall.py
"""

import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
from given_loads import Dist, bisect, strips, lumped_foot  # noqa: E402


class Net:
    """Net pressure of several distributions as exact pieces."""

    def __init__(self, dists, Z=0.0, Q0=0.0, M0=0.0):
        self.d = dists
        self.Z, self.Q0, self.M0 = Z, Q0, M0
        self.br = sorted(set(x for d in dists for x in d.breaks()))
        self.top = min(d.first() for d in dists)
        self.end = min(d.last() for d in dists)

    def pieces(self, d):
        """(a, b, pa, pb): the net pressure straight from pa just below a to
        pb just above b, for the pieces above the level d."""
        out = []
        pts = [x for x in self.br if x < d] + [d]
        for a, b in zip(pts, pts[1:]):
            pa = sum(x.at(a, True) for x in self.d)
            pb = sum(x.at(b, False) for x in self.d)
            out.append((a, b, pa, pb))
        return out

    def F(self, d):
        """Net force of the pressures above the level d."""
        return sum((pa + pb) / 2 * (b - a) for a, b, pa, pb in self.pieces(d))

    def moment(self, d):
        """int p(z) (d - z) dz over the pressures above d: per piece the
        trapezoid's force times the lever of its centroid."""
        total = 0.0
        for a, b, pa, pb in self.pieces(d):
            h = b - a
            # centroid of the trapezoid from a: h (pa + 2 pb) / (3 (pa + pb)),
            # written without the division: force * lever = h^2 (pa + 2 pb) / 6
            force = (pa + pb) / 2 * h
            first = h * h * (pa + 2 * pb) / 6     # int (z - a) p dz
            total += force * (d - a) - first
        return total

    def g(self, d):
        return self.M0 + self.Q0 * (d - self.Z) - self.moment(d)

    def q(self, d):
        return self.Q0 - self.F(d)


def sign(x):
    return (x > 0) - (x < 0)


def restraining_zero(f, top, end, n=20000):
    """Shallowest zero of f in (top, end] into the sense of f(end), by a fine
    scan and bisection; None when there is none."""
    sigma = sign(f(end))
    if sigma == 0:
        return None
    prev, zprev = 0, None
    for i in range(1, n + 1):
        z = top + (end - top) * i / n
        s = sign(f(z))
        if s == 0:
            continue
        if prev == -sigma and s == sigma:
            return bisect(f, zprev, z)
        prev, zprev = s, z
    return None


def show(name, value):
    print(f"{name:52s} {value:.7g}")


def case(title, dists, Q0=0.0, M0=0.0, dezmax=None, extremes=True):
    print(f"\n== {title}")
    net = Net(dists, 0.0, Q0, M0)
    t = restraining_zero(net.g, net.top, net.end)
    if t is None:
        print("no restraining zero down to", net.end)
        show("moment at the foot of the longest wall", net.g(net.end))
        return
    show("foot level (exact) [m]", t)
    show("force the foot takes q(t) [kN/m]", net.q(t))
    show("net force of the pressures above the foot [kN/m]", net.F(t))
    if extremes:
        # The largest moment of the final wall lies where its shear vanishes
        # (the net force above that depth changes sign), above the foot.
        ze = bisect(net.q, net.top + 1e-9, t) if net.q(net.top + 1e-9) * net.q(t) < 0 else None
        if ze is not None:
            show("depth where the net force changes sign [m]", ze)
            show("moment there (largest of the wall) [kNm/m]", net.g(ze))
    if dezmax:
        lumped = lambda d: lumped_foot(dists, strips(dists, d, dezmax), 0.0, Q0, M0, d)[0]
        tl = restraining_zero(lumped, net.top, net.end, 4000)
        show(f"foot level (lumped, strips of {dezmax:g}) [m]", tl)
        show("force the foot takes (lumped) [kN/m]", lumped_foot(dists, strips(dists, tl, dezmax), 0.0, Q0, M0, tl)[1])


def main():
    # The data set of the short-start fault: right 10 z from the head to 12 m,
    # left -30 (z - 3) from 3 m; net 10 z above 3 m and 90 - 20 z below.
    right = Dist([(0.0, 0.0, 0.0), (12.0, 120.0, 120.0)])
    left = Dist([(3.0, 0.0, 0.0), (12.0, -270.0, -270.0)])
    case("right 10 z, left -30 (z - 3) from 3 m", [right, left], dezmax=0.25)
    # The same soil entered to 9 m only: the moment never turns.
    right9 = Dist([(0.0, 0.0, 0.0), (9.0, 90.0, 90.0)])
    left9 = Dist([(3.0, 0.0, 0.0), (9.0, -180.0, -180.0)])
    case("the same entered to 9 m", [right9, left9], dezmax=0.25)

    # The triangular pressures of the other free-wall tests: right 6 z, left
    # -30 (z - 4) below 4 m, to 12 m.
    tri_r = Dist([(0.0, 0.0, 0.0), (12.0, 72.0, 72.0)])
    tri_l = Dist([(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (12.0, -240.0, -240.0)])
    case("triangular, no head load", [tri_r, tri_l], dezmax=0.1)
    # Head shear 5 and head moment 20: the moment at a short foot passes
    # through zero at 3.3 m in the driving sense (no wall that holds) before
    # it turns below the excavation.
    case("triangular, Q0 = 5, M0 = 20", [tri_r, tri_l], Q0=5.0, M0=20.0, dezmax=0.1)
    net = Net([tri_r, tri_l], 0.0, 5.0, 20.0)
    z1 = bisect(net.g, 2.0, 4.0)
    show("  the zero passed through in the driving sense [m]", z1)
    show("  force the foot would take there [kN/m]", net.q(z1))

    # A layered wall with water on both sides (right: earth 10 .. 25 kN/m2
    # to 3 m, 18 .. 60 to 14 m, water 0 .. 120 from 2 to 14 m; left: earth 0
    # to 3.5 m, 0 .. -60 to 6 m, -70 .. -400 to 14 m, water 0 .. -100 from 4
    # to 14 m), free; one_support.py puts it on a support.
    layered = [Dist([(0.0, 10.0, 10.0), (3.0, 25.0, 18.0), (14.0, 60.0, 60.0)]),
               Dist([(0.0, 0.0, 0.0), (3.5, 0.0, 0.0), (6.0, -60.0, -70.0), (14.0, -400.0, -400.0)]),
               Dist([(2.0, 0.0, 0.0), (14.0, 120.0, 120.0)]),
               Dist([(4.0, 0.0, 0.0), (14.0, -100.0, -100.0)])]
    case("layered with water", layered, dezmax=0.1)

    # A pile loaded at its head only: soil on both sides from the head,
    # the left side stronger (net -9 z), head shear -50 (a load of 50 to the
    # left). Exact: g = -50 d + 1.5 d^3, zero at sqrt(100 / 3).
    pile_r = Dist([(0.0, 0.0, 0.0), (10.0, 10.0, 10.0)])
    pile_l = Dist([(0.0, 0.0, 0.0), (10.0, -100.0, -100.0)])
    case("pile with a head shear of -50", [pile_r, pile_l], Q0=-50.0, dezmax=0.1)


if __name__ == "__main__":
    main()
