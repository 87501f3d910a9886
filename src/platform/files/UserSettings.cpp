/*
 * Reads one value from an INI file, either the file given at construction or Qt's per-user INI
 * file for the application, by loading its lines, finding the entry for section and key and
 * parsing that line.
 */
#include "UserSettings.h"

#include "IniLines.h"

#include <QSettings>
#include <QStringList>

QString UserSettings::fileName(const QString& application) const
{
    // A file given at construction takes the place of the per-user store.
    if (!m_iniFile.isEmpty())
        return m_iniFile;
    // Where Qt keeps an application's settings in the INI format:
    // $XDG_CONFIG_HOME/<application>/<application>.ini.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, application, application).fileName();
}

QString UserSettings::value(const QString& application, const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const QStringList lines = ini::linesOf(fileName(application));
    const int at = ini::find(lines, section, key);
    // A negative index from ini::find means no entry, so the default comes back.
    return at < 0 ? defaultValue : ini::parse(lines[at]).value;
}
