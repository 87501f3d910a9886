// Fonts and the two-line captions drawn in the text mark-up on the caption
// strip, checked on the recording surface. Its text metrics are fixed: a
// character is 0.2 * size mm wide and a line 0.4 * size mm high; the strip
// measures in twips (56.7 per mm).
#include "GridRig.h"
#include "TextMarkup.h"

#include <gtest/gtest.h>

namespace {

constexpr double TwipsPerMm = 56.7;

class Captions : public ScriptedTest {
protected:
    GridRig rig;
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;

    QList<DrawOp> texts() { return rig.strip().ops(DrawOp::Type::Text); }
    // The drawn pieces from the first one whose text is `first`.
    QList<DrawOp> piecesFrom(const QString& first, int count)
    {
        const QList<DrawOp> all = texts();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].text == first)
                return all.mid(i, count);
        return {};
    }
};

TEST_F(Captions, FontsAndTheirSmallSizes)
{
    flx.SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
    EXPECT_EQ(grid.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(grid.font().pointSize(), 11);
    EXPECT_EQ(grid.ForeColor(), 0);
    EXPECT_EQ(flx.derivedFont(4).pointSize(), 9) << "11 / 1.175 = 9.36";
    EXPECT_EQ(rig.txt->font().pointSize(), 11);
    EXPECT_EQ(rig.cbo->font().pointSize(), 11);

    flx.SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 9, true, false, true, 0x0000FF);
    EXPECT_EQ(grid.ForeColor(), 0x0000FF);
    EXPECT_EQ(flx.derivedFont(2).pointSize(), 9);
    EXPECT_EQ(flx.derivedFont(3).family(), markup::greekFace());
    EXPECT_EQ(flx.derivedFont(3).pointSize(), 9);
    EXPECT_EQ(flx.derivedFont(4).pointSize(), 8) << "9 / 1.175 = 7.66";
    EXPECT_EQ(flx.derivedFont(5).pointSize(), 8);
    EXPECT_EQ(flx.derivedFont(5).family(), markup::greekFace());
    EXPECT_TRUE(flx.derivedFont(4).bold());
    EXPECT_TRUE(flx.derivedFont(5).italic());
}

TEST_F(Captions, TheHeaderRowHoldsOneOrTwoLines)
{
    flx.ELSB(LooseValue::list({LooseValue(int16_t(15)), LooseValue(int16_t(15))}));
    grid.setRows(3);
    flx.SCHRIFTEINSTELLUNGEN(QString(), 9);
    EXPECT_EQ(grid.RowHeight(0), grid.RowHeight(1)) << "no second lines: one line high";
    flx.ELST2(LooseValue::texts({"[m]", "[-]"}));
    flx.SCHRIFTEINSTELLUNGEN(QString(), 9);
    EXPECT_EQ(grid.RowHeight(0), 2 * grid.RowHeight(1));

    // A Null second line is an empty one.
    flx.ELST2(LooseValue::list({LooseValue(Variant::null()), LooseValue("[-]")}));
    flx.BESCHRIFTEN();
    QStringList drawn;
    for (const DrawOp& op : texts())
        drawn << op.text;
    EXPECT_EQ(drawn, QStringList({"I1", "I2", "[-]"}));
}

TEST_F(Captions, MarkedUpCaptionsOverTwoLines)
{
    rig.defineSoilGrid();
    // Column 5, "K{t,1}a{gt,1}g": K in Arial 9, the subscripts a (Arial 8)
    // and gamma (Symbol 8). By hand: widths 1.8 + 1.6 + 1.6 mm = 283.5
    // twips; the column's centre lies at 56.7 + 709 + 4 * 850 + 425 =
    // 4590.7 twips, so K starts at 4590.7 - 141.75 = 4448.95; a follows
    // 102.06 twips later and gamma 90.72 after it, both 0.35 of their line
    // height (0.35 * 3.2 mm = 63.504 twips) lower.
    const QList<DrawOp> k = piecesFrom(QStringLiteral("K"), 3);
    ASSERT_EQ(k.size(), 3);
    EXPECT_EQ(k[1].text, QStringLiteral("a"));
    EXPECT_EQ(k[2].text, QStringLiteral("g"));
    EXPECT_NEAR(k[0].x1, 4448.95, 0.01);
    EXPECT_NEAR(k[0].y1, 0.0, 0.01);
    EXPECT_EQ(k[0].font.size, 9);
    EXPECT_EQ(k[0].font.name, QStringLiteral("Arial"));
    EXPECT_NEAR(k[1].x1, 4551.01, 0.01);
    EXPECT_NEAR(k[1].y1, 63.504, 0.01);
    EXPECT_EQ(k[1].font.size, 8);
    EXPECT_EQ(k[1].font.name, QStringLiteral("Arial"));
    EXPECT_NEAR(k[2].x1, 4641.73, 0.01);
    EXPECT_NEAR(k[2].y1, 63.504, 0.01);
    EXPECT_EQ(k[2].font.name, markup::greekFace());
    EXPECT_EQ(k[2].font.size, 8);
    EXPECT_EQ(k[2].shown, QString(QChar(0x03B3))) << "gamma";

    // Column 4, "{g,1}f": the Greek phi, centred at 56.7 + 709 + 3 * 850 +
    // 425 = 3740.7 twips, 1.8 mm (102.06 twips) wide.
    QList<DrawOp> phi;
    for (const DrawOp& op : texts())
        if (op.text == QStringLiteral("f") && op.font.name == markup::greekFace())
            phi << op;
    ASSERT_EQ(phi.size(), 1);
    EXPECT_NEAR(phi[0].x1, 3740.7 - 51.03, 0.01);
    EXPECT_TRUE(phi[0].shown == QString(QChar(0x03D5)) || phi[0].shown == QString(QChar(0x03C6)));

    // The second line, "[°]", half the header row lower.
    QList<DrawOp> unit;
    for (const DrawOp& op : texts())
        if (op.text == QStringLiteral("[°]"))
            unit << op;
    ASSERT_EQ(unit.size(), 1);
    EXPECT_NEAR(unit[0].y1, grid.RowHeight(0) / 2.0, 0.01);
    EXPECT_NEAR(unit[0].x1, 3740.7 - 3 * 1.8 * TwipsPerMm / 2, 0.01);

    // The header cells keep the raw captions under the strip.
    EXPECT_EQ(grid.TextMatrix(0, 5), QStringLiteral("K{t,1}a{gt,1}g"));
    EXPECT_EQ(rig.pic->Height(), grid.RowHeight(0) / 15 * 15);
}

TEST_F(Captions, TheStripEndsBeforeTheGridsEdge)
{
    // All columns in view fit: the strip is as wide as they are.
    rig.defineSoilGrid();
    // In view: the index column and fifteen others (the sixteenth starts
    // beyond the 898 pixels inside the border): 709 + 15 * 850 = 13459.
    EXPECT_EQ(rig.pic->Width(), 13459 / 15 * 15);

    // A grid narrower than its columns in view: 1 mm less than the grid, and
    // 5.5 mm less when a vertical scroll bar is there.
    GridRig narrow(0, QSize(300, 120));
    narrow.defineSoilGrid();
    EXPECT_EQ(narrow.pic->Width(), static_cast<int>(std::lround((4500 - 56.7) / 15)) * 15);
    // One plain second line per column drawn.
    int drawnColumns = 0;
    for (const DrawOp& op : narrow.strip().ops(DrawOp::Type::Text))
        if (op.y1 == narrow.grid->RowHeight(0) / 2.0)
            ++drawnColumns;
    EXPECT_EQ(drawnColumns, 6) << "drawing stops after the column whose edge lies beyond the grid";

    narrow.openRows(20);
    narrow.flx.BESCHRIFTEN();
    EXPECT_EQ(narrow.pic->Width(), static_cast<int>(std::lround((4500 - 311.85) / 15)) * 15);
}

TEST_F(Captions, ScrollingRedrawsTheCaptionsOfTheColumnsInView)
{
    rig.defineSoilGrid();
    rig.wire();
    flx.ZEILEEINFUEGEN();
    rig.strip().clearLog();
    // The grid scrolls as far as the last column lets it: column 3 follows
    // the index column.
    grid.setLeftCol(5);
    ASSERT_EQ(grid.LeftCol(), 3);
    const QList<DrawOp> drawn = texts();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(rig.strip().ops(DrawOp::Type::Clear).size(), 1);
    // Column 5 is now centred at 56.7 + 709 + 2 * 850 + 425.
    const QList<DrawOp> k = piecesFrom(QStringLiteral("K"), 1);
    ASSERT_EQ(k.size(), 1);
    EXPECT_NEAR(k[0].x1, 56.7 + 709 + 2 * 850 + 425 - 141.75, 0.01);
    for (const DrawOp& op : drawn)
        EXPECT_FALSE(op.font.name == markup::greekFace() && op.text == QStringLiteral("g") && op.y1 == 0)
            << "the gamma columns 1 and 2 are scrolled out";
}

TEST_F(Captions, NothingIsDrawnWithoutAStripOrCaptionList)
{
    clsFLX bare;
    GridWidget g;
    bare.EFLX(&g);
    bare.BESCHRIFTEN();  // no strip: nothing, no box

    rig.strip().clearLog();
    boxes.answer(vb::OK);  // the setter fails on each of the two columns
    boxes.answer(vb::OK);
    flx.ELST1(LooseValue(QStringLiteral("not a list")));
    flx.BESCHRIFTEN();
    EXPECT_TRUE(rig.strip().ops().isEmpty());
}

}  // namespace
