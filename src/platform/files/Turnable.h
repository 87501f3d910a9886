#pragma once

// Who could turn a path between two looks (whoMayTurn, othersMayTurn), and
// the command a message offers to remove a name, tied to the folder looked
// at where the path to it could be turned.

#include "FileIdentity.h"

#include <QString>
#include <optional>
#include <sys/types.h>

namespace files {

// Whether an account other than root and the one trusted could turn what
// the absolute path leads to between two looks: rename or replace what lies
// on its way (a folder, a link, its last part) or put something under a
// name there. An account may do so in a folder that it owns, and in one
// that it may write, unless the folder's sticky bit keeps it to what is its
// own. Judged by the owners and permission bits of what lies there, links
// not followed and then along where each leads, and erring on the side of
// "could": a group's right to write counts for any member (under an access
// control list the group's bits are its mask, which every entry that lets
// an account write lies under), and what cannot be looked at counts. A last
// part that is not there is a name to be made: in a folder with the sticky
// bit nobody can take it from whoever makes it.
bool othersMayTurn(const QString& path, uid_t trusted);
// The same judgement, telling where and why: the first place on the way (as
// the walk reached it, links followed) at which such an account could turn
// the path, and the cause; nothing where none could. withContent: the last
// part, a file to be run (the database tool), counts with what it holds:
// it too may belong to root and the one trusted alone, and be written by
// nobody else; one that is not there could be laid there by whoever may
// write its folder, sticky or not (the folder is the place then).
struct Turnable {
    enum class Cause {
        OwnedByAnother,  // the place belongs to the account owner
        GroupMayWrite,   // its group may write it (group: the group; under a list, an entry the mask lets)
        OthersMayWrite,  // every account may write it
        NotSeen,         // it cannot be looked at, or is not what the way needs there
    };
    QString place;
    Cause cause = Cause::NotSeen;
    uid_t owner = 0;
    gid_t group = 0;
    bool folder = false;
};
std::optional<Turnable> whoMayTurn(const QString& path, uid_t trusted, bool withContent = false);

// The command that a message offers to remove what lies under name in the
// folder at folderPath (identified: the folder the program looked at):
// "rm '<folder>/<name>'". rm removes a name (a link, never what it leads
// to; no folder), but the folders on its path are followed: where another
// account than root could turn that path between the message and the
// paste (othersMayTurn), the same name in a folder of his choice would go,
// so the command is then tied to the folder looked at (inFolderAsJudged,
// ShellQuote.h) and removes the name there: "... && rm '<name>'".
QString removeCommand(const QString& folderPath, const FileIdentity& folder, const QString& name);
// The same where the caller has judged whether the path can be turned
// (turnable), by whom it trusts.
QString removeCommand(const QString& folderPath, const FileIdentity& folder, const QString& name, bool turnable);

}  // namespace files
