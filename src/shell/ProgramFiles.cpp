#include "ProgramFiles.h"

#include <QDir>

namespace shell {

QString programFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An exact name first; then any letter case.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& f : found) {
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    }
    return QString();
}

}  // namespace shell
