#pragma once

// What a calculation leaves in the result tables, and the time SQLite itself
// needs to store the same rows: the limit a calculation's writes can come
// close to on this machine. Shared by the calculation benchmarks.
//
// Times are given as wall clock and as the processor time of the process:
// on a machine shared with other work the wall clock also counts the time
// the others had the processor.

#include "Connection.h"
#include "EventPump.h"
#include "Schema.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace bench {

struct Seconds {
    double wall = 0, processor = 0;
};

inline double processorNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

inline Seconds timed(const std::function<void()>& work)
{
    QElapsedTimer wall;
    const double processor = processorNow();
    wall.start();
    work();
    return {wall.nsecsElapsed() / 1e9, processorNow() - processor};
}

// One events::yield() with nothing pending, the median of many [s]: a
// calculation lets pending window events run once per row it writes.
inline double yieldSeconds()
{
    std::vector<double> batches;
    for (int b = 0; b < 21; ++b) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 2000; ++i)
            events::yield();
        batches.push_back(t.nsecsElapsed() / 1e9 / 2000);
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

inline QStringList resultTables()
{
    return {"A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9_1", "A9_2", "A10", "A11"};
}

// Rows of the result tables A2 .. A11 (A1 is the one row the shell keeps).
inline int resultRows(const ConnectionPtr& cnn)
{
    int rows = 0;
    for (const QString& table : resultTables())
        rows += cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt32();
    return rows;
}

// Seconds to insert the rows of the result tables of `from` into an empty
// project database at `path` with one plain prepared INSERT per table, bound
// values, in one transaction (commit included), on a connection set up as
// the program's own. The rows are read before the clock starts.
inline Seconds plainInsertSeconds(const ConnectionPtr& from, const QString& path)
{
    struct Table {
        QString name;
        int columns = 0;
        std::vector<sqlite3_value*> values;  // row by row
    };
    std::vector<Table> tables;
    for (const QString& name : resultTables()) {
        Table t;
        t.name = name;
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(from->handle(), QStringLiteral("SELECT * FROM [%1]").arg(name).toUtf8().constData(), -1,
                           &read, nullptr);
        t.columns = sqlite3_column_count(read);
        while (sqlite3_step(read) == SQLITE_ROW)
            for (int c = 0; c < t.columns; ++c)
                t.values.push_back(sqlite3_value_dup(sqlite3_column_value(read, c)));
        sqlite3_finalize(read);
        tables.push_back(std::move(t));
    }

    ConnectionPtr to = Schema::createDatabase(path, Schema::File::Project);
    sqlite3* db = to->handle();
    const Seconds seconds = timed([&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const Table& t : tables) {
            QStringList marks;
            for (int c = 0; c < t.columns; ++c)
                marks << QStringLiteral("?");
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(
                db, QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(t.name, marks.join(',')).toUtf8().constData(), -1,
                &insert, nullptr);
            for (size_t v = 0; v < t.values.size(); v += size_t(t.columns)) {
                for (int c = 0; c < t.columns; ++c)
                    sqlite3_bind_value(insert, c + 1, t.values[v + size_t(c)]);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    for (Table& t : tables)
        for (sqlite3_value* v : t.values)
            sqlite3_value_free(v);
    to->close();
    return seconds;
}

// The figures of one whole calculation: its time, the rows it wrote, the
// share of its yields, and the plain insert of the same rows beside it.
inline void printWrites(const Seconds& run, const ConnectionPtr& cnn, const QString& plainPath, double yield)
{
    const int rows = resultRows(cnn);
    const Seconds plain = plainInsertSeconds(cnn, plainPath);
    std::printf("    BERECHNUNG %.3f s (processor %.3f s); %d result rows, one yield each %.3f s\n", run.wall,
                run.processor, rows, rows * yield);
    std::printf("    plain insert of the same rows %.3f s (processor %.3f s); BERECHNUNG / plain insert %.1f "
                "(processor %.1f)\n",
                plain.wall, plain.processor, run.wall / plain.wall, run.processor / plain.processor);
}

}  // namespace bench
