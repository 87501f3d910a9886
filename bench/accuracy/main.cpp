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
// 10 m wall on supports at 1.73, 4.62 and 8.27 m (inside a section at 20,
// 50, 100 and 9,999 sections), under 10 kN/m² or under a triangle growing
// from 0 at the head to 60 kN/m² at 10 m, calculated with 20, 50 and 100
// sections and with 9,999 (10,000 would put the supports on borders).
// Compared with beam theory, the continuous beam on three supports
// integrated in closed form (wall_accuracy.py, "division"): the support
// forces (against their own value), the shear force just above and just
// below each support as page 1 draws it (against the largest shear force),
// and the largest moment (against itself). The shear force and the moment
// are worked out from the stored section loads (A4) and support forces (A6)
// by statics, as the page's lines are. The largest moment among the stored
// rows (A7, at the section borders), which is what the table of page 3
// lists, is measured against the largest moment of beam theory too: the
// peak at a support inside a section has no row. The finest division shows
// what single precision leaves of the model's own error.
//
// After that table, the same comparison for pressures that are not smooth in
// a span: a kink (10 kN/m², and water from 3.137 m) and a jump (10 kN/m², 30
// kN/m² from 6.183 m), and for comparison 10 kN/m² and the triangle, each on
// supports inside sections (1.733, 4.627 and 8.273 m) and on supports on
// section borders (2, 5 and 8 m), at 20, 40, 100 and 1,000 sections. Their
// beam theory is worked out here (ContinuousBeam: the continuous beam in
// closed form under the entered, piecewise straight pressure), not by the
// program's routines.
#include "ProgramSettings.h"
#include "Recordset.h"
#include "Schema.h"
#include "clsBERECHNEN.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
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
    ProgramSettings::current().cnnX = cnn;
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

// ---------------------------------------------------------------- division

// A force on the wall: depth [m] and force [kN/m], positive to the left.
struct Force {
    double z, F;
};

// The loads of the sections at their mid-points (A4) and the supports'
// forces at their depths (A6, E3), by depth.
std::vector<Force> forcesOf(const ConnectionPtr& c, int supports)
{
    std::vector<Force> forces;
    Recordset rs = Recordset::open(c, QStringLiteral("SELECT ZP, PRH FROM A4 WHERE ID=1 ORDER BY I1"), {});
    for (; !rs.eof(); rs.moveNext())
        forces.push_back({rs.value(0).toDouble(), rs.value(1).toDouble()});
    for (int j = 0; j < supports; ++j) {
        const QString at = QStringLiteral("SELECT %1 FROM %2 WHERE ID=1 AND I1=%3");
        forces.push_back({c->scalar(at.arg(QLatin1String("Z"), QLatin1String("E3")).arg(j)).toDouble(),
                          c->scalar(at.arg(QLatin1String("P"), QLatin1String("A6")).arg(j)).toDouble()});
    }
    std::stable_sort(forces.begin(), forces.end(), [](const Force& a, const Force& b) { return a.z < b.z; });
    return forces;
}

// What the division study compares: the support forces, the shear force just
// above and just below each support (forces at one depth together), the
// largest shear force and the largest moment (by magnitude).
struct Division {
    std::vector<double> R, above, below;
    double Qlargest = 0, M = 0;
    // The largest moment among the stored rows, which lie at the section
    // borders: what the table of page 3 lists.
    double Mborder = 0;
};

Division divisionFigures(const ConnectionPtr& c, const std::vector<double>& supports)
{
    Division d;
    const std::vector<Force> forces = forcesOf(c, int(supports.size()));
    double q = 0, m = 0, at = 0;
    for (size_t k = 0; k < forces.size();) {
        const double z = forces[k].z;
        m += q * (z - at);
        at = z;
        d.M = std::fabs(m) > std::fabs(d.M) ? m : d.M;
        const double above = q;
        for (; k < forces.size() && std::fabs(forces[k].z - z) < 1e-6; ++k)
            q -= forces[k].F;
        d.Qlargest = std::max({d.Qlargest, std::fabs(above), std::fabs(q)});
        for (double zs : supports) {
            if (std::fabs(zs - z) < 1e-6) {
                d.above.push_back(above);
                d.below.push_back(q);
            }
        }
    }
    for (size_t j = 0; j < supports.size(); ++j)
        d.R.push_back(c->scalar(QStringLiteral("SELECT P FROM A6 WHERE ID=1 AND I1=%1").arg(j)).toDouble());
    Recordset rows = Recordset::open(c, QStringLiteral("SELECT M FROM A7 WHERE ID=1"), {});
    for (; !rows.eof(); rows.moveNext()) {
        const double mb = rows.value(0).toDouble();
        d.Mborder = std::fabs(mb) > std::fabs(d.Mborder) ? mb : d.Mborder;
    }
    return d;
}

// The largest errors of each kind at each division.
struct Worst {
    std::map<int, double> R, Q, M, border;
};

// Calculates one wall on `supports` at each division, prints its figures
// against beam theory `ref` (the support depths with `digits` decimals) and
// keeps the largest errors in `worst`.
void compareDivisions(const char* title, const std::vector<double>& supports, int digits,
                      const std::vector<int>& divisions, Division ref,
                      const std::function<void(const ConnectionPtr&, int)>& write, Worst& worst)
{
    for (size_t j = 0; j < supports.size(); ++j)
        ref.Qlargest = std::max({ref.Qlargest, std::fabs(ref.above[j]), std::fabs(ref.below[j])});
    auto calculateWith = [&](int IT) {
        QTemporaryDir dir;
        ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
        ProgramSettings::current().cnnX = cnn;
        write(cnn, IT);
        bool ok = false;
        {
            clsBERECHNEN calc;
            ok = calc.BERECHNUNG();
        }
        Division d;
        if (ok)
            d = divisionFigures(cnn, supports);
        ProgramSettings::reset();
        cnn->close();
        return d;
    };
    std::printf("\n== %s\n%-30s %12s", title, "value", "beam theory");
    for (int IT : divisions)
        std::printf(" %10s%-4d %7s", "IT ", IT, "err");
    std::printf("\n");
    std::map<int, Division> at;
    for (int IT : divisions)
        at[IT] = calculateWith(IT);
    auto row = [&](const char* name, double exact, double scale, const std::function<double(const Division&)>& of,
                   std::map<int, double>& largest) {
        std::printf("%-30s %12.5f", name, exact);
        for (int IT : divisions) {
            const double v = of(at[IT]);
            const double err = 100 * std::fabs(v - exact) / std::fabs(scale);
            largest[IT] = std::max(largest[IT], err);
            std::printf(" %14.5f %7.3f", v, err);
        }
        std::printf("\n");
    };
    for (size_t j = 0; j < supports.size(); ++j) {
        const auto R = [j](const Division& d) { return j < d.R.size() ? d.R[j] : NAN; };
        const auto above = [j](const Division& d) { return j < d.above.size() ? d.above[j] : NAN; };
        const auto below = [j](const Division& d) { return j < d.below.size() ? d.below[j] : NAN; };
        char name[3][40];
        std::snprintf(name[0], sizeof name[0], "support force at %.*f m", digits, supports[j]);
        std::snprintf(name[1], sizeof name[1], "shear above %.*f m", digits, supports[j]);
        std::snprintf(name[2], sizeof name[2], "shear below %.*f m", digits, supports[j]);
        row(name[0], ref.R[j], ref.R[j], R, worst.R);
        row(name[1], ref.above[j], ref.Qlargest, above, worst.Q);
        row(name[2], ref.below[j], ref.Qlargest, below, worst.Q);
    }
    row("largest moment", ref.M, ref.M, [](const Division& d) { return d.M; }, worst.M);
    row("largest moment at a border", ref.M, ref.M, [](const Division& d) { return d.Mborder; }, worst.border);
}

void printWorst(const std::vector<int>& divisions, const Worst& worst)
{
    std::printf("%-10s %14s %14s %14s %14s\n", "sections", "support force", "shear at supp.", "largest moment",
                "at a border");
    for (int IT : divisions)
        std::printf("%-10d %14.3f %14.3f %14.3f %14.3f\n", IT, worst.R.at(IT), worst.Q.at(IT), worst.M.at(IT),
                    worst.border.at(IT));
}

// ---------------------------------------------------------------- kinks and jumps

// A point of a pressure that runs straight from point to point: its depth
// and the pressure just above and just below it (a jump where they differ).
struct PressurePoint {
    double z, above, below;
};

// Beam theory of a wall of height H on rigid supports, free at both ends,
// under such a pressure: the continuous beam, worked out here in closed form
// and not by the program's routines. The pressure is written with Macaulay
// brackets, p(u) = sum over its points c of J <u - c>^0 + S <u - c>^1 (J the
// jump there, S the change of slope), so that every integral of the beam is a
// sum of powers: int_0^z (z - u)^k <u - c>^0 du = (z - c)^(k+1) / (k+1) and
// int_0^z (z - u)^k <u - c>^1 du = (z - c)^(k+2) / ((k+1)(k+2)) for z > c.
// Signs as in the result tables and wall_accuracy.py: loads and forces
// positive to the left, Q(z) = -int_0^z p - sum of the support forces above,
// M' = Q, EI w'' = -M; EI is constant and drops out of the forces.
class ContinuousBeam {
public:
    ContinuousBeam(const std::vector<PressurePoint>& points, std::vector<double> supports, double H)
        : m_supports(std::move(supports)), m_H(H)
    {
        double slope = 0, pressure = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const double next = i + 1 < points.size()
                                    ? (points[i + 1].above - points[i].below) / (points[i + 1].z - points[i].z)
                                    : 0.0;
            m_terms.push_back({points[i].z, points[i].below - (i == 0 ? 0.0 : pressure), next - slope});
            slope = next;
            if (i + 1 < points.size())
                pressure = points[i + 1].above;
        }
        solve();
    }

    // Shear force just above (below = false) or just below the forces at z.
    double Q(double z, bool below) const
    {
        double q = -integral(z, 0);
        for (size_t j = 0; j < m_supports.size(); ++j)
            if (m_supports[j] < z || (below && m_supports[j] == z))
                q -= m_R[j];
        return q;
    }
    double M(double z) const
    {
        double m = -integral(z, 1);
        for (size_t j = 0; j < m_supports.size(); ++j)
            if (z > m_supports[j])
                m -= m_R[j] * (z - m_supports[j]);
        return m;
    }
    const std::vector<double>& R() const { return m_R; }

    // The largest moment (by magnitude): at an end, a support, a point of the
    // pressure, or where the shear force passes zero between them (a
    // quadratic on each piece).
    double largestMoment() const
    {
        std::vector<double> ends = {0.0, m_H};
        ends.insert(ends.end(), m_supports.begin(), m_supports.end());
        for (const Term& t : m_terms)
            if (t.c > 0 && t.c < m_H)
                ends.push_back(t.c);
        std::sort(ends.begin(), ends.end());
        std::vector<double> at = ends;
        for (size_t i = 0; i + 1 < ends.size(); ++i) {
            const double lo = ends[i], hi = ends[i + 1];
            // Q(lo + x) = q - p x - s x^2 / 2, p and s the pressure and its
            // slope just below lo.
            double p = 0, s = 0;
            for (const Term& t : m_terms)
                if (t.c <= lo) {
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

    Division figures() const
    {
        Division d;
        d.R = m_R;
        for (double s : m_supports) {
            d.above.push_back(Q(s, false));
            d.below.push_back(Q(s, true));
        }
        d.M = largestMoment();
        return d;
    }

private:
    struct Term {
        double c, jump, slope;
    };

    // int_0^z (z - u)^k p(u) du
    double integral(double z, int k) const
    {
        double sum = 0;
        for (const Term& t : m_terms) {
            if (z <= t.c)
                continue;
            const double d = z - t.c;
            sum += t.jump * std::pow(d, k + 1) / (k + 1) + t.slope * std::pow(d, k + 2) / ((k + 1) * (k + 2));
        }
        return sum;
    }

    // Unknowns: the support forces R_j and the constants of the bending line
    // EI w = C1 + C2 z - W(z), W(z) = int_0^z (z - u) M(u) du. Equations: the
    // forces and their moments about the head balance the pressure, and the
    // deflection is 0 at every support.
    void solve()
    {
        const size_t n = m_supports.size(), N = n + 2;
        std::vector<std::vector<double>> a(N, std::vector<double>(N + 1, 0.0));
        for (size_t j = 0; j < n; ++j) {
            a[0][j] = 1;
            a[1][j] = m_supports[j];
        }
        a[0][N] = -integral(m_H, 0);
        a[1][N] = -(m_H * integral(m_H, 0) - integral(m_H, 1));  // -int_0^H u p(u) du
        for (size_t i = 0; i < n; ++i) {
            const double s = m_supports[i];
            for (size_t j = 0; j < n; ++j)
                if (s > m_supports[j])
                    a[2 + i][j] = std::pow(s - m_supports[j], 3) / 6;
            a[2 + i][n] = 1;
            a[2 + i][n + 1] = s;
            a[2 + i][N] = -integral(s, 3) / 6;  // the pressure's part of W(s)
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
                const double f = a[r][col] / a[col][col];
                for (size_t k = col; k <= N; ++k)
                    a[r][k] -= f * a[col][k];
            }
        }
        m_R.clear();
        for (size_t j = 0; j < n; ++j)
            m_R.push_back(a[j][N] / a[j][j]);
    }

    std::vector<double> m_supports;
    double m_H;
    std::vector<Term> m_terms;
    std::vector<double> m_R;
};

// A 10 m wall under given loads on `supports`, the right side's pressure
// straight between `points`, nothing on the left.
void writePressureWall(const ConnectionPtr& c, int IT, const std::vector<double>& supports,
                       const std::vector<PressurePoint>& points)
{
    givenLoads(c, IT, 10);
    for (size_t i = 0; i < points.size(); ++i) {
        const double p[2] = {points[i].above, points[i].below};
        for (int o = 0; o <= 1; ++o)
            exec(c, QStringLiteral("INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGH, EEGV) VALUES (1, 2, ?, ?, ?, ?, 0)"),
                 {I(int(i)), I(o), D(points[i].z), D(p[o])});
    }
    earth(c, 1, 0, 0, 0);
    earth(c, 1, 1, 10, 0);
    for (size_t j = 0; j < supports.size(); ++j)
        exec(c, QStringLiteral("INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, ?, ?, 0)"),
             {I(int(j)), D(supports[j])});
}

// The given-loads method lumps each section's load at its mid-point. Where
// the pressure has a kink (a water table) or a jump (the passive pressure of
// a cohesive soil beginning at the pit's bottom, a layer of another soil)
// inside a section of a span, the section's load is still its integral but
// acts at the mid-point. Both cases, and for comparison the smooth pressures
// of the study above, on supports inside sections and on supports on
// borders, at 20, 40, 100 and 1,000 sections against the continuous beam
// under the entered pressure.
void kinksAndJumps()
{
    const std::vector<int> divisions = {20, 40, 100, 1000};
    // Inside a section at each of these divisions, and on a border at each.
    const std::vector<double> inside = {1.733, 4.627, 8.273}, borders = {2.0, 5.0, 8.0};
    struct Case {
        const char* title;
        std::vector<PressurePoint> points;
    };
    // 3.137 m and 6.183 m lie inside a section at each division, and in a
    // span between two supports of either set.
    const Case cases[] = {
        {"kink: 10 kN/m2, water from 3.137 m (10 kN/m3 more)",
         {{0, 10, 10}, {3.137, 10, 10}, {10, 10 + 10 * (10 - 3.137), 10 + 10 * (10 - 3.137)}}},
        {"jump: 10 kN/m2, 30 kN/m2 from 6.183 m", {{0, 10, 10}, {6.183, 10, 30}, {10, 30, 30}}},
        {"smooth, for comparison: 10 kN/m2", {{0, 10, 10}, {10, 10, 10}}},
        {"smooth, for comparison: triangle 0 .. 60 kN/m2", {{0, 0, 0}, {10, 60, 60}}},
    };
    std::printf("\nGiven loads on a 10 m wall whose pressure has a kink or a jump inside a span, and smooth ones for\n"
                "comparison: sections against beam theory (the continuous beam under the entered, piecewise straight\n"
                "pressure, in closed form by this bench's own reference; supports inside sections at 1.733, 4.627\n"
                "and 8.273 m, or on borders at 2, 5 and 8 m; errors as above)\n");
    std::vector<std::pair<std::string, Worst>> summary;
    for (const Case& c : cases) {
        for (const auto* supports : {&inside, &borders}) {
            const std::string title =
                std::string(c.title) + (supports == &inside ? ", supports inside sections" : ", supports on borders");
            Worst worst;
            const ContinuousBeam beam(c.points, *supports, 10);
            compareDivisions(title.c_str(), *supports, 3, divisions, beam.figures(),
                             [&](const ConnectionPtr& cnn, int IT) { writePressureWall(cnn, IT, *supports, c.points); },
                             worst);
            summary.emplace_back(title, worst);
        }
    }
    std::printf("\nLargest errors against beam theory [%%], pressures with a kink or a jump inside a span and smooth\n"
                "ones, supports inside sections or on borders\n");
    for (const auto& [title, worst] : summary) {
        std::printf("-- %s\n", title.c_str());
        printWorst(divisions, worst);
    }
}

int division()
{
    const std::vector<double> supports = {1.73, 4.62, 8.27};
    const std::vector<int> divisions = {20, 50, 100, 9999};
    struct Load {
        const char* title;
        double head, foot;
        Division exact;  // beam theory, wall_accuracy.py
    };
    const Load loads[] = {
        {"10 kN/m2", 10, 10,
         {{-34.7047145, -27.4057992, -37.8894863},
          {-17.3, -11.4952855, -20.5894863},
          {17.4047145, 15.9105137, 17.3},
          0,
          -14.9645}},
        {"triangle 0 .. 60 kN/m2", 0, 60,
         {{-27.3522985, -82.771498, -189.876204},
          {-8.9787, -36.6809015, -95.0549035},
          {18.3735985, 46.0905965, 94.8213},
          0,
          -84.609283}},
    };
    Worst worst;
    std::printf("Given loads, supports at 1.73, 4.62 and 8.27 m of a 10 m wall: sections against beam theory\n"
                "(the continuous beam in closed form; errors in %%: forces against their own value, shear forces\n"
                "against the largest, the largest moment against itself)\n");
    for (const Load& load : loads)
        compareDivisions(load.title, supports, 2, divisions, load.exact,
                         [&](const ConnectionPtr& cnn, int IT) {
                             writeSupportedWall(cnn, IT, supports, load.head, load.foot);
                         },
                         worst);
    std::printf("\nLargest errors against beam theory [%%]\n");
    printWorst(divisions, worst);
    kinksAndJumps();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--division") == 0)
        return division();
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
