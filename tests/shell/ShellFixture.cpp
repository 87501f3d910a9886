/*
 * Builds a throwaway installation of the program in a temporary folder, then drives the main
 * window against it through a recording environment. SetUp copies the template databases from the
 * folder named by TRAVENNA_TEST_DATA into the program, data and project folders, writes the
 * settings file and inserts ADMIN rows into the archive. The archive and project helpers each open
 * a connection, do one statement and close it again. start() builds frmMAIN from environment(),
 * whose callbacks append to started, opened and pauses instead of launching, opening or sleeping.
 */
#include "ShellFixture.h"

#include "DatabaseTool.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SystemInfo.h"
#include "frmAUSWAHL.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first; the mode is
    // then set to owner read/write whatever the source's mode was.
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString integrity(const QString& databaseFile)
{
    // An error while opening or querying comes back as its description, so callers compare one
    // string either way, e.g. "ok".
    try {
        auto db = Connection::openExisting(databaseFile);
        const QString result = db->scalar(QStringLiteral("PRAGMA integrity_check")).displayText();
        db->close();
        return result;
    } catch (const RuntimeError& e) {
        return e.description();
    }
}

QString ShellTest::testData(const QString& name)
{
    // No check of the variable here: unset, it yields "/" + name, which the existence check in
    // SetUp catches.
    return qEnvironmentVariable("TRAVENNA_TEST_DATA") + QLatin1Char('/') + name;
}

void ShellTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::exists(testData(QStringLiteral("ARCHIV.mdb")))) << "TRAVENNA_TEST_DATA not set up";
    sysinfo::setWarningBeep(true);
    // installationFolder is taken relative to dir, e.g. "inst" gives <dir>/inst; empty uses dir
    // itself.
    root = installationFolder.isEmpty() ? dir.path() : dir.filePath(installationFolder);
    QDir().mkpath(root);
    programFolder = root + QStringLiteral("/PROGRAMM");
    dataFolder = root + QStringLiteral("/DATEN");
    projectsFolder = root + QStringLiteral("/Projekte");
    projectFolder = projectsFolder + QLatin1Char('/') + project;
    settingsIni = root + QStringLiteral("/kalmora.ini");
    QDir().mkpath(programFolder);
    QDir().mkpath(dataFolder);
    QDir().mkpath(projectFolder);
    copyFile(testData(QStringLiteral("TRAVENNA.mdb")), programFolder + QStringLiteral("/TRAVENNA.mdb"));
    ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder));
    copyFile(testData(QStringLiteral("TRAVENNA.mdb")), projectDatabase());
    copyFile(testData(QStringLiteral("ARCHIV.mdb")), dataFolder + QStringLiteral("/ARCHIV.mdb"));
    copyFile(testData(QStringLiteral("VORGABE.mdb")), dataFolder + QStringLiteral("/VORGABE.mdb"));
    QFile ini(settingsIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The path is written in the local 8-bit file-name encoding, as the raw bytes of the ini file.
    ini.write("[Extras]\nDatenbankpfad=" + QFile::encodeName(dataFolder) + "\n");
    ini.close();
    // A row for another account comes first, so a lookup has to pick the row by user name; the
    // MUELLER row points at this installation's project.
    addAdmin(QStringLiteral("ANDERER"), QStringLiteral("/woanders"), QStringLiteral("X"));
    addAdmin(QStringLiteral("MUELLER"), projectsFolder, project);
}

void ProjectWithOneDataSetTest::SetUp()
{
    ShellTest::SetUp();
    auto db = Connection::openExisting(projectDatabase());
    // Data set 1 with a null KOM, marked current.
    addDataSet(db, 1, QStringLiteral("PROJ"), QVariant(), true);
    db->close();
}

void ShellTest::TearDown()
{
    // The window is destroyed before the settings are reset and the scripted base is torn down.
    main.reset();
    ProgramSettings::reset();
    ScriptedTest::TearDown();
}

void ShellTest::reinstall()
{
    // The old installation is deleted, and the account, locale and project go back to the header
    // defaults, since a case may have changed them; installationFolder is kept, so root stays the
    // same.
    TearDown();
    boxes.clear();
    dir.remove();
    ASSERT_TRUE(QDir().mkpath(root));
    account = QStringLiteral("mueller");
    locale = QLocale(QStringLiteral("de_DE"));
    project = QStringLiteral("P-0815");
    started.clear();
    SetUp();
}

void ShellTest::useDeveloperMode(const QString& programFolderName)
{
    // Needs SetUp to have run, since it builds on root and settingsIni; only the program, projects
    // and project paths are redirected.
    programFolder = root + QStringLiteral("/dev/") + programFolderName;
    projectsFolder = root + QStringLiteral("/dev");
    project = QStringLiteral("TE0000.00");
    projectFolder = projectsFolder + QLatin1Char('/') + project;
    QDir().mkpath(programFolder);
    QDir().mkpath(projectFolder);
    copyFile(testData(QStringLiteral("TRAVENNA.mdb")), programFolder + QStringLiteral("/TRAVENNA.mdb"));
    ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder));
    copyFile(testData(QStringLiteral("TRAVENNA.mdb")), projectDatabase());
    // No archive is needed; make sure none is found.
    QFile::remove(settingsIni);
}

void ShellTest::addLauncher(const QString& name)
{
    // The launcher lies in the program folder's parent and holds only a shebang line; no
    // executable bit is set.
    QFile f(QDir(programFolder + QStringLiteral("/..")).absoluteFilePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
}

void ShellTest::addAdmin(const QString& user, const QString& projects, const QString& proj, const QString& engineer)
{
    auto db = Connection::openExisting(dataFolder + QStringLiteral("/ARCHIV.mdb"));
    db->execute(QStringLiteral("INSERT INTO ADMIN (BENUTZER, PROG, PROJEKTSPFAD, PROJEKT, BEARBEITER) VALUES (?,?,?,?,?)"),
                {user, QStringLiteral("KALMORA"), projects, proj, engineer});
    db->close();
}

QString ShellTest::prog(const QString& user) const
{
    auto db = Connection::openExisting(dataFolder + QStringLiteral("/ARCHIV.mdb"));
    const QString value = db->scalar(QStringLiteral("SELECT PROG FROM ADMIN WHERE BENUTZER=?"), {user}).displayText();
    db->close();
    return value;
}

void ShellTest::removeAdmin(const QString& user)
{
    auto db = Connection::openExisting(dataFolder + QStringLiteral("/ARCHIV.mdb"));
    db->execute(QStringLiteral("DELETE FROM ADMIN WHERE BENUTZER=?"), {user});
    db->close();
}

void ShellTest::dropAdminColumn(const QString& column)
{
    auto db = Connection::openExisting(dataFolder + QStringLiteral("/ARCHIV.mdb"));
    // A column name cannot be a bound parameter, so it is put into the statement text in brackets.
    db->execute(QStringLiteral("ALTER TABLE ADMIN DROP COLUMN [%1]").arg(column));
    db->close();
}

const QList<ExitFailure>& exitFailures()
{
    // Each case gives name, arrange, copyStays and the expected PROG; e.g. a read-only working
    // copy stays and PROG reads "KALMORA", while a missing ADMIN row expects "".
    static const QList<ExitFailure> cases = {
        {"working copy gone", [](ShellTest&, const QString& copy, const QString&) { QFile::remove(copy); }, false,
         "KALMORA"},
        {"working copy read-only",
         [](ShellTest&, const QString& copy, const QString&) { QFile::setPermissions(copy, QFileDevice::ReadOwner); },
         true, "KALMORA"},
        {"ADMIN row gone", [](ShellTest& t, const QString&, const QString& user) { t.removeAdmin(user); }, false, ""},
    };
    return cases;
}

void ShellTest::addDataSet(const ConnectionPtr& db, int id, const QString& ken, const QVariant& kom, bool akt)
{
    // The id is narrowed to int32_t; a null kom becomes Variant::null(), anything else its text.
    db->execute(QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (?,?,?,?)"),
                {int32_t(id), ken, kom.isNull() ? Variant::null() : Variant(kom.toString()), akt});
}

mdiEINGABE* ShellTest::form() const { return main->findChild<mdiEINGABE*>(); }

bool ShellTest::formOpen() const
{
    // Flushes pending deleteLater calls, so a form that was closed but not yet deleted is no
    // longer found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form() != nullptr;
}

void ShellTest::pick(const QString& label)
{
    // Queued with a zero delay, so it runs once the picker's modal loop is processing events. With
    // no matching label no row stays selected; with several matches the last one wins. A failed
    // ASSERT_NE leaves only the lambda.
    QTimer::singleShot(0, [label] {
        auto* picker = qobject_cast<frmAUSWAHL*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->lstKEN->clearSelection();
        for (int i = 0; i < picker->lstKEN->count(); ++i)
            if (picker->lstKEN->item(i)->text() == label)
                picker->lstKEN->setCurrentRow(i);
        picker->cmdOK->click();
    });
}

ShellEnvironment ShellTest::environment()
{
    ShellEnvironment env;
    env.programFolder = programFolder;
    // Captures the account as it is now; an empty name makes the lookup report no account.
    env.accountName = [name = account]() -> std::optional<QString> {
        if (name.isEmpty())
            return std::nullopt;
        return name;
    };
    env.locale = locale;
    env.settingsFile = settingsIni;
    QStringList* log = &started;
    // The callbacks hold pointers into this fixture, so the environment must not outlive it; each
    // reports success.
    env.startProgram = [log](const QString& path) {
        log->append(path);
        return true;
    };
    QStringList* documents = &opened;
    env.openDocument = [documents](const QString& path) {
        documents->append(path);
        return true;
    };
    QList<int>* waits = &pauses;
    env.pause = [waits](int milliseconds) { waits->append(milliseconds); };
    return env;
}

bool ShellTest::start()
{
    // Replaces any earlier window, then returns the result of its start-up.
    main = std::make_unique<frmMAIN>(environment());
    return main->load();
}

void ShellTest::openToEveryAccount()
{
    auto chmod = [](const QString& path, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    };
    // Walks upward from root while still under dir, e.g. <dir>/inst, then <dir>; dir's parent
    // fails the prefix test and ends the loop.
    for (QString folder = root; folder.startsWith(dir.path()); folder = QFileInfo(folder).absolutePath())
        ASSERT_NO_FATAL_FAILURE(chmod(folder, 0755));
    for (const QString& folder : {programFolder, projectsFolder})
        ASSERT_NO_FATAL_FAILURE(chmod(folder, 0755));
    for (const QString& folder : {dataFolder, projectFolder})
        ASSERT_NO_FATAL_FAILURE(chmod(folder, 0777));
    for (const QString& file : {programFolder + QStringLiteral("/TRAVENNA.mdb"), settingsIni,
                                dataFolder + QStringLiteral("/VORGABE.mdb")})
        ASSERT_NO_FATAL_FAILURE(chmod(file, 0644));
    for (const QString& file : {projectDatabase(), dataFolder + QStringLiteral("/ARCHIV.mdb")})
        ASSERT_NO_FATAL_FAILURE(chmod(file, 0666));
    ASSERT_TRUE(QDir().mkpath(usersFolder()));
    // Sticky bit: every account may create folders here, but only the owner may delete or rename
    // them.
    ASSERT_NO_FATAL_FAILURE(chmod(usersFolder(), 01777));
}

QString ShellTest::userFolder() const
{
    return QFileInfo(workingCopy()).absolutePath();
}

QString ShellTest::workingCopy() const
{
    // Built from the program folder, not from root: in developer mode this gives
    // <root>/dev/BENUTZER/..., outside usersFolder().
    return QDir(programFolder + QStringLiteral("/../BENUTZER/") + sysinfo::userKey(account)).absoluteFilePath(QStringLiteral("TRAVENNA.mdb"));
}
