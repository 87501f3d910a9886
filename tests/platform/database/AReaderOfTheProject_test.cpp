// An account that is to read a team's project and change nothing in it (a
// checking engineer, say), let in by the access control lists of the
// project folder and its database as docs/administrators.md grants it: an
// entry of his in the folder's list (to list it and enter it), in its
// default list (so that every file made in the folder carries it), and in
// the database's list (to read it). A member's SQLite tool killed in the
// middle of a write leaves a journal that carries the reader's entry: he
// may not write it, and the next member's start plays it back, as it does
// without a reader. Granted without the default entry, the journal carries
// no entry of his; he counts as one who may be a member of its group, which
// may write it, and no member's start plays it back.
//
// The project P-0816 of the team (2775 root:team), its database 0664
// root:team. Anna and Bernd are members of the team; the reader, of no
// group of the project's.

#include "AccessLists.h"
#include "AccountBook.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "HeldName.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "RuntimeError.h"
#include "ShellQuote.h"
#include "ShortLockWait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace members;

std::string s(const QString& q) { return q.toStdString(); }
QByteArray path(const QString& p) { return QFile::encodeName(p); }

constexpr uid_t Reader = 65531;

class AReaderOfTheProjectTest : public ::testing::Test {
public:
    const AccountBook book{{Bernd, Reader}, {{Team, {Anna, Bernd}}}};
    const OtherAccount anna{Anna, Anna, {Team}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team}, &book};
    const OtherAccount reader{Reader, Reader, {}, &book};

    QTemporaryDir dir;
    QString folder;
    QString database;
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
        lockWait.emplace(200);
    }

    // The commands as the guide gives them, run by root.
    void grant(const QString& commands)
    {
        const QString run = QString(commands)
                                .replace(QStringLiteral("'<project>'"), shellQuoted(folder))
                                .replace(QStringLiteral("'<project>/TRAVENNA.mdb'"), shellQuoted(database))
                                .replace(QStringLiteral("<reader>"), QString::number(Reader));
        ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), run}), 0) << s(run);
    }

    // What the reader may do: read the database, write it, make a file in
    // the folder, write a journal beside the database.
    QString readerMay()
    {
        return reader.run([&] {
            QString may;
            for (const auto& [file, flags] :
                 {std::pair{database, O_RDONLY}, std::pair{database, O_WRONLY}, std::pair{Connection::journalOf(database), O_WRONLY}}) {
                const int fd = ::open(path(file).constData(), flags | O_CLOEXEC);
                may += fd >= 0 ? QStringLiteral("y") : QStringLiteral("n");
                if (fd >= 0)
                    ::close(fd);
            }
            const QByteArray made = path(folder) + "/probe";
            const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            may += fd >= 0 ? QStringLiteral("y") : QStringLiteral("n");
            if (fd >= 0) {
                ::close(fd);
                ::unlink(made.constData());
            }
            return may;
        });
    }
};

TEST_F(AReaderOfTheProjectTest, AReaderGrantedAsTheGuideSaysKeepsAKilledWriteTheTeamsOwn)
{
    const QByteArray committed = bytesOf(database);
    const struct {
        const char* name;
        const char* commands;
        bool playedBack;
    } cases[] = {
        {"as the guide grants him",
         "setfacl -m 'u:<reader>:r-x,d:u:<reader>:r-x' '<project>' && "
         "setfacl -m 'u:<reader>:r--' '<project>/TRAVENNA.mdb'",
         true},
        {"without the default entry", "setfacl -m 'u:<reader>:r-x' '<project>' && "
                                      "setfacl -m 'u:<reader>:r--' '<project>/TRAVENNA.mdb'",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Connection::journalOf(database));
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), folder}), 0);
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), database}), 0);
        writeFile(database, committed);
        ASSERT_NO_FATAL_FAILURE(grant(QString::fromLatin1(c.commands)));
        // Bernd's SQLite tool, killed in the middle of its write.
        ASSERT_EQ(s(bernd.run([&] {
                      leaveHotJournal(database);
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not left") : QStringLiteral("left");
                  })),
                  "left");
        const QByteArray unfinished = bytesOf(database);
        ASSERT_FALSE(unfinished == committed);
        // He reads the project, and writes nothing of it: not the
        // database, not the journal, nothing in the folder.
        EXPECT_EQ(s(readerMay()), "ynnn") << s(getfacl(Connection::journalOf(database)));

        const QString started = anna.run([&] {
            try {
                Connection::settleJournal(files::HeldName(database, files::Use::Write));
                return QStringLiteral("played back");
            } catch (const RuntimeError& e) {
                return e.description();
            }
        });
        if (c.playedBack) {
            EXPECT_EQ(s(started), "played back");
            EXPECT_FALSE(files::entryExists(Connection::journalOf(database)));
            EXPECT_TRUE(bytesOf(database) == committed);
        } else {
            EXPECT_TRUE(started.contains(Connection::journalOf(database))) << s(started);
            EXPECT_TRUE(bytesOf(database) == unfinished);
        }
    }
}

}  // namespace
