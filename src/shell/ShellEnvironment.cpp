/*
 * Builds the environment of the running program. Each function member forwards to the real
 * service: system account, launcher, desktop opener, event pause or print dialog. settingsFile
 * stays empty, which selects the per-user settings store.
 */
#include "ShellEnvironment.h"

#include "EventPump.h"
#include "Launcher.h"
#include "SystemInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

ShellEnvironment ShellEnvironment::system()
{
    ShellEnvironment env;
    env.programFolder = QCoreApplication::applicationDirPath();
    env.accountName = [] { return sysinfo::accountName(); };
    env.locale = QLocale::system();
    env.startProgram = [](const QString& path) { return launcher::startProgram(path); };
    env.openDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    env.pause = [](int milliseconds) { events::pause(milliseconds); };
    env.printDialog = [](const PrintRequest& request) { return PrintDialog::exec(request); };
    return env;
}
