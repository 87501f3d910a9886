// The journal's story, as the boxes tell it: what lies beside a database
// (a rollback journal, a write-ahead log, its index, or something else
// under their names), whose it is, who could have written it, why the
// program does not take it, and each way out with what it costs and its
// command (the database tool's, see LeftJournal.h). What is judged is
// judged in LeftJournal.cpp; these are its words, in the program's
// language.

#include "Connection.h"

#include "Accounts.h"
#include "FileIdentity.h"
#include "Paths.h"
#include "Turnable.h"
#include "LeftJournal.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// Returns reason with at most one trailing '.' removed, so a system message can sit inside a
// sentence or brackets: "Permission denied." gives "Permission denied", "etc.." gives "etc.", and
// an empty string comes back empty.
QString withoutFullStop(const QString& reason)
{
    QString why = reason;
    // Only the last character is looked at, so any full stop earlier in the text stays.
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return why;
}

// The reason in brackets without its full stop, when there is one.
QString inBrackets(const QString& reason)
{
    // An empty reason adds nothing at all, so a message built without a reason never shows an
    // empty " ()".
    if (reason.isEmpty())
        return QString();
    // The leading space lets callers append the result straight after a word: "disk full." becomes
    // " (disk full)", which reads "...could not be read (disk full)".
    return QStringLiteral(" (%1)").arg(withoutFullStop(reason));
}

// The end of a sentence that asks for the database tool's command: ": "
// and the command, or, where it may not be offered (leftjournal::toolCaveat),
// what must be done first in its place.
QString commandOrCaveat(const QString& command)
{
    // The ": " intro is passed to leftjournal::offerTool and then used as a marker. A result that
    // still starts with it carries the command. Any other result is the text to use in its place,
    // and it is opened as a new sentence.
    const QString intro = QStringLiteral(": ");
    // writeAheadLogText relies on this shape: a leading ':' means a command follows, anything else
    // begins with ". ".
    const QString offered = leftjournal::offerTool(intro, command);
    // For example ": vacuum-tool settle /db" is returned as it is, while a caveat "Run it as X
    // first" becomes ". Run it as X first".
    return offered.startsWith(intro) ? offered : QStringLiteral(". ") + offered;
}

// Who is asked to mend it, as the end of "Please have it ... by".
QString keeperText(Keeper keeper)
{
    // Any keeper other than Keeper::Project gets the installation wording. The German uses the
    // dative "vom" to fit "by"; keeperAsked gives the accusative form for "Please have ... check".
    return keeper == Keeper::Project
        ? inProgramLanguage(QStringLiteral("vom Verwalter des Projekts"),
                            QStringLiteral("whoever looks after the project"))
        : inProgramLanguage(QStringLiteral("vom Verwalter der Installation"),
                            QStringLiteral("whoever looks after the installation"));
}

// The side file of a database by its name's ending, as a message names it
// (German, English): "its rollback journal", ...
std::pair<QString, QString> sideFileNamed(const QString& ending)
{
    // Returns the nominative names used by sideFileOfAnotherText. sideInTheWayText spells out its
    // own genitive forms to fit "under the name of". Only "-journal" and "-wal" are matched
    // exactly.
    if (ending == QLatin1String("-journal"))
        return {QStringLiteral("ihr Rollback-Journal"), QStringLiteral("its rollback journal")};
    // The first element is German and the second English; the caller picks between them with
    // inProgramLanguage.
    if (ending == QLatin1String("-wal"))
        return {QStringLiteral("ihr Write-Ahead-Log"), QStringLiteral("its write-ahead log")};
    // Any ending that is neither "-journal" nor "-wal" is named as the index of the write-ahead
    // log.
    return {QStringLiteral("der Index ihres Write-Ahead-Logs"), QStringLiteral("the index of its write-ahead log")};
}

// Builds the message for something under a side file's name that is not a plain file. It names the
// file, explains why it cannot be SQLite's, states that nothing is read, removed or opened, and
// asks the keeper to remove it. Where a removal command makes sense, that command is appended.
QString sideInTheWayText(const QString& database, const QString& ending, Keeper keeper,
                         const files::FileIdentity& heldFolder)
{
    // Both paths are shown with the platform's separators, so the user sees the same form the
    // shell commands use.
    const QString file = QDir::toNativeSeparators(database);
    // The side file's path is the database path with the ending appended directly, for example
    // "/data/app.db" with "-wal" gives "/data/app.db-wal".
    const QString side = QDir::toNativeSeparators(database + ending);
    // name goes into the "under the name of %2" slot and what gives the reason it is not SQLite's.
    // The three branches mirror the endings sideFileNamed knows.
    QString name, what;
    if (ending == QLatin1String("-journal")) {
        name = inProgramLanguage(QStringLiteral("ihres Rollback-Journals"), QStringLiteral("its rollback journal"));
        what = inProgramLanguage(QStringLiteral("Das ist kein Journal: SQLite legt sein Journal als gewöhnliche "
                                                "Datei an."),
                                 QStringLiteral("That is no journal: SQLite makes its journal as a plain file."));
    } else if (ending == QLatin1String("-wal")) {
        // The "-wal" branch; apart from the wording it matches the journal branch.
        name = inProgramLanguage(QStringLiteral("ihres Write-Ahead-Logs"), QStringLiteral("its write-ahead log"));
        what = inProgramLanguage(QStringLiteral("Das ist kein Log: SQLite legt sein Log als gewöhnliche Datei an."),
                                 QStringLiteral("That is no log: SQLite makes its log as a plain file."));
    } else {
        // Any other ending is treated as the log's index here too, which keeps it in step with
        // sideFileNamed.
        name = inProgramLanguage(QStringLiteral("des Index ihres Write-Ahead-Logs"),
                                 QStringLiteral("the index of its write-ahead log"));
        what = inProgramLanguage(QStringLiteral("Das ist kein Index: SQLite legt ihn als gewöhnliche Datei an."),
                                 QStringLiteral("That is no index: SQLite makes it as a plain file."));
    }
    // The six arguments fill %1 to %6 in order: database, side-file name, side path, what lies
    // there (from files::whatLiesAt), why it is no SQLite file, and whom to ask. The sentence is
    // left open so that the optional command and a final full stop can follow.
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
        // The folder is taken from the side file's own path, which is the same folder as the
        // database's, because the ending is only a suffix.
        const QString folder = files::parentFolder(database + ending);
        // A folder identity the caller already holds is preferred over a fresh lookup. This ties
        // the removal command to the folder that was actually judged, not to whatever the path
        // leads to now.
        const files::FileIdentity there = heldFolder.exists ? heldFolder : files::identityOf(folder);
        // The command is offered "for instance" and goes inside brackets before the closing full
        // stop, for example "... removed by whoever looks after the project (for instance: rm
        // ...)".
        text += inProgramLanguage(QStringLiteral(" (etwa: %1)"), QStringLiteral(" (for instance: %1)"))
                    .arg(files::removeCommand(folder, there, QFileInfo(database + ending).fileName()));
    }
    // The full stop is appended in both cases, whether or not a command was added.
    return text + QLatin1Char('.');
}

// Builds the message for a database in WAL mode whose log this program will not take over.
// Anything other than a plain file at the log's name gets the side-in-the-way text. Otherwise the
// wording depends on the keeper: the installation case asks for an account that may write the
// database and its folder, and the project case asks to close all programs. Both end with the
// settle command or its caveat.
QString writeAheadLogText(const QString& database, const QString& reason, Keeper keeper)
{
    // Anything but a log of SQLite's under the log's name: the command that
    // returns the database to the rollback journal would not open it.
    QString named = database;
    // The database name may be a link, and SQLite keeps the log beside the file it leads to. The
    // log is therefore looked for beside the link's target.
    try {
        // If resolving throws a RuntimeError, named keeps the name as given.
        named = files::linkTarget(database);
    } catch (const RuntimeError&) {
        // Links in a circle: the log is looked for beside the name given.
    }
    // The log's path is derived from the resolved name, so a link "app.db" to "/srv/real.db" is
    // checked at "/srv/real.db-wal".
    const QString log = Connection::writeAheadLogOf(named);
    // A missing log is not an obstacle here; only an existing entry that is not a plain file is. A
    // default FileIdentity is passed because no folder was held for the resolved name.
    if (files::entryExists(log) && !files::isPlainFile(log))
        return sideInTheWayText(named, QStringLiteral("-wal"), keeper, {});
    // The message and the command name the database as the user gave it, not the resolved target.
    const QString file = QDir::toNativeSeparators(database);
    // The program's own command: the log is played in only where it is the
    // database owner's, through the file held (see leftjournal::settle).
    const QString command = leftjournal::settleCommand(file);
    // For the installation keeper a single sentence carries file, reason and command through %1 to
    // %3. The reason may be empty, in which case inBrackets yields nothing.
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
    // The project wording reports that the log could not be taken over and is built in steps, so
    // that the closing sentence can be chosen by whether a command was offered.
    QString text = inProgramLanguage(QStringLiteral("Die Datenbank %1 führt ein Write-Ahead-Log (Journalmodus WAL, "
                                                    "von einem anderen SQLite-Programm hinterlassen), das nicht "
                                                    "übernommen werden konnte"),
                                     QStringLiteral("The database %1 keeps a write-ahead log (journal mode WAL, left "
                                                    "by another SQLite program), which could not be taken over"))
                       .arg(file);
    // Any system reason goes right after "taken over", before the full stop that the next sentence
    // opens with.
    text += inBrackets(reason);
    // ending is either ": <command>" or ". <caveat>", as commandOrCaveat promises.
    const QString ending = commandOrCaveat(command);
    // With a command the sentence reads "...for example with: <command>". With a caveat, "for
    // example with" would dangle, so the plain request is closed and the caveat follows as its own
    // sentence.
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
    // No full stop is appended here: the text ends with the command or the caveat as
    // commandOrCaveat gave them.
    return text;
}

// The group of the journal beside database when it belongs to owner (the
// group its maker's program gave it), else the owner's number: root takes
// an account that the system knows only by its number with that group.
gid_t journalGroup(const QString& database, uid_t owner)
{
    // A zero-filled stat buffer is used; it is only read when lstat succeeds.
    struct stat journal {};
    // lstat, not stat, is used, so a link under the journal's name reports its own owner and group
    // and not those of the file it leads to. A journal of another account than owner is not
    // trusted for its group.
    const bool seen = ::lstat(QFile::encodeName(Connection::journalOf(database)).constData(), &journal) == 0 &&
                      journal.st_uid == owner;
    // For example, a journal owned by 1001 with group 100 gives 100. A missing journal, or one
    // owned by another account, gives gid 1001, the owner's own number.
    return seen ? journal.st_gid : gid_t(owner);
}

// What a journal holds, as the boxes say it.
QString journalState(bool hot)
{
    // hot selects the wording: a hot journal holds the last saved state and must not be deleted,
    // while a cold one holds nothing to play back.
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
    // Builds the message for a left journal of an account that may write the database. It says
    // what the journal holds, why this program cannot play it back, who should run the settle
    // command once and what that command does. The command itself is wrapped by
    // leftjournal::offerTool with who in front and after behind.
    const QString file = QDir::toNativeSeparators(database);
    // The journal's path comes from Connection::journalOf, so it follows that helper's naming and
    // not a suffix added here.
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(database));
    // The owner's account name is used in the headline and, for a non-root owner, in the request
    // to root.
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
    // A journal owned by root (uid 0) cannot be settled by running as its owner through root, so
    // any account that may write the database and remove the journal is asked instead, named
    // through keeperText. Every other owner is handled by root acting with that owner's rights.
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
    // after is appended behind the command and explains what the command does. own is joined on to
    // say why the program's own tool is used and not SQLite's shell.
    const QString after =
        inProgramLanguage(QStringLiteral("\nDer Befehl spielt das Journal zurück, wo es einen unfertigen Stand "
                                         "zurücknimmt, und entfernt es; danach wird die Datenbank wieder verwendet. "),
                          QStringLiteral("\nThe command plays the journal back where it takes back an unfinished "
                                         "state, and removes it; after that the database is used again. ")) +
        own;
    // The last argument is the whole request: the who intro, then the settle command, run with the
    // owner's uid and the group from journalGroup, then after. offerTool may put its caveat in
    // place of the command.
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
    // Named holders in the order given, each already in the program's language. An empty holders
    // list, or one that names nobody, falls through to the unknown-accounts wording.
    QStringList named;
    // An account holder's id is read as a uid and a group holder's id as a gid, and each is shown
    // by name.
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
    // An empty list is read as rights that could not be read, so the box still names someone
    // instead of leaving "%7 may write" blank.
    if (named.isEmpty())
        return inProgramLanguage(QStringLiteral("Konten, die dieses Programm nicht kennt (seine Rechte konnten nicht "
                                                "gelesen werden)"),
                                 QStringLiteral("accounts this program does not know (its rights could not be "
                                                "read)"));
    // Joins with commas and puts "and" before the last name. For example, three names give "the
    // account anna, the members of the group team and the account bob", and one name is returned
    // alone.
    const QString last = named.takeLast();
    return named.isEmpty() ? last
                           : named.join(QStringLiteral(", ")) +
            inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and ")) + last;
}

// The accusative form for "Please have %1 check/look at". Apart from the German article it matches
// keeperText, and any keeper other than Project again means the installation.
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
    // Completes "it belongs to the account X, ...": either X owns the database too, or the
    // database owner is named by account name to set the two apart.
    return owner == databaseOwner
        ? inProgramLanguage(QStringLiteral("dem auch die Datenbank gehört"), QStringLiteral("which owns the database too"))
        : inProgramLanguage(QStringLiteral("nicht dem Konto %1, dem die Datenbank gehört"),
                            QStringLiteral("not to the account %1 that owns the database"))
              .arg(files::accountName(databaseOwner));
}

// What a journal that is not played back holds, after its header.
QString foreignJournalState(bool hot)
{
    // The hot wording says the database holds an unfinished write that this program does not take.
    // The cold wording says there is nothing to play back.
    return hot ? inProgramLanguage(QStringLiteral("Nach seinem Kopf hält es Seiten eines Schreibens, das nicht zu "
                                                  "Ende kam: Die Datenbank hält dann ein unfertiges Schreiben, das "
                                                  "dieses Programm nicht übernimmt."),
                                   QStringLiteral("Its header says that it holds pages of a write that did not "
                                                  "finish: the database then holds an unfinished write, which this "
                                                  "program does not take."))
               : inProgramLanguage(QStringLiteral("Es hält nichts, was zurückzuspielen wäre."),
                                   QStringLiteral("It holds nothing to play back."));
}

// The words that both texts of a journal that is not played back name.
struct ForeignJournalWords {
    // Filled once by foreignJournalText: the paths in native separators and the journal owner's
    // account name.
    QString file, journal, account;
    QString whose;  // whoseBeside
    QString state;  // foreignJournalState
    QString rule;   // why it is not played back
    QString when;   // last changed
};

// The journal's owner, whom the database's rights no longer let change it,
// is the only other account that may write it: perhaps those rights were
// changed since it was written.
QString ownerAloneText(const ForeignJournalWords& w, Keeper keeper)
{
    // Used when the journal's owner is the only extra writer. %3, the account, appears three times
    // and %7 is the last-changed time. The text closes by saying a restored right lets the journal
    // be played back as the owner's.
    return inProgramLanguage(
               QStringLiteral("Neben der Datenbank %1 liegt ihr Rollback-Journal %2, und es gehört dem Konto "
                              "%3, %4. %5 %6, und das Konto %3 darf es nicht: Jedes Konto, das den Ordner "
                              "schreiben darf, kann eines dorthin legen, und seine Seiten können nicht die der "
                              "Datenbank sein, es sei denn, ihre Rechte wurden geändert, seit es geschrieben "
                              "wurde (zuletzt am %7). Es wird weder gelesen noch zurückgespielt noch entfernt, "
                              "und die Datenbank wird nicht verwendet, solange es dort liegt.\nBitte lassen "
                              "Sie %8 prüfen, ob das Konto %3 die Datenbank schreiben durfte, als das Journal "
                              "geschrieben wurde. Wenn ja, geben Sie ihm dieses Recht zurück: Dann wird das "
                              "Journal als seines zurückgespielt."),
               QStringLiteral("Beside the database %1 lies its rollback journal %2, and it belongs to the "
                              "account %3, %4. %5 %6, and the account %3 may not: any account that may write "
                              "the folder can lay one there, and its pages cannot be the database's own, unless "
                              "the database's rights were changed since it was written (last on %7). It is "
                              "neither read nor played back nor removed, and the database is not used while it "
                              "lies there.\nPlease have %8 check whether the account %3 could write the "
                              "database when the journal was written. If so, give that right back to it: the "
                              "journal is then played back as its own."))
        .arg(w.file, w.journal, w.account, w.whose, w.state, w.rule, w.when, keeperAsked(keeper));
}

// Accounts that may not change the database may write the journal.
QString otherWritersText(const ForeignJournalWords& w, const std::vector<files::rights::Holder>& writersBeyond)
{
    // Used when further accounts or groups beyond the database's writers may write the journal.
    // They are named at %7 by writersNamed, and the time of last change moves to %8.
    return inProgramLanguage(
               QStringLiteral("Neben der Datenbank %1 liegt ihr Rollback-Journal %2, und es gehört dem Konto "
                              "%3, %4. %5 %6: Dieses dürfen außer denen, die die Datenbank schreiben dürfen, "
                              "auch %7 schreiben: Seine Seiten können von einem Konto sein, das die Datenbank "
                              "nicht schreiben darf (zuletzt geändert am %8). Es wird weder gelesen noch "
                              "zurückgespielt noch entfernt, und die Datenbank wird nicht verwendet, solange es "
                              "dort liegt."),
               QStringLiteral("Beside the database %1 lies its rollback journal %2, and it belongs to the "
                              "account %3, %4. %5 %6: besides those who may write the database, %7 may write "
                              "this one: its pages may be of an account that may not write the database (last "
                              "changed on %8). It is neither read nor played back nor removed, and the database "
                              "is not used while it lies there."))
        .arg(w.file, w.journal, w.account, w.whose, w.state, w.rule, writersNamed(writersBeyond), w.when);
}

// The ways to end a journal that holds the last commit of a write that did
// not finish, and that accounts may have written that may not change the
// database, each with what it costs and its command.
QString waysOut(const ForeignJournalWords& w, const QString& removal, const QString& playBack,
                const QString& regroup, const QString& journalGroup, const QString& databaseGroup)
{
    // Lists each way out of a hot foreign journal on its own line after a newline: the backup way
    // and the no-backup way, plus a regroup way only when a regroup command was built.
    QString text = inProgramLanguage(QStringLiteral("\nSo lässt es sich beenden, jeder Weg mit seinem Preis:"),
                                     QStringLiteral("\nIt can be ended in these ways, each at its cost:"));
    // The backup way: restore the database, then remove the journal as its owner. removal brings
    // its own bracketed note and the command or caveat.
    text += inProgramLanguage(QStringLiteral("\n– Mit einer Sicherung: die Datenbank, wenn kein Programm sie "
                                             "benutzt, aus ihrer Sicherung zurückholen (was seit der Sicherung "
                                             "gespeichert wurde, ist verloren; keine Seite des Journals wird "
                                             "übernommen) und danach das Journal von root mit den Rechten des "
                                             "Kontos %1 entfernen lassen (ohne die Sicherung bliebe die Datenbank "
                                             "dabei unfertig, also beschädigt)%2"),
                              QStringLiteral("\n– With a backup: restore the database from its backup while no "
                                             "program uses it (what was saved since the backup is lost; no page of "
                                             "the journal is taken), and then have the journal removed by root with "
                                             "the rights of the account %1 (without the backup the database would "
                                             "stay unfinished, that is damaged)%2"))
                .arg(w.account, removal);
    // The no-backup way: root checks who wrote the journal and plays it back only by his own
    // choice, through the command or caveat in playBack.
    text += inProgramLanguage(QStringLiteral("\n– Ohne Sicherung: root prüft, wer das Journal geschrieben hat (die "
                                             "oben genannten Konten konnten es), und spielt es nur, wenn allein "
                                             "Konten es schrieben, die die Datenbank schreiben dürfen, auf seine "
                                             "eigene Wahl zurück (die Datenbank übernimmt dann die Seiten des "
                                             "Journals, wer immer sie geschrieben hat)%1"),
                              QStringLiteral("\n– Without a backup: root makes sure who wrote the journal (the "
                                             "accounts named above could), and only where none but accounts that "
                                             "may write the database wrote it, plays it back by his own choice (the "
                                             "database then takes the journal's pages, whoever wrote them)%1"))
                .arg(playBack);
    // An empty regroup command means no target group was given, so this way is left out.
    if (!regroup.isEmpty()) {
        // journalGroup appears twice (in the text and in the getent call), then the account, the
        // database's group and the chgrp command.
        text += inProgramLanguage(QStringLiteral("\n– Wenn die Gruppe %1 des Journals niemanden außer dem Konto %2 "
                                                 "hat (getent group %1): Das Journal bekommt die Gruppe %3 der "
                                                 "Datenbank und wird danach als seines zurückgespielt; root führt "
                                                 "aus: %4"),
                                  QStringLiteral("\n– If the journal's group %1 has nobody but the account %2 "
                                                 "(getent group %1): the journal is given the database's group %3 "
                                                 "and is then played back as his; root runs: %4"))
                    .arg(journalGroup, w.account, databaseGroup, regroup);
    }
    // No full stop is appended: each way ends with its command or caveat.
    return text;
}

// The command that gives the journal beside database the group regroupTo,
// tied to the folder held where others could turn the way to it.
QString regroupCommand(const QString& database, gid_t regroupTo, const files::FileIdentity& folder)
{
    // Builds a chgrp for the journal beside database. The journal's bare file name is used when
    // the command can be tied to the held folder, and its full path otherwise.
    const QString folderPath = files::parentFolder(database);
    const QString name = QFileInfo(Connection::journalOf(database)).fileName();
    // The group name is shell-quoted because it goes straight into a command line the user will
    // copy.
    const QString group = shellQuoted(files::groupName(regroupTo));
    // If the folder cannot be turned by others, or no folder identity was held, a plain chgrp on
    // the full path is offered. -h makes chgrp change a link itself and not what it leads to.
    if (!files::othersMayTurn(folderPath, 0) || !folder.exists)
        return QStringLiteral("chgrp -h %1 %2").arg(group, shellQuoted(QDir::toNativeSeparators(Connection::journalOf(database))));
    // Otherwise the chgrp runs on the bare name inside the folder that inFolderAsJudged matches by
    // device and inode, so a folder swapped in meanwhile is not acted on.
    return inFolderAsJudged(QDir::toNativeSeparators(folderPath), folder.device, folder.inode,
                            {QStringLiteral("chgrp -h %1 %2").arg(group, shellQuoted(name))});
}

// A journal that accounts may write that may not change the database: never
// played back into it by the program.
QString foreignJournalText(const QString& database, uid_t owner, gid_t group, uid_t databaseOwner, bool hot,
                           const QDateTime& modified, const std::vector<files::rights::Holder>& writersBeyond,
                           Keeper keeper, std::optional<gid_t> regroupTo, const files::FileIdentity& folder)
{
    using files::rights::Holder;
    // Builds the message for a journal that accounts may write that may not change the database.
    // The shared words are gathered first; the choice is then between owner-alone and
    // other-writers, and between cold and hot.
    ForeignJournalWords w;
    w.file = QDir::toNativeSeparators(database);
    w.journal = QDir::toNativeSeparators(Connection::journalOf(database));
    w.account = files::accountName(owner);
    // The time is shown in local time with a format for each language, German day first and
    // English year first. An invalid time shows "?".
    w.when = modified.isValid()
        ? modified.toLocalTime().toString(
              inProgramLanguage(QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm")))
        : QStringLiteral("?");
    w.state = foreignJournalState(hot);
    w.whose = whoseBeside(owner, databaseOwner);
    w.rule = inProgramLanguage(QStringLiteral("Ein Journal wird nur zurückgespielt, wo jedes Konto, das es "
                                              "schreiben darf, auch die Datenbank schreiben darf (oder eine andere "
                                              "Datei an ihren Namen legen)"),
                               QStringLiteral("A journal is played back only where every account that may write "
                                              "it may write the database too (or lay another file under its "
                                              "name)"));
    // This note explains the limits of the removal command and precedes it in every removal offer.
    const QString removes =
        inProgramLanguage(QStringLiteral(" (der Befehl entfernt nur ein Journal dieses Kontos, und nur solange es "
                                         "ein Konto schreiben darf, das die Datenbank nicht schreiben darf)"),
                          QStringLiteral(" (the command removes only a journal of that account, and only while an "
                                         "account may write it that may not write the database)"));
    // removal becomes " (note): <command>" or " (note). <caveat>", using the owner and the
    // journal's group.
    const QString removal = removes + commandOrCaveat(leftjournal::removeCommandAs(w.file, owner, group));
    // ownerAlone holds only when writersBeyond is exactly the owner's account. For example, owner
    // 1001 with writersBeyond {Account 1001} is true, while {Account 1001, Group 50} or {Account
    // 1002} is false.
    const bool ownerAlone = writersBeyond == std::vector<Holder>{{Holder::Kind::Account, unsigned(owner)}};
    QString text = ownerAlone ? ownerAloneText(w, keeper) : otherWritersText(w, writersBeyond);
    // A cold journal has nothing to play back, so the only way offered is its removal.
    if (!hot) {
        // Nothing to play: it goes, and the database is its last commit.
        if (ownerAlone) {
            // The owner-alone text ends with "If so, give that right back", so "If not, ..."
            // continues that thought.
            return text + inProgramLanguage(QStringLiteral(" Wenn nicht, lassen Sie das Journal von root mit den "
                                                           "Rechten des Kontos %1 entfernen%2"),
                                            QStringLiteral(" If not, have the journal removed by root with the "
                                                           "rights of the account %1%2"))
                              .arg(w.account, removal);
        }
        // For other writers there is no right to restore, and the keeper is asked directly to have
        // root remove it.
        return text + inProgramLanguage(QStringLiteral("\nBitte lassen Sie %1 das Journal von root mit den Rechten "
                                                       "des Kontos %2 entfernen%3"),
                                        QStringLiteral("\nPlease have %1 have the journal removed by root with the "
                                                       "rights of the account %2%3"))
                          .arg(keeperAsked(keeper), w.account, removal);
    }
    // Without regroupTo the regroup command stays empty and waysOut leaves that way out.
    const QString regroup = regroupTo ? regroupCommand(database, *regroupTo, folder) : QString();
    // The journal's current group is named from group, and the database's group from regroupTo
    // when it is given.
    return text + waysOut(w, removal, commandOrCaveat(leftjournal::playBackForeignCommand(w.file)), regroup,
                          files::groupName(group), regroupTo ? files::groupName(*regroupTo) : QString());
}

// A journal whose writers cannot be judged: its rights, or the groups of an
// account they concern, cannot be read (reason: the system's words).
QString unjudgedJournalText(const QString& database, uid_t owner, bool hot, const QString& reason, Keeper keeper)
{
    // Builds the message for a journal whose writers cannot be judged because rights or group
    // lists could not be read. The system's reason goes in at %5 as given, without brackets or
    // trimming.
    const QString file = QDir::toNativeSeparators(database);
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(database));
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt ihr Rollback-Journal %2 des Kontos %3. %4 "
                                            "Ein Journal wird nur zurückgespielt, wo jedes Konto, das es schreiben "
                                            "darf, auch die Datenbank schreiben darf; ob das hier so ist, lässt "
                                            "sich nicht beurteilen: %5 Es wird weder gelesen noch zurückgespielt "
                                            "noch entfernt, und die Datenbank wird nicht verwendet, solange es "
                                            "dort liegt.\nBitte lassen Sie %6 prüfen, warum das System das nicht "
                                            "sagen kann (etwa mit getent passwd und getent group), und das "
                                            "Programm danach neu starten."),
                             QStringLiteral("Beside the database %1 lies its rollback journal %2 of the account %3. "
                                            "%4 A journal is played back only where every account that may write "
                                            "it may write the database too; whether that holds here cannot be "
                                            "judged: %5 It is neither read nor played back nor removed, and the "
                                            "database is not used while it lies there.\nPlease have %6 look at "
                                            "why the system cannot tell (for instance with getent passwd and "
                                            "getent group), and start the program again after that."))
        .arg(file, journal, files::accountName(owner), foreignJournalState(hot), reason, keeperAsked(keeper));
}

// Picks the message for a database name that led elsewhere while opening. The installation keeper
// gets a single text, whatever byAnotherFile says. The project keeper gets one of two, chosen by
// byAnotherFile.
QString nameTurnedText(const QString& database, Keeper keeper, bool byAnotherFile)
{
    const QString file = QDir::toNativeSeparators(database);
    // For the installation the text says nothing was written into the database, and asks the
    // installation's keeper to look.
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
    // Replacement by another file: the text says neither file is used and nothing was read or
    // written.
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
    // Otherwise the name now leads through a link or a folder on its way, and what it leads to is
    // not opened.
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

// Builds the message for a side file owned by an account other than the database's owner. It names
// the file by its ending, states that the folder's writers could have laid it there, and asks the
// keeper to look.
QString sideFileOfAnotherText(const QString& database, const QString& ending, uid_t owner, uid_t databaseOwner,
                              Keeper keeper)
{
    // sideFileNamed supplies the nominative names; the language is chosen below with
    // inProgramLanguage.
    const auto [german, english] = sideFileNamed(ending);
    const QString taken = inProgramLanguage(QStringLiteral("Nur ein Log des Eigentümers der Datenbank wird gelesen"),
                                            QStringLiteral("Only a log of the database's owner is read"));
    // %7 appears in the text before %6, but QString::arg with several arguments fills the
    // placeholders by number. The arguments are therefore in %1 to %7 order: database, side-file
    // name, side path, owner, database owner, keeper, taken.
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
// The ways to end a log that accounts may have written that may not change
// the database, each with what it costs and its command: the log removed
// (the database stays as it was before the log, which is whole), or played
// in by root's own choice.
QString logWaysOut(const QString& database)
{
    // Builds the two ways out of a foreign write-ahead log: removing it, or root playing it in by
    // choice. Each way ends with its command.
    const QString folder = files::parentFolder(database);
    const QString removal =
        files::removeCommand(folder, files::identityOf(folder), QFileInfo(Connection::writeAheadLogOf(database)).fileName());
    // %1 is the removal command. %2 is the play-back command or its caveat, for the database path
    // in native separators.
    return inProgramLanguage(QStringLiteral("\nSo lässt es sich beenden, jeder Weg mit seinem Preis:\n– Das Log "
                                            "entfernen, wenn kein Programm die Datenbank benutzt: Sie bleibt, wie "
                                            "sie vor dem Log war, ganz; was das Log hält, geht verloren, auch was "
                                            "ihr Eigentümer zuletzt schrieb: %1\n– Root prüft, wer das Log "
                                            "geschrieben hat (die oben genannten Konten konnten es), und spielt es "
                                            "nur, wenn allein Konten es schrieben, die die Datenbank schreiben "
                                            "dürfen, auf seine eigene Wahl ein (die Datenbank übernimmt dann, was "
                                            "es hält, wer immer es schrieb)%2"),
                             QStringLiteral("\nIt can be ended in these ways, each at its cost:\n– The log removed "
                                            "while no program uses the database: the database stays as it was "
                                            "before the log, whole; what the log holds is lost, also what its "
                                            "owner wrote last: %1\n– Root makes sure who wrote the log (the "
                                            "accounts named above could), and only where none but accounts that "
                                            "may write the database wrote it, plays it in by his own choice (the "
                                            "database then takes what it holds, whoever wrote it)%2"))
        .arg(removal, commandOrCaveat(leftjournal::playBackForeignCommand(QDir::toNativeSeparators(database))));
}

// Builds the text for a log that accounts beyond the database's writers may write. It names them
// through writersNamed and the ownership through whoseBeside, and ends with logWaysOut's ways.
QString logOfOtherWritersText(const QString& database, uid_t owner, uid_t databaseOwner,
                              const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper)
{
    // The keeper is asked to look, and then the ways out follow on new lines.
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
             keeperAsked(keeper)) +
        logWaysOut(database);
}

}  // namespace

// A non-plain entry under the journal's name, always worded for the project keeper. The folder
// identity held by the caller is passed on, so the removal command is tied to that folder.
JournalInTheWayError::JournalInTheWayError(const QString& database, const files::FileIdentity& folder)
    : HotJournalError(
          RuntimeError(vberr::FileAlreadyExists, sideInTheWayText(database, QStringLiteral("-journal"), Keeper::Project, folder)))
{
}

// The error code is FileAlreadyExists; the text comes from nameTurnedText's choice between keeper
// and byAnotherFile.
NameTurnedError::NameTurnedError(const QString& database, Keeper keeper, bool byAnotherFile)
    : RuntimeError(vberr::FileAlreadyExists, nameTurnedText(database, keeper, byAnotherFile))
{
}

// The same text as JournalInTheWayError, but for any ending and keeper, and as a plain
// RuntimeError.
SideFileInTheWayError::SideFileInTheWayError(const QString& database, const QString& ending, Keeper keeper,
                                             const files::FileIdentity& folder)
    : RuntimeError(vberr::FileAlreadyExists, sideInTheWayText(database, ending, keeper, folder))
{
}

// A side file owned by another account than the database's owner, named by its ending.
SideFileOfAnotherError::SideFileOfAnotherError(const QString& database, const QString& ending, uid_t owner,
                                               uid_t databaseOwner, Keeper keeper)
    : RuntimeError(vberr::FileAlreadyExists, sideFileOfAnotherText(database, ending, owner, databaseOwner, keeper))
{
}

// This overload builds its message from logOfOtherWritersText, the same text as
// ForeignLogError::ofOtherWriters.
SideFileOfAnotherError::SideFileOfAnotherError(const QString& database, const QString&, uid_t owner,
                                               uid_t databaseOwner,
                                               const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper)
    : RuntimeError(vberr::FileAlreadyExists, logOfOtherWritersText(database, owner, databaseOwner, writersBeyond, keeper))
{
}

// Named factory for a log that further accounts may write, wrapping the same text as the
// SideFileOfAnotherError overload in a ForeignLogError.
ForeignLogError ForeignLogError::ofOtherWriters(const QString& database, uid_t owner, uid_t databaseOwner,
                                                const std::vector<files::rights::Holder>& writersBeyond,
                                                Keeper keeper)
{
    return ForeignLogError(
        RuntimeError(vberr::FileAlreadyExists, logOfOtherWritersText(database, owner, databaseOwner, writersBeyond, keeper)));
}

// The caller chooses the error number; the text comes from writeAheadLogText, which may itself
// turn into the side-in-the-way text.
ForeignLogError::ForeignLogError(long number, const QString& database, const QString& reason, Keeper keeper)
    : RuntimeError(number, writeAheadLogText(database, reason, keeper))
{
}

// The caller chooses the error number; the text is the left-journal text of an owner who may write
// the database.
HotJournalError::HotJournalError(long number, const QString& database, uid_t owner, bool hot, const QString& reason,
                                 Keeper keeper)
    : RuntimeError(number, leftJournalText(database, owner, hot, reason, keeper))
{
}

// Always FileAlreadyExists. Every argument goes to foreignJournalText, which decides between
// owner-alone and other-writers, cold and hot, and whether a regroup way appears.
ForeignJournalError::ForeignJournalError(const QString& database, uid_t owner, gid_t group, uid_t databaseOwner,
                                         bool hot, const QDateTime& modified,
                                         const std::vector<files::rights::Holder>& writersBeyond, Keeper keeper,
                                         std::optional<gid_t> regroupTo, const files::FileIdentity& folder)
    : HotJournalError(RuntimeError(vberr::FileAlreadyExists, foreignJournalText(database, owner, group, databaseOwner, hot, modified,
                                                                writersBeyond, keeper, regroupTo, folder)))
{
}

// PathFileAccessError, because the writers could not be judged from the system's account and group
// data.
UnjudgedJournalError::UnjudgedJournalError(const QString& database, uid_t owner, bool hot, const QString& reason,
                                           Keeper keeper)
    : HotJournalError(RuntimeError(vberr::PathFileAccessError, unjudgedJournalText(database, owner, hot, reason, keeper)))
{
}

// The same text as HotJournalError, but with the fixed code PathFileAccessError and not a number
// from the caller.
UnfinishedJournalError::UnfinishedJournalError(const QString& database, uid_t owner, bool hot,
                                               const QString& reason, Keeper keeper)
    : HotJournalError(RuntimeError(vberr::PathFileAccessError, leftJournalText(database, owner, hot, reason, keeper)))
{
}
