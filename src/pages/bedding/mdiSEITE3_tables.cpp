// The tables of result page 3: earth and water pressure (31), shear force and
// moment (32), deflection or displacement (33), each by method.
//
// Row counts and row numbers are 32-bit: the given-displacements method
// lists every node of every step, 32 steps of 1,000 sections included. Each
// column is read in one statement; only the given loads of the few supports
// whose counting table 32 mends are read where they stand.

#include "mdiSEITE3.h"

#include "DeflectionUnit.h"
#include "ResultColumns.h"
#include "SectionForceLines.h"
#include "StepRunner.h"
#include "clsDATEN.h"
#include "clsTABELLE.h"

#include <cmath>
#include <map>
#include <vector>

using resultcolumns::byIndex;
using resultcolumns::byIndex2;
using resultcolumns::cellsByIndex;
using resultcolumns::cellsByIndex2;

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
const QString OUEG = QStringLiteral("OUEG");
const QString kN2 = QStringLiteral("[kN/m{h,1}2]"), kN = QStringLiteral("[kN/m]");

Variant v16(int i) { return Variant(int16_t(i)); }
Variant number(int i) { return Variant(int32_t(i)); }

// The latest step from 1 to `last` whose row of support n removes it (kind
// 0, "nicht vorh."), as the calculation reads the rows (of several rows of
// one step the first counts); -1 when there is none.
int removalStep(clsDATEN& E3, int16_t n, int last)
{
    const resultcolumns::Keys of = {{K, v16(n)}};
    const QStringList first = {I1};
    const auto row = cellsByIndex(E3, I0, of, I0, 0, last, first);
    const auto UPK = cellsByIndex(E3, QStringLiteral("UPK"), of, I0, 0, last, first);
    // A field without a value reads as 0, as the calculation reads it.
    int removed = -1;
    for (int w = 1; w <= last; ++w) {
        if (!row(w).isEmpty() && (UPK(w).isNumeric() ? UPK(w).toSingle() : 0.0f) == 0)
            removed = w;
    }
    return removed;
}

// The column of the time steps, first in the tables of the
// given-displacements method.
TablePage::Column timeStepColumn() { return {{QStringLiteral("Z.sch."), QStringLiteral("Nr.")}, 10, 1, QString(), 2}; }

}  // namespace

// ---------------------------------------------------------------------------
// Figure 31: earth and water pressure.

void mdiSEITE3::BILD31(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(31));
    clsTABELLE* t = nullptr;
    if (!run.step([&] { t = &newTable(31, OBJ, XDL, YDO); }) || !t)
        return;
    // The display choices the page's figures show, read afresh.
    if (!run.step([&] { readDisplayChoices(); }))
        return;

    const Column section{{QStringLiteral("Absch."), QStringLiteral("Nr.")}, 11, 1, QString(), 2};
    const QString p = QStringLiteral("0.00");
    const bool changes = m_BVERF == 2 && !m_BOA3;
    auto pressure = [&](const char* quantity, float width, int rule) {
        const QString q = QString::fromLatin1(quantity);
        return Column{{changes ? QStringLiteral("{g,1}D") + q : q, kN2}, width, 2, p, rule};
    };
    QList<Column> columns;
    switch (m_BVERF) {
    case 0:
        columns = {section,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 10, 2, p, 1},
                   {{QStringLiteral("o/u"), QStringLiteral("[-]")}, 7, 1, QString(), 2},
                   pressure("e{t,2}h1", 13, 1),
                   pressure("e{t,2}h2", 13, 2),
                   pressure("w{t,2}h1", 13, 1),
                   pressure("w{t,2}h2", 13, 0)};
        break;
    case 1:
        columns = {timeStepColumn(),
                   section,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 14, 2, p, 2},
                   pressure("e{t,2}h1", 14, 1),
                   pressure("e{t,2}h2", 14, 0)};
        break;
    case 2:
        columns = {section,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 10, 2, p, 1},
                   pressure("e{t,2}h1", 13, 1),
                   pressure("e{t,2}h2", 13, 2),
                   pressure("w{t,2}h1", 13, 1),
                   pressure("w{t,2}h2", 13, 0)};
        break;
    default: return;
    }
    drawTable(
        run, *t, 31, columns,
        [&] { return m_BVERF == 0 ? givenPressures() : m_BVERF == 1 ? pressuresOfAllSteps() : pressuresOfTheStep(); },
        m_BVERF == 1 ? QStringLiteral("Erddruck") : QStringLiteral("Erd- und Wasserdruck"));
}

mdiSEITE3::Cells mdiSEITE3::givenPressures()
{
    // Two rows per node, just above ("o") and just below ("u"), sized from
    // the largest node: rows missing in the table do not shorten it. A data
    // set without pressures shows one empty row.
    clsDATEN& A2 = table("A2");
    const Extent e = extent(A2, I1);
    if (e.rows < 1)
        return rowsOf(7, 1);
    const int N = e.largest;
    calc::Array1<float> earth[2][2], water[2];
    for (int k = 0; k < 2; ++k) {
        for (int o = 0; o < 2; ++o)
            earth[o][k] = byIndex(A2, QStringLiteral("EHS"), {{K, v16(k + 1)}, {OUEG, v16(o)}}, I1, 0, N);
        // The same water pressure is stored in both rows of a node.
        water[k] = byIndex(A2, QStringLiteral("WS"), {{K, v16(k + 1)}}, I1, 0, N);
    }
    // A node's depth from the first of its rows that exists.
    const auto depth = cellsByIndex(A2, QStringLiteral("ZPS"), {}, I1, 0, N, {K, OUEG});
    Cells body = rowsOf(7, 2 * (N + 1));
    for (int i = 0; i <= N; ++i) {
        for (int o = 0; o < 2; ++o) {
            const int r = 2 * i + o;
            body(0, r) = number(i);
            body(1, r) = depth(i);
            body(2, r) = Variant(o == 0 ? QStringLiteral("o") : QStringLiteral("u"));
            body(3, r) = Variant(earth[o][0](i));
            body(4, r) = Variant(earth[o][1](i));
            body(5, r) = Variant(water[0](i));
            body(6, r) = Variant(water[1](i));
        }
    }
    return body;
}

mdiSEITE3::Cells mdiSEITE3::pressuresOfAllSteps()
{
    // Every step one after the other, node by node within it; the step shown
    // plays no part.
    clsDATEN& A2 = table("A2");
    const Extent nodes = extent(A2, I1), steps = extent(A2, I0);
    if (nodes.rows < 1)
        return rowsOf(5, 1);
    const int N = nodes.largest, T = steps.largest;
    // The depth is the same in every step: the first row of the node, left
    // side first.
    const auto depth = cellsByIndex(A2, QStringLiteral("ZPS"), {}, I1, 0, N, {K, I0});
    const calc::Array2<float> earth[2] = {byIndex2(A2, QStringLiteral("EHS"), {{K, v16(1)}}, I1, 0, N, I0, 0, T),
                                          byIndex2(A2, QStringLiteral("EHS"), {{K, v16(2)}}, I1, 0, N, I0, 0, T)};
    return everyStep(T, N, 3, [&](int c, int i, int s) {
        return c == 0 ? depth(i) : Variant(earth[c - 1](i, s));
    });
}

mdiSEITE3::Cells mdiSEITE3::pressuresOfTheStep()
{
    // The forces of each section in the step shown, as sums or as the
    // changes within the step, divided by the section height: pressures in
    // kN/m².
    clsDATEN& A3 = table("A3");
    clsDATEN& A9_1 = table("A9_1");
    const Variant step = v16(m_AKTIZ), before = v16(m_AKTIZ - 1);
    const Extent e = extent(A3, I1, I0, step);
    const int N = e.largest;
    const float h = m_IT != 0 ? m_L / m_IT : 0;
    // A step with no more than two rows, or a wall without sections or
    // length, has nothing to show.
    if (e.rows <= 2 || !(h > 0) || !std::isfinite(h))
        return rowsOf(6, 1);
    auto column = [&](clsDATEN& table, const char* name, const Variant& at, int k) {
        return byIndex(table, QString::fromLatin1(name), {{I0, at}, {K, v16(k)}}, I1, 0, N);
    };
    calc::Array1<float> earth[2], water[2];
    for (int k = 0; k < 2; ++k) {
        if (m_BOA3) {
            earth[k] = column(A3, "PEH", step, k + 1);
            water[k] = column(A3, "PW", step, k + 1);
        } else {
            // The changes of the earth force from the boundary conditions
            // and from the mobilisation; the water force against the step
            // directly before (step -1 has no rows: step 0 shows its whole
            // water pressure).
            earth[k] = column(A9_1, "PER", step, k + 1);
            const calc::Array1<float> PEM = column(A9_1, "PEM", step, k + 1);
            water[k] = column(A3, "PW", step, k + 1);
            const calc::Array1<float> PW0 = column(A3, "PW", before, k + 1);
            for (int i = 0; i <= N; ++i) {
                earth[k](i) += PEM(i);
                water[k](i) -= PW0(i);
            }
        }
    }
    const auto depth = cellsByIndex(A3, QStringLiteral("ZP"), {{I0, step}}, I1, 0, N, {K});
    Cells body = rowsOf(6, N + 1);
    for (int i = 0; i <= N; ++i) {
        body(0, i) = number(i);
        body(1, i) = depth(i);
        body(2, i) = Variant(earth[0](i) / h);
        body(3, i) = Variant(earth[1](i) / h);
        body(4, i) = Variant(water[0](i) / h);
        body(5, i) = Variant(water[1](i) / h);
    }
    return body;
}

// ---------------------------------------------------------------------------
// Figure 32: shear force and moment.

void mdiSEITE3::BILD32(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(32));
    clsTABELLE* t = nullptr;
    if (!run.step([&] { t = &newTable(32, OBJ, XDL, YDO); }) || !t)
        return;

    const QString p = QStringLiteral("0.00");
    const Column node{{QStringLiteral("Absch."), QStringLiteral("Nr.")}, 11, 1, QString(), 2};
    const QString delta = m_BVERF == 2 && !m_BOA3 ? QStringLiteral("{g,1}D") : QString();
    // Without a bending stiffness the given-displacements method stores the
    // curvature M / EI.
    const bool curvature = m_E <= 0;
    QList<Column> columns;
    switch (m_BVERF) {
    case 0:
    case 2:
        columns = {node,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 10, 2, p, 2},
                   {{delta + QStringLiteral("P"), kN}, 13, 2, p, 1},
                   {{delta + QStringLiteral("Q"), kN}, 13, 2, p, 1},
                   {{delta + QStringLiteral("M"), QStringLiteral("[kNm/m]")}, 13, 2, p, 0}};
        break;
    case 1:
        columns = {timeStepColumn(),
                   node,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 14, 2, p, 2},
                   {{curvature ? QStringLiteral("M / EI") : QStringLiteral("M "),
                     curvature ? QStringLiteral("[m{h,2}-1]") : QStringLiteral("[kNm]")},
                    16,
                    2,
                    QStringLiteral("0.000"),
                    0}};
        break;
    default: return;
    }
    drawTable(
        run, *t, 32, columns,
        [&] { return m_BVERF == 0 ? sectionForces() : m_BVERF == 1 ? momentsOfAllSteps() : sectionForcesOfTheStep(); },
        m_BVERF == 1 ? QStringLiteral("M-Verlauf") : QStringLiteral("Q- und M-Verlauf"));
}

mdiSEITE3::Cells mdiSEITE3::sectionForces()
{
    // One row per node, with the load the calculation put on the node. The
    // shear force of a node is the one below it: of the rows at one depth
    // (a support at a section's mid-point) each shows the one below all of
    // their loads.
    clsDATEN& A7 = table("A7");
    const int N = extent(A7, I1).largest;
    const calc::Array1<Variant> cells[5] = {
        cellsByIndex(A7, QStringLiteral("I1"), {}, I1, 0, N),
        cellsByIndex(A7, QStringLiteral("ZP"), {}, I1, 0, N),
        cellsByIndex(table("A5"), QStringLiteral("PRH"), {}, I1, 0, N),
        cellsByIndex(A7, QStringLiteral("Q"), {}, I1, 0, N),
        cellsByIndex(A7, QStringLiteral("M"), {}, I1, 0, N),
    };
    QList<float> depths;
    for (int i = 0; i <= N; ++i)
        depths << (cells[1](i).isNumeric() ? cells[1](i).toSingle() : NAN);
    const QList<int> shear = sectionforces::shearRowAtEachDepth(depths);
    Cells body = rowsOf(5, N + 1);
    for (int i = 0; i <= N; ++i)
        for (int c = 0; c < 5; ++c)
            body(c, i) = cells[c](c == 3 ? shear[i] : i);
    return body;
}

mdiSEITE3::Cells mdiSEITE3::momentsOfAllSteps()
{
    // Every node of every step; the step and node numbers also where the
    // calculation wrote no row.
    clsDATEN& A7 = table("A7");
    const int T = extent(A7, I0).largest, N = extent(A7, I1).largest;
    const auto Z = cellsByIndex2(A7, QStringLiteral("ZP"), {}, I1, 0, N, I0, 0, T);
    const auto M = cellsByIndex2(A7, QStringLiteral("M"), {}, I1, 0, N, I0, 0, T);
    return everyStep(T, N, 2, [&](int c, int i, int s) { return (c == 0 ? Z : M)(i, s); });
}

mdiSEITE3::Cells mdiSEITE3::sectionForcesOfTheStep()
{
    // The step shown exactly. Shear force and moment stand at the section
    // borders, each node's load at the node's own level (the head, the
    // mid-points of the sections, the foot), so the loads between two
    // borders get rows of their own and the head's and the foot's load join
    // the border row at their depth: read down the table, every force stands
    // where it acts on the wall.
    clsDATEN& A7 = table("A7");
    clsDATEN& A4 = table("A4");
    const Variant step = v16(m_AKTIZ);
    const int N = extent(A7, I1, I0, step).largest;
    const int K = extent(A4, I1, I0, step).largest;
    const resultcolumns::Keys atStep = {{I0, step}};
    auto cells = [&](const char* name) { return cellsByIndex(A7, QString::fromLatin1(name), atStep, I1, 0, N); };
    const auto border = cells("I1"), Z = cells("ZP");
    const auto Q = cells(m_BOA3 ? "Q" : "DEQ"), M = cells(m_BOA3 ? "M" : "DEM");
    const auto node = cellsByIndex(A4, I1, atStep, I1, 0, K);
    const auto nodeZ = cellsByIndex(A4, QStringLiteral("ZP"), atStep, I1, 0, K);

    // What the supports listed add to the load of each node, over the steps
    // the view holds.
    const std::vector<double> counted = countSupports(K);

    // The calculation stores each node's own load of a step (what the step
    // adds to the wall, a given support load in its own step only): the
    // changes show it as it stands, as they show the changes of shear force
    // and moment, never the difference of two steps' loads; the sums add up
    // what the steps up to the shown one have put on the node. The loads a
    // row of step 0 gives (at the wall's ends) act in step 1 and are stored
    // there again: the wall takes nothing in step 0, so the totals count
    // from step 1, as the shear force and moment beside them.
    calc::Array1<Variant> load(0, K);
    if (!m_BOA3) {
        load = cellsByIndex(A4, QStringLiteral("PRH"), atStep, I1, 0, K);
        for (int k = 0; k <= K; ++k)
            if (counted[size_t(k)] != 0)
                load(k) = Variant(load(k).isNumeric() ? double(load(k).toSingle()) + counted[size_t(k)]
                                                      : counted[size_t(k)]);
    } else {
        std::vector<double> total(size_t(K) + 1, 0.0);
        if (m_AKTIZ >= 1) {
            const calc::Array2<float> own = byIndex2(A4, QStringLiteral("PRH"), {}, I1, 0, K, I0, 1, m_AKTIZ);
            for (int k = 0; k <= K; ++k)
                for (int t = 1; t <= m_AKTIZ; ++t)
                    total[size_t(k)] += own(k, t);
        }
        for (int k = 0; k <= K; ++k)
            load(k) = Variant(total[size_t(k)] + counted[size_t(k)]);
    }

    auto depths = [](const calc::Array1<Variant>& z, int last) {
        QList<float> out;
        for (int i = 0; i <= last; ++i)
            out << (z(i).isNumeric() ? z(i).toSingle() : NAN);
        return out;
    };
    QList<int> stored;
    for (int k = 0; k <= K; ++k)
        if (!node(k).isEmpty())
            stored << k;
    const QList<sectionforces::DepthRow> rows = sectionforces::bordersAndNodes(depths(Z, N), depths(nodeZ, K), stored);

    Cells body = rowsOf(5, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const sectionforces::DepthRow& row = rows[r];
        if (row.border >= 0) {
            body(0, r) = border(row.border);
            body(1, r) = Z(row.border);
            body(3, r) = Q(row.border);
            body(4, r) = M(row.border);
        } else {
            body(1, r) = nodeZ(row.node);
        }
        if (row.node >= 0)
            body(2, r) = load(row.node);
    }
    return body;
}

// A support removed in a step gives its force back there: the calculation
// puts a load on its section equal and opposite to the force it had (its
// release), which the changes of that step show in the node's load, as the
// step's own. From then on the support carries nothing and is given
// nothing. Its given loads and its release together cancel the force it
// had, and its forces add up to nothing in the stored shear force; so the
// sums leave out every given load of it up to its removal, release
// included, and hold at its node what still acts there.
//
// A support acts in the section the calculation counted it in (one on a
// border between two sections in the one below it), and its given load is
// part of that section's node load: the border's row holds the shear force
// just above such a support.
//
// A support's given load in a step is what its section's node load holds
// beyond the section's own load (A4.PRH - A8.R): one support acts in a
// section.
std::vector<double> mdiSEITE3::countSupports(int lastNode)
{
    std::vector<double> out(size_t(lastNode) + 1, 0.0);
    // Only the sums leave anything out; they hold steps 1 to the step
    // shown (step 0 puts nothing on the wall).
    const int first = 1, last = m_AKTIZ;
    if (!m_BOA3 || first > last)
        return out;
    clsDATEN& A6 = table("A6");
    clsDATEN& E3 = table("E3");
    const Extent positions = extent(A6, I1);
    if (positions.rows < 1)
        return out;
    auto column = [&](const QString& name) {
        return cellsByIndex2(A6, name, {}, I1, 0, positions.largest, I0, first, last);
    };
    const auto supportNumber = column(K), section = column(QStringLiteral("I2"));
    std::map<int16_t, int> removed;
    // Read where it is needed only: a few rows of the many of a long wall.
    auto given = [&](int i, int s) {
        Variant load, own;
        table("A4").DTVV(QStringLiteral("PRH"), load, I0, v16(s), I1, number(i + 1));
        table("A8").DTVV(QStringLiteral("R"), own, I0, v16(s), I1, number(i));
        return load.isNumeric() && own.isNumeric() ? double(load.toSingle()) - double(own.toSingle()) : 0.0;
    };
    for (int s = first; s <= last; ++s) {
        for (int r = 0; r <= positions.largest; ++r) {
            if (!supportNumber(r, s).isNumeric() || !section(r, s).isNumeric())
                continue;
            const int16_t n = int16_t(supportNumber(r, s).toInt32());
            const int i = section(r, s).toInt32(), node = i + 1;
            if (i < 0 || node > lastNode)
                continue;
            auto e = removed.find(n);
            if (e == removed.end())
                e = removed.emplace(n, removalStep(E3, n, last)).first;
            if (s <= e->second)
                out[size_t(node)] -= given(i, s);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Figure 33: bending line or displacements.

void mdiSEITE3::BILD33(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(33));
    clsTABELLE* t = nullptr;
    if (!run.step([&] { t = &newTable(33, OBJ, XDL, YDO); }) || !t)
        return;

    const Column node{{QStringLiteral("Absch."), QStringLiteral("Nr.")}, 11, 1, QString(), 2};
    const QString mm = QStringLiteral("[mm]"), f1 = QStringLiteral("#0.0"), f2 = QStringLiteral("#0.00");
    QList<Column> columns;
    switch (m_BVERF) {
    case 0: {
        // Without a bending stiffness the calculation gives EI·f.
        const bool product = deflection::isEIf(m_BVERF, m_E);
        columns = {node,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 10, 2, QStringLiteral("0.00"), 2},
                   {{QStringLiteral("P*"), QStringLiteral("[kNm]")}, 14, 2, QStringLiteral("0.00"), 1},
                   {{QStringLiteral("Q*"), QStringLiteral("[kNm]")}, 14, 2, QStringLiteral("0.00"), 2},
                   {{product ? QStringLiteral("EIf") : QStringLiteral("f"),
                     product ? QStringLiteral("[MNm{h,1}3]") : mm},
                    14,
                    2,
                    QStringLiteral("0.00E+0"),
                    0}};
        break;
    }
    case 1:
        columns = {timeStepColumn(),
                   node,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 14, 2, f2, 2},
                   {{QStringLiteral("f"), mm}, 14, 2, f1, 0}};
        break;
    case 2:
        columns = {node,
                   {{QStringLiteral("z"), QStringLiteral("[m]")}, 10, 2, f2, 2},
                   {{m_BOA3 ? QStringLiteral("f") : QStringLiteral("{g,1}Df"), mm}, 14, 2, f1, 0}};
        break;
    default: return;
    }
    drawTable(
        run, *t, 33, columns,
        [&] {
            return m_BVERF == 0   ? bendingLine()
                   : m_BVERF == 1 ? displacementsOfAllSteps()
                                  : displacementsOfTheStep();
        },
        m_BVERF == 0 ? QStringLiteral("Biegelinie") : QStringLiteral("Verschiebungsverlauf"));
}

mdiSEITE3::Cells mdiSEITE3::bendingLine()
{
    // The fictitious load and shear force of the bending-line integration
    // exist only for a wall on at most one support. The deflection in the
    // unit of its caption.
    const int supports = extent(table("E3"), I1).rows;
    clsDATEN& A8 = table("A8");
    const int N = extent(A8, I1).largest;
    auto cells = [&](const char* name) { return cellsByIndex(A8, QString::fromLatin1(name), {}, I1, 0, N); };
    const auto node = cells("I1"), Z = cells("ZPS"), PS = cells("PS"), QS = cells("QS"), F = cells("F");
    const float unit = deflection::shownPerStored(m_BVERF, m_E);
    const Variant dash(QStringLiteral("-"));
    Cells body = rowsOf(5, N + 1);
    for (int i = 0; i <= N; ++i) {
        body(0, i) = node(i);
        body(1, i) = Z(i);
        body(2, i) = supports < 2 ? PS(i) : dash;
        body(3, i) = supports < 2 ? QS(i) : dash;
        body(4, i) = F(i).isNumeric() ? Variant(unit * F(i).toSingle()) : F(i);
    }
    return body;
}

mdiSEITE3::Cells mdiSEITE3::displacementsOfAllSteps()
{
    clsDATEN& A8 = table("A8");
    const Extent steps = extent(A8, I0);
    if (steps.rows < 1)
        return rowsOf(4, 1);
    const int T = steps.largest, N = extent(A8, I1).largest;
    const auto Z = cellsByIndex2(A8, QStringLiteral("ZPS"), {}, I1, 0, N, I0, 0, T);
    const auto F = cellsByIndex2(A8, QStringLiteral("F"), {}, I1, 0, N, I0, 0, T);
    return everyStep(T, N, 2, [&](int c, int i, int s) { return (c == 0 ? Z : F)(i, s); });
}

mdiSEITE3::Cells mdiSEITE3::displacementsOfTheStep()
{
    // The step shown exactly; the change is the calculation's own.
    clsDATEN& A8 = table("A8");
    const Variant step = v16(m_AKTIZ);
    const Extent e = extent(A8, I1, I0, step);
    if (e.rows < 1)
        return rowsOf(3, 1);
    const int N = e.largest;
    const resultcolumns::Keys atStep = {{I0, step}};
    auto cells = [&](const char* name) { return cellsByIndex(A8, QString::fromLatin1(name), atStep, I1, 0, N); };
    const auto node = cells("I1"), Z = cells("ZPS"), F = cells(m_BOA3 ? "F" : "DEF");
    Cells body = rowsOf(3, N + 1);
    for (int i = 0; i <= N; ++i) {
        body(0, i) = node(i);
        body(1, i) = Z(i);
        body(2, i) = F(i);
    }
    return body;
}

mdiSEITE3::Cells mdiSEITE3::everyStep(int T, int N, int columns,
                                      const std::function<Variant(int column, int node, int step)>& value)
{
    Cells body = rowsOf(2 + columns, (T + 1) * (N + 1));
    for (int s = 0; s <= T; ++s) {
        for (int i = 0; i <= N; ++i) {
            const int r = s * (N + 1) + i;
            body(0, r) = number(s);
            body(1, r) = number(i);
            for (int c = 0; c < columns; ++c)
                body(2 + c, r) = value(c, i, s);
        }
    }
    return body;
}
