#pragma once

// Access control lists as an administrator sets and reads them, with the
// system's own tools (setfacl and getfacl, Debian's acl): the lists of the
// tests are laid the way an office lays them, and read back the way it
// reads them. Accounts and groups are written as numbers.
//
//     ASSERT_TRUE(setfacl(project, QStringLiteral("u:65532:---")));
//     EXPECT_EQ(getfacl(project), "user::rw-,user:65532:---,group::rw-,mask::rw-,other::r--");
//
// What a file of such a list lets whom, without a file: accessWithList.

#include "AccountRights.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <utility>
#include <vector>

// setfacl -m entries path (with folderDefault, the folder's default list:
// setfacl -d -m). False when setfacl fails.
inline bool setfacl(const QString& path, const QString& entries, bool folderDefault = false)
{
    QStringList arguments;
    if (folderDefault)
        arguments << QStringLiteral("-d");
    arguments << QStringLiteral("-m") << entries << path;
    return QProcess::execute(QStringLiteral("setfacl"), arguments) == 0;
}

// The entries of path's access list, and of its default list after them, as
// getfacl writes them (numbers for names, no comments), joined by commas;
// "" when getfacl fails.
inline QString getfacl(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--numeric"),
                                              QStringLiteral("--absolute-names"), QStringLiteral("--no-effective"),
                                              path});
    if (!getfacl.waitForFinished(-1) || getfacl.exitStatus() != QProcess::NormalExit || getfacl.exitCode() != 0)
        return QString();
    QStringList entries;
    for (const QString& line : QString::fromLocal8Bit(getfacl.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            entries << entry;
    }
    return entries.join(QLatin1Char(','));
}

// Which file or folder lies under path, as stat -c %d:%i prints it ("" when
// nothing does).
inline QString statIdentityOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// The command that a message offers to let an account into a file by its
// list (entries as setfacl -m takes them), for the file and its folder as
// they are now: it enters the folder, goes on only while the folder and the
// file are the ones judged, and walks "physically", following no link that
// somebody puts under the name (paths without quotes).
inline QString setfaclOnFileAsJudged(const QString& file, const QString& entries)
{
    const QFileInfo info(file);
    return QStringLiteral("cd '%1' && test \"$(stat -c %d:%i .)\" = '%2' && test \"$(stat -c %d:%i '%3')\" = '%4' "
                          "&& setfacl -R -P -m '%5' '%3'")
        .arg(info.path(), statIdentityOf(info.path()), info.fileName(), statIdentityOf(file), entries);
}

// Who may do what with a file of these owner, group and bits whose list is
// written as getfacl writes it ("user::rw-,user:1001:r--,group::rw-,
// mask::rw-,other::r--"; numbers for names): the judgement of an
// administrator's list without laying it on a file, which would need the
// right to give the file any owner and group.
inline files::rights::Access accessWithList(uid_t owner, gid_t group, mode_t mode, const QString& list)
{
    using Entry = files::rights::Access::Entry;
    using Tag = Entry::Tag;
    std::vector<Entry> entries;
    for (const QString& written : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = written.split(QLatin1Char(':'));
        if (parts.size() != 3)
            continue;
        const QString& kind = parts[0];
        const bool named = !parts[1].isEmpty();
        Entry entry{Tag::Others};
        if (kind == QLatin1String("user") || kind == QLatin1String("u"))
            entry.tag = named ? Tag::User : Tag::Owner;
        else if (kind == QLatin1String("group") || kind == QLatin1String("g"))
            entry.tag = named ? Tag::NamedGroup : Tag::Group;
        else if (kind == QLatin1String("mask") || kind == QLatin1String("m"))
            entry.tag = Tag::Mask;
        entry.id = named ? parts[1].toUInt() : 0;
        entry.bits = (parts[2].contains(QLatin1Char('r')) ? files::rights::Read : 0u) |
                     (parts[2].contains(QLatin1Char('w')) ? files::rights::Write : 0u) |
                     (parts[2].contains(QLatin1Char('x')) ? files::rights::Search : 0u);
        entries.push_back(entry);
    }
    return files::rights::Access(owner, group, mode, std::move(entries));
}
