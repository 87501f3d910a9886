/*
 * Writes one key into an application's settings file: the lines are read, the key's value
 * replaced, or an entry added to its section, or a new section appended, and the whole file is
 * saved through QSaveFile, which keeps the old file when writing fails.
 */
#include "SettingsWriter.h"

#include "FileErrors.h"
#include "IniLines.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

void writeSetting(const UserSettings& store, const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    const QString file = store.fileName(application);
    QStringList lines = ini::linesOf(file);
    int sectionEnd = -1;
    const int at = ini::find(lines, section, key, &sectionEnd);
    if (at >= 0) {
        // The name keeps the spelling the file has; only the value changes.
        lines[at] = ini::parse(lines[at]).name + QLatin1Char('=') + value;
    } else if (sectionEnd >= 0) {
        // After the section's last entry, before the blank lines that part
        // it from the next one.
        int end = sectionEnd;
        while (end > 0 && lines[end - 1].trimmed().isEmpty())
            --end;
        lines.insert(end, key + QLatin1Char('=') + value);
    } else {
        // A blank line parts the new section from any earlier text.
        if (!lines.isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
    }
    const QString folder = QFileInfo(file).absolutePath();
    try {
        files::createFolders(folder);
    } catch (const files::FileError&) {
        // A FileError from creating the folders passes on as it is; other runtime errors are
        // wrapped so callers only ever see FileError.
        throw;
    } catch (const RuntimeError& e) {
        throw files::FileError(files::Cause::Other, folder, true, e.description());
    }
    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit())
        return;
    // A permission error names the folder, any other cause the file.
    const bool refused = out.error() == QFileDevice::PermissionsError;
    throw files::FileError(refused ? files::Cause::NoPermission : files::Cause::Other, refused ? folder : file, true,
                           out.errorString());
}
