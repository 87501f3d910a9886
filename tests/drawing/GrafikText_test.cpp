// Text with mark-up on a diagram, and turned text. Positions follow from the
// recording surface's metrics: a character is 0.2 mm per point wide and a
// line 0.4 mm per point high (Arial 10: 2 and 4 mm; the small font of 10
// points is 9 points: 1.8 and 3.6 mm).

#include "FigureFixture.h"

#include "Colors.h"
#include "ImageSurface.h"
#include "clsROTATOR.h"

namespace {

QList<DrawOp> printed(const RecordingSurface& s)
{
    QList<DrawOp> out;
    for (const DrawOp& op : s.ops())
        if (op.type == DrawOp::Type::Text || op.type == DrawOp::Type::DeviceText)
            out.append(op);
    return out;
}

}  // namespace

class GrafikTextTest : public GrafikTest {
protected:
    void SetUp() override
    {
        GrafikTest::SetUp();
        g = pageFigure();
    }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(GrafikTextTest, PiecesTakeTheirFontsAndOffsets)
{
    g->SCHRIFTEINSTELLUNGEN(QString(), 10);
    g->TEXT(50, 50, QStringLiteral("K{t,1}a{gt,1}g"));
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 3);
    // K plain, Arial 10, at the point.
    EXPECT_EQ(t[0].shown, QStringLiteral("K"));
    EXPECT_EQ(t[0].font.name, QStringLiteral("Arial"));
    EXPECT_EQ(t[0].font.size, 10);
    EXPECT_NEAR(t[0].x1, 50, 1e-4);
    EXPECT_NEAR(t[0].y1, 50, 1e-4);
    // a in Arial 9, 2 mm on, lowered by 0.35 * 3.6.
    EXPECT_EQ(t[1].shown, QStringLiteral("a"));
    EXPECT_EQ(t[1].font.size, 9);
    EXPECT_NEAR(t[1].x1, 52, 1e-4);
    EXPECT_NEAR(t[1].y1, 50 + 1.26, 1e-4);
    // gamma in Symbol 9, after a (1.8 mm), lowered alike.
    EXPECT_EQ(t[2].shown, QStringLiteral("γ"));
    EXPECT_EQ(t[2].font.name, QStringLiteral("Symbol"));
    EXPECT_EQ(t[2].font.size, 9);
    EXPECT_NEAR(t[2].x1, 53.8, 1e-4);
    EXPECT_NEAR(t[2].y1, 51.26, 1e-4);

    // Greek raised by a tenth of the Symbol line height; inserted characters.
    surface.clearLog();
    g->TEXT(50, 50, QStringLiteral("{g,1}Dp{h,1}2 20{c,176}"));
    const QList<DrawOp> u = texts();
    ASSERT_EQ(u.size(), 5);
    EXPECT_EQ(u[0].shown, QStringLiteral("Δ"));
    EXPECT_NEAR(u[0].y1, 50 - 0.4, 1e-4);
    EXPECT_EQ(u[1].shown, QStringLiteral("p"));
    EXPECT_EQ(u[2].shown, QStringLiteral("2"));
    EXPECT_NEAR(u[2].y1, 50 - 0.25 * 3.6, 1e-4);  // superscript
    EXPECT_EQ(u[3].shown, QStringLiteral(" 20"));
    EXPECT_EQ(u[4].shown, QStringLiteral("°"));
    EXPECT_EQ(u[4].font.name, QStringLiteral("Arial"));
}

TEST_F(GrafikTextTest, NumbersInExponentFormAreCentredByTheirWrittenWidth)
{
    g->TEXT(100, 50, QStringLiteral("1.5E+03"), 0, 0, 1, 0);
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 2);
    // Centred by the width of "1.5E+03" (7 * 1.6 mm).
    EXPECT_EQ(t[0].text, QStringLiteral("1.5*10"));
    EXPECT_NEAR(t[0].x1, 100 - 5.6, 1e-4);
    // The exponent as superscript in Arial 7, raised by 0.25 * 2.8.
    EXPECT_EQ(t[1].text, QStringLiteral("+03"));
    EXPECT_EQ(t[1].font.size, 7);
    EXPECT_NEAR(t[1].x1, 100 - 5.6 + 9.6, 1e-4);
    EXPECT_NEAR(t[1].y1, 50 - 0.7, 1e-4);
}

TEST_F(GrafikTextTest, LegendMarkersStandInTheLine)
{
    g->TEXT(50, 50, QStringLiteral("{s,1}1 e l.S."));
    // The filled square centred half a millimetre along, in the middle of
    // the line (0.5 * 3.2 below the top).
    const QList<DrawOp> filled = surface.ops(DrawOp::Type::FilledBox);
    ASSERT_EQ(filled.size(), 1);
    EXPECT_TRUE(near(filled[0], Seg{50, 51.1, 51, 52.1}));
    const QList<DrawOp> t = texts();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].text, QStringLiteral(" e l.S."));
    EXPECT_NEAR(t[0].x1, 51.6, 1e-4);  // after the width of "1"
}

TEST_F(GrafikTextTest, TheClipAreaTestsOnlyThePoint)
{
    struct Case {
        float x;
        int ARX;
        bool drawn;
    };
    // Figure 0..200: bounds -1 and 201. "100" is 4.8 mm wide.
    const Case cases[] = {
        {199, 1, true},    // centred: the right bound moves out by half the width
        {203, 1, true},
        {203.5f, 1, false},
        {1, 1, false},     // the left half would reach past the left bound
        {1.5f, 1, true},
        {196, 0, true},    // left-aligned needs its full width inside
        {196.5f, 0, false},
    };
    for (const Case& c : cases) {
        surface.clearLog();
        g->TEXT(c.x, 50, QStringLiteral("100"), 0, 0, c.ARX, 0);
        EXPECT_EQ(!texts().isEmpty(), c.drawn) << c.x << " " << c.ARX;
    }
    // World coordinates: the plot area enlarged by 1 mm.
    surface.clearLog();
    g->TEXT(250, 50, QStringLiteral("x"), 1);
    g->TEXT(10, 50, QStringLiteral(""), 1);
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(GrafikTextTest, TurnedTextGoesThroughTheDeviceFont)
{
    struct Case {
        int AL;
        double c, s;
    };
    // A two-piece text: the superscript starts where the first piece ends,
    // along the turned baseline, moved across it by its offset.
    const Case cases[] = {{90, 0, 1}, {45, std::sqrt(0.5), std::sqrt(0.5)}};
    for (const Case& c : cases) {
        surface.clearLog();
        g->TEXT(100, 100, QStringLiteral("A{h,1}2"), 0, c.AL);
        const QList<DrawOp> t = printed(surface);
        ASSERT_EQ(t.size(), 2) << c.AL;
        const double pxPerMm = 56.7 * 96 / 1440;
        EXPECT_EQ(t[0].type, DrawOp::Type::DeviceText);
        EXPECT_EQ(t[0].px, qRound(100 * pxPerMm));
        EXPECT_EQ(t[0].py, qRound(100 * pxPerMm));
        EXPECT_EQ(t[0].deviceFont.escapement, c.AL * 10);
        // 8 points on 96 dpi: 768 \ 72 = 10, times 1.175 gives 12 pixels.
        EXPECT_EQ(t[0].deviceFont.heightPx, 12);
        const double w = 1.6, d = 0.25 * 2.8;
        const double x = 100 + w * c.c - d * c.s;
        const double y = 100 - w * c.s - d * c.c;
        EXPECT_EQ(t[1].px, qRound(x * pxPerMm)) << c.AL;
        EXPECT_EQ(t[1].py, qRound(y * pxPerMm)) << c.AL;
        // The superscript in 7 points: 672 \ 72 = 9, times 1.175 = 10.575.
        EXPECT_EQ(t[1].deviceFont.heightPx, 11);
    }

    // Upright text is printed, not turned.
    surface.clearLog();
    g->TEXT(100, 100, QStringLiteral("Ab"));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(surface.ops(DrawOp::Type::DeviceText).isEmpty());

    // Centred text turned by 90 degrees starts half its width below the
    // point and runs upward.
    surface.clearLog();
    g->TEXT(100, 100, QStringLiteral("Ab"), 0, 90, 1, 0);
    const QList<DrawOp> t = surface.ops(DrawOp::Type::DeviceText);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].py, qRound((100 + 1.6) * 56.7 * 96 / 1440));
}

TEST(RotatorTest, CellHeightOnScreenAndPrinterAndScaleKept)
{
    struct Case {
        double dpi;
        double size;
        int height;
    };
    // (dpi * size) \ 72 * 1.175, rounded: 96 dpi 8 pt -> 12; 600 dpi 8 pt ->
    // 66 * 1.175 = 77.55 -> 78; 96 dpi 10 pt -> 13 * 1.175 = 15.275 -> 15.
    const Case cases[] = {{96, 8, 12}, {600, 8, 78}, {96, 10, 15}};
    for (const Case& c : cases) {
        RecordingSurface s(100, 100, c.dpi);
        s.setScaleMode(scalemode::Millimetre);
        s.setFontSize(c.size);
        s.setCurrentX(10);
        s.setCurrentY(20);
        clsROTATOR r;
        r.Device(&s);
        EXPECT_EQ(s.ScaleMode(), scalemode::Millimetre);
        r.Angle(90);
        r.Label(QStringLiteral("z"));
        const QList<DrawOp> t = s.ops(DrawOp::Type::DeviceText);
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t[0].deviceFont.heightPx, c.height) << c.dpi << " " << c.size;
        EXPECT_EQ(t[0].px, qRound(10 * 56.7 * c.dpi / 1440));
        EXPECT_EQ(t[0].deviceFont.escapement, 900);
    }
    // A user scale comes back as it was.
    RecordingSurface u(100, 100);
    u.Scale(0, 10, 10, 0);
    clsROTATOR r;
    r.Device(&u);
    EXPECT_EQ(u.ScaleMode(), scalemode::User);
    EXPECT_EQ(u.ScaleTop(), 10);
    EXPECT_EQ(u.ScaleHeight(), -10);
}

// On a surface with real fonts the Greek letter stands on the Latin
// baseline: the foot of the Δ in "H{g,1}DH" lies on the feet of the H's
// (within a pixel), as on paper and on screen.
TEST_F(GrafikTest, GreekLettersStandOnTheLatinBaselineOnRealSurfaces)
{
    auto box = ImageSurface::fromMillimetres(120, 40, 300);
    box->setScaleMode(scalemode::Millimetre);
    box->setBackColor(colors::White);
    box->Cls();
    clsGRAFIK g;
    g.EIDOBJEKT(0);
    g.EOBJEKT(box.get());
    g.ELXMIN(std::nullopt);
    g.ELYMIN(std::nullopt);
    g.EAXEX(0);
    g.EAXEY(0);
    g.SKALEN();
    g.SCHRIFTEINSTELLUNGEN(QString(), 28);
    g.TEXT(5, 5, QStringLiteral("H{g,1}DH"), 2);
    const QImage& img = box->image();
    // Columns of ink, grouped into the three letters from the left.
    QList<QPair<int, int>> letters;  // first and last column
    bool inLetter = false;
    for (int x = 0; x < img.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < img.height() && !ink; ++y)
            ink = qGray(img.pixel(x, y)) < 128;
        if (ink && !inLetter)
            letters.append({x, x});
        if (ink)
            letters.last().second = x;
        inLetter = ink;
    }
    ASSERT_EQ(letters.size(), 3);
    auto foot = [&](const QPair<int, int>& columns) {
        int lowest = -1;
        for (int x = columns.first; x <= columns.second; ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    lowest = std::max(lowest, y);
        return lowest;
    };
    const int h1 = foot(letters[0]), delta = foot(letters[1]), h2 = foot(letters[2]);
    EXPECT_EQ(h1, h2);
    // 28 pt at 300 dpi is 117 pixels; the former raise stood 14 pixels high.
    EXPECT_LE(std::abs(delta - h1), 1) << "H " << h1 << ", Delta " << delta;
}
