#!/usr/bin/env python3
"""Hand statics of the shear-force and moment lines of walls under given
loads, for the tests of result pages 1 and 3 (test_pages_system,
test_pages_bedding).

The wall model is the one the given-loads method describes, written out here
on its own in plain double precision: the wall from 0 to L is cut into IT
sections of equal height dz; each section's load (the integral of the
entered pressure over it) acts at the section's mid-point; every support's
force acts at the support's own depth. Head and foot are free of loads. The
forces then follow by statics:

  one support, length given  the foot takes what the support leaves, with
                             no moment there: the support's force from the
                             moments about the foot;
  two supports               shear and moment vanish below the foot: two
                             equations, two forces;
  three supports             statically indeterminate: the bending line
                             EI w'' = -M at the section mid-points,
                             W(k-1) - 2 W(k) + W(k+1) = -dz^2 (M(k) + M(k+1)) / 2
                             with M at the borders around mid-point k, and
                             each support's deflection 0 at its own depth on
                             the straight line between the mid-points around
                             it; unknowns W(0 .. IT-1) and the forces.

Conventions (those of the result tables): depth z grows downward, forces
positive to the left (right-side earth pressure positive). The shear line
starts with 0 at the head and every force reduces it below its point of
action; the moment M(z) = -sum F (z - zF) over the forces above z. Forces at
one depth act together: the shear steps once there.

What the tests read off a line: the shear's smallest and largest value (both
sides of every step count), the moment's smallest and largest value (the
moment is straight between forces, so its extremes lie at forces or at the
ends), and at every support the shear just above and just below it and the
moment there.

A second part gives EI w of a wall on one support with its length given,
as beam theory has it (continuous load, no lumping), for the display of
EI f where no bending stiffness is given.

Run: python3 section_force_lines.py
"""

import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
from given_loads import gauss  # noqa: E402  Gaussian elimination with row pivoting

SAME = 1e-9  # depths closer than this are one depth (the decimals of the input)


def show(name, value):
    print(f"{name:52s} {value:.7g}")


def section_loads(L, IT, pressure):
    """Mid-points and loads of the sections; `pressure(a, b)` integrates the
    net pressure over a..b."""
    dz = L / IT
    return [((k + 0.5) * dz, pressure(k * dz, (k + 1) * dz)) for k in range(IT)]


def uniform(q):
    return lambda a, b: q * (b - a)


def triangle(q_foot, L):
    """0 at the head growing to q_foot at the depth L."""
    return lambda a, b: q_foot / L * (b * b - a * a) / 2


def moment_at(z, forces):
    return -sum(F * (z - zF) for zF, F in forces if zF < z)


def support_forces(L, IT, loads, supports):
    """Forces of the supports at the depths `supports` (held at 0)."""
    n = len(supports)
    if n == 1:
        zs = supports[0]
        return [-sum(F * (L - zm) for zm, F in loads) / (L - zs)]
    if n == 2:
        # sum F + R1 + R2 = 0 and sum F (L - zF) + R1 (L - z1) + R2 (L - z2) = 0
        a, b = supports
        S = sum(F for _, F in loads)
        T = sum(F * (L - zm) for zm, F in loads)
        r1 = (T - S * (L - b)) / ((L - b) - (L - a))
        return [r1, -S - r1]
    # Unknowns W(0 .. IT-1), then R(0 .. n-1). The border moments are linear
    # in the forces: M(k) = m0(k) - sum_j R_j (zk - z_j) for supports above zk.
    dz = L / IT
    size = IT + n
    A, rhs = [], []
    border = [k * dz for k in range(IT + 1)]
    m0 = [moment_at(zb, loads) for zb in border]

    def moment_row(k):
        """Coefficients of M(border k) on the forces, and its constant."""
        c = [0.0] * size
        for j, zj in enumerate(supports):
            if zj < border[k] - SAME:
                c[IT + j] -= border[k] - zj
        return c, m0[k]

    for k in range(1, IT - 1):
        row = [0.0] * size
        row[k - 1] += 1
        row[k] -= 2
        row[k + 1] += 1
        const = 0.0
        for b in (k, k + 1):
            c, m = moment_row(b)
            for i in range(size):
                row[i] += dz * dz / 2 * c[i]
            const += dz * dz / 2 * m
        A.append(row)
        rhs.append(-const)
    for zj in supports:
        a = next(i for i in range(1, IT) if zj <= (i + 0.5) * dz + SAME)
        t = (zj - (a - 0.5) * dz) / dz
        row = [0.0] * size
        row[a - 1] += 1 - t
        row[a] += t
        A.append(row)
        rhs.append(0.0)
    row = [0.0] * size
    for j in range(n):
        row[IT + j] = 1
    A.append(row)
    rhs.append(-sum(F for _, F in loads))
    row = [0.0] * size
    for j, zj in enumerate(supports):
        row[IT + j] = L - zj
    A.append(row)
    rhs.append(-sum(F * (L - zm) for zm, F in loads))
    x = gauss(A, rhs)
    return x[IT:]


def lines(title, L, IT, pressure, supports):
    print(f"\n== {title}: wall 0..{L:g}, IT = {IT}, supports {supports}")
    loads = section_loads(L, IT, pressure)
    R = support_forces(L, IT, loads, supports)
    forces = loads + list(zip(supports, R))
    if len(supports) == 1:
        forces.append((L, -sum(F for _, F in forces)))  # the foot's force
    forces.sort()
    # Shear between the forces, forces at one depth together.
    depths, q, Q = [], 0.0, [0.0]
    below = {}
    i = 0
    while i < len(forces):
        z = forces[i][0]
        above = q
        while i < len(forces) and abs(forces[i][0] - z) < SAME:
            q -= forces[i][1]
            i += 1
        Q.append(q)
        depths.append(z)
        below[z] = (above, q)
    moments = [0.0] + [moment_at(z, forces) for z in depths]
    for j, (zs, r) in enumerate(zip(supports, R)):
        show(f"R{j} at {zs:g}", r)
        above, under = next(v for z, v in below.items() if abs(z - zs) < SAME)
        show(f"Q just above {zs:g}", above)
        show(f"Q just below {zs:g}", under)
        show(f"M at {zs:g}", moment_at(zs, forces))
    show("Q min", min(Q))
    show("Q max", max(Q))
    show("M min", min(moments))
    show("M max", max(moments))


def given_loads():
    q = uniform(20)
    # The placements of one, two and three supports on an 8 m wall of 40
    # sections (0.2 m): inside a section, at a section's mid-point, and on a
    # border whose depth divided by the single-precision section height falls
    # just short of a whole number (1, 2, 4, 7 m: 4.9999999, ...).
    cases = [
        ("one support inside a section", [2.05]),
        ("one support at a mid-point", [2.1]),
        ("one support on a border", [2.0]),
        ("two supports inside sections", [1.05, 6.93]),
        ("two supports at mid-points", [1.1, 6.9]),
        ("two supports on borders", [1.0, 7.0]),
        ("three supports inside sections", [1.05, 4.07, 6.93]),
        ("three supports at mid-points", [1.1, 4.1, 6.9]),
        ("three supports on borders", [1.0, 4.0, 7.0]),
    ]
    for title, supports in cases:
        lines(title + ", 20 kN/m2", 8.0, 40, q, supports)
    lines("two supports on borders, 20 kN/m2", 8.0, 80, q, [1.0, 7.0])
    lines("three supports on borders, triangle 0 .. 40 kN/m2", 8.0, 160, triangle(40, 8.0), [1.0, 4.0, 7.0])


def ei_f_one_support():
    """EI w [kNm3] of the 8 m wall under 20 kN/m2 on a support at 2.05 m and
    its foot (length given, no moment at the foot): a beam on two supports
    with a cantilevering head. M(z) = -10 z^2 + R (z - zs) below the
    support; EI w'' = -M, w(zs) = w(L) = 0. Integrated on a fine grid (the
    moment is a polynomial between the supports; Simpson is exact)."""
    print("\n== EI f, one support at 2.05 m, 20 kN/m2, L = 8, continuous")
    L, zs, q = 8.0, 2.05, 20.0
    R = -q * L * L / 2 / (L - zs)

    def M(z):
        return -q * z * z / 2 - (R * (z - zs) if z > zs else 0.0)

    # EI w(z) = C1 + C2 z - W(z), W(z) = int_0^z int_0^s M, by Simpson on
    # the pieces 0..zs and zs..L (fine enough to print seven digits).
    n = 20000
    grid = [zs * i / n for i in range(n + 1)] + [zs + (L - zs) * i / n for i in range(1, n + 1)]
    slope, W = [0.0], [0.0]
    for a, b in zip(grid, grid[1:]):
        m = (a + b) / 2
        slope.append(slope[-1] + (b - a) / 6 * (M(a) + 4 * M(m) + M(b)))
    for i, (a, b) in enumerate(zip(grid, grid[1:])):
        # The slope is cubic on a piece: the trapezoid with its end
        # correction (the moment's own values) integrates it exactly.
        h = b - a
        W.append(W[-1] + h / 2 * (slope[i] + slope[i + 1]) + h * h / 12 * (M(a) - M(b)))
    Ws = W[n]
    WL = W[-1]
    C2 = (WL - Ws) / (L - zs)
    C1 = Ws - C2 * zs
    ew = [C1 + C2 * z - w for z, w in zip(grid, W)]
    show("R", R)
    show("EI w at the head [kNm3]", ew[0])
    show("EI w smallest [kNm3]", min(ew))
    show("EI w largest [kNm3]", max(ew))


if __name__ == "__main__":
    given_loads()
    ei_f_one_support()
