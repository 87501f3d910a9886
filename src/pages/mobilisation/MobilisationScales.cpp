#include "MobilisationScales.h"

#include "CalcRuntime.h"
#include "clsGRAFIK.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace mobscales {

const SKALENLISTEN& diagrams()
{
    static const SKALENLISTEN lists = [] {
        SKALENLISTEN l;
        l.ELXMIN = {-8000, -4000, -2000, -1800, -1400, -1000, -800, -600, -400, -720, -300, -280, -240, -200,
                    -180,  -160,  -140,  -120,  -100,  -90,   -80,  -70,  -60,  -50,  -45,  -40,  -35,  -30,
                    -25,   -20,   -15,   -10,   -9,    -8,    -7,   -6,   -5,   -4.5f, -3.5f, -3,  -2.5f, -2,
                    -1.5f, -1,    -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0,   0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1,
                    1.5f,  2,     2.5f,  3,     3.5f,  4,     4.5f, 5,    6,    7,    8,    9,    10,   15,
                    20,    25,    30,    35,    40,    45,    50,   60,   70,   80,   90,   100,  120,  140,
                    160,   180,   200,   240,   280,   300,   340,  380,  400,  600,  800,  1000, 1400, 1800,
                    2000,  4000,  8000};
        // Width, tick intervals and labelled intervals of the u axis.
        const struct {
            float width;
            float ticks;
            float labels;
        } u[] = {{0.1f, 4, 4}, {0.2f, 4, 4}, {0.3f, 3, 3}, {0.4f, 4, 4}, {0.5f, 5, 5}, {1, 5, 5},
                 {1.5f, 3, 3}, {2, 4, 4},    {2.5f, 5, 5}, {3, 3, 3},    {3.5f, 5, 5}, {4, 4, 4},
                 {4.5f, 5, 5}, {5, 5, 5},    {6, 3, 3},    {7, 7, 1},    {8, 4, 4},    {9, 3, 3},
                 {10, 5, 5},   {15, 5, 5},   {20, 5, 5},   {25, 5, 5},   {30, 5, 5},   {35, 5, 5},
                 {40, 4, 4},   {45, 5, 5},   {50, 5, 5},   {60, 3, 3},   {70, 7, 1},   {80, 4, 4},
                 {90, 3, 3},   {100, 5, 5},  {120, 6, 3},  {140, 7, 7},  {160, 8, 4},  {180, 4, 4},
                 {200, 4, 4},  {240, 4, 4},  {280, 4, 4},  {300, 4, 4},  {320, 4, 4},  {340, 7, 7},
                 {360, 6, 3},  {380, 7, 7},  {400, 4, 4},  {480, 6, 3},  {560, 8, 4},  {600, 6, 3},
                 {680, 7, 7},  {760, 4, 4},  {800, 4, 4},  {1000, 4, 4}, {1200, 6, 3}, {1400, 7, 7},
                 {1600, 4, 4}, {1800, 6, 3}, {2000, 4, 4}, {2800, 7, 7}, {3600, 6, 3}, {4000, 4, 4},
                 {8000, 4, 4}, {16000, 4, 4}};
        for (const auto& w : u) {
            l.ELXDIFF.append(w.width);
            l.ELXIT.append(w.ticks);
            l.ELXGIT.append(1);
            l.ELXZL.append(w.labels);
        }
        l.ELYMIN = {0,    1,    2,    3,    4,    5,    10,   15,   20,   25,   30,    35,    40,    45,   50,   60,
                    70,   80,   90,   100,  150,  200,  250,  300,  350,  400,  450,   500,   600,   700,  800,  900,
                    1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000, 7000,  8000,  9000,  10000, 50000,
                    100000};
        l.ELYDIFF = l.ELYMIN.mid(1);
        // Tick intervals of the E widths (the labels at every tick). The
        // widths from 4000 on repeat the counts of the hundreds: 4000 like
        // 400, 9000 like 900, and 50000 and 100000 in fifths.
        l.ELYIT = {1, 2, 3, 4, 5, 5, 3, 4, 5, 6, 7, 4, 3, 5, 3, 7, 4, 6, 5, 3, 4, 5, 6, 7,
                   4, 3, 5, 3, 7, 4, 6, 5, 4, 4, 3, 4, 5, 4, 3, 5, 3, 7, 4, 6, 5, 5, 5};
        for (int i = 0; i < l.ELYIT.size(); ++i)
            l.ELYGIT.append(1);
        l.ELYZL = l.ELYIT;
        return l;
    }();
    return lists;
}

const SKALENLISTEN& normalised()
{
    static const SKALENLISTEN lists = [] {
        SKALENLISTEN l;
        l.ELXMIN = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
        l.ELXDIFF = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
        l.ELXIT = {1, 2, 3, 4, 5, 3, 7, 4, 3, 5};
        l.ELXGIT = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // The range 0.7 is numbered at its ends only.
        l.ELXZL = {1, 2, 3, 4, 5, 3, 1, 4, 3, 5};
        l.ELYMIN = l.ELXMIN;
        l.ELYDIFF = l.ELXDIFF;
        l.ELYIT = l.ELXIT;
        l.ELYGIT = l.ELXGIT;
        l.ELYZL = l.ELXZL;
        return l;
    }();
    return lists;
}

namespace {

// Room for values that are whole multiples only up to the rounding of
// their Single (a stored -0.3 is -0.300000012).
constexpr double Slack = 1e-6;

// The round unit after `unit`: 1, 2, 5, 10, 20, 50, ... times a power of
// ten.
double nextRound(double unit)
{
    const double decade = std::pow(10.0, std::floor(std::log10(unit) + Slack));
    const double m = unit / decade;
    if (m < 1.5)
        return 2 * decade;
    if (m < 3.5)
        return 5 * decade;
    return 10 * decade;
}

// A round unit well below v, to count upwards from.
double firstRoundBelow(double v) { return std::pow(10.0, std::floor(std::log10(v)) - 1); }

// Decimals a step of 1, 2 or 5 times a power of ten needs (0.05: 2; 20: 0).
int decimalsOf(double unit) { return std::max(0, int(-std::floor(std::log10(unit) + Slack))); }

// Fixed ends are worked out in whole millionths, from the seven digits a
// Single holds: -0.3 is -300000, whatever digits its binary form adds.
constexpr int Millionths = 6;
qint64 millionths(double v) { return std::llround(QString::number(v, 'g', 7).toDouble() * 1e6); }

// Trailing zeros of a whole number (of 0: as many as the millionths have).
int trailingZeros(qint64 v)
{
    int z = 0;
    for (v = v < 0 ? -v : v; v != 0 && v % 10 == 0 && z < Millionths; v /= 10)
        ++z;
    return v == 0 ? Millionths : z;
}

// The largest of 1, 2 and 5 times a power of ten that divides v (> 0).
qint64 roundDivisor(qint64 v)
{
    qint64 best = 1;
    for (qint64 decade = 1; decade <= v; decade *= 10)
        for (qint64 m : {1, 2, 5})
            if (m * decade <= v && v % (m * decade) == 0)
                best = m * decade;
    return best;
}

bool isRound(qint64 step) { return step > 0 && roundDivisor(step) == step; }

void applyAxis(const RoundAxis& a, clsGRAFIK& g, bool xAxis)
{
    // One width with its counts: whatever the data inside the ends, the
    // scaling comes out at these ends and ticks.
    const float start = float(a.start), end = float(a.end());
    const QList<float> starts{start, end}, width{calc::sng(double(end) - start)};
    const QList<float> count{float(a.intervals)}, one{1.0f};
    if (xAxis) {
        g.ELXMIN(starts);
        g.ELXDIFF(width);
        g.ELXIT(count);
        g.ELXGIT(one);
        g.ELXZL(count);
        g.ESKZX(a.format());
    } else {
        g.ELYMIN(starts);
        g.ELYDIFF(width);
        g.ELYIT(count);
        g.ELYGIT(one);
        g.ELYZL(count);
        g.ESKZY(a.format());
    }
}

}  // namespace

QString RoundAxis::format() const
{
    return decimals > 0 ? QStringLiteral("#0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("#0");
}

void RoundAxis::applyX(clsGRAFIK& g) const { applyAxis(*this, g, true); }
void RoundAxis::applyY(clsGRAFIK& g) const { applyAxis(*this, g, false); }

RoundAxis around(double lo, double hi, int maxIntervals)
{
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    if (!(hi > lo))
        hi = lo + 1;
    maxIntervals = std::max(1, maxIntervals);
    RoundAxis a;
    for (double unit = firstRoundBelow((hi - lo) / maxIntervals);; unit = nextRound(unit)) {
        const double first = std::floor(lo / unit + Slack), last = std::ceil(hi / unit - Slack);
        const int n = std::max(1, int(last - first));
        if (n <= maxIntervals) {
            a.start = first * unit;
            a.step = unit;
            a.intervals = n;
            a.decimals = decimalsOf(unit);
            return a;
        }
    }
}

RoundAxis within(double lo, double hi, int maxIntervals)
{
    RoundAxis a;
    a.start = lo;
    const qint64 L = millionths(lo), W = millionths(hi) - L;
    if (!std::isfinite(lo) || !std::isfinite(hi) || W <= 0) {
        a.step = 1;
        a.intervals = 1;
        a.decimals = std::max(0, Millionths - trailingZeros(L));
        return a;
    }
    maxIntervals = std::max(1, maxIntervals);
    // The ticks of n intervals, in millionths, are L + i * W / n: a round
    // step of which L is a multiple where there is one, the most intervals
    // first.
    for (int n = maxIntervals; n >= 1; --n) {
        const qint64 S = W / n;
        if (W % n == 0 && isRound(S) && L % S == 0) {
            a.step = double(S) / 1e6;
            a.intervals = n;
            a.decimals = std::max(0, Millionths - trailingZeros(S));
            return a;
        }
    }
    // Else the ticks that are multiples of the roundest unit: in two
    // intervals or more before one, then the roundest, then the most.
    std::tuple<bool, qint64, int> best{false, 0, 1};
    for (int n = maxIntervals; n >= 1; --n) {
        if (W % n != 0)
            continue;
        const qint64 S = W / n, common = std::gcd(L < 0 ? -L : L, S);
        best = std::max(best, std::tuple<bool, qint64, int>{n >= 2, roundDivisor(common), n});
    }
    const int n = std::get<2>(best);
    const qint64 S = W / n;
    a.step = double(S) / 1e6;
    a.intervals = n;
    a.decimals = std::max(0, Millionths - trailingZeros(std::gcd(L < 0 ? -L : L, S)));
    return a;
}

}  // namespace mobscales
