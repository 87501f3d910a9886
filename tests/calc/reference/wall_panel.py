#!/usr/bin/env python3
"""Independent solution of the walls of wall_panel.json by the displacement-
dependent method: the same discrete equations as the program, solved by a
code of its own.

Run: python3 wall_panel.py [--table] [--trace] [wall number ...]
     (plain Python 3, no packages, about ten seconds for the whole panel;
     --table prints the rows of the C++ table tests/calc/WallPanelReference.h,
     without it a readable report; --trace shows every Newton step)

What is the same as in the program (written here from the rules, not from
its code):

- the preparation of every construction step: layers, soil of each section,
  water force (pressure at the mid-point times the section height), the
  surcharge (its running total in the vertical stress and, through KAV and
  KPV, in the limits; the amount added in a step as a change of the at-rest
  force), the end loads, the supports of the step (a removed support acts
  once as the load that gives its force back), the vertical stress, limit
  and at-rest forces, the change of the earth force when the ground, the
  water or the surcharge changes, with the prestress rule, and the start of
  every section on its mobilisation law (the inverse of the law). Geometry
  and input values are rounded to single precision where the program keeps
  them so (section height, mid-points, levels, forces of the state), so that
  the same sections fall into the same layers and water intervals;
- step 0, the ground at rest before the wall moves: nothing moves in it,
  and what its two sides leave unbalanced (the at-rest and water forces of
  each section, where the sides' ground, surcharge or water differ) and the
  loads at the wall ends in force in it are loads of step 1, on top of that
  step's own changes, so that every step from 1 on balances its totals;
- the mobilisation law of each side within a step: on from the step's start
  in the direction it has, or back onto the law from zero displacement when
  the step turns; a jump where it turns back, spread over 1e-9 m on either
  side of zero; a branch that falls the wrong way taken as flat;
- the wall: sections of equal height with the soil force at the mid-point,
  shear dropping across a section by its forces, the moment growing by the
  shear over the section and half a section of its forces (a support's
  force and given load with the lever to their own level), and for the
  inner sections the second difference of the displacements tied to the
  moments of the section's own borders,
  EI (u[i-1] - 2 u[i] + u[i+1]) = -dz^2/2 (M[i] + M[i+1]);
  a support's displacement is the straight line between the mid-point of
  its section and the neighbouring one (a support entered at the mid-point
  stands exactly there); a support that holds its level takes whatever
  force that needs, and that force is the support's; a spring support's
  force follows its own displacement since it was installed: with both
  stiffnesses, the stiffness of the direction it is displaced in from
  there; with one of them zero, the other one in both directions, added to
  the force given to it since it was installed, as long as that total has
  the sign the support can take, and 0 (slack) where it would turn (a
  tendon that cannot push loses its prestress as the wall shortens it, a
  strut that cannot be pulled never is, however far the wall had moved
  before it was set).

How it differs: the unknowns are the displacements, the soil and support
forces, and the shear and moment at the inner borders, all in one system,
double precision throughout; each Newton step's length is found by
bisection on the slope of the step's energy to full precision; the
iteration ends only when the soil and support forces agree with their laws
to 1e-9 of the largest force (it stops with an error otherwise). Solved in
double precision with a banded Gauss elimination with row pivoting written
here.

Printed per wall and time step: the moment at eleven evenly spaced borders
and the largest moment, the deflection at eleven evenly spaced sections and
the largest deflection, and the total force of every support (A7.M, A8.F
and A6.SP).
"""

import json
import math
import os
import struct
import sys

RAMP = 1e-9          # half-width of the spread jump [m]
ANGLE = 0.017453292  # degrees to radians as the program's factor
KMIN = 1e-4          # weak spring that keeps a Newton system regular (no force)


def sng(x):
    """Rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


# ------------------------------------------------------------------ the law

def law(u, e0, ua, ea, ba, ca, up, ep, bp, cp):
    """Magnitude of the earth force at the soil displacement u."""
    if u == 0:
        return e0
    if u > 0:
        if u >= up:
            return ep
        inner = max(0.0, 1 - (1 - u / up) ** bp)
        return e0 + inner ** cp * (ep - e0)
    if u <= ua:
        return ea
    inner = max(0.0, 1 - (1 - u / ua) ** ba)
    return e0 - inner ** ca * (e0 - ea)


def inverse(e, e0, ea, ua, ba, ca, ep, up, bp, cp):
    """The soil displacement at which the law gives the magnitude e."""
    e, e0, ea, ep = abs(e), abs(e0), abs(ea), abs(ep)
    if e == e0:
        return 0.0
    if e < e0:
        if e <= ea:
            return ua
        rest = 1 - ((e0 - e) / (e0 - ea)) ** (1 / ca)
        return ua if rest <= 0 else ua * (1 - rest ** (1 / ba))
    if e >= ep:
        return up
    rest = 1 - ((e - e0) / (ep - e0)) ** (1 / cp)
    return up if rest <= 0 else up * (1 - rest ** (1 / bp))


class Side:
    """One wall side of one section within a step: force change and slope
    as functions of the step's displacement x towards the side's soil."""

    def __init__(self, um, e0, ea, ua, ba, ca, ep, up, bp, cp):
        self.soil = e0 != 0
        self.um = um
        self.p = (abs(e0), ua, abs(ea), ba, ca, up, abs(ep), bp, cp)
        e0m, epm, eam = abs(e0), abs(ep), abs(ea)
        self.rises = epm >= e0m   # the passive branch climbs
        self.falls = eam <= e0m   # the active branch drops
        self.e1 = law(um, *self.p) if self.soil else 0.0
        if self.soil:
            self.end_neg = self.outer(-RAMP)
            self.end_pos = self.outer(RAMP)

    def u(self, x):
        if x > 0:
            return self.um + x if self.um >= 0 else x
        if x < 0:
            return self.um + x if self.um <= 0 else x
        return self.um

    def outer(self, x):
        """The monotone force for |x| >= RAMP."""
        if x > 0:
            v = law(self.u(x), *self.p) if self.rises else law(self.u(RAMP), *self.p)
            return max(self.e1, v)
        v = law(self.u(x), *self.p) if self.falls else law(self.u(-RAMP), *self.p)
        return min(self.e1, v)

    def change(self, x):
        if not self.soil or x == 0:
            return 0.0
        if abs(x) >= RAMP:
            return self.outer(x) - self.e1
        end = self.end_pos if x > 0 else self.end_neg
        return abs(x) / RAMP * (end - self.e1)

    def slope(self, x):
        if not self.soil:
            return 0.0
        up_ramp = (self.end_pos - self.e1) / RAMP
        down_ramp = (self.e1 - self.end_neg) / RAMP
        if x == 0:
            return max(up_ramp, down_ramp)
        if 0 < x < RAMP:
            return up_ramp
        if -RAMP < x < 0:
            return down_ramp
        # a central difference on the monotone force, small against any
        # curvature of the law but wide against rounding
        h = max(1e-9 * abs(x), 1e-12)
        return (self.outer(x + h) - self.outer(x - h)) / (2 * h) if abs(x) - h >= RAMP else \
            (self.outer(x + h) - self.outer(x)) / h


# ------------------------------------------------------------------ banded solver

def solve(rows, rhs, n):
    """Gauss elimination with row pivoting on sparse rows (dicts column ->
    value) of a banded system; returns the solution."""
    a = [dict(r) for r in rows]
    b = list(rhs)
    low = 0
    for r, row in enumerate(a):
        for c in row:
            low = max(low, r - c)
    for c in range(n):
        best, p = 0.0, c
        for r in range(c, min(n, c + low + 1)):
            v = abs(a[r].get(c, 0.0))
            if v > best:
                best, p = v, r
        if best == 0:
            raise ArithmeticError("singular system")
        a[c], a[p] = a[p], a[c]
        b[c], b[p] = b[p], b[c]
        pivot = a[c]
        pv = pivot[c]
        for r in range(c + 1, min(n, c + low + 1)):
            v = a[r].get(c)
            if not v:
                continue
            f = v / pv
            row = a[r]
            for j, w in pivot.items():
                if j >= c:
                    row[j] = row.get(j, 0.0) - f * w
            del row[c]
            b[r] -= f * b[c]
    x = [0.0] * n
    for c in range(n - 1, -1, -1):
        s = b[c]
        for j, w in a[c].items():
            if j > c:
                s -= w * x[j]
        x[c] = s / a[c][c]
    return x


# ------------------------------------------------------------------ data set

class Wall:
    def __init__(self, panel, entry):
        self.entry = entry
        self.name = entry["name"]
        cols = panel["columns"]
        self.t = {}
        for table, names in cols.items():
            self.t[table] = [dict(zip(names, r)) for r in entry.get(table, [])]
        e2 = entry["E2"]
        self.Z = 0.0
        self.L = sng(e2["L"])
        self.WL = sng(self.Z + self.L)
        self.IT = e2["IT"]
        self.IZ = e2["IZ"]
        self.EI = sng(e2["E"] * 1000)
        self.V = 0.0
        self.W = 0.0
        self.soil = []
        for name in entry["E5"]:
            s = panel["soils"][name]
            self.soil.append({k: sng(v) for k, v in s.items()})
        e3 = self.t["E3"]
        self.NSK = max(r["K"] for r in e3) + 1 if e3 else 0

    def last_step(self, t, table, k=None):
        rows = self.t.get(table, [])
        for s in range(t, -1, -1):
            if any(r["I0"] == s and (k is None or r["K"] == k) for r in rows):
                return s
        return -1

    def rows(self, table, **keys):
        return [r for r in self.t.get(table, []) if all(r[k] == v for k, v in keys.items())]


def solve_wall(panel, entry, trace=False):
    w = Wall(panel, entry)
    IT, DZ = w.IT, sng((w.WL - w.Z) / w.IT)
    ZM = [sng(DZ / 2 + w.Z)]
    for i in range(1, IT):
        ZM.append(sng(ZM[-1] + DZ))
    H2 = sng(DZ * DZ / 2)

    def grid():
        return [[0.0, 0.0, 0.0] for _ in range(IT)]

    QSUM = [0.0] * (IT + 1)
    MSUM = [0.0] * (IT + 1)
    F = [0.0] * IT
    EAKT, E0REF, E0REFNEU, PWVOR, E00, E0VOR = grid(), grid(), grid(), grid(), grid(), grid()
    SPSUM = [0.0] * w.NSK
    SPU = [0.0] * w.NSK  # each support's displacement since it was installed
    SPP = [0.0] * w.NSK  # the force given to each support since it was installed
    done = [0.0, 0.0, 0.0, 0.0]
    carry = [0.0] * IT   # the forces of step 0 that its two sides leave unbalanced
    results = []

    for J in range(w.IZ + 1):
        # ---- the step's input
        TOP, has, BNR = [0, 0.0, 0.0], [0, False, False], [[0, 0, 0] for _ in range(IT)]
        PW, P, PADD, PADDED = grid(), [0, 0.0, 0.0], [0, 0.0, 0.0], [0, False, False]
        for k in (1, 2):
            s = w.last_step(J, "E4", k)
            has[k] = s >= 0
            if has[k]:
                rs = w.rows("E4", I0=s, K=k)
                last = max(r["I1"] for r in rs)
                top, soil = [0.0] * (last + 1), [0] * (last + 1)
                for r in rs:
                    top[r["I1"]] = sng(r["Z"])
                    soil[r["I1"]] = r["BNR"]
                TOP[k] = top[0]
                for i in range(IT):
                    for l in range(last + 1):
                        if ZM[i] >= top[l]:
                            BNR[i][k] = soil[l]
            s = w.last_step(J, "E7", k)
            rs = w.rows("E7", I0=s, K=k)
            level, pres = [0.0], [0.0]
            if rs:
                last = max(r["I1"] for r in rs)
                level, pres = [0.0] * (last + 1), [0.0] * (last + 1)
                for r in rs:
                    level[r["I1"]] = sng(r["Z"])
                    pres[r["I1"]] = sng(r["W"])
            for i in range(IT):
                z = ZM[i]
                if len(level) < 2 or z < level[0]:
                    continue
                for l in range(1, len(level)):
                    if level[l - 1] <= z <= level[l]:
                        v = pres[l - 1] + (pres[l] - pres[l - 1]) * (z - level[l - 1]) / (level[l] - level[l - 1])
                        PW[i][k] = sng(sng(v) * DZ)
                        break
            s = w.last_step(J, "E9", k)
            if s >= 0:
                P[k] = sng(w.rows("E9", I0=s, K=k)[0]["SP"])
            PADDED[k] = s == J
            if PADDED[k]:
                PADD[k] = sng(w.rows("E9", I0=J, K=k)[0]["P"])
        s = w.last_step(J, "E11")
        now = [0.0] * 4
        if s >= 0:
            r = w.rows("E11", I0=s)[0]
            now = [sng(r["Q0"]), sng(r["M0"]), sng(r["QN"]), sng(r["MN"])]
        Q0, M0, QN, MN = [sng(now[n] - done[n]) for n in range(4)]

        supports = []
        for sn in range(w.NSK):
            s = w.last_step(J, "E3", sn)
            if s < 0:
                continue
            r = w.rows("E3", I0=s, K=sn)[0]
            kind, removed = r["UPK"], False
            if kind == 0:
                if s < J:
                    SPSUM[sn] = 0.0
                    SPU[sn] = 0.0
                    SPP[sn] = 0.0
                    continue
                kind, removed = 5, True
            e = dict(UPK=kind, K=sn, Z=sng(r["Z"]), U=0.0, P=0.0, KK=0.0, KKZ=0.0, D=SPU[sn], G=SPP[sn],
                     removed=removed)
            if 1 <= kind <= 3:
                e["KK"], e["KKZ"] = sng(r["KK"]), sng(r["KKZ"])
            if s == J:
                if kind in (1, 4):
                    e["U"] = sng(r["U"])
                if kind == 2 or (kind == 5 and not removed):
                    e["P"] = sng(r["P"])
                if removed:
                    e["P"] = -SPSUM[sn]
            for i in range(IT):
                if sng(ZM[i] + DZ / 2) > e["Z"]:
                    e["SEC"] = i
                    break
            # at the mid-point of its section as the engineer entered it
            # (the mid-points of the decimal wall), it stands exactly there
            if abs(r["Z"] - (w.Z + (e["SEC"] + 0.5) * w.entry["E2"]["L"] / IT)) <= 1e-9 * w.L:
                e["E"] = 0.0
            else:
                e["E"] = sng(e["Z"] - ZM[e["SEC"]])
            e["t"] = abs(e["E"]) / DZ
            e["J"] = e["SEC"] + (1 if e["E"] > 0 else -1 if e["E"] < 0 else 0)
            e["held"] = kind in (1, 4)
            supports.append(e)

        # ---- earth state
        UE, EAF, EPF, E0, UAF, UPF, PER = grid(), grid(), grid(), grid(), grid(), grid(), grid()
        for i in range(IT):
            zm = ZM[i]
            for k in (1, 2):
                if not has[k] or zm < TOP[k]:
                    continue
                start, zs = P[k], TOP[k]
                if i > 0 and UE[i - 1][k] != 0:
                    start, zs = UE[i - 1][k], ZM[i - 1]
                b = w.soil[BNR[i][k]]
                g = b["GAO"] if PW[i][k] == 0 else b["GAU"]
                UE[i][k] = sng((zm - zs) * g + start)
            for k in (1, 2):
                if not UE[i][k] > 0:
                    continue
                b = w.soil[BNR[i][k]]
                sign = -1.0 if k == 1 else 1.0
                ue, p = UE[i][k], P[k]
                ea = sng(sign * (ue * b["KAGA"] + p * b["KAV"] + b["C"] * b["KAC"]) * DZ)
                EAF[i][k] = 0.0 if sign * ea < 0 else ea
                EPF[i][k] = sng(sign * (ue * b["KPGA"] + p * b["KPV"] + b["C"] * b["KPC"]) * DZ)
                E0[i][k] = sng(sign * ue * (1 - math.sin(b["PH"] * sng(ANGLE))) * DZ)
                depth = zm - TOP[k]
                UAF[i][k] = sng(-b["USAF"] * depth)
                UPF[i][k] = sng(b["USPF"] * depth)
        if J == 0:
            for i in range(IT):
                for k in (1, 2):
                    EAKT[i][k] = E0[i][k]
                    E00[i][k] = E0[i][k]
        else:
            for i in range(IT):
                for k in (1, 2):
                    E0REFNEU[i][k] = E0REF[i][k]
            settled = [[False] * 3 for _ in range(IT)]
            for k in (1, 2):
                if not w.last_step(J, "E4", k) > w.last_step(J - 1, "E4", k):
                    continue
                for i in range(IT):
                    e0, r0, e00 = E0[i][k], E0REF[i][k], E00[i][k]
                    if e0 == 0:
                        PER[i][k] = sng(-EAKT[i][k])
                        E0REFNEU[i][k] = 0.0
                        settled[i][k] = True
                    elif abs(e0) < abs(r0) and abs(r0) <= abs(e00):
                        d = sng((ZM[i] - TOP[k]) / (w.WL - TOP[k]))
                        R = sng(1 - d ** w.V) if w.V >= 1 else sng((1 - d) ** (-w.V))
                        E0REFNEU[i][k] = sng((e00 - e0) * (1 - w.W) * (1 - R) + e0)
                        PER[i][k] = sng(E0REFNEU[i][k] - r0)
                        settled[i][k] = True
                    elif abs(e0) > abs(r0):
                        PER[i][k] = sng(e0 - r0)
                        E0REFNEU[i][k] = e0
                        settled[i][k] = True
                    elif EAKT[i][k] == 0:
                        PER[i][k] = e0
                        E0REFNEU[i][k] = e0
                        settled[i][k] = True
            for k in (1, 2):
                if not w.last_step(J, "E7", k) > w.last_step(J - 1, "E7", k):
                    continue
                for i in range(IT):
                    if not settled[i][k]:
                        PER[i][k] = sng(PER[i][k] + E0[i][k] - E0VOR[i][k])
                        E0REFNEU[i][k] = E0REF[i][k]
            for k in (1, 2):
                if not PADDED[k]:
                    continue
                for i in range(IT):
                    if E0[i][k] == 0 or settled[i][k]:
                        continue
                    b = w.soil[BNR[i][k]]
                    change = PADD[k] * (1 - math.sin(b["PH"] * sng(ANGLE))) * DZ
                    PER[i][k] = sng(PER[i][k] - change if k == 1 else PER[i][k] + change)
                    E0REFNEU[i][k] = E0REF[i][k]
        sides = [[None, None, None] for _ in range(IT)]
        for i in range(IT):
            for k in (1, 2):
                b = w.soil[BNR[i][k]]
                em = sng(EAKT[i][k] + PER[i][k])
                um = inverse(em, E0[i][k], EAF[i][k], UAF[i][k], b["BA"], b["CA"], EPF[i][k], UPF[i][k],
                             b["BP"], b["CP"])
                sides[i][k] = Side(um, E0[i][k], EAF[i][k], UAF[i][k], b["BA"], b["CA"], EPF[i][k],
                                   UPF[i][k], b["BP"], b["CP"])
        for i in range(IT):
            for k in (1, 2):
                E0VOR[i][k] = E0[i][k]

        if J == 0:
            for i in range(IT):
                for k in (1, 2):
                    E0REF[i][k] = E0[i][k]
                    E0REFNEU[i][k] = E0[i][k]
                    PWVOR[i][k] = PW[i][k]
                # the ground at rest, unbalanced where the sides differ:
                # nothing moves in step 0, the wall takes it in step 1
                carry[i] = E0[i][1] + E0[i][2] + PW[i][1] + PW[i][2]
            continue

        # ---- equilibrium of the step
        fixed = [PER[i][1] + PER[i][2] + (PW[i][1] - PWVOR[i][1]) + (PW[i][2] - PWVOR[i][2]) + carry[i]
                 for i in range(IT)]
        carry = [0.0] * IT
        by_section = {e["SEC"]: e for e in supports}

        def soil_force(i, u):
            return -sides[i][1].change(u) + sides[i][2].change(-u)

        def soil_slope(i, u):
            return -(sides[i][1].slope(u) + sides[i][2].slope(-u))

        def level(e, U):
            return (1 - e["t"]) * U[e["SEC"]] + e["t"] * U[e["J"]]

        def one_sided(e):
            return (e["KK"] == 0) != (e["KKZ"] == 0)

        def total(e, d, given):
            """The force of a spring support displaced by d since it was
            installed and given the force `given` since then."""
            if one_sided(e):
                # the one stiffness both ways; a support without stiffness
                # for displacements to the left (KK 0) takes no force to the
                # right, negative, and one without KKZ none to the left
                k = e["KKZ"] if e["KK"] == 0 else e["KK"]
                t = given + k * d
                return max(t, 0.0) if e["KK"] == 0 else min(t, 0.0)
            return given + (e["KK"] if d > 0 else e["KKZ"]) * d

        def force(e, u):
            """Its force change in the step when its level moves by u, its
            given load of the step aside."""
            return total(e, e["D"] + u, e["G"] + e["P"]) - total(e, e["D"], e["G"]) - e["P"]

        def stiffness(e, u):
            if one_sided(e):
                # the slope of total(): the stiffness while it holds a force,
                # none while it is slack
                k = e["KKZ"] if e["KK"] == 0 else e["KK"]
                t = e["G"] + e["P"] + k * (e["D"] + u)
                if t != 0:
                    return k if (t > 0) == (e["KK"] == 0) else 0.0
            d = e["D"] + u
            return e["KK"] if (d > 0 or (d == 0 and u > 0)) else e["KKZ"]

        # unknowns per section i: U, T (soil force), [S (support force)],
        # then Q and M of border i + 1 (inner borders only)
        index, n = [], 0
        for i in range(IT):
            ix = {"U": n, "T": n + 1}
            n += 2
            if i in by_section:
                ix["S"] = n
                n += 1
            if i < IT - 1:
                ix["Q"], ix["M"] = n, n + 1
                n += 2
            index.append(ix)

        def Q(x, b):
            return Q0 if b == 0 else QN if b == IT else x[index[b - 1]["Q"]]

        def M(x, b):
            return M0 if b == 0 else MN if b == IT else x[index[b - 1]["M"]]

        def linear_rows(i):
            """The linear equations of section i: shear, moment, bending (inner
            sections) and the condition of a held support, as sparse rows
            with their right-hand sides."""
            rows = []
            ix = index[i]
            e = by_section.get(i)
            load = e["P"] if e else 0.0
            lever = (DZ / 2 + e["E"]) if e else 0.0
            # shear: Q[i+1] = Q[i] - (T + S + fixed + P)
            r = {ix["T"]: 1.0}
            c = -fixed[i] - load
            if e:
                r[ix["S"]] = 1.0
            if i < IT - 1:
                r[ix["Q"]] = 1.0
            else:
                c -= QN
            if i > 0:
                r[index[i - 1]["Q"]] = -1.0
            else:
                c += Q0
            rows.append((r, c))
            # moment: M[i+1] = M[i] + dz Q[i+1] + dz/2 (T + fixed) + lever (S + P)
            r = {ix["T"]: -DZ / 2}
            c = DZ / 2 * fixed[i] + lever * load
            if e:
                r[ix["S"]] = -lever
            if i < IT - 1:
                r[ix["M"]] = 1.0
                r[ix["Q"]] = -DZ
            else:
                c += -MN + DZ * QN
            if i > 0:
                r[index[i - 1]["M"]] = -1.0
            else:
                c += M0
            rows.append((r, c))
            # bending around mid-point i: the moments of borders i and i + 1
            if 1 <= i <= IT - 2:
                rows.append(({index[i - 1]["U"]: w.EI, ix["U"]: -2 * w.EI, index[i + 1]["U"]: w.EI,
                              index[i - 1]["M"]: H2, ix["M"]: H2}, 0.0))
            # a held support: its level stands still
            if e and e["held"]:
                r = {ix["U"]: 1 - e["t"]}
                if e["t"]:
                    jj = index[e["J"]]["U"]
                    r[jj] = r.get(jj, 0.0) + e["t"]
                rows.append((r, e["U"]))
            return rows

        linear = [linear_rows(i) for i in range(IT)]
        springs = [e for e in supports if not e["held"]]

        def newton_system(x):
            """Section by section: the soil row and a spring support's row
            linearised at x, then the section's linear rows."""
            U = displacements(x)
            rows, rhs = [], []
            for i in range(IT):
                ix = index[i]
                u = U[i]
                k = soil_slope(i, u) - KMIN
                rows.append({ix["T"]: 1.0, ix["U"]: -k})
                rhs.append(soil_force(i, u) - k * u)
                e = by_section.get(i)
                if e and not e["held"]:
                    us = level(e, U)
                    K = stiffness(e, us)
                    r = {ix["S"]: 1.0, ix["U"]: -K * (1 - e["t"])}
                    if e["t"]:
                        jj = index[e["J"]]["U"]
                        r[jj] = r.get(jj, 0.0) - K * e["t"]
                    rows.append(r)
                    rhs.append(force(e, us) - K * us)
                for r, c in linear[i]:
                    rows.append(r)
                    rhs.append(c)
            return rows, rhs

        def displacements(x):
            return [x[index[i]["U"]] for i in range(IT)]

        def mismatch(x):
            U = displacements(x)
            m = [x[index[i]["T"]] - soil_force(i, U[i]) for i in range(IT)]
            s = [x[index[e["SEC"]]["S"]] - force(e, level(e, U)) for e in springs]
            return m, s

        def slope_along(x, d, lam):
            y = [a + lam * b for a, b in zip(x, d)]
            m, s = mismatch(y)
            U, dU = displacements(y), displacements(d)
            v = sum(dU[i] * m[i] for i in range(IT))
            for e, si in zip(springs, s):
                v += level(e, dU) * si
            return v

        scale = max([abs(v) for row in E0 for v in row] + [abs(v) for row in EPF for v in row]
                    + [abs(v) for v in fixed] + [abs(e["P"]) for e in supports] + [1e-6])
        x = [0.0] * n
        first = True
        for iteration in range(1, 2001):
            rows, rhs = newton_system(x)
            xn = solve(rows, rhs, n)
            d = [b - a for a, b in zip(x, xn)]
            lam = 1.0
            if not first:
                s0 = slope_along(x, d, 0.0)
                if s0 < 0:
                    hi = 1.0
                    while slope_along(x, d, hi) < 0 and hi < 1e6:
                        hi *= 2
                    lo = 0.0 if hi == 1.0 else hi / 2
                    for _ in range(200):
                        mid = (lo + hi) / 2
                        if mid in (lo, hi):
                            break
                        if slope_along(x, d, mid) < 0:
                            lo = mid
                        else:
                            hi = mid
                    lam = (lo + hi) / 2
            x = [a + lam * b for a, b in zip(x, d)]
            first = False
            m, s = mismatch(x)
            worst = max([abs(v) for v in m] + [abs(v) for v in s] + [0.0])
            step = max(abs(lam * v) for v in displacements(d))
            if trace:
                print("   step %d pass %d: lambda %.6g, mismatch %.3e, movement %.3e" % (J, iteration, lam, worst, step))
            if worst <= 1e-9 * scale and step <= 1e-12:
                break
        else:
            raise SystemExit("%s, step %d: no equilibrium (mismatch %.3e)" % (w.name, J, worst))

        # ---- results of the step
        U = displacements(x)
        for e in supports:
            if e["held"]:
                f = x[index[e["SEC"]]["S"]]  # what holds its level
            else:
                f = force(e, level(e, U)) if 1 <= e["UPK"] <= 3 else 0.0
            SPSUM[e["K"]] += f + e["P"]
            SPU[e["K"]] += level(e, U)
            SPP[e["K"]] += e["P"]
            if e["removed"]:
                SPU[e["K"]] = SPP[e["K"]] = 0.0
        for b in range(IT + 1):
            QSUM[b] += Q(x, b)
            MSUM[b] += M(x, b)
        for i in range(IT):
            F[i] += U[i]
            for k in (1, 2):
                sx = U[i] if k == 1 else -U[i]
                pem = sides[i][k].change(sx)
                EAKT[i][k] = sng(EAKT[i][k] + PER[i][k] + (-pem if k == 1 else pem))
                E0REF[i][k] = E0REFNEU[i][k]
                PWVOR[i][k] = PW[i][k]
        done = now
        results.append(dict(step=J, iterations=iteration, M=list(MSUM), F=[1000 * v for v in F],
                            SP={e["K"]: SPSUM[e["K"]] for e in supports}))
    return w, results


def samples(IT):
    """Eleven evenly spaced borders and sections, halves rounded up."""
    borders = [(k * IT + 5) // 10 for k in range(11)]
    sections = [(k * (IT - 1) + 5) // 10 for k in range(11)]
    return borders, sections


def largest(values):
    return max(values, key=abs)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    table = "--table" in sys.argv
    trace = "--trace" in sys.argv
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "wall_panel.json")) as f:
        panel = json.load(f)
    chosen = [int(a) for a in args] or range(len(panel["walls"]))
    for n in chosen:
        w, results = solve_wall(panel, panel["walls"][n], trace)
        borders, sections = samples(w.IT)
        if not table:
            print("== %d %s (IT %d)" % (n, w.name, w.IT))
        for r in results:
            M = [r["M"][b] for b in borders]
            Fs = [r["F"][i] for i in sections]
            sp = sorted(r["SP"].items())
            if table:
                print("    {%d, %d, {%s}, %.7g, {%s}, %.7g, {%s}}," % (
                    n, r["step"], ", ".join("%.7g" % v for v in M), largest(r["M"]),
                    ", ".join("%.7g" % v for v in Fs), largest(r["F"]),
                    ", ".join("{%d, %.7g}" % kv for kv in sp)))
            else:
                print("  step %d (%d Newton steps): largest moment %.7g, largest deflection %.7g mm, supports %s"
                      % (r["step"], r["iterations"], largest(r["M"]), largest(r["F"]),
                         ", ".join("%d: %.7g" % kv for kv in sp) or "-"))
                print("    M at borders %s: %s" % (borders, ", ".join("%.6g" % v for v in M)))
                print("    F at sections %s: %s" % (sections, ", ".join("%.6g" % v for v in Fs)))


if __name__ == "__main__":
    main()
