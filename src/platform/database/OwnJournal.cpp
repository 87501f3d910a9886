#include "OwnJournal.h"

#include "AccountRights.h"
#include "Accounts.h"
#include "FileErrors.h"
#include "HeldFile.h"
#include "LeftJournal.h"
#include "ProgramSettings.h"
#include "UnixLayer.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ownjournal {

namespace {

using Side = filelayer::Side;

QByteArray journalNameOf(const heldfile::Shared& lend) { return lend.nameInFolder() + "-journal"; }

// The journal that lies beside the file of a lend, in the folder held, as
// the one judgement of a journal tells it (leftjournal::judge); nothing
// there when it cannot be judged at all.
leftjournal::Judged judgedBeside(const heldfile::Shared& lend)
{
    try {
        return leftjournal::judge(lend.folder(), QString(), lend.nameInFolder(), lend.descriptor());
    } catch (const RuntimeError&) {
        leftjournal::Judged unseen;
        unseen.exists = true;
        return unseen;
    }
}

// The journal that this thread is taking through SQLite's unix layer: its
// name as the unix layer opens it, and the file judged, which the
// descriptor the unix layer hands SQLite must hold (see openCall).
struct Taking {
    const char* reach = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
};
thread_local Taking t_taking;

class TakingJournal {
public:
    TakingJournal(const char* reach, const leftjournal::Judged& judged)
    {
        t_taking = {reach, judged.device, judged.inode};
    }
    ~TakingJournal() { t_taking = {}; }
    TakingJournal(const TakingJournal&) = delete;
    TakingJournal& operator=(const TakingJournal&) = delete;
};

// The journal that this thread is making through SQLite's unix layer: its
// name as the unix layer opens it, and the database file held whose rights
// it gets.
struct Making {
    const char* reach = nullptr;
    int database = -1;
};
thread_local Making t_making;

// While one lives, the journal of that name is made for this account alone
// and given the rights of the database file held before the unix layer
// hands it to SQLite (see OwnJournal.h).
class MakingJournal {
public:
    MakingJournal(const char* reach, int database) { t_making = {reach, database}; }
    ~MakingJournal() { t_making = {}; }
    MakingJournal(const MakingJournal&) = delete;
    MakingJournal& operator=(const MakingJournal&) = delete;
};

// The write of the group that owns a file it was not given the database's
// group for: its group is not the database's.
bool withoutGroupWrite(int made)
{
    acl_t list = acl_get_fd(made);
    if (!list)
        return false;
    bool done = false;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t bits = nullptr;
        if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_GROUP_OBJ && acl_get_permset(entry, &bits) == 0) {
            done = acl_delete_perm(bits, ACL_WRITE) == 0 && acl_set_permset(entry, bits) == 0;
            break;
        }
    }
    done = done && acl_set_fd(made, list) == 0;
    acl_free(list);
    return done;
}

// Gives the journal made (its descriptor) the database's group, permission
// bits and access list; its owner stays the account that writes. False when
// the system refused one of them.
bool giveRightsOfDatabase(int database, int made)
{
    struct stat file {};
    if (::fstat(database, &file) != 0)
        return false;
    const mode_t bits = file.st_mode & 0777;
    // Only root, or a member of the group, may give it the group.
    const bool grouped = ::fchown(made, uid_t(-1), file.st_gid) == 0;
    try {
        const QByteArray list = files::rights::accessListOf(database, QString());
        if (::fchmod(made, grouped ? bits : bits & ~mode_t(S_IWGRP)) != 0)
            return false;
        // A list the folder's default list gave it goes, where the
        // database has none.
        files::rights::giveAccessList(made, list, QString());
        if (!list.isEmpty() && !grouped)
            return withoutGroupWrite(made);
    } catch (const RuntimeError&) {
        return false;
    }
    return true;
}

// SQLite's unix layer makes files through its own table of system calls,
// which a program may fill with its own: these stand in for open, fchmod and
// fchown while a journal is being made, and pass every other call on.
using OpenCall = int (*)(const char*, int, int);
using ModeCall = int (*)(int, mode_t);
using OwnerCall = int (*)(int, uid_t, gid_t);
OpenCall g_open = nullptr;
ModeCall g_fchmod = nullptr;
OwnerCall g_fchown = nullptr;
bool g_callsInstalled = false;

// The journal the unix layer opens to take it is the journal judged: the
// descriptor it would hand SQLite holds that very file, else it is closed
// and the open fails (the name in the folder may lead to another file by
// now: anybody who may rename in the folder can exchange it meanwhile).
int takenAsJudged(const char* path, int flags, int mode)
{
    const int opened = g_open(path, flags | O_NOFOLLOW, mode);
    if (opened < 0)
        return opened;
    struct stat st {};
    if (::fstat(opened, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == t_taking.device &&
        st.st_ino == t_taking.inode)
        return opened;
    ::close(opened);
    errno = EACCES;
    return -1;
}

int openCall(const char* path, int flags, int mode)
{
    if (t_taking.reach && std::strcmp(path, t_taking.reach) == 0)
        return takenAsJudged(path, flags & ~O_CREAT, mode);
    if (!t_making.reach || !(flags & O_CREAT) || std::strcmp(path, t_making.reach) != 0)
        return g_open(path, flags, mode);
    const int made = g_open(path, flags, S_IRUSR | S_IWUSR);
    if (made < 0 || giveRightsOfDatabase(t_making.database, made))
        return made;
    // Not made as it must be: it goes (as long as its name is still its
    // own), and SQLite cannot open a journal.
    const int err = errno;
    struct stat opened {};
    struct stat named {};
    if (::fstat(made, &opened) == 0 && ::lstat(path, &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
        ::unlink(path);
    ::close(made);
    errno = err ? err : EPERM;
    return -1;
}

// The unix layer sets the bits and the owner of a journal it made from
// whatever the database's name leads to: left out for one made here.
int modeCall(int descriptor, mode_t mode) { return t_making.reach ? 0 : g_fchmod(descriptor, mode); }
int ownerCall(int descriptor, uid_t owner, gid_t group)
{
    return t_making.reach ? 0 : g_fchown(descriptor, owner, group);
}

bool installCalls()
{
    sqlite3_vfs* own = unixlayer::own();
    if (!own->xSetSystemCall || !own->xGetSystemCall)
        return false;
    g_open = reinterpret_cast<OpenCall>(own->xGetSystemCall(own, "open"));
    g_fchmod = reinterpret_cast<ModeCall>(own->xGetSystemCall(own, "fchmod"));
    g_fchown = reinterpret_cast<OwnerCall>(own->xGetSystemCall(own, "fchown"));
    if (!g_open || !g_fchmod)
        return false;
    // A unix layer built without fchown never hands a journal to another
    // owner.
    return own->xSetSystemCall(own, "open", reinterpret_cast<sqlite3_syscall_ptr>(openCall)) == SQLITE_OK &&
           own->xSetSystemCall(own, "fchmod", reinterpret_cast<sqlite3_syscall_ptr>(modeCall)) == SQLITE_OK &&
           (!g_fchown ||
            own->xSetSystemCall(own, "fchown", reinterpret_cast<sqlite3_syscall_ptr>(ownerCall)) == SQLITE_OK);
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

int openJournalOf(sqlite3_vfs* own, const heldfile::Shared& lend, sqlite3_file* file, int flags, int* outFlags)
{
    // Under its name in the folder held, never through a link there.
    const char* reach = lend.reach(Side::Journal);
    if (!lend.guardsJournal())
        return own->xOpen(own, reach, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
    if (flags & SQLITE_OPEN_CREATE) {
        // A journal of its own, made where nothing lies, with the rights of
        // the file held.
        if (!g_callsInstalled)
            return SQLITE_CANTOPEN;
        const MakingJournal making(reach, lend.descriptor());
        const int made = openAsAsked(own, reach, file, flags | SQLITE_OPEN_EXCLUSIVE, outFlags);
        if (made == SQLITE_OK)
            return made;
        struct stat st {};
        if (::fstatat(lend.folder(), journalNameOf(lend).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            return made;
    }
    // One that lies there already (SQLite looks into it, plays it back,
    // or writes into it): only one it may take, and only the very file
    // judged (without the layer's calls that cannot be made sure of).
    const leftjournal::Judged judged = judgedBeside(lend);
    if (!g_callsInstalled || !judged.exists || !leftjournal::mayTake(judged))
        return SQLITE_CANTOPEN;
    const TakingJournal taking(reach, judged);
    return openAsAsked(own, reach, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
}

// The log beside the file of a lend, as openOfKind took it: one lying there
// is opened only where it may be taken, and only the very file judged; where
// none lies there SQLite makes one, exclusively.
int openLogOf(sqlite3_vfs* own, const heldfile::Shared& lend, sqlite3_file* file, int flags, int* outFlags)
{
    const char* reach = lend.reach(Side::Log);
    leftjournal::Judged judged;
    try {
        judged = leftjournal::judge(lend.folder(), QString(), lend.nameInFolder(), lend.descriptor(), "-wal");
    } catch (const RuntimeError&) {
        return SQLITE_CANTOPEN;
    }
    if (!judged.exists)
        return own->xOpen(own, reach, file, flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXCLUSIVE, outFlags);
    const bool takeable = judged.mayBeTaken() || (judged.plain && judged.rightsRead && leftjournal::ByChoice::active());
    if (!g_callsInstalled || !takeable)
        return SQLITE_CANTOPEN;
    const TakingJournal taking(reach, judged);
    return own->xOpen(own, reach, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
}

// A journal may name a further file at its end: the super-journal of a
// transaction over several databases, which SQLite reads once it has played
// the journal back, and removes when no journal of its list points to it.
// Whoever may write the journal chooses that name, and SQLite would read and
// remove the file it names with this account's rights, root's too. The
// program writes no such transaction. So a name that no lend holds is never
// opened, read or removed: SQLite opens it as an empty file without a name,
// and its removal removes nothing. Whether it is there is told (see
// OwnJournal.h) by hand by a look at the name itself, which changes
// nothing; else it counts as there unseen.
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
    if (!ByHand::active() || !name || name[0] != '/')
        return true;
    struct stat st {};
    if (::fstatat(AT_FDCWD, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return !S_ISREG(st.st_mode) || st.st_size > 0;
}

using filelayer::Route;

// A file shared with other programs that this program writes (see
// OwnJournal.h): the shared layers' way (filelayer::Layer), with the
// journal judged as held, another tool's log as openOfKind took it, and the
// super-journal that a journal names reached by no name.
class OwnJournalLayer final : public filelayer::Layer {
public:
    OwnJournalLayer() : Layer("travenna-own-journal", filelayer::Held::Kind::Shared, heldfile::Shared::fileSize())
    {
        // Without its calls the layer would make journals as the unix
        // layer does: it makes none then.
        g_callsInstalled = installCalls();
    }

private:
    static const heldfile::Shared& lendOf(const Route& routed)
    {
        return static_cast<const heldfile::Shared&>(*routed.held);
    }

    int openDatabase(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        return heldfile::Shared::openDatabase(lendOf(routed), file, flags, outFlags);
    }
    int openJournal(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        return openJournalOf(unixlayer::own(), lendOf(routed), file, flags, outFlags);
    }
    // Another tool's log, which the file's owner left (openOfKind looked at
    // it): played into the file as the file leaves that mode, and only the
    // very file judged (one laid there since is not made anew through a
    // name that is taken).
    int openLog(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        return openLogOf(unixlayer::own(), lendOf(routed), file, flags, outFlags);
    }
    // Opened as an empty file without a name (see superJournals).
    int openSuperJournal(const char* name, sqlite3_file* file, int, int* outFlags) override
    {
        superJournals().emplace_back(name);
        return openNameless(file,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                                SQLITE_OPEN_DELETEONCLOSE | SQLITE_OPEN_TEMP_JOURNAL,
                            outFlags);
    }
    // A super-journal handed out is removed with nothing else.
    int remove(const Route& routed, int syncDirectory) override
    {
        auto& handed = superJournals();
        const auto found =
            routed.name ? std::find(handed.begin(), handed.end(), std::string(routed.name)) : handed.end();
        if (found != handed.end()) {
            handed.erase(found);
            return SQLITE_OK;
        }
        return Layer::remove(routed, syncDirectory);
    }
    // A super-journal that a journal names (see superJournals): there as
    // SQLite's unix layer tells it (a file that holds something, or
    // anything else under the name) by hand, else unseen, and never
    // readable or writable for SQLite.
    int access(const Route& routed, int flags, int* result) override
    {
        if (routed.isHeld())
            return Layer::access(routed, flags, result);
        *result = 0;
        if (flags == SQLITE_ACCESS_EXISTS)
            *result = superJournalThere(routed.name) ? 1 : 0;
        return SQLITE_OK;
    }
};

}  // namespace

const char* vfsName()
{
    static OwnJournalLayer& layer = *new OwnJournalLayer;
    return layer.vfsName();
}

namespace {

int g_byHand = 0;

}  // namespace

ByHand::ByHand() { ++g_byHand; }

ByHand::~ByHand() { --g_byHand; }

bool ByHand::active() { return g_byHand > 0; }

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
