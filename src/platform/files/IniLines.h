#pragma once

#include <QString>
#include <QStringList>

// The per-user settings files, line by line, as the launcher reads and
// writes them. A line is "[section]", "key=value" (the value is the text
// after the first "=" to the end of the line, commas and semicolons
// included: folder names may hold them; blanks around it and one pair of
// double quotes around it are no part of it), a comment after ";" or "#"
// at the start of a line, or nothing of interest. Sections and keys are
// found without regard to letter case, and of two entries of one key the
// first counts.
namespace ini {

struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;   // section or key, as spelled
    QString value;  // of an entry
};

Line parse(const QString& text);

// The lines of a file (without their line ends); none when the file is not
// there. A file that is there but cannot be read (no right to, a folder in
// its place) throws a files::FileError that names it and the cause.
QStringList linesOf(const QString& file);

// The line of the key's first entry in the section, or -1. sectionEnd, when
// given: the line after the last line of the section's first appearance (-1
// when the file has no such section).
int find(const QStringList& lines, const QString& section, const QString& key, int* sectionEnd = nullptr);

}  // namespace ini
