// The main window's status bar, menus, start screen and info dialog.

#include "ShellFixture.h"

#include "ProgramSettings.h"
#include "ShellCommands.h"
#include "Progress.h"
#include "StatusPanelBar.h"
#include "Units.h"
#include "Variant.h"
#include "frmINFO.h"
#include "mdiAUTOSTART.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Converts a QString to std::string so EXPECT_EQ can compare it with plain literals and print both
// sides readably on failure.
std::string s(const QString& q) { return q.toStdString(); }

// Fixture shared by the window tests below; each test starts the main window itself through
// start(), usually as its first step.
class WindowsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Runs after the shell fixture's own setup, so developer mode is applied on top of the
        // state the base fixture has already prepared.
        useDeveloperMode();
    }
};

// Table-driven: each case rebuilds E1 from its rows, refreshes the display with DATENSATZANZEIGEN
// and checks panel 6's text and tooltip. In "several", B1 has id 1 and A7 id 2, yet the expected
// text is "A7,..." and the tooltip "A7, B1", so the panel must list current labels by label, not
// by id, and show only the first one followed by ",...".
TEST_F(WindowsTest, StatusPanelSixShowsTheCurrentDataSets)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    struct Row {
        int id;
        const char* ken;
        const char* kom;  // nullptr: Null
        bool akt;
    };
    // name only tags failure output; text and tip are the expected panel 6 text and tooltip, with
    // "-" and an empty tooltip when no data set is current.
    const struct {
        const char* name;
        QList<Row> rows;
        const char* text;
        const char* tip;
    } cases[] = {
        {"none current", {{1, "A7", "erste", false}}, "-", ""},
        {"one", {{1, "A7", "erste", false}, {2, "B1", "Baugrube Nord", true}}, "B1", "Baugrube Nord"},
        {"one without comment", {{1, "C3", nullptr, true}}, "C3", ""},
        {"several", {{1, "B1", "zweite", true}, {2, "A7", "erste", true}, {3, "C3", "dritte", false}}, "A7,...", "A7, B1"},
        {"empty table", {}, "-", ""},
    };
    for (const auto& c : cases) {
        // Clearing E1 first keeps rows from an earlier case out of the next one; "empty table"
        // relies on this to reach the no-rows case.
        db->execute(QStringLiteral("DELETE FROM E1"));
        for (const Row& r : c.rows)
            addDataSet(db, r.id, QString::fromLatin1(r.ken), r.kom ? QVariant(QString::fromLatin1(r.kom)) : QVariant(), r.akt);
        main->DATENSATZANZEIGEN();
        EXPECT_EQ(s(main->stbMAIN->panelText(6)), c.text) << c.name;
        EXPECT_EQ(s(main->stbMAIN->panelToolTip(6)), c.tip) << c.name;
    }
}

// Bevel rules for the clickable panels 10 to 15: only a pressed button panel is drawn inset, a
// full click raises it again, and panel 15 returns to the start screen whether it is clicked or
// pressed through the shell commands.
TEST_F(WindowsTest, ButtonPanelIsDrawnPressedUntilTheClickEnds)
{
    ASSERT_TRUE(start());
    StatusPanelBar* bar = main->stbMAIN;
    // As after building pages: panels 10 to 15 shown.
    for (int i = 10; i <= 15; ++i)
        bar->setPanelVisible(i, true);
    // Lets the status bar lay out the newly shown panels; the assert that follows keeps the clicks
    // below from landing on a zero-width widget.
    QApplication::processEvents();
    ASSERT_GT(bar->panelWidth(11), 0);

    QLabel* drucken = bar->panelWidget(11);
    QTest::mousePress(drucken, Qt::LeftButton, {}, drucken->rect().center());
    EXPECT_EQ(bar->bevel(11), StatusPanelBar::Bevel::Inset);
    for (int i : {10, 12, 13, 14, 15})
        EXPECT_EQ(bar->bevel(i), StatusPanelBar::Bevel::Raised) << i;
    QTest::mouseRelease(drucken, Qt::LeftButton, {}, drucken->rect().center());
    EXPECT_EQ(bar->bevel(11), StatusPanelBar::Bevel::Raised);
    // The fixture records each pause the shell asks for; one click end must request exactly one
    // pause of 250.
    EXPECT_EQ(pauses, QList<int>{250});

    // A press on an information panel changes no bevel.
    QLabel* separator = bar->panelWidget(3);
    QTest::mousePress(separator, Qt::LeftButton, {}, separator->rect().center());
    for (int i = 10; i <= 15; ++i)
        EXPECT_EQ(bar->bevel(i), StatusPanelBar::Bevel::Raised) << i;
    QTest::mouseRelease(separator, Qt::LeftButton, {}, separator->rect().center());

    // Pressed on one panel and released on another: no click, the bevel
    // stays pressed until a click's end raises it.
    QTest::mousePress(bar->panelWidget(12), Qt::LeftButton, {}, bar->panelWidget(12)->rect().center());
    QTest::mouseRelease(bar->panelWidget(13), Qt::LeftButton, {}, bar->panelWidget(13)->rect().center());
    EXPECT_EQ(bar->bevel(12), StatusPanelBar::Bevel::Inset);

    // "Schließen" returns to the start screen: the page buttons go. The
    // pages' Esc presses it through the installed shell commands.
    QLabel* schliessen = bar->panelWidget(15);
    QTest::mouseClick(schliessen, Qt::LeftButton, {}, schliessen->rect().center());
    for (int i = 10; i <= 15; ++i)
        EXPECT_FALSE(bar->isPanelVisible(i)) << i;
    EXPECT_EQ(bar->bevel(15), StatusPanelBar::Bevel::Raised);
    // Shows the page buttons again so the same return to the start screen can be checked through
    // the shell functions, which need no access to the main window.
    for (int i = 10; i <= 15; ++i)
        bar->setPanelVisible(i, true);
    // Hiding 14 through shell::setPanelVisible must reach the real bar; pressing 15 afterwards
    // must still hide all six panels, including the one already hidden.
    shell::setPanelVisible(14, false);
    EXPECT_FALSE(bar->isPanelVisible(14));
    shell::pressPanel(15);
    for (int i = 10; i <= 15; ++i)
        EXPECT_FALSE(bar->isPanelVisible(i)) << i;
    EXPECT_EQ(bar->bevel(15), StatusPanelBar::Bevel::Raised);
    EXPECT_TRUE(main->autostart()->isVisible());
    // Returning to the start screen must not raise any message box.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Runs once per locale, starting a fresh main window each time, because the language is chosen at
// start from the locale.
TEST_F(WindowsTest, StartScreenLabelsAndLayout)
{
    for (const char* language : {"de_DE", "en_US"}) {
        // Set before start() so that the new main window reads it; english is then taken from
        // SPRACHE() rather than from the locale name.
        locale = QLocale(QString::fromLatin1(language));
        ASSERT_TRUE(start());
        const bool english = main->SPRACHE() == 1;
        mdiAUTOSTART* screen = main->autostart();
        EXPECT_EQ(s(screen->lblTITEL->text()), "Travenna");
        EXPECT_EQ(s(screen->lblUNTERTITEL->text()), "");
        EXPECT_EQ(s(screen->lblVERSION->text()), "Version August 2002");
        EXPECT_TRUE(screen->lblKOPF[2]->text().startsWith(english ? QStringLiteral("Chairman: ")
                                                                  : QStringLiteral("Vorsitzender: ")));
        const QString contact = screen->lblKOPF[3]->text();
        EXPECT_TRUE(contact.startsWith(english ? QStringLiteral("Phone: ") : QStringLiteral("Telefon: "))) << s(contact);
        EXPECT_TRUE(contact.contains(QStringLiteral(", E-Mail: "))) << s(contact);
        EXPECT_TRUE(contact.contains(QStringLiteral(", Internet: "))) << s(contact);
        EXPECT_FALSE(screen->lblKOPF[0]->text().isEmpty());

        // Laid out once for the inner area: the bar three bar heights above
        // the version label, 200 twips from the left, a quarter wide.
        const QSize inner = main->mdiArea()->viewport()->size();
        QProgressBar* bar = screen->pgbBERECHNEN;
        EXPECT_NEAR(bar->y(), screen->lblVERSION->y() - 3 * bar->height(), 1);
        // The version label sits 1000 twips above the bottom of the inner area. The height is
        // converted to twips and back, so the expected value goes through the same rounding as the
        // layout, within a 1 px tolerance.
        EXPECT_NEAR(screen->lblVERSION->y(), units::twipsToPx(units::pxToTwips(inner.height()) - 1000), 1);
        EXPECT_NEAR(bar->x(), units::twipsToPx(200), 1);
        // A quarter of the inner width: an 800 px wide area gives a 200 px bar.
        EXPECT_NEAR(bar->width(), inner.width() / 4.0, 1);
        EXPECT_NEAR(screen->lblTITEL->x() + screen->lblTITEL->width() / 2.0, inner.width() / 2.0, 1);
        EXPECT_NEAR(screen->fraKOPF->width(), 0.98 * inner.width(), 1);
        EXPECT_FALSE(bar->isVisible());

        // The one progress display of the program.
        ASSERT_EQ(progress::installed(), screen);
        // Values are rounded and clamped: 42.6 shows as 43, and 130 shows as 100.
        progress::setValue(42.6);
        EXPECT_EQ(bar->value(), 43);
        progress::setValue(130);
        EXPECT_EQ(bar->value(), 100);
        // Closing and resetting the window before the next language also unregisters the progress
        // display, as the check after the loop requires.
        main->close();
        main.reset();
    }
    EXPECT_EQ(progress::installed(), nullptr);
}

// The menu opens the dialog modally, so its contents can only be read from inside its event loop.
TEST_F(WindowsTest, InfoDialogFromTheMenuClosesWithItsButton)
{
    for (const char* language : {"de_DE", "en_US"}) {
        locale = QLocale(QString::fromLatin1(language));
        ASSERT_TRUE(start());
        const bool english = main->SPRACHE() == 1;
        QStringList shown;
        // Queued before trigger(), so it runs once the modal loop is spinning. It collects every
        // text and then clicks the button, which ends the dialog and returns control to trigger().
        QTimer::singleShot(0, [&] {
            auto info = qobject_cast<frmINFO*>(QApplication::activeModalWidget());
            // ASSERT_NE inside the lambda returns only from the lambda; a missing dialog then
            // shows up as the wrong size check after trigger().
            ASSERT_NE(info, nullptr);
            shown << info->windowTitle();
            for (QLabel* l : info->lblZEB)
                shown << l->text();
            for (QLabel* l : info->lblINFO)
                shown << l->text();
            shown << info->cmdSCHLIESSEN->text();
            QTest::mouseClick(info->cmdSCHLIESSEN, Qt::LeftButton);
        });
        main->mnuINFO->trigger();
        // 18 entries: the window title, every lblZEB and lblINFO text in array order, and the
        // button text last.
        ASSERT_EQ(shown.size(), 18);
        EXPECT_EQ(s(shown[0]), english ? "Info of TRAVENNA" : "Info zu TRAVENNA");
        EXPECT_TRUE(shown[4].startsWith(english ? QStringLiteral("Chairman: ") : QStringLiteral("Vorsitzender: ")));
        EXPECT_TRUE(shown[5].startsWith(english ? QStringLiteral("Phone: ") : QStringLiteral("Telefon: ")));
        EXPECT_TRUE(shown[6].startsWith(QStringLiteral("Fax: ")));
        EXPECT_TRUE(shown[7].startsWith(QStringLiteral("E-Mail: ")));
        EXPECT_TRUE(shown[8].startsWith(QStringLiteral("Internet: ")));
        EXPECT_EQ(s(shown[9]), "Kalmora");
        EXPECT_EQ(s(shown[10]), "Travenna");
        EXPECT_EQ(s(shown[11]), "");
        EXPECT_EQ(s(shown[12]), "(TRAVENNA.exe)");
        EXPECT_EQ(s(shown[13]), "Version August 2002");
        EXPECT_FALSE(shown[14].isEmpty());
        EXPECT_TRUE(shown[15].startsWith(english ? QStringLiteral("Program developed by: ")
                                                 : QStringLiteral("Programmentwicklung: ")));
        EXPECT_EQ(s(shown[16]), "");
        EXPECT_EQ(s(shown[17]), english ? "Done" : "Schließen");
        // Flushes pending deferred deletions, so a dialog released with deleteLater is gone before
        // findChildren looks for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main->findChildren<frmINFO*>().isEmpty());
        main->close();
        main.reset();
    }
}

// Builds the dialog directly with SPRACHE 3 and no parent. The OK answer is queued first because
// the error box appears inside the constructor.
TEST_F(WindowsTest, InfoDialogStopsFillingAfterAnError)
{
    ProgramSettings::current().SPRACHE = 3;
    boxes.answer(vb::OK);
    frmINFO info(3, nullptr);  // no start screen to copy from
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "VB-Error: 91\nObject variable or With block variable not set");
    EXPECT_EQ(s(title(0)), "TRAVENNA");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    // After the error, lblZEB[7] and lblINFO[0] are filled while lblINFO[1] and [3] stay empty, so
    // filling stops partway instead of aborting the whole dialog.
    EXPECT_FALSE(info.lblZEB[7]->text().isEmpty());
    EXPECT_EQ(s(info.lblINFO[0]->text()), "Kalmora");
    EXPECT_EQ(s(info.lblINFO[1]->text()), "");
    EXPECT_EQ(s(info.lblINFO[3]->text()), "");
}

// Expected rule, counting positions from 1: text without a comma at position 50 or later stays
// whole. Otherwise the text is cut after the first such comma and " ..." is appended. For 48 a's
// followed by ", C. Dritter, D. Vierter", the comma at 49 is skipped and the comma at 61 ends the
// text.
TEST(InfoDialog, DevelopersNamesAreShortenedAtACommaFromPosition50)
{
    const QString fifty = QString(50, QLatin1Char('x'));
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {fifty, fifty},                                                              // 50: whole
        {fifty + QStringLiteral("yyyyy"), fifty + QStringLiteral("yyyyy")},          // longer, no comma
        {QString(48, 'a') + QStringLiteral(",") + QString(20, 'b'),                  // comma at 49 only
         QString(48, 'a') + QStringLiteral(",") + QString(20, 'b')},
        {QString(49, 'a') + QStringLiteral(",B. Beispiel"), QString(49, 'a') + QStringLiteral(", ...")},  // comma at 50
        {QString(48, 'a') + QStringLiteral(", C. Dritter, D. Vierter"),              // commas at 49 and 61
         QString(48, 'a') + QStringLiteral(", C. Dritter, ...")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(frmINFO::shortenedTrademarks(c.in)), s(c.out)) << s(c.in);
}

TEST_F(WindowsTest, EvaluationMenuStatesFollowTheCurrentDataSets)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    // Counts A1 rows, because opening the menu may insert the output row for the current data set.
    auto a1Rows = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM A1")).toInt32(); };
    // The menu states are computed when the menu opens, so each check reopens it. The tuple order
    // is input graphics, calculate, recalculate.
    auto states = [&] {
        main->mnuAUSWERTEN_Open();
        return std::make_tuple(main->mnuEINGABEGRAFIK->isEnabled(), main->mnuBERECHNEN->isEnabled(),
                               main->mnuNEUBERECHNEN->isEnabled());
    };
    // None current: everything off, no output row.
    addDataSet(db, 1, QStringLiteral("A7"), QVariant(), false);
    EXPECT_EQ(states(), std::make_tuple(false, false, false));
    EXPECT_EQ(a1Rows(), 0);
    // One without an output row: the row is made with new results, so only
    // a calculation can show them.
    db->execute(QStringLiteral("UPDATE E1 SET AKT=1 WHERE ID=1"));
    EXPECT_EQ(states(), std::make_tuple(true, false, true));
    EXPECT_EQ(a1Rows(), 1);
    // The new output row is flagged BONEU, which is why calculate (the middle entry) stays off.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT BONEU FROM A1 WHERE ID=1")).toBool());
    // After a calculation's pages were built the stored results can be shown.
    db->execute(QStringLiteral("UPDATE A1 SET BONEU=0 WHERE ID=1"));
    EXPECT_EQ(states(), std::make_tuple(true, true, true));
    EXPECT_EQ(a1Rows(), 1);
    // Two current (after a transfer): everything off, nothing made.
    addDataSet(db, 2, QStringLiteral("B1"), QVariant(), true);
    EXPECT_EQ(states(), std::make_tuple(false, false, false));
    EXPECT_EQ(a1Rows(), 1);
    // The entries that the program does not have stay off.
    EXPECT_FALSE(main->mnuMBERECHNEN->isEnabled());
    EXPECT_FALSE(main->mnuFBERECHNEN->isEnabled());
}

// Item states are set when the menu opens, so the menu is reopened after the files are created.
TEST_F(WindowsTest, HelpMenuOffersTheDocumentsThatExist)
{
    ASSERT_TRUE(start());
    main->mnuFRAGEZEICHEN_Open();
    EXPECT_FALSE(main->mnuHILFE->isEnabled());
    EXPECT_FALSE(main->mnuREADME->isEnabled());
    EXPECT_FALSE(main->mnuHINWEISE->isEnabled());
    EXPECT_TRUE(main->mnuINFO->isEnabled());
    // The files are created empty, so only their existence in programFolder decides the entries;
    // README stays off, and Info is on even when no document is present.
    for (const char* name : {"TRAVENNA.HLP", "TRAVENNA_H.doc"}) {
        QFile f(programFolder + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    main->mnuFRAGEZEICHEN_Open();
    EXPECT_TRUE(main->mnuHILFE->isEnabled());
    EXPECT_FALSE(main->mnuREADME->isEnabled());
    EXPECT_TRUE(main->mnuHINWEISE->isEnabled());
}

TEST_F(WindowsTest, SaveOffersCompactionAboveTenMegabytes)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    // Grow the working copy beyond 10 MB with rows that are deleted again:
    // the file keeps its size until it is compacted.
    db->execute(QStringLiteral("CREATE TABLE PLATZ (X BLOB)"));
    db->execute(QStringLiteral("INSERT INTO PLATZ VALUES (zeroblob(11000000))"));
    db->execute(QStringLiteral("DROP TABLE PLATZ"));
    addDataSet(db, 1, QStringLiteral("GROSS"), QVariant(), true);
    const qint64 grown = QFileInfo(workingCopy()).size();
    ASSERT_GT(grown, 11000000);

    // Answers are consumed in the order the boxes appear: Yes to the compaction question, then OK
    // to its report.
    boxes.answer(vb::Yes);  // compact?
    boxes.answer(vb::OK);   // the compaction's report
    EXPECT_TRUE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 2);
    const MessageRequest question = boxes.boxes()[0];
    // German text with a decimal comma; only the integer part and the fixed ending are checked,
    // since the exact size varies.
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("Datenbank hat 11,"))) << s(question.text);
    EXPECT_TRUE(question.text.endsWith(QStringLiteral(" MB erreicht! \nSoll die Datei komprimiert werden?")));
    EXPECT_EQ(s(question.title), "&Speichern");
    EXPECT_EQ(question.style, vb::YesNo | vb::Question | vb::HelpButton);
    EXPECT_EQ(s(question.helpFile), s(programFolder + QStringLiteral("/TRAVENNA.HLP")));
    EXPECT_EQ(question.helpContext, 34);

    const qint64 compacted = QFileInfo(workingCopy()).size();
    EXPECT_LT(compacted, 1000000);
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Datenbank wurde um 9"))) << s(text(1));
    EXPECT_TRUE(text(1).endsWith(QStringLiteral(" MB komprimiert !"))) << s(text(1));
    EXPECT_EQ(s(title(1)), "&Komprimieren");
    EXPECT_EQ(boxes.boxes()[1].style, vb::OKOnly | vb::Information);

    // The compacted copy went to the project; the connection still works.
    EXPECT_EQ(QFileInfo(projectDatabase()).size(), compacted);
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"GROSS"});
    EXPECT_FALSE(main->BOAENDERUNG());
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT KEN FROM E1")).toString().toStdString(), "GROSS");
}

// A page whose Alt+Q ends the program through the installed shell commands
// (as the pages, which cannot link the main window, do) and then still uses
// itself, as a key handler does after its command returns.
class PageWithQuitKey : public QWidget {
public:
    // Counts Alt+Q presses whose handler kept running after shell::quit() returned.
    int handled = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only Alt alone matches; Alt+Shift+Q and plain Q fall through to QWidget's default
        // handling.
        if (event->key() == Qt::Key_Q && event->modifiers() == Qt::AltModifier) {
            shell::quit();
            ++handled;  // still alive here
            // Touches the widget after quit; this would fault if quitting deleted the page
            // synchronously inside its own handler.
            setWindowTitle(QStringLiteral("after quit"));
            return;
        }
        QWidget::keyPressEvent(event);
    }

};

// The page reaches the main window only through the installed ShellCommands, which the first
// assert ties to main.
TEST_F(WindowsTest, AltQOnAPageEndsTheProgramWithoutFreeingThePageInItsHandler)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(ShellCommands::installed(), main.get());
    auto page = new PageWithQuitKey;
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(page);
    sub->show();
    QPointer<PageWithQuitKey> alive(page);
    QTest::keyClick(page, Qt::Key_Q, Qt::AltModifier);
    // Right after the key the page still exists, the main window is unloaded and the working copy
    // is removed. The page disappears only when deferred deletions are flushed, so freeing it
    // waits until its handler has returned.
    ASSERT_TRUE(alive);
    EXPECT_EQ(page->handled, 1);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_FALSE(QFile::exists(workingCopy()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

}  // namespace

namespace {

// Ctrl+F4, Ctrl+W and Escape are all sent to the start screen. Deferred deletions are then flushed
// so a close scheduled with deleteLater would show, but the same subwindow must remain the only
// one and stay visible.
TEST_F(WindowsTest, StartScreenCannotBeClosedByKeys)
{
    ASSERT_TRUE(start());
    QMdiSubWindow* sub = main->mdiArea()->subWindowList().first();
    QTest::keyClick(main->autostart(), Qt::Key_F4, Qt::ControlModifier);
    QTest::keyClick(main->autostart(), Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(main->autostart(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->mdiArea()->subWindowList().first(), sub);
    EXPECT_TRUE(sub->isVisible());
}

}  // namespace
