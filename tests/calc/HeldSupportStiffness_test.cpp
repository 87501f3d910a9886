// A support held at its given displacement ("u und K") takes whatever force
// that displacement needs: the stiffness of its row changes no result. The
// input form's refusal of a stiffness in a row without one, and docs/engineers.md's
// "Rows of the input tables", send the engineer to "P und K" and "nur K" for
// a stiffness that acts, and say so of "u und K".

#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "WallDataSet.h"

#include <gtest/gtest.h>

namespace {

// Every row of every result table of data set 1, as text, in the order of
// the texts. Left out: the stiffness a section's support row gives (A9_2.KA,
// which page 2 lists as typed), an input, not a result.
QStringList results(WallDataSet& w)
{
    const ConnectionPtr& cnn = w.db.connection();
    QStringList tables;
    for (Recordset rs = Recordset::open(cnn, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                                            "name LIKE 'A%' AND name <> 'A1' ORDER BY name"));
         !rs.eof(); rs.moveNext())
        tables << rs.value(0).toString();
    QStringList out;
    for (const QString& table : tables) {
        Recordset rs = Recordset::open(cnn, QStringLiteral("SELECT * FROM [%1] WHERE ID=1").arg(table));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells{table};
            for (int c = 0; c < rs.fieldCount(); ++c) {
                if (table == QLatin1String("A9_2") && rs.fieldName(c) == QLatin1String("KA"))
                    continue;
                cells << (rs.value(c).isNull() ? QStringLiteral("<null>") : rs.value(c).toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    out.sort();
    return out;
}

class HeldSupport : public ScriptedTest {};

// A wall excavated on the left in two steps, with a support at 2.25 m held
// 5 mm to the right in step 1 and kept there in step 2. The same wall with
// the stiffnesses of the support's row 0, -1000 and -100000 kN/m², as "u und
// K" and as "nur u": every result row alike, while the support carries a
// force (the comparison means something) and a spring of that stiffness
// ("nur K") gives other results (the stiffnesses would show if they acted).
TEST_F(HeldSupport, AStiffnessOfUUndKChangesNoResult)
{
    struct Row {
        int UPK;
        double KK;
    };
    auto calculate = [](const Row& r, QStringList& rows, double& force) {
        WallDataSet w;
        w.general({.L = 10, .IT = 20, .IZ = 2, .E = 100, .EPS = 1e-5, .NMAX = 100});
        w.soilOnBothSides();
        w.layer(1, 1, 0, 0, 2.0);
        w.layer(2, 1, 0, 0, 3.0);
        w.support({.I0 = 1, .I1 = 0, .K = 0, .UPK = r.UPK, .Z = 2.25, .U = r.UPK == 3 ? 0 : -0.005, .KK = r.KK,
                   .KKZ = r.KK});
        ASSERT_TRUE(w.run());
        rows = results(w);
        force = w.value("A6", "SP", QStringLiteral("I0=2 AND K=0"));
    };
    QStringList reference;
    double force = 0;
    ASSERT_NO_FATAL_FAILURE(calculate({1, -30000}, reference, force));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().value(0).text.toStdString();
    ASSERT_GT(reference.size(), 100);
    EXPECT_GT(std::fabs(force), 1.0);
    for (const Row& r : {Row{1, 0}, Row{1, -1000}, Row{1, -100000}, Row{4, 0}}) {
        SCOPED_TRACE(testing::Message() << "UPK " << r.UPK << ", K " << r.KK);
        QStringList rows;
        double f = 0;
        ASSERT_NO_FATAL_FAILURE(calculate(r, rows, f));
        EXPECT_EQ(rows, reference);
    }
    QStringList spring;
    double f = 0;
    ASSERT_NO_FATAL_FAILURE(calculate({3, -30000}, spring, f));
    EXPECT_NE(spring, reference);
}

}  // namespace
