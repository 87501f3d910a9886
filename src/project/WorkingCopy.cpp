#include "WorkingCopy.h"

#include "FileOps.h"
#include "ProgramInfo.h"
#include "Recordset.h"
#include "Variant.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>

namespace {

// A project database counts only with its data-set table.
const QStringList ProjectTables{QStringLiteral("E1")};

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

// Moves a damaged working copy, with its journal, out of the way under a
// name of its own in the user's folder, where it stays for whoever wants
// to look into it. Returns the new name.
QString putAside(const QString& workingCopy)
{
    const QString aside = files::parentFolder(workingCopy) + QLatin1Char('/') + program::title() +
                          QStringLiteral("_beschaedigt_") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                          QStringLiteral(".mdb");
    files::moveFile(workingCopy, aside);
    if (files::fileExists(Connection::journalOf(workingCopy)))
        files::moveFile(Connection::journalOf(workingCopy), Connection::journalOf(aside));
    return aside;
}

}  // namespace

QString WorkingCopy::userFolderFor(const QString& programFolder, const QString& user)
{
    return files::parentFolder(programFolder) + QStringLiteral("/BENUTZER/") + user;
}

QString WorkingCopy::pathFor(const QString& programFolder, const QString& user)
{
    const QString users = files::parentFolder(programFolder) + QStringLiteral("/BENUTZER");
    files::createFolders(users);
    const QString folder = users + QLatin1Char('/') + user;
    files::createFolders(folder);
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
    QString workingCopy;
    try {
        workingCopy = path();
    } catch (const RuntimeError& e) {
        return fail(Status::CannotMake, userFolderFor(place.programFolder, place.user), e);
    }
    const QString project = projectDatabase();

    // One program per user and working copy: a second one would copy the
    // project database over the working copy that the first is editing.
    m_lock = std::make_unique<QLockFile>(workingCopy + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);  // a lock is stale only when its program has died
    if (!takeLock(*m_lock)) {
        // Only a lock that a running program holds means a second program;
        // anything else is a folder where the lock cannot be made.
        if (m_lock->error() == QLockFile::LockFailedError && namesAProgram(*m_lock))
            return fail(Status::InUse, workingCopy);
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
            // only when it is a sound project database.
            try {
                ConnectionPtr leftover = Connection::openExisting(workingCopy, ProjectTables);
                leftover->checkIntegrity();
                m_connection = leftover;
                if (std::optional<Start> refused = refuseIncomplete(workingCopy))
                    return *refused;
                // Work that was never saved: closing offers to save it
                // instead of deleting it.
                m_changed = true;
                // What the copy was taken from, as the interrupted run knew
                // it; a copy without that knowledge knows no better than
                // the project database as it is now.
                m_known = readKnownState(workingCopy);
                if (!m_known) {
                    try {
                        remember(stateOf(project));
                    } catch (const RuntimeError&) {
                        // Unreadable now: the save will say so.
                    }
                }
                Start start;
                start.status = Status::Recovered;
                start.named = workingCopy;
                return start;
            } catch (const RuntimeError& e) {
                QString aside;
                try {
                    aside = putAside(workingCopy);
                } catch (const RuntimeError& moveError) {
                    return fail(Status::CannotMake, workingCopy, moveError);
                }
                questions.leftoverPutAside(e, aside);
            }
        }
    }
    if (!files::fileExists(project))
        return fail(Status::ProjectMissing, project);
    // The copy takes the working copy's place (and its journal goes) only
    // once it has passed the checks: a damaged project database leaves
    // nothing behind, and a leftover stays as it was.
    ProjectState taken;
    try {
        // Read before the copy: a save by someone else in between makes the
        // next save ask once too often, never once too few.
        taken = stateOf(project);
        Connection::copyFile(project, workingCopy, ProjectTables);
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
    remember(taken);
    Start start;
    start.status = Status::Opened;
    start.named = workingCopy;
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

WorkingCopy::ProjectState WorkingCopy::stateOf(const QString& projectDatabase)
{
    ProjectState state;
    // SQLite keeps the log beside the file that a link names.
    const QString file = files::linkTarget(projectDatabase);
    if (!QFileInfo(file).isFile())
        return state;
    state.exists = true;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {file, Connection::writeAheadLogOf(file)}) {
        const QFileInfo info(part);
        if (!info.isFile())
            continue;
        QFile f(part);
        if (!f.open(QIODevice::ReadOnly))
            throw RuntimeError(70, QStringLiteral("Permission denied"));
        if (!hash.addData(&f))
            throw RuntimeError(75, QStringLiteral("Path/File access error"));
        state.size += f.pos();
        if (!state.modified.isValid() || info.lastModified() > state.modified)
            state.modified = info.lastModified();
    }
    state.hash = hash.result();
    return state;
}

bool WorkingCopy::isSavedByOthers(const ProjectState& now) const
{
    // A project database that is gone holds nothing to overwrite.
    return m_known && now.exists && !now.sameContent(*m_known);
}

std::optional<WorkingCopy::ProjectState> WorkingCopy::changedProject() const
{
    const ProjectState now = stateOf(projectDatabase());
    if (isSavedByOthers(now))
        return now;
    return std::nullopt;
}

WorkingCopy::Save WorkingCopy::save(const std::optional<ProjectState>& agreed)
{
    const QString project = projectDatabase();
    QStringList tables = ProjectTables;
    try {
        tables += Connection::tableNamesOf(project);
    } catch (const RuntimeError&) {
        // A project database that cannot be read is no measure.
    }
    // Found at the last moment before the rename: the copy is discarded.
    struct SavedByOthers {
        ProjectState now;
    };
    Save done;
    ProjectState written;
    try {
        Connection::copyFile(path(), project, tables, [&](const QString& copy) {
            // Another save may have come while the user was asked (or since
            // the question was left out): it is not overwritten unasked.
            const ProjectState now = stateOf(project);
            if (isSavedByOthers(now) && !(agreed && now.sameContent(*agreed)))
                throw SavedByOthers{now};
            written = stateOf(copy);
        });
    } catch (const SavedByOthers& found) {
        done.result = Save::Result::ProjectChanged;
        done.project = found.now;
        return done;
    } catch (const RuntimeError& e) {
        if (e.number() != dberr::DamagedDatabase)
            throw;
        done.result = Save::Result::Damaged;
        done.damage = e;
        return done;
    }
    m_changed = false;
    remember(written);
    return done;
}

QString WorkingCopy::knownStateFileOf(const QString& workingCopy) { return workingCopy + QStringLiteral(".origin"); }

void WorkingCopy::remember(const ProjectState& project)
{
    m_known = project;
    // Only a copy recovered after an interruption reads it back. Without it
    // such a copy takes the project database as it then is; the program
    // goes on without it.
    QSaveFile file(knownStateFileOf(path()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("exists=" + QByteArray(project.exists ? "1" : "0") + '\n');
    file.write("size=" + QByteArray::number(project.size) + '\n');
    file.write("modified=" + project.modified.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n');
    file.write("sha256=" + project.hash.toHex() + '\n');
    file.commit();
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
