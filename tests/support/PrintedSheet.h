#pragma once

// A page printed onto a white A4-landscape picture of kind Printer and saved
// as a PNG beside the test program, for a person to look at; the test then
// asks where ink fell.
//
//   PrintedSheet sheet(*page, "result_page_4.png");
//   ASSERT_TRUE(sheet.printed && sheet.saved);
//   EXPECT_GT(sheet.inkIn(15, 40, 95, 107), 200);

#include "ImageSurface.h"
#include "OutputPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

class PrintedSheet {
public:
    static constexpr double Dpi = 150;

    PrintedSheet(OutputPage& page, const QString& pngName)
        : m_surface(ImageSurface::fromMillimetres(297, 210, Dpi, Surface::Kind::Printer))
    {
        m_surface->setBackColor(0xFFFFFF);
        m_surface->Cls();
        printed = page.DRUCKEN(*m_surface);
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(pngName);
        QFile::remove(file);
        saved = m_surface->save(file);
    }

    bool printed = false;
    bool saved = false;

    const QImage& image() { return m_surface->image(); }

    // Dark pixels in a rectangle of the sheet given in millimetres, counted
    // on every second row and column.
    int inkIn(double leftMm, double topMm, double rightMm, double bottomMm, int darkBelow = 160)
    {
        const QImage& img = image();
        const auto px = [](double mm) { return int(mm / 25.4 * Dpi); };
        int dark = 0;
        for (int y = px(topMm); y < px(bottomMm) && y < img.height(); y += 2)
            for (int x = px(leftMm); x < px(rightMm) && x < img.width(); x += 2)
                dark += qGray(img.pixel(x, y)) < darkBelow;
        return dark;
    }

private:
    std::unique_ptr<ImageSurface> m_surface;
};
