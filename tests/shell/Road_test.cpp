// The evaluation menu's operations on data sets of each method: the
// calculation road "&Neuberechnen", the stored results "&Berechnen" and the
// input graphics page "&Eingabegrafik", with the fake pages in place of the
// program's pages.

#include "RoadFixture.h"

#include "EventPump.h"

#include <QApplication>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

using BarValue = RoadTest::BarValue;

TEST_F(RoadTest, NeuberechnenCalculatesAndShowsPageOneForEachMethod)
{
    const struct {
        const char* name;
        void (*write)(const ConnectionPtr&);
        QStringList pages;
        QList<double> pageProgress;
    } methods[] = {
        {"given loads", [](const ConnectionPtr& c) { datasets::givenLoads(c); },
         {"mdiSEITE1", "mdiSEITE2", "mdiSEITE3"}, {5, 10, 20, 30, 40, 50, 55, 65, 70, 95}},
        {"given displacements", datasets::givenDisplacements,
         {"mdiSEITE1", "mdiSEITE2", "mdiSEITE3"}, {5, 10, 20, 30, 40, 50, 55, 65, 70, 95}},
        {"displacement-dependent", datasets::displacementDependent,
         {"mdiSEITE1", "mdiSEITE2", "mdiSEITE3", "mdiSEITE4"},
         {5, 10, 20, 30, 40, 50, 55, 65, 70, 75, 80, 83, 85, 90, 95}},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.name);
        startProgram();
        m.write(db());
        main->mnuAUSWERTEN_Open();
        EXPECT_FALSE(main->mnuBERECHNEN->isEnabled());
        EXPECT_EQ(boneu().toBool(), true);

        evaluate(main->mnuNEUBERECHNEN);

        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        EXPECT_EQ(boneu().toBool(), false);
        EXPECT_EQ(db()->scalar(QStringLiteral("SELECT count(*) FROM [A1]")).toInt32(), 1);
        EXPECT_GT(db()->scalar(QStringLiteral("SELECT count(*) FROM [A7] WHERE [ID]=1")).toInt32(), 0);
        // Every page was built from new results, in the order of the chain.
        QStringList loads;
        for (const QString& p : m.pages)
            loads << QStringLiteral("load %1 BONEU 1").arg(p);
        EXPECT_EQ(FakePage::log, loads);
        EXPECT_EQ(loadedPages(), m.pages);
        EXPECT_EQ(s(inFront()), "mdiSEITE1");
        EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("mdiSEITE1")});
        EXPECT_TRUE(panelsShown());
        EXPECT_EQ(main->stbMAIN->bevel(11), StatusPanelBar::Bevel::Raised);
        EXPECT_FALSE(main->mnuDATEI->isEnabled());
        EXPECT_TRUE(main->mnuAUSWERTEN->isEnabled());
        EXPECT_TRUE(main->mnuEXTRAS->isEnabled());
        EXPECT_FALSE(main->mnuWERKZEUGE->menuAction()->isEnabled()) << "switching the window on enables no entry";
        EXPECT_TRUE(main->BOAENDERUNG());
        EXPECT_TRUE(main->isEnabled());

        // The progress: the calculation's values and the pages' while the
        // window takes no input, then the road's end: 100, the pause, the
        // bar hidden and back at 0.
        const QList<BarValue>& v = bar->values;
        ASSERT_GE(v.size(), m.pageProgress.size() + 3);
        const qsizetype firstPage = v.size() - 2 - m.pageProgress.size();
        EXPECT_GT(firstPage, 0) << "the calculation moves the bar first";
        EXPECT_EQ(bar->plain().mid(firstPage, m.pageProgress.size()), m.pageProgress);
        for (qsizetype i = 0; i < firstPage + m.pageProgress.size(); ++i) {
            EXPECT_TRUE(v[i].barShown) << i;
            EXPECT_FALSE(v[i].windowEnabled) << i;
        }
        EXPECT_EQ(v[v.size() - 2], (BarValue{100, true, true}));
        EXPECT_EQ(v.last(), (BarValue{0, false, true}));
        EXPECT_EQ(pauses, QList<int>{1500});

        // The stored results can now be shown.
        main->mnuAUSWERTEN_Open();
        EXPECT_TRUE(main->mnuBERECHNEN->isEnabled());
        boxes.clear();
        bar.reset();
        main.reset();
        pauses.clear();
        QFile::remove(workingCopy());
    }
}

// What every way out of an operation that built nothing leaves: the start
// screen, no page buttons, a window that takes input, no progress bar.
void expectStartScreen(frmMAIN& main, ShellPageHost& host)
{
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.mdiArea()->isEnabled());
    EXPECT_TRUE(main.mnuAUSWERTEN->isEnabled());
    EXPECT_TRUE(main.autostart()->pgbBERECHNEN->isHidden());
    EXPECT_EQ(main.autostart()->pgbBERECHNEN->value(), 0);
    for (OutputPage* p : host.pagesInPageOrder())
        EXPECT_TRUE(p->parentWidget()->isHidden()) << s(p->objectName());
    for (int i = 10; i <= 15; ++i)
        EXPECT_FALSE(main.stbMAIN->isPanelVisible(i)) << i;
    EXPECT_TRUE(main.mnuDATEI->isEnabled());
}

TEST_F(RoadTest, RefusedCalculationLeavesTheStartScreenAndNewResultsPending)
{
    startProgram();
    datasets::givenLoads(db(), 0.0);  // a wall of length 0
    boxes.answer(vb::OK);
    evaluate(main->mnuNEUBERECHNEN);

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).contains(QStringLiteral("Feld „Wandlänge [m]“: Die Wandlänge ist 0 m"))) << s(text(0));
    EXPECT_FALSE(bar->values.isEmpty());
    EXPECT_FALSE(bar->values.first().windowEnabled) << "the calculation runs with the window switched off";
    EXPECT_EQ(boneu().toBool(), true);
    EXPECT_TRUE(loadedPages().isEmpty());
    EXPECT_TRUE(FakePage::log.isEmpty());
    expectStartScreen(*main, host());
    EXPECT_FALSE(main->BOAENDERUNG());
    main->mnuAUSWERTEN_Open();
    EXPECT_FALSE(main->mnuBERECHNEN->isEnabled());
}

TEST_F(RoadTest, CancelInTheOperationsErrorBoxLeavesAWindowThatTakesInput)
{
    const struct {
        const char* locale;
        QAction* frmMAIN::*entry;
        const char* failingPage;
        const char* title;
    } cases[] = {
        {"de_DE", &frmMAIN::mnuNEUBERECHNEN, "mdiSEITE1", "&Neuberechnen"},
        {"en_GB", &frmMAIN::mnuNEUBERECHNEN, "mdiSEITE2", "Calculate &First"},
        {"de_DE", &frmMAIN::mnuBERECHNEN, "mdiSEITE1", "&Berechnen"},
        {"de_DE", &frmMAIN::mnuEINGABEGRAFIK, "mdiESEITE1", "&Eingabegrafik"},
        {"en_GB", &frmMAIN::mnuEINGABEGRAFIK, "mdiESEITE1", "&Graphics of Input Data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        locale = QLocale(QString::fromLatin1(c.locale));
        startProgram();
        datasets::givenLoads(db());
        // Stored results, so that "&Berechnen" is offered.
        db()->execute(QStringLiteral("INSERT INTO [A1] ([ID],[BONEU]) VALUES (1,0)"));
        FakePage::failLoad << QString::fromLatin1(c.failingPage);
        boxes.answer(vb::Cancel);
        evaluate(main.get()->*c.entry);

        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), c.title);
        EXPECT_EQ(s(text(0)), "VB-Error: 5\nInvalid procedure call or argument");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
        expectStartScreen(*main, host());
        EXPECT_FALSE(main->BOAENDERUNG());
        if (c.entry == &frmMAIN::mnuNEUBERECHNEN) {
            EXPECT_EQ(boneu().toBool(), true) << "the pages were not built";
        }
        boxes.clear();
        bar.reset();
        main.reset();
        QFile::remove(workingCopy());
    }
}

TEST_F(RoadTest, OkInTheErrorBoxGoesOnWithTheNextStep)
{
    startProgram();
    datasets::givenLoads(db());
    FakePage::failLoad << QStringLiteral("mdiSEITE1");
    boxes.answer(vb::OK);
    evaluate(main->mnuNEUBERECHNEN);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // Page 1 broke off its load (its own pages were not loaded), the road
    // went on: page 1 shown, buttons, results no longer new.
    EXPECT_EQ(loadedPages(), QStringList{QStringLiteral("mdiSEITE1")});
    EXPECT_EQ(s(inFront()), "mdiSEITE1");
    EXPECT_TRUE(panelsShown());
    EXPECT_EQ(boneu().toBool(), false);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(RoadTest, BerechnenShowsTheStoredResultsWithoutCalculating)
{
    startProgram();
    datasets::givenLoads(db());
    evaluate(main->mnuNEUBERECHNEN);
    ASSERT_TRUE(boxes.boxes().isEmpty());
    main->stbMAIN_PanelClick(15);  // Schließen
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(loadedPages().isEmpty());
    // A stored result that a calculation would write anew.
    db()->execute(QStringLiteral("UPDATE [A1] SET [WL]=123.5 WHERE [ID]=1"));
    const int rows = db()->scalar(QStringLiteral("SELECT count(*) FROM [A7]")).toInt32();
    main->setBOAENDERUNG(false);
    FakePage::log.clear();
    bar->values.clear();
    pauses.clear();

    evaluate(main->mnuBERECHNEN);

    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FLOAT_EQ(db()->scalar(QStringLiteral("SELECT [WL] FROM [A1] WHERE [ID]=1")).toDouble(), 123.5f);
    EXPECT_EQ(db()->scalar(QStringLiteral("SELECT count(*) FROM [A7]")).toInt32(), rows);
    EXPECT_EQ(boneu().toBool(), false);
    EXPECT_EQ(FakePage::log, (QStringList{"load mdiSEITE1 BONEU 0", "load mdiSEITE2 BONEU 0", "load mdiSEITE3 BONEU 0"}));
    // No calculation values: the pages' own, then the end.
    EXPECT_EQ(bar->plain(), (QList<double>{5, 10, 20, 30, 40, 50, 55, 65, 70, 95, 100, 0}));
    EXPECT_FALSE(bar->values.first().windowEnabled);
    EXPECT_EQ(bar->values.last(), (BarValue{0, false, true}));
    EXPECT_EQ(pauses, QList<int>{1500});
    EXPECT_EQ(s(inFront()), "mdiSEITE1");
    EXPECT_TRUE(panelsShown());
    EXPECT_FALSE(main->mnuDATEI->isEnabled());
    EXPECT_TRUE(main->BOAENDERUNG());
}

TEST_F(RoadTest, EingabegrafikShowsTheInputGraphicsPage)
{
    startProgram();
    datasets::givenLoads(db());
    evaluate(main->mnuEINGABEGRAFIK);

    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(loadedPages(), QStringList{QStringLiteral("mdiESEITE1")});
    EXPECT_EQ(s(inFront()), "mdiESEITE1");
    EXPECT_TRUE(panelsShown());
    EXPECT_FALSE(main->mnuDATEI->isEnabled());
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_EQ(boneu().toBool(), true) << "the A1 row is not touched";
    // The page's values, then 100, the pause, 0 and the bar hidden; the
    // window takes input again only after that.
    EXPECT_EQ(bar->values, (QList<BarValue>{{5, true, false}, {33, true, false}, {66, true, false}, {95, true, false},
                                            {100, true, false}, {0, true, false}}));
    EXPECT_TRUE(main->autostart()->pgbBERECHNEN->isHidden());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(pauses, QList<int>{1500});
}

TEST_F(RoadTest, NeuberechnenRebuildsResultPagesButKeepsTheInputGraphicsPage)
{
    startProgram();
    datasets::givenLoads(db());
    evaluate(main->mnuEINGABEGRAFIK);
    evaluate(main->mnuNEUBERECHNEN);
    EXPECT_EQ(loadedPages(), (QStringList{"mdiESEITE1", "mdiSEITE1", "mdiSEITE2", "mdiSEITE3"}));
    OutputPage* firstRun = host().page(QStringLiteral("mdiSEITE1"));
    OutputPage* input = host().page(QStringLiteral("mdiESEITE1"));

    // Again, without going back to the start screen: the result pages are
    // built anew from the new A1 row; the input graphics page stays.
    FakePage::log.clear();
    evaluate(main->mnuNEUBERECHNEN);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(FakePage::log, (QStringList{"load mdiSEITE1 BONEU 1", "load mdiSEITE2 BONEU 1", "load mdiSEITE3 BONEU 1"}));
    EXPECT_EQ(loadedPages(), (QStringList{"mdiESEITE1", "mdiSEITE1", "mdiSEITE2", "mdiSEITE3"}));
    EXPECT_NE(host().page(QStringLiteral("mdiSEITE1")), firstRun);
    EXPECT_EQ(host().page(QStringLiteral("mdiESEITE1")), input);
    EXPECT_EQ(s(inFront()), "mdiSEITE1");

    // "&Berechnen" and "&Eingabegrafik" show a loaded page as it is.
    FakePage::log.clear();
    OutputPage* second = host().page(QStringLiteral("mdiSEITE1"));
    evaluate(main->mnuBERECHNEN);
    evaluate(main->mnuEINGABEGRAFIK);
    EXPECT_TRUE(FakePage::log.isEmpty());
    EXPECT_EQ(host().page(QStringLiteral("mdiSEITE1")), second);
    EXPECT_EQ(s(inFront()), "mdiESEITE1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedPages().size(), 4);
}

TEST_F(RoadTest, FailedRecalculationWithOnlyOldResultPagesReturnsToTheStartScreen)
{
    startProgram();
    datasets::givenLoads(db());
    evaluate(main->mnuNEUBERECHNEN);
    ASSERT_EQ(s(inFront()), "mdiSEITE1");
    // The input changes to a wall the calculation refuses.
    db()->execute(QStringLiteral("UPDATE [E2] SET [L]=0 WHERE [ID]=1"));
    boxes.answer(vb::OK);
    evaluate(main->mnuNEUBERECHNEN);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The old results' pages went; nothing shows results of other input.
    EXPECT_TRUE(loadedPages().isEmpty());
    expectStartScreen(*main, host());
    EXPECT_EQ(boneu().toBool(), true);
}

TEST_F(RoadTest, PagesLiveInTheMainWindowAtItsClientSize)
{
    startProgram();
    datasets::givenLoads(db());
    evaluate(main->mnuNEUBERECHNEN);
    const QSize client = main->mdiArea()->viewport()->size();
    for (OutputPage* p : host().pagesInPageOrder()) {
        EXPECT_EQ(p->size(), client) << s(p->objectName());
        // Its header was drawn at that size, hidden pages' too.
        EXPECT_EQ(p->windowSurface().image().size(), client) << s(p->objectName());
        EXPECT_EQ(p->parentWidget()->parentWidget(), main->mdiArea()->viewport());
    }
    EXPECT_DOUBLE_EQ(host().frame().ScaleWidth(), client.width() * 15.0);
    EXPECT_DOUBLE_EQ(host().frame().ScaleHeight(), client.height() * 15.0);
    EXPECT_EQ(host().dialogOwner(), main.get());
    EXPECT_EQ(PageHost::installed(), &host());
    main.reset();
    EXPECT_EQ(PageHost::installed(), nullptr);
}

}  // namespace
