#!/usr/bin/env python3
"""Checks the beam theory that bench_accuracy --division measures the walls
against, by a calculation of its own: the continuous beam of beam elements.

    bench_accuracy --division --walls > walls.txt
    python3 beam_elements.py walls.txt

The bench writes each wall of its family as it enters it (length, supports,
the earth pressure of both sides just above and just below each of its
points, the water pressure of both sides) and its own beam theory of the
wall (the support forces, the moments at the borders and the deflections at
the mid-points of 20 sections, the largest moment), worked out in closed
form. This script reads only the entered wall, and works the wall out again
another way: the net pressure is the sum of the four distributions, straight
between the depths of their points; the wall is cut at every such depth, at
every support and at every depth asked about into cubic (Hermite) beam
elements, each loaded by the exact integrals of its straight pressure
against its shape functions; supports hold the deflection 0, the ends are
free. For a beam of constant EI such elements give the deflections and
support forces at their nodes exactly, whatever their number, so nothing
here is discretised the way the program or the bench's reference is. The
moments follow by statics from the pressure and the support forces; the
largest moment is searched on a fine grid and refined.

Conventions (those of the result tables): depth z grows downward; pressures,
forces and deflections are positive to the left; EI w'' = -M, M' = Q,
Q' = -p; EI = 1e5 kNm2/m; deflections in mm.

It prints, per wall (numbered as the bench numbers them), its support forces
and largest moment and the largest difference between the two calculations
(forces against the largest support force, moments against the largest
moment, deflections against the largest deflection), and at the end the
largest of all.
"""

import math
import sys

EI = 1e5


def read(path):
    walls = []
    wall = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            key, rest = words[0], words[1:]
            if key == "wall":
                wall = {"title": " ".join(rest), "earth": {1: [], 2: []}, "water": {1: [], 2: []}, "R": [],
                        "M": [], "w": []}
                walls.append(wall)
            elif key == "length":
                wall["H"] = float(rest[0])
            elif key == "supports":
                wall["supports"] = [float(v) for v in rest]
            elif key == "earth":
                wall["earth"][int(rest[0])].append(tuple(float(v) for v in rest[1:4]))
            elif key == "water":
                wall["water"][int(rest[0])].append(tuple(float(v) for v in rest[1:3]))
            elif key in ("R", "M", "w"):
                wall[key].append(tuple(float(v) for v in rest))
            elif key == "Mmax":
                wall["Mmax"] = float(rest[0])
    return walls


# ------------------------------------------------------------------ pressure

def distributions(wall):
    """The distributions that act: each a list of (depth, just above, just
    below). Water acts only where both sides have water rows, as the given
    loads method reads it."""
    out = [wall["earth"][1], wall["earth"][2]]
    if wall["water"][1] and wall["water"][2]:
        out += [[(z, w, w) for z, w in wall["water"][k]] for k in (1, 2)]
    return out


def value(points, z, below):
    """A distribution's pressure just below (below) or just above z:
    straight from the value just below one point to the value just above
    the next; 0 above its first point, its last value below its last."""
    if not points or z < points[0][0] or (z == points[0][0] and not below):
        return 0.0
    for i, (zi, above_i, below_i) in enumerate(points):
        if z == zi:
            return below_i if below else above_i
        if i + 1 < len(points) and zi < z < points[i + 1][0]:
            z1, a1, _ = points[i + 1]
            return below_i + (a1 - below_i) * (z - zi) / (z1 - zi)
    return points[-1][2]


def pieces(wall):
    """The net pressure as straight pieces (z0, z1, p just below z0, p just
    above z1) over the wall."""
    ds = distributions(wall)
    cuts = sorted({0.0, wall["H"]} | {p[0] for d in ds for p in d if 0 < p[0] < wall["H"]})
    return [(a, b, sum(value(d, a, True) for d in ds), sum(value(d, b, False) for d in ds))
            for a, b in zip(cuts, cuts[1:])]


def load_moment(pcs, z, k):
    """int_0^z (z - u)^k p(u) du, exactly (Simpson's rule is exact for the
    cubic at most that (z - u)^k p(u) is on a straight piece, k <= 2)."""
    total = 0.0
    for a, b, pa, pb in pcs:
        if a >= z:
            break
        e = min(b, z)
        pe = pa + (pb - pa) * (e - a) / (b - a)
        m = (a + e) / 2
        pm = (pa + pe) / 2
        total += (e - a) / 6 * ((z - a) ** k * pa + 4 * (z - m) ** k * pm + (z - e) ** k * pe)
    return total


# ------------------------------------------------------------------ beam elements

def solve(A, b):
    n = len(b)
    A = [row[:] + [b[i]] for i, row in enumerate(A)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(A[r][c]))
        A[c], A[p] = A[p], A[c]
        for r in range(n):
            if r != c and A[r][c] != 0:
                f = A[r][c] / A[c][c]
                for k in range(c, n + 1):
                    A[r][k] -= f * A[c][k]
    return [A[i][n] / A[i][i] for i in range(n)]


def beam(wall, asked):
    """Deflections [mm] at the depths asked and the support forces."""
    H, supports = wall["H"], wall["supports"]
    pcs = pieces(wall)
    # A depth asked about within a micrometre of a support or a point of the
    # pressure is read at that node: an element that short would leave the
    # stiffness matrix too ill-conditioned to solve.
    nodes = sorted({0.0, H} | set(supports) | {p[0] for p in pcs})
    nodes = sorted(set(nodes) | {z for z in asked if min(abs(z - n) for n in nodes) > 1e-6})
    n = 2 * len(nodes)
    K = [[0.0] * n for _ in range(n)]
    f = [0.0] * n

    def pressure(z, below):
        for a, b, pa, pb in pcs:
            if (a <= z < b) if below else (a < z <= b):
                return pa + (pb - pa) * (z - a) / (b - a)
        return 0.0

    for e in range(len(nodes) - 1):
        a, b = nodes[e], nodes[e + 1]
        L = b - a
        k = EI / L ** 3
        ke = [[12 * k, 6 * L * k, -12 * k, 6 * L * k],
              [6 * L * k, 4 * L * L * k, -6 * L * k, 2 * L * L * k],
              [-12 * k, -6 * L * k, 12 * k, -6 * L * k],
              [6 * L * k, 2 * L * L * k, -6 * L * k, 4 * L * L * k]]
        qa, qb = pressure(a, True), pressure(b, False)
        fe = [L * (7 * qa + 3 * qb) / 20, L * L * (3 * qa + 2 * qb) / 60,
              L * (3 * qa + 7 * qb) / 20, -L * L * (2 * qa + 3 * qb) / 60]
        dofs = [2 * e, 2 * e + 1, 2 * e + 2, 2 * e + 3]
        for i in range(4):
            f[dofs[i]] += fe[i]
            for j in range(4):
                K[dofs[i]][dofs[j]] += ke[i][j]

    def node(z):
        return min(range(len(nodes)), key=lambda i: abs(nodes[i] - z))

    held = {2 * node(s) for s in supports}
    free = [i for i in range(n) if i not in held]
    u = [0.0] * n
    x = solve([[K[i][j] for j in free] for i in free], [f[i] for i in free])
    for i, v in zip(free, x):
        u[i] = v
    R = [sum(K[2 * node(s)][j] * u[j] for j in range(n)) - f[2 * node(s)] for s in supports]
    w = {z: 1000 * u[2 * node(z)] for z in asked}
    return R, w, pcs


def moment(pcs, supports, R, z):
    return -load_moment(pcs, z, 1) - sum(r * (z - s) for s, r in zip(supports, R) if z > s)


def largest_moment(pcs, supports, R, H):
    def m(z):
        return moment(pcs, supports, R, z)

    n = 20000
    grid = [H * i / n for i in range(n + 1)] + list(supports)
    best = max(grid, key=lambda z: abs(m(z)))
    lo, hi = max(0.0, best - H / n), min(H, best + H / n)
    # Refine by golden section on |M| within the cell around the best point;
    # a support at the peak stays a candidate as it is.
    g = (math.sqrt(5) - 1) / 2
    for _ in range(100):
        c, d = hi - g * (hi - lo), lo + g * (hi - lo)
        if abs(m(c)) > abs(m(d)):
            hi = d
        else:
            lo = c
    return max((m(best), m((lo + hi) / 2)), key=abs)


def main():
    walls = read(sys.argv[1])
    overall = {"support force": 0.0, "moment": 0.0, "deflection": 0.0, "largest moment": 0.0}
    for n, wall in enumerate(walls, 1):
        asked = [z for z, _ in wall["w"]]
        R, w, pcs = beam(wall, asked)
        Rmax = max(abs(r) for r in R)
        Mmax = largest_moment(pcs, wall["supports"], R, wall["H"])
        wmax = max(abs(v) for v in w.values())
        d = {
            "support force": max(abs(r - ref) for r, (_, ref) in zip(R, wall["R"])) / Rmax,
            "moment": max(abs(moment(pcs, wall["supports"], R, z) - ref) for z, ref in wall["M"]) / abs(Mmax),
            "deflection": max(abs(w[z] - ref) for z, ref in wall["w"]) / wmax,
            "largest moment": abs(Mmax - wall["Mmax"]) / abs(Mmax),
        }
        for k, v in d.items():
            overall[k] = max(overall[k], v)
        forces = " ".join(f"{r:.9g}" for r in R)
        print(f"W{n} {wall['title']}\n    forces {forces}; largest moment {Mmax:.9g}; largest difference "
              + ", ".join(f"{k} {v:.1e}" for k, v in d.items()))
    print(f"\n{len(walls)} walls; largest difference between the bench's beam theory and the beam elements: "
          + ", ".join(f"{k} {v:.1e}" for k, v in overall.items()))
    return 0 if all(v < 1e-6 for v in overall.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
