// The displacement-dependent method at growing wall subdivisions.
//
//   bench_calc2 [IT ...]            default: 100 1000 10000
//   bench_calc2 --no-run [IT ...]   passes only, no whole calculation
//   bench_calc2 --run-only [IT ...] whole calculations only (for profiles)
//
// For each IT:
//   pass      assembly plus banded solve of one equilibrium pass (median)
//   passes    passes per time step of a staged excavation with 10 steps, and
//             the time that solving their systems takes (each system as the
//             calculation built it, solved again after the run)
//   run       the whole BERECHNUNG of that data set, result writes included,
//             with the number of its yields and the longest gap between two
//             of them (the longest the window would not repaint); the result
//             rows it wrote and the time plain prepared SQLite statements
//             need to insert the same rows in one transaction (the limit of
//             this machine), with the ratio of the two
//   again     the same BERECHNUNG once more over its own results, which it
//             deletes first, with its yields
// and once, at IT = 400, the dense elimination of the same pass beside the
// banded one.
#include "../common/ResultRows.h"
#include "Numerics.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "SpringBeamSystem.h"
#include "clsBERECHNEN.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// A pass as the method builds it: soil springs of different stiffness, a few
// sections at the minimum spring, loads on every section, two held sections
// (one between mid-points) and a strut between mid-points.
struct Pass {
    int IT;
    calc::Array1<float> KS, LAST;
    std::vector<SpringBeamSystem::Support> supports;
};

Pass makePass(int IT)
{
    std::mt19937 rng(IT);
    std::uniform_real_distribution<float> u(0, 1);
    Pass p{IT, calc::Array1<float>(0, IT - 1), calc::Array1<float>(0, IT + 1), {}};
    for (int i = 0; i < IT; ++i)
        p.KS(i) = u(rng) < 0.1f ? -0.0001f : -3000 * u(rng);
    for (int k = 0; k <= IT + 1; ++k)
        p.LAST(k) = 10 * (u(rng) - 0.5f);
    const float dz = 15.0f / IT;
    p.supports = {{IT / 5, 0.0f, 0, 0, true, 0.0f}, {IT / 2, 0.3f * dz, 0, 0, true, 0.001f}};
    p.KS(IT / 3) -= 20000;
    p.supports.push_back({IT / 3, -0.2f * dz, -20000, 0, false, 0});
    return p;
}

double passMilliseconds(int IT, int repeat)
{
    const Pass p = makePass(IT);
    SpringBeamSystem system;
    calc::Array1<double> x;
    std::vector<double> times;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer t;
        t.start();
        system.assemble(IT, 15.0f / IT, 200000, p.KS, p.LAST, 5, 0, 0, 0, p.supports);
        system.solve(x);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void denseBesideBanded(int IT)
{
    const Pass p = makePass(IT);
    SpringBeamSystem system;
    system.assemble(IT, 15.0f / IT, 200000, p.KS, p.LAST, 5, 0, 0, 0, p.supports);
    BandMatrix band = system.matrix();
    calc::Array1<double> b = system.rightHandSide(), bd = system.rightHandSide();
    const int n = band.size();
    calc::Array2<double> dense;
    band.toDense(dense);
    calc::Array1<double> xb(0, n - 1), xd(0, n - 1);
    QElapsedTimer t;
    t.start();
    GAUSS(band, b, xb);
    const double banded = t.nsecsElapsed() / 1e6;
    t.restart();
    GAUSS(dense, static_cast<int16_t>(n), bd, xd);
    const double full = t.nsecsElapsed() / 1e6;
    int differ = 0;
    for (int k = 0; k < n; ++k)
        differ += xb(k) != xd(k);
    std::printf("IT %d (n = %d): dense solve %.1f ms, banded solve %.3f ms, ratio %.0f, differing unknowns %d\n", IT, n,
                full, banded, full / banded, differ);
}

void exec(const ConnectionPtr& c, const QString& sql, const QList<Variant>& v) { c->execute(sql, v); }

// A cantilever of 15 m in one soil, the right side excavated 1 m per step in
// steps 1 .. 10, struts from steps 2 (z = 1.5) and 6 (z = 5.5).
void writeDataSet(const ConnectionPtr& c, int IT)
{
    auto V = [](double d) { return Variant(d); };
    auto I = [](int i) { return Variant(int32_t(i)); };
    exec(c, "INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'BENCH', 1)", {});
    exec(c, "INSERT INTO A1 (ID, BONEU) VALUES (1, 1)", {});
    exec(c, "INSERT INTO E2 (ID, BVERF, STPA, E, IT, Z, EPS, IZ, V, W, NMAX, L) VALUES (1, 2, 1, ?, ?, 0, ?, 10, 0, 0, 50, 15)",
         {V(200), I(IT), V(1e-4)});
    exec(c, "INSERT INTO E5 (ID, BNR, GAO, GAU, C, PH, KAGA, KAV, KAC, KPGA, KPV, KPC, BA, CA, BP, CP, USAF, USPF) "
            "VALUES (1, 0, 18, 10, 0, 30, 0.3, 0.3, 0, 3, 3, 0, 1, 1.5, 1, 0.7, 0.01, 0.05)", {});
    exec(c, "INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, 0, 1, 0, 0, 0)", {});
    for (int t = 0; t <= 10; ++t)
        exec(c, "INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, ?, 2, 0, 0, ?)", {I(t), V(t)});
    exec(c, "INSERT INTO E3 (ID, I0, I1, K, UPK, Z, KK, KKZ) VALUES (1, 2, 0, 0, 3, 1.5, -50000, -50000)", {});
    exec(c, "INSERT INTO E3 (ID, I0, I1, K, UPK, Z, KK, KKZ) VALUES (1, 6, 0, 1, 3, 5.5, -50000, -50000)", {});
}

// Runs BERECHNUNG on a fresh working copy holding the data set.
struct Run {
    QTemporaryDir dir;
    ConnectionPtr cnn;
    explicit Run(int IT)
    {
        cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
        OpenConnections::current().cnnX = cnn;
        writeDataSet(cnn, IT);
    }
    ~Run() { ProgramSettings::reset(); }
    bool calculate()
    {
        clsBERECHNEN calc;
        return calc.BERECHNUNG();
    }
};

void wholeCalculation(int IT, bool systemsToo)
{
    bool ok = false;
    Run timedRun(IT);
    const bench::Watched run = bench::watched([&] { ok = timedRun.calculate(); });
    QString passes;
    int total = 0;
    for (int s = 1; s <= 10; ++s) {
        const int p = timedRun.cnn->scalar("SELECT ANIT FROM A11 WHERE ID = 1 AND I0 = ?", {Variant(int32_t(s))}).toInt32() + 1;
        total += p;
        passes += QString::number(p) + QLatin1Char(' ');
    }

    std::printf("IT %5d: BERECHNUNG %s; passes per step %s(%d in all)\n", IT, ok ? "True" : "False",
                qPrintable(passes), total);
    bench::printWrites(run, timedRun.cnn, timedRun.dir.filePath("PLAIN.mdb"));
    bench::watched([&] { timedRun.calculate(); }).print("again over its own results");
    if (!systemsToo)
        return;

    // The systems of the passes, kept in a further run and solved again here.
    std::vector<std::pair<BandMatrix, calc::Array1<double>>> systems;
    {
        Run again(IT);
        SpringBeamSystem::setObserver([&](const SpringBeamSystem& system) {
            systems.emplace_back(system.matrix(), system.rightHandSide());
        });
        again.calculate();
        SpringBeamSystem::setObserver({});
    }
    const bench::Seconds solving = bench::timed([&] {
        for (auto& [A, b] : systems) {
            calc::Array1<double> x(0, A.size() - 1);
            GAUSS(A, b, x);
        }
    });
    std::printf("    solving the %d systems of its passes %.3f s\n", int(systems.size()), solving.wall);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool run = true, passes = true;
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a) {
        const QString arg = QString::fromLocal8Bit(argv[a]);
        if (arg == "--no-run")
            run = false;
        else if (arg == "--run-only")
            passes = false;
        else
            sizes.push_back(arg.toInt());
    }
    if (sizes.empty())
        sizes = {100, 1000, 10000};
    if (passes) {
        for (int IT : sizes)
            std::printf("IT %5d: one pass (assembly + banded solve) %.3f ms\n", IT, passMilliseconds(IT, 21));
        denseBesideBanded(400);
    }
    if (run) {
        for (int IT : sizes)
            wholeCalculation(IT, passes);
    }
    return 0;
}
