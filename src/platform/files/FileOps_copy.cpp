#include "FileOps.h"

#include "AccountRights.h"
#include "CopyAccess.h"
#include "FileSystemCalls.h"
#include "HeldFolder.h"
#include "HeldName.h"
#include "ListRefusal.h"

#include "EventPump.h"
#include "ProgramSettings.h"
#include "Sha256.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using files::sys::Descriptor;
using files::sys::error;
using files::sys::identityIn;
using files::sys::native;
using files::sys::notAPlainFile;
using files::sys::requirePlainFile;
using files::sys::throwErrno;

constexpr long FileAlreadyExists = 58;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccessError = 75;

// The pieces in which files are copied and hashed: large enough that the
// system calls cost nothing beside the disk, small enough that the window
// is never kept waiting for one.
constexpr qint64 PieceBytes = 1 << 20;


long numberOf(files::Cause cause)
{
    switch (cause) {
    case files::Cause::NoPermission:
    case files::Cause::ReadOnlyFile:
    case files::Cause::ReadOnlyDisk:
    case files::Cause::InUse:
    case files::Cause::Overtaken:
    case files::Cause::LinkNotFollowed:
    case files::Cause::FolderRefuses: return PermissionDenied;
    case files::Cause::InTheWay:
    case files::Cause::Replaced:
    case files::Cause::TargetTurned:
    case files::Cause::TurnedSinceStart: return FileAlreadyExists;
    case files::Cause::NoRoom:
    case files::Cause::FolderInTheWay:
    case files::Cause::SecondName:
    case files::Cause::AccessList:
    case files::Cause::Other:
    case files::Cause::GroupNotCarried: return PathFileAccessError;
    case files::Cause::LeftOver: return FileAlreadyExists;
    }
    return PathFileAccessError;
}

QString describe(files::Cause cause, const QString& path, bool writing, const QString& detail,
                 const QString& decidedBy)
{
    const QString named = QDir::toNativeSeparators(path);
    switch (cause) {
    case files::Cause::NoRoom:
        return inProgramLanguage(QStringLiteral("Der Datenträger ist voll: %1 kann nicht geschrieben werden."),
                                 QStringLiteral("The disk is full: %1 cannot be written."))
            .arg(named);
    case files::Cause::NoPermission: {
        // The rights are the account's: it is named, not the user key.
        QString text = writing ? inProgramLanguage(QStringLiteral("Keine Schreibberechtigung für %1 (Konto %2)."),
                                                   QStringLiteral("No permission to write %1 (account %2)."))
                               : inProgramLanguage(QStringLiteral("Keine Leseberechtigung für %1 (Konto %2)."),
                                                   QStringLiteral("No permission to read %1 (account %2)."));
        text = text.arg(named, files::accountName(files::thisAccount()));
        if (!detail.isEmpty()) {
            text += inProgramLanguage(QStringLiteral(" Die Datei gehört dem Konto %1."),
                                      QStringLiteral(" The file belongs to the account %1."))
                        .arg(detail);
        }
        if (!decidedBy.isEmpty())
            text += QLatin1Char(' ') + decidedBy;
        return text;
    }
    case files::Cause::ReadOnlyFile:
        return inProgramLanguage(QStringLiteral("Die Datei %1 ist schreibgeschützt."),
                                 QStringLiteral("The file %1 is read-only."))
            .arg(named);
    case files::Cause::ReadOnlyDisk:
        return inProgramLanguage(QStringLiteral("Der Datenträger von %1 ist schreibgeschützt."),
                                 QStringLiteral("The disk of %1 is read-only."))
            .arg(named);
    case files::Cause::InUse:
        // Only a temporary copy is held so: another save's.
        return inProgramLanguage(QStringLiteral("Die Zwischenkopie %1 wird gerade von einem anderen Programm "
                                                "geschrieben (etwa beim Speichern eines anderen Benutzers), das sie "
                                                "gesperrt hält."),
                                 QStringLiteral("The temporary copy %1 is being written right now by another "
                                                "program (another user's save, for instance), which holds it "
                                                "locked."))
            .arg(named);
    case files::Cause::Overtaken:
        return inProgramLanguage(QStringLiteral("Beim Anlegen der Zwischenkopie %1 kam ein anderes Speichern "
                                                "dazwischen: Es hat seine Zwischenkopie dieses Namens gerade an den "
                                                "Platz der Zieldatei gestellt oder entfernt."),
                                 QStringLiteral("Another save came in between while the temporary copy %1 was "
                                                "being made: it has just put its temporary copy of that name in "
                                                "the target's place, or removed it."))
            .arg(named);
    case files::Cause::Replaced: {
        QString text = inProgramLanguage(QStringLiteral("Die Zwischenkopie %1 wurde durch etwas ersetzt, das nicht "
                                                        "von diesem Programm stammt."),
                                         QStringLiteral("The temporary copy %1 was replaced by something that does "
                                                        "not come from this program."))
                           .arg(named);
        if (!detail.isEmpty()) {
            text += inProgramLanguage(QStringLiteral(" Es liegt jetzt an der Stelle von %1."),
                                      QStringLiteral(" It now lies in the place of %1."))
                        .arg(QDir::toNativeSeparators(detail));
        }
        return text;
    }
    case files::Cause::TargetTurned: {
        if (!writing) {
            QString now = files::whatLiesAt(path);
            if (now.isEmpty())
                now = inProgramLanguage(QStringLiteral("nichts mehr"), QStringLiteral("nothing any more"));
            return inProgramLanguage(QStringLiteral("Der Name %1 führt nicht mehr zu der Datei, die unter ihm "
                                                    "geöffnet wurde; jetzt liegt dort %2. Was neben der Datei "
                                                    "liegt, zu der er jetzt führt, wird nicht für ihres genommen."),
                                     QStringLiteral("The name %1 no longer leads to the file that was opened by "
                                                    "it; now %2 lies there. What lies beside the file it leads to "
                                                    "now is not taken for that file's."))
                .arg(named, now);
        }
        if (detail.isEmpty()) {
            QString now = files::whatLiesAt(path);
            if (now.isEmpty())
                now = inProgramLanguage(QStringLiteral("nichts mehr"), QStringLiteral("nothing any more"));
            return inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt %2, nicht die Datei, die die letzte "
                                                    "Prüfung vor dem Ersetzen dort fand: Der Name wurde in der "
                                                    "Zwischenzeit umgelenkt. Ersetzt wird nur die geprüfte Datei; "
                                                    "es wurde nichts ersetzt."),
                                     QStringLiteral("In the place of %1 lies %2, not the file that the last check "
                                                    "before the replacement found there: the name was turned "
                                                    "meanwhile. Only the file checked is replaced; nothing was "
                                                    "replaced."))
                .arg(named, now);
        }
        return inProgramLanguage(QStringLiteral("Der Name %1 führte, als die Kopie begann, zu %2, bei der letzten "
                                                "Prüfung vor dem Ersetzen aber zu einer anderen Datei: Er wurde in "
                                                "der Zwischenzeit umgelenkt. Ersetzt wird nur die geprüfte Datei; %2 "
                                                "bleibt, wie sie ist."),
                                 QStringLiteral("The name %1 led to %2 when the copy began, but to another file at "
                                                "the last check before the replacement: it was turned meanwhile. "
                                                "Only the file checked is replaced; %2 stays as it is."))
            .arg(named, QDir::toNativeSeparators(detail));
    }
    case files::Cause::TurnedSinceStart: {
        QString now = files::whatLiesAtAndWhose(path);
        if (now.isEmpty()) {
            now = inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt nichts mehr."),
                                    QStringLiteral("Nothing lies in the place of %1 any more."))
                      .arg(named);
        }
        return now + QLatin1Char(' ') +
            inProgramLanguage(QStringLiteral("Beim Start des Programms lag dort %1: Der Name wurde seitdem "
                                             "umgelenkt. Gespeichert wird nur dorthin, wo die Datei beim Start lag, "
                                             "und nur, solange der Name noch dorthin führt."),
                              QStringLiteral("When the program started, %1 lay there: the name has been turned "
                                             "since. Only where the file lay at the start is written, and only "
                                             "while the name still leads there."))
                .arg(detail);
    }
    case files::Cause::LinkNotFollowed:
        // The rule's own words: the link, its owner, where it leads, why
        // and what to do (files::LinkNotFollowed).
        return detail;
    case files::Cause::FolderRefuses:
        // The folder's owner, group and mode and what to do, as the folder
        // told them (HeldFolder::whyItsModeRefuses).
        return detail;
    case files::Cause::GroupNotCarried:
    case files::Cause::LeftOver:
        // Built where the file, its folder and the account are known.
        return detail;
    case files::Cause::SecondName:
        return inProgramLanguage(QStringLiteral("Die Datei %1 hat mehr als einen Namen: Dieselbe Datei liegt auch "
                                                "unter einem anderen Namen, womöglich im Ordner eines anderen "
                                                "Projekts, und was in sie geschrieben würde, stünde auch dort. Sie "
                                                "wird weder geöffnet noch geschrieben. Bitte lassen Sie prüfen, "
                                                "welche Datei dort liegen soll (ihre anderen Namen findet etwa: "
                                                "%2)."),
                                 QStringLiteral("The file %1 has more than one name: the same file also lies under "
                                                "another name, perhaps in the folder of another project, and what "
                                                "was written into it would stand there too. It is neither opened "
                                                "nor written. Please have it looked at which file is to lie there "
                                                "(its other names are found by, for instance: %2)."))
            .arg(named, QStringLiteral("find / -samefile ") + shellQuoted(path));
    case files::Cause::AccessList:
        return inProgramLanguage(QStringLiteral("Die Zugriffsliste (ACL) der Datei %1 lässt sich der neuen Datei, "
                                                "die an ihre Stelle treten sollte, nicht geben (%2): Die Konten "
                                                "hätten an ihr andere Rechte als an der alten. Es wurde nichts "
                                                "ersetzt."),
                                 QStringLiteral("The access control list (ACL) of the file %1 cannot be given to the "
                                                "new file that was to take its place (%2): the accounts would have "
                                                "other rights to it than to the old one. Nothing was replaced."))
            .arg(named, detail);
    case files::Cause::FolderInTheWay:
        return inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt ein Ordner; an seine Stelle wird keine "
                                                "Datei geschrieben."),
                                 QStringLiteral("A folder lies in the place of %1; no file is written in its "
                                                "place."))
            .arg(named);
    case files::Cause::InTheWay:
        if (!detail.isEmpty()) {
            return inProgramLanguage(QStringLiteral("An die Stelle der Zwischenkopie %1 wurde, kaum dass sie angelegt "
                                                    "war, %2 gesetzt. Das stammt nicht von diesem Programm und wird "
                                                    "weder beschrieben noch entfernt."),
                                     QStringLiteral("In the moment after the temporary copy %1 was made, %2 was put "
                                                    "in its place. It does not come from this program and is "
                                                    "neither written nor removed."))
                .arg(named, detail);
        }
        return inProgramLanguage(QStringLiteral("Wo die Zwischenkopie %1 angelegt wird, liegt eine Verknüpfung oder "
                                                "Datei, die nicht von diesem Programm stammt oder sich nicht entfernen "
                                                "lässt; sie wird weder beschrieben noch entfernt."),
                                 QStringLiteral("Where the temporary copy %1 is made, a link or file lies that does "
                                                "not come from this program or cannot be removed; it is neither "
                                                "written nor removed."))
            .arg(named);
    case files::Cause::Other:
        return writing ? inProgramLanguage(QStringLiteral("%1 kann nicht geschrieben werden (%2)."),
                                           QStringLiteral("%1 cannot be written (%2)."))
                             .arg(named, detail)
                       : inProgramLanguage(QStringLiteral("%1 kann nicht gelesen werden (%2)."),
                                           QStringLiteral("%1 cannot be read (%2)."))
                             .arg(named, detail);
    }
    return named;
}





void requireFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw error(vberr::FileNotFound);
}

void requireFolderOf(const QString& path)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw error(vberr::PathNotFound);
}

QString temporaryCopyOf(const QString& target) { return target + QStringLiteral(".copy~"); }

void syncFolderOf(const QString& path)
{
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QDateTime modifiedIn(const struct stat& st)
{
    // In whole milliseconds, as QFileInfo reads a file's time: such times
    // are compared with what QFileInfo finds.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// Reads a file to its end in pieces from its start, each added to hash and
// handed to each (when given), with pending events let in between; returns
// the bytes read. A failure to read throws as one of path.
qint64 readPieces(int fd, const QString& path, Sha256* hash,
                  const std::function<void(const char*, qint64)>& each = {})
{
    QByteArray buffer(PieceBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), size_t(buffer.size()), off_t(total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwErrno(errno, path, false);
        if (n == 0)
            return total;
        if (hash)
            hash->add(buffer.constData(), n);
        if (each)
            each(buffer.constData(), n);
        total += n;
        events::yieldWhenDue();
    }
}

// Adds a plain file's content to hash; returns its bytes.
qint64 hashPlainFile(const QString& path, Sha256& hash)
{
    const Descriptor in(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen())
        throwErrno(errno, path, false);
    requirePlainFile(in.get(), path);
    return readPieces(in.get(), path, &hash);
}

// Writes all of it; false with errno on failure.
bool writeAll(int fd, const char* data, qint64 bytes)
{
    while (bytes > 0) {
        const ssize_t n = ::write(fd, data, size_t(bytes));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        bytes -= n;
    }
    return true;
}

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
};

// Every copy in a folder is made while its program holds the folder locked
// shared (a lock on the folder opened for reading, which any account that
// may read the folder can test): a copy that the next save may not open (it
// is its maker's alone while it is written) is told from one still being
// written by that lock, not by its own. Closed where the folder cannot be
// read: the copy is then made without it.
Descriptor folderOpenedForLocks(const Folder& folder)
{
    return Descriptor(::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Takes the shared lock of a copy on the folder; false while another
// program holds it exclusively (for the moment it removes a copy left by a
// killed one, a few tries).
bool lockForACopy(int folderLock)
{
    if (folderLock < 0)
        return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(folderLock, LOCK_SH | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;  // a folder that takes no locks: nothing to tell by
        ::usleep(1000);
    }
    return false;
}

// The plain file of one name under name in folder (looked at without
// opening it), which this account may not open: a copy of another account,
// private while it was written. Removed when no program holds the folder
// locked for a copy (see folderOpenedForLocks): its writer was killed.
// saving: the folder's lock that this program's own copy holds (-1: none);
// it is given up for the look and taken again.
Stale removeUnopened(const Folder& folder, const QByteArray& name, int saving)
{
    struct stat st {};
    if (::fstatat(folder.descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Stale::Gone : Stale::InTheWay;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        return Stale::InTheWay;
    Descriptor own;
    int lock = saving;
    if (lock < 0) {
        own = folderOpenedForLocks(folder);
        if (!own.isOpen())
            return Stale::CannotTell;
        lock = own.get();
    } else {
        ::flock(lock, LOCK_UN);
    }
    const auto takenBack = [&](Stale stale) {
        if (saving >= 0 && !lockForACopy(saving))
            return Stale::BeingWritten;
        return stale;
    };
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0)
        return takenBack(errno == EWOULDBLOCK ? Stale::BeingWritten : Stale::CannotTell);
    // No copy is being written in the folder, and none begins while the
    // lock is held: what lies there was left by a killed one, if it is
    // still the file looked at.
    if (folder.identityOf(name) != identityIn(st))
        return takenBack(Stale::Gone);
    if (::unlinkat(folder.descriptor(), name.constData(), 0) != 0)
        return takenBack(errno == ENOENT ? Stale::Gone : Stale::NotRemovable);
    return takenBack(Stale::Removed);
}

// Removes the temporary copy under name in folder whose writer was killed. Only a plain file of one name can be one this program
// made: anything else (a link, which is never followed, a second name of some
// other file, a pipe) is somebody else's and stays. A copy whose writer still
// runs is locked by it. What lies there is judged by the descriptor it was
// opened as, never by its name a second time: the name may be turned
// elsewhere at any moment. A copy that this account may not open (another
// account's, private) is judged by the folder's lock (removeUnopened);
// saving, the lock of this program's own copy.
Stale removeIfStale(const Folder& folder, const QByteArray& name, int saving = -1)
{
    const Descriptor found(::openat(folder.descriptor(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!found.isOpen()) {
        if (errno == EACCES || errno == EPERM)
            return removeUnopened(folder, name, saving);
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
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(found.get());
    const Descriptor fd(::open(self.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        return errno == EACCES || errno == EPERM ? removeUnopened(folder, name, saving) : Stale::InTheWay;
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
// account cannot remove (stale: NotRemovable, CannotTell): named with its
// owner and the command that removes it, for its owner or root.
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
    const QString why = stale == Stale::NotRemovable
        ? inProgramLanguage(QStringLiteral("dieses Konto darf sie nicht entfernen"),
                            QStringLiteral("this account may not remove it"))
        : inProgramLanguage(QStringLiteral("dieses Konto darf sie nicht öffnen, und ob ein Speichern sie noch "
                                           "schreibt, lässt sich an seinem Ordner nicht sehen (er ist ihm nicht "
                                           "lesbar, oder er nimmt keine Sperren an)"),
                            QStringLiteral("this account may not open it, and whether a save is still writing it "
                                           "cannot be told by its folder (which it may not read, or which takes "
                                           "no locks)"));
    return files::FileError(
        files::Cause::LeftOver, temp, true,
        inProgramLanguage(QStringLiteral("Wo die Zwischenkopie %1 angelegt wird, liegt eine Zwischenkopie des Kontos "
                                         "%2, die ein abgebrochenes Speichern zurückgelassen hat; %3. Entfernen kann "
                                         "sie das Konto %2 oder root, wenn kein Speichern mehr läuft: %4"),
                          QStringLiteral("Where the temporary copy %1 is made lies a temporary copy of the account "
                                         "%2, left by a save that was cut off; %3. The account %2 or root can remove "
                                         "it once no save runs any more: %4"))
            .arg(QDir::toNativeSeparators(temp), owner, why, command));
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
// now on (folderOpenedForLocks).
Descriptor makeTemporaryCopy(const Folder& folder, const QByteArray& name, const QString& temp, const QString& target,
                             const Descriptor& folderLock)
{
    if (!lockForACopy(folderLock.get()))
        throw files::FileError(files::Cause::InUse, temp, true);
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
            // Making a file is writing its folder.
            throwErrno(err, err == EACCES || err == EPERM ? QFileInfo(target).absolutePath() : temp, true);
        }
        // Something that was there and then is not, or turns into another
        // file under the eyes, was another save's copy at its rename: that
        // save came in between. Nobody is asked to remove what is gone.
        const Stale found = attempt < 2 ? removeIfStale(folder, name, folderLock.get()) : Stale::BeingWritten;
        switch (found) {
        case Stale::Removed: break;
        case Stale::Nothing:
        case Stale::Gone: throw files::FileError(files::Cause::Overtaken, temp, true);
        case Stale::BeingWritten: throw files::FileError(files::Cause::InUse, temp, true);
        case Stale::InTheWay: throw files::FileError(files::Cause::InTheWay, temp, true);
        case Stale::NotRemovable:
        case Stale::CannotTell: throw leftOver(folder, name, temp, found);
        }
    }
}

files::FoundFile foundIn(const struct stat& st)
{
    return files::FoundFile{identityIn(st), st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), QByteArray()};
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
    // owner's.
    if (replacing)
        files::requireWritableIn(folder, name, shownAs);
    const files::FoundFile found = there ? lookedAt : files::FoundFile{};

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
    readPieces(source.descriptor(), source.path(), &hash, [&](const char* data, qint64 bytes) {
        if (!writeAll(out.get(), data, bytes))
            throwErrno(errno, shownAs, true);
    });
    if (::fsync(out.get()) != 0)
        throwErrno(errno, shownAs, true);
    files::FoundFile checked = found;
    if (beforeReplace)
        checked = beforeReplace(files::WrittenCopy{temp, out.get(), found});
    // The access of the very file the rename replaces, as the last look
    // found it through its descriptor, once nothing more is written into
    // the copy: a look that followed a name could have taken the mode and
    // group of any file a link led to. Up to here the copy was its maker's
    // alone; a new file where none was gets what its folder gives one.
    if (checked.exists())
        files::giveCopyTheAccessOf(out.get(), checked, folder, shownAs);
    else
        files::giveCopyWhatItsFolderGives(out.get(), folder, shownAs);
    // What was written into the copy is on the disk before the copy takes
    // the target's place.
    if (::fsync(out.get()) != 0)
        throwErrno(errno, shownAs, true);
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
        throwErrno(errno, folderPath, true);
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

FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(native(path).constData(), &st) != 0)
        return {};
    return identityIn(st);
}

FileIdentity entryIdentityOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return {};
    return identityIn(st);
}

std::optional<Turnable> whoMayTurn(const QString& path, uid_t trusted, bool withContent)
{
    using Why = Turnable::Cause;
    const auto untrusted = [trusted](uid_t account) { return account != 0 && account != trusted; };
    const auto found = [](const QString& place, Why why, const struct stat& st) {
        return Turnable{place, why, st.st_uid, st.st_gid, S_ISDIR(st.st_mode)};
    };
    const auto unseen = [](const QString& place) { return Turnable{place, Why::NotSeen}; };
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Walked part by part from the root, as the system follows the path;
    // the folder reached so far is always one without links on its way.
    QString folder = QStringLiteral("/");
    struct stat inFolder {};
    if (!path.startsWith(QLatin1Char('/')) || ::lstat("/", &inFolder) != 0)
        return unseen(path);
    int links = 0;
    while (!parts.isEmpty()) {
        const QString part = parts.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
            folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
            if (::lstat(native(folder).constData(), &inFolder) != 0)
                return unseen(folder);
            continue;
        }
        if (untrusted(inFolder.st_uid))
            return found(folder, Why::OwnedByAnother, inFolder);
        const QString entry = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + part;
        struct stat st {};
        const bool there = ::lstat(native(entry).constData(), &st) == 0;
        if (!there && errno != ENOENT)
            return unseen(entry);
        const bool othersWrite = (inFolder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && !(inFolder.st_mode & S_ISVTX))
            return found(folder, (inFolder.st_mode & S_IWOTH) ? Why::OthersMayWrite : Why::GroupMayWrite, inFolder);
        if (othersWrite && there && untrusted(st.st_uid))
            return found(entry, Why::OwnedByAnother, st);
        if (!there) {
            if (parts.isEmpty())
                return std::nullopt;
            return unseen(entry);
        }
        if (S_ISLNK(st.st_mode)) {
            // Its text cannot change; where it leads is judged in turn.
            if (++links > 40)
                return unseen(entry);
            QByteArray text(PATH_MAX, '\0');
            const ssize_t length = ::readlink(native(entry).constData(), text.data(), text.size());
            if (length <= 0)
                return unseen(entry);
            text.truncate(length);
            const QString target = QFile::decodeName(text);
            if (target.startsWith(QLatin1Char('/'))) {
                folder = QStringLiteral("/");
                if (::lstat("/", &inFolder) != 0)
                    return unseen(folder);
            }
            parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + parts;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!parts.isEmpty())
                return unseen(entry);
            // A program to be run: what it holds counts too.
            if (withContent && untrusted(st.st_uid))
                return found(entry, Why::OwnedByAnother, st);
            if (withContent && (st.st_mode & (S_IWGRP | S_IWOTH)))
                return found(entry, (st.st_mode & S_IWOTH) ? Why::OthersMayWrite : Why::GroupMayWrite, st);
            return std::nullopt;
        }
        folder = entry;
        inFolder = st;
    }
    return std::nullopt;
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

OpenedFile::OpenedFile(const QString& path) : m_path(path)
{
    Descriptor in(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen()) {
        if (errno == ENOENT)
            return;
        throwErrno(errno, path, false);
    }
    requirePlainFile(in.get(), path);
    m_descriptor = in.release();
}

OpenedFile::~OpenedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_folder >= 0)
        ::close(m_folder);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_descriptor(std::exchange(other.m_descriptor, -1)),
      m_folder(std::exchange(other.m_folder, -1)),
      m_folderPath(std::move(other.m_folderPath)),
      m_nameInFolder(std::move(other.m_nameInFolder))
{
}

OpenedFile OpenedFile::besideIt(const QString& ending) const
{
    if (m_descriptor < 0)
        throw error(vberr::FileNotFound);
    // The file's folder held open and its name there: what is compared and
    // what is opened lie in one folder, whatever a path through it leads to
    // meanwhile. A file opened through a held name is looked for in the
    // folder held since then; any other through its name, its links
    // followed, now.
    std::optional<Folder> opened;
    int folder = m_folder;
    QByteArray name = m_nameInFolder;
    QString besideName;
    if (folder < 0) {
        const QString named = linkTarget(m_path);
        opened.emplace(QFileInfo(named).absolutePath());
        folder = opened->descriptor();
        name = native(QFileInfo(named).fileName());
        besideName = named + ending;
    } else {
        besideName = m_folderPath + QLatin1Char('/') + QFile::decodeName(name) + ending;
    }
    struct stat named {};
    struct stat held {};
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(m_descriptor, &held) != 0 ||
        identityIn(named) != identityIn(held))
        throw FileError(Cause::TargetTurned, m_path, false);
    Descriptor beside(
        ::openat(folder, (name + native(ending)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!beside.isOpen()) {
        if (errno == ENOENT)
            return OpenedFile(besideName, -1);
        if (errno == ELOOP)
            throw notAPlainFile(besideName);
        throwErrno(errno, besideName, false);
    }
    requirePlainFile(beside.get(), besideName);
    return OpenedFile(besideName, beside.release());
}

qint64 OpenedFile::copyInto(int target, const QString& targetName) const
{
    if (m_descriptor < 0)
        throw error(vberr::FileNotFound);
    return readPieces(m_descriptor, m_path, nullptr, [&](const char* data, qint64 bytes) {
        if (!writeAll(target, data, bytes))
            throwErrno(errno, targetName, true);
    });
}

FileIdentity OpenedFile::identity() const
{
    struct stat st {};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &st) != 0)
        return {};
    return identityIn(st);
}

FoundFile OpenedFile::found() const
{
    struct stat st {};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &st) != 0)
        return {};
    FoundFile found = foundIn(st);
    found.accessList = rights::accessListOf(m_descriptor, m_path);
    return found;
}

qint64 OpenedFile::size() const
{
    struct stat st {};
    return m_descriptor >= 0 && ::fstat(m_descriptor, &st) == 0 ? qint64(st.st_size) : 0;
}

QDateTime OpenedFile::modified() const
{
    struct stat st {};
    return m_descriptor >= 0 && ::fstat(m_descriptor, &st) == 0 ? modifiedIn(st) : QDateTime();
}

QByteArray OpenedFile::sha256(const OpenedFile* followedBy, qint64* size) const
{
    if (m_descriptor < 0)
        throw error(vberr::FileNotFound);
    Sha256 hash;
    qint64 total = readPieces(m_descriptor, m_path, &hash);
    if (followedBy && followedBy->isOpen())
        total += readPieces(followedBy->m_descriptor, followedBy->m_path, &hash);
    if (size)
        *size = total;
    return hash.result();
}



NewFile::NewFile(const QString& path, bool replace)
    : m_path(path),
      m_replace(replace),
      m_folder(std::make_unique<HeldFolder>(QFileInfo(path).absolutePath())),
      m_name(native(QFileInfo(path).fileName()))
{
    make();
}

NewFile::NewFile(const HeldFolder& folder, const QString& path, bool replace)
    : m_path(path), m_replace(replace), m_folder(std::make_unique<HeldFolder>(folder.duplicate())), m_name(native(QFileInfo(path).fileName()))
{
    make();
}

void NewFile::make()
{
    struct stat st {};
    if (::fstatat(m_folder->descriptor(), m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            throw FileError(Cause::FolderInTheWay, m_path, true);
        if (!m_replace)
            throw error(FileAlreadyExists);
    }
    // A name of its own that nobody can know beforehand: whatever somebody
    // put in the folder is never opened, only passed by.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_tempName = "." + m_name + "." + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + "~";
        m_fd = ::openat(m_folder->descriptor(), m_tempName.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 20)) {
            const int err = errno;
            // Every member of a project makes files in its JPG folder: a
            // folder whose bits keep this account out is named with its
            // owner and mode and what lets the account in.
            if (err == EACCES || err == EPERM) {
                const QString why = m_folder->whyItsModeRefuses();
                if (!why.isEmpty())
                    throw FileError(Cause::FolderRefuses, m_folder->path(), true, why);
            }
            throwErrno(err, m_folder->path(), true);
        }
    }
}

NewFile::~NewFile() { discard(); }

QString NewFile::descriptorName() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

void NewFile::discard()
{
    if (m_fd < 0)
        return;
    // Only the file made here goes, never what somebody put under its name.
    if (m_folder->names(m_tempName, m_fd))
        ::unlinkat(m_folder->descriptor(), m_tempName.constData(), 0);
    ::close(std::exchange(m_fd, -1));
}

void NewFile::commit()
{
    if (m_fd < 0)
        throw error(vberr::FileNotFound);
    if (::fsync(m_fd) != 0)
        throwErrno(errno, m_path, true);
    if (!m_folder->names(m_tempName, m_fd))
        throw FileError(Cause::Replaced, m_folder->path() + QLatin1Char('/') + QFile::decodeName(m_tempName), true);
    const int folder = m_folder->descriptor();
    int done = m_replace ? ::renameat(folder, m_tempName.constData(), folder, m_name.constData())
                         : ::renameat2(folder, m_tempName.constData(), folder, m_name.constData(), RENAME_NOREPLACE);
    if (done != 0 && !m_replace && errno == EINVAL) {
        // A file system without the exclusive rename: a second name made
        // exclusively does the same.
        done = ::linkat(folder, m_tempName.constData(), folder, m_name.constData(), 0);
        if (done == 0)
            ::unlinkat(folder, m_tempName.constData(), 0);
    }
    if (done != 0) {
        const int err = errno;
        if (err == EISDIR)
            throw FileError(Cause::FolderInTheWay, m_path, true);
        if (err == EEXIST)
            throw error(FileAlreadyExists);
        throwErrno(err, m_folder->path(), true);
    }
    m_folder->sync();
    ::close(std::exchange(m_fd, -1));
}

void NewFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw error(vberr::FileNotFound);
    if (!writeAll(m_fd, bytes.constData(), bytes.size()))
        throwErrno(errno, m_path, true);
}

void writeFileIn(const QString& path, bool replace, const QByteArray& content)
{
    NewFile file(path, replace);
    file.write(content);
    file.commit();
}

FileError::FileError(Cause cause, const QString& path, bool writing, const QString& detail,
                     const QString& decidedBy)
    : RuntimeError(numberOf(cause), describe(cause, path, writing, detail, decidedBy)),
      m_cause(cause),
      m_path(path),
      m_writing(writing),
      m_detail(detail)
{
}

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString parentFolder(const QString& path)
{
    QString p = QDir::cleanPath(path);
    if (p == QLatin1String("/") || p.isEmpty())
        return QString();
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString linkTarget(const QString& path)
{
    // Linux itself gives up after 40 links.
    QString named = path;
    for (int links = 0; QFileInfo(named).isSymLink(); ++links) {
        if (links == 40)
            throw error(PathFileAccessError);
        named = QFileInfo(named).symLinkTarget();
    }
    return named;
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

QByteArray sha256Of(const QStringList& paths, qint64* size)
{
    Sha256 hash;
    qint64 total = 0;
    for (const QString& path : paths)
        total += hashPlainFile(path, hash);
    if (size)
        *size = total;
    return hash.result();
}

qint64 copyPlainFileInto(const QString& source, int target, const QString& targetName)
{
    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen()) {
        if (errno == ELOOP)
            throw notAPlainFile(source);
        throwErrno(errno, source, false);
    }
    requirePlainFile(in.get(), source);
    return readPieces(in.get(), source, nullptr, [&](const char* data, qint64 bytes) {
        if (!writeAll(target, data, bytes))
            throwErrno(errno, targetName, true);
    });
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

void replaceFile(const QString& source, const QString& target)
{
    requireFile(source);
    requireFolderOf(target);
    if (::rename(native(source).constData(), native(target).constData()) != 0)
        throwErrno(errno, QFileInfo(target).absolutePath(), true);
    syncFolderOf(target);
}

void moveFile(const QString& source, const QString& target)
{
    requireFile(source);
    requireFolderOf(target);
    if (QFileInfo::exists(target))
        throw error(FileAlreadyExists);
    if (::rename(native(source).constData(), native(target).constData()) == 0) {
        syncFolderOf(target);
        return;
    }
    if (errno != EXDEV)
        throwErrno(errno, QFileInfo(target).absolutePath(), true);
    copyFile(source, target, false);
    deleteFile(source, true);
}

void deleteFile(const QString& path, bool force)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw error(vberr::FileNotFound);
    // The owner's write bit is the read-only attribute here.
    if (!force && !(info.permissions() & QFileDevice::WriteOwner))
        throw FileError(Cause::ReadOnlyFile, path, true);
    if (::unlink(native(path).constData()) != 0)
        throwErrno(errno, info.absolutePath(), true);
}

qint64 fileSize(const QString& path)
{
    requireFile(path);
    return QFileInfo(path).size();
}

void createFolders(const QString& path)
{
    if (path.isEmpty())
        throw error(vberr::PathNotFound);
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (info.exists())
        throw error(FileAlreadyExists);
    const QString parent = parentFolder(path);
    if (!parent.isEmpty() && !QFileInfo(parent).isDir())
        createFolders(parent);
    if (::mkdir(native(path).constData(), 0777) != 0 && errno != EEXIST)
        throwErrno(errno, parent, true);
}

void createFolder(const QString& path, mode_t permissions)
{
    if (QFileInfo(path).isDir())
        return;
    if (QFileInfo::exists(path))
        throw error(FileAlreadyExists);
    requireFolderOf(path);
    // Made private first, then opened as asked: the umask would take bits
    // away, and nobody may slip in between.
    if (::mkdir(native(path).constData(), 0700) != 0) {
        if (errno == EEXIST && QFileInfo(path).isDir())
            return;  // made by another program at the same moment
        throwErrno(errno, parentFolder(path), true);
    }
    if (::chmod(native(path).constData(), permissions) != 0)
        throwErrno(errno, path, true);
}

void requireWritable(const QString& path)
{
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, true);
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        throw FileError(Cause::ReadOnlyFile, path, true);
    if (::faccessat(AT_FDCWD, native(path).constData(), W_OK, AT_EACCESS) == 0)
        return;
    const int err = errno;
    if (err == EACCES || err == EPERM)
        throw FileError(Cause::NoPermission, path, true, S_ISREG(st.st_mode) ? accountName(st.st_uid) : QString());
    throwErrno(err, path, true);
}

bool entryExists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0;
}

bool isLink(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isPlainFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_nlink == 1;
}

QString whatLiesAt(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return QString();
    if (S_ISLNK(st.st_mode)) {
        const QString target = QDir::toNativeSeparators(QFileInfo(path).symLinkTarget());
        struct stat reached {};
        if (::stat(native(path).constData(), &reached) != 0) {
            return inProgramLanguage(QStringLiteral("eine Verknüpfung auf %1, die ins Leere führt"),
                                     QStringLiteral("a link to %1, which leads nowhere"))
                .arg(target);
        }
        if (S_ISDIR(reached.st_mode)) {
            return inProgramLanguage(QStringLiteral("eine Verknüpfung auf den Ordner %1"),
                                     QStringLiteral("a link to the folder %1"))
                .arg(target);
        }
        QString text =
            inProgramLanguage(QStringLiteral("eine Verknüpfung auf %1"), QStringLiteral("a link to %1")).arg(target);
        // A link to a link: where the way ends, too (a "current" link
        // re-pointed further on is seen only there).
        try {
            const QString end = QDir::toNativeSeparators(linkTarget(path));
            if (end != target) {
                text += inProgramLanguage(QStringLiteral(", die weiter zu %1 führt"), QStringLiteral(", which leads on to %1"))
                            .arg(end);
            }
        } catch (const RuntimeError&) {
            // Links in a circle: the first step says enough.
        }
        return text;
    }
    if (S_ISDIR(st.st_mode))
        return inProgramLanguage(QStringLiteral("ein Ordner"), QStringLiteral("a folder"));
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
        return inProgramLanguage(QStringLiteral("ein weiterer Name einer Datei, die auch unter einem anderen Namen "
                                                "liegt"),
                                 QStringLiteral("a second name of a file that also lies under another name"));
    }
    if (S_ISREG(st.st_mode))
        return inProgramLanguage(QStringLiteral("eine Datei"), QStringLiteral("a file"));
    if (S_ISFIFO(st.st_mode))
        return inProgramLanguage(QStringLiteral("eine benannte Pipe"), QStringLiteral("a named pipe"));
    if (S_ISSOCK(st.st_mode))
        return inProgramLanguage(QStringLiteral("ein Socket"), QStringLiteral("a socket"));
    return inProgramLanguage(QStringLiteral("eine Gerätedatei"), QStringLiteral("a device file"));
}

QString whatLiesAtAndWhose(const QString& path)
{
    const QString what = whatLiesAt(path);
    struct stat st {};
    if (what.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return QString();
    return inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt %2, und es gehört dem Konto %3."),
                             QStringLiteral("In the place of %1 lies %2, and it belongs to the account %3."))
        .arg(QDir::toNativeSeparators(path), what, accountName(st.st_uid));
}

mode_t permissionsOf(const QString& path)
{
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, false);
    return st.st_mode & 07777;
}

void setPermissions(const QString& path, mode_t permissions)
{
    if (::chmod(native(path).constData(), permissions) != 0)
        throwErrno(errno, path, true);
}

namespace {

struct stat linkStatus(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        throwErrno(errno, path, false);
    return st;
}

}  // namespace

uid_t ownerOf(const QString& path) { return linkStatus(path).st_uid; }

gid_t groupOf(const QString& path) { return linkStatus(path).st_gid; }

uid_t thisAccount() { return ::geteuid(); }

QString accountName(uid_t account)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(account, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return QString::number(account);
    return QString::fromLocal8Bit(found->pw_name);
}

QString groupName(gid_t group)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(group);
    return QString::fromLocal8Bit(found->gr_name);
}

bool inGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(size_t(count), 0);
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == group)
            return true;
    }
    return false;
}

}  // namespace files

namespace files::sys {

RuntimeError error(long number)
{
    switch (number) {
    case FileAlreadyExists: return RuntimeError(number, QStringLiteral("File already exists"));
    case PermissionDenied: return RuntimeError(number, QStringLiteral("Permission denied"));
    case PathFileAccessError: return RuntimeError(number, QStringLiteral("Path/File access error"));
    default: return RuntimeError(number, RuntimeError::standardText(number));
    }
}

void throwErrno(int err, const QString& path, bool writing)
{
    switch (err) {
    case ENOENT: throw error(vberr::PathNotFound);
    case EEXIST: throw error(FileAlreadyExists);
    // A file larger than the account may write counts as a full disk: it
    // is one for the user.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: throw FileError(Cause::NoRoom, path, writing);
    case EACCES:
    case EPERM: throw FileError(Cause::NoPermission, path, writing);
    case EROFS: throw FileError(Cause::ReadOnlyDisk, path, writing);
    default: throw FileError(Cause::Other, path, writing, qt_error_string(err));
    }
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

FileError notAPlainFile(const QString& path)
{
    return FileError(Cause::Other, path, false,
                     inProgramLanguage(QStringLiteral("keine gewöhnliche Datei"), QStringLiteral("not a plain file")));
}

void requirePlainFile(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throwErrno(errno, path, false);
    if (!S_ISREG(st.st_mode))
        throw notAPlainFile(path);
}

FileIdentity identityIn(const struct stat& st) { return {true, st.st_dev, st.st_ino}; }

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace files::sys
