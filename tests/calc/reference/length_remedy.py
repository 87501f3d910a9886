#!/usr/bin/env python3
"""Independent reference values for the walls on which the test of the
length iteration's remedies follows each remedy its message names
(test_calc, GivenLoads.EveryRemedyOfALengthNotFoundEndsInAConvergedLength).

The pressures: right side 8 z from the head to 14 m, left side -36 (z - 5)
below the excavation level 5 m, a head shear Q0 = 10 kN/m, no head moment;
strips of at most 0.1 m. Conventions and models are those of given_loads.py
(lumped: each strip's force at its mid-point, as the program's beam model has
them; continuous: the pressures integrated exactly) and free_wall.py (the
restraining zero of the free wall).

  free wall               the length at which no moment remains at the foot
                          and the foot takes the counter-force (lumped and
                          exact)
  one support at 1.5 m,   the length at which the foot takes no force
  kappa 0                 (lumped and continuous)
  one support at 1.5 m,   the length at which the foot does not rotate: the
  kappa 1                 wall held at the support and the foot, the moment
                          of the moment area between them about the support
                          vanishes (continuous)
  one support at 1.5 m,   the length at which the foot's rotation has lost
  kappa 0.5               half of its value at free support (the length of
                          kappa 0); the rotation of the wall held at the
                          support and the foot is that moment of the moment
                          area over the span (continuous)

Run: python3 length_remedy.py
"""

import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
from given_loads import Dist, Wall, bisect, integrate, lumped_foot, strips  # noqa: E402
from free_wall import Net, restraining_zero  # noqa: E402

RIGHT = Dist([(0.0, 0.0, 0.0), (14.0, 112.0, 112.0)])
LEFT = Dist([(5.0, 0.0, 0.0), (14.0, -324.0, -324.0)])
DISTS = [RIGHT, LEFT]
Q0 = 10.0
DEZMAX = 0.1
ZS = 1.5


def show(name, value):
    print(f"{name:52s} {value:.7g}")


def free_wall():
    print("\n== free wall")
    net = Net(DISTS, 0.0, Q0, 0.0)
    show("foot level (exact) [m]", restraining_zero(net.g, net.top, net.end))
    lumped = lambda d: lumped_foot(DISTS, strips(DISTS, d, DEZMAX), 0.0, Q0, 0.0, d)[0]
    show("foot level (lumped, strips of 0.1) [m]", restraining_zero(lumped, net.top, net.end, 4000))


def one_support():
    print(f"\n== one support at {ZS}")
    wall = Wall(DISTS, 0.0, Q0, 0.0)

    def R(t):
        # The support force that leaves no moment at the foot.
        return wall.M(t) / (t - ZS)

    def foot_force(t):
        return wall.Q(t, [(ZS, R(t))])

    def foot_force_lumped(t):
        m, q = lumped_foot(DISTS, strips(DISTS, t, DEZMAX), 0.0, Q0, 0.0, t)
        return q - m / (t - ZS)

    show("kappa 0: foot level (continuous) [m]", bisect(foot_force, 6.0, 13.9, 1e-10))
    show("kappa 0: foot level (lumped) [m]", bisect(foot_force_lumped, 6.0, 13.9, 1e-10))

    # No rotation at the foot of the wall held at the support and the foot
    # (no deflection at either): int_zs^t (z - zs) M(z) dz = 0.
    def S(t):
        sup = [(ZS, R(t))]
        return integrate(lambda z: (z - ZS) * wall.M(z, sup), ZS, t, wall.br + [ZS], 200)

    show("kappa 1: foot level (continuous) [m]", bisect(S, 8.5, 13.9, 1e-9))

    # The foot's rotation, by the moment-area rule over the span from the
    # support to the foot (EI cancels in the ratio).
    def phi(t):
        return S(t) / (t - ZS)

    free = bisect(foot_force, 6.0, 13.9, 1e-10)
    fixed = bisect(S, 8.5, 13.9, 1e-9)
    show("kappa 0.5: foot level (continuous) [m]",
         bisect(lambda t: 1.0 - phi(t) / phi(free) - 0.5, free + 1e-6, fixed, 1e-9))


if __name__ == "__main__":
    free_wall()
    one_support()
