#pragma once

// The ground of the result-page tests: a working copy with data set 1
// current, the page host, shell and progress-bar stand-ins, rows written in
// one transaction per data set, the reads of stored values, and what a
// figure draws on a recording sheet.
//
//   class PageOneTest : public ResultPageTest { ... };
//   row("A7", {{"ID", 1}, {"I0", 0}, {"I1", 0}, {"Q", 10.0}});
//   auto sheet = drawn(page, 23);

#include "FakePageHost.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "ShellCommandRecorder.h"
#include "TestDatabase.h"

#include "OutputPage.h"
#include "RecordingSurface.h"
#include "clsGRAFIK.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

class ResultPageTest : public ScriptedTest {
public:
    void SetUp() override
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "BG-OST"}, {"KOM", "Baugrube Ost, Achse 4"}, {"AKT", true}});
        ProgramSettings::current().BEARBEITER = QStringLiteral("Dipl.-Ing. Muster");
        ProgramSettings::current().PROJEKT = QStringLiteral("P-2031");
    }

    void TearDown() override
    {
        endRows();
        ScriptedTest::TearDown();
    }

    // Removes the data set's rows but E1, for the next case of a table.
    void clearDataSet()
    {
        for (const char* t : {"E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "A1", "A2", "A3", "A4",
                              "A5", "A6", "A7", "A8", "A9_1", "A9_2", "A10", "A11", "G0"})
            execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }

    // The rows of a data set are written in one transaction (one disk sync),
    // committed when the page loads (call endRows() before).
    void beginRows()
    {
        if (!m_batch)
            db.connection()->begin();
        m_batch = true;
    }
    void endRows()
    {
        if (m_batch)
            db.connection()->commit();
        m_batch = false;
    }
    bool m_batch = false;

    void row(const char* table, TestDatabase::Values values)
    {
        beginRows();
        db.insert(QString::fromLatin1(table), values);
    }
    void execute(const QString& sql)
    {
        beginRows();
        db.connection()->execute(sql);
    }
    Variant stored(const QString& sql) { return db.scalar(sql); }
    // A value of a view row; Null, as the figures read it, is 0.
    double view(int figure, const char* column)
    {
        const Variant v = db.scalar(
            QStringLiteral("SELECT [%1] FROM G0 WHERE ID=1 AND IDOBJEKT=%2").arg(QLatin1String(column)).arg(figure));
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    }

    // Figure n drawn alone on a fresh recording sheet (A4 landscape, mm), as
    // it is printed.
    static std::unique_ptr<RecordingSurface> drawn(OutputPage* page, int n, float XDL = 0, float YDO = 0)
    {
        auto sheet = std::make_unique<RecordingSurface>(297, 210, 600, Surface::Kind::Printer);
        sheet->setScaleMode(scalemode::Millimetre);
        page->drawFigureOn(*sheet, n, XDL, YDO);
        return sheet;
    }

    // A line between the page points of two world points of a diagram,
    // either way round (within 0.05 mm), in the given colour when one is
    // given (a Long colour).
    static bool hasLine(const RecordingSurface& s, clsGRAFIK& g, float x1, float y1, float x2, float y2,
                        long colour = -1)
    {
        float a = 0, b = 0, c = 0, d = 0;
        g.KOORDTRANS(x1, y1, a, b);
        g.KOORDTRANS(x2, y2, c, d);
        for (const DrawOp& op : s.ops(DrawOp::Type::Line)) {
            if (colour >= 0 && op.color != colour)
                continue;
            const bool same = std::abs(op.x1 - a) < 0.05 && std::abs(op.y1 - b) < 0.05 && std::abs(op.x2 - c) < 0.05
                              && std::abs(op.y2 - d) < 0.05;
            const bool reversed = std::abs(op.x1 - c) < 0.05 && std::abs(op.y1 - d) < 0.05
                                  && std::abs(op.x2 - a) < 0.05 && std::abs(op.y2 - b) < 0.05;
            if (same || reversed)
                return true;
        }
        return false;
    }

    // Presses a mouse button on a figure box and, once the modal dialog is
    // up, runs `act` on it; returns the dialog's caption ("" when none
    // opened).
    static QString withDialog(QWidget* box, Qt::MouseButton button, const std::function<void(QWidget*)>& act)
    {
        QString caption;
        QTimer::singleShot(0, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                caption = d->windowTitle();
                act(d);
            }
        });
        QTest::mousePress(box, button, {}, QPoint(20, 20));
        QTest::mouseRelease(box, button, {}, QPoint(20, 20));
        QCoreApplication::processEvents();
        return caption;
    }
    // Presses "Abbrechen" on a dialog.
    static void cancel(QWidget* d)
    {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Abbrechen"))
                return b->click();
    }

    static QString outputPath(const QString& name) { return QDir(QCoreApplication::applicationDirPath()).filePath(name); }

    TestDatabase db;
    ShellCommandRecorder shell;
    ProgressRecorder bar;
    FakePageHost host;
};
