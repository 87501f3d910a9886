/*
 * Builds each test's own project database: the constructor copies an empty project file, made once
 * from the schema, into a fresh temporary folder, opens it as cnnX and points ProgramSettings at
 * that folder and project. Helpers insert rows through a recordset, read counts and scalars, and
 * create further database files whose connections are kept so the destructor can close them before
 * the folder is removed.
 */
#include "TestDatabase.h"

#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>

namespace {
const QString Project = QStringLiteral("TE0000.00");

// The empty project file is made from the table definitions once per test
// program and copied for each test (a copy takes far less than creating 30
// tables with their indexes and syncing them).
QString emptyProjectFile()
{
    // Static, so the folder and file last for the whole program and are made only once.
    static QTemporaryDir dir;
    static QString path;
    // path is set only after creation succeeds, so a failed attempt is retried on the next call.
    if (path.isEmpty()) {
        if (!dir.isValid())
            throw RuntimeError(dberr::OpenFailed, QStringLiteral("no temporary folder"));
        const QString p = dir.filePath(Schema::fileName(Schema::File::Project));
        // Only the file is needed; its connection is closed right away.
        Schema::createDatabase(p, Schema::File::Project)->close();
        path = p;
    }
    return path;
}
}  // namespace

TestDatabase::TestDatabase()
{
    if (!m_dir.isValid())
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("no temporary folder"));
    QDir root(m_dir.path());
    root.mkpath(Project);
    root.mkpath(QStringLiteral("BENUTZER/TEST"));
    if (!QFile::copy(emptyProjectFile(), path()))
        throw RuntimeError(dberr::OpenFailed, QStringLiteral("cannot copy the empty project file"));
    // Owner read-write, group and others read-only, whatever mode the copy took from its source.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_cnnX = Connection::openExisting(path());
    // Installs the working copy as the program's current connection.
    OpenConnections::current().cnnX = m_cnnX;
    ProgramSettings& s = ProgramSettings::current();
    s.PROJEKTSPFAD = m_dir.path();
    s.PROJEKT = Project;
}

TestDatabase::~TestDatabase()
{
    // Settings are reset, then the other connections and cnnX closed; m_dir, destroyed after this
    // body, removes the folder last.
    ProgramSettings::reset();
    for (const ConnectionPtr& c : std::as_const(m_others))
        c->close();
    m_cnnX->close();
}

QString TestDatabase::path() const
{
    return m_dir.filePath(QStringLiteral("BENUTZER/TEST/TRAVENNA.mdb"));
}

QString TestDatabase::folder() const { return m_dir.path(); }

QString TestDatabase::projectFolder() const { return m_dir.filePath(Project); }

void TestDatabase::insert(const QString& table, Values values) { insert(m_cnnX, table, values); }

void TestDatabase::insert(const ConnectionPtr& connection, const QString& table, Values values)
{
    // "WHERE 0" selects no row but gives the columns of the table.
    Recordset rs = Recordset::open(connection, QStringLiteral("SELECT * FROM [%1] WHERE 0").arg(table));
    rs.addNew();
    // Each value is set by column name; update writes the single new row.
    for (const auto& [column, value] : values)
        rs.setValue(column, value);
    rs.update();
    rs.close();
}

int TestDatabase::count(const QString& table, const QString& where, const QList<Variant>& params)
{
    QString sql = QStringLiteral("SELECT count(*) FROM [%1]").arg(table);
    // An empty where counts the whole table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return m_cnnX->scalar(sql, params).toInt32();
}

Variant TestDatabase::scalar(const QString& sql, const QList<Variant>& params) { return m_cnnX->scalar(sql, params); }

ConnectionPtr TestDatabase::createFile(Schema::File kind, const QString& path)
{
    ConnectionPtr c = Schema::createDatabase(path, kind);
    // Kept so the destructor closes it.
    m_others.append(c);
    return c;
}

ConnectionPtr TestDatabase::createArchive()
{
    return createFile(Schema::File::Archive, m_dir.filePath(Schema::fileName(Schema::File::Archive)));
}

ConnectionPtr TestDatabase::createPresets()
{
    ConnectionPtr c = createFile(Schema::File::Presets, m_dir.filePath(Schema::fileName(Schema::File::Presets)));
    // Unlike the archive, the presets become the program's current cnnX_V.
    OpenConnections::current().cnnX_V = c;
    return c;
}

ConnectionPtr TestDatabase::createSibling(Schema::File sibling)
{
    return createFile(sibling, QDir(projectFolder()).filePath(Schema::fileName(sibling)));
}
