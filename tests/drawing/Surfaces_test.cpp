// The drawing surfaces: scale model, colours, the printer's jobs and the
// image surface's picture.

#include "Colors.h"
#include "ImageSurface.h"
#include "PrinterSurface.h"
#include "RecordingSurface.h"
#include "RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The recording surface starts in twips, and each scale mode re-expresses the same 150 x 100 mm
// device: 150 * 56.7 = 8505 twips across, so 8505 / 15 = 567 pixels and 8505 / 20 = 425.25 points.
TEST(DrawingSurfaces, ScaleModesMeasureTheSameDevice)
{
    // 150 x 100 mm at 96 pixels per inch: 56.7 twips per mm, 15 per pixel.
    RecordingSurface s(150, 100);
    EXPECT_EQ(s.ScaleMode(), scalemode::Twip);
    EXPECT_NEAR(s.Width(), 150 * 56.7, 1e-6);
    EXPECT_NEAR(s.ScaleWidth(), 150 * 56.7, 1e-6);
    s.setScaleMode(scalemode::Millimetre);
    EXPECT_NEAR(s.ScaleWidth(), 150, 1e-9);
    EXPECT_NEAR(s.ScaleHeight(), 100, 1e-9);
    s.setScaleMode(scalemode::Pixel);
    EXPECT_NEAR(s.ScaleWidth(), 150 * 56.7 / 15, 1e-9);
    s.setScaleMode(scalemode::Centimetre);
    EXPECT_NEAR(s.ScaleWidth(), 15, 1e-9);
    s.setScaleMode(scalemode::Point);
    EXPECT_NEAR(s.ScaleWidth(), 150 * 56.7 / 20, 1e-9);

    // A user scale with y upward.
    s.Scale(0, 10, 20, 0);
    EXPECT_EQ(s.ScaleMode(), scalemode::User);
    // Scale(0, 10, 20, 0) puts y = 10 on the top edge and y = 0 on the bottom edge, so y grows
    // upward while pixel rows grow downward.
    EXPECT_NEAR(s.toPixelY(10), 0, 1e-9);
    EXPECT_NEAR(s.toPixelY(0), s.pixelHeight(), 1e-9);
    // A round trip through pixels returns 7.5 within 1e-9, so the conversion keeps fractions
    // instead of rounding to whole pixels.
    EXPECT_NEAR(s.fromPixelX(s.toPixelX(7.5)), 7.5, 1e-9);
}

TEST(DrawingSurfaces, RecordingMetricsAndCurrentPosition)
{
    RecordingSurface s(150, 100);
    s.setScaleMode(scalemode::Millimetre);
    s.setFontSize(10);
    // At size 10 in millimetres the recording metrics give 2 mm per character and 4 mm per line,
    // so "abc" measures 3 * 2 = 6.
    EXPECT_NEAR(s.TextWidth(QStringLiteral("abc")), 6, 1e-9);
    EXPECT_NEAR(s.TextHeight(QString()), 4, 1e-9);
    s.setCurrentX(10);
    s.setCurrentY(20);
    s.Print(QStringLiteral("ab"));
    // Print moves CurrentX on by the text's width: 10 + 2 * 2 = 14.
    EXPECT_NEAR(s.CurrentX(), 14, 1e-9);
    s.Line(1, 2, 3, 4);
    // Line leaves the current position at its end point, not its start.
    EXPECT_EQ(s.CurrentX(), 3);
    EXPECT_EQ(s.CurrentY(), 4);
    // The Symbol face shows Greek letters.
    s.setFontName(QStringLiteral("Symbol"));
    // In the Symbol face the Latin letters D and j are logged as Δ and φ in the op's shown text.
    s.Print(QStringLiteral("Dj"));
    EXPECT_EQ(s.ops().last().shown, QStringLiteral("Δφ"));
    // Nothing with a coordinate that is not a number reaches the log.
    const int before = s.ops().size();
    s.Line(0, 0, std::nan(""), 1);
    s.Circle(INFINITY, 1, 2);
    s.PSet(1, NAN);
    // NaN or infinite coordinates in Line, Circle or PSet add no op, so the log length stays
    // unchanged.
    EXPECT_EQ(s.ops().size(), before);
    // Widths below a pixel draw one.
    s.setDrawWidth(0);
    // A width of 0 reads back as 1.
    EXPECT_EQ(s.DrawWidth(), 1);
}

TEST(DrawingSurfaces, ColoursOfThePalette)
{
    EXPECT_EQ(colors::qbColor(0), 0);
    EXPECT_EQ(colors::qbColor(12), colors::rgb(255, 0, 0));
    EXPECT_EQ(colors::qbColor(9), colors::rgb(0, 0, 255));
    EXPECT_EQ(colors::qbColor(2), colors::rgb(0, 128, 0));
    EXPECT_EQ(colors::qbColor(15), colors::White);
    // Index 16 lies outside the palette and throws RuntimeError instead of returning a colour.
    EXPECT_THROW(colors::qbColor(16), RuntimeError);
    EXPECT_EQ(colors::toQColor(colors::rgb(1, 2, 3)), QColor(1, 2, 3));
    // System colours are negative: window background, button face.
    EXPECT_EQ(colors::toQColor(long(int32_t(0x80000005))), QColor(255, 255, 255));
    EXPECT_EQ(colors::toQColor(long(int32_t(0x8000000F))), QColor(212, 208, 200));
}

TEST(DrawingSurfaces, APrintJobAbortedLeavesNoPageAndAnEndedOneAFile)
{
    QTemporaryDir dir;
    const QString aborted = dir.filePath(QStringLiteral("aborted.pdf"));
    {
        auto p = PrinterSurface::toPdf(aborted);
        p->setScaleMode(scalemode::Millimetre);
        // A4 landscape in millimetres, measured from the paper's corner.
        EXPECT_NEAR(p->ScaleWidth(), 297, 0.2);
        EXPECT_NEAR(p->ScaleHeight(), 210, 0.2);
        EXPECT_EQ(p->kind(), Surface::Kind::Printer);
        p->Line(10, 10, 100, 100);
        EXPECT_TRUE(p->jobOpen());
        // KillDoc closes the job without writing, so once the scope ends the directory holds no
        // file at all.
        p->KillDoc();
        EXPECT_FALSE(p->jobOpen());
    }
    EXPECT_FALSE(QFile::exists(aborted));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    auto p = PrinterSurface::toPdf(printed);
    p->setScaleMode(scalemode::Millimetre);
    p->setCurrentX(20);
    p->setCurrentY(20);
    p->Print(QStringLiteral("Seite 1"));
    // NewPage opens a second page, so pageCount is 2 before EndDoc writes the file.
    p->NewPage();
    p->Line(10, 10, 100, 100);
    EXPECT_EQ(p->pageCount(), 2);
    p->EndDoc();
    EXPECT_TRUE(QFile::exists(printed));
    QFile f(printed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A written job starts with the PDF signature.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST(DrawingSurfaces, TheImageSurfaceKeepsItsPicture)
{
    auto s = ImageSurface::fromMillimetres(50, 40);
    s->setScaleMode(scalemode::Millimetre);
    // At the default 96 pixels per inch, 50 mm gives 50 * 56.7 / 15 = 189 pixels.
    EXPECT_EQ(s->image().width(), qRound(50 * 56.7 / 15));
    s->setBackColor(colors::White);
    s->Cls();
    s->setDrawWidth(3);
    s->Line(5, 20, 45, 20, colors::qbColor(12));
    const QImage& img = s->image();
    // 20 mm down is 20 * 56.7 / 15 = 75.6, rounded to pixel row 76.
    const int y = qRound(20 * 56.7 / 15);
    EXPECT_EQ(img.pixelColor(img.width() / 2, y), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(img.width() / 2, y - 10), QColor(255, 255, 255));
    // Growing keeps what was drawn.
    s->resize(img.width() + 20, img.height());
    EXPECT_EQ(s->image().pixelColor(img.width() / 2, y), QColor(255, 0, 0));
    // ScaleWidth is worked out again from the pixel width at 15 twips per pixel and 56.7 twips per
    // mm.
    EXPECT_NEAR(s->ScaleWidth(), (img.width()) * 15 / 56.7, 1e-6);
}

#include "PrintJob.h"
#include "ScriptedDialogs.h"

class PrintJobTest : public ScriptedTest {};

TEST_F(PrintJobTest, CancelInThePrintBoxDiscardsTheJob)
{
    QTemporaryDir dir;
    struct Case {
        int answer;
        bool printed;
    };
    // The scripted box answers the error thrown by the second step. Cancel discards the job, so no
    // PDF appears and the third step never runs. OK goes on to the third step and then ends the
    // document.
    for (const Case& c : {Case{vb::Cancel, false}, Case{vb::OK, true}}) {
        const QString path = dir.filePath(QStringLiteral("page%1.pdf").arg(c.answer));
        auto p = PrinterSurface::toPdf(path);
        p->setScaleMode(scalemode::Millimetre);
        bool after = false;
        boxes.answer(c.answer);
        const bool ended = printPage(*p, QStringLiteral("Drucken von Seite 1"),
                                     {
                                         [&] { p->Line(10, 10, 200, 100); },
                                         [&] { throw RuntimeError::divisionByZero(); },
                                         [&] { after = true; },
                                     });
        EXPECT_EQ(ended, c.printed);
        EXPECT_EQ(after, c.printed);  // OK goes on with the next step
        EXPECT_EQ(QFile::exists(path), c.printed);
        // The newest box takes the caption passed to printPage as its title.
        EXPECT_EQ(title(boxes.boxes().size() - 1), QStringLiteral("Drucken von Seite 1"));
    }
    // The division-by-zero error from the second step is reported in the first box as number 11.
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Fehler: 11\n")));
}
