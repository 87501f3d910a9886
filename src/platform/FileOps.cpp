#include "FileOps.h"

#include "EventPump.h"
#include "ProgramSettings.h"
#include "Sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr long FileAlreadyExists = 58;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccessError = 75;

// The pieces in which files are copied and hashed: large enough that the
// system calls cost nothing beside the disk, small enough that the window
// is never kept waiting for one.
constexpr qint64 PieceBytes = 1 << 20;

RuntimeError error(long number)
{
    switch (number) {
    case FileAlreadyExists: return RuntimeError(number, QStringLiteral("File already exists"));
    case PermissionDenied: return RuntimeError(number, QStringLiteral("Permission denied"));
    case PathFileAccessError: return RuntimeError(number, QStringLiteral("Path/File access error"));
    default: return RuntimeError(number, RuntimeError::standardText(number));
    }
}

long numberOf(files::Cause cause)
{
    switch (cause) {
    case files::Cause::NoPermission:
    case files::Cause::ReadOnlyFile:
    case files::Cause::ReadOnlyDisk:
    case files::Cause::InUse:
    case files::Cause::Overtaken: return PermissionDenied;
    case files::Cause::InTheWay:
    case files::Cause::Replaced: return FileAlreadyExists;
    case files::Cause::NoRoom:
    case files::Cause::Other: return PathFileAccessError;
    }
    return PathFileAccessError;
}

QString describe(files::Cause cause, const QString& path, bool writing, const QString& detail)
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
    case files::Cause::InTheWay:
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

// Throws the failure of a system call on path: a file that is not there
// keeps its short standard error, the system's own refusals name the path
// and the cause.
[[noreturn]] void throwErrno(int err, const QString& path, bool writing)
{
    switch (err) {
    case ENOENT: throw error(vberr::PathNotFound);
    case EEXIST: throw error(FileAlreadyExists);
    // A file larger than the account may write counts as a full disk: it
    // is one for the user.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: throw files::FileError(files::Cause::NoRoom, path, writing);
    case EACCES:
    case EPERM: throw files::FileError(files::Cause::NoPermission, path, writing);
    case EROFS: throw files::FileError(files::Cause::ReadOnlyDisk, path, writing);
    default: throw files::FileError(files::Cause::Other, path, writing, qt_error_string(err));
    }
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A name in a folder where others may write can be turned into a pipe or a
// device, whose reading would keep the program waiting, or worse.
files::FileError notAPlainFile(const QString& path)
{
    return files::FileError(files::Cause::Other, path, false,
                            inProgramLanguage(QStringLiteral("keine gewöhnliche Datei"),
                                              QStringLiteral("not a plain file")));
}

void requirePlainFile(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throwErrno(errno, path, false);
    if (!S_ISREG(st.st_mode))
        throw notAPlainFile(path);
}

std::function<void()> g_copyInTheWayObserver;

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

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Reads one piece; -1 with errno on failure.
qint64 readPiece(int fd, char* buffer, qint64 bytes)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size_t(bytes));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Reads a file to its end in pieces, each added to hash and handed to each
// (when given), with pending events let in between; returns the bytes read.
// A failure to read throws as one of path.
qint64 readPieces(int fd, const QString& path, Sha256& hash,
                  const std::function<void(const char*, qint64)>& each = {})
{
    QByteArray buffer(PieceBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = readPiece(fd, buffer.data(), buffer.size());
        if (n < 0)
            throwErrno(errno, path, false);
        if (n == 0)
            return total;
        hash.add(buffer.constData(), n);
        if (each)
            each(buffer.constData(), n);
        total += n;
        events::yieldWhenDue();
    }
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

// Whether the name still leads to the open file (nobody put another file
// in its place meanwhile).
bool namesFile(const QString& path, int fd)
{
    struct stat named {}, opened {};
    return ::lstat(native(path).constData(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

enum class Stale {
    Nothing,       // nothing lies there
    Removed,       // a copy whose writer was killed, removed now
    BeingWritten,  // a copy whose writer still runs
    Gone,          // it went, or its name turned elsewhere, while it was looked at
    InTheWay,      // something this program did not make, or cannot remove
};

// Removes a temporary copy whose writer was killed. Only a plain file of one
// name can be one this program made: anything else (a link, which is never
// followed, a second name of some other file, a pipe) is somebody else's and
// stays. A copy whose writer still runs is locked by it. What lies there is
// judged by the descriptor it was opened as, never by its name a second
// time: the name may be turned elsewhere at any moment.
Stale removeIfStale(const QString& temp)
{
    const Descriptor found(::open(native(temp).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!found.isOpen())
        return errno == ENOENT ? Stale::Nothing : Stale::InTheWay;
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
        return Stale::InTheWay;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return Stale::BeingWritten;
    // Locked by this program now: whoever else finds it leaves it alone. A
    // name that no longer leads to it was renamed into place or removed by
    // the copy that made it, which had finished.
    if (!namesFile(temp, fd.get()))
        return Stale::Gone;
    if (::unlink(native(temp).constData()) != 0)
        return Stale::InTheWay;
    return Stale::Removed;
}

// Makes the temporary copy of target: a new file of this account's own,
// locked while it is written, so that the next start removes it only once
// its writer is gone and a second copy to the same target at the same time
// fails instead of writing into it. It is never opened under a name that
// somebody else made: a link there would lead the copy into another file (a
// file of another user, or the project itself when it has just been renamed
// into place by another save).
Descriptor makeTemporaryCopy(const QString& temp, const QString& target)
{
    for (int attempt = 0;; ++attempt) {
        Descriptor made(::open(native(temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (made.isOpen()) {
            // Taken for a leftover by another copy in the moment before it
            // was locked, and removed.
            if (::flock(made.get(), LOCK_EX | LOCK_NB) != 0 || !namesFile(temp, made.get()))
                throw files::FileError(files::Cause::Overtaken, temp, true);
            return made;
        }
        const int err = errno;
        if (err != EEXIST) {
            // Making a file is writing its folder.
            throwErrno(err, err == EACCES || err == EPERM ? QFileInfo(target).absolutePath() : temp, true);
        }
        if (g_copyInTheWayObserver)
            g_copyInTheWayObserver();
        // Something that was there and then is not, or turns into another
        // file under the eyes, was another save's copy at its rename: that
        // save came in between. Nobody is asked to remove what is gone.
        switch (attempt < 2 ? removeIfStale(temp) : Stale::BeingWritten) {
        case Stale::Removed: break;
        case Stale::Nothing:
        case Stale::Gone: throw files::FileError(files::Cause::Overtaken, temp, true);
        case Stale::BeingWritten: throw files::FileError(files::Cause::InUse, temp, true);
        case Stale::InTheWay: throw files::FileError(files::Cause::InTheWay, temp, true);
        }
    }
}

// The new file takes the old one's place for everybody who used it: its
// permissions, and its owner and group where this account may give them
// (root may give any; others only a group they belong to).
void takeOverAccess(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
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
    if (::fstat(descriptor, &st) != 0)
        return QDateTime();
    // In whole milliseconds, as QFileInfo reads a file's time: the copy's
    // time is compared with what QFileInfo finds in the target's place.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

FileError::FileError(Cause cause, const QString& path, bool writing, const QString& detail)
    : RuntimeError(numberOf(cause), describe(cause, path, writing, detail)),
      m_cause(cause),
      m_path(path),
      m_writing(writing)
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

QByteArray copyFile(const QString& source, const QString& targetPath, bool overwrite,
                    const std::function<void(const WrittenCopy& written)>& beforeReplace)
{
    requireFile(source);
    // A rename over a link would put a plain file in the link's place and
    // leave the file it names as it was.
    const QString target = linkTarget(targetPath);
    requireFolderOf(target);
    if (QFileInfo(target).isDir()) {
        throw RuntimeError(PermissionDenied, inProgramLanguage(QStringLiteral("%1 ist ein Ordner, keine Datei."),
                                                               QStringLiteral("%1 is a folder, not a file."))
                                                 .arg(QDir::toNativeSeparators(target)));
    }
    if (!overwrite && QFileInfo::exists(target))
        throw error(FileAlreadyExists);
    // A target this account may not write is not replaced, though the right
    // to write its folder would let the rename through: it stays its owner's.
    struct stat old {};
    const bool replacing = ::stat(native(target).constData(), &old) == 0;
    if (replacing)
        requireWritable(target);

    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen())
        throwErrno(errno, source, false);
    requirePlainFile(in.get(), source);
    const QString temp = temporaryCopyOf(target);
    const Descriptor out = makeTemporaryCopy(temp, target);
    // Whatever fails from here on, the copy goes (never a file that somebody
    // else put under its name) and the target stays.
    auto discard = qScopeGuard([&] {
        if (namesFile(temp, out.get()))
            ::unlink(native(temp).constData());
    });
    if (replacing)
        takeOverAccess(out.get(), old);
    Sha256 hash;
    readPieces(in.get(), source, hash, [&](const char* data, qint64 bytes) {
        if (!writeAll(out.get(), data, bytes))
            throwErrno(errno, target, true);
    });
    if (::fsync(out.get()) != 0)
        throwErrno(errno, target, true);
    if (beforeReplace) {
        beforeReplace(WrittenCopy{temp, out.get()});
        // What it wrote into the copy is on the disk before the copy takes
        // the target's place.
        if (::fsync(out.get()) != 0)
            throwErrno(errno, target, true);
    }
    // The rename goes by name: the name must still lead to this copy. One
    // that leads elsewhere now would put somebody else's file (a link to a
    // file of the user's) in the target's place.
    if (!namesFile(temp, out.get()))
        throw FileError(Cause::Replaced, temp, true);
    if (::rename(native(temp).constData(), native(target).constData()) != 0)
        throwErrno(errno, QFileInfo(target).absolutePath(), true);
    discard.dismiss();
    syncFolderOf(target);
    // Turned in the moment between the look and the rename: what now lies
    // in the target's place is not this copy, and nothing of it was saved.
    if (!namesFile(target, out.get()))
        throw FileError(Cause::Replaced, temp, true, target);
    return hash.result();
}

QByteArray sha256Of(const QStringList& paths, qint64* size)
{
    Sha256 hash;
    qint64 total = 0;
    for (const QString& path : paths) {
        const Descriptor in(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!in.isOpen())
            throwErrno(errno, path, false);
        requirePlainFile(in.get(), path);
        total += readPieces(in.get(), path, hash);
    }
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
    Sha256 unused;
    return readPieces(in.get(), source, unused, [&](const char* data, qint64 bytes) {
        if (!writeAll(target, data, bytes))
            throwErrno(errno, targetName, true);
    });
}

void setCopyInTheWayObserver(std::function<void()> observer) { g_copyInTheWayObserver = std::move(observer); }

void removeStaleCopy(const QString& target)
{
    QString temp;
    try {
        temp = temporaryCopyOf(linkTarget(target));
    } catch (const RuntimeError&) {
        return;  // links in a circle: no copy can have been written there
    }
    removeIfStale(temp);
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
        return inProgramLanguage(QStringLiteral("eine Verknüpfung auf %1"), QStringLiteral("a link to %1")).arg(target);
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
