// TRAVENNA: structural analysis of a wall embedded in soil.

#include "QtMessageService.h"
#include "QtTranslations.h"
#include "SystemCloseWatcher.h"
#include "SystemInfo.h"
#include "frmMAIN.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TRAVENNA"));
    // The program ends when the main window has unloaded, not when its last
    // window closes (a dialog may close after it).
    QApplication::setQuitOnLastWindowClosed(false);
    QtMessageService messages;
    // The buttons of the boxes in the program's language.
    qttranslations::install(sysinfo::programLanguage(QLocale::system()));

    // An end requested by the system leaves every event loop, also the one
    // of a box that is open; the main window is unloaded after they have
    // all returned, so no routine runs on after its windows are gone.
    SystemCloseWatcher watcher;
    QObject::connect(&watcher, &SystemCloseWatcher::closeRequested, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &watcher,
                     [&watcher](QSessionManager&) { watcher.request(); });

    frmMAIN main;
    QObject::connect(&main, &frmMAIN::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!main.load()) {
        // Refused, or ended by the system before it was up.
        return SystemCloseWatcher::requested() ? 0 : 1;
    }
    if (!SystemCloseWatcher::requested())
        app.exec();
    if (!main.isUnloaded())
        main.closeBySystem();
    return 0;
}
