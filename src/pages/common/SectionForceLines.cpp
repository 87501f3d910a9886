#include "SectionForceLines.h"

#include "SectionLevels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sectionforces {

bool sameDepth(double a, double b)
{
    // The calculation's own rule, by which it places the supports.
    return levels::sameLevel(a, b);
}

namespace {

struct Event {
    double z;
    double force;
};

void add(Line& line, double value, double z)
{
    // A point on the last one adds nothing to the line.
    if (!line.z.isEmpty() && line.z.last() == float(z) && line.value.last() == float(value))
        return;
    line.value << float(value);
    line.z << float(z);
}

// Section i from its upper border za (shear Qa just below it, moment Ma) to
// its lower border zb (shear Qb just above it): the moment carried on past
// every force of the section, its soil's share at the mid-point being what
// Qa and Qb leave once the section's supports are taken off. Adds the points
// to `out` when it is given; answers the moment it arrives with at zb.
double walk(double za, double zb, double Qa, double Qb, double Ma, const QList<PointForce>& supports, Lines* out)
{
    const double lo = std::min(za, zb), hi = std::max(za, zb);
    QList<Event> events;
    double supported = 0;
    for (const PointForce& f : supports) {
        // One on a border acts at the border's own depth.
        const double at = sameDepth(f.z, lo) ? lo : sameDepth(f.z, hi) ? hi : std::clamp(double(f.z), lo, hi);
        events << Event{at, double(f.force)};
        supported += f.force;
    }
    events << Event{(za + zb) / 2, Qa - Qb - supported};
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.z < b.z; });

    double q = Qa, m = Ma, at = za;
    for (qsizetype k = 0; k < events.size(); ++k) {
        const double ze = events[k].z;
        double F = events[k].force;
        // Forces at one depth jump together.
        while (k + 1 < events.size() && sameDepth(events[k + 1].z, ze))
            F += events[++k].force;
        m += q * (ze - at);
        at = ze;
        if (out)
            add(out->shear, q, ze);
        q -= F;
        if (!out)
            continue;
        add(out->shear, q, ze);
        // Points on a border take the stored moment there.
        if (!sameDepth(ze, za) && !sameDepth(ze, zb))
            add(out->moment, m, ze);
    }
    return m + q * (zb - at);
}

// The supports of each section 0 .. n-2.
//
// A support on a border between two sections acts at the border, and the
// stored shear force there is the one just above or just below its jump,
// depending on which section the calculation counted it in; rounding
// decides that for a depth that single precision misses by a hair. Counted
// in the wrong one, its force would be taken off the border value a second
// time. The moments tell: the section above arrives at the stored moment of
// the border only with the support in the right section (the two ways
// differ by the support's force times half a section, the lever of the
// soil's share that changes by it). The borders are settled from the head
// down, so the section above knows the supports it has.
QList<QList<PointForce>> place(const QList<float>& z, const QList<float>& Q, const QList<float>& M, qsizetype n,
                               const QList<PointForce>& supports)
{
    const qsizetype sections = n - 1;
    QList<QList<PointForce>> in(sections);
    if (sections < 1)
        return in;
    std::vector<std::pair<qsizetype, PointForce>> onBorders;
    for (const PointForce& f : supports) {
        if (f.section >= 0) {
            if (f.section < sections)
                in[f.section] << f;
            continue;
        }
        const bool inside = (f.z >= z[0] || sameDepth(f.z, z[0])) && (f.z <= z[n - 1] || sameDepth(f.z, z[n - 1]));
        if (!inside)
            continue;
        qsizetype s = 0;
        while (s + 1 < sections && (z[s + 1] < f.z || sameDepth(z[s + 1], f.z)))
            ++s;
        if (s > 0 && sameDepth(z[s], f.z))
            onBorders.push_back({s, f});
        else
            in[s] << f;
    }
    std::stable_sort(onBorders.begin(), onBorders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [k, f] : onBorders) {
        QList<PointForce> withIt = in[k - 1];
        withIt << f;
        const double without = walk(z[k - 1], z[k], Q[k - 1], Q[k], M[k - 1], in[k - 1], nullptr);
        const double with = walk(z[k - 1], z[k], Q[k - 1], Q[k], M[k - 1], withIt, nullptr);
        (std::fabs(with - M[k]) < std::fabs(without - M[k]) ? in[k - 1] : in[k]) << f;
    }
    return in;
}

}  // namespace

float Line::lowest() const { return value.isEmpty() ? 0 : *std::min_element(value.begin(), value.end()); }
float Line::highest() const { return value.isEmpty() ? 0 : *std::max_element(value.begin(), value.end()); }

Lines fromBorders(const QList<float>& z, const QList<float>& Q, const QList<float>& M,
                  const QList<PointForce>& supports)
{
    Lines out;
    const qsizetype n = std::min({z.size(), Q.size(), M.size()});
    if (n == 0)
        return out;
    add(out.shear, Q[0], z[0]);
    add(out.moment, M[0], z[0]);
    const QList<QList<PointForce>> in = place(z, Q, M, n, supports);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        walk(z[i], z[i + 1], Q[i], Q[i + 1], M[i], in[i], &out);
        add(out.shear, Q[i + 1], z[i + 1]);
        add(out.moment, M[i + 1], z[i + 1]);
    }
    return out;
}

QList<int> shearRowAtEachDepth(const QList<float>& z)
{
    QList<int> row(z.size());
    for (qsizetype i = z.size() - 1; i >= 0; --i)
        row[i] = i + 1 < z.size() && sameDepth(z[i], z[i + 1]) ? row[i + 1] : int(i);
    return row;
}

QList<DepthRow> bordersAndNodes(const QList<float>& borderZ, const QList<float>& nodeZ, const QList<int>& nodes)
{
    auto depth = [](const QList<float>& z, int i) { return i >= 0 && i < z.size() ? z[i] : NAN; };
    auto known = [](float z) { return !std::isnan(z); };
    // Whether node k acts above border b, and whether at its depth.
    auto above = [&](int k, int b) {
        const float zk = depth(nodeZ, k), zb = depth(borderZ, b);
        if (known(zk) && known(zb))
            return zk < zb && !sameDepth(zk, zb);
        return k <= b;
    };
    auto at = [&](int k, int b) {
        const float zk = depth(nodeZ, k), zb = depth(borderZ, b);
        return known(zk) && known(zb) && sameDepth(zk, zb);
    };

    QList<DepthRow> rows;
    qsizetype next = 0;
    for (int b = 0; b < borderZ.size(); ++b) {
        while (next < nodes.size() && above(nodes[next], b))
            rows << DepthRow{-1, nodes[next++]};
        DepthRow row{b, -1};
        if (next < nodes.size() && at(nodes[next], b))
            row.node = nodes[next++];
        rows << row;
    }
    // Below the last border: the foot of a wall whose last rows are missing.
    while (next < nodes.size())
        rows << DepthRow{-1, nodes[next++]};
    return rows;
}

}  // namespace sectionforces
