// What a Connection tells the user when its file cannot be written any
// more or stays locked by another program, and how it waits for a lock:
// the words are the user's, in the program's language, never SQL.

#include "Connection.h"

#include "EventPump.h"
#include "FileOps.h"
#include "HeldFile.h"
#include "LeftJournal.h"
#include "ProgramSettings.h"
#include "Progress.h"
#include "ShellQuote.h"
#include "Variant.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace {

// A statement that finds the file locked by another program waits this long
// in all (Jet's connection time-out), in short waits between which the
// window stays alive.
int g_lockWaitLimitMs = 30000;
constexpr int LockPauseMs = 50;

}  // namespace

QString Connection::unusableText(int rc, const QString& sqliteText) const
{
    const bool workingCopy = ProgramSettings::current().cnnX.get() == this;
    const QString file = QDir::toNativeSeparators(m_path);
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
        text += inProgramLanguage(
                    QStringLiteral("Beim Lesen oder Schreiben der Datei %1 ist ein Fehler aufgetreten (%2)."),
                    QStringLiteral("reading or writing the file %1 failed (%2)."))
                    .arg(file, sqliteText);
    }
    text += QStringLiteral("\n\n");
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

namespace {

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
    if (reason.isEmpty())
        return QString();
    return QStringLiteral(" (%1)").arg(withoutFullStop(reason));
}

// The end of a sentence that asks for the database tool's command: ": "
// and the command, or, where it may not be offered (leftjournal::toolCaveat),
// what must be done first in its place.
QString commandOrCaveat(const QString& command)
{
    const QString intro = QStringLiteral(": ");
    const QString offered = leftjournal::offerTool(intro, command);
    return offered.startsWith(intro) ? offered : QStringLiteral(". ") + offered;
}

// Who is asked to mend it, as the end of "Please have it ... by".
QString keeperText(Keeper keeper)
{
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
    if (ending == QLatin1String("-journal"))
        return {QStringLiteral("ihr Rollback-Journal"), QStringLiteral("its rollback journal")};
    if (ending == QLatin1String("-wal"))
        return {QStringLiteral("ihr Write-Ahead-Log"), QStringLiteral("its write-ahead log")};
    return {QStringLiteral("der Index ihres Write-Ahead-Logs"), QStringLiteral("the index of its write-ahead log")};
}

QString sideInTheWayText(const QString& database, const QString& ending, Keeper keeper,
                         const files::FileIdentity& heldFolder)
{
    const QString file = QDir::toNativeSeparators(database);
    const QString side = QDir::toNativeSeparators(database + ending);
    QString name, what;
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
    // In the folder where it was found, where others could turn the way to
    // it meanwhile.
    if (!QFileInfo(side).isDir() || QFileInfo(side).isSymLink()) {
        const QString folder = files::parentFolder(database + ending);
        const files::FileIdentity there = heldFolder.exists ? heldFolder : files::identityOf(folder);
        text += inProgramLanguage(QStringLiteral(" (etwa: %1)"), QStringLiteral(" (for instance: %1)"))
                    .arg(files::removeCommand(folder, there, QFileInfo(database + ending).fileName()));
    }
    return text + QLatin1Char('.');
}

QString writeAheadLogText(const QString& database, const QString& reason, Keeper keeper)
{
    // Anything but a log of SQLite's under the log's name: the command that
    // returns the database to the rollback journal would not open it.
    QString named = database;
    try {
        named = files::linkTarget(database);
    } catch (const RuntimeError&) {
        // Links in a circle: the log is looked for beside the name given.
    }
    const QString log = Connection::writeAheadLogOf(named);
    if (files::entryExists(log) && !files::isPlainFile(log))
        return sideInTheWayText(named, QStringLiteral("-wal"), keeper, {});
    const QString file = QDir::toNativeSeparators(database);
    // The program's own command: the log is played in only where it is the
    // database owner's, through the file held (see leftjournal::settle).
    const QString command = leftjournal::settleCommand(file);
    if (keeper == Keeper::Installation) {
        // Only its owner's log is read, and the program writes nothing into
        // it: who may write it returns it.
        return inProgramLanguage(QStringLiteral("Die Datenbank %1 führt ein Write-Ahead-Log (Journalmodus WAL), das "
                                                "nicht gelesen werden kann%2.\nBitte lassen Sie sie, wenn kein "
                                                "Programm sie benutzt, mit einem Konto, das sie und ihren Ordner "
                                                "schreiben darf (etwa vom Verwalter der Installation), auf das "
                                                "Rollback-Journal zurückstellen%3"),
                                 QStringLiteral("The database %1 keeps a write-ahead log (journal mode WAL), which "
                                                "cannot be read%2.\nPlease have it returned to the rollback journal, "
                                                "while no program uses it, by an account that may write it and its "
                                                "folder (for instance by whoever looks after the installation)%3"))
            .arg(file, inBrackets(reason), commandOrCaveat(command));
    }
    QString text = inProgramLanguage(QStringLiteral("Die Datenbank %1 führt ein Write-Ahead-Log (Journalmodus WAL, "
                                                    "von einem anderen SQLite-Programm hinterlassen), das nicht "
                                                    "übernommen werden konnte"),
                                     QStringLiteral("The database %1 keeps a write-ahead log (journal mode WAL, left "
                                                    "by another SQLite program), which could not be taken over"))
                       .arg(file);
    text += inBrackets(reason);
    const QString ending = commandOrCaveat(command);
    text += ending.startsWith(QLatin1Char(':'))
        ? inProgramLanguage(QStringLiteral(".\nBitte alle Programme schließen, die sie benutzen, und sie auf das "
                                           "Rollback-Journal zurückstellen, etwa mit%1"),
                            QStringLiteral(".\nPlease close every program that uses it and return it to the "
                                           "rollback journal, for example with%1"))
              .arg(ending)
        : inProgramLanguage(QStringLiteral(".\nBitte alle Programme schließen, die sie benutzen, und sie auf das "
                                           "Rollback-Journal zurückstellen%1"),
                            QStringLiteral(".\nPlease close every program that uses it and return it to the "
                                           "rollback journal%1"))
              .arg(ending);
    return text;
}

// The group of the journal beside database when it belongs to owner (the
// group its maker's program gave it), else the owner's number: root takes
// an account that the system knows only by its number with that group.
gid_t journalGroup(const QString& database, uid_t owner)
{
    struct stat journal {};
    const bool seen = ::lstat(QFile::encodeName(Connection::journalOf(database)).constData(), &journal) == 0 &&
                      journal.st_uid == owner;
    return seen ? journal.st_gid : gid_t(owner);
}

// What a journal holds, as the boxes say it.
QString journalState(bool hot)
{
    return hot ? inProgramLanguage(QStringLiteral("Es hält den zuletzt gespeicherten Stand der Datenbank, die Datei "
                                                  "selbst einen unfertigen. Bitte löschen Sie es nicht."),
                                   QStringLiteral("It holds the last saved state of the database, the file itself an "
                                                  "unfinished one. Please do not delete it."))
               : inProgramLanguage(QStringLiteral("Das Programm wurde beendet, bevor es die Datei änderte: Die "
                                                  "Datenbank ist ihr zuletzt gespeicherter Stand, das Journal hält "
                                                  "nichts, was zurückzuspielen wäre."),
                                   QStringLiteral("The program was ended before it changed the file: the database "
                                                  "is its last saved state, and the journal holds nothing to play "
                                                  "back."));
}

// The journal of an account that may write the database, which this program
// does not play back (reason: why not): the one command that ends it is the
// program's own (see leftjournal::settleCommandAs), for root to run with the
// rights of the journal's account; one of root's, for an account that may
// write the database and remove the journal.
QString leftJournalText(const QString& database, uid_t owner, bool hot, const QString& reason, Keeper keeper)
{
    const QString file = QDir::toNativeSeparators(database);
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(database));
    const QString account = files::accountName(owner);
    // Why not SQLite's own shell.
    const QString own =
        inProgramLanguage(QStringLiteral("Der Befehl ist das Werkzeug des Programms: Es spielt ein Journal nur "
                                         "zurück, wenn jedes Konto, das es schreiben darf, auch die Datenbank "
                                         "schreiben darf, und eine weitere Datei, die ein Journal an seinem Ende "
                                         "nennen kann, öffnet, liest und entfernt es nie; SQLites eigene Shell "
                                         "entfernte sie beim Zurückspielen mit den Rechten dessen, der sie "
                                         "ausführt."),
                          QStringLiteral("The command is the program's own tool: it plays a journal back only "
                                         "where every account that may write it may write the database too, and "
                                         "it never opens, reads or removes a further file that a journal can name "
                                         "at its end; SQLite's own shell would remove that file as it plays the "
                                         "journal back, with the rights of whoever runs it."));
    const QString who = owner == 0
        ? inProgramLanguage(QStringLiteral("Bitte lassen Sie, wenn kein Programm die Datenbank schreibt, einmal von "
                                           "einem Konto, das sie schreiben und das Journal aus ihrem Ordner "
                                           "entfernen darf (etwa %1), ausführen: "),
                            QStringLiteral("Please have an account that may write the database and remove the "
                                           "journal from its folder (for instance %1) run, once, while no program "
                                           "writes the database: "))
              .arg(keeperText(keeper))
        : inProgramLanguage(QStringLiteral("Bitte lassen Sie root, wenn kein Programm die Datenbank schreibt, "
                                           "einmal mit den Rechten des Kontos %1, dem das Journal gehört, "
                                           "ausführen: "),
                            QStringLiteral("Please have root run, once, while no program writes the database, with "
                                           "the rights of the account %1 that owns the journal: "))
              .arg(account);
    const QString after =
        inProgramLanguage(QStringLiteral("\nDer Befehl spielt das Journal zurück, wo es einen unfertigen Stand "
                                         "zurücknimmt, und entfernt es; danach wird die Datenbank wieder verwendet. "),
                          QStringLiteral("\nThe command plays the journal back where it takes back an unfinished "
                                         "state, and removes it; after that the database is used again. ")) +
        own;
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt das Rollback-Journal %2 eines Programms "
                                            "des Kontos %3, das mitten im Schreiben beendet wurde. %4\nDieses "
                                            "Programm kann es nicht zurückspielen und entfernen%5: Es schreibt "
                                            "nichts hinein und nichts in die Datenbank, und die Datenbank wird "
                                            "nicht verwendet, solange es dort liegt.\n%6"),
                             QStringLiteral("Beside the database %1 lies the rollback journal %2 of a program of "
                                            "the account %3 that was ended in the middle of a write. %4\nThis "
                                            "program cannot play it back and remove it%5: it writes nothing into "
                                            "it nor into the database, and the database is not used while it lies "
                                            "there.\n%6"))
        .arg(file, journal, account, journalState(hot), inBrackets(reason),
             leftjournal::offerTool(who, leftjournal::settleCommandAs(file, owner, journalGroup(database, owner)),
                                    after));
}

// The accounts that may write a journal or log beside a database, not all
// of whom may write the database, as a box names them: "the account anna,
// the members of the group team and every account".
QString writersNamed(const std::vector<files::rights::Holder>& holders)
{
    using Kind = files::rights::Holder::Kind;
    // Every account says all.
    if (std::any_of(holders.begin(), holders.end(), [](const files::rights::Holder& h) { return h.kind == Kind::Everybody; }))
        return inProgramLanguage(QStringLiteral("jedes Konto"), QStringLiteral("every account"));
    QStringList named;
    for (const files::rights::Holder& h : holders) {
        switch (h.kind) {
        case Kind::Account:
            named << inProgramLanguage(QStringLiteral("das Konto %1"), QStringLiteral("the account %1"))
                         .arg(files::accountName(uid_t(h.id)));
            break;
        case Kind::Group:
            named << inProgramLanguage(QStringLiteral("die Mitglieder der Gruppe %1"),
                                       QStringLiteral("the members of the group %1"))
                         .arg(files::groupName(gid_t(h.id)));
            break;
        case Kind::Everybody:
            named << inProgramLanguage(QStringLiteral("jedes Konto"), QStringLiteral("every account"));
            break;
        }
    }
    if (named.isEmpty())
        return inProgramLanguage(QStringLiteral("Konten, die dieses Programm nicht kennt (seine Rechte konnten nicht "
                                                "gelesen werden)"),
                                 QStringLiteral("accounts this program does not know (its rights could not be "
                                                "read)"));
    const QString last = named.takeLast();
    return named.isEmpty() ? last
                           : named.join(QStringLiteral(", ")) +
            inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and ")) + last;
}

QString keeperAsked(Keeper keeper)
{
    return keeper == Keeper::Project
        ? inProgramLanguage(QStringLiteral("den Verwalter des Projekts"), QStringLiteral("whoever looks after the project"))
        : inProgramLanguage(QStringLiteral("den Verwalter der Installation"),
                            QStringLiteral("whoever looks after the installation"));
}

// Whose a journal or log is beside the database of databaseOwner, after
// "it belongs to the account <owner>, ": the database's owner whose own
// bits no longer let him write it has the file, but not the right.
QString whoseBeside(uid_t owner, uid_t databaseOwner)
{
    return owner == databaseOwner
        ? inProgramLanguage(QStringLiteral("dem auch die Datenbank gehört"), QStringLiteral("which owns the database too"))
        : inProgramLanguage(QStringLiteral("nicht dem Konto %1, dem die Datenbank gehört"),
                            QStringLiteral("not to the account %1 that owns the database"))
              .arg(files::accountName(databaseOwner));
}

// What a journal that is not played back holds, after its header.
QString foreignJournalState(bool hot)
{
    return hot ? inProgramLanguage(QStringLiteral("Nach seinem Kopf hält es Seiten eines Schreibens, das nicht zu "
                                                  "Ende kam: Die Datenbank hält dann ein unfertiges Schreiben, das "
                                                  "dieses Programm nicht übernimmt."),
                                   QStringLiteral("Its header says that it holds pages of a write that did not "
                                                  "finish: the database then holds an unfinished write, which this "
                                                  "program does not take."))
               : inProgramLanguage(QStringLiteral("Es hält nichts, was zurückzuspielen wäre."),
                                   QStringLiteral("It holds nothing to play back."));
}

// What is to be had done before the journal is removed, after "have": the
// database restored from its backup where the journal would have taken a
// write back, so that no page of the journal is taken. In English, after a
// person to be had do it, the restoring is his own.
QString restoredBeforeRemoval(bool hot, bool ownerAlone)
{
    if (!hot)
        return inProgramLanguage(QString(), ownerAlone ? QString() : QStringLiteral("have "));
    const QString whyRestored = inProgramLanguage(
        QStringLiteral("(so wird keine Seite übernommen, die ein anderes Konto geschrieben haben kann)"),
        QStringLiteral("(so that no page another account may have written is taken)"));
    return ownerAlone
        ? inProgramLanguage(QStringLiteral("die Datenbank, wenn kein Programm sie benutzt, aus ihrer Sicherung "
                                           "zurückholen %1 und danach "),
                            QStringLiteral("the database restored from its backup while no program uses it %1, and "
                                           "then "))
              .arg(whyRestored)
        : inProgramLanguage(QStringLiteral("die Datenbank, wenn kein Programm sie benutzt, aus ihrer Sicherung "
                                           "zurückholen %1 und danach "),
                            QStringLiteral("restore the database from its backup while no program uses it %1, and "
                                           "then have "))
              .arg(whyRestored);
}

// The words that both texts of a journal that is not played back name.
struct ForeignJournalWords {
    QString file, journal, account;
    QString whose;  // whoseBeside
    QString state;  // foreignJournalState
    QString rule;   // why it is not played back
    QString when;   // last changed
};

// The journal's owner, whom the database's rights no longer let write it,
// is the only other account that may write it: perhaps those rights were
// changed since it was written. Ends in "have", before what is to be done.
QString ownerAloneText(const ForeignJournalWords& w, Keeper keeper)
{
    return inProgramLanguage(
               QStringLiteral("Neben der Datenbank %1 liegt ihr Rollback-Journal %2, und es gehört dem Konto "
                              "%3, %4. %5 %6, und das Konto %3 darf es nicht: Jedes Konto, das den Ordner "
                              "schreiben darf, kann eines dorthin legen, und seine Seiten können nicht die der "
                              "Datenbank sein, es sei denn, ihre Rechte wurden geändert, seit es geschrieben "
                              "wurde (zuletzt am %7). Es wird weder gelesen noch zurückgespielt noch entfernt, "
                              "und die Datenbank wird nicht verwendet, solange es dort liegt.\nBitte lassen "
                              "Sie %8 prüfen, ob das Konto %3 die Datenbank schreiben durfte, als das Journal "
                              "geschrieben wurde. Wenn ja, geben Sie ihm dieses Recht zurück: Dann wird das "
                              "Journal als seines zurückgespielt. Wenn nicht, lassen Sie "),
               QStringLiteral("Beside the database %1 lies its rollback journal %2, and it belongs to the "
                              "account %3, %4. %5 %6, and the account %3 may not: any account that may write "
                              "the folder can lay one there, and its pages cannot be the database's own, unless "
                              "the database's rights were changed since it was written (last on %7). It is "
                              "neither read nor played back nor removed, and the database is not used while it "
                              "lies there.\nPlease have %8 check whether the account %3 could write the "
                              "database when the journal was written. If so, give that right back to it: the "
                              "journal is then played back as its own. If not, have "))
        .arg(w.file, w.journal, w.account, w.whose, w.state, w.rule, w.when, keeperAsked(keeper));
}

// Accounts that may not write the database may write the journal. Ends in
// "have", before what is to be done.
QString otherWritersText(const ForeignJournalWords& w, const std::vector<files::rights::Holder>& writersBeyond,
                         Keeper keeper)
{
    return inProgramLanguage(
               QStringLiteral("Neben der Datenbank %1 liegt ihr Rollback-Journal %2, und es gehört dem Konto "
                              "%3, %4. %5 %6: Dieses dürfen außer denen, die die Datenbank schreiben dürfen, "
                              "auch %7 schreiben: Seine Seiten können von einem Konto sein, das die Datenbank "
                              "nicht schreiben darf (zuletzt geändert am %8). Es wird weder gelesen noch zurückgespielt noch entfernt, und die Datenbank "
                              "wird nicht verwendet, solange es dort liegt.\nBitte lassen Sie %9 "),
               QStringLiteral("Beside the database %1 lies its rollback journal %2, and it belongs to the "
                              "account %3, %4. %5 %6: besides those who may write the database, %7 may write "
                              "this one: its pages may be of an account that may not write the database (last "
                              "changed on %8). It is neither read "
                              "nor played back nor removed, and the database is not used while it lies "
                              "there.\nPlease have %9 "))
        .arg(w.file, w.journal, w.account, w.whose, w.state, w.rule, writersNamed(writersBeyond), w.when,
             keeperAsked(keeper));
}

// A journal that accounts may write that may not write the database: never
// played back into it.
QString foreignJournalText(const QString& database, uid_t owner, gid_t group, uid_t databaseOwner, bool hot,
                           const QDateTime& modified, const std::vector<files::rights::Holder>& writersBeyond,
                           Keeper keeper)
{
    using files::rights::Holder;
    ForeignJournalWords w;
    w.file = QDir::toNativeSeparators(database);
    w.journal = QDir::toNativeSeparators(Connection::journalOf(database));
    w.account = files::accountName(owner);
    w.when = modified.isValid()
        ? modified.toLocalTime().toString(
              inProgramLanguage(QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm")))
        : QStringLiteral("?");
    w.state = foreignJournalState(hot);
    w.whose = whoseBeside(owner, databaseOwner);
    w.rule = inProgramLanguage(QStringLiteral("Ein Journal wird nur zurückgespielt, wo jedes Konto, das es "
                                              "schreiben darf, auch die Datenbank schreiben darf"),
                               QStringLiteral("A journal is played back only where every account that may write "
                                              "it may write the database too"));
    const QString command = leftjournal::removeCommandAs(w.file, owner, group);
    const QString removes =
        inProgramLanguage(QStringLiteral(" (der Befehl entfernt nur ein Journal dieses Kontos, und nur solange es "
                                         "ein Konto schreiben darf, das die Datenbank nicht schreiben darf)"),
                          QStringLiteral(" (the command removes only a journal of that account, and only while an "
                                         "account may write it that may not write the database)"));
    const bool ownerAlone = writersBeyond == std::vector<Holder>{{Holder::Kind::Account, unsigned(owner)}};
    QString text = ownerAlone ? ownerAloneText(w, keeper) : otherWritersText(w, writersBeyond, keeper);
    // "have [the database restored ... and then] the journal removed by root ..."
    text += inProgramLanguage(QStringLiteral("%1das Journal von root mit den Rechten des Kontos %2 entfernen%3"),
                              QStringLiteral("%1the journal removed by root with the rights of the account %2%3"))
                .arg(restoredBeforeRemoval(hot, ownerAlone), w.account, removes);
    return text + commandOrCaveat(command);
}

QString nameTurnedText(const QString& database, Keeper keeper, bool byAnotherFile)
{
    const QString file = QDir::toNativeSeparators(database);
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

QString sideFileOfAnotherText(const QString& database, const QString& ending, uid_t owner, uid_t databaseOwner,
                              Keeper keeper)
{
    const auto [german, english] = sideFileNamed(ending);
    const QString taken = inProgramLanguage(QStringLiteral("Nur ein Log des Eigentümers der Datenbank wird gelesen"),
                                            QStringLiteral("Only a log of the database's owner is read"));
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
             keeperAsked(keeper), taken);
}

// A log that accounts may write that may not write the database: never
// read, nor played into it.
QString logOfOtherWritersText(const QString& database, uid_t owner, uid_t databaseOwner,
                              const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper)
{
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt ihr Write-Ahead-Log %2, und es gehört dem "
                                            "Konto %3, %4. Ein Log wird nur gelesen, wo jedes Konto, das es "
                                            "schreiben darf, auch die Datenbank schreiben darf: Dieses dürfen außer "
                                            "denen, die die Datenbank schreiben dürfen, auch %5 schreiben, und was "
                                            "darin steht, kann von einem Konto sein, das die Datenbank nicht "
                                            "schreiben darf. Es wird weder gelesen noch entfernt, und die Datenbank "
                                            "wird nicht verwendet, solange es dort liegt.\nBitte lassen Sie %6 "
                                            "prüfen, was dort liegt."),
                             QStringLiteral("Beside the database %1 lies its write-ahead log %2, and it belongs to "
                                            "the account %3, %4. A log is read only where every account that may "
                                            "write it may write the database too: besides those who may write the "
                                            "database, %5 may write this one, and what it holds may be of an "
                                            "account that may not write the database. It is neither read nor "
                                            "removed, and the database is not used while it lies there.\nPlease "
                                            "have %6 look at what lies there."))
        .arg(QDir::toNativeSeparators(database), QDir::toNativeSeparators(Connection::writeAheadLogOf(database)),
             files::accountName(owner), whoseBeside(owner, databaseOwner), writersNamed(writersBeyond),
             keeperAsked(keeper));
}

}  // namespace

JournalInTheWayError::JournalInTheWayError(const QString& database, const files::FileIdentity& folder)
    : HotJournalError(
          RuntimeError(InTheWay, sideInTheWayText(database, QStringLiteral("-journal"), Keeper::Project, folder)))
{
}

NameTurnedError::NameTurnedError(const QString& database, Keeper keeper, bool byAnotherFile)
    : RuntimeError(InTheWay, nameTurnedText(database, keeper, byAnotherFile))
{
}

SideFileInTheWayError::SideFileInTheWayError(const QString& database, const QString& ending, Keeper keeper,
                                             const files::FileIdentity& folder)
    : RuntimeError(InTheWay, sideInTheWayText(database, ending, keeper, folder))
{
}

SideFileOfAnotherError::SideFileOfAnotherError(const QString& database, const QString& ending, uid_t owner,
                                               uid_t databaseOwner, Keeper keeper)
    : RuntimeError(InTheWay, sideFileOfAnotherText(database, ending, owner, databaseOwner, keeper))
{
}

SideFileOfAnotherError::SideFileOfAnotherError(const QString& database, const QString&, uid_t owner,
                                               uid_t databaseOwner,
                                               const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper)
    : RuntimeError(InTheWay, logOfOtherWritersText(database, owner, databaseOwner, writersBeyond, keeper))
{
}

ForeignLogError ForeignLogError::ofOtherWriters(const QString& database, uid_t owner, uid_t databaseOwner,
                                                const std::vector<files::rights::Holder>& writersBeyond,
                                                Keeper keeper)
{
    return ForeignLogError(
        RuntimeError(InTheWay, logOfOtherWritersText(database, owner, databaseOwner, writersBeyond, keeper)));
}

ForeignLogError::ForeignLogError(long number, const QString& database, const QString& reason, Keeper keeper)
    : RuntimeError(number, writeAheadLogText(database, reason, keeper))
{
}

HotJournalError::HotJournalError(long number, const QString& database, uid_t owner, bool hot, const QString& reason,
                                 Keeper keeper)
    : RuntimeError(number, leftJournalText(database, owner, hot, reason, keeper))
{
}

ForeignJournalError::ForeignJournalError(const QString& database, uid_t owner, gid_t group, uid_t databaseOwner,
                                         bool hot, const QDateTime& modified,
                                         const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper)
    : HotJournalError(RuntimeError(
          InTheWay, foreignJournalText(database, owner, group, databaseOwner, hot, modified, writersBeyond, keeper)))
{
}

UnfinishedJournalError::UnfinishedJournalError(const QString& database, uid_t owner, bool hot,
                                               const QString& reason, Keeper keeper)
    : HotJournalError(RuntimeError(PathFileAccess, leftJournalText(database, owner, hot, reason, keeper)))
{
}

QString Connection::lockedText() const
{
    const bool workingCopy = ProgramSettings::current().cnnX.get() == this;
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

bool Connection::fileHasMoved() const
{
    if (!m_db)
        return false;
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

void Connection::setLockWaitLimit(int milliseconds) { g_lockWaitLimitMs = std::max(0, milliseconds); }

int Connection::lockWaitLimit() { return g_lockWaitLimitMs; }

Connection::LockWait::~LockWait()
{
    if (waited.isValid())
        progress::setWaiting(false);
}

bool Connection::waitForLock(LockWait& wait)
{
    // A wait pauses at least once before it gives up: a machine that stalls
    // the program as the wait begins (a first wait, whose code a busy
    // machine pages in) may take the whole limit there, and the window
    // would then stay held, its events unrun, for all of the wait.
    if (!wait.waited.isValid()) {
        wait.waited.start();
        progress::setWaiting(true);
    } else if (wait.waited.elapsed() >= g_lockWaitLimitMs) {
        return false;
    }
    ++m_waiting;
    events::pause(LockPauseMs);
    --m_waiting;
    return true;
}

