#include "WorkingCopy.h"

#include "FileOps.h"
#include "ProgramInfo.h"
#include "Recordset.h"
#include "Variant.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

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
                // Work that was never saved: closing offers to save it
                // instead of deleting it.
                m_changed = true;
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
    try {
        Connection::copyFile(project, workingCopy, ProjectTables);
    } catch (const RuntimeError& e) {
        return fail(e.number() == dberr::DamagedDatabase ? Status::ProjectDamaged : Status::CannotMake,
                    e.number() == dberr::DamagedDatabase ? project : workingCopy, e);
    }
    try {
        m_connection = Connection::openExisting(workingCopy, ProjectTables);
    } catch (const RuntimeError& e) {
        // What the start-up made goes with it.
        try {
            Connection::deleteFile(workingCopy, true);
        } catch (const RuntimeError&) {
            // The next start asks about it.
        }
        return fail(Status::CannotMake, workingCopy, e);
    }
    m_changed = false;
    Start start;
    start.status = Status::Opened;
    start.named = workingCopy;
    return start;
}

bool WorkingCopy::isLost() const
{
    return !files::fileExists(path()) || (m_connection && m_connection->isOpen() && m_connection->fileHasMoved());
}

std::optional<RuntimeError> WorkingCopy::save()
{
    const QString project = projectDatabase();
    QStringList tables = ProjectTables;
    try {
        tables += Connection::tableNamesOf(project);
    } catch (const RuntimeError&) {
        // A project database that cannot be read is no measure.
    }
    try {
        Connection::copyFile(path(), project, tables);
    } catch (const RuntimeError& e) {
        if (e.number() != dberr::DamagedDatabase)
            throw;
        return e;
    }
    m_changed = false;
    return std::nullopt;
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
