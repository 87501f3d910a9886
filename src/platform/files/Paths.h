#pragma once

// Files and folders by their paths: whether something is there and what,
// its folder, where its links lead, its size and permissions, folders made,
// and a file replaced, moved or deleted by its name. What a path leads to as
// a file's identity: FileIdentity.h.

#include <QString>
#include <sys/types.h>

namespace files {

bool fileExists(const QString& path);
bool folderExists(const QString& path);

// The folder that holds a file or folder ("" for a root).
QString parentFolder(const QString& path);

// The file a path names once its symbolic links are followed: the path
// itself when it is no link; for a link to a file not yet there, where
// that file would be. Error 75 for links that lead round in a circle.
QString linkTarget(const QString& path);

// Puts source in the place of target in one step (rename): target, when it
// exists, is replaced; source is gone afterwards. Both must lie on the same
// file system (the same folder in practice).
void replaceFile(const QString& source, const QString& target);

// Moves a file; error 58 when the target exists. Across file systems the
// file is copied and the source deleted.
void moveFile(const QString& source, const QString& target);

// Deletes a file. Without force a read-only file is not deleted (error 70),
// whatever the rights of the account (root may delete anything).
void deleteFile(const QString& path, bool force = false);

// Size in bytes.
qint64 fileSize(const QString& path);

// Creates a folder and the folders above it that are missing; nothing
// happens when it exists.
void createFolders(const QString& path);

// Creates one folder, whose parent exists, with exactly these permission
// bits (sticky and set-group-id included, whatever the process's umask);
// a folder that exists is left as it is. Two programs making it at the
// same moment both succeed.
void createFolder(const QString& path, mode_t permissions);

// Throws a FileError when this account may not write the file or folder
// (through its links): a file whose owner may not write it is read-only
// (ReadOnlyFile), whatever the rights of the account (root may write
// anything); otherwise the account's rights decide (NoPermission, naming
// a file's owner; ReadOnlyDisk).
void requireWritable(const QString& path);

// Whether anything (a link too, even one that leads nowhere) is there.
bool entryExists(const QString& path);
bool isLink(const QString& path);
// Whether a plain file of one name is there: no link (it is not followed),
// no folder, pipe or device, no second name of a file that lies elsewhere
// too.
bool isPlainFile(const QString& path);
// What is there (a link not followed), in words of the program's language
// that a message can name it with: "eine Datei", "ein Ordner", "eine
// Verknüpfung auf /x" (where it leads, and whether that is a folder or
// nothing at all; for a link to a link, where the way of their names ends:
// ", die weiter zu /y führt"), "ein weiterer Name einer Datei, ...", "eine benannte
// Pipe", ...; "" when nothing is there.
QString whatLiesAt(const QString& path);
// The same as a sentence that names the place, what lies there and whose it
// is (the owner of a link is the link's): "An der Stelle von /d/x liegt eine
// Verknüpfung auf /y, und es gehört dem Konto anna."; "" when nothing is
// there.
QString whatLiesAtAndWhose(const QString& path);

// The permission bits of a file or folder (through its links), and setting
// them (exactly these, whatever the umask).
mode_t permissionsOf(const QString& path);
void setPermissions(const QString& path, mode_t permissions);

}  // namespace files
