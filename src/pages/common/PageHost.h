#pragma once

#include <QString>

class OutputPage;
class QWidget;
class ScaledArea;

// What a page needs of the window that holds the pages (the main window; a
// fake one in tests): the other pages by their object names, loading a page
// through the factory the host knows (so that page 1 loads page 2 without
// including its header), showing and hiding pages, the frame of the page
// headers on screen and the owner of the pages' modal dialogs. Installed the
// way the message service is.
class PageHost {
public:
    virtual ~PageHost() = default;

    // The loaded page of that object name ("mdiSEITE2"), or nullptr.
    virtual OutputPage* page(const QString& name) = 0;
    // Loads the page of that name, hidden, and runs its load; a page that is
    // already loaded is returned as it is. nullptr when no page of that name
    // exists in this program.
    virtual OutputPage* loadPage(const QString& name) = 0;
    // Shows the loaded page maximised in front (nothing when not loaded).
    virtual void showPage(const QString& name) = 0;
    // Hides the page (it stays loaded).
    virtual void hidePage(const QString& name) = 0;
    // The main window's client extent, in twips: the frame that the page
    // header spans on screen.
    virtual const ScaledArea& frame() = 0;
    // The window that owns the pages' modal dialogs (may be nullptr).
    virtual QWidget* dialogOwner() = 0;

    // Installs the host (not owned); nullptr removes it.
    static void install(PageHost* host);
    static PageHost* installed();
};
