#pragma once

// The page host of the page tests, in place of the main window: pages are
// made by the factories the test registers, loaded hidden as windows of
// their own at the size of a main window's client area, and shown or hidden
// on request; what was shown and hidden is recorded. Installed while it
// lives; it closes and frees its pages when it goes.
//
//   FakePageHost host;
//   host.registerPage("mdiSEITE1", [] { return new mdiSEITE1; });
//   OutputPage* page = host.loadPage("mdiSEITE1");

#include "OutputPage.h"
#include "PageHost.h"
#include "StandIn.h"
#include "Surface.h"
#include "Units.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class FakePageHost : public PageHost {
public:
    using Factory = std::function<OutputPage*()>;

    // The client area of a main window on a screen of 1280 x 1024 pixels.
    static constexpr int WidthPx = 1200;
    static constexpr int HeightPx = 820;

    // The pages close while the host is still installed.
    ~FakePageHost() override { unload(); }

    void registerPage(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }

    OutputPage* page(const QString& name) override
    {
        for (const QPointer<OutputPage>& p : std::as_const(m_pages))
            if (p && p->objectName() == name)
                return p;
        return nullptr;
    }

    OutputPage* loadPage(const QString& name) override
    {
        if (OutputPage* found = page(name))
            return found;
        const auto factory = m_factories.constFind(name);
        if (factory == m_factories.constEnd())
            return nullptr;
        OutputPage* p = (*factory)();
        p->resize(WidthPx, HeightPx);
        m_pages.append(p);
        loaded << name;
        p->Form_Load();
        return p;
    }

    void showPage(const QString& name) override
    {
        if (OutputPage* p = page(name)) {
            shown << name;
            p->show();
        }
    }

    void hidePage(const QString& name) override
    {
        if (OutputPage* p = page(name)) {
            hidden << name;
            p->hide();
        }
    }

    const ScaledArea& frame() override { return m_frame; }
    QWidget* dialogOwner() override { return nullptr; }

    // Closes and frees every loaded page.
    void unload()
    {
        for (const QPointer<OutputPage>& p : std::as_const(m_pages))
            delete p.data();
        m_pages.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The loaded pages in load order.
    QList<OutputPage*> pages() const
    {
        QList<OutputPage*> result;
        for (const QPointer<OutputPage>& p : m_pages)
            if (p)
                result << p;
        return result;
    }

    QStringList loaded, shown, hidden;

private:
    struct Frame : ScaledArea {
        double ScaleWidth() const override { return units::pxToTwips(WidthPx); }
        double ScaleHeight() const override { return units::pxToTwips(HeightPx); }
    };

    QHash<QString, Factory> m_factories;
    QList<QPointer<OutputPage>> m_pages;
    Frame m_frame;
    InstalledStandIn<PageHost> m_installed{this};
};
