#pragma once

// The fixture of the input graphics page's tests: data set 1, current, in a
// working copy, written row by row; the page loaded through the fake page
// host; the page printed onto a recording sheet, and helpers that find a
// figure's texts and lines on it.

#include "FakePageHost.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "ShellCommandRecorder.h"
#include "TestDatabase.h"

#include "Colors.h"
#include "RecordingSurface.h"
#include "Units.h"
#include "clsGRAFIK.h"
#include "mdiESEITE1.h"

#include <QCoreApplication>
#include <QDir>
#include <array>
#include <cmath>
#include <map>
#include <memory>

class InputPageTest : public ScriptedTest {
protected:
    TestDatabase db;
    ShellCommandRecorder shell;
    ProgressRecorder bar;
    FakePageHost host;

    void SetUp() override
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "BG-Süd"}, {"KOM", "Baugrube Süd, Achse 4"}, {"AKT", true}});
        db.insert(QStringLiteral("A1"), {{"ID", 1}, {"BONEU", false}});
        ProgramSettings::current().BEARBEITER = QStringLiteral("Dipl.-Ing. Muster");
        ProgramSettings::current().PROJEKT = QStringLiteral("P-4711");
    }

    // ---- The data set ------------------------------------------------------
    struct General {
        int BVERF = 0;
        double Z = 0, L = 10;
        int IT = 10, IZ = 0, STPA = 1;
        double E = 0;
        Variant KA{}, EPS{}, DEZMAX{}, NMAX{};  // Empty: Null
        std::array<int, 7> BO{1, 1, 1, 1, 1, 1, 1};
    };
    static Variant orNull(const Variant& v) { return v.isEmpty() ? Variant::null() : v; }
    void general(const General& g)
    {
        db.insert(QStringLiteral("E2"),
                  {{"ID", 1},         {"BVERF", g.BVERF},         {"Z", g.Z},         {"L", g.L},
                   {"IT", g.IT},      {"IZ", g.IZ},               {"STPA", g.STPA},   {"E", g.E},
                   {"KA", orNull(g.KA)}, {"EPS", orNull(g.EPS)},  {"DEZMAX", orNull(g.DEZMAX)},
                   {"NMAX", orNull(g.NMAX)}, {"BO0", g.BO[0]},    {"BO1", g.BO[1]},   {"BO2", g.BO[2]},
                   {"BO3", g.BO[3]},  {"BO4", g.BO[4]},           {"BO5", g.BO[5]},   {"BO6", g.BO[6]}});
    }
    void shownStep(int t) { db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIZ = %1").arg(t)); }

    // Entered earth pressure of a side (given loads), numbered in order.
    void earth(int side, double z, double above, double below)
    {
        const int i = m_next[QStringLiteral("E6/%1").arg(side)]++;
        db.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", side}, {"I1", i}, {"OUEG", 0}, {"Z", z}, {"EEGH", above}});
        db.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", side}, {"I1", i}, {"OUEG", 1}, {"Z", z}, {"EEGH", below}});
    }
    void water(int I0, int side, double z, double w)
    {
        const int i = m_next[QStringLiteral("E7/%1/%2").arg(I0).arg(side)]++;
        db.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", I0}, {"K", side}, {"I1", i}, {"Z", z}, {"W", w}});
    }
    // A layer boundary (row 0 of a side and step is the ground surface).
    void layer(int I0, int side, double z, int BNR)
    {
        const int i = m_next[QStringLiteral("E4/%1/%2").arg(I0).arg(side)]++;
        db.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", I0}, {"K", side}, {"I1", i}, {"BNR", BNR}, {"Z", z}});
    }
    // A support: given loads numbered in order; displacement-dependent loads
    // by step and support number, numbered within the step.
    void support(double z) { support(0, 0, 3, z); }
    void support(int I0, int K, int UPK, double z)
    {
        const int i = m_next[QStringLiteral("E3/%1").arg(I0)]++;
        db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", I0}, {"I1", i}, {"K", K}, {"UPK", UPK}, {"Z", z}});
    }
    void surcharge(int I0, int side, double SP)
    {
        db.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", I0}, {"K", side}, {"P", SP}, {"SP", SP}});
    }
    void waterLevel(int side, const Variant& z)
    {
        db.insert(QStringLiteral("E10"), {{"ID", 1}, {"I0", 0}, {"K", side}, {"Z", orNull(z)}});
    }
    void displacement(double U, double Z, double DEAL, double PAU)
    {
        db.insert(QStringLiteral("E8"), {{"ID", 1}, {"U", U}, {"Z", Z}, {"DEAL", DEAL}, {"PAU", PAU}});
    }
    void soil(int BNR, std::initializer_list<std::pair<QString, Variant>> values)
    {
        db.insert(QStringLiteral("E5"), {{"ID", 1}, {"BNR", BNR}});
        for (const auto& [column, value] : values)
            db.connection()->execute(QStringLiteral("UPDATE E5 SET [%1] = ? WHERE ID = 1 AND BNR = ?").arg(column),
                                     {value, Variant(int16_t(BNR))});
    }

    // A working copy of a case of its own, for table-driven tests: data set 1
    // current in it.
    static void currentDataSet(TestDatabase& d)
    {
        d.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "T"}, {"AKT", true}});
    }

    // ---- The page ----------------------------------------------------------
    mdiESEITE1* load() { return loadIn(host); }
    // The page loaded through another host (a load of its own).
    static mdiESEITE1* loadIn(FakePageHost& h)
    {
        h.registerPage(QStringLiteral("mdiESEITE1"), [] { return new mdiESEITE1; });
        return static_cast<mdiESEITE1*>(h.loadPage(QStringLiteral("mdiESEITE1")));
    }

    // The page printed onto a recording A4 sheet (600 dpi).
    std::unique_ptr<RecordingSurface> print(mdiESEITE1* page)
    {
        auto paper = std::make_unique<RecordingSurface>(297, 210, 600, Surface::Kind::Printer);
        EXPECT_TRUE(page->DRUCKEN(*paper));
        return paper;
    }

    // Where figure n lands on the sheet: its box's place plus the print
    // offsets of the page (in mm), and its size.
    struct Area {
        double left, top, width, height;
        bool contains(double x, double y) const
        {
            return x >= left - 1e-6 && x <= left + width + 1e-6 && y >= top - 1e-6 && y <= top + height + 1e-6;
        }
    };
    static Area printedArea(mdiESEITE1* page, int n)
    {
        static const std::map<int, std::pair<double, double>> offsets{
            {111, {0, 8}}, {112, {5, 7.5}}, {113, {10, 7.5}}, {114, {-2, 1}}, {115, {-2, 2}}, {116, {-5, 8}}};
        const PictureBox* box = page->picBILD(n);
        const auto [dx, dy] = offsets.at(n);
        return {box->leftTwips() / units::TwipsPerMm + dx, box->topTwips() / units::TwipsPerMm + dy,
                units::pxToMm(box->width()), units::pxToMm(box->height())};
    }

    // The texts whose cell starts inside the figure's printed area.
    static QStringList textsOf(const RecordingSurface& paper, const Area& a)
    {
        QStringList t;
        for (const DrawOp& op : paper.ops(DrawOp::Type::Text))
            if (a.contains(op.x1, op.y1))
                t << op.text;
        return t;
    }

    // The lines of one QBColor inside the area.
    static QList<DrawOp> linesOf(const RecordingSurface& paper, const Area& a, int qbColour)
    {
        QList<DrawOp> lines;
        for (const DrawOp& op : paper.ops(DrawOp::Type::Line))
            if (op.color == colors::qbColor(qbColour) && a.contains(op.x1, op.y1) && a.contains(op.x2, op.y2))
                lines << op;
        return lines;
    }

    // A world point of figure 111 on the printed sheet: the screen drawing
    // object that the print leaves behind has the same view, drawn at the
    // box's corner instead of its printed place.
    static QPointF printed111(mdiESEITE1* page, float x, float z)
    {
        float px = 0, py = 0;
        page->GRAFIK(111)->KOORDTRANS(x, z, px, py);
        const Area a = printedArea(page, 111);
        return {px + a.left, py + a.top};
    }

    // A straight line of a QBColor and pen style between two sheet points
    // (either way round), as drawn.
    static bool hasLine(const RecordingSurface& paper, int qbColour, int style, QPointF a, QPointF b,
                        double tolerance = 0.02)
    {
        auto near = [&](double x, double y, QPointF p) {
            return std::abs(x - p.x()) < tolerance && std::abs(y - p.y()) < tolerance;
        };
        for (const DrawOp& op : paper.ops(DrawOp::Type::Line)) {
            if (op.color != colors::qbColor(qbColour) || op.drawStyle != style)
                continue;
            if ((near(op.x1, op.y1, a) && near(op.x2, op.y2, b)) || (near(op.x1, op.y1, b) && near(op.x2, op.y2, a)))
                return true;
        }
        return false;
    }
    // The horizontal lines of a QBColor at a sheet height, as (left, right).
    static QList<QPair<double, double>> horizontalAt(const RecordingSurface& paper, int qbColour, double y)
    {
        QList<QPair<double, double>> found;
        for (const DrawOp& op : paper.ops(DrawOp::Type::Line))
            if (op.color == colors::qbColor(qbColour) && std::abs(op.y1 - y) < 0.02 && std::abs(op.y2 - y) < 0.02)
                found << qMakePair(std::min(op.x1, op.x2), std::max(op.x1, op.x2));
        return found;
    }
    // The vertical lines of a QBColor inside an area, as their lengths.
    static QList<double> verticalLengths(const RecordingSurface& paper, const Area& a, int qbColour)
    {
        QList<double> found;
        for (const DrawOp& op : linesOf(paper, a, qbColour))
            if (std::abs(op.x1 - op.x2) < 1e-4 && std::abs(op.y1 - op.y2) > 1e-4)
                found << std::abs(op.y2 - op.y1);
        return found;
    }

    // The cells a table figure last drew, row by row, as their texts.
    static QList<QStringList> cellTexts(mdiESEITE1* page, int n, int position)
    {
        QList<QStringList> rows;
        const auto* c = page->cells(n, position);
        if (!c)
            return rows;
        for (int j = c->lbound(2); j <= c->ubound(2); ++j) {
            QStringList row;
            for (int i = c->lbound(1); i <= c->ubound(1); ++i)
                row << (*c)(i, j).displayText();
            rows << row;
        }
        return rows;
    }

    // The view record of a figure.
    double view(int figure, const char* column)
    {
        return db.scalar(QStringLiteral("SELECT [%1] FROM G0 WHERE ID = 1 AND IDOBJEKT = %2")
                             .arg(QLatin1String(column))
                             .arg(figure))
            .toDouble();
    }

    // The axis ends that figure 111 stored in its view record.
    void expectEnds111(double XMIN, double XMAX, double YMIN, double YMAX)
    {
        EXPECT_EQ(view(111, "XMIN"), XMIN);
        EXPECT_EQ(view(111, "XMAX"), XMAX);
        EXPECT_EQ(view(111, "YMIN"), YMIN);
        EXPECT_EQ(view(111, "YMAX"), YMAX);
    }

    static QString outputPath(const QString& name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }

private:
    std::map<QString, int> m_next;
};
