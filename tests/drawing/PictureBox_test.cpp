// The figure box on screen: its picture, its place in twips and a table
// paged by the user through the box's scroll bar.

#include "Colors.h"
#include "PictureBox.h"
#include "clsTABELLE.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(PictureBoxWidget, PlacedInTwipsAndDrawnInMillimetres)
{
    QWidget page;
    PictureBox box(&page);
    box.setGeometryTwips(1500, 3000, 150 * 56.7, 60 * 56.7);
    EXPECT_EQ(box.geometry(), QRect(100, 200, 567, 227));
    EXPECT_EQ(box.surface().ScaleMode(), scalemode::Millimetre);
    EXPECT_NEAR(box.surface().ScaleWidth(), 150, 0.05);
    box.setBackColor(colors::White);
    box.surface().Line(0, 30, 150, 30, colors::qbColor(12));
    EXPECT_EQ(box.surface().image().pixelColor(300, qRound(30 * 56.7 / 15)), QColor(255, 0, 0));
    // A new back colour clears the picture.
    box.setBackColor(colors::qbColor(14));
    EXPECT_EQ(box.surface().image().pixelColor(300, qRound(30 * 56.7 / 15)), QColor(255, 255, 0));
}

TEST(PictureBoxWidget, TheUserPagesATableWithTheScrollBar)
{
    QWidget page;
    PictureBox box(&page);
    box.setGeometryTwips(0, 0, 150 * 56.7, 60 * 56.7);
    page.resize(700, 300);
    page.show();
    FigureScrollBar* bar = box.addScrollBar();

    clsTABELLE::Cells rows(0, 0, 0, 39);
    for (int r = 0; r < 40; ++r)
        rows(0, r) = Variant(QStringLiteral("r%1").arg(r));
    clsTABELLE::Cells header(0, 0, 0, 0);
    header(0, 0) = Variant("Zeile");
    int first = -1;
    // The figure routine: a new table object at every drawing.
    auto draw = [&] {
        box.surface().Cls();
        clsTABELLE t;
        t.EOBJEKT(&box.surface());
        t.ELSB(QList<Variant>{Variant(30.0)});
        t.ELA(QList<Variant>{Variant(0.0)});
        t.ELFORMAT(QStringList{QString()});
        t.EYBALKEN(bar);
        t.TABELLE(header);
        t.TABELLE(rows, 1);
        first = t.EEZ();
        box.update();
    };
    QObject::connect(bar, &FigureScrollBar::Change, &box, draw);
    draw();
    QScrollBar* widget = box.scrollBarWidget(bar);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    // Right of the table: 2.5 + 30 + 1.5 mm from the box's left edge.
    EXPECT_EQ(widget->x(), qRound(34 * 56.7 / 15));
    EXPECT_EQ(widget->maximum(), 10000);
    EXPECT_EQ(first, 0);

    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_PageDown);
    EXPECT_EQ(bar->Value(), 2000);
    EXPECT_GT(first, 0);
    QTest::keyClick(widget, Qt::Key_End);
    EXPECT_EQ(bar->Value(), 10000);
    // The last row is the last one drawn.
    EXPECT_EQ(first + 13, 39);
    QTest::keyClick(widget, Qt::Key_Home);
    EXPECT_EQ(first, 0);
}
