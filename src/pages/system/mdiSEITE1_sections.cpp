// Figures 14 to 16 of result page 1: shear force, moment and deflection or
// displacement over the depth, each with the system sketch. One shape; the
// figures differ in their table, columns, titles, scale lists and curves.

#include "mdiSEITE1.h"

#include "Colors.h"
#include "DiagramHelpers.h"
#include "ResultColumns.h"
#include "SKALENLISTEN.h"
#include "StepRunner.h"
#include "ViewRow.h"
#include "clsDATEN.h"
#include "WriteGroup.h"
#include "clsGRAFIK.h"

#include <algorithm>
#include <cmath>

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), IDOBJEKT = QStringLiteral("IDOBJEKT");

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
    clsDATEN& table = n == 16 ? *A8 : *A7;
    int N = 0;
    QList<float> z;                // node depths
    calc::Array2<float> v;         // the values shown, node by step
    calc::Array2<float> p;         // method 2, figure 15: the points through the section middles
    QList<float> y;                // and their depths
    float lo = 0, hi = 0;

    const bool ready = run.steps({
        [&] { g = &newDiagram(slot, n, OBJ, XDL, YDO); },
        [&] {
            // The first drawing after a calculation writes the default view
            // row: x growing to the left, depth downward, the depth range of
            // figure 11.
            if (!m_BONEU)
                return;
            viewrow::write(*G0, n, {{"OX", int16_t(-1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}, {"RR", 10.0f},
                                    {"RO", 10.0f}, {"RU", 11.0f}, {"MX", 0.0f}, {"MY", 0.0f}, {"MYMX", 0.0f}});
            for (const char* end : {"YMIN", "YMAX"}) {
                float depth = 0;
                G0->DTVS(QString::fromLatin1(end), depth, IDOBJEKT, Variant(int16_t(11)));
                G0->DVTS(QString::fromLatin1(end), depth, IDOBJEKT, row);
            }
        },
        [&] { A1->DTVI(QStringLiteral("BOA4"), m_fig11.BOA4); },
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
                    G0->DVTS(QStringLiteral("MX"), 0, IDOBJEKT, row);
                    G0->DVTS(QStringLiteral("MY"), 0, IDOBJEKT, row);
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
            table.Index(mini, maxi, an, I1);
            N = std::max<int>(0, maxi);
            // Figure 16 takes the depths of step 0, the others each node's
            // first row.
            const calc::Array1<float> depth =
                n == 16 ? resultcolumns::byIndex(table, QStringLiteral("ZPS"), {{I0, Variant(int16_t(0))}}, I1, 0, N)
                        : resultcolumns::byIndex(table, QStringLiteral("ZP"), {}, I1, 0, N);
            for (int i = 0; i <= N; ++i)
                z << depth(i);
            auto all = [&](const char* column) {
                return resultcolumns::byIndex2(table, QString::fromLatin1(column), {}, I1, 0, N, I0, 0, IZ);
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
            if (n != 15 || method != 2)
                return;
            // The moment through the middle of every section: the node's
            // moment carried on by half a section with the node's shear
            // force (from figure 14's last drawing).
            const calc::Array2<float>& s = sums ? QFELD : DEQFELD;
            const float DZ = N > 0 ? z[1] - z[0] : 0;
            p = calc::Array2<float>(0, N + 1, 0, IZ);
            for (int j = 0; j <= IZ; ++j) {
                p(0, j) = v(0, j);
                for (int k = 1; k <= N; ++k)
                    p(k, j) = v(k - 1, j) + (s.contains(k - 1, j) ? s(k - 1, j) : 0) * DZ / 2;
                p(N + 1, j) = v(N, j);
            }
            y << z[0];
            for (int k = 1; k <= N; ++k)
                y << z[k - 1] + (z[k] - z[k - 1]) / 2;
            y << z[N];
        },
        [&] {
            // Extremes: figure 14 over the shown step; figures 15 and 16 over
            // every step of methods 0 and 1 and the shown step of method 2.
            const bool curveTable = n == 15 && method == 2;
            const calc::Array2<float>& a = curveTable ? p : v;
            const int last = curveTable ? N + 1 : N;
            lo = hi = (method == 1 && n == 14) ? 0 : a(0, 0);
            for (int j = 0; j <= IZ; ++j) {
                const bool searched = n == 14 || method == 2 ? j == AKTIZ : true;
                if (!searched || (method == 1 && n == 14))
                    continue;
                for (int i = 0; i <= last; ++i) {
                    hi = std::max(hi, a(i, j));
                    lo = std::min(lo, a(i, j));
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
            if (n == 14)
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
    const QString title = n == 14   ? QStringLiteral("Querkraftverlauf")
                          : n == 15 ? QStringLiteral("Momentenverlauf")
                          : method == 0 ? QStringLiteral("Biegelinie")
                                        : QStringLiteral("Verschiebungsverlauf");
    run.steps({
        [&] {
            if (n == 14) {
                if (method == 0)
                    curveOf(v, 0, z, -1);
                else if (method == 2 && shown)
                    curveOf(v, AKTIZ, z, -1);
            } else if (method == 2) {
                if (shown)
                    curveOf(n == 15 ? p : v, AKTIZ, n == 15 ? y : z, 0);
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
