// The tables of result page 2: bedding and loads (21), the support elements
// (22) and the strip forces (25).

#include "mdiSEITE2.h"

#include "NumberFormat.h"
#include "ResultColumns.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "clsDATEN.h"
#include "clsTABELLE.h"

using resultcolumns::cellsByIndex;

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");

Variant v16(int i) { return Variant(int16_t(i)); }
Variant number(int i) { return Variant(int32_t(i)); }

}  // namespace

// ---------------------------------------------------------------------------
// Figure 21: "Bettung und Lasten".

void mdiSEITE2::BILD21(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(21));
    clsTABELLE* t = nullptr;
    if (!run.step([&] { t = &newTable(21, OBJ, XDL, YDO); }) || !t)
        return;
    // Every method refreshes the display choices the page's figures show.
    if (!run.step([&] { readDisplayChoices(); }))
        return;
    if (m_BVERF == 1) {
        run.step([&] { title(*t, QStringLiteral("Leere Seite")); });
        return;
    }
    if (m_BVERF != 2)
        return;
    const QString kN2 = QStringLiteral("[kN/m{h,1}2]"), kN = QStringLiteral("[kN/m]"), n2 = QStringLiteral("#0.00");
    drawTable(run, *t, 21,
              {
                  {{QStringLiteral("Absch."), QStringLiteral("Nr.")}, 11, 1, QStringLiteral("#0"), 2},
                  {{QStringLiteral("Seite"), QString()}, 11, 1, QStringLiteral("#0"), 2},
                  {{QStringLiteral("K"), kN2}, 16, 2, n2, 1},
                  {{QStringLiteral("K{t,1}A"), kN2}, 16, 2, n2, 2},
                  {{QStringLiteral("S"), kN}, 16, 2, n2, 2},
                  {{QStringLiteral("P"), kN}, 16, 2, n2, 0},
              },
              [&] { return beddingRows(); }, QStringLiteral("Bettung und Lasten"));
}

mdiSEITE2::Cells mdiSEITE2::beddingRows()
{
    // Sections 0 .. the largest of the step shown, exactly that step; a step
    // the calculation wrote nothing for is a row of dashes.
    const Variant step = v16(m_AKTIZ);
    const Extent e = extent(table("A9_2"), I1, I0, step);
    if (e.rows < 1)
        return rowsOf(6, 1, Variant(QStringLiteral("-")));
    const int n = e.largest;
    const resultcolumns::Keys atStep = {{I0, step}};
    const auto IKM = cellsByIndex(table("A9_2"), QStringLiteral("IKM"), atStep, I1, 0, n);
    const calc::Array1<Variant> values[4] = {
        cellsByIndex(table("A9_2"), QStringLiteral("KM"), atStep, I1, 0, n),
        cellsByIndex(table("A9_2"), QStringLiteral("KA"), atStep, I1, 0, n),
        cellsByIndex(table("A8"), QStringLiteral("S"), atStep, I1, 0, n),
        cellsByIndex(table("A8"), QStringLiteral("R"), atStep, I1, 0, n),
    };
    Cells body = rowsOf(6, n + 1);
    for (int j = 0; j <= n; ++j) {
        body(0, j) = number(j);
        // The side whose soil spring acts: none (also before the calculation
        // wrote one), left or right.
        const int side = IKM(j).isEmpty() ? 0 : IKM(j).toInt32();
        if (side == 0)
            body(1, j) = Variant(QStringLiteral("-"));
        else if (side == 1)
            body(1, j) = Variant(QStringLiteral("l.S."));
        else if (side == 2)
            body(1, j) = Variant(QStringLiteral("r.S."));
        for (int c = 0; c < 4; ++c)
            body(c + 2, j) = values[c](j);
    }
    return body;
}

// ---------------------------------------------------------------------------
// Figure 22: "Stützelemente".

void mdiSEITE2::BILD22(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(22));
    clsTABELLE* t = nullptr;
    if (!run.step([&] { t = &newTable(22, OBJ, XDL, YDO); }) || !t)
        return;
    const QString n2 = QStringLiteral("#0.00"), kN = QStringLiteral("[kN/m]"), title = QStringLiteral("Stützelemente");
    if (m_BVERF == 0) {
        drawTable(run, *t, 22,
                  {
                      {{QStringLiteral("Lfd."), QStringLiteral("Nr.")}, 9, 1, QStringLiteral("#0"), 2},
                      {{QStringLiteral("z"), QStringLiteral("[m]")}, 13, 2, n2, 2},
                      {{QStringLiteral("u"), QStringLiteral("[mm]")}, 15, 2, n2, 1},
                      {{QStringLiteral("A"), kN}, 15, 2, n2, 0},
                  },
                  [&] { return supportRows(); }, title);
    } else if (m_BVERF == 2) {
        const QString kN2 = QStringLiteral("[kN/m{h,1}2]     ");
        drawTable(run, *t, 22,
                  {
                      {{QStringLiteral("Stütze"), QStringLiteral("Nr.")}, 10, 1, QStringLiteral("#0"), 2},
                      {{QStringLiteral("z"), QStringLiteral("[m]")}, 11, 2, n2, 2},
                      {{QStringLiteral("u/P/K"), QString()}, 17, 2, QString(), 2},
                      {{QStringLiteral("{g,1}Du"), QStringLiteral("[mm]")}, 15, 2, n2, 1},
                      {{QStringLiteral("{g,1}DP"), kN}, 15, 2, n2, 1},
                      {{QStringLiteral("K{t,4}u(+)"), kN2}, 15, 2, n2, 1},
                      {{QStringLiteral("K{t,4}u(-)"), kN2}, 15, 2, n2, 2},
                      {{m_BOA3 ? QStringLiteral("A") : QStringLiteral("{g,1}DA"), kN}, 15, 2, n2, 0},
                  },
                  [&] { return supportStates(); }, title);
    }
}

namespace {
// E3.U is stored in metres and shown in millimetres.
Variant millimetres(float metres) { return Variant(float(metres * 1000)); }
}  // namespace

mdiSEITE2::Cells mdiSEITE2::supportRows()
{
    // Every support row of the input, with its force.
    clsDATEN& E3 = table("E3");
    const Extent e = extent(E3, I1);
    if (e.rows < 1)
        return rowsOf(4, 1, Variant(QStringLiteral("-")));
    const int n = e.largest;
    const auto Z = cellsByIndex(E3, QStringLiteral("Z"), {}, I1, 0, n);
    const auto U = resultcolumns::byIndex(E3, QStringLiteral("U"), {}, I1, 0, n);
    const auto P = cellsByIndex(table("A6"), QStringLiteral("P"), {}, I1, 0, n);
    Cells body = rowsOf(4, n + 1);
    for (int j = 0; j <= n; ++j) {
        body(0, j) = number(j);
        body(1, j) = Z(j);
        body(2, j) = millimetres(U(j));
        body(3, j) = P(j);
    }
    return body;
}

// A support's displacement U and load P as the step shown applies them. They
// are given in the step of the support's row, and the calculation applies
// them there alone: in the changes of a later step the support keeps its
// kind and stiffnesses but is given nothing new. Step 0 moves nothing: what
// a row of step 0 gives acts in step 1, on top of what step 1 gives.
void mdiSEITE2::givenInStepShown(clsDATEN& E3, const Variant& support, int16_t latest, float& U, Variant& P)
{
    if (!m_BOA3 && m_AKTIZ == 1 && latest == 1 && LETZTERZEITSCHRITT(0, E3, support) == 0) {
        const Variant zero = v16(0);
        int16_t kindAtRest = 0;
        float given = 0;
        E3.DTVI(QStringLiteral("UPK"), kindAtRest, I0, zero, K, support);
        if (kindAtRest == 1 || kindAtRest == 4) {
            E3.DTVS(QStringLiteral("U"), given, I0, zero, K, support);
            U += given;
        } else if (kindAtRest == 2 || kindAtRest == 5) {
            E3.DTVS(QStringLiteral("P"), given, I0, zero, K, support);
            P = Variant(float((P.isNumeric() ? P.toSingle() : 0.0f) + given));
        }
    } else if (!m_BOA3 && latest < m_AKTIZ && !(m_AKTIZ == 1 && latest == 0)) {
        U = 0;
        P = Variant(0.0f);
    }
}

mdiSEITE2::Cells mdiSEITE2::supportStates()
{
    // Each support as it stands at the step shown (its latest state up to
    // it); a support not yet built, or removed in an earlier step, gets no
    // row. Its force is found by its support number: the calculation
    // numbers the supports of a step by position, and in the step of a
    // removal it still lists the removed support, so the position in this
    // table would give the next support the removed one's force.
    clsDATEN& E3 = table("E3");
    clsDATEN& A6 = table("A6");
    const Extent e = extent(E3, K);
    const Variant step = v16(m_AKTIZ);
    const QString force = m_BOA3 ? QStringLiteral("SP") : QStringLiteral("P");
    const Variant dash(QStringLiteral("-"));
    QList<QList<Variant>> rows;
    for (int k = 0; k <= e.largest; ++k) {
        const Variant support = v16(k);
        const int16_t latest = LETZTERZEITSCHRITT(m_AKTIZ, E3, support);
        const Variant at = v16(latest);
        int16_t UPK = 0;
        E3.DTVI(QStringLiteral("UPK"), UPK, I0, at, K, support);
        Variant Z, P, KK, KKZ, A;
        if (UPK <= 0) {
            // Removed in the step shown, the support gives its force back
            // there, as a load at its depth that the calculation stored as
            // its force of the step: the changes list it where it stood,
            // with that load. In the sums, and in a later step, it is gone:
            // its loads and forces cancel.
            Variant release;
            if (m_BOA3 || latest != m_AKTIZ || m_AKTIZ < 1)
                continue;
            A6.DTVV(QStringLiteral("P"), release, I0, step, K, support);
            if (!release.isNumeric())
                continue;
            E3.DTVV(QStringLiteral("Z"), Z, I0, at, K, support);
            rows << QList<Variant>{number(k), Z, Variant(QStringLiteral("nicht vorh.")), dash, release, dash, dash,
                                   release};
            continue;
        }
        float U = 0;
        E3.DTVV(QStringLiteral("Z"), Z, I0, at, K, support);
        E3.DTVS(QStringLiteral("U"), U, I0, at, K, support);
        E3.DTVV(QStringLiteral("P"), P, I0, at, K, support);
        givenInStepShown(E3, support, latest, U, P);
        E3.DTVV(QStringLiteral("KK"), KK, I0, at, K, support);
        E3.DTVV(QStringLiteral("KKZ"), KKZ, I0, at, K, support);
        A6.DTVV(force, A, I0, step, K, support);
        QList<Variant> row = {number(k), Z};
        switch (UPK) {
        case 1: row << Variant(QStringLiteral("u und K")) << millimetres(U) << dash << KK << KKZ; break;
        case 2: row << Variant(QStringLiteral("P und K")) << dash << P << KK << KKZ; break;
        case 3: row << Variant(QStringLiteral("nur K")) << dash << dash << KK << KKZ; break;
        case 4: row << Variant(QStringLiteral("nur u")) << millimetres(U) << dash << dash << dash; break;
        case 5: row << Variant(QStringLiteral("nur P")) << dash << P << dash << dash; break;
        default: row << Variant() << Variant() << Variant() << Variant() << Variant(); break;
        }
        rows << (row << A);
    }
    if (rows.isEmpty())
        return rowsOf(8, 1, dash);
    Cells body = rowsOf(8, int(rows.size()));
    for (int j = 0; j < rows.size(); ++j)
        for (int c = 0; c < 8; ++c)
            body(c, j) = rows[j][c];
    return body;
}

// ---------------------------------------------------------------------------
// Figure 25: "Streifenkräfte".

void mdiSEITE2::BILD25(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(25));
    clsTABELLE* t = nullptr;
    // The strip-force table stands higher in its box than the others.
    if (!run.step([&] { t = &newTable(25, OBJ, XDL, YDO, 7); }) || !t)
        return;
    const QString title = QStringLiteral("Streifenkräfte");
    if (m_BVERF == 0)
        drawTable(run, *t, 25, stripForceColumns(false), [&] { return stripForces(); }, title);
    else if (m_BVERF == 2 && !m_BOA3)
        drawTable(run, *t, 25, stripForceColumns(true), [&] { return stripForceChanges(); }, title);
    else if (m_BVERF == 2)
        run.step([&] { TablePage::title(*t, QStringLiteral("Streifenkräfte (werden bei Summenwerten nicht angegeben)")); });
}

QList<TablePage::Column> mdiSEITE2::stripForceColumns(bool changes)
{
    // Section and depth, then per side its forces under the side's name,
    // which spans them; the changes of a step in narrower columns.
    const QString kN = QStringLiteral("[kN/m]"), n2 = QStringLiteral("#0.00");
    QList<Column> columns = {
        {{QString(), QStringLiteral("Absch."), QStringLiteral("Nr.")}, changes ? 10.0f : 11.0f, 1, QStringLiteral("#0"), 2},
        {{QString(), QStringLiteral("z"), QStringLiteral("[m]")}, changes ? 10.0f : 13.0f, 2, n2, 2},
    };
    const QStringList forces = changes ? QStringList{QStringLiteral("{g,1}DE{h,1}R"), QStringLiteral("{g,1}DE{h,1}M"),
                                                     QStringLiteral("E{t,1}v"), QStringLiteral("W")}
                                       : QStringList{QStringLiteral("E{t,1}h"), QStringLiteral("E{t,1}v"),
                                                     QStringLiteral("W")};
    for (int side = 0; side < 2; ++side) {
        for (qsizetype f = 0; f < forces.size(); ++f) {
            const bool first = f == 0, last = f == forces.size() - 1;
            const QString name = first ? (side == 0 ? QStringLiteral("linke Seite") : QStringLiteral("rechte Seite"))
                                       : QString();
            // Single rules inside a side, left out under its name; a double
            // rule between the sides; the frame after the last column.
            const int rule = last ? (side == 0 ? 2 : 0) : 1;
            columns.append({{name, forces[f], kN}, changes ? 12.0f : 15.0f, 2, n2, rule, last ? 0 : 1});
        }
    }
    return columns;
}

mdiSEITE2::Cells mdiSEITE2::stripForces()
{
    // One row per section of the calculation, from the head; the forces of
    // both sides as stored.
    clsDATEN& A3 = table("A3");
    const int n = extent(A3, I1).largest;
    const calc::Array1<Variant> cells[8] = {
        cellsByIndex(A3, QStringLiteral("I1"), {}, I1, 0, n),
        cellsByIndex(A3, QStringLiteral("ZP"), {}, I1, 0, n, {K}),
        cellsByIndex(A3, QStringLiteral("PEH"), {{K, v16(1)}}, I1, 0, n),
        cellsByIndex(A3, QStringLiteral("PEV"), {{K, v16(1)}}, I1, 0, n),
        cellsByIndex(A3, QStringLiteral("PW"), {{K, v16(1)}}, I1, 0, n),
        cellsByIndex(A3, QStringLiteral("PEH"), {{K, v16(2)}}, I1, 0, n),
        cellsByIndex(A3, QStringLiteral("PEV"), {{K, v16(2)}}, I1, 0, n),
        cellsByIndex(A3, QStringLiteral("PW"), {{K, v16(2)}}, I1, 0, n),
    };
    Cells body = rowsOf(8, n + 1);
    for (int i = 0; i <= n; ++i)
        for (int c = 0; c < 8; ++c)
            body(c, i) = cells[c](i);
    return body;
}

mdiSEITE2::Cells mdiSEITE2::stripForceChanges()
{
    // The changes within the step shown: the earth-force changes from the
    // boundary conditions and from the mobilisation, no vertical force, and
    // the water force less that of the step directly before (a step without
    // rows counts 0, so step 0 shows its whole water force).
    clsDATEN& A3 = table("A3");
    clsDATEN& A9_1 = table("A9_1");
    const Variant step = v16(m_AKTIZ), before = v16(m_AKTIZ - 1);
    const int n = extent(A3, I1, I0, step).largest;
    auto side = [&](int k) { return resultcolumns::Keys{{I0, step}, {K, v16(k)}}; };
    auto water = [&](const Variant& at, int k) {
        return resultcolumns::byIndex(A3, QStringLiteral("PW"), {{I0, at}, {K, v16(k)}}, I1, 0, n);
    };
    const auto section = cellsByIndex(A3, QStringLiteral("I1"), {{I0, step}}, I1, 0, n);
    const auto Z = cellsByIndex(A3, QStringLiteral("ZP"), {{I0, step}}, I1, 0, n, {K});
    // "0.00" as the locale writes it.
    const Variant none(numfmt::format(0.0, QStringLiteral("0.00")));
    Cells body = rowsOf(10, n + 1);
    for (int k = 0; k < 2; ++k) {
        const auto PER = cellsByIndex(A9_1, QStringLiteral("PER"), side(k + 1), I1, 0, n);
        const auto PEM = cellsByIndex(A9_1, QStringLiteral("PEM"), side(k + 1), I1, 0, n);
        const auto PW = water(step, k + 1), PW0 = water(before, k + 1);
        for (int i = 0; i <= n; ++i) {
            body(2 + 4 * k, i) = PER(i);
            body(3 + 4 * k, i) = PEM(i);
            body(4 + 4 * k, i) = none;
            body(5 + 4 * k, i) = Variant(float(PW(i) - PW0(i)));
        }
    }
    for (int i = 0; i <= n; ++i) {
        body(0, i) = section(i);
        body(1, i) = Z(i);
    }
    return body;
}
