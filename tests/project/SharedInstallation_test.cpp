// One installation, several accounts of the machine, one project: every
// account can make its working copy, nobody's folder is used by another,
// and a save leaves the project database open to the project's group.

#include "ProjectFolders.h"

#include "AccessLists.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "DatabaseTool.h"
#include "EventPump.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "HandClock.h"
#include "KeptModes.h"
#include "ListsRefused.h"
#include "Locks.h"
#include "NamesExchanged.h"
#include "OfferedCommand.h"
#include "OpenGate.h"
#include "OpenedFile.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "SystemKeeps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <functional>
#include <gtest/gtest-spi.h>
#include <memory>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

using Status = WorkingCopy::Start::Status;

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

mode_t modeOf(const QString& path) { return statOf(path).st_mode & 07777; }

class SharedInstallationTest : public ProjectFolders {
    std::unique_ptr<KeptModes> m_kept;

public:
    void SetUp() override
    {
        ProjectFolders::SetUp();
        // The fixture's own working copy lies in a BENUTZER it made; the
        // program makes its own.
        QDir(usersFolder()).removeRecursively();
        // The installation's program folder, root's, with the database tool
        // that the boxes name beside the program, as an installation has it:
        // the build's lies wherever the checkout does, maybe where no other
        // account may look, and a box offers no tool its reader cannot see.
        const QString program = place().programFolder;
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_EQ(::chmod(path(program).constData(), 0755), 0);
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(program));
        ProgramSettings::current().programFolder = program;
    }
    QString usersFolder() const { return db->folder() + QStringLiteral("/BENUTZER"); }
    static QByteArray path(const QString& p) { return QFile::encodeName(p); }

    // The installation as its administrator opens it to every account:
    // readable, BENUTZER open to all (sticky). The umask and the modes of
    // the installation, the project folder and the project database are
    // put back however the test ends.
    void openToEveryAccount()
    {
        m_kept = std::make_unique<KeptModes>(
            std::initializer_list<QString>{db->folder(), db->projectFolder(), projectDatabase()});
        ASSERT_EQ(::chmod(path(db->folder()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(usersFolder()));
        ASSERT_EQ(::chmod(path(usersFolder()).constData(), 01777), 0);
    }

    // The same, with the project folder in the hands of a project group
    // (root's, handing its group down, 2775) and the project database the
    // given owner's in that group, with the given mode.
    void shareProject(gid_t group, uid_t databaseOwner, mode_t databaseMode)
    {
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        ASSERT_EQ(::chown(path(db->projectFolder()).constData(), 0, group), 0);
        ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 02775), 0);
        ASSERT_EQ(::chown(path(projectDatabase()).constData(), databaseOwner, group), 0);
        ASSERT_EQ(::chmod(path(projectDatabase()).constData(), databaseMode), 0);
    }

    // How a start ended, as a text that a child under another account can
    // hand back: "status|named|cause|error" (cause -1 when none was named).
    static QString textOf(const WorkingCopy::Start& start)
    {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(int(start.status))
            .arg(start.named)
            .arg(start.cause ? int(*start.cause) : -1)
            .arg(start.error ? start.error->description() : QString());
    }

    // A user's work, as her program saves it: a data set of her own (ID id)
    // in the working copy opened, then the save and the end of the program.
    // "saved", "not saved", or the error's number and text.
    static QString addsAndSaves(WorkingCopy& copy, int id)
    {
        TestDatabase::insert(copy.connection(), QStringLiteral("E1"),
                             {{QStringLiteral("ID"), id}, {QStringLiteral("KEN"), QStringLiteral("ANNA")}});
        copy.setChanged(true);
        QString said;
        try {
            said = copy.save(copy.changedProject()).result == WorkingCopy::Save::Result::Saved
                ? QStringLiteral("saved")
                : QStringLiteral("not saved");
        } catch (const RuntimeError& e) {
            said = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
        copy.close();
        copy.remove();
        copy.release();
        return said;
    }

    // The start of a user's program as it ends (textOf).
    QString startOf(const QString& user)
    {
        WorkingCopy::Place at = place();
        at.user = user;
        WorkingCopy copy;
        return textOf(copy.open(at, questions(WorkingCopy::Leftover::Keep)));
    }

    // The save of a user's program, run in a child under the user's account:
    // it starts (taking back the work of a save that failed), adds a data
    // set when it has no changes, looks whether another saved meanwhile,
    // runs beforeSave (where the compaction question is shown) and saves,
    // with atYield at every yield of the save. Says how the save ended
    // ("saved", "not saved", "damaged: ..." or the error's number and text)
    // and whether changes remain ("|1").
    QString savesAs(const QString& user, const std::function<void()>& beforeSave = {},
                    const std::function<void()>& atYield = {})
    {
        WorkingCopy::Place at = place();
        at.user = user;
        WorkingCopy copy;
        if (!copy.open(at, questions(WorkingCopy::Leftover::Keep)).isOpen())
            return QStringLiteral("not opened");
        if (!copy.hasChanges()) {
            TestDatabase::insert(copy.connection(), QStringLiteral("E1"),
                                 {{QStringLiteral("ID"), 2}, {QStringLiteral("KEN"), user}});
            copy.setChanged(true);
        }
        QString said;
        try {
            const std::optional<WorkingCopy::ProjectState> agreed = copy.changedProject();
            if (beforeSave)
                beforeSave();
            // Every look for pending events is due: the yields come where
            // the save's work allows them, whatever the speed of the machine.
            HandClock clock;
            clock.everyLookDue = true;
            if (atYield)
                events::setYieldObserver(atYield);
            const WorkingCopy::Save done = copy.save(agreed);
            said = done.result == WorkingCopy::Save::Result::Saved ? QStringLiteral("saved")
                : done.damage ? QStringLiteral("damaged: ") + done.damage->description()
                              : QStringLiteral("not saved");
        } catch (const RuntimeError& e) {
            said = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
        events::setYieldObserver({});
        said += QStringLiteral("|%1").arg(copy.hasChanges());
        copy.close();
        copy.release();
        return said;
    }

    // Nothing is lost after a save that failed: the next save of Anna's
    // program (the account given) takes her work. The project is then put
    // back as it was (project: its bytes), for the next case.
    void expectTheNextSaveTakesTheWork(const OtherAccount& anna, const QByteArray& project)
    {
        EXPECT_EQ(s(anna.run([&] { return savesAs(QStringLiteral("ANNA")); })), "saved|0");
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
        writeFile(projectDatabase(), project);
    }

    // Files of an account's own, in a folder that only it may enter (0700):
    // a database of another SQLite tool in write-ahead-log mode, with its
    // log and its shared memory beside it, and a text (all 0600).
    struct OwnFiles {
        QString folder;
        QString database;
        QString text;
    };
    OwnFiles ownFilesOf(const OtherAccount& account, const QString& name)
    {
        OwnFiles own;
        own.folder = db->folder() + QLatin1Char('/') + name;
        own.database = own.folder + QStringLiteral("/eigen.db");
        own.text = own.folder + QStringLiteral("/notizen.txt");
        EXPECT_TRUE(QDir().mkpath(own.folder));
        {
            auto made = Connection::createNew(own.database);
            made->execute(QStringLiteral("CREATE TABLE NOTIZ (T TEXT(20))"));
            made->execute(QStringLiteral("INSERT INTO NOTIZ VALUES ('eigen')"));
            made->close();
        }
        leaveInWriteAheadLog(own.database, QStringLiteral("INSERT INTO NOTIZ VALUES ('im Log')"));
        writeFile(own.database + QStringLiteral("-shm"), QByteArray(32768, '\0'));
        writeFile(own.text, "nur für " + name.toUtf8());
        for (const QString& file : QDir(own.folder).entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray named = path(own.folder + QLatin1Char('/') + file);
            EXPECT_EQ(::chown(named.constData(), account.uid, account.gid), 0);
            EXPECT_EQ(::chmod(named.constData(), 0600), 0);
        }
        EXPECT_EQ(::chown(path(own.folder).constData(), account.uid, account.gid), 0);
        EXPECT_EQ(::chmod(path(own.folder).constData(), 0700), 0);
        return own;
    }

    // Everything in a folder, name by name: its bytes, its mode and owner
    // (a link: where it leads), for a test to see that nothing in it changed
    // and nothing was added or removed.
    static QStringList contentsOf(const QString& folder)
    {
        QStringList contents;
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString file = dir.filePath(name);
            const struct stat st = statOf(file);
            contents << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(name)
                            .arg(st.st_mode, 0, 8)
                            .arg(st.st_uid)
                            .arg(QFileInfo(file).isSymLink() ? QFileInfo(file).symLinkTarget()
                                                             : QString::fromLatin1(
                                                                   QCryptographicHash::hash(bytesOf(file),
                                                                                            QCryptographicHash::Sha256)
                                                                       .toHex()))
                            .arg(st.st_size);
        }
        return contents;
    }
};

// A project shared with its group as its administrator leaves it (the
// folder 2775 and the project 664, both root's), and two members of the
// group: Anna, whose program saves, and Bernd. Where no other account can
// be taken, the test is skipped.
class TwoMembersTest : public SharedInstallationTest {
public:
    static constexpr gid_t ProjectGroup = 65500;
    const OtherAccount anna{65534, 65534, {ProjectGroup}};
    const OtherAccount bernd{65533, 65533, {ProjectGroup}};

    void SetUp() override
    {
        SharedInstallationTest::SetUp();
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        ASSERT_NO_FATAL_FAILURE(shareProject(ProjectGroup, 0, 0664));
    }

    QString killedWhileItsCopyIsWritten(const OtherAccount& member, const QString& user);

    // Whether a member's program here sees every lock on the project
    // folder's files: the tests run in the machine's first pid namespace,
    // on a file system that no other machine locks. Where not (a container
    // of its own), another member's copy that shows no lock is left, never
    // removed (ACopyWhoseLockTheSaveCannotSeeIsLeftAndNamed).
    bool everyLockSeen() const
    {
        return files::lockViewOn(db->projectFolder(), -1) == files::LockView::Whole;
    }
    static constexpr const char* WhyNotEveryLockSeen =
        "the tests run where a program does not see every lock (in a pid namespace of their own, or on a "
        "network file system): another member's copy that shows no lock is left there";
};

constexpr auto tell = &OtherAccount::tell;
constexpr auto told = &OtherAccount::told;

// The save of a member's program (user: her key), in a program of hers
// killed the moment its copy is being written: "killed".
QString TwoMembersTest::killedWhileItsCopyIsWritten(const OtherAccount& member, const QString& user)
{
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    return member.run([&] {
        int copying[2];
        if (::pipe(copying) != 0)
            return QStringLiteral("no pipe");
        const pid_t program = ::fork();
        if (program == 0) {
            ::close(copying[0]);
            (void)savesAs(user, {}, [&] {
                if (!files::entryExists(temp))
                    return;
                tell(copying[1]);
                for (;;)
                    ::pause();
            });
            ::_exit(0);
        }
        ::close(copying[1]);
        const bool midway = told(copying[0]);
        ::kill(program, SIGKILL);
        int status = 0;
        ::waitpid(program, &status, 0);
        ::close(copying[0]);
        return midway && WIFSIGNALED(status) ? QStringLiteral("killed") : QStringLiteral("not killed");
    });
}

// BENUTZER takes every account's folder (sticky: none may remove another's),
// or, where the installation folder hands its group down, every member's;
// a user's own folder is that account's alone, whatever the umask.
TEST_F(SharedInstallationTest, EveryAccountCanMakeItsFolderAndEachFolderIsItsOwners)
{
    const gid_t group = OtherAccount::possible() ? 65500 : ::getegid();
    const struct {
        const char* name;
        bool groupInstallation;  // the installation folder hands its group down
        mode_t users;            // BENUTZER
    } cases[] = {
        {"an installation for every account", false, 01777},
        {"an installation for one group", true, 03770},
    };
    const KeptModes kept{db->folder()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder()).removeRecursively();
        const QByteArray installation = QFile::encodeName(db->folder());
        ASSERT_EQ(::chown(installation.constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(installation.constData(), c.groupInstallation ? 02775 : 0755), 0);

        const QString workingCopy = WorkingCopy::pathFor(place().programFolder, QStringLiteral("MUELLER"));
        EXPECT_EQ(s(workingCopy), s(usersFolder() + QStringLiteral("/MUELLER/TRAVENNA.mdb")));
        EXPECT_EQ(modeOf(usersFolder()), c.users);
        if (c.groupInstallation) {
            EXPECT_EQ(statOf(usersFolder()).st_gid, group);
        }
        EXPECT_EQ(modeOf(usersFolder() + QStringLiteral("/MUELLER")), mode_t(0700));

        // A folder that is there already is left as its owner made it.
        ASSERT_EQ(::chmod(QFile::encodeName(usersFolder()).constData(), 0775), 0);
        WorkingCopy::pathFor(place().programFolder, QStringLiteral("SCHMIDT"));
        EXPECT_EQ(modeOf(usersFolder()), mode_t(0775));
    }
}

// A folder of the user's name that another account made, or a link that
// leads into another account's folder, could be read or replaced by that
// account: it is refused, named with its owner, and nothing is made in it.
TEST_F(SharedInstallationTest, AUserFolderOfAnotherAccountIsNeverUsed)
{
    const QString folder = usersFolder() + QStringLiteral("/MUELLER");
    QDir().mkpath(usersFolder());
    // A folder of another account: root gives one away; anybody else links
    // to the root folder, which is root's.
    QString owner;
    if (OtherAccount::possible()) {
        QDir().mkpath(folder);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65533, 65533), 0);
        owner = files::accountName(65533);
    } else {
        ASSERT_TRUE(QFile::link(QStringLiteral("/"), folder));
        owner = files::accountName(0);
    }
    WorkingCopy copy;
    const WorkingCopy::Start start = copy.open(place(), questions(WorkingCopy::Leftover::Keep));
    EXPECT_EQ(start.status, Status::ForeignFolder);
    EXPECT_EQ(s(start.named), s(folder));
    EXPECT_EQ(s(start.owner), s(owner));
    EXPECT_FALSE(copy.connection());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/TRAVENNA.mdb")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/TRAVENNA.mdb.lock")));
    EXPECT_EQ(asked, 0);

    // The user's own folder, also through a link of its own, is used.
    QFile::remove(folder);
    QDir(folder).removeRecursively();
    const QString elsewhere = db->folder() + QStringLiteral("/anderswo");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    WorkingCopy own;
    EXPECT_EQ(own.open(place(), questions(WorkingCopy::Leftover::Keep)).status, Status::Opened);
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/TRAVENNA.mdb")));
}

// The first start (the administrator's) makes BENUTZER; two engineers'
// accounts, both in the project's group, then each start, add a data set
// and save. Every start works, each folder is its owner's, and the project
// database stays writable for the group. A folder that one account made
// under another's name is refused to that other one.
TEST_F(SharedInstallationTest, TwoAccountsStartAndSaveOneProject)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    constexpr gid_t ProjectGroup = 65500;
    const OtherAccount anna{65534, 65534, {ProjectGroup}};
    const OtherAccount bernd{65533, 65533, {ProjectGroup}};
    const OtherAccount clara{65532, 65532, {ProjectGroup}};
    const KeptModes kept{db->folder(), db->projectFolder(), projectDatabase()};
    // The installation as its administrator leaves it: readable for all,
    // the project folder and database the group's to write.
    ASSERT_EQ(::chmod(path(db->folder()).constData(), 0755), 0);
    ASSERT_EQ(::chown(path(db->projectFolder()).constData(), 0, ProjectGroup), 0);
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 02775), 0);
    ASSERT_EQ(::chown(path(projectDatabase()).constData(), 0, ProjectGroup), 0);
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0664), 0);
    {
        WorkingCopy first;
        ASSERT_EQ(first.open(place(), questions(WorkingCopy::Leftover::Keep)).status, Status::Opened);
        first.close();
        first.remove();
        first.release();
    }

    auto work = [this](const QString& user, const char* label) {
        return [this, user, label] {
            WorkingCopy::Place at = place();
            at.user = user;
            WorkingCopy copy;
            const WorkingCopy::Start start = copy.open(at, questions(WorkingCopy::Leftover::Keep));
            if (!start.isOpen()) {
                return QStringLiteral("refused %1 %2 %3")
                    .arg(int(start.status))
                    .arg(start.named, start.error ? start.error->description() : start.owner);
            }
            TestDatabase::insert(copy.connection(), QStringLiteral("E1"),
                                 {{QStringLiteral("ID"), user == QStringLiteral("ANNA") ? 2 : 3},
                                  {QStringLiteral("KEN"), QString::fromUtf8(label)}});
            copy.setChanged(true);
            const WorkingCopy::Save done = copy.save(copy.changedProject());
            copy.close();
            copy.remove();
            copy.release();
            return done.result == WorkingCopy::Save::Result::Saved ? QStringLiteral("saved") : QStringLiteral("not saved");
        };
    };
    EXPECT_EQ(s(anna.run(work(QStringLiteral("ANNA"), "ANNA"))), "saved");
    EXPECT_EQ(modeOf(projectDatabase()), mode_t(0664));
    EXPECT_EQ(statOf(projectDatabase()).st_gid, ProjectGroup);
    EXPECT_EQ(s(bernd.run(work(QStringLiteral("BERND"), "BERND"))), "saved");
    EXPECT_EQ(modeOf(projectDatabase()), mode_t(0664));
    EXPECT_EQ(statOf(projectDatabase()).st_gid, ProjectGroup);
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "BERND", "PROJ"}));
    for (const char* user : {"ANNA", "BERND"}) {
        const struct stat st = statOf(usersFolder() + QLatin1Char('/') + QString::fromUtf8(user));
        EXPECT_EQ(st.st_mode & 07777, mode_t(0700)) << user;
        EXPECT_EQ(st.st_uid, user[0] == 'A' ? anna.uid : bernd.uid) << user;
    }

    // Bernd makes a folder under Clara's name before she first starts.
    const QString claras = usersFolder() + QStringLiteral("/CLARA");
    EXPECT_EQ(s(bernd.run([&] { return QDir().mkdir(claras) ? QStringLiteral("made") : QStringLiteral("not made"); })),
              "made");
    const QString refused = clara.run(work(QStringLiteral("CLARA"), "CLARA"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("refused %1 %2").arg(int(Status::ForeignFolder)).arg(claras)))
        << s(refused);
    EXPECT_FALSE(QFile::exists(claras + QStringLiteral("/TRAVENNA.mdb")));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "BERND", "PROJ"}));
}

// What another account's rights keep from this one is told with the file
// or folder and the cause: a BENUTZER that an older version made for its
// first account alone, a project folder that is not the group's to write,
// and the log another account's SQLite tool left beside the project.
TEST_F(SharedInstallationTest, WhatAnotherAccountMayNotWriteIsNamedWithItsCause)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount anna{65534, 65534, {}};
    const KeptModes kept{db->folder(), db->projectFolder(), projectDatabase()};
    ASSERT_EQ(::chmod(path(db->folder()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0666), 0);
    auto annaStarts = [this] {
        WorkingCopy::Place at = place();
        at.user = QStringLiteral("ANNA");
        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(at, questions(WorkingCopy::Leftover::Keep));
        QString said = textOf(start);
        if (start.isOpen()) {
            copy.setChanged(true);
            try {
                copy.save(copy.changedProject());
                said += QStringLiteral("|saved");
            } catch (const RuntimeError& e) {
                said += QStringLiteral("|%1 %2").arg(e.number()).arg(e.description());
            }
        }
        return said;
    };

    // BENUTZER as an older version made it: its first account's alone.
    ASSERT_TRUE(QDir().mkpath(usersFolder()));
    ASSERT_EQ(::chmod(path(usersFolder()).constData(), 0755), 0);
    QStringList said = anna.run(annaStarts).split(QLatin1Char('|'));
    ASSERT_EQ(said.size(), 4) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(said[0].toInt(), int(Status::NoUserFolder));
    EXPECT_EQ(s(said[1]), s(usersFolder() + QStringLiteral("/ANNA")));
    EXPECT_EQ(said[2].toInt(), int(files::Cause::NoPermission));
    EXPECT_TRUE(said[3].contains(usersFolder())) << s(said[3]);

    // A project folder that is not Anna's to write: the save names it, as
    // every file made there does, with its owner, group and mode and the
    // command that lets her in.
    ASSERT_EQ(::chmod(path(usersFolder()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 0755), 0);
    const QByteArray project = bytesOf(projectDatabase());
    said = anna.run(annaStarts).split(QLatin1Char('|'));
    ASSERT_EQ(said.size(), 5) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(said[0].toInt(), int(Status::Opened));
    EXPECT_TRUE(said[4].startsWith(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht gespeichert werden: Das Konto ") +
                                   files::accountName(anna.uid) + QStringLiteral(" darf im Ordner ") +
                                   db->projectFolder() +
                                   QStringLiteral(" nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe ")))
        << s(said[4]);
    EXPECT_TRUE(said[4].contains(QStringLiteral("\ncd '") + db->projectFolder() + QStringLiteral("' && test"))) << s(said[4]);
    EXPECT_TRUE(said[4].endsWith(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb."))) << s(said[4]);
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);

    // The log of another account's tool, readable to that account alone.
    QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 0777), 0);
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(projectDatabase(), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'IM-LOG', 0)")));
    const QString log = Connection::writeAheadLogOf(projectDatabase());
    ASSERT_EQ(::chmod(path(log).constData(), 0600), 0);
    said = anna.run(annaStarts).split(QLatin1Char('|'));
    ASSERT_EQ(said.size(), 4) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(said[0].toInt(), int(Status::ForeignLog));
    EXPECT_EQ(s(said[1]), s(projectDatabase()));
    EXPECT_TRUE(said[3].contains(QStringLiteral("Keine Leseberechtigung für ") + log)) << s(said[3]);
    EXPECT_TRUE(said[3].contains(QStringLiteral("/travenna_mkdb' settle '") + projectDatabase() + QLatin1Char('\'')))
        << s(said[3]);
}

// What one account of the project's group saves never takes from another
// what is theirs: a project file that another member left for the others to
// read only (0644, in the group's folder, whose right to write would let the
// rename through) is not replaced, and the message names its owner; a link
// that another member put under the name of the save's temporary copy is
// never written through, whatever it leads to.
TEST_F(SharedInstallationTest, ASaveTakesNothingFromAnotherMember)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    constexpr gid_t ProjectGroup = 65500;
    const OtherAccount anna{65534, 65534, {ProjectGroup}};
    const OtherAccount bernd{65533, 65533, {ProjectGroup}};
    ASSERT_NO_FATAL_FAILURE(shareProject(ProjectGroup, bernd.uid, 0644));
    auto annaSaves = [this] {
        WorkingCopy::Place at = place();
        at.user = QStringLiteral("ANNA");
        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(at, questions(WorkingCopy::Leftover::Keep));
        if (!start.isOpen())
            return QStringLiteral("refused %1").arg(int(start.status));
        return addsAndSaves(copy, 2);
    };

    // Bernd's file, his group's to read.
    const QByteArray project = bytesOf(projectDatabase());
    QString said = anna.run(annaSaves);
    EXPECT_TRUE(said.startsWith(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                                QStringLiteral(" kann nicht gespeichert werden: Keine Schreibberechtigung für ") +
                                projectDatabase() + QStringLiteral(" (Konto ") + files::accountName(anna.uid) +
                                QStringLiteral("). Die Datei gehört dem Konto ") + files::accountName(bernd.uid) +
                                QStringLiteral(".")))
        << s(said);
    EXPECT_TRUE(said.endsWith(QStringLiteral("und speichern Sie erneut."))) << s(said);
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_EQ(statOf(projectDatabase()).st_uid, bernd.uid);

    // Bernd's link, put where Anna's save makes its copy, to a private
    // file of Anna's.
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0664), 0);
    const QString annasFile = db->folder() + QStringLiteral("/anna.txt");
    writeFile(annasFile, "nur für Anna");
    ASSERT_EQ(::chown(path(annasFile).constData(), anna.uid, anna.gid), 0);
    ASSERT_EQ(::chmod(path(annasFile).constData(), 0600), 0);
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    EXPECT_EQ(s(bernd.run([&] {
                  return QFile::link(annasFile, temp) ? QStringLiteral("planted") : QStringLiteral("not planted");
              })),
              "planted");
    said = anna.run(annaSaves);
    EXPECT_TRUE(said.startsWith(QStringLiteral("58 Die Projektdatenbank ") + projectDatabase() +
                                QStringLiteral(" kann nicht gespeichert werden: Wo die Zwischenkopie ") + temp))
        << s(said);
    EXPECT_TRUE(bytesOf(annasFile) == "nur für Anna");
    EXPECT_EQ(modeOf(annasFile), mode_t(0600));
    EXPECT_EQ(statOf(annasFile).st_gid, anna.gid);
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_FALSE(QFileInfo(projectDatabase()).isSymLink());
}

// The project's access control list as its administrator set it: Clara, a
// member of the group, may read the project and not write it
// (u:clara:r--); Dora, of no group of the project, works on it by name
// (u:dora:rw-). Bernd's save puts a new file in the project's place: it
// carries the list over, so Clara still may not write the project and Dora
// still may. Asked as they ask it, by opening the project to write.
TEST_F(TwoMembersTest, ASaveKeepsWhatTheProjectsListDeniesAndGrants)
{
    const OtherAccount clara{65532, 65532, {ProjectGroup}};
    const OtherAccount dora{65531, 65531, {}};
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:65532:r--,u:65531:rw-")));
    const QString listed = getfacl(projectDatabase());
    const auto mayWrite = [&](const OtherAccount& account) {
        return account.run([&] {
            const int fd = ::open(path(projectDatabase()).constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return QStringLiteral("may not write");
            ::close(fd);
            return QStringLiteral("may write");
        });
    };
    ASSERT_EQ(s(mayWrite(clara)), "may not write");
    ASSERT_EQ(s(mayWrite(dora)), "may write");
    EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
    EXPECT_EQ(s(getfacl(projectDatabase())), s(listed));
    EXPECT_EQ(s(mayWrite(clara)), "may not write");
    EXPECT_EQ(s(mayWrite(dora)), "may write");
    EXPECT_EQ(modeOf(projectDatabase()), mode_t(0664));
    EXPECT_EQ(statOf(projectDatabase()).st_gid, ProjectGroup);
}

// Where the system does not give the new file the project's list (no room
// left for it, say), the save says so and saves nothing: a project file
// that would let Clara write, or keep Dora out, is never put in the
// project's place. The work stays in the working copy, and the next save
// takes it.
TEST_F(TwoMembersTest, ASaveThatCannotCarryTheListOverSavesNothing)
{
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:65532:r--,u:65531:rw-")));
    const QString listed = getfacl(projectDatabase());
    const QByteArray project = bytesOf(projectDatabase());
    const QString said = bernd.run([&] {
        if (!refuseAccessLists())
            return QStringLiteral("not refused");
        return savesAs(QStringLiteral("BERND"));
    });
    const QString why = QStringLiteral("Die Zugriffsliste (ACL) der Datei ") + projectDatabase() +
                        QStringLiteral(" lässt sich der neuen Datei, die an ihre Stelle treten sollte, nicht geben "
                                       "(No space left on device): Die Konten hätten an ihr andere Rechte als an der "
                                       "alten. Es wurde nichts ersetzt.");
    EXPECT_EQ(s(said), s(QStringLiteral("75 Die Projektdatenbank ") + projectDatabase() +
                         QStringLiteral(" kann nicht gespeichert werden: ") + why +
                         QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie ") +
                         usersFolder() + QStringLiteral("/BERND/TRAVENNA.mdb.|1")));
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_EQ(s(getfacl(projectDatabase())), s(listed));
    EXPECT_FALSE(files::entryExists(projectDatabase() + QStringLiteral(".copy~")));
    EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
    EXPECT_EQ(s(getfacl(projectDatabase())), s(listed));
}

// The same where the project and its folder are root's group's (0775 and
// 0664 root:root, opened to Dora by their lists): joining group root would
// open every file of the system that group may read or write, so the box
// never offers it, says why, and offers the folder's set-group-id bit
// alone. Pasted as root, it lets Dora's next save store a file of group
// root; an account in group root and one in no group of the project may
// do in the folder and with the file what they could before, no more.
TEST_F(TwoMembersTest, ASaveThatCannotCarryRootsGroupNeverOffersToJoinIt)
{
    const OtherAccount dora{65531, 65531, {}};
    const OtherAccount inRootsGroup{65529, 65529, {0}};
    const OtherAccount outsider{65528, 65528, {}};
    ASSERT_EQ(::chown(path(db->projectFolder()).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 0775), 0);
    ASSERT_EQ(::chown(path(projectDatabase()).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0664), 0);
    ASSERT_TRUE(setfacl(db->projectFolder(), QStringLiteral("u:65531:rwx")));
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:65531:rw-")));
    const auto rights = [&](const OtherAccount& account) {
        return account.run([&] {
            const bool folder = ::access(path(db->projectFolder()).constData(), W_OK | X_OK) == 0;
            const bool file = ::access(path(projectDatabase()).constData(), W_OK) == 0;
            return QStringLiteral("folder %1, file %2").arg(folder).arg(file);
        });
    };
    const QString othersBefore = rights(inRootsGroup) + QStringLiteral(" / ") + rights(outsider);
    const QString said = dora.run([&] { return savesAs(QStringLiteral("DORA")); });
    EXPECT_FALSE(said.contains(QStringLiteral("adduser"))) << s(said);
    EXPECT_TRUE(said.contains(QStringLiteral(
        " Es wurde nichts ersetzt. In die Gruppe root wird das Konto 65531 nicht aufgenommen: Sie ist die Gruppe "
        "von root, und wer zu ihr gehört, darf jede Datei des Systems lesen oder schreiben, die ihr das erlaubt, "
        "weit über das Projekt hinaus. Damit das nächste Speichern die Gruppe mitnimmt, kann root dem Ordner das "
        "Set-Group-ID-Bit geben:\ncd '") + db->projectFolder() + QStringLiteral("' && test \"$(stat -c %d:%i .)\" = '") +
        statIdentityOf(db->projectFolder()) + QStringLiteral("' && chmod g+s .\nSie bleibt, wie sie war;")))
        << s(said);
    const Pasted pasted = runPasted(offeredCommand(said));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(dora.run([&] { return savesAs(QStringLiteral("DORA")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"DORA", "PROJ"}));
    EXPECT_EQ(statOf(projectDatabase()).st_gid, gid_t(0));
    EXPECT_EQ(s(rights(inRootsGroup) + QStringLiteral(" / ") + rights(outsider)), s(othersBefore));
}

// Clara, a member of the project's group whom the project's list lets only
// read it (u:clara:r--), watches the project folder and opens every new file
// in it for writing the moment it appears, and again and again until it is
// gone, while Anna saves (under a member's umask 002, and 022): the save's
// copy is Anna's alone until, with its last step, it has the project's
// access, so Clara never gets a descriptor that would outlive the rename
// and write into the project. The project holds Anna's save and nothing of
// Clara's, and its list still lets Clara only read it.
TEST_F(TwoMembersTest, AMemberTheListLetsOnlyReadNeverWritesIntoTheSavesCopy)
{
    const OtherAccount clara{65532, 65532, {ProjectGroup}};
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:65532:r--")));
    const QString listed = getfacl(projectDatabase());
    const QByteArray folder = path(db->projectFolder());
    for (const mode_t mask : {mode_t(002), mode_t(022)}) {
        SCOPED_TRACE(mask);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        const QByteArray project = bytesOf(projectDatabase());
        int watching[2], stop[2];
        ASSERT_EQ(::pipe(watching), 0);
        ASSERT_EQ(::pipe(stop), 0);
        OtherAccount::Running watcher = clara.start([&] {
            ::close(watching[0]);
            ::close(stop[1]);
            const int events = ::inotify_init1(IN_CLOEXEC);
            if (events < 0 || ::inotify_add_watch(events, folder.constData(), IN_CREATE | IN_MOVED_TO) < 0)
                return QStringLiteral("no watch");
            tell(watching[1]);
            const auto stopped = [&] {
                pollfd ended{stop[0], POLLIN, 0};
                return ::poll(&ended, 1, 0) > 0;
            };
            std::vector<int> kept;
            QStringList opened;
            for (;;) {
                pollfd ready[2] = {{events, POLLIN, 0}, {stop[0], POLLIN, 0}};
                if (::poll(ready, 2, -1) < 0) {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                if (!(ready[0].revents & POLLIN))
                    break;
                alignas(inotify_event) char buffer[4096];
                const ssize_t length = ::read(events, buffer, sizeof buffer);
                for (ssize_t at = 0; length > 0 && at < length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    at += ssize_t(sizeof(inotify_event) + event->len);
                    if (event->len == 0)
                        continue;
                    const QByteArray name(event->name);
                    const QByteArray file = folder + '/' + name;
                    // As it appears, and as long as it is there.
                    while (!stopped()) {
                        const int fd = ::open(file.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
                        if (fd >= 0) {
                            kept.push_back(fd);
                            opened << QString::fromUtf8(name);
                            break;
                        }
                        if (errno == ENOENT || errno == ELOOP)
                            break;
                    }
                }
            }
            // What was opened is written through, whatever it is by now.
            for (const int fd : kept) {
                (void)!::pwrite(fd, "Clara war hier", 14, 0);
                ::close(fd);
            }
            return opened.isEmpty() ? QStringLiteral("opened nothing")
                                    : QStringLiteral("opened ") + opened.join(QLatin1Char(','));
        });
        ::close(watching[1]);
        ::close(stop[0]);
        ASSERT_TRUE(told(watching[0]));
        const QString said = anna.run([&] {
            ::umask(mask);
            return savesAs(QStringLiteral("ANNA"));
        });
        tell(stop[1]);
        ::close(stop[1]);
        ::close(watching[0]);
        EXPECT_EQ(s(watcher.finish()), "opened nothing");
        EXPECT_EQ(s(said), "saved|0");
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
        EXPECT_EQ(s(getfacl(projectDatabase())), s(listed));
        EXPECT_EQ(statOf(projectDatabase()).st_gid, ProjectGroup);
        writeFile(projectDatabase(), project);
    }
}

// Anna's program is killed (SIGKILL) while its save writes the copy: the
// copy it leaves is hers alone (0600), and Bernd may not open it to look
// whether a save is still writing it. His save tells it from a copy being
// written by the system's table of locks, which shows no lock on it (a save
// holds its copy locked while it is there), removes it and stores. Where the folder's sticky bit keeps
// him from removing it, his save says so, naming the copy, whose it is and
// the command that removes it; root runs it as given, and Bernd's next save
// stores.
TEST_F(TwoMembersTest, ACopyLeftByAKilledSaveBlocksNoOtherSave)
{
    if (!everyLockSeen())
        GTEST_SKIP() << WhyNotEveryLockSeen;
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QString berndsCopy = usersFolder() + QStringLiteral("/BERND/TRAVENNA.mdb");
    const auto annasSaveIsKilled = [&] { return killedWhileItsCopyIsWritten(anna, QStringLiteral("ANNA")); };
    const QByteArray project = bytesOf(projectDatabase());
    ASSERT_EQ(s(annasSaveIsKilled()), "killed");
    ASSERT_TRUE(files::isPlainFile(temp));
    EXPECT_EQ(statOf(temp).st_uid, anna.uid);
    EXPECT_EQ(modeOf(temp), mode_t(0600));
    EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
    EXPECT_FALSE(files::entryExists(temp));

    // A folder with the sticky bit: only Anna and root may remove her copy,
    // left by her save before the bit was set (with the bit, her save would
    // not replace Bernd's project, and makes no copy).
    writeFile(projectDatabase(), project);
    QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
    ASSERT_EQ(s(annasSaveIsKilled()), "killed");
    ASSERT_TRUE(files::isPlainFile(temp));
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 03775), 0);
    QDir(usersFolder() + QStringLiteral("/BERND")).removeRecursively();
    const QString said = bernd.run([&] { return savesAs(QStringLiteral("BERND")); });
    // Nobody but root may turn the way to the project folder: its path will
    // do.
    const QString command = QStringLiteral("rm '") + temp + QLatin1Char('\'');
    EXPECT_EQ(s(said), s(QStringLiteral("58 Die Projektdatenbank ") + projectDatabase() +
                         QStringLiteral(" kann nicht gespeichert werden: Wo die Zwischenkopie ") + temp +
                         QStringLiteral(" angelegt wird, liegt eine Zwischenkopie des Kontos ") +
                         files::accountName(anna.uid) +
                         QStringLiteral(", die ein abgebrochenes Speichern zurückgelassen hat; dieses Konto darf sie "
                                        "nicht entfernen. Entfernen kann sie das Konto ") +
                         files::accountName(anna.uid) + QStringLiteral(" oder root, wenn kein Speichern mehr läuft:\n") +
                         command +
                         QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie ") +
                         berndsCopy + QStringLiteral(".\nBitte speichern Sie erneut, sobald sie entfernt ist.|1")));
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});
    const Pasted pasted = runPasted(offeredCommand(said));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_FALSE(files::entryExists(temp));
    EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
}

// Bernd's program runs in a pid namespace of its own, as a sandboxed
// desktop program does: the system's table of locks shows it no lock of a
// program outside, and so not the lock by which Anna's save holds its copy
// while it writes it. Her copy, which he may not open, is left and named
// with her account and the command that removes it, for her or root,
// whether her save still writes it (it then stores, never cut) or was
// killed (root removes the copy with the command given, and Bernd's next
// save stores).
TEST_F(TwoMembersTest, ACopyWhoseLockTheSaveCannotSeeIsLeftAndNamed)
{
    using View = OtherAccount::View;
    if (!OtherAccount::viewPossible(View::OwnPidNamespace))
        GTEST_SKIP() << OtherAccount::whyNoView(View::OwnPidNamespace);
    const OtherAccount sandboxedBernd{bernd.uid, bernd.gid, bernd.groups, nullptr, View::OwnPidNamespace};
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QString berndsSaves = QStringLiteral("58 Die Projektdatenbank ") + projectDatabase() +
        QStringLiteral(" kann nicht gespeichert werden: Wo die Zwischenkopie ") + temp +
        QStringLiteral(" angelegt wird, liegt eine Zwischenkopie des Kontos ") + files::accountName(anna.uid) +
        QStringLiteral(". Dieses Konto darf sie nicht öffnen, und ob ein Speichern sie noch schreibt, zeigt das "
                       "System diesem Programm nicht: es läuft in einem eigenen PID-Namensraum (etwa in einer "
                       "Sandbox), und die Sperren der Programme außerhalb sieht es nicht. Sie bleibt darum liegen. "
                       "Das nächste Speichern oder der nächste Start des Kontos ") +
        files::accountName(anna.uid) + QStringLiteral(" entfernt sie, wenn kein Speichern mehr läuft; ebenso das Konto ") +
        files::accountName(anna.uid) + QStringLiteral(" oder root:\nrm '") + temp +
        QStringLiteral("'\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie ") + usersFolder() +
        QStringLiteral("/BERND/TRAVENNA.mdb.\nBitte speichern Sie erneut, sobald sie entfernt ist.|1");
    const QByteArray project = bytesOf(projectDatabase());

    // Anna's save is writing its copy.
    StopPoint copying;
    OtherAccount::Running annas = anna.start([&] {
        copying.inChild();
        bool waited = false;
        return savesAs(QStringLiteral("ANNA"), {}, [&] {
            if (waited || !files::entryExists(temp))
                return;
            waited = true;
            copying.standHere();
        });
    });
    copying.inParent();
    ASSERT_TRUE(copying.reached());
    const QString said = sandboxedBernd.run([&] { return savesAs(QStringLiteral("BERND")); });
    EXPECT_TRUE(files::isPlainFile(temp));
    copying.goOn();
    EXPECT_EQ(s(annas.finish()), "saved|0");
    EXPECT_EQ(s(said), s(berndsSaves));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));

    // Her save was killed.
    writeFile(projectDatabase(), project);
    QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
    QDir(usersFolder() + QStringLiteral("/BERND")).removeRecursively();
    ASSERT_EQ(s(killedWhileItsCopyIsWritten(anna, QStringLiteral("ANNA"))), "killed");
    ASSERT_TRUE(files::isPlainFile(temp));
    const QString again = sandboxedBernd.run([&] { return savesAs(QStringLiteral("BERND")); });
    EXPECT_EQ(s(again), s(berndsSaves));
    EXPECT_TRUE(files::isPlainFile(temp));
    EXPECT_EQ(labelsOf(projectDatabase()), QStringList{"PROJ"});
    const Pasted pasted = runPasted(offeredCommand(again));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_FALSE(files::entryExists(temp));
    EXPECT_EQ(s(sandboxedBernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
}

// An account that may only read the project folder (the others' r-x of a
// 2775 project folder, the others' r-- of the project) takes a lock on the
// folder, as any account that may open it can (flock -x, flock -s): no
// member's save waits for it. With an exclusive lock held, Bernd's save
// stores; with a shared one held, a copy that Anna's killed save left is
// told from one being written all the same, and removed by Bernd's save,
// which stores.
TEST_F(TwoMembersTest, AnAccountThatMayOnlyReadTheProjectFolderHoldsUpNoSave)
{
    if (!everyLockSeen())
        GTEST_SKIP() << WhyNotEveryLockSeen;
    const OtherAccount reader{65530, 65530, {}};
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QByteArray project = bytesOf(projectDatabase());
    for (const int lock : {LOCK_EX, LOCK_SH}) {
        SCOPED_TRACE(lock == LOCK_EX ? "an exclusive lock on the folder" : "a shared lock, a killed save's copy");
        writeFile(projectDatabase(), project);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        QDir(usersFolder() + QStringLiteral("/BERND")).removeRecursively();
        if (lock == LOCK_SH) {
            ASSERT_EQ(s(killedWhileItsCopyIsWritten(anna, QStringLiteral("ANNA"))), "killed");
            ASSERT_TRUE(files::isPlainFile(temp));
        }
        StopPoint locked;
        OtherAccount::Running holding = reader.start([&] {
            locked.inChild();
            const int folder = ::open(path(db->projectFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0 || ::flock(folder, lock | LOCK_NB) != 0)
                return QStringLiteral("not locked");
            locked.standHere();
            return QStringLiteral("held");
        });
        locked.inParent();
        ASSERT_TRUE(locked.reached());
        EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
        locked.goOn();
        EXPECT_EQ(s(holding.finish()), "held");
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
        EXPECT_FALSE(files::entryExists(temp));
    }
}

// An account that may only read the project database holds a read lock on
// SQLite's reserved byte of it (any account that may read a file can take
// one; SQLite's writers take a write lock there) while the hot journal of a
// member's SQLite tool, killed in the middle of a write, lies beside it: at
// Anna's start, and again, laid anew, just before her save. Her start plays
// the journal back and her save stores, at once, as without the lock:
// neither reads the unfinished write, and no journal is left beside the
// project.
TEST_F(TwoMembersTest, AReadLockOnTheProjectsReservedByteHoldsUpNoStartOrSave)
{
    // The machine's account list knows who is in the project's group: the
    // journal of Bernd, who may write the project, is his to play back.
    const AccountBook book{{65533, 65530}, {{ProjectGroup, {65534, 65533}}}};
    if (!AccountBook::possible())
        GTEST_SKIP() << AccountBook::whyNot();
    const OtherAccount listedAnna{65534, 65534, {ProjectGroup}, &book};
    const OtherAccount listedBernd{65533, 65533, {ProjectGroup}, &book};
    const OtherAccount reader{65530, 65530, {}, &book};
    const QString journal = Connection::journalOf(projectDatabase());
    const QByteArray project = bytesOf(projectDatabase());
    // A read lock on the reserved byte (0x40000001), held until released.
    struct Held {
        OtherAccount::Running holding;
        StopPoint locked;
    };
    const auto readLocked = [&]() -> Held {
        StopPoint locked;
        OtherAccount::Running holding = reader.start([&] {
            locked.inChild();
            const int file = ::open(path(projectDatabase()).constData(), O_RDONLY | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x40000001;
            lock.l_len = 1;
            if (file < 0 || ::fcntl(file, F_SETLK, &lock) != 0)
                return QStringLiteral("not locked");
            locked.standHere();
            return QStringLiteral("held");
        });
        locked.inParent();
        EXPECT_TRUE(locked.reached());
        return {std::move(holding), std::move(locked)};
    };
    const auto killedTool = [&] {
        return listedBernd.run([&] {
            leaveHotJournal(projectDatabase());
            return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
        });
    };

    // At the start.
    ASSERT_EQ(s(killedTool()), "left");
    {
        Held lock = readLocked();
        EXPECT_EQ(s(listedAnna.run([&] { return savesAs(QStringLiteral("ANNA")); })), "saved|0");
        lock.locked.goOn();
        EXPECT_EQ(s(lock.holding.finish()), "held");
    }
    EXPECT_FALSE(files::entryExists(journal));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
    writeFile(projectDatabase(), project);

    // Just before the save: Anna's program has started on the whole project
    // and waits while the tool is killed and the lock taken.
    StopPoint started;
    OtherAccount::Running saving = listedAnna.start([&] {
        started.inChild();
        return savesAs(QStringLiteral("ANNA"), [&] { started.standHere(); });
    });
    started.inParent();
    ASSERT_TRUE(started.reached());
    ASSERT_EQ(s(killedTool()), "left");
    {
        Held lock = readLocked();
        started.goOn();
        EXPECT_EQ(s(saving.finish()), "saved|0");
        lock.locked.goOn();
        EXPECT_EQ(s(lock.holding.finish()), "held");
    }
    EXPECT_FALSE(files::entryExists(journal));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
}

// The project is bound over its own name, as an administrator binds a file
// from elsewhere: its name is a mount point, and nobody may rename over it
// or remove it. Clara, a member whom the project's list keeps to reading,
// may still rename in the project folder, but that does not let her
// replace the project. Bernd's SQLite tool, killed in the middle of a
// write, leaves its journal, and Clara writes pages of her own into it
// (a data set CLARA). Anna's start, in that view of the file system,
// refuses the journal with a box that names Clara: neither the project nor
// a working copy of Anna's holds Clara's pages.
TEST_F(TwoMembersTest, AJournalOfAMemberKeptFromReplacingAProjectThatIsAMountPointIsRefusedAtTheStart)
{
    constexpr uid_t Clara = 65532;
    const AccountBook book{{65533, Clara}, {{ProjectGroup, {65534, 65533, Clara}}}};
    if (!AccountBook::possible())
        GTEST_SKIP() << AccountBook::whyNot();
    const OtherAccount listedAnna{65534, 65534, {ProjectGroup}, &book};
    const OtherAccount listedBernd{65533, 65533, {ProjectGroup}, &book};
    const OtherAccount listedClara{Clara, Clara, {ProjectGroup}, &book};
    const QString journal = Connection::journalOf(projectDatabase());
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:%1:r--").arg(Clara)));
    // Her pages: the journal of a copy of the project that holds CLARA.
    QTemporaryDir aside;
    ASSERT_TRUE(aside.isValid());
    const QString copy = aside.filePath(QStringLiteral("kopie.mdb"));
    writeFile(copy, bytesOf(projectDatabase()));
    {
        ConnectionPtr c = Connection::openExisting(copy);
        c->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (99,'CLARA')");
        c->close();
    }
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(copy));
    const QByteArray hers = bytesOf(Connection::journalOf(copy));

    const QString said = OtherAccount::inChild(0, ownMounts, [&] {
                             if (!boundOverItself(projectDatabase()))
                                 return QStringLiteral("not bound");
                             const QString left = listedBernd.run([&] {
                                 leaveHotJournal(projectDatabase());
                                 return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left")
                                                                           : QStringLiteral("left");
                             });
                             const QString written = listedClara.run([&] {
                                 QFile into(journal);
                                 if (!into.open(QIODevice::WriteOnly | QIODevice::ExistingOnly |
                                                QIODevice::Truncate))
                                     return QStringLiteral("refused");
                                 return into.write(hers) == hers.size() ? QStringLiteral("written")
                                                                        : QStringLiteral("short");
                             });
                             return left + QLatin1Char('|') + written + QLatin1Char('|') +
                                    listedAnna.run([this] { return startOf(QStringLiteral("ANNA")); });
                         }).finish();
    if (said == QLatin1String(NoMountsOfItsOwn))
        GTEST_SKIP() << whyNoMountsOfItsOwn();
    const QStringList parts = said.split(QLatin1Char('|'));
    ASSERT_GE(parts.size(), 6) << s(said);
    EXPECT_EQ(s(parts[0]), "left");
    EXPECT_EQ(s(parts[1]), "written");
    EXPECT_EQ(parts[2].toInt(), int(Status::ProjectJournal)) << s(said);
    const QString box = parts.mid(5).join(QLatin1Char('|'));
    EXPECT_TRUE(box.contains(journal)) << s(box);
    EXPECT_TRUE(box.contains(files::accountName(Clara))) << s(box);
    EXPECT_TRUE(files::entryExists(journal));
    // The project as it lies, read from a copy of its bytes without the
    // journal beside it.
    writeFile(copy, bytesOf(projectDatabase()));
    QFile::remove(Connection::journalOf(copy));
    EXPECT_FALSE(labelsOf(copy).contains(QStringLiteral("CLARA")));
    EXPECT_FALSE(QFile::exists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
}

// Bernd's save meets Anna's, whose program is still writing its copy: his
// box says that another save is writing it, and whose (her account and her
// program's process). Nothing of his is written, and once her save has
// stored, his next one stores too (asked about hers, and agreed).
TEST_F(TwoMembersTest, ASaveThatMeetsAnotherNamesWhoseSaveItIs)
{
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    int copying[2], go[2];
    ASSERT_EQ(::pipe(copying), 0);
    ASSERT_EQ(::pipe(go), 0);
    OtherAccount::Running annas = anna.start([&] {
        ::close(copying[0]);
        ::close(go[1]);
        bool waited = false;
        return savesAs(QStringLiteral("ANNA"), {}, [&] {
            if (waited || !files::entryExists(temp))
                return;
            waited = true;
            const QByteArray process = QByteArray::number(::getpid()) + '\n';
            (void)!::write(copying[1], process.constData(), size_t(process.size()));
            told(go[0]);
        });
    });
    ::close(copying[1]);
    ::close(go[0]);
    char said[32] = {};
    const ssize_t n = ::read(copying[0], said, sizeof said - 1);
    ASSERT_GT(n, 0);
    const QString process = QString::fromLatin1(said, int(n)).trimmed();
    QFile comm(QStringLiteral("/proc/%1/comm").arg(process));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    const QString program = QString::fromLocal8Bit(comm.readAll()).trimmed();

    const QString berndsSave = bernd.run([&] { return savesAs(QStringLiteral("BERND")); });
    tell(go[1]);
    ::close(go[1]);
    ::close(copying[0]);
    EXPECT_EQ(s(annas.finish()), "saved|0");
    EXPECT_EQ(s(berndsSave),
              s(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht gespeichert werden: Die Zwischenkopie ") + temp +
                QStringLiteral(" schreibt gerade ein anderes Speichern: das Programm „") + program +
                QStringLiteral("“ des Kontos ") + files::accountName(anna.uid) + QStringLiteral(" (Prozess ") +
                process +
                QStringLiteral(") hält sie gesperrt, solange es sie schreibt.\nSie bleibt, wie sie war; Ihre "
                               "Änderungen bleiben in der Arbeitskopie ") +
                usersFolder() +
                QStringLiteral("/BERND/TRAVENNA.mdb.\nBitte warten Sie, bis das andere Speichern fertig ist, und "
                               "speichern Sie dann erneut.|1")));
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
    EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
}

// A project folder with the sticky bit (3775 root:team, the project root's):
// Bernd, a member who may write the folder and the project, may not put a
// file in the place of one that is neither his nor in a folder of his. His
// save says so before it writes anything: the folder's sticky bit, whose
// the file and the folder are, what the bit's removal lets every writer of
// the folder do, and the command that takes it off, for the folder's owner
// or root. Root runs it as given, and Bernd's next save stores.
TEST_F(TwoMembersTest, ASaveTheFoldersStickyBitRefusesNamesTheBitAndWhatLetsItReplaceTheFile)
{
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 03775), 0);
    const QByteArray project = bytesOf(projectDatabase());
    const QString said = bernd.run([&] { return savesAs(QStringLiteral("BERND")); });
    const QString command = QStringLiteral("cd '") + db->projectFolder() +
                            QStringLiteral("' && test \"$(stat -c %d:%i .)\" = '") +
                            statIdentityOf(db->projectFolder()) + QStringLiteral("' && chmod -t .");
    EXPECT_EQ(s(said),
              s(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht gespeichert werden: Das Konto ") + files::accountName(bernd.uid) +
                QStringLiteral(" darf die Datei ") + projectDatabase() + QStringLiteral(" nicht ersetzen: Der Ordner ") +
                db->projectFolder() +
                QStringLiteral(" hat das Sticky-Bit (ls zeigt drwxrwsr-t), und darin darf eine Datei nur ersetzen oder "
                               "entfernen, wem sie oder der Ordner gehört, oder root; die Datei gehört dem Konto root, "
                               "der Ordner dem Konto root. Ohne das Bit darf jedes Konto, das den Ordner schreiben "
                               "darf, jede Datei darin ersetzen oder entfernen. Das Bit nehmen kann root:\n") +
                command + QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie ") +
                usersFolder() + QStringLiteral("/BERND/TRAVENNA.mdb.|1")));
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_FALSE(files::entryExists(projectDatabase() + QStringLiteral(".copy~")));
    EXPECT_EQ(s(offeredCommand(said)), s(command));
    const Pasted pasted = runPasted(offeredCommand(said));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(modeOf(db->projectFolder()), mode_t(02775));
    EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
}

// A project folder without the set-group-id bit (0775 root:team) and its
// database 0664 root:team, both of which a list opens to Dora, who is no
// member of the team (u:dora:rwx, u:dora:rw-). Dora's program cannot give
// the file it saves the team's group, and the folder hands none down: the
// file would be hers and her group's, and the team would lose its right to
// write it. Her save says so before it replaces anything and saves
// nothing, naming the group and the commands that let the next save carry
// it. The one for the folder's set-group-id bit, run by root as given, lets
// her next save store a file of the team's, which Bernd, a member, saves in
// turn.
TEST_F(TwoMembersTest, ASaveThatCannotGiveTheFileItsGroupSavesNothingAndSaysWhatLetsItCarryIt)
{
    const OtherAccount dora{65531, 65531, {}};
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 0775), 0);
    ASSERT_TRUE(setfacl(db->projectFolder(), QStringLiteral("u:65531:rwx")));
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:65531:rw-")));
    const QString listed = getfacl(projectDatabase());
    const QByteArray project = bytesOf(projectDatabase());
    const files::FoundFile before = files::OpenedFile(projectDatabase()).found();
    const QString said = dora.run([&] { return savesAs(QStringLiteral("DORA")); });
    const QString setgid = QStringLiteral("cd '") + db->projectFolder() +
                           QStringLiteral("' && test \"$(stat -c %d:%i .)\" = '") +
                           statIdentityOf(db->projectFolder()) + QStringLiteral("' && chmod g+s .");
    EXPECT_EQ(s(said),
              s(QStringLiteral("75 Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht gespeichert werden: Die Datei ") + projectDatabase() +
                QStringLiteral(" gehört der Gruppe 65500, und wer sie lesen und schreiben darf, hängt an dieser "
                               "Gruppe. Die neue Datei, die an ihre Stelle treten sollte, bekäme die Gruppe 65531: "
                               "Das Konto 65531 gehört nicht zur Gruppe 65500 und darf sie ihr nicht geben, und der "
                               "Ordner ") +
                db->projectFolder() +
                QStringLiteral(" gibt keine Gruppe weiter (ihm fehlt das Set-Group-ID-Bit). Es wurde nichts "
                               "ersetzt. Damit das nächste Speichern die Gruppe mitnimmt, kann root dem Ordner das "
                               "Set-Group-ID-Bit geben:\n") +
                setgid +
                QStringLiteral("\nOder root nimmt das Konto 65531 in die Gruppe auf (es gilt ab seiner nächsten "
                               "Anmeldung):\nadduser '65531' '65500'\nSie bleibt, wie sie war; Ihre Änderungen "
                               "bleiben in der Arbeitskopie ") +
                usersFolder() + QStringLiteral("/DORA/TRAVENNA.mdb.\nBitte speichern Sie erneut, sobald das geschehen "
                                               "ist.|1")));
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_EQ(files::OpenedFile(projectDatabase()).found().identity, before.identity);
    EXPECT_FALSE(files::entryExists(projectDatabase() + QStringLiteral(".copy~")));

    const Pasted pasted = runPasted(offeredCommand(said));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(dora.run([&] { return savesAs(QStringLiteral("DORA")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"DORA", "PROJ"}));
    EXPECT_EQ(statOf(projectDatabase()).st_gid, ProjectGroup);
    EXPECT_EQ(statOf(projectDatabase()).st_uid, dora.uid);
    EXPECT_EQ(modeOf(projectDatabase()), mode_t(0664));
    EXPECT_EQ(s(getfacl(projectDatabase())), s(listed));
    // The team keeps its right to write it.
    EXPECT_EQ(s(bernd.run([&] {
                  const int fd = ::open(path(projectDatabase()).constData(), O_WRONLY | O_CLOEXEC);
                  if (fd < 0)
                      return QStringLiteral("may not write");
                  ::close(fd);
                  return QStringLiteral("may write");
              })),
              "may write");
}

// Clara, a member of the project's group whom the project's list lets only
// read it (u:clara:r--): her save is refused, and the message names the
// entry that decides (not the file's owner, root, whose bits say nothing
// here) and the command that lets her in. Run by root as given, it does:
// her next save stores, and the list carried over keeps what it gave her.
TEST_F(TwoMembersTest, ASaveTheListRefusesNamesTheEntryAndTheCommandThatLetsTheMemberIn)
{
    const OtherAccount clara{65532, 65532, {ProjectGroup}};
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:65532:r--")));
    const QString said = clara.run([&] { return savesAs(QStringLiteral("CLARA")); });
    const QString command = setfaclOnFileAsJudged(projectDatabase(), QStringLiteral("u:65532:rw-"));
    EXPECT_EQ(s(said), s(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                         QStringLiteral(" kann nicht gespeichert werden: Keine Schreibberechtigung für ") +
                         projectDatabase() +
                         QStringLiteral(" (Konto 65532). Für das Konto 65532 gilt der Eintrag „user:65532:r--“ der "
                                        "Zugriffsliste (ACL) der Datei: Sie lässt es nur r-- (ls zeigt -rw-rw-r--+). "
                                        "Hineinlassen kann es root:\n") +
                         command +
                         QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie ") +
                         usersFolder() +
                         QStringLiteral("/CLARA/TRAVENNA.mdb.\nBitte lassen Sie sich das Recht geben, die "
                                        "Projektdatenbank und ihren Ordner zu schreiben (vom Verwalter des Projekts), "
                                        "und speichern Sie erneut.|1")));
    EXPECT_EQ(s(offeredCommand(said)), s(command));
    const Pasted pasted = runPasted(offeredCommand(said));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(clara.run([&] { return savesAs(QStringLiteral("CLARA")); })), "saved|0");
    EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"CLARA", "PROJ"}));
    EXPECT_TRUE(getfacl(projectDatabase()).contains(QStringLiteral("user:65532:rw-")));
}

// A member of the project's group who renames a link over the save's
// temporary copy while the save writes and checks it leads nothing of the
// save elsewhere: the copy is checked through the
// descriptor the save holds, and the link found at the rename is told as
// what it is, not as a damaged working copy. What the link leads to (a
// database of the saver's own in WAL mode, a text of the saver's, in a
// folder only the saver may enter) keeps its bytes, the project stays as it
// was, nothing is made beside it, and the work is saved once the link is
// gone.
TEST_F(TwoMembersTest, ALinkRenamedOverTheCopyDuringTheSaveLeadsNothingElsewhere)
{
    const OwnFiles annas = ownFilesOf(anna, QStringLiteral("anna"));
    ASSERT_FALSE(HasFailure());
    const QStringList annasBefore = contentsOf(annas.folder);

    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QString annasCopy = usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb");
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"a database of the saver's in WAL mode", annas.database},
        {"a text of the saver's", annas.text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        QFile::remove(temp);
        const QByteArray project = bytesOf(projectDatabase());
        const QStringList inProjectFolder = QDir(db->projectFolder()).entryList(QDir::AllEntries | QDir::System |
                                                                                QDir::Hidden | QDir::NoDotAndDotDot);
        int go[2], done[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        OtherAccount::Running watcher = bernd.start([&] {
            ::close(go[1]);
            ::close(done[0]);
            const QByteArray link = path(db->projectFolder() + QStringLiteral("/.bernd~"));
            if (::symlink(path(c.target).constData(), link.constData()) != 0)
                return QStringLiteral("no link");
            // A save that ends without making its copy closes the pipe.
            struct stat st {};
            if (!told(go[0]) || ::lstat(path(temp).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                return QStringLiteral("no copy appeared");
            const bool renamed = ::rename(link.constData(), path(temp).constData()) == 0;
            tell(done[1]);
            return renamed ? QStringLiteral("renamed") : QStringLiteral("not renamed");
        });
        ::close(go[0]);
        ::close(done[1]);
        // Anna's program tells Bernd in its first yield after the copy was
        // made and waits there until he has done his part: the moment a loop
        // of his that watches the folder hits by chance, whatever the speed
        // of either program.
        const QString said = anna.run([&] {
            bool waited = false;
            return savesAs(QStringLiteral("ANNA"), {}, [&] {
                if (waited || !files::entryExists(temp))
                    return;
                waited = true;
                tell(go[1]);
                told(done[0]);
            });
        });
        ::close(go[1]);
        ::close(done[0]);
        EXPECT_EQ(s(watcher.finish()), "renamed");

        EXPECT_EQ(s(said), s(QStringLiteral("58 Die Projektdatenbank ") + projectDatabase() +
                             QStringLiteral(" kann nicht gespeichert werden: Die Zwischenkopie ") + temp +
                             QStringLiteral(" wurde durch etwas ersetzt, das nicht von diesem Programm stammt.\nEs "
                                            "wurde nichts gespeichert; Ihre Änderungen bleiben in der Arbeitskopie ") +
                             annasCopy + QStringLiteral(".\nBitte speichern Sie erneut.|1")));
        EXPECT_EQ(contentsOf(annas.folder), annasBefore);
        EXPECT_TRUE(headerSaysWriteAheadLog(annas.database));
        EXPECT_TRUE(bytesOf(projectDatabase()) == project);
        EXPECT_FALSE(QFileInfo(projectDatabase()).isSymLink());
        // The link is neither written through nor removed, and nothing else
        // was made beside the project.
        EXPECT_TRUE(QFileInfo(temp).isSymLink());
        EXPECT_EQ(QDir(db->projectFolder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                      QDir::NoDotAndDotDot),
                  QStringList(inProjectFolder) << QFileInfo(temp).fileName());
        EXPECT_EQ(labelsOf(annasCopy), (QStringList{"ANNA", "PROJ"}));

        // Once the link is gone.
        ASSERT_TRUE(QFile::remove(temp));
        expectTheNextSaveTakesTheWork(anna, project);
    }
}

// A member of the project's group turns the project's name into a link into
// a folder of the saver's own (0700) while the saver's program shows the
// compaction question, and then, once the save's copy is there, removes the
// link, puts the project back, or leaves the link. The save goes only where
// the start found the project: its copy is made in the project folder, and
// nothing is ever made in the saver's folder (not where the link led when
// the copy began: the saver's ssh keys, say; no temporary copy either), at
// no moment of the save. A name that is still turned at the last look stops
// the save with what lies there and what lay there at the start, and the
// work stays; a name put back, or gone (the project folder is the project's
// own), takes the save. What the link led to keeps its bytes.
TEST_F(TwoMembersTest, ASaveMakesNoFileWhereATurnedNameLeads)
{
    const OwnFiles annas = ownFilesOf(anna, QStringLiteral("anna"));
    ASSERT_FALSE(HasFailure());
    // Another project, Anna's to write and not Bernd's.
    const QString otherFolder = db->folder() + QStringLiteral("/TE0001.00");
    const QString otherProject = otherFolder + QStringLiteral("/TRAVENNA.mdb");
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    writeFile(otherProject, bytesOf(projectDatabase()));
    {
        auto other = Connection::openExisting(otherProject);
        TestDatabase::insert(other, QStringLiteral("E1"),
                             {{QStringLiteral("ID"), 7}, {QStringLiteral("KEN"), QStringLiteral("ANDERES")}});
        other->close();
    }
    for (const QString& own : {otherFolder, otherProject})
        ASSERT_EQ(::chown(path(own).constData(), anna.uid, anna.gid), 0);
    ASSERT_EQ(::chmod(path(otherFolder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(path(otherProject).constData(), 0644), 0);
    const QStringList annasBefore = contentsOf(annas.folder);
    const QStringList otherBefore = contentsOf(otherFolder);

    const QString annasCopy = usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb");
    const QString aside = projectDatabase() + QStringLiteral(".bernd~");
    const QString keys = annas.folder + QStringLiteral("/authorized_keys");
    enum class Then { RemoveTheLink, PutTheProjectBack, LeaveTheLink };
    const struct {
        const char* name;
        QString target;
        Then then;
    } cases[] = {
        {"a link to nothing in the saver's folder, gone before the last look", keys, Then::RemoveTheLink},
        {"a link to nothing in the saver's folder, still there", keys, Then::LeaveTheLink},
        {"a link to a text of the saver's, the project put back", annas.text, Then::PutTheProjectBack},
        {"a link to a database of the saver's in WAL mode, still there", annas.database, Then::LeaveTheLink},
        {"a link to another project of the saver's, still there", otherProject, Then::LeaveTheLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        const QByteArray project = bytesOf(projectDatabase());
        int turn[2], turned[2], back[2], putBack[2];
        for (int* ends : {turn, turned, back, putBack})
            ASSERT_EQ(::pipe(ends), 0);
        OtherAccount::Running turner = bernd.start([&] {
            ::close(turn[1]);
            ::close(turned[0]);
            ::close(back[1]);
            ::close(putBack[0]);
            if (!told(turn[0]))
                return QStringLiteral("not asked to turn");
            const QByteArray link = path(projectDatabase() + QStringLiteral(".link~"));
            if (::rename(path(projectDatabase()).constData(), path(aside).constData()) != 0 ||
                ::symlink(path(c.target).constData(), link.constData()) != 0 ||
                ::rename(link.constData(), path(projectDatabase()).constData()) != 0)
                return QStringLiteral("not turned");
            tell(turned[1]);
            if (!told(back[0]))
                return QStringLiteral("not asked for the second step");
            bool done = true;
            if (c.then == Then::RemoveTheLink)
                done = ::unlink(path(projectDatabase()).constData()) == 0;
            else if (c.then == Then::PutTheProjectBack)
                done = ::rename(path(aside).constData(), path(projectDatabase()).constData()) == 0;
            tell(putBack[1]);
            return done ? QStringLiteral("done") : QStringLiteral("second step failed");
        });
        ::close(turn[0]);
        ::close(turned[1]);
        ::close(back[0]);
        ::close(putBack[1]);
        // Bernd turns the name while Anna's program asks about compaction,
        // and takes his second step in the save's first yield once its copy
        // is there (wherever it was made). At every yield, Anna's program
        // looks whether anything came into her folders.
        const QString said = anna.run([&] {
            bool waited = false;
            bool touched = false;
            const QString result = savesAs(
                QStringLiteral("ANNA"),
                [&] {
                    tell(turn[1]);
                    told(turned[0]);
                },
                [&] {
                    if (contentsOf(annas.folder) != annasBefore || contentsOf(otherFolder) != otherBefore)
                        touched = true;
                    if (waited || !(files::entryExists(c.target + QStringLiteral(".copy~")) ||
                                    files::entryExists(projectDatabase() + QStringLiteral(".copy~"))))
                        return;
                    waited = true;
                    tell(back[1]);
                    told(putBack[0]);
                });
            return result + (touched ? QStringLiteral("|a file came into the saver's folder") : QString());
        });
        for (int end : {turn[1], turned[0], back[1], putBack[0]})
            ::close(end);
        EXPECT_EQ(s(turner.finish()), "done");

        EXPECT_EQ(contentsOf(annas.folder), annasBefore);
        EXPECT_EQ(contentsOf(otherFolder), otherBefore);
        EXPECT_FALSE(files::entryExists(keys));
        EXPECT_TRUE(headerSaysWriteAheadLog(annas.database));
        if (c.then == Then::LeaveTheLink) {
            EXPECT_EQ(s(said), s(QStringLiteral("58 ") +
                                 turnedSinceStart(files::whatLiesAtAndWhose(projectDatabase()), plainFileThen(),
                                                  annasCopy) +
                                 QStringLiteral("|1")));
            EXPECT_TRUE(files::whatLiesAtAndWhose(projectDatabase())
                            .startsWith(QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung auf %2")
                                            .arg(projectDatabase(), c.target)));
            EXPECT_EQ(labelsOf(annasCopy), (QStringList{"ANNA", "PROJ"}));
            ASSERT_TRUE(QFile::remove(projectDatabase()));
            ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
            EXPECT_TRUE(bytesOf(projectDatabase()) == project);
            expectTheNextSaveTakesTheWork(anna, project);
        } else {
            EXPECT_EQ(s(said), "saved|0");
            EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
            EXPECT_FALSE(QFileInfo(projectDatabase()).isSymLink());
            QFile::remove(aside);
            writeFile(projectDatabase(), project);
        }
    }
}

// A member of the project's group turns the project's name into a link, to
// a file open to every account or to another project of the saver's in the
// saver's own group: before the save's copy begins (while the saver's
// program shows the compaction question), or the moment the save makes its
// copy's file (held in that open: OpenGate). The saver's program puts the
// name back at the first yield of the copy, before the save's last look.
// The new project file takes the mode and group of the very file it
// replaces, as the last look found it through its descriptor: the project
// stays 0664 and the project group's, whatever a link led to on the way.
TEST_F(TwoMembersTest, TheProjectKeepsItsModeAndGroupWhateverALinkLedTo)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    const QString berndsFile = db->projectFolder() + QStringLiteral("/offen.txt");
    writeFile(berndsFile, "für alle");
    ASSERT_EQ(::chown(path(berndsFile).constData(), bernd.uid, bernd.gid), 0);
    ASSERT_EQ(::chmod(path(berndsFile).constData(), 0666), 0);
    const QString otherFolder = db->folder() + QStringLiteral("/TE0001.00");
    const QString otherProject = otherFolder + QStringLiteral("/TRAVENNA.mdb");
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    writeFile(otherProject, bytesOf(projectDatabase()));
    ASSERT_EQ(::chown(path(otherProject).constData(), anna.uid, anna.gid), 0);
    ASSERT_EQ(::chmod(path(otherProject).constData(), 0660), 0);
    const QString aside = projectDatabase() + QStringLiteral(".bernd~");
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    enum class When { BeforeTheCopy, AsTheCopysFileIsMade };
    const struct {
        const char* name;
        QString target;
        When when;
    } cases[] = {
        {"a file open to every account, before the copy", berndsFile, When::BeforeTheCopy},
        {"a file open to every account, as the copy's file is made", berndsFile, When::AsTheCopysFileIsMade},
        {"another project of the saver's in the saver's own group, before the copy", otherProject,
         When::BeforeTheCopy},
        {"another project of the saver's in the saver's own group, as the copy's file is made", otherProject,
         When::AsTheCopysFileIsMade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        const QByteArray project = bytesOf(projectDatabase());
        const struct stat targetBefore = statOf(c.target);
        // Bernd's part.
        const auto turn = [&] {
            const QByteArray link = path(projectDatabase() + QStringLiteral(".link~"));
            return ::rename(path(projectDatabase()).constData(), path(aside).constData()) == 0 &&
                   ::symlink(path(c.target).constData(), link.constData()) == 0 &&
                   ::rename(link.constData(), path(projectDatabase()).constData()) == 0;
        };
        // Anna's program puts the name back once its copy is under way.
        const auto putBack = [&] {
            if (QFileInfo(projectDatabase()).isSymLink() && files::entryExists(aside)) {
                (void)!::unlink(path(projectDatabase()).constData());
                (void)!::rename(path(aside).constData(), path(projectDatabase()).constData());
            }
        };
        QString said;
        if (c.when == When::BeforeTheCopy) {
            int shown[2], turned[2];
            ASSERT_EQ(::pipe(shown), 0);
            ASSERT_EQ(::pipe(turned), 0);
            OtherAccount::Running turner = bernd.start([&] {
                ::close(shown[1]);
                ::close(turned[0]);
                if (!told(shown[0]))
                    return QStringLiteral("not asked");
                const bool done = turn();
                tell(turned[1]);
                return done ? QStringLiteral("turned") : QStringLiteral("not turned");
            });
            ::close(shown[0]);
            ::close(turned[1]);
            said = anna.run([&] {
                return savesAs(
                    QStringLiteral("ANNA"),
                    [&] {
                        tell(shown[1]);
                        told(turned[0]);
                    },
                    putBack);
            });
            ::close(shown[1]);
            ::close(turned[0]);
            EXPECT_EQ(s(turner.finish()), "turned");
        } else {
            const QString acted = actWhenOpened(
                bernd, temp, [&] { (void)turn(); },
                [&] { said = anna.run([&] { return savesAs(QStringLiteral("ANNA"), {}, putBack); }); });
            EXPECT_EQ(s(acted), "acted");
        }
        EXPECT_FALSE(QFileInfo(projectDatabase()).isSymLink());
        EXPECT_EQ(s(said), "saved|0");
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"ANNA", "PROJ"}));
        EXPECT_EQ(modeOf(projectDatabase()), mode_t(0664));
        EXPECT_EQ(statOf(projectDatabase()).st_gid, ProjectGroup);
        const struct stat targetAfter = statOf(c.target);
        EXPECT_EQ(targetAfter.st_mode, targetBefore.st_mode);
        EXPECT_EQ(targetAfter.st_gid, targetBefore.st_gid);
        if (QFileInfo(projectDatabase()).isSymLink()) {
            ASSERT_TRUE(QFile::remove(projectDatabase()));
            ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
        }
        ASSERT_EQ(::chown(path(projectDatabase()).constData(), 0, ProjectGroup), 0);
        ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0664), 0);
        writeFile(projectDatabase(), project);
    }
}

// A member of the project's group renames a plain file of his over the
// save's temporary copy the moment the save has made it (the save waits in
// the open that made it: OpenGate). No other save came: the save names what
// lies there and whose it is, and that it is to be removed, for it stands in
// the way of the next save too. It is neither written nor removed; the
// project stays as it was, and the work is saved once the file is gone.
TEST_F(TwoMembersTest, AFileOfAnotherMemberPutInTheCopysPlaceIsNamedWithItsOwner)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    const QString temp = projectDatabase() + QStringLiteral(".copy~");
    const QString berndsFile = db->projectFolder() + QStringLiteral("/.bernd~");
    writeFile(berndsFile, "von Bernd");
    ASSERT_EQ(::chown(path(berndsFile).constData(), bernd.uid, bernd.gid), 0);
    ASSERT_EQ(::chmod(path(berndsFile).constData(), 0644), 0);
    const QByteArray project = bytesOf(projectDatabase());
    const QString annasCopy = usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb");

    QString said;
    const QString acted = actWhenOpened(
        bernd, temp, [&] { (void)!::rename(path(berndsFile).constData(), path(temp).constData()); },
        [&] { said = anna.run([&] { return savesAs(QStringLiteral("ANNA")); }); });
    EXPECT_EQ(s(acted), "acted");
    EXPECT_EQ(s(said), s(QStringLiteral("58 Die Projektdatenbank ") + projectDatabase() +
                         QStringLiteral(" kann nicht gespeichert werden: An die Stelle der Zwischenkopie ") + temp +
                         QStringLiteral(" wurde, kaum dass sie angelegt war, eine Datei des Kontos ") +
                         files::accountName(bernd.uid) +
                         QStringLiteral(" gesetzt. Das stammt nicht von diesem Programm und wird weder beschrieben "
                                        "noch entfernt.\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der "
                                        "Arbeitskopie ") +
                         annasCopy + QStringLiteral(".\nBitte lassen Sie ") + temp +
                         QStringLiteral(" prüfen und entfernen (vom Verwalter des Projekts) und speichern Sie "
                                        "erneut.|1")));
    EXPECT_EQ(bytesOf(temp), QByteArray("von Bernd"));
    EXPECT_EQ(statOf(temp).st_uid, bernd.uid);
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);

    // Once the file is gone.
    ASSERT_TRUE(QFile::remove(temp));
    expectTheNextSaveTakesTheWork(anna, project);
}

// The project folder's access control list keeps Bernd, a member, from
// making files in it: an entry that names him (as a start's command that let
// him read the folder leaves it) or the list's mask, narrowed by chmod g-w.
// His save, whose copy is made in the folder, is judged as every file made
// there: the message names the entry, the mask where it limits, and the
// command that lets him in, tied to the folder. Pasted by root as given,
// it lets his next save through.
TEST_F(TwoMembersTest, ASaveTheFoldersListRefusesNamesTheEntryAndTheCommandThatLetsItThrough)
{
    const QString folder = db->projectFolder();
    const struct {
        const char* name;
        const char* list;
        bool narrowed;  // chmod g-w on the folder after the list
        const char* decides;
        const char* entries;
        const char* restated;  // what the message says of the other entries the command sets
    } cases[] = {
        {"an entry that names him", "u:65533:r-x", false,
         "„user:65533:r-x“ seiner Zugriffsliste (ACL): Sie lässt es nur r-x (ls zeigt die Rechte drwxrwsr-x+)",
         "u:65533:rwx", ""},
        {"the mask narrowed", "u:65530:rwx", true,
         "„group::rwx“ seiner Zugriffsliste (ACL), begrenzt durch ihre Maske „mask::r-x“: Sie lässt es nur r-x (ls "
         "zeigt die Rechte drwxr-sr-x+)",
         "u:65533:rwx,u:65530:r-x,g::r-x,m::rwx",
         "\nDer Befehl weitet dazu die Maske „mask::r-x“ auf „mask::rwx“ und setzt die Einträge unter ihr auf das, was "
         "sie jetzt gewähren, damit sonst niemand ein Recht bekommt: „user:65530:rwx“ auf „user:65530:r-x“, "
         "„group::rwx“ auf „group::r-x“. Was sie darüber hinaus sagten, verlieren diese Einträge für immer: Auch eine "
         "später wieder weitere Maske (etwa durch chmod g+w) gibt es ihnen nicht zurück."},
    };
    const QByteArray project = bytesOf(projectDatabase());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(projectDatabase(), project);
        QDir(usersFolder() + QStringLiteral("/BERND")).removeRecursively();
        ASSERT_EQ(std::system(("setfacl -b '" + path(folder) + "'").constData()), 0);
        ASSERT_EQ(::chmod(path(folder).constData(), 02775), 0);
        ASSERT_TRUE(setfacl(folder, QString::fromLatin1(c.list)));
        if (c.narrowed) {
            ASSERT_EQ(std::system(("chmod g-w '" + path(folder) + "'").constData()), 0);
        }
        const QString said = bernd.run([&] { return savesAs(QStringLiteral("BERND")); });
        const QString command = QStringLiteral("cd '") + folder + QStringLiteral("' && test \"$(stat -c %d:%i .)\" = '") +
                                statIdentityOf(folder) + QStringLiteral("' && setfacl -m '") +
                                QString::fromLatin1(c.entries) + QStringLiteral("' .");
        EXPECT_EQ(s(said), s(QStringLiteral("70 Die Projektdatenbank ") + projectDatabase() +
                             QStringLiteral(" kann nicht gespeichert werden: Das Konto 65533 darf im Ordner ") + folder +
                             QStringLiteral(" nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65500, "
                                            "und für das Konto gilt der Eintrag ") +
                             QString::fromUtf8(c.decides) + QStringLiteral(". Hineinlassen kann es root:\n") + command +
                             QString::fromUtf8(c.restated) + QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der Arbeitskopie ") +
                             usersFolder() + QStringLiteral("/BERND/TRAVENNA.mdb.|1")));
        EXPECT_TRUE(bytesOf(projectDatabase()) == project);
        EXPECT_EQ(s(offeredCommand(said)), s(command));
        const Pasted pasted = runPasted(offeredCommand(said));
        EXPECT_EQ(pasted.status, 0) << s(pasted.output);
        EXPECT_EQ(s(bernd.run([&] { return savesAs(QStringLiteral("BERND")); })), "saved|0");
        EXPECT_EQ(labelsOf(projectDatabase()), (QStringList{"BERND", "PROJ"}));
    }
    ASSERT_EQ(std::system(("setfacl -b '" + path(folder) + "'").constData()), 0);
}

// A member turns the project's name into a link the moment "Speichern",
// which finds a journal beside the project, first opens the project to
// look at it (held in that open: OpenGate). The journal is not played back
// through the link, and the save ends as every failed save does: what
// happened, that nothing was saved and where the work stays, then what to
// do. The file the link leads to keeps its bytes.
TEST_F(TwoMembersTest, ANameTurnedWhileTheSaveLooksForAJournalEndsTheSaveAsEveryFailedSave)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    const OwnFiles annas = ownFilesOf(anna, QStringLiteral("anna"));
    ASSERT_FALSE(HasFailure());
    const QStringList annasBefore = contentsOf(annas.folder);
    // Anna's working copy, taken before the journal came.
    ASSERT_EQ(s(anna.run([&] { return startOf(QStringLiteral("ANNA")).section(QLatin1Char('|'), 0, 0); })),
              s(QString::number(int(Status::Opened))));
    const QString journal = Connection::journalOf(projectDatabase());
    writeFile(journal, QByteArray());
    ASSERT_EQ(::chmod(path(journal).constData(), 0666), 0);
    const QString aside = projectDatabase() + QStringLiteral(".bernd~");
    const QString link = projectDatabase() + QStringLiteral(".link~");
    ASSERT_EQ(::symlink(path(annas.database).constData(), path(link).constData()), 0);
    const QByteArray project = bytesOf(projectDatabase());
    const QString annasCopy = usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb");

    QString said;
    const QString acted = actWhenOpened(
        bernd, projectDatabase(),
        [&] {
            (void)!::rename(path(projectDatabase()).constData(), path(aside).constData());
            (void)!::rename(path(link).constData(), path(projectDatabase()).constData());
        },
        [&] { said = anna.run([&] { return savesAs(QStringLiteral("ANNA")); }); });
    EXPECT_EQ(s(acted), "acted");
    EXPECT_EQ(s(said), s(QStringLiteral("58 Die Projektdatenbank ") + projectDatabase() +
                         QStringLiteral(" kann nicht gespeichert werden: Die Datenbank ") + projectDatabase() +
                         QStringLiteral(" wurde, während dieses Programm sie öffnen wollte, durch eine Verknüpfung "
                                        "ersetzt (oder ein Ordner auf ihrem Weg). Was dort hinführt, wird nicht "
                                        "geöffnet; es wurde nichts gelesen oder geschrieben.\nEs wurde nichts "
                                        "gespeichert; Ihre Änderungen bleiben in der Arbeitskopie ") +
                         annasCopy +
                         QStringLiteral(".\nBitte lassen Sie den Verwalter des Projekts prüfen, was dort liegt.|1")));
    EXPECT_EQ(contentsOf(annas.folder), annasBefore);
    EXPECT_TRUE(headerSaysWriteAheadLog(annas.database));
    EXPECT_TRUE(bytesOf(aside) == project);
    EXPECT_TRUE(QFile::exists(journal));
}

// A killed SQLite tool left its journal beside the project. Anna's start
// looks at the project's name, then opens the file to play the journal
// back; in that moment Bernd, who may write the project folder, renames the
// project aside and a file of his own into its place (a copy of the project
// as the killed tool left it, which the group may write, as the project).
// The journal belongs to the file that was
// there: nothing is played into his file, nor into the project through a
// name that no longer leads to it; the start says that the name was turned,
// and the project, the journal and his file keep their bytes.
TEST_F(TwoMembersTest, ANameTurnedWhileTheStartOpensTheProjectToPlayItsJournalPlaysNothingBack)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));
    const QString journal = Connection::journalOf(projectDatabase());
    ASSERT_EQ(::chown(path(journal).constData(), 0, ProjectGroup), 0);
    ASSERT_EQ(::chmod(path(journal).constData(), 0664), 0);
    const QString berndsFile = db->projectFolder() + QStringLiteral("/bernd.mdb");
    const QByteArray project = bytesOf(projectDatabase());
    EXPECT_EQ(s(bernd.run([&] {
                  writeFile(berndsFile, project);
                  return ::chmod(path(berndsFile).constData(), 0664) == 0 ? QStringLiteral("made")
                                                                           : QStringLiteral("not made");
              })),
              "made");
    const QString aside = projectDatabase() + QStringLiteral(".bernd~");
    const QByteArray journalBytes = bytesOf(journal);

    QString said;
    const QString acted = actWhenOpened(
        bernd, projectDatabase(),
        [&] {
            (void)!::rename(path(projectDatabase()).constData(), path(aside).constData());
            (void)!::rename(path(berndsFile).constData(), path(projectDatabase()).constData());
        },
        [&] { said = anna.run([&] { return startOf(QStringLiteral("ANNA")); }); });
    EXPECT_EQ(s(acted), "acted");
    const QStringList parts = said.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 4) << s(said);
    EXPECT_EQ(parts[0].toInt(), int(Status::ProjectJournal));
    EXPECT_EQ(s(parts[3]), s(QStringLiteral("Die Datenbank ") + projectDatabase() +
                             QStringLiteral(" wurde, während dieses Programm sie öffnete, durch eine andere Datei "
                                            "ersetzt. Keine der beiden wird verwendet; es wurde nichts gelesen oder "
                                            "geschrieben.\nBitte lassen Sie den Verwalter des Projekts prüfen, was "
                                            "dort liegt.")));
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_TRUE(bytesOf(aside) == project);
    EXPECT_TRUE(bytesOf(journal) == journalBytes);
    EXPECT_FALSE(files::entryExists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
}

// The members' project P-0815 (the fixture's, 2775 root:team, its file 0664)
// beside two others: P-0816 of the same group, and P-0817 of another group
// (2770 root:other, its file 0660) that Anna may read and write and Bernd
// may not. The machine's account list knows which groups each is in.
class LinkedProjectsTest : public SharedInstallationTest {
public:
    static constexpr gid_t Team = 65500;
    static constexpr gid_t Other = 65501;
    const AccountBook book{{65533}, {{Team, {65534, 65533}}, {Other, {65534}}}};
    const OtherAccount anna{65534, 65534, {Team, Other}, &book};
    const OtherAccount bernd{65533, 65533, {Team}, &book};
    QString p0816, p0817;  // their databases
    QString p0818, p0819;  // those with an administrator's lists

    void SetUp() override
    {
        SharedInstallationTest::SetUp();
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_NO_FATAL_FAILURE(shareProject(Team, 0, 0664));
        p0816 = makeProject(QStringLiteral("P-0816"), Team, 02775, 0664);
        p0817 = makeProject(QStringLiteral("P-0817"), Other, 02770, 0660);
        // P-0818 of the group keeps Bernd out by its list, P-0819 of the
        // other group lets him in by name.
        p0818 = makeProject(QStringLiteral("P-0818"), Team, 02775, 0664);
        p0819 = makeProject(QStringLiteral("P-0819"), Other, 02770, 0660);
        ASSERT_TRUE(setfacl(files::parentFolder(p0818), QStringLiteral("u:65533:---")));
        ASSERT_TRUE(setfacl(p0818, QStringLiteral("u:65533:---")));
        ASSERT_TRUE(setfacl(files::parentFolder(p0819), QStringLiteral("u:65533:rwx")));
        ASSERT_TRUE(setfacl(p0819, QStringLiteral("u:65533:rw-")));
        ASSERT_FALSE(HasFailure());
    }

    // A project of root's in the group, its data sets PROJ and its own name.
    QString makeProject(const QString& name, gid_t group, mode_t folderMode, mode_t fileMode)
    {
        const QString folder = db->folder() + QLatin1Char('/') + name;
        const QString file = folder + QStringLiteral("/TRAVENNA.mdb");
        EXPECT_TRUE(QDir().mkpath(folder));
        writeFile(file, bytesOf(projectDatabase()));
        auto c = Connection::openExisting(file);
        TestDatabase::insert(c, QStringLiteral("E1"),
                             {{QStringLiteral("ID"), 5}, {QStringLiteral("KEN"), QString(name).remove(QLatin1Char('-'))}});
        c->close();
        EXPECT_EQ(::chown(path(folder).constData(), 0, group), 0);
        EXPECT_EQ(::chmod(path(folder).constData(), folderMode), 0);
        EXPECT_EQ(::chown(path(file).constData(), 0, group), 0);
        EXPECT_EQ(::chmod(path(file).constData(), fileMode), 0);
        return file;
    }

    // Anna's program starts, adds her data set and saves: how the start
    // ended when it did not open (textOf), else how the save ended.
    QString annaStartsAndSaves()
    {
        return anna.run([this] {
            WorkingCopy::Place at = place();
            at.user = QStringLiteral("ANNA");
            WorkingCopy copy;
            const WorkingCopy::Start start = copy.open(at, questions(WorkingCopy::Leftover::Keep));
            if (!start.isOpen())
                return textOf(start);
            return addsAndSaves(copy, 9);
        });
    }
};

// A link laid in the project's place before a fresh start (and, in a chain,
// the link it leads to) is followed only where its maker could read and
// write himself: a member's link to another group's project that he may not
// touch, to a project of his group whose access control list keeps him
// out, or to the starting user's private database (0600 in 0700), ends
// the start with the link, its owner, where it leads, why, and the command
// that removes it; nothing of that file is read, no working copy is made,
// and the file stays as it was. An administrator's link by design (root's),
// a colleague's link to a project of the shared group, a colleague's chain
// of relative texts, and a colleague's link to another group's project
// whose list lets him in, lead the start and the save where they lead.
TEST_F(LinkedProjectsTest, ALinkLaidBeforeAFreshStartLeadsOnlyWhereItsMakerMayReadAndWrite)
{
    const OwnFiles annas = ownFilesOf(anna, QStringLiteral("anna"));
    ASSERT_FALSE(HasFailure());
    const QStringList annasBefore = contentsOf(annas.folder);
    const QString aside = projectDatabase() + QStringLiteral(".weg~");
    const QString current = db->projectFolder() + QStringLiteral("/aktuell.mdb");
    struct Link {
        QString name;
        QString text;
    };
    const struct {
        const char* name;
        const OtherAccount* maker;  // nullptr: root
        std::vector<Link> links;
        QString refusedFolder;  // the folder its maker may not search; empty: followed
        QString savedInto;
    } cases[] = {
        {"a member's link to another group's project", &bernd, {{projectDatabase(), p0817}},
         files::parentFolder(p0817), QString()},
        {"a member's link to the user's private database", &bernd, {{projectDatabase(), annas.database}},
         annas.folder, QString()},
        {"a member's chain whose end is another group's project", &bernd,
         {{projectDatabase(), QStringLiteral("aktuell.mdb")}, {current, QStringLiteral("../P-0817/TRAVENNA.mdb")}},
         files::parentFolder(p0817), QString()},
        {"an administrator's link by design to another group's project", nullptr, {{projectDatabase(), p0817}},
         QString(), p0817},
        {"a colleague's link to a project of the shared group", &bernd,
         {{projectDatabase(), QStringLiteral("../P-0816/TRAVENNA.mdb")}}, QString(), p0816},
        {"a colleague's chain of relative texts", &bernd,
         {{projectDatabase(), QStringLiteral("aktuell.mdb")}, {current, QStringLiteral("../P-0816/TRAVENNA.mdb")}},
         QString(), p0816},
        {"a member's link to a project of the group whose list keeps him out", &bernd, {{projectDatabase(), p0818}},
         files::parentFolder(p0818), QString()},
        {"a colleague's link to another group's project whose list lets him in", &bernd,
         {{projectDatabase(), QStringLiteral("../P-0819/TRAVENNA.mdb")}}, QString(), p0819},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        const QByteArray before0816 = bytesOf(p0816);
        const QByteArray before0817 = bytesOf(p0817);
        const QByteArray before0818 = bytesOf(p0818);
        const QByteArray before0819 = bytesOf(p0819);
        const QByteArray project = bytesOf(projectDatabase());
        const auto lay = [&] {
            bool laid = ::rename(path(projectDatabase()).constData(), path(aside).constData()) == 0;
            for (const Link& l : c.links)
                laid = laid && ::symlink(path(l.text).constData(), path(l.name).constData()) == 0;
            return laid ? QStringLiteral("laid") : QStringLiteral("not laid");
        };
        if (c.maker) {
            ASSERT_EQ(s(c.maker->run(lay)), "laid");
        } else {
            ASSERT_EQ(s(lay()), "laid");
        }

        const QString said = annaStartsAndSaves();
        if (c.refusedFolder.isEmpty()) {
            EXPECT_EQ(s(said), "saved");
            QStringList expected{QStringLiteral("ANNA"), QStringLiteral("PROJ"),
                                 QFileInfo(files::parentFolder(c.savedInto)).fileName().remove(QLatin1Char('-'))};
            expected.sort();
            EXPECT_EQ(labelsOf(c.savedInto), expected);
            EXPECT_TRUE(QFileInfo(projectDatabase()).isSymLink());
            EXPECT_EQ(modeOf(c.savedInto), c.savedInto == p0816 ? mode_t(0664) : mode_t(0660));
        } else {
            const QStringList parts = said.split(QLatin1Char('|'));
            ASSERT_EQ(parts.size(), 4) << s(said);
            EXPECT_EQ(parts[0].toInt(), int(Status::LinkNotFollowed));
            EXPECT_EQ(s(parts[1]), s(projectDatabase()));
            // The first link on the way is the member's: it is named.
            const QString end =
                c.refusedFolder == annas.folder ? annas.database : c.refusedFolder + QStringLiteral("/TRAVENNA.mdb");
            EXPECT_TRUE(parts[3].startsWith(QStringLiteral("An der Stelle von ") + projectDatabase() +
                                            QStringLiteral(" liegt eine Verknüpfung des Kontos 65533, die zu ") + end +
                                            QStringLiteral(" führt. Ihr wird nicht gefolgt: Das Konto 65533 darf den "
                                                           "Ordner ") +
                                            c.refusedFolder + QStringLiteral(" nicht durchsuchen.")))
                << s(parts[3]);
            EXPECT_TRUE(parts[3].endsWith(QStringLiteral(", etwa so:\nrm '") + projectDatabase() + QLatin1Char('\'')))
                << s(parts[3]);
            EXPECT_FALSE(files::entryExists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
            EXPECT_TRUE(bytesOf(p0817) == before0817);
            EXPECT_TRUE(bytesOf(p0818) == before0818);
            EXPECT_EQ(contentsOf(annas.folder), annasBefore);
        }
        EXPECT_TRUE(bytesOf(aside) == project);
        if (c.savedInto != p0816) {
            EXPECT_TRUE(bytesOf(p0816) == before0816);
        }
        for (const Link& l : c.links)
            ASSERT_TRUE(QFile::remove(l.name));
        ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
        writeFile(p0816, before0816);
        writeFile(p0817, before0817);
        writeFile(p0818, before0818);
        writeFile(p0819, before0819);
    }
}

// Bernd's link in the project's place leads to a project database of his
// own in a folder of the team, where he exchanges its name with that of
// another group's database he may not read, over and over, while Anna's
// program starts again and again: the start reads the very file it judged,
// so no working copy is ever made of the database he may not read. Each
// start takes his own, or ends with a word.
TEST_F(LinkedProjectsTest, AProjectExchangedForAnotherIsNeverTakenThroughALink)
{
    const QString swap = db->folder() + QStringLiteral("/Ablage");
    ASSERT_TRUE(QDir().mkpath(swap));
    ASSERT_EQ(::chown(path(swap).constData(), 0, Team), 0);
    ASSERT_EQ(::chmod(path(swap).constData(), 02775), 0);
    const struct {
        const char* name;
        const char* label;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } databases[] = {{"eigen.mdb", "EIGEN", 65533, Team, 0664}, {"geheim.mdb", "GEHEIM", 0, Other, 0660}};
    for (const auto& d : databases) {
        const QString file = swap + QLatin1Char('/') + QString::fromLatin1(d.name);
        writeFile(file, bytesOf(projectDatabase()));
        auto c = Connection::openExisting(file);
        TestDatabase::insert(c, QStringLiteral("E1"),
                             {{QStringLiteral("ID"), 5}, {QStringLiteral("KEN"), QString::fromLatin1(d.label)}});
        c->close();
        ASSERT_EQ(::chown(path(file).constData(), d.owner, d.group), 0);
        ASSERT_EQ(::chmod(path(file).constData(), d.mode), 0);
    }
    const QString aside = projectDatabase() + QStringLiteral(".weg~");
    ASSERT_EQ(s(bernd.run([&] {
                  return ::rename(path(projectDatabase()).constData(), path(aside).constData()) == 0 &&
                                 ::symlink("../Ablage/eigen.mdb", path(projectDatabase()).constData()) == 0
                             ? QStringLiteral("laid")
                             : QStringLiteral("not laid");
              })),
              "laid");

    NamesExchanged exchanging(bernd, path(swap), "eigen.mdb", "geheim.mdb");
    const QString started = anna.run([this] {
        Openings counted;
        for (int start = 0; start < 100; ++start) {
            WorkingCopy::Place at = place();
            at.user = QStringLiteral("ANNA");
            WorkingCopy copy;
            if (!copy.open(at, questions(WorkingCopy::Leftover::Keep)).isOpen()) {
                ++counted.refused;
                continue;
            }
            const QStringList labels = labelsOf(copy.path());
            if (labels.contains(QStringLiteral("GEHEIM")))
                ++counted.secret;
            else if (labels == QStringList{QStringLiteral("EIGEN"), QStringLiteral("PROJ")})
                ++counted.own;
            else
                counted.other << labels.join(QLatin1Char(','));
            copy.close();
            copy.remove();
            copy.release();
        }
        return counted.told();
    });
    EXPECT_EQ(s(exchanging.stop()), "exchanged");
    expectOnlyTheFileJudged(started, "starts");
    ASSERT_TRUE(QFile::remove(projectDatabase()));
    ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
}

// A member's link into a folder that neither he nor the user may search:
// the way ends before any link can be judged. The start names the project
// as one the user cannot read, with the folder that keeps him out, not as
// one that does not exist; nothing is read or written there.
TEST_F(LinkedProjectsTest, ALinkIntoAFolderNobodyOfThemMaySearchIsNamedAsUnreadable)
{
    const QString closed = db->folder() + QStringLiteral("/nur-root");
    const QString inside = closed + QStringLiteral("/TRAVENNA.mdb");
    ASSERT_TRUE(QDir().mkpath(closed));
    ASSERT_TRUE(QFile::copy(projectDatabase(), inside));
    ASSERT_EQ(::chmod(path(closed).constData(), 0700), 0);
    const QByteArray kept = bytesOf(inside);
    const QString aside = projectDatabase() + QStringLiteral(".weg~");
    ASSERT_EQ(s(bernd.run([&] {
                  const bool laid = ::rename(path(projectDatabase()).constData(), path(aside).constData()) == 0 &&
                                    ::symlink(path(inside).constData(), path(projectDatabase()).constData()) == 0;
                  return laid ? QStringLiteral("laid") : QStringLiteral("not laid");
              })),
              "laid");

    const QStringList parts = annaStartsAndSaves().split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 4) << s(parts.join(QLatin1Char('|')));
    EXPECT_EQ(parts[0].toInt(), int(Status::ProjectUnreadable));
    EXPECT_EQ(s(parts[1]), s(projectDatabase()));
    EXPECT_EQ(parts[2].toInt(), int(files::Cause::NoPermission));
    EXPECT_TRUE(parts[3].contains(closed)) << s(parts[3]);
    EXPECT_FALSE(files::entryExists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
    EXPECT_TRUE(bytesOf(inside) == kept);
}

// A link that leads to a link, as an administrator keeps a "current" link:
// TRAVENNA.mdb -> aktuell.mdb -> v1/TRAVENNA.mdb. Re-pointed in the middle
// of the way between the start and the save (aktuell.mdb to v2), or with a
// link put in on the way (v1 turned into a link to v2), the save stops as
// for a turned name, with the whole way the start found; nothing is written
// into v1 or v2, and the work stays. With the way put back, the save goes
// into v1.
TEST_F(LinkedProjectsTest, AWayOfLinksRePointedAnywhereBetweenStartAndSaveStopsTheSave)
{
    const QString folder = db->projectFolder();
    const QString v1 = folder + QStringLiteral("/v1/TRAVENNA.mdb");
    const QString v2 = folder + QStringLiteral("/v2/TRAVENNA.mdb");
    const QString current = folder + QStringLiteral("/aktuell.mdb");
    for (const QString& v : {v1, v2}) {
        ASSERT_TRUE(QDir().mkpath(files::parentFolder(v)));
        writeFile(v, bytesOf(projectDatabase()));
        ASSERT_EQ(::chown(path(v).constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(path(v).constData(), 0664), 0);
        ASSERT_EQ(::chown(path(files::parentFolder(v)).constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(path(files::parentFolder(v)).constData(), 02775), 0);
    }
    const QString aside = projectDatabase() + QStringLiteral(".weg~");
    ASSERT_TRUE(QFile::rename(projectDatabase(), aside));
    ASSERT_EQ(::symlink("aktuell.mdb", path(projectDatabase()).constData()), 0);
    ASSERT_EQ(::symlink("v1/TRAVENNA.mdb", path(current).constData()), 0);
    const QString annasCopy = usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb");
    const auto rePoint = [&](const QString& name, const QString& text) {
        const QString made = name + QStringLiteral(".neu~");
        return ::symlink(path(text).constData(), path(made).constData()) == 0 &&
               ::rename(path(made).constData(), path(name).constData()) == 0;
    };
    const struct {
        const char* name;
        std::function<bool()> turn;
        std::function<bool()> putBack;
        QString endsNow;  // where the way ends now, by the names of its links
    } cases[] = {
        {"the link in the middle re-pointed", [&] { return rePoint(current, QStringLiteral("v2/TRAVENNA.mdb")); },
         [&] { return rePoint(current, QStringLiteral("v1/TRAVENNA.mdb")); }, v2},
        {"a link put in on the way",
         [&] {
             return QFile::rename(folder + QStringLiteral("/v1"), folder + QStringLiteral("/v1.weg")) &&
                    QFile::link(folder + QStringLiteral("/v2"), folder + QStringLiteral("/v1"));
         },
         [&] {
             return QFile::remove(folder + QStringLiteral("/v1")) &&
                    QFile::rename(folder + QStringLiteral("/v1.weg"), folder + QStringLiteral("/v1"));
         },
         v1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        const QByteArray in1 = bytesOf(v1);
        const QByteArray in2 = bytesOf(v2);
        // The administrator turns the way while Anna's program shows the
        // compaction question, after the start.
        StopPoint shown;
        OtherAccount::Running annas = anna.start([&] {
            shown.inChild();
            return savesAs(QStringLiteral("ANNA"), [&] { shown.standHere(); });
        });
        shown.inParent();
        ASSERT_TRUE(shown.reached());
        const bool done = c.turn();
        shown.goOn();
        const QString said = annas.finish();
        ASSERT_TRUE(done);
        const QString then = QStringLiteral("eine Verknüpfung auf ") + v1 +
                             QStringLiteral(" über die Verknüpfungen „aktuell.mdb“, „v1/TRAVENNA.mdb“");
        // What lies there now: the same first link, and where its way ends.
        const QString now = QStringLiteral("An der Stelle von ") + projectDatabase() +
                            QStringLiteral(" liegt eine Verknüpfung auf ") + current + QStringLiteral(", die weiter zu ") +
                            c.endsNow + QStringLiteral(" führt, und es gehört dem Konto ") +
                            files::accountName(0) + QLatin1Char('.');
        EXPECT_EQ(s(said), s(QStringLiteral("58 ") + turnedSinceStart(now, then, annasCopy) + QStringLiteral("|1")));
        EXPECT_TRUE(bytesOf(v1) == in1);
        EXPECT_TRUE(bytesOf(v2) == in2);
        EXPECT_EQ(labelsOf(annasCopy), (QStringList{"ANNA", "PROJ"}));

        // The way put back: the work goes into v1.
        ASSERT_TRUE(c.putBack());
        EXPECT_EQ(s(anna.run([&] { return savesAs(QStringLiteral("ANNA")); })), "saved|0");
        EXPECT_EQ(labelsOf(v1), (QStringList{"ANNA", "PROJ"}));
        EXPECT_TRUE(bytesOf(v2) == in2);
        writeFile(v1, in1);
    }
    ASSERT_TRUE(QFile::remove(projectDatabase()));
    ASSERT_TRUE(QFile::rename(aside, projectDatabase()));
}

// The folders on the way to the project count as its links do: the project
// folder kept elsewhere by an administrator's link (TE0000.00 -> lager/v1)
// and re-pointed to v2 while Anna works, or, under a link by design into a
// folder of the project (TRAVENNA.mdb -> daten/TRAVENNA.mdb), that folder
// renamed aside by a member and another of his put in its place: the name
// no longer leads where the start found the file, the link texts on the way
// being the same or not. The save stops as for a turned name, saying in
// which folder the file lay; nothing is written into either folder, and the
// work stays. With the way put back, the save goes where the start found it.
TEST_F(LinkedProjectsTest, AFolderOnTheWayTurnedBetweenStartAndSaveStopsTheSave)
{
    const QString projectFolder = db->projectFolder();
    const QString store = db->folder() + QStringLiteral("/lager");
    const QString v1 = store + QStringLiteral("/v1/TRAVENNA.mdb");
    const QString v2 = store + QStringLiteral("/v2/TRAVENNA.mdb");
    const QString folderAside = projectFolder + QStringLiteral(".weg~");
    const QString daten = projectFolder + QStringLiteral("/daten");
    const QString inDaten = daten + QStringLiteral("/TRAVENNA.mdb");
    const QString datenAside = daten + QStringLiteral(".alt");
    const QString dbAside = projectDatabase() + QStringLiteral(".weg~");
    const QByteArray project = bytesOf(projectDatabase());
    // A project's copy of root's in the group, in a folder of the group.
    const auto place = [&](const QString& file) {
        EXPECT_TRUE(QDir().mkpath(files::parentFolder(file)));
        writeFile(file, project);
        EXPECT_EQ(::chown(path(file).constData(), 0, Team), 0);
        EXPECT_EQ(::chmod(path(file).constData(), 0664), 0);
        EXPECT_EQ(::chown(path(files::parentFolder(file)).constData(), 0, Team), 0);
        EXPECT_EQ(::chmod(path(files::parentFolder(file)).constData(), 02775), 0);
    };
    const auto rePoint = [&](const QString& name, const QString& text) {
        const QString made = name + QStringLiteral(".neu~");
        return ::symlink(path(text).constData(), path(made).constData()) == 0 &&
               ::rename(path(made).constData(), path(name).constData()) == 0;
    };
    const QString annasCopy = usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb");
    const struct {
        const char* name;
        std::function<void()> lay;      // by the administrator, before the start
        std::function<bool()> turn;     // while Anna's program asks
        std::function<bool()> putBack;
        std::function<void()> clear;
        QString savedInto;              // where the start found the file
        QString other;                  // where the name leads after the turn
        QString then;                   // what lay there at the start
    } cases[] = {
        {"the project folder's link re-pointed by its administrator",
         [&] {
             place(v1);
             place(v2);
             ASSERT_TRUE(QFile::rename(projectFolder, folderAside));
             ASSERT_EQ(::symlink("lager/v1", path(projectFolder).constData()), 0);
         },
         [&] { return rePoint(projectFolder, QStringLiteral("lager/v2")); },
         [&] { return rePoint(projectFolder, QStringLiteral("lager/v1")); },
         [&] {
             ASSERT_TRUE(QFile::remove(projectFolder));
             ASSERT_TRUE(QFile::rename(folderAside, projectFolder));
         },
         v1, v2,
         plainFileThen() + QStringLiteral(", im Ordner ") + store +
             QStringLiteral("/v1 (der Name führt nicht mehr in diesen Ordner)")},
        {"a folder of a link by design renamed aside by a member, another of his in its place",
         [&] {
             place(inDaten);
             ASSERT_TRUE(QFile::rename(projectDatabase(), dbAside));
             ASSERT_EQ(::symlink("daten/TRAVENNA.mdb", path(projectDatabase()).constData()), 0);
         },
         [&] {
             return bernd.run([&] {
                 if (::rename(path(daten).constData(), path(datenAside).constData()) != 0 ||
                     ::mkdir(path(daten).constData(), 0775) != 0)
                     return QStringLiteral("not turned");
                 writeFile(inDaten, project);
                 return QStringLiteral("turned");
             }) == QStringLiteral("turned");
         },
         [&] {
             return QDir(daten).removeRecursively() && QFile::rename(datenAside, daten);
         },
         [&] {
             ASSERT_TRUE(QDir(daten).removeRecursively());
             ASSERT_TRUE(QFile::remove(projectDatabase()));
             ASSERT_TRUE(QFile::rename(dbAside, projectDatabase()));
         },
         inDaten, datenAside + QStringLiteral("/TRAVENNA.mdb"),
         QStringLiteral("eine Verknüpfung auf ") + inDaten + QStringLiteral(", im Ordner ") + daten +
             QStringLiteral(" (der Name führt nicht mehr in diesen Ordner)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usersFolder() + QStringLiteral("/ANNA")).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(c.lay());
        const QByteArray before = bytesOf(c.savedInto);
        StopPoint shown;
        OtherAccount::Running annas = anna.start([&] {
            shown.inChild();
            return savesAs(QStringLiteral("ANNA"), [&] { shown.standHere(); });
        });
        shown.inParent();
        ASSERT_TRUE(shown.reached());
        const bool done = c.turn();
        // Where the name leads now, before Anna's save could write anything.
        const QString otherNow = c.savedInto == inDaten ? inDaten : c.other;
        const QByteArray otherBefore = bytesOf(otherNow);
        shown.goOn();
        const QString said = annas.finish();
        ASSERT_TRUE(done);
        EXPECT_EQ(s(said), s(QStringLiteral("58 ") +
                             turnedSinceStart(files::whatLiesAtAndWhose(projectDatabase()), c.then, annasCopy) +
                             QStringLiteral("|1")));
        // Neither the file the start found (renamed aside with its folder,
        // for the member's turn) nor the one the name leads to now holds
        // anything of Anna's.
        EXPECT_TRUE(bytesOf(c.savedInto == inDaten ? c.other : c.savedInto) == before);
        EXPECT_TRUE(bytesOf(otherNow) == otherBefore);
        EXPECT_EQ(labelsOf(annasCopy), (QStringList{"ANNA", "PROJ"}));

        // The way put back: the work goes where the start found the file.
        ASSERT_TRUE(c.putBack());
        EXPECT_EQ(s(anna.run([&] { return savesAs(QStringLiteral("ANNA")); })), "saved|0");
        EXPECT_EQ(labelsOf(c.savedInto), (QStringList{"ANNA", "PROJ"}));
        ASSERT_NO_FATAL_FAILURE(c.clear());
    }
}

// The log another account's SQLite tool left beside the project, which
// Anna may not read, is told as such however the projects folder is
// written in the launcher's hand-off: with a "/" at its end, or with "/./"
// on its way. The file is what counts, not how its name is spelt.
TEST_F(SharedInstallationTest, AForeignLogIsToldWhateverTheWayTheProjectsFolderIsWritten)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount anna{65534, 65534, {}};
    ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0666), 0);
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(projectDatabase(), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'IM-LOG', 0)")));
    const QString log = Connection::writeAheadLogOf(projectDatabase());
    ASSERT_EQ(::chmod(path(log).constData(), 0600), 0);
    for (const QString& projects : {db->folder(), db->folder() + QLatin1Char('/'), db->folder() + QStringLiteral("/.")}) {
        SCOPED_TRACE(s(projects));
        const QStringList said = anna.run([&] {
                                         WorkingCopy::Place at = place();
                                         at.user = QStringLiteral("ANNA");
                                         at.projectsPath = projects;
                                         WorkingCopy copy;
                                         return textOf(copy.open(at, questions(WorkingCopy::Leftover::Keep)));
                                     })
                                     .split(QLatin1Char('|'));
        ASSERT_EQ(said.size(), 4) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(said[0].toInt(), int(Status::ForeignLog));
        EXPECT_TRUE(said[3].contains(QStringLiteral("Keine Leseberechtigung für "))) << s(said[3]);
        EXPECT_TRUE(said[3].contains(QStringLiteral("/travenna_mkdb' settle '"))) << s(said[3]);
        EXPECT_FALSE(files::entryExists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
    }
}

// A rollback journal that a killed SQLite tool left beside the project,
// where this account may not play it back (it may not write the project
// folder): the start is refused with the journal named and what to do; the
// project and the journal stay as they are.
TEST_F(SharedInstallationTest, AJournalThatTheAccountCannotPlayBackRefusesTheStart)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount anna{65534, 65534, {}};
    ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));
    ASSERT_EQ(::chmod(path(db->projectFolder()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0666), 0);
    const QString journal = Connection::journalOf(projectDatabase());
    const QByteArray project = bytesOf(projectDatabase());
    const QByteArray journalBytes = bytesOf(journal);

    const QStringList said = anna.run([this] { return startOf(QStringLiteral("ANNA")); }).split(QLatin1Char('|'));
    ASSERT_EQ(said.size(), 4) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(said[0].toInt(), int(Status::ProjectJournal));
    EXPECT_EQ(s(said[1]), s(projectDatabase()));
    EXPECT_TRUE(said[3].startsWith(QStringLiteral("Neben der Datenbank ") + projectDatabase() +
                                   QStringLiteral(" liegt das Rollback-Journal ") + journal))
        << s(said[3]);
    EXPECT_TRUE(said[3].contains(QStringLiteral("Keine Schreibberechtigung für ") + db->projectFolder()))
        << s(said[3]);
    EXPECT_TRUE(said[3].contains(QStringLiteral("Bitte löschen Sie es nicht."))) << s(said[3]);
    EXPECT_TRUE(bytesOf(projectDatabase()) == project);
    EXPECT_TRUE(bytesOf(journal) == journalBytes);
    EXPECT_FALSE(QFile::exists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
}

// A project database the account may not read is named as such, not as a
// working copy that cannot be made in the user's own folder, however the
// launcher's hand-off writes the projects folder: with a "/" at its end, or
// with "/./" on its way. What failed counts, not how its name is spelt: the
// message is the same but for the name as the hand-off gives it.
TEST_F(SharedInstallationTest, AProjectTheAccountMayNotReadIsNamed)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount anna{65534, 65534, {}};
    ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
    ASSERT_EQ(::chmod(path(projectDatabase()).constData(), 0600), 0);
    for (const QString& projects : {db->folder(), db->folder() + QLatin1Char('/'), db->folder() + QStringLiteral("/.")}) {
        SCOPED_TRACE(s(projects));
        const QString named = WorkingCopy::projectDatabaseOf(projects, db->projectFolder().section(QLatin1Char('/'), -1));
        const QStringList said = anna.run([&] {
                                         WorkingCopy::Place at = place();
                                         at.user = QStringLiteral("ANNA");
                                         at.projectsPath = projects;
                                         WorkingCopy copy;
                                         return textOf(copy.open(at, questions(WorkingCopy::Leftover::Keep)));
                                     })
                                     .split(QLatin1Char('|'));
        ASSERT_EQ(said.size(), 4) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(said[0].toInt(), int(Status::ProjectUnreadable));
        EXPECT_EQ(s(said[1]), s(named));
        EXPECT_EQ(said[2].toInt(), int(files::Cause::NoPermission));
        EXPECT_EQ(s(said[3]), s(QStringLiteral("Keine Leseberechtigung für ") + named + QStringLiteral(" (Konto ") +
                                files::accountName(anna.uid) + QStringLiteral(").")));
        EXPECT_FALSE(files::entryExists(usersFolder() + QStringLiteral("/ANNA/TRAVENNA.mdb")));
    }
}

// An installation for the members of one group: an account outside it that
// cannot make its folder in BENUTZER learns which group it is, rather than
// being sent to open BENUTZER to everybody.
TEST_F(SharedInstallationTest, AnAccountOutsideTheInstallationsGroupIsToldWhichGroup)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    constexpr gid_t Team = 65500;
    const OtherAccount member{65533, 65533, {Team}};
    const OtherAccount outsider{65534, 65534, {}};
    const KeptModes kept{db->folder()};
    ASSERT_EQ(::chown(path(db->folder()).constData(), 0, Team), 0);
    ASSERT_EQ(::chmod(path(db->folder()).constData(), 02775), 0);
    WorkingCopy::pathFor(place().programFolder, QStringLiteral("MUELLER"));
    ASSERT_EQ(modeOf(usersFolder()), mode_t(03770));
    auto starts = [this](const QString& user) {
        return [this, user] {
            WorkingCopy::Place at = place();
            at.user = user;
            WorkingCopy copy;
            const WorkingCopy::Start start = copy.open(at, questions(WorkingCopy::Leftover::Keep));
            return QStringLiteral("%1|%2|%3").arg(int(start.status)).arg(start.usersGroup).arg(start.inUsersGroup);
        };
    };
    EXPECT_EQ(s(outsider.run(starts(QStringLiteral("ANNA")))),
              s(QStringLiteral("%1|%2|0").arg(int(Status::NoUserFolder)).arg(files::groupName(Team))));
    EXPECT_EQ(s(member.run(starts(QStringLiteral("BERND")))).substr(0, 2), s(QStringLiteral("%1|").arg(int(Status::Opened))));
}

// Whoever owns BENUTZER can rename every user's folder in it away. Root or
// the installation's administrator should; any other owner, or a link in its
// place, is told at every start, which goes on. A link into a folder of
// another account is never followed.
TEST_F(SharedInstallationTest, AnOwnerOfBenutzerWhoCouldTakeFoldersAwayIsNamed)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const KeptModes kept{db->folder()};
    ASSERT_EQ(::chown(path(db->folder()).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(path(db->folder()).constData(), 0755), 0);
    const QString elsewhere = db->folder() + QStringLiteral("/anderswo");
    const struct {
        const char* name;
        bool link;       // BENUTZER is a link to elsewhere
        uid_t owner;     // of BENUTZER or of where the link leads
        Status status;
        bool ownerNamed;
    } cases[] = {
        {"a folder of root", false, 0, Status::Opened, false},
        {"a folder of another account", false, 65534, Status::Opened, true},
        {"a link to a folder of root", true, 0, Status::Opened, false},
        {"a link to a folder of another account", true, 65534, Status::ForeignUsersFolder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(usersFolder());
        QDir(usersFolder()).removeRecursively();
        QDir(elsewhere).removeRecursively();
        const QString folder = c.link ? elsewhere : usersFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(path(folder).constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path(folder).constData(), 01777), 0);
        if (c.link) {
            ASSERT_TRUE(QFile::link(elsewhere, usersFolder()));
        }
        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(place(), questions(WorkingCopy::Leftover::Keep));
        EXPECT_EQ(start.status, c.status);
        EXPECT_EQ(s(start.usersFolderLink), c.link ? s(elsewhere) : "");
        EXPECT_EQ(s(start.usersFolderOwner), c.ownerNamed ? s(files::accountName(c.owner)) : "");
        if (c.status == Status::ForeignUsersFolder) {
            EXPECT_EQ(s(start.owner), s(files::accountName(c.owner)));
            EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/MUELLER")));
        }
        copy.close();
        copy.release();
    }
    QFile::remove(usersFolder());
}

// In BENUTZER's place lies no folder (a file, a link that leads nowhere or
// to a file): no user's folder can be made there. The start says what lies
// there, and nothing is made, not where a link leads either.
TEST_F(SharedInstallationTest, ABenutzerThatIsNoFolderIsNamedAndNothingIsMadeThroughIt)
{
    const QString nowhere = db->folder() + QStringLiteral("/nirgends");
    const QString aFile = db->folder() + QStringLiteral("/eine Datei");
    writeFile(aFile, "x");
    const struct {
        const char* name;
        std::function<void()> plant;
        QString what;
    } cases[] = {
        {"a file", [&] { writeFile(usersFolder(), "x"); }, QStringLiteral("eine Datei")},
        {"a link that leads nowhere", [&] { ASSERT_TRUE(QFile::link(nowhere, usersFolder())); },
         QStringLiteral("eine Verknüpfung auf ") + nowhere + QStringLiteral(", die ins Leere führt")},
        {"a link to a file", [&] { ASSERT_TRUE(QFile::link(aFile, usersFolder())); },
         QStringLiteral("eine Verknüpfung auf ") + aFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.plant());
        WorkingCopy copy;
        const WorkingCopy::Start start = copy.open(place(), questions(WorkingCopy::Leftover::Keep));
        EXPECT_EQ(start.status, Status::UsersFolderNotAFolder);
        EXPECT_EQ(s(start.named), s(usersFolder()));
        EXPECT_EQ(s(start.inPlace), s(c.what));
        EXPECT_EQ(s(start.usersGroup), "");
        EXPECT_FALSE(files::entryExists(nowhere));
        EXPECT_EQ(bytesOf(aFile), QByteArray("x"));
        EXPECT_FALSE(QFileInfo(usersFolder()).isDir());
        EXPECT_FALSE(copy.connection());
        copy.release();
        ASSERT_TRUE(QFile::remove(usersFolder()));
    }
}

// A gate whose work throws (an exception, or an ASSERT that gives up inside
// it) lets its child go first: the exception comes out and the test fails,
// rather than waiting for ever on a child that waits for an open that never
// comes. The child itself ends as it should, having seen no open.
TEST(OpenGateTest, AGateWhoseWorkThrowsEndsTheTest)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const OtherAccount anna{65534, 65534, {}};
    QString thrown;
    try {
        actWhenOpened(anna, dir.filePath(QStringLiteral("nie.txt")), [] {},
                      [] { throw RuntimeError(5, QStringLiteral("die Arbeit bricht ab")); });
    } catch (const RuntimeError& e) {
        thrown = e.description();
    }
    EXPECT_EQ(s(thrown), "die Arbeit bricht ab");
}

// A child that does not end as it should fails the test, whatever its text.
TEST(OtherAccountTest, AChildThatDoesNotEndWellFailsTheTest)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    const OtherAccount anna{65534, 65534, {}};
    EXPECT_NONFATAL_FAILURE(anna.run([] {
        ::_exit(3);
        return QString();
    }),
                            "ended with status 3");
    EXPECT_NONFATAL_FAILURE(anna.run([] {
        ::raise(SIGKILL);
        return QString();
    }),
                            "died of signal 9");
    EXPECT_EQ(s(anna.run([] { return QStringLiteral("gut"); })), "gut");
}

}  // namespace
