#include "SectionForceLines.h"

#include <algorithm>
#include <cmath>

namespace sectionforces {

namespace {

// Forces closer than this [m] act at one depth.
constexpr double SameDepth = 1e-6;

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
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double za = z[i], zb = z[i + 1];
        const double lo = std::min(za, zb), hi = std::max(za, zb);
        // The forces of the section, by depth; the soil's share at the
        // mid-point is the shear drop across the section less the supports.
        QList<Event> events;
        double supported = 0;
        for (const PointForce& f : supports) {
            if (f.section != i)
                continue;
            events << Event{std::clamp(double(f.z), lo, hi), double(f.force)};
            supported += f.force;
        }
        events << Event{(za + zb) / 2, double(Q[i]) - Q[i + 1] - supported};
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.z < b.z; });

        double q = Q[i], m = M[i], at = za;
        for (qsizetype k = 0; k < events.size(); ++k) {
            const double ze = events[k].z;
            double F = events[k].force;
            // Forces at one depth jump together.
            while (k + 1 < events.size() && events[k + 1].z - ze < SameDepth)
                F += events[++k].force;
            m += q * (ze - at);
            at = ze;
            add(out.shear, q, ze);
            q -= F;
            add(out.shear, q, ze);
            // Points on a border take the stored moment there.
            if (ze - lo > SameDepth && hi - ze > SameDepth)
                add(out.moment, m, ze);
        }
        add(out.shear, Q[i + 1], zb);
        add(out.moment, M[i + 1], zb);
    }
    return out;
}

}  // namespace sectionforces
