#pragma once

#include "PageHost.h"
#include "Surface.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

// The main window as the host of the pages: every page is a frameless child
// window of its MDI area. A page is found by its object name among the
// child windows in creation order; a page is loaded through the factory
// registered for its name, added hidden at the size of the area and then
// runs its load. The page header spans the area's client extent.
class ShellPageHost final : public PageHost {
public:
    using Factory = std::function<OutputPage*()>;

    // `owner` is the main window (owner of the pages' dialogs); the pages
    // live in `area`. Installs itself while it lives.
    ShellPageHost(QWidget* owner, QMdiArea* area);
    ~ShellPageHost() override;

    // The page of that name is made by `factory` (replacing an earlier one).
    void registerPage(const QString& name, Factory factory);
    // The program's pages: every page library that is built in.
    void registerProgramPages();

    OutputPage* page(const QString& name) override;
    OutputPage* loadPage(const QString& name) override;
    void showPage(const QString& name) override;
    void hidePage(const QString& name) override;
    const ScaledArea& frame() override { return m_frame; }
    QWidget* dialogOwner() override { return m_owner; }

    // The loaded pages in page order: the input graphics page, then the
    // result pages, each group in load order (names matched without regard
    // to letter case: "mdiESEITE", "mdiSEITE", "mdiPSEITE", "mdiMSEITE").
    // The print command and the page switcher number pages this way.
    QList<OutputPage*> pagesInPageOrder() const;
    // The page of the active child window; nullptr when that is no page.
    OutputPage* activePage() const;
    // Closes the loaded pages whose names contain `namePart` (letter case
    // ignored); each is freed later, never inside a handler that runs.
    void closePages(const QString& namePart);

private:
    QList<QMdiSubWindow*> pageWindows() const;
    QMdiSubWindow* windowOf(const QString& name) const;

    class ClientArea : public ScaledArea {
    public:
        explicit ClientArea(QMdiArea* area) : m_area(area) {}
        double ScaleWidth() const override;
        double ScaleHeight() const override;

    private:
        QMdiArea* m_area;
    };

    QWidget* m_owner;
    QMdiArea* m_area;
    ClientArea m_frame;
    QHash<QString, Factory> m_factories;
    PageHost* m_previous;
};
