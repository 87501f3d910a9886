// The error boxes of the pen and font routines, whose prefixes differ from
// class to class, and the diagram's scroll bars.

#include "FigureFixture.h"

#include "clsTABELLE.h"

TEST_F(GrafikTest, PenAndFontBoxesOfTheDiagramAndTheTable)
{
    struct Case {
        std::function<void()> call;
        const char* title;
        const char* prefix;
    };
    clsGRAFIK g(clsGRAFIK::NoDataSet{});
    clsTABELLE t;
    const Case cases[] = {
        {[&] { g.LINIENEINSTELLUNGEN(0, 0.3f, 0); }, "Linieneinstellungen", "VB-Fehler 91\n"},
        {[&] { g.SCHRIFTEINSTELLUNGEN(); }, "Schrifteinstellungen", "VB-Fehler:91\n"},
        {[&] { t.LINIENEINSTELLUNGEN(0, 0.3f, 0); }, "Linieneinstellungen", "VB-Error 91\n"},
        {[&] { t.SCHRIFTEINSTELLUNGEN(); }, "Schrifteinstellungen", "VB-Error:91\n"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Without a surface every setting fails; Cancel leaves at the first.
        boxes.answer(vb::Cancel);
        c.call();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.title;
        EXPECT_EQ(title(0), QString::fromLatin1(c.title));
        EXPECT_TRUE(text(0).startsWith(QString::fromLatin1(c.prefix))) << text(0).toStdString();
    }
    // OK goes on with each further setting: one box per setting that needs
    // the surface (style, width, mode, colour).
    boxes.clear();
    for (int i = 0; i < 4; ++i)
        boxes.answer(vb::OK);
    g.LINIENEINSTELLUNGEN(0, 0.3f, 0);
    EXPECT_EQ(boxes.boxes().size(), 4);
}

TEST_F(GrafikTest, PenWidthsAndColours)
{
    auto g = pageFigure();
    struct Case {
        float width;
        long colour;
        int pixels;
        long expected;
    };
    // 3.78 pixels per millimetre at 96 dpi.
    const Case cases[] = {{0, 0, 1, 0}, {0.5f, 0, 2, 0}, {1, 0xFF, 4, 0xFF}, {0.3f, -5, 1, -5}};
    for (const Case& c : cases) {
        g->LINIENEINSTELLUNGEN(2, c.width, c.colour);
        EXPECT_EQ(surface.DrawWidth(), c.pixels) << c.width;
        EXPECT_EQ(surface.ForeColor(), c.expected);
        EXPECT_EQ(surface.DrawStyle(), 2);
        EXPECT_EQ(surface.DrawMode(), 13);
    }
    // On a printer of 600 dpi 0.5 mm are 12 pixels.
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    paper.setScaleMode(scalemode::Millimetre);
    clsGRAFIK p(clsGRAFIK::NoDataSet{});
    p.EOBJEKT(&paper);
    p.LINIENEINSTELLUNGEN(0, 0.5f, 0);
    EXPECT_EQ(paper.DrawWidth(), 12);

    // Fonts: an empty face is Arial, sizes below 1 are 8, colours below 1
    // black; the mark-up fonts follow.
    g->SCHRIFTEINSTELLUNGEN(QStringLiteral("Times New Roman"), 0, true, false, true, -7);
    EXPECT_EQ(surface.font().name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(surface.font().size, 8);
    EXPECT_TRUE(surface.font().bold);
    EXPECT_TRUE(surface.font().italic);
    EXPECT_EQ(surface.ForeColor(), 0);
    g->SCHRIFTEINSTELLUNGEN(QString(), 16, false, false, false, 1);
    EXPECT_EQ(surface.font().name, QStringLiteral("Arial"));
    EXPECT_EQ(surface.ForeColor(), 1);
    g->TEXT(50, 50, QStringLiteral("a{t,1}b{gh,1}c"));
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[1].font.size, 14);  // 16 / 1.175 = 13.6
    EXPECT_EQ(t[2].font.name, QStringLiteral("Symbol"));
    EXPECT_EQ(t[2].font.size, 14);
}

TEST_F(GrafikTest, ADiagramWiderThanItsBoxGetsAScrollBar)
{
    // x 0..400 at 1 unit per mm does not fit the 200 mm plot: the bar is
    // laid along the lower edge and SKALEN draws no axes.
    ViewRow v;
    v.OX = 1, v.OY = 1, v.XMAX = 400, v.YMAX = 150, v.MX = 1, v.MY = 1;
    writeView(11, v);
    FigureScrollBar bar(FigureScrollBar::Orientation::Horizontal);
    bar.setVisible(false);
    clsGRAFIK g;
    g.EOBJEKT(&surface);
    g.ELXMIN(std::nullopt);
    g.ELYMIN(std::nullopt);
    g.EXBALKEN(&bar);
    g.SKALEN();
    EXPECT_TRUE(bar.Visible());
    EXPECT_NEAR(bar.Top(), 145, 1e-6);
    EXPECT_NEAR(bar.Width(), 195, 1e-6);
    // 10000 * B / L with B = 202 (1 % tolerance) and L = 400.
    EXPECT_EQ(bar.LargeChange(), 5050);
    EXPECT_EQ(bar.SmallChange(), 101);
    EXPECT_TRUE(surface.ops().isEmpty());
    EXPECT_EQ(g.scrollX(), 0.0f);

    // At half the range the figure moves by half of (B - L).
    bar.setValue(5000);
    clsGRAFIK h;
    h.EOBJEKT(&surface);
    h.ELXMIN(std::nullopt);
    h.ELYMIN(std::nullopt);
    h.EXBALKEN(&bar);
    h.SKALEN();
    EXPECT_NEAR(h.scrollX(), 0.5 * (202 - 400), 1e-3);
    float xp = 0, yp = 0;
    h.KOORDTRANS(300, 0, xp, yp);
    EXPECT_NEAR(xp, 300 - 99, 1e-3);
}

TEST_F(GrafikTest, ADiagramTallerThanItsBoxGetsAScrollBarOnTheRight)
{
    // y 0..300 at 1 unit per mm does not fit the 150 mm plot: the bar is
    // laid along the right edge, clear of the lower one's corner. x 0..100
    // fits: that bar is hidden and set back to its start.
    ViewRow v;
    v.OX = 1, v.OY = 1, v.XMAX = 100, v.YMAX = 300, v.MX = 1, v.MY = 1;
    writeView(11, v);
    FigureScrollBar xBar(FigureScrollBar::Orientation::Horizontal);
    xBar.setValue(3000);
    ASSERT_EQ(xBar.Value(), 3000);
    xBar.setVisible(true);
    FigureScrollBar yBar(FigureScrollBar::Orientation::Vertical);
    yBar.setVisible(false);
    auto scaled = [&] {
        auto g = std::make_unique<clsGRAFIK>();
        g->EOBJEKT(&surface);
        g->ELXMIN(std::nullopt);
        g->ELYMIN(std::nullopt);
        g->EXBALKEN(&xBar);
        g->EYBALKEN(&yBar);
        g->SKALEN();
        return g;
    };
    auto g = scaled();
    EXPECT_FALSE(xBar.Visible());
    EXPECT_EQ(xBar.Value(), 0);
    EXPECT_EQ(g->scrollX(), 0.0f);
    EXPECT_TRUE(yBar.Visible());
    EXPECT_NEAR(yBar.Top(), 0, 1e-6);
    EXPECT_NEAR(yBar.Left(), 195, 1e-6);
    EXPECT_NEAR(yBar.Width(), 5, 1e-6);
    EXPECT_NEAR(yBar.Height(), 145, 1e-6);
    // 10000 * B / L with B = 151.5 (1 % tolerance on 150 mm) and L = 300.
    EXPECT_EQ(yBar.LargeChange(), 5050);
    EXPECT_EQ(yBar.SmallChange(), 101);
    EXPECT_EQ(g->scrollY(), 0.0f);

    // At half the range the figure moves up by half of (L - B).
    yBar.setValue(5000);
    auto h = scaled();
    EXPECT_NEAR(h->scrollY(), 0.5 * (151.5 - 300), 1e-3);
    float xp = 0, yp = 0;
    h->KOORDTRANS(0, 100, xp, yp);
    EXPECT_NEAR(yp, (300 - 100) - 74.25, 1e-3);
}
