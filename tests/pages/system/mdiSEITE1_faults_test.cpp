// The diagrams of result page 1 that cannot be made, or whose values cannot
// be read: answered with OK, the error box is the last the figure shows; it
// is left out, and the page goes on.

#include "PageFixture.h"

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

}  // namespace
