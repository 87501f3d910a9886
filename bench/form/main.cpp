// The input form with a data set of long pressure tables: 2,000 rows in each
// of the four pressure grids (earth pressure E6 and water pressure E7, both
// sides) over 10 time steps, with layers, supports, surcharges and end loads
// in every step. The data set is opened into a shown form and saved twice
// (as the status button "OK" saves: one transaction around the save). Each
// step prints its time.
//
//   bench_form [rows]          default 2000
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Ten time steps; the water-pressure rows are split evenly over them, and main keeps rows at least
// this large so that each step gets at least one row.
constexpr int Steps = 10;

// One timing line: the label padded to 40 characters, the milliseconds, and a note when the step
// answered false.
void print(const char* what, qint64 ms, bool ok)
{
    std::printf("%-40s %7lld ms%s\n", what, static_cast<long long>(ms), ok ? "" : "  (answered false)");
}

// Fills data set 1: E1, E2 and E8 as single statements, then the long grids and the per-step rows
// in one transaction so the inserts are not each committed on their own.
void fill(const ConnectionPtr& cnn, int rows)
{
    cnn->execute("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'LANG', 'Benchmark', 1)");
    // The bound value is Steps - 1, 9, the last time step index.
    cnn->execute("INSERT INTO E2 (ID, BVERF, STPA, E, IT, DEZMAX, Z, EPS, IZ, V, W, NMAX, L) "
                 "VALUES (1, 2, 1, 85000, 40, 1, 0, 0.001, ?, 0, -2, 50, 20)",
                 {Variant(int16_t(Steps - 1))});
    cnn->execute("INSERT INTO E8 (ID, U, Z, DEAL, PAU) VALUES (1, 0, 0, 0, 0)");
    cnn->begin();
    for (int16_t k = 1; k <= 2; ++k) {
        for (int r = 0; r < rows; ++r) {
            // Two E6 rows share each depth, one with OUEG 0 and one with OUEG 1; r = 5 gives I1 2,
            // OUEG 1, z 0.02.
            const float z = 0.01f * static_cast<float>(r / 2);
            cnn->execute("INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGV, EEGH) VALUES (1, ?, ?, ?, ?, ?, ?)",
                         {Variant(k), Variant(int16_t(r / 2)), Variant(int16_t(r % 2)), Variant(z),
                          Variant(18.0f * z), Variant((k == 1 ? -6.0f : 6.0f) * z)});
            // Water pressure: rows / Steps ordinates in each time step.
            const int perStep = rows / Steps;
            // With 2000 rows, perStep is 200, so r = 450 lands in time step 2 at ordinate 50, zw
            // 2.5.
            const int16_t t = static_cast<int16_t>(r / perStep);
            const int16_t i = static_cast<int16_t>(r % perStep);
            const float zw = 2.0f + 0.01f * static_cast<float>(i);
            cnn->execute("INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, ?, ?, ?, ?, ?)",
                         {Variant(t), Variant(k), Variant(i), Variant(zw),
                          Variant((k == 1 ? -10.0f : 10.0f) * (zw - 2.0f))});
        }
        // For each side and time step: three E4 rows with BNR 0..2 and one E9 row.
        for (int16_t t = 0; t < Steps; ++t) {
            for (int16_t i = 0; i < 3; ++i)
                cnn->execute("INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, ?, ?, ?, ?, ?)",
                             {Variant(t), Variant(k), Variant(i), Variant(i), Variant(float(i * 3 + t * 0.1))});
            cnn->execute("INSERT INTO E9 (ID, I0, K, P, SP) VALUES (1, ?, ?, 5, ?)",
                         {Variant(t), Variant(k), Variant(float(5 * (t + 1)))});
        }
    }
    // E3 and E11 get one row per time step, not per side; UPK is 3 in step 0 and 1 after.
    for (int16_t t = 0; t < Steps; ++t) {
        cnn->execute("INSERT INTO E3 (ID, I0, I1, K, Z, UPK, U, P, KK, KKZ) VALUES (1, ?, 0, 0, 3, ?, 0, 0, -5000, -5000)",
                     {Variant(t), Variant(int16_t(t == 0 ? 3 : 1))});
        cnn->execute("INSERT INTO E11 (ID, I0, Q0, M0, QN, MN) VALUES (1, ?, 0, 0, 0, 0)", {Variant(t)});
    }
    // Three E5 rows, one for each BNR 0..2 used in E4.
    for (int16_t b = 0; b < 3; ++b)
        cnn->execute("INSERT INTO E5 (ID, BNR, GAO, GAU, C, PH) VALUES (1, ?, 19, 10, 0, 30)", {Variant(b)});
    cnn->commit();
}

// Saves as the "OK" button does, inside one transaction; on false it rolls back only if a
// transaction is still open.
bool save(mdiEINGABE& form, const ConnectionPtr& cnn)
{
    cnn->begin();
    const bool ok = form.OK(1);
    if (ok)
        cnn->commit();
    else if (cnn->inTransaction())
        cnn->rollback();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing or non-numeric size makes atoi return 0, which becomes Steps.
    const int rows = argc > 1 ? std::max(Steps, std::atoi(argv[1])) : 2000;

    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    ProgramSettings::current().PROJEKTSPFAD = dir.path();
    ProgramSettings::current().PROJEKT = QStringLiteral("TE0000.00");
    fill(cnn, rows);
    std::printf("Data set: %d rows in each pressure grid, %d time steps\n", rows, Steps);

    QElapsedTimer clock;
    // Each restart returns the time since the last one, so each printed figure covers only its own
    // step.
    clock.start();
    mdiEINGABE form;
    form.Form_Load();
    form.show();
    print("load of the form", clock.restart(), true);

    const bool opened = form.OEFFNEN(1);
    print("open (OEFFNEN)", clock.restart(), opened);

    const bool saved = save(form, cnn);
    print("save (OK)", clock.restart(), saved);

    // The second save writes the same data again, so its time is shown next to the first.
    const bool again = save(form, cnn);
    print("save again", clock.restart(), again);

    // The counts show how many pressure rows are left in the database after the two saves.
    const int e7 = cnn->scalar("SELECT count(*) FROM E7 WHERE ID = 1").toInt32();
    const int e6 = cnn->scalar("SELECT count(*) FROM E6 WHERE ID = 1").toInt32();
    std::printf("rows saved: E6 %d, E7 %d\n", e6, e7);
    std::fflush(stdout);
    // The exit code is 0 only when opening and both saves answered true.
    return opened && saved && again ? 0 : 1;
}
