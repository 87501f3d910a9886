#pragma once

#include "RuntimeError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <utility>
#include <vector>

// File operations of the program, with the run-time's error numbers so that
// the error boxes read as they always have:
//   53 File not found, 58 File already exists, 70 Permission denied,
//   75 Path/File access error, 76 Path not found.
// Paths use "/"; every function throws RuntimeError on failure. A failure
// of the system itself (no room, no right to write, a read-only disk) is a
// files::FileError, whose description names the file or folder and the
// cause in the program's language.
namespace files {

// What kept the system from reading or writing a file.
enum class Cause {
    NoRoom,          // the disk (or the account's quota) is full
    NoPermission,    // the account may not read or write it (error 70)
    ReadOnlyFile,    // the file is marked read-only (error 70)
    ReadOnlyDisk,    // the file system is mounted read-only (error 70)
    InUse,           // another program is writing it right now: the temporary
                     // copy of another save (detail: who holds it locked, the
                     // program, its account and process) (error 70)
    InTheWay,        // a link or file this program did not make lies where it
                     // makes its temporary copy, or was put there the moment
                     // after it made it (detail: what lies there, and whose
                     // it is) (error 58)
    Overtaken,       // another program's save came in between while this one
                     // made its temporary copy: it found the other's copy, and
                     // the other put it in place or removed it meanwhile (error 70)
    Replaced,        // the temporary copy that this program made was replaced
                     // under its name by something it did not make (error 58)
    TargetTurned,    // the target's name led elsewhere at the last check before
                     // the rename than where the copy was to go (path: the name
                     // given; detail: where it led when the copy began, when
                     // that was through a link); read: the name that a file was
                     // opened by leads to another file now (error 58)
    TurnedSinceStart,  // a name held since the program's start (HeldName) is no
                       // longer what it was then: another link, a link where a
                       // file was, a file or nothing where a link was (path: the
                       // name; detail: what lay there at the start, in words)
                       // (error 58)
    FolderInTheWay,  // a folder lies under the name of a file to be written
                     // (path: the name) (error 75)
    LinkNotFollowed,  // a link on the way to a file in a folder where others may
                      // write is not followed by the rule for links (LinkRule.h;
                      // path: the link; thrown as files::LinkNotFollowed) (error 70)
    FolderRefuses,   // the permission bits or the access control list of a
                     // folder let this account make nothing in it (path: the
                     // folder; detail: who may not, the folder's owner, group
                     // and mode or the entry of its list that refuses, and
                     // the command that lets it, HeldFolder::whyItsModeRefuses)
                     // (error 70)
    SecondName,      // a file to be written in a folder where others may write
                     // has more than one name: it also lies elsewhere, where
                     // whatever is written into it would stand too (path: the
                     // name the program was to write) (error 75)
    AccessList,      // the access control list of a file that a new one
                     // replaces cannot be given to the new one (path: the
                     // file; detail: the system's words) (error 75)
    Other,           // anything else (error 75)
    GroupNotCarried,  // the group of a file that a new one replaces cannot be
                      // given to the new one: the account is no member, and the
                      // folder does not hand the group down (path: the file;
                      // detail: why, and what lets the next copy carry it)
                      // (error 75)
    LeftOver,        // a temporary copy that a killed copy left, which this
                     // account can neither remove nor tell from one being
                     // written (path: it; detail: its owner and the command
                     // that removes it) (error 58)
};

class FileError : public RuntimeError {
public:
    // path: the file or folder that refused; writing: whether it was being
    // written (else read). detail: the system's words for Other; for
    // NoPermission, the account that owns the file, when it is named.
    // decidedBy, for NoPermission: the sentence that names the entry of the
    // file's access control list that refuses, and the command that lets
    // the account in (files::whyTheListRefuses), where the list decides.
    FileError(Cause cause, const QString& path, bool writing, const QString& detail = QString(),
              const QString& decidedBy = QString());
    Cause cause() const { return m_cause; }
    const QString& path() const { return m_path; }
    bool writing() const { return m_writing; }
    const QString& detail() const { return m_detail; }
    // Refused by what lies under the name as it is opened: a link that its
    // maker could not use himself, or a file of several names.
    bool refusedAsOpened() const { return m_cause == Cause::LinkNotFollowed || m_cause == Cause::SecondName; }

private:
    Cause m_cause;
    QString m_path;
    bool m_writing;
    QString m_detail;
};

bool fileExists(const QString& path);
bool folderExists(const QString& path);

// The folder that holds a file or folder ("" for a root).
QString parentFolder(const QString& path);

// The file a path names once its symbolic links are followed: the path
// itself when it is no link; for a link to a file not yet there, where
// that file would be. Error 75 for links that lead round in a circle.
QString linkTarget(const QString& path);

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

class HeldFolder;
class HeldName;

// A file opened once for reading through its name, its links followed, and
// looked at and read through its descriptor from then on: in a folder where
// others may write, the name can lead to another file by the time anybody
// looks again. Only a plain file is opened: a pipe or a device put under the
// name would keep the program waiting, a folder is no file (error 75, naming
// it); what the account may not read is refused as files are. A name that
// leads nowhere leaves it closed.
class OpenedFile {
public:
    explicit OpenedFile(const QString& path);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // The name it was opened by, for messages.
    const QString& path() const { return m_path; }
    int descriptor() const { return m_descriptor; }
    // The file it holds (nothing when closed), its size and its last change.
    FileIdentity identity() const;
    // The same with its owner, group, permissions and access control list,
    // from its descriptor.
    FoundFile found() const;
    qint64 size() const;
    QDateTime modified() const;
    // The SHA-256 of its content followed by that of followedBy (when it is
    // given and open: its log, say), each read through its descriptor in
    // pieces between which pending events run (events::yieldWhenDue); the
    // bytes read come with it.
    QByteArray sha256(const OpenedFile* followedBy = nullptr, qint64* size = nullptr) const;
    // The file that belongs to this one under its name followed by ending
    // (its log, say), opened now in the folder where the name it was opened
    // by (its links followed) lies, and only while that name there still
    // leads to this very file: the name may lead to another file by now,
    // whose log is no log of this one (TargetTurned, not writing, naming
    // path()). A file opened through a HeldName is looked for in the folder
    // held, and nowhere else. It is opened without following a link in its
    // place; anything but a plain file there is not read (Other, error 75,
    // naming it). Closed when nothing lies there.
    OpenedFile besideIt(const QString& ending) const;
    // Copies the content into a descriptor of this program's own, from the
    // descriptor's current position (targetName names it in messages);
    // returns the bytes copied.
    qint64 copyInto(int target, const QString& targetName) const;
    // The folder it lies in, where it was opened through a HeldName (a
    // descriptor of its own, and its path for messages); -1 otherwise.
    int folder() const { return m_folder; }
    const QString& folderPath() const { return m_folderPath; }

private:
    friend class HeldName;
    OpenedFile(QString path, int descriptor) : m_path(std::move(path)), m_descriptor(descriptor) {}
    QString m_path;
    int m_descriptor = -1;
    // Opened through a HeldName: the folder it lies in (a descriptor of its
    // own) and its name there.
    int m_folder = -1;
    QString m_folderPath;
    QByteArray m_nameInFolder;
};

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
// it, LeftOver names its owner and the command that removes it), and one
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

// A file to be written under a name in a folder where others may write (the
// project's JPG folder, a folder the user picked). The folder is held from
// the start (its path is followed once); the file is made new in it under a
// temporary name of its own, exclusively, and written through its
// descriptor (or, for a writer that can only be given a name, through
// descriptorName(), which leads to that very file whatever lies under any
// name); commit() makes it durable and only then renames it over the name in
// the folder held. So a link under the name is replaced as a name, and what
// it leads to is never touched; a file of that name is replaced (with
// replace; without it the name must be free: error 58, also when a file
// comes there meanwhile); a folder there is named and refused
// (FolderInTheWay, error 75). Nothing of it is left unless it was committed:
// the name keeps what it had. Throws as files do, naming path (making the
// file is writing its folder: the folder is named then).
class NewFile {
public:
    NewFile(const QString& path, bool replace);
    // The same in a folder held already (see HeldFolder::under): path names
    // the file in messages, and only its last part is looked at, in that
    // folder.
    NewFile(const HeldFolder& folder, const QString& path, bool replace);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const QString& path() const { return m_path; }
    int descriptor() const { return m_fd; }
    QString descriptorName() const;
    // Appends the bytes (a full disk: NoRoom).
    void write(const QByteArray& bytes);
    // Flushes it to the disk and puts it under its name.
    void commit();
    // Removes it (nothing happens once it was committed).
    void discard();

private:
    void make();
    QString m_path;
    bool m_replace;
    std::unique_ptr<HeldFolder> m_folder;
    QByteArray m_name;
    QByteArray m_tempName;
    int m_fd = -1;
};

// A file of the bytes given written as NewFile writes it.
void writeFileIn(const QString& path, bool replace, const QByteArray& content);

// Copies a plain file that lies in a folder where others may write into a
// descriptor of this program's own, from the descriptor's current position:
// the name is opened without following a link in its place, and anything but
// a plain file (a link, a pipe, a device, a folder) is not read (Other,
// error 75, naming it). targetName names the target in messages. Returns
// the bytes copied.
qint64 copyPlainFileInto(const QString& source, int target, const QString& targetName);

// The SHA-256 of the files' contents, one after the other as one text,
// read in pieces between which pending events run (events::yieldWhenDue).
// Their size comes with it. Only plain files are read: a pipe or a device
// put under one of the names would keep the program waiting (error 75).
QByteArray sha256Of(const QStringList& paths, qint64* size = nullptr);

// Removes the temporary file that a copy to target (through its links) left
// behind when its program was killed (it is as large as the file copied).
// Only a plain file with no other name can be such a copy: a link, or a
// file of several names, is left alone (and not followed), as is a copy
// that a running program is still writing (another account's, which this
// one may not open, is told by the system's table of locks).
void removeStaleCopy(const QString& target);
// The same beside a name held since it was resolved, in the folder held.
void removeStaleCopy(const HeldName& target);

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

// The account that owns a file or folder (of a link: the link itself), and
// the one this program runs under (its effective user id).
uid_t ownerOf(const QString& path);
uid_t thisAccount();
// The account's name as the system knows it (its number when it has none).
QString accountName(uid_t account);
// The group of a file or folder (of a link: the link itself), its name as
// the system knows it (its number when it has none), and whether this
// program's account is a member of it.
gid_t groupOf(const QString& path);
QString groupName(gid_t group);
bool inGroup(gid_t group);
// Whether an account that joins the group gets more than one project's
// files: root's group (gid 0), a group of the system's own (below the first
// group it hands out to people, GID_MIN of /etc/login.defs, 1000 where it
// says nothing: disk, shadow, adm, sudo, users ...), and another account's
// own group (named as the account, its primary group), which opens that
// account's files. A box never offers to add an account to such a group.
bool groupOpensMoreThanAProject(gid_t group);
// Why a box offers no account to join such a group, in the words of a
// message: "it is root's group: who is in it may read or write every file
// of the system that belongs to it".
QString whyGroupIsNotJoined(gid_t group);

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

// A lock that a program holds on a file, as the system's table of locks
// (/proc/locks) shows it: the process that holds it (0 where the system
// does not name it to this account: a lock of an open file description of
// a process this account may not look into), and whether it is a write
// lock.
struct LockHeld {
    pid_t process = 0;
    bool write = false;
};
// The locks held on the file that descriptor holds (or, where it is -1, the
// one path leads to: its name is then looked at, never opened, since closing
// a descriptor of a file drops the record locks this process holds on it)
// on any of the length bytes from from (length 0: to the end, as far as the
// file goes or will go), byOthers: but those of this process. nullopt where
// the table cannot be read. Names the processes of locks of an open file
// description (which the table lists without) where this account may look
// into them.
std::optional<std::vector<LockHeld>> locksHeldOn(const QString& path, int descriptor, off_t from, off_t length,
                                                 bool byOthers = true);
// Who holds a lock, in the words of a message: "das Programm „sqlite3“ des
// Kontos anna (Prozess 4711)", as far as the system shows the process (its
// program, the account it runs as), else "ein Programm des Kontos <owner>"
// (owner: uid_t(-1) where not even the account is known).
QString lockHolderNamed(pid_t process, uid_t owner);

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
