#include "OwnJournal.h"

#include "AccountRights.h"
#include "FileOps.h"
#include "HeldFile.h"
#include "ProgramSettings.h"
#include "UnixLayer.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ownjournal {

namespace {

using Side = heldfile::Shared::Side;

QByteArray journalNameOf(const heldfile::Shared& lend) { return lend.nameInFolder() + "-journal"; }

// Whether SQLite may take the journal that lies beside the file of a lend,
// in the folder held: a plain file of one name, whose owner may write the
// file held, and which this account can finish. False when nothing lies
// there.
bool takeable(const heldfile::Shared& lend)
{
    const QByteArray journal = journalNameOf(lend);
    struct stat journalFile {};
    if (::fstatat(lend.folder(), journal.constData(), &journalFile, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(journalFile.st_mode) || journalFile.st_nlink != 1)
        return false;
    try {
        if (!mayWrite(journalFile.st_uid, lend.descriptor(), QString()))
            return false;
    } catch (const RuntimeError&) {
        return false;
    }
    return whyNotFinishable(lend.folder(), QString(), journal, journalFile).isEmpty();
}

// Opens through the unix layer, as asked: where it asks to write and the
// unix layer could only open the file for reading (it falls back to that
// when the file cannot be opened for writing, or made where it exists
// already), the file is closed again and the open fails.
int openAsAsked(sqlite3_vfs* own, const char* name, sqlite3_file* file, int flags, int* outFlags)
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

int openJournal(sqlite3_vfs* own, const heldfile::Shared& lend, sqlite3_file* file, int flags, int* outFlags)
{
    // Under its name in the folder held, never through a link there.
    const char* reach = lend.reach(Side::Journal);
    if (!lend.guardsJournal())
        return own->xOpen(own, reach, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
    if (flags & SQLITE_OPEN_CREATE) {
        // A journal of its own, made where nothing lies.
        const int made = openAsAsked(own, reach, file, flags | SQLITE_OPEN_EXCLUSIVE, outFlags);
        if (made == SQLITE_OK)
            return made;
        struct stat st {};
        if (::fstatat(lend.folder(), journalNameOf(lend).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            return made;
    }
    // One that lies there already (SQLite looks into it, plays it back,
    // or writes into it): only one it can finish.
    if (!takeable(lend))
        return SQLITE_CANTOPEN;
    return openAsAsked(own, reach, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
}

// A journal may name a further file at its end: the super-journal of a
// transaction over several databases, which SQLite reads once it has played
// the journal back, and removes when no journal of its list points to it.
// Whoever may write the journal chooses that name (SQLite gives a journal
// the database's permissions: every account that may write the archive may
// write into any journal beside it), and SQLite would read and remove the
// file it names with this account's rights, root's too. The program writes
// no such transaction. So a name that no lend holds is never opened, read
// or removed: SQLite opens it as an empty file without a name, and its
// removal removes nothing.
//
// Whether it is there is told as it is, by a look at the name itself (a
// link not followed), which changes nothing: SQLite plays a journal back
// only while its super-journal is there, since one whose super-journal is
// gone is of a transaction that was committed in every file (the
// super-journal's removal is that commit), and its pages are no longer the
// last commit. A name this account cannot look at counts as there, as SQLite
// counted every one before: the journal is played back, and the database is
// its last commit again.
std::vector<std::string>& superJournals()
{
    static std::vector<std::string> handed;
    return handed;
}

// Whether the super-journal that a journal names lies there: a look at the
// name itself, a link not followed. Only a name that plainly leads to
// nothing (no such name, or a folder on its way that is none) is not there;
// a name that cannot be looked at (no right to search a folder on its way, a
// name too long or not absolute) counts as there.
bool superJournalThere(const char* name)
{
    if (!name || name[0] != '/')
        return true;
    struct stat st {};
    if (::fstatat(AT_FDCWD, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return !S_ISREG(st.st_mode) || st.st_size > 0;
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    sqlite3_vfs* own = unixlayer::own();
    // Temporary files (a statement's, the integrity check's) have no name.
    if (!name)
        return own->xOpen(own, nullptr, file, flags, outFlags);
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        superJournals().emplace_back(name);
        return own->xOpen(own, nullptr, file,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                              SQLITE_OPEN_DELETEONCLOSE | SQLITE_OPEN_TEMP_JOURNAL,
                          outFlags);
    }
    Side side = Side::Database;
    const heldfile::Shared* lend = heldfile::Shared::find(name, &side);
    if (!lend)
        return SQLITE_CANTOPEN;
    switch (side) {
    case Side::Database:
        if (flags & SQLITE_OPEN_MAIN_DB)
            return heldfile::Shared::openDatabase(*lend, file, flags, outFlags);
        break;
    case Side::Journal:
        if (flags & SQLITE_OPEN_MAIN_JOURNAL)
            return openJournal(own, *lend, file, flags, outFlags);
        break;
    case Side::Log:
        // Another tool's log, which the file's owner left (openOfKind looked
        // at it): played into the file as the file leaves that mode.
        if (flags & SQLITE_OPEN_WAL)
            return own->xOpen(own, lend->reach(side), file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
        break;
    }
    return SQLITE_CANTOPEN;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    auto& handed = superJournals();
    const auto found = name ? std::find(handed.begin(), handed.end(), std::string(name)) : handed.end();
    if (found != handed.end()) {
        handed.erase(found);
        return SQLITE_OK;
    }
    Side side = Side::Database;
    const heldfile::Shared* lend = heldfile::Shared::find(name, &side);
    if (!lend || side == Side::Database)
        return SQLITE_IOERR_DELETE;
    return unixlayer::own()->xDelete(unixlayer::own(), lend->reach(side), syncDirectory);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    Side side = Side::Database;
    const heldfile::Shared* lend = heldfile::Shared::find(name, &side);
    if (!lend) {
        // A super-journal that a journal names (see above): there as SQLite's
        // unix layer tells it (a file that holds something, or anything else
        // under the name), and never readable or writable for SQLite.
        *result = 0;
        if (flags == SQLITE_ACCESS_EXISTS)
            *result = superJournalThere(name) ? 1 : 0;
        return SQLITE_OK;
    }
    if (side == Side::Database) {
        *result = 1;
        return SQLITE_OK;
    }
    return unixlayer::own()->xAccess(unixlayer::own(), lend->reach(side), flags, result);
}

constexpr const char* Name = "travenna-own-journal";

}  // namespace

const char* vfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs layer{};
        const int fileSize = std::max(heldfile::Shared::fileSize(), unixlayer::own()->szOsFile);
        return unixlayer::registerFileLayer(layer, Name, fileSize, layerOpen, layerDelete, layerAccess);
    }();
    (void)registered;
    return Name;
}

bool mayWrite(uid_t account, int database, const QString& path)
{
    return files::rights::may(account, database, path, files::rights::Write);
}

QString whyNotFinishable(int folder, const QString& folderPath, const QByteArray& journalName,
                         const struct stat& journalFile)
{
    const QString journal = (folderPath.endsWith(QLatin1Char('/')) ? folderPath : folderPath + QLatin1Char('/')) +
                            QFile::decodeName(journalName);
    if (::faccessat(folder, journalName.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        return files::FileError(err == EROFS ? files::Cause::ReadOnlyDisk : files::Cause::NoPermission, journal,
                                true, files::accountName(journalFile.st_uid))
            .description();
    }
    struct stat st {};
    if (::fstat(folder, &st) != 0 || ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        const int err = errno;
        return files::FileError(err == EROFS ? files::Cause::ReadOnlyDisk : files::Cause::NoPermission, folderPath,
                                true)
            .description();
    }
    // The sticky bit: a name in the folder goes only by its owner, the
    // folder's owner or root.
    const uid_t me = ::geteuid();
    if ((st.st_mode & S_ISVTX) && me != 0 && me != st.st_uid && me != journalFile.st_uid) {
        return inProgramLanguage(QStringLiteral("der Ordner %1 lässt jedes Konto nur entfernen, was ihm selbst "
                                                "gehört"),
                                 QStringLiteral("the folder %1 lets each account remove only what is its own"))
            .arg(QDir::toNativeSeparators(folderPath));
    }
    return QString();
}

}  // namespace ownjournal
