// What a Connection tells the user when its file cannot be written any
// more or stays locked by another program, and how it waits for a lock:
// the words are the user's, in the program's language, never SQL.

#include "Connection.h"

#include "DatabaseErrors.h"
#include "EventPump.h"
#include "FileErrors.h"
#include "OpenConnections.h"
#include "HeldFile.h"
#include "LockWaitLimit.h"
#include "LockHolders.h"
#include "SqliteLocks.h"
#include "ProgramSettings.h"
#include "Progress.h"
#include "Variant.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

// Builds the user's message for a connection that can no longer be used. The opening names either
// the project's working copy or the database's path, depending on whether this connection is the
// current working copy. A cause is then appended, and finally advice that depends on both the
// cause and which kind of file it is.
QString Connection::unusableText(int rc, const QString& sqliteText) const
{
    const bool workingCopy = OpenConnections::current().cnnX.get() == this;
    const QString file = QDir::toNativeSeparators(m_path);
    // The file counts as moved if SQLite reports it moved (asked only while a handle is open) or
    // if the path no longer names a regular file, for example because it is missing or is now a
    // folder.
    const bool moved = (m_db && fileHasMoved()) || !QFileInfo(m_path).isFile();
    QString text = workingCopy
        ? inProgramLanguage(QStringLiteral("Die Arbeitskopie des Projekts kann nicht mehr benutzt werden: "),
                            QStringLiteral("The working copy of the project can no longer be used: "))
        : inProgramLanguage(QStringLiteral("Die Datenbank %1 kann nicht mehr benutzt werden: "),
                            QStringLiteral("The database %1 can no longer be used: "))
              .arg(file);
    // Read as it lay when it was opened, and changed by its owner's
    // programs since (the presets in write-ahead-log mode).
    if (m_lend && m_lend->changed() && !moved) {
        // The moved case is excluded here, so a file that was replaced is reported as replaced
        // rather than as changed by another program.
        return text +
               inProgramLanguage(QStringLiteral("Ein anderes Programm hat sie geändert, seit dieses Programm sie zu "
                                                "lesen begann; sie wird nicht weiter gelesen, damit nichts aus ihrem "
                                                "alten und ihrem neuen Stand gemischt wird.\n\nBitte beenden Sie das "
                                                "Programm und starten Sie es neu: Es liest sie dann, wie sie jetzt "
                                                "ist."),
                                 QStringLiteral("another program has changed it since this program began to read "
                                                "it; it is read no further, so that nothing of its old and its new "
                                                "state is mixed.\n\nPlease quit the program and start it again: "
                                                "it then reads it as it is now."));
    }
    // Causes are tried in order: moved, full, read-only, anything else. The `& 0xff` masks keep
    // only SQLite's primary result code. For example, SQLITE_READONLY_DBMOVED (1032) becomes
    // SQLITE_READONLY (8). Because the moved test comes first, such a code is still reported as a
    // moved file.
    if (moved) {
        text += inProgramLanguage(QStringLiteral("Die Datei %1 ist nicht mehr vorhanden oder wurde ersetzt."),
                                  QStringLiteral("the file %1 no longer exists or has been replaced."))
                    .arg(file);
    } else if ((rc & 0xff) == SQLITE_FULL) {
        text += inProgramLanguage(QStringLiteral("Der Datenträger ist voll."), QStringLiteral("the disk is full."));
    } else if ((rc & 0xff) == SQLITE_READONLY) {
        text += inProgramLanguage(QStringLiteral("Die Datei %1 kann nicht geschrieben werden."),
                                  QStringLiteral("the file %1 cannot be written."))
                    .arg(file);
    } else {
        // Only this fallback quotes SQLite's own text, in parentheses after the path.
        text += inProgramLanguage(
                    QStringLiteral("Beim Lesen oder Schreiben der Datei %1 ist ein Fehler aufgetreten (%2)."),
                    QStringLiteral("reading or writing the file %1 failed (%2)."))
                    .arg(file, sqliteText);
    }
    // A blank line separates the cause from the advice that follows.
    text += QStringLiteral("\n\n");
    // Advice for a working copy distinguishes three cases. A full disk on a file still in place
    // can be retried. A moved file means restarting without saving. Any other case means
    // restarting.
    if (!workingCopy) {
        text += inProgramLanguage(QStringLiteral("Bitte prüfen Sie die Datei und wiederholen Sie den Vorgang."),
                                  QStringLiteral("Please check the file and try again."));
    } else if ((rc & 0xff) == SQLITE_FULL && !moved) {
        // SQLite has undone the unfinished write: the working copy is whole.
        text += inProgramLanguage(
            QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang."),
            QStringLiteral("Please make room on the disk and try again."));
    } else if (moved) {
        text += inProgramLanguage(
            QStringLiteral("Was seit dem letzten Speichern geändert wurde, kann nicht mehr gespeichert werden. Bitte "
                           "beenden Sie das Programm, beantworten Sie die Frage nach dem Speichern mit „Nein“ und "
                           "starten Sie es neu: Das Projekt wird dann im zuletzt gespeicherten Stand geöffnet."),
            QStringLiteral("What was changed since the project was last saved can no longer be saved. Please quit "
                           "the program, answer \"No\" when asked whether to save, and start it again: the project "
                           "then opens as it was last saved."));
    } else {
        text += inProgramLanguage(QStringLiteral("Bitte beenden Sie das Programm und starten Sie es neu."),
                                  QStringLiteral("Please quit the program and start it again."));
    }
    return text;
}

QString Connection::lockedText() const
{
    // The file held, where it is held; else looked at by its name, never
    // opened (a descriptor closed would drop the locks SQLite holds on it).
    const int descriptor = m_shared ? m_shared->descriptor() : m_lend ? m_lend->descriptor() : -1;
    // This uses the same working-copy test as unusableText, so both messages name the file in the
    // same way.
    return lockedText(m_path, descriptor, OpenConnections::current().cnnX.get() == this);
}

QString Connection::lockedText(const QString& path, int descriptor, bool workingCopy)
{
    // lockWaitLimit() is in milliseconds, so a limit of 2500 is shown as 2.5 seconds.
    const QString seconds = vb::doubleText(lockWaitLimit() / 1000.0);  // the desk's separator
    const QString file = QDir::toNativeSeparators(path);
    QString text = workingCopy
        ? inProgramLanguage(QStringLiteral("Die Arbeitskopie des Projekts wird von einem anderen Programm benutzt"),
                            QStringLiteral("The working copy of the project is in use by another program"))
        : inProgramLanguage(QStringLiteral("Die Datenbank %1 wird von einem anderen Programm benutzt"),
                            QStringLiteral("The database %1 is in use by another program"))
              .arg(file);
    text += inProgramLanguage(QStringLiteral(": Sie ist seit %1 s gesperrt. Der Vorgang wurde abgebrochen."),
                              QStringLiteral(": it has stayed locked for %1 s. The operation was stopped."))
                .arg(seconds);
    // Whatever lockholders::heldBy reports is placed between the lock sentence and the advice. The
    // descriptor is passed through unchanged and is -1 when none is held.
    text += lockHolders(path, descriptor);
    text += inProgramLanguage(QStringLiteral("\n\nBitte beenden Sie das andere Programm oder warten Sie, bis es "
                                             "fertig ist, und wiederholen Sie den Vorgang."),
                              QStringLiteral("\n\nPlease close the other program, or wait until it has finished, "
                                             "and try again."));
    return text;
}

QString Connection::lockHolders(const QString& path, int descriptor)
{
    return lockholders::heldBy(path, descriptor);
}

// SQLite is asked, through the main database's file control, whether its file has moved. With no
// handle open, or if the control call fails, the answer is "not moved", so this test alone never
// marks a file as gone.
bool Connection::fileHasMoved() const
{
    if (!m_db)
        return false;
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

// Returns the limit currently in force, in milliseconds. The same value bounds waiting and is
// quoted in lockedText.
int Connection::lockWaitLimit() { return LockWaitLimit::inForce(); }

// Each round creates a fresh SharedHold on the descriptor. A failure number from the hold is
// raised as a file error with the system's text for it. A lock that was taken is returned to the
// caller. Otherwise the LockWaiting decides whether to try again. Once it declines, the call fails
// with a Locked error whose text comes from lockedText.
std::unique_ptr<sqlitelocks::SharedHold> Connection::sharedLockOn(int descriptor, const QString& path)
{
    LockWaiting wait;
    for (;;) {
        auto hold = std::make_unique<sqlitelocks::SharedHold>(descriptor);
        if (hold->failure())
            throw files::FileError(files::Cause::Other, path, false,
                                   QString::fromLocal8Bit(std::strerror(hold->failure())));
        if (hold->taken())
            return hold;
        if (!wait.again())
            throw RuntimeError(dberr::Locked, lockedText(path, descriptor));
    }
}

// m_waiting is raised only while wait.again() runs, so it counts the waits of this connection that
// are currently in progress.
bool Connection::waitForLock(LockWaiting& wait)
{
    ++m_waiting;
    const bool again = wait.again();
    --m_waiting;
    return again;
}
