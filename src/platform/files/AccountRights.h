#pragma once

// What an account could do with a file or folder, as the system decides it:
// the one judgement behind the rule for links (LinkRule.h: could the maker
// of a link go where it leads himself?), the journals that the program lets
// SQLite take (LeftJournal.h: may every account that may write the journal
// change the database?) and the messages that say why a folder keeps an
// account out.
//
// The system decides by the file's owner, group and permission bits and by
// its access control list (ACL, setfacl), which an administrator who shares
// projects among several groups, or keeps one member out of a project of his
// group, sets on folders and files. The rule, as the kernel applies it:
//
//   - root may read and write every file and search every folder;
//   - the file's owner has the owner's rights (user::), and only those: that
//     he could change them first does not count, what counts is what he may
//     do as the file is;
//   - an account named in the list (user:name:) has the rights of its entry,
//     as far as the list's mask allows;
//   - a member of the file's group (group::) or of a group named in the list
//     (group:name:) has the rights of one of these entries that grants what
//     is asked, as far as the mask allows; a member of such groups whose
//     entries grant none of it is refused (the others' rights do not count
//     for him);
//   - everybody else has the others' rights (other::);
//   - but a list whose mask is empty (mask::---) is not read at all: the
//     owner has the owner's rights, a member of the file's group the mask's
//     (none) where the others' bits grant some of what is asked, everybody
//     else the others' (the kernel reads a list only where the group's bits
//     of the mode, which stand for the mask, grant anything).
//
// A file without a list of its own is judged by its permission bits alone,
// which is the same rule with no named entries and no mask. The list is read
// from the descriptor the program holds (the system's ACL library), never by
// the file's name again: what is judged is what is held.
//
// Which groups another account is a member of is asked of the list of
// accounts installed (AccountList, Accounts.h). The list tells the groups an
// account had at its last login no better than the system's own sessions
// carry them: a journal is never taken on its strength alone
// (holdersBeyond).

#include "Accounts.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace files::rights {

// What is asked of a file or folder: any of them, or'ed together.
enum Want : unsigned {
    Read = 4,
    Write = 2,
    Search = 1,  // of a folder: pass through it to what lies in it
};

// Who may do what with a file: its owner, group and permission bits and the
// entries of its access control list.
class Access {
public:
    // One entry of the list: a named account, a named group, or one of the
    // entries every list has.
    struct Entry {
        enum class Tag { Owner, User, Group, NamedGroup, Mask, Others };
        Tag tag;
        unsigned id = 0;      // of a named account or group
        unsigned bits = 0;    // Read | Write | Search
    };

    // A file of these bits and no list of its own.
    Access(uid_t owner, gid_t group, mode_t mode);
    // A file of these bits with a list of its own beyond them: its entries
    // in any order (they are kept in the order the system checks them:
    // owner, named accounts, group, named groups, mask, others).
    Access(uid_t owner, gid_t group, mode_t mode, std::vector<Entry> list);
    // As the file held by descriptor (any descriptor, one opened as a path
    // only, O_PATH, too) is now: its status and its list, read through the
    // descriptor (a path only is read through /proc/self/fd). Throws a
    // FileError naming path when the system refuses either.
    static Access of(int descriptor, const QString& path);

    uid_t owner() const { return m_owner; }
    gid_t group() const { return m_group; }
    mode_t mode() const { return m_mode; }
    // Whether the file has a list of its own beyond its permission bits.
    bool hasList() const { return m_hasList; }
    const std::vector<Entry>& entries() const { return m_entries; }

    // Whether account may do want (Read, Write, Search or'ed) here.
    bool lets(const Account& account, unsigned want) const;
    // The entry that decides for account (the owner's, its named one, the
    // first of its groups' that grants want, the first of its groups', or
    // the others'), and the mask that limits it (nullopt: none does). Under
    // an empty mask the kernel looks at no entry of the list but the mask
    // itself, which holds for a member of the file's group where the
    // others' bits grant some of want, and the others' entry.
    const Entry& decidingEntry(const Account& account, unsigned want, std::optional<unsigned>* mask = nullptr) const;

private:
    uid_t m_owner = 0;
    gid_t m_group = 0;
    mode_t m_mode = 0;
    bool m_hasList = false;
    std::vector<Entry> m_entries;  // in the system's order: owner, users, group, groups, mask, others
};

// Whether the account uid (as the list installed knows it) may do want with
// the file or folder held by descriptor (path names it in messages). Throws
// LookupFailed where the list cannot say which groups uid is in.
bool may(uid_t account, int descriptor, const QString& path, unsigned want);

// An entry as getfacl writes it ("user:anna:r-x", "mask::rw-"), its
// account or group named as the system knows it.
QString written(const Access::Entry& entry);
// Rights as ls and getfacl write them ("r-x").
QString bitsWritten(unsigned bits);

// Whether ls shows a "+" after the mode of what descriptor holds: it has an
// access list beyond its permission bits, or (a folder) a default list.
bool listBeyondItsMode(int descriptor);

// The access control list of a file as it is to be given to another file
// (a save's new file takes the list of the file it replaces): empty for a
// file whose permission bits say everything.
QByteArray accessListOf(int descriptor, const QString& path);
// Gives the file held by descriptor the list (as accessListOf read it): the
// list's entries and with them its permission bits. Throws a FileError
// naming path when the system refuses it.
void giveAccessList(int descriptor, const QByteArray& list, const QString& path);
// Whether the folder held by descriptor gives what is made in it a list of
// its own (a default access control list: setfacl -d).
bool hasDefaultList(int folder);
// Gives the folder held by made (made in folder a moment ago) the access
// list that folder's default list gives a folder made there, whatever mode
// it was made with. Throws a FileError naming path when the system refuses.
void giveDefaultListOf(int folder, int made, const QString& path);

// Who may do something with a file, as classes of accounts that its access
// names: one account, every member of one group, or everybody. Judged as
// the kernel grants it (see above), for the files the program takes from
// other accounts: a journal or a log is played into a database only
// where every account that may write it may change the database too
// (NameAccess, below).
struct Holder {
    enum class Kind { Account, Group, Everybody };
    Kind kind = Kind::Everybody;
    unsigned id = 0;  // the account's uid, the group's gid
    bool operator==(const Holder&) const = default;
};

// Every holder of want on the file of access (root aside, who may do
// anything): its owner (he may give himself any right on his own file,
// whatever its bits say), each account named in its list whose entry grants
// want under the mask, its group and each group named in its list whose
// entry grants it under the mask, and everybody where the others' entry
// grants it.
std::vector<Holder> holdersOf(const Access& access, unsigned want);

// What lets an account change what the name of a file holds, as the kernel
// lets it: writing the file itself, or writing and searching the folder it
// lies in (and so renaming a file of its own over the name), where the
// folder is not sticky; in a sticky folder (the others' t bit) only the
// file's owner or the folder's may rename over a name there. An account the
// file's list keeps to reading may so still replace the file, where it may
// write the folder.
//
// Whatever the rights say, the system keeps every account but root from
// either way where the files or their mounts say so. Nobody writes a file
// in place (over its pages) that is append-only or immutable (chattr +a,
// +i: an append-only file only grows at its end) or that lies on a file
// system mounted read-only. Nobody replaces what a name holds where the file is
// append-only or immutable, where its folder is (nothing in it is removed
// or renamed over), where the folder's file system is mounted read-only,
// or where the name is a mount point (a file bound over it, mount --bind:
// its rename and its removal fail for everybody, root too).
struct NameAccess {
    // Whether the system keeps every account from a way, whatever the
    // rights: Unseen where a look at the flags or the mounts failed.
    enum class Kept { No, Yes, Unseen };

    Access file;
    std::optional<Access> folder;  // none: only the file itself counts
    Kept writing = Kept::No;       // the file written in place
    Kept replacing = Kept::No;     // what its name holds replaced in the folder
    // Where a look failed: the sentence that says which, with the system's
    // words.
    QString unseen;

    bool sticky() const;

    // The file held by descriptor file (path names it) as it and its mount
    // are now, and, where folder is a descriptor (not -1), the folder it
    // lies in, held, under its name: their rights, flags and mounts, read
    // through the descriptors (a path only, O_PATH, too). Throws a
    // FileError naming path or folderPath where the rights cannot be read.
    static NameAccess of(int file, const QString& path, int folder = -1, const QString& folderPath = QString());
};

// Those who may write the file of a, not every account of whom may change
// what the name of b holds (NameAccess): as narrow as the files tell it (an
// account of a group whose members may write b, but whom b's list names and
// refuses, is told as that account; a group none of whose entries in b
// grant it, as the group). Empty when every account that may write a may
// change b too.
//
// Which groups an account is a member of is asked of the list of accounts
// installed (accountOf) only for the accounts a itself names (its owner,
// the accounts its list names): a session keeps the groups it was started
// with, and another account's session cannot be seen. So a group that may
// write a counts as carried by every account that b (or b's folder) names
// by itself: each such account counts as a possible member of every group
// that may write a, and a member of a group counts as one whatever other
// groups it carries. A lookup that fails throws LookupFailed.
//
// A way the system keeps from everybody is nobody's (NameAccess::Kept).
// Where a look at it failed (Unseen) and the answer turns on it, throws a
// RuntimeError that says so (b.unseen): it is never taken as open.
std::vector<Holder> holdersBeyond(const Access& a, const NameAccess& b);

}  // namespace files::rights
