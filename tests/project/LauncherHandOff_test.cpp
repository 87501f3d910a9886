// The hand-off between the launcher and the program through the user's row
// of ADMIN in the launcher's archive, without a window.

#include "LauncherHandOff.h"

#include "QStringPrinter.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "StepRunner.h"
#include "TestDatabase.h"

#include <QFile>
#include <functional>

namespace {

// Turns a QString into a std::string so that gtest prints the text itself when a comparison fails.
std::string s(const QString& q) { return q.toStdString(); }

// Each test starts with an archive whose ADMIN holds two rows, both with PROG set to KALMORA, and
// with presets beside it. So a test can see which row a hand-off changed.
class LauncherHandOffTest : public ScriptedTest {
public:
    void SetUp() override
    {
        // The fixture keeps its own connection to the archive, so prog() and the spoiling cases
        // can read or change ADMIN beside the LauncherHandOff under test.
        archive = db.createArchive();
        db.createPresets();
        // The other user's row goes in first, so the tests also check that take and handBack
        // change only the row whose BENUTZER matches.
        addAdmin(QStringLiteral("ANDERER"), QStringLiteral("/woanders"), QStringLiteral("X"));
        addAdmin(user, QStringLiteral("/srv/Projekte"), QStringLiteral("P-0815"));
    }
    void addAdmin(const QString& name, const QString& projects, const QString& project)
    {
        // The values are bound as parameters, so the quote in O'BRIEN is stored just as it is
        // written.
        archive->execute(
            QStringLiteral("INSERT INTO ADMIN (BENUTZER, PROG, PROJEKTSPFAD, PROJEKT, BEARBEITER) VALUES (?,?,?,?,?)"),
            {name, QStringLiteral("KALMORA"), projects, project, QStringLiteral("Bearbeiter ") + name});
    }
    // Reads PROG from one user's row: KALMORA before take and after handBack, and the shell's name
    // while the row is taken.
    QString prog(const QString& name)
    {
        return archive->scalar(QStringLiteral("SELECT PROG FROM ADMIN WHERE BENUTZER=?"), {name}).displayText();
    }

    TestDatabase db;
    ConnectionPtr archive;
    // A name that would break a statement built from text.
    QString user = QStringLiteral("O'BRIEN");
};

// The order is openArchive (an empty result means no problem), then openPresets, then take and
// handBack. take writes the shell's name into PROG and fills the assignment from the user's row.
// handBack writes KALMORA back and drops the presets.
TEST_F(LauncherHandOffTest, TakesTheUsersRowAndHandsItBack)
{
    LauncherHandOff handOff(db.folder(), user);
    ASSERT_FALSE(handOff.openArchive());
    ASSERT_TRUE(handOff.openPresets() && handOff.presets()->isOpen());
    StepRunner run = StepRunner::shell(QStringLiteral("TRAVENNA"));
    LauncherHandOff::Assignment assignment;
    ASSERT_EQ(handOff.take(run, assignment), LauncherHandOff::Taken::Taken);
    EXPECT_EQ(s(assignment.projectsPath), "/srv/Projekte");
    EXPECT_EQ(s(assignment.project), "P-0815");
    EXPECT_EQ(s(assignment.engineer), "Bearbeiter O'BRIEN");
    EXPECT_EQ(s(prog(user)), "TRAVENNA");
    EXPECT_EQ(s(prog(QStringLiteral("ANDERER"))), "KALMORA");

    // A copy of the pointer is kept because handBack empties handOff.presets(). Only this copy can
    // still show that the connection itself was closed.
    const ConnectionPtr presets = handOff.presets();
    EXPECT_TRUE(handOff.handBack(run));
    EXPECT_EQ(s(prog(user)), "KALMORA");
    EXPECT_FALSE(handOff.presets());
    EXPECT_FALSE(presets->isOpen());
    EXPECT_EQ(run.failures(), 0);
}

// An unknown user gives NoRow. The assignment keeps its empty project, and no row's PROG changes.
TEST_F(LauncherHandOffTest, WithoutItsRowTheProgramRunsOnlyThroughTheLauncher)
{
    LauncherHandOff handOff(db.folder(), QStringLiteral("FREMDER"));
    ASSERT_FALSE(handOff.openArchive());
    StepRunner run = StepRunner::shell(QStringLiteral("TRAVENNA"));
    LauncherHandOff::Assignment assignment;
    EXPECT_EQ(handOff.take(run, assignment), LauncherHandOff::Taken::NoRow);
    EXPECT_TRUE(assignment.project.isEmpty());
    EXPECT_EQ(s(prog(user)), "KALMORA");
}

TEST_F(LauncherHandOffTest, AnArchiveThatCannotBeOpenedSaysWhy)
{
    using Kind = LauncherHandOff::ArchiveProblem::Kind;
    const struct {
        const char* name;
        // Each case spoils the fixture's archive first, then returns the folder for the hand-off
        // to look in.
        std::function<QString(LauncherHandOffTest&)> folder;  // Datenbankpfad after spoiling
        Kind kind;
        QStringList missing = {};  // the columns ADMIN lacks
    } cases[] = {
        {"no setting", [](LauncherHandOffTest&) { return QString(); }, Kind::NoSetting},
        {"no archive where it points", [](LauncherHandOffTest& t) { return t.db.projectFolder(); }, Kind::Missing},
        {"ADMIN of another launcher version",
         [](LauncherHandOffTest& t) {
             // Two columns are dropped and an unrelated one is added. Only the dropped ones are
             // reported missing, in this order, and the extra column plays no part.
             t.archive->execute(QStringLiteral("ALTER TABLE ADMIN DROP COLUMN PROG"));
             t.archive->execute(QStringLiteral("ALTER TABLE ADMIN DROP COLUMN PROJEKT"));
             t.archive->execute(QStringLiteral("ALTER TABLE ADMIN ADD COLUMN [NOTIZ] TEXT(255)"));
             return t.db.folder();
         },
         Kind::Incomplete, {"ADMIN.PROG", "ADMIN.PROJEKT"}},
        {"an archive without ADMIN",
         [](LauncherHandOffTest& t) {
             // The file still opens as a database but has no ADMIN at all. That counts as
             // Unreadable, not Incomplete.
             t.archive->execute(QStringLiteral("DROP TABLE ADMIN"));
             t.archive->close();
             return t.db.folder();
         },
         Kind::Unreadable},
        {"an archive of 0 bytes",
         [](LauncherHandOffTest& t) {
             // A file cut to zero bytes is not a database either, and it is also Unreadable.
             QFile::resize(t.db.folder() + QStringLiteral("/ARCHIV.mdb"), 0);
             return t.db.folder();
         },
         Kind::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling c.folder(*this) here runs the spoiling before the hand-off exists.
        LauncherHandOff handOff(c.folder(*this), user);
        const auto problem = handOff.openArchive();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_EQ(problem->missingColumns, c.missing);
        // The archive's path ends in /ARCHIV.mdb in every case, including the one with no setting.
        EXPECT_TRUE(s(handOff.archivePath()).ends_with("/ARCHIV.mdb"));
    }
}

}  // namespace
