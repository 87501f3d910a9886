// A request to end the program that comes while the evaluation menu's
// operations calculate or build pages (the window's close box, Alt+Q of a
// page): it is remembered and carried out when the operation has ended, with
// the usual save question. The project database never receives a working
// copy whose calculation is half-written.
//
// The request is posted at a chosen moment of the operation (read from the
// progress bar's values) and delivered at once by one turn of pending
// events, exactly as a yield inside the calculation or a page load
// delivers it.

#include "RoadFixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// When in the operation the request comes.
enum class Moment {
    Calculating,  // the calculation runs and has written results (no page yet)
    PageChain,    // result page 2 is being built (page 3 not yet)
    InputPage,    // the input graphics page is being built
};

// How it comes.
enum class Request {
    CloseBox,  // the window system's close request to the main window
    PageAltQ,  // Alt+Q on a page that is being built (acts as "&Beenden")
    System,    // the end of the session
};

class CloseWhileWorkingTest : public RoadTest {
protected:
    // Stands between the progress bar and its recorder: at the first value
    // set at the chosen moment it posts the request and lets pending events
    // run once, as a yield does.
    class RequestAt : public ProgressSink {
    public:
        RequestAt(CloseWhileWorkingTest& test, Moment moment, Request request)
            : m_test(test), m_moment(moment), m_request(request), m_previous(progress::installed())
        {
            progress::install(this);
        }
        ~RequestAt() override { progress::install(m_previous); }

        void setProgressValue(double value) override
        {
            if (m_previous)
                m_previous->setProgressValue(value);
            if (posted || !now(value))
                return;
            posted = true;
            stillWorking = !m_test.main->isEnabled();
            post();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        bool posted = false;
        bool stillWorking = false;

    private:
        bool loaded(const char* page) const { return m_test.host().page(QString::fromLatin1(page)) != nullptr; }
        bool now(double value) const
        {
            switch (m_moment) {
            case Moment::Calculating: return !loaded("mdiSEITE1") && value > 5 && value < 100;
            case Moment::PageChain: return loaded("mdiSEITE2") && !loaded("mdiSEITE3");
            case Moment::InputPage: return loaded("mdiESEITE1");
            }
            return false;
        }
        void post()
        {
            if (m_request == Request::System) {
                frmMAIN* main = m_test.main.get();
                QMetaObject::invokeMethod(main, [main] { main->closeBySystem(); }, Qt::QueuedConnection);
                return;
            }
            if (m_request == Request::CloseBox) {
                ASSERT_NE(m_test.main->windowHandle(), nullptr);
                QCoreApplication::postEvent(m_test.main->windowHandle(), new QCloseEvent);
                return;
            }
            // The key reaches the control that has the focus on the page
            // being built; the page sees it first.
            OutputPage* page = m_test.host().page(
                m_moment == Moment::InputPage ? QStringLiteral("mdiESEITE1") : QStringLiteral("mdiSEITE2"));
            ASSERT_NE(page, nullptr);
            auto* control = page->findChild<QWidget*>();
            ASSERT_NE(control, nullptr);
            QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier));
        }
        CloseWhileWorkingTest& m_test;
        Moment m_moment;
        Request m_request;
        ProgressSink* m_previous;
    };

    // Lets the remembered request run, as the event loop does after the
    // operation has returned.
    void letTheEventLoopRun()
    {
        (void)QTest::qWaitFor([&] { return main->isUnloaded(); }, 500);
    }

    Variant inProject(const QString& sql)
    {
        auto projectFile = Connection::openExisting(projectDatabase());
        const Variant v = projectFile->scalar(sql);
        projectFile->close();
        return v;
    }
};

TEST_F(CloseWhileWorkingTest, ARequestToEndIsCarriedOutWhenTheOperationHasEnded)
{
    const struct {
        const char* name;
        void (*write)(const ConnectionPtr&);
        bool calculatedBefore;  // results stored (for "&Berechnen")
        QAction* frmMAIN::*entry;
        Moment moment;
        Request request;
        int answer;  // to the save question
    } cases[] = {
        {"close box while calculating, answer Ja", datasets::displacementDependent, false,
         &frmMAIN::mnuNEUBERECHNEN, Moment::Calculating, Request::CloseBox, vb::Yes},
        {"Alt+Q while the result pages are built, answer Nein", datasets::givenDisplacements, false,
         &frmMAIN::mnuNEUBERECHNEN, Moment::PageChain, Request::PageAltQ, vb::No},
        {"close box while stored results are built, answer Nein",
         [](const ConnectionPtr& c) { datasets::givenLoads(c); }, true, &frmMAIN::mnuBERECHNEN, Moment::PageChain,
         Request::CloseBox, vb::No},
        {"close box while the input graphics page is built, answer Abbrechen", datasets::displacementDependent, false,
         &frmMAIN::mnuEINGABEGRAFIK, Moment::InputPage, Request::CloseBox, vb::Cancel},
        {"Alt+Q while the input graphics page is built, answer Ja", datasets::givenDisplacements, false,
         &frmMAIN::mnuEINGABEGRAFIK, Moment::InputPage, Request::PageAltQ, vb::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        addLauncher();
        startProgram(false);  // the program's own pages
        c.write(db());
        main->DATENSATZANZEIGEN();
        if (c.calculatedBefore) {
            evaluate(main->mnuNEUBERECHNEN);
            main->stbMAIN_PanelClick(15);  // back to the start screen
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The data set was entered and is not yet saved.
        main->setBOAENDERUNG(true);
        const QByteArray projectBefore = bytesOf(projectDatabase());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << s(text(0));

        boxes.answer(c.answer);
        {
            RequestAt request(*this, c.moment, c.request);
            evaluate(main.get()->*c.entry);
            ASSERT_TRUE(request.posted) << "the moment did not come";
            EXPECT_TRUE(request.stillWorking);
        }
        // Nothing was asked or ended while the operation ran: it finished
        // and showed its page.
        EXPECT_FALSE(main->isUnloaded());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        EXPECT_TRUE(panelsShown());
        EXPECT_EQ(bar->plain().mid(bar->values.size() - 2), (QList<double>{100, 0}));
        if (c.entry == &frmMAIN::mnuNEUBERECHNEN) {
            EXPECT_EQ(boneu().toBool(), false);
        }

        letTheEventLoopRun();
        // Then the question, once, as for any close.
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(text(0)), "Sollen die Änderungen in Projekt TE0000.00 gespeichert werden?");
        EXPECT_EQ(s(title(0)), "&Beenden");
        if (c.answer == vb::Cancel) {
            EXPECT_FALSE(main->isUnloaded());
            EXPECT_TRUE(main->isEnabled());
            EXPECT_TRUE(main->BOAENDERUNG());
            EXPECT_TRUE(QFile::exists(workingCopy()));
            EXPECT_EQ(bytesOf(projectDatabase()), projectBefore);
            // The next close is one like any other.
            boxes.answer(vb::No);
            main->close();
        }
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_FALSE(QFile::exists(workingCopy()));
        // The close box starts the launcher, "&Beenden" does not.
        EXPECT_EQ(started.size(), c.request == Request::CloseBox ? 1 : 0);
        if (c.answer == vb::Yes) {
            // The project holds the data set with everything the operation
            // wrote, its last step included.
            EXPECT_EQ(s(integrity(projectDatabase())), "ok");
            EXPECT_EQ(inProject(QStringLiteral("SELECT count(*) FROM [E1] WHERE [ID]=1")).toInt32(), 1);
            if (c.entry == &frmMAIN::mnuNEUBERECHNEN) {
                EXPECT_EQ(inProject(QStringLiteral("SELECT [BONEU] FROM [A1] WHERE [ID]=1")).toBool(), false);
                EXPECT_GT(inProject(QStringLiteral("SELECT count(*) FROM [A11] WHERE [ID]=1")).toInt32(), 0);
            }
        } else {
            EXPECT_EQ(bytesOf(projectDatabase()), projectBefore);
        }
    }
}

TEST_F(CloseWhileWorkingTest, TheSystemsEndWaitsForTheCalculationAndAsksNothing)
{
    addLauncher();
    startProgram(false);  // the program's own pages
    datasets::displacementDependent(db());
    main->DATENSATZANZEIGEN();
    main->setBOAENDERUNG(true);
    const QByteArray projectBefore = bytesOf(projectDatabase());
    {
        RequestAt request(*this, Moment::Calculating, Request::System);
        evaluate(main->mnuNEUBERECHNEN);
        ASSERT_TRUE(request.posted);
    }
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_EQ(boneu().toBool(), false);
    letTheEventLoopRun();
    // Ended without a box; the unsaved work stays in the working copy, whole,
    // for the next start's question.
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(bytesOf(projectDatabase()), projectBefore);
    ASSERT_TRUE(QFile::exists(workingCopy()));
    auto copy = Connection::openExisting(workingCopy());
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT [BONEU] FROM [A1] WHERE [ID]=1")).toBool(), false);
    copy->close();
}

}  // namespace
