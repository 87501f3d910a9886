#pragma once

#include "Connection.h"
#include "DataSets.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "HeldName.h"
#include "OpenedFile.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

// The per-user working copy of the project database (cnnX) and what guards
// the user's work in it, from the start to the end of the program:
//
//   open()     refuses a user's folder that another account owns (and a
//              BENUTZER that is a link into a folder of another account, or
//              no folder at all),
//              takes the lock (one program per user and working copy),
//              removes the temporary copies that a killed copy left, offers a
//              working copy left by a run that did not end normally (opened
//              with its own journal and checked whole; a damaged one, one
//              that lacks tables or columns of the program, and one taken
//              from another project are put aside), or else copies the
//              project database as SQLite gives it (a journal that a killed
//              SQLite program left played back; read through one
//              descriptor, checked before it takes the working copy's
//              place) and opens it; a project database that lacks tables or
//              columns of the program is refused;
//   save()     puts the working copy in the place of the project database,
//              through a temporary copy and a rename, only when it is a
//              sound project database, and never over a save that another
//              program or user made since the copy was taken unless the
//              user agreed;
//   compact()  rebuilds the file in place;
//   close(), remove(), release()   at the end of the program.
//
// It shows no box: the main window asks the user through Questions, tells
// what the results say, and publishes the connection as cnnX.
class WorkingCopy {
public:
    // Where the program and the project are.
    struct Place {
        QString programFolder;  // the working copies live in BENUTZER beside it
        QString user;           // BENUTZER: the account's key
        QString projectsPath;   // PROJEKTSPFAD
        QString project;        // PROJEKT
    };

    // XMDBPFAD: <programFolder>/../BENUTZER/<user>/TRAVENNA.mdb. Makes the
    // folders that are missing; throws when it cannot. Every account of
    // the installation makes its own folder in BENUTZER, so BENUTZER is
    // made open to all of them, as a shared folder of temporary files is
    // (mode 1777: each may remove only what is its own); where the
    // installation folder hands its group down (set-group-id), to the
    // members of that group alone (mode 3770). A user's own folder is
    // made for that account alone (mode 0700).
    static QString pathFor(const QString& programFolder, const QString& user);
    static QString usersFolderFor(const QString& programFolder);
    // The user's folder of working copies, without making it.
    static QString userFolderFor(const QString& programFolder, const QString& user);
    // <projectsPath>/<project>/TRAVENNA.mdb.
    static QString projectDatabaseOf(const QString& projectsPath, const QString& project);

    // The project database file as far as a save must know it: whether
    // anybody wrote it since the working copy was taken from it. Its content
    // counts with the write-ahead log that another SQLite tool may have left
    // beside it (taken as the copy takes it: see
    // Connection::writeAheadLogBeside); a link in its place counts with the
    // file it leads to, which a save writes.
    struct ProjectState {
        bool exists = false;
        qint64 size = 0;     // bytes of the file and its log
        QDateTime modified;  // the later of the two
        QByteArray hash;     // SHA-256 of the file followed by its log; empty when not read
        QString link;        // where a link in its place leads; empty when it is no link
        uid_t owner = 0;     // the file's owner: the account whose save put it there
        bool sameContent(const ProjectState& other) const
        {
            return exists == other.exists && size == other.size && hash == other.hash && link == other.link;
        }
    };

    // The answer to the question about a working copy left by an
    // interrupted run.
    enum class Leftover {
        Keep,        // work goes on with it
        Replace,     // work goes on with a fresh copy of the project database
        Unanswered,  // nobody answered (the program is being ended)
    };
    // A leftover that cannot be worked on: it was taken from another
    // project database (project: that one; the user was not asked about
    // it), or, kept, it was damaged (damage), or it lacks tables or columns
    // of the program (missing: made by another version). It now lies at
    // aside, with all its work (and its record of what it was taken from,
    // aside + ".origin"), and work goes on with the project database.
    struct PutAside {
        QString aside;
        std::optional<RuntimeError> damage;
        datasets::Missing missing;
        QString project;
    };
    // What open() asks and tells on its way.
    struct Questions {
        std::function<Leftover()> leftoverFound;
        std::function<void(const PutAside&)> leftoverPutAside;
    };

    // Who holds the lock of the working copy, as its lock file says.
    struct LockHolder {
        qint64 process = 0;
        QString computer;      // the host name the program runs on
        bool elsewhere = false;  // another computer than this one
        QDateTime since;       // when the lock was taken
    };

    struct Start {
        enum class Status {
            Opened,          // a fresh copy of the project database
            Recovered,       // the leftover, kept: it counts as changed
            ForeignFolder,   // the user's folder belongs to another account (named; owner)
            ForeignUsersFolder,  // BENUTZER is a link into a folder of another account
                                 // (named: BENUTZER; usersFolderLink, owner, usersGroup)
            UsersFolderNotAFolder,  // BENUTZER is no folder: a file, a link that leads
                                    // nowhere or to a file, ... (named: BENUTZER; inPlace,
                                    // usersGroup)
            UserFolderNotAFolder,  // something else than a folder lies under the user's
                                   // folder's name: a file, a link that leads nowhere or
                                   // to a file, ... (named: the user's folder; inPlace, owner)
            NoUserFolder,    // the user's folder cannot be made (named, error; usersGroup)
            InUse,           // a running program holds the lock (named: the working copy; holder)
            NoLock,          // the lock file cannot be made (named: the user's folder)
            CannotMake,      // the working copy cannot be made or opened (named, error)
            ProjectMissing,  // no project database (named)
            ProjectUnreadable,  // the project database cannot be read (named, error, cause)
            ProjectDamaged,  // damaged, or no database of this program (named, error;
                             // a link in its place: inPlace, owner)
            ProjectTurned,   // what the copy read failed its check, and the project's
                             // name leads to another file now: it was turned while the
                             // copy read it (named, error, inPlace, owner); or (cause
                             // TargetTurned) the name led to another file when the log
                             // of the file read was to be taken
            ProjectJournal,  // the rollback journal that a killed SQLite program left
                             // beside the project database cannot be played back, or
                             // a program is writing the project right now (named, error)
            ForeignLog,      // the write-ahead log another SQLite program left beside
                             // the project database cannot be taken over (named, error)
            Incomplete,      // the project database lacks tables or columns of the
                             // program (named; missing)
            LinkNotFollowed,  // a link on the way to the project database is not
                              // followed by the rule for links (LinkRule.h): its
                              // maker could not read and write there himself (named:
                              // the project database; error: the link, its owner,
                              // where it leads, why, and the command that removes
                              // it); nothing of where it leads was read; or
                              // the file the link leads to now is one its maker
                              // could not use himself (error: the same)
            SecondName,      // the project database has more than one name: the
                             // same file lies elsewhere too (named, error); nothing
                             // of it was read
            Unanswered,      // the leftover question got no answer; nothing was touched
        };
        Status status = Status::CannotMake;
        QString named;  // the file or folder the message names
        std::optional<RuntimeError> error;
        // What kept the system from reading or writing, when that was it.
        std::optional<files::Cause> cause;
        datasets::Missing missing;
        QString owner;  // ForeignFolder, ForeignUsersFolder: the account that owns the folder;
                        // UserFolderNotAFolder, ProjectDamaged, ProjectTurned: the account
                        // that owns what lies there
        QString inPlace;  // UsersFolderNotAFolder, UserFolderNotAFolder, ProjectDamaged (a
                          // link), ProjectTurned: what lies there, in words
                          // (files::whatLiesAt)
        LockHolder holder;
        // BENUTZER, as every start of the installation finds it: the folder
        // a link in its place leads to (empty when it is no link), and the
        // account that owns it when that is neither root nor the owner of
        // the installation folder (its administrator): that account could
        // rename every user's folder away. Told once; the start goes on
        // (unless the link leads into another account's folder).
        QString usersFolderLink;
        QString usersFolderOwner;
        // NoUserFolder for want of the right to write in BENUTZER, where the
        // installation is made for the members of one group (BENUTZER or the
        // installation folder hands its group down): that group, and whether
        // this account is a member of it. ForeignUsersFolder: the group of a
        // BENUTZER made anew in the link's place (empty: for every account).
        QString usersGroup;
        bool inUsersGroup = false;
        // How the commands that the messages offer on BENUTZER may reach it,
        // as this start looked at it. Where an account other than root and
        // the installation's administrator could turn its name, or a folder
        // on its way, between the message and the paste (turnable,
        // files::othersMayTurn), every such command acts only on the folder
        // looked at here (by its identity; inFolderAsJudged, ShellQuote.h).
        // A link in its place that another account made is never acted
        // through (linkOf: that account): the commands put a folder in its
        // place.
        struct UsersFolderWay {
            bool turnable = true;
            // BENUTZER, or the folder a link in its place led to (nothing
            // when nothing lay there).
            files::FileIdentity folder;
            // The installation folder, in which BENUTZER lies.
            files::FileIdentity installation;
            QString linkOf;
        };
        UsersFolderWay usersFolderWay;
        // Opened: why what the working copy was taken from could not be
        // recorded beside it (empty when it was): a copy recovered after an
        // interruption will count the project as changed by others.
        QString originNotRecorded;
        bool isOpen() const { return status == Status::Opened || status == Status::Recovered; }
    };

    WorkingCopy();
    // Releases the lock; the file stays (see remove()).
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    // Makes or recovers the working copy and opens it. When it does not
    // open, nothing of the project database or of a leftover has changed,
    // and the lock, when taken, is held until release(): nobody starts on
    // the working copy while the user reads why the program ends.
    Start open(const Place& place, const Questions& questions);

    const Place& place() const { return m_place; }
    // XMDBPFAD (pathFor: makes its folders, throws when it cannot).
    QString path() const;
    QString projectDatabase() const;
    // The lock file's name (without its folder).
    QString lockFileName() const;
    // The open working copy (nullptr before open() and after close()).
    const ConnectionPtr& connection() const { return m_connection; }

    // BOAENDERUNG: the working copy holds changes not yet saved.
    bool hasChanges() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    // The file was deleted, moved or replaced while the program ran: it
    // holds nothing of this session to save.
    bool isLost() const;

    // The project database as it is now, when another program or user has
    // saved it since this working copy was taken from it or last saved into
    // it, or when this copy does not know what it was taken from (see
    // knowsOrigin); nothing when it is as this copy knows it (or gone:
    // there is nothing to overwrite). The project's size and time tell
    // whether it is as known; its content is read only when they do not
    // (the save reads it once more, right before it writes). A journal that
    // an SQLite program killed in the middle of a write left beside it is
    // played back first (Connection::settleJournal). It is looked at where
    // the start found it (see save); a name that is no longer what it was
    // at the start throws the save's message (files::Cause::TurnedSinceStart).
    // Throws when it cannot be read.
    std::optional<ProjectState> changedProject() const;
    // False for recovered work whose record of the project database it was
    // taken from is lost: every save of it counts the project as changed.
    bool knowsOrigin() const { return m_known.has_value(); }
    // Whether the project database, as it is now, is a link that this copy
    // does not know: recovered work, whose start read nothing of the
    // project, finds one that was no link when the copy was taken, or that
    // led elsewhere (or its record is lost). A save writes into the file it
    // leads to.
    bool linkIsNew(const ProjectState& now) const
    {
        return !now.link.isEmpty() && (!m_known || m_known->link != now.link);
    }

    struct Save {
        enum class Result {
            Saved,
            Damaged,         // the working copy is damaged (damage); nothing written
            ProjectChanged,  // saved by someone else, not as agreed (project); nothing written
        };
        Result result = Result::Saved;
        std::optional<RuntimeError> damage;
        ProjectState project;
    };
    // Copies the working copy over the project database. The project
    // database is replaced only by a copy that opens as a database holding
    // the 28 tables of a data set and passes SQLite's integrity check (a
    // table that another program added to the project database is not
    // asked for: whether it may go is the question about another's save);
    // it is written beside the project database and renamed into its place.
    // Where that is, the start decided once: the project database's name
    // was resolved then, and the folder where its file lay is held (for a
    // project that is a link by design, the link's text is kept and the
    // folder of the file it led to is held). The copy is made in that
    // folder and nowhere else, and only while the name is still what it was
    // at the start (the same link, or no link); a name turned since stops
    // the save (files::Cause::TurnedSinceStart), and nothing is written.
    // Right before the rename the project database must still be as this
    // copy knows it, or as it was when the user agreed to overwrite it
    // (agreed, from changedProject()); that last look opens it once, and the
    // rename replaces exactly the file it looked at (a name turned since the
    // copy began stops the save: files::Cause::TargetTurned), whose owner,
    // group and permissions the new file takes over. Other failures
    // throw; a file that the system refuses to read or write throws a
    // message that names the project database, the cause and what the user
    // can do. Only a save that went through clears the changes, and the
    // project database as written becomes what this copy knows of it. The
    // work yields to pending events as it goes.
    Save save(const std::optional<ProjectState>& agreed = std::nullopt);

    // Rebuilds the file in place under its journal: the working copy is
    // whole at every moment, and the connection stays the one everybody
    // holds.
    void compact();
    // Opens the connection again when it was left closed (after a failed
    // compaction).
    void reopenIfClosed();

    // The end: closes the connection, deletes the file (a read-only file
    // stays, error 70) with what it knows of the project database, and
    // releases the lock.
    void close();
    void remove();
    void release();

    // The sizes the save and the compaction report: bytes / 10^6 in MB
    // rounded to one decimal (half to even), single precision; the
    // reduction in percent, to one decimal, from the sizes in bytes.
    static float sizeInMb(qint64 bytes);
    static float reductionPercent(qint64 bytesBefore, qint64 bytesAfter);

private:
    Start fail(Start::Status status, const QString& named, std::optional<RuntimeError> error = std::nullopt);
    // The project file there now refused as it is opened (by the rule for
    // links: another than the one the start resolved; or one of several
    // names): nothing of it was read. Nothing for another failure.
    std::optional<Start> refusedAsOpened(const QString& project, const files::FileError& e);
    // The layout check of the open working copy; Incomplete when it lacks
    // tables or columns (the connection is then closed).
    std::optional<Start> refuseIncomplete(const QString& named);
    // The save's message for a file the system refused: the project
    // database, the cause, and what the user can do.
    QString unsavedText(const files::FileError& e) const;
    // What lets the next save through, where the project database is as it
    // was (unsavedText).
    QString saveRemedy(const files::FileError& e) const;
    // projectAsItWas: whether the project database is surely as it was
    // (else the text says that nothing of this save was saved).
    QString unsavedText(const QString& cause, const QString& remedy, bool projectAsItWas = true) const;
    // The project database where the start found it (m_project.open()),
    // a name turned since then thrown as the save's message.
    files::OpenedFile openProject() const;
    // Throws the save's message for a link in the project database's place
    // that leads nowhere and that this copy does not know (see linkIsNew):
    // a save through it would make a file wherever it leads.
    void refuseNewLinkToNothing(const ProjectState& now) const;
    // Called while e is being handled: throws the save's message for a
    // failure of SQLite on the project database (a journal that cannot be
    // played back, a lock that did not go), and any other failure as it is.
    [[noreturn]] void throwUnsaved(const RuntimeError& e) const;
    // What this copy knows of the project database, kept beside the working
    // copy (with the project database's path) so that a copy recovered after
    // an interruption still knows it, and which project it belongs to.
    // Returns why it could not be kept there ("" when it was).
    QString remember(const ProjectState& project);
    // What a working copy's record says: the project database it was taken
    // from (empty when the record does not say), and its state then
    // (nothing when the record is lost).
    struct Origin {
        QString project;
        std::optional<ProjectState> state;
    };
    static Origin readOrigin(const QString& workingCopy);
    // Whether two paths name the same project database.
    static bool sameProject(const QString& a, const QString& b);
    // BENUTZER as this start finds it (see Start, usersFolderLink and
    // usersFolderOwner, recorded in facts): a link into the folder of
    // another account is refused before anything is made in it, and so is
    // anything in its place that is no folder.
    std::optional<Start> lookAtUsersFolder(Start& facts);
    // How the commands may reach BENUTZER (Start::UsersFolderWay), from one
    // look at it; owner: the account that owns the folder it is (or leads
    // to), from the same look.
    Start::UsersFolderWay judgeUsersFolderWay(uid_t* owner = nullptr) const;
    // The rest of open(), once BENUTZER has been looked at, in its steps;
    // each step that ends the start returns how (the statuses it names).
    Start openInUsersFolder(const Questions& questions);
    // Makes the user's folder and the working copy's path (NoUserFolder,
    // ForeignFolder).
    std::optional<Start> takeUserFolder(QString& workingCopy);
    // InUse, NoLock.
    std::optional<Start> lockWorkingCopy(const QString& workingCopy);
    // A working copy left by an interrupted run: Recovered, Unanswered, or
    // CannotMake when it cannot be put aside; nothing when the start goes on
    // with a copy of the project database.
    std::optional<Start> takeLeftover(const QString& workingCopy, const Questions& questions);
    std::optional<Start> recoverLeftover(const QString& workingCopy, const Origin& origin, const Questions& questions);
    // The recovered copy knows the project as it is now where the project
    // holds exactly what the copy holds: the copy's own save, whose record
    // its program could not write (it was killed right after the rename,
    // say). Overwriting it loses nobody's work.
    void recognizeOwnSave();
    // ProjectMissing, ProjectJournal, the refusals of copyProject,
    // Incomplete, CannotMake, or Opened.
    Start openCopyOfProject(const QString& workingCopy);
    // The start that ends because the project's name led to another file
    // while it was followed or read.
    Start turnedWhileRead(const QString& project, const files::FileError& e);
    // Copies the project database as SQLite gives it to the working copy,
    // taken: what was copied (ForeignLog, ProjectUnreadable, ProjectDamaged,
    // ProjectTurned, CannotMake).
    std::optional<Start> copyProject(const QString& workingCopy, ProjectState& taken);
    // The copy of read failed its check (damage): ProjectTurned when the
    // project's name leads to another file now, else ProjectDamaged. Or
    // (turnedAtItsLog) the name led to another file when the log of read was
    // to be taken: ProjectTurned, cause TargetTurned.
    Start refuseWhatWasRead(const files::OpenedFile& read, const RuntimeError& damage, bool turnedAtItsLog = false);
    // The project database as the file opened through m_project finds it:
    // its size and time, and withContent its hash (see ProjectState; its
    // log is the one Connection::writeAheadLogBeside gives, read through
    // its descriptor).
    ProjectState stateOf(const files::OpenedFile& file, bool withContent) const;
    // NoUserFolder for want of rights: the group of an installation for
    // the members of one group (see Start::usersGroup). madeAnew: the group
    // BENUTZER takes when it is made anew in the place of what lies there.
    void nameUsersGroup(Start& start, bool madeAnew = false) const;

    Place m_place;
    // BENUTZER as this start looked at it first.
    Start::UsersFolderWay m_usersFolderWay;
    std::unique_ptr<QLockFile> m_lock;
    ConnectionPtr m_connection;
    bool m_changed = false;
    std::optional<ProjectState> m_known;
    // The project database's name as the start resolved it (by the rule
    // for links, for a save), the way of links it took, and the folder its
    // file lay in, held for the session.
    files::HeldName m_project;
};
