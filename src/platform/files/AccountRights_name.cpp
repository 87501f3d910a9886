// What lets an account change what the name of a file holds (NameAccess,
// AccountRights.h): the rights of the file and of its folder, and what the
// system keeps from every account whatever they say, as the descriptors
// held show it: the flags of the file and the folder (append-only,
// immutable), their mounts (read-only), and whether the name is a mount
// point.

#include "AccountRights.h"

#include "ProgramSettings.h"
#include "SelfDescriptors.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif

namespace files::rights {

namespace {

using Kept = NameAccess::Kept;

// A file or folder as the system keeps it from everybody, from the look at
// its descriptor; the failures of the look in the system's words.
struct Looked {
    Kept flagged = Kept::No;   // append-only or immutable
    Kept readOnly = Kept::No;  // on a file system mounted read-only
    std::optional<std::uint64_t> mount;
    dev_t device = 0;
    QStringList failed;
};

Kept either(Kept a, Kept b)
{
    if (a == Kept::Yes || b == Kept::Yes)
        return Kept::Yes;
    return a == Kept::Unseen || b == Kept::Unseen ? Kept::Unseen : Kept::No;
}

// A look that failed at what shownAs names, with the system's words.
QString failure(const QString& shownAs, int err) { return shownAs + QStringLiteral(": ") + qt_error_string(err); }

// The mount of the descriptor as /proc/self/fdinfo tells it, where statx
// does not (before Linux 5.8).
std::optional<std::uint64_t> mountInFdinfo(int descriptor)
{
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(descriptor));
    if (!info.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (!line.startsWith("mnt_id:"))
            continue;
        bool read = false;
        const qulonglong id = line.mid(7).trimmed().toULongLong(&read);
        if (read)
            return id;
    }
    return std::nullopt;
}

// The flags through FS_IOC_GETFLAGS, where statx does not tell them: on a
// descriptor that is more than a path (the ioctl refuses one), opened anew
// for reading where the one held is a path only. A file system without the
// flags at all refuses the question (ENOTTY: tmpfs before Linux 6.0, say):
// nothing there can carry them.
Kept flagsAsked(int descriptor, bool folder, const QString& shownAs, QStringList& failed)
{
    int asked = descriptor;
    int reopened = -1;
    const int mode = ::fcntl(descriptor, F_GETFL);
    if (mode < 0 || (mode & O_PATH)) {
        reopened = folder ? ::openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                          : ::open(selfdescriptors::nameOf(descriptor).constData(),
                                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (reopened < 0) {
            failed << failure(shownAs, errno);
            return Kept::Unseen;
        }
        asked = reopened;
    }
    int flags = 0;
    const int said = ::ioctl(asked, FS_IOC_GETFLAGS, &flags);
    const int err = errno;
    if (reopened >= 0)
        ::close(reopened);
    if (said == 0)
        return flags & (FS_APPEND_FL | FS_IMMUTABLE_FL) ? Kept::Yes : Kept::No;
    if (err == ENOTTY || err == ENOTSUP || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS)
        return Kept::No;
    failed << failure(shownAs, err);
    return Kept::Unseen;
}

// shownAs names the file or folder in the failures.
Looked lookAt(int descriptor, bool folder, const QString& shownAs)
{
    Looked looked;
    struct statx st {};
    constexpr std::uint64_t Flags = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    if (::statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_MNT_ID, &st) == 0) {
        looked.device = makedev(st.stx_dev_major, st.stx_dev_minor);
        if (st.stx_mask & STATX_MNT_ID)
            looked.mount = st.stx_mnt_id;
        if ((st.stx_attributes_mask & Flags) == Flags)
            looked.flagged = st.stx_attributes & Flags ? Kept::Yes : Kept::No;
        else
            looked.flagged = flagsAsked(descriptor, folder, shownAs, looked.failed);
    } else {
        struct stat plain {};
        if (::fstat(descriptor, &plain) == 0)
            looked.device = plain.st_dev;
        looked.flagged = flagsAsked(descriptor, folder, shownAs, looked.failed);
    }
    if (!looked.mount)
        looked.mount = mountInFdinfo(descriptor);
    struct statvfs mounted {};
    if (::fstatvfs(descriptor, &mounted) == 0) {
        looked.readOnly = mounted.f_flag & ST_RDONLY ? Kept::Yes : Kept::No;
    } else {
        looked.readOnly = Kept::Unseen;
        looked.failed << failure(shownAs, errno);
    }
    return looked;
}

// Whether the name of the file in the folder is a mount point: the file is
// reached through another mount than the folder (a file bound over a name
// of the same file system has the folder's device, not its mount).
// Without the mounts, a file of another device than its folder's lies on
// a mount of its own (the devices alone are not asked first: overlayfs
// gives a file the device of the layer it comes from).
Kept mountPoint(const Looked& file, const Looked& folder)
{
    if (file.mount && folder.mount)
        return *file.mount != *folder.mount ? Kept::Yes : Kept::No;
    return file.device != folder.device ? Kept::Yes : Kept::Unseen;
}

QString unseenSentence(const QString& path, const QStringList& failed)
{
    return inProgramLanguage(QStringLiteral("Ob das System jedem Konto verwehrt, die Datei %1 zu schreiben oder "
                                            "durch eine andere zu ersetzen (eine Datei oder ein Ordner nur zum "
                                            "Anhängen oder unveränderlich, ein schreibgeschützt eingehängtes "
                                            "Dateisystem, ein Einhängepunkt), lässt sich nicht sehen (%2)."),
                             QStringLiteral("Whether the system keeps every account from writing the file %1 or "
                                            "replacing it by another (a file or folder append-only or immutable, "
                                            "a file system mounted read-only, a mount point) cannot be seen "
                                            "(%2)."))
        .arg(path, failed.join(QStringLiteral("; ")));
}

}  // namespace

NameAccess NameAccess::of(int file, const QString& path, int folder, const QString& folderPath)
{
    NameAccess name{Access::of(file, path), std::nullopt, Kept::No, Kept::No, QString()};
    const Looked held = lookAt(file, false, path);
    QStringList failed = held.failed;
    name.writing = either(held.flagged, held.readOnly);
    if (folder >= 0) {
        name.folder = Access::of(folder, folderPath);
        const Looked in = lookAt(folder, true, folderPath);
        failed << in.failed;
        const Kept mounted = mountPoint(held, in);
        if (mounted == Kept::Unseen)
            failed << inProgramLanguage(QStringLiteral("%1: die Einhängung ist nicht zu sehen"),
                                        QStringLiteral("%1: its mount cannot be seen"))
                          .arg(path);
        name.replacing = either(either(held.flagged, in.flagged), either(in.readOnly, mounted));
    }
    if (!failed.isEmpty())
        name.unseen = unseenSentence(path, failed);
    return name;
}

}  // namespace files::rights
