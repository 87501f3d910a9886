#pragma once

// The program in developer mode with a data set, the fake pages in place of
// the program's pages (or the real ones), a scripted print dialog and a
// recorder of the progress bar that notes with each value whether the bar
// is shown and whether the main window takes input.

#include "FakePages.h"
#include "ShellDataSets.h"
#include "ShellFixture.h"

#include "OutputPage.h"
#include "PrintDialog.h"
#include "Progress.h"
#include "ShellPageHost.h"
#include "StatusPanelBar.h"
#include "mdiAUTOSTART.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <deque>
#include <functional>

class RoadTest : public ShellTest {
public:
    // One value set on the progress bar and the state around it.
    struct BarValue {
        double value;
        bool barShown;
        bool windowEnabled;
        bool operator==(const BarValue&) const = default;
    };
    class BarRecorder : public ProgressSink {
    public:
        explicit BarRecorder(frmMAIN* main) : m_main(main) { progress::install(this); }
        // A test that ends the program leaves no bar to give the values back to.
        ~BarRecorder() override { progress::install(m_main ? m_main->autostart() : nullptr); }
        void setProgressValue(double value) override
        {
            values << BarValue{value, !m_main->autostart()->pgbBERECHNEN->isHidden(), m_main->isEnabled()};
        }
        QList<double> plain() const
        {
            QList<double> result;
            for (const BarValue& v : values)
                result << v.value;
            return result;
        }
        QList<BarValue> values;

    private:
        QPointer<frmMAIN> m_main;
    };

protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useDeveloperMode();
    }
    void TearDown() override
    {
        bar.reset();
        ShellTest::TearDown();
    }

    // Starts the program; with fakePages the fake pages stand for the
    // program's pages. `adjust` changes the environment first.
    void startProgram(bool fakePages = true, const std::function<void(ShellEnvironment&)>& adjust = {})
    {
        ShellEnvironment env = environment();
        env.printDialog = [this](const PrintRequest& request) {
            printRequests << request;
            if (printAnswers.empty()) {
                ADD_FAILURE() << "print dialog not expected";
                return PrintChoice{};
            }
            PrintChoice choice = printAnswers.front();
            printAnswers.pop_front();
            return choice;
        };
        if (adjust)
            adjust(env);
        main = std::make_unique<frmMAIN>(env);
        ASSERT_TRUE(main->load());
        if (fakePages)
            registerFakePages(*main->pageHost());
        bar = std::make_unique<BarRecorder>(main.get());
    }

    ConnectionPtr db() const { return main->cnnX(); }
    ShellPageHost& host() const { return *main->pageHost(); }

    // The evaluation menu opened and one of its entries chosen.
    void evaluate(QAction* entry)
    {
        main->mnuAUSWERTEN_Open();
        ASSERT_TRUE(entry->isEnabled()) << entry->text().toStdString();
        entry->trigger();
    }

    // The loaded pages in page order, the visible ones, the one in front.
    QStringList loadedPages() const
    {
        QStringList names;
        for (OutputPage* p : host().pagesInPageOrder())
            names << p->objectName();
        return names;
    }
    QStringList visiblePages() const
    {
        QStringList names;
        for (OutputPage* p : host().pagesInPageOrder())
            if (!p->parentWidget()->isHidden())
                names << p->objectName();
        return names;
    }
    QString inFront() const
    {
        QMdiSubWindow* sub = main->mdiArea()->currentSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName() : QString();
    }
    bool panelsShown() const
    {
        for (int i = 10; i <= 15; ++i)
            if (!main->stbMAIN->isPanelVisible(i))
                return false;
        return true;
    }
    bool panelsHidden() const
    {
        for (int i = 10; i <= 15; ++i)
            if (main->stbMAIN->isPanelVisible(i))
                return false;
        return true;
    }
    Variant boneu() const { return db()->scalar(QStringLiteral("SELECT [BONEU] FROM [A1] WHERE [ID]=1")); }

    std::unique_ptr<BarRecorder> bar;
    QList<PrintRequest> printRequests;
    std::deque<PrintChoice> printAnswers;
};
