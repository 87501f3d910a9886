#include "WallFamily.h"

#include "Variant.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const double kWater = 10;  // unit weight of water [kN/m3]

// A soil down to `bottom` [m]: unit weight above and below water [kN/m3],
// the coefficient of its pressure on the wall and its cohesion [kN/m2].
// Behind the wall the coefficient is the active one; in the pit it is the
// share of the passive one the wall mobilises.
struct Soil {
    const char* name;
    double bottom, gamma, gammaWet, K, c;
};

// The pressure a strip load behind the wall adds between two depths
// [kN/m2], as a rectangle (a jump at either end); none where it is 0.
struct Band {
    double top = 0, bottom = 0, pressure = 0;
};

// The ground of a pit: behind the wall a surcharge, layers and a water
// table; in front of it the excavation to `pit`, one soil below and the
// water in the pit. A level at or below the foot means none.
struct Ground {
    double surcharge;
    std::vector<Soil> layers;
    double waterTable;
    double pit;
    Soil pitSoil;
    double pitWater;
    Band band = {};
};

// The active pressure behind the wall, K sigma'v - 2 c sqrt(K), straight
// between the layer borders and the water table, with a jump at a border.
std::vector<PressurePoint> activePressure(const Ground& g, double H)
{
    std::vector<double> depths = {0.0, H};
    for (const Soil& s : g.layers)
        if (s.bottom < H)
            depths.push_back(s.bottom);
    if (g.waterTable > 0 && g.waterTable < H)
        depths.push_back(g.waterTable);
    if (g.band.pressure != 0)
        for (double z : {g.band.top, g.band.bottom})
            if (z > 0 && z < H)
                depths.push_back(z);
    std::sort(depths.begin(), depths.end());
    depths.erase(std::unique(depths.begin(), depths.end()), depths.end());

    auto soilAt = [&](double z, bool below) -> const Soil& {
        for (const Soil& s : g.layers)
            if (below ? z < s.bottom : z <= s.bottom)
                return s;
        return g.layers.back();
    };
    // Effective vertical stress, summed over the depths above z.
    auto sigma = [&](double z) {
        double s = g.surcharge, top = 0;
        for (double d : depths) {
            if (d <= top)
                continue;
            const double bottom = std::min(d, z);
            const Soil& soil = soilAt(top, true);
            s += (top >= g.waterTable ? soil.gammaWet : soil.gamma) * (bottom - top);
            top = bottom;
            if (top >= z)
                break;
        }
        return s;
    };
    // The band's pressure just above or just below z.
    auto band = [&](double z, bool below) {
        const bool in = below ? g.band.top <= z && z < g.band.bottom : g.band.top < z && z <= g.band.bottom;
        return in ? g.band.pressure : 0.0;
    };
    auto pressure = [&](const Soil& s, double z, bool below) {
        const double e = s.K * sigma(z) - 2 * s.c * std::sqrt(s.K);
        if (e < 0)
            throw std::logic_error("the wall family's active pressure falls below 0");
        return e + band(z, below);
    };
    std::vector<PressurePoint> points;
    for (double z : depths)
        points.push_back({z, z == 0 ? pressure(soilAt(0, true), 0, true) : pressure(soilAt(z, false), z, false),
                          pressure(soilAt(z, true), z, true)});
    return points;
}

// The pit's pressure on the wall, entered negative: from the excavation
// level K sigma'v + 2 c sqrt(K), the cohesion's part a jump there.
std::vector<PressurePoint> pitPressure(const Ground& g, double H)
{
    if (g.pit >= H)
        return {{0, 0, 0}, {H, 0, 0}};
    const Soil& s = g.pitSoil;
    const double start = 2 * s.c * std::sqrt(s.K);
    std::vector<PressurePoint> points = {{0, 0, 0}, {g.pit, 0, -start}};
    // Dry down to the water in the pit, under water below it.
    const double wet = std::clamp(g.pitWater, g.pit, H);
    double sigma = s.gamma * (wet - g.pit);
    if (wet > g.pit && wet < H)
        points.push_back({wet, -(s.K * sigma + start), -(s.K * sigma + start)});
    sigma += s.gammaWet * (H - wet);
    points.push_back({H, -(s.K * sigma + start), -(s.K * sigma + start)});
    return points;
}

// Water from `level` down, hydrostatic; `sign` -1 on the left.
std::vector<PressurePoint> water(double level, double H, double sign)
{
    if (level >= H)
        return {{0, 0, 0}, {H, 0, 0}};
    const double foot = sign * kWater * (H - level);
    return {{0, 0, 0}, {level, 0, 0}, {H, foot, foot}};
}

FamilyWall wallIn(const std::string& title, double H, std::vector<double> supports, const Ground& g)
{
    FamilyWall w;
    w.title = title;
    w.H = H;
    w.supports = std::move(supports);
    w.earthRight = activePressure(g, H);
    w.earthLeft = pitPressure(g, H);
    if (g.waterTable < H || g.pitWater < H) {
        w.waterRight = water(g.waterTable, H, 1);
        w.waterLeft = water(g.pitWater, H, -1);
    }
    return w;
}

// The same wall under one soil behind it, without water and pit: the
// surcharge and the first layer's dry unit weight and coefficient.
FamilyWall smoothTwin(const FamilyWall& real, const Ground& g)
{
    FamilyWall w;
    w.title = real.title + ", smooth twin";
    w.H = real.H;
    w.supports = real.supports;
    const Soil& s = g.layers.front();
    const double head = s.K * g.surcharge, foot = s.K * (g.surcharge + s.gamma * real.H);
    w.earthRight = {{0, head, head}, {real.H, foot, foot}};
    w.earthLeft = {{0, 0, 0}, {real.H, 0, 0}};
    w.smooth = true;
    return w;
}

// A smooth pressure given at the head and the foot, on the right side only.
FamilyWall straight(const std::string& title, double H, std::vector<double> supports, double head, double foot,
                    std::vector<double> scriptForces)
{
    FamilyWall w;
    w.title = title;
    w.H = H;
    w.supports = std::move(supports);
    w.earthRight = {{0, head, head}, {H, foot, foot}};
    w.earthLeft = {{0, 0, 0}, {H, 0, 0}};
    w.smooth = true;
    w.scriptForces = std::move(scriptForces);
    return w;
}

// The wall as the data set holds it: depths and pressures in single
// precision, so that beam theory is worked out for the wall calculated.
// Through the program's own rounding: GCC 12 at -O2 drops the rounding of
// two neighbouring double(float(v)) conversions that it vectorizes.
double single(double v) { return double(vb::toSingle(v)); }

void asEntered(std::vector<PressurePoint>& points)
{
    for (PressurePoint& p : points)
        p = {single(p.z), single(p.above), single(p.below)};
}

void asEntered(FamilyWall& w)
{
    w.H = single(w.H);
    for (double& z : w.supports)
        z = single(z);
    asEntered(w.earthRight);
    asEntered(w.earthLeft);
    asEntered(w.waterRight);
    asEntered(w.waterLeft);
}

}  // namespace

std::vector<std::vector<PressurePoint>> FamilyWall::distributions() const
{
    std::vector<std::vector<PressurePoint>> d = {earthRight, earthLeft};
    if (!waterRight.empty()) {
        d.push_back(waterRight);
        d.push_back(waterLeft);
    }
    return d;
}

std::vector<FamilyWall> wallFamily()
{
    // Soils: name, bottom, gamma, gamma under water, K, c. Behind the wall
    // active coefficients; in the pit half the passive one.
    const auto fill = [](double bottom) { return Soil{"fill", bottom, 17, 9, 0.33, 0}; };
    const auto sand = [](double bottom) { return Soil{"sand", bottom, 18, 10, 0.27, 0}; };
    const auto gravel = [](double bottom) { return Soil{"gravel", bottom, 19, 11, 0.22, 0}; };
    const auto clay = [](double bottom) { return Soil{"clay", bottom, 20, 10, 0.45, 8}; };
    const auto marl = [](double bottom) { return Soil{"marl", bottom, 21, 11, 0.35, 15}; };
    const auto soft = [](double bottom) { return Soil{"soft clay", bottom, 16, 6, 0.6, 0}; };
    const Soil sandPit{"sand", 99, 18, 10, 0.5 * 3.7, 0};
    const Soil gravelPit{"gravel", 99, 19, 11, 0.5 * 4.6, 0};
    const Soil clayPit{"clay", 99, 20, 10, 0.5 * 2.2, 15};
    const Soil marlPit{"marl", 99, 21, 11, 0.5 * 2.8, 25};
    // Dense gravel whose passive pressure the wall mobilises nearly wholly.
    const Soil densePit{"dense gravel", 99, 20, 12, 0.9 * 5.8, 0};

    struct Entry {
        const char* title;
        double H;
        std::vector<double> supports;
        Ground ground;
    };
    const std::vector<Entry> entries = {
        {"8 m, three supports inside sections; fill on sand, water behind and in the pit",
         8, {1.37, 3.41, 5.53}, {10, {fill(2.4), sand(99)}, 3.05, 6.2, sandPit, 6.2}},
        {"8 m, three supports on borders; clay pit beginning between the last two",
         8, {1.2, 3.6, 6.0}, {10, {sand(2.9), clay(99)}, 2.0, 5.1, clayPit, 5.1}},
        {"10 m, three supports inside sections; clay pit beginning between the last two",
         10, {1.733, 4.627, 8.273}, {10, {sand(4.1), clay(99)}, 2.6, 6.35, clayPit, 6.35}},
        {"10 m, three supports on borders; clay pit beginning between the last two",
         10, {2.0, 5.0, 8.0}, {10, {sand(4.1), clay(99)}, 2.6, 6.35, clayPit, 6.35}},
        {"10 m, a support 2 cm above a change from sand to clay",
         10, {2.16, 4.98, 7.71}, {10, {sand(5.0), clay(99)}, 3.4, 6.9, clayPit, 6.9}},
        {"11 m, supports on borders, one 2 cm above a change from sand to clay",
         11, {2.2, 5.5, 8.25}, {10, {sand(5.52), clay(99)}, 2.75, 7.3, clayPit, 7.3}},
        {"12 m, four supports inside sections; two changes of soil in one span",
         12, {1.83, 4.27, 6.71, 9.17}, {15, {fill(4.9), clay(5.85), sand(99)}, 3.3, 8.75, sandPit, 8.75}},
        {"12 m, four supports on borders; two changes of soil in one span",
         12, {1.8, 4.2, 6.6, 9.0}, {15, {fill(4.9), clay(5.85), sand(99)}, 3.3, 8.75, sandPit, 8.75}},
        {"14 m, three supports, long spans; two changes of soil in one span",
         14, {2.45, 7.35, 11.2}, {10, {sand(4.4), clay(5.3), gravel(99)}, 6.1, 9.6, gravelPit, 9.6}},
        {"15 m, five supports inside sections; marl pit beginning between the last two",
         15, {1.62, 4.11, 6.73, 9.38, 12.06}, {20, {fill(2.9), sand(7.45), marl(99)}, 5.2, 10.4, marlPit, 10.4}},
        {"15 m, five supports on borders; marl pit beginning between the last two",
         15, {1.5, 3.75, 6.75, 9.0, 12.0}, {20, {fill(2.9), sand(7.45), marl(99)}, 5.2, 10.4, marlPit, 10.4}},
        {"9.5 m, five supports close together; water behind and in the pit",
         9.5, {1.45, 2.92, 4.51, 6.04, 7.27}, {10, {sand(99)}, 1.8, 5.6, sandPit, 5.6}},
        {"10 m, an inner support close to its neighbour, carrying little",
         10, {1.6, 4.85, 5.4, 8.4}, {10, {fill(3.2), sand(99)}, 4.3, 6.6, sandPit, 6.6}},
        {"13 m, an inner support acting against its neighbours; two on borders",
         13, {1.95, 5.2, 5.87, 10.31}, {15, {sand(6.3), clay(99)}, 2.9, 8.5, clayPit, 8.5}},
        // Short and long walls, few and many supports.
        {"5 m, two supports; water behind and in the pit",
         5, {0.9, 3.05}, {10, {sand(99)}, 2.2, 3.7, sandPit, 3.7}},
        {"6 m, three supports close together",
         6, {0.9, 2.1, 3.3}, {10, {fill(1.6), sand(99)}, 2.5, 4.1, sandPit, 4.1}},
        {"16 m, four supports, a span of 6 m beside short ones",
         16, {1.8, 3.9, 9.9, 12.2}, {10, {sand(5.4), gravel(99)}, 4.1, 12.8, gravelPit, 12.8}},
        {"22 m, three supports, spans of 7 m",
         22, {3.0, 10.5, 17.5}, {10, {fill(2.5), sand(11.0), gravel(99)}, 6.5, 18.4, gravelPit, 18.4}},
        {"25 m, five supports inside sections",
         25, {2.8, 8.2, 13.6, 18.2, 21.3}, {20, {fill(3.0), sand(10.0), marl(99)}, 5.0, 22.0, marlPit, 22.0}},
        {"30 m, seven supports inside sections",
         30, {2.4, 6.3, 10.25, 14.15, 17.95, 21.7, 25.3},
         {20, {fill(3.5), sand(12.0), clay(19.0), marl(99)}, 6.0, 26.0, marlPit, 26.0}},
        {"30 m, seven supports on borders",
         30, {3.0, 7.5, 10.5, 15.0, 18.0, 22.5, 25.5},
         {20, {fill(3.5), sand(12.0), clay(19.0), marl(99)}, 6.0, 26.4, marlPit, 26.4}},
        {"32 m, eight supports inside sections",
         32, {2.2, 5.9, 9.7, 13.5, 17.3, 21.0, 24.6, 27.9},
         {15, {fill(2.0), sand(14.0), gravel(99)}, 4.5, 28.6, gravelPit, 28.6}},
        // Cantilever heads.
        {"7 m, a cantilever head of 3.5 m on two supports",
         7, {3.5, 5.05}, {10, {sand(99)}, 3.0, 5.6, sandPit, 5.6}},
        {"12 m, a cantilever head of 3 m on two supports",
         12, {3.0, 7.35}, {15, {fill(2.2), sand(99)}, 4.5, 8.6, sandPit, 8.6}},
        {"24 m, six supports, a cantilever head of 4 m",
         24, {4.0, 7.7, 11.4, 15.0, 18.4, 20.6}, {15, {fill(2.5), sand(13.0), clay(99)}, 5.0, 21.2, clayPit, 21.2}},
        // Close pairs of anchors, and pairs acting against each other.
        {"20 m, an anchor pair 0.42 m apart inside sections",
         20, {2.6, 7.23, 7.65, 11.8, 14.9}, {20, {fill(3.0), sand(9.5), clay(99)}, 5.5, 15.8, clayPit, 15.8}},
        {"20 m, an anchor pair 0.35 m apart, the upper on a border",
         20, {4.0, 9.0, 9.35, 14.0}, {10, {sand(6.0), marl(99)}, 3.5, 15.4, marlPit, 15.4}},
        {"18 m, an anchor pair 0.5 m apart, the upper on a border",
         18, {2.7, 7.2, 7.7, 12.6}, {10, {fill(2.0), sand(8.4), gravel(99)}, 4.0, 13.5, gravelPit, 13.5}},
        {"14 m, two supports 0.58 m apart acting against each other",
         14, {1.9, 6.4, 6.98, 11.0}, {15, {sand(5.1), clay(99)}, 3.2, 11.6, clayPit, 11.6}},
        {"15 m, two supports 0.58 m apart acting against each other, the upper on a border",
         15, {2.25, 6.75, 7.33, 11.8}, {15, {fill(2.6), sand(99)}, 4.4, 12.3, sandPit, 12.3}},
        // A pulled support, supports near the foot.
        {"12 m, the lowest support pulled by the pit's pressure below it",
         12, {1.5, 4.6, 8.1}, {10, {sand(99)}, 3.3, 8.4, densePit, 8.4}},
        {"10 m, the lowest support 0.6 m above a free foot",
         10, {1.6, 5.2, 9.4}, {10, {fill(2.0), sand(99)}, 3.6, 9.0, sandPit, 9.0}},
        {"11 m, the lowest support 1.4 m above a free foot",
         11, {1.4, 4.9, 9.6}, {10, {sand(99)}, 3.1, 9.9, sandPit, 9.9}},
        // Supports beside jumps and kinks of the pressure.
        {"6.5 m, two supports, one 1 cm below a change from fill to sand",
         6.5, {1.15, 3.51}, {10, {fill(3.5), sand(99)}, 2.8, 4.6, sandPit, 4.6}},
        {"9 m, a support 1 cm above the water table",
         9, {1.2, 3.19, 6.1}, {10, {sand(99)}, 3.2, 6.8, sandPit, 6.8}},
        {"8 m, a support 1 cm above the jump where the clay pit begins",
         8, {1.4, 5.79}, {10, {sand(99)}, 2.6, 5.8, clayPit, 5.8}},
        {"11 m, a thin soft layer holding a support",
         11, {1.5, 4.7, 8.2}, {10, {sand(4.55), soft(4.85), sand(99)}, 3.0, 8.6, sandPit, 8.6}},
        {"13 m, a surcharge band from 1.8 to 5.5 m, a support 1 cm below its lower edge",
         13, {1.3, 4.1, 5.51, 9.4}, {10, {sand(99)}, 4.0, 10.0, sandPit, 10.0, {1.8, 5.5, 25}}},
    };
    std::vector<FamilyWall> walls;
    for (const Entry& e : entries) {
        walls.push_back(wallIn(e.title, e.H, e.supports, e.ground));
        walls.push_back(smoothTwin(walls.back(), e.ground));
    }
    // The walls of the earlier study, with the forces of wall_accuracy.py
    // ("division, three supports").
    walls.push_back(straight("10 m under 10 kN/m2, supports at 1.73, 4.62 and 8.27 m", 10, {1.73, 4.62, 8.27}, 10,
                             10, {-34.7047145, -27.4057992, -37.8894863}));
    walls.push_back(straight("10 m under a triangle 0 .. 60 kN/m2, supports at 1.73, 4.62 and 8.27 m", 10,
                             {1.73, 4.62, 8.27}, 0, 60, {-27.3522985, -82.771498, -189.876204}));
    for (FamilyWall& w : walls)
        asEntered(w);
    return walls;
}
