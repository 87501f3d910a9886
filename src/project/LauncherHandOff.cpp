#include "LauncherHandOff.h"

#include "FileErrors.h"
#include "LinkRule.h"
#include "Paths.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "ReportedFailures.h"
#include "Schema.h"
#include "StepRunner.h"

#include <QDir>
#include <algorithm>
#include <utility>

namespace {

const ConnectionPtr& requireOpen(const ConnectionPtr& c)
{
    if (!c || !c->isOpen())
        throw RuntimeError::objectNotSet();
    return c;
}

// The columns of the hand-off table that the archive lacks ("ADMIN.PROG"),
// by name: the launcher may keep further columns and any order.
QStringList missingAdminColumns(const ConnectionPtr& archive)
{
    const QString admin = QStringLiteral("ADMIN");
    Recordset columns = Recordset::open(archive, QStringLiteral("SELECT * FROM [ADMIN] WHERE 0"));
    QStringList missing;
    for (const ColumnDef& c : Schema::table(Schema::File::Archive, admin)->columns) {
        if (columns.fieldIndex(c.name) < 0)
            missing << admin + QLatin1Char('.') + c.name;
    }
    return missing;
}

// What lies beside a database of a kind (a journal, a log, their index) or
// a name turned on its way keeps it from being used as it is: the error says
// what, whose and what to do.
bool liesBeside(const RuntimeError& e)
{
    return dynamic_cast<const HotJournalError*>(&e) || dynamic_cast<const ForeignLogError*>(&e) ||
           dynamic_cast<const SideFileOfAnotherError*>(&e) || dynamic_cast<const SideFileInTheWayError*>(&e) ||
           dynamic_cast<const NameTurnedError*>(&e);
}

}  // namespace

LauncherHandOff::LauncherHandOff(QString databaseFolder, QString user)
    : m_databaseFolder(std::move(databaseFolder)), m_user(std::move(user))
{
}

LauncherHandOff::~LauncherHandOff() = default;

QString LauncherHandOff::archivePath() const { return m_databaseFolder + QStringLiteral("/ARCHIV.mdb"); }

QString LauncherHandOff::presetsPath() const { return m_databaseFolder + QStringLiteral("/VORGABE.mdb"); }


std::optional<LauncherHandOff::ArchiveProblem> LauncherHandOff::openArchive()
{
    const QString archive = archivePath();
    QStringList missing;
    try {
        // A link in its place is followed only where its maker could write
        // what it leads to himself (an installation may keep the archive
        // elsewhere through root's link), and nothing is written into what
        // it leads to before that is known to be an archive.
        m_archive = Connection::openOfKind(archive, {QStringLiteral("ADMIN")}, true);
        missing = missingAdminColumns(m_archive);
    } catch (const files::LinkNotFollowed& e) {
        m_archive.reset();
        return ArchiveProblem{ArchiveProblem::Kind::LinkNotFollowed, e};
    } catch (const RuntimeError& e) {
        m_archive.reset();
        if (m_databaseFolder.isEmpty())
            return ArchiveProblem{ArchiveProblem::Kind::NoSetting, e};
        if (!files::fileExists(archive))
            return ArchiveProblem{ArchiveProblem::Kind::Missing, e};
        if (e.number() == dberr::Locked)
            return ArchiveProblem{ArchiveProblem::Kind::InUse, e};
        if (liesBeside(e))
            return ArchiveProblem{ArchiveProblem::Kind::Beside, e};
        return ArchiveProblem{ArchiveProblem::Kind::Unreadable, e};
    }
    m_archiveHasProg = !missing.contains(QStringLiteral("ADMIN.PROG"));
    // SQLite opens a file it may not write for reading without a word: the
    // first write of PROG would fail with no cause.
    if (m_archiveHasProg) {
        try {
            // The file held and the folder held where it lies.
            m_archive->requireWritable();
        } catch (const files::FileError& e) {
            m_archive->close();
            m_archive.reset();
            return ArchiveProblem{ArchiveProblem::Kind::NotWritable, e};
        }
    }
    // Without these the user's row cannot be found, or it names no project.
    const QStringList needed{QStringLiteral("ADMIN.BENUTZER"), QStringLiteral("ADMIN.PROJEKTSPFAD"),
                             QStringLiteral("ADMIN.PROJEKT")};
    if (std::none_of(needed.begin(), needed.end(), [&](const QString& c) { return missing.contains(c); }))
        return std::nullopt;
    m_archive->close();
    m_archive.reset();
    return ArchiveProblem{ArchiveProblem::Kind::Incomplete,
                          RuntimeError(dberr::ItemNotFound, missing.join(QStringLiteral(", "))), missing};
}

ConnectionPtr LauncherHandOff::openPresets()
{
    const QString presets = presetsPath();
    QStringList tables;
    for (const TableDef& t : Schema::tables(Schema::File::Presets))
        tables << t.name;
    try {
        // Only read, and only once it is known to hold the preset tables; a
        // link in its place only where its maker could read what it leads
        // to himself.
        m_presets = Connection::openOfKind(presets, tables, false);
    } catch (const files::LinkNotFollowed&) {
        throw;
    } catch (const RuntimeError& e) {
        const QString file = QDir::toNativeSeparators(presets);
        if (!files::fileExists(presets)) {
            // A link that leads nowhere is there all the same: named with
            // where it leads and whose it is.
            QString text = inProgramLanguage("Die Vorgabedatenbank %1 existiert nicht.",
                                             "The presets database %1 does not exist.")
                               .arg(file);
            const QString inPlace = files::whatLiesAtAndWhose(presets);
            if (!inPlace.isEmpty())
                text += QLatin1Char('\n') + inPlace;
            throw RuntimeError(e.number(), text);
        }
        if (e.number() == dberr::DamagedDatabase)
            throw RuntimeError(e.number(),
                               inProgramLanguage("Die Vorgabedatenbank %1 enthält die Vorgabetabellen %2 nicht und "
                                                 "wird nicht verwendet (%3).\n%4",
                                                 "The presets database %1 does not hold the preset tables %2 and is "
                                                 "not used (%3).\n%4")
                                   .arg(file, tables.join(inProgramLanguage(" und ", " and ")), e.description(),
                                        files::whatLiesAtAndWhose(presets)));
        // What lies beside them or in their place keeps them from being
        // read as they are: the description says what, and what to do.
        if (liesBeside(e))
            throw RuntimeError(e.number(), inProgramLanguage("Die Vorgabedatenbank %1 kann nicht gelesen werden und "
                                                             "wird nicht verwendet:\n%2",
                                                             "The presets database %1 cannot be read and is not "
                                                             "used:\n%2")
                                               .arg(file, e.description()));
        throw RuntimeError(e.number(), inProgramLanguage("Die Vorgabedatenbank %1 kann nicht geöffnet werden (%2).",
                                                         "The presets database %1 cannot be opened (%2).")
                                           .arg(file, e.description()));
    }
    return m_presets;
}

std::function<void()> LauncherHandOff::onRow(RowStep step, const QString& column, std::function<void()> body) const
{
    return [this, step, column, body = std::move(body)] {
        try {
            body();
        } catch (const RuntimeError& e) {
            throw inOwnWords(e, step, column);
        }
    };
}

RuntimeError LauncherHandOff::inOwnWords(const RuntimeError& e, RowStep step, const QString& column) const
{
    // A database that can no longer be written or stays locked is told in
    // the user's words already, and ends the operation as it is.
    if (failures::endsOperation(e))
        return e;
    const QString archive = QDir::toNativeSeparators(archivePath());
    const QString table = inProgramLanguage("Die Tabelle ADMIN der Archivdatenbank %1",
                                            "The table ADMIN of the archive database %1")
                              .arg(archive);
    const QString row = inProgramLanguage("Die Zeile des Benutzers %1 in der Tabelle ADMIN der Archivdatenbank %2",
                                          "The row of the user %1 in the table ADMIN of the archive database %2")
                            .arg(m_user, archive);
    // Whatever else the database says stays as the detail.
    const QString detail = e.description();
    QString text;
    if (e.number() == dberr::BofOrEof)
        text = table
            + inProgramLanguage(" enthält keine Zeile für den Benutzer %1.", " holds no row for the user %1.").arg(m_user);
    else if (e.number() == dberr::ItemNotFound)
        text = table + inProgramLanguage(" hat keine Spalte %1.", " has no column %1.").arg(column);
    else if (e.number() == vberr::ObjectNotSet)
        text = inProgramLanguage("Die Archivdatenbank %1 ist nicht geöffnet.", "The archive database %1 is not open.")
                   .arg(archive);
    else if (step == RowStep::Find)
        text = table + inProgramLanguage(" kann nicht gelesen werden (%1).", " cannot be read (%1).").arg(detail);
    else if (step == RowStep::Read)
        text = row
            + inProgramLanguage(" kann in der Spalte %1 nicht gelesen werden (%2).",
                                " cannot be read in the column %1 (%2).")
                  .arg(column, detail);
    else
        text = row + inProgramLanguage(" kann nicht geschrieben werden (%1).", " cannot be written (%1).").arg(detail);
    return RuntimeError(e.number(), text);
}

LauncherHandOff::Taken LauncherHandOff::take(StepRunner& run, Assignment& assignment)
{
    Recordset admin;
    const QString noColumn;
    if (!run.step(onRow(RowStep::Find, noColumn, [&] {
            admin = Recordset::open(requireOpen(m_archive), QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"),
                                    {m_user});
        })))
        return Taken::Cancelled;
    bool noRow = false;
    if (!run.step(onRow(RowStep::Find, noColumn, [&] { noRow = admin.eof(); })))
        return Taken::Cancelled;
    if (noRow)
        return Taken::NoRow;
    const QString prog = QStringLiteral("PROG");
    const QString projectsPath = QStringLiteral("PROJEKTSPFAD");
    const QString project = QStringLiteral("PROJEKT");
    const QString engineer = QStringLiteral("BEARBEITER");
    if (!run.steps({
            onRow(RowStep::Find, noColumn, [&] { admin.moveFirst(); }),
            onRow(RowStep::Write, prog, [&] { admin.setValue(prog, program::title()); }),
            onRow(RowStep::Write, prog, [&] { admin.update(); }),
            onRow(RowStep::Read, projectsPath, [&] { assignment.projectsPath = admin.value(projectsPath).toString(); }),
            onRow(RowStep::Read, project, [&] { assignment.project = admin.value(project).toString(); }),
            onRow(RowStep::Read, engineer, [&] { assignment.engineer = admin.value(engineer).toString(); }),
            onRow(RowStep::Find, noColumn, [&] { admin.close(); }),
        }))
        return Taken::Cancelled;
    return Taken::Taken;
}

bool LauncherHandOff::handBack(StepRunner& run)
{
    Recordset admin;
    const QString prog = QStringLiteral("PROG");
    auto close = [&] {
        if (m_archive)
            m_archive->close();
        m_archive.reset();
        if (m_presets)
            m_presets->close();
        m_presets.reset();
    };
    // The start told the missing column already; there is nothing to hand
    // back to a launcher that keeps no PROG.
    if (!m_archiveHasProg)
        return run.step(close);
    return run.steps({
        onRow(RowStep::Find, prog,
              [&] {
                  admin = Recordset::open(requireOpen(m_archive),
                                          QStringLiteral("SELECT [PROG] FROM [ADMIN] WHERE [BENUTZER]=?"), {m_user});
              }),
        onRow(RowStep::Find, prog, [&] { admin.moveFirst(); }),
        onRow(RowStep::Write, prog, [&] { admin.setValue(prog, program::launcherName()); }),
        onRow(RowStep::Write, prog, [&] { admin.update(); }),
        onRow(RowStep::Find, prog, [&] { admin.close(); }),
        close,
    });
}
