// Who holds a database file locked, in the words of the boxes and of the
// database tool (see LockHolders.h).

#include "LockHolders.h"

#include "LeftJournal.h"
#include "Locks.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lockholders {

namespace {

// SQLite's lock bytes (its unix layer's, and the program's own layers'):
// the pending byte, the reserved byte and the shared range after them.
constexpr off_t LockBytes = 0x40000000;
constexpr off_t LockBytesSize = 512;

// "a, b und c".
QString listed(QStringList names)
{
    if (names.isEmpty())
        return QString();
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) +
            inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and ")) + last;
}

// The command that names the holders to root, offered as the other tool
// commands are.
QString offeredToRoot(const QString& file)
{
    return QLatin1Char(' ') +
           leftjournal::offerTool(inProgramLanguage(QStringLiteral("Welches Programm es ist, zeigt root dieser Befehl:"),
                                                    QStringLiteral("This command shows root which program it is:")),
                                  command(file));
}

}  // namespace

QString command(const QString& file)
{
    return shellQuoted(leftjournal::toolPath()) + QStringLiteral(" holders ") +
           shellQuoted(QDir::toNativeSeparators(file));
}

QString heldBy(const QString& file, int descriptor)
{
    const std::optional<std::vector<files::LockHeld>> held =
        files::locksHeldOn(file, descriptor, LockBytes, LockBytesSize, false);
    if (!held)
        return QString();
    const pid_t self = ::getpid();
    QStringList named;
    std::vector<pid_t> seen;
    bool unnamed = false;
    // A record lock of this program's own: of the connection that waits,
    // or of another of its connections (SQLite's unix layer keeps them
    // apart within the program, and the table cannot tell whose).
    bool ownRecordLock = false;
    for (const files::LockHeld& lock : *held) {
        // Locks of this program's open file descriptions are taken for the
        // waiting connection's own: as a rule the program holds one
        // connection to a shared file at a time.
        if (lock.process == self) {
            ownRecordLock = ownRecordLock || !lock.ofDescription;
            continue;
        }
        if (lock.process > 0 && std::find(seen.begin(), seen.end(), lock.process) != seen.end())
            continue;
        seen.push_back(lock.process);
        unnamed = unnamed || !files::accountOfProcessShown(lock.process);
        const QString holder = files::lockHolderNamed(lock.process, uid_t(-1));
        if (!named.contains(holder))
            named << holder;
    }
    if (named.isEmpty()) {
        const files::LockView view = files::lockViewOn(file, descriptor);
        if (ownRecordLock || view == files::LockView::Whole)
            return QString();
        return inProgramLanguage(QStringLiteral(" Wer sie gesperrt hält, zeigt das System diesem Programm nicht: "
                                                "%1."),
                                 QStringLiteral(" Who holds it locked the system does not show this program: %1."))
                   .arg(files::whyLocksUnseen(view)) +
               offeredToRoot(file);
    }
    const QString text = inProgramLanguage(QStringLiteral(" Gesperrt hält sie %1."),
                                           QStringLiteral(" It is held locked by %1."))
                             .arg(listed(named));
    return unnamed ? text + offeredToRoot(file) : text;
}

QString report(const QString& file)
{
    const QString shown = QDir::toNativeSeparators(file);
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        throw RuntimeError(vberr::FileNotFound, inProgramLanguage(QStringLiteral("Die Datei %1 ist nicht vorhanden."),
                                                                  QStringLiteral("The file %1 does not exist."))
                                                    .arg(shown));
    const std::optional<std::vector<files::LockHeld>> held = files::locksHeldOn(file, -1, 0, 0);
    if (!held)
        throw RuntimeError(vberr::PermissionDenied,
                           inProgramLanguage(QStringLiteral("Das System zeigt seine Sperren nicht: /proc/locks ist "
                                                            "nicht lesbar."),
                                             QStringLiteral("The system does not show its locks: /proc/locks "
                                                            "cannot be read.")));
    // Each process once, with whether any of its locks is a write lock.
    std::vector<files::LockHeld> holders;
    for (const files::LockHeld& lock : *held) {
        const auto same = std::find_if(holders.begin(), holders.end(),
                                       [&](const files::LockHeld& h) { return h.process == lock.process; });
        if (same == holders.end())
            holders.push_back(lock);
        else
            same->write = same->write || lock.write;
    }
    QString text = holders.empty()
        ? inProgramLanguage(QStringLiteral("Kein Programm, das das System zeigt, hält die Datei %1 gesperrt."),
                            QStringLiteral("No program that the system shows holds the file %1 locked."))
              .arg(shown)
        : inProgramLanguage(QStringLiteral("Die Datei %1 halten gesperrt:"),
                            QStringLiteral("The file %1 is held locked by:"))
              .arg(shown);
    for (const files::LockHeld& holder : holders) {
        text += QLatin1Char('\n') + files::lockHolderNamed(holder.process, uid_t(-1)) +
                (holder.write ? inProgramLanguage(QStringLiteral(": eine Schreibsperre"), QStringLiteral(": a write lock"))
                              : inProgramLanguage(QStringLiteral(": eine Lesesperre"), QStringLiteral(": a read lock")));
    }
    const files::LockView view = files::lockViewOn(file, -1);
    if (view != files::LockView::Whole)
        text += inProgramLanguage(QStringLiteral("\nNicht jede Sperre ist zu sehen: %1."),
                                  QStringLiteral("\nNot every lock can be seen: %1."))
                    .arg(files::whyLocksUnseen(view));
    return text;
}

}  // namespace lockholders
