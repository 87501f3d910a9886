// Drawing a page's figures at the sizes the result pages reach.
//
//   bench_drawing [repeats] [cpu]    default 5 repeats, wall-clock time;
//                                     "cpu": the thread's processor time
//
// For the image surface (a 160 x 150 mm figure box at 96 dpi) and the
// printer surface (an A4 sheet written to a PDF file at 600 dpi), the median
// time of:
//   diagram   a new drawing object, SKALEN with both axes (ticks, grid,
//             numbers, titles; the view record read from the database) and
//             one series of 10,000 points with a symbol at every point; the
//             very first drawing, which also writes the view record (one
//             synchronised transaction), is shown by itself
//   series    the same without symbols
//   table     a header and 2,000 data rows (on screen paged by the scroll
//             bar, on paper all rows)
// Target: every figure of a page under 50 ms at 10,000 points.

#include "Colors.h"
#include "FigureScrollBar.h"
#include "G0ScaleStore.h"
#include "ImageSurface.h"
#include "OpenConnections.h"
#include "PrinterSurface.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Points = 10000;
constexpr int Rows = 2000;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time of this thread in ms: on a busy machine the wall-clock
// time also counts the time other programs had the processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

bool g_cpu = false;

double timeIt(int repeats, const std::function<void()>& body)
{
    std::vector<double> t;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        const double c0 = cpuMs();
        timer.start();
        body();
        t.push_back(g_cpu ? cpuMs() - c0 : timer.nsecsElapsed() / 1e6);
    }
    return median(t);
}

void diagram(Surface& s, float EXDL, float EYDO, bool symbols)
{
    clsGRAFIK g;
    g.EIDOBJEKT(14);
    g.EOBJEKT(&s);
    g.EXDL(EXDL);
    g.EYDO(EYDO);
    g.ELX(160);
    g.ELY(150);
    g.ELXMIN(QList<float>{-1000, -500, 0, 500, 1000});
    g.ELXDIFF(QList<float>{500, 1000, 2000});
    g.ELXIT(QList<float>{10, 10, 10});
    g.ELXGIT(QList<float>{5, 5, 5});
    g.ELXZL(QList<float>{2, 2, 2});
    g.ELYMIN(QList<float>{0, 5, 10, 20});
    g.ELYDIFF(QList<float>{10, 20, 40});
    g.ELYIT(QList<float>{10, 10, 10});
    g.ELYGIT(QList<float>{2, 2, 2});
    g.ELYZL(QList<float>{5, 5, 5});
    g.ETEXTX(QStringLiteral("M [kNm/m]"));
    g.ETEXTY(QStringLiteral("z [m]"));
    g.EBOXMIN(true);
    g.EBOXMAX(true);
    g.EBOYMIN(true);
    g.EBOYMAX(true);
    clsGRAFIK::Series x(0, Points - 1), y(0, Points - 1);
    for (int i = 0; i < Points; ++i) {
        const double z = 20.0 * i / (Points - 1);
        y(i) = float(z);
        x(i) = float(800 * std::sin(z / 3) * std::exp(-z / 15));
    }
    g.SKALEN(-1, &x, &y);
    g.LINIENEINSTELLUNGEN(0, 0.2f, colors::qbColor(12));
    g.POLYGON(x, y, symbols ? -2 : 0, 0);
}

void table(Surface& s, float EXDL, float EYDO, FigureScrollBar* bar)
{
    clsTABELLE t;
    t.EOBJEKT(&s);
    t.EXDL(EXDL);
    t.EYDO(EYDO);
    t.ELSB(QList<Variant>{Variant(15.0), Variant(25.0), Variant(25.0), Variant(25.0)});
    t.ELGIT(QList<Variant>{Variant(1.0), Variant(1.0), Variant(1.0), Variant()});
    t.ELA(QList<Variant>{Variant(1.0), Variant(3.0), Variant(3.0), Variant(3.0)});
    t.ELFORMAT(QStringList{QStringLiteral("0.00"), QStringLiteral("#0.00"), QStringLiteral("#0.00"),
                           QStringLiteral("0.000")});
    if (bar)
        t.EYBALKEN(bar);
    clsTABELLE::Cells h(0, 3, 0, 1);
    h(0, 0) = Variant("z");
    h(1, 0) = Variant("e{t,1}h");
    h(2, 0) = Variant("Q");
    h(3, 0) = Variant("M");
    h(0, 1) = Variant("[m]");
    h(1, 1) = Variant("[kN/m{h,1}2]");
    h(2, 1) = Variant("[kN/m]");
    h(3, 1) = Variant("[kNm/m]");
    t.TABELLE(h);
    clsTABELLE::Cells d(0, 3, 0, Rows - 1);
    for (int r = 0; r < Rows; ++r) {
        d(0, r) = Variant(0.01 * r);
        d(1, r) = Variant(12.5 * std::sin(r * 0.01));
        d(2, r) = Variant(-3.75 * r);
        d(3, r) = Variant(0.125 * r * r);
    }
    t.TABELLE(d, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    g_cpu = argc > 2 && std::strcmp(argv[2], "cpu") == 0;

    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath(QStringLiteral("TRAVENNA.mdb")), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    // The figures keep their views in G0, as on the pages.
    ScaleStore::install(&G0ScaleStore::instance());
    cnn->execute(QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'B1',-1)"));
    cnn->execute(QStringLiteral("INSERT INTO [G0] ([ID],[IDOBJEKT],[OX],[OY],[RL],[RR],[RO],[RU]) "
                                "VALUES (1,14,1,-1,20,8,12,16)"));

    std::printf("drawing, median of %d runs [ms %s]   (%d points, %d rows)\n", repeats,
                g_cpu ? "processor time" : "wall clock", Points, Rows);

    auto box = ImageSurface::fromMillimetres(160, 150);
    box->setScaleMode(scalemode::Millimetre);
    box->setBackColor(colors::White);
    FigureScrollBar bar;
    // The first drawing after a calculation stores the automatic ends and
    // the scales in the view record; later drawings find them there.
    const double firstDrawing = timeIt(1, [&] {
        box->Cls();
        diagram(*box, 0, 0, true);
        box->flush();
    });
    std::printf("first drawing of the diagram, writing its view record: %.1f\n", firstDrawing);
    const double screenDiagram = timeIt(repeats, [&] {
        box->Cls();
        diagram(*box, 0, 0, true);
        box->flush();
    });
    const double screenSeries = timeIt(repeats, [&] {
        box->Cls();
        diagram(*box, 0, 0, false);
        box->flush();
    });
    const double screenTable = timeIt(repeats, [&] {
        box->Cls();
        table(*box, 0, 0, &bar);
        box->flush();
    });
    std::printf("image surface     diagram %8.1f   series %8.1f   table %8.1f\n", screenDiagram, screenSeries,
                screenTable);

    // Each figure on a fresh sheet, as a page prints it once; the job is
    // discarded afterwards and not timed. Then one whole sheet ended into
    // its file.
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    auto onPaper = [&](const std::function<void(Surface&)>& figure) {
        std::vector<double> t;
        for (int i = 0; i < repeats; ++i) {
            auto printer = PrinterSurface::toPdf(pdf);
            printer->setScaleMode(scalemode::Millimetre);
            QElapsedTimer timer;
            const double c0 = cpuMs();
            timer.start();
            figure(*printer);
            t.push_back(g_cpu ? cpuMs() - c0 : timer.nsecsElapsed() / 1e6);
            printer->KillDoc();
        }
        return median(t);
    };
    const double paperDiagram = onPaper([](Surface& s) { diagram(s, 20, 30, true); });
    const double paperSeries = onPaper([](Surface& s) { diagram(s, 20, 30, false); });
    const double paperTable = onPaper([](Surface& s) { table(s, 190, 30, nullptr); });
    double ending = 0;
    {
        auto printer = PrinterSurface::toPdf(pdf);
        printer->setScaleMode(scalemode::Millimetre);
        diagram(*printer, 20, 30, true);
        table(*printer, 190, 30, nullptr);
        QElapsedTimer timer;
        timer.start();
        printer->EndDoc();
        ending = timer.nsecsElapsed() / 1e6;
    }
    std::printf("printer surface   diagram %8.1f   series %8.1f   table %8.1f   (ending the job %.1f)\n",
                paperDiagram, paperSeries, paperTable, ending);
    const double worst = std::max(screenDiagram, paperDiagram);
    std::printf("slowest diagram of %d points %.1f ms: %s the 50 ms target\n", Points, worst,
                worst < 50 ? "within" : "above");
    std::printf("table of %d rows (%d cells): %.1f ms on screen, %.1f ms on paper\n", Rows, 4 * Rows, screenTable,
                paperTable);
    cnn->close();
    return 0;
}
