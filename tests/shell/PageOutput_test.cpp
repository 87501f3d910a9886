// The status buttons on the loaded pages: the page switcher (Anzeigen) and
// the pages' Page Up and Page Down, printing a range of pages to a printer
// or to PDF files (Drucken), the screen copy (Kopie) and the document of the
// page's figures (Word); with the fake pages.

#include "Accounts.h"
#include "FileSizeLimit.h"
#include "KeptModes.h"
#include "OtherAccount.h"
#include "RoadFixture.h"
#include "ZipReader.h"

#include "frmANZEIGEN.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QXmlStreamReader>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class PageOutputTest : public RoadTest {
protected:
    // The program with a data set of the displacement-dependent method
    // (pages 1 to 4) and, when asked, the input graphics page first.
    void buildPages(bool inputPage)
    {
        startProgram();
        datasets::displacementDependent(db());
        main->DATENSATZANZEIGEN();
        if (inputPage)
            evaluate(main->mnuEINGABEGRAFIK);
        evaluate(main->mnuNEUBERECHNEN);
        ASSERT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        FakePage::log.clear();
    }
    void showOnly(const QString& name)
    {
        for (OutputPage* p : host().pagesInPageOrder())
            host().hidePage(p->objectName());
        host().showPage(name);
    }
    frmANZEIGEN* openSwitcher()
    {
        main->stbMAIN_PanelClick(10);
        return main->pageSwitcher();
    }
    QString jpgFolder() const { return projectFolder + QStringLiteral("/JPG"); }
    // The project folder open to every member; bernd, one of them, makes the
    // JPG folder as the first one to make a screen copy does, open to all.
    void berndMakesTheJpgFolder(const OtherAccount& bernd)
    {
        for (const QString& way : {root, projectsFolder})
            ASSERT_EQ(::chmod(QFile::encodeName(way).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(projectFolder).constData(), 0777), 0);
        const QString folder = jpgFolder();
        ASSERT_EQ(s(bernd.run([&] {
                      return ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 &&
                                     ::chmod(QFile::encodeName(folder).constData(), 02777) == 0
                                 ? QStringLiteral("made")
                                 : QStringLiteral("not made");
                  })),
                  "made");
    }
    // A folder of the saver's that only the saver may enter, with a file in it.
    QString privateFolder() const { return root + QStringLiteral("/privat"); }
    void makePrivateFolder()
    {
        ASSERT_TRUE(QDir().mkpath(privateFolder()));
        ASSERT_EQ(::chmod(QFile::encodeName(privateFolder()).constData(), 0700), 0);
        writeFile(privateFolder() + QStringLiteral("/geheim.txt"), "nur für mich");
    }
};

// ---------------------------------------------------------------------------
// Anzeigen

TEST_F(PageOutputTest, SwitcherCountsThePagesAndProposesThePageOnScreen)
{
    buildPages(true);
    showOnly(QStringLiteral("mdiSEITE2"));
    frmANZEIGEN* d = openSwitcher();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->parentWidget(), main.get());
    EXPECT_EQ(s(d->windowTitle()), "Anzeigen");
    EXPECT_EQ(s(d->lblSEITEN[0]->text()), "Vorhandene Seiten:");
    EXPECT_EQ(s(d->lblSEITE->text()), "Anzeigen: ");
    EXPECT_EQ(s(d->cmdABBRECHEN->text()), "Abbrechen");
    EXPECT_EQ(s(d->lblSEITEN[1]->text()), "5");
    EXPECT_EQ(s(d->txtSEITE->text()), "3") << "input graphics page first, then result pages 1 to 4";
    EXPECT_EQ(d->txtSEITE->maxLength(), 1);
    EXPECT_TRUE(d->cmdOK->isDefault());
    EXPECT_EQ(d->size(), QSize(220, 125));
    // Near the lower right corner of the screen, the number selected.
    d->place();
    const QRect screen = d->screen()->geometry();
    EXPECT_EQ(d->x(), screen.width() - 330);
    EXPECT_EQ(d->y(), screen.height() - 250);
    EXPECT_EQ(d->txtSEITE->selectedText(), QStringLiteral("3"));
    // Anzeigen again brings the same dialog to the front.
    EXPECT_EQ(openSwitcher(), d);
    // It is no child window of the main window: Schließen closes it all
    // the same, since it holds the pages that go.
    main->stbMAIN_PanelClick(15);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->pageSwitcher(), nullptr);
}

TEST_F(PageOutputTest, SwitcherInEnglish)
{
    locale = QLocale(QStringLiteral("en_GB"));
    buildPages(false);
    frmANZEIGEN* d = openSwitcher();
    EXPECT_EQ(s(d->windowTitle()), "Show");
    EXPECT_EQ(s(d->lblSEITEN[0]->text()), "Available Pages:");
    EXPECT_EQ(s(d->lblSEITE->text()), "Show Page Nr.: ");
    EXPECT_EQ(s(d->cmdABBRECHEN->text()), "Cancel");
    EXPECT_EQ(s(d->lblSEITEN[1]->text()), "4");
    EXPECT_EQ(s(d->txtSEITE->text()), "1");
}

TEST_F(PageOutputTest, SwitcherFieldAndOkNeverHideEveryPage)
{
    startProgram();
    datasets::givenLoads(db());
    evaluate(main->mnuNEUBERECHNEN);  // pages 1 to 3
    const struct {
        const char* typed;
        const char* corrected;
    } cases[] = {{"7", "3"}, {"x", "1"}, {"0", "1"}, {"-", "1"}, {"", "1"}, {"2", "2"}, {"3", "3"}};
    for (const auto& c : cases) {
        frmANZEIGEN* d = openSwitcher();
        // Leaving the field corrects it.
        d->txtSEITE->setText(QString::fromLatin1(c.typed));
        d->correctNumber();
        EXPECT_EQ(s(d->txtSEITE->text()), c.corrected) << c.typed;
        // Enter in the field (no focus change): OK corrects the number too.
        d->txtSEITE->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(d->txtSEITE, Qt::Key_Return);
        const QString shown = QStringLiteral("mdiSEITE") + QString::fromLatin1(c.corrected);
        EXPECT_EQ(visiblePages(), QStringList{shown}) << c.typed;
        EXPECT_EQ(inFront(), shown) << c.typed;
        EXPECT_EQ(loadedPages().size(), 3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->pageSwitcher(), nullptr) << "closed and freed after its handler";
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(PageOutputTest, SwitcherCancelChangesNothing)
{
    buildPages(false);
    for (bool escape : {false, true}) {
        frmANZEIGEN* d = openSwitcher();
        d->txtSEITE->setText(QStringLiteral("3"));
        if (escape)
            QTest::keyClick(d->txtSEITE, Qt::Key_Escape);
        else
            QTest::mouseClick(d->cmdABBRECHEN, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("mdiSEITE1")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->pageSwitcher(), nullptr);
    }
}

TEST_F(PageOutputTest, PageUpAndDownWalkTheLoadedPages)
{
    buildPages(false);
    OutputPage* page1 = host().page(QStringLiteral("mdiSEITE1"));
    QTest::keyClick(page1, Qt::Key_PageUp);
    EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("mdiSEITE2")});
    EXPECT_EQ(s(inFront()), "mdiSEITE2");
    QTest::keyClick(host().page(QStringLiteral("mdiSEITE2")), Qt::Key_PageUp);
    QTest::keyClick(host().page(QStringLiteral("mdiSEITE3")), Qt::Key_PageUp);
    EXPECT_EQ(s(inFront()), "mdiSEITE4");
    QTest::keyClick(host().page(QStringLiteral("mdiSEITE4")), Qt::Key_PageUp);  // the last page
    EXPECT_EQ(s(inFront()), "mdiSEITE4");
    QTest::keyClick(host().page(QStringLiteral("mdiSEITE4")), Qt::Key_PageDown);
    EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("mdiSEITE3")});
    // The switcher proposes the page now on screen.
    EXPECT_EQ(s(openSwitcher()->txtSEITE->text()), "3");
}

TEST_F(PageOutputTest, PageKeysPressTheStatusButtonsOfTheMainWindow)
{
    buildPages(false);
    // Ctrl+S on a page is Anzeigen; Esc is Schließen.
    QTest::keyClick(host().page(QStringLiteral("mdiSEITE1")), Qt::Key_S, Qt::ControlModifier);
    ASSERT_NE(main->pageSwitcher(), nullptr);
    main->pageSwitcher()->close();
    QTest::keyClick(host().page(QStringLiteral("mdiSEITE1")), Qt::Key_Escape);
    EXPECT_TRUE(panelsHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loadedPages().isEmpty());
    EXPECT_TRUE(main->mnuDATEI->isEnabled());
}

// ---------------------------------------------------------------------------
// Drucken

PrintChoice choice(PrintChoice::Range range, int from = 0, int to = 0, const QString& pdf = QString())
{
    PrintChoice c;
    c.range = range;
    c.fromPage = from;
    c.toPage = to;
    c.pdfFile = pdf;
    if (pdf.isEmpty()) {
        // A printer that prints into a file, as no printer is at hand.
        c.printer = std::make_shared<QPrinter>();
        c.printer->setOutputFormat(QPrinter::PdfFormat);
        c.printer->setOutputFileName(QDir::temp().filePath(QStringLiteral("travenna-printer.pdf")));
    }
    return c;
}

TEST_F(PageOutputTest, PrintDialogRangeGivesThePagesInPageOrder)
{
    buildPages(true);
    showOnly(QStringLiteral("mdiSEITE2"));
    const struct {
        const char* name;
        PrintChoice answer;
        QStringList printed;
    } cases[] = {
        {"unchanged: every page", choice(PrintChoice::Range::All, 3, 3),
         {"print mdiESEITE1", "print mdiSEITE1", "print mdiSEITE2", "print mdiSEITE3", "print mdiSEITE4"}},
        {"pages 2 to 3", choice(PrintChoice::Range::FromTo, 2, 3), {"print mdiSEITE1", "print mdiSEITE2"}},
        {"whole range without collating: the preset page", choice(PrintChoice::Range::FromTo, 3, 3),
         {"print mdiSEITE2"}},
        {"beyond the last page", choice(PrintChoice::Range::FromTo, 4, 9), {"print mdiSEITE3", "print mdiSEITE4"}},
    };
    for (const auto& c : cases) {
        FakePage::log.clear();
        printRequests.clear();
        printAnswers.push_back(c.answer);
        main->stbMAIN_PanelClick(11);
        EXPECT_EQ(FakePage::log, c.printed) << c.name;
        ASSERT_EQ(printRequests.size(), 1);
        EXPECT_EQ(printRequests[0].minPage, 1);
        EXPECT_EQ(printRequests[0].maxPage, 5);
        EXPECT_EQ(printRequests[0].fromPage, 3) << "the page on screen";
        EXPECT_EQ(printRequests[0].toPage, 3);
        EXPECT_EQ(printRequests[0].owner, main.get());
        EXPECT_EQ(main->stbMAIN->bevel(11), StatusPanelBar::Bevel::Raised);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(PageOutputTest, PrintDialogCancelledPrintsNothingAndShowsNothing)
{
    buildPages(false);
    printAnswers.push_back(PrintChoice{});
    main->stbMAIN_PanelClick(11);
    EXPECT_EQ(printRequests.size(), 1);
    EXPECT_TRUE(FakePage::log.isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(main->stbMAIN->bevel(11), StatusPanelBar::Bevel::Raised);
}

TEST_F(PageOutputTest, PrintPresetsPageOneWhenNoPageIsOnScreen)
{
    buildPages(false);
    for (OutputPage* p : host().pagesInPageOrder())
        host().hidePage(p->objectName());
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main->autostart()->parentWidget()));
    ASSERT_EQ(s(inFront()), "mdiAUTOSTART");
    printAnswers.push_back(PrintChoice{});
    main->stbMAIN_PanelClick(11);
    ASSERT_EQ(printRequests.size(), 1);
    EXPECT_EQ(printRequests[0].fromPage, 1);
    EXPECT_EQ(printRequests[0].toPage, 1);
}

// The MediaBox of the first page of a PDF file, in points.
QSizeF mediaBox(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST_F(PageOutputTest, PrintToPdfWritesOneA4LandscapeFilePerPage)
{
    buildPages(true);
    const QString chosen = root + QStringLiteral("/Ausdruck.pdf");
    // Page 2 of the result pages (number 3) fails while printing; its box
    // is answered with Cancel, which discards its job.
    FakePage::failPrint << QStringLiteral("mdiSEITE2");
    boxes.answer(vb::Cancel);
    printAnswers.push_back(choice(PrintChoice::Range::All, 1, 1, chosen));
    main->stbMAIN_PanelClick(11);

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "Drucken von Seite 2");
    EXPECT_EQ(FakePage::log, (QStringList{"print mdiESEITE1", "print mdiSEITE1", "cancelled mdiSEITE2",
                                          "print mdiSEITE3", "print mdiSEITE4"}));
    for (int k = 1; k <= 5; ++k) {
        const QString file = root + QStringLiteral("/Ausdruck-%1.pdf").arg(k);
        if (k == 3) {
            EXPECT_FALSE(QFile::exists(file)) << "the cancelled page leaves no file";
            continue;
        }
        ASSERT_TRUE(QFile::exists(file)) << s(file);
        const QSizeF sheet = mediaBox(file);
        EXPECT_NEAR(sheet.width(), 841.89, 0.5) << k;  // A4 landscape, 297 x 210 mm
        EXPECT_NEAR(sheet.height(), 595.28, 0.5) << k;
    }
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.part")}, QDir::Files).size(), 0);
}

// A print to PDF that cannot write its file says which file and why, once,
// leaves no file (and no part of one) and prints none of the pages after it.
TEST_F(PageOutputTest, PrintToPdfThatCannotWriteItsFileSaysSo)
{
    buildPages(true);
    // A folder that cannot be made (root may write anywhere: a path under a
    // file stands for a folder without rights), a full disk, and a file of
    // that name that cannot be replaced.
    const QString file = root + QStringLiteral("/afile");
    writeFile(file, "x");
    const QString full = root + QStringLiteral("/full");
    const QString taken = root + QStringLiteral("/taken");
    QDir().mkpath(full);
    QDir().mkpath(taken + QStringLiteral("/Ausdruck-1.pdf/inside"));
    const struct {
        const char* name;
        QString chosen;
        QString reason;
        bool fullDisk;
    } cases[] = {
        {"folder under a file", file + QStringLiteral("/Ausdruck.pdf"),
         QStringLiteral("Der Ordner %1 ist nicht vorhanden.").arg(file), false},
        {"full disk", full + QStringLiteral("/Ausdruck.pdf"),
         QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden; ist der Datenträger voll? Die "
                        "unvollständige Datei wurde entfernt."),
         true},
        {"name taken by a folder", taken + QStringLiteral("/Ausdruck.pdf"),
         QStringLiteral("Die Datei kann die vorhandene Datei dieses Namens nicht ersetzen."), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        FakePage::log.clear();
        boxes.answer(vb::OK);
        printAnswers.push_back(choice(PrintChoice::Range::All, 1, 1, c.chosen));
        {
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace(4096);
            main->stbMAIN_PanelClick(11);
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), "Drucken");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
        const QString first = QFileInfo(c.chosen).path() + QStringLiteral("/Ausdruck-1.pdf");
        EXPECT_TRUE(text(0).startsWith(
            QStringLiteral("Die Seite 1 kann nicht als PDF-Datei gespeichert werden:\n%1\n\n%2").arg(first, c.reason)))
            << s(text(0));
        EXPECT_TRUE(text(0).endsWith(QStringLiteral("\nDie weiteren Seiten werden nicht gedruckt."))) << s(text(0));
        EXPECT_EQ(FakePage::log, QStringList{"print mdiESEITE1"});
        const QDir folder(QFileInfo(c.chosen).path());
        EXPECT_TRUE(folder.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.part")}, QDir::Files).isEmpty());
    }
    EXPECT_TRUE(QFileInfo(taken + QStringLiteral("/Ausdruck-1.pdf/inside")).isDir());
    EXPECT_EQ(main->stbMAIN->bevel(11), StatusPanelBar::Bevel::Raised);

    // In English.
    reinstall();
    locale = QLocale(QStringLiteral("en_US"));
    buildPages(false);
    writeFile(file, "x");
    boxes.answer(vb::OK);
    printAnswers.push_back(choice(PrintChoice::Range::FromTo, 2, 2, file + QStringLiteral("/Out.pdf")));
    main->stbMAIN_PanelClick(11);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "Print");
    EXPECT_EQ(s(text(0)), s(QStringLiteral("Page 2 cannot be saved as a PDF file:\n%1/Out-2.pdf\n\nThe folder %1 "
                                           "does not exist.")
                                .arg(file)));
}

// ---------------------------------------------------------------------------
// Kopie

TEST_F(PageOutputTest, ScreenCopyIsSavedInTheProjectsJpgFolder)
{
    buildPages(false);
    const QString folder = jpgFolder();
    ASSERT_FALSE(QDir(folder).exists());
    // An existing file of that name is replaced.
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("/wand-a.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    boxes.answerInput(QStringLiteral("wand-a"));
    main->stbMAIN_PanelClick(12);

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "KOPIE");
    EXPECT_EQ(text(0), QStringLiteral("Bitte bestätigen oder ändern Sie den Dateinamen. Vorgabe: ") + folder +
                           QStringLiteral("/BG-1-1.bmp"));
    QImage copy(folder + QStringLiteral("/wand-a.bmp"), "BMP");
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.size(), main->size());
    EXPECT_EQ(QApplication::clipboard()->image().size(), main->size());
    // For a person to look at.
    copy.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screen_copy.png")));
    EXPECT_EQ(main->stbMAIN->bevel(12), StatusPanelBar::Bevel::Raised);
}

TEST_F(PageOutputTest, ScreenCopyNamesStayInsideTheJpgFolder)
{
    buildPages(false);
    // The label of a data set may hold a separator too.
    db()->execute(QStringLiteral("UPDATE [E1] SET [KEN]='A/B' WHERE [ID]=1"));
    main->DATENSATZANZEIGEN();
    const struct {
        std::optional<QString> answer;
        const char* file;  // nullptr: none written
    } cases[] = {
        {QStringLiteral("../../wand"), "_._.._wand.bmp"},
        {QStringLiteral(".."), "_..bmp"},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), "a_b_c_d_e_f_g_h_i.bmp"},
        {QStringLiteral("/tmp/x"), "_tmp_x.bmp"},
        {QStringLiteral("A_B-1"), "A_B-1.bmp"},
        {std::nullopt, nullptr},
        {QString(), nullptr},
    };
    for (const auto& c : cases) {
        QDir(jpgFolder()).removeRecursively();
        boxes.clear();
        boxes.answerInput(c.answer);
        main->stbMAIN_PanelClick(12);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).endsWith(QStringLiteral("/JPG/A_B-1.bmp"))) << s(text(0));
        const QStringList written = QDir(jpgFolder()).entryList(QDir::Files | QDir::Hidden);
        if (c.file)
            EXPECT_EQ(written, QStringList{QString::fromUtf8(c.file)});
        else
            EXPECT_TRUE(written.isEmpty());
        EXPECT_TRUE(QDir(root).entryList({QStringLiteral("*.bmp")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(projectFolder).entryList({QStringLiteral("*.bmp")}, QDir::Files).isEmpty());
    }
}

// The project's JPG folder is written by every member who makes a screen
// copy: the first one makes it, open to all. Another member (another
// account) puts under the name of the next copy a link to a private file of
// the saver's (in a folder only the saver may enter), a file of his own, or
// a folder. The copy is made new in the JPG folder and renamed over the
// name there: the link is replaced as a name and the file it led to keeps
// its bytes; the member's file is replaced; a folder is named and refused,
// and nothing is written.
TEST_F(PageOutputTest, AScreenCopyReplacesWhatLiesUnderItsNameAndNeverWritesThroughIt)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount bernd{65533, 65533, {}};
    buildPages(false);
    const KeptModes kept{root, projectsFolder, projectFolder};
    ASSERT_NO_FATAL_FAILURE(berndMakesTheJpgFolder(bernd));
    const QString folder = jpgFolder();
    ASSERT_NO_FATAL_FAILURE(makePrivateFolder());
    const QString privateFolder = this->privateFolder();
    const QString privateFile = privateFolder + QStringLiteral("/geheim.txt");
    ASSERT_EQ(::chmod(QFile::encodeName(privateFile).constData(), 0600), 0);
    const QString name = folder + QStringLiteral("/BILD.bmp");
    const QByteArray named = QFile::encodeName(name);

    const struct {
        const char* name;
        std::function<bool()> plant;  // run as the other member
        bool refused;
    } cases[] = {
        {"a link to a private file of the saver's",
         [&] { return ::symlink(QFile::encodeName(privateFile).constData(), named.constData()) == 0; }, false},
        {"a file of another member",
         [&] {
             QFile f(name);
             return f.open(QIODevice::WriteOnly) && f.write("von Bernd") == 9;
         },
         false},
        {"a folder", [&] { return ::mkdir(named.constData(), 0755) == 0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(name);
        QDir(name).removeRecursively();
        EXPECT_EQ(s(bernd.run([&] { return c.plant() ? QStringLiteral("planted") : QStringLiteral("not planted"); })),
                  "planted");
        boxes.clear();
        boxes.answerInput(QStringLiteral("BILD"));
        if (c.refused)
            boxes.answer(vb::OK);
        main->stbMAIN_PanelClick(12);

        EXPECT_EQ(bytesOf(privateFile), QByteArray("nur für mich"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(privateFile).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
        if (c.refused) {
            ASSERT_EQ(boxes.boxes().size(), 2);
            EXPECT_EQ(s(title(1)), "Kopie");
            EXPECT_EQ(s(text(1)), s(QStringLiteral("Die Bildschirmkopie kann nicht gespeichert werden:\n%1\n\nAn der "
                                                   "Stelle von %1 liegt ein Ordner; an seine Stelle wird keine Datei "
                                                   "geschrieben.")
                                        .arg(name)));
            EXPECT_TRUE(QFileInfo(name).isDir());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
            EXPECT_FALSE(QFileInfo(name).isSymLink());
            const QImage copy(name, "BMP");
            EXPECT_EQ(copy.size(), main->size());
        }
        // Nothing else is left in the folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("BILD.bmp")});
    }

    // The JPG folder itself turned into a link of his, to the saver's private
    // folder, which he may not enter: nothing is written there, and the
    // message names the link, its owner, where it leads, why and the command
    // that removes it.
    const QString jpgAside = folder + QStringLiteral("~");
    EXPECT_EQ(s(bernd.run([&] {
                  return ::rename(QFile::encodeName(folder).constData(), QFile::encodeName(jpgAside).constData()) == 0 &&
                                 ::symlink(QFile::encodeName(privateFolder).constData(),
                                           QFile::encodeName(folder).constData()) == 0
                             ? QStringLiteral("turned")
                             : QStringLiteral("not turned");
              })),
              "turned");
    boxes.clear();
    boxes.answer(vb::OK);
    main->stbMAIN_PanelClick(12);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "Kopie");
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung des Kontos %2, die zu "
                                                  "%3 führt.")
                                       .arg(folder, files::accountName(bernd.uid), privateFolder)))
        << s(text(0));
    for (const QString& part : {QStringLiteral("darf den Ordner %1 nicht durchsuchen").arg(privateFolder),
                                QStringLiteral("rm '%1'").arg(folder)})
        EXPECT_TRUE(text(0).contains(part)) << s(text(0)) << "\nlacks: " << s(part);
    EXPECT_EQ(QDir(privateFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("geheim.txt")});
    ASSERT_TRUE(QFile::remove(folder));
}

// The JPG folder is looked at before the name of the copy is asked for; the
// user then reads and types. Meanwhile another member renames the JPG
// folder away and puts in its place a link of his to the saver's private
// folder. The copy goes into the folder that was looked at (held since),
// wherever it now lies, and nothing is written through the link.
TEST_F(PageOutputTest, AJpgFolderTurnedWhileTheNameIsAskedIsNotWrittenThrough)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount bernd{65533, 65533, {}};
    buildPages(false);
    const KeptModes kept{root, projectsFolder, projectFolder};
    ASSERT_NO_FATAL_FAILURE(berndMakesTheJpgFolder(bernd));
    const QString folder = jpgFolder();
    const QString jpgAside = folder + QStringLiteral("~");
    ASSERT_NO_FATAL_FAILURE(makePrivateFolder());
    const QString privateFolder = this->privateFolder();

    QString turned;
    boxes.answerInput(QStringLiteral("BILD"), [&] {
        turned = bernd.run([&] {
            return ::rename(QFile::encodeName(folder).constData(), QFile::encodeName(jpgAside).constData()) == 0 &&
                           ::symlink(QFile::encodeName(privateFolder).constData(),
                                     QFile::encodeName(folder).constData()) == 0
                       ? QStringLiteral("turned")
                       : QStringLiteral("not turned");
        });
    });
    main->stbMAIN_PanelClick(12);

    EXPECT_EQ(s(turned), "turned");
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
    EXPECT_EQ(QDir(privateFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("geheim.txt")});
    EXPECT_EQ(QDir(jpgAside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("BILD.bmp")});
    EXPECT_EQ(QImage(jpgAside + QStringLiteral("/BILD.bmp"), "BMP").size(), main->size());
    ASSERT_TRUE(QFile::remove(folder));
}

TEST_F(PageOutputTest, ScreenCopyThatCannotBeSavedSaysSo)
{
    buildPages(false);
    const QString folder = jpgFolder();
    QDir().mkpath(folder);
    const QString tooLong(300, QLatin1Char('x'));
    boxes.answerInput(tooLong);
    boxes.answer(vb::OK);
    main->stbMAIN_PanelClick(12);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(s(title(1)), "Kopie");
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Bildschirmkopie kann nicht gespeichert werden:\n%1/%2.bmp\n\n"
                                                  "Die Datei kann im Ordner %1 nicht angelegt werden (")
                                       .arg(folder, tooLong)))
        << s(text(1));
    EXPECT_EQ(boxes.boxes()[1].style, vb::OKOnly | vb::Exclamation);

    // On a full disk no cut-off picture stays, and an earlier one of that
    // name is kept.
    boxes.clear();
    writeFile(folder + QStringLiteral("/wand-a.bmp"), "earlier");
    boxes.answerInput(QStringLiteral("wand-a"));
    boxes.answer(vb::OK);
    {
        FileSizeLimit full(4096);
        main->stbMAIN_PanelClick(12);
    }
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(s(text(1)), s(QStringLiteral("Die Bildschirmkopie kann nicht gespeichert werden:\n%1/wand-a.bmp\n\nDie "
                                           "Datei konnte nicht vollständig geschrieben werden; ist der Datenträger "
                                           "voll? Die unvollständige Datei wurde entfernt.")
                                .arg(folder)));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"wand-a.bmp"});
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/wand-a.bmp")), QByteArray("earlier"));
}

// A picture of the window that cannot be made into a bitmap (here: a window
// of no size, whose picture is empty) is refused with a word, in the desk's
// language: no file under the name, an earlier file of that name kept,
// nothing on the clipboard. Before, an empty file was written as the copy
// and nothing was said.
TEST_F(PageOutputTest, AScreenCopyThatCannotBeMadeIntoABitmapIsRefused)
{
    const struct {
        const char* locale;
        const char* title;
        const char* text;
    } cases[] = {
        {"de_DE", "Kopie",
         "Die Bildschirmkopie kann nicht gespeichert werden:\n%1\n\nDas Bild des Fensters konnte nicht als Bitmap "
         "erzeugt werden. Es wurde nichts geschrieben und nichts in die Zwischenablage gelegt."},
        {"en_US", "Copy",
         "The screenshot cannot be saved:\n%1\n\nThe picture of the window could not be made into a bitmap. Nothing "
         "was written and nothing was put on the clipboard."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        if (main)
            reinstall();
        locale = QLocale(QString::fromLatin1(c.locale));
        buildPages(false);
        const QString folder = jpgFolder();
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/wand-a.bmp"), "earlier");
        QApplication::clipboard()->setText(QStringLiteral("before"));
        main->setMinimumSize(0, 0);
        main->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        main->resize(0, 0);
        ASSERT_TRUE(main->grab().isNull()) << "the window still has a picture: " << main->width() << " x "
                                           << main->height();
        boxes.clear();
        boxes.answerInput(QStringLiteral("wand-a"));
        boxes.answer(vb::OK);
        main->stbMAIN_PanelClick(12);
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(s(title(1)), c.title);
        EXPECT_EQ(s(text(1)), s(QString::fromUtf8(c.text).arg(folder + QStringLiteral("/wand-a.bmp"))));
        EXPECT_EQ(boxes.boxes()[1].style, vb::OKOnly | vb::Exclamation);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"wand-a.bmp"});
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/wand-a.bmp")), QByteArray("earlier"));
        EXPECT_EQ(s(QApplication::clipboard()->text()), "before");
        EXPECT_TRUE(QApplication::clipboard()->image().isNull());
        EXPECT_EQ(main->stbMAIN->bevel(12), StatusPanelBar::Bevel::Raised);
    }
}

// Why a PDF file could not be written, in English: a name its folder does
// not take, and a name that a folder holds.
TEST_F(PageOutputTest, PrintToPdfThatCannotWriteItsFileSaysWhyInEnglish)
{
    locale = QLocale(QStringLiteral("en_US"));
    buildPages(false);
    const QString tooLong = root + QLatin1Char('/') + QString(300, QLatin1Char('x'));
    const QString taken = root + QStringLiteral("/taken");
    QDir().mkpath(taken + QStringLiteral("/Out-1.pdf/inside"));
    const struct {
        QString chosen;
        QString written;  // the file of page 1
        QString reason;
    } cases[] = {
        {tooLong + QStringLiteral(".pdf"), tooLong + QStringLiteral("-1.pdf"),
         QStringLiteral("The file cannot be created in the folder %1 (").arg(root)},
        {taken + QStringLiteral("/Out.pdf"), taken + QStringLiteral("/Out-1.pdf"),
         QStringLiteral("The file cannot take the place of the existing one of that name.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.reason));
        boxes.clear();
        boxes.answer(vb::OK);
        printAnswers.push_back(choice(PrintChoice::Range::FromTo, 1, 1, c.chosen));
        main->stbMAIN_PanelClick(11);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).startsWith(QStringLiteral("Page 1 cannot be saved as a PDF file:\n%1\n\n%2")
                                           .arg(c.written, c.reason)))
            << s(text(0));
    }
}

TEST_F(PageOutputTest, AnOutputFolderThatCannotBeMadeIsNamed)
{
    // A file where the JPG folder belongs: neither the screen copy nor the
    // document can be written, and each says so in the program's language.
    buildPages(false);
    writeFile(jpgFolder(), "x");
    boxes.answer(vb::OK);  // no name is asked for: it could not be saved
    main->stbMAIN_PanelClick(12);
    boxes.answer(vb::OK);
    main->stbMAIN_PanelClick(13);
    ASSERT_EQ(boxes.boxes().size(), 2);
    for (int i : {0, 1}) {
        EXPECT_TRUE(text(i).startsWith(QStringLiteral("Der Ordner %1 kann nicht angelegt werden (").arg(jpgFolder())))
            << s(text(i));
    }
    EXPECT_EQ(s(title(0)), "Kopie");
    EXPECT_EQ(s(title(1)), "Word");
    EXPECT_TRUE(opened.isEmpty());
}

// ---------------------------------------------------------------------------
// Word

struct DocumentPart {
    QString paragraph;  // text, or "" for a picture
    QString picture;    // file in the document
    double widthPt = 0;
};

QList<DocumentPart> documentParts(const QByteArray& content)
{
    QList<DocumentPart> parts;
    QXmlStreamReader xml(content);
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("p"))
            text.clear();
        else if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("frame"))
            parts << DocumentPart{QString(), QString(),
                                  xml.attributes().value(QStringLiteral("svg:width")).toString().chopped(2).toDouble()};
        else if (xml.isStartElement() && xml.name() == QLatin1String("image"))
            parts.last().picture = xml.attributes().value(QStringLiteral("xlink:href")).toString();
        else if (xml.isEndElement() && xml.name() == QLatin1String("p") && !text.trimmed().isEmpty())
            parts << DocumentPart{text.trimmed(), QString(), 0};
    }
    return parts;
}

TEST_F(PageOutputTest, WordDocumentHoldsTheVisibleFiguresWithTheirNames)
{
    buildPages(false);
    OutputPage* page = host().page(QStringLiteral("mdiSEITE1"));
    main->stbMAIN_PanelClick(13);

    ASSERT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], jpgFolder() + QStringLiteral("/BG-1-mdiSEITE1.odt"));
    ZipReader odt(opened[0]);
    ASSERT_TRUE(odt.isValid());
    EXPECT_EQ(odt.file(QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    const QList<DocumentPart> parts = documentParts(odt.file(QStringLiteral("content.xml")));
    // Figure 12 is hidden: two names, each followed by its picture.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(s(parts[0].paragraph), "picBILD11");
    EXPECT_EQ(s(parts[2].paragraph), "picBILD13");
    for (int i : {1, 3}) {
        const QImage picture = QImage::fromData(odt.file(parts[i].picture));
        ASSERT_FALSE(picture.isNull()) << i;
        PictureBox* box = page->picBILD(i == 1 ? 11 : 13);
        EXPECT_EQ(picture.size(), box->size()) << i;
        EXPECT_EQ(picture, box->surface().image().convertToFormat(picture.format())) << i;
    }
    // 120 mm wide, and the 240 mm of figure 13 made to fit the text width.
    EXPECT_NEAR(parts[1].widthPt, 454 * 0.75, 0.01);
    EXPECT_NEAR(parts[3].widthPt, 170 / 25.4 * 72, 0.2);

    // Each press writes a new document.
    main->stbMAIN_PanelClick(13);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], jpgFolder() + QStringLiteral("/BG-1-mdiSEITE1-2.odt"));
}

TEST_F(PageOutputTest, WordDocumentThatCannotBeWrittenSaysSoInTheProgramsLanguage)
{
    buildPages(false);
    QDir().mkpath(jpgFolder());
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        if (QByteArray(language) == "en") {
            reinstall();
            locale = QLocale(QStringLiteral("en_US"));
            buildPages(false);
            QDir().mkpath(jpgFolder());
        }
        boxes.clear();
        boxes.answer(vb::OK);
        {
            FileSizeLimit full(4096);
            main->stbMAIN_PanelClick(13);
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString path = jpgFolder() + QStringLiteral("/BG-1-mdiSEITE1.odt");
        EXPECT_EQ(s(text(0)),
                  QByteArray(language) == "de"
                      ? s(QStringLiteral("Das Dokument kann nicht gespeichert werden:\n%1\n\nDie Datei konnte nicht "
                                         "vollständig geschrieben werden; ist der Datenträger voll? Die "
                                         "unvollständige Datei wurde entfernt.")
                              .arg(path))
                      : s(QStringLiteral("The document cannot be saved:\n%1\n\nThe file could not be written "
                                         "completely; is the disk full? The incomplete file has been removed.")
                              .arg(path)));
        EXPECT_EQ(s(title(0)), "Word");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(PageOutputTest, WordDocumentThatNoProgramOpensIsNamedWhereItLies)
{
    // A desktop that opens nothing: the document is written all the same,
    // so the box tells where it is, in the program's language, and is no
    // error box.
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"de_DE", "Das Dokument wurde gespeichert:\n%1\n\nEs kann nicht geöffnet werden, weil kein Programm für "
                  "Textdokumente (.odt) eingerichtet ist. Bitte öffnen Sie es mit einem Textverarbeitungsprogramm."},
        {"en_US", "The document has been saved:\n%1\n\nIt cannot be opened because no program for text documents "
                  "(.odt) is set up. Please open it with a word processor."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        reinstall();
        locale = QLocale(QString::fromLatin1(c.locale));
        startProgram(true, [](ShellEnvironment& env) { env.openDocument = [](const QString&) { return false; }; });
        datasets::givenLoads(db());
        main->DATENSATZANZEIGEN();
        evaluate(main->mnuNEUBERECHNEN);
        boxes.answer(vb::OK);
        main->stbMAIN_PanelClick(13);
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString path = jpgFolder() + QStringLiteral("/BG-1-mdiSEITE1.odt");
        EXPECT_EQ(s(text(0)), s(QString::fromUtf8(c.expected).arg(path)));
        EXPECT_EQ(s(title(0)), "Word");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Information);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(main->stbMAIN->bevel(13), StatusPanelBar::Bevel::Raised);
    }
}

}  // namespace
