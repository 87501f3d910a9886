// Accuracy of the wall model at the section counts engineers use.
//
//   bench_accuracy
//
// Five reference walls are calculated with 20, 40 and 80 sections (EPS 1e-4,
// so that the iterations do not dominate) and compared with beam theory:
//
//   free wall         given loads, no support: right earth pressure 6 z, left
//                     passive -30 (z - 4) below 4 m, EI = 1e5 kNm2
//   one support       given loads, 10 m wall under 10 kN/m2, support at 2.1 m,
//                     length given, the foot held: a cantilevering head
//   two supports      given loads, the same wall, supports at 2.3
//                     and 7.7 m (no section boundary at 20, 40 or 80 sections)
//   three supports    the same wall on supports at 1.7, 4.6 and 8.3 m
//   spring wall       displacement-dependent: the same soil on both sides from
//                     4 m above the head (all exponents 1, no soil at a
//                     limit), a strut of 50000 kN/m2 at 1.3 m, a head force of
//                     100 kN/m in step 1
//
// The exact values are printed by tests/calc/reference/wall_accuracy.py
// (closed-form integration of the given-loads walls; the continuous beam on
// an elastic foundation by a fine Runge-Kutta march). Values the tables do
// not hold at their own depth are read from them as an engineer would: the
// moment at a support from the moment and the shear at the border above it
// and the section's force, the deflection at the head or the foot
// extrapolated from the two mid-points beside it.
//
// Errors: forces against their own value, moments against the largest
// moment, deflections against the largest deflection, the foot level against
// the embedment below the excavation. Targets at 20 sections: forces 0.5 %,
// moments 1 %, deflections of the free and the spring wall 1 % (the
// deflections of the walls on supports only second order); and for every
// value the error at 80 sections at most a tenth of that at 20, or below
// 0.01 %.
//
//   bench_accuracy --division
//
// What the number of sections does to a wall on several supports under
// given loads, whose model lumps each section's load at its mid-point: a
// family of walls of 5 to 32 m on two to eight supports, under layered
// soil, water and a pit and again under smooth pressures, calculated with
// 20 to 10,000 sections against the continuous beam, and the worst errors
// by the sections in the wall's shortest span (DivisionStudy.h,
// WallFamily.h, ContinuousBeam.h).
//
//   bench_accuracy --division --walls
//
// Writes each wall of that family as entered, with the bench's beam theory,
// for beam_elements.py, which works the walls out again by beam elements.
#include "DivisionStudy.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "Schema.h"
#include "clsBERECHNEN.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const int kSections[] = {20, 40, 80};

// What one calculation left in its result tables.
class Results {
public:
    explicit Results(const ConnectionPtr& c) : m_c(c) {}

    double value(const char* table, const char* column, const QString& where = QStringLiteral("1=1")) const
    {
        return m_c
            ->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID=1 AND %3")
                         .arg(QLatin1String(column), QLatin1String(table), where))
            .toDouble();
    }
    double row(const char* table, const char* column, int I0, int I1) const
    {
        return value(table, column, QStringLiteral("I0=%1 AND I1=%2").arg(I0).arg(I1));
    }

    // The moment at depth z inside section b of the lines of A7 (borders
    // 0 .. IT): from the moment and the shear at the border above, less the
    // moment of the section's distributed force `f` (spread over the
    // section) down to z, as long as no support lies between the border and
    // z. The given-loads method keeps that force in A4 (section rows), the
    // displacement-dependent one in A8.S (the soil's spring) and A4 (the
    // loads, node rows).
    double momentAt(double z, int I0, int IT) const
    {
        for (int b = 0; b < IT; ++b) {
            const double za = row("A7", "ZP", I0, b), zb = row("A7", "ZP", I0, b + 1);
            if (z < za || z >= zb)
                continue;
            const double f = I0 == 0 ? row("A4", "PRH", 0, b) : row("A8", "S", I0, b) + row("A4", "PRH", I0, b + 1);
            return row("A7", "M", I0, b) + row("A7", "Q", I0, b) * (z - za) - f * (z - za) * (z - za) / (2 * (zb - za));
        }
        return NAN;
    }
    // Largest moment of the A7 rows (by magnitude).
    double largestMoment(int I0) const
    {
        const double lo = value("A7", "min(M)", QStringLiteral("I0=%1").arg(I0));
        const double hi = value("A7", "max(M)", QStringLiteral("I0=%1").arg(I0));
        return std::fabs(lo) > std::fabs(hi) ? lo : hi;
    }
    // Deflection [mm] at the head and at the foot, extrapolated from the two
    // mid-point rows of A8 beside them.
    double headDeflection(int I0) const { return 1.5 * row("A8", "F", I0, 0) - 0.5 * row("A8", "F", I0, 1); }
    double footDeflection(int I0, int IT) const
    {
        return 1.5 * row("A8", "F", I0, IT - 1) - 0.5 * row("A8", "F", I0, IT - 2);
    }

private:
    ConnectionPtr m_c;
};

void exec(const ConnectionPtr& c, const QString& sql, const QList<Variant>& v = {}) { c->execute(sql, v); }
Variant D(double d) { return Variant(d); }
Variant I(int i) { return Variant(int32_t(i)); }

// ---------------------------------------------------------------- data sets

void dataSet(const ConnectionPtr& c)
{
    exec(c, QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'GENAU', 1)"));
    exec(c, QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (1, 1)"));
}

void givenLoads(const ConnectionPtr& c, int IT, double L)
{
    dataSet(c);
    exec(c,
         QStringLiteral("INSERT INTO E2 (ID, BVERF, STPA, E, IT, Z, EPS, NMAX, L) VALUES (1, 0, 1, 100, ?, 0, 0.0001, "
                        "50, ?)"),
         {I(IT), D(L)});
}

// One point of a side's earth pressure, the same just above and just below.
void earth(const ConnectionPtr& c, int side, int point, double z, double p)
{
    for (int o = 0; o <= 1; ++o)
        exec(c, QStringLiteral("INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGH, EEGV) VALUES (1, ?, ?, ?, ?, ?, 0)"),
             {I(side), I(point), I(o), D(z), D(p)});
}

void writeFreeWall(const ConnectionPtr& c, int IT)
{
    givenLoads(c, IT, 9.3);
    earth(c, 2, 0, 0, 0);
    earth(c, 2, 1, 12, 72);
    earth(c, 1, 0, 0, 0);
    earth(c, 1, 1, 4, 0);
    earth(c, 1, 2, 12, -240);
}

void writeSupportedWall(const ConnectionPtr& c, int IT, const std::vector<double>& supports, double head = 10,
                        double foot = 10)
{
    givenLoads(c, IT, 10);
    earth(c, 2, 0, 0, head);
    earth(c, 2, 1, 10, foot);
    earth(c, 1, 0, 0, 0);
    earth(c, 1, 1, 10, 0);
    for (size_t j = 0; j < supports.size(); ++j)
        exec(c, QStringLiteral("INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, ?, ?, 0)"),
             {I(int(j)), D(supports[j])});
}

void writeSpringWall(const ConnectionPtr& c, int IT)
{
    dataSet(c);
    exec(c,
         QStringLiteral("INSERT INTO E2 (ID, BVERF, STPA, E, IT, Z, EPS, NMAX, IZ, V, W, L) "
                        "VALUES (1, 2, 1, 100, ?, 0, 0.0001, 100, 1, 0, 0, 10)"),
         {I(IT)});
    exec(c, QStringLiteral("INSERT INTO E5 (ID, BNR, GAO, GAU, C, PH, KAGA, KAV, KAC, KPGA, KPV, KPC, BA, CA, BP, CP, "
                           "USAF, USPF) VALUES (1, 0, 18, 10, 0, 30, 0.3, 0.3, 0, 3, 3, 0, 1, 1, 1, 1, 0.01, 0.05)"));
    for (int side = 1; side <= 2; ++side)
        exec(c, QStringLiteral("INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, 0, ?, 0, 0, -4)"), {I(side)});
    exec(c, QStringLiteral("INSERT INTO E11 (ID, I0, Q0, M0, QN, MN) VALUES (1, 0, 0, 0, 0, 0)"));
    exec(c, QStringLiteral("INSERT INTO E11 (ID, I0, Q0, M0, QN, MN) VALUES (1, 1, 100, 0, 0, 0)"));
    exec(c, QStringLiteral("INSERT INTO E3 (ID, I0, I1, K, UPK, Z, U, P, KK, KKZ) VALUES (1, 1, 0, 0, 3, 1.3, 0, 0, "
                           "-50000, -50000)"));
}

// ---------------------------------------------------------------- walls

struct Quantity {
    const char* name;
    double exact;
    double scale;   // the error is measured against this magnitude
    double target;  // largest error at 20 sections as a share of `scale`; 0: second order only
};

struct Wall {
    const char* title;
    std::vector<Quantity> quantities;
    std::function<void(const ConnectionPtr&, int)> write;
    std::function<std::vector<double>(const Results&, int)> read;
};

std::vector<Wall> walls()
{
    const double forces = 0.005, moments = 0.01, deflections = 0.01;
    std::vector<Wall> w;

    // Free wall: M(z) = -z^3 + 5 (z - 4)^3; clamped at the foot level t.
    const double t = 9.63399368, mmax = -209.442719, head = 58.8397902;
    w.push_back({"free wall (given loads, no support)",
                 {{"foot level [m]", t, t - 4, 0},
                  {"largest moment [kNm/m]", mmax, mmax, moments},
                  {"head deflection [mm]", head, head, deflections}},
                 writeFreeWall,
                 [](const Results& r, int) {
                     return std::vector<double>{r.value("A1", "WL"), r.value("A7", "min(M)"),
                                                r.value("A8", "F", QStringLiteral("I1=0"))};
                 }});

    // One support at 2.1 m, the length given (no degree of fixity), the foot
    // held: a beam on two supports with a cantilevering head.
    const double m1 = 67.3770228, w1 = -2.851625;
    w.push_back({"one support at 2.1 m (given loads, length given)",
                 {{"support force [kN/m]", -63.2911392, 63.2911392, forces},
                  {"moment at the support [kNm/m]", -22.05, m1, moments},
                  {"largest moment [kNm/m]", m1, m1, moments},
                  {"head deflection [mm]", w1, w1, 0}},
                 [](const ConnectionPtr& c, int IT) { writeSupportedWall(c, IT, {2.1}); },
                 [](const Results& r, int) {
                     return std::vector<double>{r.value("A6", "P", QStringLiteral("I1=0")),
                                                r.value("A7", "M", QStringLiteral("abs(ZP - 2.1) < 0.0001")),
                                                r.largestMoment(0), r.value("A8", "F", QStringLiteral("I1=0"))};
                 }});

    // Two supports at 2.3 and 7.7 m: 50 kN/m each; M(5) = -125 + 50 * 2.7.
    const double m2 = -26.45, w2 = 0.48331625;
    w.push_back({"two supports at 2.3 and 7.7 m (given loads)",
                 {{"support force 1 [kN/m]", -50, 50, forces},
                  {"support force 2 [kN/m]", -50, 50, forces},
                  {"moment at the support 2.3 m [kNm/m]", m2, m2, moments},
                  {"moment at mid-span 5 m [kNm/m]", 10, m2, moments},
                  {"head deflection [mm]", w2, w2, 0}},
                 [](const ConnectionPtr& c, int IT) { writeSupportedWall(c, IT, {2.3, 7.7}); },
                 [](const Results& r, int IT) {
                     return std::vector<double>{r.value("A6", "P", QStringLiteral("I1=0")),
                                                r.value("A6", "P", QStringLiteral("I1=1")), r.momentAt(2.3, 0, IT),
                                                r.momentAt(5.0, 0, IT), r.headDeflection(0)};
                 }});

    const double m3 = -14.45, w3 = 0.226521458;
    w.push_back({"three supports at 1.7, 4.6 and 8.3 m (given loads)",
                 {{"support force 1 [kN/m]", -34.0732759, 34.0732759, forces},
                  {"support force 2 [kN/m]", -28.4098322, 28.4098322, forces},
                  {"support force 3 [kN/m]", -37.5168919, 37.5168919, forces},
                  {"moment at the support 1.7 m [kNm/m]", -14.45, m3, moments},
                  {"moment at the support 4.6 m [kNm/m]", -6.9875, m3, moments},
                  {"moment at the support 8.3 m [kNm/m]", -14.45, m3, moments},
                  {"span moment at 3 m [kNm/m]", -0.704741379, m3, moments},
                  {"span moment at 6.5 m [kNm/m]", 6.28040541, m3, moments},
                  {"head deflection [mm]", w3, w3, 0},
                  {"foot deflection [mm]", 0.121829792, w3, 0}},
                 [](const ConnectionPtr& c, int IT) { writeSupportedWall(c, IT, {1.7, 4.6, 8.3}); },
                 [](const Results& r, int IT) {
                     std::vector<double> v;
                     for (int j = 0; j < 3; ++j)
                         v.push_back(r.value("A6", "P", QStringLiteral("I1=%1").arg(j)));
                     for (double z : {1.7, 4.6, 8.3, 3.0, 6.5})
                         v.push_back(r.momentAt(z, 0, IT));
                     v.push_back(r.headDeflection(0));
                     v.push_back(r.footDeflection(0, IT));
                     return v;
                 }});

    const double ms = 124.148268, ws = -7.20869452;
    w.push_back({"spring wall, one strut at 1.3 m (displacement-dependent, step 1)",
                 {{"strut force [kN/m]", 116.000562, 116.000562, forces},
                  {"largest moment, at the strut [kNm/m]", ms, ms, moments},
                  {"moment at 2 m [kNm/m]", 107.087239, ms, moments},
                  {"moment at 5 m [kNm/m]", 40.3818937, ms, moments},
                  {"head deflection [mm]", ws, ws, deflections},
                  {"foot deflection [mm]", 1.97080274, ws, deflections}},
                 writeSpringWall,
                 [](const Results& r, int IT) {
                     return std::vector<double>{r.value("A6", "P", QStringLiteral("I0=1")), r.momentAt(1.3, 1, IT),
                                                r.momentAt(2.0, 1, IT),
                                                r.momentAt(5.0, 1, IT),
                                                r.headDeflection(1),
                                                r.footDeflection(1, IT)};
                 }});
    return w;
}

std::vector<double> calculate(const Wall& wall, int IT, int& passes)
{
    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    wall.write(cnn, IT);
    bool ok = false;
    {
        clsBERECHNEN calc;
        ok = calc.BERECHNUNG();
    }
    std::vector<double> values;
    if (ok) {
        const Results r(cnn);
        values = wall.read(r, IT);
        passes = int(r.value("A11", "max(ANIT)"));
    } else {
        values.assign(wall.quantities.size(), NAN);
    }
    ProgramSettings::reset();
    cnn->close();
    return values;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--division") == 0)
        return argc > 2 && std::strcmp(argv[2], "--walls") == 0 ? printFamilyWalls() : divisionStudy();
    int missed = 0, rows = 0;
    std::printf("Accuracy of the wall model: values at 20, 40 and 80 sections against beam theory\n"
                "(errors in %% of the value's scale; order = log2 of the error ratio of a doubling)\n");
    for (const Wall& wall : walls()) {
        std::vector<std::vector<double>> at;
        std::vector<int> passes;
        for (int IT : kSections) {
            int n = 0;
            at.push_back(calculate(wall, IT, n));
            passes.push_back(n);
        }
        std::printf("\n== %s (iteration count %d / %d / %d)\n", wall.title, passes[0], passes[1], passes[2]);
        std::printf("%-38s %12s %12s %12s %12s %8s %8s %8s %6s %6s %7s  %s\n", "value", "IT 20", "IT 40", "IT 80",
                    "exact", "err 20", "err 40", "err 80", "ord", "ord", "target", "met");
        for (size_t q = 0; q < wall.quantities.size(); ++q) {
            const Quantity& v = wall.quantities[q];
            double err[3];
            for (int k = 0; k < 3; ++k)
                err[k] = 100 * std::fabs(at[size_t(k)][q] - v.exact) / std::fabs(v.scale);
            const bool bound = v.target == 0 || err[0] <= 100 * v.target;
            const bool shrinks = err[2] <= err[0] / 10 || err[2] < 0.01;
            const bool met = bound && shrinks;
            ++rows;
            if (!met)
                ++missed;
            char target[16];
            if (v.target > 0)
                std::snprintf(target, sizeof target, "%.1f %%", 100 * v.target);
            else
                std::snprintf(target, sizeof target, "-");
            // The order of a doubling; none where the value is exact (to single
            // precision).
            char order[2][16];
            for (int k = 0; k < 2; ++k) {
                if (err[k] > 1e-4 && err[k + 1] > 1e-4)
                    std::snprintf(order[k], sizeof order[k], "%.2f", std::log2(err[k] / err[k + 1]));
                else
                    std::snprintf(order[k], sizeof order[k], "-");
            }
            std::printf("%-38s %12.6g %12.6g %12.6g %12.6g %8.4f %8.4f %8.4f %6s %6s %7s  %s\n", v.name, at[0][q],
                        at[1][q], at[2][q], v.exact, err[0], err[1], err[2], order[0], order[1], target,
                        met ? "yes" : "NO");
        }
    }
    std::printf("\n%d of %d values meet their targets.\n", rows - missed, rows);
    return 0;
}
