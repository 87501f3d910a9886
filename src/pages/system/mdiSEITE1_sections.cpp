// Figures 14 to 16 of result page 1: shear force, moment and deflection or
// displacement over the depth, each with the system sketch. One shape; the
// figures differ in their table, columns, titles, scale lists and curves.

#include "mdiSEITE1.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "ResultColumns.h"
#include "SKALENLISTEN.h"
#include "SectionForceLines.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "ViewRow.h"
#include "clsDATEN.h"
#include "WriteGroup.h"
#include "clsGRAFIK.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
const QString IDOBJEKT = QStringLiteral("IDOBJEKT");

// The displacement figure's own x lists: from fractions of a millimetre to
// EI·f in MNm³, without a start value 0.
void displacementLists(clsGRAFIK& g)
{
    const QList<float> starts = {-1e10f, -5e9f, -1e9f, -5e8f, -1e8f, -5e7f, -1e7f, -5e6f, -1e6f, -5e5f, -1e5f, -50000,
                                 -10000, -5000, -1000, -500,  -200,  -100,  -90,   -80,   -70,   -60,   -50,    -40,
                                 -30,    -20,   -10,   -5,    -1,    1,     5,     10,    20,    30,    40,     50,
                                 60,     70,    80,    90,    100,   150,   200,   250,   500,   1000,  5000,   10000,
                                 50000,  1e5f,  5e5f,  1e6f,  5e6f,  1e7f,  5e7f,  1e8f,  5e8f,  1e9f,  5e9f,   1e10f};
    const QList<float> ranges = {2,    10,   20,   40,   60,   80,   100,  120,  140,   160,   180,
                                 200,  400,  1000, 2000, 5000, 1e4f, 2e4f, 5e4f, 1e5f,  2e5f,  1e6f,
                                 2e6f, 1e7f, 2e7f, 1e8f, 2e8f, 1e9f, 2e9f, 1e10f, 2e10f};
    g.ELXMIN(starts);
    g.ELXDIFF(ranges);
    g.ELXIT(QList<float>(ranges.size(), 2));
    g.ELXGIT(QList<float>(ranges.size(), 1));
    g.ELXZL(QList<float>(ranges.size(), 2));
}

// The supports' forces on a wall whose rows lie at its section borders z,
// each at the support's own depth. Given loads (one state, time step 0):
// the force of every support entered, in the section whose borders enclose
// it (one on a border in the section below, as the calculation counts it).
// Displacement-dependent loads: the force each support took in the step
// shown, or with sums in every step up to it, at its depth in that step and
// in the section the calculation put it in; a support removed gives its
// force back in the step it goes, so its sum ends at 0.
QList<sectionforces::PointForce> supportForces(clsDATEN& E3, clsDATEN& A6, int method, int supports, int step,
                                               bool sums, const QList<float>& z)
{
    QList<sectionforces::PointForce> forces;
    const int sections = int(z.size()) - 1;
    if (sections < 1)
        return forces;
    if (method == 0) {
        if (step != 0)
            return forces;
        for (int j = 0; j < supports; ++j) {
            sectionforces::PointForce f;
            A6.DTVS(QStringLiteral("P"), f.force, I1, Variant(int16_t(j)));
            E3.DTVS(QStringLiteral("Z"), f.z, I1, Variant(int16_t(j)));
            while (f.section + 1 < sections && z[f.section + 1] <= f.z)
                ++f.section;
            forces << f;
        }
        return forces;
    }
    for (int J = sums ? 0 : step; J <= step; ++J) {
        const Variant at{int16_t(J)};
        int32_t smallest = 0, largest = 0, rows = 0;
        A6.INDEXL(smallest, largest, rows, I0, at, I1);
        for (int r = 0; r < rows; ++r) {
            const Variant row{int16_t(r)};
            int16_t number = 0, section = 0;
            sectionforces::PointForce f;
            A6.DTVI(K, number, I0, at, I1, row);
            A6.DTVI(QStringLiteral("I2"), section, I0, at, I1, row);
            A6.DTVS(QStringLiteral("P"), f.force, I0, at, I1, row);
            const Variant support{number};
            E3.DTVS(QStringLiteral("Z"), f.z, I0, Variant(LETZTERZEITSCHRITT(int16_t(J), E3, support)), K, support);
            f.section = section;
            forces << f;
        }
    }
    return forces;
}

}  // namespace

void mdiSEITE1::BILD14(int OBJ, float XDL, float YDO) { sectionDiagram(14, OBJ, XDL, YDO); }
void mdiSEITE1::BILD15(int OBJ, float XDL, float YDO) { sectionDiagram(15, OBJ, XDL, YDO); }
void mdiSEITE1::BILD16(int OBJ, float XDL, float YDO) { sectionDiagram(16, OBJ, XDL, YDO); }

void mdiSEITE1::sectionDiagram(int n, int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(n));
    WriteGroup writes(run);
    writes.ensure();
    std::unique_ptr<clsGRAFIK>& slot = n == 14 ? GRAFIK14 : n == 15 ? GRAFIK15 : GRAFIK16;
    clsGRAFIK* g = nullptr;
    const Variant row{int16_t(n)};
    const int method = m_BVERF;
    const bool sums = m_fig11.BOA3;
    const int IZ = std::max<int>(0, m_IZ);
    const int AKTIZ = m_fig11.AKTIZ;
    const bool shown = AKTIZ >= 0 && AKTIZ <= IZ;  // the shown step has a curve
    // Rows at the section borders, with forces acting between them: the
    // shear force and the moment follow the wall's own lines through the
    // forces (figures 14 and 15).
    const bool bordered = n != 16 && (method == 2 || (method == 0 && m_fig11.STUETZENANZAHL >= 2));
    clsDATEN& results = n == 16 ? table("A8") : table("A7");
    int N = 0;
    QList<float> z;                // node depths
    calc::Array2<float> v;         // the values shown, node by step
    QHash<int, sectionforces::Line> lines;  // bordered: the line of a step
    float lo = 0, hi = 0;

    const bool ready = run.steps({
        [&] { g = &newDiagram(slot, n, OBJ, XDL, YDO); },
        [&] {
            // The first drawing after a calculation writes the default view
            // row: x growing to the left, depth downward, the depth range of
            // figure 11.
            if (!m_BONEU)
                return;
            viewrow::write(table("G0"), n, {{"OX", int16_t(-1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}, {"RR", 10.0f},
                                    {"RO", 10.0f}, {"RU", 11.0f}, {"MX", 0.0f}, {"MY", 0.0f}, {"MYMX", 0.0f}});
            for (const char* end : {"YMIN", "YMAX"}) {
                float depth = 0;
                table("G0").DTVS(QString::fromLatin1(end), depth, IDOBJEKT, Variant(int16_t(11)));
                table("G0").DVTS(QString::fromLatin1(end), depth, IDOBJEKT, row);
            }
        },
        [&] { table("A1").DTVI(QStringLiteral("BOA4"), m_fig11.BOA4); },
        [&] {
            // The x range: from the data only after a calculation for the
            // methods whose results do not change, at every drawing for the
            // displacement-dependent method when scaled automatically.
            bool automatic = false;
            if (method == 0 || (method == 1 && n != 14))
                automatic = m_BONEU;
            else if (method == 2) {
                automatic = m_fig11.BOA4 == 0;
                if (automatic) {
                    table("G0").DVTS(QStringLiteral("MX"), 0, IDOBJEKT, row);
                    table("G0").DVTS(QStringLiteral("MY"), 0, IDOBJEKT, row);
                }
            }
            g->EBOXMIN(automatic);
            g->EBOXMAX(automatic);
        },
        [&] {
            // Titles by what the columns hold: the given-displacements
            // method stores M / EI and the given-loads method EI·f where no
            // stiffness was given.
            const bool delta = method == 2 && !sums;
            g->EAXEX(1);
            g->ESKTX(0);
            QString title;
            if (n == 14) {
                SKALENLISTEN::standard().applyX(*g);
                title = method == 1 || delta ? QStringLiteral("{g,1}DQ [kN/m]") : QStringLiteral("Q [kN/m]");
                g->ESKZX(QStringLiteral("#0"));
            } else if (n == 15) {
                SKALENLISTEN::standard().applyX(*g);
                if (delta)
                    title = QStringLiteral("{g,1}DM [kNm/m]");
                else if (method == 1 && m_E <= 0)
                    title = QStringLiteral("M / EI [m{h,2}-1]");
                else
                    title = QStringLiteral("M [kNm/m]");
                g->ESKZX(QStringLiteral("#0"));
            } else {
                displacementLists(*g);
                if (delta)
                    title = QStringLiteral("{g,1}Df [mm]");
                else if (method == 0 && m_E <= 0)
                    title = QStringLiteral("EIf [MNm{h,1}3]");
                else
                    title = QStringLiteral("f [mm]");
                g->ESKZX(QStringLiteral("0E+0"));
            }
            g->ETEXTX(title);
            SKALENLISTEN::standard().depthAxis(*g, false);
        },
        [&] {
            g->LINIENEINSTELLUNGEN(0, 0, 0);
            g->SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
        },
        [&] {
            int16_t mini = 0, maxi = 0, an = 0;
            results.Index(mini, maxi, an, I1);
            N = std::max<int>(0, maxi);
            // Figure 16 takes the depths of step 0, the others each node's
            // first row.
            const calc::Array1<float> depth =
                n == 16 ? resultcolumns::byIndex(results, QStringLiteral("ZPS"), {{I0, Variant(int16_t(0))}}, I1, 0, N)
                        : resultcolumns::byIndex(results, QStringLiteral("ZP"), {}, I1, 0, N);
            for (int i = 0; i <= N; ++i)
                z << depth(i);
            auto all = [&](const char* column) {
                return resultcolumns::byIndex2(results, QString::fromLatin1(column), {}, I1, 0, N, I0, 0, IZ);
            };
            if (n == 14) {
                QFELD = calc::Array2<float>(0, N, 0, IZ);
                DEQFELD = calc::Array2<float>(0, N, 0, IZ);
                if (method == 0 || (method == 2 && sums))
                    QFELD = all("Q");
                else if (method == 2)
                    DEQFELD = all("DEQ");
                v = method == 2 && !sums ? DEQFELD : QFELD;
            } else if (n == 15) {
                v = all(method == 2 && !sums ? "DEM" : "M");
            } else {
                const calc::Array2<float> f = all("F"), d = all("DEF");
                v = method == 2 && !sums ? d : f;
            }
        },
        [&] {
            if (!bordered)
                return;
            // The lines of the steps drawn or searched: the step shown with
            // time steps, every step of the given loads (one state).
            const bool changes = method == 2 && !sums;
            auto all = [&](const char* column) {
                return resultcolumns::byIndex2(results, QString::fromLatin1(column), {}, I1, 0, N, I0, 0, IZ);
            };
            const calc::Array2<float> Q = n == 14 ? v : all(changes ? "DEQ" : "Q");
            const calc::Array2<float> M = n == 15 ? v : all(changes ? "DEM" : "M");
            for (int j = 0; j <= IZ; ++j) {
                if (method == 2 && j != AKTIZ)
                    continue;
                QList<float> q, m;
                for (int i = 0; i <= N; ++i) {
                    q << Q(i, j);
                    m << M(i, j);
                }
                const sectionforces::Lines l = sectionforces::fromBorders(
                    z, q, m, supportForces(table("E3"), table("A6"), method, m_fig11.STUETZENANZAHL, j, sums, z));
                lines.insert(j, n == 14 ? l.shear : l.moment);
            }
        },
        [&] {
            // Extremes: figure 14 over the shown step; figures 15 and 16 over
            // every step of methods 0 and 1 and the shown step of method 2;
            // from the value of node 0 at step 0. Where the rows lie at the
            // borders, the extremes of the lines between them.
            lo = hi = (method == 1 && n == 14) ? 0 : v(0, 0);
            for (int j = 0; j <= IZ; ++j) {
                const bool searched = n == 14 || method == 2 ? j == AKTIZ : true;
                if (!searched || (method == 1 && n == 14))
                    continue;
                if (bordered) {
                    hi = std::max(hi, lines[j].highest());
                    lo = std::min(lo, lines[j].lowest());
                    continue;
                }
                for (int i = 0; i <= N; ++i) {
                    hi = std::max(hi, v(i, j));
                    lo = std::min(lo, v(i, j));
                }
            }
            Extremes& x = m_ext;
            (n == 14 ? x.QMIN : n == 15 ? x.MMIN : x.FMIN) = lo;
            (n == 14 ? x.QMAX : n == 15 ? x.MMAX : x.FMAX) = hi;
        },
        [&] {
            float top = z[0], bottom = z[0];
            for (int i = 1; i <= N; ++i) {
                top = std::min(top, z[i]);
                bottom = std::max(bottom, z[i]);
            }
            const clsGRAFIK::Series X = diagram::symmetric(lo, hi), Y = diagram::pair(top, bottom);
            g->SKALEN(-1, &X, &Y);
        },
        [&] {
            g->LINIENEINSTELLUNGEN(0, 0.2f, colors::qbColor(12));
            if (n == 14 && !bordered)
                g->EPTYP(method == 0 ? 6 : 8);
        },
    });
    if (!ready || !g)
        return;

    auto curveOf = [&](const calc::Array2<float>& a, int j, const QList<float>& depths, int from) {
        const int last = int(depths.size()) - 1;
        clsGRAFIK::Series X(from, last), Y(from, last);
        if (from < 0)
            Y(-1) = depths[0];  // the base point: the zero line at the head node
        for (int i = 0; i <= last; ++i) {
            X(i) = a(i, j);
            Y(i) = depths[i];
        }
        g->POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
    };
    // A line through its points; the shear force from and back to the zero
    // line at the head and at the foot.
    auto lineOf = [&](const sectionforces::Line& l) {
        const bool closed = n == 14;
        const int last = int(l.z.size()) - 1 + (closed ? 2 : 0);
        if (l.z.isEmpty())
            return;
        clsGRAFIK::Series X(0, last), Y(0, last);
        int k = 0;
        if (closed) {
            X(k) = 0;
            Y(k++) = l.z.first();
        }
        for (qsizetype i = 0; i < l.z.size(); ++i) {
            X(k) = l.value[i];
            Y(k++) = l.z[i];
        }
        if (closed) {
            X(k) = 0;
            Y(k) = l.z.last();
        }
        g->POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
    };
    const QString title = n == 14   ? QStringLiteral("Querkraftverlauf")
                          : n == 15 ? QStringLiteral("Momentenverlauf")
                          : method == 0 ? QStringLiteral("Biegelinie")
                                        : QStringLiteral("Verschiebungsverlauf");
    run.steps({
        [&] {
            if (bordered) {
                // Given loads: the shear force of its one state, the moment
                // of every step; time steps: the step shown.
                if (method == 0)
                    for (int j = 0; j <= (n == 14 ? 0 : IZ); ++j)
                        lineOf(lines[j]);
                else if (shown)
                    lineOf(lines[AKTIZ]);
            } else if (n == 14) {
                if (method == 0)
                    curveOf(v, 0, z, -1);
                else if (method == 2 && shown)
                    curveOf(v, AKTIZ, z, -1);
            } else if (method == 2) {
                if (shown)
                    curveOf(v, AKTIZ, z, 0);
            } else {
                for (int j = 0; j <= IZ; ++j)
                    curveOf(v, j, z, 0);
            }
        },
        [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0); },
        [&] { g->TEXT(10, 4, title, 2, 0, 0, 0); },
        [&] { SCHICHTENAUFBAU(*g, n); },
    });
}
