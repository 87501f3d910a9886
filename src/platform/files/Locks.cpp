// Who holds a lock on a file, as the system's table of locks tells it
// (/proc/locks, one line a lock: "1: POSIX  ADVISORY  READ 4711
// fd:01:1835012 1073741825 1073741825"; one that waits for another is
// listed with "->" and holds nothing), with the process that holds it. A
// lock of an open file description (F_OFD_SETLK, as this program's database
// layer takes SQLite's locks) is listed without its process (-1): the
// descriptors' own table of each process (/proc/<pid>/fdinfo, "lock:"
// lines) names it where this account may look into that process.

#include "Locks.h"

#include "Accounts.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace files {

namespace {

// The device of the file system mounted where the file lies, as the table
// of locks names it (the one that stat gives a file may differ from it, on
// a subvolume of btrfs, say): 0 where the system does not say.
dev_t deviceOfItsMount(int descriptor, const QByteArray& path)
{
    struct statx sx {};
    const bool looked = descriptor >= 0
        ? ::statx(descriptor, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0
        : ::statx(AT_FDCWD, path.constData(), 0, STATX_MNT_ID, &sx) == 0;
    if (!looked || !(sx.stx_mask & STATX_MNT_ID))
        return 0;
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return 0;
    // "36 35 98:0 /mnt1 /mnt2 rw ...": the mount's number, its parent's, its device.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[0].toULongLong() != sx.stx_mnt_id)
            continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        if (numbers.size() == 2)
            return ::makedev(numbers[0].toUInt(), numbers[1].toUInt());
    }
    return 0;
}

// One line of a table of locks, as far as it concerns the file of st (on
// the device mounted, where the system says it) and the bytes asked.
struct LockLine {
    bool onIt = false;
    pid_t process = 0;  // -1: a lock of an open file description
    bool write = false;
};

LockLine lineOf(const QByteArray& line, const struct stat& st, dev_t mounted, off_t from, off_t length)
{
    LockLine read;
    QList<QByteArray> fields = line.simplified().split(' ');
    // fdinfo says "lock:" before the number.
    if (!fields.isEmpty() && fields[0] == "lock:")
        fields.removeFirst();
    // number, type, advisory, access, process, device:inode, from, to
    if (fields.size() < 8 || fields[1] == "->")
        return read;
    const QList<QByteArray> id = fields[5].split(':');
    if (id.size() != 3)
        return read;
    bool majorRead = false, minorRead = false, inodeRead = false;
    const dev_t device = ::makedev(id[0].toUInt(&majorRead, 16), id[1].toUInt(&minorRead, 16));
    if (!majorRead || !minorRead || id[2].toULongLong(&inodeRead) != quint64(st.st_ino) || !inodeRead)
        return read;
    if (device != st.st_dev && (mounted == 0 || device != mounted))
        return read;
    // Its bytes ("EOF": to the end of the file, as long as it grows).
    constexpr qint64 End = std::numeric_limits<qint64>::max();
    const qint64 first = fields[6].toLongLong();
    const qint64 last = fields[7] == "EOF" ? End : fields[7].toLongLong();
    const qint64 askedLast = length == 0 ? End : qint64(from) + qint64(length) - 1;
    if (last < qint64(from) || first > askedLast)
        return read;
    read.onIt = true;
    read.process = pid_t(fields[4].toLong());
    read.write = fields[3] == "WRITE";
    return read;
}

// The processes whose descriptors' tables name a lock of an open file
// description on the file of st in the bytes asked, as far as this account
// may look into them; each with whether one of them writes.
std::vector<std::pair<pid_t, bool>> descriptionLocks(const struct stat& st, dev_t mounted, off_t from,
                                                     off_t length)
{
    std::vector<std::pair<pid_t, bool>> found;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return found;
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || !end || *end != '\0')
            continue;
        const QString fdinfo = QStringLiteral("/proc/%1/fdinfo").arg(pid);
        const QStringList descriptors = QDir(fdinfo).entryList(QDir::Files);
        for (const QString& d : descriptors) {
            QFile info(fdinfo + QLatin1Char('/') + d);
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : info.readAll().split('\n')) {
                if (!line.startsWith("lock:"))
                    continue;
                const LockLine read = lineOf(line, st, mounted, from, length);
                if (read.onIt && read.process == -1)
                    found.emplace_back(pid_t(pid), read.write);
            }
        }
    }
    ::closedir(processes);
    return found;
}

}  // namespace

std::optional<std::vector<LockHeld>> locksHeldOn(const QString& path, int descriptor, off_t from, off_t length,
                                                 bool byOthers)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if ((descriptor >= 0 ? ::fstat(descriptor, &st) : ::stat(name.constData(), &st)) != 0)
        return std::nullopt;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = table.readAll().split('\n');
    const dev_t mounted = deviceOfItsMount(descriptor, name);
    const pid_t self = ::getpid();
    std::vector<LockHeld> held;
    int unnamed = 0;
    bool unnamedWrite = false;
    for (const QByteArray& line : lines) {
        const LockLine read = lineOf(line, st, mounted, from, length);
        if (!read.onIt)
            continue;
        if (read.process == -1) {
            ++unnamed;
            unnamedWrite = unnamedWrite || read.write;
        } else if (!byOthers || read.process != self) {
            held.push_back({read.process, read.write});
        }
    }
    if (unnamed > 0) {
        for (const auto& [process, write] : descriptionLocks(st, mounted, from, length)) {
            --unnamed;
            if (!byOthers || process != self)
                held.push_back({process, write});
        }
        // Held by processes this account may not look into.
        if (unnamed > 0)
            held.push_back({0, unnamedWrite});
    }
    return held;
}

QString lockHolderNamed(pid_t process, uid_t owner)
{
    uid_t account = owner;
    QString program;
    if (process > 0) {
        const QString proc = QStringLiteral("/proc/%1/").arg(process);
        QFile comm(proc + QStringLiteral("comm"));
        if (comm.open(QIODevice::ReadOnly))
            program = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // "Uid:	1000	1000	1000	1000": real, effective, ...
        QFile status(proc + QStringLiteral("status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                bool read = false;
                if (fields.size() >= 3 && fields[0] == "Uid:") {
                    const uid_t effective = uid_t(fields[2].toUInt(&read));
                    if (read)
                        account = effective;
                }
            }
        }
    }
    if (process <= 0 && account == uid_t(-1))
        return inProgramLanguage(QStringLiteral("ein Programm, dessen Prozess das System diesem Konto nicht nennt"),
                                 QStringLiteral("a program whose process the system does not name to this account"));
    const QString name = accountName(account);
    if (process <= 0)
        return inProgramLanguage(QStringLiteral("ein Programm des Kontos %1"), QStringLiteral("a program of the account %1"))
            .arg(name);
    if (program.isEmpty()) {
        return inProgramLanguage(QStringLiteral("ein Programm des Kontos %1 (Prozess %2)"),
                                 QStringLiteral("a program of the account %1 (process %2)"))
            .arg(name)
            .arg(process);
    }
    return inProgramLanguage(QStringLiteral("das Programm „%1“ des Kontos %2 (Prozess %3)"),
                             QStringLiteral("the program \"%1\" of the account %2 (process %3)"))
        .arg(program, name)
        .arg(process);
}

}  // namespace files
