#pragma once

// What the system keeps from every account whatever the rights say, laid
// as an administrator lays it: a file or folder made append-only or
// immutable (chattr +a, +i), and a file bound over a name (mount --bind),
// which nobody can rename over or remove.
//
//     const FlagsLaid appendOnly(folder, FlagsLaid::AppendOnly);
//     if (!appendOnly.laid())
//         GTEST_SKIP() << appendOnly.whyNot();
//
// The flags need root (CAP_LINUX_IMMUTABLE) and a file system that keeps
// them (ext4, xfs, btrfs; tmpfs from Linux 6.0 on); they are cleared again
// when the object goes, however the test ends, so that the test's folder
// can be removed. A mount is laid only in a child whose mounts are its own
// (ownMounts, as the preparation of OtherAccount::inChild), and goes with
// it: nothing reaches the machine's mounts.

#include "OtherAccount.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

class FlagsLaid {
public:
    // The flags of chattr's +a and +i (FS_APPEND_FL, FS_IMMUTABLE_FL of
    // <linux/fs.h>, which does not go together with <sys/mount.h> everywhere).
    static constexpr int AppendOnly = 0x20;
    static constexpr int Immutable = 0x10;

    FlagsLaid(const QString& path, int flags) : m_path(QFile::encodeName(path)), m_flags(flags)
    {
        int now = 0;
        if (!ask(GetFlags, now))
            return;
        now |= flags;
        m_laid = ask(SetFlags, now);
    }
    ~FlagsLaid() { clear(); }
    FlagsLaid(const FlagsLaid&) = delete;
    FlagsLaid& operator=(const FlagsLaid&) = delete;

    bool laid() const { return m_laid; }
    std::string whyNot() const
    {
        return "the file system or the account cannot make " + m_path.toStdString() +
               " append-only or immutable (chattr needs root with CAP_LINUX_IMMUTABLE and a file system that keeps "
               "such flags): " +
               m_why;
    }
    // Takes the flags off again (before the test removes what lies there).
    void clear()
    {
        if (!m_laid)
            return;
        int now = 0;
        if (ask(GetFlags, now)) {
            now &= ~m_flags;
            m_laid = !ask(SetFlags, now);
        }
    }

private:
    static constexpr unsigned long GetFlags = _IOR('f', 1, long);
    static constexpr unsigned long SetFlags = _IOW('f', 2, long);

    bool ask(unsigned long request, int& flags)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const bool done = fd >= 0 && ::ioctl(fd, request, &flags) == 0;
        if (!done)
            m_why = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return done;
    }

    QByteArray m_path;
    int m_flags;
    bool m_laid = false;
    std::string m_why;
};

// What a child says where it cannot have mounts of its own: the test skips.
constexpr const char* NoMountsOfItsOwn = "no mounts of its own";
inline const char* whyNoMountsOfItsOwn()
{
    return "a mount over a file needs root with the right to make a view of the file system of its own (a mount "
           "namespace), as in CI";
}

// The preparation of a child whose mounts are its own: a mount namespace
// of its own whose mounts reach no other (private).
inline OtherAccount::Unprepared ownMounts()
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return OtherAccount::Refusal{NoMountsOfItsOwn, 0};
    return std::nullopt;
}

// In such a child: the file or folder at path bound over its own name, as
// a file bound from elsewhere would lie there (read-only: and mounted
// so). False where the system refuses.
inline bool boundOverItself(const QString& path, bool readOnly = false)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    return !readOnly || ::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}
