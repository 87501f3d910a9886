// Result page 1 of the displacement-dependent method.
//
//   bench_page1 [IT [IZ]]    default 1000 sections, 10 time steps
//
// Writes a data set with the result rows a calculation leaves (sections,
// nodes and sides at every step) into a fresh project database and prints
// the median time (of 5) of:
//   load      the page's whole load after a new calculation (view rows
//             written, header, all seven figures)
//   load (stored)  the same for stored results (no view rows written)
//   BILD11 .. BILD17  each figure redrawn on screen
//   print     the page printed on an A4 image at 150 dpi (saved as
//             bench_page1.png in the working folder)
// Target: the whole page under one second.

#include "../../tests/support/FakePageHost.h"
#include "../common/PageTiming.h"

#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "mdiSEITE1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using bench::median;
using bench::msOf;

namespace {

void insert(Connection& c, const QString& table, const QStringList& columns, const QList<Variant>& values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    c.execute(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral("],[")), marks.join(QLatin1Char(','))),
              values);
}

// A wall of 10 m in IT sections, soil on both sides, a strut, an excavation
// in IZ steps, with every result row of the method.
void writeDataSet(Connection& c, int IT, int IZ)
{
    const float L = 10, dz = L / IT;
    auto v = [](double x) { return Variant(x); };
    auto i16 = [](int x) { return Variant(int16_t(x)); };
    c.begin();
    insert(c, "E1", {"ID", "KEN", "KOM", "AKT"}, {Variant(int32_t(1)), Variant("BENCH"), Variant("Seite 1"), Variant(true)});
    insert(c, "E2", {"ID", "BVERF", "STPA", "IT", "IZ", "Z", "L", "E", "EPS", "BO0", "BO1", "BO2", "BO3", "BO4", "BO5", "BO6"},
           {Variant(int32_t(1)), i16(2), i16(1), i16(IT), i16(IZ), v(0), v(L), v(100), v(1e-4), i16(1), i16(1), i16(1),
            i16(1), i16(1), i16(1), i16(1)});
    insert(c, "A1", {"ID", "BONEU", "WL", "AKTIZ", "BOA3", "BOA4"},
           {Variant(int32_t(1)), Variant(true), v(L), i16(IZ), Variant(true), i16(0)});
    for (int k = 1; k <= 2; ++k) {
        insert(c, "E4", {"ID", "I0", "K", "I1", "BNR", "Z"}, {Variant(int32_t(1)), i16(0), i16(k), i16(0), i16(1), v(0)});
        insert(c, "E4", {"ID", "I0", "K", "I1", "BNR", "Z"}, {Variant(int32_t(1)), i16(0), i16(k), i16(1), i16(2), v(4)});
        insert(c, "E7", {"ID", "I0", "K", "I1", "Z", "W"}, {Variant(int32_t(1)), i16(0), i16(k), i16(0), v(3), v(0)});
        insert(c, "E7", {"ID", "I0", "K", "I1", "Z", "W"}, {Variant(int32_t(1)), i16(0), i16(k), i16(1), v(L), v(70)});
        insert(c, "E9", {"ID", "I0", "K", "P", "SP"}, {Variant(int32_t(1)), i16(0), i16(k), v(10 * k), v(10 * k)});
    }
    insert(c, "E3", {"ID", "I0", "I1", "K", "Z", "UPK"}, {Variant(int32_t(1)), i16(1), i16(0), i16(1), v(2), i16(3)});
    for (int t = 0; t <= IZ; ++t) {
        const double f = 1 + 0.1 * t;
        insert(c, "A11", {"ID", "I0", "ANIT"}, {Variant(int32_t(1)), i16(t), i16(5 + t)});
        for (int i = 0; i < IT; ++i) {
            const double z = (i + 0.5) * dz;
            for (int k = 1; k <= 2; ++k) {
                insert(c, "A3", {"ID", "I0", "K", "I1", "ZP", "PEH", "PW"},
                       {Variant(int32_t(1)), i16(t), i16(k), i16(i), v(z), v(f * dz * (10 + 3 * z + k)), v(dz * 10 * z)});
                insert(c, "A9_1", {"ID", "I0", "K", "I1", "PER", "PEM"},
                       {Variant(int32_t(1)), i16(t), i16(k), i16(i), v(dz * (t - k)), v(dz * 0.5 * z)});
            }
        }
        for (int i = 0; i <= IT; ++i) {
            const double z = i * dz;
            insert(c, "A7", {"ID", "I0", "I1", "ZP", "Q", "M", "DEQ", "DEM"},
                   {Variant(int32_t(1)), i16(t), i16(i), v(z), v(f * 20 * (z - 5)), v(f * 10 * z * (L - z)), v(2 * z), v(z)});
            insert(c, "A8", {"ID", "I0", "I1", "ZPS", "F", "DEF"},
                   {Variant(int32_t(1)), i16(t), i16(i), v(z), v(f * (L - z)), v(0.1 * (L - z))});
        }
    }
    c.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int IT = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int IZ = argc > 2 ? std::atoi(argv[2]) : 10;
    const int repeats = 5;

    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath(QStringLiteral("TRAVENNA.mdb")), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    writeDataSet(*cnn, IT, IZ);
    // Page 1 alone, in a window of a main window's client size.
    FakePageHost host;
    host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });

    std::printf("Result page 1, displacement-dependent loads, %d sections, %d time steps (median of %d)\n", IT, IZ,
                repeats);
    std::vector<double> fresh, stored;
    for (int r = 0; r < repeats; ++r) {
        cnn->execute(QStringLiteral("UPDATE A1 SET BONEU=1"));
        cnn->execute(QStringLiteral("DELETE FROM G0"));
        host.unload();
        fresh.push_back(msOf([&] { host.loadPage(QStringLiteral("mdiSEITE1")); }));
        cnn->execute(QStringLiteral("UPDATE A1 SET BONEU=0"));
        host.unload();
        stored.push_back(msOf([&] { host.loadPage(QStringLiteral("mdiSEITE1")); }));
    }
    std::printf("  %-16s %9.1f ms\n", "load", median(fresh));
    std::printf("  %-16s %9.1f ms\n", "load (stored)", median(stored));

    OutputPage& page = *host.page(QStringLiteral("mdiSEITE1"));
    const double figures = bench::figureTimes(page, {11, 12, 13, 14, 15, 16, 17}, repeats);
    std::printf("  %-16s %9.1f ms\n", "figures together", figures);
    const double print = bench::printedMs(page, QStringLiteral("bench_page1.png"), repeats);
    std::printf("  %-16s %9.1f ms (print and screen redraw)\n", "print", print);
    std::printf("  target: the whole page under 1000 ms: %s\n", median(fresh) < 1000 ? "met" : "NOT met");

    host.unload();
    OpenConnections::current().cnnX.reset();
    return 0;
}
