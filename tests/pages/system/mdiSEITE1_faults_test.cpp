// The diagrams of result page 1 that cannot be made, or whose values cannot
// be read: answered with OK, the error box is the last the figure shows; it
// is left out, and the page goes on.

#include "PageFixture.h"
#include "PrintedSheet.h"
#include "QStringPrinter.h"

#include "Colors.h"

namespace {

// Every line, box, circle, point and text a sheet holds.
bool nothingDrawn(const RecordingSurface& s)
{
    for (DrawOp::Type t : {DrawOp::Type::Line, DrawOp::Type::Box, DrawOp::Type::FilledBox, DrawOp::Type::Circle,
                           DrawOp::Type::Point, DrawOp::Type::Text, DrawOp::Type::DeviceText})
        if (!s.ops(t).isEmpty())
            return false;
    return true;
}

// The engineer answers OK to every box a drawing shows (a handful at most);
// the answers no box took are dropped with the boxes afterwards.
void okToEveryBox(ScriptedMessageService& boxes)
{
    boxes.clear();
    for (int i = 0; i < 5; ++i)
        boxes.answer(vb::OK);
}

TEST_F(PageOneTest, ADiagramWhoseObjectCannotBeMadeIsLeftOutAfterOk)
{
    // The number of the current data set lies beyond the range a diagram
    // reads it in: the diagram's object cannot be made.
    freeWall();
    mdiSEITE1* page = load();
    for (int n : {11, 14, 15, 16, 17}) {
        SCOPED_TRACE(n);
        execute(QStringLiteral("UPDATE E1 SET ID=5000000000 WHERE ID=1"));
        endRows();
        okToEveryBox(boxes);
        const auto sheet = drawn(page, n);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild %1").arg(n));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
        EXPECT_TRUE(nothingDrawn(*sheet));

        // Once the number can be read, the same diagram is drawn again.
        execute(QStringLiteral("UPDATE E1 SET ID=1 WHERE ID=5000000000"));
        endRows();
        boxes.clear();
        EXPECT_FALSE(drawn(page, n)->ops(DrawOp::Type::Line).isEmpty());
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(PageOneTest, ASectionDiagramWhoseDepthsCannotBeReadIsLeftOutAfterOk)
{
    // A depth beyond the single-precision range in the rows of node 2: the
    // number of nodes is known, their depths are not.
    const struct {
        const char* what;
        Writer write;
        int n;
        const char* update;
    } cases[] = {
        {"shear force, given loads", [](PageOneTest& t) { t.freeWall(); }, 14, "UPDATE A7 SET ZP=1e39 WHERE I1=2"},
        {"moment, given loads", [](PageOneTest& t) { t.freeWall(); }, 15, "UPDATE A7 SET ZP=1e39 WHERE I1=2"},
        {"bending line, given loads", [](PageOneTest& t) { t.freeWall(); }, 16, "UPDATE A8 SET ZPS=1e39 WHERE I1=2"},
        {"shear force of a time step", [](PageOneTest& t) { t.timeSteps(true); }, 14,
         "UPDATE A7 SET ZP=1e39 WHERE I1=2"},
        {"displacement of a time step", [](PageOneTest& t) { t.timeSteps(false); }, 16,
         "UPDATE A8 SET ZPS=1e39 WHERE I1=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdiSEITE1* page = loadWith(c.write);
        execute(QString::fromLatin1(c.update));
        endRows();
        okToEveryBox(boxes);
        const auto sheet = drawn(page, c.n);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild %1").arg(c.n));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
        EXPECT_TRUE(nothingDrawn(*sheet));
        boxes.clear();
    }
}

// Table 13 of the free wall (values worked out in PageFixture.h), a cell
// of each value; an empty value is an empty cell, which draws no text.
QString extremesOfTheFreeWall(const char* EL, const char* ER, const char* WL, const char* WR, const char* QMIN,
                              const char* QMAX, const char* MMIN, const char* MMAX, const char* FMIN, const char* FMAX)
{
    const QString kN2 = QStringLiteral("[kN/m|2|]");
    const struct {
        const char* label;
        const char* value;
        QString unit;
    } rows[] = {
        {"e|max|, linke S.", EL, kN2}, {"e|max|, rechte S.", ER, kN2}, {"w|max|, linke S.", WL, kN2},
        {"w|max|, rechte S.", WR, kN2}, {"Q|min", QMIN, QStringLiteral("[kN/m]")},
        {"Q|max", QMAX, QStringLiteral("[kN/m]")}, {"M|min", MMIN, QStringLiteral("[kNm/m]")},
        {"M|max", MMAX, QStringLiteral("[kNm/m]")}, {"f|min", FMIN, QStringLiteral("[mm]")},
        {"f|max", FMAX, QStringLiteral("[mm]")},
    };
    QStringList texts;
    for (const auto& r : rows) {
        texts << QString::fromLatin1(r.label);
        if (*r.value)
            texts << QString::fromLatin1(r.value);
        texts << r.unit;
    }
    return texts.join(QLatin1Char('|')) + QStringLiteral("|Extremwerte");
}

// What table 13 shows when drawn now.
QString extremesShown(mdiSEITE1* page)
{
    return PageOneTest::drawn(page, 13)->texts().join(QLatin1Char('|'));
}

const QString AllFound =
    extremesOfTheFreeWall("50.00", "44.00", "20.00", "0.00", "-5.00", "20.00", "-8.00", "12.00", "0.00", "3.00");

// Lines of a QBColor and pen style on a sheet.
int linesIn(const RecordingSurface& s, int qb, int style)
{
    int n = 0;
    for (const DrawOp& op : s.ops(DrawOp::Type::Line))
        n += op.color == colors::qbColor(qb) && op.drawStyle == style;
    return n;
}

TEST_F(PageOneTest, TheExtremesOfADiagramLeftOutAfterOkAreShownAsNone)
{
    // Each diagram of the free wall drawn again while its values cannot be
    // read, or its object cannot be made: table 13 then shows no value for
    // its quantity, not those of the drawing before, and the others as
    // they were. Drawn again once it can be, the values are back.
    const struct {
        int n;
        const char* fault;
        const char* mend;
        QString shown;
    } cases[] = {
        {14, "UPDATE A7 SET ZP=1e39 WHERE I1=2", "UPDATE A7 SET ZP=3 WHERE I1=2",
         extremesOfTheFreeWall("50.00", "44.00", "20.00", "0.00", "", "", "-8.00", "12.00", "0.00", "3.00")},
        {15, "UPDATE A7 SET ZP=1e39 WHERE I1=2", "UPDATE A7 SET ZP=3 WHERE I1=2",
         extremesOfTheFreeWall("50.00", "44.00", "20.00", "0.00", "-5.00", "20.00", "", "", "0.00", "3.00")},
        {16, "UPDATE A8 SET ZPS=1e39 WHERE I1=2", "UPDATE A8 SET ZPS=3 WHERE I1=2",
         extremesOfTheFreeWall("50.00", "44.00", "20.00", "0.00", "-5.00", "20.00", "-8.00", "12.00", "", "")},
        {15, "UPDATE E1 SET ID=5000000000 WHERE ID=1", "UPDATE E1 SET ID=1 WHERE ID=5000000000",
         extremesOfTheFreeWall("50.00", "44.00", "20.00", "0.00", "-5.00", "20.00", "", "", "0.00", "3.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SCOPED_TRACE(c.n);
        mdiSEITE1* page = loadWith([](PageOneTest& t) { t.freeWall(); });
        ASSERT_EQ(extremesShown(page), AllFound);

        execute(QString::fromLatin1(c.fault));
        endRows();
        okToEveryBox(boxes);
        EXPECT_TRUE(nothingDrawn(*drawn(page, c.n)));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild %1").arg(c.n));
        execute(QString::fromLatin1(c.mend));
        endRows();
        boxes.clear();
        EXPECT_EQ(extremesShown(page), c.shown);

        drawn(page, c.n);
        EXPECT_EQ(extremesShown(page), AllFound);
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(PageOneTest, AtTheFirstLoadADiagramLeftOutShowsNoExtremesRatherThanZero)
{
    // The deflection cannot be read when the page is loaded: table 13,
    // drawn at the load after the diagrams, shows no f, where the record
    // holds 0 for a page on which figure 16 has not been drawn.
    okToEveryBox(boxes);
    mdiSEITE1* page = loadWith([](PageOneTest& t) {
        t.freeWall();
        t.execute(QStringLiteral("UPDATE A8 SET ZPS=1e39 WHERE I1=2"));
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Bild 16"));
    boxes.clear();
    EXPECT_EQ(extremesShown(page),
              extremesOfTheFreeWall("50.00", "44.00", "20.00", "0.00", "-5.00", "20.00", "-8.00", "12.00", "", ""));

    // The printed page, for a person to look at: figure 16 is left out
    // again after its box, on the sheet and on the screen redrawn after
    // it, and its rows of table 13 stand empty.
    okToEveryBox(boxes);
    PrintedSheet sheet(*page, QStringLiteral("result_page_1_deflection_left_out.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(title(0), QStringLiteral("Bild 16"));
    EXPECT_EQ(title(1), QStringLiteral("Bild 16"));
    boxes.clear();
}

TEST_F(PageOneTest, AGivenDistributionNotReadToItsEndIsLeftOutOfFigure11AfterOk)
{
    // One distribution of the free wall breaks off after OK in its box:
    // nothing of it is drawn (no curve of the points read before, closed to
    // the wall as though it ended there) and table 13 shows no extreme for
    // it; the other side, read in a step of its own, is drawn as always.
    // Segments in world values (x, z) and their QBColor: earth 12, water 9.
    struct Segment {
        float x1, z1, x2, z2;
        int qb;
    };
    const Segment leftEarth{0, 0, -50, 3, 12}, rightEarth{0, 0, 10, 3, 12}, rightEarthClosedAt3{10, 3, 0, 3, 12},
        leftWater{0, 1, -10, 3, 9}, leftWaterClosedAt3{-10, 3, 0, 3, 9};
    const struct {
        const char* what;
        const char* fault;
        QList<Segment> drawn, notDrawn;
        QString shown;
    } cases[] = {
        // The right earth pressure read to 3 m: its curve would end there
        // with 20 as its extreme. Its water, read after it, is not read.
        {"right earth pressure", "UPDATE E6 SET EEGH=1e39 WHERE K=2 AND I1=2", {leftEarth, leftWater},
         {rightEarth, rightEarthClosedAt3},
         extremesOfTheFreeWall("50.00", "", "22.00", "", "-5.00", "20.00", "-8.00", "12.00", "0.00", "3.00")},
        // The left water (0 at 1 m, -10 at 3 m, -30 at 8 m) read to 3 m: its
        // line would end there with 10 as its extreme.
        {"left water", "UPDATE E7 SET W=1e39 WHERE K=1 AND I1=2", {leftEarth, rightEarth},
         {leftWater, leftWaterClosedAt3},
         extremesOfTheFreeWall("50.00", "44.00", "", "0.00", "-5.00", "20.00", "-8.00", "12.00", "0.00", "3.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdiSEITE1* page = loadWith([](PageOneTest& t) {
            t.freeWall();
            t.execute(QStringLiteral("DELETE FROM E7 WHERE K=1"));
            t.water(0, 1, 0, 1, 0);
            t.water(0, 1, 1, 3, -10);
            t.water(0, 1, 2, 8, -30);
        });
        ASSERT_EQ(extremesShown(page),
                  extremesOfTheFreeWall("50.00", "44.00", "22.00", "0.00", "-5.00", "20.00", "-8.00", "12.00", "0.00",
                                        "3.00"))
            << "the left water at the foot: -10 - 20 * 3 / 5 = -22";
        execute(QString::fromLatin1(c.fault));
        endRows();
        okToEveryBox(boxes);
        const auto sheet = drawn(page, 11);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild 11"));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
        boxes.clear();
        clsGRAFIK& g = *page->GRAFIK(11);
        for (const Segment& l : c.drawn)
            EXPECT_TRUE(hasLine(*sheet, g, l.x1, l.z1, l.x2, l.z2, colors::qbColor(l.qb))) << l.x2 << " " << l.z2;
        for (const Segment& l : c.notDrawn)
            EXPECT_FALSE(hasLine(*sheet, g, l.x1, l.z1, l.x2, l.z2, colors::qbColor(l.qb))) << l.x2 << " " << l.z2;
        EXPECT_TRUE(sheet->texts().contains(QStringLiteral("Bemessungssituation")));
        EXPECT_EQ(extremesShown(page), c.shown);
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(PageOneTest, PressuresOfFigure11NotReadToTheirEndLeaveItOutAfterOk)
{
    // Given displacements and displacement-dependent loads read the
    // pressures of every node at once; one that cannot be read leaves the
    // figure out after its one box, and table 13 shows no pressure extreme.
    const struct {
        const char* what;
        Writer write;
        const char* fault;
        QString shown;
    } cases[] = {
        {"given displacements", [](PageOneTest& t) { t.displacements(); }, "UPDATE A2 SET EHS=1e39 WHERE K=2 AND I1=2",
         QStringLiteral("e|max|, linke S.|[kN/m|2|]|e|max|, rechte S.|[kN/m|2|]|(M/EI)|min|-3.00|[m|-1|]|(M/EI)|max|"
                        "4.00|[m|-1|]|f|min|-3.00|[mm]|f|max|6.00|[mm]|Extremwerte")},
        // The water of the right side read last: the left side's and the
        // zeros set out for the right would otherwise be drawn.
        {"displacement-dependent loads", [](PageOneTest& t) { t.timeSteps(true); },
         "UPDATE A3 SET PW=1e39 WHERE K=2 AND I1=3 AND I0=2",
         QStringLiteral("e|max|, linke S.|[kN/m|2|]|e|max|, rechte S.|[kN/m|2|]|w|max|, linke S.|[kN/m|2|]|w|max|, "
                        "rechte S.|[kN/m|2|]|Q|min|0.00|[kN/m]|Q|max|40.00|[kN/m]|M|min|0.00|[kNm/m]|M|max|50.00|"
                        "[kNm/m]|f|min|0.00|[mm]|f|max|4.00|[mm]|Extremwerte")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdiSEITE1* page = loadWith(c.write);
        execute(QString::fromLatin1(c.fault));
        endRows();
        boxes.clear();
        for (int i = 0; i < 20; ++i)
            boxes.answer(vb::OK);
        const auto sheet = drawn(page, 11);
        ASSERT_GE(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild 11"));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
        EXPECT_TRUE(nothingDrawn(*sheet));
        boxes.clear();
        EXPECT_EQ(extremesShown(page), c.shown);
    }
}

TEST_F(PageOneTest, StripTicksComeFromNoEarlierDrawingOfFigure11)
{
    // Strips that follow the distributions: the sketch of every diagram
    // ticks the node depths that figure 11 read (QBColor 1). Moved, and
    // then made unreadable, they are read by figure 11 after OK in its box
    // no further: no diagram ticks the depths of the drawing before.
    const struct {
        const char* what;
        Writer write;
        const char* move;
        const char* fault;
        int boxes, n;
    } cases[] = {
        // Both sides break off at their first node; each says so.
        {"given loads", [](PageOneTest& t) { t.freeWall(50, 0); }, "UPDATE E6 SET Z=Z+1",
         "UPDATE E6 SET EEGH=1e39 WHERE I1=0", 2, 14},
        {"given displacements",
         [](PageOneTest& t) {
             t.displacements();
             t.execute(QStringLiteral("UPDATE E2 SET STPA=0"));
         },
         "UPDATE A2 SET ZPS=ZPS+1", "UPDATE A2 SET ZPS=1e39 WHERE I1=2", 1, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdiSEITE1* page = loadWith(c.write);
        ASSERT_GT(linesIn(*drawn(page, c.n), 1, 0), 0) << "the ticks of the loaded page";
        execute(QString::fromLatin1(c.move));
        execute(QString::fromLatin1(c.fault));
        endRows();
        boxes.clear();
        for (int i = 0; i < 20; ++i)
            boxes.answer(vb::OK);
        const auto eleven = drawn(page, 11);
        EXPECT_EQ(boxes.boxes().size(), c.boxes);
        EXPECT_EQ(linesIn(*eleven, 1, 0), 0);
        boxes.clear();
        EXPECT_EQ(linesIn(*drawn(page, c.n), 1, 0), 0);
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

}  // namespace
