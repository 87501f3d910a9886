#pragma once

// The save's copy: a file copied into the place of another in one rename,
// through a temporary copy of this account's own beside the target, and the
// copy that a killed save left removed. Who may open the copy, and the
// access it takes over: CopyAccess.h.

#include "FileIdentity.h"
#include "OpenedFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace files {

class HeldName;

// The temporary copy that copyFile has written, as its beforeReplace sees
// it. Its name lies beside the target, in a folder where others may write:
// by the time anybody looks, the name can lead to something else (a link
// renamed over it, to a file of the user's own). Whatever looks at the copy
// goes through the descriptor, which is the file this copy made and holds;
// the name is for messages.
struct WrittenCopy {
    QString path;
    int descriptor = -1;
    // What lay in the target's place (in the folder the copy works in, a
    // link not followed) when the copy began: nothing when the copy makes a
    // new file.
    FoundFile found;
    // Its size and last change, as the descriptor knows them (the target's
    // once it has taken the target's place).
    qint64 size() const;
    QDateTime modified() const;
};

// Runs on the written copy just before it takes the target's place (it may
// change the copy through its descriptor) and returns what its last look at
// the target found there, through the descriptor it looked through
// (OpenedFile::found; written.found when it did not look again).
using BeforeReplace = std::function<FoundFile(const WrittenCopy& written)>;

// Copies a file. With overwrite an existing target is replaced, otherwise
// error 58; a target this account may not write (its write bits, or the
// owner's write bit for root) is not replaced either, though the folder
// would allow the rename (NoPermission naming the owner, ReadOnlyFile). The
// target is written beside itself under a temporary name (target +
// ".copy~"), flushed to disk and then renamed over the old one, so that a
// crash leaves either the old file or the complete new one, never a torn
// copy. The temporary copy is always a new file of this account, made
// exclusively and for this account alone (0600): a link or any other file
// that somebody put under its name is never written through (InTheWay), one
// left by a killed copy is removed first (another account's too, which this
// one may not open: every copy is held locked by its maker while it is
// there, a lock that the system's table of locks shows without opening it,
// and one that nobody holds is left over; where the account may not remove
// it, LeftOver names its owner and the command that removes it; where the
// table cannot show every lock on it, files::LockView, another account's
// copy is left as one that may be being written, LeftOver naming its owner
// and the command), and one
// that another program is writing right now refuses the copy (InUse, naming
// that copy and whose save it is); one that goes while it is looked at was another
// program's save finishing (Overtaken), and one that somebody puts in the
// place of the copy the moment it is made is named with its owner
// (InTheWay). The new file takes over the permissions and the access control
// list of the very file it replaces, and its owner and group as far as the
// account may give them (the members of a project's group keep their right
// to write it, an account that the list keeps out stays out): as the last
// look found them through that file's descriptor (beforeReplace's, else the
// look when the copy began, which follows no link), set once the copy is
// written, never from a look that follows a name, and only then: nobody
// else can open the copy before (CopyAccess.h). A list that cannot be given
// to the copy stops it before the rename (AccessList), and so does a group
// that decides who may read or write the file and that the account cannot
// give it (GroupNotCarried): nothing is replaced. A new file where none was
// gets what its folder gives a new file (its default access control list,
// setfacl -d; else the mode 0666 less the umask). A target that is a
// symbolic link is written through: its name is followed once, when the copy
// begins; the copy goes beside the file it names and takes that file's place,
// and the link stays. From then on the copy works in the folder it found
// then, held open, whatever its path leads to later.
//
// beforeReplace, when given, runs on the written copy just before it takes
// the target's place; when it throws, the copy is removed, the target stays
// as it was and the error goes on to the caller. The rename replaces exactly
// the file that the last look found (beforeReplace's, else the one found
// when the copy began), or takes an empty place when that look found
// nothing: anything else in the target's place then (the name was turned
// meanwhile) stops the copy (TargetTurned), and nothing is replaced. The
// files named by the target's name followed by each of besideTarget (a
// database's journal, say) belong to that file: plain files of these names
// go once the target is known to be the file looked at, right before the
// rename. A copy whose name no longer leads to it when it is to take the
// target's place (or whose target's name does not lead to it afterwards)
// was replaced by somebody else: nothing of it counts as written (Replaced).
// The copy yields to pending events as it goes (events::yieldWhenDue).
// Returns the SHA-256 of the bytes written.
QByteArray copyFile(const QString& source, const QString& target, bool overwrite = true,
                    const BeforeReplace& beforeReplace = {}, const QStringList& besideTarget = {});
// The same from a file opened before (read from its start; error 53 when it
// is closed).
QByteArray copyFile(const OpenedFile& source, const QString& target, bool overwrite = true,
                    const BeforeReplace& beforeReplace = {}, const QStringList& besideTarget = {});
// The same into the place of a name held since it was resolved: the copy is
// made in the folder held, and nowhere else, whatever the name leads to
// meanwhile, and takes the place of the file's name there. beforeReplace is
// to look at the target through HeldName::open, which refuses a name that
// is no longer what it was. A folder in the file's place is refused (error
// 70).
QByteArray copyFile(const OpenedFile& source, const HeldName& target, const BeforeReplace& beforeReplace = {},
                    const QStringList& besideTarget = {});

// Removes the temporary file that a copy to target (through its links) left
// behind when its program was killed (it is as large as the file copied).
// Only a plain file with no other name can be such a copy: a link, or a
// file of several names, is left alone (and not followed), as is a copy
// that a running program is still writing (another account's, which this
// one may not open, is told by the system's table of locks, and left where
// the table cannot show every lock on it).
void removeStaleCopy(const QString& target);
// The same beside a name held since it was resolved, in the folder held.
void removeStaleCopy(const HeldName& target);

}  // namespace files
