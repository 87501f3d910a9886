// The main road with the program's own pages:
// enter (a data set), calculate, read (page 1 in front, the input graphics
// page), print (to PDF) and send to a document. Screen copies of the main
// window are written as PNGs into the build folder for a person to look at.

#include "RoadFixture.h"
#include "ZipReader.h"

#include "ComboBoxAdapter.h"
#include "ImageSurface.h"
#include "PictureBox.h"
#include "frmKONTEXT11.h"
#include "frmAUSWAHL.h"
#include "frmKONTEXTACHSE.h"
#include "mdiESEITE1.h"
#include "mdiEINGABE.h"
#include "mdiSEITE1.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>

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
    // What the screen shows of a widget: the window system's picture of its
    // top-level window, cut to the widget. Unlike QWidget::grab(), nothing
    // is painted for it, so a box whose repaint was lost shows as lost.
    static QImage onScreen(QWidget* w)
    {
        QWidget* top = w->window();
        const QPoint at = w->mapTo(top, QPoint(0, 0));
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The figures of a page on screen as they were drawn: pixel by pixel,
    // but where a scroll bar of a box stands and beyond the screen's edge.
    void expectOnScreenAsDrawn(OutputPage* page, const QList<int>& figures)
    {
        for (int n : figures) {
            SCOPED_TRACE(n);
            // A time-step caption is drawn into its table's box.
            PictureBox* box = page->picBILD(n);
            if (!box)
                continue;
            const QImage drawn = box->surface().image().convertToFormat(QImage::Format_RGB32);
            const QImage shown = onScreen(box);
            ASSERT_FALSE(shown.isNull());
            ASSERT_LE(shown.width(), drawn.width());
            ASSERT_EQ(shown.height(), drawn.height());
            QRegion bars;
            for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible())
                    bars += child->geometry();
            int differing = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (!bars.contains(QPoint(x, y)) && shown.pixel(x, y) != drawn.pixel(x, y))
                        ++differing;
            EXPECT_EQ(differing, 0) << "the screen shows the figure as drawn";
        }
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A mouse button on a figure box, and `act` on the modal dialog it
    // opens; false when none opened.
    static bool withDialogOn(QWidget* box, Qt::MouseButton button, const std::function<void(QWidget*)>& act)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened = true;
                act(dialog);
            }
        });
        QTest::mousePress(box, button, {}, QPoint(20, 20));
        QTest::mouseRelease(box, button, {}, QPoint(20, 20));
        settle();
        return opened;
    }
    // The boxes shown by the test; none expected.
    void expectNoBoxes()
    {
        for (const MessageRequest& r : boxes.boxes())
            ADD_FAILURE() << "box " << s(r.title) << ": " << s(r.text);
        boxes.clear();
    }
};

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
        // The chain of the result pages, page 4 only for the
        // displacement-dependent method.
        QStringList chain{QStringLiteral("mdiSEITE1"), QStringLiteral("mdiSEITE2"), QStringLiteral("mdiSEITE3")};
        if (m.mobilisation)
            chain << QStringLiteral("mdiSEITE4");
        EXPECT_EQ(loadedPages(), chain);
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

// After OK in the diagram dialog the screen shows every redrawn figure as
// it was drawn, without the page being shown anew: on result page 1 and on
// the input graphics page, which both open the dialog, and on the result
// pages behind page 1 once they are shown. The drawing of a figure lets
// pending events run (its view row is written), so a repaint of its box can
// run before the figure is complete.
TEST_F(RealPagesTest, DiagramDialogOkLeavesTheRedrawnFiguresOnScreen)
{
    start(datasets::displacementDependent);
    evaluate(main->mnuEINGABEGRAFIK);
    evaluate(main->mnuNEUBERECHNEN);
    expectNoBoxes();
    auto expectShown = [&](const QString& name) {
        SCOPED_TRACE(s(name));
        OutputPage* page = host().page(name);
        ASSERT_NE(page, nullptr);
        expectOnScreenAsDrawn(page, frmKONTEXT11::figuresToRedraw(name, 2));
    };
    // The dialog opened on a figure: the last time step, its sums, OK.
    auto chooseLastStep = [&](OutputPage* page, int figure) {
        EXPECT_TRUE(withDialogOn(page->picBILD(figure), Qt::RightButton, [](QWidget* d) {
            auto* dialog = qobject_cast<frmKONTEXT11*>(d);
            if (!dialog)
                return;
            dialog->AKTIZ().setListIndex(dialog->cboAKTIZ->count() - 1);
            if (dialog->optBOA3[0]->isVisible())
                dialog->optBOA3[0]->setChecked(true);
            dialog->cmdOK->click();
        }));
        expectNoBoxes();
    };

    OutputPage* page1 = host().page(QStringLiteral("mdiSEITE1"));
    ASSERT_NE(page1, nullptr);
    settle();
    chooseLastStep(page1, 11);
    EXPECT_EQ(db()->scalar(QStringLiteral("SELECT [AKTIZ] FROM [A1] WHERE [ID]=1")).toInt32(), 2);
    // Every figure of page 1 holds a drawing: the screen is not compared
    // with an empty box.
    for (int n : frmKONTEXT11::figuresToRedraw(QStringLiteral("mdiSEITE1"), 2)) {
        QImage drawn = page1->picBILD(n)->surface().image().convertToFormat(QImage::Format_RGB32);
        QImage white(drawn.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_FALSE(drawn == white) << n;
    }
    expectShown(QStringLiteral("mdiSEITE1"));
    saveScreen(QStringLiteral("road_page1_after_diagram_dialog.png"));
    onScreen(main.get()).save(QDir(QCoreApplication::applicationDirPath()).filePath(
        QStringLiteral("road_page1_after_diagram_dialog_screen.png")));

    // The pages behind it, shown one after the other.
    for (const char* name : {"mdiSEITE2", "mdiSEITE3"}) {
        QTest::keyClick(host().page(inFront()), Qt::Key_PageUp);
        settle();
        ASSERT_EQ(s(inFront()), name);
        expectShown(QString::fromLatin1(name));
    }

    // The input graphics page opens the dialog too.
    OutputPage* input = host().page(QStringLiteral("mdiESEITE1"));
    ASSERT_NE(input, nullptr);
    host().showPage(QStringLiteral("mdiESEITE1"));
    settle();
    ASSERT_EQ(s(inFront()), "mdiESEITE1");
    chooseLastStep(input, 111);
    expectShown(QStringLiteral("mdiESEITE1"));
}

// The other dialogs that redraw figures of a shown page: the axis dialogs
// of the section-force diagrams and of the bedding diagram, and the dialog
// of the mobilisation diagrams, which redraws its whole page.
TEST_F(RealPagesTest, TheOtherDiagramDialogsLeaveTheirFiguresOnScreen)
{
    start(datasets::displacementDependent);
    evaluate(main->mnuNEUBERECHNEN);
    expectNoBoxes();
    // A range from the dialog's list, OK.
    auto axisRange = [](QWidget* d) {
        auto* dialog = qobject_cast<frmKONTEXTACHSE*>(d);
        if (!dialog)
            return;
        dialog->XMIN().setListIndex(dialog->cboXMIN->findText(QStringLiteral("-50")));
        dialog->cmdOK->click();
    };
    const struct {
        const char* page;
        int figure;
        std::function<void(QWidget*)> act;
        QList<int> redrawn;
    } cases[] = {
        {"mdiSEITE1", 15, axisRange, {15}},
        {"mdiSEITE2", 23, axisRange, {23}},
        {"mdiSEITE4", 41,
         [](QWidget* d) {
             for (QPushButton* b : d->findChildren<QPushButton*>())
                 if (b->text() == QLatin1String("OK"))
                     return b->click();
         },
         {41, 42, 43, 44, 45, 46}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const QString name = QString::fromLatin1(c.page);
        host().showPage(name);
        settle();
        ASSERT_EQ(s(inFront()), c.page);
        OutputPage* page = host().page(name);
        EXPECT_TRUE(withDialogOn(page->picBILD(c.figure), Qt::RightButton, c.act));
        expectNoBoxes();
        expectOnScreenAsDrawn(page, c.redrawn);
    }
}

// Every page of each demo wall, printed as the engineer gets it, written as
// PNGs beside the test program ("demo_<method>_<n>.png", n in page order)
// for a person to look at.
TEST_F(RealPagesTest, EveryPageOfEachDemoWallPrintsAsAPicture)
{
    const struct {
        const char* name;
        void (*write)(const ConnectionPtr&);
        int pages;
    } methods[] = {
        {"given_loads", [](const ConnectionPtr& c) { datasets::givenLoads(c); }, 4},
        {"given_displacements", datasets::givenDisplacements, 4},
        {"displacement_dependent", datasets::displacementDependent, 5},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.name);
        start(m.write);
        evaluate(main->mnuEINGABEGRAFIK);
        evaluate(main->mnuNEUBERECHNEN);
        expectNoBoxes();
        const QList<OutputPage*> pages = host().pagesInPageOrder();
        EXPECT_EQ(pages.size(), m.pages);
        auto printAll = [&](const QString& name) {
            for (qsizetype i = 0; i < pages.size(); ++i) {
                auto sheet = ImageSurface::fromMillimetres(297, 210, 150, Surface::Kind::Printer);
                sheet->setBackColor(0xFFFFFF);
                sheet->Cls();
                EXPECT_TRUE(pages[i]->DRUCKEN(*sheet)) << i;
                const QString file =
                    QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("%1_%2.png").arg(name).arg(i + 1));
                EXPECT_TRUE(sheet->save(file)) << s(file);
            }
            expectNoBoxes();
        };
        printAll(QStringLiteral("demo_%1").arg(QLatin1String(m.name)));
        // The displacement-dependent wall at its last step, summed up and
        // as the changes of the step, chosen in the diagram dialog.
        if (m.pages == 5) {
            for (int sums : {0, 1}) {
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<frmKONTEXT11*>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    dialog->AKTIZ().setListIndex(dialog->cboAKTIZ->count() - 1);
                    dialog->optBOA3[sums]->setChecked(true);
                    dialog->cmdOK->click();
                });
                OutputPage* page1 = host().page(QStringLiteral("mdiSEITE1"));
                QTest::mousePress(page1->picBILD(11), Qt::RightButton, {}, QPoint(20, 20));
                QTest::mouseRelease(page1->picBILD(11), Qt::RightButton, {}, QPoint(20, 20));
                printAll(QStringLiteral("demo_%1_last_step_%2")
                             .arg(QLatin1String(m.name), sums == 0 ? QStringLiteral("sums") : QStringLiteral("changes")));
            }
        }
        bar.reset();
        main.reset();
        QFile::remove(workingCopy());
    }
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

// What the engineer does with a data set the calculation refused: he opens
// it, mends it, saves it over itself and calculates it, closes the pages
// and opens it again. It stays the current data set throughout: the
// refusal, the open, the save over it, the calculation and its pages change
// no data set's current flag but the save's own, and the picker offers it
// selected, so that "&Öffnen" opens it again.
TEST_F(RealPagesTest, ARefusedDataSetMendedSavedOverAndCalculatedStaysCurrent)
{
    start([](const ConnectionPtr& c) { datasets::givenLoads(c, 0); });  // L = 0: refused
    auto currentLabels = [this] {
        return db()->scalar(QStringLiteral("SELECT group_concat(KEN) FROM E1 WHERE AKT<>0")).displayText();
    };
    boxes.answer(vb::OK);
    evaluate(main->mnuNEUBERECHNEN);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(loadedPages().isEmpty());
    EXPECT_EQ(s(currentLabels()), "BG-1");
    boxes.clear();

    pick(QStringLiteral("BG-1"));
    main->mnuOEFFNEN->trigger();
    ASSERT_TRUE(formOpen());
    form()->txtL->setText(QStringLiteral("9,3"));
    boxes.answer(vb::Yes);  // save over BG-1
    main->stbMAIN_PanelClick(8);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "Soll der vorhandene Datensatz BG-1 überschrieben werden?");
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(s(currentLabels()), "BG-1");
    boxes.clear();

    evaluate(main->mnuNEUBERECHNEN);
    expectNoBoxes();
    EXPECT_EQ(loadedPages().first(), QStringLiteral("mdiSEITE1"));
    main->stbMAIN_PanelClick(15);
    EXPECT_TRUE(loadedPages().isEmpty());
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(s(currentLabels()), "BG-1");

    QString offered;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmAUSWAHL*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        for (const QListWidgetItem* item : picker->lstKEN->selectedItems())
            offered += item->text();
        picker->cmdOK->click();
    });
    main->mnuOEFFNEN->trigger();
    expectNoBoxes();
    EXPECT_EQ(s(offered), "BG-1");
    ASSERT_TRUE(formOpen());
    EXPECT_EQ(s(form()->txtKEN->text()), "BG-1");
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "BG-1");
    main->stbMAIN_PanelClick(9);
}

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

}  // namespace
