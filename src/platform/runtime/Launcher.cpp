/*
 * Starts an existing program file detached, with its own folder as working directory, or returns
 * false.
 */
#include "Launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace launcher {

bool startProgram(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

}  // namespace launcher
