// The project database as the users of one installation share it, and as
// other tools leave it: a save never silently overwrites what another user
// saved, a link to the project database stays a link, a file that another
// SQLite tool switched to a write-ahead log opens with nothing lost, a file
// that lacks tables or columns is refused with one message, and the
// launcher's hand-off speaks the program's language.

#include "ShellFixture.h"

#include "Accounts.h"
#include "EventPump.h"
#include "FileSizeLimit.h"
#include "HandClock.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "StatusPanelBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <functional>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class SharedProjectTest : public ProjectWithOneDataSetTest {
public:
    // Another user's program saves the project: a copy of the project
    // database with one more data set, renamed into its place.
    void anotherUserSaves(int id, const QString& label)
    {
        const QString copy = projectFolder + QStringLiteral("/anderer.mdb");
        copyFile(projectDatabase(), copy);
        auto db = Connection::openExisting(copy);
        addDataSet(db, id, label, QStringLiteral("vom Kollegen"), false);
        db->close();
        files::replaceFile(copy, projectDatabase());
    }

    // The session ends by the system before the work is saved: the working
    // copy stays for the next start.
    void endedBySystem()
    {
        main->closeBySystem();
        ASSERT_TRUE(main->isUnloaded());
        main.reset();
        ProgramSettings::reset();
    }

    // A data set of this user's own, unsaved.
    void addOwnDataSet(int id, const QString& label)
    {
        addDataSet(main->cnnX(), id, label, QVariant(), false);
        main->setBOAENDERUNG(true);
    }

    // The one file of the user's folder that a pattern finds ("" when
    // there is none, or more than one).
    QString onlyOneInUserFolder(const QString& pattern) const
    {
        const QStringList found = QDir(userFolder()).entryList({pattern}, QDir::Files);
        return found.size() == 1 ? userFolder() + QLatin1Char('/') + found[0] : QString();
    }

    bool noCopiesLeftIn(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.copy~")}, QDir::Files).isEmpty();
    }
};

// Both users add a data set (each copy numbers it 2) and save: the second
// save asks before it writes over the first one's, and its default answer
// does not overwrite.
TEST_F(SharedProjectTest, TheSecondSaveAsksBeforeItOverwritesAnotherUsersSave)
{
    for (const char* language : {"de_DE", "en_GB"}) {
        SCOPED_TRACE(language);
        reinstall();
        locale = QLocale(QString::fromLatin1(language));
        const bool english = locale.language() == QLocale::English;
        ASSERT_TRUE(start());
        addOwnDataSet(2, QStringLiteral("MEINER"));
        anotherUserSaves(2, QStringLiteral("SEINER"));
        const QByteArray theirs = bytesOf(projectDatabase());

        // No: the project keeps the other user's save, the work stays
        // unsaved in the working copy.
        boxes.answer(vb::No);
        EXPECT_FALSE(main->mnuSPEICHERN_Click());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), english ? "&Save" : "&Speichern");
        EXPECT_EQ(boxes.boxes()[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
        EXPECT_TRUE(text(0).contains(projectDatabase())) << s(text(0));
        EXPECT_TRUE(text(0).contains(english ? QStringLiteral("saved by another program or user since")
                                             : QStringLiteral("von einem anderen Programm oder Benutzer gespeichert")))
            << s(text(0));
        EXPECT_TRUE(bytesOf(projectDatabase()) == theirs);
        EXPECT_TRUE(main->BOAENDERUNG());
        EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));

        // Yes: this user's state goes over it, as asked for.
        boxes.answer(vb::Yes);
        EXPECT_TRUE(main->mnuSPEICHERN_Click());
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
        EXPECT_FALSE(main->BOAENDERUNG());

        // What this program saved is what it now knows: the next save asks
        // nothing.
        addOwnDataSet(3, QStringLiteral("DRITTER"));
        EXPECT_TRUE(main->mnuSPEICHERN_Click());
        EXPECT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"DRITTER", "MEINER", "PROJ"}));

        // Closing with Yes to the save question: the same question, and No
        // keeps the program open with its work.
        addOwnDataSet(4, QStringLiteral("VIERTER"));
        anotherUserSaves(5, QStringLiteral("FUENFTER"));
        boxes.answer(vb::Yes);  // save the changes?
        boxes.answer(vb::No);   // overwrite the other save?
        main->mnuBEENDEN->trigger();
        ASSERT_EQ(boxes.boxes().size(), 4);
        EXPECT_EQ(boxes.boxes()[3].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
        EXPECT_FALSE(main->isUnloaded());
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"DRITTER", "FUENFTER", "MEINER", "PROJ"}));
        main->setBOAENDERUNG(false);
        main->mnuBEENDEN->trigger();
        EXPECT_TRUE(main->isUnloaded());
        EXPECT_TRUE(noCopiesLeftIn(projectFolder));
    }
}

// The question before a save over another's names the account that saved,
// the owner of the file its save put there, as the system names it; an
// account that the system does not know (removed since) is said to be
// one, its number given as a number, never as a name.
TEST_F(SharedProjectTest, TheQuestionBeforeASaveOverAnothersNamesTheAccount)
{
    // No account of this number in the system's list.
    constexpr uid_t Removed = 65531;
    ASSERT_NE(QProcess::execute(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(Removed)}), 0);
    const struct {
        uid_t owner;
        const char* said;
    } cases[] = {
        {0, "; gespeichert hat sie das Konto root, dem die Datei gehört)."},
        {Removed, "; gespeichert hat sie ein Konto, das dieses System nicht kennt, mit der Benutzernummer 65531, dem "
                  "die Datei gehört)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        reinstall();
        ASSERT_TRUE(start());
        addOwnDataSet(2, QStringLiteral("MEINER"));
        anotherUserSaves(2, QStringLiteral("SEINER"));
        ASSERT_EQ(::chown(QFile::encodeName(projectDatabase()).constData(), c.owner, gid_t(-1)), 0);
        boxes.answer(vb::No);
        EXPECT_FALSE(main->mnuSPEICHERN_Click());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).contains(QString::fromUtf8(c.said))) << s(text(0));
        main->setBOAENDERUNG(false);
        main->mnuBEENDEN->trigger();
    }
}

// A working copy kept over an interruption remembers the project database it
// was taken from: saving the recovered work asks only when another save came
// in between.
TEST_F(SharedProjectTest, RecoveredWorkKnowsWhetherTheProjectWasSavedMeanwhile)
{
    for (const bool savedMeanwhile : {false, true}) {
        SCOPED_TRACE(savedMeanwhile ? "another user saved meanwhile" : "nobody saved meanwhile");
        reinstall();
        ASSERT_TRUE(start());
        addOwnDataSet(2, QStringLiteral("MEINER"));
        ASSERT_NO_FATAL_FAILURE(endedBySystem());
        if (savedMeanwhile)
            anotherUserSaves(2, QStringLiteral("SEINER"));

        boxes.answer(vb::Yes);  // keep the interrupted run's work
        ASSERT_TRUE(start());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));
        if (savedMeanwhile)
            boxes.answer(vb::Yes);
        EXPECT_TRUE(main->mnuSPEICHERN_Click());
        ASSERT_EQ(boxes.boxes().size(), savedMeanwhile ? 2 : 1);
        if (savedMeanwhile) {
            EXPECT_TRUE(text(1).contains(QStringLiteral("von einem anderen Programm oder Benutzer gespeichert")))
                << s(text(1));
        }
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    }
}

// Recovered work whose record of the project database it was taken from is
// lost (missing, empty, garbage, a folder in its place, or never written
// because the start could not write it) cannot tell whether another user
// saved since: the save asks, saying so, and No leaves the project as it is.
TEST_F(SharedProjectTest, RecoveredWorkThatLostItsRecordAsksBeforeItSaves)
{
    const QString record = workingCopy() + QStringLiteral(".origin");
    auto folderInItsPlace = [&] {
        QFile::remove(record);
        QDir().mkpath(record);
    };
    const struct {
        const char* name;
        std::function<void()> spoil;
        bool beforeTheStart;  // the start cannot write it, and says so
    } cases[] = {
        {"missing", [&] { QFile::remove(record); }, false},
        {"empty", [&] { writeFile(record, QByteArray()); }, false},
        {"garbage", [&] { writeFile(record, "exists=1\nsize=viel\n"); }, false},
        {"a folder in its place", folderInItsPlace, false},
        {"never written", [&] {
             QDir().mkpath(userFolder());
             folderInItsPlace();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        if (c.beforeTheStart) {
            c.spoil();
            boxes.answer(vb::OK);
        }
        ASSERT_TRUE(start());
        ASSERT_EQ(boxes.boxes().size(), c.beforeTheStart ? 1 : 0);
        if (c.beforeTheStart) {
            EXPECT_EQ(s(title(0)), "TRAVENNA");
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
            EXPECT_TRUE(text(0).startsWith(QStringLiteral("Der Stand der Projektdatenbank, von dem die Arbeitskopie "
                                                          "genommen wurde, kann nicht in der Datei ") +
                                           record))
                << s(text(0));
            EXPECT_TRUE(text(0).contains(QStringLiteral("Das Programm arbeitet weiter."))) << s(text(0));
        }
        addOwnDataSet(2, QStringLiteral("MEINER"));
        main->closeBySystem();
        main.reset();
        ProgramSettings::reset();
        if (!c.beforeTheStart)
            c.spoil();
        const QByteArray before = bytesOf(projectDatabase());
        boxes.clear();

        boxes.answer(vb::Yes);  // keep the interrupted run's work
        ASSERT_TRUE(start());
        boxes.answer(vb::No);  // overwrite?
        EXPECT_FALSE(main->mnuSPEICHERN_Click());
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(s(title(1)), "&Speichern");
        EXPECT_EQ(boxes.boxes()[1].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
        EXPECT_TRUE(text(1).contains(QStringLiteral("weiß nicht mehr, von welchem Stand der Projektdatenbank")))
            << s(text(1));
        EXPECT_TRUE(bytesOf(projectDatabase()) == before);
        EXPECT_TRUE(main->BOAENDERUNG());

        boxes.answer(vb::Yes);
        EXPECT_TRUE(main->mnuSPEICHERN_Click());
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
        QDir(record).removeRecursively();
        main->close();
    }
}

// A table that another program (or a newer version) added to the project
// database while this one ran does not make the sound working copy
// "damaged": the save asks as for any other's save, and saves on Yes.
TEST_F(SharedProjectTest, ATableAnotherProgramAddedDoesNotBlockTheSave)
{
    ASSERT_TRUE(start());
    addOwnDataSet(2, QStringLiteral("MEINER"));
    auto db = Connection::openExisting(projectDatabase());
    db->execute(QStringLiteral("CREATE TABLE NOTIZEN (ID LONG, TEXT LONGTEXT)"));
    db->close();
    boxes.answer(vb::Yes);
    EXPECT_TRUE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).contains(QStringLiteral("von einem anderen Programm oder Benutzer gespeichert"))) << s(text(0));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_FALSE(main->BOAENDERUNG());
}

// A working copy left by another version lacks a column of this one: its
// work is kept aside under a name the message gives, and the start goes
// on with the project.
TEST_F(SharedProjectTest, ALeftoverOfAnotherVersionIsKeptAsideAndTheStartGoesOn)
{
    QDir().mkpath(userFolder());
    copyFile(projectDatabase(), workingCopy());
    auto leftover = Connection::openExisting(workingCopy());
    addDataSet(leftover, 7, QStringLiteral("UNGESP"), QVariant(), false);
    leftover->execute(QStringLiteral("ALTER TABLE E5 DROP COLUMN BP"));
    leftover->close();
    const QByteArray work = bytesOf(workingCopy());

    boxes.answer(vb::Yes);  // keep it
    boxes.answer(vb::OK);   // it is put aside
    ASSERT_TRUE(start());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(s(title(1)), "TRAVENNA");
    EXPECT_EQ(boxes.boxes()[1].style, vb::OKOnly | vb::Exclamation);
    const QString asidePath = onlyOneInUserFolder(QStringLiteral("TRAVENNA_unvollstaendig_*.mdb"));
    ASSERT_FALSE(asidePath.isEmpty());
    EXPECT_TRUE(bytesOf(asidePath) == work);
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Arbeitskopie ") + workingCopy() +
                                   QStringLiteral(" des unterbrochenen Laufs kann nicht verwendet werden")))
        << s(text(1));
    EXPECT_TRUE(text(1).contains(QStringLiteral("Fehlende Spalten: E5.BP"))) << s(text(1));
    EXPECT_TRUE(text(1).contains(QStringLiteral("Die Arbeitskopie wurde unverändert als ") + asidePath))
        << s(text(1));
    EXPECT_TRUE(text(1).endsWith(QStringLiteral("Es wird mit der Projektdatenbank weitergearbeitet."))) << s(text(1));
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
    EXPECT_FALSE(main->BOAENDERUNG());
    main->close();
    EXPECT_TRUE(QFile::exists(asidePath));
}

// What the system refuses is told with the file, the cause and the way out,
// in the boxes' own formats; nothing is lost.
TEST_F(SharedProjectTest, RefusalsNameTheFileTheCauseAndWhatToDo)
{
    // A full disk during the save: the save's error box.
    ASSERT_TRUE(start());
    addOwnDataSet(2, QStringLiteral("MEINER"));
    const QByteArray before = bytesOf(projectDatabase());
    boxes.answer(vb::OK);
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(main->mnuSPEICHERN_Click());
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Speichern");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Error: 75\nDie Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht gespeichert werden: Der Datenträger ist voll: ")))
        << s(text(0));
    EXPECT_TRUE(text(0).contains(QStringLiteral("Ihre Änderungen bleiben in der Arbeitskopie ") + workingCopy()))
        << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral(" MB) und speichern Sie erneut."))) << s(text(0));
    EXPECT_TRUE(bytesOf(projectDatabase()) == before);
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_TRUE(QDir(projectFolder).entryList({QStringLiteral("*.copy~")}, QDir::Files).isEmpty());
    EXPECT_TRUE(main->mnuSPEICHERN_Click());
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    main->close();

    // The log that another SQLite tool left beside the project cannot be
    // taken over (here: no room for it): no damage, no backup to restore;
    // the log and what to do with it are named.
    reinstall();
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(
        projectDatabase(), QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (2, 'IM-LOG', '") +
                               QString(600000, QLatin1Char('x')) + QStringLiteral("', 0)")));
    const qint64 file = QFileInfo(projectDatabase()).size();
    ASSERT_GT(QFileInfo(projectDatabase() + QStringLiteral("-wal")).size(), file + 100000);
    boxes.answer(vb::OK);
    {
        FileSizeLimit full(file + 4096);
        EXPECT_FALSE(start());
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht kopiert werden!\nFehler ")))
        << s(text(0));
    EXPECT_TRUE(text(0).contains(QStringLiteral("Write-Ahead-Log"))) << s(text(0));
    EXPECT_TRUE(text(0).contains(QStringLiteral("/travenna_mkdb' settle '") + projectDatabase() + QLatin1Char('\''))) << s(text(0));
    EXPECT_FALSE(text(0).contains(QStringLiteral("Datensicherung"))) << s(text(0));
    EXPECT_FALSE(text(0).contains(QStringLiteral("beschädigt"))) << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(text(0));
    EXPECT_TRUE(QFile::exists(projectDatabase() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(workingCopy()));

    // A user folder of the user's name that another account owns.
    reinstall();
    QDir().mkpath(QFileInfo(userFolder()).absolutePath());
    QString owner = files::accountName(0);
    if (::geteuid() == 0) {
        QDir().mkpath(userFolder());
        ASSERT_EQ(::chown(QFile::encodeName(userFolder()).constData(), 65533, 65533), 0);
        owner = files::accountName(65533);
    } else {
        ASSERT_TRUE(QFile::link(QStringLiteral("/"), userFolder()));
    }
    boxes.answer(vb::OK);
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)),
              s(QStringLiteral("Der Benutzerordner ") + userFolder() + QStringLiteral(" gehört dem Konto ") + owner +
                QStringLiteral(", nicht dem Konto ") + files::accountName(files::thisAccount()) +
                QStringLiteral(", unter dem TRAVENNA läuft!\nEr wird nicht verwendet: Das andere Konto könnte die "
                               "Arbeitskopie darin lesen oder ersetzen.\nBitte lassen Sie den Ordner vom Verwalter "
                               "der Installation entfernen oder Ihrem Konto übergeben.\nProgramm TRAVENNA wird "
                               "beendet.")));
    EXPECT_FALSE(QFile::exists(workingCopy()));
    QFile::remove(userFolder());
}

// Saving a large project keeps the window alive; a request to close that
// comes meanwhile waits until the save is done, and then asks nothing: the
// work is saved.
TEST_F(SharedProjectTest, TheWindowLivesWhileALargeProjectIsSaved)
{
    ASSERT_TRUE(start());
    const ConnectionPtr c = main->cnnX();
    c->execute(QStringLiteral("CREATE TABLE PLATZ (I LONG, X LONGTEXT)"));
    c->begin();
    for (int i = 0; i < 2000; ++i)
        c->execute(QStringLiteral("INSERT INTO PLATZ VALUES (?1, ?2)"), {i, QString(2000, QLatin1Char('x'))});
    c->commit();
    addOwnDataSet(2, QStringLiteral("MEINER"));

    HandClock clock;
    clock.everyLookDue = true;
    int yields = 0;
    events::setYieldObserver([&] {
        if (++yields == 3) {
            ASSERT_NE(main->windowHandle(), nullptr);
            QCoreApplication::postEvent(main->windowHandle(), new QCloseEvent);
        }
    });
    const bool saved = main->mnuSPEICHERN_Click();
    events::setYieldObserver({});
    EXPECT_TRUE(saved);
    EXPECT_GT(yields, 10);
    EXPECT_FALSE(main->isUnloaded()) << "closed in the middle of the save";
    (void)QTest::qWaitFor([&] { return main->isUnloaded(); }, 1000);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
}

// The project database may be a symbolic link (a project kept on another
// disk): the save writes through it, so the link stays and the file it names
// holds what was saved.
TEST_F(SharedProjectTest, TheSaveWritesThroughALinkToTheProjectDatabase)
{
    const struct {
        const char* name;
        bool relative;
        bool chain;  // a link to a link
    } cases[] = {
        {"absolute link", false, false},
        {"relative link", true, false},
        {"link to a link", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        const QString store = root + QStringLiteral("/Ablage");
        QDir().mkpath(store);
        const QString real = store + QStringLiteral("/P-0815.mdb");
        ASSERT_TRUE(QFile::rename(projectDatabase(), real));
        QString named = real;
        if (c.chain) {
            named = store + QStringLiteral("/aktuell.mdb");
            ASSERT_TRUE(QFile::link(real, named));
        }
        ASSERT_TRUE(QFile::link(c.relative ? QStringLiteral("../../Ablage/") + QFileInfo(named).fileName() : named,
                                projectDatabase()));
        ASSERT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});

        ASSERT_TRUE(start());
        addOwnDataSet(2, QStringLiteral("NEU"));
        EXPECT_TRUE(main->mnuSPEICHERN_Click());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        EXPECT_TRUE(QFileInfo(projectDatabase()).isSymLink());
        if (c.chain) {
            EXPECT_TRUE(QFileInfo(named).isSymLink());
        }
        EXPECT_EQ(labelsOf(real), (QStringList{"NEU", "PROJ"}));
        EXPECT_TRUE(noCopiesLeftIn(projectFolder));
        EXPECT_TRUE(noCopiesLeftIn(store));
        main->close();
    }
}

// Another SQLite tool can leave the project database in write-ahead-log mode,
// its last changes still in the log beside it. The working copy holds them
// and keeps the rollback journal of the program's files; the project
// database is not touched until it is saved, and then it is one plain file
// again.
TEST_F(SharedProjectTest, AProjectLeftInWriteAheadLogModeOpensWithNothingLost)
{
    const struct {
        const char* name;
        bool logLeft;  // the log beside the file still holds the tool's change
    } cases[] = {
        {"its last change still in the log", true},
        {"the log played in and gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(
            projectDatabase(), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'IM-LOG', 0)"), !c.logLeft));
        const QString log = projectDatabase() + QStringLiteral("-wal");
        ASSERT_TRUE(headerSaysWriteAheadLog(projectDatabase()));
        const QByteArray file = bytesOf(projectDatabase());
        const QByteArray logBytes = bytesOf(log);

        ASSERT_TRUE(start()) << s(text(0));
        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        EXPECT_EQ(s(main->stbMAIN->panelText(6)), "PROJ");
        EXPECT_TRUE(bytesOf(projectDatabase()) == file);
        EXPECT_TRUE(bytesOf(log) == logBytes);
        EXPECT_FALSE(headerSaysWriteAheadLog(workingCopy()));
        EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral("-wal")));
        EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"IM-LOG", "PROJ"}));

        addOwnDataSet(3, QStringLiteral("NEU"));
        EXPECT_TRUE(main->mnuSPEICHERN_Click());
        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        EXPECT_FALSE(QFile::exists(log));
        EXPECT_FALSE(QFile::exists(projectDatabase() + QStringLiteral("-shm")));
        EXPECT_FALSE(headerSaysWriteAheadLog(projectDatabase()));
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"IM-LOG", "NEU", "PROJ"}));
        main->close();
    }
}

// A project database that lacks a table or a column of the program is
// refused at the start with one message that names what is missing; tables
// and columns the program does not know are no obstacle.
TEST_F(SharedProjectTest, AProjectDatabaseLackingTablesOrColumnsIsRefusedWithOneMessage)
{
    const struct {
        const char* name;
        const char* change;   // SQL on the project database
        QStringList missing;  // named by the message; empty: the program starts
    } cases[] = {
        {"a table missing", "DROP TABLE A10", {"A10"}},
        {"a column missing", "ALTER TABLE E2 DROP COLUMN BVERF", {"E2.BVERF"}},
        {"the comment of the data sets missing", "ALTER TABLE E1 DROP COLUMN KOM", {"E1.KOM"}},
        {"tables and columns the program does not know", "CREATE TABLE NOTIZEN (ID LONG, TEXT LONGTEXT)", {}},
        {"a column the program does not know", "ALTER TABLE E2 ADD COLUMN BEMERKUNG TEXT(20)", {}},
    };
    for (const char* language : {"de_DE", "en_US"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            reinstall();
            locale = QLocale(QString::fromLatin1(language));
            const bool english = locale.language() == QLocale::English;
            auto db = Connection::openExisting(projectDatabase());
            db->execute(QString::fromLatin1(c.change));
            db->close();
            const QByteArray before = bytesOf(projectDatabase());
            if (c.missing.isEmpty()) {
                ASSERT_TRUE(start());
                EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
                EXPECT_EQ(s(main->stbMAIN->panelText(6)), "PROJ");
                main->close();
                continue;
            }
            boxes.answer(vb::OK);
            EXPECT_FALSE(start());
            ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
            EXPECT_EQ(s(title(0)), "TRAVENNA");
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
            EXPECT_TRUE(text(0).startsWith((english ? QStringLiteral("The project database ")
                                                    : QStringLiteral("Die Projektdatenbank ")) +
                                           projectDatabase()))
                << s(text(0));
            for (const QString& m : c.missing)
                EXPECT_TRUE(text(0).contains(m)) << s(m) << "\n" << s(text(0));
            EXPECT_TRUE(text(0).endsWith(english ? QStringLiteral("Program TRAVENNA ends.")
                                                 : QStringLiteral("Programm TRAVENNA wird beendet.")))
                << s(text(0));
            EXPECT_FALSE(QFile::exists(workingCopy()));
            EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
            EXPECT_TRUE(bytesOf(projectDatabase()) == before);
        }
    }
}

// The failures of the launcher's hand-off keep the shell's error box, and
// say in the program's language what went wrong with the user's ADMIN row.
TEST_F(SharedProjectTest, TheHandOffsFailuresSpeakTheProgramsLanguage)
{
    for (const char* language : {"de_DE", "en_GB"}) {
        SCOPED_TRACE(language);
        reinstall();
        locale = QLocale(QString::fromLatin1(language));
        const bool english = locale.language() == QLocale::English;
        const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");

        // At the start: the launcher's table lacks a column.
        dropAdminColumn(QStringLiteral("BEARBEITER"));
        boxes.answer(vb::OK);
        ASSERT_TRUE(start());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), "TRAVENNA");
        EXPECT_EQ(s(text(0)),
                  s(QStringLiteral("VB-Error: 3265\n") +
                    (english ? QStringLiteral("The table ADMIN of the archive database ") + archive +
                                   QStringLiteral(" has no column BEARBEITER.")
                             : QStringLiteral("Die Tabelle ADMIN der Archivdatenbank ") + archive +
                                   QStringLiteral(" hat keine Spalte BEARBEITER."))));

        // At the end: the user's row is gone; each step says so.
        removeAdmin(QStringLiteral("MUELLER"));
        for (int i = 0; i < 3; ++i)
            boxes.answer(vb::OK);
        main->mnuBEENDEN->trigger();
        ASSERT_EQ(boxes.boxes().size(), 4);
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(s(title(i)), "TRAVENNA");
            EXPECT_EQ(s(text(i)),
                      s(QStringLiteral("VB-Error: 3021\n") +
                        (english ? QStringLiteral("The table ADMIN of the archive database ") + archive +
                                       QStringLiteral(" holds no row for the user MUELLER.")
                                 : QStringLiteral("Die Tabelle ADMIN der Archivdatenbank ") + archive +
                                       QStringLiteral(" enthält keine Zeile für den Benutzer MUELLER."))));
        }
        EXPECT_FALSE(QFile::exists(workingCopy()));
    }
}

// A project database that has become a link since the program started: the
// save goes only where the start found the project, so it is refused before
// it begins, with a box that says what lies there now and what lay there at
// the start. The file the link leads to stays as it is, and the work stays
// unsaved in the working copy; with the name put back, the save goes through.
TEST_F(SharedProjectTest, TheSaveRefusesAProjectThatHasBecomeALink)
{
    ASSERT_TRUE(start());
    addOwnDataSet(2, QStringLiteral("MEINER"));
    const QString elsewhere = root + QStringLiteral("/Ablage/P-0815.mdb");
    QDir().mkpath(QFileInfo(elsewhere).absolutePath());
    copyFile(projectDatabase(), elsewhere);
    const QByteArray before = bytesOf(elsewhere);
    const QString aside = projectDatabase() + QStringLiteral(".weg");
    ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
    ASSERT_TRUE(QFile::link(elsewhere, projectDatabase()));

    boxes.answer(vb::OK);
    EXPECT_FALSE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Speichern");
    EXPECT_EQ(s(text(0)),
              s(QStringLiteral("VB-Error: 58\nDie Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht gespeichert werden: An der Stelle von ") + projectDatabase() +
                QStringLiteral(" liegt eine Verknüpfung auf ") + elsewhere + QStringLiteral(", und es gehört dem Konto ") +
                files::accountName(files::thisAccount()) +
                QStringLiteral(". Beim Start des Programms lag dort die Datei selbst, keine Verknüpfung: Der Name wurde "
                               "seitdem umgelenkt. Gespeichert wird nur dorthin, wo die Datei beim Start lag, und nur, "
                               "solange der Name noch dorthin führt.\nEs wurde nichts gespeichert; Ihre Änderungen "
                               "bleiben in der Arbeitskopie ") +
                workingCopy() +
                QStringLiteral(".\nBitte lassen Sie den Verwalter des Projekts prüfen, wer den Namen ") +
                projectDatabase() +
                QStringLiteral(" umgelenkt hat (wer den Projektordner schreiben darf, kann es), und ihn zurückstellen; "
                               "speichern Sie dann erneut.")));
    EXPECT_TRUE(bytesOf(elsewhere) == before);
    EXPECT_TRUE(main->BOAENDERUNG());

    ASSERT_TRUE(QFile::remove(projectDatabase()));
    ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
    EXPECT_TRUE(main->mnuSPEICHERN_Click());
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_TRUE(bytesOf(elsewhere) == before);
    main->close();
}

// Work recovered after an interruption: its start read nothing of the
// project, and found a link in its place that a member of the project
// folder put there meanwhile, to another database of the user's. The copy
// was taken from no link: the question before the save says that the
// project has become a link and which file the save would write into, and
// No leaves that file as it is. With the name put back, the save goes
// through unasked.
TEST_F(SharedProjectTest, TheQuestionOfRecoveredWorkNamesALinkItDoesNotKnow)
{
    ASSERT_TRUE(start());
    addOwnDataSet(2, QStringLiteral("MEINER"));
    ASSERT_NO_FATAL_FAILURE(endedBySystem());
    const QString elsewhere = root + QStringLiteral("/Ablage/P-0815.mdb");
    QDir().mkpath(QFileInfo(elsewhere).absolutePath());
    copyFile(projectDatabase(), elsewhere);
    const QByteArray before = bytesOf(elsewhere);
    const QString aside = projectDatabase() + QStringLiteral(".weg");
    ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
    ASSERT_TRUE(QFile::link(elsewhere, projectDatabase()));

    boxes.answer(vb::Yes);  // keep the interrupted run's work
    ASSERT_TRUE(start());
    boxes.answer(vb::No);  // overwrite?
    EXPECT_FALSE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
    EXPECT_TRUE(text(1).startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" ist eine Verknüpfung auf ") + elsewhere +
                                   QStringLiteral(" geworden, seit diese Arbeitskopie angelegt oder zuletzt "
                                                  "gespeichert wurde: Gespeichert würde in die Datei ") +
                                   elsewhere))
        << s(text(1));
    EXPECT_TRUE(bytesOf(elsewhere) == before);
    EXPECT_TRUE(main->BOAENDERUNG());

    ASSERT_TRUE(QFile::remove(projectDatabase()));
    ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
    ASSERT_NO_FATAL_FAILURE(endedBySystem());
    boxes.clear();
    boxes.answer(vb::Yes);  // keep the work again
    ASSERT_TRUE(start());
    EXPECT_TRUE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_TRUE(bytesOf(elsewhere) == before);
    main->close();
}

// A link that somebody put under the name of the save's temporary copy is
// never written through: the save's box names it and says what to do, and
// the work stays unsaved in the working copy.
TEST_F(SharedProjectTest, TheSaveRefusesALinkUnderItsCopysName)
{
    ASSERT_TRUE(start());
    addOwnDataSet(2, QStringLiteral("MEINER"));
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    ASSERT_TRUE(QFile::link(workingCopy(), temp));
    const QByteArray saved = bytesOf(projectDatabase());
    boxes.answer(vb::OK);
    EXPECT_FALSE(main->mnuSPEICHERN_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "&Speichern");
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Error: 58\nDie Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht gespeichert werden: Wo die Zwischenkopie ") + temp))
        << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("und speichern Sie erneut."))) << s(text(0));
    EXPECT_TRUE(bytesOf(projectDatabase()) == saved);
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));
    main->setBOAENDERUNG(false);
    main->close();
}

// After an interruption the launcher hands the user another project: the
// working copy of the first is not offered for the second. It is kept aside
// under a name that says its project, the message names both projects and
// the way back, and the program works on the second project.
TEST_F(SharedProjectTest, AnotherProjectsLeftoverIsKeptAsideAndTheStartGoesOn)
{
    ASSERT_TRUE(start());
    addOwnDataSet(2, QStringLiteral("MEINER"));
    ASSERT_NO_FATAL_FAILURE(endedBySystem());
    const QByteArray work = bytesOf(workingCopy());
    const QString firstProject = projectDatabase();

    // The launcher now names P-0816, a project of the same bytes.
    const QString second = projectsFolder + QStringLiteral("/P-0816");
    QDir().mkpath(second);
    copyFile(firstProject, second + QStringLiteral("/TRAVENNA.mdb"));
    removeAdmin(QStringLiteral("MUELLER"));
    addAdmin(QStringLiteral("MUELLER"), projectsFolder, QStringLiteral("P-0816"));
    project = QStringLiteral("P-0816");
    projectFolder = second;

    boxes.answer(vb::OK);
    ASSERT_TRUE(start());
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(0));
    EXPECT_EQ(s(title(0)), "TRAVENNA");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    const QString asidePath = onlyOneInUserFolder(QStringLiteral("TRAVENNA_Projekt_P-0815_*.mdb"));
    ASSERT_FALSE(asidePath.isEmpty());
    EXPECT_TRUE(bytesOf(asidePath) == work);
    EXPECT_TRUE(QFile::exists(asidePath + QStringLiteral(".origin")));
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("In Ihrem Benutzerordner liegt die Arbeitskopie ") + workingCopy() +
                                   QStringLiteral(" eines unterbrochenen Laufs, die von der Projektdatenbank ") +
                                   firstProject + QStringLiteral(" genommen wurde, nicht von ") + projectDatabase()))
        << s(text(0));
    EXPECT_TRUE(text(0).contains(QStringLiteral("unverändert als ") + asidePath)) << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral("Es wird mit der Projektdatenbank ") + projectDatabase() +
                                 QStringLiteral(" weitergearbeitet.")))
        << s(text(0));
    EXPECT_FALSE(main->BOAENDERUNG());
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
    main->close();
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});
    EXPECT_TRUE(QFile::exists(asidePath));
}

}  // namespace
