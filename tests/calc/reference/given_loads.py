#!/usr/bin/env python3
"""Independent reference values for the given-loads tests (test_calc).

Written from the physics of a wall under entered pressure distributions, in
plain double-precision Python with its own root finder (bisection) and its own
quadrature; it shares no code with the program. The tests hard-code what this
script prints.

Conventions (those of the result tables): depth z grows downward; pressures
and forces positive to the left (right-side earth pressure positive, left
side negative). The shear line starts with the head shear Q0 and every load
F reduces it below its point of action; the moment line starts with the head
moment M0 and grows with the shear: M(z) = M0 + Q0 (z - Z) - sum F (z - zF).

Two models are evaluated:
  continuous  the pressures integrated exactly (Simpson on the linear
              segments), bending by double integration of M / EI;
  lumped      what the program's beam model is: each section's trapezoid
              force put at the section mid-point.
The lumped model needs the program's sectioning, which is rebuilt here from
its description (strips of at most DEZMAX restarting at every entered depth,
or IT equal sections).

Run: python3 given_loads.py
"""

import math

# --------------------------------------------------------------- distributions


class Dist:
    """Piecewise-linear pressure over depth with jumps at points.
    points: list of (z, value just above, value just below)."""

    def __init__(self, points):
        self.p = points

    def first(self):
        return self.p[0][0]

    def last(self):
        return self.p[-1][0]

    def at(self, z, below):
        """Pressure at z: the point's own value at a point (just above or just
        below), linear in between, 0 above the first point."""
        p = self.p
        if z < p[0][0]:
            return 0.0
        for zi, above, under in p:
            if z == zi:
                return under if below else above
        for (za, _, va_below), (zb, vb_above, _) in zip(p, p[1:]):
            if za < z < zb:
                return va_below + (vb_above - va_below) * (z - za) / (zb - za)
        return 0.0

    def cont(self, z):
        """For integration: value just below z (the segments are linear)."""
        return self.at(z, True)

    def breaks(self):
        return [q[0] for q in self.p]

    def integral(self, a, b):
        """Exact integral over a..b of the piecewise straight pressure (0
        above the first point): segment by segment, each a trapezoid."""
        total = 0.0
        for (za, _, va), (zb, vb, _) in zip(self.p, self.p[1:]):
            lo, hi = max(a, za), min(b, zb)
            if hi <= lo:
                continue
            at = lambda z: va + (vb - va) * (z - za) / (zb - za)
            total += (at(lo) + at(hi)) / 2 * (hi - lo)
        return total


def water(points):
    return Dist([(z, w, w) for z, w in points])


# --------------------------------------------------------------- continuous model


def integrate(f, a, b, breaks, n=400):
    """Simpson on every segment between break points (exact for cubics)."""
    pts = sorted(set([a, b] + [x for x in breaks if a < x < b]))
    total = 0.0
    for lo, hi in zip(pts, pts[1:]):
        h = (hi - lo) / n
        s = f(lo + 1e-12 * h) + f(hi - 1e-12 * h)
        for i in range(1, n):
            s += f(lo + i * h) * (4 if i % 2 else 2)
        total += s * h / 3
    return total


class Wall:
    def __init__(self, dists, Z=0.0, Q0=0.0, M0=0.0):
        self.d = dists
        self.Z = Z
        self.Q0 = Q0
        self.M0 = M0
        self.br = sorted(set(x for d in dists for x in d.breaks()))

    def load(self, z):
        return sum(d.cont(z) for d in self.d)

    def force(self, a, b):
        return integrate(self.load, a, b, self.br)

    def moment_of_loads(self, a, b, about):
        """sum F (about - zF) for the loads between a and b."""
        return integrate(lambda z: self.load(z) * (about - z), a, b, self.br)

    def M(self, z, supports=()):
        m = self.M0 + self.Q0 * (z - self.Z) - self.moment_of_loads(self.Z, z, z)
        for zs, r in supports:
            if zs < z:
                m -= r * (z - zs)
        return m

    def Q(self, z, supports=()):
        q = self.Q0 - self.force(self.Z, z)
        for zs, r in supports:
            if zs < z:
                q -= r
        return q


def bisect(f, a, b, tol=1e-12):
    fa = f(a)
    fb = f(b)
    assert fa * fb <= 0, (a, b, fa, fb)
    for _ in range(200):
        m = (a + b) / 2
        fm = f(m)
        if fa * fm <= 0:
            b, fb = m, fm
        else:
            a, fa = m, fm
        if b - a < tol:
            break
    return (a + b) / 2


# --------------------------------------------------------------- lumped model


def strips(dists, WL, dezmax):
    """Boundaries of the strip sectioning: every entered depth above the foot
    is a boundary, strips of DEZMAX restart at each of them, the foot closes."""
    stops = sorted(set(x for d in dists for x in d.breaks() if x < WL))
    b = [stops[0]]
    for nxt in stops[1:] + [WL]:
        while b[-1] + dezmax < nxt:
            b.append(b[-1] + dezmax)
        b.append(nxt)
    return b


def equal(Z, WL, it):
    h = (WL - Z) / it
    return [Z + i * h for i in range(it)] + [WL]


def sections(dists, bounds):
    """Per section: mid-point and force of every distribution, the exact
    integral of the entered pressure over the section (a trapezoid of the
    boundary pressures unless a point of the distribution lies inside)."""
    out = []
    for a, b in zip(bounds, bounds[1:]):
        forces = [x.integral(a, b) for x in dists]
        out.append(((a + b) / 2, forces))
    return out


def lumped_foot(dists, bounds, Z, Q0, M0, WL, supports=()):
    """Moment left at the foot and shear left below it, loads lumped at the
    section mid-points (the program's nodes)."""
    m = M0 + Q0 * (WL - Z)
    q = Q0
    for zm, forces in sections(dists, bounds):
        f = sum(forces)
        m -= f * (WL - zm)
        q -= f
    for zs, r in supports:
        m -= r * (WL - zs)
        q -= r
    return m, q


# --------------------------------------------------------------- cases

def show(name, value):
    print(f"{name:44s} {value:.7g}")


def free_wall(title, Q0, M0):
    print(f"\n== {title}")
    right = Dist([(0.0, 0.0, 0.0), (12.0, 72.0, 72.0)])
    left = Dist([(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (12.0, -240.0, -240.0)])
    wall = Wall([right, left], 0.0, Q0, M0)
    # Continuous: foot moment M(t) = 0.
    t = bisect(lambda t: wall.M(t), 6.0, 11.9, 1e-10)
    show("continuous foot level", t)
    # Lumped with strips of 0.1 m.
    def lumped(WL):
        return lumped_foot([right, left], strips([right, left], WL, 0.1), 0.0, Q0, M0, WL)[0]
    tl = bisect(lumped, 6.0, 11.9, 1e-10)
    show("lumped foot level (DEZMAX 0.1)", tl)
    # Shear and moment at the first nodes (mid-points of the first strips)
    # and the deflection of the head for EI = 1e5 kNm^2 (continuous).
    for z in (0.05, 1.05, 3.95, 4.05, 6.05):
        show(f"continuous M({z})", wall.M(z))
        show(f"continuous Q({z})", wall.Q(z))
    # Lumped moment at node depth z: loads of the strips fully above.
    def lumped_M(z):
        m = M0 + Q0 * z
        for zm, forces in sections([right, left], strips([right, left], tl, 0.1)):
            if zm < z - 1e-9:
                m -= sum(forces) * (z - zm)
        return m
    for z in (1.05, 3.95, 6.05):
        show(f"lumped M({z})", lumped_M(z))
    # Largest |M| (continuous).
    zs = [i * tl / 4000 for i in range(4001)]
    mmin = min(zs, key=lambda z: wall.M(z))
    show("continuous z of min M", mmin)
    show("continuous min M", wall.M(mmin))
    # Deflection: W'' = -M / EI with W(t) = W'(t) = 0 (clamped foot):
    # W(z) = int_z^t (s - z) (-M(s)) ds / EI.
    EI = 1e5
    head = integrate(lambda s: (s - 0.0) * (-wall.M(s)), 0.0, t, wall.br, 200) / EI
    show("continuous head deflection [mm]", 1000 * head)


def one_support():
    print("\n== one support at z = 1 (same pressures)")
    right = Dist([(0.0, 0.0, 0.0), (12.0, 72.0, 72.0)])
    left = Dist([(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (12.0, -240.0, -240.0)])
    dists = [right, left]
    wall = Wall(dists)
    zs = 1.0

    def R_cont(t):
        # Support force that leaves no moment at the foot.
        return -wall.moment_of_loads(0.0, t, t) / (t - zs)

    def R_lumped(t, dez=0.1):
        m, _ = lumped_foot(dists, strips(dists, t, dez), 0.0, 0.0, 0.0, t)
        return m / (t - zs)

    show("kappa empty, L = 7: R continuous", R_cont(7.0))
    show("kappa empty, L = 7: R lumped", R_lumped(7.0))
    m, q = lumped_foot(dists, strips(dists, 7.0, 0.1), 0.0, 0.0, 0.0, 7.0)
    show("kappa empty, L = 7: foot force lumped", q - R_lumped(7.0))
    # kappa = 0: the foot takes no force.
    t0 = bisect(lambda t: wall.force(0.0, t) + R_cont(t), 4.5, 11.0, 1e-10)
    show("kappa 0: continuous foot level", t0)
    show("kappa 0: continuous R", R_cont(t0))

    def foot_force_lumped(t):
        m, q = lumped_foot(dists, strips(dists, t, 0.1), 0.0, 0.0, 0.0, t)
        r = m / (t - zs)
        return q - r
    t0l = bisect(foot_force_lumped, 4.5, 11.0, 1e-10)
    show("kappa 0: lumped foot level", t0l)
    show("kappa 0: lumped R", R_lumped(t0l))

    # kappa = 1: no rotation at the foot, the wall held at zs and the foot
    # (w = 0 at both): int_zs^t (z - zs) M(z) dz = 0.
    def S(t):
        r = R_cont(t)
        sup = [(zs, r)]
        return integrate(lambda z: (z - zs) * wall.M(z, sup), zs, t, wall.br + [zs], 200)
    t1 = bisect(S, t0 + 0.01, 11.5, 1e-9)
    show("kappa 1: continuous foot level", t1)
    show("kappa 1: continuous R", R_cont(t1))

    # 0 < kappa < 1: the foot tangent is (1 - kappa) times that of kappa 0.
    # Foot tangent of the wall held at zs and t (w = 0 at both):
    # EI w'(t) = S(t) / (t - zs) with S as above.
    def tangent(t):
        return S(t) / (t - zs)
    tan0 = tangent(t0)
    show("kappa 0: continuous EI * foot tangent", tan0)
    th = bisect(lambda t: tangent(t) - 0.5 * tan0, t0 + 1e-6, t1, 1e-9)
    show("kappa 0.5: continuous foot level", th)
    show("kappa 0.5: continuous R", R_cont(th))

    # Iterations that run out of their NMAX steps far from the answer.
    step_limited("kappa 0 from L = 5, NMAX 10 (lumped foot force)", foot_force_lumped, 5.0, 0.1, 10)
    step_limited("kappa 1 from L = 6.5, NMAX 8 (continuous fixity measure)", S, 6.5, 0.1, 8)


def step_limited(title, g, start, step, nmax):
    """A secant iteration on the foot level whose steps are cut to `step`
    walks the trial levels start, start + step, ... as long as every secant
    zero lies at least a step further on. Checks that for the NMAX steps
    (the first trial, then NMAX - 1 secants) and prints the level the walk
    has reached when they run out: start + NMAX * step."""
    print(f"\n== {title}")
    x1, x2 = start, start + step
    f1 = g(x1)
    for k in range(1, nmax):
        f2 = g(x2)
        zero = x2 + (x2 - x1) * f2 / (f1 - f2)
        assert zero - x2 >= step, (k, x2, zero)
        show(f"secant {k}: zero beyond the trial {x2:.1f} by", zero - x2)
        x1, f1, x2 = x2, f2, x2 + step
    show("level reached after NMAX steps", x2)


def supports_scheme(title, supports, IT=20, H=10.0, q=10.0, EI=1e5, u=None, borders=(), points=()):
    """The consistent beam model of several supports, written out here as a
    dense system of its own: IT sections of dz, the section loads q dz at the
    mid-points; per section the shear balance and the moment relation with
    every force at its own depth; per inner section the bending row
    W(k-1) - 2 W(k) + W(k+1) = -dz^2/2 (M(k) + M(k+1)) with W = EI w at the
    mid-points and M at the section borders; per support its deflection held
    at its own depth, on the line between the mid-points around it.
    Unknowns: Q(1..IT-1), M(1..IT-1), W(0..IT-1), R(j)."""
    print(f"\n== {title}: uniform {q:g} kN/m2 on the right, wall 0..{H:g}, IT = {IT}, supports {supports}")
    dz = H / IT
    u = u or [0.0] * len(supports)
    ns = len(supports)
    iq = lambda k: k - 1
    im = lambda k: IT - 1 + k - 1
    iw = lambda k: 2 * (IT - 1) + k
    ir = lambda j: 3 * IT - 2 + j
    n = 3 * IT - 2 + ns
    A, b = [], []
    sec = [min(int(z / dz), IT - 1) for z in supports]
    F = q * dz
    for k in range(IT):
        row = [0.0] * n
        if k > 0:
            row[iq(k)] += 1
        if k < IT - 1:
            row[iq(k + 1)] -= 1
        for j in range(ns):
            if sec[j] == k:
                row[ir(j)] -= 1
        A.append(row)
        b.append(F)                                   # Q0 = QN = 0
        row = [0.0] * n
        if k > 0:
            row[im(k)] += 1
        if k < IT - 1:
            row[iq(k + 1)] += dz
            row[im(k + 1)] -= 1
        for j in range(ns):
            if sec[j] == k:
                row[ir(j)] += supports[j] - k * dz
        A.append(row)
        b.append(-F * dz / 2)                         # M0 = MN = 0
    for k in range(1, IT - 1):
        row = [0.0] * n
        row[iw(k - 1)] += 1
        row[iw(k)] -= 2
        row[iw(k + 1)] += 1
        row[im(k)] += dz * dz / 2
        row[im(k + 1)] += dz * dz / 2
        A.append(row)
        b.append(0.0)
    for j, z in enumerate(supports):
        a = next(i for i in range(1, IT) if z <= (i + 0.5) * dz)   # field: zm(a-1) < z <= zm(a)
        t = (z - (a - 0.5) * dz) / dz
        row = [0.0] * n
        row[iw(a - 1)] += 1 - t
        row[iw(a)] += t
        A.append(row)
        b.append(EI * u[j])
    x = gauss(A, b)
    for j in range(ns):
        show(f"R{j + 1} at {supports[j]:g}", x[ir(j)])
    for k in borders:
        m = x[im(k)] if 0 < k < IT else 0.0
        qq = x[iq(k)] if 0 < k < IT else 0.0
        show(f"M at border {k} (z = {k * dz:g})", m)
        show(f"Q at border {k} (z = {k * dz:g})", qq)
    for k in points:
        show(f"deflection at mid-point {k} (z = {(k + 0.5) * dz:g}) [mm]", 1000 * x[iw(k)] / EI)
    w = [x[iw(k)] / EI for k in range(IT)]
    show("head deflection, extrapolated [mm]", 1000 * (1.5 * w[0] - 0.5 * w[1]))
    show("tangent (W(IT-2) - W(IT-1)) / dz / EI", (w[IT - 2] - w[IT - 1]) / dz)


def gauss(a, b):
    n = len(b)
    a = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            if f:
                for j in range(c, n + 1):
                    a[r][j] -= f * a[c][j]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (a[i][n] - sum(a[i][j] * x[j] for j in range(i + 1, n))) / a[i][i]
    return x


def two_supports():
    # The supports at 2.25 and 7.75 m, the mid-points of the sections 4 and
    # 15: forces and border moments are those of beam theory exactly (the
    # lumped uniform load has the moments of the continuous one at every
    # border); the bending line is the scheme's.
    supports_scheme("two supports", [2.25, 7.75], borders=(1, 4, 5, 10, 15, 16, 19), points=(0, 4, 9, 10, 15, 19))
    supports_scheme("two supports, the upper one moved by 10 mm", [2.25, 7.75], u=[0.01, 0.0],
                    borders=(5, 10), points=(0, 4, 15, 19))
    supports_scheme("three supports", [1.7, 4.6, 8.3], borders=(6, 13), points=(0, 19))


def sectioning():
    print("\n== sectioning tables, wall 0..6")
    left = Dist([(0.0, 0.0, 0.0), (2.0, -10.0, -20.0), (6.0, -40.0, -40.0)])
    right = Dist([(0.0, 5.0, 5.0), (6.0, 17.0, 17.0)])
    leftv = Dist([(0.0, 0.0, 0.0), (2.0, 4.0, 8.0), (6.0, 16.0, 16.0)])
    rightv = Dist([(0.0, 2.0, 2.0), (6.0, 8.0, 8.0)])
    wl = water([(3.0, 0.0), (6.0, -30.0)])
    wr = water([(1.0, 0.0), (6.0, 50.0)])
    dists = [left, right, wl, wr]
    for name, bounds in (("strips DEZMAX 1.5", strips(dists, 6.0, 1.5)), ("equal IT 4", equal(0.0, 6.0, 4))):
        print(f"-- {name}: boundaries {bounds}")
        for i, b in enumerate(bounds):
            print(f"b{i} z={b:g}: EH L {left.at(b, False):g}/{left.at(b, True):g} "
                  f"R {right.at(b, False):g}/{right.at(b, True):g}  "
                  f"EV L {leftv.at(b, False):g}/{leftv.at(b, True):g} "
                  f"R {rightv.at(b, False):g}/{rightv.at(b, True):g}  "
                  f"W L {wl.at(b, True):g} R {wr.at(b, True):g}")
        for i, (a, b) in enumerate(zip(bounds, bounds[1:])):
            d = (b - a) / 2
            peh = [x.integral(a, b) for x in (left, right)]
            pev = [x.integral(a, b) for x in (leftv, rightv)]
            pw = [x.integral(a, b) for x in (wl, wr)]
            print(f"s{i} zm={a + d:g}: PEH {peh[0]:g} {peh[1]:g}  PEV {pev[0]:g} {pev[1]:g}  "
                  f"PW {pw[0]:g} {pw[1]:g}  PRH {sum(peh) + sum(pw):g}  PRV {sum(pev):g}")
        # Support at z = 1 with the entered length (kappa empty): its force
        # from moment equilibrium about the foot.
        m, q = lumped_foot(dists, bounds, 0.0, 0.0, 0.0, 6.0)
        print(f"support at 1: R = {m / 5.0:.7g}")
    print("-- strips DEZMAX 20 (larger than the wall):", strips(dists, 6.0, 20.0))
    dry_left = [left, right, wr]
    m, q = lumped_foot(dry_left, strips(dry_left, 6.0, 1.5), 0.0, 0.0, 0.0, 6.0)
    print(f"-- no water rows on the left, strips 1.5: boundaries {strips(dry_left, 6.0, 1.5)}, "
          f"support at 1: R = {m / 5.0:.7g}")


if __name__ == "__main__":
    import sys
    if len(sys.argv) > 1:
        {"sectioning": sectioning, "two_supports": two_supports, "supports": two_supports}[sys.argv[1]]()
        sys.exit(0)
    free_wall("free wall, no head load", 0.0, 0.0)
    free_wall("free wall, head shear 5, head moment 20", 5.0, 20.0)
    one_support()
    two_supports()
    sectioning()
