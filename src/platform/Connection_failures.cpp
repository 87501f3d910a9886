// What a Connection tells the user when its file cannot be written any
// more or stays locked by another program, and how it waits for a lock:
// the words are the user's, in the program's language, never SQL.

#include "Connection.h"

#include "EventPump.h"
#include "FileOps.h"
#include "HeldFile.h"
#include "ProgramSettings.h"
#include "Progress.h"
#include "ShellQuote.h"
#include "Variant.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// A statement that finds the file locked by another program waits this long
// in all (Jet's connection time-out), in short waits between which the
// window stays alive.
int g_lockWaitLimitMs = 30000;
// Each short wait in waitForLock pauses this long before it looks at the clock again. With the
// default limit of 30000 ms, that is roughly 600 pauses if each one lasts its 50 ms.
constexpr int LockPauseMs = 50;

}  // namespace

// Builds the user's message in three parts: a head that names either the working copy or the
// database, then the cause, then a blank line and advice. The cause is chosen in this order: a
// lent file that its owner has changed (this returns early with its own advice), a file that has
// moved or is gone, a full disk, a file that cannot be written, and otherwise SQLite's own text.
QString Connection::unusableText(int rc, const QString& sqliteText) const
{
    // The connection counts as the working copy only when it is the very object that the program
    // settings hold as cnnX. The test compares addresses, not paths, so another connection to the
    // same file is named by its file.
    const bool workingCopy = ProgramSettings::current().cnnX.get() == this;
    const QString file = QDir::toNativeSeparators(m_path);
    // The file counts as moved when SQLite reports that the open file is no longer the one at its
    // name, or when no plain file lies under m_path now. The second test also covers a closed
    // connection, where m_db is null and fileHasMoved is not asked.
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
        // This case returns at once, so neither a cause nor the closing advice below is added. It
        // applies only to a file opened through openHeld (m_lend is set) and only while its name
        // still leads to it.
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
    // A moved or missing file takes precedence over whatever SQLite's code says. The user is told
    // that the file is gone, even when rc names some other failure.
    if (moved) {
        text += inProgramLanguage(QStringLiteral("Die Datei %1 ist nicht mehr vorhanden oder wurde ersetzt."),
                                  QStringLiteral("the file %1 no longer exists or has been replaced."))
                    .arg(file);
    } else if ((rc & 0xff) == SQLITE_FULL) {
        // rc may be an extended result code, whose low byte holds the primary code. For example,
        // SQLITE_READONLY_DBMOVED masked with 0xff gives SQLITE_READONLY, so both this test and
        // the next one match extended codes as well.
        text += inProgramLanguage(QStringLiteral("Der Datenträger ist voll."), QStringLiteral("the disk is full."));
    } else if ((rc & 0xff) == SQLITE_READONLY) {
        // The file, or its folder, refuses the write. The message names the file, since an
        // ordinary database may lie anywhere.
        text += inProgramLanguage(QStringLiteral("Die Datei %1 kann nicht geschrieben werden."),
                                  QStringLiteral("the file %1 cannot be written."))
                    .arg(file);
    } else {
        // Any other failure passes SQLite's message text through unchanged as %2, beside the
        // file's name.
        text += inProgramLanguage(
                    QStringLiteral("Beim Lesen oder Schreiben der Datei %1 ist ein Fehler aufgetreten (%2)."),
                    QStringLiteral("reading or writing the file %1 failed (%2)."))
                    .arg(file, sqliteText);
    }
    // The blank line separates the cause from the advice. Every path below adds exactly one
    // sentence of advice after it.
    text += QStringLiteral("\n\n");
    // For a database that is not the working copy, the advice is always "check and try again",
    // whatever the cause was.
    if (!workingCopy) {
        text += inProgramLanguage(QStringLiteral("Bitte prüfen Sie die Datei und wiederholen Sie den Vorgang."),
                                  QStringLiteral("Please check the file and try again."));
    } else if ((rc & 0xff) == SQLITE_FULL && !moved) {
        // SQLite has undone the unfinished write: the working copy is whole.
        text += inProgramLanguage(
            QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang."),
            QStringLiteral("Please make room on the disk and try again."));
    } else if (moved) {
        // The working copy is gone, so the unsaved changes cannot be written anywhere. The user is
        // told to quit without saving, so that the last saved state opens next time.
        text += inProgramLanguage(
            QStringLiteral("Was seit dem letzten Speichern geändert wurde, kann nicht mehr gespeichert werden. Bitte "
                           "beenden Sie das Programm, beantworten Sie die Frage nach dem Speichern mit „Nein“ und "
                           "starten Sie es neu: Das Projekt wird dann im zuletzt gespeicherten Stand geöffnet."),
            QStringLiteral("What was changed since the project was last saved can no longer be saved. Please quit "
                           "the program, answer \"No\" when asked whether to save, and start it again: the project "
                           "then opens as it was last saved."));
    } else {
        // Any other failure of the working copy, such as a read-only file or an I/O error, ends in
        // the advice to restart the program.
        text += inProgramLanguage(QStringLiteral("Bitte beenden Sie das Programm und starten Sie es neu."),
                                  QStringLiteral("Please quit the program and start it again."));
    }
    // Head, cause and advice, joined in the program's language as chosen by inProgramLanguage.
    return text;
}

namespace {

// Removes one trailing full stop and no more: "disk full." becomes "disk full", and "x.." becomes
// "x.". A reason without a full stop is returned as it is.
QString withoutFullStop(const QString& reason)
{
    QString why = reason;
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return why;
}

// The reason in brackets without its full stop, when there is one.
QString inBrackets(const QString& reason)
{
    // An empty reason gives an empty string, not " ()", so that messages read the same with and
    // without a reason.
    if (reason.isEmpty())
        return QString();
    // For example, the reason "cannot read." becomes " (cannot read)", with a leading space so
    // that it can follow the preceding word directly.
    return QStringLiteral(" (%1)").arg(withoutFullStop(reason));
}

// The command of SQLite's own shell that runs one statement on a database.
QString sqliteCommand(const QString& database, const QString& statement)
{
    // Builds a line for the user to run. The database and the statement each pass through
    // shellQuoted, and a single space separates "sqlite3", the database and the statement.
    return QStringLiteral("sqlite3 ") + shellQuoted(database) + QLatin1Char(' ') + shellQuoted(statement);
}

// Who is asked to mend it, as the end of "Please have it ... by".
QString keeperText(Keeper keeper)
{
    // The phrase is meant to end a sentence such as "Please have it removed by ...". The German
    // form carries its own "vom" for the same place.
    return keeper == Keeper::Project
        ? inProgramLanguage(QStringLiteral("vom Verwalter des Projekts"),
                            QStringLiteral("whoever looks after the project"))
        : inProgramLanguage(QStringLiteral("vom Verwalter der Installation"),
                            QStringLiteral("whoever looks after the installation"));
}

// "File already exists": something lies in the way, as where a copy is to
// be made (files::Cause::InTheWay).
constexpr long InTheWay = 58;
// "Path/File access error": what lies beside the file keeps it from being
// used.
constexpr long PathFileAccess = 75;

// The side file of a database by its name's ending, as a message names it
// (German, English): "its rollback journal", ...
std::pair<QString, QString> sideFileNamed(const QString& ending)
{
    // Only "-journal" and "-wal" are matched. Every other ending, such as "-shm", is named as the
    // log's index.
    if (ending == QLatin1String("-journal"))
        return {QStringLiteral("ihr Rollback-Journal"), QStringLiteral("its rollback journal")};
    if (ending == QLatin1String("-wal"))
        return {QStringLiteral("ihr Write-Ahead-Log"), QStringLiteral("its write-ahead log")};
    return {QStringLiteral("der Index ihres Write-Ahead-Logs"), QStringLiteral("the index of its write-ahead log")};
}

// Builds the message for something other than a plain file under a side file's name. It combines a
// phrase for the side file, files::whatLiesAt's description of what is there, why that cannot be
// SQLite's, who should remove it, and, where it fits, a removal command.
QString sideInTheWayText(const QString& database, const QString& ending, Keeper keeper)
{
    const QString file = QDir::toNativeSeparators(database);
    // The side file's path is the database's name with the ending appended as it stands. For
    // example, P.mdb with "-journal" gives P.mdb-journal.
    const QString side = QDir::toNativeSeparators(database + ending);
    QString name, what;
    // The ending picks both the phrase for the side file and the sentence explaining why this is
    // none. As in sideFileNamed, any ending other than "-journal" and "-wal" is taken for the
    // index.
    if (ending == QLatin1String("-journal")) {
        name = inProgramLanguage(QStringLiteral("ihres Rollback-Journals"), QStringLiteral("its rollback journal"));
        what = inProgramLanguage(QStringLiteral("Das ist kein Journal: SQLite legt sein Journal als gewöhnliche "
                                                "Datei an."),
                                 QStringLiteral("That is no journal: SQLite makes its journal as a plain file."));
    } else if (ending == QLatin1String("-wal")) {
        name = inProgramLanguage(QStringLiteral("ihres Write-Ahead-Logs"), QStringLiteral("its write-ahead log"));
        what = inProgramLanguage(QStringLiteral("Das ist kein Log: SQLite legt sein Log als gewöhnliche Datei an."),
                                 QStringLiteral("That is no log: SQLite makes its log as a plain file."));
    } else {
        name = inProgramLanguage(QStringLiteral("des Index ihres Write-Ahead-Logs"),
                                 QStringLiteral("the index of its write-ahead log"));
        what = inProgramLanguage(QStringLiteral("Das ist kein Index: SQLite legt ihn als gewöhnliche Datei an."),
                                 QStringLiteral("That is no index: SQLite makes it as a plain file."));
    }
    // The placeholders are: %1 the database, %2 the side file's phrase, %3 its path, %4 what lies
    // there, %5 why it is none, and %6 who should remove it. The text ends without a full stop, so
    // that the rm hint can follow before it.
    QString text = inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt unter dem Namen %2 %3 %4. %5 Es "
                                                    "wird weder gelesen noch entfernt, und die Datenbank wird nicht "
                                                    "geöffnet, solange es dort liegt.\nBitte lassen Sie es %6 "
                                                    "entfernen"),
                                     QStringLiteral("Beside the database %1 lies, under the name of %2 %3, %4. %5 It "
                                                    "is neither read nor removed, and the database is not opened "
                                                    "while it lies there.\nPlease have it removed by %6"))
                       .arg(file, name, side, files::whatLiesAt(side), what, keeperText(keeper));
    // Removing a name leaves what it leads to, or names too, as it is; a
    // folder is looked into first.
    if (!QFileInfo(side).isDir() || QFileInfo(side).isSymLink())
        text += inProgramLanguage(QStringLiteral(" (etwa: %1)"), QStringLiteral(" (for instance: %1)"))
                    .arg(QStringLiteral("rm ") + shellQuoted(side));
    // The full stop comes last, after the "for instance: rm ..." hint when one was added.
    return text + QLatin1Char('.');
}

// Builds the message of a ForeignLogError. If a non-plain entry occupies the log's name, that is
// told instead. Otherwise the message names the database, gives the reason in brackets, and offers
// the sqlite3 command that returns the database to the rollback journal, worded for its keeper.
QString writeAheadLogText(const QString& database, const QString& reason, Keeper keeper)
{
    // Anything but a log of SQLite's under the log's name: the command that
    // returns the database to the rollback journal would not open it.
    QString named = database;
    // The log is looked for beside the resolved name of the database, through files::linkTarget.
    // When that resolution throws a RuntimeError, named keeps the name as given.
    try {
        // The resolved name is used only to find the log. The messages below still name the
        // database as the caller gave it.
        named = files::linkTarget(database);
    } catch (const RuntimeError&) {
        // Links in a circle: the log is looked for beside the name given.
    }
    // When something other than a plain file lies under the log's name, the message becomes the
    // in-the-way text for "-wal", built with the resolved name.
    const QString log = Connection::writeAheadLogOf(named);
    if (files::entryExists(log) && !files::isPlainFile(log))
        return sideInTheWayText(named, QStringLiteral("-wal"), keeper);
    // The message and the command both name the database as given, in native separators.
    const QString file = QDir::toNativeSeparators(database);
    // The suggested command switches the journal mode to DELETE, which takes the database out of
    // write-ahead-log mode.
    const QString command = sqliteCommand(file, QStringLiteral("PRAGMA journal_mode=DELETE"));
    // For the installation's files, the message asks for an account that may write both the file
    // and its folder. It leaves out the "left by another SQLite program" wording that the project
    // text uses.
    if (keeper == Keeper::Installation) {
        // Only its owner's log is read, and the program writes nothing into
        // it: who may write it returns it.
        return inProgramLanguage(QStringLiteral("Die Datenbank %1 führt ein Write-Ahead-Log (Journalmodus WAL), das "
                                                "nicht gelesen werden kann%2.\nBitte lassen Sie sie, wenn kein "
                                                "Programm sie benutzt, mit einem Konto, das sie und ihren Ordner "
                                                "schreiben darf (etwa vom Verwalter der Installation), auf das "
                                                "Rollback-Journal zurückstellen: %3"),
                                 QStringLiteral("The database %1 keeps a write-ahead log (journal mode WAL), which "
                                                "cannot be read%2.\nPlease have it returned to the rollback journal, "
                                                "while no program uses it, by an account that may write it and its "
                                                "folder (for instance by whoever looks after the installation): %3"))
            .arg(file, inBrackets(reason), command);
    }
    // For a project database, the message says that another SQLite program left the log, then
    // gives the reason and asks the user to close every program that uses the database before
    // running the command.
    QString text = inProgramLanguage(QStringLiteral("Die Datenbank %1 führt ein Write-Ahead-Log (Journalmodus WAL, "
                                                    "von einem anderen SQLite-Programm hinterlassen), das nicht "
                                                    "übernommen werden konnte"),
                                     QStringLiteral("The database %1 keeps a write-ahead log (journal mode WAL, left "
                                                    "by another SQLite program), which could not be taken over"))
                       .arg(file);
    // inBrackets adds nothing when the reason is empty, so the sentence then runs straight on to
    // its full stop.
    text += inBrackets(reason);
    text += inProgramLanguage(QStringLiteral(".\nBitte alle Programme schließen, die sie benutzen, und sie auf das "
                                             "Rollback-Journal zurückstellen, etwa mit: %1"),
                              QStringLiteral(".\nPlease close every program that uses it and return it to the "
                                             "rollback journal, for example with: %1"))
                .arg(command);
    return text;
}

// Builds the message of a HotJournalError. It names the database, the journal and the reason, asks
// that the journal be kept, and suggests an integrity check through sqlite3 by an account that may
// write the file and its folder, since that opening plays the journal back.
QString hotJournalText(const QString& database, const QString& reason, Keeper keeper)
{
    const QString file = QDir::toNativeSeparators(database);
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(database));
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt das Rollback-Journal %2 eines "
                                            "SQLite-Programms, das mitten im Schreiben beendet wurde. Es hält den "
                                            "zuletzt gespeicherten Stand der Datenbank, die Datei selbst einen "
                                            "unfertigen; das Journal kann nicht zurückgespielt werden%3.\nBitte "
                                            "löschen Sie das Journal nicht. Lassen Sie die Datenbank einmal mit "
                                            "einem Konto öffnen, das sie und ihren Ordner schreiben darf (etwa %4 "
                                            "mit: %5); SQLite spielt das Journal dabei zurück."),
                             QStringLiteral("Beside the database %1 lies the rollback journal %2 of an SQLite "
                                            "program that was ended in the middle of a write. It holds the last "
                                            "saved state of the database, the file itself an unfinished one; the "
                                            "journal cannot be played back%3.\nPlease do not delete the journal. "
                                            "Have the database opened once by an account that may write it and "
                                            "its folder (for instance by %4, with: %5); SQLite plays the journal "
                                            "back as it does."))
        .arg(file, journal, inBrackets(reason), keeperText(keeper),
             sqliteCommand(file, QStringLiteral("PRAGMA integrity_check")));
}

// The one command that ends a journal beside a database: SQLite plays it
// back where it holds an unfinished write, and removes it. Leaving the
// journal mode PERSIST for DELETE removes a journal that holds nothing to
// play as well (under the write lock: never one that a program is writing),
// which opening the database alone leaves lying.
//
// A journal of another account than root's runs with its owner's rights,
// root starting it as that account: a journal may name a further file at its
// end (the super-journal of a transaction over several databases), which
// SQLite removes once it has played the journal back, and anybody who may
// write the database may write that name into the journal (SQLite gives a
// journal the database's permissions). With its owner's rights it reaches
// only what he may remove himself; with root's, any file. An account the
// system knows only by its number has no groups to take along: its number
// and the journal's group.
QString endJournalCommand(const QString& database, uid_t owner)
{
    // The statement pair passes through PERSIST and then DELETE, so that a journal is removed even
    // when it holds nothing to play back (see above).
    const QString command =
        sqliteCommand(database, QStringLiteral("PRAGMA journal_mode=PERSIST; PRAGMA journal_mode=DELETE"));
    // A journal owned by root (uid 0) gets the command as it stands, with no change of account in
    // front of it.
    if (owner == 0)
        return command;
    // getpwuid_r fills entry with strings kept in buffer. Success requires both a zero result and
    // a non-null found; a null found means that no such account exists.
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A known account is named with runuser, for example: runuser -u 'name' -- sqlite3 .... An
    // unknown account, or a failed lookup, falls through to setpriv below.
    if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QStringLiteral("runuser -u ") + shellQuoted(QString::fromLocal8Bit(found->pw_name)) +
               QStringLiteral(" -- ") + command;
    // lstat looks at the journal's own entry without following a link. Its group is used only when
    // the journal is still there and still belongs to owner.
    struct stat journal {};
    const bool seen = ::lstat(QFile::encodeName(Connection::journalOf(database)).constData(), &journal) == 0 &&
                      journal.st_uid == owner;
    // For example, owner 1001 with a journal of group 100 gives "setpriv --reuid=1001 --regid=100
    // --clear-groups sqlite3 ...". Without the journal, --regid is 1001 as well.
    return QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups ")
               .arg(owner)
               .arg(seen ? journal.st_gid : gid_t(owner)) +
           command;
}

// Builds the message for another account's journal that this program cannot end. hot tells whether
// the file holds an unfinished write or the journal holds nothing to play back. The advice and the
// command follow the journal's owner, as endJournalCommand does.
QString unfinishedJournalText(const QString& database, uid_t owner, bool hot, const QString& reason, Keeper keeper)
{
    const QString file = QDir::toNativeSeparators(database);
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(database));
    // The owner is named by files::accountName, both in the head and in the advice for root.
    const QString account = files::accountName(owner);
    const QString state = hot
        ? inProgramLanguage(QStringLiteral("Es hält den zuletzt gespeicherten Stand der Datenbank, die Datei selbst "
                                           "einen unfertigen. Bitte löschen Sie es nicht."),
                            QStringLiteral("It holds the last saved state of the database, the file itself an "
                                           "unfinished one. Please do not delete it."))
        : inProgramLanguage(QStringLiteral("Das Programm wurde beendet, bevor es die Datei änderte: Die Datenbank "
                                           "ist ihr zuletzt gespeicherter Stand, das Journal hält nichts, was "
                                           "zurückzuspielen wäre."),
                            QStringLiteral("The program was ended before it changed the file: the database is its "
                                           "last saved state, and the journal holds nothing to play back."));
    // A root journal asks the keeper's account to run the command. Any other owner's journal asks
    // root to run it with that owner's rights, matching the runuser or setpriv prefix that
    // endJournalCommand puts in front.
    const QString who = owner == 0
        ? inProgramLanguage(QStringLiteral("Bitte lassen Sie, wenn kein Programm die Datenbank schreibt, einmal von "
                                           "einem Konto, das sie schreiben und das Journal aus ihrem Ordner "
                                           "entfernen darf (etwa %1), ausführen: "),
                            QStringLiteral("Please have an account that may write the database and remove the "
                                           "journal from its folder (for instance %1) run, once, while no program "
                                           "writes the database: "))
              .arg(keeperText(keeper))
        : inProgramLanguage(QStringLiteral("Bitte lassen Sie root, wenn kein Programm die Datenbank schreibt, "
                                           "einmal mit den Rechten des Kontos %1, dem das Journal gehört, ausführen "
                                           "(ein Journal kann eine weitere Datei nennen, die SQLite beim "
                                           "Zurückspielen entfernt: mit den Rechten seines Kontos nur, was dieses "
                                           "selbst entfernen darf): "),
                            QStringLiteral("Please have root run, once, while no program writes the database, with "
                                           "the rights of the account %1 that owns the journal (a journal may name "
                                           "a further file, which SQLite removes as it plays the journal back: with "
                                           "the rights of its account, only what that account may remove itself): "))
              .arg(account);
    // The reason goes inside the brackets of %5 without its full stop. %6 ends with ": ", so that
    // %7, the full command, follows it on the same line.
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt das Rollback-Journal %2 eines Programms "
                                            "des Kontos %3, das mitten im Schreiben beendet wurde. %4\nDieses "
                                            "Programm kann es nicht zurückspielen und entfernen (%5): Es schreibt "
                                            "nichts hinein und nichts in die Datenbank, und die Datenbank wird "
                                            "nicht verwendet, solange es dort liegt.\n%6%7\nSQLite spielt das "
                                            "Journal dabei zurück, wo es einen unfertigen Stand zurücknimmt, und "
                                            "entfernt es; danach starten die Programme wieder."),
                             QStringLiteral("Beside the database %1 lies the rollback journal %2 of a program of "
                                            "the account %3 that was ended in the middle of a write. %4\nThis "
                                            "program cannot play it back and remove it (%5): it writes nothing into "
                                            "it nor into the database, and the database is not used while it lies "
                                            "there.\n%6%7\nSQLite then plays the journal back where it takes "
                                            "back an unfinished state, and removes it; after that the programs "
                                            "start again."))
        .arg(file, journal, account, state, withoutFullStop(reason), who, endJournalCommand(file, owner));
}

// Builds the NameTurnedError message in three variants. The installation case comes first,
// whatever byAnotherFile says; then a project file replaced by another file; and otherwise a
// project file replaced by a link, or a folder on its way.
QString nameTurnedText(const QString& database, Keeper keeper, bool byAnotherFile)
{
    const QString file = QDir::toNativeSeparators(database);
    // The installation's files are opened once and held, so the name that SQLite opened later led
    // to another file. This text names links, replaced files and folders alike.
    if (keeper == Keeper::Installation) {
        // Opened once and held: the name that SQLite then opened led to
        // another file than the one held.
        return inProgramLanguage(QStringLiteral("Der Name der Datenbank %1 führte, während dieses Programm sie "
                                                "öffnete, zu einer anderen Datei als zuvor: Er wurde in der "
                                                "Zwischenzeit umgelenkt (durch eine Verknüpfung, eine andere Datei "
                                                "an ihrer Stelle oder einen Ordner auf ihrem Weg). Die Datenbank wird "
                                                "nicht verwendet; es wurde nichts darin geschrieben.\nBitte lassen "
                                                "Sie den Verwalter der Installation prüfen, was dort liegt."),
                                 QStringLiteral("The name of the database %1 led to another file than before while "
                                                "this program opened it: it was turned meanwhile (by a link, another "
                                                "file in its place or a folder on its way). The database is not "
                                                "used; nothing was written into it.\nPlease have whoever looks after "
                                                "the installation look at what lies there."))
            .arg(file);
    }
    // The name led to a different file, and neither that file nor the one before it is used.
    if (byAnotherFile) {
        return inProgramLanguage(QStringLiteral("Die Datenbank %1 wurde, während dieses Programm sie öffnete, durch "
                                                "eine andere Datei ersetzt. Keine der beiden wird verwendet; es wurde "
                                                "nichts gelesen oder geschrieben.\nBitte lassen Sie den Verwalter des "
                                                "Projekts prüfen, was dort liegt."),
                                 QStringLiteral("The database %1 was replaced by another file while this program "
                                                "opened it. Neither is used; nothing was read or written.\nPlease "
                                                "have whoever looks after the project look at what lies there."))
            .arg(QDir::toNativeSeparators(database));
    }
    // The name became a link, or a folder on its way did. Whatever it leads to is not opened.
    return inProgramLanguage(QStringLiteral("Die Datenbank %1 wurde, während dieses Programm sie öffnen wollte, "
                                            "durch eine Verknüpfung ersetzt (oder ein Ordner auf ihrem Weg). Was "
                                            "dort hinführt, wird nicht geöffnet; es wurde nichts gelesen oder "
                                            "geschrieben.\nBitte lassen Sie den Verwalter des Projekts prüfen, was "
                                            "dort liegt."),
                             QStringLiteral("The database %1 was replaced by a link (or a folder on its way was) "
                                            "while this program was about to open it. What it leads to is not "
                                            "opened; nothing was read or written.\nPlease have whoever looks after "
                                            "the project look at what lies there."))
        .arg(file);
}

// Builds the SideFileOfAnotherError message. It names the side file, its owner and the database's
// owner, gives the rule by which such a file is refused, and says who should look at it.
QString sideFileOfAnotherText(const QString& database, const QString& ending, uid_t owner, uid_t databaseOwner,
                              Keeper keeper)
{
    // sideFileNamed gives the German and English phrases, and inProgramLanguage below picks the
    // one to show.
    const auto [german, english] = sideFileNamed(ending);
    // A journal is of a write to the database only where its owner may
    // write that himself.
    const QString taken = ending == QLatin1String("-journal")
        ? inProgramLanguage(QStringLiteral("Ein Journal wird nur genommen, wenn sein Konto die Datenbank selbst "
                                           "schreiben darf (das Konto %1 darf es nicht)"),
                            QStringLiteral("A journal is taken only where its account may write the database "
                                           "itself (the account %1 may not)"))
              .arg(files::accountName(owner))
        : inProgramLanguage(QStringLiteral("Nur ein Log des Eigentümers der Datenbank wird gelesen"),
                            QStringLiteral("Only a log of the database's owner is read"));
    // The multi-argument arg fills the placeholders by number, not by their order in the text.
    // taken is therefore %7, the sentence that opens with the rule, and the keeper phrase is %6.
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt %2 %3, und es gehört dem Konto %4, nicht "
                                            "dem Konto %5, dem die Datenbank gehört. %7: Jedes Konto, das den "
                                            "Ordner schreiben darf, kann eines dorthin legen. Es wird weder gelesen "
                                            "noch entfernt, und die Datenbank wird nicht verwendet, solange es dort "
                                            "liegt.\nBitte lassen Sie %6 prüfen, was dort liegt."),
                             QStringLiteral("Beside the database %1 lies %2 %3, and it belongs to the account %4, "
                                            "not to the account %5 that owns the database. %7: any account that "
                                            "may write the folder can lay one there. It is neither read nor "
                                            "removed, and the database is not used while it lies there.\nPlease "
                                            "have %6 look at what lies there."))
        .arg(QDir::toNativeSeparators(database), inProgramLanguage(german, english),
             QDir::toNativeSeparators(database + ending), files::accountName(owner), files::accountName(databaseOwner),
             keeper == Keeper::Project
                 ? inProgramLanguage(QStringLiteral("den Verwalter des Projekts"),
                                     QStringLiteral("whoever looks after the project"))
                 : inProgramLanguage(QStringLiteral("den Verwalter der Installation"),
                                     QStringLiteral("whoever looks after the installation")),
             taken);
}

}  // namespace

// The error is built through HotJournalError's protected constructor from a finished RuntimeError.
// It is therefore caught wherever a HotJournalError is, and carries the InTheWay number with the
// in-the-way text for "-journal", always for the project's keeper.
JournalInTheWayError::JournalInTheWayError(const QString& database)
    : HotJournalError(RuntimeError(InTheWay, sideInTheWayText(database, QStringLiteral("-journal"), Keeper::Project)))
{
}

// A name that has turned carries InTheWay as well. Its text follows keeper and byAnotherFile as
// nameTurnedText chooses.
NameTurnedError::NameTurnedError(const QString& database, Keeper keeper, bool byAnotherFile)
    : RuntimeError(InTheWay, nameTurnedText(database, keeper, byAnotherFile))
{
}

// The same number and text as a JournalInTheWayError, but for any ending and keeper, and not a
// HotJournalError.
SideFileInTheWayError::SideFileInTheWayError(const QString& database, const QString& ending, Keeper keeper)
    : RuntimeError(InTheWay, sideInTheWayText(database, ending, keeper))
{
}

// Another account's side file is told with the InTheWay number too; only the text tells it apart.
SideFileOfAnotherError::SideFileOfAnotherError(const QString& database, const QString& ending, uid_t owner,
                                               uid_t databaseOwner, Keeper keeper)
    : RuntimeError(InTheWay, sideFileOfAnotherText(database, ending, owner, databaseOwner, keeper))
{
}

// The caller chooses the error number here, unlike the in-the-way errors, which always carry
// InTheWay.
ForeignLogError::ForeignLogError(long number, const QString& database, const QString& reason, Keeper keeper)
    : RuntimeError(number, writeAheadLogText(database, reason, keeper))
{
}

// The caller chooses the number, and the text is hotJournalText's.
HotJournalError::HotJournalError(long number, const QString& database, const QString& reason, Keeper keeper)
    : RuntimeError(number, hotJournalText(database, reason, keeper))
{
}

// Built through the protected constructor, so it is caught as a HotJournalError. It always carries
// PathFileAccess, since what lies beside the file keeps it from being used.
UnfinishedJournalError::UnfinishedJournalError(const QString& database, uid_t owner, bool hot,
                                               const QString& reason, Keeper keeper)
    : HotJournalError(RuntimeError(PathFileAccess, unfinishedJournalText(database, owner, hot, reason, keeper)))
{
}

// Builds the message for a lock that outlasted the wait. It names the working copy or the
// database, gives the time waited as the current limit in seconds, and advises the user to close
// or wait for the other program.
QString Connection::lockedText() const
{
    // The working copy is recognized by the address of the connection, as in unusableText.
    const bool workingCopy = ProgramSettings::current().cnnX.get() == this;
    // The limit is turned into seconds as a fraction. For example, 30000 ms gives 30 and 2500 ms
    // gives 2.5, written by vb::doubleText.
    const QString seconds = vb::doubleText(g_lockWaitLimitMs / 1000.0);  // the desk's separator
    const QString file = QDir::toNativeSeparators(m_path);
    QString text = workingCopy
        ? inProgramLanguage(QStringLiteral("Die Arbeitskopie des Projekts wird von einem anderen Programm benutzt"),
                            QStringLiteral("The working copy of the project is in use by another program"))
        : inProgramLanguage(QStringLiteral("Die Datenbank %1 wird von einem anderen Programm benutzt"),
                            QStringLiteral("The database %1 is in use by another program"))
              .arg(file);
    text += inProgramLanguage(QStringLiteral(": Sie ist seit %1 s gesperrt. Der Vorgang wurde abgebrochen.\n\n"
                                             "Bitte beenden Sie das andere Programm oder warten Sie, bis es fertig "
                                             "ist, und wiederholen Sie den Vorgang."),
                              QStringLiteral(": it has stayed locked for %1 s. The operation was stopped.\n\n"
                                             "Please close the other program, or wait until it has finished, and "
                                             "try again."))
                .arg(seconds);
    return text;
}

// Asks SQLite, through SQLITE_FCNTL_HAS_MOVED, whether the open file is still the one under its
// name.
bool Connection::fileHasMoved() const
{
    // A closed connection has no file to compare, so it counts as not moved.
    if (!m_db)
        return false;
    int moved = 0;
    // A layer that does not answer this file control also counts as not moved, so the question
    // never throws.
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

// A negative limit is stored as 0. With 0, the first waitForLock still pauses once, and the next
// call gives up.
void Connection::setLockWaitLimit(int milliseconds) { g_lockWaitLimitMs = std::max(0, milliseconds); }

int Connection::lockWaitLimit() { return g_lockWaitLimitMs; }

// Ends the progress bar's waiting display only if this wait turned it on. The timer becomes valid
// at the first pause, so a statement that never waited leaves the display alone. The destructor
// runs on every exit, including a throw.
Connection::LockWait::~LockWait()
{
    if (waited.isValid())
        progress::setWaiting(false);
}

// Called repeatedly by a statement that finds the file locked. The first call starts the clock,
// shows the waiting state and pauses. Each later call pauses only while less than the limit has
// passed. With 30000 ms, the call after the clock reaches 30 s returns false, and the statement
// then fails as locked.
bool Connection::waitForLock(LockWait& wait)
{
    // A wait pauses at least once before it gives up: a machine that stalls
    // the program as the wait begins (a first wait, whose code a busy
    // machine pages in) may take the whole limit there, and the window
    // would then stay held, its events unrun, for all of the wait.
    if (!wait.waited.isValid()) {
        // The clock starts at the first pause, not at the first lock, so the time the wait takes
        // is measured from the first pause on.
        wait.waited.start();
        progress::setWaiting(true);
    } else if (wait.waited.elapsed() >= g_lockWaitLimitMs) {
        // The elapsed time is checked only before a pause, so the last pause may end a little past
        // the limit, by up to LockPauseMs or by how long the pause ran.
        return false;
    }
    // The count is raised while pending events run during the pause, so that kept statements are
    // not finalized in that time, as the field's rule requires.
    ++m_waiting;
    // Pending events run here, but no user input, which keeps the window alive during the wait.
    events::pause(LockPauseMs);
    --m_waiting;
    return true;
}

