// The cases where the pages must not follow the rows blindly: tables sized
// from the largest node however many rows are missing, depths from the rows
// that exist, 32-bit row counts for long tables, walls without sections or
// length, captions for a stiffness not above 0, and an axis dialog that never
// stores an axis of no width. The support table's force by support number
// is in Tables_test.cpp (the removal step of the fourth data set).

#include "BeddingFixture.h"

#include "Colors.h"
#include "FigureScrollBar.h"
#include "frmKONTEXTACHSE.h"

#include <QComboBox>

namespace {

class FaultsTest : public BeddingTest {};

TEST_F(FaultsTest, GivenPressuresAreSizedFromTheLargestNodeAndTakeDepthsFromTheRowsThatExist)
{
    clearDataSet();
    freeWall();
    // Node 1 of the right side is missing altogether, node 2 of the left
    // side just below: 13 rows remain, yet the table keeps its 8 rows, the
    // missing values read 0, the depths come from the rows that exist.
    execute(QStringLiteral("DELETE FROM A2 WHERE (K=2 AND I1=1) OR (K=1 AND I1=2 AND OUEG=1)"));
    load();
    const Rows rows = shown(page3(), 31);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[2].join(QLatin1Char('|')), QStringLiteral("1|2.00|o|10.00|0.00|5.00|0.00"));
    EXPECT_EQ(rows[3].join(QLatin1Char('|')), QStringLiteral("1|2.00|u|12.00|0.00|5.00|0.00"));
    EXPECT_EQ(rows[5].join(QLatin1Char('|')), QStringLiteral("2|4.00|u|0.00|-11.00|15.00|0.00"));
    EXPECT_EQ(rows[7].join(QLatin1Char('|')), QStringLiteral("3|6.00|u|30.00|-15.00|25.00|0.00"));

    // No pressures at all: one empty row, no message.
    execute(QStringLiteral("DELETE FROM A2"));
    load();
    EXPECT_EQ(shown(page3(), 31), (Rows{QStringList(7, QString())}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FaultsTest, ASectionMissingOnTheRightKeepsItsDepth)
{
    clearDataSet();
    twoSteps(true);
    execute(QStringLiteral("DELETE FROM A3 WHERE I0=1 AND K=2 AND I1=1"));
    load();
    EXPECT_EQ(shown(page3(), 31)[1].join(QLatin1Char('|')), QStringLiteral("1|3.00|20.00|0.00|4.00|0.00"));
    // The strip forces' depth likewise.
    execute(QStringLiteral("UPDATE A1 SET BOA3=0"));
    mdiSEITE2* two = load();
    EXPECT_EQ(shown(two, 25)[1][1], QStringLiteral("3.00"));

    // Given displacements: a node without left-side rows takes the right
    // side's depth.
    clearDataSet();
    displacements();
    execute(QStringLiteral("DELETE FROM A2 WHERE K=1 AND I1=2"));
    load();
    const Rows rows = shown(page3(), 31);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[6].join(QLatin1Char('|')), QStringLiteral("1|2|4.00|0.00|40.00"));
}

TEST_F(FaultsTest, ThousandSectionsOverThirtyThreeStepsDrawEveryRow)
{
    // Given displacements over steps 0 .. 32 and nodes 0 .. 1000: 33,033 rows
    // per table, beyond 16-bit row numbers. Node i of step t: depth 0.1 i,
    // earth pressure 1000 t + i on the left and its negative on the right,
    // moment t + i / 1000, deflection t / 10.
    clearDataSet();
    general({.BVERF = 1, .L = 100, .IT = 1000, .IZ = 32, .E = 10});
    state(0, true);
    const QString nodes = QStringLiteral("WITH RECURSIVE t(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM t WHERE v < 32), "
                                         "i(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM i WHERE v < 1000) ");
    execute(QStringLiteral("INSERT INTO A2 (ID, I0, K, I1, OUEG, ZPS, EHS) ") + nodes
            + QStringLiteral("SELECT 1, t.v, k.v, i.v, 0, 0.1 * i.v, (3 - 2 * k.v) * (1000 * t.v + i.v) "
                             "FROM t, i, (SELECT 1 AS v UNION ALL SELECT 2) AS k"));
    execute(QStringLiteral("INSERT INTO A7 (ID, I0, I1, ZP, M) ") + nodes
            + QStringLiteral("SELECT 1, t.v, i.v, 0.1 * i.v, t.v + i.v / 1000.0 FROM t, i"));
    execute(QStringLiteral("INSERT INTO A8 (ID, I0, I1, ZPS, F) ") + nodes
            + QStringLiteral("SELECT 1, t.v, i.v, 0.1 * i.v, t.v / 10.0 FROM t, i"));
    load();
    const struct {
        int n;
        const char* last;
    } cases[] = {
        {31, "32|1000|100.00|33000.00|-33000.00"},
        {32, "32|1000|100.00|33.000"},
        {33, "32|1000|100.00|3.2"},
    };
    for (const auto& c : cases) {
        const Rows rows = shown(page3(), c.n);
        ASSERT_EQ(rows.size(), 33033) << c.n;
        EXPECT_EQ(rows.last().join(QLatin1Char('|')), QString::fromLatin1(c.last)) << c.n;
        // Row 32767 = 32 * 1001 + 735.
        EXPECT_EQ(rows[32767].first(), QStringLiteral("32")) << c.n;
        EXPECT_EQ(rows[32767][1], QStringLiteral("735")) << c.n;
        // On screen the bar pages them; its end shows the last row.
        page3()->vscBILD(c.n)->setValue(page3()->vscBILD(c.n)->Max());
        EXPECT_EQ(page3()->tabelle(c.n)->ELZ(), 33032) << c.n;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FaultsTest, AWallWithoutSectionsOrLengthHasAnEmptyPressureTableAndAFiniteSketch)
{
    const struct {
        const char* what;
        const char* update;
        bool arrows;  // the wall still has a length: the load arrows have a scale
    } cases[] = {
        {"no sections", "UPDATE E2 SET IT=0", true},
        {"sections unknown", "UPDATE E2 SET IT=NULL", true},
        {"no length", "UPDATE E2 SET L=0", false},
        {"length unknown", "UPDATE E2 SET L=NULL", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearDataSet();
        twoSteps(false);
        execute(QString::fromLatin1(c.update));
        mdiSEITE2* two = load();
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_EQ(shown(page3(), 31), (Rows{QStringList(6, QString())}));
        const auto sheet = drawn(two, 23);
        for (const DrawOp& op : sheet->ops())
            EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2))
                << op.describe().toStdString();
        int ticks = 0, arrows = 0;
        for (const DrawOp& op : sheet->ops(DrawOp::Type::Line)) {
            ticks += op.color == colors::qbColor(1);
            arrows += op.color == colors::qbColor(2) && op.x1 == op.x2 && op.y1 != op.y2;
        }
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(arrows > 0, c.arrows);
    }
}

TEST_F(FaultsTest, CaptionsSwitchForAStiffnessNotAboveZero)
{
    const struct {
        double E;
        const char* moment;      // table 32 of given displacements
        const char* deflection;  // table 33 of given loads
    } cases[] = {
        {50, "M |[kNm]", "f|[mm]"},
        {0, "M / EI|[m{h,2}-1]", "EIf|[MNm{h,1}3]"},
        {-1, "M / EI|[m{h,2}-1]", "EIf|[MNm{h,1}3]"},
    };
    for (const auto& c : cases) {
        clearDataSet();
        displacements();
        execute(QStringLiteral("UPDATE E2 SET E=%1").arg(c.E));
        load();
        QStringList h = header(page3(), 32);
        EXPECT_EQ(h[0].section(QLatin1Char('|'), 3) + QLatin1Char('|') + h[1].section(QLatin1Char('|'), 3),
                  QString::fromLatin1(c.moment))
            << c.E;
        clearDataSet();
        freeWall(c.E);
        load();
        h = header(page3(), 33);
        EXPECT_EQ(h[0].section(QLatin1Char('|'), 4) + QLatin1Char('|') + h[1].section(QLatin1Char('|'), 4),
                  QString::fromLatin1(c.deflection))
            << c.E;
    }
}

TEST_F(FaultsTest, AxisDialogOfTheBeddingDiagramNeverStoresAnAxisOfNoWidth)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    two->show();
    for (const char* stored : {"0", "NULL"}) {
        execute(QStringLiteral("UPDATE G0 SET XMIN=%1, XMAX=%1 WHERE IDOBJEKT=23").arg(QLatin1String(stored)));
        endRows();
        QString selected;
        withDialog(two->picBILD(23), Qt::RightButton, [&](QWidget* d) {
            auto* dialog = static_cast<frmKONTEXTACHSE*>(d);
            selected = dialog->cboXMIN->currentText();
            dialog->cmdOK->click();
        });
        EXPECT_EQ(selected, QStringLiteral("-1")) << stored;
        EXPECT_EQ(view(23, "XMIN"), -1) << stored;
        EXPECT_EQ(view(23, "XMAX"), 1) << stored;
    }
}

}  // namespace
