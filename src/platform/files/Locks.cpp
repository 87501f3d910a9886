// Who holds a lock on a file, as the system's table of locks tells it
// (/proc/locks, one line a lock: "1: POSIX  ADVISORY  READ 4711
// fd:01:1835012 1073741825 1073741825"; one that waits for another is
// listed with "->" and holds nothing), with the process that holds it. A
// lock of an open file description (F_OFD_SETLK, as this program's database
// layer takes SQLite's locks) is listed without its process (-1): the
// descriptors' own table of each process (/proc/<pid>/fdinfo, "lock:"
// lines) names it where this account may look into that process, under
// every descriptor of its description (dup'ed, inherited by a child): the
// descriptors of one description are told apart from another's by kcmp.

#include "Locks.h"

#include "Accounts.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <linux/kcmp.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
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

// The lock lines of one descriptor's table (/proc/<pid>/fdinfo/<fd>) that
// a lock of its open file description holds on the file of st in the bytes
// asked (without their numbers, which count each table's own lines), and
// what else the table says of its description.
struct DescriptorLocks {
    pid_t process = 0;
    int descriptor = -1;
    QList<QByteArray> locks;
    int writes = 0;
    // Its offset, its flags but close-on-exec (a descriptor's own) and its
    // mount: alike for every descriptor of one description.
    QByteArray look;
};

DescriptorLocks locksOfDescriptor(const QByteArray& table, const struct stat& st, dev_t mounted, off_t from,
                                  off_t length)
{
    DescriptorLocks found;
    for (const QByteArray& line : table.split('\n')) {
        if (line.startsWith("pos:") || line.startsWith("mnt_id:")) {
            found.look += line.simplified() + ' ';
        } else if (line.startsWith("flags:")) {
            bool read = false;
            const uint flags = line.mid(6).trimmed().toUInt(&read, 8);
            found.look += "flags:" + QByteArray::number(read ? flags & ~uint(O_CLOEXEC) : 0, 8) + ' ';
        } else if (line.startsWith("lock:")) {
            const LockLine read = lineOf(line, st, mounted, from, length);
            if (!read.onIt || read.process != -1)
                continue;
            // "lock:\t1: OFDLCK ADVISORY READ -1 ...": the number dropped.
            QList<QByteArray> fields = line.simplified().split(' ');
            found.locks << fields.mid(2).join(' ');
            found.writes += read.write ? 1 : 0;
        }
    }
    std::sort(found.locks.begin(), found.locks.end());
    return found;
}

// Whether two descriptors are of one open file description: as the system
// compares them (kcmp, where it lets this account look into both
// processes), else by what their tables show alike. Two descriptions told
// as one leave a lock of the table unaccounted for, which is then told as
// a lock of a process not named: never one hidden.
bool oneDescription(const DescriptorLocks& a, const DescriptorLocks& b)
{
    if (a.locks != b.locks)
        return false;
    const long compared = ::syscall(SYS_kcmp, a.process, b.process, KCMP_FILE, a.descriptor, b.descriptor);
    if (compared >= 0)
        return compared == 0;
    return a.look == b.look;
}

// The parent of a process, as far as this account may look into it (0
// where not).
pid_t parentOf(pid_t process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("PPid:"))
            return pid_t(line.mid(5).trimmed().toLong());
    }
    return 0;
}

// An open file description whose locks the descriptors' tables name: the
// descriptors that share it, and how many of the table's lines its locks
// are.
struct Description {
    std::vector<DescriptorLocks> descriptors;
    int reads = 0;
    int writes = 0;

    bool sharedBy(pid_t process) const
    {
        return std::any_of(descriptors.begin(), descriptors.end(),
                           [&](const DescriptorLocks& d) { return d.process == process; });
    }
    // The processes that hold its locks: those that share it with none of
    // their parents (a child that inherited the descriptor holds it with
    // its parent, which is named).
    std::vector<pid_t> holders() const
    {
        std::vector<pid_t> named;
        for (const DescriptorLocks& d : descriptors) {
            if (std::find(named.begin(), named.end(), d.process) == named.end() && !sharedBy(parentOf(d.process)))
                named.push_back(d.process);
        }
        return named;
    }
};

// The descriptors of every process in view whose tables name a lock of
// their open file description on the file of st in the bytes asked, as far
// as this account may look into them.
std::vector<DescriptorLocks> descriptorsLocking(const struct stat& st, dev_t mounted, off_t from, off_t length)
{
    std::vector<DescriptorLocks> found;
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
            DescriptorLocks locks = locksOfDescriptor(info.readAll(), st, mounted, from, length);
            if (locks.locks.isEmpty())
                continue;
            locks.process = pid_t(pid);
            locks.descriptor = d.toInt();
            found.push_back(std::move(locks));
        }
    }
    ::closedir(processes);
    return found;
}

// The same, each open file description once, with the descriptors that
// share it.
std::vector<Description> descriptionsLocking(const struct stat& st, dev_t mounted, off_t from, off_t length)
{
    std::vector<Description> found;
    for (DescriptorLocks& d : descriptorsLocking(st, mounted, from, length)) {
        const auto same = std::find_if(found.begin(), found.end(), [&](const Description& description) {
            return oneDescription(description.descriptors.front(), d);
        });
        if (same != found.end()) {
            same->descriptors.push_back(std::move(d));
            continue;
        }
        Description description;
        description.writes = d.writes;
        description.reads = int(d.locks.size()) - d.writes;
        description.descriptors.push_back(std::move(d));
        found.push_back(std::move(description));
    }
    return found;
}

// File systems whose files programs on other machines lock too (the
// network's, the clusters'), and those of user space (FUSE: sshfs and
// the like), whose locks may be kept elsewhere: statfs's f_type.
bool lockedElsewhereToo(unsigned long type)
{
    static constexpr unsigned long Shared[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x00C36400,  // Ceph
        0x01021997,  // 9P
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x73757245,  // Coda
        0x564C,      // NCP
        0x01161970,  // GFS2
        0x7461636F,  // OCFS2
        0x0BD00BD0,  // Lustre
        0x20030528,  // OrangeFS
        0x47504653,  // GPFS
        0x65735546,  // FUSE
    };
    return std::find(std::begin(Shared), std::end(Shared), type) != std::end(Shared);
}

// The number of the machine's first pid namespace, as its link in /proc
// shows it (the kernel's PROC_PID_INIT_INO).
constexpr ino_t FirstPidNamespace = 0xEFFFFFFCU;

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
    // The locks of open file descriptions, which the table lists without
    // their processes.
    int unnamedReads = 0;
    int unnamedWrites = 0;
    for (const QByteArray& line : lines) {
        const LockLine read = lineOf(line, st, mounted, from, length);
        if (!read.onIt)
            continue;
        if (read.process == -1)
            ++(read.write ? unnamedWrites : unnamedReads);
        else if (!byOthers || read.process != self)
            held.push_back({read.process, read.write});
    }
    if (unnamedReads + unnamedWrites == 0)
        return held;
    for (const Description& description : descriptionsLocking(st, mounted, from, length)) {
        unnamedReads -= description.reads;
        unnamedWrites -= description.writes;
        // This process's own, whichever other process shares it.
        if (byOthers && description.sharedBy(self))
            continue;
        for (const pid_t holder : description.holders())
            held.push_back({holder, description.writes > 0, true});
    }
    // Held through descriptions of processes this account may not look
    // into (or outside its view).
    if (unnamedReads > 0 || unnamedWrites > 0)
        held.push_back({0, unnamedWrites > 0, true});
    return held;
}

LockView lockViewOn(const QString& path, int descriptor)
{
    struct statfs fs {};
    const bool looked = descriptor >= 0 ? ::fstatfs(descriptor, &fs) == 0
                                        : ::statfs(QFile::encodeName(path).constData(), &fs) == 0;
    if (looked && lockedElsewhereToo((unsigned long)(fs.f_type)))
        return LockView::OtherMachines;
    // The namespace of this process: where it is the first, no process of
    // the machine is outside its view, nor of the table's, whose /proc
    // shows this process.
    struct stat pidNamespace {};
    if (::stat("/proc/self/ns/pid", &pidNamespace) != 0 || pidNamespace.st_ino != FirstPidNamespace)
        return LockView::OwnNamespace;
    return LockView::Whole;
}

QString whyLocksUnseen(LockView view)
{
    switch (view) {
    case LockView::Whole: break;
    case LockView::OwnNamespace:
        return inProgramLanguage(QStringLiteral("es läuft in einem eigenen PID-Namensraum (etwa in einer Sandbox), "
                                                "und die Sperren der Programme außerhalb sieht es nicht"),
                                 QStringLiteral("it runs in a pid namespace of its own (in a sandbox, say), and "
                                                "does not see the locks of the programs outside it"));
    case LockView::OtherMachines:
        return inProgramLanguage(QStringLiteral("sie liegt auf einem Netzlaufwerk, und die Sperren der Programme "
                                                "anderer Rechner sieht es nicht"),
                                 QStringLiteral("it lies on a network drive, and it does not see the locks of the "
                                                "programs on other computers"));
    }
    return QString();
}

namespace {

// What /proc tells this account of a process: its program and the account
// it runs as (uid_t(-1) where it tells nothing: the process has gone, or
// /proc is mounted with hidepid and the process is another account's).
struct ProcessShown {
    QString program;
    uid_t account = uid_t(-1);
};

ProcessShown shownOf(pid_t process)
{
    ProcessShown shown;
    if (process <= 0)
        return shown;
    const QString proc = QStringLiteral("/proc/%1/").arg(process);
    QFile comm(proc + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly))
        shown.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
    // "Uid:	1000	1000	1000	1000": real, effective, ...
    QFile status(proc + QStringLiteral("status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            bool read = false;
            if (fields.size() >= 3 && fields[0] == "Uid:") {
                const uid_t effective = uid_t(fields[2].toUInt(&read));
                if (read)
                    shown.account = effective;
            }
        }
    }
    return shown;
}

}  // namespace

bool accountOfProcessShown(pid_t process) { return shownOf(process).account != uid_t(-1); }

QString lockHolderNamed(pid_t process, uid_t owner)
{
    const ProcessShown shown = shownOf(process);
    const uid_t account = shown.account != uid_t(-1) ? shown.account : owner;
    if (process <= 0 && account == uid_t(-1))
        return inProgramLanguage(
            QStringLiteral("ein Programm, dessen Prozess und Konto das System diesem Konto nicht nennt"),
            QStringLiteral("a program whose process and account the system does not name to this account"));
    if (account == uid_t(-1))
        return inProgramLanguage(QStringLiteral("ein Programm (Prozess %1), dessen Konto das System diesem Konto "
                                                "nicht nennt"),
                                 QStringLiteral("a program (process %1) whose account the system does not name to "
                                                "this account"))
            .arg(process);
    const QString name = accountName(account);
    if (process <= 0)
        return inProgramLanguage(QStringLiteral("ein Programm des Kontos %1"), QStringLiteral("a program of the account %1"))
            .arg(name);
    if (shown.program.isEmpty()) {
        return inProgramLanguage(QStringLiteral("ein Programm des Kontos %1 (Prozess %2)"),
                                 QStringLiteral("a program of the account %1 (process %2)"))
            .arg(name)
            .arg(process);
    }
    return inProgramLanguage(QStringLiteral("das Programm „%1“ des Kontos %2 (Prozess %3)"),
                             QStringLiteral("the program \"%1\" of the account %2 (process %3)"))
        .arg(shown.program, name)
        .arg(process);
}

}  // namespace files
