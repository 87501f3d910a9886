#pragma once

#include "Connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <sys/types.h>
#include <memory>
#include <optional>
#include <vector>

#include "AccountRights.h"
#include "SqliteLocks.h"

namespace files {
class HeldName;
}

// The rollback journal that lies beside a database file (left by an SQLite
// program killed in the middle of a write, or put under the journal's name
// by any account that may write the folder), as the program judges it, and
// the program's own commands that end it by hand.
//
// A journal plays its pages into the database with the rights of whoever
// plays it back, and anybody who may write the journal may choose them,
// and may name a further file at its end, which SQLite's own shell reads
// and removes as it plays the journal back. SQLite gives a journal (and a
// write-ahead log) the database's permission bits (under an access control
// list the group's bits are the list's mask), in a set-group-id folder the
// folder's group, and no list of its own: an account that the database's
// list or group keeps from writing the database may well write a journal
// beside it. So a journal, or a log, is played back only where every account
// that may write it (its owner, its group and the accounts and groups its
// list names, the others, as the system grants it to them) may change the
// database too: write it, or lay another file under its name (write and
// search its folder, where the folder is not sticky); then its pages give
// nobody more than he has. Any other is never played back by the program,
// nor looked into beyond its header. The journal SQLite plays back is the
// very file judged (OwnJournal.h checks the descriptor it hands SQLite). A journal that the
// program makes itself gets the database's group, permission bits and
// list as it is made, before anything is written into it (OwnJournal.h),
// so that exactly those who may write the database may write it.
//
// No message offers SQLite's shell for a journal: the command offered is
// the database tool of the installation (travenna_mkdb, beside the
// program), run with the rights of the journal's account, which goes
// through the program's own layer (OwnJournal.h) and never opens, reads or
// removes a file that the journal names. The command offered for a journal
// that other accounts could have written removes that journal alone, as
// its own account, once the database is back from its backup.
namespace leftjournal {

// What lies under a journal's (or a log's) name beside a database file
// held: the one judgement of every path that meets one (the start, the
// save, the transfer, a sibling, the archive, the presets, the layer of
// OwnJournal.h as SQLite opens a journal, and the tool's commands).
struct Judged {
    bool exists = false;  // anything lies under the name
    bool plain = false;   // a plain file of one name: what SQLite makes
    uid_t owner = 0;
    gid_t group = 0;
    QDateTime modified;
    // The file opened and judged, which SQLite is to open (OwnJournal.h
    // checks the descriptor it hands SQLite against it), and its descriptor,
    // held as long as the judgement lives (none where nothing could be
    // opened).
    dev_t device = 0;
    ino_t inode = 0;
    std::shared_ptr<const int> opened;
    // Its rights and the database's were read: writersBeyond is known.
    bool rightsRead = false;
    // Why they could not be judged, in the system's words (a lookup of an
    // account's groups that failed, a list that could not be read); ""
    // where they were, or where nothing was there to judge.
    QString unjudged;
    // The accounts that may write it, not all of whom may change the
    // database (files::rights::holdersBeyond, with the database's folder):
    // empty where every account that may write it may change the database
    // too.
    std::vector<files::rights::Holder> writersBeyond;
    // Where only its group keeps it from being taken (its owner's private
    // group, say, in a folder that does not hand on its group): the
    // database's group, with which it could be taken.
    std::optional<gid_t> regroupTo;
    // A journal: it holds the last commit of a write that did not finish,
    // and the database that write's pages (see holdsACommit). A log: it
    // holds frames.
    bool hot = false;
    // A journal that names a further file at its end (the super-journal of
    // a transaction over several databases).
    bool namesSuperJournal = false;
    // Why this account cannot finish it (write it, and remove it from its
    // folder); "" when it can.
    QString whyNotFinishable;

    // What SQLite may play back, or write into, at all: a plain file of one
    // name that no account may write but those who may change the
    // database (write it, or rename another file over its name).
    bool mayBeTaken() const { return plain && rightsRead && writersBeyond.empty(); }
};

// While one lives (the tool's play-back-foreign-journal, which root runs by
// his own choice once he has made sure who wrote the journal), a journal or
// log that accounts may write that may not change the database is taken all
// the same; nothing else changes.
class ByChoice {
public:
    ByChoice();
    ~ByChoice();
    ByChoice(const ByChoice&) = delete;
    ByChoice& operator=(const ByChoice&) = delete;
    static bool active();
};

// The one answer to "may SQLite take this journal (or log) here, now" (play
// it back, or write into it and remove it): it may be taken (mayBeTaken, or
// by root's choice: ByChoice), this account can finish it, and it names no
// further file unless by hand (ownjournal::ByHand). Asked by every path
// that lets SQLite take one: the start, the transfer, a sibling, the
// archive, the layer of OwnJournal.h as SQLite opens one (on the file it
// judged: see there), and the tool's commands.
bool mayTake(const Judged& judged);

// Looks at what lies under fileName followed by ending ("-journal" or
// "-wal") in the folder held by the descriptor folder (folderPath names it
// in messages), beside the database file held by the descriptor database:
// one look at the name (a link not followed); a plain file of one name is
// opened there (for reading where the account may, else as a path only;
// without following a link, without waiting on a pipe) and judged through
// that descriptor: its owner, group, permission bits and access list
// against the database's, and, read from it, its header and its end.
Judged judge(int folder, const QString& folderPath, const QByteArray& fileName, int database,
             const QByteArray& ending = "-journal");
// The same beside the file held under name (database: its descriptor).
Judged judge(const files::HeldName& name, int database, const QByteArray& ending = "-journal");

// The journal beside a database file as SQLite finds it before it reads the
// file, under its shared lock: nothing; the journal of a program that
// writes the file right now, which is that program's own business (SQLite
// waits for it as for any lock); or one that no program writes any more (a
// killed program's, or anything else put under its name), which is judged.
// Every path that decides on a journal beside a shared database asks this
// (the start, the archive, the presets, the transfer, a sibling, the
// project database before it is read, and the tool's commands), so that a
// colleague's live write is never taken for a killed program's or for
// damage.
struct Beside {
    enum class State { Nothing, Written, Left };
    State state = State::Nothing;
    Judged judged;
    bool left() const { return state == State::Left; }
};
// Looks while hold (taken on the database) lasts; what it finds holds as
// long as the hold does. A journal is told left only where it was there,
// under the name, before and after the look at the writers' lock found no
// writer: a writer makes its journal after its lock and removes it before
// it lets the lock go.
Beside lookBeside(const files::HeldName& name, int database, const sqlitelocks::SharedHold& hold);
// The same, taking the shared lock on the database held for the look and
// waiting for it as for any lock (LockWaitLimit.h); one that does not go is
// dberr::Locked, naming who holds it.
Beside lookBeside(const files::HeldName& name, int database);

// Whether a journal holds the last commit of a write that a killed program
// left unfinished, as SQLite tells it, beside a file that holds something:
// the journal holds something and its header is written (SQLite writes the
// header's first bytes once the journal is complete, before the file's
// first page is changed). One whose header is still zero is one whose
// program was ended before it changed the file: it holds nothing to play.
// One that cannot be looked into (journal -1) counts as holding something.
bool holdsACommit(int journal, off_t databaseSize);

// Throws what keeps the journal beside the file held under name (database:
// its descriptor) from being played back here, as lookBeside finds it now
// (a journal a program writes right now is no journal to refuse): a
// JournalInTheWayError (the project; else a SideFileInTheWayError) for
// anything but a plain file of one name, a ForeignJournalError for a
// journal that accounts may write that may not write the database, else a
// HotJournalError that names whose it is, whether it holds an unfinished
// write, why it is not played back here (reason, may be empty; for a
// journal that names a further file, that it does) and the command that
// ends it. Returns when nothing lies there.
void refuse(const files::HeldName& name, int database, const QString& reason, Keeper keeper);
// The same for the journal as judged (judged: judge(name, database)).
[[noreturn]] void refuse(const files::HeldName& name, int database, const Judged& judged, const QString& reason,
                         Keeper keeper);
// The same where this account is to take the journal (SQLite plays it back,
// or writes into it and removes it): returns when nothing lies there, a
// program writes it right now, or it may; one that it may not finish is an
// UnfinishedJournalError.
void requireTakeable(const files::HeldName& name, int database, Keeper keeper);
// The same for the journal as judged (judged: judge(name, database)).
void requireTakeable(const files::HeldName& name, int database, const Judged& judged, Keeper keeper);

// The database tool of the installation, by its absolute path: beside the
// running program (ProgramSettings::programFolder, or this program's own
// folder where that is not set).
QString toolPath();

// What keeps the tool from being run as the boxes ask (with root's rights,
// or those of the journal's account): "" where none but root may change it
// or what lies on its way (files::whoMayTurn, the tool's own content
// included); else a sentence that says which file or folder on its way
// another account than root could change and why (it belongs to that
// account, or its group or every account may write it), that the
// installation must first be handed to root alone and how, and that no
// command that runs the tool is offered until then. A box that would offer
// one of the commands below offers this in its place (offerTool).
QString toolCaveat();
// What to know before such a command is run: "" where the tool is there,
// else that it is not and where it belongs.
QString toolNote();
// The sentence of a box that offers one of the tool's commands: intro (which
// ends with the colon that introduces the command), the command on a line of
// its own (onALineOfItsOwn, ShellQuote.h) and after (what it does, beginning
// on a new line), and toolNote on a line of its own; or, where toolCaveat
// says something, that in their place.
QString offerTool(const QString& intro, const QString& command, const QString& after = QString());

// The commands the boxes offer, every path quoted for the shell:
//   the one that ends what a killed program or another SQLite tool left
//   beside a database (a journal, a write-ahead log), for an account that
//   may write it and its folder;
QString settleCommand(const QString& database);
//   the same for root to run with the rights of the journal's account
//   (owner, with the journal's group where the system knows the account by
//   its number only); a journal of root's: as settleCommand;
QString settleCommandAs(const QString& database, uid_t owner, gid_t group);
//   the one that removes a journal that accounts may write that may not
//   write the database, for root to run with the rights of its owner.
QString removeCommandAs(const QString& database, uid_t owner, gid_t group);
//   the one that plays back, by root's own choice, a journal (or log) that
//   accounts may write that may not change the database, once he has made
//   sure who wrote it (play-back-foreign-journal), run by root himself.
QString playBackForeignCommand(const QString& database);

// What the tool does (its subcommands settle and remove-journal); each
// returns what it did, in the program's language, and throws what kept it
// from it (a RuntimeError that says what lies there and what to do).
//
// settle: opens the database by the rule for links and holds it as the
// program opens the launcher's archive for writing (Connection::openOfKind):
// a journal that only accounts which may write the database may write, and
// which this account can finish, is played back where it holds an
// unfinished write (a further file it names is looked at with this
// account's rights, never opened: see OwnJournal.h), and removed (under the
// write lock, never one that a program is writing); a log that only such
// accounts may write is played into it, its index removed, and it keeps the
// rollback journal from then on. Anything else beside it is refused, and
// nothing changes.
QString settle(const QString& database);
// remove-journal: removes the journal beside the database, looked at in the
// folder held, only while it is a plain file of one name that belongs to
// the account that runs this (its runner's rights do not reach another's)
// and accounts may write it that may not write the database: one that only
// such accounts may write is never removed unplayed.
//
// It says what the database holds then: where the journal held the last
// commit of a write that did not finish, the database holds that unfinished
// write unless it was restored from its backup before, and whether it
// passes SQLite's integrity check now.
QString removeForeign(const QString& database);
// play-back-foreign-journal: as settle, but a journal or log that accounts
// may write that may not change the database is played back too (ByChoice),
// and a further file it names is looked at as settle looks (ByHand): for
// root, by his own choice, once he has made sure who wrote it. Says what it
// played back and whose it was.
QString playBackForeign(const QString& database);

}  // namespace leftjournal
