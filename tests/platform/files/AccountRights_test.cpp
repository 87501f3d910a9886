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

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <cstdlib>
#include <exception>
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
