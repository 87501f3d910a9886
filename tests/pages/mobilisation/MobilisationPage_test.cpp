// The page around the figures: its load, the section caption above the
// deviation table on screen and on paper, printing and the redraw after it,
// the page-layout callback, the keys, the dialog opened from the diagrams,
// the printed sheet as a picture, and one page built on the results of a
// real calculation.

#include "MobilisationFixture.h"

#include "NumberFormat.h"
#include "PrintedSheet.h"
#include "WallDataSet.h"
#include "clsTABELLE.h"
#include "frmKONTEXT42.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class MobilisationPageTest : public MobilisationTest {
protected:
    // Dark pixels of the page's own picture (header, footer, caption) in a
    // rectangle given in millimetres.
    static int inkOnPage(mdiSEITE4& page, double leftMm, double topMm, double rightMm, double bottomMm)
    {
        const QImage& img = page.windowSurface().image();
        const auto px = [](double mm) { return int(mm / 25.4 * 96); };
        int dark = 0;
        for (int y = px(topMm); y < px(bottomMm) && y < img.height(); ++y)
            for (int x = px(leftMm); x < px(rightMm) && x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    }
    static const DrawOp* textOp(const RecordingSurface& s, const QString& text)
    {
        const QList<DrawOp>& ops = s.ops();
        for (qsizetype i = 0; i < ops.size(); ++i)
            if (ops[i].type == DrawOp::Type::Text && ops[i].text == text)
                return &ops[i];
        return nullptr;
    }
    // Runs `inDialog` on the dialog once the figure box's mouse press has
    // opened it; false when no dialog came.
    static bool pressWithDialog(QWidget* box, Qt::MouseButton button, const std::function<void(frmKONTEXT42&)>& inDialog)
    {
        bool opened = false;
        QTimer inside;
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<frmKONTEXT42*>(QApplication::activeModalWidget())) {
                opened = true;
                inDialog(*d);
                if (d->isVisible())
                    d->close();
            }
        });
        inside.start(0);
        QTest::mousePress(box, button, {}, QPoint(20, 20));
        QTest::mouseRelease(box, button, {}, QPoint(20, 20));
        inside.stop();  // no dialog came: the timer must not fire later
        return opened;
    }
};

TEST_F(MobilisationPageTest, LoadDrawsHeaderCaptionAndTheSixFiguresWhileTheBarMoves)
{
    standardResults({false, 1, 0, 0, 0});
    mdiSEITE4* page = load();
    EXPECT_EQ(bar.values, (QList<double>{75, 80, 83, 85, 90, 95}));
    for (int n : {41, 42, 44, 45})
        EXPECT_NE(page->grafik(n), nullptr) << n;
    for (int n : {43, 46})
        EXPECT_NE(page->tabelle(n), nullptr) << n;
    EXPECT_EQ(page->AKTIT(), 1);
    // Boxes: upper row 15 .. 260 mm at 30 mm, lower row at 97.5 mm; box 44
    // is as wide as box 41 is high, less 5 (whole pixels on screen).
    const struct {
        int n;
        double left, top, width;
    } figureBoxes[] = {{41, 15, 30, 80}, {42, 95, 30, 80}, {43, 175, 30, 85},
                 {44, 15, 97.5, 62.5}, {45, 77.5, 97.5, 62.5}, {46, 140, 97.5, 120}};
    for (const auto& b : figureBoxes) {
        EXPECT_NEAR(page->picBILD(b.n)->leftTwips() / 56.7, b.left, 0.27) << b.n;
        EXPECT_NEAR(page->picBILD(b.n)->topTwips() / 56.7, b.top, 0.27) << b.n;
        EXPECT_NEAR(page->picBILD(b.n)->width() * 25.4 / 96, b.width, 0.27) << b.n;
    }
    // "Wandabschnitt 1" above the deviation table.
    EXPECT_GT(inkOnPage(*page, 178, 22.5, 205, 26), 10);
    EXPECT_EQ(page->headerFooter() != nullptr, true);
}

TEST_F(MobilisationPageTest, PrintedSheetCarriesTheStripCaptionAndTheFiguresAtTheirOffsets)
{
    standardResults({false, 1, 1, 1, 0});
    mdiSEITE4* page = load();
    const QImage screenBefore = page->windowSurface().image().copy();
    auto paper = sheet();
    ASSERT_TRUE(page->DRUCKEN(*paper));
    EXPECT_EQ(paper->ops(DrawOp::Type::EndDoc).size(), 1);
    const QStringList t = paper->texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Seite 5/5")));
    EXPECT_TRUE(t.contains(QStringLiteral("Travenna")));
    EXPECT_FALSE(t.contains(QStringLiteral("Wandabschnitt 1")));
    // The strip caption at box 43's own place + 21 mm, without the
    // figures' offsets.
    const DrawOp* caption = textOp(*paper, QStringLiteral("Streifen 1"));
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->x1, page->picBILD(43)->leftTwips() / 56.7 + 21, 1e-3);
    EXPECT_NEAR(caption->y1, page->picBILD(43)->topTwips() / 56.7, 1e-3);
    EXPECT_TRUE(caption->font.bold);
    EXPECT_EQ(caption->font.size, 8);
    // Headings 10 mm and 1.5 mm into their figures: the upper row 10 mm
    // down, the lower 12.5 mm.
    const struct {
        int n;
        const char* heading;
        double down;
    } headings[] = {{41, "Mobilisierungsfunktionen, linke Seite", 10},
                    {42, "Mobilisierungsfunktionen, rechte Seite", 10},
                    {44, "Normierte Mob.fkt., linke Seite", 12.5},
                    {45, "Normierte Mob.fkt., rechte Seite", 12.5}};
    for (const auto& h : headings) {
        const DrawOp* op = textOp(*paper, QString::fromUtf8(h.heading));
        ASSERT_NE(op, nullptr) << h.heading;
        EXPECT_NEAR(op->x1, page->picBILD(h.n)->leftTwips() / 56.7 + 10, 1e-3) << h.heading;
        EXPECT_NEAR(op->y1, page->picBILD(h.n)->topTwips() / 56.7 + h.down + 1.5, 1e-3) << h.heading;
    }
    // The tables 17 mm to the right.
    EXPECT_NEAR(textOp(*paper, QStringLiteral("Abweichungen"))->x1, page->picBILD(43)->leftTwips() / 56.7 + 17 + 4,
                1e-3);
    EXPECT_NEAR(textOp(*paper, QStringLiteral("Grenzzustände"))->x1, page->picBILD(46)->leftTwips() / 56.7 + 17 + 4,
                1e-3);
    // The screen's header and caption were not touched.
    EXPECT_EQ(page->windowSurface().image(), screenBefore);
}

TEST_F(MobilisationPageTest, WithoutHeaderASectionChangeStillTakesEffect)
{
    standardResults({false, 0, 0, 0, 0});
    mdiSEITE4* page = load();
    db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIT=1 WHERE ID=1"));
    page->KONTEXT(false, false, 0xFFFFFF, 0xF0FFFF);
    EXPECT_EQ(page->AKTIT(), 1);
    EXPECT_EQ(inkOnPage(*page, 0, 0, 297, 28), 0) << "no caption, no header";
    EXPECT_EQ(page->picBILD(41)->BackColor(), 0xF0FFFF);
    // Figure 46 shows section 1: its step 0, left force at rest -30.
    auto paper = sheet();
    page->drawFigureOn(*paper, 46);
    EXPECT_TRUE(paper->texts().contains(QStringLiteral("-30.00")));

    paper = sheet();
    ASSERT_TRUE(page->DRUCKEN(*paper));
    for (const QString& s : paper->texts()) {
        EXPECT_FALSE(s.startsWith(QStringLiteral("Streifen"))) << s.toStdString();
        EXPECT_NE(s, QStringLiteral("Travenna"));
    }
}

TEST_F(MobilisationPageTest, PageDownShowsTheTableResultsAndPageUpNothing)
{
    standardResults();
    mdiSEITE4* page = load();
    host->registerPage(QStringLiteral("mdiSEITE3"), [] {
        struct Stub : OutputPage {
            Stub() : OutputPage(QStringLiteral("mdiSEITE3")) {}
            void Form_Load() override {}
            void BILD(int, int, float, float) override {}
            QString printTitle() const override { return QString(); }
            QList<Figure> printedFigures() const override { return {}; }
            void SEITENKOPFFUSS(int) override {}
        };
        return new Stub;
    });
    QTest::keyClick(page, Qt::Key_PageUp);
    EXPECT_TRUE(host->shown.isEmpty());
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_TRUE(host->shown.isEmpty()) << "page 3 is not loaded";
    host->loadPage(QStringLiteral("mdiSEITE3"));
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_EQ(host->hidden, QStringList{QStringLiteral("mdiSEITE4")});
    EXPECT_EQ(host->shown, QStringList{QStringLiteral("mdiSEITE3")});
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("panel 11")));
}

TEST_F(MobilisationPageTest, AnyButtonOnADiagramOpensTheDialogAndOkRedrawsWithTheNewChoices)
{
    standardResults();
    mdiSEITE4* page = load();
    page->show();
    // The right button on figure 42: the dialog lists the right side's
    // marks; a new section and OK redraw the page.
    const bool opened = pressWithDialog(page->picBILD(42), Qt::RightButton, [](frmKONTEXT42& d) {
        EXPECT_EQ(d.K(), 2);
        d.cboAKTIT->setCurrentIndex(1);
        emit d.cboAKTIT->activated(1);
        d.cmdOK->click();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(page->Tag, QStringLiteral("OK"));
    EXPECT_EQ(page->AKTIT(), 1) << "redrawn with the new section";
    EXPECT_EQ(stored(QStringLiteral("A1"), QStringLiteral("AKTIT"), QStringLiteral("1=1")).toInt16(), 1);

    // Cancel: nothing written, no redraw.
    db.connection()->execute(QStringLiteral("UPDATE A1 SET AKTIT=0 WHERE ID=1"));
    ASSERT_TRUE(pressWithDialog(page->picBILD(41), Qt::LeftButton, [](frmKONTEXT42& d) {
        EXPECT_EQ(d.K(), 1);
        d.cmdABBRECHEN->click();
    }));
    EXPECT_EQ(page->Tag, QStringLiteral("Abbrechen"));
    EXPECT_EQ(page->AKTIT(), 1) << "not redrawn";

    // The close box answers nothing: the page acts on the answer left
    // from before (Abbrechen: nothing).
    ASSERT_TRUE(pressWithDialog(page->picBILD(41), Qt::MiddleButton, [](frmKONTEXT42& d) { d.close(); }));
    EXPECT_EQ(page->Tag, QStringLiteral("Abbrechen"));
    EXPECT_EQ(page->AKTIT(), 1);

    // The tables and the normalised diagrams open nothing.
    for (int n : {43, 44, 45, 46})
        EXPECT_FALSE(pressWithDialog(page->picBILD(n), Qt::LeftButton, [](frmKONTEXT42&) {})) << n;
}

TEST_F(MobilisationPageTest, AnotherMethodGetsAnEmptyPageAndWritesNothing)
{
    standardResults({true, 0, 0, 0, 0});
    db.connection()->execute(QStringLiteral("UPDATE E2 SET BVERF=0 WHERE ID=1"));
    db.connection()->execute(QStringLiteral("UPDATE A9_1 SET BOAKT=1 WHERE ID=1"));
    mdiSEITE4* page = load();
    EXPECT_EQ(page->grafik(41), nullptr);
    EXPECT_EQ(page->tabelle(43), nullptr);
    EXPECT_EQ(db.count(QStringLiteral("G0")), 0);
    EXPECT_EQ(db.count(QStringLiteral("A9_1"), QStringLiteral("BOAKT=0")), 0) << "marks untouched";
    EXPECT_TRUE(bar.values.isEmpty());
}

TEST_F(MobilisationPageTest, PrintedPageAsPicture)
{
    standardResults({false, 0, 1, 1, 0});
    mdiSEITE4* page = load();
    PrintedSheet sheet(*page, QStringLiteral("mobilisation_page.png"));
    ASSERT_TRUE(sheet.printed);
    ASSERT_TRUE(sheet.saved);
    // The screen as the engineer sees it, for comparison.
    page->grab().save(outputPath(QStringLiteral("mobilisation_page_screen.png")));
    // Ink in the header band, in each of the six figures' places on the
    // sheet, and in the footer band.
    EXPECT_GT(sheet.inkIn(0, 10, 297, 28), 50);
    const double places[6][4] = {{15, 40, 95, 107},   {95, 40, 175, 107},   {192, 40, 277, 107},
                                 {15, 110, 77, 177},  {77.5, 110, 140, 177}, {157, 110, 277, 177}};
    for (const auto& p : places)
        EXPECT_GT(sheet.inkIn(p[0], p[1], p[2], p[3]), 200) << p[0] << ", " << p[1];
    EXPECT_GT(sheet.inkIn(0, 185, 297, 205), 50);
}

// One page on the results of a real calculation of the displacement-
// dependent method: the page shows what the calculation wrote, whatever the
// numbers are.
class MobilisationSmokeTest : public ScriptedTest {};

TEST_F(MobilisationSmokeTest, PageReadsWhatTheCalculationWrote)
{
    WallDataSet w;
    w.general({.L = 10, .IT = 10, .IZ = 2, .E = 100, .EPS = 1e-5, .NMAX = 100});
    w.soil(0, WallDataSet::Soil{});
    w.layer(0, 1, 0, 0, 0.0);
    w.layer(0, 2, 0, 0, 0.0);
    w.layer(1, 2, 0, 0, 2.0);
    w.layer(2, 2, 0, 0, 4.0);
    ASSERT_TRUE(w.run());
    ASSERT_GT(w.rows(QStringLiteral("A9_1")), 0);

    ProgressRecorder bar;
    ShellCommandRecorder shell;
    FakePageHost host;
    host.registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
    auto* page = static_cast<mdiSEITE4*>(host.loadPage(QStringLiteral("mdiSEITE4")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(page->IZ(), 2);
    // The marks of section 0 after the new results: step 0 only.
    EXPECT_EQ(w.rows(QStringLiteral("A9_1"), QStringLiteral("I1=0 AND BOAKT<>0")), 2);
    EXPECT_EQ(w.rows(QStringLiteral("A9_1"), QStringLiteral("I1=0 AND I0>0 AND BOAKT=0")), 4);

    // Show every step and print: the tables carry the stored values.
    w.db.connection()->execute(QStringLiteral("UPDATE A9_1 SET BOAKT=1 WHERE ID=1 AND I1=0"));
    RecordingSurface paper(297, 210, 96, Surface::Kind::Printer);
    ASSERT_TRUE(page->DRUCKEN(paper));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    const QStringList t = paper.texts();
    for (int I0 = 0; I0 <= 2; ++I0)
        for (int K = 1; K <= 2; ++K) {
            const double E0 = w.value(QStringLiteral("A9_1"), QStringLiteral("E0"),
                                      QStringLiteral("I0=%1 AND K=%2 AND I1=0").arg(I0).arg(K));
            EXPECT_TRUE(t.contains(numfmt::format(E0, QStringLiteral("#0.00")))) << "E0 step " << I0 << " side " << K;
        }
    for (int I0 = 1; I0 <= 2; ++I0) {
        const double AAAE = w.value(QStringLiteral("A11"), QStringLiteral("AAAE"), QStringLiteral("I0=%1").arg(I0));
        EXPECT_TRUE(t.contains(numfmt::format(AAAE, QStringLiteral("####0.00")))) << "A11 step " << I0;
    }
    // The left diagram spans the stored limits of its shown steps.
    for (int I0 = 0; I0 <= 2; ++I0) {
        const QString at = QStringLiteral("I0=%1 AND K=1 AND I1=0").arg(I0);
        if (w.value(QStringLiteral("A9_1"), QStringLiteral("E0"), at) >= 0)
            continue;
        const double UAF = w.value(QStringLiteral("A9_1"), QStringLiteral("UAF"), at);
        const double UPF = w.value(QStringLiteral("A9_1"), QStringLiteral("UPF"), at);
        EXPECT_LE(w.value(QStringLiteral("G0"), QStringLiteral("XMIN"), QStringLiteral("IDOBJEKT=41")), UAF);
        EXPECT_GE(w.value(QStringLiteral("G0"), QStringLiteral("XMAX"), QStringLiteral("IDOBJEKT=41")), UPF);
    }
}

// The page over a calculation whose steps turn the wall back: a strut at
// 1.5 m taken with the excavation to 4 m in step 1, removed in step 2. For
// section 6 (z = 3.25, just below the strut) both diagrams show the laws of
// the three steps with the change from the boundary conditions and the path
// of the equilibrium passes; written as a picture to be looked at.
TEST_F(MobilisationSmokeTest, IterationPathsOfARealCalculationAsPicture)
{
    WallDataSet w;
    w.general({.L = 10, .IT = 20, .IZ = 2, .E = 100, .EPS = 1e-4, .NMAX = 100});
    w.soilOnBothSides({.BA = 2, .USAF = 0.01, .USPF = 0.05});
    w.layer(1, 2, 0, 0, 4.0);
    w.support({1, 0, 0, 3, 1.5, 0, 0, -10000, -10000});
    w.support({2, 0, 0, 0, 1.5, 0, 0, 0, 0});
    ASSERT_TRUE(w.run());
    ProgressRecorder bar;
    ShellCommandRecorder shell;
    {
        // The first load after the calculation sets up the views.
        FakePageHost host;
        host.registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
        host.loadPage(QStringLiteral("mdiSEITE4"));
    }
    w.db.connection()->execute(QStringLiteral("UPDATE A1 SET BONEU=0, AKTIT=6, BOA1=1, BOA2=1 WHERE ID=1"));
    w.db.connection()->execute(QStringLiteral("UPDATE A9_1 SET BOAKT=1 WHERE ID=1 AND I1=6"));
    FakePageHost host;
    host.registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
    auto* page = static_cast<mdiSEITE4*>(host.loadPage(QStringLiteral("mdiSEITE4")));
    PrintedSheet sheet(*page, QStringLiteral("mobilisation_page_calculated.png"));
    ASSERT_TRUE(sheet.printed);
    ASSERT_TRUE(sheet.saved);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // both diagrams of the section carry their curves and paths
    EXPECT_GT(sheet.inkIn(15, 40, 95, 107), 200);
    EXPECT_GT(sheet.inkIn(95, 40, 175, 107), 200);
}

}  // namespace
