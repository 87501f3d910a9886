#!/usr/bin/env python3
"""Independent calculation of the earth-pressure state of a staged data set.

For every section and wall side: the vertical stress at the mid-point, the
at-rest, active and passive forces and the limit displacements, and the
change of the earth force that a change of the construction state causes,
with the prestress rule (part of the earlier at-rest force survives an
unloading). Only sections whose change does not depend on the wall movement
of an earlier step are printed (an excavated section loses whatever force it
carried; the test checks those against the earlier step's result).

Written by hand from the rules, in double precision; the C++ test hard-codes
what this script prints.

Data set (also written by the test):
  head z = 0, wall length 10 m, 10 sections (dz = 1), prestress v = 1.5, w = 0.2
  soil 0: gamma above / below water 18 / 10, phi 30, c = 0, Kag = Kav = 0.3,
          Kpg = Kpv = 3, u'a = 0.01, u'p = 0.05, exponents 1
  step 0: ground at z = 0 on both sides, surcharge 10 left, 4 right, no water
  step 1: right ground lowered to z = 2
  step 2: right ground lowered to z = 4 and right water from z = 5
          (pressure 0 at z = 5, 50 at z = 10); left ground lowered to z = 1
  step 3: left surcharge raised by 5 (total 15)
"""

import math

DZ, WL, V, W = 1.0, 10.0, 1.5, 0.2
GO, GU, PHI, KAG, KAV, KPG, KPV, USA, USP = 18.0, 10.0, 30.0, 0.3, 0.3, 3.0, 3.0, 0.01, 0.05
K0 = 1 - math.sin(PHI * 0.017453292)
ZM = [(i + 0.5) * DZ for i in range(10)]

# per step and side: ground level, total surcharge, water (level, pressures)
STATE = {
    0: {1: (0.0, 10.0, None), 2: (0.0, 4.0, None)},
    1: {1: (0.0, 10.0, None), 2: (2.0, 4.0, None)},
    2: {1: (1.0, 10.0, None), 2: (4.0, 4.0, ((5.0, 0.0), (10.0, 50.0)))},
    3: {1: (1.0, 15.0, None), 2: (4.0, 4.0, ((5.0, 0.0), (10.0, 50.0)))},
}


def water_pressure(water, z):
    if water is None or z < water[0][0]:
        return 0.0
    (z1, w1), (z2, w2) = water
    return w2 - (w2 - w1) * (z2 - z) / (z2 - z1)


def side(step, k):
    """Vertical stress and the forces of every section of one side (signed:
    left negative)."""
    top, p, water = STATE[step][k]
    sign = -1 if k == 1 else 1
    out = []
    prev = None  # (stress, level) of the section above, when it lies in soil
    for zm in ZM:
        if zm < top:
            out.append(None)
            prev = None
            continue
        s, zs = (p, top) if prev is None else prev
        g = GU if water_pressure(water, zm) != 0 else GO
        ue = (zm - zs) * g + s
        prev = (ue, zm)
        h = zm - top
        out.append(dict(ue=ue, e0=sign * ue * K0 * DZ,
                        ea=sign * max(0.0, (ue * KAG + p * KAV) * DZ),
                        ep=sign * (ue * KPG + p * KPV) * DZ,
                        ua=-USA * h, up=USP * h, top=top))
    return out


def prestress(e0, r0, e00, zm, top):
    d = (zm - top) / (WL - top)
    r = 1 - d ** V if V >= 1 else (1 - d) ** (-V)
    ref = (e00 - e0) * (1 - W) * (1 - r) + e0
    return ref - r0, ref


def main():
    s = {t: {k: side(t, k) for k in (1, 2)} for t in STATE}
    e00 = {k: [x["e0"] if x else 0.0 for x in s[0][k]] for k in (1, 2)}
    ref = {k: e00[k][:] for k in (1, 2)}

    def show(t, k, i, per):
        x = s[t][k][i]
        print("step %d side %d section %d: UE %.7g E0 %.7g EAF %.7g EPF %.7g UAF[mm] %.7g UPF[mm] %.7g PER %.7g"
              % (t, k, i, x["ue"], x["e0"], x["ea"], x["ep"], 1000 * x["ua"], 1000 * x["up"], per))

    # step 1: right ground 0 -> 2; unloading below, prestress kept
    for i, zm in enumerate(ZM):
        x = s[1][2][i]
        if x:
            per, ref[2][i] = prestress(x["e0"], ref[2][i], e00[2][i], zm, x["top"])
            show(1, 2, i, per)
    # step 2: right ground 2 -> 4 with new water: one change, from the
    # reference of step 1; left ground 0 -> 1 from the reference of step 0
    for k in (2, 1):
        for i, zm in enumerate(ZM):
            x = s[2][k][i]
            if x:
                per, ref[k][i] = prestress(x["e0"], ref[k][i], e00[k][i], zm, x["top"])
                show(2, k, i, per)
    # step 3: left surcharge +5: at-rest change 5 * K0 * dz towards the right
    for i, zm in enumerate(ZM):
        x = s[3][1][i]
        if x:
            show(3, 1, i, -5 * K0 * DZ)
    for i in (4, 9):
        show(3, 2, i, 0.0)


if __name__ == "__main__":
    main()
