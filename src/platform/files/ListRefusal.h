#pragma once

// Why the access control list (ACL, setfacl) of a file or folder keeps this
// account out, in the words of a message: the entry that decides for the
// account, the mask that limits it, and the command that lets the account
// in, for whoever may change the list (its owner, or root). Every refusal
// that a list decides names these, at the start, the save, the transfer
// and the outputs; a refusal by the permission bits alone is told as it
// always was.
//
// The command acts on the very file or folder judged, whoever pastes it
// (root, say): it enters the folder where the file lies and goes on only
// while that folder is the one held (inFolderAsJudged, ShellQuote.h) and
// the file under the name is the one judged (its device and inode, as stat
// shows them without following a link), and setfacl then walks "physically"
// (-R -P), so that it follows no link that somebody puts under the name in
// the moment between: a link given to setfacl is followed otherwise, and
// root's would change the list of whatever it leads to.
//
// A file that a save has replaced since is another file: the command stops
// without changing anything, and the next refusal names the file there then.

#include "AccountRights.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace files {

class HeldFolder;

// Why the list of the file held by file (any descriptor, one opened as a
// path only too), which lies under name in folder and is named shownAs in
// messages, keeps this account from want (rights::Read, Write, or'ed): a
// sentence that names the entry, the mask where it limits, and the setfacl
// that gives the account offer (what the refused work needs: reading, or
// reading and writing). "" where no list decides: the file has none, the
// owner's bits decide, or the list lets the account in (root: always).
QString whyTheListRefuses(const HeldFolder& folder, const QByteArray& name, int file, const QString& shownAs,
                          unsigned want, unsigned offer);

// The same for a folder held by descriptor (named path), whose own list
// keeps this account from want (to search it, say).
QString whyTheFolderListRefuses(int descriptor, const QString& path, unsigned want, unsigned offer);

// The entries of setfacl -m that let account in for offer where the list
// of access refuses it: a named entry of its own, which holds whatever its
// groups' entries say, and the list's mask widened where it would limit
// that entry ("u:anna:rw-,m::rw-"). A wider mask would give every other
// entry under it (named accounts, the group, named groups) what it says
// beyond the old mask: each such entry is set to what it lets its holders
// do now ("u:anna:rw-,u:gast:r--,g::r--,m::rw-"), so that the command
// gives this account alone a right.
QString entriesLettingIn(const QString& account, unsigned offer, const rights::Access& access);

// What the entries of entriesLettingIn do to the others, in the words of a
// message that follows the command on a line of its own: the mask it
// widens, each entry it sets to what it lets its holders do now, and that
// these entries lose for good what they said beyond the old mask (a mask
// widened later, by chmod g+w say, does not give it back). "" where the
// command widens no mask.
QString whatTheEntriesRestate(unsigned offer, const rights::Access& access);

// Who may change the mode or the list of a file or folder (of the owner
// st_uid): "root", or its owner "or root", in the words of a message.
QString whoMayChange(const struct stat& st, bool folder);

// ", limited by its mask" for a message, where mask takes some of want from
// the deciding entry; "" where it does not.
QString limitedByMask(const rights::Access::Entry& deciding, std::optional<unsigned> mask, unsigned want);

// The mask of a list (nullopt: a file of the permission bits alone).
std::optional<unsigned> maskOf(const rights::Access& access);

// A mode as ls -l shows it ("drwxr-sr-x"), with the "+" that ls puts after
// it where the file or folder has a list beyond its mode (withList,
// rights::listBeyondItsMode).
QString asLsShowsIt(mode_t mode, bool withList = false);

// Throws the FileError that says why this account may not write the file
// under name in folder (shownAs in messages), looked at there without
// following a link: a file whose owner may not write it is read-only
// (ReadOnlyFile), whatever the rights of the account (root may write
// anything); a refusal of its list names the entry and the command
// (NoPermission, decidedBy), one of its bits the file's owner (NoPermission).
// Returns where the account may write it, or nothing lies there.
void requireWritableIn(const HeldFolder& folder, const QByteArray& name, const QString& shownAs);

}  // namespace files
