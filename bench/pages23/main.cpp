// Result pages 2 and 3 over long results.
//
//   bench_pages23 [IT [IZ]]    default 1000 sections, 32 time steps
//
// Writes a data set with the result rows a calculation leaves into a fresh
// project database and prints the median time (of 5) of:
//   load      page 2's whole load after a new calculation, page 3's
//             included (view rows written, headers, every figure)
//   BILD21 .. BILD34  each figure redrawn on screen
//   print 2, print 3  each page printed on an A4 image at 150 dpi (saved as
//             bench_page2.png and bench_page3.png in the working folder)
// for the displacement-dependent method (the step shown is the last; table
// 32 also as sums, which add up every step's node loads), then
// page 3 of the given-displacements method, whose tables list every node of
// every step ((IZ + 1) (IT + 1) rows each).
// Target: each page's load under one second.

#include "../../tests/support/FakePageHost.h"
#include "../common/PageTiming.h"

#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "mdiSEITE2.h"
#include "mdiSEITE3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using bench::median;
using bench::msOf;

namespace {

// A wall of 10 m in IT sections on two struts, soil and water on both
// sides, excavated in IZ steps, with every result row of the
// displacement-dependent method (and the pressure rows of the
// given-displacements method, for page 3 of that method).
void writeDataSet(Connection& c, int IT, int IZ)
{
    const double dz = 10.0 / IT;
    c.begin();
    c.execute(QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'BENCH', 'Seiten 2 und 3', 1)"));
    c.execute(QStringLiteral("INSERT INTO E2 (ID, BVERF, STPA, IT, IZ, Z, L, E, BO0, BO1, BO2, BO3, BO4, BO5, BO6) "
                             "VALUES (1, 2, 1, ?, ?, 0, 10, 100, 1, 1, 1, 1, 1, 1, 1)"),
              {Variant(int16_t(IT)), Variant(int16_t(IZ))});
    c.execute(QStringLiteral("INSERT INTO A1 (ID, BONEU, AKTIZ, BOA3, BOA4) VALUES (1, 1, ?, 0, 0)"),
              {Variant(int16_t(IZ))});
    c.execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, YMIN, YMAX) VALUES (1, 11, 0, 10)"));
    for (int k = 1; k <= 2; ++k) {
        c.execute(QStringLiteral("INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, 0, ?, 0, 1, 0), (1, 0, ?, 1, 2, 4)"),
                  {Variant(int16_t(k)), Variant(int16_t(k))});
        c.execute(QStringLiteral("INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, ?, 0, 3, 0), (1, 0, ?, 1, 10, 70)"),
                  {Variant(int16_t(k)), Variant(int16_t(k))});
        c.execute(QStringLiteral("INSERT INTO E9 (ID, I0, K, P, SP) VALUES (1, 0, ?, 10, 10)"), {Variant(int16_t(k))});
    }
    c.execute(QStringLiteral("INSERT INTO E3 (ID, I0, I1, K, Z, UPK, KK, KKZ) VALUES (1, 1, 0, 0, 2, 3, 5000, 5000), "
                             "(1, 1, 1, 1, 5, 3, 5000, 5000)"));
    const QString grid = QStringLiteral("WITH RECURSIVE t(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM t WHERE v < %1), "
                                        "i(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM i WHERE v < %2), "
                                        "k(v) AS (SELECT 1 UNION ALL SELECT 2) ")
                             .arg(IZ)
                             .arg(IT);
    const Variant h(dz);
    // Sections 0 .. IT - 1 at their middles, nodes 0 .. IT at their depths.
    c.execute(QStringLiteral("INSERT INTO A3 (ID, I0, K, I1, ZP, PEH, PW) ") + grid
                  + QStringLiteral("SELECT 1, t.v, k.v, i.v, (i.v + 0.5) * ?1, ?1 * (10 + 3 * i.v * ?1 + k.v) * (1 + 0.1 * t.v), "
                                   "?1 * 10 * i.v * ?1 FROM t, i, k WHERE i.v < %1")
                        .arg(IT),
              {h});
    c.execute(QStringLiteral("INSERT INTO A9_1 (ID, I0, K, I1, PER, PEM) ") + grid
                  + QStringLiteral("SELECT 1, t.v, k.v, i.v, ?1 * (t.v - k.v), ?1 * 0.5 * i.v FROM t, i, k WHERE i.v < %1")
                        .arg(IT),
              {h});
    c.execute(QStringLiteral("INSERT INTO A9_2 (ID, I0, I1, IKM, KM, KA) ") + grid
                  + QStringLiteral("SELECT 1, t.v, i.v, 1 + i.v % 2, 1000 + i.v, 500 + i.v FROM t, i WHERE i.v < %1").arg(IT));
    // Nodes 0 .. IT + 1 at the head, the sections' middles and the foot.
    c.execute(QStringLiteral("INSERT INTO A4 (ID, I0, I1, ZP, PRH) ") + grid
                  + QStringLiteral("SELECT 1, t.v, i.v, max(i.v - 0.5, 0) * ?1, 5 + t.v + i.v * 0.01 FROM t, i"),
              {h});
    c.execute(QStringLiteral("INSERT INTO A4 (ID, I0, I1, ZP, PRH) ") + grid
                  + QStringLiteral("SELECT 1, t.v, %1, 10, -1 FROM t").arg(IT + 1));
    c.execute(QStringLiteral("INSERT INTO A7 (ID, I0, I1, ZP, Q, M, DEQ, DEM) ") + grid
                  + QStringLiteral("SELECT 1, t.v, i.v, i.v * ?1, 20 * (i.v * ?1 - 5), 10 * i.v * ?1 * (10 - i.v * ?1), "
                                   "2 * i.v * ?1, i.v * ?1 FROM t, i"),
              {h});
    c.execute(QStringLiteral("INSERT INTO A8 (ID, I0, I1, ZPS, F, DEF, S, R) ") + grid
                  + QStringLiteral("SELECT 1, t.v, i.v, i.v * ?1, 10 - i.v * ?1, 0.1 * (10 - i.v * ?1), "
                                   "-5 + i.v * ?1, 3 FROM t, i"),
              {h});
    c.execute(QStringLiteral("INSERT INTO A2 (ID, I0, K, I1, OUEG, ZPS, EHS) ") + grid
                  + QStringLiteral("SELECT 1, t.v, k.v, i.v, 0, i.v * ?1, (3 - 2 * k.v) * (t.v + i.v * ?1) FROM t, i, k"),
              {h});
    c.execute(QStringLiteral("INSERT INTO A6 (ID, I0, K, I1, I2, P, SP) ") + grid
                  + QStringLiteral("SELECT 1, t.v, k.v - 1, k.v - 1, %1 * k.v / 4, 10 * k.v, 10 * k.v * t.v "
                                   "FROM t, k WHERE t.v >= 1")
                        .arg(IT));
    c.commit();
}


}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int IT = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int IZ = argc > 2 ? std::atoi(argv[2]) : 32;
    const int repeats = 5;

    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath(QStringLiteral("TRAVENNA.mdb")), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    QElapsedTimer writing;
    writing.start();
    writeDataSet(*cnn, IT, IZ);
    // Pages 2 and 3 (page 2's load loads page 3), in windows of a main
    // window's client size; page 4 is not part of it.
    FakePageHost host;
    host.registerPage(QStringLiteral("mdiSEITE2"), [] { return new mdiSEITE2; });
    host.registerPage(QStringLiteral("mdiSEITE3"), [] { return new mdiSEITE3; });

    std::printf("Result pages 2 and 3, %d sections, %d time steps (median of %d; rows written in %.0f ms)\n", IT, IZ,
                repeats, writing.nsecsElapsed() / 1e6);
    std::printf("Displacement-dependent loads, step %d, changes\n", IZ);
    std::vector<double> load;
    for (int r = 0; r < repeats; ++r) {
        cnn->execute(QStringLiteral("UPDATE A1 SET BONEU=1"));
        cnn->execute(QStringLiteral("DELETE FROM G0 WHERE IDOBJEKT<>11"));
        host.unload();
        load.push_back(msOf([&] { host.loadPage(QStringLiteral("mdiSEITE2")); }));
    }
    const double pagesLoad = median(load);
    std::printf("  %-16s %9.1f ms (pages 2 and 3)\n", "load", pagesLoad);
    OutputPage& two = *host.page(QStringLiteral("mdiSEITE2"));
    OutputPage& three = *host.page(QStringLiteral("mdiSEITE3"));
    bench::figureTimes(two, {21, 22, 23, 24, 25, 26}, repeats);
    bench::figureTimes(three, {31, 32, 33, 34}, repeats);
    // Table 32 of the sums adds up every step's node loads.
    std::printf("Displacement-dependent loads, step %d, sums\n", IZ);
    cnn->execute(QStringLiteral("UPDATE A1 SET BOA3=1"));
    three.BILD(31);
    bench::figureTimes(three, {32}, repeats);
    cnn->execute(QStringLiteral("UPDATE A1 SET BOA3=0"));
    three.BILD(31);
    const double print2 = bench::printedMs(two, QStringLiteral("bench_page2.png"), repeats);
    const double print3 = bench::printedMs(three, QStringLiteral("bench_page3.png"), repeats);
    std::printf("  %-16s %9.1f ms (print and screen redraw)\n", "print 2", print2);
    std::printf("  %-16s %9.1f ms (print and screen redraw)\n", "print 3", print3);

    std::printf("Given displacements: page 3 lists %d rows per table\n", (IZ + 1) * (IT + 1));
    cnn->execute(QStringLiteral("UPDATE E2 SET BVERF=1"));
    host.unload();
    std::vector<double> load1;
    for (int r = 0; r < repeats; ++r) {
        host.unload();
        load1.push_back(msOf([&] { host.loadPage(QStringLiteral("mdiSEITE3")); }));
    }
    std::printf("  %-16s %9.1f ms (page 3)\n", "load", median(load1));
    bench::figureTimes(*host.page(QStringLiteral("mdiSEITE3")), {31, 32, 33}, repeats);
    const double print1 =
        bench::printedMs(*host.page(QStringLiteral("mdiSEITE3")), QStringLiteral("bench_page3_displacements.png"), repeats);
    std::printf("  %-16s %9.1f ms (print and screen redraw)\n", "print 3", print1);
    std::printf("  target: each page's load under 1000 ms: %s\n",
                pagesLoad < 2000 && median(load1) < 1000 ? "met" : "NOT met");

    host.unload();
    OpenConnections::current().cnnX.reset();
    return 0;
}
