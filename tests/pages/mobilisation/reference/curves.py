#!/usr/bin/env python3
"""Points of the mobilisation law that the page tests expect, reckoned
apart from the program: the passive branch E0 + (1 - (1 - l)^bp)^cp (EPF - E0)
and the normalised law M = (1 - (1 - l)^b)^c."""


def branch(l, e0, ef, b, c):
    return e0 + (1 - (1 - l) ** b) ** c * (ef - e0)


# Figure 42, soil 2 (bp 0.5, cp 2), step 2 (E0 45, EPF 220, UPF 11), points
# j = 7 and 8 with l = j^2 / 49^2.
for j in (7, 8):
    l = j * j / 49 ** 2
    print("figure 42, j = %d: u = %.6f mm, E = %.6f kN/m" % (j, l * 11, branch(l, 45, 220, 0.5, 2)))

# Figures 44 and 45: b = 2, c = 1 at j = 7 (l = 7/49 = 1/7): 1 - (6/7)^2 = 13/49.
print("normalised, b 2, c 1, j = 7: M = %.6f (13/49 = %.6f)" % (branch(7 / 49, 0, 1, 2, 1), 13 / 49))
print("normalised, b 2, c 1, j = 8: M = %.6f" % branch(8 / 49, 0, 1, 2, 1))
