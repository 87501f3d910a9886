#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// SQLite on a database that this program writes where other accounts may
// write too (the launcher's archive in the installation's data folder; a
// project database whose journal a killed program left), reached only as a
// file lent to it (heldfile::Shared, HeldFile.h): the file itself through
// the descriptor held, with SQLite's own locks; its journal, and a log
// another tool left, under their names in the folder held, and nowhere
// else. A name that no lend holds is not opened at all.
//
// A lend that guards its journal (the archive) has SQLite write only into a
// journal it makes itself or one lying there that it can finish. SQLite
// opens whatever lies under its journal's name. A journal that a member's
// program left there when it was killed belongs to that member; in a folder
// that lets each account remove only its own (1777, as the installation's
// data folder is), SQLite would write this program's write into it and then
// fail to remove it: the write ends with an I/O error, and the journal, now
// holding that write, is played back by the next program that can. Through
// this layer SQLite makes its journal new (exclusively: a file or a link
// under its name is neither opened nor followed), and opens one that lies
// there only where it is takeable (a plain file of one name, whose owner
// may write the database, and which this account can finish); any other
// open of the journal fails (SQLITE_CANTOPEN), and the journal stays as it
// lies. A lend that does not guard it has SQLite take a journal lying there
// as SQLite does, but never through a link in its place.
//
// A journal played back through this layer reaches no other file: a
// super-journal that it names (a name anybody who may write the journal can
// put at its end) is neither opened nor read nor removed; whether it is
// there is looked at (a link not followed), as SQLite plays back only the
// journal of a transaction over several files that was not committed.
//
// The journal stays a file with a name beside the database, as every other
// program of its kind makes and looks for it: a program killed in the middle
// of a write leaves it there for the next to play back.
namespace ownjournal {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call).
const char* vfsName();

// Whether account may write the database file held by the descriptor
// database (path names it in messages), as the system gives it to him: its
// owner, group and permission bits and its access control list, read
// through that descriptor (files::rights, AccountRights.h; root may write
// anything, the file's owner as its owner's bits say). A journal of his then
// plays nothing into it that he could not write himself.
bool mayWrite(uid_t account, int database, const QString& path);

// Why this account cannot finish the journal that journalFile describes,
// lying under journalName in the folder held by the descriptor folder
// (folderPath names it in messages): SQLite writes the journal (playing it
// back it marks it done) and removes it from its folder. Empty when it can.
QString whyNotFinishable(int folder, const QString& folderPath, const QByteArray& journalName,
                         const struct stat& journalFile);

}  // namespace ownjournal
