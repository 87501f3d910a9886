#!/usr/bin/env python3
"""Independent reference values for the places of supports on section
borders and mid-points (test_calc, SupportPlaces_test.cpp).

Exact decimal arithmetic (fractions): a wall from the head at 0 to L cut
into IT sections of L / IT; section i from i L / IT to (i + 1) L / IT, its
mid-point halfway. A support on a border belongs to the section below it;
on several supports under given loads the field a runs from mid-point a - 1
(excluded) to mid-point a (included). Statics of a wall held by two
supports at z1 and z2 against a head shear Q0 (no moment at the head, none
and no shear at the free foot): A + B = Q0 and Q0 L = A (L - z1) + B (L - z2)
(moments about the foot); the shear just above the first support is Q0,
just above the second Q0 - A, below it 0.

Also the smallest number of sections above IT that puts each of the
supports in a section (or field) of its own from 2 to n - 3, as the
refusal of two supports in one section names it.

Run: python3 support_places.py
"""

from fractions import Fraction as F
import math


def section(z, L, IT):
    p = F(z) * IT / F(L)
    return int(math.floor(p))


def field(z, L, IT):
    p = F(z) * IT / F(L) - F(1, 2)
    if p <= 0:
        return 0
    return min(int(math.ceil(p)), IT)


def statics(z1, z2, L, Q0):
    z1, z2, L, Q0 = F(z1), F(z2), F(L), F(Q0)
    # Q0 L = A (L - z1) + (Q0 - A)(L - z2)
    A = (Q0 * L - Q0 * (L - z2)) / ((L - z1) - (L - z2))
    return A, Q0 - A


def separating(zs, L, IT, fields):
    for n in range(IT + 1, 10001):
        places = [field(z, L, n) if fields else section(z, L, n) for z in zs]
        if all(2 <= p <= n - 3 for p in places) and len(set(places)) == len(places):
            return n
    return 0


def main():
    print("== displacement-dependent method: sections of the supports")
    walls = [("8 m, 20 sections", 8, 20, ["2.80", "2.60"]),
             ("10 m, 100 sections", 10, 100, ["1.00", "0.95"]),
             ("10 m, 200 sections", 10, 200, ["1.00", "0.975"]),
             ("10 m, 200 sections", 10, 200, ["1.00", "0.98"])]
    for name, L, IT, zs in walls:
        print(name, [(z, section(F(z), L, IT)) for z in zs])

    print("\n== two held supports at 2.0 and 7.0 m of a 10 m wall, head shear 10 kN/m")
    A, B = statics(F("2.0"), F("7.0"), 10, 10)
    print("A =", float(A), " B =", float(B), " Q above A =", 10, " Q above B =", float(10 - A))
    for IT in (10, 20, 30, 40, 50, 100, 200, 400, 1000):
        print(f"IT {IT:5d}: sections {section(F('2.0'), 10, IT)}, {section(F('7.0'), 10, IT)}"
              f"  fields {field(F('2.0'), 10, IT)}, {field(F('7.0'), 10, IT)}")

    print("\n== given loads: supports at a mid-point and on the border below it")
    for IT, z1, z2 in ((100, "0.95", "1.00"), (200, "0.975", "1.00")):
        A, B = statics(F(z1), F(z2), 10, 10)
        print(f"IT {IT}: {z1}, {z2}: fields {field(F(z1), 10, IT)}, {field(F(z2), 10, IT)}, "
              f"sections {section(F(z1), 10, IT)}, {section(F(z2), 10, IT)}; A = {float(A)}, B = {float(B)}, "
              f"Q above the second = {float(10 - A)}")

    print("\n== sections that separate")
    print("4.2, 4.8 on 10 sections of 1 m:", separating([F("4.2"), F("4.8")], 10, 10, False))
    print("2.2, 5.0, 2.1 on 20 fields of 0.5 m:", separating([F("2.2"), F("5.0"), F("2.1")], 10, 20, True))
    print("0.6, 5 on 20 fields of 0.5 m:", separating([F("0.6"), F("5")], 10, 20, True))
    print("2.25, 8.8 on 20 fields of 0.5 m:", separating([F("2.25"), F("8.8")], 10, 20, True))
    print("8.0 on 10 sections of 1 m:", separating([F("8.0")], 10, 10, False))


if __name__ == "__main__":
    main()
