// The displacement-dependent method on the panel of walls.
//
//   bench_method2 [--sections IT] [--eps EPS] [wall number ...]
//   bench_method2 --division [--fine IT] [wall number ...]
//
// Every wall of the panel by default. --sections and --eps calculate the
// walls with another number of sections or another accuracy (the
// deviations are then not printed: the reference is for the panel as it
// stands).
//
// For each wall of tests/calc/reference/wall_panel.json: the passes of the
// equilibrium iteration in every time step (A11.ANIT + 1), the time of the
// whole calculation, the messages it showed, and per step the deviations
// from the independent solution (tests/calc/reference/wall_panel.py):
// support forces against their own value, moments against the step's
// largest moment, deflections against its largest deflection.
//
// --division: what the number of sections does to the results. Each wall is
// calculated with 20, 50, 100, 200 and 1000 sections and with a fine
// division (--fine, 5000 by default), all with EPS 1e-5 so that the
// iteration's own error stays far below the figures. In the last time step
// are compared: the total force of every support against its value at the
// fine division, the largest moment, and the head deflection (extrapolated
// from the two mid-points below the head) against the fine one. A wall that
// a coarse division cannot calculate (a support in the first or last two
// sections) is counted apart. Printed per wall and, at the end, the largest
// errors per number of sections and the time of the calculations with 1000
// sections.
#include "MessageService.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Schema.h"
#include "WallPanel.h"
#include "WallPanelReference.h"
#include "clsBERECHNEN.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Answers every box with its first button and keeps the texts.
class Boxes : public MessageService {
public:
    QStringList texts;
    int show(const MessageRequest& r) override
    {
        texts << r.text;
        return vb::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
};

// One calculation of a wall in a project database of its own.
struct Run {
    std::unique_ptr<QTemporaryDir> dir;
    ConnectionPtr cnn;
    bool ok = false;
    double ms = 0;
    QStringList boxes;
};

Run calculate(const WallPanel& panel, const WallPanel::Wall& wall, int sections, double eps)
{
    Run run;
    run.dir = std::make_unique<QTemporaryDir>();
    run.cnn = Schema::createDatabase(run.dir->filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = run.cnn;
    panel.writeDataSet(run.cnn, wall);
    if (sections > 0)
        run.cnn->execute("UPDATE E2 SET IT = ? WHERE ID = 1", {Variant(int32_t(sections))});
    if (eps > 0)
        run.cnn->execute("UPDATE E2 SET EPS = ? WHERE ID = 1", {Variant(eps)});
    Boxes boxes;
    MessageService::install(&boxes);
    QElapsedTimer clock;
    clock.start();
    {
        clsBERECHNEN calculation;
        run.ok = calculation.BERECHNUNG();
    }
    run.ms = clock.nsecsElapsed() / 1e6;
    MessageService::install(nullptr);
    run.boxes = boxes.texts;
    ProgramSettings::reset();
    return run;
}

// What the division study compares, in the last time step.
struct Figures {
    std::map<int, double> SP;  // total force of each support
    double M = 0;              // largest moment (by magnitude)
    double head = 0;           // head deflection [mm]
    double F = 0;              // largest deflection [mm]
};

Figures figures(const ConnectionPtr& c, int step)
{
    auto scalar = [&](const char* sql, int key = -1) {
        QList<Variant> keys{Variant(int32_t(step))};
        if (key >= 0)
            keys << Variant(int32_t(key));
        return c->scalar(QString::fromLatin1(sql), keys).toDouble();
    };
    Figures f;
    const Variant last = c->scalar("SELECT MAX(K) FROM A6 WHERE ID = 1 AND I0 = ?", {Variant(int32_t(step))});
    const int supports = last.isEmpty() || last.isNull() ? -1 : last.toInt32();
    for (int K = 0; K <= supports; ++K) {
        const Variant SP = c->scalar("SELECT SP FROM A6 WHERE ID = 1 AND I0 = ? AND K = ?",
                                     {Variant(int32_t(step)), Variant(int32_t(K))});
        if (!SP.isEmpty() && !SP.isNull())
            f.SP[K] = SP.toDouble();
    }
    f.M = scalar("SELECT M FROM A7 WHERE ID = 1 AND I0 = ? ORDER BY ABS(M) DESC LIMIT 1");
    f.F = scalar("SELECT F FROM A8 WHERE ID = 1 AND I0 = ? ORDER BY ABS(F) DESC LIMIT 1");
    f.head = 1.5 * scalar("SELECT F FROM A8 WHERE ID = 1 AND I0 = ? AND I1 = ?", 0)
             - 0.5 * scalar("SELECT F FROM A8 WHERE ID = 1 AND I0 = ? AND I1 = ?", 1);
    return f;
}

struct Errors {
    double support = 0, moment = 0, head = 0;
};

// Support forces against their own fine value (the weakest against a
// twentieth of the strongest, so that a force near zero does not blow the
// figure up), the largest moment against the fine one, the head deflection
// against the fine largest deflection.
Errors errors(const Figures& f, const Figures& fine)
{
    Errors e;
    double strongest = 0;
    for (const auto& [K, SP] : fine.SP)
        strongest = std::max(strongest, std::fabs(SP));
    for (const auto& [K, SP] : fine.SP) {
        const auto it = f.SP.find(K);
        const double got = it == f.SP.end() ? 0 : it->second;
        e.support = std::max(e.support, std::fabs(got - SP) / std::max({std::fabs(SP), strongest / 20, 1e-9}));
    }
    e.moment = std::fabs(f.M - fine.M) / std::max(std::fabs(fine.M), 1e-9);
    e.head = std::fabs(f.head - fine.head) / std::max(std::fabs(fine.F), 1e-9);
    return e;
}

int division(const WallPanel& panel, const std::vector<int>& chosen, int fineSections)
{
    const int counts[] = {20, 50, 100, 200, 1000};
    const double eps = 1e-5;
    std::map<int, Errors> worst;
    std::map<int, int> refused, compared;
    double slowest = 0, total1000 = 0;
    int runs1000 = 0;
    std::printf("errors in the last time step against %d sections (EPS %g): support forces, largest moment, head "
                "deflection [%%]\n",
                fineSections, eps);
    for (size_t n = 0; n < panel.walls().size(); ++n) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), int(n)) == chosen.end())
            continue;
        const WallPanel::Wall& wall = panel.walls()[n];
        const Run fineRun = calculate(panel, wall, fineSections, eps);
        std::printf("%2zu %-44s %d sections %.0f ms%s\n", n, qPrintable(wall.name), fineSections, fineRun.ms,
                    fineRun.ok ? "" : ", not calculated");
        if (!fineRun.ok)
            continue;
        const Figures fine = figures(fineRun.cnn, wall.IZ);
        for (int IT : counts) {
            const Run run = calculate(panel, wall, IT, eps);
            if (IT == 1000) {
                slowest = std::max(slowest, run.ms);
                total1000 += run.ms;
                ++runs1000;
            }
            if (!run.ok) {
                ++refused[IT];
                std::printf("     %4d sections: not calculated (%s)\n", IT,
                            qPrintable(run.boxes.value(0).left(70).replace('\n', ' ')));
                continue;
            }
            const Errors e = errors(figures(run.cnn, wall.IZ), fine);
            ++compared[IT];
            Errors& w = worst[IT];
            w.support = std::max(w.support, e.support);
            w.moment = std::max(w.moment, e.moment);
            w.head = std::max(w.head, e.head);
            std::printf("     %4d sections: %7.3f %7.3f %7.3f   %.0f ms\n", IT, 100 * e.support, 100 * e.moment,
                        100 * e.head, run.ms);
        }
    }
    std::printf("largest errors over the walls calculated [%%]: sections, support forces, largest moment, head "
                "deflection (walls compared, not calculated)\n");
    for (int IT : counts)
        std::printf("  %4d: %7.3f %7.3f %7.3f (%d, %d)\n", IT, 100 * worst[IT].support, 100 * worst[IT].moment,
                    100 * worst[IT].head, compared[IT], refused[IT]);
    if (runs1000 > 0)
        std::printf("1000 sections: %.0f ms on average, %.0f ms at most per calculation\n", total1000 / runs1000,
                    slowest);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const WallPanel panel(QStringLiteral(TRAVENNA_WALL_PANEL));
    std::vector<int> chosen;
    int sections = 0, fine = 5000;
    double eps = 0;
    bool divisionStudy = false;
    for (int a = 1; a < argc; ++a) {
        const QString arg = QString::fromLocal8Bit(argv[a]);
        if (arg == "--sections" && a + 1 < argc)
            sections = QString::fromLocal8Bit(argv[++a]).toInt();
        else if (arg == "--eps" && a + 1 < argc)
            eps = QString::fromLocal8Bit(argv[++a]).toDouble();
        else if (arg == "--fine" && a + 1 < argc)
            fine = QString::fromLocal8Bit(argv[++a]).toInt();
        else if (arg == "--division")
            divisionStudy = true;
        else
            chosen.push_back(arg.toInt());
    }
    if (divisionStudy)
        return division(panel, chosen, fine);

    const bool asPanel = sections == 0 && eps == 0;
    int most = 0, total = 0, steps = 0;
    PanelDeviation worst;
    for (size_t n = 0; n < panel.walls().size(); ++n) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), int(n)) == chosen.end())
            continue;
        const WallPanel::Wall& wall = panel.walls()[n];
        const Run run = calculate(panel, wall, sections, eps);
        const ConnectionPtr& cnn = run.cnn;
        QString passes;
        for (int t = 1; t <= wall.IZ; ++t) {
            const int p = cnn->scalar("SELECT ANIT FROM A11 WHERE ID = 1 AND I0 = ?", {Variant(int32_t(t))}).toInt32() + 1;
            passes += QString::number(p) + QLatin1Char(' ');
            most = std::max(most, p);
            total += p;
            ++steps;
        }
        std::printf("%2zu %-44s IT %3d: %s; passes per step %s; %.0f ms\n", n, qPrintable(wall.name),
                    sections > 0 ? sections : wall.IT,
                    run.ok ? "True" : "False", qPrintable(passes), run.ms);
        for (const QString& t : run.boxes)
            std::printf("     box: %s\n", qPrintable(QString(t).replace('\n', " | ")));
        for (const PanelReference& ref : panelReference()) {
            if (ref.wall != int(n) || !asPanel)
                continue;
            const PanelDeviation dev = panelDeviation(cnn, ref, wall.IT);
            std::printf("     step %d: deviation of the moments %.4f %%, deflections %.4f %%, support forces %.4f %%\n",
                        ref.step, 100 * dev.moment, 100 * dev.deflection, 100 * dev.support);
            worst.moment = std::max(worst.moment, dev.moment);
            worst.deflection = std::max(worst.deflection, dev.deflection);
            worst.support = std::max(worst.support, dev.support);
        }
    }
    std::printf("passes per step: at most %d, on average %.1f over %d steps\n", most, steps ? double(total) / steps : 0.0,
                steps);
    std::printf("largest deviations: moments %.4f %%, deflections %.4f %%, support forces %.4f %%\n",
                100 * worst.moment, 100 * worst.deflection, 100 * worst.support);
    return 0;
}
