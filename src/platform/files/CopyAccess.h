#pragma once

// Who may read and write the file that a copy puts in a target's place (the
// save's new project file), and when. For the copy of this room (CopyFile);
// callers use files::copyFile.
//
// The copy is made for its maker alone (0600) and written so: nobody else
// can open it while it is written and checked, and so nobody holds a
// descriptor of it that would outlive its rename into the target's place.
// Only then does it get the access of the very file it replaces (or, where
// none was, what its folder gives a new file), with the last of the steps
// below the one that lets anybody else in: up to it, the copy is no wider
// open than to the saver and the owner it is given.

#include "FileIdentity.h"

#include <QString>

namespace files {

class HeldFolder;

// Gives the copy held by fd (made in folder, to take the place of old)
// old's owner where this account may give it (root), old's group, and then
// in one step old's permission bits and access control list. What decides
// who may read or write the file and cannot be carried over stops the copy
// before anything is replaced: a group that this account may not give and
// its folder does not hand down (GroupNotCarried, naming what lets the next
// copy carry it), a list that the system refuses (AccessList). shownAs names
// the target in messages.
void giveCopyTheAccessOf(int fd, const FoundFile& old, const HeldFolder& folder, const QString& shownAs);

// Gives the copy held by fd what folder gives a file made there with the
// mode 0666: the entries of its default access control list (setfacl -d)
// limited by that mode, or without one the mode less this program's umask.
void giveCopyWhatItsFolderGives(int fd, const HeldFolder& folder, const QString& shownAs);

}  // namespace files
