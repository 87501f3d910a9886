#include "Numerics.h"

#include "StepRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

float FX0(float x1, float x2, float f1, float f2)
{
    if (x1 != x2 && f1 != f2) {
        const double a = x1, b = x2, fa = f1, fb = f2;
        return calc::sng(b + calc::div((b - a) * fb, fa - fb));
    }
    divisionByZero(QStringLiteral("FX0"));
    return 0.0f;
}

namespace {

struct GaussCancelled {};

// The failure box of both forms of GAUSS.
class GaussFailure {
public:
    explicit GaussFailure(calc::Array1<double>& x) : m_x(x), m_run(style()) {}

    // Sets x(i) = 0, shows the box; Cancel unwinds to the caller of GAUSS.
    void fail(int i, const RuntimeError& error)
    {
        if (m_x.contains(i))
            m_x(i) = 0;
        if (!m_run.report(error))
            throw GaussCancelled{};
    }

private:
    static StepRunner::Style style()
    {
        StepRunner::Style s;
        s.title = QStringLiteral("Gauß-Jordan");
        s.style = vb::OKCancel | vb::Exclamation;
        s.format = [](const RuntimeError& e) {
            return QStringLiteral("FehlerNr.:") + QString::number(e.number()) + QLatin1Char('\n') + e.description();
        };
        return s;
    }

    calc::Array1<double>& m_x;
    StepRunner m_run;
};

// A zero is taken as +0, so that the sign of an exact zero never depends on
// whether an operation ran on it (x - (-0) turns -0 into +0). Only the sign of
// zeros is concerned; every other value is kept as it is.
inline double positiveZero(double v) { return v == 0 ? 0.0 : v; }

// One elimination update target = target - t * pivotValue; a result that is
// not finite reports error 6 and leaves the old value.
inline void update(double& target, double t, double pivotValue, int counter, GaussFailure& failure)
{
    const double v = target - t * pivotValue;
    if (std::isfinite(v))
        target = v;
    else
        failure.fail(counter, RuntimeError::overflow());
}

// The factor of row r in column c; a failed division keeps its non-finite
// value after the box.
inline double factor(double a, double pivot, int counter, GaussFailure& failure)
{
    const double t = a / pivot;
    if (!std::isfinite(t))
        failure.fail(counter, calc::divisionError(a, pivot));
    return t;
}

// Back substitution of row i: s = b(i) - sum of A(j, i) * x(j); a sum that
// fails goes on with its non-finite value; a failed division leaves x(i) = 0.
template <class RowCoefficient>
void backSubstitute(int i, int jEnd, double bi, RowCoefficient coefficient, double pivot,
                    double* xs, GaussFailure& failure)
{
    double s = bi;
    for (int j = i + 1; j <= jEnd; ++j) {
        s = s - coefficient(j) * xs[j];
        if (!std::isfinite(s))
            failure.fail(i, RuntimeError::overflow());
    }
    const double q = s / pivot;
    if (std::isfinite(q))
        xs[i] = q;
    else
        failure.fail(i, calc::divisionError(s, pivot));
}

bool coversZeroTo(const calc::Array1<double>& v, int last) { return v.contains(0) && v.contains(last); }

}  // namespace

bool GAUSS(calc::Array2<double>& A, int16_t n, calc::Array1<double>& b, calc::Array1<double>& x)
{
    if (n <= 0)
        return true;
    GaussFailure failure(x);
    try {
        if (!A.contains(0, 0) || !A.contains(n - 1, n - 1) || !coversZeroTo(b, n - 1) || !coversZeroTo(x, n - 1)) {
            // The caller dimensioned the arrays too small: nothing can be solved.
            failure.fail(0, RuntimeError::subscriptOutOfRange());
            return false;
        }
        // Storage of A: the coefficients of one equation are contiguous.
        const size_t stride = A.extent1();
        const int lo1 = A.lbound(1), lo2 = A.lbound(2);
        double* base = A.data();
        auto a = [&](int j, int r) -> double& {
            return base[static_cast<size_t>(j - lo1) + stride * static_cast<size_t>(r - lo2)];
        };
        double* bs = &b(0);
        double* xs = &x(0);

        for (int r = 0; r < n; ++r) {
            for (int j = 0; j < n; ++j)
                a(j, r) = positiveZero(a(j, r));
            bs[r] = positiveZero(bs[r]);
        }

        for (int c = 0; c <= n - 2; ++c) {
            const int counter = c + 1;
            int p = c;
            for (int r = c + 1; r <= n - 1; ++r) {
                if (std::fabs(a(c, p)) < std::fabs(a(c, r)))
                    p = r;
            }
            if (p != c) {
                for (int j = c; j <= n - 1; ++j)
                    std::swap(a(j, c), a(j, p));
            }
            std::swap(bs[c], bs[p]);
            for (int r = c + 1; r <= n - 1; ++r) {
                const double t = factor(a(c, r), a(c, c), counter, failure);
                for (int j = c + 1; j <= n - 1; ++j)
                    update(a(j, r), t, a(j, c), counter, failure);
                update(bs[r], t, bs[c], counter, failure);
            }
        }
        for (int i = n - 1; i >= 0; --i)
            backSubstitute(i, n - 1, bs[i], [&](int j) { return a(j, i); }, a(i, i), xs, failure);
    } catch (const GaussCancelled&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- banded

void BandMatrix::reset(int n, int lower, int upper)
{
    if (n < 0 || lower < 0 || upper < 0)
        calc::throwSubscript();
    m_n = n;
    m_lower = lower;
    m_upper = upper;
    m_width = 2 * lower + upper + 1;
    m_data.assign(static_cast<size_t>(n) * static_cast<size_t>(m_width), 0.0);
}

double& BandMatrix::at(int j, int r)
{
    if (r < 0 || r >= m_n || j < 0 || j >= m_n || j < r - m_lower || j > r + m_upper)
        calc::throwSubscript();
    return row(r)[offset(j, r)];
}

double BandMatrix::value(int j, int r) const
{
    if (r < 0 || r >= m_n || j < 0 || j >= m_n)
        calc::throwSubscript();
    const int o = offset(j, r);
    if (o < 0 || o >= m_width)
        return 0.0;
    return m_data[static_cast<size_t>(r) * static_cast<size_t>(m_width) + static_cast<size_t>(o)];
}

void BandMatrix::toDense(calc::Array2<double>& A) const
{
    A.redim(0, std::max(m_n - 1, 0), 0, std::max(m_n - 1, 0));
    for (int r = 0; r < m_n; ++r) {
        const int jFirst = std::max(0, r - m_lower);
        const int jLast = std::min(m_n - 1, r + m_lower + m_upper);
        for (int j = jFirst; j <= jLast; ++j)
            A(j, r) = value(j, r);
    }
}

bool GAUSS(BandMatrix& A, calc::Array1<double>& b, calc::Array1<double>& x)
{
    const int n = A.size();
    if (n <= 0)
        return true;
    GaussFailure failure(x);
    try {
        if (!coversZeroTo(b, n - 1) || !coversZeroTo(x, n - 1)) {
            failure.fail(0, RuntimeError::subscriptOutOfRange());
            return false;
        }
        const int kl = A.m_lower;
        const int reach = A.m_lower + A.m_upper;  // stored columns right of the diagonal
        auto a = [&](int j, int r) -> double& { return A.row(r)[A.offset(j, r)]; };
        double* bs = &b(0);
        double* xs = &x(0);

        for (double& v : A.m_data)
            v = positiveZero(v);
        for (int r = 0; r < n; ++r)
            bs[r] = positiveZero(bs[r]);

        for (int c = 0; c <= n - 2; ++c) {
            const int counter = c + 1;
            // Rows below c + kl hold exact zeros in column c: never a pivot,
            // and their elimination factor is 0.
            const int rLast = std::min(n - 1, c + kl);
            // No row holds a non-zero right of c + kl + upper.
            const int jLast = std::min(n - 1, c + reach);
            int p = c;
            for (int r = c + 1; r <= rLast; ++r) {
                if (std::fabs(a(c, p)) < std::fabs(a(c, r)))
                    p = r;
            }
            if (p != c) {
                for (int j = c; j <= jLast; ++j)
                    std::swap(a(j, c), a(j, p));
            }
            std::swap(bs[c], bs[p]);
            for (int r = c + 1; r <= rLast; ++r) {
                const double t = factor(a(c, r), a(c, c), counter, failure);
                // Column j of equation r lies at j - r + kl of its storage.
                double* target = A.row(r);
                const double* pivotRow = A.row(c);
                const int tr = kl - r, pc = kl - c;
                for (int j = c + 1; j <= jLast; ++j)
                    update(target[j + tr], t, pivotRow[j + pc], counter, failure);
                update(bs[r], t, bs[c], counter, failure);
            }
        }
        for (int i = n - 1; i >= 0; --i)
            backSubstitute(i, std::min(n - 1, i + reach), bs[i], [&](int j) { return a(j, i); }, a(i, i), xs, failure);
    } catch (const GaussCancelled&) {
        return false;
    }
    return true;
}
