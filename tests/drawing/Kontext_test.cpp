// The page-layout dialog, driven with real mouse and key events.

#include "Colors.h"
#include "PageLayoutTarget.h"
#include "ProgramSettings.h"
#include "ScriptedColourDialog.h"
#include "frmKONTEXT.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A page that records what the dialog asks of it.
class TestPage : public QWidget, public PageLayoutTarget {
public:
    // Each KONTEXT call is stored in parameter order: the header and numbering ticks, then the
    // page and box colours. A test can therefore check exactly what OK sent.
    struct Call {
        bool header, numbering;
        long pageColour, boxColour;
    };
    QList<Call> calls;
    // The override only appends, so a test that expects no call checks that calls is still empty.
    void KONTEXT(bool HBOKF, bool HBOKFS, long FARBEMDI, long FARBEPIC) override
    {
        calls.append(Call{HBOKF, HBOKFS, FARBEMDI, FARBEPIC});
    }
};

// A window that is no printable page (such as the input form).
class OtherWindow : public QWidget {};

// Ivory and Grey are the page's own colours given to openFor, so the tests can tell colours that
// came back untouched from colours that were chosen.
constexpr long Ivory = colors::rgb(255, 255, 240);
constexpr long Grey = colors::rgb(192, 192, 192);

// Waits until the dialog is shown and active before the clicks and keys that follow. A failed wait
// is recorded, but the dialog is still returned.
frmKONTEXT* openAndActivate(QWidget* page, bool header, bool numbering)
{
    frmKONTEXT* d = frmKONTEXT::openFor(page, header, numbering, Ivory, Grey);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    return d;
}

// Flushes pending deferred deletions, so objects scheduled with deleteLater are destroyed before
// the next test starts.
void closeAll()
{
    if (frmKONTEXT* d = frmKONTEXT::current())
        d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class KontextTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so an open dialog or a changed SPRACHE never carries
    // into the next test.
    void TearDown() override
    {
        closeAll();
        ProgramSettings::reset();
    }
};

}  // namespace

TEST_F(KontextTest, ChecksFollowThePageAndTheHeaderRule)
{
    TestPage page;
    page.show();
    frmKONTEXT* d = openAndActivate(&page, true, false);
    EXPECT_TRUE(d->chkBOKF->isChecked());
    EXPECT_TRUE(d->chkBOKFS->isEnabled());
    EXPECT_FALSE(d->chkBOKFS->isChecked());
    // At 15 twips a pixel, 1134 / 15 = 75.6 rounds to 76 and 1984.5 / 15 = 132.3 rounds to 132.
    EXPECT_EQ(d->pos(), QPoint(76, 132));  // 1134 and 1984.5 twips
    EXPECT_EQ(d->size(), QSize(259, 252));

    // Unticking the header unticks and disables the numbering; ticking it
    // again ticks the numbering too.
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    EXPECT_FALSE(d->chkBOKFS->isChecked());
    EXPECT_FALSE(d->chkBOKFS->isEnabled());
    QTest::mouseClick(d->chkBOKF, Qt::LeftButton);
    EXPECT_TRUE(d->chkBOKFS->isChecked());
    EXPECT_TRUE(d->chkBOKFS->isEnabled());

    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    ASSERT_EQ(page.calls.size(), 1);
    EXPECT_TRUE(page.calls[0].header);
    EXPECT_TRUE(page.calls[0].numbering);
    // The dialog's close completes only after pending events run, so current() is checked after
    // processEvents.
    QApplication::processEvents();
    EXPECT_EQ(frmKONTEXT::current(), nullptr);
}

TEST_F(KontextTest, AHeaderlessPageGetsFalseForBoth)
{
    TestPage page;
    page.show();
    // With the header off, the numbering box starts unticked and disabled, whatever numbering
    // value is passed.
    frmKONTEXT* d = openAndActivate(&page, false, false);
    EXPECT_FALSE(d->chkBOKF->isChecked());
    EXPECT_FALSE(d->chkBOKFS->isChecked());
    EXPECT_FALSE(d->chkBOKFS->isEnabled());
    // Enter is OK; untouched, the page's own colours go back.
    QTest::keyClick(d, Qt::Key_Return);
    ASSERT_EQ(page.calls.size(), 1);
    EXPECT_FALSE(page.calls[0].header);
    EXPECT_FALSE(page.calls[0].numbering);
    // Colours the user never touched return exactly as openFor received them.
    EXPECT_EQ(page.calls[0].pageColour, Ivory);
    EXPECT_EQ(page.calls[0].boxColour, Grey);
}

TEST_F(KontextTest, ColoursChosenStayUntilOk)
{
    TestPage page;
    page.show();
    frmKONTEXT* d = openAndActivate(&page, true, true);
    // Choose red in the page colour's dialog; cancel the box colour's.
    QTimer::singleShot(0, [] {
        // The timer fires inside the modal colour dialog's own event loop, which the click below
        // starts, so that dialog is the active modal widget. A failed ASSERT only leaves the
        // lambda.
        auto* c = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Seitenfarbe"));
        // The dialog opens on the page colour it was given, Ivory as RGB 255, 255, 240.
        EXPECT_EQ(c->currentColor(), QColor(255, 255, 240));
        c->setCurrentColor(QColor(255, 0, 0));
        c->accept();
    });
    // The click returns only after the lambda has accepted the dialog.
    QTest::mouseClick(d->cmdFARBEN[0], Qt::LeftButton);
    QTimer::singleShot(0, [] {
        auto* c = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        c->setCurrentColor(QColor(0, 0, 255));
        // A colour set and then cancelled must not be kept, so cdlFARBEN[1] stays Grey.
        c->reject();
    });
    QTest::mouseClick(d->cmdFARBEN[1], Qt::LeftButton);
    // Chosen colours wait in cdlFARBEN; the page receives them only through KONTEXT when OK is
    // pressed.
    EXPECT_EQ(d->cdlFARBEN[0], colors::rgb(255, 0, 0));
    EXPECT_EQ(d->cdlFARBEN[1], Grey);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    ASSERT_EQ(page.calls.size(), 1);
    EXPECT_EQ(page.calls[0].pageColour, colors::rgb(255, 0, 0));
    EXPECT_EQ(page.calls[0].boxColour, Grey);
}

TEST_F(KontextTest, ASystemColourIsOfferedAsTheColourItShows)
{
    // Scripted answers are used in the order they are queued: the first question is cancelled, the
    // second gets green.
    ScriptedColourDialog colours;
    colours.answer(std::nullopt);  // cancelled
    colours.answer(colors::rgb(0, 128, 0));
    TestPage page;
    page.show();
    const long buttonFace = static_cast<int32_t>(0x8000000F);
    // openFor is called directly so that ASSERT_TRUE can stop the test if the dialog never becomes
    // active.
    frmKONTEXT* d = frmKONTEXT::openFor(&page, true, true, buttonFace, Grey);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::mouseClick(d->cmdFARBEN[0], Qt::LeftButton);
    EXPECT_EQ(d->cdlFARBEN[0], buttonFace) << "a cancelled dialog keeps the colour as it was";
    QTest::mouseClick(d->cmdFARBEN[1], Qt::LeftButton);
    EXPECT_EQ(d->cdlFARBEN[1], colors::rgb(0, 128, 0));
    ASSERT_EQ(colours.questions().size(), 2);
    // The question for buttonFace carries a plain RGB value rather than the stored value, while a
    // cancel keeps the stored value itself.
    EXPECT_EQ(colours.questions()[0].colour, colors::rgb(212, 208, 200));
    EXPECT_EQ(colours.questions()[0].title, QStringLiteral("Seitenfarbe"));
    EXPECT_EQ(colours.questions()[1].colour, Grey);
    EXPECT_EQ(colours.questions()[1].name, QStringLiteral("cdlFARBEN1"));
    EXPECT_EQ(colours.unexpected(), 0);
}

TEST_F(KontextTest, BoundToThePageThatOpenedIt)
{
    TestPage a, b;
    a.show();
    b.show();
    frmKONTEXT* d = openAndActivate(&a, true, true);
    // Another page becomes active: OK still acts on the opener only.
    b.activateWindow();
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(a.calls.size(), 1);
    EXPECT_TRUE(b.calls.isEmpty());

    // Cancel (Esc) changes nothing.
    d = openAndActivate(&a, true, true);
    // Esc cancels, and a's count stays at 1 from the earlier OK.
    QTest::keyClick(d, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(frmKONTEXT::current(), nullptr);
    EXPECT_EQ(a.calls.size(), 1);

    // The opener closes: the dialog closes with it.
    openAndActivate(&b, true, true);
    // Closing the opener closes the dialog once pending events have run.
    b.close();
    QApplication::processEvents();
    EXPECT_EQ(frmKONTEXT::current(), nullptr);

    // A window without KONTEXT: OK closes the dialog and does nothing.
    OtherWindow form;
    form.show();
    // OtherWindow is no PageLayoutTarget, so OK has no KONTEXT to call and only closes the dialog.
    d = openAndActivate(&form, true, true);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frmKONTEXT::current(), nullptr);
}

TEST_F(KontextTest, EnglishCaptions)
{
    // SPRACHE 1 selects the English captions, and TearDown resets the settings afterwards.
    ProgramSettings::current().SPRACHE = 1;
    TestPage page;
    page.show();
    frmKONTEXT* d = openAndActivate(&page, true, true);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("context menue of page"));
    EXPECT_EQ(d->fraSKALEN->title(), QStringLiteral("page layout"));
    EXPECT_EQ(d->chkBOKF->text(), QStringLiteral("draw head and foot line "));
    EXPECT_EQ(d->chkBOKFS->text(), QStringLiteral("draw page numbering "));
    EXPECT_EQ(d->cmdABBRECHEN->text(), QStringLiteral("Cancel"));
    // Index 1 is the box colour's dialog; index 0 is the page colour's, titled "Seitenfarbe" in
    // German.
    EXPECT_EQ(d->cdlFARBENTitle(1), QStringLiteral("color of pictureboxes"));
}
