// A journal (or a write-ahead log) beside a database is played into it only
// where every account that may write it may write the database too. SQLite
// gives a journal the database's permission bits (under an access control
// list the group's bits are the list's mask), in a set-group-id folder the
// folder's group, and no list: a member whom the database's list or group
// keeps from writing the database may still write a journal beside it, and
// choose what it plays back. Each path that meets a journal (the transfer's
// opening, a start's play-back, the database tool that root runs as the
// boxes offer it) leaves the database as it lies and names the journal;
// one that only those who may write the database may write (a member's
// killed tool where the team may write the database, the program's own
// journal, which it makes with the database's rights) is played back
// without a word.
//
// The project P-0816 of the team (2775 root:team); Anna, Bernd and Clara
// are members of the team, Bernd also of the other group. Clara writes the
// pages of a copy of her own, which holds a data set of hers, into whatever
// journal or log she may write.

#include "AccessLists.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "HeldName.h"
#include "LeftJournal.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RuntimeError.h"
#include "ShellQuote.h"
#include "ShortLockWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <optional>

namespace {

using namespace members;

std::string s(const QString& q) { return q.toStdString(); }
QByteArray path(const QString& p) { return QFile::encodeName(p); }

class JournalWritersTest : public ::testing::Test {
public:
    const AccountBook book{{Bernd, Clara}, {{Team, {Anna, Bernd, Clara}}, {Other, {Bernd}}}};
    const OtherAccount anna{Anna, Anna, {Team}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team, Other}, &book};
    const OtherAccount clara{Clara, Clara, {Team}, &book};
    // Root, who sees the installation's accounts as every other program
    // does (the tool run by a command he pastes).
    const OtherAccount root{0, 0, {}, &book};

    QTemporaryDir dir;
    QString folder;
    QString database;
    QString programFolder;
    QString claras;  // her own folder
    QByteArray committed;

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(makeTeamProject(dir.path(), QStringLiteral("P-0816"), Team, database));
        folder = dir.filePath(QStringLiteral("P-0816"));
        committed = bytesOf(database);
        // The tool beside the program, root's alone wherever the build lies.
        programFolder = dir.filePath(QStringLiteral("programm"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder, true));
        ProgramSettings::current().programFolder = programFolder;
        claras = dir.filePath(QStringLiteral("clara"));
        ASSERT_TRUE(QDir().mkpath(claras));
        ASSERT_EQ(::chown(path(claras), Clara, Clara), 0);
        ASSERT_EQ(::chmod(path(claras), 0700), 0);
        lockWait.emplace(200);
    }
    void TearDown() override
    {
        ProgramSettings::reset();
    }

    QString journal() const { return Connection::journalOf(database); }
    QString log() const { return Connection::writeAheadLogOf(database); }

    // Clara writes the pages of her own copy (holding her data set CLARA)
    // into the journal or log that lies beside the database, as far as she
    // may: "written", or "refused" where she may not open it for writing.
    QString claraWritesHerPages(const QString& side)
    {
        return clara.run([&] {
            const QString copy = claras + QStringLiteral("/kopie.mdb");
            QFile::remove(copy);
            if (!QFile::copy(database + QStringLiteral(".committed"), copy))
                return QStringLiteral("not copied");
            {
                ConnectionPtr c = Connection::openExisting(copy);
                c->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (99,'CLARA')");
                c->close();
            }
            QString pages;
            if (side.endsWith(QLatin1String("-wal"))) {
                leaveInWriteAheadLog(copy, QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (98, 'CLARA2')"));
                pages = Connection::writeAheadLogOf(copy);
            } else {
                leaveHotJournal(copy);
                pages = Connection::journalOf(copy);
            }
            if (::testing::Test::HasFatalFailure())
                return QStringLiteral("not made");
            QFile into(side);
            if (!into.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Truncate))
                return QStringLiteral("refused");
            return into.write(bytesOf(pages)) > 1000 ? QStringLiteral("written") : QStringLiteral("short");
        });
    }

    // An opening by another account: "opened", or the text of what it threw.
    static QString openedAs(const OtherAccount& who, const std::function<void()>& open)
    {
        return who.run([&] {
            try {
                open();
                return QStringLiteral("opened");
            } catch (const RuntimeError& e) {
                return e.description();
            }
        });
    }
    // A command as root pastes it: "done" when it ends with status 0, else
    // what it said.
    QString pastedByRoot(const QString& command)
    {
        return root.run([&] {
            const Pasted pasted = runPasted(command);
            return pasted.status == 0 ? QStringLiteral("done") : pasted.output;
        });
    }
    // What root's program does with a journal beside the database: "opened"
    // (or "done"), else what it said.
    struct Opening {
        const char* name;
        std::function<QString(JournalWritersTest&)> open;
    };
    // Root's openings that meet a journal and would play it back: a file of a
    // kind opened for writing (the archive at a start), the start's
    // play-back of the project, and the transfer's opening.
    static std::vector<Opening> rootsOpenings()
    {
        using T = JournalWritersTest;
        return {
            {"a file of a kind opened for writing",
             [](T& t) {
                 return openedAs(t.root,
                                 [&] { Connection::openOfKind(t.database, {QStringLiteral("E1")}, true)->close(); });
             }},
            {"the start's play-back of the project",
             [](T& t) {
                 return openedAs(t.root,
                                 [&] { Connection::settleJournal(files::HeldName(t.database, files::Use::Write)); });
             }},
            {"the transfer's opening", [](T& t) { return openedAs(t.root, [&] { t.openShared(true); }); }},
        };
    }
    void openShared(bool forWriting)
    {
        Connection::openShared(files::HeldName(database, files::Use::Write), forWriting, {QStringLiteral("E1")})
            ->close();
    }

    std::optional<ShortLockWait> lockWait;
};

// Clara, whom the list keeps to reading the database, or whom its group
// keeps out, and whom the folder's list keeps from writing the folder,
// writes her pages into the journal or log that another account's killed
// program left, which she may write: nobody's opening, nor the tool that
// root runs as the box would offer it, plays them into the database; each
// names the journal or log. (Where she may write the folder, she may put a
// database of her own under the name anyway: JournalChangers_test.cpp.)
TEST_F(JournalWritersTest, AJournalOrLogThatAccountsMayWriteThatMayNotWriteTheDatabaseIsNeverPlayedBack)
{
    using T = JournalWritersTest;
    // The folder keeps her from writing it too: an account that may write
    // the folder may put a database of its own under the name, and a
    // journal it may write keeps it out of nothing.
    const auto folderKeepsClaraOut = [](T& t) { ASSERT_TRUE(setfacl(t.folder, QStringLiteral("u:%1:r-x").arg(Clara))); };
    const auto listKeepsClaraOut = [&](T& t) {
        ASSERT_TRUE(setfacl(t.database, QStringLiteral("u:%1:r--").arg(Clara)));
        folderKeepsClaraOut(t);
    };
    // Bernd's SQLite tool, killed in the middle of a write: its journal is
    // Bernd's, of the folder's group, with the database's bits.
    const auto berndsKilledTool = [](T& t) {
        ASSERT_EQ(s(t.bernd.run([&] {
                      leaveHotJournal(t.database);
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
                  })),
                  "left");
    };
    struct Case {
        const char* name;
        std::function<void(T&)> arrange;  // the database's rights, then what a killed program left
        QString side;                     // the journal or the log
        std::function<QString(T&)> open;  // "opened", "done", or what it said
        QString writer;                   // whom the text names as one who may write it
    };
    const Case cases[] = {
        {"the list keeps Clara to reading; Bernd picks the project for the transfer",
         [&](T& t) {
             listKeepsClaraOut(t);
             berndsKilledTool(t);
         },
         journal(), [](T& t) { return openedAs(t.bernd, [&] { t.openShared(true); }); },
         files::accountName(Clara)},
        {"the same; Anna's start plays the project's journal back",
         [&](T& t) {
             listKeepsClaraOut(t);
             berndsKilledTool(t);
         },
         journal(),
         [](T& t) {
             return openedAs(t.anna, [&] { Connection::settleJournal(files::HeldName(t.database, files::Use::Write)); });
         },
         files::accountName(Clara)},
        {"no list on the database: the database of the other group, which Clara is not in, in a folder she "
         "may not write; Bernd exports into it",
         [&](T& t) {
             ASSERT_EQ(::chown(path(t.database), 0, Other), 0);
             folderKeepsClaraOut(t);
             berndsKilledTool(t);
         },
         journal(), [](T& t) { return openedAs(t.bernd, [&] { t.openShared(true); }); }, files::accountName(Clara)},
        {"the list keeps Clara to reading; root pastes the tool's settle with Bernd's rights",
         [&](T& t) {
             listKeepsClaraOut(t);
             berndsKilledTool(t);
         },
         journal(), [](T& t) { return t.pastedByRoot(leftjournal::settleCommandAs(t.database, Bernd, Team)); },
         files::accountName(Clara)},
        {"the list keeps Clara to reading; root's killed writer left its log, root pastes the tool's settle",
         [&](T& t) {
             listKeepsClaraOut(t);
             ASSERT_NO_FATAL_FAILURE(
                 leaveInWriteAheadLog(t.database, QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (50, 'ROOT')")));
             // As root's SQLite gives it: the database's owner, group and bits.
             ASSERT_EQ(::chown(path(t.log()), 0, Team), 0);
             ASSERT_EQ(::chmod(path(t.log()), 0664), 0);
         },
         log(), [](T& t) { return t.pastedByRoot(leftjournal::settleCommand(t.database)); }, files::accountName(Clara)},
        {"presets of root's that the other group may write, in a folder whose default list lets the team write; "
         "root pastes the tool's settle on his killed write's journal",
         [&](T& t) {
             ASSERT_EQ(::chown(path(t.database), 0, 0), 0);
             ASSERT_EQ(::chmod(path(t.database), 0644), 0);
             ASSERT_TRUE(setfacl(t.database, QStringLiteral("g:%1:rw-").arg(Other)));
             ASSERT_TRUE(setfacl(t.folder, QStringLiteral("g:%1:rwx").arg(Team), true));
             folderKeepsClaraOut(t);
             ASSERT_NO_FATAL_FAILURE(leaveHotJournal(t.database));
         },
         journal(), [](T& t) { return t.pastedByRoot(leftjournal::settleCommand(t.database)); },
         files::accountName(Clara)},
    };
    ASSERT_TRUE(QFile::copy(database, database + QStringLiteral(".committed")));
    ASSERT_EQ(::chmod(path(database + QStringLiteral(".committed")), 0644), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on the database as committed, with its own rights.
        for (const QString& left : {journal(), log(), database + QStringLiteral("-shm")})
            QFile::remove(left);
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), database}), 0);
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), folder}), 0);
        writeFile(database, committed);
        ASSERT_EQ(::chown(path(database), 0, Team), 0);
        ASSERT_EQ(::chmod(path(database), 0664), 0);
        ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
        ASSERT_TRUE(files::isPlainFile(c.side));
        ASSERT_EQ(s(claraWritesHerPages(c.side)), "written");
        const QByteArray unfinished = bytesOf(database);
        const QByteArray hers = bytesOf(c.side);

        const QString told = c.open(*this);
        EXPECT_NE(s(told), "opened");
        EXPECT_NE(s(told), "done");
        EXPECT_TRUE(told.contains(c.side)) << s(told);
        EXPECT_TRUE(told.contains(c.writer)) << s(told);
        EXPECT_FALSE(told.contains(QStringLiteral(" settle '"))) << s(told);
        EXPECT_TRUE(bytesOf(database) == unfinished);
        EXPECT_TRUE(bytesOf(c.side) == hers);
    }
}

// A journal that only those who may write the database may write is
// played back by the next account that may write it, without a box: the
// journal of a member's SQLite tool killed where the team may write the
// database (SQLite gives it the database's bits and the folder's group,
// the team's), and the journal of the program's own export, killed in the
// middle of its write, where the list keeps Clara to reading: the program
// made it with the database's list, and Clara may not write it.
TEST_F(JournalWritersTest, AJournalOnlyThoseWhoMayWriteTheDatabaseMayWriteIsPlayedBackWithoutABox)
{
    using T = JournalWritersTest;
    struct Case {
        const char* name;
        QString list;  // the database's list, beyond its bits
        std::function<void(T&)> leave;
    };
    const Case cases[] = {
        {"a member's killed SQLite tool, the team may write the database", QString(),
         [](T& t) {
             ASSERT_EQ(s(t.bernd.run([&] {
                           leaveHotJournal(t.database);
                           return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left")
                                                                     : QStringLiteral("left");
                       })),
                       "left");
         }},
        {"the program's own export killed in its write, the list keeps Clara to reading",
         QStringLiteral("u:%1:r--").arg(Clara),
         [](T& t) {
             // Bernd's program, writing into the other project through the
             // layer of the program, killed before its commit.
             int ready[2];
             ASSERT_EQ(::pipe(ready), 0);
             const pid_t program = ::fork();
             ASSERT_GE(program, 0);
             if (program == 0) {
                 ::close(ready[0]);
                 if (!t.book.lay() || ::setgroups(2, std::array<gid_t, 2>{Team, Other}.data()) != 0 ||
                     ::setgid(Bernd) != 0 || ::setuid(Bernd) != 0)
                     ::_exit(2);
                 // Held open, its write unfinished, until the kill.
                 ConnectionPtr c;
                 try {
                     c = Connection::openShared(files::HeldName(t.database, files::Use::Write), true,
                                                {QStringLiteral("E1")});
                     c->execute("PRAGMA cache_size=5");
                     c->begin();
                     for (int i = 11; i <= 3000; ++i)
                         c->execute("INSERT INTO [E1] ([ID],[KOM]) VALUES (?,?)",
                                    {Variant(int32_t(i)), Variant(QString(50, 't'))});
                     c->execute("UPDATE [E1] SET [KEN]='halb'");
                 } catch (...) {
                     ::_exit(3);
                 }
                 OtherAccount::tell(ready[1]);
                 for (;;)
                     ::pause();
             }
             ::close(ready[1]);
             const bool reached = OtherAccount::told(ready[0]);
             ::close(ready[0]);
             ::kill(program, SIGKILL);
             ::waitpid(program, nullptr, 0);
             ASSERT_TRUE(reached) << "the export ended early";
             ASSERT_FALSE(bytesOf(t.database) == t.committed) << "the write did not reach the file";
         }},
    };
    ASSERT_TRUE(QFile::copy(database, database + QStringLiteral(".committed")));
    ASSERT_EQ(::chmod(path(database + QStringLiteral(".committed")), 0644), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(journal());
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), database}), 0);
        writeFile(database, committed);
        if (!c.list.isEmpty()) {
            ASSERT_TRUE(setfacl(database, c.list));
        }
        ASSERT_NO_FATAL_FAILURE(c.leave(*this));
        ASSERT_TRUE(files::isPlainFile(journal()));
        EXPECT_EQ(files::ownerOf(journal()), Bernd);
        // Nobody may write it but those who may write the database.
        if (!c.list.isEmpty()) {
            EXPECT_EQ(s(claraWritesHerPages(journal())), "refused");
            EXPECT_EQ(files::groupOf(journal()), Team);
        }
        EXPECT_EQ(s(openedAs(anna, [&] { openShared(true); })), "opened");
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_TRUE(bytesOf(database) == committed);
        EXPECT_EQ(labelsOf(database), QStringList(10, QStringLiteral("PROJ")));
    }
}

// A write that made a table, stopped in the middle: the file's schema names
// a table its header does not count pages for, and only its journal holds
// the last commit.
// Every path that plays a journal back ends it, reading the file only as
// SQLite gives it after the play-back: the tool's settle as root pastes it
// (for a journal of his), the opening of a file of a kind for writing (the
// archive at a start), the start's play-back of the project and the
// transfer's opening. The file is its last commit again, and no journal is
// left.
TEST_F(JournalWritersTest, AKilledWriteThatMadeATableIsEndedByEveryPathThatPlaysItBack)
{
    std::vector<Opening> paths{
        {"the tool's settle", [](JournalWritersTest& t) { return t.pastedByRoot(leftjournal::settleCommand(t.database)); }}};
    for (const Opening& o : rootsOpenings())
        paths.push_back(o);
    for (const Opening& p : paths) {
        SCOPED_TRACE(p.name);
        QFile::remove(journal());
        writeFile(database, committed);
        ASSERT_NO_FATAL_FAILURE(
            leaveHotJournalOfAWriteThatMadeATable(database, QStringLiteral("ZZHALB"),
                                                  QStringLiteral("UPDATE E1 SET KEN='halb'")));
        const QString ended = p.open(*this);
        EXPECT_TRUE(ended == QLatin1String("opened") || ended == QLatin1String("done")) << s(ended);
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_FALSE(Connection::tableNamesOf(database).contains(QStringLiteral("ZZHALB")));
        EXPECT_EQ(labelsOf(database), QStringList(10, QStringLiteral("PROJ")));
        EXPECT_EQ(Connection::openExisting(database)->scalar(QStringLiteral("PRAGMA integrity_check")),
                  Variant("ok"));
    }
}

// A journal may name a further file at its end (as SQLite names the
// super-journal of a transaction over several databases), and whether that
// file is there decides whether SQLite plays the journal back: Bernd, who
// may write the journal of his killed tool, names a file in a folder only
// root may look into, there or not. Root's openings (a file of a kind for
// writing, the start's play-back of the project, the transfer's opening)
// do not look: each says the same either way, with the command that leaves
// it to the tool, run with Bernd's rights, and nothing changes.
TEST_F(JournalWritersTest, ANameAJournalGivesIsNotLookedAtWithTheRightsOfWhoeverOpens)
{
    const QString hidden = dir.filePath(QStringLiteral("nur-root"));
    const QString named = hidden + QStringLiteral("/wichtig");
    ASSERT_TRUE(QDir().mkpath(hidden));
    ASSERT_EQ(::chmod(path(hidden), 0700), 0);
    for (const Opening& o : rootsOpenings()) {
        SCOPED_TRACE(o.name);
        QStringList told;
        for (const bool there : {true, false}) {
            SCOPED_TRACE(there ? "the file named is there" : "the file named is not there");
            QFile::remove(named);
            if (there)
                writeFile(named, "nur root");
            QFile::remove(journal());
            writeFile(database, committed);
            ASSERT_EQ(s(bernd.run([&] {
                          leaveHotJournal(database);
                          if (!::testing::Test::HasFatalFailure())
                              nameASuperJournal(journal(), named);
                          return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid")
                                                                    : QStringLiteral("laid");
                      })),
                      "laid");
            const QByteArray unfinished = bytesOf(database);
            const QByteArray hisJournal = bytesOf(journal());
            told << o.open(*this);
            EXPECT_TRUE(told.last().contains(journal())) << s(told.last());
            // The tool's settle, with Bernd's rights (by his name where the
            // machine knows it).
            EXPECT_TRUE(told.last().contains(QStringLiteral("travenna_mkdb' settle '") + database + QLatin1Char('\'')))
                << s(told.last());
            EXPECT_TRUE(told.last().contains(QString::number(Bernd) + QLatin1Char('\''))) << s(told.last());
            EXPECT_TRUE(bytesOf(database) == unfinished);
            EXPECT_TRUE(bytesOf(journal()) == hisJournal);
            EXPECT_EQ(files::entryExists(named), there);
        }
        EXPECT_EQ(s(told[0]), s(told[1]));
    }
}

// The tool's settle on a database that another tool left in write-ahead-log
// mode, killed with its log and the log's index beside it: the log is
// played in, and neither it nor its index is left.
TEST_F(JournalWritersTest, TheToolLeavesNoLogIndexBesideADatabaseItReturnsToTheRollbackJournal)
{
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(database, QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (50, 'LOG')")));
    writeFile(database + QStringLiteral("-shm"), QByteArray(32768, '\0'));
    EXPECT_EQ(s(pastedByRoot(leftjournal::settleCommand(database))), "done");
    EXPECT_FALSE(files::entryExists(log()));
    EXPECT_FALSE(files::entryExists(database + QStringLiteral("-shm")));
    EXPECT_FALSE(headerSaysWriteAheadLog(database));
    EXPECT_TRUE(labelsOf(database).contains(QStringLiteral("LOG")));
}

// Without /proc in the program's view (a container or a sandbox that
// leaves it out) no file held can be reached by its descriptor: the opening
// of a file of a kind, the start's look at the project and the transfer's
// opening each say so, naming the database and the cause.
TEST_F(JournalWritersTest, WithoutProcInItsViewAnOpeningNamesTheCause)
{
    using T = JournalWritersTest;
    const struct {
        const char* name;
        std::function<void(T&)> open;
    } openings[] = {
        {"a file of a kind", [](T& t) { Connection::openOfKind(t.database, {QStringLiteral("E1")}, true)->close(); }},
        {"the start's look at the project",
         [](T& t) { Connection::settleJournal(files::HeldName(t.database, files::Use::Write)); }},
        {"the transfer's opening", [](T& t) { t.openShared(true); }},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        const QString said = OtherAccount::inChild(
                                 0,
                                 []() -> OtherAccount::Unprepared {
                                     if (::unshare(CLONE_NEWNS) != 0 ||
                                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                                         ::umount2("/proc", MNT_DETACH) != 0)
                                         return OtherAccount::Refusal{"no view without /proc", 1};
                                     return std::nullopt;
                                 },
                                 [&] {
                                     try {
                                         o.open(*this);
                                         return QStringLiteral("opened");
                                     } catch (const RuntimeError& e) {
                                         return e.description();
                                     }
                                 })
                                 .finish();
        EXPECT_TRUE(said.contains(database)) << s(said);
        EXPECT_TRUE(said.contains(QStringLiteral("/proc/self/fd"))) << s(said);
        EXPECT_TRUE(bytesOf(database) == committed);
    }
}

// The tool speaks as the installation's, whatever the database, in every
// subcommand: a link under the journal's name is to be removed by whoever
// looks after the installation, for settle and remove-journal alike.
TEST_F(JournalWritersTest, TheToolNamesOneKeeperInEverySubcommand)
{
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("anderswo")), journal()));
    const QString tool = shellQuoted(programFolder + QStringLiteral("/travenna_mkdb"));
    for (const char* subcommand : {"settle", "remove-journal"}) {
        SCOPED_TRACE(subcommand);
        const QString said = pastedByRoot(tool + QLatin1Char(' ') + QLatin1String(subcommand) + QLatin1Char(' ') +
                                          shellQuoted(database));
        EXPECT_TRUE(said.contains(QStringLiteral("Verwalter der Installation")) ||
                    said.contains(QStringLiteral("looks after the installation")))
            << s(said);
        EXPECT_FALSE(said.contains(QStringLiteral("Verwalter des Projekts"))) << s(said);
        EXPECT_FALSE(said.contains(QStringLiteral("looks after the project"))) << s(said);
        EXPECT_TRUE(QFileInfo(journal()).isSymLink());
    }
}

}  // namespace
