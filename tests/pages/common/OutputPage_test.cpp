// The page base on a sample page: a diagram (figure 1) and a table of 40,000
// rows with its scroll bar (figure 2) under a header and footer. The keys
// reach the shell commands, a click opens the page-layout dialog bound to the
// page, printing draws header, figures and footer as one job (with the
// missing-rows mark under the partly printed table), and the printed page is
// written as a PNG for a person to look at.

#include "FakePageHost.h"
#include "PrintedSheet.h"
#include "ProgramSettings.h"
#include "ScriptedDialogs.h"
#include "ShellCommandRecorder.h"
#include "TestDatabase.h"

#include "FigureScrollBar.h"
#include "ImageSurface.h"
#include "OutputPage.h"
#include "RecordingSurface.h"
#include "RuntimeError.h"
#include "SKALENLISTEN.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"
#include "frmKONTEXT.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// More rows than a signed 16-bit index holds (32767), so paging the table to its end needs
// first-row numbers beyond that range; the long-table test checks this.
constexpr int Rows = 40000;

// Two figure boxes: figure 1 is drawn as a diagram and figure 2 as a table with a scroll bar. Each
// BILD call is logged as "figure/OBJ", so tests can check what was drawn and in what order. OBJ 0
// marks the screen and OBJ 1 the printer.
class SamplePage : public OutputPage {
public:
    explicit SamplePage(const QString& name = QStringLiteral("mdiSEITE1")) : OutputPage(name)
    {
        // Boxes are added in figure order, and pictureBoxes() keeps that order.
        addFigureBox(1);
        addFigureBox(2);
        // Only figure 2 gets a scroll bar, so vscBILD(1) stays null.
        addScrollBar(2, {2});
    }

    // Places both boxes, sets the key and name used by header and footer, then draws header,
    // footer and both figures on the screen (OBJ 0).
    void Form_Load() override
    {
        // Figure number, then left, top, width and height in millimetres. The placement test reads
        // 15 mm as x = 57 pixels and 120 mm as width 454.
        placeBox(1, 15, 30, 120, 130);
        placeBox(2, 140, 30, 115, 130);
        // Matches the KEN of the current E1 row the fixture inserts.
        m_KEN = QStringLiteral("BG-N");
        m_KOM = QStringLiteral("Baugrube Nord");
        SEITENKOPFFUSS(0);
        BILD(1, 0, 0, 0);
        BILD(2, 0, 0, 0);
    }

    void BILD(int n, int OBJ, float XDL, float YDO) override
    {
        // Logged before the failure check, so a figure that throws still shows in drawn. The
        // cancel test relies on this with its single "1/1".
        drawn << QStringLiteral("%1/%2").arg(n).arg(OBJ);
        if (n == failingFigure) {
            // Cleared before throwing, so only the first call fails and a retry or a second print
            // draws the figure.
            failingFigure = 0;  // once
            // Number and text reappear in the print box as "VB-Fehler: 5" followed by the text.
            throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        }
        // The target carries the surface and the placement values that the helpers below pass to
        // clsGRAFIK and clsTABELLE, on screen or on paper.
        const Target t = figureTarget(n, OBJ, XDL, YDO);
        if (n == 1)
            diagram(t);
        else
            table(t);
    }
    using OutputPage::BILD;
    using OutputPage::setColours;

    // Title of the box shown when a figure fails while printing.
    QString printTitle() const override { return QStringLiteral("Drucken von Seite 1"); }

    QStringList drawn;
    // 0 means no figure fails, since figures are numbered from 1.
    int failingFigure = 0;
    // Zero-based window of the last table drawn on a printer surface, or -1 until one is. The mark
    // on the sheet numbers rows from 1, so it shows these plus one.
    int printedFirst = -1, printedLast = -1;
    // Replaced on each draw of figure 2, so after a redraw it holds the window now on screen.
    std::unique_ptr<clsTABELLE> TABELLE2;
    // Returned by nextPage and previousPage; empty unless a test sets them.
    QString next, previous;

protected:
    // Figure number with x and y offsets in millimetres added to the box's place on the sheet. The
    // print tests add 5 and 7.5 to box 2's position to find the table frame.
    QList<Figure> printedFigures() const override { return {{1, 0, 8}, {2, 5, 7.5f}}; }
    // The 2 and 4 show up on the sheet as "Seite 2/4".
    void SEITENKOPFFUSS(int OBJ) override { KOPFFUSS(OBJ, 2, 4); }
    QString nextPage() const override { return next; }
    QString previousPage() const override { return previous; }

private:
    // A fixed diagram: scales fitted to two corner points, then one polygon of four points, enough
    // to put ink in figure 1's box.
    void diagram(const Target& t)
    {
        clsGRAFIK g;
        g.EIDOBJEKT(1);
        g.EOBJEKT(t.surface);
        g.EXDL(t.EXDL);
        g.EYDO(t.EYDO);
        g.ELX(t.ELX);
        g.ELY(t.ELY);
        SKALENLISTEN::standard().applyX(g);
        SKALENLISTEN::standard().applyY(g);
        g.EBOXMIN(true);
        g.EBOXMAX(true);
        g.EBOYMIN(true);
        g.EBOYMAX(true);
        g.ETEXTX(QStringLiteral("e [kN/m{h,1}2]"));
        g.ETEXTY(QStringLiteral("z [m]"));
        g.LINIENEINSTELLUNGEN(0, 0, 0);
        g.SCHRIFTEINSTELLUNGEN();
        // Each series holds indices 0 to 1. They give SKALEN the ranges -35 to 55 across and 0 to
        // 12 down.
        clsGRAFIK::Series xs(0, 1), zs(0, 1);
        xs(0) = -35, xs(1) = 55, zs(0) = 0, zs(1) = 12;
        g.SKALEN(-1, &xs, &zs);
        clsGRAFIK::Series ex(0, 3), ez(0, 3);
        const float e[] = {0, 18, 31, 52};
        for (int i = 0; i < 4; ++i)
            ex(i) = e[i], ez(i) = 4.0f * i;
        g.LINIENEINSTELLUNGEN(0, 0.3f, 0);
        g.POLYGON(ex, ez, -2, 3, 0, QStringLiteral("e{t,2}ah"), 2);
    }

    // A fresh table on every draw, bound to the scroll bar of figure 2, with three columns, two
    // header rows and all 40,000 data rows.
    void table(const Target& t)
    {
        TABELLE2 = std::make_unique<clsTABELLE>();
        clsTABELLE& tab = *TABELLE2;
        tab.EOBJEKT(t.surface);
        tab.EXDL(t.EXDL);
        tab.EYDO(t.EYDO);
        // With the bar bound, the rows drawn follow the bar's value. This holds on paper too, as
        // the long-table test checks.
        tab.EYBALKEN(vscBILD(2));
        tab.ELSB({Variant(20.0), Variant(35.0), Variant(35.0)});
        tab.ELA({Variant(2.0), Variant(3.0), Variant(3.0)});
        tab.ELFORMAT({QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.00")});
        tab.ELGIT({Variant(1.0), Variant(1.0), Variant(1.0)});
        // Columns 0 to 2 and rows 0 to 1: names in row 0, units in row 1.
        clsTABELLE::Cells h(0, 2, 0, 1);
        h(0, 0) = Variant("Knoten");
        h(1, 0) = Variant("z");
        h(2, 0) = Variant("e{t,1}h");
        h(0, 1) = Variant("");
        h(1, 1) = Variant("[m]");
        h(2, 1) = Variant("[kN/m{h,1}2]");
        tab.TABELLE(h);
        clsTABELLE::Cells d(0, 2, 0, Rows - 1);
        for (int r = 0; r < Rows; ++r) {
            // Column 0 holds the row's own index, so printed cells show which rows a window
            // contains.
            d(0, r) = Variant(r);
            d(1, r) = Variant(0.25 * r);
            d(2, r) = Variant(1.5 * r);
        }
        tab.TABELLE(d, 1);
        tab.TITEL(Variant("Erddruck je Knoten"));
        // Only printer draws are recorded. The screen redraw that follows a print therefore leaves
        // the printed window in place.
        if (t.surface->kind() == Surface::Kind::Printer) {
            printedFirst = tab.EEZ();
            printedLast = tab.ELZ();
        }
    }
};

class OutputPageTest : public ScriptedTest {
protected:
    void SetUp() override
    {
        // The current data set whose KEN matches the page's. Settings give the footer "Projekt
        // P-0815".
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "BG-N"}, {"AKT", true}});
        ProgramSettings::current().BEARBEITER = QStringLiteral("Dipl.-Ing. Muster");
        ProgramSettings::current().PROJEKT = QStringLiteral("P-0815");
        host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new SamplePage; });
        host.registerPage(QStringLiteral("mdiSEITE2"), [] { return new SamplePage(QStringLiteral("mdiSEITE2")); });
        // The cast holds because the factory registered for this name builds a SamplePage. The
        // host loads the page hidden.
        page = static_cast<SamplePage*>(host.loadPage(QStringLiteral("mdiSEITE1")));
        // Drops the draws of Form_Load, so each test sees only its own.
        page->drawn.clear();
    }
    void TearDown() override
    {
        // A layout dialog left open by a test is closed before the base teardown.
        if (frmKONTEXT* d = frmKONTEXT::current())
            d->close();
        ScriptedTest::TearDown();
    }

    static QString outputPath(const QString& name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }
    static QStringList texts(const RecordingSurface& s) { return s.texts(); }

    TestDatabase db;
    ShellCommandRecorder shell;
    FakePageHost host;
    SamplePage* page = nullptr;
};

TEST_F(OutputPageTest, FigureBoxesInControlOrderAndPlacedInTwips)
{
    ASSERT_EQ(page->pictureBoxes().size(), 2);
    EXPECT_EQ(page->pictureBoxes()[0]->objectName(), QStringLiteral("picBILD1"));
    EXPECT_EQ(page->pictureBoxes()[1]->objectName(), QStringLiteral("picBILD2"));
    // The box's Tag is the figure number as text.
    EXPECT_EQ(page->picBILD(2)->Tag(), QStringLiteral("2"));
    EXPECT_EQ(page->vscBILD(2)->objectName(), QStringLiteral("vscBILD2"));
    EXPECT_EQ(page->vscBILD(1), nullptr);
    // 15 mm = 850.5 twips = 56.7 pixels, kept in whole pixels (57 = 855 twips).
    EXPECT_EQ(page->picBILD(1)->x(), 57);
    // Twips are taken back from whole pixels at 15 twips per pixel: 57 × 15 = 855, not the 850.5
    // asked for.
    EXPECT_EQ(page->picBILD(1)->leftTwips(), 855);
    // 120 mm = 453.6 pixels.
    EXPECT_EQ(page->picBILD(1)->width(), 454);
}

TEST_F(OutputPageTest, HeaderDrawnAtTheHiddenLoadSpansTheMainWindowsClientArea)
{
    // The host loads the page hidden, so Qt has not sent it its resize yet.
    ASSERT_FALSE(page->isVisible());
    // The surface takes the host's client size even though the hidden page has had no resize yet.
    const QImage& img = page->windowSurface().image();
    EXPECT_EQ(img.width(), FakePageHost::WidthPx);
    EXPECT_EQ(img.height(), FakePageHost::HeightPx);
    // The page number stands at the right margin of the header.
    int dark = 0;
    // Counts pixels darker than gray 128 in the top 120 rows of the right half. More than 20 means
    // the page number was drawn there.
    for (int y = 0; y < 120; ++y)
        for (int x = FakePageHost::WidthPx / 2; x < FakePageHost::WidthPx; ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
}

TEST_F(OutputPageTest, PageKeysPressTheShellCommands)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* call;  // "" none
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, "panel 15"},
        {Qt::Key_Escape, Qt::ControlModifier, "panel 15"},
        {Qt::Key_Q, Qt::AltModifier, "Beenden"},
        {Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier, "Beenden"},
        {Qt::Key_Q, Qt::NoModifier, ""},
        {Qt::Key_Q, Qt::ControlModifier, ""},
        {Qt::Key_S, Qt::ControlModifier, "panel 10"},
        {Qt::Key_P, Qt::ControlModifier, "panel 11"},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, "panel 11"},
        {Qt::Key_C, Qt::ControlModifier, "panel 12"},
        {Qt::Key_W, Qt::ControlModifier, "panel 13"},
        {Qt::Key_A, Qt::ControlModifier, "panel 14"},
        {Qt::Key_A, Qt::AltModifier, ""},
        {Qt::Key_P, Qt::NoModifier, ""},
        {Qt::Key_X, Qt::ControlModifier, ""},
    };
    // Each key goes once to the page and once to figure 2's scroll bar. Exactly one shell call is
    // expected, so the key must be handled once, not also passed on by the control.
    for (const auto& c : cases) {
        // On the page and on a control of it (the page sees its keys first):
        // each once.
        for (QWidget* receiver : QList<QWidget*>{page, page->picBILD(2)->scrollBarWidget(page->vscBILD(2))}) {
            shell.calls.clear();
            QTest::keyClick(receiver, c.key, c.modifiers);
            // An empty call string gives an empty expectation: the key must reach no shell
            // command.
            const QStringList expected = *c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList{};
            EXPECT_EQ(shell.calls, expected) << c.call << " key " << c.key << " on " << receiver->metaObject()->className();
        }
    }
}

TEST_F(OutputPageTest, PageUpAndDownShowTheNeighbourOnlyWhenItIsLoaded)
{
    page->next = QStringLiteral("mdiSEITE2");
    page->previous = QStringLiteral("mdiESEITE1");  // never loaded here
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_TRUE(host.hidden.isEmpty());
    EXPECT_TRUE(host.shown.isEmpty());
    QTest::keyClick(page, Qt::Key_PageUp);
    EXPECT_TRUE(host.shown.isEmpty()) << "page 2 is not loaded yet";

    // Once page 2 is loaded, Shift+PageUp hides this page and shows page 2 without any shell
    // command.
    host.loadPage(QStringLiteral("mdiSEITE2"));
    QTest::keyClick(page, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(host.hidden, QStringList{QStringLiteral("mdiSEITE1")});
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("mdiSEITE2")});
    EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(OutputPageTest, ActivationHidesTheAutoCadButton)
{
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page);
    EXPECT_TRUE(QTest::qWaitForWindowActive(page));
    // contains, not equality, because activation may send other shell calls as well.
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("hide 14"))) << shell.calls.join(QStringLiteral("; ")).toStdString();
}

TEST_F(OutputPageTest, BackgroundClickOpensTheLayoutDialogBoundToThePage)
{
    page->BOKF = true;
    page->BOKFS = false;
    // First the page's background, then the figure boxes'. The dialog exposes them as cdlFARBEN[0]
    // and [1].
    page->setColours(0xC0C0C0, 0xE0FFFF);
    page->show();
    // Outside the boxes: the dialog, with the page's flags and colours.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    frmKONTEXT* dialog = frmKONTEXT::current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->page(), page);
    // Flags reach the dialog as Tag strings, "1" for set and "0" for clear.
    EXPECT_EQ(dialog->chkBOKFTag, QStringLiteral("1"));
    EXPECT_EQ(dialog->chkBOKFSTag, QStringLiteral("0"));
    EXPECT_EQ(dialog->cdlFARBEN[0], 0xC0C0C0);
    EXPECT_EQ(dialog->cdlFARBEN[1], 0xE0FFFF);

    // OK applies the choices to this page: colours, flags, a redraw without
    // the header.
    dialog->cdlFARBEN[0] = 0xFFFFFF;
    dialog->cdlFARBEN[1] = 0xF0F0FF;
    dialog->chkBOKF->setChecked(false);
    page->drawn.clear();
    dialog->cmdOK->click();
    EXPECT_FALSE(page->BOKF);
    EXPECT_FALSE(page->BOKFS);
    EXPECT_EQ(page->BackColor(), 0xFFFFFF);
    EXPECT_EQ(page->picBILD(1)->BackColor(), 0xF0F0FF);
    EXPECT_EQ(page->picBILD(2)->BackColor(), 0xF0F0FF);
    EXPECT_EQ(page->drawn, (QStringList{QStringLiteral("1/0"), QStringLiteral("2/0")}));

    // A click on a figure box opens nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmKONTEXT::current(), nullptr);
    QTest::mouseClick(page->picBILD(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(frmKONTEXT::current(), nullptr);
}

TEST_F(OutputPageTest, PrintingDrawsHeaderFiguresAndFooterAsOneJobThenRedrawsTheScreen)
{
    // A 297 by 210 sheet; DRUCKEN switches its scale to millimetres.
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    ASSERT_TRUE(page->DRUCKEN(paper));
    // One job: ended, not discarded; millimetres.
    EXPECT_EQ(paper.ops(DrawOp::Type::EndDoc).size(), 1);
    EXPECT_TRUE(paper.ops(DrawOp::Type::KillDoc).isEmpty());
    EXPECT_EQ(paper.ScaleMode(), scalemode::Millimetre);
    // Header and footer first, then figure 1, then figure 2 at their boxes'
    // places plus the offsets; then the screen again.
    EXPECT_EQ(page->drawn, (QStringList{QStringLiteral("1/1"), QStringLiteral("2/1"), QStringLiteral("1/0"),
                                        QStringLiteral("2/0")}));
    const QStringList t = texts(paper);
    const auto at = [&](const QString& s) { return t.indexOf(s); };
    ASSERT_GE(at(QStringLiteral("Travenna")), 0) << t.join(QStringLiteral(" | ")).toStdString();
    ASSERT_GE(at(QStringLiteral("Seite 2/4")), 0);
    ASSERT_GE(at(QStringLiteral("Erddruck je Knoten")), 0);
    EXPECT_LT(at(QStringLiteral("Travenna")), at(QStringLiteral("Erddruck je Knoten")));
    EXPECT_LT(at(QStringLiteral("Seite 2/4")), at(QStringLiteral("Erddruck je Knoten")));
    EXPECT_TRUE(t.contains(QStringLiteral("Projekt P-0815")));
    EXPECT_TRUE(t.contains(QStringLiteral("Baugrube Nord")));
    // The table's frame starts at its box (140 mm, 30 mm) plus (5, 7.5) plus
    // its margins (2.5, 2.5).
    const QList<DrawOp> drawnBoxes = paper.ops(DrawOp::Type::Box);
    const bool framed = std::any_of(drawnBoxes.begin(), drawnBoxes.end(), [&](const DrawOp& op) {
        // 56.7 twips per millimetre. Worked through: box 2 at 140 mm is 7938 twips, or 529.2
        // pixels, kept as 529, which is 7935 twips or about 139.947 mm. Adding 5 and 2.5 gives
        // about 147.447.
        return std::abs(op.x1 - (page->picBILD(2)->leftTwips() / 56.7 + 5 + 2.5)) < 1e-3
               && std::abs(op.y1 - (page->picBILD(2)->topTwips() / 56.7 + 7.5 + 2.5)) < 1e-3;
    });
    EXPECT_TRUE(framed);
    EXPECT_TRUE(drawnBoxes.size() > 0);

    // Without the header, the sheet carries none.
    RecordingSurface bare(297, 210, 600, Surface::Kind::Printer);
    // With the header flag off, DRUCKEN draws no header or footer texts.
    page->BOKF = false;
    ASSERT_TRUE(page->DRUCKEN(bare));
    EXPECT_FALSE(bare.texts().contains(QStringLiteral("Travenna")));
}

TEST_F(OutputPageTest, OneFigureDrawnOnAGivenSurfaceOutsideAPrintJob)
{
    RecordingSurface paper(297, 210, 96, Surface::Kind::Printer);
    paper.setScaleMode(scalemode::Millimetre);
    // Figure 2 drawn as for printing (OBJ 1) onto a surface the caller already set to millimetres.
    // No job is opened, so printer() stays null and nothing ends a document.
    page->drawFigureOn(paper, 2, 5, 7.5f);
    EXPECT_EQ(page->drawn, QStringList{QStringLiteral("2/1")});
    EXPECT_EQ(page->printer(), nullptr);
    EXPECT_TRUE(paper.ops(DrawOp::Type::EndDoc).isEmpty());
    // At the box's place plus the offsets plus the table's margins.
    const QList<DrawOp> drawnBoxes = paper.ops(DrawOp::Type::Box);
    ASSERT_FALSE(drawnBoxes.isEmpty());
    EXPECT_NEAR(drawnBoxes.first().x1, page->picBILD(2)->leftTwips() / 56.7 + 5 + 2.5, 1e-3);
    EXPECT_NEAR(drawnBoxes.first().y1, page->picBILD(2)->topTwips() / 56.7 + 7.5 + 2.5, 1e-3);
}

TEST_F(OutputPageTest, CancelInThePrintBoxDiscardsTheJobAndKeepsTheScreen)
{
    // Figure 1 throws on the first print. Cancel in the box discards the job, so figure 2 and the
    // screen redraw never come.
    page->failingFigure = 1;
    boxes.answer(vb::Cancel);
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    EXPECT_FALSE(page->DRUCKEN(paper));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Drucken von Seite 1"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 5\nInvalid procedure call or argument"));
    EXPECT_EQ(paper.ops(DrawOp::Type::KillDoc).size(), 1);
    EXPECT_TRUE(paper.ops(DrawOp::Type::EndDoc).isEmpty());
    EXPECT_EQ(page->drawn, QStringList{QStringLiteral("1/1")}) << "no second figure, no screen redraw";

    // OK goes on with the next figure and prints the sheet.
    boxes.clear();
    boxes.answer(vb::OK);
    // Re-armed for the second run, where OK lets printing go on with figure 2.
    page->failingFigure = 1;
    page->drawn.clear();
    RecordingSurface again(297, 210, 600, Surface::Kind::Printer);
    EXPECT_TRUE(again.ops(DrawOp::Type::EndDoc).isEmpty());
    EXPECT_TRUE(page->DRUCKEN(again));
    EXPECT_EQ(again.ops(DrawOp::Type::EndDoc).size(), 1);
    EXPECT_EQ(page->drawn.mid(0, 2), (QStringList{QStringLiteral("1/1"), QStringLiteral("2/1")}));
}

TEST_F(OutputPageTest, LongTablePagesBeyondSixteenBitsAndItsPrintoutSaysWhichRowsItHolds)
{
    // On screen the first rows; the scroll bar at its end shows the last.
    const clsTABELLE& screen = *page->TABELLE2;
    EXPECT_EQ(screen.EEZ(), 0);
    ASSERT_GT(screen.ELZ(), 10);
    // The number of rows in the on-screen window minus one. It stays the same when the bar moves.
    const int window = screen.ELZ() - screen.EEZ();
    FigureScrollBar* bar = page->vscBILD(2);
    ASSERT_TRUE(bar->Visible());
    // Moving the bar redraws figure 2, so TABELLE2 now holds the last window, which starts past
    // 32767.
    bar->setValue(bar->Max());  // the change handler redraws figure 2
    EXPECT_EQ(page->TABELLE2->ELZ(), Rows - 1);
    EXPECT_EQ(page->TABELLE2->EEZ(), Rows - 1 - window);
    EXPECT_GT(page->TABELLE2->EEZ(), 32767);

    // The printed window is the bar's, and the sheet says so.
    bar->setValue(bar->Max() / 2);
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    ASSERT_TRUE(page->DRUCKEN(paper));
    // The sheet's table was the one printed before the screen redraw; the
    // mark names its rows.
    const QStringList t = paper.texts();
    const auto mark = std::find_if(t.begin(), t.end(), [](const QString& s) { return s.startsWith(QStringLiteral("Zeilen ")); });
    ASSERT_NE(mark, t.end()) << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(mark->endsWith(QStringLiteral(" von 40000 gedruckt"))) << mark->toStdString();
    const QStringList words = mark->split(QLatin1Char(' '));
    // Words 1 and 3 of the mark are the first and last printed rows, numbered from 1.
    const int first = words.value(1).toInt(), last = words.value(3).toInt();
    EXPECT_GT(first, 1);
    EXPECT_LT(last, Rows);
    EXPECT_EQ(first, page->printedFirst + 1);
    EXPECT_EQ(last, page->printedLast + 1);
    EXPECT_NEAR(last - first, window, 1);  // measured against the bar, not the box
    // Printed cells: exactly the rows of the window.
    EXPECT_TRUE(t.contains(QString::number(first - 1)));
    EXPECT_TRUE(t.contains(QString::number(last - 1)));
    EXPECT_FALSE(t.contains(QString::number(last)));

    // All rows on the sheet: no mark.
    page->vscBILD(2)->setVisible(false);
    clsTABELLE all;
    RecordingSurface sheet(297, 2000, 96, Surface::Kind::Printer);
    sheet.setScaleMode(scalemode::Millimetre);
    all.EOBJEKT(&sheet);
    all.ELSB({Variant(20.0)});
    all.ELA({Variant(2.0)});
    all.ELFORMAT({QStringLiteral("0")});
    all.EYBALKEN(page->vscBILD(2));
    clsTABELLE::Cells h(0, 0, 0, 0);
    h(0, 0) = Variant("n");
    all.TABELLE(h);
    clsTABELLE::Cells d(0, 0, 0, 9);
    for (int r = 0; r < 10; ++r)
        d(0, r) = Variant(r);
    all.TABELLE(d, 1);
    EXPECT_FALSE(all.partPrinted());
    for (const QString& s : sheet.texts())
        EXPECT_FALSE(s.startsWith(QStringLiteral("Zeilen "))) << s.toStdString();
}

TEST_F(OutputPageTest, PrintedPageAsPicture)
{
    // At a third of the bar, the picture shows a middle window of the table with its mark.
    page->vscBILD(2)->setValue(page->vscBILD(2)->Max() / 3);
    // Prints the page and saves the sheet under this name; printed and saved report each step.
    PrintedSheet sheet(*page, QStringLiteral("sample_output_page.png"));
    ASSERT_TRUE(sheet.printed);
    ASSERT_TRUE(sheet.saved);
    // Something was drawn in the header band, in the figures and in the
    // footer band.
    EXPECT_GT(sheet.inkIn(0, 10, 297, 28, 128), 50);
    EXPECT_GT(sheet.inkIn(0, 40, 297, 170, 128), 500);
    EXPECT_GT(sheet.inkIn(0, 185, 297, 205, 128), 50);
}

}  // namespace
