#pragma once

// Which file lies somewhere, and what a look at it found: the values that
// tell one file from another whatever the names that lead there.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace files {

// Which file lies somewhere: its device and inode, or nothing. Two looks
// that find the same identity found the same file, whatever the names that
// led there.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What a path leads to now, its links followed (nothing when it leads
// nowhere or cannot be looked at).
FileIdentity identityOf(const QString& path);
// What lies under a path itself, a link in its last part not followed
// (nothing when nothing lies there or it cannot be looked at).
FileIdentity entryIdentityOf(const QString& path);

// A file as a look at it found it: which file (or nothing), and its owner,
// group, permission bits and access control list as that look gave them. A
// file that replaces it takes these over (see copyFile).
struct FoundFile {
    FileIdentity identity;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t permissions = 0;
    // Its access control list as another file is given it
    // (rights::accessListOf); empty where its permission bits say everything.
    QByteArray accessList;
    bool exists() const { return identity.exists; }
};

}  // namespace files
