#include "ProjectsPath.h"

#include <QRegularExpression>
#include <QStringList>

namespace shell {

QString shortenedProjectsPath(const QString& path, QChar separator)
{
    constexpr int MaxLength = 20;
    if (path.size() <= MaxLength)
        return path + separator;
    // The first cut drops only the first character (the drive letter of
    // "C:\..."); every later cut starts at the next separator from the
    // third character on, so the separator stays in front.
    QString text = path;
    int cut = 2;  // position counted from 1
    while (text.size() > MaxLength) {
        text = text.mid(cut - 1);
        const int next = text.indexOf(separator, 2);  // position 3 or later
        if (next < 0)
            break;
        cut = next + 1;
    }
    return QStringLiteral(" ... ") + text + separator;
}

bool isDeveloperMode(const QString& programFolder)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList names = programFolder.split(separators, Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name.compare(QLatin1String("SOURCE"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace shell
