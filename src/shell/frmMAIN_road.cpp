// The evaluation menu's operations: the calculation road ("&Neuberechnen"),
// the result pages from stored results ("&Berechnen") and the input graphics
// page ("&Eingabegrafik").
//
// While an operation calculates and builds pages the main window takes no
// input (the page-building switch is the window's Enabled state); boxes that
// open meanwhile are windows of their own and stay usable. Every way out of
// an operation, Cancel in its error box included, switches the window on
// again and hides the progress bar, so that the program never stays without
// input. A request to end the program that comes while an operation runs
// waits until it has ended (Busy).

#include "frmMAIN.h"

#include "EventPump.h"
#include "OutputPage.h"
#include "Progress.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "ShellPageHost.h"
#include "StatusPanelBar.h"
#include "StepRunner.h"
#include "WaitPointer.h"
#include "clsBERECHNEN.h"
#include "frmANZEIGEN.h"
#include "mdiAUTOSTART.h"

#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <memory>
#include <optional>

namespace {

const QString ResultPage1 = QStringLiteral("mdiSEITE1");
const QString InputPage = QStringLiteral("mdiESEITE1");

}  // namespace

void frmMAIN::connectEvaluationMenu()
{
    connect(mnuEINGABEGRAFIK, &QAction::triggered, this, &frmMAIN::mnuEINGABEGRAFIK_Click);
    connect(mnuBERECHNEN, &QAction::triggered, this, &frmMAIN::mnuBERECHNEN_Click);
    connect(mnuNEUBERECHNEN, &QAction::triggered, this, &frmMAIN::mnuNEUBERECHNEN_Click);
}

void frmMAIN::endRoad()
{
    setEnabled(true);
    if (m_autostart && !m_autostart->pgbBERECHNEN->isHidden()) {
        showProgressBar(false);
        progress::setValue(0);
    }
}

void frmMAIN::showProgressBar(bool visible)
{
    if (m_autostart)
        m_autostart->pgbBERECHNEN->setVisible(visible);
}

void frmMAIN::finishProgress(bool hideFirst)
{
    // The bar stands full for a moment, so that the end of a fast run can
    // be seen, then goes.
    progress::setValue(100);
    events::yield();
    pause(1500);
    if (hideFirst) {
        showProgressBar(false);
        progress::setValue(0);
    } else {
        progress::setValue(0);
        showProgressBar(false);
    }
}

void frmMAIN::showPanelButtons()
{
    for (int i = 10; i <= 15; ++i) {
        stbMAIN->setPanelVisible(i, true);
        stbMAIN->setBevel(i, StatusPanelBar::Bevel::Raised);
    }
}

void frmMAIN::closeResultPages()
{
    m_pageHost->closePages(QStringLiteral("mdiSEITE"));
    if (m_switcher)
        m_switcher->close();
    if (m_pageHost->pagesInPageOrder().isEmpty()) {
        // No page is left: the start screen is in front, as after the
        // status button "Schließen".
        for (int i = 10; i <= 15; ++i)
            stbMAIN->setPanelVisible(i, false);
        mnuDATEI->setEnabled(true);
        mnuEXTRAS->setEnabled(true);
    }
}

void frmMAIN::loadPageOrFail(const QString& name)
{
    if (!m_pageHost->loadPage(name))
        throw RuntimeError(vberr::ObjectNotSet,
                           QStringLiteral("Die Seite %1 ist in diesem Programm nicht enthalten.").arg(name));
}

void frmMAIN::markPagesBuilt()
{
    // The pages wrote view settings and display choices into the working
    // copy; the file menu waits until they are closed.
    setBOAENDERUNG(true);
    mnuDATEI->setEnabled(false);
}

void frmMAIN::mnuNEUBERECHNEN_Click()
{
    const Busy busy(*this);
    StepRunner run = StepRunner::shell(mnuNEUBERECHNEN->text());
    // The hourglass from the calculation on, to the end of the road.
    std::optional<WaitPointer> wait;
    // Every way out leaves the window taking input again.
    const auto end = qScopeGuard([this] { endRoad(); });
    int32_t id = 0;
    Recordset a1;
    std::unique_ptr<clsBERECHNEN> calculation;
    bool calculated = false;

    const bool calculationRan = run.steps({
        // Result pages of an earlier run go first: the pages built below
        // must show this run's results and start from the display choices
        // of the new A1 row, not keep their earlier figures.
        [&] { closeResultPages(); },
        [&] { setEnabled(false); },
        [&] { showProgressBar(true); },
        [&] {
            Recordset e1 = Recordset::open(cnnX(), QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]<>0 ORDER BY [KEN]"));
            id = e1.value(QStringLiteral("ID")).toInt32();
            e1.close();
        },
        [&] {
            // The row is made anew, so every display choice starts from its
            // default and the pages write their default view settings.
            a1 = Recordset::open(cnnX(), QStringLiteral("SELECT [ID],[BONEU] FROM [A1] WHERE [ID]=?"), {id});
            if (!a1.eof()) {
                a1.moveFirst();
                a1.deleteCurrent();
            }
            a1.addNew();
            a1.setValue(QStringLiteral("ID"), id);
            a1.setValue(QStringLiteral("BONEU"), true);
            a1.update();
        },
        [&] {
            events::yield();
            wait.emplace();
        },
        [&] {
            calculation = std::make_unique<clsBERECHNEN>();
            calculated = calculation->BERECHNUNG();
        },
    });
    if (!calculationRan || !calculated)
        return;  // a calculation that failed said why; BONEU stays True
    run.steps({
        [&] {
            events::yield();
            loadPageOrFail(ResultPage1);
        },
        [&] {
            calculation.reset();
            events::yield();
        },
        [&] { setEnabled(true); },
        [&] {
            m_pageHost->showPage(ResultPage1);
            events::yield();
        },
        [&] { showPanelButtons(); },
        [&] {
            a1.setValue(QStringLiteral("BONEU"), false);
            a1.update();
            a1.close();
        },
        [&] { finishProgress(true); },
        [&] { markPagesBuilt(); },
    });
}

void frmMAIN::mnuBERECHNEN_Click()
{
    const Busy busy(*this);
    StepRunner run = StepRunner::shell(mnuBERECHNEN->text());
    const WaitPointer wait;
    // Every way out leaves the window taking input again.
    const auto end = qScopeGuard([this] { endRoad(); });
    run.steps({
        [&] {
            setEnabled(false);
            showProgressBar(true);
            events::yield();
        },
        // A page still loaded is shown as it is.
        [&] {
            loadPageOrFail(ResultPage1);
            events::yield();
        },
        [&] {
            setEnabled(true);
            m_pageHost->showPage(ResultPage1);
        },
        [&] { showPanelButtons(); },
        [&] { finishProgress(true); },
        [&] { markPagesBuilt(); },
    });
}

void frmMAIN::mnuEINGABEGRAFIK_Click()
{
    const Busy busy(*this);
    StepRunner run = StepRunner::shell(mnuEINGABEGRAFIK->text());
    const WaitPointer wait;
    // Every way out leaves the window taking input again.
    const auto end = qScopeGuard([this] { endRoad(); });
    run.steps({
        [&] {
            setEnabled(false);
            showProgressBar(true);
        },
        [&] { loadPageOrFail(InputPage); },
        [&] { finishProgress(false); },
        [&] {
            setEnabled(true);
            events::yield();
            m_pageHost->showPage(InputPage);
        },
        [&] { showPanelButtons(); },
        [&] { markPagesBuilt(); },
    });
}
