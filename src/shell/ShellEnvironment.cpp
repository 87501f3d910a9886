#include "ShellEnvironment.h"

#include "Launcher.h"
#include "SystemInfo.h"

#include <QCoreApplication>

ShellEnvironment ShellEnvironment::system()
{
    ShellEnvironment env;
    env.programFolder = QCoreApplication::applicationDirPath();
    env.accountName = [] { return sysinfo::accountName(); };
    env.locale = QLocale::system();
    env.startProgram = [](const QString& path) { return launcher::startProgram(path); };
    return env;
}
