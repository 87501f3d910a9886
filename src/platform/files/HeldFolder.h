#pragma once

#include "AccountRights.h"
#include "FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace files {

enum class Use;

// A folder opened once by its path and held from then on: what is made,
// looked at, removed and renamed in it happens in that very folder, whatever
// its path leads to meanwhile (another account that may write the folder
// above can rename it away and put something else, or a link, in its place).
// It is held as a path only (O_PATH): the account needs no right to read it.
class HeldFolder {
public:
    HeldFolder() = default;
    // Opens the folder at path, its links followed; throws as files do
    // (error 76 when nothing is there, a FileError for the system's
    // refusals, error 75 naming it when it is no folder).
    explicit HeldFolder(const QString& path);
    // The folder under the last part of path, which lies in a folder where
    // others may write (the project's JPG folder), by the one rule for links
    // (LinkRule.h): every link on the way to the folder, from the root on,
    // is followed only when it belongs to root, to this account, or to an
    // account that could itself do use in that folder (Use::Write: make
    // files in it). A link refused throws LinkNotFollowed; the folders
    // looked at on the way and the folder at the end are held one by one
    // and judged by what is held, so what is held is what was judged. Error
    // 76 when nothing lies there (or a link leads nowhere); anything else
    // that is no folder, error 75 naming path.
    static HeldFolder under(const QString& path, Use use);
    // The folder that descriptor holds (taken over: it is closed here),
    // named path in messages.
    static HeldFolder adopt(int descriptor, const QString& path);
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // The path it was opened by, for messages.
    const QString& path() const { return m_path; }
    // Which folder it is.
    FileIdentity identity() const;
    // What lies under the name (a link not followed).
    FileIdentity identityOf(const QByteArray& name) const;
    // Whether the name still leads to the open file.
    bool names(const QByteArray& name, int fd) const;
    // Writes its entries to the disk (a rename in it, say).
    void sync() const;
    // The same folder held once more, by descriptors of its own.
    HeldFolder duplicate() const;

    // Makes the folder name in it as this folder is for the accounts: with
    // its group and its permission bits (set-group-id and sticky included),
    // whatever this account's umask, set through a descriptor of the folder
    // made and never by a name that others may turn meanwhile. So the first
    // member of a project who makes its JPG folder leaves it to the
    // project's group as the project folder is, not to his umask. Where this
    // folder has a default access control list (setfacl -d), the folder
    // made keeps what that list gave it (its entries, and the bits that
    // stand for them); only the set-group-id and sticky bits are added.
    // Returns the folder made, held (path names it in messages). Error 58
    // when something lies under the name (made meanwhile by another: the
    // caller looks at it by the rule for links); a folder whose bits or list
    // keep this account out, FolderRefuses; otherwise as files throw. A
    // folder that another account put in the place of the one made before
    // it could be opened keeps its group and mode.
    HeldFolder makeFolder(const QByteArray& name, const QString& path) const;

    // Why this account may make nothing in the folder by its permission
    // bits (its owner's for its owner, its group's for a member, the
    // others' for everybody else) or by its access control list: a sentence
    // that names the account, the folder, its owner, group and mode (as ls
    // shows it) and the command that lets the account in, for whoever may
    // give it (the folder's owner or root): chmod g+w for a member of its
    // group, chgrp to the group of the folder above first for a member of
    // that group only, adduser for an account of neither; for a folder with
    // a list, the entry that keeps the account out (its group's, or the
    // others'; and the mask that limits it) and the setfacl that lets it in:
    // under a list the group's bits are its mask, and neither chmod g+ nor
    // a new member of the group need let anybody in. Every such command acts
    // on this very folder, whoever pastes it (root, say): it enters the
    // folder by its path and stops unless it is the folder held
    // (inFolderAsJudged, ShellQuote.h), since whoever may write the folder
    // above may put a link to any folder in its place meanwhile. "" when
    // its bits and list let the account in (root: always): something else
    // refused then.
    QString whyItsModeRefuses() const;

    // Why the folder's sticky bit keeps this account from replacing (or
    // removing) the file under name, though it may write the folder: in a
    // folder with the sticky bit only the file's owner, the folder's owner
    // and root may. A sentence that names the account, the file, its owner,
    // the folder, its owner and mode (as ls shows it), and the command that
    // takes the bit off (chmod -t), for the folder's owner or root, tied to
    // this very folder as above; "" where the bit does not keep the account
    // from it (no bit, its own file or folder, root, nothing under the name).
    QString whyItsStickyBitRefuses(const QByteArray& name) const;

private:
    // The same for a folder whose access control list (of access) decides
    // for this account by deciding (limited by mask, where one limits it).
    QString whyItsListRefuses(const struct stat& st, const rights::Access& access,
                              const rights::Access::Entry& deciding, std::optional<unsigned> mask) const;
    QString m_path;
    int m_fd = -1;
    // The same folder opened for reading when the account may (a folder is
    // synced through it), at once: no later open of the folder by anything.
    int m_readable = -1;
};

// Throws why a rename into the place of name in folder failed (err): the
// folder's sticky bit, or its bits or list, where they refused it
// (FolderRefuses, naming what decides and the command that lets the account
// do it), otherwise as files throw, naming the folder.
[[noreturn]] void throwRenameRefused(int err, const HeldFolder& folder, const QByteArray& name);

}  // namespace files
