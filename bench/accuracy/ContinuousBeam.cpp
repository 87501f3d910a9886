/*
 * Works out a continuous beam in closed form: support forces, shear force, moment and deflection
 * of a wall under piecewise straight pressure. The constructor turns each distribution into
 * Macaulay terms, each a depth, a jump and a change of slope, and then calls solve. solve fills
 * m_R, m_C1 and m_C2, which Q, M and w need, so every query comes after construction. Q, M and w
 * add the pressure integrals to the support forces lying above z. largestMoment checks the breaks
 * and the shear zeros between them, and largestDeflection samples the bending line.
 */
#include "ContinuousBeam.h"

#include <algorithm>
#include <cmath>
#include <utility>

ContinuousBeam::ContinuousBeam(const std::vector<std::vector<PressurePoint>>& distributions,
                               std::vector<double> supports, double H, double EI)
    : m_supports(std::move(supports)), m_H(H), m_EI(EI)
{
    for (const std::vector<PressurePoint>& points : distributions) {
        double slope = 0, pressure = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            // Slope of the straight piece down to the next point, and 0 after the last point, so
            // the pressure stays constant below it.
            const double next = i + 1 < points.size()
                                    ? (points[i + 1].above - points[i].below) / (points[i + 1].z - points[i].z)
                                    : 0.0;
            // At the first point the pressure rises from zero; later, the jump is measured from
            // the pressure the previous piece reached. For example, the points (0, 0, 10) and (2,
            // 20, 20) give the terms {0, 10, 5} and {2, 0, -5}.
            m_terms.push_back({points[i].z, points[i].below - (i == 0 ? 0.0 : pressure), next - slope});
            slope = next;
            if (i + 1 < points.size())
                pressure = points[i + 1].above;
        }
    }
    solve();
}

double ContinuousBeam::Q(double z, bool below) const
{
    double q = -integral(z, 0);
    for (size_t j = 0; j < m_supports.size(); ++j)
        if (m_supports[j] < z || (below && m_supports[j] == z))
            q -= m_R[j];
    return q;
}

double ContinuousBeam::M(double z) const
{
    double m = -integral(z, 1);
    for (size_t j = 0; j < m_supports.size(); ++j)
        if (z > m_supports[j])
            m -= m_R[j] * (z - m_supports[j]);
    return m;
}

double ContinuousBeam::w(double z) const
{
    double EIw = m_C1 + m_C2 * z + integral(z, 3) / 6;
    for (size_t j = 0; j < m_supports.size(); ++j)
        if (z > m_supports[j])
            EIw += m_R[j] * std::pow(z - m_supports[j], 3) / 6;
    // EI w in kNm3/m divided by EI gives metres; the factor 1000 turns them into millimetres.
    return 1000 * EIw / m_EI;
}

std::vector<double> ContinuousBeam::breaks() const
{
    std::vector<double> at = {0.0, m_H};
    at.insert(at.end(), m_supports.begin(), m_supports.end());
    // Pressure points on the same depth give zero-length intervals, which largestMoment skips
    // because no root satisfies lo + xi < hi.
    for (const Term& t : m_terms)
        if (t.c > 0 && t.c < m_H)
            at.push_back(t.c);
    std::sort(at.begin(), at.end());
    return at;
}

double ContinuousBeam::largestMoment() const
{
    const std::vector<double> ends = breaks();
    std::vector<double> at = ends;
    for (size_t i = 0; i + 1 < ends.size(); ++i) {
        const double lo = ends[i], hi = ends[i + 1];
        // Q(lo + x) = q - p x - s x^2 / 2, p and s the pressure and its
        // slope just below lo.
        double p = 0, s = 0;
        for (const Term& t : m_terms)
            if (t.c <= lo) {
                // Each term at or above lo adds its jump plus its slope carried down to lo.
                p += t.jump + t.slope * (lo - t.c);
                s += t.slope;
            }
        const double q = Q(lo, true);
        std::vector<double> x;
        if (s == 0) {
            if (p != 0)
                x.push_back(q / p);
        } else if (const double d = p * p + 2 * s * q; d >= 0) {
            x.push_back((-p + std::sqrt(d)) / s);
            x.push_back((-p - std::sqrt(d)) / s);
        }
        for (double xi : x)
            if (xi > 0 && lo + xi < hi)
                at.push_back(lo + xi);
    }
    double largest = 0;
    for (double z : at)
        largest = std::fabs(M(z)) > std::fabs(largest) ? M(z) : largest;
    return largest;
}

double ContinuousBeam::largestDeflection() const
{
    // A scale for the errors only: the bending line sampled finely and its
    // largest value refined by golden section within the step around it.
    const int n = 4000;
    double best = 0;
    for (int i = 0; i <= n; ++i)
        best = std::fabs(w(m_H * i / n)) > std::fabs(w(best)) ? m_H * i / n : best;
    double lo = std::max(0.0, best - m_H / n), hi = std::min(m_H, best + m_H / n);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 80; ++k) {
        const double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
        if (std::fabs(w(c)) > std::fabs(w(d)))
            hi = d;
        else
            lo = c;
    }
    const double refined = w((lo + hi) / 2);
    return std::fabs(refined) > std::fabs(w(best)) ? refined : w(best);
}

double ContinuousBeam::integral(double z, int k) const
{
    double sum = 0;
    for (const Term& t : m_terms) {
        // The Macaulay bracket is zero above its point.
        if (z <= t.c)
            continue;
        const double d = z - t.c;
        sum += t.jump * std::pow(d, k + 1) / (k + 1) + t.slope * std::pow(d, k + 2) / ((k + 1) * (k + 2));
    }
    return sum;
}

// Unknowns: the support forces R_j and the constants C1 and C2. Equations:
// the forces and their moments about the head balance the pressure, and the
// deflection is 0 at every support.
void ContinuousBeam::solve()
{
    // There are n support forces plus C1 and C2. Row 0 balances the forces, row 1 balances their
    // moments about the head, and each later row sets the deflection to zero at one support.
    const size_t n = m_supports.size(), N = n + 2;
    std::vector<std::vector<double>> a(N, std::vector<double>(N + 1, 0.0));
    for (size_t j = 0; j < n; ++j) {
        a[0][j] = 1;
        a[1][j] = m_supports[j];
    }
    a[0][N] = -integral(m_H, 0);
    // integral(H, 1) = H int p - int u p, so this difference is int u p.
    a[1][N] = -(m_H * integral(m_H, 0) - integral(m_H, 1));  // -int_0^H u p(u) du
    for (size_t i = 0; i < n; ++i) {
        const double s = m_supports[i];
        for (size_t j = 0; j < n; ++j)
            if (s > m_supports[j])
                a[2 + i][j] = std::pow(s - m_supports[j], 3) / 6;
        a[2 + i][n] = 1;
        a[2 + i][n + 1] = s;
        a[2 + i][N] = -integral(s, 3) / 6;
    }
    // Gaussian elimination with row pivoting.
    for (size_t col = 0; col < N; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < N; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        std::swap(a[col], a[pivot]);
        for (size_t r = 0; r < N; ++r) {
            if (r == col)
                continue;
            // Rows above the pivot are cleared as well, so the matrix ends diagonal and each
            // unknown is its right side divided by its diagonal entry.
            const double f = a[r][col] / a[col][col];
            for (size_t k = col; k <= N; ++k)
                a[r][k] -= f * a[col][k];
        }
    }
    m_R.clear();
    for (size_t j = 0; j < n; ++j)
        m_R.push_back(a[j][N] / a[j][j]);
    m_C1 = a[n][N] / a[n][n];
    m_C2 = a[n + 1][N] / a[n + 1][n + 1];
}
