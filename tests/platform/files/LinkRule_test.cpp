// The rule for links in folders that other accounts may write: a link is
// followed only when it is root's, the user's own, or its maker could do
// there himself what the program is about to do, as the system decides it:
// by the permission bits and the access control lists of the folders and
// the file, read from what is held. Judged as the user's program does it,
// under the user's account, with the makers' groups as the list of accounts
// installed gives them: the judgements need no view of the file system of
// their own, and so no right to make one.

#include "AccessLists.h"
#include "AccountBook.h"
#include "AccountRights.h"
#include "FileErrors.h"
#include "HeldFolder.h"
#include "HeldName.h"
#include "LinkRule.h"
#include "NamesExchanged.h"
#include "OpenedFile.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "StandIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Anna is the user, in Team and Other; Bernd a colleague, in Team; Clara in
// no group of the projects.
using namespace members;

class LinkRuleTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ListedAccounts listed{{Bernd, Clara}, {{Team, {Anna, Bernd}}, {Other, {Anna}}}};
    const InstalledStandIn<files::rights::AccountList> listedInUse{&listed};
    const OtherAccount anna{Anna, Anna, {Team, Other}};
    const OtherAccount bernd{Bernd, Bernd, {Team}};

    QString path(const QString& name) const { return dir.filePath(name); }
    static QByteArray native(const QString& p) { return QFile::encodeName(p); }

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        // The group's project, another group's, the user's private folder, a
        // folder everybody may read and nobody but root write, and the
        // folder where anybody may lay links (a project folder, say). Then
        // the lists of an administrator: a project of the group that keeps
        // Bernd out, one that lets him only read its file, another group's
        // that lets him in by name, and a folder of root's group that lets
        // the team in.
        const struct {
            const char* name;
            uid_t owner;
            gid_t group;
            mode_t folder;
            mode_t file;
            const char* folderList;
            const char* fileList;
        } places[] = {
            {"team", 0, Team, 02770, 0660, nullptr, nullptr},
            {"other", 0, Other, 02770, 0660, nullptr, nullptr},
            {"private", Anna, Anna, 0700, 0600, nullptr, nullptr},
            {"open", 0, 0, 0755, 0644, nullptr, nullptr},
            {"shut", 0, Team, 02775, 0664, "u:65533:---", "u:65533:---"},
            {"readonly", 0, Team, 02775, 0664, nullptr, "u:65533:r--"},
            {"named", 0, Other, 02770, 0660, "u:65533:rwx", "u:65533:rw-"},
            {"teamlist", 0, 0, 0770, 0660, "g:65500:rwx", "g:65500:rw-"},
        };
        for (const auto& p : places) {
            const QString folder = path(QString::fromLatin1(p.name));
            const QString file = folder + QStringLiteral("/P.mdb");
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("Projekt");
            made.close();
            for (const QString& one : {folder, file})
                ASSERT_EQ(::chown(native(one).constData(), p.owner, p.group), 0);
            ASSERT_EQ(::chmod(native(folder).constData(), p.folder), 0);
            ASSERT_EQ(::chmod(native(file).constData(), p.file), 0);
            if (p.folderList) {
                ASSERT_TRUE(setfacl(folder, QString::fromLatin1(p.folderList)));
            }
            if (p.fileList) {
                ASSERT_TRUE(setfacl(file, QString::fromLatin1(p.fileList)));
            }
        }
        for (const char* shared : {"links", "links/sub"}) {
            ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(shared))));
            ASSERT_EQ(::chmod(native(path(QString::fromLatin1(shared))).constData(), 01777), 0);
        }
    }

    // A link laid as its maker lays it: his own.
    void lay(const QString& name, const QString& text, uid_t owner)
    {
        const QByteArray link = native(path(name));
        ASSERT_EQ(::symlink(native(text).constData(), link.constData()), 0) << s(name);
        ASSERT_EQ(::lchown(link.constData(), owner, owner), 0);
    }
};

// How a name is judged, as a text: "followed <end>", or "refused <link>
// <owner> <why>" for the link not followed (LinkNotFollowed), or the error.
QString judged(const std::function<QString()>& follow)
{
    try {
        return QStringLiteral("followed ") + follow();
    } catch (const files::LinkNotFollowed& e) {
        return QStringLiteral("refused %1 %2 %3").arg(e.link().path, e.ownerName(), e.description());
    } catch (const RuntimeError& e) {
        return QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
}

// Every link on the way is judged by its maker's rights, whatever its text
// (relative or absolute) and wherever it lies (the name's own, a link a
// link leads to, a linked folder on the way); root's and the user's own
// are followed wherever they lead. A folder at the end is judged as a
// folder that is written in. The maker's rights are those the system gives
// him: an access control list that keeps him out of a project of his group
// refuses his link there, whatever the group's bits say, and one that lets
// him into another group's project, or lets his group into a folder of
// root's, has his link followed.
TEST_F(LinkRuleTest, ALinkLeadsOnlyWhereItsMakerCouldGoHimself)
{
    const QString team = path(QStringLiteral("team"));
    const QString other = path(QStringLiteral("other"));
    const QString privat = path(QStringLiteral("private"));
    const QString open = path(QStringLiteral("open"));
    const QString shut = path(QStringLiteral("shut"));
    const QString readonly = path(QStringLiteral("readonly"));
    const QString named = path(QStringLiteral("named"));
    const QString teamlist = path(QStringLiteral("teamlist"));
    const auto searchNot = [](const QString& folder) {
        return QStringLiteral("darf den Ordner ") + folder + QStringLiteral(" nicht durchsuchen");
    };
    struct Link {
        const char* name;
        QString text;
        uid_t owner;
    };
    enum class Ask { File, Folder };
    const struct {
        const char* name;
        std::vector<Link> links;
        const char* asked;  // below links/
        files::Use use;
        Ask ask;
        QString refusedLink;  // below links/; empty: followed
        QString why;          // of the link refused; for one followed, where it ends
    } cases[] = {
        {"a colleague's link to the group's project", {{"L", QStringLiteral("../team/P.mdb"), Bernd}}, "L",
         files::Use::Write, Ask::File, QString(), team + QStringLiteral("/P.mdb")},
        {"a colleague's absolute link to another group's project", {{"L", other + QStringLiteral("/P.mdb"), Bernd}},
         "L", files::Use::Read, Ask::File, QStringLiteral("L"), searchNot(other)},
        {"a colleague's link to the user's private file", {{"L", QStringLiteral("../private/P.mdb"), Bernd}}, "L",
         files::Use::Read, Ask::File, QStringLiteral("L"), searchNot(privat)},
        {"a colleague's link to a file he may read, to be read", {{"L", QStringLiteral("../open/P.mdb"), Bernd}}, "L",
         files::Use::Read, Ask::File, QString(), open + QStringLiteral("/P.mdb")},
        {"a colleague's link to a file he may read, to be written", {{"L", QStringLiteral("../open/P.mdb"), Bernd}},
         "L", files::Use::Write, Ask::File, QStringLiteral("L"),
         QStringLiteral("darf im Ordner ") + open + QStringLiteral(" nichts anlegen")},
        {"a link of an account outside the group", {{"L", QStringLiteral("../team/P.mdb"), Clara}}, "L",
         files::Use::Read, Ask::File, QStringLiteral("L"), searchNot(team)},
        {"an administrator's link to another group's project", {{"L", QStringLiteral("../other/P.mdb"), 0}}, "L",
         files::Use::Write, Ask::File, QString(), other + QStringLiteral("/P.mdb")},
        {"the user's own link to the user's private file", {{"L", QStringLiteral("../private/P.mdb"), Anna}}, "L",
         files::Use::Write, Ask::File, QString(), privat + QStringLiteral("/P.mdb")},
        {"a colleague's link to a link of an account outside the group",
         {{"L", QStringLiteral("M"), Bernd}, {"M", QStringLiteral("../team/P.mdb"), Clara}}, "L", files::Use::Read,
         Ask::File, QStringLiteral("M"), searchNot(team)},
        {"an administrator's link to a colleague's link to another group's project",
         {{"L", QStringLiteral("M"), 0}, {"M", other + QStringLiteral("/P.mdb"), Bernd}}, "L", files::Use::Read,
         Ask::File, QStringLiteral("M"), searchNot(other)},
        {"a chain of relative texts, every link the colleague's",
         {{"L", QStringLiteral("sub/N"), Bernd}, {"sub/N", QStringLiteral("../M"), Bernd},
          {"M", QStringLiteral("./../team/P.mdb"), Bernd}},
         "L", files::Use::Write, Ask::File, QString(), team + QStringLiteral("/P.mdb")},
        {"a colleague's linked folder on the way", {{"F", QStringLiteral("../other"), Bernd}}, "F/P.mdb",
         files::Use::Read, Ask::File, QStringLiteral("F"), searchNot(other)},
        {"a colleague's link to nothing in the group's folder", {{"L", QStringLiteral("../team/neu.mdb"), Bernd}},
         "L", files::Use::Write, Ask::File, QString(), team + QStringLiteral("/neu.mdb")},
        {"a colleague's link to nothing in a folder he may not write",
         {{"L", QStringLiteral("../open/neu.mdb"), Bernd}}, "L", files::Use::Write, Ask::File, QStringLiteral("L"),
         QStringLiteral("darf im Ordner ") + open + QStringLiteral(" nichts anlegen")},
        {"a colleague's link to the group's folder, written in", {{"JPG", QStringLiteral("../team"), Bernd}}, "JPG",
         files::Use::Write, Ask::Folder, QString(), team},
        {"a colleague's link to a folder he may only read, written in", {{"JPG", QStringLiteral("../open"), Bernd}},
         "JPG", files::Use::Write, Ask::Folder, QStringLiteral("JPG"),
         QStringLiteral("darf im Ordner ") + open + QStringLiteral(" nichts anlegen")},
        {"a colleague's link into a project of his group whose list keeps him out",
         {{"L", QStringLiteral("../shut/P.mdb"), Bernd}}, "L", files::Use::Read, Ask::File, QStringLiteral("L"),
         searchNot(shut)},
        {"a colleague's link to a folder of his group whose list keeps him out, written in",
         {{"JPG", QStringLiteral("../shut"), Bernd}}, "JPG", files::Use::Write, Ask::Folder, QStringLiteral("JPG"),
         searchNot(shut)},
        {"a colleague's link to a file the list lets him only read, to be read",
         {{"L", QStringLiteral("../readonly/P.mdb"), Bernd}}, "L", files::Use::Read, Ask::File, QString(),
         readonly + QStringLiteral("/P.mdb")},
        {"a colleague's link to a file the list lets him only read, to be written",
         {{"L", QStringLiteral("../readonly/P.mdb"), Bernd}}, "L", files::Use::Write, Ask::File, QStringLiteral("L"),
         QStringLiteral("darf ") + readonly + QStringLiteral("/P.mdb nicht schreiben")},
        {"a colleague's link into another group's project whose list lets him in",
         {{"L", QStringLiteral("../named/P.mdb"), Bernd}}, "L", files::Use::Write, Ask::File, QString(),
         named + QStringLiteral("/P.mdb")},
        {"a colleague's link into a folder of root's group whose list lets his group in",
         {{"L", QStringLiteral("../teamlist/P.mdb"), Bernd}}, "L", files::Use::Write, Ask::File, QString(),
         teamlist + QStringLiteral("/P.mdb")},
        {"a colleague's link to a folder whose list lets his group in, written in",
         {{"JPG", QStringLiteral("../teamlist"), Bernd}}, "JPG", files::Use::Write, Ask::Folder, QString(), teamlist},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path(QStringLiteral("links"))).removeRecursively();
        for (const char* shared : {"links", "links/sub"}) {
            ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(shared))));
            ASSERT_EQ(::chmod(native(path(QString::fromLatin1(shared))).constData(), 01777), 0);
        }
        for (const Link& l : c.links)
            ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/") + QString::fromLatin1(l.name), l.text, l.owner));
        const QString asked = path(QStringLiteral("links/") + QString::fromLatin1(c.asked));
        const QString said = anna.run([&] {
            // Held (HeldName, HeldFolder::under), and a file opened through
            // what is held: both by the one rule.
            if (c.ask == Ask::Folder) {
                return judged([&] {
                    const files::HeldFolder held = files::HeldFolder::under(asked, c.use);
                    struct stat there {}, at {};
                    ::fstat(held.descriptor(), &there);
                    ::stat(native(c.why).constData(), &at);
                    return there.st_ino == at.st_ino ? c.why : QStringLiteral("another folder");
                });
            }
            return judged([&] { return files::HeldName(asked, c.use).filePath(); }) + QLatin1Char('|') +
                   judged([&] {
                       const files::OpenedFile opened = files::HeldName(asked, c.use).open();
                       return opened.isOpen() ? QStringLiteral("opened") : c.why;
                   });
        });
        const QStringList both = said.split(QLatin1Char('|'));
        ASSERT_EQ(both.size(), c.ask == Ask::Folder ? 1 : 2) << s(said);
        if (c.refusedLink.isEmpty()) {
            EXPECT_EQ(s(both[0]), s(QStringLiteral("followed ") + c.why));
            // A file there is opened; a name of nothing leaves it closed.
            if (both.size() == 2) {
                EXPECT_EQ(s(both[1]), files::entryExists(c.why) ? "followed opened" : s(QStringLiteral("followed ") + c.why));
            }
            continue;
        }
        const QString link = path(QStringLiteral("links/") + c.refusedLink);
        for (const QString& one : both) {
            EXPECT_TRUE(one.startsWith(QStringLiteral("refused ") + link + QLatin1Char(' '))) << s(one);
            uid_t owner = 0;
            for (const Link& l : c.links) {
                if (QString::fromLatin1(l.name) == c.refusedLink)
                    owner = l.owner;
            }
            // The owner, why, and the command that removes the link.
            EXPECT_TRUE(one.contains(QStringLiteral(" des Kontos %1").arg(owner))) << s(one);
            EXPECT_TRUE(one.contains(QStringLiteral("Das Konto %1 ").arg(owner) + c.why + QLatin1Char('.')))
                << s(one);
            EXPECT_TRUE(one.contains(QStringLiteral(", etwa so:\nrm '") + link + QLatin1Char('\''))) << s(one);
        }
        // Whatever it leads to is as it was.
        for (const QString& folder : {team, other, privat, open, shut, readonly, named, teamlist}) {
            QFile f(folder + QStringLiteral("/P.mdb"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("Projekt"));
        }
    }
}

// A link whose maker's groups cannot be looked up (the system's lookup
// failing) is not followed: any of his groups might let him in or keep him
// out. The refusal names the link and its maker as every refusal does, and
// says that the lookup failed and the system's words, not that he may not
// go there. The same link is followed once his groups are known again.
TEST_F(LinkRuleTest, ALinkWhoseMakerCannotBeLookedUpIsNotFollowedAndTheRefusalSaysWhy)
{
    struct Failing : files::rights::AccountList {
        std::vector<gid_t> groupsOf(uid_t account) const override
        {
            throw files::rights::LookupFailed(account, QStringLiteral("Zu viele offene Dateien"));
        }
    };
    const QString link = path(QStringLiteral("links/L"));
    ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/L"), QStringLiteral("../team/P.mdb"), Bernd));
    const auto follow = [&] {
        return anna.run([&] { return judged([&] { return files::HeldName(link, files::Use::Write).filePath(); }); });
    };
    {
        Failing failing;
        const InstalledStandIn<files::rights::AccountList> failingInUse{&failing};
        const QString said = follow();
        EXPECT_TRUE(said.startsWith(QStringLiteral("refused ") + link + QStringLiteral(" 65533 "))) << s(said);
        EXPECT_TRUE(said.contains(QStringLiteral(
            "Ihr wird nicht gefolgt: Das Konto 65533 lässt sich in der Liste der Konten des Systems nicht nachschlagen "
            "(Zu viele offene Dateien), und so bleibt offen, wohin es selbst gehen darf.")))
            << s(said);
    }
    EXPECT_EQ(s(follow()), s(QStringLiteral("followed ") + path(QStringLiteral("team/P.mdb"))));
}

// The message of a refused link says where it leads, the name asked for
// when the link lies further on the way, and a command that does what it
// says under a path with blanks, quotes and umlauts.
TEST_F(LinkRuleTest, TheRefusalNamesTheLinkItsOwnerWhereItLeadsAndTheCommand)
{
    const QString odd = path(QStringLiteral("links/Bernd's Ablage & mehr"));
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_EQ(::chmod(native(odd).constData(), 01777), 0);
    ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/Bernd's Ablage & mehr/Müller.mdb"),
                                QStringLiteral("../../other/P.mdb"), Bernd));
    ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/TRAVENNA.mdb"),
                                QStringLiteral("Bernd's Ablage & mehr/Müller.mdb"), 0));
    const QString name = path(QStringLiteral("links/TRAVENNA.mdb"));
    const QString link = odd + QStringLiteral("/Müller.mdb");
    // In single quotes, a quote is written '\''.
    QString quoted = link;
    quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
    const QString said = anna.run([&] {
        try {
            files::HeldName held(name, files::Use::Read);
            return QStringLiteral("followed");
        } catch (const files::LinkNotFollowed& e) {
            return QStringLiteral("%1|%2").arg(e.number()).arg(e.description());
        }
    });
    EXPECT_EQ(s(said), s(QStringLiteral("70|Auf dem Weg von ") + name + QStringLiteral(" zu ") +
                         path(QStringLiteral("other/P.mdb")) + QStringLiteral(" liegt die Verknüpfung ") + link +
                         QStringLiteral(" des Kontos 65533. Ihr wird nicht gefolgt: Das Konto 65533 darf den Ordner ") +
                         path(QStringLiteral("other")) +
                         QStringLiteral(" nicht durchsuchen. Eine Verknüpfung in einem Ordner, in dem auch andere "
                                        "Konten schreiben dürfen, führt nur dorthin, wohin ihr Anleger selbst gehen "
                                        "darf; durch sie wird nichts geöffnet oder geschrieben. Entfernen kann sie "
                                        "ihr Anleger, wer ihren Ordner schreiben darf, oder root, etwa so:\nrm ") +
                         quoted));
    // The command, run in a shell, removes that link and nothing else.
    ASSERT_EQ(std::system(QFile::encodeName(QStringLiteral("rm ") + quoted).constData()), 0);
    EXPECT_FALSE(files::entryExists(link));
    EXPECT_TRUE(files::entryExists(name));
}

// A member who may write the folder at the end of his link exchanges the
// name of his own file there with that of a file he may not read (both
// names swapped in one step, over and over), while the user's program
// resolves the link and opens what it leads to, again and again: the file
// opened is the file judged, so no opening reads the file he may not read.
// Each is either his own file or refused with a word.
TEST_F(LinkRuleTest, AFileExchangedForAnotherIsNeverReadThroughALink)
{
    const QString swap = path(QStringLiteral("swap"));
    ASSERT_TRUE(QDir().mkpath(swap));
    ASSERT_EQ(::chown(native(swap).constData(), 0, Team), 0);
    ASSERT_EQ(::chmod(native(swap).constData(), 02775), 0);
    const struct {
        const char* name;
        const char* content;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } files[] = {{"eigen.mdb", "eigen", Bernd, Team, 0644}, {"geheim.mdb", "geheim", 0, Other, 0640}};
    for (const auto& f : files) {
        const QString file = swap + QLatin1Char('/') + QString::fromLatin1(f.name);
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(f.content);
        made.close();
        ASSERT_EQ(::chown(native(file).constData(), f.owner, f.group), 0);
        ASSERT_EQ(::chmod(native(file).constData(), f.mode), 0);
    }
    ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/TRAVENNA.mdb"), QStringLiteral("../swap/eigen.mdb"), Bernd));
    const QString link = path(QStringLiteral("links/TRAVENNA.mdb"));

    NamesExchanged exchanging(bernd, native(swap), "eigen.mdb", "geheim.mdb");
    const QString opened = anna.run([&] {
        Openings o;
        for (int opening = 0; opening < 2000; ++opening) {
            try {
                const files::OpenedFile file = files::HeldName(link, files::Use::Read).open();
                char content[16] = {};
                const ssize_t n = ::pread(file.descriptor(), content, sizeof content - 1, 0);
                const QByteArray read(content, int(std::max<ssize_t>(n, 0)));
                if (read == "geheim")
                    ++o.secret;
                else if (read == "eigen")
                    ++o.own;
                else
                    o.other << QString::fromLatin1(read);
            } catch (const files::LinkNotFollowed&) {
                ++o.refused;
            } catch (const RuntimeError& e) {
                o.other << e.description();
            }
        }
        return o.told();
    });
    EXPECT_EQ(s(exchanging.stop()), "exchanged");
    // Some were refused, some read his own file, and nothing else happened.
    expectOnlyTheFileJudged(opened, "openings");
}

// The rule's judgements run where the process may not make a view of the
// file system of its own (no CAP_SYS_ADMIN, as in many a container): the
// list of accounts installed says which groups a link's maker is in, and a
// colleague's link is followed, another refused, as ever.
TEST_F(LinkRuleTest, TheRuleJudgesWithoutTheRightToMakeAViewOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/T"), QStringLiteral("../team/P.mdb"), Bernd));
    ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/O"), QStringLiteral("../other/P.mdb"), Bernd));
    const QString said = OtherAccount{0, 0, {}}.run([&] {
        // CAP_SYS_ADMIN given up for good, as a container keeps it from root.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return QStringLiteral("no capabilities");
        (void)::prctl(PR_CAPBSET_DROP, CAP_SYS_ADMIN, 0, 0, 0);
        const unsigned bit = 1u << (CAP_SYS_ADMIN % 32);
        data[CAP_SYS_ADMIN / 32].effective &= ~bit;
        data[CAP_SYS_ADMIN / 32].permitted &= ~bit;
        data[CAP_SYS_ADMIN / 32].inheritable &= ~bit;
        if (::syscall(SYS_capset, &header, data) != 0)
            return QStringLiteral("CAP_SYS_ADMIN kept");
        if (AccountBook::possible())
            return QStringLiteral("a view of its own may still be made");
        return anna.run([&] {
            return judged([&] { return files::HeldName(path(QStringLiteral("links/T")), files::Use::Write).filePath(); }) +
                   QLatin1Char('|') +
                   judged([&] { return files::HeldName(path(QStringLiteral("links/O")), files::Use::Read).filePath(); });
        });
    });
    const QStringList both = said.split(QLatin1Char('|'));
    ASSERT_EQ(both.size(), 2) << s(said);
    EXPECT_EQ(s(both[0]), s(QStringLiteral("followed ") + path(QStringLiteral("team/P.mdb"))));
    EXPECT_TRUE(both[1].startsWith(QStringLiteral("refused ") + path(QStringLiteral("links/O")) + QLatin1Char(' ')))
        << s(both[1]);
    EXPECT_TRUE(both[1].contains(QStringLiteral("Das Konto 65533 darf den Ordner ") + path(QStringLiteral("other")) +
                                 QStringLiteral(" nicht durchsuchen.")))
        << s(both[1]);
}

// A second name of root's link (P-0817's TRAVENNA.mdb, root's link into a
// store of the other group, laid by ln in P-0816's place: any member can
// where the system lets anybody link what he does not own) says nothing of
// who laid it: a link of more than one name is nobody's, both its names
// alike. It is followed only where the others' rights alone could go: not
// into the other group's store, whose file Anna may read and write; into a
// folder open to all only to be read. The refusal names the name, whose the
// link is, that it has another name, and the command that removes this
// name; once the second name is gone, root's link is followed again.
TEST_F(LinkRuleTest, ALinkOfMoreThanOneNameIsNobodys)
{
    const QString other = path(QStringLiteral("other"));
    const QString open = path(QStringLiteral("open"));
    const struct {
        const char* name;
        QString target;
        files::Use use;
        QString why;  // "" when followed
    } cases[] = {
        {"into another group's store", other + QStringLiteral("/P.mdb"), files::Use::Write,
         QStringLiteral("darf den Ordner ") + other + QStringLiteral(" nicht durchsuchen")},
        {"into another group's store, to be read", other + QStringLiteral("/P.mdb"), files::Use::Read,
         QStringLiteral("darf den Ordner ") + other + QStringLiteral(" nicht durchsuchen")},
        {"into a folder open to all, to be written", open + QStringLiteral("/P.mdb"), files::Use::Write,
         QStringLiteral("darf im Ordner ") + open + QStringLiteral(" nichts anlegen")},
        {"into a folder open to all, to be read", open + QStringLiteral("/P.mdb"), files::Use::Read, QString()},
    };
    const QString p0817 = path(QStringLiteral("links/P-0817.mdb"));
    const QString p0816 = path(QStringLiteral("links/sub/P-0816.mdb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(p0817);
        QFile::remove(p0816);
        ASSERT_NO_FATAL_FAILURE(lay(QStringLiteral("links/P-0817.mdb"), c.target, 0));
        // ln as root in a member's stead: a second name of the link itself.
        ASSERT_EQ(::link(native(p0817).constData(), native(p0816).constData()), 0);
        const QString said = anna.run([&] {
            return judged([&] { return files::HeldName(p0816, c.use).filePath(); }) + QLatin1Char('|') +
                   judged([&] { return files::HeldName(p0817, c.use).filePath(); });
        });
        const QStringList both = said.split(QLatin1Char('|'));
        ASSERT_EQ(both.size(), 2) << s(said);
        if (c.why.isEmpty()) {
            for (const QString& one : both)
                EXPECT_EQ(s(one), s(QStringLiteral("followed ") + c.target));
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            const QString link = i == 0 ? p0816 : p0817;
            EXPECT_EQ(s(both[i]),
                      s(QStringLiteral("refused ") + link + QStringLiteral(" root An der Stelle von ") + link +
                        QStringLiteral(" liegt ein weiterer Name einer Verknüpfung des Kontos root, die zu ") +
                        c.target +
                        QStringLiteral(" führt. Ihr wird nicht gefolgt: Eine Verknüpfung mehrerer Namen kann jedes "
                                       "Konto, das einen ihrer Ordner schreiben darf, dorthin gelegt haben, wem sie "
                                       "auch gehört. Sie gilt als die keines Kontos, und ein Konto, das nur die "
                                       "Rechte aller anderen hat, ") +
                        c.why +
                        QStringLiteral("; durch sie wird nichts geöffnet oder geschrieben. Unter ihren anderen Namen "
                                       "bleibt die Verknüpfung, wie sie ist; entfernen kann diesen Namen, wer ihren "
                                       "Ordner schreiben darf, oder root, etwa so:\nrm '") +
                        link + QLatin1Char('\'')));
        }
    }
    // The second name gone, root's link is his own again.
    ASSERT_TRUE(QFile::remove(p0816));
    EXPECT_EQ(s(anna.run([&] { return judged([&] { return files::HeldName(p0817, files::Use::Write).filePath(); }); })),
              s(QStringLiteral("followed ") + open + QStringLiteral("/P.mdb")));
}

// A file of more than one name lies elsewhere too: a name the program is to
// write refuses it when it is opened (whatever was written into it would
// stand under its other name, in another project's folder, say), naming it
// and how its other names are found; a name that is only read opens it.
TEST(HeldNames, AFileOfTwoNamesIsNotOpenedToBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString theirs = dir.filePath(QStringLiteral("P-0817/TRAVENNA.mdb"));
    const QString ours = dir.filePath(QStringLiteral("P-0816/TRAVENNA.mdb"));
    for (const QString& folder : {dir.filePath(QStringLiteral("P-0817")), dir.filePath(QStringLiteral("P-0816"))})
        ASSERT_TRUE(QDir().mkpath(folder));
    QFile made(theirs);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("P0817");
    made.close();
    ASSERT_EQ(::link(QFile::encodeName(theirs).constData(), QFile::encodeName(ours).constData()), 0);
    try {
        const files::OpenedFile opened = files::HeldName(ours, files::Use::Write).open();
        ADD_FAILURE() << "a file of two names was opened to be written";
    } catch (const files::FileError& e) {
        EXPECT_EQ(e.cause(), files::Cause::SecondName);
        EXPECT_EQ(e.number(), 75);
        EXPECT_EQ(s(e.description()),
                  s(QStringLiteral("Die Datei ") + ours +
                    QStringLiteral(" hat mehr als einen Namen: Dieselbe Datei liegt auch unter einem anderen Namen, "
                                   "womöglich im Ordner eines anderen Projekts, und was in sie geschrieben würde, "
                                   "stünde auch dort. Sie wird weder geöffnet noch geschrieben. Bitte lassen Sie "
                                   "prüfen, welche Datei dort liegen soll; ihre anderen Namen findet etwa:\nfind / "
                                   "-samefile '") +
                    ours + QLatin1Char('\'')));
    }
    const files::OpenedFile read = files::HeldName(ours, files::Use::Read).open();
    ASSERT_TRUE(read.isOpen());
    char content[8] = {};
    EXPECT_EQ(::pread(read.descriptor(), content, 5, 0), 5);
    EXPECT_STREQ(content, "P0817");
}

}  // namespace
