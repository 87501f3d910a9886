#include "SettingsWriter.h"

#include "FileOps.h"
#include "ProgramSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// A line of the file as the launcher reads it: "[section]", "key=value", a
// comment after ";" or "#" at the start of a line, or nothing of interest.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;  // section or key, as spelled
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
    return line;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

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

// The line of the key's first entry in the section, or -1; sectionEnd: the
// line after the last line of the section's first appearance (-1 when the
// file has no such section).
int find(const QStringList& lines, const QString& section, const QString& key, int* sectionEnd)
{
    bool inSection = false;
    bool seen = false;
    *sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const Line line = parse(lines[i]);
        if (line.kind == Line::Kind::Section) {
            if (inSection && *sectionEnd < 0)
                *sectionEnd = i;
            inSection = same(line.name, section);
            seen = seen || inSection;
        } else if (line.kind == Line::Kind::Entry && inSection && same(line.name, key)) {
            return i;
        }
    }
    if (seen && *sectionEnd < 0)
        *sectionEnd = int(lines.size());
    return -1;
}

}  // namespace

void writeSetting(const UserSettings& store, const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    const QString file = store.fileName(application);
    QStringList lines = linesOf(file);
    int sectionEnd = -1;
    const int at = find(lines, section, key, &sectionEnd);
    if (at >= 0) {
        lines[at] = parse(lines[at]).name + QLatin1Char('=') + value;
    } else if (sectionEnd >= 0) {
        // After the section's last entry, before the blank lines that part
        // it from the next one.
        int end = sectionEnd;
        while (end > 0 && lines[end - 1].trimmed().isEmpty())
            --end;
        lines.insert(end, key + QLatin1Char('=') + value);
    } else {
        if (!lines.isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
    }
    const QString folder = QFileInfo(file).absolutePath();
    try {
        files::createFolders(folder);
    } catch (const files::FileError&) {
        throw;
    } catch (const RuntimeError& e) {
        throw files::FileError(files::Cause::Other, folder, true, e.description());
    }
    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit())
        return;
    const bool refused = out.error() == QFileDevice::PermissionsError;
    throw files::FileError(refused ? files::Cause::NoPermission : files::Cause::Other, refused ? folder : file, true,
                           out.errorString());
}
