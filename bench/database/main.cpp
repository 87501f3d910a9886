// Record-set layer throughput for single-value writes, done the way the
// gateway writes a calculation's results: for every value open a snapshot
// selected by the data set and all keys of its row (bound parameters), update
// the first row or add one when there is none, delete any surplus rows, close.
//
// The values fill result table A2 (keys I0, K, I1, OUEG; columns ZPS, EHS,
// EVS, WS), so the first column written adds each row and the three after it
// update it, as a calculation does; a second pass over the same keys is a
// recalculation (updates only).
//
//   bench_database [values-in-transaction [values-without-transaction]]
//   default: 100000 2000
#include "Connection.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QStringList Columns = {"ZPS", "EHS", "EVS", "WS"};
const QString Select = QStringLiteral("SELECT [%1],[ID],[I0],[K],[I1],[OUEG] FROM [A2] WHERE [ID] = ?1 AND [I0]=?2 "
                                      "AND [K]=?3 AND [I1]=?4 AND [OUEG]=?5 ORDER BY [I0],[K],[I1],[OUEG]");

// Value n: its row and column. 1250 sections, 2 sides, 10 time steps.
struct Slot {
    int16_t i0, k, i1;
    int column;
};
Slot slot(int n)
{
    const int row = n / 4;
    return {int16_t(row / 2500), int16_t(1 + (row / 1250) % 2), int16_t(row % 1250), n % 4};
}

void writeOne(const ConnectionPtr& c, int n, float value)
{
    const Slot s = slot(n);
    const QString column = Columns[s.column];
    Recordset rs = Recordset::open(c, Select.arg(column),
                                   {Variant(int32_t(1)), Variant(s.i0), Variant(s.k), Variant(s.i1), Variant(int16_t(0))});
    if (rs.eof())
        rs.addNew();
    rs.setValue(0, Variant(value));
    rs.setValue(1, Variant(int32_t(1)));
    rs.setValue(2, Variant(s.i0));
    rs.setValue(3, Variant(s.k));
    rs.setValue(4, Variant(s.i1));
    rs.setValue(5, Variant(int16_t(0)));
    rs.update();
    rs.moveNext();
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.moveNext();
    }
    rs.close();
}

double run(const ConnectionPtr& c, int first, int count, bool transaction, float offset)
{
    QElapsedTimer clock;
    clock.start();
    if (transaction)
        c->begin();
    for (int n = first; n < first + count; ++n)
        writeOne(c, n, offset + 0.25f * float(n));
    if (transaction)
        c->commit();
    return count / (clock.nsecsElapsed() / 1e9);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int inside = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int outside = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;
    if (inside <= 0 || outside <= 0 || inside > 100000) {
        std::fprintf(stderr, "usage: bench_database [1..100000 [n]]\n");
        return 2;
    }
    try {
        QTemporaryDir dir;
        const QString path = dir.filePath("TRAVENNA.mdb");
        Schema::createDatabase(path, Schema::File::Project)->close();
        ConnectionPtr c = Connection::openExisting(path);

        std::printf("Single-value writes through Recordset into A2 (open by ID and 4 keys, update or add, close)\n");
        const double added = run(c, 0, inside, true, 0.0f);
        std::printf("  inside one transaction, new rows (1 add + 3 updates per row): %8d values  %9.0f writes/s\n",
                    inside, added);
        const double updated = run(c, 0, inside, true, 1.0f);
        std::printf("  inside one transaction, recalculation (updates only):         %8d values  %9.0f writes/s\n",
                    inside, updated);
        // Outside a transaction every write is its own commit with a full
        // sync of the file; fewer values, extrapolated.
        const double single = run(c, 0, outside, false, 2.0f);
        std::printf("  outside a transaction (one commit each):                      %8d values  %9.0f writes/s"
                    "  (100000 values would take about %.0f s)\n",
                    outside, single, 100000.0 / single);
        const int rows = c->scalar("SELECT count(*) FROM [A2]").toInt32();
        const int expectedRows = (inside + 3) / 4;
        std::printf("  rows in A2: %d (expected %d)\n", rows, expectedRows);
        if (rows != expectedRows)
            return 1;
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "bench_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
