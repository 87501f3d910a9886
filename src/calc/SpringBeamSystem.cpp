#include "SpringBeamSystem.h"

#include <algorithm>

namespace {

// Index of the displacement of section i and of the spring row that ties it
// to the spring force (section 0 has its own numbering).
int displacementIndex(int i) { return i == 0 ? 1 : 4 * i + 1; }
int springRow(int i) { return i == 0 ? 0 : 4 * i - 1; }

SpringBeamSystem::Observer& observer()
{
    static SpringBeamSystem::Observer o;
    return o;
}

}  // namespace

void SpringBeamSystem::setObserver(Observer o) { observer() = std::move(o); }

void SpringBeamSystem::assemble(int IT, float DZ, float EI, const calc::Array1<float>& KS,
                                const calc::Array1<float>& LAST, float Q0, float M0, float QN, float MN,
                                std::vector<Prescribed> prescribed)
{
    // One section cannot carry both the head and the foot rows.
    if (IT < 2)
        calc::throwSubscript();
    m_n = unknowns(IT);
    const int n = m_n;

    std::stable_sort(prescribed.begin(), prescribed.end(),
                     [](const Prescribed& a, const Prescribed& b) { return a.section < b.section; });
    std::vector<char> rowOut(static_cast<size_t>(n), 0);
    std::vector<double> known(static_cast<size_t>(n), 0.0);
    std::vector<char> columnOut(static_cast<size_t>(n), 0);
    for (const Prescribed& p : prescribed) {
        if (p.section < 0 || p.section >= IT)
            calc::throwSubscript();
        rowOut[static_cast<size_t>(springRow(p.section))] = 1;
        columnOut[static_cast<size_t>(displacementIndex(p.section))] = 1;
        known[static_cast<size_t>(displacementIndex(p.section))] = p.U;
    }
    m_prescribed = std::move(prescribed);

    // Rows and columns keep their order when some are taken out.
    std::vector<int> rowIndex(static_cast<size_t>(n), -1);
    m_reduced.assign(static_cast<size_t>(n), -1);
    int rows = 0, columns = 0;
    for (int k = 0; k < n; ++k) {
        if (!rowOut[static_cast<size_t>(k)])
            rowIndex[static_cast<size_t>(k)] = rows++;
        if (!columnOut[static_cast<size_t>(k)])
            m_reduced[static_cast<size_t>(k)] = columns++;
    }
    m_matrix.reset(rows, lowerBand, upperBand);
    m_rhs.redim(0, std::max(rows - 1, 0));

    int row = -1;  // the reduced equation being written, -1 when it is taken out
    // Starts equation r with its right-hand side.
    auto equation = [&](int r, double rhs) {
        row = rowIndex[static_cast<size_t>(r)];
        if (row >= 0)
            m_rhs(row) = rhs;
    };
    // Coefficient of unknown j in the current equation; a prescribed
    // displacement moves its known product to the right-hand side.
    auto put = [&](int j, double value) {
        if (row < 0)
            return;
        const int column = m_reduced[static_cast<size_t>(j)];
        if (column >= 0)
            m_matrix.at(column, row) = value;
        else
            m_rhs(row) = m_rhs(row) - value * known[static_cast<size_t>(j)];
    };

    const double dz = DZ;
    const double half = dz / 2;
    const double h2 = calc::sng(dz * dz / 2);
    const double ei = EI;

    // Section 0: spring, shear below the head, moment at border 1.
    equation(0, 0);
    put(0, -1);
    put(1, KS(0));
    equation(1, static_cast<double>(LAST(1)) - Q0);
    put(0, -1);
    put(3, -1);
    equation(2, -static_cast<double>(M0) - half * LAST(1));
    put(0, half);
    put(3, dz);
    put(4, -1);

    for (int i = 1; i <= IT - 2; ++i) {
        equation(4 * i - 1, 0);
        put(4 * i - 2, -1);
        put(4 * i + 1, KS(i));

        equation(4 * i, LAST(i + 1));
        put(4 * i - 2, -1);
        put(4 * i - 1, 1);
        put(4 * i + 3, -1);

        equation(4 * i + 1, -half * LAST(i + 1));
        put(4 * i - 2, half);
        put(4 * i, 1);
        put(4 * i + 3, dz);
        put(4 * i + 4, -1);

        // Bending: moments of borders i-1 and i, displacements of sections
        // i-1, i, i+1. At section 1 the head moment is known.
        equation(4 * i + 2, i == 1 ? -h2 * M0 : 0.0);
        if (i >= 2)
            put(4 * i - 4, h2);
        put(4 * i - 3, ei);
        put(4 * i, h2);
        put(4 * i + 1, -2 * ei);
        put(4 * i + 5, ei);
    }

    // Last section: spring, shear and moment down to the foot.
    const int i = IT - 1;
    equation(4 * IT - 5, 0);
    put(4 * i - 2, -1);
    put(4 * i + 1, KS(i));
    equation(4 * IT - 4, static_cast<double>(QN) + LAST(IT));
    put(4 * i - 2, -1);
    put(4 * i - 1, 1);
    equation(4 * IT - 3, static_cast<double>(MN) - static_cast<double>(QN) * dz - half * LAST(IT));
    put(4 * i - 2, half);
    put(4 * i, 1);
}

bool SpringBeamSystem::solve(calc::Array1<double>& x)
{
    if (observer())
        observer()(*this);
    const int rows = m_matrix.size();
    calc::Array1<double> reduced(0, std::max(rows - 1, 0));
    if (!GAUSS(m_matrix, m_rhs, reduced))
        return false;
    x.redim(0, m_n - 1);
    for (int k = 0; k < m_n; ++k) {
        const int column = m_reduced[static_cast<size_t>(k)];
        if (column >= 0)
            x(k) = reduced(column);
    }
    for (const Prescribed& p : m_prescribed)
        x(displacementIndex(p.section)) = p.U;
    return true;
}
