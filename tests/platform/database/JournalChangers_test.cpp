// Who may change a database is whoever may change what its name holds, as
// the kernel lets it: write the file, or, in a folder that is not sticky,
// write and search the folder (and rename a file of his own over its name).
// A journal is played back where every account that may write it may
// change the database so; an account that the database's list keeps to
// reading, but that may write the folder, keeps nobody out by a refusal.
// Where the journal is refused, the box offers each way out with what it
// costs, and each command it gives does what the box says. The journal
// SQLite plays back is the journal judged, whoever exchanges names in the
// folder meanwhile; and a journal is never played back on the strength of
// the account list, which cannot see the groups a session carries.
//
// The project P-0816 of the team (2775 root:team), its database 0664
// root:team. Anna, Bernd and Clara are members of the team. Bernd's SQLite
// tool, killed in the middle of a write, leaves its hot journal (Bernd's,
// of the team, with the database's bits).

#include "AccessLists.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "HeldName.h"
#include "LeftJournal.h"
#include "OfferedCommand.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RuntimeError.h"
#include "StandIn.h"
#include "ShortLockWait.h"
#include "SystemKeeps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <optional>

namespace {

using namespace members;

std::string s(const QString& q) { return q.toStdString(); }

// Whether the account list this process reads has an entry of account.
bool known(uid_t account)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    return ::getpwuid_r(account, &entry, buffer, sizeof buffer, &found) == 0 && found;
}
QByteArray path(const QString& p) { return QFile::encodeName(p); }

class JournalChangersTest : public ::testing::Test {
public:
    const AccountBook book{{Bernd, Clara}, {{Team, {Anna, Bernd, Clara}}}};
    const OtherAccount anna{Anna, Anna, {Team}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team}, &book};
    const OtherAccount clara{Clara, Clara, {Team}, &book};
    const OtherAccount root{0, 0, {}, &book};

    QTemporaryDir dir;
    QString folder;
    QString database;
    QString programFolder;
    QByteArray committed;
    std::optional<ShortLockWait> lockWait;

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
        programFolder = dir.filePath(QStringLiteral("programm"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder, true));
        ProgramSettings::current().programFolder = programFolder;
        lockWait.emplace(200);
    }
    void TearDown() override
    {
        ProgramSettings::reset();
    }

    QString journal() const { return Connection::journalOf(database); }

    // Bernd's SQLite tool, killed in the middle of a write.
    void berndsKilledTool()
    {
        ASSERT_EQ(s(bernd.run([&] {
                      leaveHotJournal(database);
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
                  })),
                  "left");
        ASSERT_TRUE(files::isPlainFile(journal()));
    }
    // The pages of a copy that holds a data set CLARA, as a hot journal of
    // that copy leaves them.
    QByteArray clarasPages()
    {
        const QString copy = dir.filePath(QStringLiteral("kopie.mdb"));
        QFile::remove(copy);
        writeFile(copy, committed);
        {
            ConnectionPtr c = Connection::openExisting(copy);
            c->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (99,'CLARA')");
            c->close();
        }
        leaveHotJournal(copy);
        return bytesOf(Connection::journalOf(copy));
    }
    // Who writes the pages of CLARA into the journal, as far as he may:
    // "written" or "refused".
    QString writesPagesAs(const OtherAccount& who, const QByteArray& pages)
    {
        return who.run([&] {
            QFile into(journal());
            if (!into.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Truncate))
                return QStringLiteral("refused");
            return into.write(pages) == pages.size() ? QStringLiteral("written") : QStringLiteral("short");
        });
    }
    // A start of the project by who: "opened", else what it said.
    QString startAs(const OtherAccount& who)
    {
        return who.run([&] {
            try {
                Connection::settleJournal(files::HeldName(database, files::Use::Write));
                return QStringLiteral("opened");
            } catch (const RuntimeError& e) {
                return e.description();
            }
        });
    }
    QString transferAs(const OtherAccount& who)
    {
        return who.run([&] {
            try {
                Connection::openShared(files::HeldName(database, files::Use::Write), true, {QStringLiteral("E1")})
                    ->close();
                return QStringLiteral("opened");
            } catch (const RuntimeError& e) {
                return e.description();
            }
        });
    }
    struct Outcome {
        int status;
        QString output;
    };
    Outcome pastedByRoot(const QString& command)
    {
        const QString said = root.run([&] {
            const Pasted pasted = runPasted(command);
            return QString::number(pasted.status) + QLatin1Char('\n') + pasted.output;
        });
        const qsizetype line = said.indexOf(QLatin1Char('\n'));
        return {said.left(line).toInt(), said.mid(line + 1)};
    }
    // The labels of the database file as it lies, without the journal
    // beside it (which an opening by SQLite would play back): read from a
    // copy of its bytes.
    QStringList labelsAsItLies() const
    {
        const QString copy = dir.filePath(QStringLiteral("wie-sie-liegt.mdb"));
        QFile::remove(copy);
        QFile::remove(Connection::journalOf(copy));
        writeFile(copy, bytesOf(database));
        return labelsOf(copy);
    }
    bool intact() const
    {
        return Connection::openExisting(database)->scalar(QStringLiteral("PRAGMA integrity_check")) == Variant("ok");
    }
};

// The database's list keeps Clara to reading, but she may write the folder,
// which is not sticky: she may put a file of her own under the database's
// name whenever she likes. Bernd's journal, which she may write too, is
// played back by every path without a box: a refusal would keep her out of
// nothing, and would leave the project torn.
TEST_F(JournalChangersTest, AJournalOfAnAccountThatMayReplaceTheDatabaseIsPlayedBackWithoutABox)
{
    struct Case {
        const char* name;
        std::function<QString(JournalChangersTest&)> open;
    };
    const Case cases[] = {
        {"Anna's start", [](JournalChangersTest& t) { return t.startAs(t.anna); }},
        {"root's start", [](JournalChangersTest& t) { return t.startAs(t.root); }},
        {"Anna's transfer", [](JournalChangersTest& t) { return t.transferAs(t.anna); }},
        {"root pastes the tool's settle",
         [](JournalChangersTest& t) {
             const Outcome pasted = t.pastedByRoot(leftjournal::settleCommand(t.database));
             return pasted.status == 0 ? QStringLiteral("opened") : pasted.output;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(journal());
        writeFile(database, committed);
        ASSERT_TRUE(setfacl(database, QStringLiteral("u:%1:r--").arg(Clara)));
        ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
        ASSERT_FALSE(bytesOf(database) == committed);
        EXPECT_EQ(s(c.open(*this)), "opened");
        EXPECT_FALSE(files::entryExists(journal()));
        EXPECT_EQ(labelsOf(database), QStringList(10, QStringLiteral("PROJ")));
        EXPECT_TRUE(intact());
    }
}

// The same with Clara kept from the folder too: now the journal is refused,
// and the box says what each way out costs and gives its command. Each
// command, pasted by root as the box gives it, does what the box says: the
// database back from its backup and the journal removed, or the journal
// played back by root's own choice. A removal without the backup says that
// the database then holds the unfinished write; no way leaves the database
// damaged without a word.
TEST_F(JournalChangersTest, AJournalAnAccountKeptFromTheFolderTooMayWriteIsRefusedWithEveryWayOutAndItsCommand)
{
    const QByteArray hers = clarasPages();
    enum class Way { RestoreThenRemove, RemoveWithoutRestoring, PlayBackByChoice };
    for (const Way way : {Way::RestoreThenRemove, Way::RemoveWithoutRestoring, Way::PlayBackByChoice}) {
        SCOPED_TRACE(int(way));
        QFile::remove(journal());
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), folder}), 0);
        writeFile(database, committed);
        ASSERT_TRUE(setfacl(database, QStringLiteral("u:%1:r--").arg(Clara)));
        ASSERT_TRUE(setfacl(folder, QStringLiteral("u:%1:r-x").arg(Clara)));
        ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
        const QByteArray unfinished = bytesOf(database);

        const QString box = startAs(anna);
        EXPECT_TRUE(box.contains(journal())) << s(box);
        EXPECT_TRUE(box.contains(files::accountName(Clara))) << s(box);
        EXPECT_TRUE(bytesOf(database) == unfinished);
        // One line for each way, its cost and its command.
        QString removal, playBack;
        for (const QString& line : box.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral(" remove-journal ")))
                removal = offeredCommand(QStringLiteral(":\n") + line);
            if (line.contains(QStringLiteral(" play-back-foreign-journal ")))
                playBack = offeredCommand(QStringLiteral(":\n") + line);
        }
        ASSERT_FALSE(removal.isEmpty()) << s(box);
        ASSERT_FALSE(playBack.isEmpty()) << s(box);
        EXPECT_TRUE(box.contains(QStringLiteral("Sicherung")) || box.contains(QStringLiteral("backup"))) << s(box);

        switch (way) {
        case Way::RestoreThenRemove: {
            // The administrator's backup, taken while no program wrote it.
            writeFile(database, committed);
            const Outcome pasted = pastedByRoot(removal);
            EXPECT_EQ(pasted.status, 0) << s(pasted.output);
            EXPECT_FALSE(files::entryExists(journal()));
            EXPECT_TRUE(bytesOf(database) == committed);
            EXPECT_EQ(s(startAs(anna)), "opened");
            break;
        }
        case Way::RemoveWithoutRestoring: {
            const Outcome pasted = pastedByRoot(removal);
            EXPECT_EQ(pasted.status, 0) << s(pasted.output);
            EXPECT_FALSE(files::entryExists(journal()));
            EXPECT_TRUE(bytesOf(database) == unfinished);
            // Said, not hidden behind "stayed as it was".
            EXPECT_TRUE(pasted.output.contains(QStringLiteral("unfertige Schreiben")) ||
                        pasted.output.contains(QStringLiteral("unfinished write")))
                << s(pasted.output);
            break;
        }
        case Way::PlayBackByChoice: {
            // Root has made sure that Bernd alone wrote it.
            const Outcome pasted = pastedByRoot(playBack);
            EXPECT_EQ(pasted.status, 0) << s(pasted.output);
            EXPECT_TRUE(pasted.output.contains(files::accountName(Bernd))) << s(pasted.output);
            EXPECT_FALSE(files::entryExists(journal()));
            EXPECT_EQ(labelsOf(database), QStringList(10, QStringLiteral("PROJ")));
            EXPECT_TRUE(intact());
            break;
        }
        }
    }
    // What the box says of the second way holds for pages Clara wrote: root's
    // choice plays them back, as the box warns.
    QFile::remove(journal());
    writeFile(database, committed);
    ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
    ASSERT_EQ(s(writesPagesAs(clara, hers)), "written");
    QString playBack;
    for (const QString& line : startAs(anna).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral(" play-back-foreign-journal ")))
            playBack = offeredCommand(QStringLiteral(":\n") + line);
    }
    ASSERT_FALSE(playBack.isEmpty());
    const Outcome pasted = pastedByRoot(playBack);
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_TRUE(labelsOf(database).contains(QStringLiteral("CLARA")));
}

// The same with the system keeping Clara from replacing the database,
// whatever the folder's rights let her: the folder append-only (nothing in
// it is removed or renamed over), or the database's name a mount point (a
// file bound over it: its rename fails for everybody). Bernd's journal,
// which she may write, is refused, and her pages in it never reach the
// database; the box names her. Without either she may replace the
// database, and the journal she wrote into is played back, as above.
TEST_F(JournalChangersTest, AJournalOfAnAccountTheSystemKeepsFromReplacingTheDatabaseIsRefused)
{
    enum class Keeps { Nothing, AppendOnlyFolder, MountPoint };
    const struct {
        const char* name;
        Keeps keeps;
    } cases[] = {
        {"nothing keeps her from replacing it", Keeps::Nothing},
        {"the folder append-only", Keeps::AppendOnlyFolder},
        {"the database's name a mount point", Keeps::MountPoint},
    };
    const QByteArray hers = clarasPages();
    QStringList skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(journal());
        writeFile(database, committed);
        ASSERT_TRUE(setfacl(database, QStringLiteral("u:%1:r--").arg(Clara)));
        std::optional<FlagsLaid> appendOnly;
        if (c.keeps == Keeps::AppendOnlyFolder) {
            appendOnly.emplace(folder, FlagsLaid::AppendOnly);
            if (!appendOnly->laid()) {
                skipped << QString::fromStdString(appendOnly->whyNot());
                continue;
            }
        }
        // Bernd's tool is killed, Clara writes her pages into its journal,
        // and Anna starts: in a view of the file system of its own where the
        // database is bound over its name.
        const auto story = [&] {
            const QString left = bernd.run([&] {
                leaveHotJournal(database);
                return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
            });
            const QString written = writesPagesAs(clara, hers);
            return left + QLatin1Char('|') + written + QLatin1Char('|') + startAs(anna);
        };
        QString said;
        if (c.keeps == Keeps::MountPoint) {
            said = OtherAccount::inChild(0, ownMounts, [&] {
                       return boundOverItself(database) ? story() : QStringLiteral("not bound");
                   }).finish();
            if (said == QLatin1String(NoMountsOfItsOwn)) {
                skipped << QString::fromLatin1(whyNoMountsOfItsOwn());
                continue;
            }
        } else {
            said = story();
        }
        const QStringList parts = said.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 3) << s(said);
        EXPECT_EQ(s(parts[0]), "left");
        EXPECT_EQ(s(parts[1]), "written");
        if (c.keeps == Keeps::Nothing) {
            EXPECT_EQ(s(parts[2]), "opened");
            EXPECT_FALSE(files::entryExists(journal()));
            EXPECT_TRUE(labelsOf(database).contains(QStringLiteral("CLARA")));
            continue;
        }
        EXPECT_TRUE(parts[2].contains(journal())) << s(parts[2]);
        EXPECT_TRUE(parts[2].contains(files::accountName(Clara))) << s(parts[2]);
        EXPECT_TRUE(files::entryExists(journal()));
        EXPECT_FALSE(labelsAsItLies().contains(QStringLiteral("CLARA")));
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << s(skipped.join(QStringLiteral("; ")));
}

// A member's journal in his own private group, in a folder that does not
// hand on its group: only that group keeps it from being played back. The
// box offers the journal the database's group (once root has made sure
// nobody else is in the member's), and the command, pasted by root, lets
// the next start play it back.
TEST_F(JournalChangersTest, AJournalOfAMembersPrivateGroupIsOfferedTheDatabasesGroup)
{
    ASSERT_EQ(::chmod(path(folder), 0775), 0);
    ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
    ASSERT_EQ(files::groupOf(journal()), gid_t(Bernd));
    const QString box = startAs(anna);
    EXPECT_TRUE(box.contains(journal())) << s(box);
    QString regroup;
    for (const QString& line : box.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("chgrp ")))
            regroup = offeredCommand(QStringLiteral(":\n") + line);
    }
    ASSERT_FALSE(regroup.isEmpty()) << s(box);
    const Outcome pasted = pastedByRoot(regroup);
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(files::groupOf(journal()), Team);
    EXPECT_EQ(s(startAs(anna)), "opened");
    EXPECT_FALSE(files::entryExists(journal()));
    EXPECT_EQ(labelsOf(database), QStringList(10, QStringLiteral("PROJ")));
}

// A write-ahead log that Clara may write, whom the database's list and its
// folder's keep out, is refused by root's settle with each way out and its
// command: its removal, pasted, removes the log alone, and the database is
// whole, without her pages.
TEST_F(JournalChangersTest, ALogAnAccountKeptOutMayWriteIsRefusedWithEveryWayOutAndItsCommand)
{
    const QString log = Connection::writeAheadLogOf(database);
    ASSERT_TRUE(setfacl(database, QStringLiteral("u:%1:r--").arg(Clara)));
    ASSERT_TRUE(setfacl(folder, QStringLiteral("u:%1:r-x").arg(Clara)));
    ASSERT_NO_FATAL_FAILURE(
        leaveInWriteAheadLog(database, QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (50, 'ROOT')")));
    ASSERT_EQ(::chown(path(log), 0, Team), 0);
    ASSERT_EQ(::chmod(path(log), 0664), 0);
    const QByteArray before = bytesOf(database);
    const Outcome refused = pastedByRoot(leftjournal::settleCommand(database));
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.output.contains(log)) << s(refused.output);
    EXPECT_TRUE(refused.output.contains(files::accountName(Clara))) << s(refused.output);
    QString removal, playBack;
    for (const QString& line : refused.output.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("rm ")))
            removal = offeredCommand(QStringLiteral(":\n") + line);
        if (line.contains(QStringLiteral(" play-back-foreign-journal ")))
            playBack = offeredCommand(QStringLiteral(":\n") + line);
    }
    ASSERT_FALSE(removal.isEmpty()) << s(refused.output);
    ASSERT_FALSE(playBack.isEmpty()) << s(refused.output);
    const Outcome removed = pastedByRoot(removal);
    EXPECT_EQ(removed.status, 0) << s(removed.output);
    EXPECT_FALSE(files::entryExists(log));
    EXPECT_TRUE(bytesOf(database) == before);
    EXPECT_EQ(labelsOf(database), QStringList(10, QStringLiteral("PROJ")));
}

// A journal that the database's list, or its folder's, keeps an account
// from, is never played back on the strength of the account list: the list
// may say that account is in no group that may write the journal, where
// its session still carries one (it was taken out of the group after it
// logged in), where the list cannot be read, or where it does not know the
// account at all. Each writes Bernd's journal; Anna's start refuses it.
TEST_F(JournalChangersTest, AJournalIsNeverPlayedBackOnTheStrengthOfTheAccountList)
{
    constexpr uid_t Unlisted = 65531;
    const AccountBook claraTakenOut{{Bernd, Clara}, {{Team, {Anna, Bernd}}}};
    const AccountBook groupsUnreadable{
        {Bernd, Clara}, {{Team, {Anna, Bernd, Clara}}}, AccountBook::Unreadable::Groups};
    struct Case {
        const char* name;
        const AccountBook* startsWith;  // the list Anna's start asks
        OtherAccount writer;            // who writes Bernd's journal
    };
    const Case cases[] = {
        {"Clara's session carries the team, the list no longer names her in it", &claraTakenOut,
         OtherAccount{Clara, Clara, {Team}, &claraTakenOut}},
        {"the list of groups cannot be read", &groupsUnreadable, OtherAccount{Clara, Clara, {Team}, &book}},
        {"an account the list does not know", &book, OtherAccount{Unlisted, Unlisted, {Team}, &book}},
    };
    const QByteArray hers = clarasPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(journal());
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), folder}), 0);
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), database}), 0);
        writeFile(database, committed);
        // The writer is kept to reading, from the database and its folder;
        // Bernd may write the database by name.
        ASSERT_TRUE(setfacl(database, QStringLiteral("u:%1:r--,u:%2:rw-").arg(c.writer.uid).arg(Bernd)));
        ASSERT_TRUE(setfacl(folder, QStringLiteral("u:%1:r-x").arg(c.writer.uid)));
        ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
        ASSERT_EQ(s(writesPagesAs(c.writer, hers)), "written");
        const QByteArray unfinished = bytesOf(database);
        const QByteArray written = bytesOf(journal());

        const QString told = startAs(OtherAccount{Anna, Anna, {Team}, c.startsWith});
        EXPECT_NE(s(told), "opened");
        EXPECT_TRUE(told.contains(journal())) << s(told);
        EXPECT_TRUE(told.contains(files::accountName(c.writer.uid))) << s(told);
        EXPECT_TRUE(bytesOf(database) == unfinished);
        EXPECT_TRUE(bytesOf(journal()) == written);
        EXPECT_FALSE(labelsAsItLies().contains(QStringLiteral("CLARA")));
    }
}

// A lookup of an account's groups that fails while a journal is judged
// (a directory service out of reach, say) is said as such, naming the
// account and the system's words, and the journal is neither played back
// nor removed.
TEST_F(JournalChangersTest, ALookupThatFailsWhileAJournalIsJudgedIsSaidAsSuch)
{
    struct Failing : files::rights::AccountList {
        std::vector<gid_t> groupsOf(uid_t account) const override
        {
            throw files::rights::LookupFailed(account, QStringLiteral("Zeitüberschreitung beim Verzeichnisdienst"));
        }
    } failing;
    ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
    const QByteArray unfinished = bytesOf(database);
    const QByteArray his = bytesOf(journal());
    QString told = QStringLiteral("opened");
    {
        const InstalledStandIn<files::rights::AccountList> asked(&failing);
        try {
            Connection::settleJournal(files::HeldName(database, files::Use::Write));
        } catch (const RuntimeError& e) {
            told = e.description();
        }
    }
    EXPECT_TRUE(told.contains(journal())) << s(told);
    EXPECT_TRUE(told.contains(QStringLiteral("Zeitüberschreitung beim Verzeichnisdienst"))) << s(told);
    EXPECT_TRUE(told.contains(QString::number(Bernd))) << s(told);
    EXPECT_TRUE(bytesOf(database) == unfinished);
    EXPECT_TRUE(bytesOf(journal()) == his);
}

// Bernd, who may rename in the folder, exchanges the journal of his killed
// tool, which only he may write, with a journal of Clara's pages that every
// account may write, over and over (renameat2 with RENAME_EXCHANGE), while
// Anna starts, and while root pastes the tool's settle. Whatever each one
// judged is what SQLite plays back: Clara's pages never reach the database.
TEST_F(JournalChangersTest, TheJournalPlayedBackIsTheJournalJudgedWhileNamesAreExchanged)
{
    const QString other = folder + QStringLiteral("/anderes");
    ASSERT_NO_FATAL_FAILURE(berndsKilledTool());
    const QByteArray unfinished = bytesOf(database);
    const QByteArray his = bytesOf(journal());
    const QByteArray hers = clarasPages();
    struct Path {
        const char* name;
        std::function<QString(JournalChangersTest&)> open;
    };
    const Path paths[] = {
        {"Anna's start", [](JournalChangersTest& t) { return t.startAs(t.anna); }},
        {"root pastes the tool's settle",
         [](JournalChangersTest& t) {
             const Outcome pasted = t.pastedByRoot(leftjournal::settleCommand(t.database));
             return pasted.status == 0 ? QStringLiteral("opened") : pasted.output;
         }},
    };
    constexpr int Repeats = 150;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        int played = 0;
        int hersPlayed = 0;
        for (int repeat = 0; repeat < Repeats; ++repeat) {
            writeFile(database, unfinished);
            QFile::remove(journal());
            QFile::remove(other);
            writeFile(journal(), his);
            ASSERT_EQ(::chown(path(journal()), Bernd, Team), 0);
            ASSERT_EQ(::chmod(path(journal()), 0644), 0);
            writeFile(other, hers);
            ASSERT_EQ(::chown(path(other), Bernd, Team), 0);
            ASSERT_EQ(::chmod(path(other), 0666), 0);
            int stop[2];
            int ready[2];
            ASSERT_EQ(::pipe(stop), 0);
            ASSERT_EQ(::pipe(ready), 0);
            const QByteArray a = path(journal());
            const QByteArray b = path(other);
            OtherAccount::Running exchanging = bernd.start([&] {
                ::close(stop[1]);
                ::close(ready[0]);
                long exchanges = 0;
                for (long attempt = 1;; ++attempt) {
                    if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) ==
                        0)
                        ++exchanges;
                    if (attempt == 1)
                        OtherAccount::tell(ready[1]);
                    pollfd told{stop[0], POLLIN, 0};
                    if (::poll(&told, 1, 0) > 0)
                        break;
                }
                return QString::number(exchanges);
            });
            ::close(stop[0]);
            ::close(ready[1]);
            const bool started = OtherAccount::told(ready[0]);
            ::close(ready[0]);
            const QString said = started ? p.open(*this) : QString();
            OtherAccount::tell(stop[1]);
            ::close(stop[1]);
            const QString exchanges = exchanging.finish();
            ASSERT_TRUE(started) << s(exchanges);
            ASSERT_GT(exchanges.toLong(), 0);
            const QStringList labels = labelsAsItLies();
            if (said == QLatin1String("opened"))
                ++played;
            if (labels.contains(QStringLiteral("CLARA")))
                ++hersPlayed;
        }
        EXPECT_EQ(hersPlayed, 0) << "of " << Repeats << " starts, " << played << " played a journal back";
    }
}

// The account list of the tests lies over a private copy of the whole
// folder /etc: another program's useradd, which renames a new /etc/passwd
// over the old one while a child of the tests runs, does not take the list
// from the child (a list laid over the file /etc/passwd alone went with the
// old file, and the child read the machine's list).
TEST(AccountBookTest, AnotherProgramsUseraddDoesNotTakeTheListFromAChild)
{
    if (!OtherAccount::possible() || !AccountBook::possible())
        GTEST_SKIP() << AccountBook::whyNot();
    // The machine's /etc stays as it is: "the machine" is a view of this
    // test's own, with a copy of /etc laid over it, in which the useradd
    // renames.
    QTemporaryDir machine;
    ASSERT_TRUE(machine.isValid());
    const QString said =
        OtherAccount::inChild(
            0,
            [&machine]() -> OtherAccount::Unprepared {
                if (
                    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("/etc"),
                                                              machine.filePath(QStringLiteral("etc"))}) != 0 ||
                    ::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount(path(machine.filePath(QStringLiteral("etc"))).constData(), "/etc", nullptr,
                            MS_BIND | MS_REC, nullptr) != 0)
                    return OtherAccount::Refusal{"no view of its own", 1};
                return std::nullopt;
            },
            [] {
                const AccountBook listed{{Clara}, {}};
                int laid[2];
                int renamed[2];
                if (::pipe(laid) != 0 || ::pipe(renamed) != 0)
                    return QStringLiteral("no pipe");
                OtherAccount::Running child = OtherAccount::inChild(
                    Clara, [] { return OtherAccount::Unprepared(); },
                    [&] {
                        if (!listed.lay())
                            return QStringLiteral("not laid");
                        OtherAccount::tell(laid[1]);
                        if (!OtherAccount::told(renamed[0]))
                            return QStringLiteral("not told");
                        return known(Clara) ? QStringLiteral("listed") : QStringLiteral("not listed");
                    });
                if (!OtherAccount::told(laid[0]))
                    return QStringLiteral("never laid");
                // useradd's way: a new list renamed over the old one.
                QFile::copy(QStringLiteral("/etc/passwd"), QStringLiteral("/etc/passwd+"));
                ::rename("/etc/passwd+", "/etc/passwd");
                OtherAccount::tell(renamed[1]);
                return child.finish();
            })
            .finish();
    EXPECT_EQ(s(said), "listed");
}

}  // namespace
