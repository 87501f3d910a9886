#pragma once

// Locks that another program holds on a database file while the test goes
// on: a reader's read lock on some of SQLite's bytes, or a writer caught in
// the middle of its commit, holding SQLite's write locks with its journal
// beside the file until the test lets it finish.

#include "OtherAccount.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

// SQLite's lock bytes on a database file, as its unix layer takes them.
namespace lockbytes {
constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;
constexpr off_t SharedFirst = PendingByte + 2;
constexpr off_t SharedSize = 510;
}  // namespace lockbytes

// A program of an account that holds something (its locks, its open files)
// while the test goes on: its piece takes what it holds, stands at the stop
// point (StopPoint, OtherAccount.h) until the test lets it go on, and
// returns its text.
class HeldByAnother {
public:
    using Piece = std::function<QString(StopPoint& point)>;
    HeldByAnother(const OtherAccount& holder, const Piece& piece)
    {
        m_running.emplace(holder.start([this, piece] {
            m_point.inChild();
            return piece(m_point);
        }));
        m_point.inParent();
        (void)m_point.reached();
    }
    ~HeldByAnother() { (void)release(); }
    HeldByAnother(const HeldByAnother&) = delete;
    HeldByAnother& operator=(const HeldByAnother&) = delete;

    // The holder's process, while it holds.
    pid_t process() const { return m_running ? m_running->process() : -1; }
    // Where a byte written lets it go on (StopPoint::wordEnd).
    int goOn() const { return m_point.wordEnd(); }
    // Lets it go on and waits for its end; what it said.
    QString release()
    {
        if (!m_running)
            return QStringLiteral("no holder");
        m_point.goOn();
        const QString said = m_running->finish();
        m_running.reset();
        return said;
    }

private:
    StopPoint m_point;
    std::optional<OtherAccount::Running> m_running;
};

// A lock of the kind given (F_RDLCK, F_WRLCK) on a range of a file, taken as
// fcntl's record locks (a process's, as SQLite's own unix layer takes them)
// or as locks of an open file description (as this program's layers take
// them). False where it was refused.
inline bool lockRange(int fd, short type, off_t start, off_t length, bool ofDescription = false)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, ofDescription ? F_OFD_SETLK : F_SETLK, &lock) == 0;
}

// A program of an account that holds a read lock on a range of a file it
// opened for reading, from its start until the object goes: any account
// that may read the file can take one.
class ReadLock : public HeldByAnother {
public:
    ReadLock(const OtherAccount& holder, const QString& file, off_t start, off_t length)
        : HeldByAnother(holder, [name = QFile::encodeName(file), start, length](StopPoint& point) {
              const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
              const bool held = fd >= 0 && lockRange(fd, F_RDLCK, start, length);
              const int err = errno;
              if (!held) {
                  point.standHere(0);
                  return QStringLiteral("not held: %1").arg(err);
              }
              point.standHere();
              return QStringLiteral("held");
          })
    {
    }
};
