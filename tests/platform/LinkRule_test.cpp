// The rule for links in folders that other accounts may write: a link is
// followed only when it is root's, the user's own, or its maker could do
// there himself what the program is about to do. Judged as the user's
// program does it, under the user's account, with the makers' groups as
// the machine's account list gives them.

#include "AccountBook.h"
#include "FileOps.h"
#include "HeldFolder.h"
#include "HeldName.h"
#include "LinkRule.h"
#include "OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Anna is the user, in Team and Other; Bernd a colleague, in Team; Clara in
// no group of the projects.
using namespace members;

class LinkRuleTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const AccountBook book{{Bernd, Clara}, {{Team, {Anna, Bernd}}, {Other, {Anna}}}};
    const OtherAccount anna{Anna, Anna, {Team, Other}, &book};

    QString path(const QString& name) const { return dir.filePath(name); }
    static QByteArray native(const QString& p) { return QFile::encodeName(p); }

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        // The group's project, another group's, the user's private folder, a
        // folder everybody may read and nobody but root write, and the
        // folder where anybody may lay links (a project folder, say).
        const struct {
            const char* name;
            uid_t owner;
            gid_t group;
            mode_t folder;
            mode_t file;
        } places[] = {
            {"team", 0, Team, 02770, 0660},     {"other", 0, Other, 02770, 0660},
            {"private", Anna, Anna, 0700, 0600}, {"open", 0, 0, 0755, 0644},
        };
        for (const auto& p : places) {
            const QString folder = path(QString::fromLatin1(p.name));
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(folder + QStringLiteral("/P.mdb"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Projekt");
            file.close();
            for (const QString& made : {folder, folder + QStringLiteral("/P.mdb")})
                ASSERT_EQ(::chown(native(made).constData(), p.owner, p.group), 0);
            ASSERT_EQ(::chmod(native(folder).constData(), p.folder), 0);
            ASSERT_EQ(::chmod(native(folder + QStringLiteral("/P.mdb")).constData(), p.file), 0);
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
// folder that is written in.
TEST_F(LinkRuleTest, ALinkLeadsOnlyWhereItsMakerCouldGoHimself)
{
    const QString team = path(QStringLiteral("team"));
    const QString other = path(QStringLiteral("other"));
    const QString privat = path(QStringLiteral("private"));
    const QString open = path(QStringLiteral("open"));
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
            // Asked only (judgeWay), and held (HeldName, HeldFolder::under):
            // both by the one rule.
            if (c.ask == Ask::Folder) {
                return judged([&] { return files::judgeWay(asked, c.use).end; }) + QLatin1Char('|') +
                       judged([&] {
                           const files::HeldFolder held = files::HeldFolder::under(asked, c.use);
                           struct stat there {}, at {};
                           ::fstat(held.descriptor(), &there);
                           ::stat(native(c.why).constData(), &at);
                           return there.st_ino == at.st_ino ? c.why : QStringLiteral("another folder");
                       });
            }
            return judged([&] { return files::judgeWay(asked, c.use).end; }) + QLatin1Char('|') +
                   judged([&] { return files::HeldName(asked, c.use).filePath(); });
        });
        const QStringList both = said.split(QLatin1Char('|'));
        ASSERT_EQ(both.size(), 2) << s(said);
        if (c.refusedLink.isEmpty()) {
            EXPECT_EQ(s(both[0]), s(QStringLiteral("followed ") + c.why));
            EXPECT_EQ(s(both[1]), s(QStringLiteral("followed ") + c.why));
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
            EXPECT_TRUE(one.contains(QStringLiteral("(etwa: rm '") + link + QStringLiteral("')."))) << s(one);
        }
        // Whatever it leads to is as it was.
        for (const QString& file : {team, other, privat, open}) {
            QFile f(file + QStringLiteral("/P.mdb"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("Projekt"));
        }
    }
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
                                        "ihr Anleger, wer ihren Ordner schreiben darf, oder root (etwa: rm ") +
                         quoted + QStringLiteral(").")));
    // The command, run in a shell, removes that link and nothing else.
    ASSERT_EQ(std::system(QFile::encodeName(QStringLiteral("rm ") + quoted).constData()), 0);
    EXPECT_FALSE(files::entryExists(link));
    EXPECT_TRUE(files::entryExists(name));
}

}  // namespace
