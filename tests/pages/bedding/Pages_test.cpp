// Pages 2 and 3 as pages: the boxes in their millimetres, the load with its
// progress and the figures of each method, the header's page numbers, what a
// print holds and where, the page keys, the right mouse button on the
// bedding diagram, the time-step caption and paging by the scroll bars.

#include "BeddingFixture.h"

#include "FigureScrollBar.h"
#include "PictureBox.h"
#include "RecordingPage.h"
#include "clsKOPFFUSS.h"
#include "frmKONTEXTACHSE.h"

#include <QComboBox>
#include <QScrollBar>

namespace {

QString joined(const QStringList& t) { return t.join(QLatin1Char('|')); }

class PagesTest : public BeddingTest {
protected:
    // The left edge and the text of every printed text that equals one of
    // the titles (the tables' titles stand at their block's left edge plus
    // 2.5 mm).
    static QList<QPair<QString, double>> titlesAt(const RecordingSurface& paper, const QStringList& titles)
    {
        QList<QPair<QString, double>> found;
        for (const DrawOp& op : paper.ops(DrawOp::Type::Text))
            if (titles.contains(op.text))
                found << qMakePair(op.text, op.x1);
        return found;
    }
};

TEST_F(PagesTest, BoxesStandAtTheirMillimetres)
{
    mdiSEITE2* two = loadWith(&aFreeWall);
    mdiSEITE3* three = page3();
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(two->objectName(), QStringLiteral("mdiSEITE2"));
    EXPECT_EQ(three->objectName(), QStringLiteral("mdiSEITE3"));
    const struct {
        OutputPage* page;
        int n;
        double x, y, w, h;
        bool bar;
    } figureBoxes[] = {
        {two, 21, 15, 30, 105, 67.5, true},     {two, 22, 120, 30, 135, 45, true},  {two, 23, 15, 97.5, 80, 62.5, false},
        {two, 24, 95, 97.5, 25, 62.5, false},   {two, 25, 120, 75, 140, 85, true},  {three, 31, 15, 30, 102, 130, true},
        {three, 32, 117, 30, 69, 130, true},    {three, 33, 186, 30, 74, 130, true},
    };
    for (const auto& b : figureBoxes) {
        PictureBox* box = b.page->picBILD(b.n);
        ASSERT_NE(box, nullptr) << b.n;
        EXPECT_EQ(box->objectName(), QStringLiteral("picBILD%1").arg(b.n));
        // Whole pixels of 15 twips.
        EXPECT_NEAR(box->leftTwips(), b.x * 56.7, 15) << b.n;
        EXPECT_NEAR(box->topTwips(), b.y * 56.7, 15) << b.n;
        EXPECT_NEAR(box->width() * 15.0, b.w * 56.7, 15) << b.n;
        EXPECT_NEAR(box->height() * 15.0, b.h * 56.7, 15) << b.n;
        EXPECT_EQ(b.page->vscBILD(b.n) != nullptr, b.bar) << b.n;
    }
}

TEST_F(PagesTest, LoadDrawsTheFiguresOfTheMethodMovesTheBarAndLoadsTheNextPages)
{
    const struct {
        const char* what;
        Writer write;
        QList<double> bar;
        const char* loaded;
        const char* pageNumbers;
        bool table22, diagram;
    } cases[] = {
        {"given loads", &aFreeWall, {55, 65, 70, 95}, "mdiSEITE2|mdiSEITE3", "Seite 3/4|Seite 4/4", true, false},
        {"given displacements", &givenDisplacements, {55, 65, 70, 95}, "mdiSEITE2|mdiSEITE3", "Seite 3/4|Seite 4/4",
         false, false},
        // Page 4 moves the bar on from 75.
        {"displacement-dependent", &changesOfStepOne, {55, 65, 70}, "mdiSEITE2|mdiSEITE3|mdiSEITE4",
         "Seite 3/5|Seite 4/5", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearDataSet();
        c.write(*this);
        bar.values.clear();
        mdiSEITE2* two = load();
        EXPECT_EQ(bar.values, c.bar);
        EXPECT_EQ(joined(host.loaded), QString::fromLatin1(c.loaded));
        EXPECT_EQ(two->tabelle(21) != nullptr, true);
        EXPECT_EQ(two->tabelle(22) != nullptr, c.table22);
        EXPECT_EQ(two->grafik(23) != nullptr, c.diagram);
        EXPECT_EQ(two->grafik(24) != nullptr, c.diagram);
        EXPECT_EQ(two->grafik(26) != nullptr, c.diagram);
        EXPECT_NE(two->tabelle(25), nullptr);
        EXPECT_EQ(page3()->grafik(34) != nullptr, c.diagram);
        for (int n : {31, 32, 33})
            EXPECT_NE(page3()->tabelle(n), nullptr) << n;
        EXPECT_FALSE(two->BONEU()) << "later drawings use the stored view rows";
        EXPECT_FALSE(page3()->BONEU());
        EXPECT_TRUE(two->BOKF && two->BOKFS);
        const QString numbers = QStringLiteral("Seite %1/%2").arg(two->headerFooter()->SEITE()).arg(two->headerFooter()->SEITENANZAHL())
                                + QLatin1Char('|')
                                + QStringLiteral("Seite %1/%2").arg(page3()->headerFooter()->SEITE()).arg(page3()->headerFooter()->SEITENANZAHL());
        EXPECT_EQ(numbers, QString::fromLatin1(c.pageNumbers));
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(PagesTest, PrintHoldsTheFiguresOfTheMethodAtTheirOffsets)
{
    // A printed figure: its title (a text it draws) and where its left edge
    // stands: the box's left edge + the print offset + dx (a table's title
    // 2.5 mm into its block, the diagram's title 10 mm, the legend's labels
    // 5.5 mm, beside their line samples, the caption 0.2 mm), in the order
    // of printing. (Of the legend
    // only "Lasten P" fits its box in the recording sheet's wide letters.)
    struct Printed {
        const char* title;
        int box;
        double XDL, dx;
    };
    const Printed t21{"Bettung und Lasten", 21, 0, 2.5}, t22{"Stützelemente", 22, 0, 2.5},
        d23{"Bettungskräfte, Lasten und Auflagerkräfte", 23, 0, 10}, l24{"Lasten P", 24, -5, 5.5},
        c26{"Zeitschritt 1, Differenzwerte", 21, 0, 0.2}, t25{"Streifenkräfte", 25, 0, 2.5},
        empty21{"Leere Seite", 21, 0, 2.5};
    const struct {
        const char* what;
        Writer write;
        QList<Printed> page2, page3;
    } cases[] = {
        {"given loads",
         &aFreeWall,
         {t22, t25},
         {{"Erd- und Wasserdruck", 31, 0, 2.5}, {"Q- und M-Verlauf", 32, 2, 2.5}, {"Biegelinie", 33, 4, 2.5}}},
        {"given displacements",
         &givenDisplacements,
         {empty21},
         {{"Erddruck", 31, 0, 2.5}, {"M-Verlauf", 32, -12, 2.5}, {"Verschiebungsverlauf", 33, -16, 2.5}}},
        {"displacement-dependent, changes",
         &changesOfStepOne,
         {t21, t22, d23, l24, c26, t25},
         {{"Erd- und Wasserdruck", 31, 0, 2.5},
          {"Q- und M-Verlauf", 32, -5, 2.5},
          {"Verschiebungsverlauf", 33, -3, 2.5},
          {"Zeitschritt 1, Differenzwerte", 31, 0, 0.2}}},
    };
    const QStringList titles = {QStringLiteral("Bettung und Lasten"), QStringLiteral("Leere Seite"),
                                QStringLiteral("Stützelemente"), QStringLiteral("Bettungskräfte, Lasten und Auflagerkräfte"),
                                QStringLiteral("Lasten P"), QStringLiteral("Zeitschritt 1, Differenzwerte"),
                                QStringLiteral("Streifenkräfte"), QStringLiteral("Erd- und Wasserdruck"),
                                QStringLiteral("Erddruck"), QStringLiteral("Q- und M-Verlauf"), QStringLiteral("M-Verlauf"),
                                QStringLiteral("Biegelinie"), QStringLiteral("Verschiebungsverlauf")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdiSEITE2* two = loadWith(c.write);
        for (int p = 2; p <= 3; ++p) {
            TablePage* page = p == 2 ? static_cast<TablePage*>(two) : page3();
            RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
            ASSERT_TRUE(page->DRUCKEN(paper));
            EXPECT_EQ(paper.ops(DrawOp::Type::EndDoc).size(), 1);
            const auto found = titlesAt(paper, titles);
            const QList<Printed>& expected = p == 2 ? c.page2 : c.page3;
            QStringList names;
            for (const auto& f : found)
                names << f.first;
            ASSERT_EQ(found.size(), expected.size()) << p << " " << names.join(QLatin1Char('|')).toStdString();
            for (qsizetype i = 0; i < found.size(); ++i) {
                const Printed& e = expected[i];
                EXPECT_EQ(found[i].first, QString::fromUtf8(e.title));
                const double left = page->picBILD(e.box)->leftTwips() / 56.7;
                EXPECT_NEAR(found[i].second, left + e.XDL + e.dx, 0.01) << e.title;
            }
            // The caption stands 8 mm lower than on screen, at 40 mm.
            for (const DrawOp& op : paper.ops(DrawOp::Type::Text)) {
                if (op.text.startsWith(QLatin1String("Zeitschritt"))) {
                    EXPECT_NEAR(op.y1, page->picBILD(21 + 10 * (p - 2))->topTwips() / 56.7 + 8 + 2, 0.01);
                }
            }
        }
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(PagesTest, PageKeysLeadToTheNeighbouringPages)
{
    host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new RecordingPage(QStringLiteral("mdiSEITE1")); });
    const struct {
        Writer write;
        const char* shownAfterPageUpOnThree;
    } cases[] = {{&aFreeWall, ""}, {&givenDisplacements, ""}, {&changesOfStepOne, "mdiSEITE4"}};
    for (const auto& c : cases) {
        mdiSEITE2* two = loadWith(c.write);
        host.loadPage(QStringLiteral("mdiSEITE1"));
        host.shown.clear();
        host.hidden.clear();
        QTest::keyClick(two, Qt::Key_PageUp);
        QTest::keyClick(two, Qt::Key_PageDown);
        EXPECT_EQ(joined(host.shown), QStringLiteral("mdiSEITE3|mdiSEITE1"));
        EXPECT_EQ(joined(host.hidden), QStringLiteral("mdiSEITE2|mdiSEITE2"));
        host.shown.clear();
        QTest::keyClick(page3(), Qt::Key_PageUp);
        EXPECT_EQ(joined(host.shown), QString::fromLatin1(c.shownAfterPageUpOnThree)) << "Page 4 only for method 2";
        host.shown.clear();
        QTest::keyClick(page3(), Qt::Key_PageDown);
        EXPECT_EQ(joined(host.shown), QStringLiteral("mdiSEITE2"));
        shell.calls.clear();
        QTest::keyClick(page3(), Qt::Key_Escape);
        QTest::keyClick(two, Qt::Key_Q, Qt::AltModifier);
        EXPECT_EQ(joined(shell.calls), QStringLiteral("panel 15|Beenden"));
    }
}

TEST_F(PagesTest, RightButtonOnTheBeddingDiagramOpensItsAxisDialogForTheChangesOfAStep)
{
    const struct {
        const char* what;
        Writer write;
        Qt::MouseButton button;
        const char* caption;
    } cases[] = {
        {"changes", &changesOfStepOne, Qt::RightButton, "Kontextmenü Bettungskräfte, Auflagerkräfte und Lasten"},
        {"left button", &changesOfStepOne, Qt::LeftButton, ""},
        {"sums: the diagram holds a note", &sumsOfStepOne, Qt::RightButton, ""},
        {"given loads", &aFreeWall, Qt::RightButton, ""},
    };
    for (const auto& c : cases) {
        mdiSEITE2* two = loadWith(c.write);
        two->show();
        EXPECT_EQ(withDialog(two->picBILD(23), c.button, &cancel), QString::fromUtf8(c.caption)) << c.what;
        // The other boxes open nothing.
        for (int n : {21, 22, 24, 25})
            EXPECT_EQ(withDialog(two->picBILD(n), Qt::RightButton, &cancel), QString()) << n;
    }
    // Switching to the changes in the stored choices and redrawing table 21
    // is enough: the button follows the page's copy.
    mdiSEITE2* two = loadWith(&sumsOfStepOne);
    two->show();
    execute(QStringLiteral("UPDATE A1 SET BOA3=0"));
    endRows();
    two->BILD21();
    EXPECT_EQ(withDialog(two->picBILD(23), Qt::RightButton, &cancel),
              QStringLiteral("Kontextmenü Bettungskräfte, Auflagerkräfte und Lasten"));
}

TEST_F(PagesTest, AxisDialogStoresASymmetricRangeAndRedrawsTheDiagramAlone)
{
    mdiSEITE2* two = loadWith(&changesOfStepOne);
    two->show();
    // Automatic after the load: the bars run from -40 to 30, the axis
    // symmetric to 40, rounded by the scale lists to -50 .. 50.
    EXPECT_EQ(view(23, "XMIN"), -50);
    EXPECT_EQ(view(23, "XMAX"), 50);
    clsTABELLE* table21 = two->tabelle(21);
    clsGRAFIK* legend = two->grafik(24);
    withDialog(two->picBILD(23), Qt::RightButton, [](QWidget* d) {
        auto* dialog = static_cast<frmKONTEXTACHSE*>(d);
        EXPECT_EQ(dialog->cboXMIN->currentText(), QStringLiteral("-50"));
        dialog->cboXMIN->setCurrentIndex(dialog->cboXMIN->findText(QStringLiteral("-100")));
        dialog->cmdOK->click();
    });
    EXPECT_EQ(view(23, "XMIN"), -100);
    EXPECT_EQ(view(23, "XMAX"), 100);
    EXPECT_EQ(stored(QStringLiteral("SELECT BOA4 FROM A1 WHERE ID=1")).toInt32(), 1);
    // Redrawn at once with the preset range; the table and the legend stay.
    EXPECT_EQ(two->grafik(23)->view().XMIN, -100);
    EXPECT_EQ(two->tabelle(21), table21);
    EXPECT_EQ(two->grafik(24), legend);
    // Cancel stores nothing.
    execute(QStringLiteral("UPDATE A1 SET BOA4=0"));
    endRows();
    withDialog(two->picBILD(23), Qt::RightButton, [](QWidget* d) {
        auto* dialog = static_cast<frmKONTEXTACHSE*>(d);
        dialog->cboXMIN->setCurrentIndex(0);
        cancel(d);
    });
    EXPECT_EQ(view(23, "XMIN"), -100);
    EXPECT_EQ(stored(QStringLiteral("SELECT BOA4 FROM A1 WHERE ID=1")).toInt32(), 0);
}

TEST_F(PagesTest, TimeStepCaptionNamesTheStepAndTheView)
{
    const struct {
        Writer write;
        int AKTIZ;
        const char* caption;
    } cases[] = {
        {&sumsOfStepOne, 1, "Zeitschritt 1, Summenwerte"},
        {&changesOfStepOne, 0, "Zeitschritt 0, Differenzwerte"},
        {&aFreeWall, 0, ""},
        {&givenDisplacements, 1, ""},
    };
    for (const auto& c : cases) {
        mdiSEITE2* two = loadWith(c.write);
        execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1").arg(c.AKTIZ));
        endRows();
        two->BILD21();
        page3()->BILD31();
        for (int n : {26, 34}) {
            TablePage* page = n == 26 ? static_cast<TablePage*>(two) : page3();
            const QStringList t = drawn(page, n)->texts();
            EXPECT_EQ(joined(t), QString::fromLatin1(c.caption)) << n;
        }
    }
    // A data set without an A1 row: step 0, the changes.
    mdiSEITE2* two = loadWith(&sumsOfStepOne);
    execute(QStringLiteral("DELETE FROM A1"));
    endRows();
    two->BILD21();
    EXPECT_EQ(joined(drawn(two, 26)->texts()), QStringLiteral("Zeitschritt 0, Differenzwerte"));
}

TEST_F(PagesTest, ScrollBarsPageLongTablesAndAPrintHoldsTheRowsShown)
{
    // 40 sections of step 1: more rows than the boxes hold.
    clearDataSet();
    general({.BVERF = 2, .L = 40, .IT = 40, .IZ = 1});
    state(1, false);
    for (int i = 0; i < 40; ++i) {
        for (int k = 1; k <= 2; ++k) {
            row("A3", {{"ID", 1}, {"I0", 1}, {"K", k}, {"I1", i}, {"ZP", i + 0.5}, {"PEH", double(i)}, {"PW", 0.0}});
            row("A9_1", {{"ID", 1}, {"I0", 1}, {"K", k}, {"I1", i}, {"PER", double(i)}, {"PEM", 0.0}});
        }
        row("A9_2", {{"ID", 1}, {"I0", 1}, {"I1", i}, {"IKM", 1}, {"KM", 100.0}, {"KA", 50.0}});
        row("A8", {{"ID", 1}, {"I0", 1}, {"I1", i}, {"ZPS", double(i)}, {"S", 1.0}, {"R", 2.0}});
    }
    mdiSEITE2* two = load();
    for (int n : {21, 25}) {
        FigureScrollBar* scrollBar = two->vscBILD(n);
        ASSERT_TRUE(scrollBar->Visible()) << n;
        EXPECT_EQ(two->tabelle(n)->EEZ(), 0) << n;
        scrollBar->setValue(scrollBar->Max());
        // The end of the table is shown; printing holds the same rows.
        EXPECT_EQ(two->tabelle(n)->ELZ(), 39) << n;
        const int first = two->tabelle(n)->EEZ();
        EXPECT_GT(first, 0) << n;
        // The printed window ends with the same row and is marked as part
        // of the table; it may begin a row later, as the printer's window
        // leaves the room of the bar's top rule.
        const auto sheet = drawn(two, n);
        EXPECT_EQ(two->tabelle(n)->ELZ(), 39) << n;
        EXPECT_NEAR(two->tabelle(n)->EEZ(), first, 1) << n;
        EXPECT_TRUE(two->tabelle(n)->partPrinted()) << n;
    }
    // Scrolling table 21 clears its box and writes the caption again over
    // it: ink in the caption's place (2 mm from the top, above the title).
    auto captionInk = [&] {
        const QImage& img = two->picBILD(21)->surface().image();
        int dark = 0;
        const double pxPerMm = img.width() / (two->picBILD(21)->width() * 15.0 / 56.7);
        for (int y = int(2 * pxPerMm); y < int(5 * pxPerMm); ++y)
            for (int x = 0; x < int(40 * pxPerMm) && x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 160;
        return dark;
    };
    EXPECT_GT(captionInk(), 20);
    two->vscBILD(21)->setValue(0);
    EXPECT_EQ(two->tabelle(21)->EEZ(), 0);
    EXPECT_GT(captionInk(), 20);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

}  // namespace
