// The project database as the users of one installation share it, and as
// other tools leave it: a save never silently overwrites what another user
// saved, a link to the project database stays a link, a file that another
// SQLite tool switched to a write-ahead log opens with nothing lost, a file
// that lacks tables or columns is refused with one message, and the
// launcher's hand-off speaks the program's language.

#include "ShellFixture.h"

#include "FileOps.h"
#include "ProgramSettings.h"
#include "StatusPanelBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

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

    // A data set of this user's own, unsaved.
    void addOwnDataSet(int id, const QString& label)
    {
        addDataSet(main->cnnX(), id, label, QVariant(), false);
        main->setBOAENDERUNG(true);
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
        // The session ends before the work is saved; the working copy stays.
        main->closeBySystem();
        ASSERT_TRUE(main->isUnloaded());
        main.reset();
        ProgramSettings::reset();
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
        leaveInWriteAheadLog(projectDatabase(), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'IM-LOG', 0)"),
                             !c.logLeft);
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

}  // namespace
