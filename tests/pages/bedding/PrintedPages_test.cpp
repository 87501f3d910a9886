// Pages 2 and 3 printed onto A4 pictures of kind Printer, saved beside the
// test program for a person to look at ("result_page_2_changes.png", ...);
// the test asks where ink fell: every figure of the method at its printed
// place, nothing where the method draws nothing.

#include "BeddingFixture.h"

#include "PrintedSheet.h"

#include <QFile>
#include <algorithm>

namespace {

class PrintedPagesTest : public BeddingTest {};

TEST_F(PrintedPagesTest, BothPagesOfEveryMethodPrintOntoOneSheetEach)
{
    const struct {
        const char* name;
        Writer write;
        bool table21, table22, diagram, legend, table25;  // ink in the places of the figures on page 2
    } cases[] = {
        {"given_loads", &threeSupports, false, true, false, false, true},
        {"given_displacements", &givenDisplacements, true, false, false, false, false},
        {"sums", &sumsOfStepOne, true, true, true, false, true},
        {"changes", &changesOfStepOne, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mdiSEITE2* page = loadWith(c.write);
        PrintedSheet two(*page, QStringLiteral("result_page_2_%1.png").arg(QLatin1String(c.name)));
        ASSERT_TRUE(two.printed && two.saved);
        // The boxes printed 8 mm lower (the legend also 5 mm to the left):
        // 21 at 15..120 / 38..105.5 mm, 22 at 120..255 / 38..83, the diagram
        // at 15..95 / 105.5..168 with its legend entries from 90 / 146.5, the strip forces at 120..260 / 83..168.
        EXPECT_GT(two.inkIn(15, 5, 282, 25), 100) << "header";
        EXPECT_EQ(two.inkIn(16, 39, 118, 104) > 50, c.table21);
        EXPECT_EQ(two.inkIn(121, 39, 254, 82) > 50, c.table22);
        EXPECT_EQ(two.inkIn(16, 106, 94, 167) > 50, c.diagram);
        EXPECT_EQ(two.inkIn(90, 140, 118, 160) > 50, c.legend);
        EXPECT_EQ(two.inkIn(121, 84, 259, 167) > 50, c.table25);

        PrintedSheet three(*page3(), QStringLiteral("result_page_3_%1.png").arg(QLatin1String(c.name)));
        ASSERT_TRUE(three.printed && three.saved);
        EXPECT_GT(three.inkIn(15, 55, 90, 70), 50) << "table 31";
        EXPECT_GT(three.inkIn(120, 55, 170, 70), 50) << "table 32";
        EXPECT_GT(three.inkIn(175, 55, 250, 70), 50) << "table 33";
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

// Page 3 of the given loads and of the given displacements prints what it
// printed before the displacement-dependent method's table 32 came to list
// each load at its node's depth: every line, box and text of the three
// tables (header and footer left out, they carry the date) against the
// recording of that page kept in expected/.
TEST_F(PrintedPagesTest, PageThreeOfGivenLoadsAndDisplacementsPrintsAsBefore)
{
    const struct {
        const char* name;
        Writer write;
    } cases[] = {
        {"given_loads", &aFreeWall},
        {"given_loads_supports", &threeSupports},
        {"given_displacements", &givenDisplacements},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadWith(c.write);
        page3()->BOKF = false;
        RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
        ASSERT_TRUE(page3()->DRUCKEN(paper));
        QFile file(QStringLiteral(TRAVENNA_PAGE3_EXPECTED "/page3_%1.txt").arg(QLatin1String(c.name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QStringList expected = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n'));
        const QStringList drawn = paper.dump().split(QLatin1Char('\n'));
        EXPECT_EQ(drawn.size(), expected.size());
        for (qsizetype i = 0; i < std::min(drawn.size(), expected.size()); ++i)
            ASSERT_EQ(drawn[i], expected[i]) << "line " << i + 1;
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

}  // namespace
