// The displacement-dependent method on the panel of walls.
//
//   bench_method2 [--sections IT] [--eps EPS] [wall number ...]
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
#include "ProgramSettings.h"
#include "Schema.h"
#include "WallPanel.h"
#include "WallPanelReference.h"
#include "clsBERECHNEN.h"
#include "MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const WallPanel panel(QStringLiteral(TRAVENNA_WALL_PANEL));
    std::vector<int> chosen;
    int sections = 0;
    double eps = 0;
    for (int a = 1; a < argc; ++a) {
        const QString arg = QString::fromLocal8Bit(argv[a]);
        if (arg == "--sections" && a + 1 < argc)
            sections = QString::fromLocal8Bit(argv[++a]).toInt();
        else if (arg == "--eps" && a + 1 < argc)
            eps = QString::fromLocal8Bit(argv[++a]).toDouble();
        else
            chosen.push_back(arg.toInt());
    }
    const bool asPanel = sections == 0 && eps == 0;
    int most = 0, total = 0, steps = 0;
    PanelDeviation worst;
    for (size_t n = 0; n < panel.walls().size(); ++n) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), int(n)) == chosen.end())
            continue;
        const WallPanel::Wall& wall = panel.walls()[n];
        QTemporaryDir dir;
        ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
        ProgramSettings::current().cnnX = cnn;
        panel.writeDataSet(cnn, wall);
        if (sections > 0)
            cnn->execute("UPDATE E2 SET IT = ? WHERE ID = 1", {Variant(int32_t(sections))});
        if (eps > 0)
            cnn->execute("UPDATE E2 SET EPS = ? WHERE ID = 1", {Variant(eps)});
        Boxes boxes;
        MessageService::install(&boxes);
        QElapsedTimer clock;
        clock.start();
        bool ok = false;
        {
            clsBERECHNEN calculation;
            ok = calculation.BERECHNUNG();
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        MessageService::install(nullptr);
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
                    ok ? "True" : "False", qPrintable(passes), ms);
        for (const QString& t : boxes.texts)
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
        ProgramSettings::reset();
    }
    std::printf("passes per step: at most %d, on average %.1f over %d steps\n", most, steps ? double(total) / steps : 0.0,
                steps);
    std::printf("largest deviations: moments %.4f %%, deflections %.4f %%, support forces %.4f %%\n",
                100 * worst.moment, 100 * worst.deflection, 100 * worst.support);
    return 0;
}
