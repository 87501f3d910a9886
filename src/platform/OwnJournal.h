#pragma once

#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// SQLite's own unix layer for a database that this program writes in a
// folder where other accounts may write too (the launcher's archive), with
// one difference: the rollback journal that SQLite writes into is one it
// makes new itself, or one lying there that it can finish.
//
// SQLite opens whatever lies under its journal's name. A journal that a
// member's program left there when it was killed belongs to that member; in
// a folder that lets each account remove only its own (1777, as the
// installation's data folder is), SQLite would write this program's write
// into it and then fail to remove it: the write ends with an I/O error, and
// the journal, now holding that write, is played back by the next program
// that can. Through this layer SQLite makes its journal new (exclusively: a
// file or a link under its name is neither opened nor followed), and opens
// one that lies there only where takeable() says so; any other open of the
// journal fails (SQLITE_CANTOPEN), and the journal stays as it lies.
//
// A journal played back through this layer reaches no other file: a
// super-journal that it names (a name anybody who may write the journal can
// put at its end) is neither looked at nor read nor removed.
//
// Everything else is SQLite's own: the database file, its locks, the
// removal of the journal at the commit.
namespace ownjournal {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call).
const char* vfsName();

// Whether account may write the file that database describes, as its
// owner, group and permission bits give it to him (root may write
// anything, and the file's owner may give himself the right): a journal of
// his then plays nothing into it that he could not write himself.
bool mayWrite(uid_t account, const struct stat& database);

// Why this account cannot finish the journal that journalFile describes
// (it lies under the name journal): SQLite writes the journal (playing it
// back it marks it done) and removes it from its folder. Empty when it can.
QString whyNotFinishable(const QString& journal, const struct stat& journalFile);

// Whether SQLite may take the journal that lies under the name journal
// beside database: a plain file of one name, whose owner may write the
// database, and which this account can finish. False when nothing lies
// there.
bool takeable(const QString& database, const QString& journal);

}  // namespace ownjournal
