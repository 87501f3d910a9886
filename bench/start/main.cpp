// The start's opening of the launcher's archive and of the presets (as
// LauncherHandOff does it: the archive for writing, the presets for reading,
// each looked at through the descriptor held before SQLite reads it), with
// an archive and presets of 10 and 100 MB, side by side in one run with:
//
//   plain      the same files opened without any look at them first, as the
//              program opened them before it looked (the baseline: SQLite
//              opens the file by its name and reads its schema);
//   copy       the look of the round before, kept here only: the whole file
//              copied into the temporary folder through SQLite's handle, its
//              tables looked for in that copy, then the plain open.
//
// Each of the three is run in turn, again and again; the medians are
// printed, and the start's time over the plain open's: the files opened
// and one preset row read, and then the same with the user's row of ADMIN
// taken as the start takes it (PROG written, with SQLite's journal and its
// syncs). What is timed is the program's work on files in the page cache,
// not the disk's first read.
// Then the presets in write-ahead-log mode (another tool switched them so)
// side by side with the same presets keeping the rollback journal, the
// starts taken in turn: without a log (the tool that switched them ended
// as it should), with a change of a thousand rows still in the log, and
// with the log as large as SQLite's automatic checkpoint lets it grow
// (about 4 MB). The program reads them where they lie, with their owner's
// log, through the descriptors it holds (the log's index in its memory):
// the medians, the ratio to the start with the rollback journal, and the
// memory that a program holding the archive and the presets open has taken
// for them (its resident memory grown from before the start, each start in
// a fresh process of its own), and the difference to the rollback journal.
//
//   bench_start [megabytes ...]      default: 10 100
#include "Connection.h"
#include "LauncherHandOff.h"
#include "Paths.h"
#include "Recordset.h"
#include "Schema.h"
#include "StepRunner.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Runs = 15;

// Fills a table of the file with rows until the file holds about the size.
void fill(const QString& database, const QString& table, const QString& columns, const QString& values,
          qint64 bytes)
{
    ConnectionPtr c = Connection::openExisting(database);
    constexpr int Chunk = 20000;
    for (int first = 0; QFileInfo(database).size() < bytes; first += Chunk) {
        c->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
                                  "INSERT INTO [%1] (%2) SELECT %3 FROM n")
                       .arg(table, columns, values),
                   {first, first + Chunk - 1});
    }
    c->close();
}

// A first use of the presets: one preset row, by its key.
void readPreset(sqlite3* plain, const ConnectionPtr& presets)
{
    if (presets) {
        if (presets->scalar(QStringLiteral("SELECT AKVK FROM TRAVENNA_VE1 WHERE IDK=1")).isEmpty())
            throw RuntimeError(75, QStringLiteral("presets not read"));
        return;
    }
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(plain, "SELECT AKVK FROM TRAVENNA_VE1 WHERE IDK=1", -1, &row, nullptr);
    if (!row || sqlite3_step(row) != SQLITE_ROW)
        throw RuntimeError(75, QStringLiteral("presets not read"));
    sqlite3_finalize(row);
}

// The user's row taken as LauncherHandOff::take takes it: PROG written,
// the row read.
void takeRow(const ConnectionPtr& archive)
{
    Recordset row = Recordset::open(archive, QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"),
                                    {QStringLiteral("BENCH")});
    row.moveFirst();
    row.setValue(QStringLiteral("PROG"), QStringLiteral("TRAVENNA"));
    row.update();
    row.value(QStringLiteral("PROJEKTSPFAD"));
    row.close();
}

// The presets opened by name for reading, as SQLite does it by itself.
sqlite3* plainPresets(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw RuntimeError(75, QStringLiteral("presets not opened"));
    return db;
}

// The hand-off's opening without the look: the archive opened by name
// (with what the hand-off asks of it besides: its columns, the right to
// write it and its folder), the presets too.
void plainStart(const QString& archive, const QString& presets, bool withRow)
{
    ConnectionPtr a = Connection::openExisting(archive, {QStringLiteral("ADMIN")});
    Recordset::open(a, QStringLiteral("SELECT * FROM [ADMIN] WHERE 0")).close();
    files::requireWritable(archive);
    files::requireWritable(QFileInfo(archive).absolutePath());
    sqlite3* p = plainPresets(presets);
    readPreset(p, nullptr);
    if (withRow)
        takeRow(a);
    sqlite3_close(p);
    a->close();
}

// The look of the round before: the file that SQLite holds open under the
// name copied whole into the temporary folder, its tables looked for there.
void copiedLook(const QString& file, const QString& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_file* held = nullptr;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &held);
    QTemporaryFile image;
    if (!held || !image.open())
        throw RuntimeError(75, QStringLiteral("no copy"));
    sqlite3_int64 size = 0;
    held->pMethods->xFileSize(held, &size);
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < size; at += piece.size()) {
        const int amount = int(std::min<sqlite3_int64>(piece.size(), size - at));
        if (held->pMethods->xRead(held, piece.data(), amount, at) != SQLITE_OK ||
            image.write(piece.constData(), amount) != amount)
            throw RuntimeError(75, QStringLiteral("copy failed"));
    }
    image.flush();
    sqlite3_close(db);
    sqlite3* copy = nullptr;
    sqlite3_open_v2(image.fileName().toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* look = nullptr;
    sqlite3_prepare_v2(copy, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1", -1, &look, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(look, 1, name.constData(), -1, SQLITE_TRANSIENT);
    const bool found = look && sqlite3_step(look) == SQLITE_ROW && sqlite3_column_int(look, 0) == 1;
    sqlite3_finalize(look);
    sqlite3_close(copy);
    if (!found)
        throw RuntimeError(75, QStringLiteral("no table"));
}

void copyingStart(const QString& archive, const QString& presets, bool withRow)
{
    copiedLook(archive, QStringLiteral("ADMIN"));
    copiedLook(presets, QStringLiteral("TRAVENNA_VE1"));
    plainStart(archive, presets, withRow);
}

// The start's hand-off, left open as a running program holds it.
std::unique_ptr<LauncherHandOff> opened(const QString& folder, bool withRow)
{
    auto handOff = std::make_unique<LauncherHandOff>(folder, QStringLiteral("BENCH"));
    if (handOff->openArchive())
        throw RuntimeError(75, QStringLiteral("the archive did not open"));
    readPreset(nullptr, handOff->openPresets());
    if (withRow) {
        StepRunner run = StepRunner::shell(QStringLiteral("bench"), true);
        LauncherHandOff::Assignment assignment;
        if (handOff->take(run, assignment) != LauncherHandOff::Taken::Taken || run.failures() > 0)
            throw RuntimeError(75, QStringLiteral("the row was not taken"));
    }
    return handOff;
}

void start(const QString& folder, bool withRow) { opened(folder, withRow); }

// The resident memory of this process, in kB.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The memory a program takes for the archive and the presets while it holds
// them open after its start (in MB): a start in a child process of its own,
// its resident memory after the start less before it.
double heldMemoryMb(const QString& folder)
{
    int result[2];
    if (::pipe(result) != 0)
        throw RuntimeError(75, QStringLiteral("no pipe"));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        long grown = -1;
        try {
            const long before = residentKb();
            const auto handOff = opened(folder, false);
            grown = residentKb() - before;
        } catch (...) {
        }
        (void)!::write(result[1], &grown, sizeof grown);
        ::_exit(0);
    }
    ::close(result[1]);
    long grown = -1;
    const bool told = ::read(result[0], &grown, sizeof grown) == ssize_t(sizeof grown);
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    if (!told || grown < 0)
        throw RuntimeError(75, QStringLiteral("the start in the child failed"));
    return grown / 1024.0;
}

// A copy of the archive and the presets in a folder of their own.
void copyFiles(const QString& from, const QString& to)
{
    for (const char* name : {"ARCHIV.mdb", "VORGABE.mdb"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file))
            throw RuntimeError(75, QStringLiteral("no copy of %1").arg(file));
    }
}

// The presets switched to write-ahead-log mode by another tool, the change
// (when there is one) still in the log: no checkpoint, none at its end.
void leaveInLog(const QString& presets, const char* change)
{
    sqlite3* tool = nullptr;
    sqlite3_open_v2(presets.toUtf8().constData(), &tool, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray statements =
        QByteArray("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; ") + (change ? change : "");
    const int rc = sqlite3_exec(tool, statements.constData(), nullptr, nullptr, nullptr);
    if (change)
        sqlite3_db_config(tool, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(tool);
    if (rc != SQLITE_OK)
        throw RuntimeError(75, QStringLiteral("the presets were not switched"));
}

void measure(int megabytes)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("ARCHIV.mdb"));
    const QString presets = dir.filePath(QStringLiteral("VORGABE.mdb"));
    Schema::createDatabase(archive, Schema::File::Archive)->close();
    Schema::createDatabase(presets, Schema::File::Presets)->close();
    fill(archive, QStringLiteral("ADMIN"), QStringLiteral("[BENUTZER], [PROG], [PROJEKTSPFAD], [PROJEKT]"),
         QStringLiteral("'U' || i, 'KALMORA', printf('/srv/projekte/%0150d', i), 'P-' || i"),
         qint64(megabytes) * 1000000);
    Connection::openExisting(archive)->execute(
        QStringLiteral("INSERT INTO [ADMIN] ([BENUTZER], [PROG], [PROJEKTSPFAD], [PROJEKT], [BEARBEITER]) VALUES "
                       "('BENCH', 'KALMORA', '/srv/projekte', 'P-0815', 'Bank')"));
    fill(presets, QStringLiteral("TRAVENNA_VE1"), QStringLiteral("[IDK], [AKVK], [ZL], [DATUM]"),
         QStringLiteral("i, printf('Vorgabe %040d', i), i % 100, printf('%0150d', i)"), qint64(megabytes) * 1000000);

    for (const bool withRow : {false, true}) {
        std::vector<double> plain, copied, now;
        for (int run = 0; run < Runs; ++run) {
            plain.push_back(bench::msOf([&] { plainStart(archive, presets, withRow); }));
            copied.push_back(bench::msOf([&] { copyingStart(archive, presets, withRow); }));
            now.push_back(bench::msOf([&] { start(dir.path(), withRow); }));
        }
        std::printf("%4d MB archive and %d MB presets (%.1f + %.1f MB), %s:  plain open %7.2f ms   whole copy "
                    "%8.2f ms   start %7.2f ms   start / plain %5.2f\n",
                    megabytes, megabytes, QFileInfo(archive).size() / 1e6, QFileInfo(presets).size() / 1e6,
                    withRow ? "the user's row taken (PROG written)" : "opened", bench::median(plain),
                    bench::median(copied), bench::median(now), bench::median(now) / bench::median(plain));
    }

    // The same presets in write-ahead-log mode, beside the rollback journal.
    struct Logged {
        const char* name;
        const char* change;
        QTemporaryDir folder;
    };
    Logged logged[] = {
        // Switched by a tool that ended as it should: its log played into
        // the file and removed.
        {"no log", nullptr, {}},
        {"a change of 1,000 rows in the log", "UPDATE TRAVENNA_VE1 SET ZL = ZL + 1 WHERE IDK < 1000", {}},
        // About a thousand pages changed (16 rows a page): the log of
        // SQLite's automatic checkpoint.
        {"a log of about 4 MB", "UPDATE TRAVENNA_VE1 SET ZL = ZL + 1 WHERE IDK < 16000", {}},
    };
    for (Logged& l : logged) {
        copyFiles(dir.path(), l.folder.path());
        leaveInLog(l.folder.filePath(QStringLiteral("VORGABE.mdb")), l.change);
    }
    std::vector<double> rollback;
    std::vector<std::vector<double>> inLog(std::size(logged));
    for (int run = 0; run < Runs; ++run) {
        rollback.push_back(bench::msOf([&] { start(dir.path(), false); }));
        for (size_t i = 0; i < std::size(logged); ++i)
            inLog[i].push_back(bench::msOf([&] { start(logged[i].folder.path(), false); }));
    }
    std::vector<double> rollbackMemory;
    std::vector<std::vector<double>> inLogMemory(std::size(logged));
    for (int run = 0; run < 5; ++run) {
        rollbackMemory.push_back(heldMemoryMb(dir.path()));
        for (size_t i = 0; i < std::size(logged); ++i)
            inLogMemory[i].push_back(heldMemoryMb(logged[i].folder.path()));
    }
    std::printf("%4d MB presets, the rollback journal:  start %7.2f ms   memory held %6.1f MB\n", megabytes,
                bench::median(rollback), bench::median(rollbackMemory));
    for (size_t i = 0; i < std::size(logged); ++i) {
        const QString log = logged[i].folder.filePath(QStringLiteral("VORGABE.mdb-wal"));
        std::printf("%4d MB presets in write-ahead-log mode, %s (%.1f MB):  start %7.2f ms   / rollback %5.2f   "
                    "memory held %6.1f MB   - rollback %+6.1f MB\n",
                    megabytes, logged[i].name, QFileInfo(log).size() / 1e6, bench::median(inLog[i]),
                    bench::median(inLog[i]) / bench::median(rollback), bench::median(inLogMemory[i]),
                    bench::median(inLogMemory[i]) - bench::median(rollbackMemory));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = bench::sizesFrom(argc, argv, {10, 100});
    std::printf("The start's archive and presets: median of %d runs each, taken in turn\n", Runs);
    return bench::measureEach(sizes, "bench_start", measure);
}
