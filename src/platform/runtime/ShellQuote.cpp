#include "ShellQuote.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <deque>
#include <vector>

namespace {

// The commands offered last, the newest at the end. A box shows a text
// soon after it was written; a few hundred cover every box of a session
// many times over, and the oldest go first.
constexpr std::size_t CommandsRemembered = 256;

struct Offered {
    QMutex mutex;
    std::deque<QStringList> commands;  // each split into its lines
};

Offered& offered()
{
    static Offered commands;
    return commands;
}

void remember(const QString& command)
{
    if (command.isEmpty())
        return;
    const QStringList lines = command.split(QLatin1Char('\n'));
    Offered& o = offered();
    const QMutexLocker lock(&o.mutex);
    const auto known = std::find(o.commands.begin(), o.commands.end(), lines);
    if (known != o.commands.end())
        o.commands.erase(known);
    o.commands.push_back(lines);
    if (o.commands.size() > CommandsRemembered)
        o.commands.pop_front();
}

// The commands remembered, the longest first: where two stand at the same
// place, the one that spans more lines is the command.
std::vector<QStringList> remembered()
{
    Offered& o = offered();
    const QMutexLocker lock(&o.mutex);
    std::vector<QStringList> commands(o.commands.begin(), o.commands.end());
    std::stable_sort(commands.begin(), commands.end(),
                     [](const QStringList& a, const QStringList& b) { return a.size() > b.size(); });
    return commands;
}

// A character that a terminal takes as a key rather than as text: the
// control characters but the line break (C0, DEL and C1).
bool actsAsAKey(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\n') || (u >= 0x7f && u <= 0x9f);
}

bool holdsAKey(const QString& line) { return std::any_of(line.begin(), line.end(), actsAsAKey); }

// A line of a sentence as a comment that a shell reads past.
QString inert(const QString& line)
{
    if (line.isEmpty())
        return line;
    QString comment = QStringLiteral("# ") + line;
    std::replace_if(comment.begin(), comment.end(), actsAsAKey, QLatin1Char('?'));
    return comment;
}

// Where each line of lines begins a command remembered: the number of its
// lines there, 0 elsewhere.
std::vector<qsizetype> commandsAt(const QStringList& lines)
{
    const std::vector<QStringList> commands = remembered();
    std::vector<qsizetype> at(lines.size(), 0);
    for (qsizetype i = 0; i < lines.size();) {
        const auto found = std::find_if(commands.begin(), commands.end(), [&](const QStringList& command) {
            return i + command.size() <= lines.size() &&
                   std::equal(command.begin(), command.end(), lines.begin() + i);
        });
        if (found == commands.end()) {
            ++i;
            continue;
        }
        at[i] = found->size();
        i += found->size();
    }
    return at;
}

}  // namespace

QString shellQuoted(const QString& word)
{
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString inFolderAsJudged(const QString& path, dev_t device, ino_t inode, const QStringList& steps)
{
    const QString identity = QString::number(quint64(device)) + QLatin1Char(':') + QString::number(quint64(inode));
    QStringList command{QStringLiteral("cd ") + shellQuoted(path),
                        QStringLiteral("test \"$(stat -c %d:%i .)\" = ") + shellQuoted(identity)};
    command << steps;
    return command.join(QStringLiteral(" && "));
}

QString onALineOfItsOwn(const QString& command)
{
    remember(command);
    return QLatin1Char('\n') + command;
}

QList<bool> commandLinesOf(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const std::vector<qsizetype> at = commandsAt(lines);
    QList<bool> isCommand(lines.size(), false);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = 0; j < at[i]; ++j)
            isCommand[i + j] = true;
    }
    return isCommand;
}

QString forPasting(const QString& copied)
{
    const QStringList lines = copied.split(QLatin1Char('\n'));
    const std::vector<qsizetype> at = commandsAt(lines);
    QStringList pasted;
    for (qsizetype i = 0; i < lines.size();) {
        const qsizetype span = std::max<qsizetype>(at[i], 1);
        const QStringList part = lines.mid(i, span);
        const bool command = at[i] > 0 && std::none_of(part.begin(), part.end(), holdsAKey);
        for (const QString& line : part)
            pasted << (command ? line : inert(line));
        i += span;
    }
    return pasted.join(QLatin1Char('\n'));
}
