/*
 * Keeps the output pages shown in an MDI area. Named factories, registered beforehand, create a
 * page the first time loadPage asks for it. After that, a page is found by its widget's object
 * name among the subwindows whose widget is an OutputPage. The host installs itself as the current
 * PageHost when it is built. On destruction it puts the previous host back.
 */
#include "ShellPageHost.h"

#include "OutputPage.h"
#include "RuntimeError.h"
#include "Units.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>

ShellPageHost::ShellPageHost(QWidget* owner, QMdiArea* area)
    : m_owner(owner), m_area(area), m_frame(area), m_previous(PageHost::installed())
{
    PageHost::install(this);
}

ShellPageHost::~ShellPageHost()
{
    // The previous host is restored only while this one is still installed, so a host installed
    // later is not displaced.
    if (PageHost::installed() == this)
        PageHost::install(m_previous);
}

// Registering a name again replaces its earlier factory.
void ShellPageHost::registerPage(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }

QList<QMdiSubWindow*> ShellPageHost::pageWindows() const
{
    QList<QMdiSubWindow*> result;
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (qobject_cast<OutputPage*>(sub->widget()))
            result << sub;
    }
    return result;
}

QMdiSubWindow* ShellPageHost::windowOf(const QString& name) const
{
    for (QMdiSubWindow* sub : pageWindows()) {
        // Compares the page widget's name; the subwindow's own name carries the "_window" suffix.
        if (sub->widget()->objectName() == name)
            return sub;
    }
    return nullptr;
}

OutputPage* ShellPageHost::page(const QString& name)
{
    QMdiSubWindow* sub = windowOf(name);
    return sub ? static_cast<OutputPage*>(sub->widget()) : nullptr;
}

OutputPage* ShellPageHost::loadPage(const QString& name)
{
    // An already loaded page is returned as it is, so a factory runs only while its page is not
    // loaded.
    if (OutputPage* loaded = page(name))
        return loaded;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;
    OutputPage* p = (*factory)();
    // A factory that returns null leaves the area unchanged.
    if (!p)
        return nullptr;
    // Added hidden, already at the size it is shown at (maximised in the
    // area), so that its load draws header and figures for the real frame.
    const QRect client = m_area->viewport()->rect();
    QMdiSubWindow* sub = m_area->addSubWindow(p, Qt::FramelessWindowHint);
    sub->setObjectName(name + QStringLiteral("_window"));
    sub->hide();
    sub->setGeometry(client);
    p->setGeometry(client);
    // A hidden widget gets its resize event only when it is shown; the page
    // sizes its window picture there, and it draws before it is shown.
    if (p->testAttribute(Qt::WA_PendingResizeEvent)) {
        // The empty old size marks a first resize.
        QResizeEvent resized(p->size(), QSize());
        QCoreApplication::sendEvent(p, &resized);
        p->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    p->Form_Load();
    return p;
}

void ShellPageHost::showPage(const QString& name)
{
    QMdiSubWindow* sub = windowOf(name);
    if (!sub)
        return;
    // Does nothing for a page that has not been loaded.
    sub->showMaximized();
    sub->raise();
    m_area->setActiveSubWindow(sub);
    sub->widget()->setFocus();
}

void ShellPageHost::hidePage(const QString& name)
{
    if (QMdiSubWindow* sub = windowOf(name))
        sub->hide();
}

QList<OutputPage*> ShellPageHost::pagesInPageOrder() const
{
    QList<OutputPage*> result;
    const QList<QMdiSubWindow*> windows = pageWindows();
    // Orders pages by the name part they contain, one group after another and creation order
    // within each group. Pages whose names contain none of the parts are left out.
    for (const char* part : {"mdiESEITE", "mdiSEITE", "mdiPSEITE", "mdiMSEITE"}) {
        for (QMdiSubWindow* sub : windows) {
            if (sub->widget()->objectName().contains(QLatin1String(part), Qt::CaseInsensitive))
                result << static_cast<OutputPage*>(sub->widget());
        }
    }
    return result;
}

OutputPage* ShellPageHost::activePage() const
{
    QMdiSubWindow* sub = m_area->currentSubWindow();
    // Null when the active subwindow holds something other than an output page.
    return sub ? qobject_cast<OutputPage*>(sub->widget()) : nullptr;
}

void ShellPageHost::closePages(const QString& namePart)
{
    for (QMdiSubWindow* sub : pageWindows()) {
        if (sub->widget()->objectName().contains(namePart, Qt::CaseInsensitive))
            sub->close();  // deleted later (WA_DeleteOnClose)
    }
}

// The client area's scale size is the viewport's size in pixels, converted to twips.
double ShellPageHost::ClientArea::ScaleWidth() const { return units::pxToTwips(m_area->viewport()->width()); }
double ShellPageHost::ClientArea::ScaleHeight() const { return units::pxToTwips(m_area->viewport()->height()); }
