#include "IniLines.h"

#include "FileErrors.h"
#include "ProgramSettings.h"

#include <QFile>
#include <QFileInfo>

namespace ini {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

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

int find(const QStringList& lines, const QString& section, const QString& key, int* sectionEnd)
{
    bool inSection = false;
    bool seen = false;
    int end = -1;
    int found = -1;
    // A key found in the section's first appearance: on to that
    // appearance's end.
    for (int i = 0; i < lines.size() && (found < 0 || end < 0); ++i) {
        const Line line = parse(lines[i]);
        if (line.kind == Line::Kind::Section) {
            if (inSection && end < 0)
                end = i;
            inSection = same(line.name, section);
            seen = seen || inSection;
        } else if (found < 0 && line.kind == Line::Kind::Entry && inSection && same(line.name, key)) {
            found = i;
        }
    }
    if (seen && end < 0)
        end = int(lines.size());
    if (sectionEnd)
        *sectionEnd = end;
    return found;
}

}  // namespace ini
