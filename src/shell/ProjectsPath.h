#pragma once

#include <QChar>
#include <QString>

// Helpers of the start-up that look only at path text.
namespace shell {

// The text of status panel 1 for a projects path: the path followed by the
// separator when it has 20 characters or fewer; otherwise " ... " followed
// by the path with its leading folder names dropped one by one (each keeps
// its separator in front) until at most 20 characters are left or no
// separator from the third character on remains, and the separator.
//   "C:\Daten\Projekte\Baugrube", '\\'  ->  " ... \Projekte\Baugrube\"
QString shortenedProjectsPath(const QString& path, QChar separator);

// Developer mode: one folder name of the program folder's path is "SOURCE"
// (letter case ignored). A name that only contains it (".../Resources/...")
// does not count. Both separators are accepted.
bool isDeveloperMode(const QString& programFolder);

}  // namespace shell
