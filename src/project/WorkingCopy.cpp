#include "WorkingCopy.h"

#include "FileOps.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "Variant.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSysInfo>

#include <sys/stat.h>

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

// Moves a leftover working copy that cannot be worked on, with its
// journal, out of the way under a name of its own in the user's folder
// (why: "beschaedigt", "unvollstaendig"), where it stays for whoever wants
// to look into it or take its work over. Returns the new name.
QString putAside(const QString& workingCopy, const QString& why)
{
    const QString aside = files::parentFolder(workingCopy) + QLatin1Char('/') + program::title() +
                          QLatin1Char('_') + why + QLatin1Char('_') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                          QStringLiteral(".mdb");
    files::moveFile(workingCopy, aside);
    if (files::fileExists(Connection::journalOf(workingCopy)))
        files::moveFile(Connection::journalOf(workingCopy), Connection::journalOf(aside));
    return aside;
}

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
    using Status = Start::Status;
    m_place = place;
    const QString userFolder = userFolderFor(place.programFolder, place.user);
    QString workingCopy;
    try {
        workingCopy = path();
    } catch (const files::FileError& e) {
        Start start = fail(Status::NoUserFolder, userFolder, e);
        start.cause = e.cause();
        return start;
    } catch (const RuntimeError& e) {
        return fail(Status::NoUserFolder, userFolder, e);
    }
    // A folder of this name that another account made (or a link another
    // account put there) holds nothing of this user's: its working copy
    // could be read or replaced by that account.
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
    } catch (const RuntimeError& e) {
        return fail(Status::NoUserFolder, userFolder, e);
    }
    const QString project = projectDatabase();

    // One program per user and working copy: a second one would copy the
    // project database over the working copy that the first is editing.
    m_lock = std::make_unique<QLockFile>(workingCopy + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);  // a lock is stale only when its program has died
    if (!takeLock(*m_lock)) {
        // Only a lock that a running program holds means a second program;
        // anything else is a folder where the lock cannot be made.
        if (m_lock->error() == QLockFile::LockFailedError && namesAProgram(*m_lock)) {
            Start start = fail(Status::InUse, workingCopy);
            QString application;
            m_lock->getLockInfo(&start.holder.process, &start.holder.computer, &application);
            start.holder.elsewhere = start.holder.computer != QSysInfo::machineHostName();
            start.holder.since = QFileInfo(workingCopy + QStringLiteral(".lock")).lastModified();
            return start;
        }
        return fail(Status::NoLock, files::parentFolder(workingCopy));
    }
    // A save or a start-up killed while copying leaves its temporary copy,
    // as large as the database.
    files::removeStaleCopy(workingCopy);
    files::removeStaleCopy(project);

    // A working copy left by a run that did not end normally holds the work
    // up to the interruption.
    if (files::fileExists(workingCopy)) {
        const Leftover answer = questions.leftoverFound();
        if (answer == Leftover::Unanswered)
            return fail(Status::Unanswered, workingCopy);
        if (answer == Leftover::Keep) {
            // The leftover opens with its own journal, so that a write cut
            // off by the interruption is rolled back first; it is worked on
            // only when it is a sound project database with every table and
            // column of the program.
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
                // Work that was never saved: closing offers to save it
                // instead of deleting it.
                m_changed = true;
                // What the copy was taken from, as the interrupted run knew
                // it. Without that record nobody can tell whether another
                // user saved the project since: the save asks, as it does
                // for another's save.
                m_known = readKnownState(workingCopy);
                Start start;
                start.status = Status::Recovered;
                start.named = workingCopy;
                return start;
            }
            // Its work stays, under another name, for whoever wants to take
            // it over (a copy made before an upgrade lacks what the new
            // version added); the program goes on with the project.
            try {
                unusable.aside = putAside(workingCopy, unusable.damage ? QStringLiteral("beschaedigt")
                                                                       : QStringLiteral("unvollstaendig"));
            } catch (const RuntimeError& moveError) {
                return fail(Status::CannotMake, workingCopy, moveError);
            }
            questions.leftoverPutAside(unusable);
        }
    }
    if (!files::fileExists(project))
        return fail(Status::ProjectMissing, project);
    // The copy takes the working copy's place (and its journal goes) only
    // once it has passed the checks: a damaged project database leaves
    // nothing behind, and a leftover stays as it was.
    ProjectState taken;
    try {
        // Looked at before the copy: a save by someone else in between makes
        // the next save ask once too often, never once too few. The content
        // is what the copy read, unless a log beside the file counts too.
        taken = lookAt(project);
        const QString log = Connection::writeAheadLogOf(files::linkTarget(project));
        const bool withLog = files::fileExists(log);
        if (withLog) {
            try {
                taken = stateOf(project);
            } catch (const files::FileError& e) {
                if (e.path() != log)
                    throw;
                throw ForeignLogError(e.number(), project, e.description());
            }
        }
        const QByteArray copied = Connection::copyFile(project, workingCopy, ProjectTables);
        if (!withLog)
            taken.hash = copied;
    } catch (const ForeignLogError& e) {
        return fail(Status::ForeignLog, project, e);
    } catch (const files::FileError& e) {
        Start start = fail(Status::CannotMake, workingCopy, e);
        start.cause = e.cause();
        return start;
    } catch (const RuntimeError& e) {
        return fail(e.number() == dberr::DamagedDatabase ? Status::ProjectDamaged : Status::CannotMake,
                    e.number() == dberr::DamagedDatabase ? project : workingCopy, e);
    }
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
        return fail(Status::CannotMake, workingCopy, e);
    }
    if (refused) {
        removeMade();
        return *refused;
    }
    m_changed = false;
    Start start;
    start.status = Status::Opened;
    start.named = workingCopy;
    start.originNotRecorded = remember(taken);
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

WorkingCopy::ProjectState WorkingCopy::lookAt(const QString& projectDatabase)
{
    ProjectState state;
    // SQLite keeps the log beside the file that a link names.
    const QString file = files::linkTarget(projectDatabase);
    if (!QFileInfo(file).isFile())
        return state;
    state.exists = true;
    for (const QString& part : {file, Connection::writeAheadLogOf(file)}) {
        const QFileInfo info(part);
        if (!info.isFile())
            continue;
        state.size += info.size();
        if (!state.modified.isValid() || info.lastModified() > state.modified)
            state.modified = info.lastModified();
    }
    return state;
}

WorkingCopy::ProjectState WorkingCopy::stateOf(const QString& projectDatabase)
{
    ProjectState state = lookAt(projectDatabase);
    if (!state.exists)
        return state;
    // The file followed by its log, as one text.
    const QString file = files::linkTarget(projectDatabase);
    QStringList parts{file};
    if (QFileInfo(Connection::writeAheadLogOf(file)).isFile())
        parts << Connection::writeAheadLogOf(file);
    state.hash = files::sha256Of(parts, &state.size);
    return state;
}

std::optional<WorkingCopy::ProjectState> WorkingCopy::changedProject() const
{
    const QString project = projectDatabase();
    ProjectState now = lookAt(project);
    // A project database that is gone holds nothing to overwrite.
    if (!now.exists)
        return std::nullopt;
    // As this copy knows it by its size and time: the save reads its
    // content before it writes over it.
    if (m_known && m_known->exists && now.size == m_known->size && now.modified == m_known->modified)
        return std::nullopt;
    // Written since, or never known. The same content written anew (a
    // backup put back) is no change; any other is asked about, and the
    // answer holds for this content alone.
    now = stateOf(project);
    if (m_known && now.sameContent(*m_known))
        return std::nullopt;
    return now;
}

WorkingCopy::Save WorkingCopy::save(const std::optional<ProjectState>& agreed)
{
    const QString project = projectDatabase();
    // Found at the last moment before the rename: the copy is discarded.
    struct SavedByOthers {
        ProjectState now;
    };
    Save done;
    ProjectState written;
    QByteArray writtenHash;
    try {
        writtenHash = Connection::copyFile(path(), project, datasets::tables(), [&](const QString& copy) {
            // Another save may have come while the user was asked (or since
            // the question was left out): it is not overwritten unasked.
            // Content of another size cannot be the one expected; content
            // of the same size is read to be sure.
            ProjectState now = lookAt(project);
            auto holds = [&](const std::optional<ProjectState>& expected) {
                if (!expected || !expected->exists || expected->size != now.size)
                    return false;
                if (now.hash.isEmpty())
                    now = stateOf(project);
                return now.sameContent(*expected);
            };
            if (now.exists && !holds(m_known) && !holds(agreed)) {
                if (now.hash.isEmpty())
                    now = stateOf(project);
                throw SavedByOthers{now};
            }
            written = lookAt(copy);
        });
    } catch (const SavedByOthers& found) {
        done.result = Save::Result::ProjectChanged;
        done.project = found.now;
        return done;
    } catch (const files::FileError& e) {
        throw RuntimeError(e.number(), unsavedText(e));
    } catch (const RuntimeError& e) {
        if (e.number() != dberr::DamagedDatabase)
            throw;
        done.result = Save::Result::Damaged;
        done.damage = e;
        return done;
    }
    // The working copy keeps the rollback journal: what was read of it is
    // what the project database now holds.
    written.hash = writtenHash;
    m_changed = false;
    remember(written);
    return done;
}

QString WorkingCopy::unsavedText(const files::FileError& e) const
{
    const QString project = QDir::toNativeSeparators(projectDatabase());
    QString remedy;
    switch (e.cause()) {
    case files::Cause::NoRoom:
        remedy = inProgramLanguage(
            QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger (gebraucht werden etwa %1 MB) und "
                           "speichern Sie erneut."),
            QStringLiteral("Please make room on the disk (about %1 MB are needed) and save again."));
        remedy = remedy.arg(vb::singleText(sizeInMb(QFileInfo(path()).size())));
        break;
    case files::Cause::NoPermission:
    case files::Cause::ReadOnlyFile:
    case files::Cause::ReadOnlyDisk:
        remedy = inProgramLanguage(
            QStringLiteral("Bitte lassen Sie sich das Recht geben, die Projektdatenbank und ihren Ordner zu "
                           "schreiben (vom Verwalter des Projekts), und speichern Sie erneut."),
            QStringLiteral("Please have the right to write the project database and its folder given to you (by "
                           "whoever looks after the project), and save again."));
        break;
    case files::Cause::Other:
        remedy = inProgramLanguage(QStringLiteral("Bitte prüfen Sie den Datenträger und speichern Sie erneut."),
                                   QStringLiteral("Please check the disk and save again."));
        break;
    }
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht gespeichert werden: %2\n"
                                            "Sie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie "
                                            "%3.\n%4"),
                             QStringLiteral("The project database %1 cannot be saved: %2\n"
                                            "It stays as it was; your changes stay in the working copy %3.\n%4"))
        .arg(project, e.description(), QDir::toNativeSeparators(path()), remedy);
}

QString WorkingCopy::knownStateFileOf(const QString& workingCopy) { return workingCopy + QStringLiteral(".origin"); }

QString WorkingCopy::remember(const ProjectState& project)
{
    m_known = project;
    // Only a copy recovered after an interruption reads it back. Without it
    // such a copy counts the project as changed by others: a record that
    // cannot be written anew goes, so that an older one cannot speak for
    // the project as it now is.
    const QString record = knownStateFileOf(path());
    QSaveFile file(record);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("exists=" + QByteArray(project.exists ? "1" : "0") + '\n');
        file.write("size=" + QByteArray::number(project.size) + '\n');
        file.write("modified=" + project.modified.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n');
        file.write("sha256=" + project.hash.toHex() + '\n');
        if (file.commit())
            return QString();
    }
    const QString why = file.errorString();
    QFile::remove(record);
    return why;
}

std::optional<WorkingCopy::ProjectState> WorkingCopy::readKnownState(const QString& workingCopy)
{
    QFile file(knownStateFileOf(workingCopy));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    ProjectState state;
    bool sizeRead = false;
    state.exists = values.value("exists") == "1";
    state.size = values.value("size").toLongLong(&sizeRead);
    state.modified = QDateTime::fromString(QString::fromUtf8(values.value("modified")), Qt::ISODateWithMs);
    state.hash = QByteArray::fromHex(values.value("sha256"));
    if (!values.contains("exists") || !sizeRead || (state.exists && state.hash.size() != 32))
        return std::nullopt;
    return state;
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
    QFile::remove(knownStateFileOf(file));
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
