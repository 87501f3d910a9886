#include "UserSettings.h"

#include "FileOps.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

// A line of the file as the launcher reads it: "[section]", "key=value"
// (the value is the text after the first "=" to the end of the line, commas
// and semicolons included: folder names may hold them), a comment after ";"
// or "#" at the start of a line, or nothing of interest.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;   // section or key, as spelled
    QString value;  // of an entry
};

Line parse(const QString& text)
{
    Line line;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        line.kind = Line::Kind::Section;
        line.name = t.mid(1, t.size() - 2).trimmed();
        return line;
    }
    const int equals = t.indexOf(QLatin1Char('='));
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) || equals <= 0)
        return line;
    line.kind = Line::Kind::Entry;
    line.name = t.left(equals).trimmed();
    line.value = t.mid(equals + 1).trimmed();
    // A value in double quotes, as some writers of such files put it: the
    // quotes are no part of it.
    if (line.value.size() >= 2 && line.value.startsWith(QLatin1Char('"')) && line.value.endsWith(QLatin1Char('"')))
        line.value = line.value.mid(1, line.value.size() - 2);
    return line;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A file that is not there holds no values; one that is there is read, or
// its failure is told.
QStringList linesOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    if (info.isDir())
        throw files::FileError(files::Cause::Other, file, false,
                               inProgramLanguage(QStringLiteral("ein Ordner, keine Datei"),
                                                 QStringLiteral("a folder, not a file")));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        throw files::FileError(f.error() == QFileDevice::PermissionsError ? files::Cause::NoPermission
                                                                          : files::Cause::Other,
                               file, false, f.errorString());
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The line of the key's first entry in the section, or -1.
int find(const QStringList& lines, const QString& section, const QString& key)
{
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const Line line = parse(lines[i]);
        if (line.kind == Line::Kind::Section)
            inSection = same(line.name, section);
        else if (line.kind == Line::Kind::Entry && inSection && same(line.name, key))
            return i;
    }
    return -1;
}

}  // namespace

QString UserSettings::fileName(const QString& application) const
{
    if (!m_iniFile.isEmpty())
        return m_iniFile;
    // Where Qt keeps an application's settings in the INI format:
    // $XDG_CONFIG_HOME/<application>/<application>.ini.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, application, application).fileName();
}

QString UserSettings::value(const QString& application, const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const QStringList lines = linesOf(fileName(application));
    const int at = find(lines, section, key);
    return at < 0 ? defaultValue : parse(lines[at]).value;
}
