#!/usr/bin/env python3
"""Independent calculation for the given-displacements method.

A wall is moved by a prescribed displacement field; for every node the script
works out the vertical stress on each side, the limit pressures and limit
displacements, and the earth pressure that the movement mobilises from the
at-rest pressure along the mobilisation law; for every section the bending
moment from the curvature of the displacement line.

Written from the physics, in double precision, with nothing taken from the
program. The C++ tests hard-code what this script prints.

Data set (also written by the tests):
  head z = 0, wall length 6 m, 6 sections, 2 time steps, EI = 10 MNm2
  left  side: soil 0 from z = 0, soil 1 from z = 3.5; surcharge 10 kN/m2; dry
  right side: soil 1 from z = 2;  surcharge 4 kN/m2; water level z = 4.5
Three prescribed fields: a parallel movement, a rotation, a parabola.
"""

import math

Z0, L, IT, IZ, EI = 0.0, 6.0, 6, 2, 10.0 * 1000.0

SOILS = {
    #     gamma_o gamma_u  c    phi   Kag   Kav   Kac   Kpg  Kpv  Kpc  ba   ca   bp   cp   u'a    u'p
    0: dict(go=18, gu=10, c=0, phi=30, kag=0.30, kav=0.30, kac=0.0, kpg=3.0, kpv=3.0, kpc=0.0,
            ba=1.5, ca=2.0, bp=2.0, cp=0.5, usa=0.002, usp=0.02),
    1: dict(go=19, gu=11, c=5, phi=25, kag=0.35, kav=0.35, kac=-1.2, kpg=2.5, kpv=2.5, kpc=3.0,
            ba=1.0, ca=1.0, bp=1.0, cp=1.0, usa=0.001, usp=0.01),
}

SIDES = {
    1: dict(layers=[(0.0, 0), (3.5, 1)], p=10.0, water=None),
    2: dict(layers=[(2.0, 1)], p=4.0, water=4.5),
}

FIELDS = {
    "parallel": dict(U=0.005, Z=0.0, alpha=0.0, P=0.0),
    "rotation": dict(U=0.0, Z=3.0, alpha=-0.1, P=0.0),
    "parabola": dict(U=0.0, Z=0.0, alpha=0.0, P=0.004),
}

DEG = 0.017453292  # the program's angle factor


def soil_at(side, z):
    """Soil of the layer that contains depth z (the deepest top at or above z)."""
    s = None
    for top, n in side["layers"]:
        if top <= z:
            s = n
    return s


def law(u, e0, ua, ea, ba, ca, up, ep, bp, cp):
    """Mobilisation law, magnitudes of the earth values."""
    e0, ea, ep = abs(e0), abs(ea), abs(ep)
    if u == 0:
        return e0
    if u > 0:
        if u >= up:
            return ep
        return e0 + (1 - (1 - u / up) ** bp) ** cp * (ep - e0)
    if u <= ua:
        return ea
    return e0 - (1 - (1 - u / ua) ** ba) ** ca * (e0 - ea)


def vertical_stresses(side, z):
    """sigma at each node: from the surcharge at the ground surface, summing
    the weight of soil interval by interval (soil of the lower node for the
    interval, unit weight below the water level below it)."""
    top = side["layers"][0][0]
    w = side["water"]
    sig = []
    for j, zj in enumerate(z):
        if zj < top:
            sig.append(0.0)
            continue
        if j == 0 or z[j - 1] < top:
            s0, za = side["p"], top
        else:
            s0, za = sig[j - 1], z[j - 1]
        soil = SOILS[soil_at(side, zj)]
        if w is not None and w <= za:
            s = s0 + soil["gu"] * (zj - za)
        elif w is not None and za < w <= zj:
            s = s0 + soil["go"] * (w - za) + soil["gu"] * (zj - w)
        else:
            s = s0 + soil["go"] * (zj - za)
        sig.append(s)
    return sig


def node_pressure(k, zj, sig, u):
    side = SIDES[k]
    top = side["layers"][0][0]
    if zj < top:
        return 0.0
    soil = SOILS[soil_at(side, zj)]
    h = zj - top
    ua, up = -h * soil["usa"], h * soil["usp"]
    ea = max(0.0, sig * soil["kag"] + side["p"] * soil["kav"] + soil["c"] * soil["kac"])
    ep = sig * soil["kpg"] + side["p"] * soil["kpv"] + soil["c"] * soil["kpc"]
    e0 = sig * (1 - math.sin(soil["phi"] * DEG))
    towards_soil = u if k == 1 else -u  # a movement to the left pushes the left soil
    return law(towards_soil, e0, ua, ea, soil["ba"], soil["ca"], up, ep, soil["bp"], soil["cp"])


def main():
    dz = L / IT
    z = [Z0 + j * L / IT for j in range(IT + 1)]
    sig = {k: vertical_stresses(SIDES[k], z) for k in (1, 2)}
    print("sigma left ", ["%.6f" % s for s in sig[1]])
    print("sigma right", ["%.6f" % s for s in sig[2]])
    for name, f in FIELDS.items():
        for t in range(IZ + 1):
            u = [(f["U"] + (f["Z"] - zj) * math.tan(f["alpha"] * DEG) + f["P"]
                  - 4 * f["P"] / L ** 2 * (zj - Z0 - L / 2) ** 2) * t / IZ for zj in z]
            e1 = [node_pressure(1, z[j], sig[1][j], u[j]) for j in range(IT + 1)]
            e2 = [node_pressure(2, z[j], sig[2][j], u[j]) for j in range(IT + 1)]
            m = [0.0] * IT
            for j in range(1, IT - 1):
                m[j] = -(u[j + 1] - 2 * u[j] + u[j - 1]) / dz ** 2 * EI
            print("%s t=%d" % (name, t))
            print("  F[mm]   ", ", ".join("%.7g" % (1000 * v) for v in u))
            print("  EHS left ", ", ".join("%.7g" % v for v in e1))
            print("  EHS right", ", ".join("%.7g" % v for v in e2))
            print("  M        ", ", ".join("%.7g" % v for v in m))


if __name__ == "__main__":
    main()
