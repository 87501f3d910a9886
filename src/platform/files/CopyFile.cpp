// The save's copy: a file copied into the place of another in one rename
// (copyFile), through a temporary copy of this account's own beside the
// target, made exclusively and locked while it is written, so that a copy
// left by a killed save is told from one being written (by its own lock, or
// the system's table of locks where it cannot be opened) and removed
// (removeStaleCopy), and given the access of the file it replaces before it
// takes its place.

#include "CopyFile.h"

#include "Accounts.h"
#include "CopyAccess.h"
#include "FilesInternal.h"
#include "HeldFolder.h"
#include "HeldName.h"
#include "ListRefusal.h"
#include "Locks.h"
#include "Paths.h"
#include "Turnable.h"

#include "ProgramSettings.h"
#include "SelfDescriptors.h"
#include "Sha256.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vberr::PermissionDenied;
using files::detail::copyPieces;
using files::detail::foundIn;
using files::sys::Descriptor;
using files::sys::identityIn;
using files::sys::native;
using files::sys::throwErrno;

QString temporaryCopyOf(const QString& target) { return target + QStringLiteral(".copy~"); }

using Folder = files::HeldFolder;

// Removes the plain file under the name (a link is not followed, and stays
// unless it leads to a plain file: removing it leaves that file as it is).
void removePlainFile(const Folder& folder, const QByteArray& name, const QString& folderPath)
{
    struct stat st {};
    if (::fstatat(folder.descriptor(), name.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode))
        return;
    if (::unlinkat(folder.descriptor(), name.constData(), 0) != 0 && errno != ENOENT)
        throwErrno(errno, folderPath, true);
}

enum class Stale {
    Nothing,       // nothing lies there
    Removed,       // a copy whose writer was killed, removed now
    BeingWritten,  // a copy whose writer still runs
    Gone,          // it went, or its name turned elsewhere, while it was looked at
    InTheWay,      // something this program did not make, or cannot remove
    NotRemovable,  // a copy whose writer was killed, which this account may not remove
    CannotTell,    // a copy this account can neither open nor tell from one being written
    Unseen,        // another account's copy whose lock the system may not show here: it may be being written
};

// A copy is locked by its maker from the moment it is made until it has
// taken the target's place or gone (makeTemporaryCopy): only its maker (or
// root) can open it to lock it, as it is its maker's alone while it is
// written. Whether another account's copy, which this account may not
// open, is locked, the system's table of locks tells (files::locksHeldOn),
// with the process that holds it. So nobody who may only read the project
// folder can make a copy look as if it were being written, nor keep the
// next save from removing one that a killed save left: a lock of his own on
// the folder, or on the project, is no lock on the copy. Where the table
// cannot show every lock (the program runs in a pid namespace of its own,
// as a sandboxed desktop program does, or the folder lies on a network file
// system that a save on another machine writes), a copy that shows no lock
// may be being written all the same: another account's is left, named.
struct LockLook {
    bool readable = false;  // the table could be read
    bool locked = false;
    pid_t process = 0;  // the process that holds it, where the table names it
};

// Whether the system's table of locks lists a lock on the file held by
// descriptor (one of its path alone will do).
LockLook lockOn(int descriptor, const QString& path)
{
    LockLook look;
    const std::optional<std::vector<files::LockHeld>> held = files::locksHeldOn(path, descriptor, 0, 0, false);
    if (!held)
        return look;
    look.readable = true;
    if (!held->empty()) {
        look.locked = true;
        // The first that the table names.
        const auto named = std::find_if(held->begin(), held->end(),
                                        [](const files::LockHeld& lock) { return lock.process > 0; });
        look.process = named != held->end() ? named->process : 0;
    }
    return look;
}

// Who writes the copy whose lock look found (of owner, its maker), in the
// words of a message: the program, its account and its process, as far as
// the system shows them.
QString holderOf(const LockLook& look, uid_t owner) { return files::lockHolderNamed(look.process, owner); }

// The copy under name in folder (temp) is being written by another save:
// named with whoever holds it locked.
files::FileError beingWritten(const Folder& folder, const QByteArray& name, const QString& temp)
{
    const Descriptor held(::openat(folder.descriptor(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!held.isOpen() || ::fstat(held.get(), &st) != 0)
        return files::FileError(files::Cause::Overtaken, temp, true);  // gone meanwhile: finished
    return files::FileError(files::Cause::InUse, temp, true, holderOf(lockOn(held.get(), temp), st.st_uid));
}

// Programs of an older version told a copy left by a killed save from one
// being written by a shared lock on its folder, which every save held while
// its copy was there, and remove another account's copy only while they
// hold the folder locked exclusively: the lock is still taken for them,
// where it can be at once. A save of this version waits for nobody's lock
// on the folder, which any account that may read the folder could hold.
// Closed where the folder cannot be read.
Descriptor folderOpenedForLocks(const Folder& folder)
{
    return Descriptor(::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void lockForOlderPrograms(int folderLock)
{
    if (folderLock >= 0)
        (void)::flock(folderLock, LOCK_SH | LOCK_NB);
}

// The plain file of one name under name in folder, which this account may
// not open: a copy of another account, private while it was written.
// Removed when the system's table of locks shows no lock on it, and can
// show every lock on it: its writer was killed. It is held by a descriptor of its path alone (which needs no
// right to read it) while it is looked at: no other file can take its
// inode's number meanwhile and pass for it. Between the last look at its
// name and the removal, another save could remove it and a third make its
// own copy there, which would go: that save then finds its copy gone and
// says so (nothing of it was saved, nothing lost).
Stale removeUnopened(const Folder& folder, const QByteArray& name)
{
    const Descriptor held(::openat(folder.descriptor(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!held.isOpen())
        return errno == ENOENT ? Stale::Gone : Stale::InTheWay;
    if (::fstat(held.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Stale::InTheWay;
    if (st.st_nlink != 1)
        return st.st_nlink == 0 ? Stale::Gone : Stale::InTheWay;
    const LockLook look = lockOn(held.get(), QFile::decodeName(name));
    if (!look.readable)
        return Stale::CannotTell;
    if (look.locked)
        return Stale::BeingWritten;
    if (files::lockViewOn(QString(), held.get()) != files::LockView::Whole)
        return Stale::Unseen;
    if (folder.identityOf(name) != identityIn(st))
        return Stale::Gone;
    if (::unlinkat(folder.descriptor(), name.constData(), 0) != 0)
        return errno == ENOENT ? Stale::Gone : Stale::NotRemovable;
    return Stale::Removed;
}

// Removes the temporary copy under name in folder whose writer was killed.
// Only a plain file of one name can be one this program made: anything else
// (a link, which is never followed, a second name of some other file, a
// pipe) is somebody else's and stays. A copy whose writer still
// runs is locked by it. What lies there is judged by the descriptor it was
// opened as, never by its name a second time: the name may be turned
// elsewhere at any moment. A copy that this account may not open (another
// account's, private) is judged by the system's table of locks
// (removeUnopened).
Stale removeIfStale(const Folder& folder, const QByteArray& name)
{
    const Descriptor found(::openat(folder.descriptor(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!found.isOpen()) {
        if (errno == EACCES || errno == EPERM)
            return removeUnopened(folder, name);
        return errno == ENOENT ? Stale::Nothing : Stale::InTheWay;
    }
    struct stat st {};
    if (::fstat(found.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Stale::InTheWay;
    if (st.st_nlink == 0)
        return Stale::Gone;
    if (st.st_nlink != 1)
        return Stale::InTheWay;
    // Locked through a descriptor that may write: an exclusive lock on a
    // network share needs one. It is opened anew through the one that was
    // looked at, so that no file but that one is ever opened for writing
    // (a system without /proc leaves its leftovers to be removed by hand).
    const QByteArray self = selfdescriptors::nameOf(found.get());
    const Descriptor fd(::open(self.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        return errno == EACCES || errno == EPERM ? removeUnopened(folder, name) : Stale::InTheWay;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return Stale::BeingWritten;
    // Locked by this program now: whoever else finds it leaves it alone. A
    // name that no longer leads to it was renamed into place or removed by
    // the copy that made it, which had finished.
    if (!folder.names(name, fd.get()))
        return Stale::Gone;
    if (::unlinkat(folder.descriptor(), name.constData(), 0) != 0)
        return errno == EACCES || errno == EPERM ? Stale::NotRemovable : Stale::InTheWay;
    return Stale::Removed;
}

// A copy left under name in folder (temp) by a killed one, which this
// account cannot remove (stale: NotRemovable, CannotTell), or another
// account's copy that may still be being written (Unseen): named with its
// owner and the command that removes it, for its owner or root. The
// owner's next save or start removes an own copy that nobody writes, too:
// it can open it to lock it.
files::FileError leftOver(const Folder& folder, const QByteArray& name, const QString& temp, Stale stale)
{
    struct stat st {};
    const QString owner = ::fstatat(folder.descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        ? files::accountName(st.st_uid)
        : QString();
    if (owner.isEmpty())
        return files::FileError(files::Cause::Overtaken, temp, true);  // gone meanwhile
    const QString command =
        files::removeCommand(folder.path(), folder.identity(), QFile::decodeName(name));
    if (stale == Stale::Unseen) {
        return files::FileError(
            files::Cause::LeftOver, temp, true,
            inProgramLanguage(QStringLiteral("Wo die Zwischenkopie %1 angelegt wird, liegt eine Zwischenkopie des "
                                             "Kontos %2. Dieses Konto darf sie nicht öffnen, und ob ein Speichern "
                                             "sie noch schreibt, zeigt das System diesem Programm nicht: %3. Sie "
                                             "bleibt darum liegen. Das nächste Speichern oder der nächste Start des "
                                             "Kontos %2 entfernt sie, wenn kein Speichern mehr läuft; ebenso das "
                                             "Konto %2 oder root:%4"),
                              QStringLiteral("Where the temporary copy %1 is made lies a temporary copy of the "
                                             "account %2. This account may not open it, and whether a save is still "
                                             "writing it the system does not show this program: %3. It is "
                                             "therefore left. The next save or start of the account %2 removes it "
                                             "once no save runs any more; so can the account %2 or root:%4"))
                .arg(QDir::toNativeSeparators(temp), owner,
                     files::whyLocksUnseen(files::lockViewOn(folder.path(), folder.descriptor())),
                     onALineOfItsOwn(command)));
    }
    const QString why = stale == Stale::NotRemovable
        ? inProgramLanguage(QStringLiteral("dieses Konto darf sie nicht entfernen"),
                            QStringLiteral("this account may not remove it"))
        : inProgramLanguage(QStringLiteral("dieses Konto darf sie nicht öffnen, und ob ein Speichern sie noch "
                                           "schreibt, lässt sich nicht sehen (das System zeigt seine Sperren nicht: "
                                           "/proc/locks ist nicht lesbar)"),
                            QStringLiteral("this account may not open it, and whether a save is still writing it "
                                           "cannot be told (the system does not show its locks: /proc/locks cannot "
                                           "be read)"));
    return files::FileError(
        files::Cause::LeftOver, temp, true,
        inProgramLanguage(QStringLiteral("Wo die Zwischenkopie %1 angelegt wird, liegt eine Zwischenkopie des Kontos "
                                         "%2, die ein abgebrochenes Speichern zurückgelassen hat; %3. Entfernen kann "
                                         "sie das Konto %2 oder root, wenn kein Speichern mehr läuft:%4"),
                          QStringLiteral("Where the temporary copy %1 is made lies a temporary copy of the account "
                                         "%2, left by a save that was cut off; %3. The account %2 or root can remove "
                                         "it once no save runs any more:%4"))
            .arg(QDir::toNativeSeparators(temp), owner, why, onALineOfItsOwn(command)));
}

// The name of a copy just made (temp, name in folder) leads elsewhere
// already. Nothing there, or a copy that another save holds locked while it
// writes it: that save came in between (it took this one for a leftover and
// removed it, or has put its own in place). Anything else was put there by
// somebody, and will stand in the way of the next copy too: it is named,
// with the account it belongs to.
files::FileError takenAway(const Folder& folder, const QByteArray& name, const QString& temp)
{
    const Descriptor found(::openat(folder.descriptor(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (found.isOpen() && ::fstat(found.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        ::flock(found.get(), LOCK_SH | LOCK_NB) != 0)
        return files::FileError(files::Cause::Overtaken, temp, true);
    const QString what = files::whatLiesAt(temp);
    if (what.isEmpty())
        return files::FileError(files::Cause::Overtaken, temp, true);
    QString whose;
    try {
        whose = files::accountName(files::ownerOf(temp));
    } catch (const RuntimeError&) {
        return files::FileError(files::Cause::Overtaken, temp, true);  // gone meanwhile
    }
    return files::FileError(files::Cause::InTheWay, temp, true,
                            inProgramLanguage(QStringLiteral("%1 des Kontos %2"), QStringLiteral("%1 of the account %2"))
                                .arg(what, whose));
}

// Makes the temporary copy (temp, name in folder) of target: a new file of
// this account's own, locked while it is written, so that the next start
// removes it only once its writer is gone and a second copy to the same
// target at the same time fails instead of writing into it. It is never
// opened under a name that somebody else made: a link there would lead the
// copy into another file (a file of another user, or the project itself when
// it has just been renamed into place by another save). It is made for this
// account alone (0600, whatever the umask; a default list of the folder is
// masked to nothing by it), and stays so until it has the access of the
// file it replaces (CopyAccess.h): nobody else can open it meanwhile, and
// so nobody holds a descriptor of it that outlives its rename into the
// target's place. folderLock: the folder opened for locks, held shared from
// now on where that can be at once (lockForOlderPrograms).
Descriptor makeTemporaryCopy(const Folder& folder, const QByteArray& name, const QString& temp, const QString& target,
                             const Descriptor& folderLock)
{
    lockForOlderPrograms(folderLock.get());
    for (int attempt = 0;; ++attempt) {
        Descriptor made(
            ::openat(folder.descriptor(), name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (made.isOpen()) {
            // Taken for a leftover by another copy in the moment before it
            // was locked, and removed.
            if (::flock(made.get(), LOCK_EX | LOCK_NB) != 0)
                throw files::FileError(files::Cause::Overtaken, temp, true);
            if (!folder.names(name, made.get()))
                throw takenAway(folder, name, temp);
            return made;
        }
        const int err = errno;
        if (err != EEXIST) {
            // Making a file is writing its folder: a folder whose bits or
            // list keep the account out is named with what decides and the
            // command that lets it in, as for every file made there.
            if (err == EACCES || err == EPERM) {
                const QString why = folder.whyItsModeRefuses();
                if (!why.isEmpty())
                    throw files::FileError(files::Cause::FolderRefuses, folder.path(), true, why);
            }
            throwErrno(err, err == EACCES || err == EPERM ? QFileInfo(target).absolutePath() : temp, true);
        }
        // Something that was there and then is not, or turns into another
        // file under the eyes, was another save's copy at its rename: that
        // save came in between. Nobody is asked to remove what is gone.
        const Stale found = attempt < 2 ? removeIfStale(folder, name) : Stale::BeingWritten;
        switch (found) {
        case Stale::Removed: break;
        case Stale::Nothing:
        case Stale::Gone: throw files::FileError(files::Cause::Overtaken, temp, true);
        case Stale::BeingWritten: throw beingWritten(folder, name, temp);
        case Stale::InTheWay: throw files::FileError(files::Cause::InTheWay, temp, true);
        case Stale::NotRemovable:
        case Stale::CannotTell:
        case Stale::Unseen: throw leftOver(folder, name, temp, found);
        }
    }
}

// What lies under name in folder, itself (a link not followed), as a look
// through a descriptor of it finds it: nothing (false), or its status, and
// for a plain file its access control list.
bool foundIn(const files::HeldFolder& folder, const QByteArray& name, const QString& shownAs, struct stat& st,
             files::FoundFile& found)
{
    const Descriptor entry(::openat(folder.descriptor(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.isOpen()) {
        if (errno == ENOENT)
            return false;
        throwErrno(errno, shownAs, false);
    }
    if (::fstat(entry.get(), &st) != 0)
        throwErrno(errno, shownAs, false);
    found = foundIn(st);
    if (S_ISREG(st.st_mode))
        found.accessList = files::rights::accessListOf(entry.get(), shownAs);
    return true;
}

// What lies in the place of name in folder (shownAs names it in messages),
// a link not followed, for a copy to take: nothing, or the file the copy is
// to replace. A folder there is refused, and so is a file that this account
// may not write.
files::FoundFile placeToTake(const files::HeldFolder& folder, const QByteArray& name, const QString& shownAs)
{
    struct stat old {};
    files::FoundFile lookedAt;
    const bool there = foundIn(folder, name, shownAs, old, lookedAt);
    if (there && S_ISDIR(old.st_mode)) {
        throw RuntimeError(PermissionDenied, inProgramLanguage(QStringLiteral("%1 ist ein Ordner, keine Datei."),
                                                               QStringLiteral("%1 is a folder, not a file."))
                                                 .arg(QDir::toNativeSeparators(shownAs)));
    }
    const bool replacing = there && S_ISREG(old.st_mode);
    // A file that this account may not write is not replaced, though the
    // right to write its folder would let the rename through: it stays its
    // owner's. Nor is one that the folder's sticky bit keeps to its owner:
    // the rename would be refused after all the work.
    if (replacing) {
        files::requireWritableIn(folder, name, shownAs);
        const QString sticky = folder.whyItsStickyBitRefuses(name);
        if (!sticky.isEmpty())
            throw files::FileError(files::Cause::FolderRefuses, folder.path(), true, sticky);
    }
    return there ? lookedAt : files::FoundFile{};
}

// Writes the content of source into the copy (out; shownAs names the
// target in messages), added to hash, and puts it on the disk.
void writeCopy(const files::OpenedFile& source, int out, const QString& shownAs, Sha256& hash)
{
    copyPieces(source.descriptor(), source.path(), out, shownAs, &hash);
    if (::fsync(out) != 0)
        throwErrno(errno, shownAs, true);
}

// Gives the written copy (out) the access of the very file the rename
// replaces (checked), as the last look found it through its descriptor,
// once nothing more is written into the copy: a look that followed a name
// could have taken the mode and group of any file a link led to. Up to
// here the copy was its maker's alone; a new file where none was gets what
// its folder gives one.
void giveCopyItsAccess(int out, const files::FoundFile& checked, const files::HeldFolder& folder,
                       const QString& shownAs)
{
    if (checked.exists())
        files::giveCopyTheAccessOf(out, checked, folder, shownAs);
    else
        files::giveCopyWhatItsFolderGives(out, folder, shownAs);
    // What was written into the copy is on the disk before the copy takes
    // the target's place.
    if (::fsync(out) != 0)
        throwErrno(errno, shownAs, true);
}

// Copies source into the place of name in folder (see files::copyFile):
// shownAs names the file there in messages, named the name the caller gave
// (which a link may have led to shownAs).
QByteArray copyIntoFolder(const files::OpenedFile& source, const files::HeldFolder& folder, const QByteArray& name,
                          const QString& shownAs, const QString& named, const files::BeforeReplace& beforeReplace,
                          const QStringList& besideTarget)
{
    using files::Cause;
    using files::FileError;
    const QString folderPath = folder.path();
    const files::FoundFile found = placeToTake(folder, name, shownAs);

    const QString temp = temporaryCopyOf(shownAs);
    const QByteArray tempName = name + ".copy~";
    // Declared before the copy: the folder stays locked until the copy has
    // gone or taken the target's place.
    const Descriptor folderLock = folderOpenedForLocks(folder);
    const Descriptor out = makeTemporaryCopy(folder, tempName, temp, shownAs, folderLock);
    // Whatever fails from here on, the copy goes (never a file that somebody
    // else put under its name) and the target stays.
    auto discard = qScopeGuard([&] {
        if (folder.names(tempName, out.get()))
            ::unlinkat(folder.descriptor(), tempName.constData(), 0);
    });
    Sha256 hash;
    writeCopy(source, out.get(), shownAs, hash);
    files::FoundFile checked = found;
    if (beforeReplace)
        checked = beforeReplace(files::WrittenCopy{temp, out.get(), found});
    giveCopyItsAccess(out.get(), checked, folder, shownAs);
    // The rename goes by name: the name must still lead to this copy. One
    // that leads elsewhere now would put somebody else's file (a link to a
    // file of the user's) in the target's place.
    if (!folder.names(tempName, out.get()))
        throw FileError(Cause::Replaced, temp, true);
    // Nothing but the file that the last look found is replaced, and only
    // its own side files go: a name turned since the copy began (a link that
    // led it to a file of the user's, the project put back by the check)
    // must not have this copy put in the place of whatever it led to then.
    if (folder.identityOf(name) != checked.identity)
        throw FileError(Cause::TargetTurned, named, true, shownAs == named ? QString() : shownAs);
    for (const QString& side : besideTarget)
        removePlainFile(folder, name + native(side), folderPath);
    if (::renameat(folder.descriptor(), tempName.constData(), folder.descriptor(), name.constData()) != 0)
        files::throwRenameRefused(errno, folder, name);
    discard.dismiss();
    folder.sync();
    // Turned in the moment between the look and the rename: what now lies
    // in the target's place is not this copy, and nothing of it was saved.
    if (!folder.names(name, out.get()))
        throw FileError(Cause::Replaced, temp, true, shownAs);
    return hash.result();
}

}  // namespace

namespace files {

using vberr::FileAlreadyExists;
using detail::modifiedIn;
using detail::requireFile;
using detail::requireFolderOf;
using sys::error;

qint64 WrittenCopy::size() const
{
    struct stat st {};
    return ::fstat(descriptor, &st) == 0 ? qint64(st.st_size) : 0;
}

QDateTime WrittenCopy::modified() const
{
    struct stat st {};
    return ::fstat(descriptor, &st) == 0 ? modifiedIn(st) : QDateTime();
}

QByteArray copyFile(const QString& source, const QString& target, bool overwrite,
                    const BeforeReplace& beforeReplace, const QStringList& besideTarget)
{
    requireFile(source);
    return copyFile(OpenedFile(source), target, overwrite, beforeReplace, besideTarget);
}

QByteArray copyFile(const OpenedFile& source, const QString& targetPath, bool overwrite,
                    const BeforeReplace& beforeReplace, const QStringList& besideTarget)
{
    if (!source.isOpen())
        throw error(vberr::FileNotFound);
    // A rename over a link would put a plain file in the link's place and
    // leave the file it names as it was.
    const QString target = linkTarget(targetPath);
    requireFolderOf(target);
    if (!overwrite && QFileInfo::exists(target))
        throw error(FileAlreadyExists);
    const Folder folder(QFileInfo(target).absolutePath());
    return copyIntoFolder(source, folder, native(QFileInfo(target).fileName()), target, targetPath, beforeReplace,
                          besideTarget);
}

QByteArray copyFile(const OpenedFile& source, const HeldName& target, const BeforeReplace& beforeReplace,
                    const QStringList& besideTarget)
{
    if (!source.isOpen())
        throw error(vberr::FileNotFound);
    if (!target.isHeld())
        throw error(vberr::PathNotFound);
    return copyIntoFolder(source, target.folder(), target.fileName(), target.filePath(), target.filePath(),
                          beforeReplace, besideTarget);
}

void removeStaleCopy(const QString& target)
{
    QString temp;
    try {
        temp = temporaryCopyOf(linkTarget(target));
    } catch (const RuntimeError&) {
        return;  // links in a circle: no copy can have been written there
    }
    try {
        const Folder folder(QFileInfo(temp).absolutePath());
        removeIfStale(folder, native(QFileInfo(temp).fileName()));
    } catch (const RuntimeError&) {
        // No folder there: no copy either.
    }
}

void removeStaleCopy(const HeldName& target)
{
    if (target.isHeld())
        removeIfStale(target.folder(), target.fileName() + ".copy~");
}

}  // namespace files
