#!/usr/bin/env python3
"""Exact beam-theory values of the reference walls of the accuracy table
(bench/accuracy) and of the closed-form checks in the calculation tests.

Nothing here is discretised the way the program is: the given-loads walls are
integrated in closed form (the loads are polynomials, the bending line is the
double integral of the moment line), and the wall on soil springs is the
continuous beam on an elastic foundation, EI w'''' + k w = 0 with a point
spring, integrated by a classical Runge-Kutta march of 40000 steps (its own
error is far below the digits printed) and closed by superposition, since the
problem is linear.

Conventions (those of the result tables): depth z grows downward; loads,
forces and deflections are positive to the left. The shear line starts with
the head shear Q0 and every force F reduces it below its point of action; the
moment line is M(z) = M0 + Q0 (z - Z) - sum F (z - zF); the bending line
follows EI w'' = -M.

Run: python3 wall_accuracy.py
"""

import math
import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
from given_loads import gauss  # noqa: E402  Gaussian elimination with row pivoting


def show(name, value):
    print(f"{name:48s} {value:.9g}")


# --------------------------------------------------------------- free wall

def free_wall():
    """Right earth pressure 6 z from the head, left passive -30 (z - 4) below
    4 m; the foot level t leaves no moment at the foot, the wall is clamped
    there. M(z) = -z^3 + 5 (z - 4)^3 for z > 4. EI = 1e5 kNm2."""
    print("\n== free wall (triangular pressure difference), EI = 1e5")
    c = 5 ** (1 / 3)
    t = 4 * c / (c - 1)                      # -t^3 + 5 (t - 4)^3 = 0
    zmax = 4 * math.sqrt(5) / (math.sqrt(5) - 1)  # M'(z) = -3 z^2 + 15 (z - 4)^2 = 0
    mmax = -zmax ** 3 + 5 * (zmax - 4) ** 3
    # Head deflection of the wall clamped at t: EI w(0) = int_0^t s (-M(s)) ds.
    #   int_0^t s^4 ds = t^5 / 5;  int_4^t s (s - 4)^3 ds with u = s - 4:
    #   int_0^{t-4} (u + 4) u^3 du = (t-4)^5 / 5 + (t-4)^4.
    a = t - 4
    head = (t ** 5 / 5 - 5 * (a ** 5 / 5 + a ** 4)) / 1e5
    show("foot level [m]", t)
    show("largest moment [kNm/m]", mmax)
    show("depth of the largest moment [m]", zmax)
    show("head deflection [mm]", 1000 * head)


# --------------------------------------------------------------- beams on supports

def supported_wall(title, supports, q=10.0, H=10.0, EI=1e5, moments=(), deflections=(), q_foot=None,
                   shears=False):
    """Load q [kN/m2] over the wall 0..H, uniform or growing straight to
    q_foot at the foot, free ends, supports that hold the deflection 0.
    Unknowns: support forces R_j and the constants of the bending line
    EI w = C1 + C2 z - W(z), W the double integral of M. With `shears`, also
    the shear force just above and just below each support and the largest
    moment where the shear force is zero between them (exact)."""
    a = q
    b = 0.0 if q_foot is None else (q_foot - q) / H  # p(z) = a + b z
    load = f"uniform {q:g} kN/m2" if q_foot is None else f"{q:g} .. {q_foot:g} kN/m2"
    print(f"\n== {title}: {load}, wall 0..{H:g}, supports {supports}")
    n = len(supports)

    def M_parts(z):
        """Moment at z as (load part, [coefficient of R_j])."""
        return -(a * z * z / 2 + b * z ** 3 / 6), [-(z - s) if z > s else 0.0 for s in supports]

    def W_parts(z):
        """int_0^z (z - t) M(t) dt as (load part, [coefficient of R_j])."""
        return -(a * z ** 4 / 24 + b * z ** 5 / 120), [-((z - s) ** 3) / 6 if z > s else 0.0 for s in supports]

    # rows: sum of forces, moment about the head, w(s_i) = 0; columns R_j, C1, C2
    rows, rhs = [], []
    rows.append([1.0] * n + [0.0, 0.0])
    rhs.append(-(a * H + b * H * H / 2))
    rows.append([s for s in supports] + [0.0, 0.0])
    rhs.append(-(a * H * H / 2 + b * H ** 3 / 3))
    for s in supports:
        w0, wr = W_parts(s)
        rows.append([-c for c in wr] + [1.0, s])
        rhs.append(w0)
    x = gauss(rows, rhs)
    R, C1, C2 = x[:n], x[n], x[n + 1]

    def M(z):
        m0, mr = M_parts(z)
        return m0 + sum(c * r for c, r in zip(mr, R))

    def w(z):
        w0, wr = W_parts(z)
        return (C1 + C2 * z - (w0 + sum(c * r for c, r in zip(wr, R)))) / EI

    for j, r in enumerate(R):
        show(f"support force R{j + 1} at {supports[j]:g} m [kN/m]", r)
    for s in supports:
        show(f"moment at the support {s:g} m [kNm/m]", M(s))
    for z in moments:
        show(f"moment at {z:g} m [kNm/m]", M(z))
    zs = [H * i / 20000 for i in range(20001)]
    show("largest moment [kNm/m]", max((M(z) for z in zs), key=abs))
    show("head deflection [mm]", 1000 * w(0.0))
    show("foot deflection [mm]", 1000 * w(H))
    for z in deflections:
        show(f"deflection at {z:g} m [mm]", 1000 * w(z))
    if not shears:
        return

    def Q(z, below):
        """Shear force at z, just below the forces there or just above them."""
        return -(a * z + b * z * z / 2) - sum(r for s, r in zip(supports, R) if s < z or (below and s == z))

    for s in supports:
        show(f"shear force just above {s:g} m [kN/m]", Q(s, False))
        show(f"shear force just below {s:g} m [kN/m]", Q(s, True))
    # The moment's extremes lie at the ends, at the supports and where the
    # shear force a z + b z^2 / 2 + c (c the supports above) passes zero.
    ends = [0.0] + sorted(supports) + [H]
    candidates = list(ends)
    for lo, hi in zip(ends, ends[1:]):
        c = sum(r for s, r in zip(supports, R) if s <= lo)
        roots = [-c / a] if b == 0 and a != 0 else []
        if b != 0:
            disc = a * a - 2 * b * c
            if disc >= 0:
                roots = [(-a + sign * math.sqrt(disc)) / b for sign in (1, -1)]
        candidates += [z for z in roots if lo < z < hi]
    show("largest moment, exact [kNm/m]", max((M(z) for z in candidates), key=abs))


# --------------------------------------------------------------- wall on soil springs

def spring_wall(L=10.0, EI=1e5, gamma=18.0, Ka=0.3, Kp=3.0, phi=30.0, usa=0.01, usp=0.05,
                K_strut=5e4, z_strut=1.3, P=100.0, steps=40000):
    """The same soil on both sides, from above the head down to the foot; all
    exponents of the mobilisation law 1, no soil at a limit: the pushed side
    answers with its passive slope gamma (Kp - K0) / u'p, the relieved side
    with its active slope gamma (K0 - Ka) / u'a, both independent of depth.
    So the wall rests on k = their sum [kN/m2 per m] over its whole height,
    whichever way it moves. A strut of stiffness K_strut holds it at z_strut;
    a head force P pushes it to the left; the ends are otherwise free."""
    K0 = 1 - math.sin(math.radians(phi))
    k = gamma * (Kp - K0) / usp + gamma * (K0 - Ka) / usa
    print(f"\n== wall on soil springs k = {k:g} kN/m3, strut {K_strut:g} kN/m2 at {z_strut:g} m, "
          f"head force {P:g} kN/m, EI = {EI:g}")
    h = L / steps
    js = round(z_strut / h)
    assert abs(js * h - z_strut) < 1e-9

    def f(y):  # y = (w, w', M, Q); EI w'' = -M, M' = Q, Q' = k w (the soil pushes back)
        return (y[1], -y[2] / EI, y[3], k * y[0])

    def rk(y):
        k1 = f(y)
        k2 = f([a + h / 2 * b for a, b in zip(y, k1)])
        k3 = f([a + h / 2 * b for a, b in zip(y, k2)])
        k4 = f([a + h * b for a, b in zip(y, k3)])
        return [a + h / 6 * (b + 2 * c + 2 * d + e) for a, b, c, d, e in zip(y, k1, k2, k3, k4)]

    def march(y):
        y = list(y)
        path = [y]
        for s in range(steps):
            if s == js:
                y = [y[0], y[1], y[2], y[3] + K_strut * y[0]]  # the strut force -K w acts on the wall
            y = rk(y)
            path.append(y)
        return path

    load = march((0.0, 0.0, 0.0, P))[-1]
    e1 = march((1.0, 0.0, 0.0, 0.0))[-1]
    e2 = march((0.0, 1.0, 0.0, 0.0))[-1]
    # M(L) = 0, Q(L) = 0 at the free foot
    det = e1[2] * e2[3] - e2[2] * e1[3]
    w0 = (-load[2] * e2[3] + e2[2] * load[3]) / det
    t0 = (-e1[2] * load[3] + e1[3] * load[2]) / det
    path = march((w0, t0, 0.0, P))
    ws = path[js][0]
    moments = [y[2] for y in path]
    show("soil modulus k [kN/m3]", k)
    show("strut force (on the strut, as A6.P) [kN/m]", -K_strut * ws)
    show("moment at the strut [kNm/m]", path[js][2])
    show("largest moment [kNm/m]", max(moments, key=abs))
    show("head deflection [mm]", 1000 * w0)
    show("foot deflection [mm]", 1000 * path[-1][0])
    for z in (2.0, 5.0):
        show(f"moment at {z:g} m [kNm/m]", path[round(z / h)][2])


if __name__ == "__main__":
    free_wall()
    supported_wall("one support at 2.1 m, the foot held (kappa not given)", [2.1, 10.0], moments=[6.0])
    supported_wall("two supports", [2.3, 7.7], moments=[5.0])
    supported_wall("two supports (mid-points of 20 sections)", [2.25, 7.75], moments=[5.0],
                   deflections=[0.25, 4.75, 5.25, 9.75])
    supported_wall("three supports", [1.7, 4.6, 8.3], moments=[3.0, 6.5])
    # Two smooth walls of bench_accuracy --division, whose forces it compares
    # with its own beam theory.
    supported_wall("division, three supports", [1.73, 4.62, 8.27], shears=True)
    supported_wall("division, three supports", [1.73, 4.62, 8.27], q=0.0, q_foot=60.0, shears=True)
    spring_wall()
