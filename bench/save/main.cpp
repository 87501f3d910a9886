// "Speichern" of a project of 10 and 100 MB: the working copy put in the
// project database's place (copied beside it with its hash taken on the way,
// checked by SQLite's integrity check, the project database looked at, and
// read once to be sure nobody saved it meanwhile, then renamed), beside a
// plain copy of the same file with fsync, and the parts of the work alone.
// The longest stretch without a yield to pending events tells how long the
// window would go without repainting.
//
// The project is filled with rows of result table A2, as a project with many
// calculated walls is. The files stay in the page cache: the figures are the
// program's work, not the disk's first read.
//
//   bench_save [megabytes ...]      default: 10 100
#include "Connection.h"
#include "EventPump.h"
#include "OpenedFile.h"
#include "Schema.h"
#include "Timing.h"
#include "WorkingCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Runs = 3;

// Adds rows of A2 to the project database until it holds about the size.
void fill(const QString& database, qint64 bytes)
{
    ConnectionPtr c = Connection::openExisting(database);
    // A row takes about 40 bytes in the table and its index.
    constexpr int Chunk = 200000;
    for (int first = 0; QFileInfo(database).size() < bytes; first += Chunk) {
        c->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
                                  "INSERT INTO [A2] ([ID], [I0], [K], [I1], [OUEG], [ZPS], [EHS], [EVS], [WS]) "
                                  "SELECT 1, i / 20000, 1 + (i / 10000) % 2, i % 10000, 0, i * 0.01, i * 0.5, "
                                  "-i * 0.25, i % 977 * 1.5 FROM n"),
                   {first, first + Chunk - 1});
    }
    c->close();
}

// A copy as any program makes it: read, write, fsync, nothing else.
void plainCopy(const QString& from, const QString& to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RuntimeError(75, QStringLiteral("cannot copy"));
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = in.read(buffer.data(), buffer.size())) > 0;)
        out.write(buffer.constData(), n);
    out.flush();
    ::fsync(out.handle());
}

// The longest time between two yields (and before the first, after the
// last) while work runs.
class YieldGaps {
public:
    YieldGaps()
    {
        m_clock.start();
        events::setYieldObserver([this] { note(); });
    }
    ~YieldGaps() { events::setYieldObserver({}); }
    double longestMs()
    {
        note();
        return m_longestNs / 1e6;
    }

private:
    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

void measure(int megabytes)
{
    QTemporaryDir dir;
    const QString programFolder = dir.filePath(QStringLiteral("PROGRAMM"));
    const QString project = dir.filePath(QStringLiteral("TE0000.00/TRAVENNA.mdb"));
    QDir().mkpath(programFolder);
    QDir().mkpath(QFileInfo(project).absolutePath());
    Schema::createDatabase(project, Schema::File::Project)->close();
    fill(project, qint64(megabytes) * 1000000);

    WorkingCopy copy;
    WorkingCopy::Questions questions;
    questions.leftoverFound = [] { return WorkingCopy::Leftover::Replace; };
    questions.leftoverPutAside = [](const WorkingCopy::PutAside&) {};
    const WorkingCopy::Start start =
        copy.open({programFolder, QStringLiteral("BENCH"), dir.path(), QStringLiteral("TE0000.00")}, questions);
    if (!start.isOpen())
        throw RuntimeError(75, QStringLiteral("the working copy did not open"));
    const QString workingCopy = copy.path();
    const qint64 size = QFileInfo(workingCopy).size();

    std::vector<double> plain, hash, check, save;
    double longestGap = 0;
    for (int run = 0; run < Runs; ++run) {
        plain.push_back(bench::msOf([&] { plainCopy(workingCopy, dir.filePath(QStringLiteral("plain.mdb"))); }));
        hash.push_back(bench::msOf([&] { files::sha256Of({workingCopy}); }));
        check.push_back(bench::msOf([&] {
            const files::OpenedFile file(workingCopy);
            Connection::verifyFile(workingCopy, file.descriptor(), Schema::dataSetTables());
        }));
        copy.connection()->execute(QStringLiteral("UPDATE [E1] SET [KOM]=?1"), {QStringLiteral("Lauf %1").arg(run)});
        copy.setChanged(true);
        YieldGaps gaps;
        save.push_back(bench::msOf([&] {
            if (copy.save(copy.changedProject()).result != WorkingCopy::Save::Result::Saved)
                throw RuntimeError(75, QStringLiteral("not saved"));
        }));
        longestGap = std::max(longestGap, gaps.longestMs());
    }
    std::printf("%4d MB (%.1f MB file):  plain copy with fsync %7.0f ms   save %7.0f ms   "
                "(SHA-256 of the file %5.0f ms, integrity check %6.0f ms)   longest time without a yield %5.0f ms\n",
                megabytes, size / 1e6, bench::median(plain), bench::median(save), bench::median(hash),
                bench::median(check), longestGap);
    copy.close();
    copy.remove();
    copy.release();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = bench::sizesFrom(argc, argv, {10, 100});
    std::printf("Speichern: the working copy over the project database; median of %d runs\n", Runs);
    return bench::measureEach(sizes, "bench_save", measure);
}
