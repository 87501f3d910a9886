#pragma once

#include "Connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <sys/types.h>

namespace files {
class HeldName;
}

// The rollback journal that lies beside a database file (left by an SQLite
// program killed in the middle of a write, or put under the journal's name
// by any account that may write the folder), as the program judges it, and
// the program's own commands that end it by hand.
//
// A journal plays its pages into the database with the rights of whoever
// plays it back, and anybody who may write the journal may choose them
// (SQLite gives a journal the database's permissions), and may name a
// further file at its end, which SQLite's own shell reads and removes as it
// plays the journal back. So no message offers SQLite's shell for it: the
// command offered is the database tool of the installation
// (travenna_mkdb, beside the program), run with the rights of the journal's
// account, which goes through the program's own layer (OwnJournal.h): it
// plays a journal back only where its account may write the database
// itself (then its pages give nobody more than he has), and it never opens,
// reads or removes a file that the journal names. A journal whose account
// may not write the database is never played back into it: its pages
// cannot be the database's own, unless the database's rights were changed
// since it was written; the command offered for it removes that journal
// alone, as its own account, once somebody has checked that.
namespace leftjournal {

// What lies under the journal's name beside a database file held.
struct Judged {
    bool exists = false;  // anything lies under the name
    bool plain = false;   // a plain file of one name: what SQLite makes
    uid_t owner = 0;
    gid_t group = 0;
    QDateTime modified;
    // Its account may write the database itself, as the system gives it.
    bool ownerMayWrite = false;
    // It holds the last commit of a write that did not finish, and the
    // database that write's pages (see holdsACommit).
    bool hot = false;
};

// Looks at what lies under fileName followed by "-journal" in the folder
// held by the descriptor folder, beside the database file held by the
// descriptor database: one look at the name (a link not followed); a plain
// file of one name is opened only to read whether its header is written
// (for reading, without following a link, without waiting on a pipe).
// Where the boxes, the start's play-back and the tool's removal judge
// whether a journal's account may write the database (the layer of
// OwnJournal.h judges it once more as SQLite opens a journal).
Judged judge(int folder, const QByteArray& fileName, int database);

// Whether a journal holds the last commit of a write that a killed program
// left unfinished, as SQLite tells it, beside a file that holds something:
// the journal holds something and its header is written (SQLite writes the
// header's first bytes once the journal is complete, before the file's
// first page is changed). One whose header is still zero is one whose
// program was ended before it changed the file: it holds nothing to play.
// One that cannot be looked into (journal -1) counts as holding something.
bool holdsACommit(int journal, off_t databaseSize);

// Throws what keeps the journal beside the file held under name (database:
// its descriptor) from being played back here, as judged now: a
// JournalInTheWayError (the project; else a SideFileInTheWayError) for
// anything but a plain file of one name, a ForeignJournalError for the
// journal of an account that may not write the database, else a
// HotJournalError that names whose it is, whether it holds an unfinished
// write, why it is not played back here (reason, may be empty) and the
// command that ends it. Returns when nothing lies there.
void refuse(const files::HeldName& name, int database, const QString& reason, Keeper keeper);

// The database tool of the installation, by its absolute path: beside the
// running program (ProgramSettings::programFolder, or this program's own
// folder where that is not set).
QString toolPath();

// What keeps the tool from being run as the boxes ask (with root's rights,
// or those of the journal's account): "" when it is there and none but
// root may change it; else a sentence that says which file or folder on its
// way another account may change (it, or a folder on its way or on the way
// of a link to it, belongs to another account than root, or others may
// write it), or that it is not there, and what to do first.
QString toolCaveat();

// The commands the boxes offer, every path quoted for the shell:
//   the one that ends what a killed program or another SQLite tool left
//   beside a database (a journal, a write-ahead log), for an account that
//   may write it and its folder;
QString settleCommand(const QString& database);
//   the same for root to run with the rights of the journal's account
//   (owner, with the journal's group where the system knows the account by
//   its number only); a journal of root's: as settleCommand;
QString settleCommandAs(const QString& database, uid_t owner, gid_t group);
//   the one that removes the journal of an account that may not write the
//   database, for root to run with that account's rights.
QString removeCommandAs(const QString& database, uid_t owner, gid_t group);

// What the tool does (its subcommands settle and remove-journal); each
// returns what it did, in the program's language, and throws what kept it
// from it (a RuntimeError that says what lies there and what to do).
//
// settle: opens the database by the rule for links and holds it as the
// program opens the launcher's archive for writing (Connection::openOfKind):
// a journal of an account that may write it, which this account can finish,
// is played back where it holds an unfinished write, and removed (under
// the write lock, never one that a program is writing); a log of the
// database's owner is played into it, and it keeps the rollback journal
// from then on. Anything else beside it is refused, and nothing changes.
QString settle(const QString& database);
// remove-journal: removes the journal beside the database, looked at in the
// folder held, only while it is a plain file of one name that belongs to
// the account that runs this (its runner's rights do not reach another's)
// and that account may not write the database.
QString removeForeign(const QString& database);

}  // namespace leftjournal
