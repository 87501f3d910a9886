// The project database against crashes, damaged and empty files and folders
// the program cannot write: the start-up, the save and the exit keep it
// whole, and a start-up that cannot go on says what to fix.

#include "ShellFixture.h"

#include "Accounts.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "StatusPanelBar.h"
#include "ShortLockWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <functional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

QString journalOf(const QString& database) { return database + QStringLiteral("-journal"); }

class SafetyTest : public ProjectWithOneDataSetTest {
public:
    // The working copy of an interrupted run: the project and the data sets
    // given, committed.
    void leaveWorkingCopy(const QStringList& added)
    {
        QDir().mkpath(userFolder());
        copyFile(projectDatabase(), workingCopy());
        auto db = Connection::openExisting(workingCopy());
        db->begin();
        for (int i = 0; i < added.size(); ++i)
            addDataSet(db, 10 + i, added[i], QStringLiteral("nicht gespeichert"), false);
        db->commit();
        db->close();
    }

    // A process killed in the middle of a write transaction on a database:
    // the file is half rewritten and its rollback journal lies beside it.
    void killDuringWrite(const QString& database)
    {
        QProcess writer;
        writer.start(QStringLiteral(HOLD_WRITE_TRANSACTION), {database});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(writer.waitForReadyRead(60000)) << writer.readAllStandardError().toStdString();
        ASSERT_EQ(writer.readLine().trimmed().toStdString(), "in transaction");
        writer.kill();
        writer.waitForFinished();
        ASSERT_TRUE(QFile::exists(journalOf(database)));
    }

    // Saving through the close request, answered Yes.
    void closeWithSave() { boxes.answer(vb::Yes); }

    QStringList manyLabels(int count) const
    {
        QStringList l;
        for (int i = 0; i < count; ++i)
            l << QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
        return l;
    }

    bool noLeftoversBeside(const QString& database) const
    {
        return !QFile::exists(journalOf(database)) && !QFile::exists(database + QStringLiteral(".copy~"));
    }
};

// A kill during a write on the working copy (a compaction, a calculation)
// leaves its journal. Whatever the answer to the recovery question, that
// journal never meets another file: No replaces copy and journal, Yes rolls
// the leftover back to its last commit, and a journal whose copy is gone is
// removed with it.
TEST_F(SafetyTest, AKilledWriteNeverPlaysItsJournalIntoAnotherCopy)
{
    const QStringList leftover = QStringList(manyLabels(400)) << QStringLiteral("PROJ");
    const struct {
        const char* name;
        int answer;         // to the recovery question; 0: none is asked
        bool copyRemoved;   // the working copy is gone, its journal is not
        QStringList expected;
    } cases[] = {
        {"No: a fresh copy of the project", vb::No, false, {"PROJ"}},
        {"Yes: the leftover as of its last commit", vb::Yes, false, leftover},
        {"a journal without its working copy", 0, true, {"PROJ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        leaveWorkingCopy(manyLabels(400));
        killDuringWrite(workingCopy());
        if (c.copyRemoved)
            QFile::remove(workingCopy());
        if (c.answer)
            boxes.answer(c.answer);

        ASSERT_TRUE(start());
        EXPECT_EQ(boxes.boxes().size(), c.answer ? 1 : 0);
        EXPECT_FALSE(QFile::exists(journalOf(workingCopy())));
        EXPECT_EQ(s(integrity(workingCopy())), "ok");
        QStringList expected = c.expected;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(labelsOf(workingCopy()), expected);

        // The save carries exactly that into the project. A leftover left
        // without its record of the project asks before it overwrites it.
        main->setBOAENDERUNG(true);
        closeWithSave();
        if (c.answer == vb::Yes)
            boxes.answer(vb::Yes);
        main->mnuBEENDEN->trigger();
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_EQ(s(integrity(projectDatabase())), "ok");
        EXPECT_EQ(labelsOf(projectDatabase()), expected);
        EXPECT_TRUE(noLeftoversBeside(projectDatabase()));
        EXPECT_FALSE(QFile::exists(workingCopy()));
        EXPECT_FALSE(QFile::exists(journalOf(workingCopy())));
    }
}

// Saving installs only a copy that opens as a database with the project's
// tables and passes SQLite's integrity check; otherwise it says so, and the
// project database stays as it was, byte for byte.
TEST_F(SafetyTest, TheSaveInstallsOnlyASoundCopy)
{
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> damage;
    } cases[] = {
        {"a working copy of 0 bytes", [](SafetyTest& t) { QFile::resize(t.workingCopy(), 0); }},
        {"a working copy that is no database",
         [](SafetyTest& t) {
             QFile f(t.workingCopy());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray("Dies ist keine Datenbank.").leftJustified(100, ' '));
         }},
        {"a damaged page", [](SafetyTest& t) { damageTableE1(t.workingCopy()); }},
        {"no table E1", [](SafetyTest& t) { t.main->cnnX()->execute(QStringLiteral("DROP TABLE E1")); }},
        {"a table of the project missing",
         [](SafetyTest& t) { t.main->cnnX()->execute(QStringLiteral("DROP TABLE G3")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        const QByteArray before = bytesOf(projectDatabase());
        ASSERT_TRUE(start());
        addDataSet(main->cnnX(), 5, QStringLiteral("NEU"), QVariant(), false);
        main->setBOAENDERUNG(true);
        c.damage(*this);

        closeWithSave();
        boxes.answer(vb::OK);  // the working copy is damaged
        main->mnuBEENDEN->trigger();
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(s(title(1)), "&Speichern");
        EXPECT_EQ(boxes.boxes()[1].style, vb::OKOnly | vb::Exclamation);
        EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Arbeitskopie ") + workingCopy() +
                                       QStringLiteral(" ist beschädigt")))
            << s(text(1));
        EXPECT_TRUE(text(1).contains(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                     QStringLiteral(" bleibt unverändert.")))
            << s(text(1));
        // Not saved: the program stays open with its changes.
        EXPECT_FALSE(main->isUnloaded());
        EXPECT_TRUE(main->BOAENDERUNG());
        EXPECT_TRUE(bytesOf(projectDatabase()) == before);
        EXPECT_EQ(s(integrity(projectDatabase())), "ok");
        EXPECT_TRUE(noLeftoversBeside(projectDatabase()));

        boxes.answer(vb::No);
        main->mnuBEENDEN->trigger();
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_TRUE(bytesOf(projectDatabase()) == before);
    }
}

// An empty file is no database: the project database, a leftover working
// copy and the archive of 0 bytes each get their message instead of a
// program running without tables.
TEST_F(SafetyTest, AFileOfZeroBytesIsNoDatabase)
{
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> arrange;
        QList<int> answers;
        bool runs;             // the start-up goes on
        const char* firstBox;  // what the first message begins with
        std::function<QString(SafetyTest&)> path;  // and the file it names
    } cases[] = {
        {"project database", [](SafetyTest& t) { QFile::resize(t.projectDatabase(), 0); }, {vb::OK}, false,
         "Die Projektdatenbank ", [](SafetyTest& t) { return t.projectDatabase(); }},
        {"leftover working copy, recovered with Yes",
         [](SafetyTest& t) {
             QDir().mkpath(t.userFolder());
             writeFile(t.workingCopy(), QByteArray());
         },
         {vb::Yes, vb::OK}, true, "Programm wurde während der Ausführung unterbrochen!",
         [](SafetyTest&) { return QString(); }},
        {"archive", [](SafetyTest& t) { QFile::resize(t.dataFolder + QStringLiteral("/ARCHIV.mdb"), 0); }, {vb::OK},
         false, "Die Archivdatenbank ", [](SafetyTest& t) { return t.dataFolder + QStringLiteral("/ARCHIV.mdb"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        c.arrange(*this);
        const QByteArray projectBefore = bytesOf(projectDatabase());
        for (int a : c.answers)
            boxes.answer(a);
        EXPECT_EQ(start(), c.runs);
        ASSERT_EQ(boxes.boxes().size(), c.answers.size());
        EXPECT_TRUE(text(0).startsWith(QString::fromUtf8(c.firstBox) + c.path(*this))) << s(text(0));
        if (!c.runs) {
            EXPECT_TRUE(text(0).endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(text(0));
            EXPECT_FALSE(QFile::exists(workingCopy()));
            EXPECT_TRUE(bytesOf(projectDatabase()) == projectBefore);
            continue;
        }
        // The empty leftover is put aside, and the program works on a fresh
        // copy of the project; saving it leaves the project whole.
        EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Arbeitskopie ") + workingCopy() +
                                       QStringLiteral(" des unterbrochenen Laufs ist beschädigt")))
            << s(text(1));
        EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
        EXPECT_EQ(s(main->stbMAIN->panelText(6)), "PROJ");
        main->setBOAENDERUNG(true);
        closeWithSave();
        main->mnuBEENDEN->trigger();
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_EQ(s(integrity(projectDatabase())), "ok");
        EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});
        const QStringList aside = QDir(userFolder()).entryList({QStringLiteral("TRAVENNA_beschaedigt*.mdb")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(QFileInfo(userFolder() + QLatin1Char('/') + aside[0]).size(), 0);
    }
}

// The presets are only read, and only once they are known to hold the
// preset tables: a file without them (empty, a database of another kind, no
// database at all) is refused in the start's error box, which names the
// file, the tables and what lies there; the file stays as it was, nothing
// is made beside it, and with OK the program goes on without presets.
// Presets that another SQLite tool left in write-ahead-log mode are read as
// they are and keep their mode.
TEST_F(SafetyTest, PresetsWithoutTheirTablesAreRefusedNamingTheFile)
{
    const QString presets = dataFolder + QStringLiteral("/VORGABE.mdb");
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> arrange;
    } cases[] = {
        {"0 bytes", [&](SafetyTest&) { QFile::resize(presets, 0); }},
        {"the archive's tables",
         [&](SafetyTest& t) { writeFile(presets, bytesOf(t.dataFolder + QStringLiteral("/ARCHIV.mdb"))); }},
        {"no database", [&](SafetyTest&) { writeFile(presets, QByteArray(4096, 'x')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        c.arrange(*this);
        const QByteArray before = bytesOf(presets);
        boxes.answer(vb::OK);
        EXPECT_TRUE(start());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), "TRAVENNA");
        EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Error: 3049\nDie Vorgabedatenbank ") + presets +
                                       QStringLiteral(" enthält die Vorgabetabellen TRAVENNA_VE1 und TRAVENNA_VE2 "
                                                      "nicht und wird nicht verwendet (")))
            << s(text(0));
        EXPECT_TRUE(text(0).endsWith(QStringLiteral(").\nAn der Stelle von ") + presets +
                                     QStringLiteral(" liegt eine Datei, und es gehört dem Konto ") +
                                     files::accountName(::geteuid()) + QLatin1Char('.')))
            << s(text(0));
        EXPECT_FALSE(main->cnnX_V());
        EXPECT_TRUE(bytesOf(presets) == before);
        for (const char* side : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(files::entryExists(presets + QLatin1String(side))) << side;
    }

    reinstall();
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(presets, QStringLiteral("INSERT INTO TRAVENNA_VE1 (IDK, AKVK) VALUES (1, 'IM-LOG')")));
    EXPECT_TRUE(start());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_TRUE(main->cnnX_V());
    EXPECT_EQ(s(main->cnnX_V()->scalar(QStringLiteral("SELECT AKVK FROM TRAVENNA_VE1 WHERE IDK=1")).displayText()),
              "IM-LOG");
    EXPECT_TRUE(headerSaysWriteAheadLog(presets));
}

// A link that leads nowhere in the presets' place is named as what lies
// there, where it leads and whose it is, as in the archive's place; nothing
// is made where it leads, and with OK the program goes on without presets.
TEST_F(SafetyTest, ALinkToNothingInThePresetsPlaceIsNamed)
{
    const QString presets = dataFolder + QStringLiteral("/VORGABE.mdb");
    const QString nowhere = dataFolder + QStringLiteral("/alt/VORGABE.mdb");
    ASSERT_TRUE(QFile::remove(presets));
    ASSERT_TRUE(QFile::link(nowhere, presets));
    boxes.answer(vb::OK);
    EXPECT_TRUE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Error: "))) << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("\nDie Vorgabedatenbank ") + presets +
                                 QStringLiteral(" existiert nicht.\nAn der Stelle von ") + presets +
                                 QStringLiteral(" liegt eine Verknüpfung auf ") + nowhere +
                                 QStringLiteral(", die ins Leere führt, und es gehört dem Konto ") +
                                 files::accountName(::geteuid()) + QLatin1Char('.')))
        << s(text(0));
    EXPECT_FALSE(main->cnnX_V());
    EXPECT_FALSE(files::entryExists(nowhere));
}

// A project database that is no database of this program, or a damaged one,
// ends the start-up with a message that names it; what the start-up made is
// gone, and a leftover working copy stays as it was for the next start.
TEST_F(SafetyTest, ARefusedStartRemovesWhatItMadeAndNamesTheProjectDatabase)
{
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> damage;
    } damages[] = {
        {"no SQLite file", [](SafetyTest& t) { writeFile(t.projectDatabase(), QByteArray(8192, 'x')); }},
        {"cut off in the middle",
         [](SafetyTest& t) {
             auto db = Connection::openExisting(t.projectDatabase());
             db->begin();
             for (const QString& l : t.manyLabels(400))
                 addDataSet(db, 10 + l.mid(1).toInt(), l, QStringLiteral("Kommentar"), false);
             db->commit();
             db->close();
             QFile::resize(t.projectDatabase(), QFileInfo(t.projectDatabase()).size() / 2);
         }},
        {"a damaged page", [](SafetyTest& t) { damageTableE1(t.projectDatabase()); }},
    };
    for (const bool withLeftover : {false, true}) {
        for (const auto& d : damages) {
            SCOPED_TRACE(std::string(d.name) + (withLeftover ? ", leftover answered No" : ""));
            reinstall();
            QByteArray leftover;
            if (withLeftover) {
                leaveWorkingCopy({QStringLiteral("UNGESP")});
                leftover = bytesOf(workingCopy());
                boxes.answer(vb::No);
            }
            d.damage(*this);
            const QByteArray projectBefore = bytesOf(projectDatabase());
            boxes.answer(vb::OK);

            EXPECT_FALSE(start());
            ASSERT_EQ(boxes.boxes().size(), withLeftover ? 2 : 1);
            const QString message = text(withLeftover ? 1 : 0);
            EXPECT_TRUE(message.startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                           QStringLiteral(" ist beschädigt")))
                << s(message);
            EXPECT_TRUE(message.endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(message);
            EXPECT_FALSE(main->isVisible());
            EXPECT_TRUE(bytesOf(projectDatabase()) == projectBefore);
            if (withLeftover)
                EXPECT_TRUE(bytesOf(workingCopy()) == leftover);
            else
                EXPECT_FALSE(QFile::exists(workingCopy()));
            EXPECT_TRUE(noLeftoversBeside(workingCopy()));
            EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
        }
    }
}

// Only a lock held by a running program is a second program; a lock file
// that no one holds is taken over, and a folder where none can be made is
// its own message.
TEST_F(SafetyTest, OnlyALiveLockIsASecondProgram)
{
    std::unique_ptr<QLockFile> held;
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> arrange;
        const char* message;  // "" when the program starts
    } cases[] = {
        {"user folder that cannot be written",
         [](SafetyTest& t) {
             QDir().mkpath(t.root + QStringLiteral("/BENUTZER"));
             if (::geteuid() == 0) {
                 // Root writes into every ordinary folder; not into the
                 // kernel's.
                 ASSERT_TRUE(QFile::link(QStringLiteral("/sys/kernel"), t.userFolder()));
             } else {
                 QDir().mkpath(t.userFolder());
                 QFile::setPermissions(t.userFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             }
         },
         "Im Benutzerordner "},
        {"a folder in the place of the lock file",
         [](SafetyTest& t) { QDir().mkpath(t.workingCopy() + QStringLiteral(".lock")); }, "Im Benutzerordner "},
        {"an empty lock file of a start that was killed",
         [](SafetyTest& t) {
             QDir().mkpath(t.userFolder());
             writeFile(t.workingCopy() + QStringLiteral(".lock"), QByteArray());
         },
         ""},
        {"a lock file of rubbish",
         [](SafetyTest& t) {
             QDir().mkpath(t.userFolder());
             writeFile(t.workingCopy() + QStringLiteral(".lock"), QByteArray("\x01\x02 kaputt\n"));
         },
         ""},
        {"a lock held by a running program",
         [&held](SafetyTest& t) {
             QDir().mkpath(t.userFolder());
             held = std::make_unique<QLockFile>(t.workingCopy() + QStringLiteral(".lock"));
             ASSERT_TRUE(held->tryLock(0));
         },
         "Programm TRAVENNA läuft bereits für Benutzer MUELLER!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        c.arrange(*this);
        const bool runs = *c.message == 0;
        if (!runs)
            boxes.answer(vb::OK);
        EXPECT_EQ(start(), runs);
        if (runs) {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
            EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
            main->close();
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).startsWith(QString::fromUtf8(c.message))) << s(text(0));
        if (QString::fromUtf8(c.message).startsWith(QStringLiteral("Im Benutzerordner "))) {
            EXPECT_TRUE(text(0).contains(userFolder())) << s(text(0));
            EXPECT_FALSE(text(0).contains(QStringLiteral("läuft bereits"))) << s(text(0));
            EXPECT_TRUE(text(0).endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(text(0));
        }
        QFile::setPermissions(userFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(userFolder());  // the link to the kernel's folder
    }
}

// A lock left by the program on another computer (the user folder on a
// network share) may belong to a program that still runs there, or to one
// that died with its computer: the message names the computer and the time
// and says what the user can do; nothing is touched.
TEST_F(SafetyTest, ALockFromAnotherComputerNamesItAndSaysWhatToDo)
{
    QDir().mkpath(userFolder());
    const QString lock = workingCopy() + QStringLiteral(".lock");
    writeFile(lock, "4242\nTRAVENNA\nanderer-rechner\n");
    const QDateTime since(QDate(2024, 3, 5), QTime(7, 45));
    QFile lockFile(lock);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(since, QFileDevice::FileModificationTime));
    lockFile.close();
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "TRAVENNA");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    EXPECT_EQ(s(text(0)), s(QStringLiteral("Programm TRAVENNA läuft bereits für Benutzer MUELLER!\nDie Arbeitskopie ") +
                            workingCopy() +
                            QStringLiteral(" ist in Gebrauch.\nSie wird vom Rechner anderer-rechner aus benutzt (seit "
                                           "05.03.2024 07:45, Prozess 4242).\nBitte beenden Sie TRAVENNA dort. Läuft "
                                           "es dort nicht mehr (der Rechner wurde ausgeschaltet oder ist abgestürzt), "
                                           "löschen Sie die Sperrdatei ") +
                            lock + QStringLiteral(" und starten Sie das Programm neu.")));
    EXPECT_EQ(bytesOf(lock).toStdString(), "4242\nTRAVENNA\nanderer-rechner\n");
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

// Without the launcher's setting, or without a usable archive where it
// points, one message names the setting, the file looked for and the
// settings file; nothing else is shown and nothing is made.
TEST_F(SafetyTest, WithoutTheLaunchersSettingOneMessageSaysWhatToFix)
{
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> arrange;
        bool setting;  // Datenbankpfad is there
    } cases[] = {
        {"no settings file", [](SafetyTest& t) { QFile::remove(t.settingsIni); }, false},
        {"no Datenbankpfad in [Extras]",
         [](SafetyTest& t) { writeFile(t.settingsIni, "[Extras]\nSprache=de\n"); }, false},
        {"no ARCHIV.mdb where it points",
         [](SafetyTest& t) { QFile::remove(t.dataFolder + QStringLiteral("/ARCHIV.mdb")); }, true},
        {"an ARCHIV.mdb of 0 bytes",
         [](SafetyTest& t) { QFile::resize(t.dataFolder + QStringLiteral("/ARCHIV.mdb"), 0); }, true},
        {"an ARCHIV.mdb without ADMIN",
         [](SafetyTest& t) {
             auto db = Connection::openExisting(t.dataFolder + QStringLiteral("/ARCHIV.mdb"));
             db->execute(QStringLiteral("DROP TABLE ADMIN"));
             db->close();
         },
         true},
    };
    for (const char* language : {"de_DE", "en_US"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            reinstall();
            locale = QLocale(QString::fromLatin1(language));
            c.arrange(*this);
            const QString lookedFor = (c.setting ? dataFolder : QString()) + QStringLiteral("/ARCHIV.mdb");
            boxes.answer(vb::OK);
            EXPECT_FALSE(start());
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(s(title(0)), "TRAVENNA");
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
            for (const QString& named : {QStringLiteral("Datenbankpfad"), QStringLiteral("[Extras]"), settingsIni, lookedFor})
                EXPECT_TRUE(text(0).contains(named)) << s(named) << "\n" << s(text(0));
            const bool english = QString::fromLatin1(language).startsWith(QStringLiteral("en"));
            EXPECT_TRUE(text(0).endsWith(english ? QStringLiteral("Program TRAVENNA ends.")
                                                 : QStringLiteral("Programm TRAVENNA wird beendet.")))
                << s(text(0));
            EXPECT_FALSE(QFile::exists(workingCopy()));
            EXPECT_FALSE(main->isVisible());
        }
    }
}

// A save or a start-up killed while copying leaves a temporary copy as large
// as the database; the next start removes these leftovers of its own, but
// never a copy that a running program is still writing.
TEST_F(SafetyTest, TheStartRemovesTheCopiesLeftByAKilledCopy)
{
    QDir().mkpath(userFolder());
    const QString ofStartup = workingCopy() + QStringLiteral(".copy~");
    const QString ofSave = projectDatabase() + QStringLiteral(".copy~");
    writeFile(ofStartup, bytesOf(projectDatabase()));
    writeFile(ofSave, bytesOf(projectDatabase()));
    ASSERT_TRUE(start());
    EXPECT_FALSE(QFile::exists(ofStartup));
    EXPECT_FALSE(QFile::exists(ofSave));
    main->close();
    main.reset();

    // Another user's save into the same project, still writing.
    writeFile(ofSave, QByteArray(4096, 'x'));
    QFile writing(ofSave);
    ASSERT_TRUE(writing.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(writing.handle(), LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(start());
    EXPECT_TRUE(QFile::exists(ofSave));
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});
    main->close();
    main.reset();

    // A link under the name of the start's own copy is no leftover: it is
    // left alone, and the start that cannot make its copy says what to do.
    QFile::remove(workingCopy());
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/nirgends.txt"), ofStartup));
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Arbeitskopie ") + workingCopy() +
                                   QStringLiteral(" kann nicht angelegt oder geöffnet werden!\nFehler 58: Wo die "
                                                  "Zwischenkopie ") +
                                   ofStartup))
        << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("Bitte entfernen Sie, was dort liegt, und starten Sie das Programm "
                                                "neu.\nProgramm TRAVENNA wird beendet.")))
        << s(text(0));
    EXPECT_TRUE(QFileInfo(ofStartup).isSymLink());
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/nirgends.txt")));
}

// The launcher's settings that are there but cannot be read are told as
// such, with the file and the cause: never as a setting that is missing.
TEST_F(SafetyTest, LauncherSettingsThatCannotBeReadAreNotMissing)
{
    const struct {
        const char* name;
        std::function<void(SafetyTest&)> spoil;
        bool root;  // the case holds for root too
    } cases[] = {
        {"a folder in the file's place",
         [](SafetyTest& t) {
             QFile::remove(t.settingsIni);
             QDir().mkpath(t.settingsIni);
         },
         true},
        {"no right to read the file",
         [](SafetyTest& t) { QFile::setPermissions(t.settingsIni, QFileDevice::Permissions()); }, false},
    };
    for (const char* language : {"de_DE", "en_US"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            if (!c.root && ::geteuid() == 0)
                continue;  // root reads any file
            reinstall();
            locale = QLocale(QString::fromLatin1(language));
            const bool english = locale.language() == QLocale::English;
            c.spoil(*this);
            boxes.answer(vb::OK);
            EXPECT_FALSE(start());
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
            EXPECT_TRUE(text(0).startsWith(english ? QStringLiteral("The settings of the frame program KALMORA in the "
                                                                    "file ") +
                                                         settingsIni + QStringLiteral(" cannot be read!\nError ")
                                                   : QStringLiteral("Die Einstellungen des Rahmenprogramms KALMORA in "
                                                                    "der Datei ") +
                                                         settingsIni +
                                                         QStringLiteral(" können nicht gelesen werden!\nFehler ")))
                << s(text(0));
            EXPECT_TRUE(text(0).contains(QStringLiteral("Datenbankpfad"))) << s(text(0));
            EXPECT_FALSE(text(0).contains(english ? QStringLiteral("missing") : QStringLiteral("fehlt"))) << s(text(0));
            EXPECT_TRUE(text(0).endsWith(english ? QStringLiteral("Program TRAVENNA ends.")
                                                 : QStringLiteral("Programm TRAVENNA wird beendet.")))
                << s(text(0));
            EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "KALMORA");
            QFile::setPermissions(settingsIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

// An archive that another program keeps locked, or that the program may not
// write (it writes PROG into it): one message, with the lock's or the
// file's own words and nothing about the launcher's setting, which is right.
TEST_F(SafetyTest, AnArchiveInUseOrReadOnlyIsToldInOneMessage)
{
    const ShortLockWait shortWait(100);
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");

    // Another program in the middle of its commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archive).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Archivdatenbank ") + archive +
                                   QStringLiteral(" kann nicht geöffnet werden!\nFehler 3218: Die Datenbank ") +
                                   archive + QStringLiteral(" wird von einem anderen Programm benutzt")))
        << s(text(0));
    EXPECT_FALSE(text(0).contains(QStringLiteral("Cannot open"))) << s(text(0));
    EXPECT_FALSE(text(0).contains(QStringLiteral("Datenbankpfad"))) << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(text(0));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);

    // Marked read-only.
    main.reset();
    boxes.clear();
    ASSERT_TRUE(QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
    EXPECT_EQ(s(text(0)),
              s(QStringLiteral("Die Archivdatenbank ") + archive +
                QStringLiteral(" kann nicht geschrieben werden!\nFehler 70: Die Datei ") + archive +
                QStringLiteral(" ist schreibgeschützt.\nTRAVENNA trägt beim Start und beim Beenden in Ihre Zeile der "
                               "Tabelle ADMIN ein, in welchem Programm Sie arbeiten: Ihr Konto muss die "
                               "Archivdatenbank und ihren Ordner schreiben dürfen. Bitte wenden Sie sich an den "
                               "Verwalter der Installation.\nProgramm TRAVENNA wird beendet.")));
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

// Another program in the middle of a write to the project database (its
// journal beside it, its write lock held) is waited for. A save whose wait
// ends before the other program does says so in one box, and says, as every
// save that fails does, that the project stays as it was and the changes
// stay in the working copy; once the other program is done, the save goes
// through.
TEST_F(SafetyTest, ASaveThatWaitedForAnotherProgramsWriteSaysWhereTheWorkIs)
{
    const ShortLockWait shortWait(100);
    ASSERT_TRUE(start());
    addDataSet(main->cnnX(), 2, QStringLiteral("MEINER"), QVariant(), false);
    main->setBOAENDERUNG(true);
    const QByteArray before = bytesOf(projectDatabase());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(projectDatabase()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO E1 (ID, KEN, AKT) VALUES (9, 'FREMD', 0)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFile::exists(journalOf(projectDatabase())));
    boxes.answer(vb::OK);
    EXPECT_FALSE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Speichern");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht gespeichert werden: Die Datenbank ") +
                                   projectDatabase() +
                                   QStringLiteral(" wird von einem anderen Programm benutzt: Sie ist seit ")))
        << s(text(0));
    EXPECT_TRUE(text(0).contains(QStringLiteral(" s gesperrt. Der Vorgang wurde abgebrochen.\nSie bleibt, wie sie "
                                                "war; Ihre Änderungen bleiben in der Arbeitskopie ") +
                                 workingCopy() + QStringLiteral(".\nBitte beenden Sie das andere Programm")))
        << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("und wiederholen Sie den Vorgang."))) << s(text(0));
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_TRUE(bytesOf(projectDatabase()) == before);
    EXPECT_TRUE(QFile::exists(journalOf(projectDatabase())));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(main->mnuSPEICHERN_Click());
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
}

// Whoever owns BENUTZER could rename every user's folder away: an owner
// that is neither root nor the installation's administrator, and a link in
// its place, are told once at the start, which goes on; a link into another
// account's folder is not followed, and the start ends.
TEST_F(SafetyTest, WhatIsAmissWithBenutzerIsToldOnce)
{
    const bool asRoot = ::geteuid() == 0;
    const QString users = root + QStringLiteral("/BENUTZER");
    const QString elsewhere = root + QStringLiteral("/anderswo");
    const struct {
        const char* name;
        bool link;
        uid_t owner;  // of the folder (where the link leads); 0: this account's
        bool runs;
        const char* says;
    } cases[] = {
        {"a link to a folder of this account", true, 0, true, "ist eine Verknüpfung auf "},
        {"a folder of another account", false, 65534, true, " gehört dem Konto "},
        {"a link into a folder of another account", true, 65534, false, "ist eine Verknüpfung auf den Ordner "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != 0 && !asRoot)
            continue;  // only root gives a folder away
        reinstall();
        const QString folder = c.link ? elsewhere : users;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        if (c.owner != 0) {
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.owner, c.owner), 0);
        }
        if (c.link) {
            ASSERT_TRUE(QFile::link(elsewhere, users));
        }
        boxes.answer(vb::OK);
        EXPECT_EQ(start(), c.runs);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
        EXPECT_TRUE(text(0).startsWith(QStringLiteral("Der Ordner ") + users)) << s(text(0));
        EXPECT_TRUE(text(0).contains(QString::fromUtf8(c.says))) << s(text(0));
        if (c.owner != 0) {
            EXPECT_TRUE(text(0).contains(files::accountName(c.owner))) << s(text(0));
        }
        EXPECT_TRUE(text(0).endsWith(c.runs ? QStringLiteral("Das Programm arbeitet weiter.")
                                            : QStringLiteral("Programm TRAVENNA wird beendet.")))
            << s(text(0));
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/MUELLER/TRAVENNA.mdb")), c.runs);
        if (c.runs)
            main->close();
        QFile::remove(users);
    }
}

}  // namespace
