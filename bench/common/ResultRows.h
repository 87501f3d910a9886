#pragma once

// What a calculation leaves in the result tables, and the time SQLite itself
// needs to store the same rows: the limit a calculation's writes can come
// close to on this machine; and how long the window would go without a
// yield. Shared by the calculation benchmarks.
//
// Times are given as wall clock and as the processor time of the process:
// on a machine shared with other work the wall clock also counts the time
// the others had the processor.

#include "Connection.h"
#include "EventPump.h"
#include "Progress.h"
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

// The gaps between the yields of a piece of work [ms]: from its start to
// its first yield, between two yields, from its last yield to its end. For
// as long as the watch lives it is the one yield observer and the progress
// bar. The longest gap is taken by the wall clock, which on a shared machine
// also counts the time others had the processor; the processor time of that
// same gap is given beside it, and the progress value at its end says where
// it was. Gaps that begin with the bar at 100 are the calculation's end (the
// commit, which waits for the disk to take the file) and are kept apart.
class YieldWatch : public ProgressSink {
public:
    YieldWatch()
    {
        m_wall.start();
        m_processor = processorNow();
        m_sink = progress::installed();
        progress::install(this);
        events::setYieldObserver([this] { mark(); });
    }
    ~YieldWatch() override { stop(); }
    // Ends the last gap.
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        events::setYieldObserver({});
        progress::install(m_sink);
        mark();
        --yields;
    }

    struct Gap {
        double ms = 0, processorMs = 0, progressAtEnd = 0;
    };
    int yields = 0;
    Gap longest, longestAtEnd;

    void setProgressValue(double value) override { m_progress = value; }

private:
    void mark()
    {
        ++yields;
        const double wall = m_wall.nsecsElapsed() / 1e6, processor = processorNow();
        Gap& kept = m_progressAtLast >= 100 ? longestAtEnd : longest;
        if (wall - m_lastWall > kept.ms)
            kept = {wall - m_lastWall, (processor - m_processor) * 1e3, m_progress};
        m_lastWall = wall;
        m_processor = processor;
        m_progressAtLast = m_progress;
    }

    QElapsedTimer m_wall;
    double m_lastWall = 0, m_processor = 0, m_progress = 0, m_progressAtLast = 0;
    ProgressSink* m_sink = nullptr;
    bool m_stopped = false;
};

// A piece of work timed, with the gaps between its yields.
struct Watched {
    Seconds time;
    int yields = 0;
    YieldWatch::Gap longest, longestAtEnd;
    void print(const char* what) const
    {
        std::printf("    %s %.3f s (processor %.3f s); %d yields, longest gap %.1f ms (processor %.1f ms, ending at "
                    "progress %.0f); at the end (commit) %.1f ms (processor %.1f ms)\n",
                    what, time.wall, time.processor, yields, longest.ms, longest.processorMs, longest.progressAtEnd,
                    longestAtEnd.ms, longestAtEnd.processorMs);
    }
};

inline Watched watched(const std::function<void()>& work)
{
    Watched w;
    YieldWatch watch;
    w.time = timed(work);
    watch.stop();
    w.yields = watch.yields;
    w.longest = watch.longest;
    w.longestAtEnd = watch.longestAtEnd;
    return w;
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

// The figures of one whole calculation: its time, the gaps between its
// yields, the rows it wrote, and the plain insert of the same rows beside it.
inline void printWrites(const Watched& run, const ConnectionPtr& cnn, const QString& plainPath)
{
    const int rows = resultRows(cnn);
    const Seconds plain = plainInsertSeconds(cnn, plainPath);
    run.print("BERECHNUNG");
    std::printf("    %d result rows; plain insert of the same rows %.3f s (processor %.3f s); BERECHNUNG / plain "
                "insert %.1f (processor %.2f)\n",
                rows, plain.wall, plain.processor, run.time.wall / plain.wall, run.time.processor / plain.processor);
}

}  // namespace bench
