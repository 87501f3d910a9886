// Who could turn a path between two looks (whoMayTurn, othersMayTurn), and
// the command a message offers to remove a name, tied to the folder looked
// at where the path to it could be turned.

#include "Turnable.h"

#include "FilesInternal.h"


#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

using sys::native;

namespace {

using Why = Turnable::Cause;

// Where the walk of whoMayTurn ends: at a place where another account could
// turn the path, or with none.
struct End {
    std::optional<Turnable> turnable;
};

// The walk of whoMayTurn: part by part from the root, as the system follows
// the path; the folder reached so far is always one without links on its
// way. Each step looks at one part and either ends the walk or goes on.
class TurnWalk {
public:
    TurnWalk(uid_t trusted, bool withContent) : m_trusted(trusted), m_withContent(withContent) {}

    std::optional<Turnable> run(const QString& path)
    {
        m_parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!path.startsWith(QLatin1Char('/')) || !startAtRoot())
            return unseen(path).turnable;
        while (!m_parts.isEmpty()) {
            const QString part = m_parts.takeFirst();
            if (part == QLatin1String("."))
                continue;
            if (const std::optional<End> end = part == QLatin1String("..") ? up() : into(part))
                return end->turnable;
        }
        return std::nullopt;
    }

private:
    bool untrusted(uid_t account) const { return account != 0 && account != m_trusted; }
    static End found(const QString& place, Why why, const struct stat& st)
    {
        return End{Turnable{place, why, st.st_uid, st.st_gid, S_ISDIR(st.st_mode)}};
    }
    static End unseen(const QString& place) { return End{Turnable{place, Why::NotSeen}}; }
    // Who beside its owner may write what st describes: everybody, or its group.
    static Why writers(const struct stat& st) { return (st.st_mode & S_IWOTH) ? Why::OthersMayWrite : Why::GroupMayWrite; }

    bool startAtRoot()
    {
        m_folder = QStringLiteral("/");
        return ::lstat("/", &m_inFolder) == 0;
    }

    std::optional<End> up()
    {
        const qsizetype slash = m_folder.lastIndexOf(QLatin1Char('/'));
        m_folder = slash <= 0 ? QStringLiteral("/") : m_folder.left(slash);
        if (::lstat(native(m_folder).constData(), &m_inFolder) != 0)
            return unseen(m_folder);
        return std::nullopt;
    }

    std::optional<End> into(const QString& part)
    {
        if (untrusted(m_inFolder.st_uid))
            return found(m_folder, Why::OwnedByAnother, m_inFolder);
        const QString entry = (m_folder == QLatin1String("/") ? QString() : m_folder) + QLatin1Char('/') + part;
        struct stat st {};
        const bool there = ::lstat(native(entry).constData(), &st) == 0;
        if (!there && errno != ENOENT)
            return unseen(entry);
        const bool othersWrite = (m_inFolder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && !(m_inFolder.st_mode & S_ISVTX))
            return found(m_folder, writers(m_inFolder), m_inFolder);
        if (othersWrite && there && untrusted(st.st_uid))
            return found(entry, Why::OwnedByAnother, st);
        if (!there)
            return missing(entry, othersWrite);
        if (S_ISLNK(st.st_mode))
            return throughLink(entry);
        if (!S_ISDIR(st.st_mode))
            return atFile(entry, st);
        m_folder = entry;
        m_inFolder = st;
        return std::nullopt;
    }

    // Nothing lies under the name: a name to be made at the end of the way,
    // which in a folder with the sticky bit nobody can take from whoever
    // makes it; a missing folder on the way cannot be looked at.
    std::optional<End> missing(const QString& entry, bool othersWrite) const
    {
        // A program that is not there is laid there by whoever may write
        // the folder, its sticky bit notwithstanding.
        if (m_parts.isEmpty() && m_withContent && othersWrite)
            return found(m_folder, writers(m_inFolder), m_inFolder);
        if (m_parts.isEmpty())
            return End{};
        return unseen(entry);
    }

    // A link: its text cannot change; where it leads is judged in turn.
    std::optional<End> throughLink(const QString& entry)
    {
        if (++m_links > 40)
            return unseen(entry);
        QByteArray text(PATH_MAX, '\0');
        const ssize_t length = ::readlink(native(entry).constData(), text.data(), text.size());
        if (length <= 0)
            return unseen(entry);
        text.truncate(length);
        const QString target = QFile::decodeName(text);
        if (target.startsWith(QLatin1Char('/')) && !startAtRoot())
            return unseen(m_folder);
        m_parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + m_parts;
        return std::nullopt;
    }

    // Anything but a folder or a link: the end of the way, or a way that
    // cannot go on.
    std::optional<End> atFile(const QString& entry, const struct stat& st) const
    {
        if (!m_parts.isEmpty())
            return unseen(entry);
        // A program to be run: what it holds counts too.
        if (m_withContent && untrusted(st.st_uid))
            return found(entry, Why::OwnedByAnother, st);
        if (m_withContent && (st.st_mode & (S_IWGRP | S_IWOTH)))
            return found(entry, writers(st), st);
        return End{};
    }

    uid_t m_trusted;
    bool m_withContent;
    QStringList m_parts;
    QString m_folder;
    struct stat m_inFolder {};
    int m_links = 0;
};

}  // namespace

std::optional<Turnable> whoMayTurn(const QString& path, uid_t trusted, bool withContent)
{
    return TurnWalk(trusted, withContent).run(path);
}

bool othersMayTurn(const QString& path, uid_t trusted) { return whoMayTurn(path, trusted).has_value(); }

QString removeCommand(const QString& folderPath, const FileIdentity& folder, const QString& name)
{
    return removeCommand(folderPath, folder, name, othersMayTurn(folderPath, 0));
}

QString removeCommand(const QString& folderPath, const FileIdentity& folder, const QString& name, bool turnable)
{
    const QString path = (folderPath == QLatin1String("/") ? QString() : folderPath) + QLatin1Char('/') + name;
    if (!turnable)
        return QStringLiteral("rm ") + shellQuoted(QDir::toNativeSeparators(path));
    return inFolderAsJudged(QDir::toNativeSeparators(folderPath), folder.device, folder.inode,
                            {QStringLiteral("rm ") + shellQuoted(name)});
}

}  // namespace files
