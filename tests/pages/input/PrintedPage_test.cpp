// The input graphics page printed as a person reads it: an A4 picture of
// each method and one PDF.

#include "InputPageTest.h"

#include "ImageSurface.h"
#include "PrinterSurface.h"

#include <QFile>

namespace {

class PrintedPageTest : public InputPageTest {
protected:
    // Given loads: a wall of 12 m with one anchor, sand over clay, water on
    // both sides.
    void givenLoadsWall()
    {
        general({.BVERF = 0, .Z = 0, .L = 12, .IT = 24, .STPA = 1, .E = 85, .EPS = 0.001, .DEZMAX = 0.25, .NMAX = 30});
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
};

TEST_F(PrintedPageTest, GivenLoadsPageAsPicture)
{
    givenLoadsWall();
    mdiESEITE1* page = load();
    ASSERT_NE(page, nullptr);
    auto sheet = ImageSurface::fromMillimetres(297, 210, 150, Surface::Kind::Printer);
    sheet->setBackColor(0xFFFFFF);
    sheet->Cls();
    ASSERT_TRUE(page->DRUCKEN(*sheet));
    const QString file = outputPath(QStringLiteral("input_page_given_loads.png"));
    QFile::remove(file);
    ASSERT_TRUE(sheet->save(file));
}

}  // namespace
