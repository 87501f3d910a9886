// Figures 43 to 46 on a recording sheet: the deviation table of every step,
// the limit-state table of the shown steps, and the normalised functions.

#include "MobilisationFixture.h"

#include "clsTABELLE.h"

namespace {

class MobilisationTablesTest : public MobilisationTest {
protected:
    // The texts printed after the given one (the body after the header's
    // last caption, for instance).
    static QStringList after(const QStringList& texts, const QString& marker)
    {
        const qsizetype at = texts.lastIndexOf(marker);
        return at < 0 ? QStringList() : texts.mid(at + 1);
    }
};

TEST_F(MobilisationTablesTest, DeviationTableListsEveryStepFromOne)
{
    standardResults();
    deviation(0, 0.9, 99, 0.9, 99);  // a step-0 row is never listed
    db.connection()->execute(QStringLiteral("UPDATE E2 SET IZ=3 WHERE ID=1"));
    mdiSEITE4* page = load();
    auto paper = sheet();
    page->drawFigureOn(*paper, 43);
    const QStringList t = paper->texts();
    ASSERT_TRUE(t.contains(QStringLiteral("Abweichungen")));
    // 0.00012 in "##0.0000" is 0.0001, 12.5 in "####0.00" is 12.50; step 3
    // has no row and shows its number alone.
    EXPECT_EQ(after(t, QStringLiteral(" [kN/m]")),
              (QStringList{"1", "0.0001", "12.50", "0.0305", "3.25", "2", "0.0004", "1.00", "0.0001", "0.75", "3"}));
    EXPECT_FALSE(t.contains(QStringLiteral("99.00")));
    // The title's left edge at the table's margin: box (175 mm, kept in
    // whole pixels) + 4 mm.
    for (const DrawOp& op : paper->ops(DrawOp::Type::Text)) {
        if (op.text == QStringLiteral("Abweichungen")) {
            EXPECT_NEAR(op.x1, page->picBILD(43)->leftTwips() / 56.7 + 4, 1e-3);
        }
    }
}

TEST_F(MobilisationTablesTest, DeviationTableWithoutStepsAfterZeroIsItsHeader)
{
    standardResults();
    db.connection()->execute(QStringLiteral("UPDATE E2 SET IZ=0 WHERE ID=1"));
    mdiSEITE4* page = load();
    auto paper = sheet();
    page->drawFigureOn(*paper, 43);
    const QStringList t = paper->texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Abweichungen")));
    EXPECT_TRUE(t.contains(QStringLiteral("Z.sch.")));
    EXPECT_TRUE(after(t, QStringLiteral(" [kN/m]")).isEmpty()) << t.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(MobilisationTablesTest, LimitStateTableListsTheShownStepsLeftBeforeRight)
{
    general(4);
    choices({false, 0, 0, 0, 0});
    soil(1, 1, 1, 1, 1);
    for (int I0 = 0; I0 <= 4; ++I0) {
        const bool shown = I0 == 1 || I0 == 3;
        step(1, 0, I0, {1, double(-50 - I0), -20, -153.456, -0.5, 12, -30, 1.5, 2, -80, -3.125, -90, shown});
        step(2, 0, I0, {1, double(40 + I0), 15, 200, -3, 10, -10, -1, -1.5, 30, 2, 28, shown});
    }
    mdiSEITE4* page = load();
    auto paper = sheet();
    page->drawFigureOn(*paper, 46);
    const QStringList t = paper->texts();
    ASSERT_TRUE(t.contains(QStringLiteral("Grenzzustände")));
    // Columns: step, side, E0, UAF, EAF, UPF, EPF, UR, PER, UM, PEM; the
    // values as stored, left forces negative.
    EXPECT_EQ(after(t, QStringLiteral("[kN/m]")),
              (QStringList{"1", "l", "-51.00", "-0.50", "-20.00", "12.00", "-153.46", "1.50", "-30.00", "2.00", "-3.13",
                           "1", "r", "41.00", "-3.00", "15.00", "10.00", "200.00", "-1.00", "-10.00", "-1.50", "2.00",
                           "3", "l", "-53.00", "-0.50", "-20.00", "12.00", "-153.46", "1.50", "-30.00", "2.00", "-3.13",
                           "3", "r", "43.00", "-3.00", "15.00", "10.00", "200.00", "-1.00", "-10.00", "-1.50",
                           "2.00"}));
    // Ten body rows in all, six of them empty.
    const clsTABELLE& table = *page->tabelle(46);
    EXPECT_EQ(table.ELZ() - table.EEZ() + 1, 10);
}

TEST_F(MobilisationTablesTest, LimitStateTableLeavesOutAStepWhoseMarkCannotBeRead)
{
    standardResults();
    db.connection()->execute(QStringLiteral("UPDATE A9_1 SET BOAKT='x' WHERE ID=1 AND K=1 AND I1=0 AND I0=1"));
    boxes.answer(vb::OK);  // the load's figure 41, which ends there
    boxes.answer(vb::OK);  // the load's figure 46, which goes on
    mdiSEITE4* page = load();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(title(0), QStringLiteral("Bild 41"));
    EXPECT_EQ(title(1), QStringLiteral("Bild 46"));
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("VB-Fehler: 13\n")));
    boxes.clear();
    boxes.answer(vb::OK);
    auto paper = sheet();
    page->drawFigureOn(*paper, 46);
    const QStringList body = after(paper->texts(), QStringLiteral("[kN/m]"));
    // Rows: 0 l, 0 r, 1 r, 2 l, 2 r.
    QStringList steps;
    for (qsizetype i = 0; i + 1 < body.size(); i += 11)
        steps << body[i] + body[i + 1];
    EXPECT_EQ(steps, (QStringList{"0l", "0r", "1r", "2l", "2r"}));
}

TEST_F(MobilisationTablesTest, NormalisedFunctionsOfEverySoilFromZeroToOne)
{
    general(2);
    choices({true, 0, 0, 0, 0});
    soil(1, 1, 1, 1, 1);
    soil(2, 2, 1, 0.5, 2);
    // Left: soil 1, 2 and, in step 2, soil 9 that has no exponents; right:
    // soil 2 throughout. Step 2 is not marked: every step is drawn anyway.
    const int leftSoils[] = {1, 2, 9};
    for (int I0 = 0; I0 <= 2; ++I0) {
        step(1, 0, I0, {leftSoils[I0], -50, -20, -300, -4, 12, 0, 0, 0, -50, 0, -50, I0 < 2});
        step(2, 0, I0, {2, 40, 15, 200, -3, 10, 0, 0, 0, 40, 0, 40, I0 < 2});
    }
    mdiSEITE4* page = load();
    // New results: both rows run 0 .. 1 with equal scales.
    for (int figure : {44, 45}) {
        SCOPED_TRACE(figure);
        EXPECT_EQ(viewValue(figure, "XMAX"), 1);
        EXPECT_EQ(viewValue(figure, "YMAX"), 1);
        EXPECT_EQ(viewValue(figure, "MYMX"), 1);
        EXPECT_GT(viewValue(figure, "MX"), 0);
        EXPECT_EQ(viewValue(figure, "MX"), viewValue(figure, "MY"));
    }

    // A later drawing uses the stored ranges and scales.
    auto paper = sheet();
    page->drawFigureOn(*paper, 44);
    clsGRAFIK& g = *page->grafik(44);
    EXPECT_EQ(g.view().XMAX, 1);
    EXPECT_EQ(g.axisX().intervals, 5);
    EXPECT_EQ(g.axisX().labelIntervals, 5);
    const float l1 = 1.0f / 49, l2 = 2.0f / 49;
    // Soil 1 (b = c = 1): both branches on the diagonal, active light red,
    // passive light blue.
    EXPECT_TRUE(hasLine(*paper, g, 0, 0, l1, l1, 12));
    EXPECT_TRUE(hasLine(*paper, g, 0, 0, l1, l1, 9));
    // Soil 2, active b 2, c 1: points j = 7 and 8 from
    // tests/pages/mobilisation/reference/curves.py (13/49 at j = 7).
    EXPECT_TRUE(hasLine(*paper, g, 7.0f / 49, 0.265306f, 8.0f / 49, 0.299875f, 12));
    // Soil 9 has no exponents: the share is 1 as soon as the soil moves
    // (at rest, lambda 0, it is 0).
    EXPECT_TRUE(hasLine(*paper, g, l1, 1, l2, 1, 12));
    EXPECT_TRUE(hasLine(*paper, g, 0, 0, l1, 1, 9));
    // The key.
    EXPECT_TRUE(hasLine(*paper, g, 0.75f, 0.15f, 0.85f, 0.15f, 12));
    EXPECT_TRUE(hasLine(*paper, g, 0.75f, 0.075f, 0.85f, 0.075f, 9));
    EXPECT_TRUE(paper->texts().contains(QStringLiteral("Normierte Mob.fkt., linke Seite")));

    paper->clearLog();
    page->drawFigureOn(*paper, 45);
    clsGRAFIK& right = *page->grafik(45);
    EXPECT_TRUE(hasLine(*paper, right, 7.0f / 49, 0.265306f, 8.0f / 49, 0.299875f, 12));
    EXPECT_FALSE(hasLine(*paper, right, 0, 0, l1, l1, 12)) << "no soil 1 on the right";
    EXPECT_TRUE(paper->texts().contains(QStringLiteral("Normierte Mob.fkt., rechte Seite")));
}

}  // namespace
