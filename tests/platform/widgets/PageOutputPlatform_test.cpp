// The platform pieces of the page output: the OpenDocument writer of the
// Word button and the print dialog.

#include "OdfDocument.h"
#include "PrintDialog.h"
#include "ZipReader.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Makes a white w by h image with a rectangle of the colour inset 5 pixels on each side; w and h
// must exceed 10, or the rectangle's size is negative. A 100 by 50 call gives a 90 by 40
// rectangle.
QImage picture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(5, 5, w - 10, h - 10, colour);
    return image;
}

TEST(OdfDocument, ParagraphsAndPicturesInTheirOrder)
{
    QTemporaryDir dir;
    // The file lies in the temporary folder and is removed with it when the test ends.
    const QString path = dir.filePath(QStringLiteral("bilder.odt"));
    OdfDocument doc;
    doc.addParagraph(QStringLiteral("picBILD11"));
    doc.addPicture(picture(454, 302, Qt::blue), 120);
    doc.addParagraph(QStringLiteral("Größe ä"));
    doc.addPicture(picture(100, 50, Qt::red), 25.4);
    QString error;
    // On failure the writer's message is printed with the assertion.
    ASSERT_TRUE(doc.writeNew(path, &error)) << error.toStdString();

    ZipReader odt(path);
    ASSERT_TRUE(odt.isValid());
    // A word processor recognises the file by its first, stored entry.
    ASSERT_FALSE(odt.names().isEmpty());
    EXPECT_EQ(odt.names().first(), QStringLiteral("mimetype"));
    EXPECT_EQ(odt.file(QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    const QString content = QString::fromUtf8(odt.file(QStringLiteral("content.xml")));
    const qsizetype name1 = content.indexOf(QStringLiteral("picBILD11"));
    const qsizetype frame1 = content.indexOf(QStringLiteral("<draw:frame"));
    const qsizetype name2 = content.indexOf(QStringLiteral("Größe ä"));
    // The search starts after the first frame so that the second frame is found; the order checked
    // is paragraph, frame, paragraph, frame.
    const qsizetype frame2 = content.indexOf(QStringLiteral("<draw:frame"), frame1 + 1);
    EXPECT_TRUE(name1 >= 0 && name1 < frame1 && frame1 < name2 && name2 < frame2) << content.toStdString();
    // 120 mm = 340.2 pt wide (at the program's 56.7 twips a millimetre),
    // the height in the picture's proportion; 25.4 mm = 72 pt.
    QList<QSizeF> sizes;
    // Captures the width and height numbers in points of each frame, in the order they appear in
    // content.xml and so in the order of addPicture.
    const QRegularExpression size(QStringLiteral("svg:width=\"([0-9.]+)pt\" svg:height=\"([0-9.]+)pt\""));
    for (auto m = size.globalMatch(content); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        sizes << QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_NEAR(sizes[0].width(), 340.2, 0.1);
    // 340.2 * 302 / 454 is about 226.3 pt, keeping the 454 by 302 proportion.
    EXPECT_NEAR(sizes[0].height(), 340.2 * 302 / 454, 0.1);
    EXPECT_NEAR(sizes[1].width(), 72.0, 0.05);
    // The 100 by 50 picture at 72 pt wide gives 72 * 50 / 100 = 36 pt.
    EXPECT_NEAR(sizes[1].height(), 36.0, 0.05);
    // Both pictures are in the file as they were given.
    int found = 0;
    for (const QString& name : odt.names()) {
        if (!name.startsWith(QStringLiteral("Pictures/")))
            continue;
        // Decodes the stored image; pixel sizes matching the originals show that the pictures were
        // stored unscaled, whatever size they are displayed at.
        const QImage image = QImage::fromData(odt.file(name));
        EXPECT_TRUE(image.size() == QSize(454, 302) || image.size() == QSize(100, 50));
        ++found;
    }
    EXPECT_EQ(found, 2);
}

TEST(OdfDocument, NeverOverwritesADocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorhanden.odt"));
    QFile f(path);
    // A document already at the target path, whose bytes must survive the call.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the engineer's notes");
    f.close();
    OdfDocument doc;
    doc.addParagraph(QStringLiteral("picBILD11"));
    QString error;
    // writeNew refuses the existing path, reports false and fills in the error text.
    EXPECT_FALSE(doc.writeNew(path, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the engineer's notes"));
    // A folder that does not exist.
    EXPECT_FALSE(doc.writeNew(dir.filePath(QStringLiteral("fehlt/neu.odt")), &error));
}

// Runs `act` on the print dialog as soon as it is shown.
void whenPrintDialogShown(std::function<void(QPrintDialog*)> act)
{
    // Polls every 10 ms, because PrintDialog::exec blocks until the dialog closes; the timer has
    // no parent and deletes itself once it has acted.
    auto timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            // Stopped before act runs, so a dialog that is still visible on the next tick is not
            // handled twice.
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

TEST(PrintDialog, PresetsTheWholeRangeAndTellsAnUnchangedDialogFromARange)
{
    PrintRequest request;
    request.minPage = 1;
    request.maxPage = 5;
    // A preset from-to range of page 3 only, inside the 1 to 5 limits.
    request.fromPage = request.toPage = 3;

    // Start values that the dialog must overwrite (Selection, true, 0), so the checks below prove
    // that the lambda ran.
    QAbstractPrintDialog::PrintRange presetRange = QAbstractPrintDialog::Selection;
    int lowest = 0, highest = 0;
    bool selection = true, toFile = false;
    whenPrintDialogShown([&](QPrintDialog* d) {
        presetRange = d->printRange();
        lowest = d->minPage();
        highest = d->maxPage();
        selection = d->testOption(QAbstractPrintDialog::PrintSelection);
        toFile = d->testOption(QAbstractPrintDialog::PrintToFile);
        d->accept();
    });
    const PrintChoice unchanged = PrintDialog::exec(request);
    EXPECT_EQ(presetRange, QAbstractPrintDialog::AllPages);
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 5);
    EXPECT_FALSE(selection);
    EXPECT_TRUE(toFile);
    // An unchanged dialog reports the whole range, yet still carries the request's 3 to 3 pages.
    EXPECT_EQ(unchanged.range, PrintChoice::Range::All);
    EXPECT_EQ(unchanged.fromPage, 3);
    EXPECT_EQ(unchanged.toPage, 3);

    // The user chooses pages 2 to 4 in the dialog.
    whenPrintDialogShown([](QPrintDialog* d) {
        // Qt's own print dialog widgets, looked up by their object names.
        auto* range = d->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = d->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = d->findChild<QSpinBox*>(QStringLiteral("to"));
        ASSERT_TRUE(range && from && to);
        range->setChecked(true);
        to->setValue(4);
        from->setValue(2);
        d->accept();
    });
    const PrintChoice pages = PrintDialog::exec(request);
    EXPECT_EQ(pages.range, PrintChoice::Range::FromTo);
    EXPECT_EQ(pages.fromPage, 2);
    EXPECT_EQ(pages.toPage, 4);

    // The whole range, but collating unticked: a changed dialog, so the
    // preset from-to range.
    whenPrintDialogShown([](QPrintDialog* d) {
        auto* collate = d->findChild<QCheckBox*>(QStringLiteral("collate"));
        ASSERT_TRUE(collate);
        collate->setChecked(false);
        d->accept();
    });
    const PrintChoice uncollated = PrintDialog::exec(request);
    // Any change to the dialog, even one that leaves the whole range chosen, yields the preset 3
    // to 3 range.
    EXPECT_EQ(uncollated.range, PrintChoice::Range::FromTo);
    EXPECT_EQ(uncollated.fromPage, 3);
    EXPECT_EQ(uncollated.toPage, 3);

    whenPrintDialogShown([](QPrintDialog* d) { d->reject(); });
    const PrintChoice cancelled = PrintDialog::exec(request);
    // Cancelling yields no printer and no PDF file name.
    EXPECT_TRUE(cancelled.cancelled());
    EXPECT_EQ(cancelled.printer, nullptr);
    EXPECT_TRUE(cancelled.pdfFile.isEmpty());
}

}  // namespace
