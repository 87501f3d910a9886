// The two small figures under and beside the system figure: the load scale
// (114, given displacements) and the key to the pressure lines (116, given
// loads). Both draw in millimetres of their box.

#include "InputPageTest.h"

namespace {

class LegendsTest : public InputPageTest {};

TEST_F(LegendsTest, LoadScaleStatesTheLoadOfTenMillimetres)
{
    const struct {
        double left, right;
        const char* shown;
        float scale;
    } cases[] = {
        {0, 0, "10.0 kN/m", 1.0f},
        {10, 25, "100.0 kN/m", 10.0f},
        {3, 0, "12.0 kN/m", 1.2f},
    };
    for (const auto& c : cases) {
        db.connection()->execute(QStringLiteral("DELETE FROM E9"));
        db.connection()->execute(QStringLiteral("DELETE FROM E2"));
        db.connection()->execute(QStringLiteral("DELETE FROM G0"));
        general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
        if (c.left > 0)
            surcharge(0, 1, c.left);
        if (c.right > 0)
            surcharge(0, 2, c.right);
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        EXPECT_FLOAT_EQ(page->LASTMASSSTAB(), c.scale) << c.shown;
        EXPECT_FLOAT_EQ(float(view(114, "MSP")), c.scale) << c.shown;
        auto paper = print(page);
        const Area a = printedArea(page, 114);
        bool value = false;
        for (const DrawOp& op : paper->ops(DrawOp::Type::Text))
            if (op.text == QString::fromLatin1(c.shown)) {
                value = true;
                EXPECT_NEAR(op.x1, a.left + 58, 1e-3);
            }
        EXPECT_TRUE(value) << c.shown;
    }
}

TEST_F(LegendsTest, LoadScaleLayoutAndViewRecord)
{
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
    mdiESEITE1* page = load();
    const struct {
        const char* column;
        double value;
    } stored[] = {{"OX", 1}, {"OY", -1}, {"RL", 0}, {"RR", 0}, {"RO", 0}, {"RU", 0}, {"MX", 1}, {"MY", 1}, {"MYMX", 1}};
    for (const auto& s : stored)
        EXPECT_EQ(view(114, s.column), s.value) << s.column;
    // The box's size in millimetres (kept in whole pixels: 80 mm and 12.5 mm
    // within a pixel).
    EXPECT_NEAR(view(114, "XMAX"), 80, 0.27);
    EXPECT_NEAR(view(114, "YMAX"), 12.5, 0.27);

    auto paper = print(page);
    const Area a = printedArea(page, 114);
    // The caption 1 mm below the top, "Lasten" and the green 10 mm line
    // on one line 8 mm below it.
    bool caption = false, label = false;
    for (const DrawOp& op : paper->ops(DrawOp::Type::Text)) {
        if (op.text == QStringLiteral("Maßstabsverhältnis (für 10 mm Länge)")) {
            caption = true;
            EXPECT_NEAR(op.x1, a.left + 3, 1e-3);
            EXPECT_NEAR(op.y1, a.top + 1, 1e-3);
        }
        if (op.text == QStringLiteral("Lasten")) {
            label = true;
            EXPECT_NEAR(op.x1, a.left + 3, 1e-3);
            EXPECT_NEAR(op.y1, a.top + 8 - 1.6, 1e-3) << "centred on the line (Arial 8: 3.2 mm)";
        }
    }
    EXPECT_TRUE(caption);
    EXPECT_TRUE(label);
    EXPECT_TRUE(hasLine(*paper, 2, 0, {a.left + 45, a.top + 8}, {a.left + 55, a.top + 8}));

    // Later drawings leave the view record alone.
    db.connection()->execute(QStringLiteral("UPDATE G0 SET MSP = 99 WHERE IDOBJEKT = 114"));
    page->BILD(114);
    print(page);
    EXPECT_EQ(view(114, "MSP"), 99);
}

TEST_F(LegendsTest, ALegendWhoseObjectCannotBeMadeIsLeftOutAfterOk)
{
    // Each legend printed once, then drawn again after the number of the
    // current data set went beyond the range a figure reads it in: its
    // object cannot be made. Answered with OK, the legend is left out; it
    // draws neither on the new sheet nor on the sheet of the earlier print.
    const struct {
        int BVERF, n;
    } cases[] = {{1, 114}, {0, 116}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        db.connection()->execute(QStringLiteral("UPDATE E1 SET ID=1"));
        db.connection()->execute(QStringLiteral("DELETE FROM E2"));
        db.connection()->execute(QStringLiteral("DELETE FROM G0"));
        general({.BVERF = c.BVERF, .Z = 0, .L = 10, .IT = 10});
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        RecordingSurface earlier(297, 210, 600, Surface::Kind::Printer);
        page->drawFigureOn(earlier, c.n);
        ASSERT_FALSE(earlier.ops(DrawOp::Type::Line).isEmpty());
        const qsizetype before = earlier.ops().size();

        db.connection()->execute(QStringLiteral("UPDATE E1 SET ID=5000000000"));
        // OK to every box the drawing shows; the answers no box took are
        // dropped with the boxes below.
        boxes.clear();
        for (int i = 0; i < 20; ++i)
            boxes.answer(vb::OK);
        RecordingSurface again(297, 210, 600, Surface::Kind::Printer);
        page->drawFigureOn(again, c.n);
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QStringLiteral("Bild %1").arg(c.n));
        EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 6\nOverflow"));
        EXPECT_EQ(earlier.ops().size(), before);
        EXPECT_TRUE(again.ops(DrawOp::Type::Line).isEmpty());
        EXPECT_TRUE(again.ops(DrawOp::Type::Text).isEmpty());
        boxes.clear();
    }
}

TEST_F(LegendsTest, KeyToThePressureLinesInTheirPens)
{
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    mdiESEITE1* page = load();
    EXPECT_NEAR(view(116, "XMAX"), 25, 0.27);
    EXPECT_NEAR(view(116, "YMAX"), 67.5, 0.27);
    EXPECT_EQ(view(116, "MX"), 1);
    EXPECT_EQ(view(116, "MYMX"), 1);

    auto paper = print(page);
    const Area a = printedArea(page, 116);
    // At the box's place less 5 mm across and plus 8 mm down, within a pixel.
    EXPECT_NEAR(a.left, 90, 0.27);
    EXPECT_NEAR(a.top, 38, 0.27);
    const struct {
        double y;
        int colour, style;
        const char* label;
    } entries[] = {{41, 12, 0, "e l.S."}, {46, 12, 2, "e r.S."}, {51, 9, 0, "w l.S."}, {56, 9, 2, "w r.S."}};
    for (const auto& e : entries) {
        EXPECT_TRUE(hasLine(*paper, e.colour, e.style, {a.left + 1, a.top + e.y}, {a.left + 11, a.top + e.y}))
            << e.label;
        bool found = false;
        for (const DrawOp& op : paper->ops(DrawOp::Type::Text))
            if (op.text == QString::fromLatin1(e.label)) {
                found = true;
                EXPECT_NEAR(op.x1, a.left + 13, 1e-3);
                EXPECT_NEAR(op.y1, a.top + e.y - 1.6, 1e-3);
            }
        EXPECT_TRUE(found) << e.label;
    }
    // The upper 40 mm stay empty.
    for (const DrawOp& op : paper->ops(DrawOp::Type::Line))
        EXPECT_FALSE(op.x1 > a.left + 0.5 && op.x1 < a.left + 12 && op.y1 > a.top && op.y1 < a.top + 40 &&
                     op.x2 > a.left + 0.5 && op.x2 < a.left + 12)
            << op.describe().toStdString();
}

}  // namespace
