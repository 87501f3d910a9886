#include "WorkingCopy.h"

#include "Accounts.h"
#include "CopyFile.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "OpenedFile.h"
#include "Paths.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "Turnable.h"
#include "Variant.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A project database counts only with its data-set table.
const QStringList ProjectTables{QStringLiteral("E1")};

// BENUTZER: every account of the installation makes its folder there, and
// nobody may remove or rename another's (the sticky bit, as on a shared
// folder of temporary files). An installation folder that hands its group
// down (set-group-id) is meant for the members of that group: BENUTZER is
// then theirs alone, and hands the group down too.
mode_t usersFolderPermissions(const QString& installationFolder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(installationFolder).constData(), &st) == 0 && (st.st_mode & S_ISGID))
        return S_ISVTX | S_ISGID | S_IRWXU | S_IRWXG;
    return S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;
}

// Something that lies in a folder's place (called where something lies) is
// no folder, its links followed: a file, a link that leads nowhere or to a
// file, a pipe. What cannot be looked at (no right to follow a link) is not
// counted: using it meets it.
bool noFolderInPlace(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return !S_ISDIR(st.st_mode);
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
}

QString databaseName() { return program::title() + QStringLiteral(".mdb"); }

// The lock file names the program that made it.
bool namesAProgram(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application);
}

// Takes the lock of the working copy. QLockFile takes over the lock of a
// program that has died; a lock file that names no program at all (a start
// killed between making it and writing it, or a damaged file) belongs to
// nobody either and is taken over too, unless a live program holds it.
bool takeLock(QLockFile& lock)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError || namesAProgram(lock))
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

QString recordOf(const QString& workingCopy) { return workingCopy + QStringLiteral(".origin"); }

// What keeps the database file held by file (named shownAs) from being one
// of this program with the tables required, in the program's words: the
// check that found it ran on the copy the program made of it (which the
// user never sees), and SQLite says what it found in English.
RuntimeError damageOf(const files::OpenedFile& file, const QString& shownAs, const QStringList& required)
{
    QString words;
    char header[16] = {};
    if (!file.isOpen()) {
        words = inProgramLanguage(QStringLiteral("%1 lässt sich nicht mehr öffnen."),
                                  QStringLiteral("%1 can no longer be opened."));
    } else if (file.size() == 0) {
        words = inProgramLanguage(QStringLiteral("%1 ist leer (0 Bytes)."), QStringLiteral("%1 is empty (0 bytes)."));
    } else if (::pread(file.descriptor(), header, sizeof header, 0) != qint64(sizeof header) ||
               std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
        words = inProgramLanguage(QStringLiteral("%1 ist keine SQLite-Datenbank."),
                                  QStringLiteral("%1 is no SQLite database."));
    } else {
        const auto sound = [&](const QStringList& tables) {
            try {
                Connection::verifyFile(shownAs, file.descriptor(), tables);
                return true;
            } catch (const RuntimeError&) {
                return false;
            }
        };
        if (sound(required)) {
            // The file is sound on its own: what the copy took along with
            // it (a log beside it) was not.
            words = inProgramLanguage(QStringLiteral("%1 ist mit dem Log, das neben ihr liegt, beschädigt."),
                                      QStringLiteral("%1 is damaged together with the log that lies beside it."));
        } else if (sound({})) {
            words = inProgramLanguage(QStringLiteral("%1 ist eine SQLite-Datenbank, aber ihr fehlen Tabellen der "
                                                     "Datensätze von TRAVENNA."),
                                      QStringLiteral("%1 is an SQLite database, but it lacks tables of the data "
                                                     "sets of TRAVENNA."));
        } else {
            words = inProgramLanguage(QStringLiteral("Die Prüfung von SQLite findet %1 beschädigt: Teile der Datei "
                                                     "sind zerstört oder fehlen."),
                                      QStringLiteral("SQLite's check finds %1 damaged: parts of the file are "
                                                     "destroyed or missing."));
        }
    }
    return RuntimeError(dberr::DamagedDatabase, words.arg(QDir::toNativeSeparators(shownAs)));
}

// Moves a leftover working copy that cannot be worked on, with its journal
// and its record of what it was taken from, out of the way under a name of
// its own in the user's folder (why: "beschaedigt", "unvollstaendig", or the
// project it belongs to), where it stays for whoever wants to look into it
// or take its work over. Returns the new name.
QString putAside(const QString& workingCopy, const QString& why)
{
    const QString aside = files::parentFolder(workingCopy) + QLatin1Char('/') + program::title() +
                          QLatin1Char('_') + why + QLatin1Char('_') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                          QStringLiteral(".mdb");
    files::moveFile(workingCopy, aside);
    if (files::fileExists(Connection::journalOf(workingCopy)))
        files::moveFile(Connection::journalOf(workingCopy), Connection::journalOf(aside));
    if (files::fileExists(recordOf(workingCopy)))
        files::moveFile(recordOf(workingCopy), recordOf(aside));
    return aside;
}

// The name under which a leftover of another project is put aside: that
// project's folder name.
QString asideFor(const QString& projectDatabase)
{
    const QString project = QFileInfo(files::parentFolder(projectDatabase)).fileName();
    return QStringLiteral("Projekt_") + (project.isEmpty() ? QStringLiteral("unbekannt") : project);
}

// The record's lines are "key=value"; a path is written percent-encoded, so
// that no character of it can end its line.
QByteArray encodedPath(const QString& path) { return path.toUtf8().toPercentEncoding("/"); }
QString decodedPath(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

}  // namespace

QString WorkingCopy::usersFolderFor(const QString& programFolder)
{
    return files::parentFolder(programFolder) + QStringLiteral("/BENUTZER");
}

QString WorkingCopy::userFolderFor(const QString& programFolder, const QString& user)
{
    return usersFolderFor(programFolder) + QLatin1Char('/') + user;
}

QString WorkingCopy::pathFor(const QString& programFolder, const QString& user)
{
    const QString users = usersFolderFor(programFolder);
    files::createFolder(users, usersFolderPermissions(files::parentFolder(users)));
    const QString folder = userFolderFor(programFolder, user);
    files::createFolder(folder, S_IRWXU);
    return folder + QLatin1Char('/') + databaseName();
}

QString WorkingCopy::projectDatabaseOf(const QString& projectsPath, const QString& project)
{
    return projectsPath + QLatin1Char('/') + project + QLatin1Char('/') + databaseName();
}

WorkingCopy::WorkingCopy() = default;

WorkingCopy::~WorkingCopy() = default;

QString WorkingCopy::path() const { return pathFor(m_place.programFolder, m_place.user); }

QString WorkingCopy::projectDatabase() const { return projectDatabaseOf(m_place.projectsPath, m_place.project); }

QString WorkingCopy::lockFileName() const { return databaseName() + QStringLiteral(".lock"); }

std::optional<WorkingCopy::Start> WorkingCopy::refusedAsOpened(const QString& project, const files::FileError& e)
{
    if (e.cause() == files::Cause::LinkNotFollowed)
        return fail(Start::Status::LinkNotFollowed, project, e);
    if (e.cause() == files::Cause::SecondName)
        return fail(Start::Status::SecondName, project, e);
    return std::nullopt;
}

WorkingCopy::Start WorkingCopy::fail(Start::Status status, const QString& named, std::optional<RuntimeError> error)
{
    Start start;
    start.status = status;
    start.named = named;
    start.error = std::move(error);
    return start;
}

WorkingCopy::Start WorkingCopy::open(const Place& place, const Questions& questions)
{
    m_place = place;
    Start facts;
    const bool usersFolderThere = files::entryExists(usersFolderFor(place.programFolder));
    if (usersFolderThere) {
        if (std::optional<Start> refused = lookAtUsersFolder(facts))
            return *refused;
    } else {
        facts.usersFolderWay = judgeUsersFolderWay();
    }
    m_usersFolderWay = facts.usersFolderWay;
    Start start = openInUsersFolder(questions);
    // BENUTZER made by this start is looked at as the next start finds it.
    if (!usersFolderThere && files::entryExists(usersFolderFor(place.programFolder)))
        lookAtUsersFolder(facts);
    start.usersFolderLink = facts.usersFolderLink;
    start.usersFolderOwner = facts.usersFolderOwner;
    start.usersFolderWay = facts.usersFolderWay;
    return start;
}

WorkingCopy::Start::UsersFolderWay WorkingCopy::judgeUsersFolderWay(uid_t* owner) const
{
    Start::UsersFolderWay way;
    const QString users = usersFolderFor(m_place.programFolder);
    const QString installation = files::parentFolder(users);
    struct stat st {};
    // Its administrator owns the installation folder (as it is, through
    // links), and may do there what he likes anyway.
    if (::stat(QFile::encodeName(installation).constData(), &st) != 0)
        return way;
    const uid_t administrator = st.st_uid;
    way.installation = files::FileIdentity{true, st.st_dev, st.st_ino};
    way.turnable = files::othersMayTurn(QFileInfo(users).absoluteFilePath(), administrator);
    // Where another account's link leads, no command goes: it chose where.
    if (::lstat(QFile::encodeName(users).constData(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != 0 &&
        st.st_uid != administrator)
        way.linkOf = files::accountName(st.st_uid);
    if (::stat(QFile::encodeName(users).constData(), &st) == 0) {
        way.folder = files::FileIdentity{true, st.st_dev, st.st_ino};
        if (owner)
            *owner = st.st_uid;
    }
    return way;
}

std::optional<WorkingCopy::Start> WorkingCopy::lookAtUsersFolder(Start& facts)
{
    // Whoever owns BENUTZER may rename every user's folder in it away, the
    // sticky bit notwithstanding: root, or the installation's administrator
    // (the owner of the installation folder), and nobody else should. A
    // link in its place can be turned elsewhere by whoever made it; one that
    // leads into a folder of another account is never followed.
    const QString users = usersFolderFor(m_place.programFolder);
    // The folder judged here is the folder the commands of the messages act
    // on: its owner is taken from the same look.
    uid_t owner = 0;
    facts.usersFolderWay = judgeUsersFolderWay(&owner);
    if (noFolderInPlace(users)) {
        // No folder can be made there, nor any user's folder in it.
        Start start = fail(Start::Status::UsersFolderNotAFolder, users);
        start.inPlace = files::whatLiesAt(users);
        start.usersFolderWay = facts.usersFolderWay;
        nameUsersGroup(start, true);
        return start;
    }
    try {
        const uid_t administrator = files::ownerOf(QFileInfo(files::parentFolder(users)).canonicalFilePath());
        const uid_t me = files::thisAccount();
        if (files::isLink(users)) {
            const QString folder = QFileInfo(users).canonicalFilePath();
            if (folder.isEmpty())
                return std::nullopt;  // cannot be followed: making the user's folder meets it and says so
            facts.usersFolderLink = folder;
        }
        if (!facts.usersFolderWay.folder.exists)
            return std::nullopt;  // gone meanwhile: making the user's folder meets it
        if (owner == 0 || owner == administrator)
            return std::nullopt;
        if (!facts.usersFolderLink.isEmpty() && owner != me) {
            Start start = fail(Start::Status::ForeignUsersFolder, users);
            start.owner = files::accountName(owner);
            start.usersFolderLink = facts.usersFolderLink;
            start.usersFolderWay = facts.usersFolderWay;
            nameUsersGroup(start, true);
            return start;
        }
        facts.usersFolderOwner = files::accountName(owner);
    } catch (const RuntimeError&) {
        // What cannot be looked at here, making the user's folder meets and
        // names.
    }
    return std::nullopt;
}

WorkingCopy::Start WorkingCopy::openInUsersFolder(const Questions& questions)
{
    QString workingCopy;
    if (std::optional<Start> refused = takeUserFolder(workingCopy))
        return *refused;
    if (std::optional<Start> refused = lockWorkingCopy(workingCopy))
        return *refused;
    // The project database's place, once for the session: every later look
    // and the saves go where it was found now.
    try {
        // Read at the start and written by every save: a link on the way is
        // followed only where its maker could read and write himself.
        m_project = files::HeldName(projectDatabase(), files::Use::Write);
    } catch (const files::LinkNotFollowed& e) {
        return fail(Start::Status::LinkNotFollowed, projectDatabase(), e);
    } catch (const files::FileError& e) {
        // The link in its place led elsewhere by the time it was followed.
        if (e.cause() == files::Cause::TurnedSinceStart)
            return turnedWhileRead(projectDatabase(), e);
        // A folder on the way the user may not search (a link may lead
        // there): the project cannot be read, whether or not it lies there.
        if (e.cause() == files::Cause::NoPermission) {
            Start start = fail(Start::Status::ProjectUnreadable, projectDatabase(), e);
            start.cause = e.cause();
            return start;
        }
    } catch (const RuntimeError&) {
        // No folder to hold: the project is missing, or a save finds no place.
    }
    // A save or a start-up killed while copying leaves its temporary copy,
    // as large as the database.
    files::removeStaleCopy(workingCopy);
    files::removeStaleCopy(m_project);
    if (std::optional<Start> ended = takeLeftover(workingCopy, questions))
        return *ended;
    return openCopyOfProject(workingCopy);
}

std::optional<WorkingCopy::Start> WorkingCopy::takeUserFolder(QString& workingCopy)
{
    using Status = Start::Status;
    const QString userFolder = userFolderFor(m_place.programFolder, m_place.user);
    // In a BENUTZER open to every account, another one can put a file (or a
    // link that leads nowhere) under this user's name before the user's
    // first start: nothing is made through it, and it is named as what it
    // is, not as a folder that cannot be made.
    if (files::entryExists(userFolder) && noFolderInPlace(userFolder)) {
        Start start = fail(Status::UserFolderNotAFolder, userFolder);
        start.inPlace = files::whatLiesAt(userFolder);
        start.owner = files::accountName(files::ownerOf(userFolder));
        return start;
    }
    try {
        workingCopy = path();
    } catch (const files::FileError& e) {
        Start start = fail(Status::NoUserFolder, userFolder, e);
        start.cause = e.cause();
        // Another account's link in BENUTZER's place is not mended through:
        // a folder is made in its place, as the installation folder gives it.
        if (e.cause() == files::Cause::NoPermission)
            nameUsersGroup(start, !m_usersFolderWay.linkOf.isEmpty());
        return start;
    } catch (const RuntimeError& e) {
        return fail(Status::NoUserFolder, userFolder, e);
    }
    // A folder of this name that another account made (or a link another
    // account put there) holds nothing of this user's: its working copy
    // could be read or replaced by that account. One of the account's own
    // that an older version left open to others' reading is made its alone.
    try {
        const uid_t me = files::thisAccount();
        uid_t owner = files::ownerOf(userFolder);
        if (owner == me)
            owner = files::ownerOf(QFileInfo(userFolder).canonicalFilePath());
        if (owner != me) {
            Start start = fail(Status::ForeignFolder, userFolder);
            start.owner = files::accountName(owner);
            return start;
        }
        if (files::permissionsOf(userFolder) != S_IRWXU)
            files::setPermissions(userFolder, S_IRWXU);
    } catch (const RuntimeError& e) {
        return fail(Status::NoUserFolder, userFolder, e);
    }
    return std::nullopt;
}

std::optional<WorkingCopy::Start> WorkingCopy::lockWorkingCopy(const QString& workingCopy)
{
    // One program per user and working copy: a second one would copy the
    // project database over the working copy that the first is editing.
    m_lock = std::make_unique<QLockFile>(workingCopy + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);  // a lock is stale only when its program has died
    if (takeLock(*m_lock))
        return std::nullopt;
    // Only a lock that a running program holds means a second program;
    // anything else is a folder where the lock cannot be made.
    if (m_lock->error() == QLockFile::LockFailedError && namesAProgram(*m_lock)) {
        Start start = fail(Start::Status::InUse, workingCopy);
        QString application;
        m_lock->getLockInfo(&start.holder.process, &start.holder.computer, &application);
        start.holder.elsewhere = start.holder.computer != QSysInfo::machineHostName();
        start.holder.since = QFileInfo(workingCopy + QStringLiteral(".lock")).lastModified();
        return start;
    }
    return fail(Start::Status::NoLock, files::parentFolder(workingCopy));
}

std::optional<WorkingCopy::Start> WorkingCopy::takeLeftover(const QString& workingCopy, const Questions& questions)
{
    // A working copy left by a run that did not end normally holds the work
    // up to the interruption. One taken from another project (the launcher
    // has handed the user another one since) is no work of this one: its
    // save would put another project's data sets in this one's place. It is
    // kept aside for its own project, and the user is not asked about it.
    if (!files::fileExists(workingCopy))
        return std::nullopt;
    const Origin origin = readOrigin(workingCopy);
    if (!origin.project.isEmpty() && !sameProject(origin.project, projectDatabase())) {
        PutAside elsewhere;
        elsewhere.project = origin.project;
        try {
            elsewhere.aside = putAside(workingCopy, asideFor(origin.project));
        } catch (const RuntimeError& moveError) {
            return fail(Start::Status::CannotMake, workingCopy, moveError);
        }
        questions.leftoverPutAside(elsewhere);
        return std::nullopt;
    }
    switch (questions.leftoverFound()) {
    case Leftover::Unanswered: return fail(Start::Status::Unanswered, workingCopy);
    case Leftover::Replace: return std::nullopt;
    case Leftover::Keep: break;
    }
    return recoverLeftover(workingCopy, origin, questions);
}

std::optional<WorkingCopy::Start> WorkingCopy::recoverLeftover(const QString& workingCopy, const Origin& origin,
                                                               const Questions& questions)
{
    // The leftover opens with its own journal, so that a write cut off by
    // the interruption is rolled back first; it is worked on only when it
    // is a sound project database with every table and column of the
    // program.
    PutAside unusable;
    try {
        ConnectionPtr leftover = Connection::openExisting(workingCopy, ProjectTables);
        leftover->checkIntegrity();
        unusable.missing = datasets::missingFrom(leftover);
        if (unusable.missing.isEmpty())
            m_connection = leftover;
        else
            leftover->close();
    } catch (const RuntimeError& e) {
        unusable.damage = e;
    }
    if (m_connection) {
        // Work that was never saved: closing offers to save it instead of
        // deleting it.
        m_changed = true;
        // What the copy was taken from, as the interrupted run knew it.
        // Without that record nobody can tell whether another user saved
        // the project since: the save asks, as it does for another's save.
        m_known = origin.state;
        recognizeOwnSave();
        Start start;
        start.status = Start::Status::Recovered;
        start.named = workingCopy;
        return start;
    }
    // Its work stays, under another name, for whoever wants to take it over
    // (a copy made before an upgrade lacks what the new version added); the
    // program goes on with the project.
    try {
        unusable.aside =
            putAside(workingCopy, unusable.damage ? QStringLiteral("beschaedigt") : QStringLiteral("unvollstaendig"));
    } catch (const RuntimeError& moveError) {
        return fail(Start::Status::CannotMake, workingCopy, moveError);
    }
    questions.leftoverPutAside(unusable);
    return std::nullopt;
}

void WorkingCopy::recognizeOwnSave()
{
    // Looked at without opening it first: only a project of the working
    // copy's size that is not as the record knows it is opened and read.
    struct stat there {};
    struct stat ours {};
    if (!m_project.isHeld() ||
        ::fstatat(m_project.folder().descriptor(), m_project.fileName().constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(there.st_mode) || ::stat(QFile::encodeName(path()).constData(), &ours) != 0 ||
        ours.st_size != there.st_size)
        return;
    // In whole milliseconds, as every look at the project's time takes it.
    const QDateTime modified =
        QDateTime::fromMSecsSinceEpoch(qint64(there.st_mtim.tv_sec) * 1000 + there.st_mtim.tv_nsec / 1000000);
    if (m_known && m_known->exists && m_known->size == there.st_size && m_known->modified == modified)
        return;
    try {
        const files::OpenedFile looked = m_project.open();
        ProjectState now = stateOf(looked, false);
        if (!now.exists || (m_known && m_known->exists && now.size == m_known->size &&
                            now.modified == m_known->modified && now.link == m_known->link))
            return;
        const files::OpenedFile own(path());
        if (!own.isOpen() || own.size() != now.size)
            return;
        now = stateOf(looked, true);
        if (m_known && now.sameContent(*m_known))
            return;
        if (own.sha256() != now.hash)
            return;
        // What a save of this copy wrote, and nothing else: a save whose
        // record went with its program (killed after its rename), or could
        // not be written.
        m_known = now;
        remember(now);
    } catch (const RuntimeError&) {
        // What cannot be looked at now is asked about at the save.
    }
}

WorkingCopy::Start WorkingCopy::turnedWhileRead(const QString& project, const files::FileError& e)
{
    Start start = fail(Start::Status::ProjectTurned, project, e);
    start.cause = files::Cause::TargetTurned;
    start.inPlace = files::whatLiesAt(project);
    try {
        start.owner = files::accountName(files::ownerOf(project));
    } catch (const RuntimeError&) {
        // Gone meanwhile: what lies there says so.
    }
    return start;
}

WorkingCopy::Start WorkingCopy::openCopyOfProject(const QString& workingCopy)
{
    const QString project = projectDatabase();
    if (!files::fileExists(project) || !m_project.isHeld())
        return fail(Start::Status::ProjectMissing, project);
    // A write that an SQLite program killed in the middle of it left in the
    // project database is no state of the project: SQLite plays its journal
    // back, and the copy takes the last commit. Copied as it lies, the file
    // would hold the unfinished write, and a save would drop the journal.
    // Only where the name led when it was resolved, and while it still does.
    try {
        m_project.requireAsResolved();
    } catch (const files::FileError& e) {
        if (e.cause() == files::Cause::TurnedSinceStart)
            return turnedWhileRead(project, e);
        throw;
    }
    try {
        Connection::settleJournal(m_project);
    } catch (const files::FileError& e) {
        if (std::optional<Start> refused = refusedAsOpened(project, e))
            return *refused;
        return fail(Start::Status::ProjectJournal, project, e);
    } catch (const RuntimeError& e) {
        return fail(Start::Status::ProjectJournal, project, e);
    }
    ProjectState taken;
    if (std::optional<Start> refused = copyProject(workingCopy, taken))
        return *refused;
    // What the start-up made goes when it ends here.
    auto removeMade = [&] {
        close();
        try {
            Connection::deleteFile(workingCopy, true);
        } catch (const RuntimeError&) {
            // The next start asks about it.
        }
    };
    std::optional<Start> refused;
    try {
        m_connection = Connection::openExisting(workingCopy, ProjectTables);
        refused = refuseIncomplete(project);
    } catch (const RuntimeError& e) {
        removeMade();
        return fail(Start::Status::CannotMake, workingCopy, e);
    }
    if (refused) {
        removeMade();
        return *refused;
    }
    m_changed = false;
    Start start;
    start.status = Start::Status::Opened;
    start.named = workingCopy;
    start.originNotRecorded = remember(taken);
    return start;
}

std::optional<WorkingCopy::Start> WorkingCopy::copyProject(const QString& workingCopy, ProjectState& taken)
{
    using Status = Start::Status;
    const QString project = projectDatabase();
    // The copy takes the working copy's place (and its journal goes) only
    // once it has passed the checks: a damaged project database leaves
    // nothing behind, and a leftover stays as it was. The project is read
    // through one descriptor: what is recorded, copied and checked is one
    // file, whatever its name leads to meanwhile.
    std::optional<files::OpenedFile> read;
    // Which side failed decides what is told: the project that is read, or
    // the working copy that is made. Told by where it failed and by the file
    // it failed on, never by how a name is spelt (a projects folder given
    // with a "/" at its end, say).
    try {
        read.emplace(m_project.open());
    } catch (const files::FileError& e) {
        if (e.cause() == files::Cause::TurnedSinceStart)
            return turnedWhileRead(project, e);
        if (std::optional<Start> refused = refusedAsOpened(project, e))
            return *refused;
        Start start = fail(Status::ProjectUnreadable, project, e);
        start.cause = e.cause();
        return start;
    } catch (const RuntimeError& e) {
        return fail(Status::CannotMake, workingCopy, e);
    }
    try {
        // Looked at before the copy: a save by someone else in between makes
        // the next save ask once too often, never once too few. The content
        // is what the copy read, unless a log beside the file counts too:
        // the one the copy takes.
        bool withLog = false;
        try {
            withLog = Connection::writeAheadLogBeside(*read).isOpen();
            taken = stateOf(*read, withLog);
        } catch (const files::FileError& e) {
            // Told by the file, not by the way its name is written (a
            // projects folder given with a "/" at its end, say): the log
            // beside the file held, which this account may not read.
            const files::FileIdentity log =
                files::entryIdentityOf(Connection::writeAheadLogOf(m_project.filePath()));
            if (!log.exists || files::entryIdentityOf(e.path()) != log)
                throw;
            throw ForeignLogError(e.number(), project, e.description());
        }
        const QByteArray copied = Connection::copyFile(*read, workingCopy, ProjectTables);
        if (!withLog)
            taken.hash = copied;
    } catch (const ForeignLogError& e) {
        return fail(Status::ForeignLog, project, e);
    } catch (const files::FileError& e) {
        // The name was turned in the moment between its look and its open.
        if (e.cause() == files::Cause::TurnedSinceStart)
            return turnedWhileRead(project, e);
        // The name led to another file than the one read when its log was to
        // be taken: that file's log is no log of the project.
        if (e.cause() == files::Cause::TargetTurned && !e.writing() && read)
            return refuseWhatWasRead(*read, e, true);
        // Reading the project is the project's rights, not the user folder's:
        // a failure to read the very file held.
        const bool reading = !e.writing() && read->isOpen() && files::identityOf(e.path()) == read->identity();
        Start start = fail(reading ? Status::ProjectUnreadable : Status::CannotMake, reading ? project : workingCopy, e);
        start.cause = e.cause();
        return start;
    } catch (const RuntimeError& e) {
        if (e.number() == dberr::DamagedDatabase && read)
            return refuseWhatWasRead(*read, e);
        return fail(Status::CannotMake, workingCopy, e);
    }
    return std::nullopt;
}

WorkingCopy::Start WorkingCopy::refuseWhatWasRead(const files::OpenedFile& read, const RuntimeError& damage,
                                                  bool turnedAtItsLog)
{
    // Whether what was read is the project's own file, its name tells: one
    // that leads to another file now was turned while the copy read it (a
    // member of the project folder can do so), and the project itself was
    // not judged; a link in its place is named with where it leads.
    const QString project = projectDatabase();
    const bool turned = turnedAtItsLog || files::identityOf(project) != read.identity();
    Start start = fail(turned ? Start::Status::ProjectTurned : Start::Status::ProjectDamaged, project,
                       turnedAtItsLog ? damage : damageOf(read, project, ProjectTables));
    if (turnedAtItsLog)
        start.cause = files::Cause::TargetTurned;
    if (turned || files::isLink(project)) {
        start.inPlace = files::whatLiesAt(project);
        try {
            start.owner = files::accountName(files::ownerOf(project));
        } catch (const RuntimeError&) {
            // Gone meanwhile: what lies there says so.
        }
    }
    return start;
}

std::optional<WorkingCopy::Start> WorkingCopy::refuseIncomplete(const QString& named)
{
    // Once at the start, rather than a failure in every window that reads
    // what is not there.
    datasets::Missing missing = datasets::missingFrom(m_connection);
    if (missing.isEmpty())
        return std::nullopt;
    close();
    Start start = fail(Start::Status::Incomplete, named);
    start.missing = std::move(missing);
    return start;
}

bool WorkingCopy::isLost() const
{
    return !files::fileExists(path()) || (m_connection && m_connection->isOpen() && m_connection->fileHasMoved());
}

files::OpenedFile WorkingCopy::openProject() const
{
    try {
        return m_project.open();
    } catch (const files::FileError& e) {
        // What lies there now is not the project as the start took it, or
        // is refused as it is opened: nothing is saved.
        if (e.cause() != files::Cause::TurnedSinceStart && !e.refusedAsOpened())
            throw;
        throw RuntimeError(e.number(), unsavedText(e));
    }
}

WorkingCopy::ProjectState WorkingCopy::stateOf(const files::OpenedFile& file, bool withContent) const
{
    ProjectState state;
    // A link by design is told with where it led at the start, which is
    // where the file is looked for and saved.
    state.link = m_project.linkedTo();
    if (!file.isOpen())
        return state;
    state.exists = true;
    state.size = file.size();
    state.modified = file.modified();
    // A save puts a new file of the saving account in the old one's place.
    struct stat st {};
    if (::fstat(file.descriptor(), &st) == 0)
        state.owner = st.st_uid;
    // The log that SQLite plays into the file (and the copy takes along):
    // only when the file's header says so, beside the file held, no link.
    const files::OpenedFile log = Connection::writeAheadLogBeside(file);
    if (log.isOpen()) {
        state.size += log.size();
        if (log.modified() > state.modified)
            state.modified = log.modified();
    }
    // The file followed by its log, as one text.
    if (withContent)
        state.hash = file.sha256(&log, &state.size);
    return state;
}

std::optional<WorkingCopy::ProjectState> WorkingCopy::changedProject() const
{
    // As SQLite gives it: a write that an SQLite program killed in the
    // middle of it left is no save of anybody's. What keeps it from being
    // given so ends the save, and is told as the save's failure. As the
    // save does it: only while the name is what it was at the start, and
    // where it led then; a journal beside whatever a turned name leads to
    // is not played back.
    try {
        m_project.requireAsResolved();
    } catch (const files::FileError& e) {
        if (e.cause() != files::Cause::TurnedSinceStart)
            throw;
        throw RuntimeError(e.number(), unsavedText(e));
    }
    try {
        Connection::settleJournal(m_project);
    } catch (const RuntimeError& e) {
        throwUnsaved(e);
    }
    const files::OpenedFile looked = openProject();
    ProjectState now = stateOf(looked, false);
    refuseNewLinkToNothing(now);
    // A project database that is gone holds nothing to overwrite.
    if (!now.exists)
        return std::nullopt;
    // As this copy knows it by its size and time: the save reads its
    // content before it writes over it.
    if (m_known && m_known->exists && now.size == m_known->size && now.modified == m_known->modified &&
        now.link == m_known->link)
        return std::nullopt;
    // Written since, or never known. The same content written anew (a
    // backup put back) is no change; any other is asked about, and the
    // answer holds for this content alone.
    now = stateOf(looked, true);
    if (m_known && now.sameContent(*m_known))
        return std::nullopt;
    return now;
}

WorkingCopy::Save WorkingCopy::save(const std::optional<ProjectState>& agreed)
{
    // Found at the last moment before the rename: the copy is discarded.
    struct SavedByOthers {
        ProjectState now;
    };
    Save done;
    ProjectState written;
    QByteArray writtenHash;
    try {
        const files::OpenedFile workingCopy(path());
        // Not even the temporary copy is made where a link this copy does not
        // know leads, when nothing lies there.
        ProjectState there;
        there.link = m_project.linkedTo();
        there.exists = m_project.folder().identityOf(m_project.fileName()).exists;
        refuseNewLinkToNothing(there);
        writtenHash = Connection::copyFile(workingCopy, m_project, datasets::tables(), [&](const files::WrittenCopy& copy) {
            // A write that an SQLite program killed in the middle of it left
            // in the project database is undone first (its journal, which the
            // copy's rename makes worthless, holds the last commit): that
            // commit is what is compared and replaced. Only while the name
            // is still what it was at the start: the file is where the start
            // found it.
            m_project.requireAsResolved();
            Connection::settleJournal(m_project);
            // One look at one file: the project is opened once, where the
            // start found it, all that is compared is taken from that file,
            // and the copy then replaces exactly it (or nothing): a name
            // turned since the start leads nothing of this save elsewhere.
            const files::OpenedFile looked = m_project.open();
            // Another save may have come while the user was asked (or since
            // the question was left out): it is not overwritten unasked.
            // Content of another size cannot be the one expected; content
            // of the same size is read to be sure.
            ProjectState now = stateOf(looked, false);
            refuseNewLinkToNothing(now);
            auto holds = [&](const std::optional<ProjectState>& expected) {
                if (!expected || !expected->exists || expected->size != now.size)
                    return false;
                if (now.hash.isEmpty())
                    now = stateOf(looked, true);
                return now.sameContent(*expected);
            };
            if (now.exists && !holds(m_known) && !holds(agreed)) {
                if (now.hash.isEmpty())
                    now = stateOf(looked, true);
                throw SavedByOthers{now};
            }
            // As the copy's descriptor knows it: its name may lead elsewhere
            // by now (it is checked once more right before the rename).
            written.exists = true;
            written.size = copy.size();
            written.modified = copy.modified();
            written.link = now.link;
            // The new file takes over the mode and group of this very file.
            return looked.found();
        });
    } catch (const SavedByOthers& found) {
        done.result = Save::Result::ProjectChanged;
        done.project = found.now;
        return done;
    } catch (const files::FileError& e) {
        throw RuntimeError(e.number(), unsavedText(e));
    } catch (const RuntimeError& e) {
        if (e.number() != dberr::DamagedDatabase)
            throwUnsaved(e);
        done.result = Save::Result::Damaged;
        done.damage = damageOf(files::OpenedFile(path()), path(), datasets::tables());
        return done;
    }
    // The working copy keeps the rollback journal: what was read of it is
    // what the project database now holds.
    written.hash = writtenHash;
    m_changed = false;
    remember(written);
    return done;
}

void WorkingCopy::refuseNewLinkToNothing(const ProjectState& now) const
{
    // A link that leads nowhere holds nothing to overwrite or ask about,
    // but a save would make a new file wherever it leads (in any folder the
    // user may write): only through a link this copy knows, whose file has
    // gone meanwhile.
    if (now.exists || !linkIsNew(now))
        return;
    throw RuntimeError(
        vberr::FileNotFound,
        unsavedText(files::whatLiesAtAndWhose(projectDatabase()) +
                        inProgramLanguage(QStringLiteral(" Diese Arbeitskopie kennt die Verknüpfung nicht: Durch sie "
                                                         "wird keine Datei angelegt."),
                                          QStringLiteral(" This working copy does not know the link: no file is "
                                                         "made through it.")),
                    inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter des Projekts prüfen, wohin die "
                                                     "Verknüpfung führen soll, und speichern Sie erneut."),
                                      QStringLiteral("Please have whoever looks after the project check where the "
                                                     "link is meant to lead, and save again.")),
                    false));
}

void WorkingCopy::throwUnsaved(const RuntimeError& e) const
{
    // What the opening of the project refused, before its journal could be
    // played back (a second name of the file, a link not followed): told as
    // every refusal that the save meets as it opens the project.
    if (const auto* refused = dynamic_cast<const files::FileError*>(&e))
        throw RuntimeError(refused->number(), unsavedText(*refused));
    // A journal that cannot be played back: its description says what to do.
    if (dynamic_cast<const HotJournalError*>(&e))
        throw RuntimeError(e.number(), unsavedText(e.description(), QString()));
    // What happened, then what became of the work, then what to do (the
    // part of the description after beforeRemedy).
    auto framed = [&](const QString& beforeRemedy, bool projectAsItWas) {
        const qsizetype remedy = e.description().indexOf(beforeRemedy);
        return RuntimeError(e.number(),
                            remedy < 0 ? unsavedText(e.description(), QString(), projectAsItWas)
                                       : unsavedText(e.description().left(remedy),
                                                     e.description().mid(remedy + beforeRemedy.size()),
                                                     projectAsItWas));
    };
    // Another program's write that went on for the whole wait.
    if (e.number() == dberr::Locked)
        throw framed(QStringLiteral("\n\n"), true);
    // The project's name turned into a link while its journal was to be
    // played back: nothing was saved, and what lies there now is not known.
    if (dynamic_cast<const NameTurnedError*>(&e))
        throw framed(QStringLiteral("\n"), false);
    throw;
}

namespace {

// What a save that failed this way may have left of the project database:
// another save may have replaced it, or (Replaced, in the moment of the
// rename) whoever replaced the copy; a name turned leads wherever it leads.
bool projectMayHaveChanged(files::Cause cause)
{
    switch (cause) {
    case files::Cause::Overtaken:
    case files::Cause::Replaced:
    case files::Cause::TargetTurned:
    case files::Cause::TurnedSinceStart: return true;
    default: return false;
    }
}

// Whom to have find out who turns the name of the project database, and
// what then: the name turns now (TargetTurned: nothing of this save was
// written; the project database is whatever the name leads to now), or
// turned since the start (nothing was written; the work is saved once the
// name leads where it led at the start again).
QString turnedNameRemedy(files::Cause cause, const QString& projectDatabase)
{
    const QString text = cause == files::Cause::TargetTurned
        ? inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter des Projekts prüfen, wer den Namen %1 "
                                           "umlenkt (wer den Projektordner schreiben darf, kann es), und speichern "
                                           "Sie erneut."),
                            QStringLiteral("Please have whoever looks after the project find out who turns the "
                                           "name %1 (whoever may write the project folder can), and save again."))
        : inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter des Projekts prüfen, wer den Namen %1 "
                                           "umgelenkt hat (wer den Projektordner schreiben darf, kann es), und ihn "
                                           "zurückstellen; speichern Sie dann erneut."),
                            QStringLiteral("Please have whoever looks after the project find out who turned the "
                                           "name %1 (whoever may write the project folder can) and put it back; "
                                           "then save again."));
    return text.arg(QDir::toNativeSeparators(projectDatabase));
}

// What to do where the failure's own words say what lies in the way.
QString remedyAfterItsOwnWords(files::Cause cause)
{
    switch (cause) {
    case files::Cause::GroupNotCarried:
        // Its words say what lets the next save carry the group.
        return inProgramLanguage(QStringLiteral("Bitte speichern Sie erneut, sobald das geschehen ist."),
                                 QStringLiteral("Please save again once that is done."));
    case files::Cause::LeftOver:
        // Its words name whose it is and the command that removes it.
        return inProgramLanguage(QStringLiteral("Bitte speichern Sie erneut, sobald sie entfernt ist."),
                                 QStringLiteral("Please save again once it has been removed."));
    default:
        // A link not followed, a folder's or a list's refusal, a second
        // name: its words say what to do.
        return QString();
    }
}

}  // namespace

QString WorkingCopy::unsavedText(const files::FileError& e) const
{
    if (projectMayHaveChanged(e.cause())) {
        const bool turned = e.cause() == files::Cause::TargetTurned || e.cause() == files::Cause::TurnedSinceStart;
        return unsavedText(e.description(),
                           turned ? turnedNameRemedy(e.cause(), projectDatabase())
                                  : inProgramLanguage(QStringLiteral("Bitte speichern Sie erneut."),
                                                      QStringLiteral("Please save again.")),
                           false);
    }
    return unsavedText(e.description(), saveRemedy(e));
}

QString WorkingCopy::saveRemedy(const files::FileError& e) const
{
    switch (e.cause()) {
    case files::Cause::NoRoom:
        return inProgramLanguage(
                   QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger (gebraucht werden etwa %1 MB) und "
                                  "speichern Sie erneut."),
                   QStringLiteral("Please make room on the disk (about %1 MB are needed) and save again."))
            .arg(vb::singleText(sizeInMb(QFileInfo(path()).size())));
    case files::Cause::NoPermission:
    case files::Cause::ReadOnlyFile:
    case files::Cause::ReadOnlyDisk:
        return inProgramLanguage(
            QStringLiteral("Bitte lassen Sie sich das Recht geben, die Projektdatenbank und ihren Ordner zu "
                           "schreiben (vom Verwalter des Projekts), und speichern Sie erneut."),
            QStringLiteral("Please have the right to write the project database and its folder given to you (by "
                           "whoever looks after the project), and save again."));
    case files::Cause::InUse:
        return inProgramLanguage(
            QStringLiteral("Bitte warten Sie, bis das andere Speichern fertig ist, und speichern Sie dann erneut."),
            QStringLiteral("Please wait until the other save has finished, and then save again."));
    case files::Cause::InTheWay:
        return inProgramLanguage(
                   QStringLiteral("Bitte lassen Sie %1 prüfen und entfernen (vom Verwalter des Projekts) und "
                                  "speichern Sie erneut."),
                   QStringLiteral("Please have %1 looked into and removed (by whoever looks after the project), "
                                  "and save again."))
            .arg(QDir::toNativeSeparators(e.path()));
    case files::Cause::FolderInTheWay:
    case files::Cause::Other:
        return inProgramLanguage(QStringLiteral("Bitte prüfen Sie den Datenträger und speichern Sie erneut."),
                                 QStringLiteral("Please check the disk and save again."));
    default:
        return remedyAfterItsOwnWords(e.cause());
    }
}

QString WorkingCopy::unsavedText(const QString& cause, const QString& remedy, bool projectAsItWas) const
{
    QString text = projectAsItWas
        ? inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht gespeichert werden: %2\n"
                                           "Sie bleibt, wie sie war; Ihre Änderungen bleiben in der "
                                           "Arbeitskopie %3."),
                            QStringLiteral("The project database %1 cannot be saved: %2\n"
                                           "It stays as it was; your changes stay in the working copy %3."))
        : inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht gespeichert werden: %2\n"
                                           "Es wurde nichts gespeichert; Ihre Änderungen bleiben in der "
                                           "Arbeitskopie %3."),
                            QStringLiteral("The project database %1 cannot be saved: %2\n"
                                           "Nothing was saved; your changes stay in the working copy %3."));
    text = text.arg(QDir::toNativeSeparators(projectDatabase()), cause, QDir::toNativeSeparators(path()));
    if (!remedy.isEmpty())
        text += QLatin1Char('\n') + remedy;
    return text;
}

QString WorkingCopy::remember(const ProjectState& project)
{
    m_known = project;
    // Only a copy recovered after an interruption reads it back. Without it
    // such a copy counts the project as changed by others: a record that
    // cannot be written anew goes, so that an older one cannot speak for
    // the project as it now is.
    QByteArray text = "project=" + encodedPath(projectDatabase()) + '\n';
    text += "exists=" + QByteArray(project.exists ? "1" : "0") + '\n';
    text += "size=" + QByteArray::number(project.size) + '\n';
    text += "modified=" + project.modified.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
    text += "sha256=" + project.hash.toHex() + '\n';
    if (!project.link.isEmpty())
        text += "link=" + encodedPath(project.link) + '\n';
    const QString record = recordOf(path());
    QSaveFile file(record);
    QString why;
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
        // A full disk may cut the file off unseen, when the system takes
        // the bytes and finds no room only as they are written out: what
        // counts is what can be read back.
        QFile written(record);
        const QByteArray back = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        if (back == text)
            return QString();
        why = inProgramLanguage(QStringLiteral("nach dem Schreiben hält die Datei %1 von %2 Bytes"),
                                QStringLiteral("after writing, the file holds %1 of %2 bytes"))
                  .arg(back.size())
                  .arg(text.size());
    } else {
        why = file.errorString();
    }
    QFile::remove(record);
    return why;
}

WorkingCopy::Origin WorkingCopy::readOrigin(const QString& workingCopy)
{
    Origin origin;
    QFile file(recordOf(workingCopy));
    if (!file.open(QIODevice::ReadOnly))
        return origin;
    QHash<QByteArray, QByteArray> values;
    QList<QByteArray> lines = file.readAll().split('\n');
    // A line cut off without its end says nothing: a path cut short would
    // name another project.
    lines.removeLast();
    for (const QByteArray& line : std::as_const(lines)) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    origin.project = decodedPath(values.value("project"));
    ProjectState state;
    bool sizeRead = false;
    state.exists = values.value("exists") == "1";
    state.size = values.value("size").toLongLong(&sizeRead);
    state.modified = QDateTime::fromString(QString::fromUtf8(values.value("modified")), Qt::ISODateWithMs);
    state.hash = QByteArray::fromHex(values.value("sha256"));
    state.link = decodedPath(values.value("link"));
    if (values.contains("exists") && sizeRead && (!state.exists || state.hash.size() == 32))
        origin.state = state;
    return origin;
}

bool WorkingCopy::sameProject(const QString& a, const QString& b)
{
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    // One project folder reached by two ways (a link on the way, a
    // relative projects path).
    const QString folderA = QFileInfo(files::parentFolder(a)).canonicalFilePath();
    return !folderA.isEmpty() && folderA == QFileInfo(files::parentFolder(b)).canonicalFilePath() &&
           QFileInfo(a).fileName() == QFileInfo(b).fileName();
}

void WorkingCopy::compact()
{
    if (!m_connection || !m_connection->isOpen())
        throw RuntimeError::objectNotSet();
    m_connection->compact();
}

void WorkingCopy::reopenIfClosed()
{
    if (m_connection && !m_connection->isOpen())
        m_connection->open(path());
}

void WorkingCopy::close()
{
    if (m_connection)
        m_connection->close();
    m_connection.reset();
}

void WorkingCopy::remove()
{
    // A working copy deleted under the program has been reported while it
    // ran; there is nothing left to delete.
    const QString file = path();
    if (files::fileExists(file))
        Connection::deleteFile(file, false);
    QFile::remove(recordOf(file));
}

void WorkingCopy::nameUsersGroup(Start& start, bool madeAnew) const
{
    // An installation for the members of one group: BENUTZER, or the
    // installation folder that makes it so, hands its group down. A
    // BENUTZER to be made anew in the place of what lies there gets the
    // installation folder's.
    const QString users = usersFolderFor(m_place.programFolder);
    try {
        const QString installation = files::parentFolder(users);
        const bool usersThere = !madeAnew && QFileInfo(users).isDir();
        QString handsDown;
        if (usersThere && (files::permissionsOf(users) & S_ISGID))
            handsDown = users;
        else if (files::permissionsOf(installation) & S_ISGID)
            handsDown = usersThere ? users : installation;
        if (handsDown.isEmpty())
            return;
        const gid_t group = files::groupOf(QFileInfo(handsDown).canonicalFilePath());
        start.usersGroup = files::groupName(group);
        start.inUsersGroup = files::inGroup(group);
    } catch (const RuntimeError&) {
        // Nothing more to tell than the refusal itself.
    }
}

void WorkingCopy::release() { m_lock.reset(); }

float WorkingCopy::sizeInMb(qint64 bytes)
{
    return vb::toSingle(vb::roundHalfEven(static_cast<double>(bytes) / 1e5) / 10.0);
}

float WorkingCopy::reductionPercent(qint64 bytesBefore, qint64 bytesAfter)
{
    // From the sizes in bytes, not from the rounded megabytes (a file of a
    // few kilobytes is 0 MB before and after); nothing to reduce is 0 %.
    if (bytesBefore <= 0)
        return 0.0f;
    const double reduction = double(bytesBefore - bytesAfter) * 100.0 / double(bytesBefore);
    return vb::toSingle(vb::roundHalfEven(reduction * 10.0) / 10.0);
}
