#pragma once

#include "FileErrors.h"
#include "FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>
#include <vector>

// The one rule for the links that the program follows where other accounts
// may write: the projects folder, a project folder, its JPG folder, the
// installation's data folder.
//
// Whoever may write such a folder can lay a link in it, to wherever he
// likes: to another project's database that he may not read or write
// himself, or to a private file of the user who follows it. The program
// runs with the rights of that user, so a link followed blindly would lend
// its maker the user's rights. So a link is followed only when its maker
// could go there himself: every link on the way to the file (the name's
// own, each link a link leads to, each link in a folder on the way,
// whatever its text, relative or absolute) must belong to
//
//   - root (an administrator's link by design),
//   - the user himself (the account this program runs under), or
//   - an account that could itself do there what the program is about to
//     do: search every folder from the root down to the file's folder and
//     read the file (Use::Read: a start, an import, a sibling's list), and
//     also write the file and its folder (Use::Write: a save, an export, an
//     output). A folder at the end is read (listed) or written in.
//
// A link of more than one name is nobody's, whoever owns it: a second name
// of root's link says nothing of who laid it where it lies (any account
// that may write a folder can, where the system lets anybody link a file
// he does not own, fs.protected_hardlinks 0). It is followed only where
// the others' rights alone could go.
//
// "Could" is decided as the system decides it (AccountRights.h): for the
// owner's uid and all of its groups as the list of accounts gives them (its
// primary group and getgrouplist; an account the system does not know has
// no groups, and one whose groups cannot be looked up, the system's lookup
// failing, is no account the link is followed for: the refusal says so), by
// the owner, group and permission bits of every folder on the
// way and of the file, and by their access control lists (named accounts,
// named groups, the mask), each read from the descriptor held, never by a
// name again. So a link grants nobody a right he does not have: a
// colleague's link to a project of the group he shares with the user
// works, and so does one to a folder that a list opens to him; a link to a
// file he may not touch does not, and neither does one to a file that a
// list keeps him out of, whatever the group's bits say.
//
// How a caller uses it:
//
//   - To hold a file by its name (the project database, the launcher's
//     archive and the presets, a database of the transfer or a sibling):
//     files::HeldName(path, use) (Use::Write for a file the program writes,
//     Use::Read for one it only reads) follows the name by this rule, link
//     by link, each looked at once, and holds the folder where the file
//     lies; open() (a descriptor: a database goes to SQLite through it,
//     heldfile::Lend in HeldFile.h, or heldfile::Shared for one that other
//     programs use at the same time, never by its name again) and the copies (files::copyFile, Connection::copyFile onto a
//     HeldName) go there alone, while requireAsResolved() finds the name's
//     way of links as it was.
//   - To hold a folder under a name (the JPG folder): HeldFolder::under(path,
//     Use::Write).
//
// What is judged is what is held, and what is used is what is judged: the
// folders on the way and the file at the end are judged by the descriptors
// held; HeldName::open() judges the very file it opens (the file under the
// name may have been replaced since the name was resolved, by a save or by
// somebody who exchanged it with another), before anything of it is read.
//
// Each throws LinkNotFollowed (a FileError, cause LinkNotFollowed, error 70)
// for the first link on the way that is not to be followed; nothing has been
// opened through it then. Its description names the link, its owner, where
// it leads and why it is not followed, and gives the command that removes it
// (single-quoted, shellQuoted) for whoever may: its owner, whoever may write
// its folder, or root. A folder missing on the way is error 76, links that
// lead round in a circle error 75, the system's refusals a FileError.
namespace files {

// What the program is about to do with what a name leads to.
enum class Use {
    Read,   // read it
    Write,  // read and write it, and make and rename files in its folder
};

// A link met on the way from a name to its file.
struct LinkOnTheWay {
    QString path;       // where it lies: its folder as the way reached it, and its name
    QByteArray text;    // what it says
    uid_t owner = 0;
    FileIdentity folder;  // the folder it lies in, as the way held it
    // It has more than one name (ln makes a second name of a link, as of
    // any file): whoever may write a folder can lay a second name of root's
    // link there, so its owner says nothing of who laid this name. It is
    // nobody's: followed only where an account of no group of its own, with
    // the others' rights alone, could go.
    bool secondName = false;
    bool operator==(const LinkOnTheWay&) const = default;
};

class LinkNotFollowed : public FileError {
public:
    // name: the name the program was given; link: the link refused; end:
    // where the way leads; why: what its owner may not do there, in words
    // of the program's language ("darf ... nicht lesen").
    LinkNotFollowed(const QString& name, const LinkOnTheWay& link, const QString& end, const QString& why);
    const QString& name() const { return m_name; }
    const LinkOnTheWay& link() const { return m_link; }
    const QString& end() const { return m_end; }
    // The owner's name as the system knows it.
    QString ownerName() const;
    // The command that removes the link ("rm '<link>'", or tied to the
    // folder it lies in: files::removeCommand).
    QString command() const;

private:
    QString m_name;
    LinkOnTheWay m_link;
    QString m_end;
};

}  // namespace files
