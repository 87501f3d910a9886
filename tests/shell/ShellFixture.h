#pragma once

#include "Connection.h"
#include "DatabaseFiles.h"
#include "QStringPrinter.h"
#include "ScriptedDialogs.h"
#include "ShellEnvironment.h"
#include "frmMAIN.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <QTemporaryDir>
#include <memory>

// An installation of the program in a temporary folder (or a folder of it,
// installationFolder), as the launcher leaves it for a user:
//
//   <root>/PROGRAMM/TRAVENNA.mdb        program folder with the empty template
//   <root>/PROGRAMM/travenna_mkdb       and the database tool (the build's)
//   <root>/KALMORA                      the launcher (only when addLauncher())
//   <root>/DATEN/ARCHIV.mdb, VORGABE.mdb  with the user's ADMIN row
//   <root>/kalmora.ini                  [Extras] Datenbankpfad=<root>/DATEN
//   <root>/Projekte/P-0815/TRAVENNA.mdb the project database
//   <root>/BENUTZER/MUELLER/TRAVENNA.mdb  the working copy, made by the start-up
//
// useDeveloperMode() lays out the demo installation instead:
//   <root>/dev/SOURCE (program folder), <root>/dev/TE0000.00 (project).
//
// The account is "mueller", the locale German; the launcher is started
// through a recorder (started), documents are opened through one (opened),
// and pauses are recorded without waiting (pauses, in milliseconds).
class ShellTest : public ScriptedTest {
public:
    void SetUp() override;
    void TearDown() override;

    void useDeveloperMode(const QString& programFolderName = QStringLiteral("SOURCE"));
    void addLauncher(const QString& name = QStringLiteral("KALMORA"));

    // ADMIN rows of the archive.
    void addAdmin(const QString& user, const QString& projectsFolder, const QString& project,
                  const QString& engineer = QStringLiteral("Dipl.-Ing. Müller"));
    QString prog(const QString& user) const;
    void removeAdmin(const QString& user);
    // ADMIN as a launcher of another version keeps it: without the column.
    void dropAdminColumn(const QString& column);

    // E1 rows of a database file (the project database before the start,
    // or the working copy through cnnX).
    static void addDataSet(const ConnectionPtr& db, int id, const QString& ken, const QVariant& kom, bool akt);

    ShellEnvironment environment();
    // Creates the main window and runs its start-up.
    bool start();

    // The input form of the running program (nullptr when none is open).
    mdiEINGABE* form() const;
    // Whether the input form is open, once a form that was closed is gone.
    bool formOpen() const;
    // In the data-set picker that shows next: selects the entry with this
    // label ("" none) and presses OK.
    static void pick(const QString& label);
    // A fresh installation for the next case of a table.
    void reinstall();

    // As an administrator leaves an installation for several accounts:
    // every folder from dir down to it readable, BENUTZER open to all
    // (1777), the project and the archive (with their folders) writable by
    // every user. Call inside ASSERT_NO_FATAL_FAILURE.
    void openToEveryAccount();

    QString workingCopy() const;
    QString userFolder() const;
    QString usersFolder() const { return root + QStringLiteral("/BENUTZER"); }
    QString projectDatabase() const { return projectFolder + QStringLiteral("/TRAVENNA.mdb"); }
    static QString testData(const QString& name);

    QTemporaryDir dir;
    // The installation lies in this folder of dir (set before SetUp; empty:
    // in dir itself).
    QString installationFolder;
    QString root;
    QString programFolder;
    QString dataFolder;
    QString projectsFolder;
    QString project = QStringLiteral("P-0815");
    QString projectFolder;
    QString settingsIni;
    QString account = QStringLiteral("mueller");
    QLocale locale{QStringLiteral("de_DE")};
    QStringList started;
    QStringList opened;
    QList<int> pauses;
    std::unique_ptr<frmMAIN> main;
};

// The same installation, its project holding one data set, PROJ (current).
class ProjectWithOneDataSetTest : public ShellTest {
public:
    void SetUp() override;
};

// What can fail on the way out of the program: each case spoils the
// working copy or the user's ADMIN row; a close by the system passes over it
// without a box, keeping the copy when it cannot be deleted, and leaves PROG
// as given ("" when the row is gone).
struct ExitFailure {
    const char* name;
    std::function<void(ShellTest&, const QString& workingCopy, const QString& user)> arrange;
    bool copyStays;
    const char* prog;
};
const QList<ExitFailure>& exitFailures();

void copyFile(const QString& from, const QString& to);

// SQLite's own check of a database file: "ok", or its first complaint.
QString integrity(const QString& databaseFile);
