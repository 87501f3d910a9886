// World-to-page mapping, the object's defaults and the data set it takes.
// Expected page positions are worked out by hand from the mapping formulas
// (x: EXDL + RL + (X - XMIN) / MX, or (XMAX - X) / MX for a reversed axis;
// y: EYDO + RO + (YMAX - Y) / MY upward, (Y - YMIN) / MY downward).

#include "FigureFixture.h"

#include "RuntimeError.h"

TEST_F(GrafikTest, DefaultsAndPropertySideEffects)
{
    clsGRAFIK g;
    EXPECT_EQ(g.EIDOBJEKT(), 11);
    EXPECT_EQ(g.EAXEX(), 1);
    EXPECT_EQ(g.EAXEY(), 1);
    EXPECT_EQ(g.ESKZX(), QStringLiteral("####0"));
    EXPECT_EQ(g.ELX(), 0.0f);
    EXPECT_FALSE(g.ELXMIN().has_value());

    // The surface gives the figure size and one default range per axis.
    g.EOBJEKT(&surface);
    EXPECT_FLOAT_EQ(g.ELX(), 200.0f);
    EXPECT_FLOAT_EQ(g.ELY(), 150.0f);
    EXPECT_EQ(*g.ELXMIN(), (QList<float>{0.0f, 200.0f}));
    EXPECT_EQ(*g.ELXDIFF(), (QList<float>{200.0f}));
    EXPECT_EQ(*g.ELXIT(), (QList<float>{1.0f}));
    EXPECT_EQ(*g.ELYGIT(), (QList<float>{0.0f}));
    EXPECT_EQ(surface.font().name, QStringLiteral("Arial"));
    EXPECT_EQ(surface.font().size, 8.0);

    // The grid table overwrites the label table.
    g.ELXZL(QList<float>{4});
    g.ELXGIT(QList<float>{2});
    EXPECT_EQ(*g.ELXZL(), (QList<float>{2}));

    // Setting ELY again resets only the y tables.
    g.ELXIT(QList<float>{10});
    g.ELY(100);
    EXPECT_EQ(*g.ELXIT(), (QList<float>{10}));
    EXPECT_EQ(*g.ELYMIN(), (QList<float>{0, 100}));

    const std::pair<float, float> ranges[] = {{1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {2.4f, 2}};
    for (const auto& [set, held] : ranges) {
        g.EXYIT(set);
        EXPECT_EQ(g.EXYIT(), held) << set;
    }
}

TEST_F(GrafikTest, MeasuringAUserScaleSurfaceLeavesItsScale)
{
    surface.Scale(-10, 100, 90, -50);
    clsGRAFIK g(clsGRAFIK::NoDataSet{});
    g.EOBJEKT(&surface);
    EXPECT_EQ(surface.ScaleMode(), scalemode::User);
    EXPECT_EQ(surface.ScaleLeft(), -10);
    EXPECT_EQ(surface.ScaleTop(), 100);
    EXPECT_EQ(surface.ScaleWidth(), 100);
    EXPECT_EQ(surface.ScaleHeight(), -150);
    EXPECT_FLOAT_EQ(g.ELX(), 200.0f);

    RecordingSurface mm(100, 80);
    mm.setScaleMode(scalemode::Millimetre);
    g.EOBJEKT(&mm);
    EXPECT_EQ(mm.ScaleMode(), scalemode::Millimetre);
    EXPECT_NEAR(mm.ScaleWidth(), 100, 1e-9);
}

TEST_F(GrafikTest, MapsWorldToPageInBothDirectionsAndBack)
{
    struct Case {
        int16_t OX, OY;
        float XP, YP;
    };
    // Margins RL 10, RO 5; x from -50 to 320 at 2 units per mm, y from 0 to
    // 135 at 1 unit per mm; the world point (30, 35).
    const Case cases[] = {
        {1, 1, 10 + (30 + 50) / 2.0f, 5 + (135 - 35)},    // 50, 105
        {-1, 1, 10 + (320 - 30) / 2.0f, 5 + (135 - 35)},  // 155, 105
        {1, -1, 10 + (30 + 50) / 2.0f, 5 + 35},           // 50, 40
        {-1, -1, 10 + (320 - 30) / 2.0f, 5 + 35},         // 155, 40
        {0, 0, 10 + (320 - 30) / 2.0f, 5 + 35},           // no row values: reversed like -1
    };
    int16_t number = 20;
    for (const Case& c : cases) {
        ViewRow v;
        v.OX = c.OX, v.OY = c.OY;
        v.RL = 10, v.RR = 5, v.RO = 5, v.RU = 10;
        v.XMIN = -50, v.XMAX = 320, v.YMIN = 0, v.YMAX = 135, v.MX = 2, v.MY = 1;
        writeView(number, v);
        auto g = figure(number++);
        float xp = 0, yp = 0;
        g->KOORDTRANS(30, 35, xp, yp);
        EXPECT_FLOAT_EQ(xp, c.XP) << c.OX << "," << c.OY;
        EXPECT_FLOAT_EQ(yp, c.YP) << c.OX << "," << c.OY;
        float x = 0, y = 0;
        g->KOORDTRANSINV(xp, yp, x, y);
        EXPECT_FLOAT_EQ(x, 30) << c.OX << "," << c.OY;
        EXPECT_FLOAT_EQ(y, 35) << c.OX << "," << c.OY;

        // The figure's place on the surface moves every point with it.
        g->EXDL(20);
        g->EYDO(7);
        g->KOORDTRANS(30, 35, xp, yp);
        EXPECT_FLOAT_EQ(xp, c.XP + 20);
        EXPECT_FLOAT_EQ(yp, c.YP + 7);
    }
}

TEST_F(GrafikTest, LowerEndsMapToTheLowerLeftCornerOfThePlotArea)
{
    ViewRow v;
    v.RL = 10, v.RR = 5, v.RO = 5, v.RU = 10;
    v.XMIN = 0, v.XMAX = 370, v.YMIN = 0, v.YMAX = 135;
    writeView(11, v);
    auto g = figure();
    // Scales computed from the plot area: 370 / 185 and 135 / 135.
    EXPECT_FLOAT_EQ(g->view().MX, 2.0f);
    EXPECT_FLOAT_EQ(g->view().MY, 1.0f);
    float xp = 0, yp = 0;
    g->KOORDTRANS(0, 0, xp, yp);
    EXPECT_FLOAT_EQ(xp, 10);
    EXPECT_FLOAT_EQ(yp, 150 - 10);
    // Powers of ten on request.
    float x = 0, y = 0;
    g->KOORDTRANSINV(10 + 1, 140 - 2, x, y, 1, 1);
    EXPECT_FLOAT_EQ(x, 100.0f);   // 10^2
    EXPECT_FLOAT_EQ(y, 100.0f);   // 10^2
}

TEST_F(GrafikTest, AFigureDrawnBeforeScalingReportsOnceAndDrawsNothing)
{
    clsGRAFIK g;
    g.EOBJEKT(&surface);
    boxes.answer(vb::OK);
    float xp = -1, yp = -1;
    g.KOORDTRANS(1, 2, xp, yp);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Koordinatentransformation"));
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Fehler: ")));
    EXPECT_EQ(xp, -1);  // left as it was

    // A whole series on the same object: no further box, nothing drawn.
    auto x = series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    g.POLYGON(x, x);
    g.KOORDTRANS(3, 4, xp, yp);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(GrafikTest, AFailedScalingShowsOneBoxNotOnePerPoint)
{
    // A plot width of 0: the margins take the whole figure.
    ViewRow v;
    v.RL = 100, v.RR = 100, v.RO = 5, v.RU = 5;
    v.XMAX = 10, v.YMAX = 10;
    writeView(11, v);
    clsGRAFIK g;
    g.EOBJEKT(&surface);
    g.ELXMIN(std::nullopt);
    g.ELYMIN(std::nullopt);
    boxes.answer(vb::OK);  // the scaling's own box
    g.SKALEN();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Skalen"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler:11\n") + RuntimeError::divisionByZero().description());
    EXPECT_FALSE(g.scaled());

    clsGRAFIK::Series x(0, 99);
    for (int i = 0; i < 100; ++i)
        x(i) = float(i);
    g.POLYGON(x, x);
    g.TEXT(1, 1, QStringLiteral("label"), 1);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(surface.ops().isEmpty()) << surface.dump().toStdString();
}

TEST(GrafikHelpers, DirectionAnglesAndCircleCrossings)
{
    EXPECT_NEAR(clsGRAFIK::RICHTUNGSWINKEL(0, 0, 1, -1), 7 * M_PI / 4, 1e-6);
    EXPECT_NEAR(clsGRAFIK::RICHTUNGSWINKEL(0, 0, -1, 0), M_PI, 1e-6);
    EXPECT_EQ(clsGRAFIK::RICHTUNGSWINKEL(3, 3, 3, 3), 0.0f);
    EXPECT_NEAR(clsGRAFIK::RICHTUNGSWINKEL(0, 0, 0, 2), M_PI / 2, 1e-6);
    EXPECT_NEAR(clsGRAFIK::RICHTUNGSWINKEL(0, 0, 0, -2), 3 * M_PI / 2, 1e-6);
    EXPECT_NEAR(clsGRAFIK::RICHTUNGSWINKEL(0, 0, -1, 1), 3 * M_PI / 4, 1e-6);

    float p[2] = {99, 99};
    EXPECT_TRUE(clsGRAFIK::KREISSCHNITTX(0, 0, 5, 3, p));
    EXPECT_FLOAT_EQ(p[0], -4);
    EXPECT_FLOAT_EQ(p[1], 4);
    p[0] = p[1] = 99;
    EXPECT_FALSE(clsGRAFIK::KREISSCHNITTX(0, 0, 5, 6, p));
    EXPECT_EQ(p[0], 99);
    EXPECT_TRUE(clsGRAFIK::KREISSCHNITTY(10, 20, 5, 24, p));
    EXPECT_FLOAT_EQ(p[0], 7);
    EXPECT_FLOAT_EQ(p[1], 13);
    EXPECT_EQ(clsGRAFIK::MINIMUM(2, 1), 1);
}
