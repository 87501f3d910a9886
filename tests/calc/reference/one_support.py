#!/usr/bin/env python3
"""Independent reference values for the wall on one support under given loads
(test_calc, the tables of walls on one support).

The wall is held at the support depth zs and by the soil at its foot d. The
loads are the entered pressures of both sides (net pressure p(z), piecewise
straight with jumps at the entered depths) and a head shear Q0 (no head
moment but in one wall, free at its foot). The moment line of the loads
alone is the cantilever's

    Mc(z) = M0 + Q0 (z - Z) - int_top^z p(u) (z - u) du,   Qc(z) = Mc'(z),

closed per piece (free_wall.Net). The support force that leaves no moment at
the foot is R(d) = Mc(d) / (d - zs), the force the foot then takes is
f(d) = Qc(d) - R(d), and the moment line of the held wall is
M(z) = Mc(z) - R (z - zs) below the support.

  kappa 0   the foot takes no force: f(d) = 0
  kappa 1   the foot does not rotate: the wall is held at zs and d (no
            deflection at either), so by the moment-area rule the moment of
            the moment area between them about the support vanishes,
            S(d) = int_zs^d (z - zs) M(z) dz = 0 (five-point Gauss-Legendre
            per piece: exact for the quartic integrand)
  between   the foot's rotation, S(d) / (d - zs) by the same rule (EI
            cancels), has lost the share kappa of its value at the length
            of kappa 0

Conventions of the result tables: z grows downward, loads positive to the
left (right-side earth pressure positive, left side negative); node forces
are loads, so a support that holds a wall pushed to the left has R < 0.

Which zero holds the wall. Both f and S have a second zero with the foot
above the excavation, where the pit side has no soil: a wall that short is
propped by its foot as by a second support, the foot pushing against the
driving pressure. The wall that holds stands in soil whose resistance
outweighs the driving pressure there, the sense the net pressure takes deep
in the soil (at the end of the entered distributions: sigma = sign p(end)),
and its foot takes the counter-force below the point of rotation, in the
driving sense -sigma: at the zero of kappa 0 the foot force passes, going
deeper, from sigma into -sigma (f' = -p there: the net pressure at the foot
resists); at the zero of kappa 1 the foot force itself is -sigma (dS/dd =
-f (d - zs)^2 / 3, so S passes from -sigma into sigma). The support force
usually pushes in the resisting sense too, but a load at the head can turn
it (the support then pulls): the soil, not the support, tells which zero
holds. Both zeros of each kind are printed, the one that holds marked.

Run: python3 one_support.py
"""

import math
import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
from given_loads import Dist, bisect  # noqa: E402
from free_wall import Net  # noqa: E402

# Five-point Gauss-Legendre nodes and weights on [-1, 1].
GL5 = [(-0.9061798459386640, 0.2369268850561891), (-0.5384693101056831, 0.4786286704993665),
       (0.0, 0.5688888888888889), (0.5384693101056831, 0.4786286704993665),
       (0.9061798459386640, 0.2369268850561891)]


def sign(x):
    return (x > 0) - (x < 0)


class OneSupport:
    def __init__(self, dists, zs, Q0=0.0, Z=0.0, M0=0.0):
        self.net = Net(dists, Z, Q0, M0)
        self.zs = zs
        self.end = self.net.end

    def Mc(self, z):
        return self.net.g(z)

    def R(self, d):
        return self.Mc(d) / (d - self.zs)

    def f(self, d):
        return self.net.q(d) - self.R(d)

    def M(self, z, d):
        """Moment line of the wall ending at d, held at zs."""
        m = self.Mc(z)
        if z > self.zs:
            m -= self.R(d) * (z - self.zs)
        return m

    def S(self, d):
        r = self.R(d)
        pts = sorted(set([self.zs, d] + [x for x in self.net.br if self.zs < x < d]))
        total = 0.0
        for a, b in zip(pts, pts[1:]):
            h = (b - a) / 2
            for x, w in GL5:
                z = a + h * (1 + x)
                total += w * h * (z - self.zs) * (self.Mc(z) - r * (z - self.zs))
        return total

    def phi(self, d):
        return self.S(d) / (d - self.zs)

    def zeros(self, g, n=4000):
        """Every zero of g between the shallowest foot that may hold the
        support (90 % of the wall) and the end of the entered soil."""
        top = self.zs / 0.9 + 1e-9
        out = []
        zp, gp = top, g(top)
        for i in range(1, n + 1):
            z = top + (self.end - top) * i / n
            gz = g(z)
            if gp != 0 and gz != 0 and sign(gp) != sign(gz):
                out.append(bisect(g, zp, z, 1e-11))
            zp, gp = z, gz
        return out

    def resisting(self):
        """The sense of the net pressure deep in the soil, where the
        resistance in front outweighs the driving pressure: that of the
        deepest stretch of the entered soil that carries a load (pressures
        entered as 0 below it leave the sense where it was)."""
        for a, b, pa, pb in reversed(self.net.pieces(self.end)):
            if pb != 0 or pa != 0:
                return sign(pb if pb != 0 else pa)
        return 0

    def holds_free(self, t):
        """Zero of f passed from the resisting sense into the driving one."""
        e = 1e-5
        s = self.resisting()
        return s != 0 and sign(self.f(t - e)) == s and sign(self.f(t + e)) == -s

    def holds_fixed(self, t):
        """Zero of S where the foot takes its counter-force in the driving
        sense."""
        s = self.resisting()
        return s != 0 and sign(self.f(t)) == -s

    def largest_moment(self, d, n=20000):
        """Moment of largest magnitude of the wall ending at d, and its
        depth (sampled, then refined by golden section)."""
        top = self.net.top
        zs_ = [top + (d - top) * i / n for i in range(n + 1)]
        z0 = max(zs_, key=lambda z: abs(self.M(z, d)))
        a, b = max(top, z0 - (d - top) / n), min(d, z0 + (d - top) / n)
        g = (math.sqrt(5) - 1) / 2
        for _ in range(100):
            c, e = b - g * (b - a), a + g * (b - a)
            if abs(self.M(c, d)) > abs(self.M(e, d)):
                b = e
            else:
                a = c
        z = (a + b) / 2
        return self.M(z, d), z


def show(name, value):
    print(f"{name:56s} {value:.7g}")


def state(w, label, d):
    m, zm = w.largest_moment(d)
    show(f"{label}: foot level [m]", d)
    show(f"{label}: support force R [kN/m]", w.R(d))
    show(f"{label}: largest moment [kNm/m]", m)
    show(f"{label}: its depth [m]", zm)


def case(title, dists, zs, kappas=(0.0, 1.0), Q0=0.0, lengths=False, M0=0.0):
    print(f"\n== {title}")
    w = OneSupport(dists, zs, Q0, M0=M0)
    free = [(t, w.holds_free(t)) for t in w.zeros(w.f)]
    fixed = [(t, w.holds_fixed(t)) for t in w.zeros(w.S)]
    for t, h in free:
        show(f"zero of the foot force ({'holds' if h else 'props the wall in the pit'})", t)
    for t, h in fixed:
        show(f"zero of S ({'holds' if h else 'props the wall in the pit'})", t)
    t0 = next((t for t, h in free if h), None)
    t1 = next((t for t, h in fixed if h), None)
    if t0 is None or t1 is None:
        print("no wall that holds down to", w.end)
        return
    for k in kappas:
        if k == 0:
            d = t0
        elif k == 1:
            d = t1
        else:
            p0 = w.phi(t0)
            d = bisect(lambda t: 1 - w.phi(t) / p0 - k, t0 + 1e-6, t1, 1e-10)
        state(w, f"kappa {k:g}", d)
        if lengths:
            show(f"kappa {k:g}: 0.6 .. 0.9 x the foot level", 0.6 * d)
            print(" " * 57 + " ".join(f"{f * d:.4f}" for f in (0.6, 0.7, 0.8, 0.9)))


def pit(depth, end=16.0):
    """The pit of the worked example: soil 19 kN/m3, Ka 0.333 behind the
    wall (the left side, negative), a passive 19 * 2.0 (z - depth) in front
    (the right side, positive) below the pit floor."""
    left = Dist([(0.0, 0.0, 0.0), (end, -19 * 0.333 * end, -19 * 0.333 * end)])
    right = Dist([(depth, 0.0, 0.0), (end, 38.0 * (end - depth), 38.0 * (end - depth))])
    return [left, right]


def main():
    # A 6 m pit on one support at 1.5 m; the wall pushed to the right, so the
    # support force is positive and the span moment negative.
    case("6 m pit, support at 1.5 m", pit(6.0), 1.5, (0.0, 0.25, 0.5, 0.75, 1.0), lengths=True)
    # The same pit with the soil entered to 8 m only: no wall holds.
    case("6 m pit entered to 8 m", pit(6.0, 8.0), 1.5)
    # The triangular pressures of the other tests (right 6 z, left -30 (z - 4)
    # below 4 m, to 12 m), a support on a strip border (1.5 m), at a strip's
    # mid-point (1.625 m) and inside a strip (1.56 m); strips of 0.25 m from
    # the head.
    tri = [Dist([(0.0, 0.0, 0.0), (12.0, 72.0, 72.0)]),
           Dist([(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (12.0, -240.0, -240.0)])]
    # On the support at 1.5 m also the degrees of fixity 0.25 and 0.75.
    for zs in (1.5, 1.625, 1.56):
        kappas = (0.0, 0.25, 0.5, 0.75, 1.0) if zs == 1.5 else (0.0, 0.5, 1.0)
        case(f"triangular, support at {zs} m", tri, zs, kappas, lengths=True)

    # The same pressures ended at 12 m with a jump to 0 on both sides and
    # entered on, unloaded, to 13 m: the deepest stretch carries no load, and
    # the sense of the soil is that of the stretch above it.
    unloaded = [Dist([(0.0, 0.0, 0.0), (12.0, 72.0, 0.0), (13.0, 0.0, 0.0)]),
                Dist([(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (12.0, -240.0, 0.0), (13.0, 0.0, 0.0)])]
    case("triangular to 12 m, unloaded to 13 m, support at 1.5 m", unloaded, 1.5, (0.0, 0.5, 1.0))

    # A support at 0.3 m, free support at the foot.
    case("triangular, support at 0.3 m", tri, 0.3, (0.0,))

    # The same pressures on the support at 1.5 m with a shear at the head
    # that turns the support force: with Q0 = 30 kN/m it pulls at the
    # length of kappa 1 (and between), with Q0 = 40 at every length sought.
    for q0 in (30.0, 40.0):
        case(f"triangular, support at 1.5 m, Q0 = {q0:g}", tri, 1.5, (0.0, 0.5, 1.0), Q0=q0)
    # A moment at the head does the same: M0 = 250 kNm/m, free support at
    # the foot (the moment enters the support force from the moments about
    # the foot; the fixity measure of the program starts with M0 as well,
    # which S here does not, so only kappa 0).
    case("triangular, support at 1.5 m, M0 = 250", tri, 1.5, (0.0,), M0=250.0)

    # Degrees of fixity sought in steps of 0.25 m: the triangular pressures
    # on a support at 2.5 m, and a layered wall with water on both sides on
    # a support at 2 m (right: earth 10 .. 25 kN/m2 to 3 m, 18 .. 60 to 14
    # m, water 0 .. 120 from 2 to 14 m; left: earth 0 to 3.5 m, 0 .. -60 to
    # 6 m, -70 .. -400 to 14 m, water 0 .. -100 from 4 to 14 m).
    case("triangular, support at 2.5 m", tri, 2.5, (0.0, 0.25, 0.5, 0.75, 0.97, 1.0))
    layered = [Dist([(0.0, 10.0, 10.0), (3.0, 25.0, 18.0), (14.0, 60.0, 60.0)]),
               Dist([(0.0, 0.0, 0.0), (3.5, 0.0, 0.0), (6.0, -60.0, -70.0), (14.0, -400.0, -400.0)]),
               Dist([(2.0, 0.0, 0.0), (14.0, 120.0, 120.0)]),
               Dist([(4.0, 0.0, 0.0), (14.0, -100.0, -100.0)])]
    case("layered with water, support at 2 m", layered, 2.0, (0.0, 0.25, 0.5, 0.75, 0.97, 1.0))

    # The same pressures on a support at 1 m, kappa 0.5: the search of the
    # fixity starts at the free-support length (lumped 6.42181 m on strips of
    # 0.1 m, given_loads.py) and walks in steps of 0.1 m; where it runs out
    # of steps (from the free-support length + 0.2 to + 0.3 m), its secant on
    # kappa - (phi0 - phi) / phi0 points to:
    print("\n== triangular, support at 1 m, kappa 0.5: the fixity search's secant")
    w = OneSupport(tri, 1.0)
    t0 = 6.42181
    g = lambda t: 0.5 - (1 - w.phi(t) / w.phi(t0))
    a, b = t0 + 0.2, t0 + 0.3
    show(f"zero of the secant through {a:.4f} and {b:.4f} [m]", b + (b - a) * g(b) / (g(a) - g(b)))


if __name__ == "__main__":
    main()
