// One click on a status button is one command also with the window system's
// real input. On X11 the release of a click comes while the press effect of
// the status bar pauses; Qt's X11 platform holds it back during the pause and
// hands it on at the next pass of the event loop that admits input, which
// comes only when something wakes the loop: with the focus in the input
// form's grid nothing did, and the click looked lost until the user's next
// action. The offscreen platform's synthetic events never show this; here
// the X server makes the clicks and keys (tests/shell/x11/ServerInput.h) on
// a server of the run's own, and the event loop waits with nothing to wake it
// but the click's own events.

#include "RealInput.h"

#include "StatusPanelBar.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// A box of the message service: a message box or an input box.
bool isBox(QObject* o) { return qobject_cast<QMessageBox*>(o) || qobject_cast<QInputDialog*>(o); }
QString boxText(QDialog* box)
{
    if (auto* input = qobject_cast<QInputDialog*>(box))
        return input->labelText();
    return static_cast<QMessageBox*>(box)->text();
}

// Watches one click on a status button through the whole application: it
// makes the click's release as soon as the press reaches the program, and
// notes the box the click opens, which `answer` answers in the box's own
// event loop. It answers such a box also when the click acts late.
class ClickWatch : public QObject {
public:
    ClickWatch(ServerInput& input, std::function<void(QDialog*)> answer)
        : m_input(input), m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~ClickWatch() override { qApp->removeEventFilter(this); }

    // Presses the left button where the pointer is and lets the event loop
    // wait until the click has opened its box and the command has ended, or
    // until limitMs pass. Nothing is pending that would wake the loop: only
    // the click's own events from the server can.
    void pressAndWait(int limitMs)
    {
        QEventLoop loop;
        m_loop = &loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, [this, &loop] {
            m_late = true;
            loop.quit();
        });
        limit.start(limitMs);
        m_input.pressLeft();
        loop.exec();
        m_loop = nullptr;
    }

    QString question;          // the text of the box the click opened ("" none)
    bool actedInTime = false;  // the box opened within the limit

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release comes while the press is being handled, as a quick
        // click's does: within the press effect's pause.
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && !m_released) {
            m_released = true;
            m_input.releaseLeft();
        }
        if (event->type() == QEvent::Show && isBox(watched) && question.isEmpty()) {
            auto* box = static_cast<QDialog*>(watched);
            question = boxText(box);
            actedInTime = !m_late;
            if (m_loop)
                m_loop->quit();  // returns once the box is answered and the command has ended
            QTimer::singleShot(0, box, [this, box] { m_answer(box); });
        }
        return false;
    }

private:
    ServerInput& m_input;
    std::function<void(QDialog*)> m_answer;
    QEventLoop* m_loop = nullptr;
    bool m_released = false;
    bool m_late = false;
};

class StatusButtonRealClickTest : public RealInputTest {
protected:
    // The input graphics page of "Baugrube", with the status buttons of the
    // pages.
    void showInputGraphics()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        main->mnuAUSWERTEN_Open();
        ASSERT_TRUE(main->mnuEINGABEGRAFIK->isEnabled());
        main->mnuEINGABEGRAFIK->trigger();
        ASSERT_TRUE(waitFor([this] { return main->stbMAIN->panelWidget(12)->isVisible(); }));
    }

    // The unit weight of the first soil typed as a user does: a click on the
    // tab and on the cell, the characters, Enter.
    void typeUnitWeight(const QString& typed)
    {
        ASSERT_NO_FATAL_FAILURE(clickFirstSoilCell());
        GridWidget* g = soilGrid();
        input.type(typed);
        input.pressReturn();
        ASSERT_TRUE(waitFor([g, typed] {
            return QApplication::focusWidget() == g && g->TextMatrix(g->FixedRows(), g->FixedCols()).startsWith(typed);
        })) << "the edit is not committed";
    }

    struct Click {
        QString question;    // of the box the click opened
        bool acted = false;  // the box opened while the loop waited for the click
    };
    // One click on a status panel; the box it opens is answered with a click
    // on the button `answer`.
    void clickOnceOnPanel(int index, QDialogButtonBox::StandardButton answer, Click& click)
    {
        QLabel* panel = main->stbMAIN->panelWidget(index);
        ASSERT_TRUE(panel->isVisible()) << index;
        // The program's window is the active one, as the desktop's window
        // manager makes it when the user works in it and again when a box
        // over it has closed; the test's server has none.
        main->activateWindow();
        ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == main.get(); }));
        ASSERT_NO_FATAL_FAILURE(pointAt(panel, panel->rect().center()));
        // The watch lives to the end of the test: a click that acts late
        // still finds its box answered.
        ClickWatch& watch = *watches.emplace_back(
            std::make_unique<ClickWatch>(input, [this, answer](QDialog* box) { answerBox(box, answer); }));
        watch.pressAndWait(WaitLimitMs);
        click = {watch.question, watch.actedInTime};
    }

    void answerBox(QDialog* box, QDialogButtonBox::StandardButton which)
    {
        // The box goes away whatever fails here, so that the test ends.
        QTimer::singleShot(WaitLimitMs, box, [box] {
            ADD_FAILURE() << "the box was not answered with the mouse";
            box->reject();
        });
        ASSERT_TRUE(waitFor([box] { return exposed(box); }));
        auto* buttons = box->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* button = buttons->button(which);
        ASSERT_NE(button, nullptr);
        ASSERT_NO_FATAL_FAILURE(click(button, button->rect().center()));
    }

    // One click on "OK" asks whether "Baugrube" is to be overwritten; the
    // answer Yes saves it with the unit weight typed.
    void oneClickOnOkSaves(float unitWeight)
    {
        Click ok;
        ASSERT_NO_FATAL_FAILURE(clickOnceOnPanel(8, QDialogButtonBox::Yes, ok));
        ASSERT_TRUE(ok.acted) << "the click did not act: its release was held back";
        EXPECT_EQ(s(ok.question), s(Overwrite));
        ASSERT_TRUE(waitFor([this] { return !formOpen(); })) << "the data set is not saved";
        EXPECT_FLOAT_EQ(storedUnitWeight(), unitWeight);
    }

    float storedUnitWeight()
    {
        return main->cnnX()
            ->scalar(QStringLiteral("SELECT E5.GAO FROM E5 JOIN E1 ON E1.ID = E5.ID WHERE E1.KEN = 'Baugrube' "
                                    "ORDER BY E5.BNR"))
            .toSingle();
    }

    // How long the event loop waits for the click with nothing to wake it:
    // the click acts within milliseconds, the rest is room for a busy machine.
    static constexpr int WaitLimitMs = 15000;
    static inline const QString Overwrite =
        QStringLiteral("Soll der vorhandene Datensatz Baugrube überschrieben werden?");

    std::vector<std::unique_ptr<ClickWatch>> watches;
};

TEST_F(StatusButtonRealClickTest, OneClickOnOkSavesAfterAGridEditCommittedWithEnter)
{
    ASSERT_NO_FATAL_FAILURE(openBaugrube());
    ASSERT_NO_FATAL_FAILURE(typeUnitWeight(QStringLiteral("21")));
    ASSERT_NO_FATAL_FAILURE(oneClickOnOkSaves(21.0f));
    EXPECT_FALSE(main->stbMAIN->isPanelVisible(8));
}

TEST_F(StatusButtonRealClickTest, OneClickOnOkActsAfterAMessageBoxAnsweredWithTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(openBaugrube());
    ASSERT_NO_FATAL_FAILURE(typeUnitWeight(QStringLiteral("22")));
    Click first;
    ASSERT_NO_FATAL_FAILURE(clickOnceOnPanel(8, QDialogButtonBox::No, first));
    ASSERT_TRUE(first.acted) << "the click did not act: its release was held back";
    ASSERT_TRUE(formOpen());
    // The next click, after the box answered with the mouse.
    ASSERT_NO_FATAL_FAILURE(oneClickOnOkSaves(22.0f));
}

TEST_F(StatusButtonRealClickTest, OneClickOnKopieActsAfterItsInputBoxAnsweredWithTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(showInputGraphics());
    Click first;
    ASSERT_NO_FATAL_FAILURE(clickOnceOnPanel(12, QDialogButtonBox::Cancel, first));
    ASSERT_TRUE(first.acted) << "the click did not act: its release was held back";
    EXPECT_TRUE(first.question.startsWith(QStringLiteral("Bitte bestätigen oder ändern Sie den Dateinamen.")))
        << s(first.question);
    Click second;
    ASSERT_NO_FATAL_FAILURE(clickOnceOnPanel(12, QDialogButtonBox::Ok, second));
    ASSERT_TRUE(second.acted) << "the click after the box did not act: its release was held back";
    EXPECT_EQ(second.question, first.question);
    // The screen copy under the name proposed.
    const QDir jpg(projectFolder + QStringLiteral("/JPG"));
    EXPECT_EQ(jpg.entryList({QStringLiteral("*.bmp")}, QDir::Files).size(), 1);
}

}  // namespace
