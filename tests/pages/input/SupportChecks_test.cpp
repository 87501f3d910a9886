// The support checks of the input graphics page: the rule on its own, from
// a table of walls and supports, and the boxes the load shows for given
// loads and for displacement-dependent loads.

#include "InputPageTest.h"

namespace {

const QString Outside = QStringLiteral("Stütze außerhalb der Wandfläche angegeben!");
const QString TwoInOne = QStringLiteral("Zwei Stützen in einem Feld angegeben!");
const QString EndSection = QStringLiteral("Stütze in den zwei Endfeldern angegeben!");

TEST(SupportFindings, SectionsOfSupportsAgainstTheWall)
{
    // Sections by hand: the section of a support is the first node level
    // below it, so a support on a node lies in the section below the node;
    // sections 1, 2, IT - 1 and IT are the end sections.
    const struct {
        const char* what;
        float Z, L, IT;
        QList<float> supports;
        QStringList expected;
    } cases[] = {
        {"in section 6 of 10", 0, 10, 10, {5.0f}, {}},
        {"at the head: section 1", 0, 10, 10, {0.0f}, {EndSection}},
        {"section 2", 0, 10, 10, {1.5f}, {EndSection}},
        {"on node 2: section 3", 0, 10, 10, {2.0f}, {}},
        {"on node 8: section 9", 0, 10, 10, {8.0f}, {EndSection}},
        {"section 8", 0, 10, 10, {7.5f}, {}},
        {"at the foot: no section, no test", 0, 10, 10, {10.0f}, {}},
        {"two at the foot", 0, 10, 10, {10.0f, 10.0f}, {}},
        {"below the foot", 0, 10, 10, {10.5f}, {Outside}},
        {"above the head", 2, 10, 10, {1.9f}, {Outside}},
        {"two in section 6", 0, 10, 10, {5.2f, 5.7f}, {TwoInOne}},
        {"two in section 6 with another between", 0, 10, 10, {5.2f, 3.5f, 5.7f}, {}},
        {"both messages in order", 0, 10, 10, {0.2f, 0.7f}, {EndSection, TwoInOne, EndSection}},
        {"the first outside ends the list", 0, 10, 10, {5.5f, 12.0f, 5.6f, 0.0f}, {Outside}},
        {"after the foot no comparison", 0, 10, 10, {10.0f, 5.0f}, {}},
        {"no sections: outside only", 0, 10, 0, {0.0f, 0.1f, 11.0f}, {Outside}},
        {"no sections, inside", 0, 10, 0, {0.0f, 0.1f}, {}},
        {"3 sections: every support in an end section", 0, 9, 3, {4.0f, 7.0f}, {EndSection, EndSection}},
        {"5 sections: section 3 passes", 0, 10, 5, {5.0f}, {}},
        {"5 sections: section 2", 0, 10, 5, {3.0f}, {EndSection}},
        {"5 sections: section 4", 0, 10, 5, {7.0f}, {EndSection}},
        {"head below zero", -2, 10, 10, {-2.0f, 3.5f}, {EndSection}},
        // The node levels are summed in single precision (script by hand in
        // float32): with L = 5 and 6 sections node 4 lands exactly on the
        // stored 10/3, so that support lies in section 5, an end section.
        {"on a node summed in single precision", 0, 5, 6, {10.0f / 3}, {EndSection}},
        {"just above that node", 0, 5, 6, {3.3f}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdiESEITE1::supportFindings(c.Z, c.L, c.IT, c.supports), c.expected) << c.what;

    EXPECT_EQ(mdiESEITE1::supportFindings(0, 10, 10, {11.0f}, QStringLiteral(" (Zeitschritt 3)")),
              QStringList{Outside + QStringLiteral(" (Zeitschritt 3)")});
}

class SupportChecksTest : public InputPageTest {};

TEST_F(SupportChecksTest, GivenLoadsCheckTwoOrMoreSupportsInRowOrderWithPlainBoxes)
{
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    support(1.0);
    support(5.0);
    support(5.5);
    boxes.answer(vb::OK);
    boxes.answer(vb::OK);
    ASSERT_NE(load(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(text(0), EndSection);
    EXPECT_EQ(text(1), TwoInOne);
    for (const MessageRequest& box : boxes.boxes()) {
        EXPECT_EQ(box.style, vb::OKOnly) << "OK only, no icon";
        EXPECT_TRUE(box.title.isEmpty()) << "the program's title";
    }
}

TEST_F(SupportChecksTest, GivenLoadsWithOneSupportOrNoneShowNothing)
{
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    support(20.0);  // outside, but alone
    EXPECT_NE(load(), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(SupportChecksTest, GivenDisplacementsHaveNoChecks)
{
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10, .IZ = 0});
    support(0, 0, 3, 20.0);
    support(0, 1, 3, 21.0);
    EXPECT_NE(load(), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(SupportChecksTest, DisplacementDependentLoadsCheckEveryStepOnItsOwn)
{
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 10, .IZ = 3});
    // Step 0: one support outside; the second is not tested.
    support(0, 0, 3, -1.0);
    support(0, 1, 3, 0.5);
    // Step 1 has no rows. Step 2: a removed support ("nicht vorh.") counts
    // as well; two in section 5.
    support(2, 0, 0, 4.2);
    support(2, 1, 3, 4.8);
    // Step 3: one support in section 1.
    support(3, 0, 3, 0.5);
    for (int i = 0; i < 3; ++i)
        boxes.answer(vb::OK);
    ASSERT_NE(load(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 3);
    EXPECT_EQ(text(0), Outside + QStringLiteral(" (Zeitschritt 0)"));
    EXPECT_EQ(text(1), TwoInOne + QStringLiteral(" (Zeitschritt 2)"));
    EXPECT_EQ(text(2), EndSection + QStringLiteral(" (Zeitschritt 3)"));
}

}  // namespace
