#include "LeftJournal.h"

#include "FileOps.h"
#include "HeldName.h"
#include "OwnJournal.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace leftjournal {

namespace {

// The tool's file name, beside the program.
constexpr const char* ToolName = "travenna_mkdb";

QDateTime modifiedOf(const struct stat& st)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// How root runs a command with the rights of an account: by its name, or,
// for an account that the system knows only by its number, by that number
// and the group given (it has no groups to take along). Nothing for root.
QString asAccount(uid_t owner, gid_t group)
{
    if (owner == 0)
        return QString();
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QStringLiteral("runuser -u ") + shellQuoted(QString::fromLocal8Bit(found->pw_name)) +
               QStringLiteral(" -- ");
    return QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups ").arg(owner).arg(group);
}

QString tool(const char* subcommand, const QString& database)
{
    return shellQuoted(toolPath()) + QLatin1Char(' ') + QLatin1String(subcommand) + QLatin1Char(' ') +
           shellQuoted(database);
}

// The database held under name, for a tool's subcommand: what the rule for
// links refused, what lies there instead of a file or nothing at all, in
// the words of the program's boxes.
files::OpenedFile openHeld(const files::HeldName& name)
{
    files::OpenedFile held = name.open();
    if (!held.isOpen())
        throw files::FileError(files::Cause::Other, name.path(), false,
                               inProgramLanguage(QStringLiteral("Die Datei ist nicht vorhanden."),
                                                 QStringLiteral("The file does not exist.")));
    return held;
}

}  // namespace

bool holdsACommit(int journal, off_t databaseSize)
{
    if (databaseSize == 0)
        return false;
    if (journal < 0)
        return true;
    unsigned char first = 0;
    struct stat st {};
    if (::fstat(journal, &st) == 0 && st.st_size == 0)
        return false;
    return !(::pread(journal, &first, 1, 0) == 1 && first == 0);
}

Judged judge(int folder, const QByteArray& fileName, int database)
{
    Judged judged;
    const QByteArray name = fileName + "-journal";
    struct stat side {};
    if (::fstatat(folder, name.constData(), &side, AT_SYMLINK_NOFOLLOW) != 0)
        return judged;
    judged.exists = true;
    judged.owner = side.st_uid;
    judged.group = side.st_gid;
    judged.modified = modifiedOf(side);
    judged.plain = S_ISREG(side.st_mode) && side.st_nlink == 1;
    if (!judged.plain)
        return judged;
    struct stat file {};
    if (::fstat(database, &file) != 0)
        return judged;
    judged.ownerMayWrite = ownjournal::mayWrite(side.st_uid, database, QString::fromUtf8(fileName));
    // Whether its header is written, from the journal looked at: another
    // file put under its name meanwhile is not looked into.
    judged.hot = holdsACommit(-1, file.st_size);
    const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
        struct stat opened {};
        if (::fstat(descriptor, &opened) == 0 && opened.st_dev == side.st_dev && opened.st_ino == side.st_ino)
            judged.hot = holdsACommit(descriptor, file.st_size);
        ::close(descriptor);
    }
    return judged;
}

void refuse(const files::HeldName& name, int database, const QString& reason, Keeper keeper)
{
    const QString file = name.filePath();
    const Judged judged = judge(name.folder().descriptor(), name.fileName(), database);
    if (!judged.exists)
        return;
    if (!judged.plain) {
        if (keeper == Keeper::Project)
            throw JournalInTheWayError(file, name.folder().identity());
        throw SideFileInTheWayError(file, QStringLiteral("-journal"), keeper, name.folder().identity());
    }
    if (!judged.ownerMayWrite) {
        struct stat held {};
        ::fstat(database, &held);
        throw ForeignJournalError(file, judged.owner, held.st_uid, judged.hot, judged.modified, keeper);
    }
    throw HotJournalError(75, file, judged.owner, judged.hot, reason, keeper);
}

QString toolPath()
{
    QString folder = ProgramSettings::current().programFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QDir(folder).absolutePath() + QLatin1Char('/') + QLatin1String(ToolName));
}

namespace {

// The first file or folder on the way to path (each looked at itself, a
// link not followed) that another account than root may change: one of
// another account's, or one that others may write (a folder with the
// sticky bit lets nobody else rename what is root's in it). "" when none.
QString changeableOnTheWay(const QString& path)
{
    QStringList way{QStringLiteral("/")};
    QString at;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        way << at;
    }
    for (const QString& step : way) {
        struct stat st {};
        if (::lstat(QFile::encodeName(step).constData(), &st) != 0)
            return QString();
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !S_ISLNK(st.st_mode) &&
                                 !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX));
        if (st.st_uid != 0 || othersWrite)
            return step;
    }
    return QString();
}

}  // namespace

QString toolCaveat()
{
    const QString path = toolPath();
    const QString named = QDir::toNativeSeparators(path);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return inProgramLanguage(QStringLiteral("Das Werkzeug %1 ist nicht vorhanden: Es gehört neben das Programm, "
                                                "wie es die Installation mitbringt."),
                                 QStringLiteral("The tool %1 is not there: it belongs beside the program, as the "
                                                "installation brings it."))
            .arg(named);
    }
    QString changeable = changeableOnTheWay(path);
    const QString target = QFileInfo(path).canonicalFilePath();
    if (changeable.isEmpty() && !target.isEmpty() && target != path)
        changeable = changeableOnTheWay(target);
    if (changeable.isEmpty())
        return QString();
    struct stat found {};
    ::lstat(QFile::encodeName(changeable).constData(), &found);
    return inProgramLanguage(QStringLiteral("Das Werkzeug %1 kann außer root auch ein anderes Konto ändern (%2 "
                                            "gehört dem Konto %3 oder ist auch für andere beschreibbar): Bitte "
                                            "lassen Sie es und seine Ordner zuerst root allein übergeben, damit "
                                            "keine Datei eines anderen mit den Rechten dessen läuft, der den Befehl "
                                            "ausführt."),
                             QStringLiteral("The tool %1 can be changed by another account than root (%2 belongs "
                                            "to the account %3 or others may write it): please have it and its "
                                            "folders handed to root alone first, so that no file of another's runs "
                                            "with the rights of whoever runs the command."))
        .arg(named, QDir::toNativeSeparators(changeable), files::accountName(found.st_uid));
}

QString settleCommand(const QString& database) { return tool("settle", database); }

QString settleCommandAs(const QString& database, uid_t owner, gid_t group)
{
    return asAccount(owner, group) + settleCommand(database);
}

QString removeCommandAs(const QString& database, uid_t owner, gid_t group)
{
    return asAccount(owner, group) + tool("remove-journal", database);
}

QString settle(const QString& database)
{
    // As the program opens the launcher's archive for writing: the name by
    // the rule for links, the file held, SQLite through the layer that takes
    // a journal only where its account may write the file and this account
    // can finish it, and that never opens a file the journal names.
    ConnectionPtr c = Connection::openOfKind(database, {}, true);
    // A journal that held nothing to play is left lying by SQLite: leaving
    // the journal mode PERSIST for DELETE removes it, under the write lock
    // (never one that a program is writing, which is waited for).
    c->execute(QStringLiteral("PRAGMA journal_mode=PERSIST"));
    c->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    c->close();
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt kein Journal und kein Log mehr; sie ist "
                                            "ihr zuletzt gespeicherter Stand und führt das Rollback-Journal."),
                             QStringLiteral("No journal and no log lie beside the database %1 any more; it is its "
                                            "last saved state and keeps the rollback journal."))
        .arg(QDir::toNativeSeparators(database));
}

QString removeForeign(const QString& database)
{
    const files::HeldName name(database, files::Use::Read);
    const files::OpenedFile held = openHeld(name);
    const QString file = name.filePath();
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(file));
    const QByteArray journalName = name.fileName() + "-journal";
    const Judged judged = judge(name.folder().descriptor(), name.fileName(), held.descriptor());
    if (!judged.exists) {
        return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt kein Journal."),
                                 QStringLiteral("No journal lies beside the database %1."))
            .arg(QDir::toNativeSeparators(file));
    }
    if (!judged.plain)
        throw SideFileInTheWayError(file, QStringLiteral("-journal"), Keeper::Project, name.folder().identity());
    const uid_t me = ::geteuid();
    if (judged.ownerMayWrite) {
        // It may hold the database's last commit: played back, never
        // removed unplayed.
        throw RuntimeError(75, inProgramLanguage(QStringLiteral("Das Journal %1 gehört dem Konto %2, das die "
                                                                "Datenbank schreiben darf: Es kann ihren zuletzt "
                                                                "gespeicherten Stand halten und wird nicht "
                                                                "entfernt. Es wird so beendet: %3"),
                                                 QStringLiteral("The journal %1 belongs to the account %2, which "
                                                                "may write the database: it may hold its last "
                                                                "saved state and is not removed. It is ended so: "
                                                                "%3"))
                                   .arg(journal, files::accountName(judged.owner),
                                        settleCommandAs(QDir::toNativeSeparators(file), judged.owner, judged.group)));
    }
    if (judged.owner != me) {
        throw RuntimeError(70, inProgramLanguage(QStringLiteral("Das Journal %1 gehört dem Konto %2, nicht dem "
                                                                "Konto %3, das diesen Befehl ausführt: Es wird nur "
                                                                "mit den Rechten seines Kontos entfernt: %4"),
                                                 QStringLiteral("The journal %1 belongs to the account %2, not to "
                                                                "the account %3 that runs this command: it is "
                                                                "removed only with the rights of its account: %4"))
                                   .arg(journal, files::accountName(judged.owner), files::accountName(me),
                                        removeCommandAs(QDir::toNativeSeparators(file), judged.owner,
                                                        judged.group)));
    }
    // The name in the folder held, itself: whatever lies under it now can
    // only have been put there by whoever may remove it from there himself.
    if (::unlinkat(name.folder().descriptor(), journalName.constData(), 0) != 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM)
            throw files::FileError(files::Cause::NoPermission, name.folder().path(), true);
        if (err == EROFS)
            throw files::FileError(files::Cause::ReadOnlyDisk, journal, true);
        throw files::FileError(files::Cause::Other, journal, true, QString::fromLocal8Bit(std::strerror(err)));
    }
    return inProgramLanguage(QStringLiteral("Das Journal %1 des Kontos %2 wurde entfernt, ohne zurückgespielt zu "
                                            "werden; die Datenbank %3 blieb, wie sie war."),
                             QStringLiteral("The journal %1 of the account %2 was removed without being played "
                                            "back; the database %3 stayed as it was."))
        .arg(journal, files::accountName(judged.owner), QDir::toNativeSeparators(file));
}

}  // namespace leftjournal
