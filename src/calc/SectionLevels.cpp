/*
 * Snaps levels to the borders and mid-points of equal sections within the sameLevel tolerance,
 * then places them: sectionOf tries a border first, fieldOf a mid-point first, and
 * sectionsSeparating raises the section count until each level gets its own allowed place.
 */
#include "SectionLevels.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace levels {

bool sameLevel(double a, double b)
{
    return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

int Sections::borderAt(double z) const
{
    if (!(dz > 0) || IT < 2)
        return -1;
    // Nearest border: with Z = 0, dz = 0.1, z = 0.99999 gives b = 10, and sameLevel then confirms
    // it.
    const double b = std::round((z - Z) / dz);
    if (!(b >= 1 && b <= IT - 1))
        return -1;
    return sameLevel(z, border(int(b))) ? int(b) : -1;
}

int Sections::midPointAt(double z) const
{
    if (!(dz > 0) || IT < 1)
        return -1;
    const double i = std::round((z - Z) / dz - 0.5);
    if (!(i >= 0 && i <= IT - 1))
        return -1;
    return sameLevel(z, midPoint(int(i))) ? int(i) : -1;
}

int Sections::sectionOf(double z) const
{
    if (!(dz > 0) || IT < 1)
        return -1;
    const double foot = border(IT);
    if ((z < Z && !sameLevel(z, Z)) || (z > foot && !sameLevel(z, foot)))
        return -1;
    const int b = borderAt(z);
    if (b >= 0)
        return b;
    // The clamp puts levels within tolerance beyond the head or the foot into sections 0 and IT-1.
    return std::clamp(int(std::floor((z - Z) / dz)), 0, IT - 1);
}

int Sections::fieldOf(double z) const
{
    if (!(dz > 0) || IT < 1)
        return 0;
    const int m = midPointAt(z);
    if (m >= 0)
        return m;
    const double p = (z - Z) / dz - 0.5;
    if (p <= 0)
        return 0;
    // With Z = 0, dz = 0.1, z = 0.27 and IT of at least 3: p = 2.2, field 3.
    return std::min(int(std::ceil(p)), IT);
}

int sectionsSeparating(const std::vector<double>& z, double Z, double WL, int from, int most, bool fields,
                       int firstPlace, int lastPlaces)
{
    for (int n = std::max(from + 1, 1); n <= most; ++n) {
        const Sections s{Z, (WL - Z) / n, n};
        std::set<int> taken;
        bool apart = true;
        for (double level : z) {
            const int place = fields ? s.fieldOf(level) : s.sectionOf(level);
            // A failed insert means two levels share one place.
            if (place < firstPlace || place > n - 1 - lastPlaces || !taken.insert(place).second) {
                apart = false;
                break;
            }
        }
        if (apart)
            return n;
    }
    return 0;
}

}  // namespace levels
