#pragma once

// The demo project's walls as data set 1 of a working copy, for tests that
// spoil them with SQL as a foreign writer or a damaged file leaves them, and
// a fixture whose calculations of such walls are refused.

#include "DemoProject.h"
#include "InputCheck.h"
#include "InputRefusal.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsBERECHNEN.h"

#include <gtest/gtest.h>

namespace demowall {

// The demo wall of a method (0 "Kragwand", 1 "Verschub", 2 "Baugrube") as
// data set 1, current, with the A1 row the shell makes before a calculation.
inline void wall(TestDatabase& db, int method)
{
    const demo::Label label{1, QStringLiteral("W"), QString(), true};
    if (method == 0)
        demo::givenLoads(db.connection(), label);
    else if (method == 1)
        demo::givenDisplacements(db.connection(), label);
    else
        demo::displacementDependent(db.connection(), label);
    db.insert(QStringLiteral("A1"), {{"ID", 1}, {"BONEU", true}});
}

// Runs SQL statements, separated by ";".
inline void sql(TestDatabase& db, const char* statements)
{
    for (const QString& statement : QString::fromUtf8(statements).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        db.connection()->execute(statement);
}

// The rows of the result tables A2 to A11.
inline int results(TestDatabase& db)
{
    int n = 0;
    for (const char* t : {"A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9_1", "A9_2", "A10", "A11"})
        n += db.count(QLatin1String(t));
    return n;
}

class RefusalTest : public ScriptedTest {
protected:
    ProgressRecorder bar;

    // Calculates the demo wall of a method spoilt by the statements: refused
    // in one plain box with the one finding; nothing calculated, nothing
    // written, no transaction left open.
    void expectRefused(int method, const char* statements, const char* finding)
    {
        expectRefused(method, statements, QStringList{QString::fromUtf8(finding)});
    }

    // The same for a data set with several findings, in their order.
    void expectRefused(int method, const char* statements, const QStringList& findings)
    {
        SCOPED_TRACE(statements);
        TestDatabase db;  // every case on a wall of its own
        wall(db, method);
        sql(db, statements);
        boxes.clear();
        bar.values.clear();
        boxes.answer(vb::OK);
        clsBERECHNEN calculation;
        EXPECT_FALSE(calculation.BERECHNUNG());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0).toStdString(), inputRefusal(findings.join(QStringLiteral("\n• "))).toStdString());
        EXPECT_EQ(title(0).toStdString(), "TRAVENNA");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly);
        EXPECT_EQ(results(db), 0);
        EXPECT_EQ(bar.values, (QList<double>{0}));
        EXPECT_FALSE(db.connection()->inTransaction());
    }

    // Calculates the demo wall of a method changed by the statements: no
    // finding, no box, results written.
    void expectCalculated(int method, const char* statements)
    {
        SCOPED_TRACE(statements);
        TestDatabase db;
        wall(db, method);
        sql(db, statements);
        boxes.clear();
        EXPECT_TRUE(InputCheck().findings().isEmpty()) << InputCheck().message().toStdString();
        clsBERECHNEN calculation;
        EXPECT_TRUE(calculation.BERECHNUNG());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << text(0).toStdString();
        EXPECT_GT(results(db), 0);
    }
};

}  // namespace demowall
