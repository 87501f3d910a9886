#pragma once

// Result rows of the displacement-dependent method written row by row, the
// page host and shell stand-ins, and the reading of what a figure drew on a
// recording sheet.

#include "FakePageHost.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "QStringPrinter.h"
#include "ScriptedDialogs.h"
#include "ShellCommandRecorder.h"
#include "TestDatabase.h"

#include "Colors.h"
#include "RecordingSurface.h"
#include "clsGRAFIK.h"
#include "mdiSEITE4.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <initializer_list>
#include <memory>

class MobilisationTest : public ScriptedTest {
protected:
    TestDatabase db;
    ShellCommandRecorder shell;
    ProgressRecorder bar;
    std::unique_ptr<FakePageHost> host;

    void SetUp() override
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "BG-OST"}, {"KOM", "Baugrube Ost"}, {"AKT", true}});
        ProgramSettings::current().BEARBEITER = QStringLiteral("Dipl.-Ing. Muster");
        ProgramSettings::current().PROJEKT = QStringLiteral("P-0815");
    }
    void TearDown() override
    {
        host.reset();
        ScriptedTest::TearDown();
    }

    // ---- Rows ---------------------------------------------------------------

    // Empties the tables a case writes anew.
    void emptyTables(std::initializer_list<const char*> tables)
    {
        for (const char* table : tables)
            db.connection()->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void general(int IZ, int IT = 3, int BVERF = 2)
    {
        db.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", BVERF}, {"IZ", IZ}, {"IT", IT}, {"Z", 0.0}, {"L", 9.0}});
    }
    struct Choices {
        bool BONEU = false;
        int AKTIT = 0, BOA1 = 0, BOA2 = 0, BOA5 = 0;
    };
    void choices(const Choices& c)
    {
        db.connection()->execute(QStringLiteral("DELETE FROM A1 WHERE ID=1"));
        db.insert(QStringLiteral("A1"), {{"ID", 1},
                                         {"BONEU", c.BONEU},
                                         {"AKTIT", c.AKTIT},
                                         {"BOA1", c.BOA1},
                                         {"BOA2", c.BOA2},
                                         {"BOA5", c.BOA5}});
    }
    void soil(int BNR, double BA, double CA, double BP, double CP)
    {
        db.insert(QStringLiteral("E5"), {{"ID", 1}, {"BNR", BNR}, {"BA", BA}, {"CA", CA}, {"BP", BP}, {"CP", CP}});
    }
    // One side of one section in one step, as the calculation stores it
    // (left-side forces negative), with the section's force after the step.
    struct Step {
        int BNR = 1;
        double E0 = 0, EAF = 0, EPF = 0, UAF = 0, UPF = 0, PER = 0, UR = 0, UM = 0, EM = 0, PEM = 0;
        double PEH = 0;
        bool BOAKT = true;
    };
    void step(int K, int I1, int I0, const Step& s)
    {
        db.insert(QStringLiteral("A9_1"), {{"ID", 1},       {"K", K},         {"I1", I1},       {"I0", I0},
                                           {"BNR", s.BNR},  {"E0", s.E0},     {"EAF", s.EAF},   {"EPF", s.EPF},
                                           {"UAF", s.UAF},  {"UPF", s.UPF},   {"PER", s.PER},   {"UR", s.UR},
                                           {"UM", s.UM},    {"EM", s.EM},     {"PEM", s.PEM},   {"BOAKT", s.BOAKT}});
        db.insert(QStringLiteral("A3"), {{"ID", 1}, {"K", K}, {"I1", I1}, {"I0", I0}, {"PEH", s.PEH}});
    }
    void iteration(int K, int I1, int I0, int I3, double DEUM, double E)
    {
        db.insert(QStringLiteral("A10"),
                  {{"ID", 1}, {"K", K}, {"I1", I1}, {"I0", I0}, {"I3", I3}, {"DEUM", DEUM}, {"E", E}});
    }
    void deviation(int I0, double RAAE, double AAAE, double RAPE, double AAPE)
    {
        db.insert(QStringLiteral("A11"),
                  {{"ID", 1}, {"I0", I0}, {"RAAE", RAAE}, {"AAAE", AAAE}, {"RAPE", RAPE}, {"AAPE", AAPE}});
    }
    void view(int figure, double XMIN, double XMAX, double YMIN, double YMAX)
    {
        db.connection()->execute(QStringLiteral("DELETE FROM G0 WHERE ID=1 AND IDOBJEKT=?"), {Variant(figure)});
        db.insert(QStringLiteral("G0"), {{"ID", 1},
                                         {"IDOBJEKT", figure},
                                         {"OX", 1},
                                         {"OY", 1},
                                         {"RL", 10.0},
                                         {"RR", 3.0},
                                         {"RO", 8.0},
                                         {"RU", 10.0},
                                         {"XMIN", XMIN},
                                         {"XMAX", XMAX},
                                         {"YMIN", YMIN},
                                         {"YMAX", YMAX}});
    }
    Variant stored(const QString& table, const QString& column, const QString& where)
    {
        return db.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID=1 AND %3").arg(column, table, where));
    }
    // A value of a view record as the figures read it (a missing row or
    // value reads as 0: an automatic end that equals the stored one is not
    // written again).
    double viewValue(int figure, const char* column)
    {
        const Variant v = stored(QStringLiteral("G0"), QString::fromLatin1(column),
                                 QStringLiteral("IDOBJEKT=%1").arg(figure));
        return v.isEmpty() || v.isNull() ? 0.0 : v.toDouble();
    }

    // The results of section 0 over three steps (IZ 2), every step marked.
    //
    // Left side (soil 1, linear law), as the figure reads it after turning
    // the sign of the forces:
    //   t  E0  EAF  EPF  UAF  UPF  PER  UR   UM  EM   PEH   iterations (DEUM, E)
    //   0  50  20   300  -4   12   0    0    0   50   50    none
    //   1  50  20   300  -4   12   30   1.5  2   80   90    (0.5, 85) (14, 88)
    //   2  60  25   320  -5   14   10   2.5  3   100  110   (-3, 70) (-3.25, 68)
    // Right side (soil 2), stored positive:
    //   0  40  15   200  -3   10   0    0    0   40   40    none
    //   1  40  15   200  -3   10   -10  -1   -1.5 30  28    (-0.5, 27) (-1, 26)
    //   2  45  18   220  -3.5 11   -6   -2   -2.5 22  20    (1, 320) (0.5, 23)
    // Section 1 holds one step 0 on each side, so that the dialog lists two
    // sections.
    void standardResults() { standardResults(Choices()); }
    void standardResults(const Choices& c)
    {
        general(2);
        choices(c);
        soil(1, 1, 1, 1, 1);
        soil(2, 2, 1, 0.5, 2);
        step(1, 0, 0, {1, -50, -20, -300, -4, 12, 0, 0, 0, -50, 0, -50});
        step(1, 0, 1, {1, -50, -20, -300, -4, 12, -30, 1.5, 2, -80, -3, -90});
        step(1, 0, 2, {1, -60, -25, -320, -5, 14, -10, 2.5, 3, -100, -4, -110});
        iteration(1, 0, 1, 0, 0.5, 85);
        iteration(1, 0, 1, 1, 14, 88);
        iteration(1, 0, 2, 0, -3, 70);
        iteration(1, 0, 2, 1, -3.25, 68);
        step(2, 0, 0, {2, 40, 15, 200, -3, 10, 0, 0, 0, 40, 0, 40});
        step(2, 0, 1, {2, 40, 15, 200, -3, 10, -10, -1, -1.5, 30, 2, 28});
        step(2, 0, 2, {2, 45, 18, 220, -3.5, 11, -6, -2, -2.5, 22, 1, 20});
        iteration(2, 0, 1, 0, -0.5, 27);
        iteration(2, 0, 1, 1, -1, 26);
        iteration(2, 0, 2, 0, 1, 320);
        iteration(2, 0, 2, 1, 0.5, 23);
        step(1, 1, 0, {1, -30, -10, -150, -2, 8, 0, 0, 0, -30, 0, -30});
        step(2, 1, 0, {2, 30, 10, 150, -2, 8, 0, 0, 0, 30, 0, 30});
        deviation(1, 0.00012, 12.5, 0.0305, 3.25);
        deviation(2, 0.0004, 1.0, 0.0001, 0.75);
    }

    // The page loaded afresh in a new host (a page loaded before goes).
    mdiSEITE4* load()
    {
        host.reset();
        host = std::make_unique<FakePageHost>();
        host->registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
        return static_cast<mdiSEITE4*>(host->loadPage(QStringLiteral("mdiSEITE4")));
    }

    // ---- What was drawn -------------------------------------------------------

    // A sheet of A4 landscape in millimetres that records what is drawn.
    static std::unique_ptr<RecordingSurface> sheet()
    {
        auto s = std::make_unique<RecordingSurface>(297, 210, 96, Surface::Kind::Printer);
        s->setScaleMode(scalemode::Millimetre);
        return s;
    }

    // A line between two world points of a diagram, either way round, in
    // the colour given (QBColor index).
    static bool hasLine(const RecordingSurface& s, clsGRAFIK& g, float x1, float y1, float x2, float y2, int qb)
    {
        float ax = 0, ay = 0, bx = 0, by = 0;
        g.KOORDTRANS(x1, y1, ax, ay);
        g.KOORDTRANS(x2, y2, bx, by);
        const long colour = colors::qbColor(qb);
        auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
        for (const DrawOp& op : s.ops(DrawOp::Type::Line)) {
            if (op.color != colour)
                continue;
            if ((near(op.x1, ax) && near(op.y1, ay) && near(op.x2, bx) && near(op.y2, by))
                || (near(op.x1, bx) && near(op.y1, by) && near(op.x2, ax) && near(op.y2, ay)))
                return true;
        }
        return false;
    }
    static int linesIn(const RecordingSurface& s, int qb)
    {
        int n = 0;
        for (const DrawOp& op : s.ops(DrawOp::Type::Line))
            n += op.color == colors::qbColor(qb);
        return n;
    }
    static QString outputPath(const QString& name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }
};
