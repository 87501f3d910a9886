// The input graphics page printed as a person reads it: an A4 picture of
// each method, written into the build folder, and one PDF.

#include "InputPageTest.h"

#include "ImageSurface.h"
#include "PrinterSurface.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class PrintedPageTest : public InputPageTest {
protected:
    // Given loads: a wall of 12 m with one anchor, sand over clay, water on
    // both sides, an excavation of 6 m on the right.
    void givenLoadsWall()
    {
        general({.BVERF = 0, .Z = 0, .L = 12, .IT = 24, .STPA = 1, .E = 85, .EPS = 0.001f, .DEZMAX = 0.25f, .NMAX = 30});
        earth(1, 0, 0, -4);
        earth(1, 4, -18, -15);
        earth(1, 12, -40, -40);
        earth(2, 6, 0, 8);
        earth(2, 12, 25, 25);
        water(0, 1, 2, 0);
        water(0, 1, 12, -30);
        water(0, 2, 6, 0);
        water(0, 2, 12, 30);
        layer(0, 1, 0, 1);
        layer(0, 1, 4, 2);
        layer(0, 1, 12, 2);
        layer(0, 2, 6, 2);
        layer(0, 2, 12, 2);
        surcharge(0, 1, 10);
        support(2.5);
    }
    // Given displacements: a wall of 10 m in three soils, water on the
    // right, surcharges on both sides below the head.
    void givenDisplacementsWall()
    {
        general({.BVERF = 1, .Z = 0, .L = 10, .IT = 20, .IZ = 1, .STPA = 1, .E = 60});
        layer(0, 1, 1, 1);
        layer(0, 1, 4, 2);
        layer(0, 1, 7.5, 3);
        layer(0, 1, 10, 3);
        layer(0, 2, 3, 2);
        layer(0, 2, 7.5, 3);
        layer(0, 2, 10, 3);
        surcharge(0, 1, 15);
        surcharge(0, 2, 5);
        waterLevel(2, 5.0);
        displacement(0.01, 10, 0.1, 0.005);
        for (int b = 1; b <= 3; ++b)
            soil(b, {{"GAO", 18.0 + b}, {"GAU", 10.0 + 0.5 * b}, {"C", 2.0 * (b - 1)}, {"PH", 35 - 2.5 * b},
                     {"KAGA", 0.25 + 0.02 * b}, {"KAV", 0.25 + 0.02 * b}, {"KAC", 1.0}, {"KPGA", 4.5 - 0.3 * b},
                     {"KPV", 4.5 - 0.3 * b}, {"KPC", 4.0}, {"BA", 1}, {"CA", 1.5}, {"BP", 1}, {"CP", 2},
                     {"USAF", 0.001}, {"USPF", 0.02}});
    }
    // Displacement-dependent loads in three time steps: the excavation on
    // the right deepens, an anchor comes in step 1.
    void displacementDependentWall()
    {
        general({.BVERF = 2, .Z = 0, .L = 14, .IT = 28, .IZ = 2, .STPA = 1, .E = 120, .EPS = 0.001f, .NMAX = 50});
        shownStep(2);
        for (int t = 0; t <= 2; ++t) {
            layer(t, 1, 0, 1);
            layer(t, 1, 5, 2);
            layer(t, 1, 14, 2);
            layer(t, 2, 2.0 + 2.5 * t, 2);
            layer(t, 2, 14, 2);
        }
        support(1, 0, 3, 1.5);
        water(0, 1, 3, 0);
        water(0, 1, 14, -110);
        water(0, 2, 8, 0);
        water(0, 2, 14, 60);
        surcharge(0, 1, 20);
        soil(1, {{"GAO", 19}, {"GAU", 11}, {"PH", 32.5}, {"KAGA", 0.27}, {"KPGA", 5.2}});
        soil(2, {{"GAO", 20}, {"GAU", 10.5}, {"C", 10}, {"PH", 25}, {"KAGA", 0.36}, {"KPGA", 3.6}});
    }

    void asPicture(const QString& name)
    {
        mdiESEITE1* page = load();
        ASSERT_NE(page, nullptr);
        auto sheet = ImageSurface::fromMillimetres(297, 210, 150, Surface::Kind::Printer);
        sheet->setBackColor(0xFFFFFF);
        sheet->Cls();
        ASSERT_TRUE(page->DRUCKEN(*sheet));
        const QString file = outputPath(name);
        QFile::remove(file);
        ASSERT_TRUE(sheet->save(file));
        // Ink in the header band, in the upper row of figures and in the
        // footer band.
        const QImage& img = sheet->image();
        auto inkIn = [&](double leftMm, double topMm, double rightMm, double bottomMm) {
            int dark = 0;
            for (int y = int(topMm / 25.4 * 150); y < int(bottomMm / 25.4 * 150); y += 2)
                for (int x = int(leftMm / 25.4 * 150); x < int(rightMm / 25.4 * 150); x += 2)
                    dark += qGray(img.pixel(x, y)) < 160;
            return dark;
        };
        EXPECT_GT(inkIn(0, 10, 297, 28), 50);
        EXPECT_GT(inkIn(15, 38, 95, 105), 300) << "figure 111";
        EXPECT_GT(inkIn(125, 38, 205, 105), 300) << "figure 112";
        EXPECT_GT(inkIn(208, 38, 265, 117), 100) << "figure 113";
        EXPECT_GT(inkIn(0, 185, 297, 205), 50);
    }
};

TEST_F(PrintedPageTest, GivenLoadsAsPicture)
{
    givenLoadsWall();
    asPicture(QStringLiteral("input_page_given_loads.png"));
}

TEST_F(PrintedPageTest, GivenDisplacementsAsPicture)
{
    givenDisplacementsWall();
    asPicture(QStringLiteral("input_page_given_displacements.png"));
}

TEST_F(PrintedPageTest, DisplacementDependentLoadsAsPicture)
{
    displacementDependentWall();
    asPicture(QStringLiteral("input_page_displacement_dependent.png"));
}

TEST_F(PrintedPageTest, DisplacementDependentLoadsAsPdf)
{
    displacementDependentWall();
    mdiESEITE1* page = load();
    // The file is read back, so it is this process's own: the same case runs
    // in several processes at once (alone and whole, under each locale).
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("input_page_displacement_dependent.pdf"));
    auto pdf = PrinterSurface::toPdf(file);
    ASSERT_TRUE(page->DRUCKEN(*pdf));
    EXPECT_EQ(pdf->pageCount(), 1);
    ASSERT_TRUE(QFileInfo::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 5000);
}

}  // namespace
