// The main road with the program's own pages, as far as they are built in:
// enter (a data set), calculate, read (page 1 in front, the input graphics
// page), print (to PDF) and send to a document. Screen copies of the main
// window are written as PNGs into the build folder for a person to look at.

#include "RoadFixture.h"
#include "ZipReader.h"

#include "PictureBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTest>

#if defined(TRAVENNA_HAS_PAGES_SYSTEM) && __has_include("mdiSEITE1.h")
#define ROAD_PAGE_1
#include "mdiSEITE1.h"
#endif
#if defined(ROAD_PAGE_1) && defined(TRAVENNA_HAS_PAGES_BEDDING) && __has_include("mdiSEITE2.h") && \
    __has_include("mdiSEITE3.h")
#define ROAD_PAGES_2_3
#endif
#if defined(ROAD_PAGES_2_3) && defined(TRAVENNA_HAS_PAGES_MOBILISATION) && __has_include("mdiSEITE4.h")
#define ROAD_PAGE_4
#endif
#if defined(TRAVENNA_HAS_PAGES_INPUT) && __has_include("mdiESEITE1.h")
#define ROAD_INPUT_PAGE
#include "mdiESEITE1.h"
#endif

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class RealPagesTest : public RoadTest {
protected:
    void start(void (*write)(const ConnectionPtr&))
    {
        startProgram(false);
        write(db());
        main->DATENSATZANZEIGEN();
    }
    // The main window as the engineer sees it, for looking at.
    void saveScreen(const QString& name)
    {
        main->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    }
    // The boxes shown by the test; none expected.
    void expectNoBoxes()
    {
        for (const MessageRequest& r : boxes.boxes())
            ADD_FAILURE() << "box " << s(r.title) << ": " << s(r.text);
        boxes.clear();
    }
};

#ifdef ROAD_PAGE_1

TEST_F(RealPagesTest, NeuberechnenShowsResultPageOneForEachMethod)
{
    const struct {
        const char* name;
        void (*write)(const ConnectionPtr&);
        const char* png;
        bool mobilisation;
    } methods[] = {
        {"given loads", [](const ConnectionPtr& c) { datasets::givenLoads(c); }, "road_page1_given_loads.png", false},
        {"given displacements", datasets::givenDisplacements, "road_page1_given_displacements.png", false},
        {"displacement-dependent", datasets::displacementDependent, "road_page1_displacement_dependent.png", true},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.name);
        start(m.write);
        evaluate(main->mnuNEUBERECHNEN);
        expectNoBoxes();

        auto* page1 = qobject_cast<mdiSEITE1*>(host().page(QStringLiteral("mdiSEITE1")));
        ASSERT_NE(page1, nullptr);
        EXPECT_EQ(s(inFront()), "mdiSEITE1");
        EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("mdiSEITE1")});
#ifdef ROAD_PAGES_2_3
        // The chain of the result pages, page 4 only for the
        // displacement-dependent method.
        QStringList chain{QStringLiteral("mdiSEITE1"), QStringLiteral("mdiSEITE2"), QStringLiteral("mdiSEITE3")};
#ifdef ROAD_PAGE_4
        if (m.mobilisation)
            chain << QStringLiteral("mdiSEITE4");
#endif
        EXPECT_EQ(loadedPages(), chain);
#endif
        EXPECT_FALSE(page1->BONEU()) << "the page's own copy is cleared after its load";
        EXPECT_EQ(boneu().toBool(), false);
        // The page was built from new results: it wrote the default view
        // rows of its diagrams.
        EXPECT_GT(db()->scalar(QStringLiteral("SELECT count(*) FROM [G0] WHERE [ID]=1")).toInt32(), 0);
        EXPECT_TRUE(panelsShown());
        EXPECT_FALSE(main->mnuDATEI->isEnabled());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(page1->size(), main->mdiArea()->viewport()->size());

        // The calculation's values, page 1's, (the pages after it), and the
        // end of the road.
        const QList<double> values = bar->plain();
        const QList<double> page1Values{5, 10, 20, 30, 40, 50};
        qsizetype at = -1;
        for (qsizetype i = 0; i + page1Values.size() <= values.size() && at < 0; ++i)
            if (values.mid(i, page1Values.size()) == page1Values)
                at = i;
        EXPECT_GT(at, 0) << "the calculation moves the bar first, then page 1";
        EXPECT_EQ(values.mid(values.size() - 2), (QList<double>{100, 0}));
        EXPECT_TRUE(main->autostart()->pgbBERECHNEN->isHidden());
        saveScreen(QString::fromLatin1(m.png));
        (void)m.mobilisation;

        boxes.clear();
        bar.reset();
        main.reset();
        QFile::remove(workingCopy());
    }
}

TEST_F(RealPagesTest, PageOneGoesToPdfAndToADocument)
{
    start(datasets::displacementDependent);
    evaluate(main->mnuNEUBERECHNEN);
    expectNoBoxes();
    OutputPage* page1 = host().page(QStringLiteral("mdiSEITE1"));
    ASSERT_NE(page1, nullptr);
    const int number = int(host().pagesInPageOrder().indexOf(page1)) + 1;

    // Printed alone to PDF: one A4-landscape file for the page.
    const QString chosen = root + QStringLiteral("/Seite.pdf");
    PrintChoice pdf;
    pdf.range = PrintChoice::Range::FromTo;
    pdf.fromPage = pdf.toPage = number;
    pdf.pdfFile = chosen;
    printAnswers.push_back(pdf);
    main->stbMAIN_PanelClick(11);
    expectNoBoxes();
    const QString file = root + QStringLiteral("/Seite-%1.pdf").arg(number);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_GT(QFileInfo(file).size(), 10000);

    // The document: every visible figure of the page with its name.
    main->stbMAIN_PanelClick(13);
    expectNoBoxes();
    ASSERT_EQ(opened.size(), 1);
    ZipReader odt(opened[0]);
    ASSERT_TRUE(odt.isValid());
    const QString content = QString::fromUtf8(odt.file(QStringLiteral("content.xml")));
    int pictures = 0;
    for (PictureBox* box : page1->pictureBoxes()) {
        if (box->isVisibleTo(page1)) {
            EXPECT_TRUE(content.contains(QStringLiteral(">%1<").arg(box->objectName()))) << s(box->objectName());
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0);
    EXPECT_EQ(content.count(QStringLiteral("<draw:image")), pictures);
}

TEST_F(RealPagesTest, EveryLoadedPageGoesToItsOwnPdfFile)
{
    start(datasets::displacementDependent);
    evaluate(main->mnuEINGABEGRAFIK);
    evaluate(main->mnuNEUBERECHNEN);
    expectNoBoxes();
    const int n = int(loadedPages().size());
    PrintChoice pdf;
    pdf.range = PrintChoice::Range::All;
    pdf.pdfFile = root + QStringLiteral("/Baugrube.pdf");
    printAnswers.push_back(pdf);
    main->stbMAIN_PanelClick(11);
    expectNoBoxes();
    for (int k = 1; k <= n; ++k)
        EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Baugrube-%1.pdf").arg(k))) << k;
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/Baugrube-%1.pdf").arg(n + 1)));
    // Page Up walks the result pages from page 1.
    OutputPage* page = host().page(QStringLiteral("mdiSEITE1"));
    QTest::keyClick(page, Qt::Key_PageUp);
    ASSERT_NE(host().page(QStringLiteral("mdiSEITE2")), nullptr);
    EXPECT_EQ(s(inFront()), "mdiSEITE2");
}

TEST_F(RealPagesTest, BerechnenShowsPageOneFromStoredResults)
{
    start([](const ConnectionPtr& c) { datasets::givenLoads(c); });
    evaluate(main->mnuNEUBERECHNEN);
    expectNoBoxes();
    main->stbMAIN_PanelClick(15);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int viewRows = db()->scalar(QStringLiteral("SELECT count(*) FROM [G0] WHERE [ID]=1")).toInt32();
    bar->values.clear();

    evaluate(main->mnuBERECHNEN);
    expectNoBoxes();
    EXPECT_EQ(s(inFront()), "mdiSEITE1");
    EXPECT_EQ(bar->plain().first(), 5.0) << "no calculation";
    EXPECT_EQ(db()->scalar(QStringLiteral("SELECT count(*) FROM [G0] WHERE [ID]=1")).toInt32(), viewRows);
    EXPECT_TRUE(panelsShown());
}

#endif

#ifdef ROAD_INPUT_PAGE

TEST_F(RealPagesTest, EingabegrafikShowsTheInputGraphicsPage)
{
    start(datasets::displacementDependent);
    evaluate(main->mnuEINGABEGRAFIK);
    expectNoBoxes();
    EXPECT_EQ(s(inFront()), "mdiESEITE1");
    EXPECT_TRUE(panelsShown());
    EXPECT_EQ(bar->plain(), (QList<double>{5, 33, 66, 95, 100, 0}));
    EXPECT_TRUE(main->isEnabled());
    saveScreen(QStringLiteral("road_input_page.png"));
}

#endif

}  // namespace
