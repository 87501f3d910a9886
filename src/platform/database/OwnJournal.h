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
// A lend that guards its journal (every lend for writing) has SQLite write
// only into a journal it makes itself or one lying there that it can
// finish. SQLite opens whatever lies under its journal's name. A journal
// that a member's program left there when it was killed belongs to that
// member; in a folder that lets each account remove only its own (1777, as
// the installation's data folder is), SQLite would write this program's
// write into it and then fail to remove it: the write ends with an I/O
// error, and the journal, now holding that write, is played back by the
// next program that can. Through this layer SQLite makes its journal new
// (exclusively: a file or a link under its name is neither opened nor
// followed), and opens one that lies there only where it may take it (a
// plain file of one name that no account may write but those who may
// change the database, and which this account can finish:
// leftjournal::mayTake), and only the very file judged: the descriptor
// the unix layer opens is checked against it (device and inode) before
// SQLite gets it, since whoever may rename in the folder can exchange the
// name meanwhile. Any other open of the journal fails (SQLITE_CANTOPEN),
// and the journal stays as it lies. A lend that does not guard it has SQLite take a journal
// lying there as SQLite does, but never through a link in its place.
//
// A journal made here gets the rights of the database file held as it is
// made, before SQLite writes anything into it: its group, its permission
// bits and its access control list, its owner the account that writes (SQLite
// itself would give it the bits of whatever the database's name leads to,
// the folder's group, and no list). So exactly those who may write the
// database may write the journal, and a program killed in the middle of a
// write leaves a journal that the next account that may write the database
// plays back. Where the account may not give it the database's group, the
// journal's own group may not write it.
//
// A journal played back through this layer reaches no other file: a
// super-journal that it names (a name anybody who may write the journal can
// put at its end) is neither opened nor read nor removed. The program does
// not take a journal that names one (leftjournal::requireTakeable): whether
// that file is there would be looked at with the rights of whoever runs the
// program, root's too, and the play-back would tell every writer of the
// journal whether a file exists where he may not look. The database tool
// does, by hand (ByHand), with the rights of the journal's account: it looks
// at the name itself (a link not followed), since SQLite plays back only the
// journal of a transaction over several files that was not committed; a
// name that this account cannot look at counts as there (the journal is
// played back, and the database is its last commit again).
//
// The journal stays a file with a name beside the database, as every other
// program of its kind makes and looks for it: a program killed in the middle
// of a write leaves it there for the next to play back.
namespace ownjournal {

// The name of the layer, for sqlite3_open_v2 (registered with SQLite on the
// first call).
const char* vfsName();

// While one lives (the database tool's settle), a journal that names a
// further file is taken, and that file looked at as said above; else such a
// journal is never taken, and a name SQLite asks about counts as there
// without a look.
class ByHand {
public:
    ByHand();
    ~ByHand();
    ByHand(const ByHand&) = delete;
    ByHand& operator=(const ByHand&) = delete;
    static bool active();
};

// Why this account cannot finish the journal that journalFile describes,
// lying under journalName in the folder held by the descriptor folder
// (folderPath names it in messages): SQLite writes the journal (playing it
// back it marks it done) and removes it from its folder. Empty when it can.
QString whyNotFinishable(int folder, const QString& folderPath, const QByteArray& journalName,
                         const struct stat& journalFile);

}  // namespace ownjournal
