#!/usr/bin/env python3
"""Independent calculation: an elastic wall on elastic-perfectly plastic soil.

A cantilever wall stands in one soil on both sides. In construction step 1
the ground on the right is excavated from z = 0 down to z = 3 m. The wall
moves until the soil forces on both sides, each following its mobilisation
law with all exponents 1 (a straight line from the at-rest force to the
active or passive limit force, constant beyond: an elastic-perfectly plastic
spring), balance the released at-rest force of the excavated soil.

The wall model is the program's discrete beam (one lumped soil force per
section at its mid-point, shear and moment at the section borders, bending
rows EI (u[i-1] - 2 u[i] + u[i+1]) = -dz^2/2 (M[i] + M[i+1]): the curvature
at mid-point i from the moments of the section's own borders), written out
here from the equilibrium of each section. The nonlinear system is solved
by Newton's method with its own Gaussian elimination, in double precision,
without the program's secant iteration. The C++ test hard-codes what this
script prints.

Data set (also written by the test):
  head z = 0, wall length 8 m, 16 sections (dz = 0.5), EI = 50 MNm2,
  one soil (no. 0) on both sides: gamma 18 kN/m3, phi 30 deg, c = 0,
  Kag = Kav = 0.3, Kpg = Kpv = 3.0, exponents 1, u'a = 0.01, u'p = 0.05 m/m,
  no water, no surcharge, no supports, no end loads.
  step 0: ground at z = 0 on both sides; step 1: right ground at z = 3.
"""

import math

Z0, L, IT, EI = 0.0, 8.0, 16, 50.0 * 1000.0
DZ = L / IT
H2 = DZ * DZ / 2
G, PHI, KAG, KPG, USA, USP = 18.0, 30.0, 0.3, 3.0, 0.01, 0.05
DEG = 0.017453292
K0 = 1 - math.sin(PHI * DEG)
KMIN = -0.0001  # the smallest spring a section keeps when no soil spring acts

ZM = [Z0 + (i + 0.5) * DZ for i in range(IT)]


def side_state(top, zm):
    """At-rest force, limit forces and limit displacements of one side of one
    section (magnitudes; None when the section lies above the ground)."""
    if zm < top:
        return None
    h = zm - top
    sig = G * h
    return dict(e0=sig * K0 * DZ, ea=sig * KAG * DZ, ep=sig * KPG * DZ, ua=-USA * h, up=USP * h)


def law(s, u):
    """Earth force magnitude at displacement u towards the soil, and its slope."""
    if u >= s["up"]:
        return s["ep"], 0.0
    if u > 0:
        k = (s["ep"] - s["e0"]) / s["up"]
        return s["e0"] + k * u, k
    if u > s["ua"]:
        k = (s["e0"] - s["ea"]) / (-s["ua"])
        return s["e0"] + k * u, k
    return s["ea"], 0.0


def gauss(a, b):
    n = len(b)
    a = [row[:] for row in a]
    b = b[:]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        b[c], b[p] = b[p], b[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            if f:
                for j in range(c, n):
                    a[r][j] -= f * a[c][j]
                b[r] -= f * b[c]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (b[i] - sum(a[i][j] * x[j] for j in range(i + 1, n))) / a[i][i]
    return x


def main():
    left = [side_state(0.0, z) for z in ZM]
    right0 = [side_state(0.0, z) for z in ZM]
    right1 = [side_state(3.0, z) for z in ZM]

    # Change of the right earth force from the new ground: excavated sections
    # lose their force; below, the at-rest force drops to that of the lower
    # ground (no prestress kept, v = 0).
    per = []
    for i in range(IT):
        if right1[i] is None:
            per.append(-right0[i]["e0"])
        else:
            per.append(right1[i]["e0"] - right0[i]["e0"])

    def soil_force(i, u):
        """Change of the total soil force on section i (positive to the left)
        and its derivative, for the displacement u (positive to the left)."""
        f, d = per[i], 0.0
        eL, kL = law(left[i], u)           # the left soil is pushed by +u
        f -= eL - left[i]["e0"]            # left forces act to the right
        d -= kL
        if right1[i] is not None:
            eR, kR = law(right1[i], -u)    # the right soil is pushed by -u
            f += eR - right1[i]["e0"]
            d -= kR
        elif u < 0:                        # moving into the excavation: no soil spring
            f += KMIN * u
            d += KMIN
        return f, d

    # unknowns: Q[1..IT-1], M[1..IT-1], U[0..IT-1]
    nq = IT - 1
    iq = lambda b: b - 1
    im = lambda b: nq + b - 1
    iu = lambda i: 2 * nq + i
    n = 2 * nq + IT

    def residual(x, jac):
        r = [0.0] * n
        a = [[0.0] * n for _ in range(n)] if jac else None
        row = 0

        def add(rw, col, v):
            if jac and col is not None:
                a[rw][col] += v

        def Q(b):
            return (0.0, None) if b in (0, IT) else (x[iq(b)], iq(b))

        def M(b):
            return (0.0, None) if b in (0, IT) else (x[im(b)], im(b))

        for i in range(IT):
            t, dt = soil_force(i, x[iu(i)])
            # shear: Q[i+1] = Q[i] - T[i]
            q1, c1 = Q(i + 1)
            q0, c0 = Q(i)
            r[row] = q1 - q0 + t
            add(row, c1, 1); add(row, c0, -1); add(row, iu(i), dt)
            row += 1
            # moment: M[i+1] = M[i] + dz Q[i+1] + dz/2 T[i]
            m1, d1 = M(i + 1)
            m0, d0 = M(i)
            r[row] = m1 - m0 - DZ * q1 - DZ / 2 * t
            add(row, d1, 1); add(row, d0, -1); add(row, c1, -DZ); add(row, iu(i), -DZ / 2 * dt)
            row += 1
        for i in range(1, IT - 1):
            ma, ca = M(i)
            mb, cb = M(i + 1)
            r[row] = EI * (x[iu(i - 1)] - 2 * x[iu(i)] + x[iu(i + 1)]) + H2 * (ma + mb)
            add(row, iu(i - 1), EI); add(row, iu(i), -2 * EI); add(row, iu(i + 1), EI)
            add(row, ca, H2); add(row, cb, H2)
            row += 1
        assert row == n
        return r, a

    x = [0.0] * n
    for it in range(100):
        r, a = residual(x, True)
        dx = gauss(a, [-v for v in r])
        x = [xi + di for xi, di in zip(x, dx)]
        if max(abs(v) for v in residual(x, False)[0]) < 1e-11:
            break
    else:
        raise SystemExit("Newton did not converge")
    print("Newton steps", it + 1)

    u = [x[iu(i)] for i in range(IT)]
    q = [0.0] + [x[iq(b)] for b in range(1, IT)] + [0.0]
    m = [0.0] + [x[im(b)] for b in range(1, IT)] + [0.0]
    eL = [-law(left[i], u[i])[0] for i in range(IT)]
    eR = [law(right1[i], -u[i])[0] if right1[i] else 0.0 for i in range(IT)]
    state = []
    for i in range(IT):
        w = []
        for s, uu in ((left[i], u[i]), (right1[i], -u[i])):
            if s is None:
                w.append("-")
            elif uu >= s["up"]:
                w.append("P")
            elif uu <= s["ua"]:
                w.append("A")
            else:
                w.append("e")
        state.append("".join(w))
    print("state   ", " ".join(state))
    print("U [mm]  ", ", ".join("%.7g" % (1000 * v) for v in u))
    print("Q border", ", ".join("%.7g" % v for v in q))
    print("M border", ", ".join("%.7g" % v for v in m))
    print("E left  ", ", ".join("%.7g" % v for v in eL))
    print("E right ", ", ".join("%.7g" % v for v in eR))
    print("sum of forces", sum(eL) + sum(eR) + sum(KMIN * u[i] for i in range(IT) if right1[i] is None and u[i] < 0))


if __name__ == "__main__":
    main()
