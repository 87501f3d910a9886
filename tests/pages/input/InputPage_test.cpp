// The frame of the input graphics page: layout, progress, the figures of
// each method on paper, header and footer, the page keys and the diagram
// dialog on the system figure's right mouse button.

#include "InputPageTest.h"

#include "frmKONTEXT11.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// A stand-in for result page 1, for the page keys.
class NeighbourPage : public OutputPage {
public:
    NeighbourPage() : OutputPage(QStringLiteral("mdiSEITE1")) {}
    void Form_Load() override {}
    void BILD(int, int, float, float) override {}
    QString printTitle() const override { return QString(); }

protected:
    QList<Figure> printedFigures() const override { return {}; }
    void SEITENKOPFFUSS(int) override {}
};

class InputPageFrameTest : public InputPageTest {};

TEST_F(InputPageFrameTest, BoxesInTheirPlacesAndProgressOfTheLoad)
{
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
    mdiESEITE1* page = load();
    EXPECT_EQ(page->objectName(), QStringLiteral("mdiESEITE1"));
    const struct {
        int n;
        double left, top, width, height;  // mm
    } figureBoxes[] = {
        {111, 15, 30, 80, 67.5}, {116, 95, 30, 25, 67.5}, {112, 120, 30, 78, 67.5},
        {113, 198, 30, 57, 80},  {114, 15, 97.5, 80, 12.5}, {115, 15, 110, 240, 50},
    };
    for (const auto& b : figureBoxes) {
        const PictureBox* box = page->picBILD(b.n);
        ASSERT_NE(box, nullptr) << b.n;
        // Kept in whole pixels: within a pixel (0.26 mm) of the layout.
        EXPECT_NEAR(box->leftTwips() / units::TwipsPerMm, b.left, 0.27) << b.n;
        EXPECT_NEAR(box->topTwips() / units::TwipsPerMm, b.top, 0.27) << b.n;
        EXPECT_NEAR(units::pxToMm(box->width()), b.width, 0.27) << b.n;
        EXPECT_NEAR(units::pxToMm(box->height()), b.height, 0.27) << b.n;
    }
    EXPECT_EQ(bar.values, (QList<double>{5, 33, 66, 95}));
}

TEST_F(InputPageFrameTest, EachMethodPrintsItsFiguresUnderItsPageCount)
{
    const struct {
        int BVERF;
        const char* count;
        bool legend, scale, soils;
    } cases[] = {
        {0, "Seite 1/4", true, false, false},
        {1, "Seite 1/4", false, true, true},
        {2, "Seite 1/5", false, false, true},
    };
    for (const auto& c : cases) {
        db.connection()->execute(QStringLiteral("DELETE FROM E2"));
        general({.BVERF = c.BVERF, .Z = 0, .L = 10, .IT = 10, .IZ = 1});
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        auto paper = print(page);
        const QStringList t = paper->texts();
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.count))) << c.BVERF;
        EXPECT_TRUE(t.contains(QStringLiteral("Datensatz BG-Süd"))) << t.join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Baugrube Süd, Achse 4")));
        EXPECT_TRUE(t.contains(QStringLiteral("Projekt P-4711")));
        EXPECT_TRUE(t.contains(QStringLiteral("Allgemeine Daten")));
        EXPECT_TRUE(t.contains(QStringLiteral("Schichtenverlauf")));
        EXPECT_EQ(t.contains(QStringLiteral("e l.S.")), c.legend) << c.BVERF;
        EXPECT_EQ(t.contains(QStringLiteral("Lasten")), c.scale) << c.BVERF;
        EXPECT_EQ(t.contains(QStringLiteral("Bodenkennwerte")), c.soils) << c.BVERF;
        EXPECT_EQ(paper->ops(DrawOp::Type::EndDoc).size(), 1);
    }
}

TEST_F(InputPageFrameTest, PrintingWithoutHeaderLeavesItOffPaperAndScreen)
{
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    mdiESEITE1* page = load();
    page->KONTEXT(false, true, 0xFFFFFF, 0xFFFFFF);
    auto paper = print(page);
    EXPECT_FALSE(paper->texts().contains(QStringLiteral("Travenna")));
    EXPECT_TRUE(paper->texts().contains(QStringLiteral("Allgemeine Daten")));
    EXPECT_FALSE(page->BOKF);
}

TEST_F(InputPageFrameTest, PageUpShowsResultPageOneOnlyWhenItIsLoaded)
{
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new NeighbourPage; });
    mdiESEITE1* page = load();
    QTest::keyClick(page, Qt::Key_PageUp);
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_TRUE(host.hidden.isEmpty());
    host.loadPage(QStringLiteral("mdiSEITE1"));
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_TRUE(host.shown.isEmpty()) << "the first page has no page before it";
    QTest::keyClick(page, Qt::Key_PageUp);
    EXPECT_EQ(host.hidden, QStringList{QStringLiteral("mdiESEITE1")});
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("mdiSEITE1")});
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(shell.calls.last(), QStringLiteral("panel 15"));
}

TEST_F(InputPageFrameTest, RightButtonOnTheSystemFigureOpensTheDiagramDialog)
{
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
    layer(0, 1, 0, 1);
    layer(0, 1, 5, 2);
    mdiESEITE1* page = load();
    page->show();
    auto* before = page->TABELLE(113);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmKONTEXT11*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_FALSE(dialog->fromSystemPage());
        dialog->chkBO[2]->setChecked(false);  // layer boundaries off
        dialog->cmdOK->click();
    });
    QTest::mouseClick(page->picBILD(111), Qt::RightButton, {}, QPoint(40, 40));
    ASSERT_TRUE(seen);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BO2 FROM E2 WHERE ID = 1")).toInt32(), 0);
    EXPECT_NE(page->TABELLE(113), before) << "given displacements: the layer table is redrawn";

    // Other buttons and other boxes open nothing.
    QTest::mouseClick(page->picBILD(111), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseClick(page->picBILD(112), Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(InputPageFrameTest, AfterTheLoadFiguresKeepTheirStoredViews)
{
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    mdiESEITE1* page = load();
    db.connection()->execute(QStringLiteral("UPDATE G0 SET RL = 20 WHERE IDOBJEKT = 111"));
    db.connection()->execute(QStringLiteral("UPDATE G0 SET MX = 2 WHERE IDOBJEKT = 116"));
    page->KONTEXT(true, true, 0xFFFFFF, 0xFFFFFF);
    print(page);
    EXPECT_EQ(view(111, "RL"), 20);
    EXPECT_EQ(view(116, "MX"), 2);
}

TEST_F(InputPageFrameTest, OnScreenTheFiguresStandOnOneSheet)
{
    // Nothing lies under the legend 116 and the general data 112, between the
    // load scale 114 and the longer layer table 113; on paper that is white,
    // on screen it must not show the page's grey either, whatever the method
    // and whatever colours the page-layout dialog set.
    const struct {
        int BVERF;
        long page, boxes;  // colours after KONTEXT (0: as loaded)
    } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0xC0C0C0, 0xE0FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.BVERF << " boxes " << c.boxes);
        db.connection()->execute(QStringLiteral("DELETE FROM E2"));
        general({.BVERF = c.BVERF, .Z = 0, .L = 10, .IT = 10, .IZ = 1});
        if (c.BVERF == 0 && c.boxes == 0) {
            earth(1, 0, 0, 0);
            earth(1, 10, 20, 20);
            earth(2, 0, 0, 0);
            earth(2, 10, -30, -30);
        }
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        if (c.boxes != 0)
            page->KONTEXT(false, true, c.page, c.boxes);
        page->show();
        QCoreApplication::processEvents();
        const QImage screen = page->grab().toImage();
        if (c.BVERF == 0 && c.boxes == 0)
            screen.save(outputPath(QStringLiteral("input_page_screen_given_loads.png")));

        QRect block;
        for (const PictureBox* box : page->pictureBoxes())
            block |= box->geometry();
        const QColor boxColour = colors::toQColor(page->picBILD(111)->BackColor());
        int uncovered = 0;
        for (int y = block.top(); y <= block.bottom(); ++y) {
            for (int x = block.left(); x <= block.right(); ++x) {
                const QPoint p(x, y);
                const bool inBox = std::any_of(page->pictureBoxes().begin(), page->pictureBoxes().end(),
                                               [&](const PictureBox* b) { return b->geometry().contains(p); });
                if (!inBox && screen.pixelColor(p) != boxColour)
                    ++uncovered;
            }
        }
        EXPECT_EQ(uncovered, 0);
        // The gap under 116 and 112 is there to be covered.
        const QPoint gap(page->picBILD(112)->geometry().left(), page->picBILD(112)->geometry().bottom() + 10);
        EXPECT_FALSE(page->childAt(gap));
        EXPECT_EQ(screen.pixelColor(gap).name().toStdString(), boxColour.name().toStdString());
        // Beside the block, the page keeps its own colour.
        const QPoint beside(block.left() / 2, block.center().y());
        EXPECT_EQ(screen.pixelColor(beside).name().toStdString(),
                  colors::toQColor(page->BackColor()).name().toStdString());
        EXPECT_NE(page->BackColor(), page->picBILD(111)->BackColor());
    }
}

TEST_F(InputPageFrameTest, EveryTableOfTheLoadAddressesTheDataSetCurrentThen)
{
    // Data set 2 is current, data set 1 not: the head values, the general
    // data and the time step shown come from data set 2's rows of E1, E2
    // and A1 alike.
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    db.connection()->execute(QStringLiteral("UPDATE E1 SET AKT=0"));
    db.insert(QStringLiteral("E1"), {{"ID", 2}, {"KEN", "BG-West"}, {"AKT", true}});
    db.insert(QStringLiteral("E2"), {{"ID", 2}, {"BVERF", 2}, {"Z", 0}, {"L", 8}, {"IT", 8}, {"IZ", 1}, {"STPA", 1}});
    db.insert(QStringLiteral("A1"), {{"ID", 2}, {"BONEU", false}, {"AKTIZ", 1}});
    mdiESEITE1* page = load();
    EXPECT_EQ(page->ID(), 2);
    EXPECT_EQ(page->BVERF(), 2);
    EXPECT_EQ(page->AKTIZ(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(InputPageFrameTest, ACurrentDataSetThatCannotBeReadIsToldOnceAtTheLoad)
{
    // The number of the current data set lies beyond the range it is read
    // in. The page's tables take the data set its first table found, so
    // the failure is told once, not by each of the page's 13 tables; each
    // figure that cannot be made for it says so where it is missing.
    general({.BVERF = 0, .Z = 0, .L = 10, .IT = 10});
    db.connection()->execute(QStringLiteral("UPDATE E1 SET ID=5000000000"));
    for (int i = 0; i < 40; ++i)
        boxes.answer(vb::OK);
    mdiESEITE1* page = load();
    QStringList titles;
    for (const MessageRequest& b : boxes.boxes()) {
        titles << b.title;
        EXPECT_EQ(b.text, QStringLiteral("VB-Fehler: 6\nOverflow")) << b.title.toStdString();
    }
    EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(), "Datenfehler|Bild 111|Bild 116");
    EXPECT_EQ(page->ID(), 0);
    boxes.clear();
}

}  // namespace
