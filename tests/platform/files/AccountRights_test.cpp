// What an account could do with a file or folder, as the system decides it:
// the owner's, a named account's, the groups' and the others' entries of a
// file's access control list under its mask, or its permission bits where
// it has no list; the list read from the descriptor held; another account's
// groups from the list of accounts installed. These judgements need no
// privilege: they run under any account, and without the right to make a
// view of the file system of one's own.

#include "AccessLists.h"
#include "AccountBook.h"
#include "AccountRights.h"
#include "Accounts.h"
#include "DatabaseFiles.h"
#include "OtherAccount.h"
#include "StandIn.h"
#include "SystemKeeps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <cstdlib>
#include <exception>
#include <optional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace members;
using files::rights::Access;
using files::rights::Account;
using files::rights::Holder;
using files::rights::NameAccess;
using files::rights::Read;
using files::rights::Search;
using files::rights::Write;

std::string s(const QString& q) { return q.toStdString(); }

// Dora works on projects by lists alone; Bernd and Clara as in the shared
// installations: Bernd of the team, Clara of no group.
constexpr uid_t Dora = 65531;
const Account anna{Anna, {Anna, Team, Other}};
const Account bernd{Bernd, {Bernd, Team}};
const Account clara{Clara, {Clara}};
const Account dora{Dora, {}};

// Every kind of entry, and the bits alone, as the system's rule takes them:
// the expectations are the kernel's (posix_acl_permission and the
// permission bits: the owner's entry for the owner whatever else grants,
// a named account's under the mask, the first of the account's groups'
// entries that grants what is asked under the mask, none of them: refused,
// otherwise the others').
TEST(AccountRights, TheSystemsRuleDecidesEveryKindOfEntry)
{
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* list;  // as getfacl writes it; nullptr: the bits alone
        Account account;
        unsigned want;
        bool may;
    } cases[] = {
        {"the owner has the owner's bits, not his group's", Bernd, Team, 0464, nullptr, bernd, Write, false},
        {"a member of the group has the group's bits", 0, Team, 0664, nullptr, bernd, Write, true},
        {"every other account has the others' bits", 0, Team, 0664, nullptr, clara, Write, false},
        {"every other account reads by the others' bits", 0, Team, 0664, nullptr, clara, Read, true},
        {"a member whose group has nothing does not get the others' bits", 0, Team, 0606, nullptr, bernd, Write,
         false},
        {"root may do anything", 0, Team, 0000, nullptr, Account{0, {0}}, Read | Write | Search, true},
        {"an entry naming a member keeps him out", 0, Team, 0664,
         "user::rw-,user:65533:---,group::rw-,mask::rw-,other::r--", bernd, Read, false},
        {"the other members keep the group's entry", 0, Team, 0664,
         "user::rw-,user:65533:---,group::rw-,mask::rw-,other::r--", anna, Write, true},
        {"an entry naming an account lets it read, not write", 0, Team, 0664,
         "user::rw-,user:65533:r--,group::rw-,mask::rw-,other::r--", bernd, Write, false},
        {"an entry naming an account outside the group lets it write", 0, Team, 0660,
         "user::rw-,user:65531:rw-,group::rw-,mask::rw-,other::---", dora, Write, true},
        {"the mask limits a named account", 0, Team, 0640,
         "user::rw-,user:65531:rw-,group::rw-,mask::r--,other::---", dora, Write, false},
        {"the mask limits the owning group", 0, Team, 0750, "user::rwx,group::rwx,mask::r-x,other::---", bernd,
         Write | Search, false},
        {"a named group opens a folder of root's group", 0, 0, 0770,
         "user::rwx,group::rwx,group:65500:rwx,mask::rwx,other::---", bernd, Write | Search, true},
        {"a named group opens nothing to an account outside it", 0, 0, 0770,
         "user::rwx,group::rwx,group:65500:rwx,mask::rwx,other::---", clara, Search, false},
        {"a named account opens another group's folder", 0, Other, 02770,
         "user::rwx,user:65533:rwx,group::rwx,mask::rwx,other::---", bernd, Write | Search, true},
        {"one of the account's groups grants what the other refuses", 0, Team, 0660,
         "user::rw-,group::---,group:65501:rw-,mask::rw-,other::---", anna, Write, true},
        {"a member whose groups' entries grant nothing is refused, whatever the others may", 0, Team, 0606,
         "user::rw-,group::---,group:65501:---,mask::---,other::rw-", anna, Write, false},
        {"an account of no group has the others' entry", 0, Team, 0606,
         "user::rw-,group::---,group:65501:---,mask::---,other::rw-", clara, Write, true},
        {"the owner is not limited by an entry naming him", Bernd, Team, 0660,
         "user::rw-,user:65533:---,group::rw-,mask::rw-,other::---", bernd, Write, true},
        {"an account the list does not know has no groups", 0, Team, 0660, nullptr, Account{65530, {}}, Read, false},
        // An empty mask: the kernel reads no entry of the list, and the
        // bits decide (the group's, which are the mask, for a member of the
        // file's group where they differ from the others').
        {"an empty mask leaves a named account the others' bits", 0, Team, 0604,
         "user::rw-,user:65531:---,group::rw-,mask::---,other::r--", dora, Read, true},
        {"an empty mask leaves a member of a named group the others' bits", 0, Team, 0604,
         "user::rw-,group::rw-,group:65501:---,mask::---,other::r--", Account{Clara, {Clara, Other}}, Read, true},
        {"an empty mask leaves a member of the file's group nothing the others may", 0, Team, 0604,
         "user::rw-,user:65533:rw-,group::rw-,mask::---,other::r--", bernd, Read, false},
        {"an empty mask, the others may not either", 0, Team, 0604,
         "user::rw-,user:65533:rw-,group::rw-,mask::---,other::r--", bernd, Write, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Access access = c.list ? accessWithList(c.owner, c.group, c.mode, QString::fromLatin1(c.list))
                                     : Access(c.owner, c.group, c.mode);
        EXPECT_EQ(access.hasList(), c.list != nullptr);
        EXPECT_EQ(access.lets(c.account, c.want), c.may);
    }
}

// The program's answer is the kernel's: on files of random owners, groups,
// bits and access control lists (empty masks among them), what the judgement
// says an account may read, write or execute is what the kernel lets that
// account do, asked by faccessat in a child under its ids. The lists are laid
// as setfacl lays them (the list's mask sets the group's bits of the mode).
TEST(AccountRights, TheAnswerIsTheKernelsOverRandomLists)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    constexpr gid_t Nobodys = 65529;  // a group no list names
    const OtherAccount children[] = {{Anna, Anna, {Team, Other}}, {Bernd, Bernd, {Team}}, {Clara, Clara, {}},
                                     {Dora, Nobodys, {}}};
    const uid_t owners[] = {0, Anna, Bernd, Clara};
    const gid_t groups[] = {0, Team, Other, Anna};
    const uid_t named[] = {Anna, Bernd, Clara, Dora};
    const gid_t namedGroups[] = {Team, Other, Anna, Bernd};
    std::mt19937 random(81);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto bits = [](unsigned b) { return files::rights::bitsWritten(b).toStdString(); };

    constexpr int Files = 300;
    QStringList paths;
    QStringList lists;
    int emptyMasks = 0;
    for (int i = 0; i < Files; ++i) {
        const QString file = dir.filePath(QStringLiteral("f%1").arg(i));
        writeFile(file, "x");
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), owners[pick(4)], groups[pick(4)]), 0);
        std::string list = "u::" + bits(random() % 8) + ",g::" + bits(random() % 8) + ",o::" + bits(random() % 8);
        const int users = pick(4);
        const int groupEntries = pick(3);
        std::vector<int> order{0, 1, 2, 3};
        std::shuffle(order.begin(), order.end(), random);
        for (int u = 0; u < users; ++u)
            list += ",u:" + std::to_string(named[order[size_t(u)]]) + ':' + bits(random() % 8);
        std::shuffle(order.begin(), order.end(), random);
        for (int g = 0; g < groupEntries; ++g)
            list += ",g:" + std::to_string(namedGroups[order[size_t(g)]]) + ':' + bits(random() % 8);
        // A third of the lists with named entries have an empty mask.
        if (users + groupEntries > 0 || pick(2) == 0) {
            const unsigned mask = pick(3) == 0 ? 0 : random() % 8;
            emptyMasks += mask == 0 ? 1 : 0;
            list += ",m::" + bits(mask);
        }
        acl_t acl = acl_from_text(list.c_str());
        ASSERT_TRUE(acl) << list;
        ASSERT_EQ(acl_set_file(QFile::encodeName(file).constData(), ACL_TYPE_ACCESS, acl), 0) << list;
        acl_free(acl);
        paths << file;
        lists << QString::fromStdString(list);
    }
    ASSERT_GT(emptyMasks, Files / 10);

    const unsigned wants[] = {Read, Write, Search, Read | Write, Read | Search, Write | Search, Read | Write | Search};
    int compared = 0;
    int differing = 0;
    for (const OtherAccount& child : children) {
        SCOPED_TRACE(child.uid);
        // The kernel's answers, one character per file and want.
        const QString kernels = child.run([&] {
            QString said;
            for (const QString& file : paths) {
                for (const unsigned want : wants) {
                    const int mode = (want & Read ? R_OK : 0) | (want & Write ? W_OK : 0) | (want & Search ? X_OK : 0);
                    said += ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), mode, AT_EACCESS) == 0
                        ? QLatin1Char('1')
                        : QLatin1Char('0');
                }
            }
            return said;
        });
        ASSERT_EQ(kernels.size(), Files * int(std::size(wants)));
        Account account{child.uid, {child.gid}};
        account.groups.insert(account.groups.end(), child.groups.begin(), child.groups.end());
        for (int i = 0; i < Files; ++i) {
            const int fd = ::open(QFile::encodeName(paths[i]).constData(), O_PATH | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            const Access access = Access::of(fd, paths[i]);
            ::close(fd);
            for (size_t w = 0; w < std::size(wants); ++w) {
                const bool kernel = kernels[i * int(std::size(wants)) + int(w)] == QLatin1Char('1');
                ++compared;
                if (access.lets(account, wants[w]) == kernel)
                    continue;
                if (++differing <= 10) {
                    ADD_FAILURE() << "account " << child.uid << " wants " << bits(wants[w]) << " of a file of "
                                  << files::ownerOf(paths[i]) << ':' << files::groupOf(paths[i]) << " with "
                                  << s(lists[i]) << ": the kernel says " << kernel;
                }
            }
        }
    }
    EXPECT_EQ(compared, Files * int(std::size(wants)) * int(std::size(children)));
    EXPECT_EQ(differing, 0);
}

// Another account's groups are asked of the list installed, and of the
// system's list again once it is gone.
TEST(AccountRights, AnAccountsGroupsAreThoseOfTheListInstalled)
{
    ListedAccounts listed{{Bernd}, {{Team, {Anna, Bernd}}, {gid_t(::getegid()), {Bernd}}}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("P.mdb"));
    writeFile(file, "Projekt");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
    const int fd = ::open(QFile::encodeName(file).constData(), O_PATH | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        const InstalledStandIn<files::rights::AccountList> asked(&listed);
        EXPECT_EQ(files::rights::accountOf(Bernd).groups, (std::vector<gid_t>{Bernd, Team, gid_t(::getegid())}));
        // Bernd is a member of this process's group by the list.
        EXPECT_TRUE(files::rights::may(Bernd, fd, file, Write));
    }
    // The machine does not know the number.
    EXPECT_TRUE(files::rights::accountOf(Bernd).groups.empty());
    EXPECT_FALSE(files::rights::may(Bernd, fd, file, Read));
    ::close(fd);
}

// A lookup of the system's list of accounts that fails is said, never taken
// as an account without groups: in a process that has no descriptor left to
// open the list's files with, the groups of an account that the list knows
// (Bernd, of the team, in the machine's list with the test's accounts added)
// are not looked up, and the failure names the account and the system's
// words; once descriptors are free again, he has his groups again. Asking
// again does not help where the shortage lasts.
TEST(AccountRights, ALookupThatFailsIsSaidNotTakenAsAnAccountWithoutGroups)
{
    if (!AccountBook::possible())
        GTEST_SKIP() << AccountBook::whyNot();
    const AccountBook book{{Bernd}, {{Team, {Anna, Bernd}}}};
    const QString said = OtherAccount::inChild(
                             0,
                             [&]() -> OtherAccount::Unprepared {
                                 if (!book.lay())
                                     return OtherAccount::Refusal{"no account list of its own", 1};
                                 return std::nullopt;
                             },
                             [] {
                                 // The undefined-behaviour checker of a sanitized build looks at
                                 // an object of a type, the first time it meets one, through a
                                 // pipe of its own: it meets the failure before the descriptors
                                 // are taken, and what was thrown is looked at once they are
                                 // free again.
                                 (void)files::rights::LookupFailed(Bernd, QStringLiteral("vorab")).account();
                                 std::exception_ptr thrown;
                                 const auto ask = [&] {
                                     try {
                                         QStringList groups;
                                         for (const gid_t group : files::rights::accountOf(Bernd).groups)
                                             groups << QString::number(group);
                                         groups.sort();
                                         return QStringLiteral("groups ") + groups.join(QLatin1Char(','));
                                     } catch (...) {
                                         thrown = std::current_exception();
                                         return QString();
                                     }
                                 };
                                 const auto answered = [&](const QString& answer) {
                                     if (!thrown)
                                         return answer;
                                     try {
                                         std::rethrow_exception(std::exchange(thrown, nullptr));
                                     } catch (const files::rights::LookupFailed& e) {
                                         return QStringLiteral("failed %1 %2 %3")
                                             .arg(e.account())
                                             .arg(e.number())
                                             .arg(e.description());
                                     } catch (const RuntimeError& e) {
                                         return QStringLiteral("threw ") + e.description();
                                     }
                                 };
                                 QStringList answers{answered(ask())};
                                 // Every descriptor the process may have taken.
                                 rlimit limit{};
                                 ::getrlimit(RLIMIT_NOFILE, &limit);
                                 const rlimit few{64, limit.rlim_max};
                                 ::setrlimit(RLIMIT_NOFILE, &few);
                                 std::vector<int> taken;
                                 for (int fd; (fd = ::open("/", O_PATH | O_CLOEXEC)) >= 0;)
                                     taken.push_back(fd);
                                 const QString whenShort = ask();
                                 for (const int fd : taken)
                                     ::close(fd);
                                 ::setrlimit(RLIMIT_NOFILE, &limit);
                                 answers << answered(whenShort);
                                 answers << answered(ask());
                                 return answers.join(QLatin1Char('|'));
                             })
                             .finish();
    const QString groups = QStringLiteral("groups %1,%2").arg(Team).arg(Bernd);
    EXPECT_EQ(s(said), s(groups +
                         QStringLiteral("|failed 65533 75 Welchen Gruppen das Konto 65533 angehört, lässt sich in der "
                                        "Liste der Konten des Systems nicht nachschlagen (Too many open files).|") +
                         groups));
}

// What the system keeps from everybody as the kernel keeps it: a project
// database and its folder laid append-only or immutable, or the database
// and its folder bound over their own names (a mount point, read-only
// mounts), judged through descriptors of a path only and opened for
// reading, and then asked of the kernel itself, as root, whom no right
// stops: whether the file opens for writing, and whether another file of
// the folder can be renamed over its name.
class SystemKeepsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    struct Project {
        QString folder;
        QString file;
        QString other;
    };
    // A folder and its database that every account may write, with another
    // file beside it to be renamed over it.
    Project project(const QString& name)
    {
        Project p{dir.filePath(name), dir.filePath(name) + QStringLiteral("/TRAVENNA.mdb"),
                  dir.filePath(name) + QStringLiteral("/anders.mdb")};
        EXPECT_TRUE(QDir().mkpath(p.folder));
        writeFile(p.file, "Projekt");
        writeFile(p.other, "anders");
        EXPECT_EQ(::chmod(QFile::encodeName(p.folder).constData(), 0777), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(p.file).constData(), 0666), 0);
        return p;
    }
    static const char* written(NameAccess::Kept kept)
    {
        switch (kept) {
        case NameAccess::Kept::No: return "open";
        case NameAccess::Kept::Yes: return "kept";
        case NameAccess::Kept::Unseen: return "unseen";
        }
        return "?";
    }
    // "<writing> <replacing>" as the program judges them through each kind
    // of descriptor ("differ" where the two judge otherwise), then "|" and
    // the kernel's answers.
    static QString judgedAndAsked(const Project& p)
    {
        QStringList judged;
        for (const int flags : {O_PATH, O_RDONLY}) {
            const int fd = ::open(QFile::encodeName(p.file).constData(), flags | O_CLOEXEC);
            const int folderFd = ::open(QFile::encodeName(p.folder).constData(), flags | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || folderFd < 0)
                return QStringLiteral("not opened");
            const NameAccess name = NameAccess::of(fd, p.file, folderFd, p.folder);
            judged << QStringLiteral("%1 %2").arg(QLatin1String(written(name.writing)),
                                                  QLatin1String(written(name.replacing)));
            ::close(fd);
            ::close(folderFd);
        }
        const int writable = ::open(QFile::encodeName(p.file).constData(), O_WRONLY | O_CLOEXEC);
        const bool writes = writable >= 0;
        if (writable >= 0)
            ::close(writable);
        const bool replaces =
            ::rename(QFile::encodeName(p.other).constData(), QFile::encodeName(p.file).constData()) == 0;
        return (judged[0] == judged[1] ? judged[0] : QStringLiteral("differ")) + QLatin1Char('|') +
               QLatin1String(writes ? "open" : "kept") + QLatin1Char(' ') + QLatin1String(replaces ? "open" : "kept");
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
};

TEST_F(SystemKeepsTest, AppendOnlyAndImmutableFilesAndFoldersKeepEverybodyAsTheKernelDoes)
{
    const struct {
        const char* name;
        int folderFlags;
        int fileFlags;
        const char* kept;  // "<writing> <replacing>"
    } cases[] = {
        {"nothing laid", 0, 0, "open open"},
        {"the folder append-only", FlagsLaid::AppendOnly, 0, "open kept"},
        {"the folder immutable", FlagsLaid::Immutable, 0, "open kept"},
        {"the file append-only", 0, FlagsLaid::AppendOnly, "kept kept"},
        {"the file immutable", 0, FlagsLaid::Immutable, "kept kept"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Project p = project(QStringLiteral("P%1").arg(++i));
        std::optional<FlagsLaid> onFile;
        std::optional<FlagsLaid> onFolder;
        if (c.fileFlags)
            onFile.emplace(p.file, c.fileFlags);
        if (c.folderFlags)
            onFolder.emplace(p.folder, c.folderFlags);
        for (const std::optional<FlagsLaid>* laid : {&onFile, &onFolder}) {
            if (*laid && !(*laid)->laid())
                GTEST_SKIP() << (*laid)->whyNot();
        }
        EXPECT_EQ(s(judgedAndAsked(p)), std::string(c.kept) + '|' + c.kept);
    }
}

TEST_F(SystemKeepsTest, AMountPointAndReadOnlyMountsKeepEverybodyAsTheKernelDoes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << whyNoMountsOfItsOwn();
    const struct {
        const char* name;
        bool fileBound;
        bool folderBound;
        bool readOnly;
        const char* kept;
    } cases[] = {
        {"nothing bound", false, false, false, "open open"},
        {"the file bound over its name", true, false, false, "open kept"},
        {"the file bound read-only", true, false, true, "kept kept"},
        {"the folder bound read-only", false, true, true, "kept kept"},
        {"the folder bound over its name", false, true, false, "open open"},
    };
    std::vector<Project> projects;
    for (const auto& c : cases)
        projects.push_back(project(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'))));
    const QString said = OtherAccount::inChild(0, ownMounts, [&] {
                             QStringList lines;
                             for (size_t i = 0; i < std::size(cases); ++i) {
                                 const auto& c = cases[i];
                                 const Project& p = projects[i];
                                 if ((c.fileBound && !boundOverItself(p.file, c.readOnly)) ||
                                     (c.folderBound && !boundOverItself(p.folder, c.readOnly)))
                                     return QStringLiteral("not bound: ") + QString::fromLatin1(c.name);
                                 lines << judgedAndAsked(p);
                             }
                             return lines.join(QLatin1Char('\n'));
                         }).finish();
    if (said == QLatin1String(NoMountsOfItsOwn))
        GTEST_SKIP() << whyNoMountsOfItsOwn();
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromLatin1(c.kept) + QLatin1Char('|') + QString::fromLatin1(c.kept);
    EXPECT_EQ(s(said), s(expected.join(QLatin1Char('\n'))));
}

// A way that could not be seen (the flags or the mounts a look failed at)
// is never taken as open, nor as kept, where the answer turns on it: it is
// said, with the look's words. Where it does not, the answer stands. The
// project's database is the team's, and its list keeps Clara to reading;
// the journal is Bernd's, and the team's members may write it.
TEST(AccountRights, AWayNotSeenIsSaidWhereTheAnswerTurnsOnIt)
{
    using Kept = NameAccess::Kept;
    ListedAccounts listed{{Anna, Bernd, Clara}, {{Team, {Anna, Bernd, Clara}}}};
    const InstalledStandIn<files::rights::AccountList> asked(&listed);
    const Access journal(Bernd, Team, 0664);
    const Access database =
        accessWithList(0, Team, 0664, QStringLiteral("user::rw-,user:65532:r--,group::rw-,mask::rw-,other::r--"));
    const Access folderOpen(0, Team, 02775);
    const Access folderKeepingClara =
        accessWithList(0, Team, 02775, QStringLiteral("user::rwx,user:65532:r-x,group::rwx,mask::rwx,other::r-x"));
    const Access teamsDatabase(0, Team, 0664);
    const Access rootsFolder(0, 0, 0755);
    const QString unseen = QStringLiteral("nicht zu sehen");
    const struct {
        const char* name;
        Access file;
        Access folder;
        Kept writing;
        Kept replacing;
        const char* said;  // the holders beyond as "account:65532 group:65500 everybody", or "unseen"
    } cases[] = {
        {"Clara replaces it only through the folder, not seen", database, folderOpen, Kept::No, Kept::Unseen,
         "unseen"},
        {"Clara replaces it only through the folder, kept", database, folderOpen, Kept::No, Kept::Yes, "account:65532"},
        {"Clara replaces it only through the folder, open", database, folderOpen, Kept::No, Kept::No, ""},
        {"the folder keeps Clara out anyway", database, folderKeepingClara, Kept::No, Kept::Unseen, "account:65532"},
        {"every member writes the file in place", teamsDatabase, rootsFolder, Kept::No, Kept::Unseen, ""},
        {"every member writes it in place only, not seen", teamsDatabase, rootsFolder, Kept::Unseen, Kept::No,
         "unseen"},
        {"every member replaces it through the folder too", teamsDatabase, folderOpen, Kept::Unseen, Kept::No, ""},
        {"nothing seen, and nobody kept out by the rights", teamsDatabase, folderOpen, Kept::Unseen, Kept::Unseen,
         "unseen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NameAccess name{c.file, c.folder, c.writing, c.replacing, unseen};
        QString said;
        try {
            QStringList beyond;
            for (const Holder& h : files::rights::holdersBeyond(journal, name)) {
                beyond << (h.kind == Holder::Kind::Account ? QStringLiteral("account:%1").arg(h.id)
                           : h.kind == Holder::Kind::Group ? QStringLiteral("group:%1").arg(h.id)
                                                           : QStringLiteral("everybody"));
            }
            said = beyond.join(QLatin1Char(' '));
        } catch (const RuntimeError& e) {
            said = e.description() == unseen ? QStringLiteral("unseen") : e.description();
        }
        EXPECT_EQ(s(said), c.said);
    }
}

// A file's list is read through the descriptor held, a descriptor of a path
// only too: what is judged is the file held, whatever its name leads to by
// then. Lists laid as an administrator lays them (setfacl), here by the
// owner of the files, which needs no privilege.
TEST(AccountRights, TheListIsReadFromTheDescriptorHeld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("P-0817"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/TRAVENNA.mdb");
    const QString other = folder + QStringLiteral("/anders.mdb");
    writeFile(file, "Projekt");
    writeFile(other, "anders");
    const gid_t group = ::getegid();
    for (const QString& made : {file, other})
        ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0664), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0775), 0);
    const auto setfacl = [](const QString& entries, const QString& on) {
        return std::system(QFile::encodeName(QStringLiteral("setfacl -m '%1' '%2'").arg(entries, on)).constData());
    };
    ASSERT_EQ(setfacl(QStringLiteral("u:65533:---"), file), 0);
    ASSERT_EQ(setfacl(QStringLiteral("u:65532:r-x"), folder), 0);
    const Account member{Bernd, {group}};
    const Account another{Anna, {group}};
    const Account searcher{Clara, {group}};

    for (const int flags : {O_PATH, O_RDONLY}) {
        SCOPED_TRACE(flags == O_PATH ? "held as a path only" : "held open for reading");
        const int fd = ::open(QFile::encodeName(file).constData(), flags | O_CLOEXEC);
        const int folderFd = ::open(QFile::encodeName(folder).constData(), flags | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_GE(folderFd, 0);
        const Access access = Access::of(fd, file);
        EXPECT_TRUE(access.hasList());
        EXPECT_FALSE(access.lets(member, Read));
        EXPECT_TRUE(access.lets(another, Read | Write));
        EXPECT_EQ(s(files::rights::written(access.decidingEntry(member, Read))), "user:65533:---");
        const Access folderAccess = Access::of(folderFd, folder);
        EXPECT_TRUE(folderAccess.lets(member, Write | Search));
        EXPECT_FALSE(folderAccess.lets(searcher, Write | Search));
        EXPECT_TRUE(folderAccess.lets(searcher, Search));
        // Another file (without a list) renamed over the name: the file held
        // is judged, as it is.
        ASSERT_EQ(::link(QFile::encodeName(other).constData(),
                         QFile::encodeName(folder + QStringLiteral("/zweit.mdb")).constData()),
                  0);
        ASSERT_EQ(::rename(QFile::encodeName(folder + QStringLiteral("/zweit.mdb")).constData(),
                           QFile::encodeName(file).constData()),
                  0);
        EXPECT_FALSE(Access::of(fd, file).lets(member, Read));
        const int now = ::open(QFile::encodeName(file).constData(), O_PATH | O_CLOEXEC);
        ASSERT_GE(now, 0);
        EXPECT_TRUE(Access::of(now, file).lets(member, Read));
        ::close(now);
        ::close(fd);
        ::close(folderFd);
        // The file with the list back under its name for the next round.
        ASSERT_TRUE(QFile::remove(file));
        writeFile(file, "Projekt");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
        ASSERT_EQ(setfacl(QStringLiteral("u:65533:---"), file), 0);
    }
}

}  // namespace
