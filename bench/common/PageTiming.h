#pragma once

// The timing of a result page in the page benchmarks: its figures redrawn on
// screen and the page printed, each the median of repeated runs.

#include "Timing.h"

#include "ImageSurface.h"
#include "OutputPage.h"
#include "Surface.h"

#include <QString>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace bench {

// Each figure redrawn on screen, printed as a line "BILDnn  ... ms"; returns
// the sum of the medians.
inline double figureTimes(OutputPage& page, std::initializer_list<int> numbers, int repeats = 5)
{
    double sum = 0;
    for (int n : numbers) {
        std::vector<double> t;
        for (int r = 0; r < repeats; ++r)
            t.push_back(msOf([&] { page.BILD(n); }));
        const double m = median(t);
        sum += m;
        std::printf("  BILD%-12d %9.1f ms\n", n, m);
    }
    return sum;
}

// The page printed on an A4 image at 150 dpi, screen redraw included [ms];
// the last sheet is saved as `png` in the working folder, for a person to
// look at.
inline double printedMs(OutputPage& page, const QString& png, int repeats = 5)
{
    std::vector<double> t;
    std::unique_ptr<ImageSurface> sheet;
    for (int r = 0; r < repeats; ++r) {
        sheet = ImageSurface::fromMillimetres(297, 210, 150, Surface::Kind::Printer);
        sheet->setBackColor(0xFFFFFF);
        sheet->Cls();
        t.push_back(msOf([&] { page.DRUCKEN(*sheet); }));
    }
    sheet->save(png);
    return median(t);
}

}  // namespace bench
