#include "LauncherHandOff.h"

#include "FileOps.h"
#include "ProgramInfo.h"
#include "Recordset.h"
#include "StepRunner.h"

#include <utility>

namespace {

const ConnectionPtr& requireOpen(const ConnectionPtr& c)
{
    if (!c || !c->isOpen())
        throw RuntimeError::objectNotSet();
    return c;
}

}  // namespace

LauncherHandOff::LauncherHandOff(QString databaseFolder, QString user)
    : m_databaseFolder(std::move(databaseFolder)), m_user(std::move(user))
{
}

LauncherHandOff::~LauncherHandOff() = default;

QString LauncherHandOff::archivePath() const { return m_databaseFolder + QStringLiteral("/ARCHIV.mdb"); }

std::optional<LauncherHandOff::ArchiveProblem> LauncherHandOff::openArchive()
{
    const QString archive = archivePath();
    try {
        m_archive = Connection::openExisting(archive, {QStringLiteral("ADMIN")});
        return std::nullopt;
    } catch (const RuntimeError& e) {
        if (m_databaseFolder.isEmpty())
            return ArchiveProblem{ArchiveProblem::Kind::NoSetting, e};
        if (!files::fileExists(archive))
            return ArchiveProblem{ArchiveProblem::Kind::Missing, e};
        return ArchiveProblem{ArchiveProblem::Kind::Unreadable, e};
    }
}

ConnectionPtr LauncherHandOff::openPresets()
{
    m_presets = Connection::openExisting(m_databaseFolder + QStringLiteral("/VORGABE.mdb"));
    return m_presets;
}

LauncherHandOff::Taken LauncherHandOff::take(StepRunner& run, Assignment& assignment)
{
    Recordset admin;
    if (!run.step([&] {
            admin = Recordset::open(requireOpen(m_archive), QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"),
                                    {m_user});
        }))
        return Taken::Cancelled;
    bool noRow = false;
    if (!run.step([&] { noRow = admin.eof(); }))
        return Taken::Cancelled;
    if (noRow)
        return Taken::NoRow;
    if (!run.steps({
            [&] { admin.moveFirst(); },
            [&] { admin.setValue(QStringLiteral("PROG"), program::title()); },
            [&] { admin.update(); },
            [&] { assignment.projectsPath = admin.value(QStringLiteral("PROJEKTSPFAD")).toString(); },
            [&] { assignment.project = admin.value(QStringLiteral("PROJEKT")).toString(); },
            [&] { assignment.engineer = admin.value(QStringLiteral("BEARBEITER")).toString(); },
            [&] { admin.close(); },
        }))
        return Taken::Cancelled;
    return Taken::Taken;
}

bool LauncherHandOff::handBack(StepRunner& run)
{
    Recordset admin;
    return run.steps({
        [&] {
            admin = Recordset::open(requireOpen(m_archive), QStringLiteral("SELECT [PROG] FROM [ADMIN] WHERE [BENUTZER]=?"),
                                    {m_user});
        },
        [&] { admin.moveFirst(); },
        [&] { admin.setValue(QStringLiteral("PROG"), program::launcherName()); },
        [&] { admin.update(); },
        [&] { admin.close(); },
        [&] {
            if (m_archive)
                m_archive->close();
            m_archive.reset();
            if (m_presets)
                m_presets->close();
            m_presets.reset();
        },
    });
}
