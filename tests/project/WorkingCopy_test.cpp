// The working copy's life cycle without a window: the lock, the copies a
// killed copy left, the leftover of an interrupted run, the project database
// checked before it is copied, and the save.

#include "ProjectFolders.h"

#include "Accounts.h"
#include "EventPump.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "FileSizeLimit.h"
#include "HandClock.h"
#include "OpenGate.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <csignal>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

using Status = WorkingCopy::Start::Status;
using Leftover = WorkingCopy::Leftover;

ino_t inodeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

class WorkingCopyTest : public ProjectFolders {
public:
    // Two users' working copies of the project: this user's and SCHMIDT's.
    void openTwo(WorkingCopy& mine, WorkingCopy& theirs)
    {
        ASSERT_EQ(mine.open(place(), questions(WorkingCopy::Leftover::Keep)).status, Status::Opened);
        WorkingCopy::Place theirPlace = place();
        theirPlace.user = QStringLiteral("SCHMIDT");
        ASSERT_EQ(theirs.open(theirPlace, questions(WorkingCopy::Leftover::Keep)).status, Status::Opened);
    }
};

void addDataSet(const ConnectionPtr& db, int id, const char* label)
{
    TestDatabase::insert(db, QStringLiteral("E1"),
                         {{QStringLiteral("ID"), id}, {QStringLiteral("KEN"), QString::fromUtf8(label)}});
}

TEST_F(WorkingCopyTest, OpensAFreshCopyOfTheProjectDatabaseAndEndsWithoutATrace)
{
    WorkingCopy copy;
    const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
    ASSERT_EQ(start.status, Status::Opened) << s(start.error ? start.error->description() : start.named);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(s(copy.path()), s(workingCopy()));
    EXPECT_EQ(s(start.named), s(workingCopy()));
    ASSERT_TRUE(copy.connection() && copy.connection()->isOpen());
    EXPECT_EQ(s(QFileInfo(copy.connection()->path()).canonicalFilePath()), s(QFileInfo(workingCopy()).canonicalFilePath()));
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
    EXPECT_FALSE(copy.hasChanges());

    // The end: closed, deleted, and the lock is free for the next start.
    copy.close();
    EXPECT_FALSE(copy.connection());
    copy.remove();
    copy.release();
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".lock")));
}

// A save or a start killed while copying leaves a temporary copy as large as
// the database beside its target; the next start removes these, but never a
// copy that a running program is still writing.
TEST_F(WorkingCopyTest, TheStartRemovesTheCopiesAKilledCopyLeft)
{
    leaveWorkingCopy({QStringLiteral("UNGESP")});
    const QString ofStartup = workingCopy() + QStringLiteral(".copy~");
    const QString ofSave = projectDatabase() + QStringLiteral(".copy~");
    writeFile(ofStartup, bytesOf(projectDatabase()));
    writeFile(ofSave, bytesOf(projectDatabase()));
    {
        // Kept: no copy is made that would take the leftover's place.
        WorkingCopy copy;
        ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Recovered);
        EXPECT_FALSE(QFile::exists(ofStartup));
        EXPECT_FALSE(QFile::exists(ofSave));
    }

    // Another user's save into the same project, still writing.
    writeFile(ofSave, QByteArray(4096, 'x'));
    QFile writing(ofSave);
    ASSERT_TRUE(writing.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(writing.handle(), LOCK_EX | LOCK_NB), 0);
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Replace)).status, Status::Opened);
    EXPECT_TRUE(QFile::exists(ofSave));
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});
}

// Only a lock held by a running program is a second program; a lock file that
// no one holds is taken over, and a folder where none can be made is its own
// refusal. A refusal touches nothing: not the working copy of the program
// that runs, and not its lock.
TEST_F(WorkingCopyTest, OnlyALiveLockRefusesTheStart)
{
    const QString lock = workingCopy() + QStringLiteral(".lock");
    std::unique_ptr<QLockFile> held;
    const struct {
        const char* name;
        std::function<void()> arrange;
        Status status;
    } cases[] = {
        {"a lock held by a running program",
         [&] {
             held = std::make_unique<QLockFile>(lock);
             ASSERT_TRUE(held->tryLock(0));
         },
         Status::InUse},
        {"a folder in the place of the lock file", [&] { QDir().mkpath(lock); }, Status::NoLock},
        {"an empty lock file of a start that was killed", [&] { writeFile(lock, QByteArray()); }, Status::Opened},
        {"a lock file of rubbish", [&] { writeFile(lock, QByteArray("\x01\x02 kaputt\n")); }, Status::Opened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        held.reset();
        asked = 0;
        QDir(db->folder() + QStringLiteral("/BENUTZER/MUELLER")).removeRecursively();
        // The running program's working copy, with its work.
        leaveWorkingCopy({QStringLiteral("ARBEIT")});
        const QByteArray before = bytesOf(workingCopy());
        c.arrange();

        WorkingCopy second;
        const WorkingCopy::Start start = second.open(place(), questions(Leftover::Replace));
        EXPECT_EQ(start.status, c.status);
        if (c.status == Status::Opened) {
            EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
            continue;
        }
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(second.connection());
        EXPECT_EQ(s(start.named), s(c.status == Status::InUse ? workingCopy() : QFileInfo(workingCopy()).absolutePath()));
        second.release();
        EXPECT_TRUE(bytesOf(workingCopy()) == before);
        EXPECT_TRUE(QFileInfo::exists(lock));
    }
}

// A working copy left by an interrupted run is worked on only when it is a
// sound project database; a damaged one is put aside, byte for byte, and the
// work goes on with the project database. Without an answer nothing is
// touched.
TEST_F(WorkingCopyTest, ALeftoverIsKeptOnlyWhenItIsSound)
{
    const struct {
        const char* name;
        std::function<void(WorkingCopyTest&)> spoil;
        Leftover answer;
        Status status;
        QStringList labels;  // of the working copy afterwards
        bool putAside;
    } cases[] = {
        {"sound, kept", [](WorkingCopyTest&) {}, Leftover::Keep, Status::Recovered, {"PROJ", "UNGESP"}, false},
        {"sound, replaced", [](WorkingCopyTest&) {}, Leftover::Replace, Status::Opened, {"PROJ"}, false},
        {"a damaged page, kept", [](WorkingCopyTest& t) { damageTableE1(t.workingCopy()); }, Leftover::Keep,
         Status::Opened, {"PROJ"}, true},
        {"0 bytes, kept", [](WorkingCopyTest& t) { QFile::resize(t.workingCopy(), 0); }, Leftover::Keep,
         Status::Opened, {"PROJ"}, true},
        {"no table E1, kept",
         [](WorkingCopyTest& t) {
             auto c = Connection::openExisting(t.workingCopy());
             c->execute(QStringLiteral("DROP TABLE E1"));
             c->close();
         },
         Leftover::Keep, Status::Opened, {"PROJ"}, true},
        {"unanswered", [](WorkingCopyTest&) {}, Leftover::Unanswered, Status::Unanswered, {"PROJ", "UNGESP"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        asked = 0;
        putAside.clear();
        leaveWorkingCopy({QStringLiteral("UNGESP")});
        c.spoil(*this);
        const QByteArray leftover = bytesOf(workingCopy());

        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(place(), questions(c.answer));
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(start.status, c.status);
        EXPECT_EQ(copy.hasChanges(), c.status == Status::Recovered) << "recovered work is unsaved work";
        EXPECT_EQ(copy.connection() != nullptr, start.isOpen());
        if (c.status == Status::Unanswered) {
            EXPECT_TRUE(bytesOf(workingCopy()) == leftover);
        }
        QStringList labels = c.labels;
        labels.sort();
        copy.close();
        EXPECT_EQ(labelsOf(workingCopy()), labels);
        EXPECT_FALSE(QFile::exists(Connection::journalOf(workingCopy())));
        ASSERT_EQ(putAside.size(), c.putAside ? 1 : 0);
        if (c.putAside) {
            EXPECT_NE(putAside[0].section(QLatin1Char('|'), 0, 0).toLong(), 0);
            const QString aside = putAside[0].section(QLatin1Char('|'), 1);
            EXPECT_EQ(s(QFileInfo(aside).absolutePath()), s(QFileInfo(workingCopy()).absolutePath()));
            EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("TRAVENNA_beschaedigt_"))) << s(aside);
            EXPECT_TRUE(bytesOf(aside) == leftover);
        }
    }
}

// A project database that is missing, damaged or no database of this
// program ends the start: what the start made is gone, and a leftover that
// was to be replaced stays as it was for the next start. What its check
// found is said in the program's words, naming the project database (not
// the copy that was checked, which the user never sees).
TEST_F(WorkingCopyTest, AProjectDatabaseThatFailsItsCheckLeavesNothingBehind)
{
    const struct {
        const char* name;
        std::function<void(WorkingCopyTest&)> spoil;
        Status status;
        const char* found;  // %1: the project database
    } cases[] = {
        {"missing", [](WorkingCopyTest& t) { QFile::remove(t.projectDatabase()); }, Status::ProjectMissing, ""},
        {"no SQLite file", [](WorkingCopyTest& t) { writeFile(t.projectDatabase(), QByteArray(8192, 'x')); },
         Status::ProjectDamaged, "%1 ist keine SQLite-Datenbank."},
        {"a damaged page", [](WorkingCopyTest& t) { damageTableE1(t.projectDatabase()); }, Status::ProjectDamaged,
         "Die Prüfung von SQLite findet %1 beschädigt: Teile der Datei sind zerstört oder fehlen."},
        {"0 bytes", [](WorkingCopyTest& t) { QFile::resize(t.projectDatabase(), 0); }, Status::ProjectDamaged,
         "%1 ist leer (0 Bytes)."},
        {"another program's database",
         [](WorkingCopyTest& t) {
             QFile::remove(t.projectDatabase());
             auto other = Connection::createNew(t.projectDatabase());
             other->execute(QStringLiteral("CREATE TABLE NOTIZ (T TEXT(20))"));
             other->close();
         },
         Status::ProjectDamaged, "%1 ist eine SQLite-Datenbank, aber ihr fehlen Tabellen der Datensätze von TRAVENNA."},
    };
    const QByteArray sound = bytesOf(projectDatabase());
    for (const bool withLeftover : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withLeftover ? ", leftover replaced" : ""));
            QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
            writeFile(projectDatabase(), sound);
            QByteArray leftover;
            if (withLeftover) {
                leaveWorkingCopy({QStringLiteral("UNGESP")});
                leftover = bytesOf(workingCopy());
            }
            c.spoil(*this);
            const bool projectThere = QFile::exists(projectDatabase());
            const QByteArray project = bytesOf(projectDatabase());

            WorkingCopy copy;
            const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Replace));
            EXPECT_EQ(start.status, c.status);
            EXPECT_EQ(s(start.named), s(projectDatabase()));
            if (c.status == Status::ProjectDamaged) {
                ASSERT_TRUE(start.error);
                EXPECT_EQ(start.error->number(), dberr::DamagedDatabase);
                EXPECT_EQ(s(start.error->description()), s(QString::fromUtf8(c.found).arg(projectDatabase())));
            }
            EXPECT_FALSE(copy.connection());
            EXPECT_EQ(QFile::exists(projectDatabase()), projectThere);
            EXPECT_TRUE(bytesOf(projectDatabase()) == project);
            if (withLeftover)
                EXPECT_TRUE(bytesOf(workingCopy()) == leftover);
            else
                EXPECT_FALSE(QFile::exists(workingCopy()));
            EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".copy~")));
            EXPECT_FALSE(QFile::exists(Connection::journalOf(workingCopy())));
        }
    }
}

// The save puts a new file in the project database's place (written beside
// it, then renamed), and only a sound project database: a damaged working
// copy, or one that lost a table of the project, leaves the project database
// as it was, byte for byte, and the changes unsaved.
TEST_F(WorkingCopyTest, TheSaveRenamesOnlyASoundCopyIntoTheProjectsPlace)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    TestDatabase::insert(copy.connection(), QStringLiteral("E1"),
                         {{QStringLiteral("ID"), 5}, {QStringLiteral("KEN"), QStringLiteral("NEU")}});
    copy.setChanged(true);
    // A reader of the project database as it was (another user's program).
    auto reader = Connection::openExisting(projectDatabase());
    const ino_t before = inodeOf(projectDatabase());

    EXPECT_EQ(copy.save().result, WorkingCopy::Save::Result::Saved);
    EXPECT_FALSE(copy.hasChanges());
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"NEU", "PROJ"}));
    EXPECT_NE(inodeOf(projectDatabase()), before) << "written in place, not renamed into it";
    EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);
    EXPECT_FALSE(QFile::exists(projectDatabase() + QStringLiteral(".copy~")));
    reader->close();

    const struct {
        const char* name;
        std::function<void()> damage;
    } damages[] = {
        {"a table of the project missing", [&] { copy.connection()->execute(QStringLiteral("DROP TABLE G3")); }},
        {"a damaged page",
         [&] {
             copy.close();
             damageTableE1(workingCopy());
         }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        copy.setChanged(true);
        d.damage();
        const QByteArray project = bytesOf(projectDatabase());
        const WorkingCopy::Save done = copy.save();
        EXPECT_EQ(done.result, WorkingCopy::Save::Result::Damaged);
        ASSERT_TRUE(done.damage);
        EXPECT_EQ(done.damage->number(), dberr::DamagedDatabase);
        EXPECT_TRUE(copy.hasChanges());
        EXPECT_TRUE(bytesOf(projectDatabase()) == project);
        EXPECT_FALSE(QFile::exists(projectDatabase() + QStringLiteral(".copy~")));
    }

    // A project database that cannot be written is an error, not a damage:
    // it goes to the caller's error box, and the changes stay unsaved.
    QFile::setPermissions(projectDatabase(), QFileDevice::ReadOwner);
    writeFile(workingCopy(), bytesOf(db->path()));
    copy.setChanged(true);
    try {
        copy.save();
        ADD_FAILURE() << "saved over a read-only project database";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 70);
    }
    EXPECT_TRUE(copy.hasChanges());
    QFile::setPermissions(projectDatabase(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A second name of the project database elsewhere (another project's
// folder, say: whatever went into the file would stand there too, and what
// is read of it may be that project's): a save writes nothing and keeps the
// changes, and a start takes nothing of it, each with words that name the
// file and say so. The look before the save and the save say it in the
// save's words, also where the journal of a killed tool beside the file
// was to be played back first (nothing of it is played into the file).
// Once the second name is gone, the save goes through.
TEST_F(WorkingCopyTest, AProjectDatabaseOfTwoNamesIsNeitherTakenNorSavedInto)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(copy.connection(), 5, "NEU");
    copy.setChanged(true);
    const QString elsewhere = db->folder() + QStringLiteral("/P-0817");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString second = elsewhere + QStringLiteral("/TRAVENNA.mdb");
    const QString journal = Connection::journalOf(projectDatabase());
    const QString why = QStringLiteral("Die Datei ") + projectDatabase() +
                        QStringLiteral(" hat mehr als einen Namen: Dieselbe Datei liegt auch unter einem anderen "
                                       "Namen, womöglich im Ordner eines anderen Projekts, und was in sie "
                                       "geschrieben würde, stünde auch dort.");
    for (const bool withJournal : {false, true}) {
        SCOPED_TRACE(withJournal ? "the journal of a killed tool beside it" : "nothing beside it");
        if (withJournal) {
            ASSERT_TRUE(QFile::remove(second));
            ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));
        }
        ASSERT_EQ(::link(QFile::encodeName(projectDatabase()).constData(), QFile::encodeName(second).constData()), 0);
        const QByteArray project = bytesOf(projectDatabase());
        const QByteArray journalBytes = bytesOf(journal);
        EXPECT_EQ(QFile::exists(journal), withJournal);
        for (const bool save : {false, true}) {
            SCOPED_TRACE(save ? "the save" : "the look before the save");
            try {
                if (save)
                    copy.save();
                else
                    copy.changedProject();
                ADD_FAILURE() << "saved into a file of two names";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.number(), 75);
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                                       QStringLiteral(" kann nicht gespeichert werden: ") + why))
                    << s(e.description());
                EXPECT_TRUE(e.description().contains(QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen "
                                                                    "bleiben in der Arbeitskopie ") +
                                                     workingCopy()))
                    << s(e.description());
            }
            EXPECT_TRUE(copy.hasChanges());
            EXPECT_TRUE(bytesOf(projectDatabase()) == project);
            EXPECT_TRUE(bytesOf(second) == project);
            EXPECT_TRUE(bytesOf(journal) == journalBytes);
            EXPECT_FALSE(QFile::exists(projectDatabase() + QStringLiteral(".copy~")));
        }
    }

    // Another user's start.
    WorkingCopy::Place theirPlace = place();
    theirPlace.user = QStringLiteral("SCHMIDT");
    WorkingCopy theirs;
    const WorkingCopy::Start refused = theirs.open(theirPlace, questions(Leftover::Keep));
    EXPECT_EQ(refused.status, Status::SecondName);
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->description().startsWith(why)) << s(refused.error->description());
    EXPECT_FALSE(theirs.connection());
    EXPECT_FALSE(QFile::exists(files::parentFolder(workingCopy()) + QStringLiteral("/../SCHMIDT/TRAVENNA.mdb")));

    // The journal is played back first: the project is its last commit,
    // which this copy knows.
    ASSERT_TRUE(QFile::remove(second));
    EXPECT_EQ(copy.save(copy.changedProject()).result, WorkingCopy::Save::Result::Saved);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"NEU", "PROJ"}));
}

// Two users on one project, each on a working copy of their own: both add a
// data set (each copy numbers it 2) and save. The second save finds the
// project database changed since its copy was taken and writes over it only
// as agreed; a save that comes after the agreement is found again at the
// last moment before the rename.
TEST_F(WorkingCopyTest, ASaveNeverSilentlyOverwritesAnotherUsersSave)
{
    WorkingCopy mine, theirs;
    ASSERT_NO_FATAL_FAILURE(openTwo(mine, theirs));
    EXPECT_FALSE(mine.changedProject());
    addDataSet(mine.connection(), 2, "MEINER");
    addDataSet(theirs.connection(), 2, "SEINER");
    mine.setChanged(true);
    theirs.setChanged(true);

    ASSERT_EQ(theirs.save().result, WorkingCopy::Save::Result::Saved);
    const QByteArray theirSave = bytesOf(projectDatabase());
    const std::optional<WorkingCopy::ProjectState> changed = mine.changedProject();
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->exists);
    EXPECT_EQ(changed->size, QFileInfo(projectDatabase()).size());
    EXPECT_EQ(changed->modified, QFileInfo(projectDatabase()).lastModified());

    // Not agreed: nothing is written.
    WorkingCopy::Save done = mine.save();
    EXPECT_EQ(done.result, WorkingCopy::Save::Result::ProjectChanged);
    EXPECT_TRUE(done.project.sameContent(*changed));
    EXPECT_TRUE(mine.hasChanges());
    EXPECT_TRUE(bytesOf(projectDatabase()) == theirSave);
    EXPECT_FALSE(QFile::exists(projectDatabase() + QStringLiteral(".copy~")));

    // Agreed, but another save came in between: found, nothing written.
    addDataSet(theirs.connection(), 3, "NOCHEINS");
    ASSERT_EQ(theirs.save().result, WorkingCopy::Save::Result::Saved);
    const QByteArray theirSecondSave = bytesOf(projectDatabase());
    done = mine.save(changed);
    EXPECT_EQ(done.result, WorkingCopy::Save::Result::ProjectChanged);
    EXPECT_FALSE(done.project.sameContent(*changed));
    EXPECT_TRUE(bytesOf(projectDatabase()) == theirSecondSave);

    // Agreed to what is there: written, and from now on known.
    done = mine.save(done.project);
    EXPECT_EQ(done.result, WorkingCopy::Save::Result::Saved);
    EXPECT_FALSE(mine.hasChanges());
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_FALSE(mine.changedProject());
    EXPECT_TRUE(theirs.changedProject());

    // The same content written anew (a copy of the same file) is no change.
    const QString same = db->folder() + QStringLiteral("/gleich.mdb");
    writeFile(same, bytesOf(projectDatabase()));
    files::replaceFile(same, projectDatabase());
    EXPECT_FALSE(mine.changedProject());
    // A project database that is gone holds nothing to overwrite.
    QFile::remove(projectDatabase());
    EXPECT_FALSE(mine.changedProject());
    mine.setChanged(true);
    EXPECT_EQ(mine.save().result, WorkingCopy::Save::Result::Saved);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
}

// What a working copy knows of the project database lies beside it, so that
// work recovered after an interruption still knows whether the project was
// saved meanwhile; it goes with the working copy. Recovered work that lost
// that record cannot tell: the project may have changed, and the save asks.
TEST_F(WorkingCopyTest, RecoveredWorkStillKnowsWhatItWasTakenFrom)
{
    const QString known = workingCopy() + QStringLiteral(".origin");
    auto lost = [&] { QFile::remove(known); };
    auto empty = [&] { writeFile(known, QByteArray()); };
    auto garbage = [&] { writeFile(known, "Unsinn"); };
    auto cutOff = [&] { writeFile(known, bytesOf(known).left(20)); };
    auto folder = [&] {
        QFile::remove(known);
        QDir().mkpath(known);
    };
    const struct {
        const char* name;
        bool savedMeanwhile;
        std::function<void()> spoil;  // what becomes of the knowledge
        Leftover answer;
        bool asks;  // the save finds the project changed
    } cases[] = {
        {"nobody saved meanwhile", false, [] {}, Leftover::Keep, false},
        {"another user saved meanwhile", true, [] {}, Leftover::Keep, true},
        {"saved meanwhile, the leftover replaced", true, [] {}, Leftover::Replace, false},
        {"saved meanwhile, the record lost", true, lost, Leftover::Keep, true},
        {"saved meanwhile, the record of garbage", true, garbage, Leftover::Keep, true},
        {"nobody saved meanwhile, the record lost", false, lost, Leftover::Keep, true},
        {"nobody saved meanwhile, the record empty", false, empty, Leftover::Keep, true},
        {"nobody saved meanwhile, the record cut off", false, cutOff, Leftover::Keep, true},
        {"nobody saved meanwhile, a folder in the record's place", false, folder, Leftover::Keep, true},
    };
    const QByteArray project = bytesOf(projectDatabase());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        writeFile(projectDatabase(), project);
        {
            WorkingCopy interrupted;
            ASSERT_EQ(interrupted.open(place(), questions(Leftover::Keep)).status, Status::Opened);
            addDataSet(interrupted.connection(), 2, "MEINER");
            ASSERT_TRUE(QFile::exists(known));
        }
        if (c.savedMeanwhile) {
            const QString other = db->folder() + QStringLiteral("/anderer.mdb");
            writeFile(other, bytesOf(projectDatabase()));
            auto o = Connection::openExisting(other);
            addDataSet(o, 2, "SEINER");
            o->close();
            files::replaceFile(other, projectDatabase());
        }
        c.spoil();

        WorkingCopy recovered;
        const Status status = recovered.open(place(), questions(c.answer)).status;
        ASSERT_EQ(status, c.answer == Leftover::Keep ? Status::Recovered : Status::Opened);
        EXPECT_EQ(recovered.changedProject().has_value(), c.asks);
        if (c.asks) {
            // Not saved unasked, and saved as agreed; known from then on.
            const QByteArray before = bytesOf(projectDatabase());
            EXPECT_EQ(recovered.save().result, WorkingCopy::Save::Result::ProjectChanged);
            EXPECT_TRUE(bytesOf(projectDatabase()) == before);
            EXPECT_EQ(recovered.save(recovered.changedProject()).result, WorkingCopy::Save::Result::Saved);
            EXPECT_TRUE(recovered.knowsOrigin());
            EXPECT_FALSE(recovered.changedProject());
            EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
        }
        recovered.close();
        QDir(known).removeRecursively();
        recovered.remove();
        EXPECT_FALSE(QFile::exists(known));
    }
}

// A save killed right after its rename, before it could record what it
// wrote (SIGKILL while it writes the record beside the working copy): the
// project holds that save, and the next start recovers the working copy it
// came from. That is no save of another program or user: its save asks
// nothing and goes through. Once the user changes the work, the project is
// still as this copy knows it.
TEST_F(WorkingCopyTest, ASaveKilledAfterItsRenameIsNoSaveOfAnotherUser)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    const QString userFolder = QFileInfo(workingCopy()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(userFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(userFolder).constData(), 0700), 0);
    const files::FileIdentity before = files::identityOf(projectDatabase());
    OpenGate gate(workingCopy());
    ASSERT_TRUE(gate.isSet());
    int ended[2];
    ASSERT_EQ(::pipe(ended), 0);
    OtherAccount::withoutPoolThreads();
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(ended[0]);
        gate.handOver();
        WorkingCopy interrupted;
        if (interrupted.open(place(), questions(Leftover::Keep)).status != Status::Opened)
            ::_exit(1);
        addDataSet(interrupted.connection(), 2, "MEINER");
        interrupted.setChanged(true);
        (void)interrupted.save(interrupted.changedProject());
        ::_exit(2);
    }
    ::close(ended[1]);
    // Held in its first open beside the working copy once the project is
    // the file it saved: the record's.
    bool killedAfterTheRename = false;
    gate.whenAnOpenTells(ended[0], [&](const QByteArray&, pid_t opener) {
        if (opener != program || files::identityOf(projectDatabase()) == before)
            return false;
        killedAfterTheRename = ::kill(program, SIGKILL) == 0;
        return true;
    });
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ::close(ended[0]);
    ASSERT_TRUE(killedAfterTheRename);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));

    WorkingCopy recovered;
    ASSERT_EQ(recovered.open(place(), questions(Leftover::Keep)).status, Status::Recovered);
    EXPECT_FALSE(recovered.changedProject());
    addDataSet(recovered.connection(), 3, "DANACH");
    EXPECT_FALSE(recovered.changedProject());
    EXPECT_EQ(recovered.save().result, WorkingCopy::Save::Result::Saved);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"DANACH", "MEINER", "PROJ"}));
    recovered.close();
    recovered.remove();
}

// A fresh working copy whose record cannot be written (no room, no right,
// something in its place) still opens, and the start says why; an older
// record never speaks for it.
TEST_F(WorkingCopyTest, TheStartSaysWhenItCannotRecordWhatTheCopyWasTakenFrom)
{
    const QString known = workingCopy() + QStringLiteral(".origin");
    QDir().mkpath(known);
    WorkingCopy copy;
    const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
    ASSERT_EQ(start.status, Status::Opened);
    EXPECT_FALSE(start.originNotRecorded.isEmpty());
    // The running program still knows it.
    EXPECT_TRUE(copy.knowsOrigin());
    EXPECT_FALSE(copy.changedProject());
    copy.close();
    copy.release();
    QDir(known).removeRecursively();

    WorkingCopy fresh;
    const WorkingCopy::Start recorded = fresh.open(place(), questions(Leftover::Replace));
    EXPECT_TRUE(recorded.originNotRecorded.isEmpty()) << s(recorded.originNotRecorded);
    EXPECT_TRUE(QFileInfo(known).isFile());
}

// What counts as the project's log is what the copy takes along, by one
// rule: a plain file of its name beside the file, and only while the file's
// header says write-ahead log. Something else under that name beside a
// project in rollback-journal mode (a file, a link to a file that changes)
// is no part of the project: the project is as the copy knows it, the save
// asks nothing and goes through, and what lies there stays as it is.
TEST_F(WorkingCopyTest, OnlyALogThatTheProjectKeepsCountsWithIt)
{
    const QString log = Connection::writeAheadLogOf(projectDatabase());
    const QString elsewhere = db->folder() + QStringLiteral("/anderes.txt");
    const struct {
        const char* name;
        std::function<void()> lay;
    } cases[] = {
        {"a file", [&] { writeFile(log, "kein Log"); }},
        {"a link to a file that changes", [&] { ASSERT_TRUE(QFile::link(elsewhere, log)); }},
    };
    const QByteArray project = bytesOf(projectDatabase());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        writeFile(projectDatabase(), project);
        writeFile(elsewhere, "erst so");
        WorkingCopy copy;
        ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
        ASSERT_FALSE(headerSaysWriteAheadLog(projectDatabase()));
        ASSERT_NO_FATAL_FAILURE(c.lay());
        writeFile(elsewhere, "dann ganz anders");
        addDataSet(copy.connection(), 2, "MEINER");
        copy.setChanged(true);
        const std::optional<WorkingCopy::ProjectState> changed = copy.changedProject();
        EXPECT_FALSE(changed) << (changed ? changed->size : 0);
        EXPECT_EQ(copy.save().result, WorkingCopy::Save::Result::Saved);
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
        EXPECT_EQ(bytesOf(elsewhere), QByteArray("dann ganz anders"));
        copy.close();
        copy.release();
        QFile::remove(log);
    }
}

// A project database that another SQLite tool switched to a write-ahead log
// after the working copy was taken: the save asks (its content changed,
// though the file alone may not have), and writes a plain file with no log
// left beside it that could be played into it.
TEST_F(WorkingCopyTest, TheSaveLeavesNoLogBesideTheProjectThatCouldBePlayedIntoIt)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(copy.connection(), 2, "MEINER");
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(projectDatabase(),
                                                 QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'WERKZEUG', 0)")));
    const std::optional<WorkingCopy::ProjectState> changed = copy.changedProject();
    ASSERT_TRUE(changed);
    ASSERT_EQ(copy.save(changed).result, WorkingCopy::Save::Result::Saved);
    for (const QString& side : Connection::sideFilesOf(projectDatabase()))
        EXPECT_FALSE(QFile::exists(side)) << s(side);
    EXPECT_FALSE(headerSaysWriteAheadLog(projectDatabase()));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));

    // Only the log changed: the file alone is as it was.
    copy.setChanged(true);
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(projectDatabase(), QStringLiteral("UPDATE E1 SET KOM='vom Werkzeug' WHERE ID=1")));
    const QByteArray file = bytesOf(projectDatabase());
    ASSERT_TRUE(copy.changedProject());
    EXPECT_EQ(copy.save().result, WorkingCopy::Save::Result::ProjectChanged);
    EXPECT_TRUE(bytesOf(projectDatabase()) == file);
}

// A project database that lacks tables or columns of the program is refused
// at the start, naming what is missing; what the start made goes. A kept
// leftover that lacks them (made by another version) is put aside with its
// work, named, and the start goes on with the project. Tables and columns
// the program does not know are no obstacle.
TEST_F(WorkingCopyTest, AWorkingCopyLackingTablesOrColumnsIsRefused)
{
    const struct {
        const char* name;
        QStringList changes;
        QStringList tables, columns;  // missing
    } cases[] = {
        {"a table", {"DROP TABLE G2_1"}, {"G2_1"}, {}},
        {"columns", {"ALTER TABLE E5 DROP COLUMN BP", "ALTER TABLE A1 DROP COLUMN BOA5"}, {}, {"E5.BP", "A1.BOA5"}},
        {"a table and a column", {"DROP TABLE A11", "ALTER TABLE E1 DROP COLUMN AKT"}, {"A11"}, {"E1.AKT"}},
        {"more than the program knows",
         {"CREATE TABLE ZUSATZ (ID LONG)", "ALTER TABLE E3 ADD COLUMN NOTIZ TEXT(40)"}, {}, {}},
    };
    const QByteArray sound = bytesOf(projectDatabase());
    for (const bool leftover : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (leftover ? ", a leftover kept" : ""));
            QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
            writeFile(projectDatabase(), sound);
            const QString spoilt = leftover ? workingCopy() : projectDatabase();
            if (leftover)
                leaveWorkingCopy({QStringLiteral("UNGESP")});
            auto d = Connection::openExisting(spoilt);
            for (const QString& change : c.changes)
                d->execute(change);
            d->close();
            const QByteArray before = bytesOf(spoilt);

            putAside.clear();
            WorkingCopy copy;
            const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
            if (c.tables.isEmpty() && c.columns.isEmpty()) {
                EXPECT_TRUE(start.isOpen());
                EXPECT_TRUE(putAside.isEmpty());
                continue;
            }
            if (leftover) {
                ASSERT_EQ(start.status, Status::Opened);
                EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
                ASSERT_EQ(putAside.size(), 1);
                EXPECT_EQ(putAside[0].section(QLatin1Char('|'), 0, 0).toLong(), 0) << "not damaged";
                const QString aside = putAside[0].section(QLatin1Char('|'), 1);
                EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("TRAVENNA_unvollstaendig_")))
                    << s(aside);
                EXPECT_TRUE(bytesOf(aside) == before) << "its work stays";
                EXPECT_EQ(missingAside.tables, c.tables);
                EXPECT_EQ(missingAside.columns, c.columns);
                copy.close();
                copy.release();
                QFile::remove(aside);
                continue;
            }
            ASSERT_EQ(start.status, Status::Incomplete);
            EXPECT_EQ(s(start.named), s(spoilt));
            EXPECT_EQ(start.missing.tables, c.tables);
            EXPECT_EQ(start.missing.columns, c.columns);
            EXPECT_FALSE(copy.connection());
            EXPECT_TRUE(bytesOf(spoilt) == before);
            EXPECT_FALSE(QFile::exists(workingCopy()));
            copy.release();
        }
    }
}

// Another program (or a newer version of this one) adds a table to the
// project database while the program runs: the working copy is sound
// without it. The save does not call it damaged; it asks, as for any change
// another made, and writes as agreed.
TEST_F(WorkingCopyTest, ATableAddedToTheProjectByAnotherProgramDoesNotBlockTheSave)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(copy.connection(), 2, "MEINER");
    copy.setChanged(true);
    auto other = Connection::openExisting(projectDatabase());
    other->execute(QStringLiteral("CREATE TABLE NOTIZEN (ID LONG, TEXT LONGTEXT)"));
    other->close();
    const QByteArray theirs = bytesOf(projectDatabase());

    const std::optional<WorkingCopy::ProjectState> changed = copy.changedProject();
    ASSERT_TRUE(changed);
    EXPECT_EQ(copy.save().result, WorkingCopy::Save::Result::ProjectChanged);
    EXPECT_TRUE(bytesOf(projectDatabase()) == theirs);
    const WorkingCopy::Save done = copy.save(changed);
    EXPECT_EQ(done.result, WorkingCopy::Save::Result::Saved)
        << s(done.damage ? done.damage->description() : QString());
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_FALSE(copy.hasChanges());
}

// Saving a project of some size lets the window live: the copy, its check
// and the look at the project database yield to pending events as they go.
TEST_F(WorkingCopyTest, TheSaveYieldsWhileItCopiesAndChecks)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    // About 6 MB of rows, as a large project's results are.
    const ConnectionPtr c = copy.connection();
    c->execute(QStringLiteral("CREATE TABLE PLATZ (I LONG, X LONGTEXT)"));
    c->begin();
    for (int i = 0; i < 3000; ++i)
        c->execute(QStringLiteral("INSERT INTO PLATZ VALUES (?1, ?2)"), {i, QString(2000, QLatin1Char('x'))});
    c->commit();
    copy.setChanged(true);

    HandClock clock;
    clock.everyLookDue = true;
    int yields = 0;
    events::setYieldObserver([&] { ++yields; });
    const WorkingCopy::Save done = copy.save(copy.changedProject());
    events::setYieldObserver({});
    EXPECT_EQ(done.result, WorkingCopy::Save::Result::Saved);
    // One yield at least per megabyte copied, per megabyte hashed, and
    // many in the integrity check.
    EXPECT_GT(yields, 20);
}

TEST_F(WorkingCopyTest, AWorkingCopyDeletedOrReplacedUnderTheProgramIsLost)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    EXPECT_FALSE(copy.isLost());
    ASSERT_TRUE(QFile::rename(workingCopy(), workingCopy() + QStringLiteral(".moved")));
    EXPECT_TRUE(copy.isLost());
    ASSERT_TRUE(QFile::copy(projectDatabase(), workingCopy()));
    EXPECT_TRUE(copy.isLost()) << "another file in its place";
}

TEST_F(WorkingCopyTest, TheCompactionShrinksTheFileUnderTheSameConnection)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    const ConnectionPtr c = copy.connection();
    c->execute(QStringLiteral("CREATE TABLE PLATZ (X BLOB)"));
    c->execute(QStringLiteral("INSERT INTO PLATZ VALUES (zeroblob(2000000))"));
    c->execute(QStringLiteral("DROP TABLE PLATZ"));
    const qint64 grown = files::fileSize(workingCopy());
    copy.compact();
    const qint64 compacted = files::fileSize(workingCopy());
    EXPECT_LT(compacted, grown - 1900000);
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});

    // Left closed (a compaction that failed half-way): opened again.
    c->close();
    copy.reopenIfClosed();
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT KEN FROM E1")).displayText().toStdString(), "PROJ");
}

// Whoever may write the project folder may put a link under the name of the
// save's temporary copy, leading to the saver's own working copy, to a
// private file of the saver or to another project. The save writes none of
// them: it is refused, naming the link and what to do; nothing is lost, and
// the start of a program leaves the link alone as well.
TEST_F(WorkingCopyTest, TheSaveNeverWritesThroughANameItDidNotMake)
{
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QString privateFile = db->folder() + QStringLiteral("/privat/notizen.txt");
    const QString otherProject = db->folder() + QStringLiteral("/TE0001.00/TRAVENNA.mdb");
    const struct {
        const char* name;
        QString target;  // of the link
    } cases[] = {
        {"the saver's own working copy", workingCopy()},
        {"a private file of the saver", privateFile},
        {"another project", otherProject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        QDir().mkpath(QFileInfo(privateFile).absolutePath());
        writeFile(privateFile, "nur für mich");
        ASSERT_TRUE(QFile::setPermissions(privateFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QDir().mkpath(QFileInfo(otherProject).absolutePath());
        writeFile(otherProject, bytesOf(projectDatabase()));
        QFile::remove(temp);

        WorkingCopy copy;
        ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
        addDataSet(copy.connection(), 2, "MEINER");
        copy.setChanged(true);
        ASSERT_TRUE(QFile::link(c.target, temp));
        const QByteArray project = bytesOf(projectDatabase());
        const QByteArray target = bytesOf(c.target);
        const QFileDevice::Permissions targetMode = QFileInfo(c.target).permissions();

        try {
            copy.save(copy.changedProject());
            ADD_FAILURE() << "saved through the link";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 58);
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                                   QStringLiteral(" kann nicht gespeichert werden: Wo die "
                                                                  "Zwischenkopie ") +
                                                   temp))
                << s(e.description());
            EXPECT_TRUE(e.description().contains(QStringLiteral("Ihre Änderungen bleiben in der Arbeitskopie")))
                << s(e.description());
            EXPECT_TRUE(e.description().endsWith(QStringLiteral("Bitte lassen Sie ") + temp +
                                                 QStringLiteral(" prüfen und entfernen (vom Verwalter des Projekts) "
                                                                "und speichern Sie erneut.")))
                << s(e.description());
        }
        EXPECT_TRUE(copy.hasChanges());
        EXPECT_TRUE(bytesOf(projectDatabase()) == project);
        EXPECT_FALSE(QFileInfo(projectDatabase()).isSymLink());
        EXPECT_TRUE(bytesOf(c.target) == target);
        EXPECT_EQ(QFileInfo(c.target).permissions(), targetMode);
        EXPECT_TRUE(QFileInfo(temp).isSymLink());
        // The working copy and its work are whole.
        copy.close();
        EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));
        copy.release();

        // The next start takes the link for no copy of its own.
        WorkingCopy next;
        ASSERT_EQ(next.open(place(), questions(Leftover::Replace)).status, Status::Opened);
        EXPECT_TRUE(QFileInfo(temp).isSymLink());
        // The working copy the link leads to is the start's fresh copy of
        // the project, which the refused save left as it was; any other
        // file keeps its bytes.
        EXPECT_TRUE(bytesOf(c.target) == (c.target == workingCopy() ? project : target));
        next.close();
        next.release();
    }
}

// Whoever may write the project folder may also put a journal, a log or a
// shared-memory file under the names SQLite would give the save's copy.
// None of them is looked at: the save checks its copy as it wrote it and
// saves; the planted files lie as they were.
TEST_F(WorkingCopyTest, WhatLiesBesideTheSavesCopyIsNeverLookedAt)
{
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(copy.connection(), 2, "MEINER");
    copy.setChanged(true);
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QByteArray planted(8192, '\x5a');
    for (const QString& side : Connection::sideFilesOf(temp))
        writeFile(side, planted);
    EXPECT_EQ(copy.save(copy.changedProject()).result, WorkingCopy::Save::Result::Saved);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_FALSE(copy.hasChanges());
    for (const QString& side : Connection::sideFilesOf(temp))
        EXPECT_TRUE(bytesOf(side) == planted) << s(side);
}

// The start's copy of the project is made the same way: a link under the
// name of the working copy's temporary copy is neither written through nor
// removed; the start ends, naming it, and makes nothing.
TEST_F(WorkingCopyTest, TheStartNeverWritesThroughANameItDidNotMake)
{
    const QString temp = workingCopy() + QStringLiteral(".copy~");
    const QString privateFile = db->folder() + QStringLiteral("/privat.txt");
    writeFile(privateFile, "nur für mich");
    QDir().mkpath(QFileInfo(workingCopy()).absolutePath());
    ASSERT_TRUE(QFile::link(privateFile, temp));
    WorkingCopy copy;
    const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
    EXPECT_EQ(start.status, Status::CannotMake);
    EXPECT_EQ(start.cause, files::Cause::InTheWay);
    ASSERT_TRUE(start.error);
    EXPECT_TRUE(start.error->description().contains(temp)) << s(start.error->description());
    EXPECT_EQ(bytesOf(privateFile), QByteArray("nur für mich"));
    EXPECT_TRUE(QFileInfo(temp).isSymLink());
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_FALSE(copy.connection());
}

// Two users' saves that meet: the second finds the first one's temporary
// copy still being written and is refused, naming that copy (not the
// project, which nobody is writing yet) and what to do; it writes nothing,
// and the first one's save goes through.
TEST_F(WorkingCopyTest, ASaveThatMeetsAnotherIsRefusedAndLosesNothing)
{
    WorkingCopy mine, theirs;
    ASSERT_NO_FATAL_FAILURE(openTwo(mine, theirs));
    addDataSet(mine.connection(), 2, "MEINER");
    addDataSet(theirs.connection(), 3, "SEINER");
    mine.setChanged(true);
    theirs.setChanged(true);

    // Their save comes while mine copies.
    HandClock clock;
    clock.everyLookDue = true;
    QString refused;
    QByteArray projectMeanwhile;
    events::setYieldObserver([&] {
        if (!refused.isEmpty())
            return;
        projectMeanwhile = bytesOf(projectDatabase());
        try {
            theirs.save(theirs.changedProject());
            refused = QStringLiteral("saved");
        } catch (const RuntimeError& e) {
            refused = QString::number(e.number()) + QLatin1Char(' ') + e.description();
        }
    });
    const QByteArray before = bytesOf(projectDatabase());
    const WorkingCopy::Save done = mine.save(mine.changedProject());
    events::setYieldObserver({});
    EXPECT_EQ(done.result, WorkingCopy::Save::Result::Saved);
    EXPECT_TRUE(projectMeanwhile == before);
    // The other save is this very program, which the box names.
    QFile comm(QStringLiteral("/proc/self/comm"));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    const QString program = QString::fromLocal8Bit(comm.readAll()).trimmed();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht gespeichert werden: Die Zwischenkopie ") +
                                   projectDatabase() +
                                   QStringLiteral(".copy~ schreibt gerade ein anderes Speichern: das Programm „") +
                                   program + QStringLiteral("“ des Kontos ") + files::accountName(::geteuid()) +
                                   QStringLiteral(" (Prozess %1) hält sie gesperrt, solange es sie schreibt.\n")
                                       .arg(::getpid())))
        << s(refused);
    EXPECT_TRUE(refused.contains(QStringLiteral("Sie bleibt, wie sie war; Ihre Änderungen bleiben in der "
                                                "Arbeitskopie")))
        << s(refused);
    EXPECT_TRUE(refused.endsWith(QStringLiteral("Bitte warten Sie, bis das andere Speichern fertig ist, und "
                                                "speichern Sie dann erneut.")))
        << s(refused);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_TRUE(theirs.hasChanges());
    EXPECT_FALSE(QFile::exists(projectDatabase() + QStringLiteral(".copy~")));

    // Saved again once mine has finished: asked about mine, as agreed.
    const std::optional<WorkingCopy::ProjectState> changed = theirs.changedProject();
    ASSERT_TRUE(changed);
    EXPECT_EQ(theirs.save(changed).result, WorkingCopy::Save::Result::Saved);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"PROJ", "SEINER"}));
}

// Two saves that meet at the rename: the second finds the first one's
// temporary copy, and while it looks at it, the first (another program)
// puts it in the project's place. The second is not sent to have a copy
// removed that is gone: it is told that another save came in between, that
// nothing of its own was saved and that its work stays in its working copy;
// saved again, it asks about the other save, as about any other's. The
// other program acts the moment this save opens its copy to look at it:
// this save waits inside that open until it has (OpenGate).
TEST_F(WorkingCopyTest, ASaveThatMeetsAnotherAtItsRenameIsToldSo)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    WorkingCopy mine;
    ASSERT_EQ(mine.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(mine.connection(), 2, "MEINER");
    mine.setChanged(true);
    // Their save, written and checked, holds its copy locked ...
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    writeFile(temp, bytesOf(projectDatabase()));
    {
        auto theirCopy = Connection::openExisting(temp);
        addDataSet(theirCopy, 3, "SEINER");
        theirCopy->close();
    }
    QFile theirs(temp);
    ASSERT_TRUE(theirs.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(theirs.handle(), LOCK_EX | LOCK_NB), 0);
    // ... in a program of its own, which holds the lock alone from now on,
    // and the moment this save opens the copy, takes the project's place.
    const OtherAccount anotherProgram{::geteuid(), ::getegid(), {}};
    QString refused;
    const QString acted = actWhenOpened(
        anotherProgram, temp,
        [&] {
            (void)!::rename(QFile::encodeName(temp).constData(), QFile::encodeName(projectDatabase()).constData());
            theirs.close();
        },
        [&] {
            theirs.close();
            try {
                mine.save(mine.changedProject());
                refused = QStringLiteral("saved");
            } catch (const RuntimeError& e) {
                refused = QString::number(e.number()) + QLatin1Char(' ') + e.description();
            }
        });
    EXPECT_EQ(s(acted), "acted");
    EXPECT_EQ(s(refused), s(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                            QStringLiteral(" kann nicht gespeichert werden: Beim Anlegen der Zwischenkopie ") + temp +
                            QStringLiteral(" kam ein anderes Speichern dazwischen: Es hat seine Zwischenkopie dieses "
                                           "Namens gerade an den Platz der Zieldatei gestellt oder entfernt.\nEs wurde "
                                           "nichts gespeichert; Ihre Änderungen bleiben in der Arbeitskopie ") +
                            workingCopy() + QStringLiteral(".\nBitte speichern Sie erneut.")));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"PROJ", "SEINER"}));
    EXPECT_FALSE(files::entryExists(temp));
    EXPECT_TRUE(mine.hasChanges());
    EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));

    const std::optional<WorkingCopy::ProjectState> changed = mine.changedProject();
    ASSERT_TRUE(changed);
    EXPECT_EQ(mine.save(changed).result, WorkingCopy::Save::Result::Saved);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
}

// The project database's place is resolved once, at the start: a plain
// file, or a link by design and the folder of the file it leads to. A name
// that is something else at the save (a link where the file was, a link to
// another file or to nothing, a file where the link was) leads the save
// nowhere: it is refused before it begins and by its last look, with what
// lies there now and what lay there at the start; nothing is written where
// the name leads now (not even a temporary copy), and the work stays. Once
// the name is put back, the save goes through. A link by design whose file
// has gone still leads where the project is saved: the save makes the file
// anew in the folder held since the start, and the link stays.
TEST_F(WorkingCopyTest, ASaveGoesOnlyWhereTheStartFoundTheProject)
{
    const QString store = db->folder() + QStringLiteral("/Ablage");
    ASSERT_TRUE(QDir().mkpath(store));
    const QString kept = store + QStringLiteral("/P-0815.mdb");
    const QString elsewhere = store + QStringLiteral("/fremd.mdb");
    const QString nowhere = store + QStringLiteral("/neu.mdb");
    const QString me = files::accountName(files::thisAccount());
    const QByteArray project = bytesOf(projectDatabase());
    const QString aside = projectDatabase() + QStringLiteral(".weg");
    auto linkTo = [&](const QString& target) {
        ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
        ASSERT_TRUE(QFile::link(target, projectDatabase()));
    };
    const struct {
        const char* name;
        bool linkByDesign;  // the project is a link to `kept` at the start
        QByteArray elsewhereHolds;
        std::function<void()> turn;
        QString now;  // what lies there now, in the message
        QString then;
    } cases[] = {
        {"a link to a copy of the project", false, project, [&] { linkTo(elsewhere); },
         QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung auf %2, und es gehört dem Konto %3.")
             .arg(projectDatabase(), elsewhere, me),
         plainFileThen()},
        {"a link to another file", false, "eine ganz andere Datei", [&] { linkTo(elsewhere); },
         QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung auf %2, und es gehört dem Konto %3.")
             .arg(projectDatabase(), elsewhere, me),
         plainFileThen()},
        {"a link to nothing", false, "eine ganz andere Datei", [&] { linkTo(nowhere); },
         QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung auf %2, die ins Leere führt, und es gehört "
                        "dem Konto %3.")
             .arg(projectDatabase(), nowhere, me),
         plainFileThen()},
        {"a link by design turned to another file", true, project, [&] { linkTo(elsewhere); },
         QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung auf %2, und es gehört dem Konto %3.")
             .arg(projectDatabase(), elsewhere, me),
         QStringLiteral("eine Verknüpfung auf ") + kept},
        {"a link by design replaced by a file", true, project,
         [&] {
             ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
             writeFile(projectDatabase(), project);
         },
         QStringLiteral("An der Stelle von %1 liegt eine Datei, und es gehört dem Konto %2.").arg(projectDatabase(), me),
         QStringLiteral("eine Verknüpfung auf ") + kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        QFile::remove(kept);
        if (c.linkByDesign) {
            writeFile(kept, project);
            ASSERT_TRUE(QFile::link(kept, projectDatabase()));
        } else {
            writeFile(projectDatabase(), project);
        }
        WorkingCopy copy;
        ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
        addDataSet(copy.connection(), 2, "MEINER");
        copy.setChanged(true);
        writeFile(elsewhere, c.elsewhereHolds);
        const QStringList storeBefore =
            QDir(store).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_NO_FATAL_FAILURE(c.turn());

        auto said = [](const std::function<void()>& step) {
            try {
                step();
            } catch (const RuntimeError& e) {
                return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            }
            return QStringLiteral("went on");
        };
        const QString expected = QStringLiteral("58 ") + turnedSinceStart(c.now, c.then, workingCopy());
        EXPECT_EQ(s(said([&] { copy.changedProject(); })), s(expected));
        EXPECT_EQ(s(said([&] { copy.save(); })), s(expected));
        EXPECT_EQ(s(said([&] { copy.save(WorkingCopy::ProjectState{}); })), s(expected));
        EXPECT_TRUE(bytesOf(elsewhere) == c.elsewhereHolds);
        EXPECT_FALSE(files::entryExists(nowhere));
        EXPECT_EQ(QDir(store).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  storeBefore);
        EXPECT_TRUE(copy.hasChanges());
        EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));

        // The name put back: the save goes where the start found the project.
        ASSERT_TRUE(QFile::remove(projectDatabase()));
        ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
        EXPECT_FALSE(copy.changedProject());
        ASSERT_EQ(copy.save().result, WorkingCopy::Save::Result::Saved);
        EXPECT_EQ(QFileInfo(projectDatabase()).isSymLink(), c.linkByDesign);
        EXPECT_EQ(labelsOf(c.linkByDesign ? kept : projectDatabase()), (QStringList{"MEINER", "PROJ"}));
        EXPECT_TRUE(bytesOf(elsewhere) == c.elsewhereHolds);
        copy.close();
        copy.release();
        ASSERT_TRUE(QFile::remove(projectDatabase()));
    }
    QFile::remove(kept);

    // A link by design, there since the start: its file gone, the save makes
    // it anew where the link leads.
    QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
    writeFile(kept, project);
    ASSERT_TRUE(QFile::link(kept, projectDatabase()));
    WorkingCopy linked;
    ASSERT_EQ(linked.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(linked.connection(), 2, "MEINER");
    linked.setChanged(true);
    ASSERT_TRUE(QFile::remove(kept));
    EXPECT_FALSE(linked.changedProject());
    ASSERT_EQ(linked.save().result, WorkingCopy::Save::Result::Saved);
    EXPECT_TRUE(QFileInfo(projectDatabase()).isSymLink());
    EXPECT_EQ(labelsOf(kept), (QStringList{"MEINER", "PROJ"}));
    const std::optional<WorkingCopy::ProjectState> now = linked.changedProject();
    EXPECT_FALSE(now) << s(now ? now->link : QString());
    linked.close();
    linked.release();
    ASSERT_TRUE(QFile::remove(projectDatabase()));
    writeFile(projectDatabase(), project);
}

// Work recovered after an interruption is saved where its start found the
// project, and that start read nothing there. A link that a member of the
// project folder put in the project's place before it, to a file of the
// user's that is not there yet, is a link this copy does not know (its
// record says what it was taken from, or nothing when the record is lost):
// a save through it would make that file. It is refused before the save
// begins and by its last look, naming the link and whose it is; nothing is
// made where it leads (not even a temporary copy), and the work stays. With
// the project put back, the save goes through.
TEST_F(WorkingCopyTest, RecoveredWorkMakesNoFileThroughALinkItDoesNotKnow)
{
    const QString store = db->folder() + QStringLiteral("/Ablage");
    ASSERT_TRUE(QDir().mkpath(store));
    const QString nowhere = store + QStringLiteral("/neu.mdb");
    const QString aside = projectDatabase() + QStringLiteral(".weg");
    const QByteArray project = bytesOf(projectDatabase());
    for (const bool recordLost : {false, true}) {
        SCOPED_TRACE(recordLost ? "the record lost" : "the record kept");
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        writeFile(projectDatabase(), project);
        {
            WorkingCopy interrupted;
            ASSERT_EQ(interrupted.open(place(), questions(Leftover::Keep)).status, Status::Opened);
            addDataSet(interrupted.connection(), 2, "MEINER");
        }
        if (recordLost) {
            ASSERT_TRUE(QFile::remove(workingCopy() + QStringLiteral(".origin")));
        }
        ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
        ASSERT_TRUE(QFile::link(nowhere, projectDatabase()));

        WorkingCopy recovered;
        ASSERT_EQ(recovered.open(place(), questions(Leftover::Keep)).status, Status::Recovered);
        auto said = [](const std::function<void()>& step) {
            try {
                step();
            } catch (const RuntimeError& e) {
                return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            }
            return QStringLiteral("went on");
        };
        const QString refused =
            QStringLiteral("53 Die Projektdatenbank ") + projectDatabase() +
            QStringLiteral(" kann nicht gespeichert werden: An der Stelle von ") + projectDatabase() +
            QStringLiteral(" liegt eine Verknüpfung auf ") + nowhere +
            QStringLiteral(", die ins Leere führt, und es gehört dem Konto ") +
            files::accountName(files::thisAccount()) +
            QStringLiteral(". Diese Arbeitskopie kennt die Verknüpfung nicht: Durch sie wird keine Datei angelegt.\nEs "
                           "wurde nichts gespeichert; Ihre Änderungen bleiben in der Arbeitskopie ") +
            workingCopy() +
            QStringLiteral(".\nBitte lassen Sie den Verwalter des Projekts prüfen, wohin die Verknüpfung führen soll, "
                           "und speichern Sie erneut.");
        EXPECT_EQ(s(said([&] { recovered.changedProject(); })), s(refused));
        EXPECT_EQ(s(said([&] { recovered.save(); })), s(refused));
        EXPECT_EQ(s(said([&] { recovered.save(WorkingCopy::ProjectState{}); })), s(refused));
        EXPECT_FALSE(files::entryExists(nowhere));
        EXPECT_EQ(QDir(store).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_TRUE(recovered.hasChanges());
        EXPECT_EQ(labelsOf(workingCopy()), (QStringList{"MEINER", "PROJ"}));

        ASSERT_TRUE(QFile::remove(projectDatabase()));
        ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
        recovered.close();
        recovered.release();
        WorkingCopy again;
        ASSERT_EQ(again.open(place(), questions(Leftover::Keep)).status, Status::Recovered);
        const std::optional<WorkingCopy::ProjectState> changed = again.changedProject();
        EXPECT_EQ(changed.has_value(), recordLost);
        ASSERT_EQ(again.save(changed).result, WorkingCopy::Save::Result::Saved);
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
        again.close();
        again.remove();
        again.release();
    }
}

// An SQLite tool killed in the middle of a write leaves its unfinished pages
// in the project database and the last commit in its journal. The start
// takes the project as SQLite gives it, the last commit; the save, too,
// compares and replaces that, and never drops a journal it has not played.
TEST_F(WorkingCopyTest, AJournalThatAKilledToolLeftIsPlayedBackNotDropped)
{
    const QString journal = Connection::journalOf(projectDatabase());
    const QByteArray committed = bytesOf(projectDatabase());
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));

    WorkingCopy copy;
    const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
    ASSERT_EQ(start.status, Status::Opened) << s(start.error ? start.error->description() : start.named);
    EXPECT_EQ(labelsOf(workingCopy()), QStringList{"PROJ"});
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(bytesOf(projectDatabase()) == committed);

    // Another tool killed the same way while the program runs: the project
    // is as this copy knows it, and is saved without a question.
    addDataSet(copy.connection(), 2, "MEINER");
    copy.setChanged(true);
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));
    const std::optional<WorkingCopy::ProjectState> changed = copy.changedProject();
    EXPECT_FALSE(changed);
    EXPECT_FALSE(QFile::exists(journal));
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));
    EXPECT_EQ(copy.save(changed).result, WorkingCopy::Save::Result::Saved);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
}

// The project's name turned into a link since the start, to a database
// with the journal of a killed SQLite tool beside it: the look before the
// save (and the save) first finds the name turned, and plays no journal
// back through it. What the link leads to and its journal keep their
// bytes; the work stays. With the name put back, the save goes through.
TEST_F(WorkingCopyTest, NoJournalIsPlayedBackThroughANameTurnedSinceTheStart)
{
    const QString elsewhere = db->folder() + QStringLiteral("/fremd.mdb");
    writeFile(elsewhere, bytesOf(projectDatabase()));
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(elsewhere));
    const QString journal = Connection::journalOf(elsewhere);
    const QByteArray elsewhereBytes = bytesOf(elsewhere);
    const QByteArray journalBytes = bytesOf(journal);
    const QString aside = projectDatabase() + QStringLiteral(".weg");

    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    addDataSet(copy.connection(), 2, "MEINER");
    copy.setChanged(true);
    ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
    ASSERT_TRUE(QFile::link(elsewhere, projectDatabase()));
    const QString expected =
        QStringLiteral("58 ") +
        turnedSinceStart(QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung auf %2, und es gehört dem Konto %3.")
                             .arg(projectDatabase(), elsewhere, files::accountName(files::thisAccount())),
                         plainFileThen(), workingCopy());
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "the save" : "the look before the save");
        QString said = QStringLiteral("went on");
        try {
            if (save)
                copy.save();
            else
                copy.changedProject();
        } catch (const RuntimeError& e) {
            said = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
        EXPECT_EQ(s(said), s(expected));
        EXPECT_TRUE(bytesOf(elsewhere) == elsewhereBytes);
        EXPECT_TRUE(bytesOf(journal) == journalBytes);
    }
    EXPECT_TRUE(copy.hasChanges());

    ASSERT_TRUE(QFile::remove(projectDatabase()));
    ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
    EXPECT_FALSE(copy.changedProject());
    ASSERT_EQ(copy.save().result, WorkingCopy::Save::Result::Saved);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"MEINER", "PROJ"}));
    EXPECT_TRUE(bytesOf(journal) == journalBytes);
}

// Under the name of the project's rollback journal lies something that no
// SQLite program leaves there: SQLite would open it as a journal (read it,
// write through a link, hang on a pipe). It is named as what it is, no
// journal, with the command that removes it; the start and the save end
// there, and nothing of it, of what it leads to or of the project changes.
TEST_F(WorkingCopyTest, AnythingButAPlainFileUnderTheJournalsNameIsNamedAndLeftAlone)
{
    const QString journal = Connection::journalOf(projectDatabase());
    const QString privateFile = db->folder() + QStringLiteral("/privat.txt");
    const QString nowhere = db->folder() + QStringLiteral("/fehlt");
    writeFile(privateFile, "nur für mich");
    const struct {
        const char* name;
        std::function<void()> plant;
        QString what;  // the words that name it
        bool removable;  // by the command offered
    } cases[] = {
        {"a link to a file", [&] { ASSERT_TRUE(QFile::link(privateFile, journal)); },
         QStringLiteral("eine Verknüpfung auf ") + privateFile, true},
        {"a link that leads nowhere", [&] { ASSERT_TRUE(QFile::link(nowhere, journal)); },
         QStringLiteral("eine Verknüpfung auf ") + nowhere + QStringLiteral(", die ins Leere führt"), true},
        {"a second name of another file",
         [&] { ASSERT_EQ(::link(QFile::encodeName(privateFile).constData(), QFile::encodeName(journal).constData()), 0); },
         QStringLiteral("ein weiterer Name einer Datei, die auch unter einem anderen Namen liegt"), true},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0644), 0); },
         QStringLiteral("eine benannte Pipe"), true},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(journal)); }, QStringLiteral("ein Ordner"), false},
    };
    const QByteArray project = bytesOf(projectDatabase());
    auto expectNamed = [&](const QString& text, bool removable) {
        EXPECT_TRUE(text.contains(QStringLiteral("Neben der Datenbank ") + projectDatabase() +
                                  QStringLiteral(" liegt unter dem Namen ihres Rollback-Journals ") + journal + ' '))
            << s(text);
        EXPECT_TRUE(text.contains(QStringLiteral(". Das ist kein Journal"))) << s(text);
        EXPECT_EQ(text.contains(QStringLiteral("(etwa: rm '") + journal + QStringLiteral("')")), removable) << s(text);
        EXPECT_FALSE(text.contains(QStringLiteral("löschen Sie das Journal nicht"))) << s(text);
        EXPECT_FALSE(text.contains(QStringLiteral("integrity_check"))) << s(text);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(c.plant());
        const QString what = files::whatLiesAt(journal);
        EXPECT_EQ(s(what), s(c.what));

        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
        EXPECT_EQ(start.status, Status::ProjectJournal);
        ASSERT_TRUE(start.error);
        EXPECT_EQ(start.error->number(), 58);
        EXPECT_TRUE(start.error->description().contains(what)) << s(start.error->description());
        expectNamed(start.error->description(), c.removable);
        EXPECT_FALSE(QFile::exists(workingCopy()));
        copy.release();

        // Planted while the program runs: the save names it the same way.
        QFile::remove(journal);
        QDir().rmdir(journal);
        WorkingCopy running;
        ASSERT_EQ(running.open(place(), questions(Leftover::Keep)).status, Status::Opened);
        addDataSet(running.connection(), 2, "MEINER");
        running.setChanged(true);
        ASSERT_NO_FATAL_FAILURE(c.plant());
        // The look at the project before the save tells it as the save's
        // failure, and so does the save itself.
        try {
            running.changedProject();
            ADD_FAILURE() << "taken for a journal";
        } catch (const RuntimeError& e) {
            expectNamed(e.description(), c.removable);
            EXPECT_TRUE(e.description().contains(QStringLiteral("Ihre Änderungen bleiben in der Arbeitskopie")))
                << s(e.description());
        }
        try {
            running.save();
            ADD_FAILURE() << "saved";
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                                   QStringLiteral(" kann nicht gespeichert werden: Neben der "
                                                                  "Datenbank ")))
                << s(e.description());
            expectNamed(e.description(), c.removable);
            EXPECT_TRUE(e.description().contains(QStringLiteral("Ihre Änderungen bleiben in der Arbeitskopie")))
                << s(e.description());
        }
        EXPECT_TRUE(running.hasChanges());
        running.close();
        running.release();

        EXPECT_EQ(s(files::whatLiesAt(journal)), s(c.what));
        EXPECT_TRUE(bytesOf(projectDatabase()) == project);
        EXPECT_EQ(bytesOf(privateFile), QByteArray("nur für mich"));
        EXPECT_FALSE(files::entryExists(nowhere));
        QFile::remove(journal);
        QDir().rmdir(journal);
    }
}

// The record beside the working copy names the project database it was taken
// from. After an interruption the launcher may hand the user another
// project: the leftover of the first is no work of the second (not even
// when both projects hold the same bytes). It is not offered; it is kept
// aside under a name that says its project, with its record, and the start
// goes on with the project it was given.
TEST_F(WorkingCopyTest, RecoveredWorkStaysWithItsProject)
{
    const struct {
        const char* name;
        bool sameBytes;
    } cases[] = {
        {"another project", false},
        {"another project of the same bytes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(db->folder() + QStringLiteral("/BENUTZER")).removeRecursively();
        const QString second = db->folder() + QStringLiteral("/TE0002.00");
        QDir(second).removeRecursively();
        QDir().mkpath(second);
        const QString secondProject = second + QStringLiteral("/TRAVENNA.mdb");
        writeFile(secondProject, bytesOf(projectDatabase()));
        if (!c.sameBytes) {
            auto other = Connection::openExisting(secondProject);
            addDataSet(other, 5, "ZWEITES");
            other->close();
        }
        const QByteArray secondBefore = bytesOf(secondProject);
        {
            WorkingCopy interrupted;
            ASSERT_EQ(interrupted.open(place(), questions(Leftover::Keep)).status, Status::Opened);
            addDataSet(interrupted.connection(), 2, "MEINER");
        }
        const QByteArray work = bytesOf(workingCopy());
        const QByteArray record = bytesOf(workingCopy() + QStringLiteral(".origin"));

        asked = 0;
        putAside.clear();
        WorkingCopy::Place next = place();
        next.project = QStringLiteral("TE0002.00");
        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(next, questions(Leftover::Keep));
        ASSERT_EQ(start.status, Status::Opened);
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(copy.hasChanges());
        EXPECT_EQ(labelsOf(workingCopy()),
                  c.sameBytes ? QStringList{"PROJ"} : (QStringList{"PROJ", "ZWEITES"}));
        ASSERT_EQ(putAside.size(), 1);
        const QString aside = putAside[0].section(QLatin1Char('|'), 1);
        EXPECT_EQ(s(QFileInfo(aside).absolutePath()), s(QFileInfo(workingCopy()).absolutePath()));
        EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("TRAVENNA_Projekt_TE0000.00_"))) << s(aside);
        EXPECT_TRUE(bytesOf(aside) == work);
        EXPECT_TRUE(bytesOf(aside + QStringLiteral(".origin")) == record);
        EXPECT_EQ(s(putAsideProject), s(projectDatabase()));

        // Its save gives the second project nothing of the first.
        EXPECT_FALSE(copy.changedProject());
        copy.setChanged(true);
        EXPECT_EQ(copy.save().result, WorkingCopy::Save::Result::Saved);
        EXPECT_TRUE(bytesOf(secondProject) == secondBefore);
        copy.close();
        copy.release();
    }
}

// The record is read back after it is written: a disk that takes the bytes
// and then finds no room for them leaves no record that seems sound, and
// the start says so.
TEST_F(WorkingCopyTest, ARecordThatDidNotReachTheDiskIsNoRecord)
{
    // The disk fills up right after the working copy is written (the copy
    // yields once it has written its last piece).
    HandClock clock;
    clock.everyLookDue = true;
    std::unique_ptr<FileSizeLimit> full;
    events::setYieldObserver([&] {
        if (!full)
            full = std::make_unique<FileSizeLimit>(16);
    });
    WorkingCopy copy;
    const WorkingCopy::Start start = copy.open(place(), questions(Leftover::Keep));
    events::setYieldObserver({});
    full.reset();
    ASSERT_EQ(start.status, Status::Opened) << s(start.error ? start.error->description() : QString());
    EXPECT_FALSE(start.originNotRecorded.isEmpty());
    EXPECT_FALSE(QFile::exists(workingCopy() + QStringLiteral(".origin")));
}

// A user folder that an older version left open to others' reading (0755)
// is made the account's alone at the next start.
TEST_F(WorkingCopyTest, AnOlderUserFolderOpenToOthersBecomesTheAccountsAlone)
{
    const QString folder = QFileInfo(workingCopy()).absolutePath();
    QDir().mkpath(folder);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    WorkingCopy copy;
    ASSERT_EQ(copy.open(place(), questions(Leftover::Keep)).status, Status::Opened);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0700));
}

TEST(SaveSizes, MegabytesRoundedToOneDecimal)
{
    // bytes / 10^6 rounded to one decimal by hand.
    const struct {
        qint64 bytes;
        float mb;
        bool offer;  // above 10 MB: compaction offered
    } cases[] = {
        {10040000, 10.0f, false}, {10060000, 10.1f, true}, {10000000, 10.0f, false},
        {12345678, 12.3f, true},  {0, 0.0f, false},        {258048, 0.3f, false},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(WorkingCopy::sizeInMb(c.bytes), c.mb) << c.bytes;
        EXPECT_EQ(WorkingCopy::sizeInMb(c.bytes) > 10.0f, c.offer) << c.bytes;
    }
    VbLocale::setDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(s(vb::singleText(WorkingCopy::sizeInMb(12345678))), "12,3");
    EXPECT_EQ(s(vb::singleText(WorkingCopy::sizeInMb(10040000))), "10");
    VbLocale::setDecimalSeparator(QStringLiteral("."));
}

TEST(SaveSizes, CompactionReductionFromByteSizes)
{
    // By hand: (before - after) * 100 / before, one decimal.
    const struct {
        qint64 before, after;
        float percent;
    } cases[] = {
        {12500000, 10000000, 20.0f}, {40000, 30000, 25.0f}, {49152, 49152, 0.0f},
        {0, 0, 0.0f},                {3, 2, 33.3f},         {1000, 1001, -0.1f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(WorkingCopy::reductionPercent(c.before, c.after), c.percent) << c.before << " " << c.after;
}

}  // namespace
