#pragma once

// The program on the run's own X server, driven by the server's own mouse
// and keys (ServerInput), on the demo project with the desktop's boxes.

#include "ServerInput.h"
#include "ShellFixture.h"

#include "DemoProject.h"
#include "EventPump.h"
#include "GridWidget.h"
#include "QtMessageService.h"
#include "StatusPanelBar.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QWindow>
#include <functional>
#include <string>

inline std::string s(const QString& q) { return q.toStdString(); }

// Waits for a condition while the events run, polling; false when it did
// not come within the time. For the steps around the input under test only:
// its polling wakes the event loop all the time.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline bool exposed(const QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

class RealInputTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(input.failure().isEmpty()) << s(input.failure());
        useDeveloperMode();
        auto db = Connection::openExisting(projectDatabase());
        demo::writeExamples(db);
        db->close();
    }

    // The program with the press effect's real pause and the desktop's
    // boxes, on the demo project, whose current data set is "Baugrube".
    void startProgram()
    {
        ShellEnvironment env = environment();
        env.pause = [](int milliseconds) { events::pause(milliseconds); };
        main = std::make_unique<frmMAIN>(env);
        ASSERT_TRUE(main->load());
        ASSERT_TRUE(waitFor([this] { return exposed(main.get()); }));
    }
    // "Baugrube" in the input form.
    void openBaugrube()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        pick(QStringLiteral("Baugrube"));
        main->mnuOEFFNEN->trigger();
        ASSERT_TRUE(waitFor([this] { return form() != nullptr; }));
    }

    // "Neu" with the displacement-dependent method, whose tabs have every
    // grid, and a label typed into the empty form.
    void newDataSet(const QString& label)
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        main->mnuNEU->trigger();
        ASSERT_TRUE(waitFor([this] { return form() != nullptr && exposed(form()->window()); }));
        mdiEINGABE* f = form();
        f->cboBVERF->setCurrentIndex(2);
        emit f->cboBVERF->activated(2);
        QLineEdit* box = f->txtKEN;
        ASSERT_NO_FATAL_FAILURE(click(box, box->rect().center()));
        ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
        input.type(label);
        ASSERT_TRUE(waitFor([box, label] { return box->text() == label; }));
    }

    // The pointer moved onto a point of a widget, as the program sees it.
    void pointAt(QWidget* w, QPoint at)
    {
        input.moveTo(w, at);
        ASSERT_TRUE(waitFor([w] { return w->underMouse(); })) << "the pointer does not reach the widget";
    }
    void click(QWidget* w, QPoint at)
    {
        ASSERT_NO_FATAL_FAILURE(pointAt(w, at));
        input.pressLeft();
        input.releaseLeft();
    }

    // The grid of the soils, "Bodenkennwerte".
    GridWidget* soilGrid() const { return form()->msgFLX[0]; }
    // The first soil's unit weight made the current cell as a user does: a
    // click on the tab and on the cell. The grid then takes the keys.
    void clickFirstSoilCell()
    {
        QTabBar* tabs = form()->SSTab->tabBar();
        ASSERT_NO_FATAL_FAILURE(click(tabs, tabs->tabRect(1).center()));
        ASSERT_TRUE(waitFor([tabs] { return tabs->currentIndex() == 1; }));
        GridWidget* g = soilGrid();
        const QRect cell = g->cellRect(g->FixedRows(), g->FixedCols());
        ASSERT_NO_FATAL_FAILURE(click(g->viewport(), cell.center()));
        ASSERT_TRUE(waitFor([g] {
            QWidget* focus = QApplication::focusWidget();
            return focus == g || g->isAncestorOf(focus);
        })) << "the grid takes no keys";
    }

    // "OK" clicked, the message boxes it shows answered one after the other
    // with a click on the buttons `answers`: their texts (fewer when fewer
    // came). The program's window is then active again, as the desktop's
    // window manager makes it once a box over it has closed (the test's
    // server has none): the focus comes back to the form by the window
    // system, after the save has ended.
    QStringList clickOkAndAnswer(const QList<QDialogButtonBox::StandardButton>& answers)
    {
        QStringList texts;
        BoxAnswers answering(this, texts, answers);
        QLabel* ok = main->stbMAIN->panelWidget(8);
        main->activateWindow();
        EXPECT_TRUE(waitFor([this] { return QApplication::activeWindow() == main.get(); }));
        click(ok, ok->rect().center());
        EXPECT_TRUE(waitFor([&texts, &answers] {
            return texts.size() == answers.size() && QApplication::activeModalWidget() == nullptr;
        })) << "no box was shown and answered";
        main->activateWindow();
        EXPECT_TRUE(waitFor([this] { return QApplication::activeWindow() == main.get(); }));
        return texts;
    }
    // The same for the one box "OK" shows: its text ("" when none came).
    QString clickOkAndAnswer(QDialogButtonBox::StandardButton answer = QDialogButtonBox::Ok)
    {
        return clickOkAndAnswer(QList<QDialogButtonBox::StandardButton>{answer}).value(0);
    }
    // Answers the next message boxes with a click on one of their buttons
    // each; a box without the button is closed unanswered.
    class BoxAnswers : public QObject {
    public:
        BoxAnswers(RealInputTest* test, QStringList& texts, const QList<QDialogButtonBox::StandardButton>& answers)
            : m_test(test), m_texts(texts), m_answers(answers)
        {
            qApp->installEventFilter(this);
        }
        ~BoxAnswers() override { qApp->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (event->type() != QEvent::Show || !box || m_texts.size() >= m_answers.size())
                return false;
            const QDialogButtonBox::StandardButton answer = m_answers.at(m_texts.size());
            m_texts << box->text();
            QTimer::singleShot(0, box, [this, box, answer] {
                EXPECT_TRUE(waitFor([box] { return exposed(box); }));
                QPushButton* button = box->findChild<QDialogButtonBox*>()->button(answer);
                if (!button) {
                    ADD_FAILURE() << "the box has not the button to answer it: " << s(box->text());
                    box->reject();
                    return;
                }
                m_test->click(button, button->rect().center());
            });
            return false;
        }

    private:
        RealInputTest* m_test;
        QStringList& m_texts;
        QList<QDialogButtonBox::StandardButton> m_answers;
    };

    ServerInput input;
    // The desktop's own boxes, answered with the mouse.
    QtMessageService desktopBoxes;
};
