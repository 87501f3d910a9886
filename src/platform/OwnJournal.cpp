#include "OwnJournal.h"

#include "FileOps.h"
#include "ProgramSettings.h"
#include "UnixLayer.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>
#include <algorithm>
#include <string>
#include <vector>

namespace ownjournal {

namespace {

// The groups an account is a member of, as the system's list of users
// gives them (none for an account that it does not know: a number alone).
std::vector<gid_t> groupsOf(uid_t account)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(account, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return {found->pw_gid};
    }
    groups.resize(size_t(count));
    return groups;
}

constexpr char JournalEnding[] = "-journal";

// The database of a journal's name.
QString databaseOf(const char* journal)
{
    QString name = QFile::decodeName(journal);
    name.chop(int(sizeof JournalEnding) - 1);
    return name;
}

bool namesAJournal(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    return length >= sizeof JournalEnding - 1 &&
           std::strcmp(name + length - (sizeof JournalEnding - 1), JournalEnding) == 0;
}

// Opens through the unix layer, as asked: where it asks to write and the
// unix layer could only open the file for reading (it falls back to that
// when the file cannot be opened for writing, or made where it exists
// already), the file is closed again and the open fails.
int openAsAsked(sqlite3_vfs* own, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    int opened = 0;
    const int rc = own->xOpen(own, name, file, flags, &opened);
    if (rc != SQLITE_OK) {
        file->pMethods = nullptr;
        return rc;
    }
    if ((flags & SQLITE_OPEN_READWRITE) && (opened & SQLITE_OPEN_READONLY)) {
        file->pMethods->xClose(file);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    if (outFlags)
        *outFlags = opened;
    return rc;
}

// A journal may name a further file at its end: the super-journal of a
// transaction over several databases, which SQLite reads once it has played
// the journal back, and removes when no journal of its list points to it.
// Whoever may write the journal chooses that name (SQLite gives a journal
// the database's permissions: every account that may write the archive may
// write into any journal beside it), and SQLite would read and remove the
// file it names with this account's rights, root's too. The program writes
// no such transaction. So a name that is neither a database opened through
// the layer nor one of its side files is never looked at: SQLite is told
// that it is there (the journal is played back, and the database is its
// last commit again, whatever the journal names), opens it as an empty file
// without a name, and its removal removes nothing.
std::vector<std::string>& databases()
{
    static std::vector<std::string> opened;
    return opened;
}

// The names handed out as an empty super-journal, until SQLite removes them.
std::vector<std::string>& superJournals()
{
    static std::vector<std::string> handed;
    return handed;
}

bool ofADatabase(const char* name)
{
    if (!name)
        return false;
    const std::string wanted(name);
    for (const std::string& database : databases()) {
        if (wanted == database || wanted == database + "-journal" || wanted == database + "-wal")
            return true;
    }
    return false;
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    sqlite3_vfs* own = unixlayer::own();
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        if (!ofADatabase(name))
            databases().emplace_back(name);
    }
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        if (name)
            superJournals().emplace_back(name);
        return own->xOpen(own, nullptr, file,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                              SQLITE_OPEN_DELETEONCLOSE | SQLITE_OPEN_TEMP_JOURNAL,
                          outFlags);
    }
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL) || !namesAJournal(name))
        return own->xOpen(own, name, file, flags, outFlags);
    if (flags & SQLITE_OPEN_CREATE) {
        // A journal of its own, made where nothing lies.
        const int made = openAsAsked(own, name, file, flags | SQLITE_OPEN_EXCLUSIVE, outFlags);
        if (made == SQLITE_OK)
            return made;
        struct stat st {};
        if (::lstat(name, &st) != 0 && errno == ENOENT)
            return made;
    }
    // One that lies there already (SQLite looks into it, plays it back,
    // or writes into it): only one it can finish, and never through a link.
    if (!takeable(databaseOf(name), QFile::decodeName(name)))
        return SQLITE_CANTOPEN;
    return openAsAsked(own, name, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    auto& handed = superJournals();
    const auto found = name ? std::find(handed.begin(), handed.end(), std::string(name)) : handed.end();
    if (found != handed.end()) {
        handed.erase(found);
        return SQLITE_OK;
    }
    return unixlayer::own()->xDelete(unixlayer::own(), name, syncDirectory);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    if (flags == SQLITE_ACCESS_EXISTS && !ofADatabase(name)) {
        *result = 1;
        return SQLITE_OK;
    }
    return unixlayer::own()->xAccess(unixlayer::own(), name, flags, result);
}

int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return unixlayer::own()->xFullPathname(unixlayer::own(), name, size, out);
}

constexpr const char* Name = "travenna-own-journal";

}  // namespace

const char* vfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs layer{};
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        return unixlayer::registerLayer(layer, Name, unixlayer::own()->szOsFile);
    }();
    (void)registered;
    return Name;
}

bool mayWrite(uid_t account, const struct stat& database)
{
    if (account == 0 || account == database.st_uid)
        return true;
    // A member of the file's group has the group's rights, and only those.
    for (const gid_t group : groupsOf(account)) {
        if (group == database.st_gid)
            return (database.st_mode & S_IWGRP) != 0;
    }
    return (database.st_mode & S_IWOTH) != 0;
}

QString whyNotFinishable(const QString& journal, const struct stat& journalFile)
{
    const QByteArray name = QFile::encodeName(journal);
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        return files::FileError(err == EROFS ? files::Cause::ReadOnlyDisk : files::Cause::NoPermission, journal,
                                true, files::accountName(journalFile.st_uid))
            .description();
    }
    const QString folder = files::parentFolder(journal);
    struct stat st {};
    const QByteArray folderName = QFile::encodeName(folder);
    if (::stat(folderName.constData(), &st) != 0 ||
        ::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int err = errno;
        return files::FileError(err == EROFS ? files::Cause::ReadOnlyDisk : files::Cause::NoPermission, folder, true)
            .description();
    }
    // The sticky bit: a name in the folder goes only by its owner, the
    // folder's owner or root.
    const uid_t me = ::geteuid();
    if ((st.st_mode & S_ISVTX) && me != 0 && me != st.st_uid && me != journalFile.st_uid) {
        return inProgramLanguage(QStringLiteral("der Ordner %1 lässt jedes Konto nur entfernen, was ihm selbst "
                                                "gehört"),
                                 QStringLiteral("the folder %1 lets each account remove only what is its own"))
            .arg(QDir::toNativeSeparators(folder));
    }
    return QString();
}

bool takeable(const QString& database, const QString& journal)
{
    struct stat journalFile {};
    struct stat databaseFile {};
    if (::lstat(QFile::encodeName(journal).constData(), &journalFile) != 0 || !S_ISREG(journalFile.st_mode) ||
        journalFile.st_nlink != 1)
        return false;
    if (::stat(QFile::encodeName(database).constData(), &databaseFile) != 0)
        return false;
    return mayWrite(journalFile.st_uid, databaseFile) && whyNotFinishable(journal, journalFile).isEmpty();
}

}  // namespace ownjournal
