// The input grid with a long table: 10,000 rows of 8 value columns (soil
// parameters of table E5) are read into a shown grid through DTFF, a block of
// 10,000 x 8 cells is pasted into it, the columns are written back through
// DFTF, and the index column is renumbered. Each step prints its time.
//
//   bench_grid [rows]          default 10000
#include "CaptionStrip.h"
#include "GridWidget.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "clsDATEN.h"
#include "clsFLX.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The E5 columns in grid order: grid column c + 1 holds Columns[c], with column 0 used for BNR.
const QStringList Columns = {"GAO", "GAU", "C", "PH", "KAGA", "KAV", "KAC", "KPGA"};

// Wraps an int as a 16-bit LooseValue.
LooseValue i16(int v) { return LooseValue(int16_t(v)); }

void print(const char* what, qint64 ms, int rows)
{
    std::printf("%-44s %7lld ms  (%d rows x 8 columns)\n", what, static_cast<long long>(ms), rows);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The size is taken as given, without a range check.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;

    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    cnn->execute("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'B', 1)");
    cnn->begin();
    for (int r = 0; r < rows; ++r) {
        // BNR is r modulo 32000 to stay in 16 bits, so tables with more than 32000 rows repeat BNR
        // values.
        QList<Variant> values{Variant(int16_t(r % 32000))};
        for (int c = 0; c < 8; ++c)
            values << Variant(float(r % 97) * 0.25f + float(c));
        cnn->execute("INSERT INTO E5 (ID, BNR, GAO, GAU, C, PH, KAGA, KAV, KAC, KPGA) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     values);
    }
    cnn->commit();

    // A grid as the input form has it: an index column and eight numbers.
    QWidget window;
    window.resize(1000, 500);
    auto* grid = new GridWidget(&window);
    grid->setGeometry(10, 10, 960, 460);
    auto* txt = new QLineEdit(&window);
    auto* cbo = new QComboBox(&window);
    auto* pic = new CaptionStrip(&window);
    clsFLX flx;
    flx.EFLX(grid);
    flx.ETXT(txt);
    flx.EPIC(pic);
    flx.ECBO(cbo);
    // The index column gets width 12.5, type 1 and format "#0"; each value column gets width 15,
    // type 0 and format "#0.00".
    QList<LooseValue> widths{LooseValue(12.5)}, types{i16(1)}, formats{LooseValue("#0")};
    for (int c = 0; c < 8; ++c) {
        widths << i16(15);
        types << i16(0);
        formats << LooseValue("#0.00");
    }
    flx.ELSB(LooseValue::list(widths));
    flx.ELSTYP(LooseValue::list(types));
    flx.ELFORMAT(LooseValue::list(formats));
    flx.SCHRIFTEINSTELLUNGEN(QString(), 9);
    flx.BESCHRIFTEN();
    flx.ZEILEENTFERNEN();
    window.show();
    // The window is shown and events are processed before timing, so setting up the window is not
    // counted in the steps.
    app.processEvents();

    clsDATEN e5;
    e5.ETABELLE("E5");
    QElapsedTimer t;

    t.start();
    // Each column is filled on its own, keyed by BNR, into the grid column numbered c + 1.
    for (int c = 0; c < 8; ++c)
        e5.DTFF(Columns[c], *grid, QString::number(c + 1), "BNR");
    // Rows() - 1 leaves out row 0; the data starts at row 1, the first row the paste selects.
    print("fill from the table (DTFF, 8 columns)", t.elapsed(), grid->Rows() - 1);

    QString block;
    // About six characters per cell, for example "24.50" and a tab.
    block.reserve(rows * 8 * 6);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (c > 0)
                block += QLatin1Char('\t');
            // For r = 73 and c = 2, the cell text is 23 * 0.5 + 2, which gives "13.50".
            block += QString::number((r % 50) * 0.5 + c, 'f', 2);
        }
        block += QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(block);
    // The selection covers rows 1 to the last row and columns 1 to 8, and is set before the clock
    // starts so only the paste is timed.
    grid->setRow(1);
    grid->setCol(1);
    grid->setRowSel(grid->Rows() - 1);
    grid->setColSel(8);
    t.start();
    flx.EINFUEGEN(-1);
    print("paste a block (checked, then written)", t.elapsed(), rows);

    t.start();
    for (int c = 0; c < 8; ++c)
        e5.DFTF(Columns[c], *grid, QString::number(c + 1), "BNR");
    print("write back to the table (DFTF, 8 columns)", t.elapsed(), rows);

    t.start();
    flx.NUMMERIEREN();
    print("renumber the index column", t.elapsed(), rows);

    t.start();
    flx.AKTUALISIEREN();
    print("refresh (numbers and formats)", t.elapsed(), rows);
    return 0;
}
