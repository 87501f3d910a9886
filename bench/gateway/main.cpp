// Gateway throughput: single values written through DVTS (each a new row,
// every key of the row named, as the calculation writes its results) and
// read back through DTVS, inside one transaction, on a fresh working copy.
//
//   bench_gateway [count ...]     default: 10000 100000
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "clsDATEN.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Figures {
    double writesPerSecond = 0;
    double readsPerSecond = 0;
    int failures = 0;
};

// Result table A3 keyed by time step, side and section (three pairs) or
// A7 keyed by time step and node (two pairs). Up to 10,000 nodes per time
// step keep the 16-bit keys in range.
Figures run(int count, bool threeKeys)
{
    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    cnn->execute("INSERT INTO E1 (ID, KEN, AKT) VALUES (?, ?, ?)", {Variant(int32_t(1)), Variant("BENCH"), Variant(true)});

    clsDATEN g;
    g.ETABELLE(threeKeys ? "A3" : "A7");
    const QString column = threeKeys ? "PEH" : "Q";
    auto i0 = [](int i) { return int16_t(i / 10000); };
    auto i1 = [](int i) { return int16_t(i % 10000); };
    const int16_t side = 1;

    Figures f;
    QElapsedTimer clock;
    cnn->begin();
    clock.start();
    for (int i = 0; i < count; ++i) {
        const float value = 0.5f * float(i);
        const bool ok = threeKeys ? g.DVTS(column, value, "I0", i0(i), "K", side, "I1", i1(i))
                                  : g.DVTS(column, value, "I0", i0(i), "I1", i1(i));
        f.failures += ok ? 0 : 1;
    }
    cnn->commit();
    f.writesPerSecond = count / (clock.nsecsElapsed() / 1e9);

    cnn->begin();
    clock.restart();
    for (int i = 0; i < count; ++i) {
        float z = 0;
        const bool ok = threeKeys ? g.DTVS(column, z, "I0", i0(i), "K", side, "I1", i1(i))
                                  : g.DTVS(column, z, "I0", i0(i), "I1", i1(i));
        f.failures += (ok && z == 0.5f * float(i)) ? 0 : 1;
    }
    cnn->commit();
    f.readsPerSecond = count / (clock.nsecsElapsed() / 1e9);
    ProgramSettings::reset();
    cnn->close();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the per-row yields run against a real event loop
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {10000, 100000};

    std::printf("%-9s %-6s %14s %14s %9s\n", "values", "keys", "writes/s", "reads/s", "failures");
    for (int count : counts) {
        for (bool three : {false, true}) {
            const Figures f = run(count, three);
            std::printf("%-9d %-6s %14.0f %14.0f %9d\n", count, three ? "3" : "2", f.writesPerSecond,
                        f.readsPerSecond, f.failures);
        }
    }
    return 0;
}
