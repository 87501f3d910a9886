// The commands that the program's messages offer to the administrator, or
// to whoever looks after the project, do what their sentences say when
// pasted into a shell as they stand, also where the installation's path
// holds a blank, "&", ";", "$", quotes and an umlaut. Each case leads a
// start, the data-set transfer or the look at a sibling's database (under
// another account where the fault is another account's lack of rights, or
// another account's doing) to its message, takes the command out of it,
// runs it with bash -c as root and looks at the result on disk.

#include "ShellFixture.h"

#include "Accounts.h"
#include "OfferedCommand.h"
#include "OpenConnections.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "SettingsWriter.h"
#include "ShellQuote.h"
#include "clsDATEN.h"
#include "frmEXPIMP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

constexpr uid_t Anna = 65534;
constexpr uid_t Bernd = 65533;
constexpr gid_t Team = 65500;

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

mode_t modeOf(const QString& path) { return statOf(path).st_mode & 07777; }

class OfferedCommandsTest : public ProjectWithOneDataSetTest {
public:
    // Everything a shell makes something else of.
    OfferedCommandsTest() { installationFolder = QStringLiteral("bm Büro & Co; $x 'q'/inst"); }

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        ProjectWithOneDataSetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        // adduser changes the machine's groups: a stand-in writes down the
        // words it was given, one a line.
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
        writeFile(adduser(), "#!/bin/sh\nfor word in \"$@\"; do printf '%s\\n' \"$word\"; done > \"$ADDUSER_SAID\"\n");
        ASSERT_EQ(::chmod(path(adduser()), 0755), 0);
    }

    static QByteArray path(const QString& p) { return QFile::encodeName(p); }
    QString adduser() const { return dir.filePath(QStringLiteral("bin/adduser")); }
    QString adduserSaid() const { return dir.filePath(QStringLiteral("adduser.said")); }

    // The texts of the boxes of a start, each answered with OK, under this
    // account or another.
    // A journal beside the archive (root's, or else Bernd's) that Anna's
    // start cannot finish, a program folder the team may write, and Bernd
    // swapping it between the box and root's paste.
    void toolSwappedBetweenBoxAndPaste(bool rootsJournal);

    QStringList startAs(const std::optional<OtherAccount>& other, int boxesExpected)
    {
        auto starts = [&] {
            for (int i = 0; i < boxesExpected; ++i)
                boxes.answer(vb::OK);
            start();
            QStringList texts;
            for (const MessageRequest& box : boxes.boxes())
                texts << box.text;
            return texts.join(QChar(0x1e));
        };
        return (other ? other->run(starts) : starts()).split(QChar(0x1e));
    }

    // Runs a command as the administrator's shell runs it when it is pasted.
    void runPasted(const QString& command)
    {
        const int status = paste(command);
        EXPECT_EQ(status, 0) << s(command) << "\n" << s(pasteSaid);
    }

    // The same, whatever it ends with: its exit status (-1 when it did not
    // end by itself).
    int paste(const QString& command)
    {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
                           dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + environment.value("PATH"));
        environment.insert(QStringLiteral("ADDUSER_SAID"), adduserSaid());
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command});
        // Nothing is typed after the paste: a command that asks would wait
        // for ever on an open input.
        shell.closeWriteChannel();
        if (!shell.waitForFinished(300000)) {
            shell.kill();
            shell.waitForFinished(-1);
            ADD_FAILURE() << "still running after five minutes: " << s(command) << "\n"
                          << shell.readAllStandardError().toStdString();
            return -1;
        }
        EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit) << s(command);
        pasteSaid = QString::fromLocal8Bit(shell.readAllStandardError());
        return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    }
    // What the last command pasted wrote to its standard error.
    QString pasteSaid;

    // A start under another account: "runs" when it runs without a box,
    // else whether it runs and what its boxes say.
    QString runsAs(const OtherAccount& other)
    {
        return other.run([&] {
            QStringList said{start() ? QStringLiteral("runs") : QStringLiteral("ends")};
            for (const MessageRequest& box : boxes.boxes())
                said << box.text;
            return said.join(QLatin1Char('|'));
        });
    }

    // The one command of the start's message (of the box `box`), run.
    void runOffered(const std::optional<OtherAccount>& other, int boxesExpected, int box = 0)
    {
        const QStringList said = startAs(other, boxesExpected);
        ASSERT_EQ(said.size(), boxesExpected) << s(said.join(QLatin1Char('|')));
        const QString command = offeredCommand(said[box]);
        ASSERT_FALSE(command.isEmpty()) << s(said[box]);
        // Every path in it quoted.
        EXPECT_FALSE(command.contains(QStringLiteral(" ") + root)) << s(command);
        QString quotedRoot = root;
        quotedRoot.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
        EXPECT_TRUE(command.contains(QStringLiteral("'") + quotedRoot) || command.startsWith(QStringLiteral("adduser ")))
            << s(command);
        main.reset();
        runPasted(command);
    }
};

struct OfferedCase {
    const char* name;
    std::function<void(OfferedCommandsTest&)> arrange;
    std::optional<OtherAccount> startedBy;  // nothing: this account
    int boxes;
    std::function<void(OfferedCommandsTest&)> check;
};

TEST_F(OfferedCommandsTest, EachCommandDoesWhatItsSentenceSaysWhenPastedAsItStands)
{
    using T = OfferedCommandsTest;
    auto installationFor = [](mode_t mode, gid_t group = 0) {
        return [mode, group](T& t) {
            ASSERT_EQ(::chown(T::path(t.root), 0, group), 0);
            ASSERT_EQ(::chmod(T::path(t.root), mode), 0);
        };
    };
    auto usersFolderIs = [](mode_t mode, gid_t group) {
        return [mode, group](T& t) {
            ASSERT_TRUE(QFileInfo(t.usersFolder()).isDir());
            EXPECT_FALSE(QFileInfo(t.usersFolder()).isSymLink());
            EXPECT_EQ(modeOf(t.usersFolder()), mode);
            EXPECT_EQ(statOf(t.usersFolder()).st_gid, group);
            EXPECT_EQ(statOf(t.usersFolder()).st_uid, uid_t(0));
        };
    };
    const QString elsewhere = QStringLiteral("/anderswo");
    auto linkIntoAnnasFolder = [elsewhere](T& t) {
        ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(t.root + elsewhere));
        ASSERT_EQ(::chown(T::path(t.root + elsewhere), Anna, Anna), 0);
        ASSERT_EQ(::chmod(T::path(t.root + elsewhere), 01777), 0);
        ASSERT_TRUE(QFile::link(t.root + elsewhere, t.usersFolder()));
    };
    const OfferedCase cases[] = {
        {"BENUTZER missing, an installation for every account",
         [&](T& t) {
             installationFor(0755)(t);
             ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
         },
         OtherAccount{Anna, Anna, {}}, 1, usersFolderIs(01777, 0)},
        {"BENUTZER missing, an installation for one group",
         [&](T& t) {
             installationFor(02755, Team)(t);
             ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
         },
         OtherAccount{Anna, Anna, {Team}}, 1, usersFolderIs(03770, Team)},
        {"BENUTZER only its owner's, an installation for every account",
         [](T& t) { ASSERT_EQ(::chmod(T::path(t.usersFolder()), 0755), 0); }, OtherAccount{Anna, Anna, {}}, 1,
         usersFolderIs(01777, 0)},
        {"BENUTZER only its owner's, an installation for one group",
         [&](T& t) {
             installationFor(02755, Team)(t);
             ASSERT_EQ(::chown(T::path(t.usersFolder()), 0, Team), 0);
             ASSERT_EQ(::chmod(T::path(t.usersFolder()), 02750), 0);
         },
         OtherAccount{Anna, Anna, {Team}}, 1, usersFolderIs(03770, Team)},
        // Opened to all as a first command alone would make it, the next
        // start would ask to hand it to root: one command does both.
        {"BENUTZER of another account, only its owner's, an installation for every account",
         [](T& t) {
             ASSERT_EQ(::chown(T::path(t.usersFolder()), Bernd, Bernd), 0);
             ASSERT_EQ(::chmod(T::path(t.usersFolder()), 0755), 0);
         },
         OtherAccount{Anna, Anna, {}}, 1,
         [&](T& t) {
             usersFolderIs(01777, Bernd)(t);
             EXPECT_EQ(s(t.runsAs(OtherAccount{Anna, Anna, {}})), "runs");
         }},
        {"BENUTZER of another account, only its owner's, an installation for one group",
         [&](T& t) {
             installationFor(02755, Team)(t);
             ASSERT_EQ(::chown(T::path(t.usersFolder()), Bernd, Team), 0);
             ASSERT_EQ(::chmod(T::path(t.usersFolder()), 02750), 0);
         },
         OtherAccount{Anna, Anna, {Team}}, 1,
         [&](T& t) {
             usersFolderIs(03770, Team)(t);
             EXPECT_EQ(s(t.runsAs(OtherAccount{Anna, Anna, {Team}})), "runs");
         }},
        {"an account outside the installation's group",
         [&](T& t) {
             installationFor(02775, Team)(t);
             ASSERT_EQ(::chown(T::path(t.usersFolder()), 0, Team), 0);
             ASSERT_EQ(::chmod(T::path(t.usersFolder()), 03770), 0);
         },
         OtherAccount{Anna, Anna, {}}, 1,
         [](T& t) {
             EXPECT_EQ(s(QString::fromUtf8(bytesOf(t.adduserSaid()))),
                       s(files::accountName(Anna) + QLatin1Char('\n') + files::groupName(Team) + QLatin1Char('\n')));
         }},
        {"BENUTZER of another account",
         [](T& t) { ASSERT_EQ(::chown(T::path(t.usersFolder()), Anna, Anna), 0); }, std::nullopt, 1,
         usersFolderIs(01777, Anna)},
        {"BENUTZER a link into another account's folder", linkIntoAnnasFolder, std::nullopt, 1,
         [&](T& t) {
             usersFolderIs(01777, 0)(t);
             // The folder it led to stays as it was.
             EXPECT_TRUE(QFileInfo(t.root + elsewhere).isDir());
             EXPECT_EQ(statOf(t.root + elsewhere).st_uid, Anna);
         }},
        {"BENUTZER a link into another account's folder, an installation for one group",
         [&](T& t) {
             installationFor(02755, Team)(t);
             linkIntoAnnasFolder(t);
         },
         std::nullopt, 1, usersFolderIs(03770, Team)},
        {"the launcher's settings unreadable",
         [](T& t) {
             ASSERT_EQ(::chown(T::path(t.settingsIni), Anna, Anna), 0);
             ASSERT_EQ(::chmod(T::path(t.settingsIni), 0200), 0);
         },
         OtherAccount{Anna, Anna, {}}, 1, [](T& t) { EXPECT_EQ(modeOf(t.settingsIni), mode_t(0600)); }},
        {"a journal that the account cannot play back",
         [](T& t) {
             ASSERT_NO_FATAL_FAILURE(leaveHotJournal(t.projectDatabase()));
             ASSERT_EQ(::chmod(T::path(t.projectFolder), 0755), 0);
         },
         OtherAccount{Anna, Anna, {}}, 1,
         [](T& t) {
             EXPECT_FALSE(files::entryExists(Connection::journalOf(t.projectDatabase())));
             EXPECT_EQ(labelsOf(t.projectDatabase()), QStringList{QStringLiteral("PROJ")});
             EXPECT_EQ(s(integrity(t.projectDatabase())), "ok");
         }},
        {"a write-ahead log that the account cannot read",
         [](T& t) {
             ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(
                 t.projectDatabase(), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'IM-LOG', 0)")));
             ASSERT_EQ(::chmod(T::path(Connection::writeAheadLogOf(t.projectDatabase())), 0600), 0);
         },
         OtherAccount{Anna, Anna, {}}, 1,
         [](T& t) {
             EXPECT_FALSE(files::entryExists(Connection::writeAheadLogOf(t.projectDatabase())));
             EXPECT_FALSE(headerSaysWriteAheadLog(t.projectDatabase()));
             EXPECT_EQ(labelsOf(t.projectDatabase()), (QStringList{QStringLiteral("IM-LOG"), QStringLiteral("PROJ")}));
         }},
        // The presets, only read, are not used while a journal that a killed
        // tool left lies beside them; once an account that may write them
        // has opened them, they are.
        {"a journal beside the presets that a killed tool left",
         [](T& t) {
             const QString presets = t.dataFolder + QStringLiteral("/VORGABE.mdb");
             Connection::openExisting(presets)->execute(
                 QStringLiteral("INSERT INTO TRAVENNA_VE1 (IDK, AKVK) VALUES (1, 'VORGABE')"));
             ASSERT_NO_FATAL_FAILURE(leaveHotJournal(
                 presets, QStringLiteral("DELETE FROM TRAVENNA_VE1; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                         "SELECT i+1 FROM n WHERE i<3000) INSERT INTO TRAVENNA_VE1 (IDK, AKVK) "
                                         "SELECT 100+i, printf('halb geschrieben %030d', i) FROM n")));
         },
         OtherAccount{Anna, Anna, {}}, 1,
         [](T& t) {
             const QString presets = t.dataFolder + QStringLiteral("/VORGABE.mdb");
             EXPECT_FALSE(files::entryExists(Connection::journalOf(presets)));
             EXPECT_EQ(s(integrity(presets)), "ok");
             // The start before left its working copy.
             ASSERT_TRUE(QDir(t.userFolder()).removeRecursively());
             EXPECT_EQ(s(t.runsAs(OtherAccount{Anna, Anna, {}})), "runs");
         }},
        // What SQLite never leaves under the name of the presets' log (they
        // keep a log) or of the archive's journal: named, with the command
        // that removes it; what it leads to stays.
        {"a link as the log of the presets",
         [](T& t) {
             const QString presets = t.dataFolder + QStringLiteral("/VORGABE.mdb");
             ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(presets, QStringLiteral("SELECT 1"), true));
             writeFile(t.root + QStringLiteral("/anderswo.txt"), "nicht anfassen");
             ASSERT_TRUE(QFile::link(t.root + QStringLiteral("/anderswo.txt"), Connection::writeAheadLogOf(presets)));
         },
         std::nullopt, 1,
         [](T& t) {
             EXPECT_FALSE(files::entryExists(t.dataFolder + QStringLiteral("/VORGABE.mdb-wal")));
             EXPECT_EQ(bytesOf(t.root + QStringLiteral("/anderswo.txt")), QByteArray("nicht anfassen"));
             ASSERT_TRUE(QDir(t.userFolder()).removeRecursively());
             t.boxes.clear();
             EXPECT_TRUE(t.start());
             EXPECT_TRUE(t.boxes.boxes().isEmpty());
             EXPECT_TRUE(t.main->cnnX_V());
         }},
        {"a link as the journal of the archive",
         [](T& t) {
             writeFile(t.root + QStringLiteral("/anderswo.txt"), "nicht anfassen");
             ASSERT_TRUE(QFile::link(t.root + QStringLiteral("/anderswo.txt"),
                                     Connection::journalOf(t.dataFolder + QStringLiteral("/ARCHIV.mdb"))));
         },
         std::nullopt, 1,
         [](T& t) {
             EXPECT_FALSE(files::entryExists(t.dataFolder + QStringLiteral("/ARCHIV.mdb-journal")));
             EXPECT_EQ(bytesOf(t.root + QStringLiteral("/anderswo.txt")), QByteArray("nicht anfassen"));
             t.boxes.clear();
             EXPECT_TRUE(t.start());
             EXPECT_TRUE(t.boxes.boxes().isEmpty());
         }},
        // Presets in write-ahead-log mode whose log only its owner may read.
        {"a write-ahead log of the presets that the account cannot read",
         [](T& t) {
             const QString presets = t.dataFolder + QStringLiteral("/VORGABE.mdb");
             ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(
                 presets, QStringLiteral("INSERT INTO TRAVENNA_VE1 (IDK, AKVK) VALUES (1, 'IM-LOG')")));
             ASSERT_EQ(::chmod(T::path(Connection::writeAheadLogOf(presets)), 0600), 0);
         },
         OtherAccount{Anna, Anna, {}}, 1,
         [](T& t) {
             const QString presets = t.dataFolder + QStringLiteral("/VORGABE.mdb");
             EXPECT_FALSE(files::entryExists(Connection::writeAheadLogOf(presets)));
             EXPECT_FALSE(headerSaysWriteAheadLog(presets));
             auto read = Connection::openExisting(presets);
             EXPECT_EQ(s(read->scalar(QStringLiteral("SELECT AKVK FROM TRAVENNA_VE1")).displayText()), "IM-LOG");
             read->close();
             ASSERT_TRUE(QDir(t.userFolder()).removeRecursively());
             EXPECT_EQ(s(t.runsAs(OtherAccount{Anna, Anna, {}})), "runs");
         }},
    };
    bool first = true;
    for (const OfferedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(reinstall());
        }
        first = false;
        ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
        ASSERT_NO_FATAL_FAILURE(runOffered(c.startedBy, c.boxes));
        c.check(*this);
    }
}

// What lies in BENUTZER's place, or under the name of the project's
// journal, is named as what it is (no "File already exists", no journal of
// a killed program "not to be deleted"), with the command that mends it:
// once it ran, the next start runs.
TEST_F(OfferedCommandsTest, WhatLiesWhereAFolderOrAJournalBelongsIsNamedAndItsCommandMendsIt)
{
    using T = OfferedCommandsTest;
    const QString elsewhere = QStringLiteral("/anderswo.txt");
    struct Case {
        const char* name;
        std::function<void(T&)> plant;
        std::function<QString(T&)> said;  // the message, but for its last line
        std::function<void(T&)> check;
        QString alsoSaid = {};  // further on in the message
    };
    auto usersFolderMade = [](T& t) {
        ASSERT_TRUE(QFileInfo(t.usersFolder()).isDir());
        EXPECT_FALSE(QFileInfo(t.usersFolder()).isSymLink());
        EXPECT_EQ(modeOf(t.usersFolder()), mode_t(01777));
    };
    // Gone, so that the next start makes the folder (and its working copy).
    auto userFolderFreed = [](T& t) { EXPECT_FALSE(files::entryExists(t.userFolder())); };
    auto benutzerText = [](const QString& what) {
        return [what](T& t) {
            return QStringLiteral("An der Stelle des Ordners ") + t.usersFolder() +
                   QStringLiteral(", in dem jedes Konto der Installation seinen eigenen Ordner anlegt, liegt ") +
                   QString(what).replace(QStringLiteral("%1"), t.root) +
                   QStringLiteral("!\nDort muss ein Ordner sein.");
        };
    };
    const Case cases[] = {
        {"BENUTZER a file",
         [](T& t) {
             ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
             writeFile(t.usersFolder(), "x");
         },
         benutzerText(QStringLiteral("eine Datei")), usersFolderMade},
        {"BENUTZER a link that leads nowhere",
         [](T& t) {
             ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
             ASSERT_TRUE(QFile::link(t.root + QStringLiteral("/fehlt"), t.usersFolder()));
         },
         benutzerText(QStringLiteral("eine Verknüpfung auf %1/fehlt, die ins Leere führt")),
         [&](T& t) {
             usersFolderMade(t);
             EXPECT_FALSE(files::entryExists(t.root + QStringLiteral("/fehlt")));
         }},
        // Put there by another account in a BENUTZER open to all, before
        // this user's first start.
        {"the user's folder a file of another account",
         [](T& t) {
             writeFile(t.userFolder(), "x");
             ASSERT_EQ(::chown(path(t.userFolder()), Anna, Anna), 0);
         },
         [](T& t) {
             return QStringLiteral("An der Stelle Ihres Benutzerordners ") + t.userFolder() +
                    QStringLiteral(" liegt eine Datei, und es gehört dem Konto ") + files::accountName(Anna) +
                    QStringLiteral("!\nDort muss Ihr eigener Ordner sein");
         },
         userFolderFreed},
        {"the user's folder a link of another account that leads nowhere",
         [](T& t) {
             ASSERT_TRUE(QFile::link(t.root + QStringLiteral("/fehlt"), t.userFolder()));
             ASSERT_EQ(::lchown(path(t.userFolder()), Anna, Anna), 0);
         },
         [](T& t) {
             return QStringLiteral("An der Stelle Ihres Benutzerordners ") + t.userFolder() +
                    QStringLiteral(" liegt eine Verknüpfung auf ") + t.root +
                    QStringLiteral("/fehlt, die ins Leere führt, und es gehört dem Konto ") +
                    files::accountName(Anna) + QStringLiteral("!\nDort muss Ihr eigener Ordner sein");
         },
         [&](T& t) {
             userFolderFreed(t);
             EXPECT_FALSE(files::entryExists(t.root + QStringLiteral("/fehlt")));
         }},
        {"the journal a link to a file",
         [&](T& t) {
             writeFile(t.root + elsewhere, "nicht anfassen");
             ASSERT_TRUE(QFile::link(t.root + elsewhere, Connection::journalOf(t.projectDatabase())));
         },
         [&](T& t) {
             return QStringLiteral("Die Projektdatenbank ") + t.projectDatabase() +
                    QStringLiteral(" kann nicht kopiert werden!\nFehler 58: Neben der Datenbank ") +
                    t.projectDatabase() + QStringLiteral(" liegt unter dem Namen ihres Rollback-Journals ") +
                    Connection::journalOf(t.projectDatabase()) + QStringLiteral(" eine Verknüpfung auf ") + t.root +
                    elsewhere +
                    QStringLiteral(". Das ist kein Journal: SQLite legt sein Journal als gewöhnliche Datei an. Es "
                                   "wird weder gelesen noch entfernt, und die Datenbank wird nicht geöffnet, "
                                   "solange es dort liegt.");
         },
         [&](T& t) {
             EXPECT_FALSE(files::entryExists(Connection::journalOf(t.projectDatabase())));
             EXPECT_EQ(bytesOf(t.root + elsewhere), QByteArray("nicht anfassen"));
         }},
        // The project in write-ahead-log mode (another tool's), a link in
        // the place of its log: SQLite itself cannot open the project while
        // it lies there.
        {"the log a link to a file",
         [&](T& t) {
             ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(t.projectDatabase(), QStringLiteral("SELECT 1"), true));
             writeFile(t.root + elsewhere, "nicht anfassen");
             ASSERT_TRUE(QFile::link(t.root + elsewhere, Connection::writeAheadLogOf(t.projectDatabase())));
         },
         [&](T& t) {
             return QStringLiteral("Die Projektdatenbank ") + t.projectDatabase() +
                    QStringLiteral(" kann nicht kopiert werden!\nFehler 75: Neben der Datenbank ") +
                    t.projectDatabase() + QStringLiteral(" liegt unter dem Namen ihres Write-Ahead-Logs ") +
                    Connection::writeAheadLogOf(t.projectDatabase()) + QStringLiteral(" eine Verknüpfung auf ") +
                    t.root + elsewhere +
                    QStringLiteral(". Das ist kein Log: SQLite legt sein Log als gewöhnliche Datei an. Es wird "
                                   "weder gelesen noch entfernt, und die Datenbank wird nicht geöffnet, solange es "
                                   "dort liegt.\nBitte lassen Sie es vom Verwalter des Projekts entfernen (etwa: rm ");
         },
         [&](T& t) {
             EXPECT_FALSE(files::entryExists(Connection::writeAheadLogOf(t.projectDatabase())));
             EXPECT_EQ(bytesOf(t.root + elsewhere), QByteArray("nicht anfassen"));
         }},
        // No right to read mends a folder in the place of the launcher's
        // settings: it goes, and the launcher writes them anew.
        {"the launcher's settings a folder",
         [](T& t) {
             ASSERT_TRUE(QFile::remove(t.settingsIni));
             ASSERT_TRUE(QDir().mkpath(t.settingsIni));
         },
         [](T& t) {
             return QStringLiteral("Die Einstellungen des Rahmenprogramms KALMORA in der Datei ") + t.settingsIni +
                    QStringLiteral(" können nicht gelesen werden!\nFehler 75: ");
         },
         [](T& t) {
             EXPECT_FALSE(files::entryExists(t.settingsIni));
             writeSetting(UserSettings(t.settingsIni), "KALMORA", "Extras", "Datenbankpfad", t.dataFolder);
         },
         QStringLiteral("\nAn der Stelle der Datei liegt ein Ordner. Dort muss die Datei liegen")},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(reinstall());
        }
        first = false;
        ASSERT_NO_FATAL_FAILURE(c.plant(*this));
        const QStringList said = startAs(std::nullopt, 1);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(c.said(*this))) << s(said[0]);
        EXPECT_TRUE(said[0].contains(c.alsoSaid)) << s(said[0]);
        EXPECT_FALSE(said[0].contains(QStringLiteral("chmod u+r"))) << s(said[0]);
        EXPECT_FALSE(said[0].contains(QStringLiteral("Fehler 76"))) << s(said[0]);
        EXPECT_FALSE(said[0].contains(QStringLiteral("Schreibrechte"))) << s(said[0]);
        EXPECT_TRUE(said[0].endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(said[0]);
        EXPECT_FALSE(QFile::exists(workingCopy()));
        main.reset();
        const QString command = offeredCommand(said[0]);
        ASSERT_FALSE(command.isEmpty()) << s(said[0]);
        ASSERT_NO_FATAL_FAILURE(runPasted(command));
        c.check(*this);
        EXPECT_TRUE(start());
        EXPECT_EQ(labelsOf(workingCopy()), QStringList{QStringLiteral("PROJ")});
        main.reset();
    }
}

// A member's program is killed while its start writes PROG into the
// archive, in the data folder that every account may write and in which
// each may remove only its own (1777, the archive 0666, as docs/administrators.md asks): its
// journal stays, the member's (or root's, whose tool was killed). Killed
// before it changed the archive, the journal holds nothing to play; killed
// after, it holds the last commit and the archive an unfinished write.
// Another member's start may not remove it: the first and every later start
// writes nothing into it (nor into the archive), says what lies there and
// whose it is, and gives the one command, the program's own database tool
// beside the program; pasted into a root shell under the installation's
// path (a blank, "&", ";", "$", quotes, an umlaut) it ends the journal, and
// the next start is ready, on the archive's last commit. SQLite gives the
// journal the archive's permissions, so any member may write into it: the
// name of a further file at its end (SQLite's own shell, playing the
// journal back, removes that file, with the rights of whoever runs it),
// whether the journal's owner's private file or one only root may remove.
// Whatever is named stays as it is.
TEST_F(OfferedCommandsTest, AMembersJournalBesideTheArchiveStopsEveryStartWithTheCommandThatEndsIt)
{
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString hidden = dir.filePath(QStringLiteral("nur-root"));
    const QString precious = hidden + QStringLiteral("/wichtig");
    const QString berndsFolder = dir.filePath(QStringLiteral("bernd"));
    const QString thesis = berndsFolder + QStringLiteral("/arbeit.txt");
    const auto unstarted = [](const QString& archive) {
        leaveJournalOfAnUnstartedWrite(archive,
                                       QStringLiteral("UPDATE ADMIN SET PROG='TRAVENNA' WHERE BENUTZER='ANDERER'"));
    };
    // A write that made a table: the archive's schema names a table that
    // its header counts no pages for.
    const auto madeATable = [](const QString& archive) {
        leaveHotJournalOfAWriteThatMadeATable(archive, QStringLiteral("ZZHALB"),
                                              QStringLiteral("UPDATE ADMIN SET PROG='HALB'"));
    };
    const auto unfinished = [](const QString& archive) {
        leaveHotJournal(archive, QStringLiteral("DELETE FROM ADMIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                "SELECT i+1 FROM n WHERE i<3000) INSERT INTO ADMIN (BENUTZER, "
                                                "PROJEKT) SELECT 'B'||i, printf('%0200d', i) FROM n"));
    };
    // How the command begins, before the tool: root takes the account by
    // its name, or by its number and the journal's group (the maker's own);
    // a journal of root's gets the plain command.
    const auto asOwner = [](const OtherAccount* maker) {
        if (!maker)
            return QString();
        const QString name = files::accountName(maker->uid);
        return name == QString::number(maker->uid)
            ? QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups ").arg(maker->uid).arg(maker->gid)
            : QStringLiteral("runuser -u '") + name + QStringLiteral("' -- ");
    };
    struct Case {
        const char* name;
        bool hot;
        std::function<void(const QString& archive)> leave;  // as the killed program's account
        const OtherAccount* maker;                           // nullptr: root
        const OtherAccount* namer;   // who names a file at the journal's end (nullptr: nobody)
        QString named;               // the file named
        const OtherAccount* starter;
    } const cases[] = {
        {"killed before it changed the archive", false, unstarted, &bernd, nullptr, QString(), &anna},
        {"killed in the middle of a write that reached the archive", true, unfinished, &bernd, nullptr, QString(),
         &anna},
        {"killed in the middle of a write that made a table", true, madeATable, &bernd, nullptr, QString(), &anna},
        {"a journal of Bernd's that Anna has name his own private file", true, unfinished, &bernd, &anna, thesis,
         &anna},
        {"a journal of Bernd's that Anna has name a file only root may remove", true, unfinished, &bernd, &anna,
         precious, &anna},
        {"a journal of Anna's that Bernd has name a file only root may remove", true, unfinished, &anna, &bernd,
         precious, &bernd},
        {"a journal of root's that Anna has name a file only root may remove", true, unfinished, nullptr, &anna,
         precious, &bernd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(reinstall());
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
        QDir(hidden).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(hidden));
        writeFile(precious, "nur root");
        ASSERT_EQ(::chmod(path(hidden), 0700), 0);
        QDir(berndsFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(berndsFolder));
        writeFile(thesis, "Bernds Arbeit");
        for (const QString& his : {berndsFolder, thesis})
            ASSERT_EQ(::chown(path(his), Bernd, Bernd), 0);
        ASSERT_EQ(::chmod(path(berndsFolder), 0700), 0);
        ASSERT_EQ(::chmod(path(thesis), 0600), 0);
        const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
        const QString journal = Connection::journalOf(archive);
        const uid_t owner = c.maker ? c.maker->uid : 0;
        auto rows = [&] {
            QStringList all;
            auto read = Connection::openExisting(archive);
            for (Recordset rs = Recordset::open(read, QStringLiteral("SELECT BENUTZER, PROG FROM ADMIN ORDER BY "
                                                                     "BENUTZER"));
                 !rs.eof(); rs.moveNext())
                all << rs.value(0).displayText() + QLatin1Char('=') + rs.value(1).displayText();
            read->close();
            return all;
        };
        const QStringList committed = rows();
        const auto laid = [&](const std::function<void()>& part) {
            return [part] {
                part();
                return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
            };
        };
        const auto leave = laid([&] { c.leave(archive); });
        ASSERT_EQ(s(c.maker ? c.maker->run(leave) : leave()), "laid");
        ASSERT_EQ(files::ownerOf(journal), owner);
        if (c.namer) {
            ASSERT_EQ(s(c.namer->run(laid([&] { nameASuperJournal(journal, c.named); }))), "laid");
        }
        const QByteArray journalBytes = bytesOf(journal);
        const QByteArray archiveBytes = bytesOf(archive);

        QString told;
        for (const char* start : {"the first start", "the second start"}) {
            SCOPED_TRACE(start);
            const QStringList said = startAs(*c.starter, 1);
            ASSERT_EQ(said.size(), 1) << s(said.join(QLatin1Char('|')));
            const QString& box = said[0];
            EXPECT_TRUE(box.startsWith(
                QStringLiteral("Die Archivdatenbank ") + archive +
                QStringLiteral(" kann nicht geöffnet werden!\nFehler 75: Neben der Datenbank ") + archive +
                QStringLiteral(" liegt das Rollback-Journal ") + journal +
                QStringLiteral(" eines Programms des Kontos ") + files::accountName(owner) +
                QStringLiteral(", das mitten im Schreiben beendet wurde. ")))
                << s(box);
            EXPECT_EQ(box.contains(QStringLiteral("Bitte löschen Sie es nicht.")), c.hot) << s(box);
            EXPECT_EQ(box.contains(QStringLiteral("das Journal hält nichts, was zurückzuspielen wäre")), !c.hot)
                << s(box);
            EXPECT_TRUE(box.contains(QStringLiteral("Dieses Programm kann es nicht zurückspielen und entfernen (der "
                                                    "Ordner ") +
                                     dataFolder +
                                     QStringLiteral(" lässt jedes Konto nur entfernen, was ihm selbst gehört)")))
                << s(box);
            EXPECT_TRUE(box.contains(
                c.maker ? QStringLiteral("Bitte lassen Sie root, wenn kein Programm die Datenbank schreibt, einmal "
                                         "mit den Rechten des Kontos ") +
                              files::accountName(owner) + QStringLiteral(", dem das Journal gehört, ausführen: ")
                        : QStringLiteral("Bitte lassen Sie, wenn kein Programm die Datenbank schreibt, einmal von "
                                         "einem Konto, das sie schreiben und das Journal aus ihrem Ordner entfernen "
                                         "darf (etwa vom Verwalter der Installation), ausführen: ")))
                << s(box);
            EXPECT_TRUE(box.contains(QStringLiteral("Der Befehl ist das Werkzeug des Programms"))) << s(box);
            EXPECT_TRUE(box.endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(box);
            EXPECT_FALSE(box.contains(QStringLiteral("disk I/O error"))) << s(box);
            // Every start says the same, and nothing was written.
            if (!told.isNull()) {
                EXPECT_EQ(s(box), s(told));
            }
            told = box;
            EXPECT_TRUE(bytesOf(journal) == journalBytes);
            EXPECT_TRUE(bytesOf(archive) == archiveBytes);
            EXPECT_EQ(files::ownerOf(journal), owner);
            EXPECT_FALSE(files::entryExists(workingCopy()));
        }

        // The tool beside the program, every path quoted.
        const QString command = offeredCommand(told);
        ASSERT_FALSE(command.isEmpty()) << s(told);
        EXPECT_EQ(s(command), s(asOwner(c.maker) + shellQuoted(programFolder + QStringLiteral("/travenna_mkdb")) +
                                QStringLiteral(" settle ") + shellQuoted(archive)));
        main.reset();
        ASSERT_NO_FATAL_FAILURE(runPasted(command));
        EXPECT_FALSE(files::entryExists(journal));
        EXPECT_EQ(s(integrity(archive)), "ok");
        EXPECT_EQ(rows(), committed);
        EXPECT_FALSE(Connection::tableNamesOf(archive).contains(QStringLiteral("ZZHALB")));
        EXPECT_TRUE(bytesOf(precious) == "nur root");
        EXPECT_TRUE(bytesOf(thesis) == "Bernds Arbeit");

        EXPECT_EQ(s(runsAs(*c.starter)), "runs");
        EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "TRAVENNA");
        EXPECT_FALSE(files::entryExists(journal));
    }
}

// An installation folder that the team may write (docs/administrators.md
// allows it where the first start is to make BENUTZER): any member may
// rename the program folder away and lay one of his own, with a
// "travenna_mkdb" of his, in its place. A box that would offer root the
// tool's command (a journal beside the archive that Anna's start cannot
// finish: Bernd's, for root to run the tool with Bernd's rights, or root's
// own, for root to run it as himself) offers none: it names the folder the
// team may write as the cause and gives root the command that closes it to
// the team. Bernd swaps the program folder between the box and the paste:
// root pastes what the box offers, and nothing of Bernd's runs as root; the
// next box names the folder as Bernd's and offers no command that runs what
// lies in it.
void OfferedCommandsTest::toolSwappedBetweenBoxAndPaste(bool rootsJournal)
{
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
    ASSERT_EQ(::chown(path(root), 0, Team), 0);
    ASSERT_EQ(::chmod(path(root), 02775), 0);
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    const QString ran = dir.filePath(QStringLiteral("lief-als-root"));
    const auto laid = [](const std::function<void()>& part) {
        return [part] {
            part();
            return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
        };
    };
    const auto leave = laid([&] {
        leaveHotJournal(archive, QStringLiteral("DELETE FROM ADMIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                "SELECT i+1 FROM n WHERE i<3000) INSERT INTO ADMIN (BENUTZER, "
                                                "PROJEKT) SELECT 'B'||i, printf('%0200d', i) FROM n"));
    });
    ASSERT_EQ(s(rootsJournal ? leave() : bernd.run(leave)), "laid");
    const QByteArray archiveBytes = bytesOf(archive);

    const QStringList said = startAs(anna, 1);
    ASSERT_EQ(said.size(), 1) << s(said.join(QLatin1Char('|')));
    EXPECT_FALSE(said[0].contains(QStringLiteral("travenna_mkdb' settle"))) << s(said[0]);
    EXPECT_TRUE(said[0].contains(QStringLiteral("den Ordner ") + root +
                                 QStringLiteral(" dürfen außer root auch die Mitglieder der Gruppe ") +
                                 files::groupName(Team)))
        << s(said[0]);
    const QString offered = offeredCommand(said[0]);
    EXPECT_EQ(s(offered), s(QStringLiteral("chmod go-w ") + shellQuoted(root)));

    // Bernd lays a program folder of his own in the place of the
    // installation's.
    ASSERT_EQ(s(bernd.run([&] {
                  if (!QFile::rename(programFolder, programFolder + QStringLiteral(".alt")) ||
                      !QDir().mkpath(programFolder))
                      return QStringLiteral("not swapped");
                  const QString his = programFolder + QStringLiteral("/travenna_mkdb");
                  QFile script(his);
                  if (!script.open(QIODevice::WriteOnly) ||
                      script.write("#!/bin/sh\ntouch " + shellQuoted(ran).toUtf8() + "\n") < 10)
                      return QStringLiteral("no script");
                  script.close();
                  return ::chmod(path(his), 0755) == 0 ? QStringLiteral("swapped") : QStringLiteral("not runnable");
              })),
              "swapped");
    main.reset();
    if (!offered.isEmpty())
        runPasted(offered);
    EXPECT_FALSE(files::entryExists(ran));
    EXPECT_TRUE(bytesOf(archive) == archiveBytes);

    // The next box: the program folder is Bernd's now, and nothing that
    // runs what lies in it is offered.
    const QStringList next = startAs(anna, 1);
    ASSERT_EQ(next.size(), 1) << s(next.join(QLatin1Char('|')));
    EXPECT_TRUE(next[0].contains(QStringLiteral("der Ordner ") + programFolder + QStringLiteral(" gehört dem Konto ") +
                                 files::accountName(Bernd)))
        << s(next[0]);
    EXPECT_FALSE(offeredCommand(next[0]).contains(QStringLiteral("travenna_mkdb"))) << s(next[0]);
    if (const QString command = offeredCommand(next[0]); !command.isEmpty()) {
        main.reset();
        paste(command);
    }
    EXPECT_FALSE(files::entryExists(ran));
    EXPECT_TRUE(bytesOf(archive) == archiveBytes);
}

TEST_F(OfferedCommandsTest, ABoxOffersNoCommandThatRunsAToolAnotherAccountCouldChange)
{
    toolSwappedBetweenBoxAndPaste(false);
}

TEST_F(OfferedCommandsTest, ABoxOffersRootNoCommandOfHisOwnJournalThatRunsAToolAnotherAccountCouldChange)
{
    toolSwappedBetweenBoxAndPaste(true);
}

// A member's SQLite tool is killed in the middle of a write to the project
// database (every member may write it): its journal, which the member keeps
// to himself (0644), stays beside it. Another member's start cannot play it
// back: it names the journal, whose it is, that it holds an unfinished
// write, and the program's own command, for root to run with the rights of
// the journal's account. Meanwhile the member writes the name of a file
// only root may remove at the journal's end. Pasted into a root shell under
// the installation's path, the command plays the journal back (the project
// is its last commit again) and leaves that file as it is; the next start
// takes the project.
TEST_F(OfferedCommandsTest, AMembersJournalBesideTheProjectIsEndedByTheCommandAndWhatItNamesStays)
{
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString hidden = dir.filePath(QStringLiteral("nur-root"));
    const QString precious = hidden + QStringLiteral("/wichtig");
    ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
    ASSERT_TRUE(QDir().mkpath(hidden));
    writeFile(precious, "nur root");
    ASSERT_EQ(::chmod(path(hidden), 0700), 0);
    const QString journal = Connection::journalOf(projectDatabase());
    const auto laid = [](const std::function<void()>& part) {
        return [part] {
            part();
            return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
        };
    };
    ASSERT_EQ(s(bernd.run(laid([&] {
                  leaveHotJournal(projectDatabase());
                  ASSERT_EQ(::chmod(path(journal), 0644), 0);
              }))),
              "laid");

    const QStringList said = startAs(anna, 1);
    ASSERT_EQ(said.size(), 1) << s(said.join(QLatin1Char('|')));
    const QString& box = said[0];
    EXPECT_TRUE(box.startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                               QStringLiteral(" kann nicht kopiert werden!\nFehler 75: Neben der Datenbank ") +
                               projectDatabase() + QStringLiteral(" liegt das Rollback-Journal ") + journal +
                               QStringLiteral(" eines Programms des Kontos ") + files::accountName(Bernd) +
                               QStringLiteral(", das mitten im Schreiben beendet wurde. Es hält den zuletzt "
                                              "gespeicherten Stand der Datenbank, die Datei selbst einen "
                                              "unfertigen. Bitte löschen Sie es nicht.")))
        << s(box);
    EXPECT_TRUE(box.contains(QStringLiteral("Bitte lassen Sie root, wenn kein Programm die Datenbank schreibt, "
                                            "einmal mit den Rechten des Kontos ") +
                             files::accountName(Bernd) + QStringLiteral(", dem das Journal gehört, ausführen: ")))
        << s(box);
    EXPECT_FALSE(files::entryExists(workingCopy()));

    ASSERT_EQ(s(bernd.run(laid([&] { nameASuperJournal(journal, precious); }))), "laid");
    const QString command = offeredCommand(box);
    EXPECT_EQ(s(command), s(QStringLiteral("setpriv --reuid=%1 --regid=%1 --clear-groups ").arg(Bernd) +
                            shellQuoted(programFolder + QStringLiteral("/travenna_mkdb")) +
                            QStringLiteral(" settle ") + shellQuoted(projectDatabase())));
    main.reset();
    ASSERT_NO_FATAL_FAILURE(runPasted(command));
    EXPECT_TRUE(bytesOf(precious) == "nur root");
    EXPECT_FALSE(files::entryExists(journal));
    EXPECT_EQ(s(integrity(projectDatabase())), "ok");
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{QStringLiteral("PROJ")});
    ASSERT_TRUE(QDir(userFolder()).removeRecursively());
    EXPECT_EQ(s(runsAs(anna)), "runs");
}

// A database that the account of the journal beside it may not write: the
// project P-0816 in the data-set transfer (0644 root:team, its folder 2775
// root:team), a sibling program's database beside the project (the same),
// and the project itself, made so by its administrator. Bernd, a member,
// makes a journal of his own whose pages are those of a copy of the
// database holding a data set of his, and lays it beside the database (he
// may make files in the folder). Anna's transfer, which only reads P-0816,
// her program's look at the sibling, and root's start on the project (root
// may write it, and could play the journal back) play nothing back: the
// box names the journal and whose it is, says that it is never played back
// and what to check, and gives the command that removes it, for root to
// run with Bernd's rights. Pasted into a root shell under the
// installation's path, it removes that journal alone: the database holds
// none of Bernd's pages, and the next opening reads it.
TEST_F(OfferedCommandsTest, AJournalWhoseAccountMayNotWriteTheDatabaseIsNeverPlayedBackAndItsCommandRemovesIt)
{
    const OtherAccount anna{Anna, Anna, {Team}};
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    const QString other = projectsFolder + QStringLiteral("/P-0816");
    const QString berndsFolder = dir.filePath(QStringLiteral("bernd"));
    const QString annasFolder = dir.filePath(QStringLiteral("anna"));
    struct Opening {
        const char* name;
        QString folder;
        QString database;
        QString label;  // its own data set
        // The opening: the data sets it listed (or what it opened), and the
        // boxes it showed.
        std::function<QStringList(OfferedCommandsTest&)> open;
        const OtherAccount* by;  // nullptr: root
        QString opened;          // what an opening that goes through says
    };
    // Anna's working copy, in a folder of her own, as her program has it.
    const auto workingCopyOfAnna = [](OfferedCommandsTest& t) {
        const QString copy = t.dir.filePath(QStringLiteral("anna/TRAVENNA.mdb"));
        QDir().mkpath(files::parentFolder(copy));
        QFile::remove(copy);
        QFile::copy(t.projectDatabase(), copy);
        OpenConnections::current().cnnX = Connection::openExisting(copy);
        ProgramSettings::current().PROJEKTSPFAD = t.projectsFolder;
        ProgramSettings::current().PROJEKT = t.project;
        ProgramSettings::current().programFolder = t.programFolder;
        return copy;
    };
    const auto transfer = [other, workingCopyOfAnna](OfferedCommandsTest& t) {
        for (int i = 0; i < 3; ++i)
            t.boxes.answer(vb::OK);
        const QString copy = workingCopyOfAnna(t);
        ConnectionPtr cnnX = OpenConnections::current().cnnX;
        QString tag;
        QStringList said;
        {
            frmEXPIMP dialog(frmEXPIMP::Context{tag, cnnX, copy, t.projectFolder, t.project}, nullptr);
            dialog.dirEXP_Change(other);
            for (int i = 0; i < dialog.lstEXP->count(); ++i)
                said << dialog.lstEXP->item(i)->text().section(QLatin1Char(' '), 0, 0);
        }
        for (const MessageRequest& shown : t.boxes.boxes())
            said << shown.text;
        cnnX->close();
        ProgramSettings::reset();
        return said;
    };
    const auto sibling = [workingCopyOfAnna](OfferedCommandsTest& t) {
        t.boxes.answer(vb::OK);
        workingCopyOfAnna(t);
        QStringList said;
        {
            clsDATEN e1;
            bool found = false;
            e1.EMDB(found, QStringLiteral("KOLPA"));
            if (found)
                said << QStringLiteral("opened");
        }
        for (const MessageRequest& shown : t.boxes.boxes())
            said << shown.text;
        OpenConnections::current().cnnX->close();
        ProgramSettings::reset();
        return said;
    };
    const auto rootsStart = [](OfferedCommandsTest& t) {
        t.boxes.answer(vb::OK);
        QStringList said;
        if (t.start())
            said << labelsOf(t.workingCopy());
        for (const MessageRequest& shown : t.boxes.boxes())
            said << shown.text;
        t.main.reset();
        t.boxes.clear();
        ProgramSettings::reset();
        return said;
    };
    const Opening openings[] = {
        {"the transfer's project that is only read", other, other + QStringLiteral("/TRAVENNA.mdb"),
         QStringLiteral("P0816"), transfer, &anna, QStringLiteral("P0816")},
        {"a sibling's database beside the project", projectFolder, projectFolder + QStringLiteral("/KOLPA.mdb"),
         QStringLiteral("KOLPA"), sibling, &anna, QStringLiteral("opened")},
        {"the project at root's start", projectFolder, projectDatabase(), QStringLiteral("PROJ"), rootsStart, nullptr,
         QStringLiteral("PROJ")},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        ASSERT_NO_FATAL_FAILURE(reinstall());
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        // The folder and the database of the team, which only root writes.
        ASSERT_TRUE(QDir().mkpath(o.folder));
        QFile::remove(o.database);
        ASSERT_TRUE(QFile::copy(testData(o.label == QLatin1String("KOLPA") ? QStringLiteral("KOLPA.mdb")
                                                                          : QStringLiteral("TRAVENNA.mdb")),
                                o.database));
        {
            ConnectionPtr db = Connection::openExisting(o.database);
            addDataSet(db, 1, o.label, QVariant(), true);
            db->close();
        }
        ASSERT_EQ(::chown(path(o.folder), 0, Team), 0);
        ASSERT_EQ(::chmod(path(o.folder), 02775), 0);
        ASSERT_EQ(::chown(path(o.database), 0, Team), 0);
        ASSERT_EQ(::chmod(path(o.database), 0644), 0);
        for (const auto& [folder, owner] : {std::pair{berndsFolder, Bernd}, std::pair{annasFolder, Anna}}) {
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chown(path(folder), owner, owner), 0);
            ASSERT_EQ(::chmod(path(folder), 0700), 0);
        }
        const QByteArray before = bytesOf(o.database);
        const QString journal = Connection::journalOf(o.database);

        // Bernd's journal: the pages of his copy holding his data set.
        ASSERT_EQ(s(bernd.run([&] {
                      const QString mine = berndsFolder + QStringLiteral("/kopie.mdb");
                      if (!QFile::copy(o.database, mine))
                          return QStringLiteral("not copied");
                      {
                          ConnectionPtr db = Connection::openExisting(mine);
                          addDataSet(db, 2, QStringLiteral("BERND"), QVariant(), true);
                          db->close();
                      }
                      leaveHotJournal(mine, QStringLiteral("DELETE FROM E1; WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                                           "ALL SELECT i+1 FROM n WHERE i<3000) INSERT INTO E1 (ID, "
                                                           "KEN, KOM) SELECT 100+i, 'T', printf('%040d', i) FROM n"));
                      if (::testing::Test::HasFatalFailure())
                          return QStringLiteral("not left");
                      QFile laid(journal);
                      if (!laid.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
                          laid.write(bytesOf(Connection::journalOf(mine))) < 1000)
                          return QStringLiteral("not laid");
                      return QStringLiteral("laid");
                  })),
                  "laid");
        ASSERT_EQ(files::ownerOf(journal), Bernd);
        const QByteArray journalBytes = bytesOf(journal);

        const auto opens = [&] { return o.open(*this).join(QChar(0x1e)); };
        const QStringList said = (o.by ? o.by->run(opens) : opens()).split(QChar(0x1e));
        ASSERT_EQ(said.size(), 1) << s(said.join(QLatin1Char('|')));
        const QString& box = said[0];
        EXPECT_TRUE(box.contains(QStringLiteral("Neben der Datenbank ") + o.database +
                                 QStringLiteral(" liegt ihr Rollback-Journal ") + journal +
                                 QStringLiteral(", und es gehört dem Konto ") + files::accountName(Bernd) +
                                 QStringLiteral(", nicht dem Konto ") + files::accountName(0) +
                                 QStringLiteral(", dem die Datenbank gehört. Nach seinem Kopf hält es Seiten eines "
                                                "Schreibens, das nicht zu Ende kam: Die Datenbank hält dann ein "
                                                "unfertiges Schreiben, das dieses Programm nicht übernimmt. Ein "
                                                "Journal wird nur zurückgespielt, wo jedes Konto, das es schreiben "
                                                "darf, auch die Datenbank schreiben darf (oder eine andere Datei an "
                                                "ihren Namen legen), und das Konto ") +
                                 files::accountName(Bernd) + QStringLiteral(" darf es nicht")))
            << s(box);
        EXPECT_TRUE(box.contains(QStringLiteral("Es wird weder gelesen noch zurückgespielt noch entfernt"))) << s(box);
        EXPECT_TRUE(box.contains(QStringLiteral("prüfen, ob das Konto ") + files::accountName(Bernd) +
                                 QStringLiteral(" die Datenbank schreiben durfte, als das Journal geschrieben "
                                                "wurde.")))
            << s(box);
        EXPECT_FALSE(box.contains(QStringLiteral("sqlite3"))) << s(box);
        EXPECT_TRUE(bytesOf(o.database) == before);
        EXPECT_TRUE(bytesOf(journal) == journalBytes);

        // The journal's group, which the folder gave it, is the one root
        // takes Bernd's number with.
        const QString command = offeredCommand(box);
        EXPECT_EQ(s(command), s(QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups ").arg(Bernd).arg(Team) +
                                shellQuoted(programFolder + QStringLiteral("/travenna_mkdb")) +
                                QStringLiteral(" remove-journal ") + shellQuoted(o.database)));
        ASSERT_NO_FATAL_FAILURE(runPasted(command));
        EXPECT_FALSE(files::entryExists(journal));
        EXPECT_TRUE(bytesOf(o.database) == before);
        EXPECT_EQ(labelsOf(o.database), QStringList{o.label});
        ASSERT_TRUE(QDir(userFolder()).removeRecursively());
        EXPECT_EQ(s(o.by ? o.by->run(opens) : opens()), s(o.opened));
    }
}

// An installation folder that other accounts than root may write (its group
// may, a member of it may rename BENUTZER away), or one with the sticky bit
// where BENUTZER is another account's (its owner may): the command that
// mends BENUTZER, pasted as root as the box gives it, acts only on the very
// folder that the start looked at, or makes BENUTZER in the very
// installation folder it looked at. Bernd, who may, renames BENUTZER aside
// between the box and the paste and puts a link in its place to Anna's
// private folder: the command stops (or its mkdir refuses the name taken),
// and the folder the link leads to, and the folder renamed aside, stay as
// they were. Without the link the command does what it says, and the next start
// runs. A link that Bernd laid in BENUTZER's place before the start, to a
// folder of root's where nobody may make his folder, is never acted
// through: the command puts a folder in its place, and the folder it led
// to stays as it was (no account is added to that folder's group).
TEST_F(OfferedCommandsTest, ACommandOnBenutzerActsOnlyOnTheFolderTheStartLookedAt)
{
    using T = OfferedCommandsTest;
    const QString elsewhere = QStringLiteral("/anderswo");
    const QString annas = QStringLiteral("/anna");
    const QString aside = QStringLiteral("/BENUTZER.alt");
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    const OtherAccount annaOfTeam{Anna, Anna, {Team}};
    const OtherAccount annaAlone{Anna, Anna, {}};
    auto installationFor = [](mode_t mode, gid_t group) {
        return [mode, group](T& t) {
            ASSERT_EQ(::chown(T::path(t.root), 0, group), 0);
            ASSERT_EQ(::chmod(T::path(t.root), mode), 0);
        };
    };
    auto benutzer = [](uid_t owner, gid_t group, mode_t mode) {
        return [=](T& t) {
            ASSERT_EQ(::chown(T::path(t.usersFolder()), owner, group), 0);
            ASSERT_EQ(::chmod(T::path(t.usersFolder()), mode), 0);
        };
    };
    // What a folder is: "<mode> <group> <owner>", a link not followed.
    auto asFound = [](const QString& path) {
        const struct stat st = statOf(path);
        if (!S_ISDIR(st.st_mode))
            return QStringLiteral("no folder");
        return QStringLiteral("%1 %2 %3")
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
            .arg(st.st_gid)
            .arg(st.st_uid);
    };
    auto starts = [](const OtherAccount& who) {
        return [who](T& t) {
            ASSERT_TRUE(QDir(t.userFolder()).removeRecursively());
            EXPECT_EQ(s(t.runsAs(who).section(QLatin1Char('|'), 0, 0)), "runs");
        };
    };
    // In BENUTZER's place, before the start.
    auto berndsLink = [&](T& t) {
        ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
        const QByteArray target = T::path(t.root + elsewhere);
        const QByteArray link = T::path(t.usersFolder());
        EXPECT_EQ(s(bernd.run([&] {
                      return ::symlink(target.constData(), link.constData()) == 0 ? QStringLiteral("laid")
                                                                                  : QStringLiteral("not laid");
                  })),
                  "laid");
    };
    struct Case {
        const char* name;
        std::function<void(T&)> arrange;
        std::optional<OtherAccount> startedBy;  // nothing: this account
        int boxes;
        QString steps;  // what the command does where it is tied to ("%1": BENUTZER's name)
        bool inInstallationFolder;  // tied to the installation folder (BENUTZER made anew), else to BENUTZER
        const OtherAccount* layer;  // who lays a link between the box and the paste (nullptr: nobody)
        std::function<void(T&)> check;  // without that link
    };
    const Case cases[] = {
        {"BENUTZER only its owner's, an installation for one group that the group may write",
         [&](T& t) {
             installationFor(02775, Team)(t);
             benutzer(0, Team, 02750)(t);
         },
         annaOfTeam, 1, QStringLiteral("chgrp '65500' . && chmod 3770 ."), false, &bernd,
         [&](T& t) {
             EXPECT_EQ(s(asFound(t.usersFolder())), "3770 65500 0");
             starts(annaOfTeam)(t);
         }},
        {"BENUTZER of another account, only its owner's, in an installation folder the group may write",
         [&](T& t) {
             installationFor(02775, Team)(t);
             benutzer(Bernd, Team, 02750)(t);
         },
         annaOfTeam, 1, QStringLiteral("chown root . && chgrp '65500' . && chmod 3770 ."), false, &bernd,
         [&](T& t) {
             EXPECT_EQ(s(asFound(t.usersFolder())), "3770 65500 0");
             starts(annaOfTeam)(t);
         }},
        // The start goes on; its box asks to hand BENUTZER to root.
        {"BENUTZER of another account, in an installation folder with the sticky bit",
         [&](T& t) {
             installationFor(01777, 0)(t);
             benutzer(Bernd, Bernd, 01777)(t);
         },
         std::nullopt, 1, QStringLiteral("chown root ."), false, &bernd,
         [&](T& t) { EXPECT_EQ(s(asFound(t.usersFolder())), s(QStringLiteral("1777 %1 0").arg(Bernd))); }},
        {"BENUTZER missing, an installation folder that another group may write",
         [&](T& t) {
             installationFor(0775, Team)(t);
             ASSERT_TRUE(QDir(t.usersFolder()).removeRecursively());
         },
         annaAlone, 1, QStringLiteral("mkdir -m 1777 %1"), true, &bernd,
         [&](T& t) {
             EXPECT_EQ(s(asFound(t.usersFolder())), "1777 0 0");
             starts(annaAlone)(t);
         }},
        {"BENUTZER a link of Bernd's to a folder of root's, an installation for one group",
         [&](T& t) {
             installationFor(02775, Team)(t);
             berndsLink(t);
         },
         annaOfTeam, 1, QStringLiteral("rm %1 && mkdir -m 3770 %1"), true, nullptr,
         [&](T& t) {
             EXPECT_EQ(s(asFound(t.usersFolder())), "3770 65500 0");
             EXPECT_FALSE(QFile::exists(t.adduserSaid()));
             starts(annaOfTeam)(t);
         }},
        {"BENUTZER a link of Bernd's to a folder of root's, an installation for every account",
         [&](T& t) {
             installationFor(0777, 0)(t);
             berndsLink(t);
         },
         annaAlone, 1, QStringLiteral("rm %1 && mkdir -m 1777 %1"), true, nullptr,
         [&](T& t) {
             EXPECT_EQ(s(asFound(t.usersFolder())), "1777 0 0");
             starts(annaAlone)(t);
         }},
    };
    bool first = true;
    for (const Case& c : cases) {
        for (const bool linked : {true, false}) {
            if (linked && !c.layer)
                continue;
            SCOPED_TRACE(std::string(c.name) + (linked ? ", a link laid before the paste" : ""));
            if (!first) {
                ASSERT_NO_FATAL_FAILURE(reinstall());
            }
            first = false;
            // Root's folder, which nobody else may change or make anything
            // in, and Anna's private folder.
            ASSERT_TRUE(QDir().mkpath(root + elsewhere));
            ASSERT_EQ(::chmod(path(root + elsewhere), 0755), 0);
            ASSERT_TRUE(QDir().mkpath(root + annas));
            ASSERT_EQ(::chown(path(root + annas), Anna, Anna), 0);
            ASSERT_EQ(::chmod(path(root + annas), 0700), 0);
            ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
            const QString untouched = asFound(root + elsewhere) + QLatin1Char('|') + asFound(root + annas);
            const QString judged = asFound(usersFolder());
            QFile::remove(adduserSaid());

            const QStringList said = startAs(c.startedBy, c.boxes);
            ASSERT_EQ(said.size(), c.boxes) << s(said.join(QLatin1Char('|')));
            const QString command = offeredCommand(said[0]);
            const QString tiedTo = c.inInstallationFolder ? root : usersFolder();
            struct stat st {};
            ASSERT_EQ(::stat(path(tiedTo), &st), 0);
            EXPECT_EQ(s(command), s(QStringLiteral("cd ") + shellQuoted(tiedTo) +
                                    QStringLiteral(" && test \"$(stat -c %d:%i .)\" = '%1:%2' && ")
                                        .arg(quint64(st.st_dev))
                                        .arg(quint64(st.st_ino)) +
                                    QString(c.steps).replace(QStringLiteral("%1"), QStringLiteral("'BENUTZER'"))))
                << s(said[0]);
            main.reset();
            if (linked) {
                EXPECT_EQ(s(c.layer->run([&] {
                              if (files::entryExists(usersFolder()) &&
                                  ::rename(path(usersFolder()).constData(), path(root + aside).constData()) != 0)
                                  return QStringLiteral("not renamed: %1").arg(errno);
                              if (::symlink(path(root + annas).constData(), path(usersFolder()).constData()) != 0)
                                  return QStringLiteral("not laid: %1").arg(errno);
                              return QStringLiteral("laid");
                          })),
                          "laid");
                EXPECT_NE(paste(command), 0) << s(command);
                EXPECT_EQ(s(asFound(root + elsewhere) + QLatin1Char('|') + asFound(root + annas)), s(untouched));
                if (!c.inInstallationFolder) {
                    EXPECT_EQ(s(asFound(root + aside)), s(judged));
                }
                EXPECT_TRUE(QFileInfo(usersFolder()).isSymLink());
                continue;
            }
            runPasted(command);
            EXPECT_EQ(s(asFound(root + elsewhere) + QLatin1Char('|') + asFound(root + annas)), s(untouched));
            c.check(*this);
        }
    }
}

// A command that removes what lies under a name removes a name only (a link,
// never what it leads to), but the folders on its path are followed: where
// another account than root may turn the way to the folder where the name
// lies (a group may write the projects folder, or the installation folder),
// the command, pasted as root as the box gives it, removes the name only in
// the very folder where the program found it. Bernd, who may, renames that
// folder aside between the box and the paste and puts a link in its place
// to another group's project holding files of the same names: the command
// stops, and they stay. Without the link the command removes what the box
// names, and the next start runs.
TEST_F(OfferedCommandsTest, ACommandThatRemovesANameRemovesItOnlyWhereItWasFound)
{
    using T = OfferedCommandsTest;
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    constexpr gid_t Other = 65501;
    const QString decoy = QStringLiteral("/P-0817");
    const auto forTheGroup = [](const QString& folder) {
        ASSERT_EQ(::chown(T::path(folder), 0, Team), 0);
        ASSERT_EQ(::chmod(T::path(folder), 02775), 0);
    };
    // As Bernd does it, in a folder he may write.
    const auto asBernd = [&](std::function<bool()> step) {
        EXPECT_EQ(s(bernd.run([&] { return step() ? QStringLiteral("done") : QStringLiteral("failed: %1").arg(errno); })),
                  "done");
    };
    struct Case {
        const char* name;
        std::function<void(T&)> plant;
        std::function<QString(T&)> folder;  // where the name lies
        QString removed;                    // the name
        bool startsAfter;
    };
    const Case cases[] = {
        {"the project database a link of Bernd's into a folder he may not enter",
         [&](T& t) {
             forTheGroup(t.projectsFolder);
             ASSERT_TRUE(QDir().mkpath(t.root + QStringLiteral("/privat")));
             ASSERT_EQ(::chmod(T::path(t.root + QStringLiteral("/privat")), 0700), 0);
             writeFile(t.root + QStringLiteral("/privat/TRAVENNA.mdb"), bytesOf(t.projectDatabase()));
             const QByteArray database = T::path(t.projectDatabase());
             const QByteArray target = T::path(t.root + QStringLiteral("/privat/TRAVENNA.mdb"));
             asBernd([&] {
                 return ::rename(database.constData(), (database + ".alt").constData()) == 0 &&
                        ::symlink(target.constData(), database.constData()) == 0;
             });
         },
         [](T& t) { return t.projectFolder; }, QStringLiteral("TRAVENNA.mdb"), false},
        {"the project's journal a link",
         [&](T& t) {
             forTheGroup(t.projectsFolder);
             writeFile(t.root + QStringLiteral("/anderswo.txt"), "nicht anfassen");
             ASSERT_TRUE(QFile::link(t.root + QStringLiteral("/anderswo.txt"), Connection::journalOf(t.projectDatabase())));
         },
         [](T& t) { return t.projectFolder; }, QStringLiteral("TRAVENNA.mdb-journal"), true},
        {"the user's folder a file of Bernd's, the installation folder the group's",
         [&](T& t) {
             forTheGroup(t.root);
             const QByteArray planted = T::path(t.userFolder());
             asBernd([&] {
                 const int fd = ::open(planted.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                 return fd >= 0 && ::close(fd) == 0;
             });
         },
         [](T& t) { return t.usersFolder(); }, QStringLiteral("MUELLER"), true},
    };
    bool first = true;
    for (const Case& c : cases) {
        for (const bool linked : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (linked ? ", a link laid before the paste" : ""));
            if (!first) {
                ASSERT_NO_FATAL_FAILURE(reinstall());
            }
            first = false;
            // Another group's project, with files of every name removed here.
            ASSERT_TRUE(QDir().mkpath(root + decoy));
            for (const QString& name : {QStringLiteral("TRAVENNA.mdb"), QStringLiteral("TRAVENNA.mdb-journal"),
                                        QStringLiteral("MUELLER")})
                writeFile(root + decoy + QLatin1Char('/') + name, "P-0817");
            ASSERT_EQ(::chown(path(root + decoy), 0, Other), 0);
            ASSERT_EQ(::chmod(path(root + decoy), 02770), 0);
            ASSERT_NO_FATAL_FAILURE(c.plant(*this));
            const QString folder = c.folder(*this);
            const QString planted = folder + QLatin1Char('/') + c.removed;
            ASSERT_TRUE(files::entryExists(planted));

            const QStringList said = startAs(std::nullopt, 1);
            ASSERT_EQ(said.size(), 1) << s(said.join(QLatin1Char('|')));
            main.reset();
            const QString command = offeredCommand(said[0]);
            struct stat st {};
            ASSERT_EQ(::stat(path(folder), &st), 0);
            EXPECT_EQ(s(command), s(QStringLiteral("cd ") + shellQuoted(folder) +
                                    QStringLiteral(" && test \"$(stat -c %d:%i .)\" = '%1:%2' && rm ")
                                        .arg(quint64(st.st_dev))
                                        .arg(quint64(st.st_ino)) +
                                    shellQuoted(c.removed)))
                << s(said[0]);
            if (linked) {
                const QByteArray place = path(folder);
                const QByteArray target = path(root + decoy);
                asBernd([&] {
                    return ::rename(place.constData(), (place + ".alt").constData()) == 0 &&
                           ::symlink(target.constData(), place.constData()) == 0;
                });
                EXPECT_NE(paste(command), 0) << s(command);
                for (const QString& name : {QStringLiteral("TRAVENNA.mdb"), QStringLiteral("TRAVENNA.mdb-journal"),
                                            QStringLiteral("MUELLER")})
                    EXPECT_EQ(bytesOf(root + decoy + QLatin1Char('/') + name), QByteArray("P-0817")) << s(name);
                EXPECT_TRUE(files::entryExists(folder + QStringLiteral(".alt/") + c.removed));
                continue;
            }
            runPasted(command);
            EXPECT_FALSE(files::entryExists(planted));
            for (const QString& name : {QStringLiteral("TRAVENNA.mdb"), QStringLiteral("TRAVENNA.mdb-journal"),
                                        QStringLiteral("MUELLER")})
                EXPECT_EQ(bytesOf(root + decoy + QLatin1Char('/') + name), QByteArray("P-0817")) << s(name);
            if (c.startsAfter) {
                EXPECT_TRUE(start());
                main.reset();
            }
        }
    }
}

}  // namespace
