// The given-loads method at growing wall subdivisions.
//
//   bench_calc [IT ...]    default: 100 1000 10000
//
// For each IT, on a 12 m wall with three supports:
//   banded    solve of the 3 IT + 1 system (median of several)
//   dense     the same system solved dense (only up to IT = 1000), the ratio
//             and whether both gave the same bits
//   run       the whole BERECHNUNG of that data set, result writes included,
//             and once more over its own results (which it deletes first);
//             the longest gaps between yields, the result rows written, and
//             the time plain prepared SQLite statements need to insert the
//             same rows in one transaction (the limit of this machine), with
//             the ratio of the two
// and a free-standing wall and a wall on one support (at 1.5 m, fully fixed
// and with a degree of fixity of 0.5), with IT = 1000 equal sections, whole
// calculation with its wall-length iteration (and the look at walls ending
// at 400 levels before it) and its writes.
#include "../common/ResultRows.h"
#include "../common/Timing.h"
#include "Numerics.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "SupportSystem.h"
#include "clsBERECHNEN.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const double kH = 12;
const double kSupports[] = {1.5, 4.5, 8.0};

// Pressure on the wall [kN/m2]: active earth on the right, passive below
// 5 m on the left, water on the right below 2 m.
double pressure(double z) { return 6.3 * z - (z > 5 ? 150 * (z - 5) : 0) + (z > 2 ? 10 * (z - 2) : 0); }

struct System {
    BandMatrix A;
    calc::Array1<double> b;
};

System assemble(int IT)
{
    const double dz = kH / IT;
    calc::Array1<float> F(0, IT + 1);
    for (int k = 1; k <= IT; ++k)
        F(k) = float(pressure((k - 0.5) * dz) * dz);
    calc::Array1<int16_t> field(0, 2);
    calc::Array1<float> zS(0, 2), u(0, 2);
    for (int j = 0; j < 3; ++j) {
        field(j) = int16_t(std::ceil(kSupports[j] / dz - 0.5));
        zS(j) = float(kSupports[j]);
    }
    SupportSystemInput in;
    in.IT = int16_t(IT);
    in.dz = float(dz);
    in.EI = 150000;
    in.F = &F;
    in.NS = 3;
    in.zS = &zS;
    in.field = &field;
    in.u = &u;
    System s;
    assembleSupportSystem(in, s.A, s.b);
    return s;
}

void solves(int IT)
{
    const System s = assemble(IT);
    const int n = s.A.size();
    std::vector<double> times;
    calc::Array1<double> xb(0, n - 1);
    for (int r = 0; r < 21; ++r) {
        BandMatrix A = s.A;
        calc::Array1<double> b = s.b;
        QElapsedTimer t;
        t.start();
        GAUSS(A, b, xb);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double banded = times[times.size() / 2];
    std::printf("IT %5d (n = %5d): banded solve %8.3f ms", IT, n, banded);
    if (IT <= 1000) {
        calc::Array2<double> dense;
        s.A.toDense(dense);
        calc::Array1<double> b = s.b, xd(0, n - 1);
        QElapsedTimer t;
        t.start();
        GAUSS(dense, int16_t(n), b, xd);
        const double full = t.nsecsElapsed() / 1e6;
        const bool same = std::memcmp(xb.data(), xd.data(), sizeof(double) * size_t(n)) == 0;
        std::printf(", dense solve %10.1f ms, ratio %8.0f, same bits: %s", full, full / banded, same ? "yes" : "NO");
    }
    std::printf("\n");
}

void exec(const ConnectionPtr& c, const char* sql, const QList<Variant>& v = {})
{
    c->execute(QString::fromLatin1(sql), v);
}

// The supports of the data set: none, the first one alone with a degree of
// fixity, or all three.
struct Held {
    int supports = 0;
    double kappa = 0;
};

void writeDataSet(const ConnectionPtr& c, int IT, const Held& held, double L)
{
    auto V = [](double d) { return Variant(d); };
    auto I = [](int i) { return Variant(int32_t(i)); };
    exec(c, "INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'BENCH', 1)");
    exec(c, "INSERT INTO A1 (ID, BONEU) VALUES (1, 1)");
    exec(c, "INSERT INTO E2 (ID, BVERF, STPA, E, IT, Z, EPS, NMAX, L) VALUES (1, 0, 1, 150, ?, 0, 0.0001, 50, ?)",
         {I(IT), V(L)});
    // The pressures as three distributions with their break points.
    const double zs[] = {0, 2, 5, kH};
    for (int i = 0; i < 4; ++i) {
        const double z = zs[i];
        const double right = 6.3 * z, left = -(z > 5 ? 150 * (z - 5) : 0), water = z > 2 ? 10 * (z - 2) : 0;
        for (int o = 0; o <= 1; ++o) {
            exec(c, "INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGH, EEGV) VALUES (1, 2, ?, ?, ?, ?, 0)",
                 {I(i), I(o), V(z), V(right)});
            exec(c, "INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGH, EEGV) VALUES (1, 1, ?, ?, ?, ?, 0)",
                 {I(i), I(o), V(z), V(left)});
        }
        if (z >= 2)
            exec(c, "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, ?, ?, ?)", {I(i - 1), V(z), V(water)});
    }
    exec(c, "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 1, 0, 2, 0)");
    exec(c, "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 1, 1, ?, 0)", {V(kH)});
    for (int j = 0; j < held.supports; ++j)
        exec(c, "INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, ?, ?, 0)", {I(j), V(kSupports[j])});
    // A degree of fixity between 0 and 1 is walked to from the free-support
    // length in steps of one section: hundreds of them.
    if (held.supports == 1)
        exec(c, "UPDATE E2 SET KA = ?, NMAX = 1000 WHERE ID = 1", {V(held.kappa)});
}

void wholeCalculation(const char* what, int IT, const Held& held, double L)
{
    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    writeDataSet(cnn, IT, held, L);
    bool ok = false;
    const bench::Watched run = bench::watched([&] {
        clsBERECHNEN calc;
        ok = calc.BERECHNUNG();
    });
    const float WL = cnn->scalar(QStringLiteral("SELECT WL FROM A1 WHERE ID = 1")).toSingle();
    const int passes = cnn->scalar(QStringLiteral("SELECT ANIT FROM A11 WHERE ID = 1")).toInt32();
    std::printf("%s IT %5d: BERECHNUNG %s; foot %.4f m, iteration count %d\n", what, IT, ok ? "True" : "False",
                double(WL), passes);
    bench::printWrites(run, cnn, dir.filePath("PLAIN.mdb"));
    // The same calculation again: its earlier results are deleted first.
    bench::watched([&] {
        clsBERECHNEN calc;
        calc.BERECHNUNG();
    }).print("again over its own results");
    ProgramSettings::reset();
    cnn->close();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = bench::sizesFrom(argc, argv, {100, 1000, 10000});
    for (int IT : sizes)
        solves(IT);
    for (int IT : sizes)
        wholeCalculation("three supports", IT, {.supports = 3}, kH);
    wholeCalculation("free wall", 1000, {}, 8.3);
    wholeCalculation("one support, kappa 1", 1000, {.supports = 1, .kappa = 1}, 6);
    wholeCalculation("one support, kappa 0.5", 1000, {.supports = 1, .kappa = 0.5}, 6);
    return 0;
}
