// The command that a refusal of an access control list offers gives the
// account refused what the message says, and nobody else anything: where
// the list's mask must grow for it, every other entry under the mask keeps
// what it lets its holders do now. Asked of the kernel, in a child process
// of each account, before and after root has pasted the command as the
// message gives it.

#include "AccessLists.h"
#include "AccountBook.h"
#include "DatabaseTool.h"
#include "HeldFolder.h"
#include "ListRefusal.h"
#include "OfferedCommand.h"
#include "OtherAccount.h"
#include "StandIn.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }
QByteArray native(const QString& p) { return QFile::encodeName(p); }

using namespace members;  // Anna (Team and Other), Bernd and Clara (Team)

// A guest whom the list names, of no group of the project's.
constexpr uid_t Gast = 65530;
// An account of the named group alone.
constexpr uid_t Dora = 65531;

class ListRefusalTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const OtherAccount clara{Clara, Clara, {Team}};
    // Everybody else the project's list speaks of, and what the kernel
    // lets each of them do.
    const std::vector<std::pair<const char*, OtherAccount>> others{
        {"Anna", OtherAccount{Anna, Anna, {Team, Other}}},
        {"Bernd", OtherAccount{Bernd, Bernd, {Team}}},
        {"the guest", OtherAccount{Gast, Gast, {}}},
        {"Dora", OtherAccount{Dora, Dora, {Other}}},
    };
    // The accounts' groups as the program's judgement asks them.
    ListedAccounts listed{{Bernd, Clara, Gast, Dora}, {{Team, {Anna, Bernd, Clara}}, {Other, {Anna, Dora}}}};
    InstalledStandIn<files::rights::AccountList> asked{&listed};

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    }

    // What the kernel lets account do with the file: read it ("r"), write
    // it ("w").
    static QString mayWithFile(const OtherAccount& account, const QString& file)
    {
        return account.run([&] {
            QString may;
            for (const auto& [flags, letter] : {std::pair{O_RDONLY, 'r'}, std::pair{O_WRONLY, 'w'}}) {
                const int fd = ::open(native(file).constData(), flags | O_CLOEXEC);
                may += QLatin1Char(fd >= 0 ? letter : '-');
                if (fd >= 0)
                    ::close(fd);
            }
            return may;
        });
    }

    // What the kernel lets account do in the folder: list it ("r"), make a
    // file in it ("w").
    static QString mayInFolder(const OtherAccount& account, const QString& folder)
    {
        return account.run([&] {
            QString may;
            DIR* listed = ::opendir(native(folder).constData());
            may += QLatin1Char(listed ? 'r' : '-');
            if (listed)
                ::closedir(listed);
            const QByteArray made = native(folder) + "/probe-" + QByteArray::number(::getuid());
            const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            may += QLatin1Char(fd >= 0 ? 'w' : '-');
            if (fd >= 0) {
                ::close(fd);
                ::unlink(made.constData());
            }
            return may;
        });
    }

    QStringList othersMay(const std::function<QString(const OtherAccount&)>& may) const
    {
        QStringList said;
        for (const auto& [name, account] : others)
            said << QString::fromLatin1(name) + QLatin1Char(' ') + may(account);
        return said;
    }
};

// What a message says after a command that restates the entries under a
// mask that it widens (from, to), each entry from what it said to what it
// is set to (restated).
QString restatedSaid(const char* from, const char* to, const char* restated)
{
    return QStringLiteral("\nDer Befehl weitet dazu die Maske „%1“ auf „%2“ und setzt die Einträge unter ihr auf das, "
                          "was sie jetzt gewähren, damit sonst niemand ein Recht bekommt: %3. Was sie darüber hinaus "
                          "sagten, verlieren diese Einträge für immer: Auch eine später wieder weitere Maske (etwa "
                          "durch chmod g+w) gibt es ihnen nicht zurück.")
        .arg(QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(restated));
}

// The project database, 0664 root:Team under a list that names a guest or
// another group, after the administrator's chmod g-w (or g-rw), which
// narrows the list's mask: Clara, a member of the team, may only read it
// (or nothing), and her save's refusal offers the setfacl that lets her
// write, and says which entries it sets to what they give now. Root pastes
// it as the message gives it: Clara may write the file, and every other
// account may do with it exactly what it could before (the guest and the
// other group, whose entries say rw-, still only read). What those entries
// said beyond the old mask is gone for good, as the message says: root's
// chmod g+w afterwards gives nobody else a right.
TEST_F(ListRefusalTest, TheCommandForAFileGivesTheAccountRefusedAloneARight)
{
    const struct {
        const char* name;
        const char* list;
        const char* chmod;
        const char* entries;  // what the command sets
        const char* mask;     // the mask before
        const char* restated;
    } cases[] = {
        {"a guest named, the mask narrowed", "u:65530:rw-", "g-w", "u:65532:rw-,u:65530:r--,g::r--,m::rw-",
         "mask::r--", "„user:65530:rw-“ auf „user:65530:r--“, „group::rw-“ auf „group::r--“"},
        {"another group named, the mask narrowed", "g:65501:rw-", "g-w", "u:65532:rw-,g::r--,g:65501:r--,m::rw-",
         "mask::r--", "„group::rw-“ auf „group::r--“, „group:65501:rw-“ auf „group:65501:r--“"},
        {"both, and the member's own entry", "u:65530:rw-,g:65501:rw-,u:65532:r--", "g-w",
         "u:65532:rw-,u:65530:r--,g::r--,g:65501:r--,m::rw-", "mask::r--",
         "„user:65530:rw-“ auf „user:65530:r--“, „group::rw-“ auf „group::r--“, „group:65501:rw-“ auf "
         "„group:65501:r--“"},
        // The list is not read under an empty mask: the guest reads the
        // file as every account may, and the team may do nothing with it.
        {"an empty mask", "u:65530:rw-", "g-rw", "u:65532:rw-,u:65530:r--,g::---,m::rw-", "mask::---",
         "„user:65530:rw-“ auf „user:65530:r--“, „group::rw-“ auf „group::---“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("P-0815"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(native(folder).constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(native(folder).constData(), 02775), 0);
        const QString file = folder + QStringLiteral("/TRAVENNA.mdb");
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("Projekt");
        made.close();
        ASSERT_EQ(::chown(native(file).constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(native(file).constData(), 0664), 0);
        ASSERT_TRUE(setfacl(file, QString::fromLatin1(c.list)));
        ASSERT_EQ(std::system(("chmod " + QByteArray(c.chmod) + " '" + native(file) + "'").constData()), 0);
        const QStringList before = othersMay([&](const OtherAccount& a) { return mayWithFile(a, file); });
        ASSERT_EQ(s(mayWithFile(clara, file).right(1)), "-");

        const QString why = clara.run([&] {
            const files::HeldFolder held(folder);
            const int fd = ::openat(held.descriptor(), "TRAVENNA.mdb", O_PATH | O_NOFOLLOW | O_CLOEXEC);
            return files::whyTheListRefuses(held, "TRAVENNA.mdb", fd, file, files::rights::Write,
                                            files::rights::Read | files::rights::Write);
        });
        const QString command = offeredCommand(why);
        EXPECT_EQ(s(command), s(setfaclOnFileAsJudged(file, QString::fromLatin1(c.entries)))) << s(why);
        EXPECT_TRUE(why.endsWith(command + restatedSaid(c.mask, "mask::rw-", c.restated))) << s(why);
        const Pasted pasted = runPasted(command);
        EXPECT_EQ(pasted.status, 0) << s(pasted.output);

        EXPECT_EQ(s(mayWithFile(clara, file)), "rw");
        EXPECT_EQ(othersMay([&](const OtherAccount& a) { return mayWithFile(a, file); }), before) << s(getfacl(file));
        ASSERT_EQ(std::system(("chmod g+rw '" + native(file) + "'").constData()), 0);
        EXPECT_EQ(othersMay([&](const OtherAccount& a) { return mayWithFile(a, file); }), before) << s(getfacl(file));
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
}

// The same for the folder, as the save's copy, a page's output (its mode
// and list judged: HeldFolder::whyItsModeRefuses) and an export into it (its
// list judged: whyTheFolderListRefuses) find it: 2775 root:Team, the list
// naming a guest and another group, the mask narrowed by chmod g-w. Once
// root has pasted the command, Clara may make files in it, and every other
// account may list it and make files in it as before (the guest and the
// other group, whose entries say rwx, still make none).
TEST_F(ListRefusalTest, TheCommandForAFolderGivesTheAccountRefusedAloneARight)
{
    const QString entries = QStringLiteral("u:65532:rwx,u:65530:r-x,g::r-x,g:65501:r-x,m::rwx");
    for (const bool asAnExportJudgesIt : {false, true}) {
        SCOPED_TRACE(asAnExportJudgesIt ? "its list judged" : "its mode and list judged");
        const QString folder = dir.filePath(QStringLiteral("P-0816"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(native(folder).constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(native(folder).constData(), 02775), 0);
        ASSERT_TRUE(setfacl(folder, QStringLiteral("u:65530:rwx,g:65501:rwx")));
        ASSERT_EQ(std::system(("chmod g-w '" + native(folder) + "'").constData()), 0);
        const QStringList before = othersMay([&](const OtherAccount& a) { return mayInFolder(a, folder); });
        ASSERT_EQ(s(mayInFolder(clara, folder)), "r-");

        const QString why = clara.run([&] {
            const files::HeldFolder held(folder);
            if (!asAnExportJudgesIt)
                return held.whyItsModeRefuses();
            return files::whyTheFolderListRefuses(held.descriptor(), folder,
                                                  files::rights::Write | files::rights::Search,
                                                  files::rights::Read | files::rights::Write | files::rights::Search);
        });
        const QString command = offeredCommand(why);
        EXPECT_EQ(s(command), s(QStringLiteral("cd '") + folder + QStringLiteral("' && test \"$(stat -c %d:%i .)\" = '") +
                                statIdentityOf(folder) + QStringLiteral("' && setfacl -m '") + entries +
                                QStringLiteral("' .")))
            << s(why);
        EXPECT_TRUE(why.endsWith(command + restatedSaid("mask::r-x", "mask::rwx",
                                                        "„user:65530:rwx“ auf „user:65530:r-x“, „group::rwx“ auf "
                                                        "„group::r-x“, „group:65501:rwx“ auf „group:65501:r-x“")))
            << s(why);
        // The mode as ls shows it, with its "+".
        EXPECT_TRUE(why.contains(QStringLiteral("drwxr-sr-x+)"))) << s(why);
        const Pasted pasted = runPasted(command);
        EXPECT_EQ(pasted.status, 0) << s(pasted.output);

        EXPECT_EQ(s(mayInFolder(clara, folder)), "rw");
        EXPECT_EQ(othersMay([&](const OtherAccount& a) { return mayInFolder(a, folder); }), before)
            << s(getfacl(folder));
        ASSERT_EQ(std::system(("chmod g+w '" + native(folder) + "'").constData()), 0);
        EXPECT_EQ(othersMay([&](const OtherAccount& a) { return mayInFolder(a, folder); }), before)
            << s(getfacl(folder));
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
}

}  // namespace
