// What a connection tells the user when its file can no longer be used,
// stays locked, or keeps a log or journal that another SQLite program left,
// for the working copy and for any other database, in both of the
// program's languages: the file, each cause and each remedy are there, in
// the language the program speaks and never in the other.

#include "Accounts.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "ShortLockWait.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Words that a message must hold, in German and in English: enough of the
// wording to tell the cause or the remedy, not all of it.
using Words = std::array<const char*, 2>;

const Words WorkingCopy{"Die Arbeitskopie des Projekts", "The working copy of the project"};
const Words Database{"Die Datenbank ", "The database "};
const Words Moved{"nicht mehr vorhanden oder wurde ersetzt", "no longer exists or has been replaced"};
const Words Full{"Der Datenträger ist voll", "the disk is full"};
const Words ReadOnly{"kann nicht geschrieben werden", "cannot be written"};
const Words OtherFailure{"ist ein Fehler aufgetreten", "failed"};
const Words CheckTheFile{"prüfen Sie die Datei", "check the file"};
const Words MakeRoom{"schaffen Sie Platz auf dem Datenträger", "make room on the disk"};
const Words QuitAnswerNo{"Frage nach dem Speichern mit „Nein“", "answer \"No\" when asked whether to save"};
const Words Restart{"beenden Sie das Programm und starten Sie es neu", "quit the program and start it again"};
const Words Locked{"von einem anderen Programm benutzt", "in use by another program"};
const Words WaitForIt{"warten Sie, bis es fertig ist", "wait until it has finished"};
const Words ForeignLog{"Write-Ahead-Log", "write-ahead log"};
const Words CloseThem{"alle Programme schließen", "close every program"};
const Words HotJournal{"liegt das Rollback-Journal", "lies the rollback journal"};
const Words NoJournal{"Das ist kein Journal", "That is no journal"};
const Words ALink{"eine Verknüpfung auf", "a link to"};
const Words RemoveIt{"entfernen, etwa so:\nrm '", "removed by whoever looks after the project, for instance so:\nrm '"};
const Words OfAnAccount{"eines Programms des Kontos", "of a program of the account"};
const Words DoNotDeleteIt{"Bitte löschen Sie es nicht.", "Please do not delete it."};
const Words NothingToPlay{"das Journal hält nichts, was zurückzuspielen wäre",
                          "the journal holds nothing to play back"};
const Words NotUsed{"die Datenbank wird nicht verwendet, solange es dort liegt",
                    "the database is not used while it lies there"};
const Words RootAsOwner{"Bitte lassen Sie root, wenn kein Programm die Datenbank schreibt, einmal mit den Rechten "
                        "des Kontos ",
                        "Please have root run, once, while no program writes the database, with the rights of the "
                        "account "};
const Words AnyWriter{"einmal von einem Konto, das sie schreiben und das Journal aus ihrem Ordner entfernen darf",
                      "Please have an account that may write the database and remove the journal from its folder"};
const Words OwnTool{"Der Befehl ist das Werkzeug des Programms", "The command is the program's own tool"};
const Words NeverPlayed{"Es wird weder gelesen noch zurückgespielt noch entfernt",
                        "It is neither read nor played back nor removed"};
const Words UnlessRights{"es sei denn, ihre Rechte wurden geändert, seit es geschrieben wurde",
                         "unless the database's rights were changed since it was written"};
const Words CheckFirst{"prüfen, ob das Konto ", "check whether the account "};
const Words RootRemoves{"das Journal von root mit den Rechten des Kontos ",
                        "the journal removed by root with the rights of the account "};
const Words OthersWrite{"Dieses dürfen außer denen, die die Datenbank schreiben dürfen, auch ",
                        "besides those who may write the database, "};
const Words RestoreFirst{"aus ihrer Sicherung zurückholen", "the database from its backup"};
const Words UnfinishedPages{"Seiten eines Schreibens, das nicht zu Ende kam", "pages of a write that did not finish"};
const Words HoldsNothing{"Es hält nichts, was zurückzuspielen wäre.", "It holds nothing to play back."};

struct Language {
    int16_t SPRACHE;
    int index;  // into Words
    const char* name;
};
const Language Languages[] = {{3, 0, "German"}, {1, 1, "English"}};

// The message holds the words in its language, and not the other's.
void expectSays(const QString& message, const Language& language, std::initializer_list<Words> words)
{
    for (const Words& w : words) {
        EXPECT_TRUE(message.contains(QString::fromUtf8(w[size_t(language.index)])))
            << w[size_t(language.index)] << "\n" << s(message);
        EXPECT_FALSE(message.contains(QString::fromUtf8(w[size_t(1 - language.index)])))
            << w[size_t(1 - language.index)] << "\n" << s(message);
    }
}

class ConnectionMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.mdb"));
        makeFile();
    }
    // A sound file, made anew where a case removed or damaged it.
    void makeFile()
    {
        QFile::remove(path);
        const ConnectionPtr made = Connection::createNew(path);
        made->execute(QStringLiteral("CREATE TABLE [E1] ([ID] LONG, [KOM] TEXT)"));
        made->execute(QStringLiteral("INSERT INTO [E1] VALUES (1, 'x')"));
        made->close();
    }
    void TearDown() override
    {
        ProgramSettings::reset();
    }
    void speak(const Language& language)
    {
        ProgramSettings::reset();
        ProgramSettings::current().SPRACHE = language.SPRACHE;
    }

    // The text of the Unusable or Locked error that a statement on the file
    // raises, the file opened as the working copy or as another database
    // and spoilt first.
    QString failureText(bool workingCopy, long number, const QString& statement,
                        const std::function<void(const ConnectionPtr&)>& spoil = {})
    {
        const ConnectionPtr db = Connection::openExisting(path);
        if (workingCopy)
            OpenConnections::current().cnnX = db;
        if (spoil)
            spoil(db);
        try {
            db->execute(statement);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), number) << s(e.description());
            db->close();
            return e.description();
        }
        ADD_FAILURE() << "no failure";
        return {};
    }

    QTemporaryDir dir;
    QString path;
};

const QString Write = QStringLiteral("INSERT INTO [E1] VALUES (2, randomblob(100000))");

TEST_F(ConnectionMessages, EachCauseAndRemedyInTheProgramsLanguage)
{
    // The file, gone; its disk, full; written by a connection that may only
    // read.
    const auto gone = [&](const ConnectionPtr&) { ASSERT_TRUE(QFile::remove(path)); };
    const auto full = [](const ConnectionPtr& db) {
        db->execute(QStringLiteral("PRAGMA max_page_count = ") +
                    db->scalar(QStringLiteral("PRAGMA page_count")).displayText());
    };
    const auto readOnly = [](const ConnectionPtr& db) { db->execute(QStringLiteral("PRAGMA query_only = 1")); };
    const struct Case {
        const char* name;
        bool workingCopy;
        std::function<void(const ConnectionPtr&)> spoil;
        Words cause;
        Words remedy;
    } cases[] = {
        {"working copy gone", true, gone, Moved, QuitAnswerNo},
        {"working copy on a full disk", true, full, Full, MakeRoom},
        {"working copy read-only", true, readOnly, ReadOnly, Restart},
        {"database gone", false, gone, Moved, CheckTheFile},
        {"database on a full disk", false, full, Full, CheckTheFile},
        {"database read-only", false, readOnly, ReadOnly, CheckTheFile},
    };
    for (const Language& language : Languages) {
        SCOPED_TRACE(language.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            speak(language);
            if (!QFile::exists(path))
                makeFile();
            const QString message = failureText(c.workingCopy, dberr::Unusable, Write, c.spoil);
            expectSays(message, language, {c.workingCopy ? WorkingCopy : Database, c.cause, c.remedy});
            // Another database is named; the working copy is named with a
            // cause that concerns its file.
            if (!c.workingCopy || c.cause != Full) {
                EXPECT_TRUE(message.contains(path)) << s(message);
            }
        }

        // A damaged table: SQLite's own words stand in the message.
        ASSERT_NO_FATAL_FAILURE(damageTableE1(path));
        for (const bool workingCopy : {true, false}) {
            speak(language);
            const QString message =
                failureText(workingCopy, dberr::Unusable, QStringLiteral("UPDATE [E1] SET [KOM]='z'"));
            expectSays(message, language,
                       {workingCopy ? WorkingCopy : Database, OtherFailure, workingCopy ? Restart : CheckTheFile});
            EXPECT_TRUE(message.contains(QStringLiteral("(database disk image is malformed)"))) << s(message);
        }
        makeFile();
    }
}

TEST_F(ConnectionMessages, ALockAForeignLogAndAHotJournalInTheProgramsLanguage)
{
    const ShortLockWait shortWait(100);
    for (const Language& language : Languages) {
        SCOPED_TRACE(language.name);
        for (const bool workingCopy : {true, false}) {
            speak(language);
            // Another program in the middle of a write.
            const ConnectionPtr other = Connection::openExisting(path);
            other->begin();
            other->execute(QStringLiteral("UPDATE [E1] SET [KOM]='y'"));
            const QString message = failureText(workingCopy, dberr::Locked, Write);
            expectSays(message, language, {workingCopy ? WorkingCopy : Database, Locked, WaitForIt});
            // How long it waited, with the desk's separator.
            EXPECT_TRUE(message.contains(QStringLiteral(" 0.1 s"))) << s(message);
            other->rollback();
            other->close();
        }

        // The reason, when there is one, stands in brackets without its
        // full stop; the command that helps, as it is typed: the
        // installation's database tool by its path beside the program,
        // every path quoted for the shell, never SQLite's own shell.
        speak(language);
        const QString programFolder = dir.filePath(QStringLiteral("Büro & Co; $x 'q'/programm"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        if (!QFile::exists(programFolder + QStringLiteral("/travenna_mkdb"))) {
            ASSERT_NO_FATAL_FAILURE(installDatabaseTool(programFolder, true));
        }
        ProgramSettings::current().programFolder = programFolder;
        const QString tool = QStringLiteral("'") + dir.path() +
                             QStringLiteral("/Büro & Co; $x '\\''q'\\''/programm/travenna_mkdb' ");
        const QString quoted = QStringLiteral("'") + path + QStringLiteral("'");
        for (const QString& reason : {QStringLiteral("disk I/O error."), QString()}) {
            const QString log = ForeignLogError(dberr::Unusable, path, reason).description();
            expectSays(log, language, {Database, ForeignLog, CloseThem});
            EXPECT_EQ(log.contains(QStringLiteral(" (disk I/O error)")), !reason.isEmpty()) << s(log);
            EXPECT_FALSE(log.contains(QStringLiteral("error.)"))) << s(log);
            EXPECT_TRUE(log.contains(QStringLiteral(":\n") + tool + QStringLiteral("settle ") + quoted)) << s(log);
            EXPECT_FALSE(log.contains(QStringLiteral("sqlite3 '"))) << s(log);
        }

        // A journal that this program cannot play back or finish, of an
        // account that may write the database: what it holds, whose it is,
        // the reason in brackets without its full stop, who runs the one
        // command that ends it and why it is the program's own.
        for (const bool hot : {true, false}) {
            SCOPED_TRACE(hot ? "holding an unfinished write" : "holding nothing");
            const QString reason = QStringLiteral("der Ordner lässt es nicht zu.");
            const Words& holds = hot ? DoNotDeleteIt : NothingToPlay;
            const Words& holdsNot = hot ? NothingToPlay : DoNotDeleteIt;
            // Whose it is, and as whom root runs the command: the account
            // by its name, or, where the system knows it only by its number,
            // by that (no journal lies there to give its group).
            const QString owner = files::accountName(65533);
            const QString as = owner == QStringLiteral("65533")
                ? QStringLiteral("setpriv --reuid=65533 --regid=65533 --clear-groups ")
                : QStringLiteral("runuser -u '") + owner + QStringLiteral("' -- ");
            for (const QString& told : {UnfinishedJournalError(path, 65533, hot, reason, Keeper::Installation).description(),
                                        HotJournalError(75, path, 65533, hot, reason, Keeper::Project).description()}) {
                expectSays(told, language, {HotJournal, OfAnAccount, NotUsed, RootAsOwner, OwnTool, holds});
                EXPECT_FALSE(told.contains(QString::fromUtf8(holdsNot[size_t(language.index)]))) << s(told);
                EXPECT_TRUE(told.contains(path + QStringLiteral("-journal"))) << s(told);
                EXPECT_TRUE(told.contains(QString::fromUtf8(OfAnAccount[size_t(language.index)]) +
                                          QLatin1Char(' ') + owner))
                    << s(told);
                EXPECT_TRUE(told.contains(QString::fromUtf8(RootAsOwner[size_t(language.index)]) + owner))
                    << s(told);
                EXPECT_TRUE(told.contains(QStringLiteral(" (der Ordner lässt es nicht zu)"))) << s(told);
                EXPECT_TRUE(told.contains(QStringLiteral(":\n") + as + tool + QStringLiteral("settle ") + quoted +
                                          QStringLiteral("\n")))
                    << s(told);
                EXPECT_FALSE(told.contains(QStringLiteral("sqlite3 '"))) << s(told);
            }
            // A journal of root's: the plain command, for an account that
            // may write the database; no reason, no brackets.
            const QString roots = HotJournalError(75, path, 0, hot, QString(), Keeper::Installation).description();
            expectSays(roots, language, {HotJournal, AnyWriter, OwnTool, holds});
            EXPECT_TRUE(roots.contains(QStringLiteral(":\n") + tool + QStringLiteral("settle ") + quoted +
                                       QStringLiteral("\n")))
                << s(roots);
            EXPECT_FALSE(roots.contains(QStringLiteral("setpriv"))) << s(roots);
            EXPECT_FALSE(roots.contains(QStringLiteral("runuser"))) << s(roots);
            EXPECT_FALSE(roots.contains(QStringLiteral(" ()"))) << s(roots);

            // The journal of an account that may not write the database:
            // never played back, what to check, and the command that
            // removes it alone, run with the rights of its account.
            using files::rights::Holder;
            const QDateTime written(QDate(2024, 3, 5), QTime(14, 7));
            const QString foreign = ForeignJournalError(path, 65533, 65533, 0, hot, written,
                                                        {{Holder::Kind::Account, 65533}}, Keeper::Project)
                                        .description();
            expectSays(foreign, language,
                       {NeverPlayed, UnlessRights, CheckFirst, RootRemoves,
                        hot ? UnfinishedPages : HoldsNothing});
            EXPECT_TRUE(foreign.contains(path + QStringLiteral("-journal, ") +
                                         QString::fromUtf8(language.index == 0 ? "und es gehört dem Konto "
                                                                               : "and it belongs to the account ") +
                                         owner))
                << s(foreign);
            EXPECT_TRUE(foreign.contains(written.toString(language.index == 0 ? QStringLiteral("dd.MM.yyyy HH:mm")
                                                                              : QStringLiteral("yyyy-MM-dd HH:mm"))))
                << s(foreign);
            EXPECT_TRUE(foreign.contains(QStringLiteral(":\n") + as + tool + QStringLiteral("remove-journal ") + quoted))
                << s(foreign);
            EXPECT_FALSE(foreign.contains(QStringLiteral("settle"))) << s(foreign);
            // Where it holds pages, root's own choice to play it back is the
            // other way, run as root himself.
            EXPECT_EQ(foreign.contains(QStringLiteral(":\n") + tool + QStringLiteral("play-back-foreign-journal ") +
                                       quoted),
                      hot)
                << s(foreign);

            // One that others may write too, who may not write the
            // database: who they are, that the database is taken back from
            // its backup first where the journal holds pages, and the
            // command that removes the journal, never one that plays it.
            const QString others =
                ForeignJournalError(path, 65533, 65533, 0, hot, written,
                                    {{Holder::Kind::Group, 65500}, {Holder::Kind::Account, 65534},
                                     {Holder::Kind::Account, 65535}},
                                    Keeper::Installation)
                    .description();
            expectSays(others, language, {NeverPlayed, OthersWrite, RootRemoves, hot ? UnfinishedPages : HoldsNothing});
            EXPECT_TRUE(others.contains(
                QString::fromUtf8(language.index == 0 ? "die Mitglieder der Gruppe %1, das Konto %2 und das Konto %3"
                                                      : "the members of the group %1, the account %2 and the account %3")
                    .arg(files::groupName(65500), files::accountName(65534), files::accountName(65535))))
                << s(others);
            // Every account says all.
            EXPECT_TRUE(ForeignJournalError(path, 65533, 65533, 0, hot, written,
                                            {{Holder::Kind::Group, 65500}, {Holder::Kind::Everybody, 0}},
                                            Keeper::Installation)
                            .description()
                            .contains(QString::fromUtf8(language.index == 0 ? "auch jedes Konto schreiben"
                                                                            : "every account may write this one")));
            EXPECT_EQ(others.contains(QString::fromUtf8(RestoreFirst[size_t(language.index)])), hot) << s(others);
            // The removal; where the journal holds pages, after the restore,
            // and beside it root's own choice to play it back.
            EXPECT_TRUE(others.contains(QStringLiteral(":\n") + as + tool + QStringLiteral("remove-journal ") + quoted +
                                        (hot ? QStringLiteral("\n") : QString())))
                << s(others);
            EXPECT_EQ(others.endsWith(QStringLiteral(":\n") + tool + QStringLiteral("play-back-foreign-journal ") +
                                      quoted),
                      hot)
                << s(others);
            EXPECT_FALSE(others.contains(QStringLiteral("settle"))) << s(others);
            EXPECT_FALSE(others.contains(QString::fromUtf8(CheckFirst[size_t(language.index)]))) << s(others);
        }

        // A tool that another account than root may change (a folder on
        // its way that others may write): no command that runs it is
        // offered; the box names the cause, and how the installation is
        // handed to root alone first. One that is not there is named after
        // the command, on a line of its own.
        for (const bool there : {false, true}) {
            SCOPED_TRACE(there ? "the tool's folder written by others" : "no tool");
            const QString elsewhere = dir.filePath(there ? QStringLiteral("offen") : QStringLiteral("leer"));
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            if (there) {
                ASSERT_NO_FATAL_FAILURE(installDatabaseTool(elsewhere));
                ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
            }
            ProgramSettings::current().programFolder = elsewhere;
            const QDateTime written(QDate(2024, 3, 5), QTime(14, 7));
            for (const QString& told :
                 {HotJournalError(75, path, 0, true, QString(), Keeper::Project).description(),
                  ForeignJournalError(path, 65533, 65533, 0, true, written,
                                      {{files::rights::Holder::Kind::Account, 65533}}, Keeper::Project)
                      .description(),
                  ForeignLogError(dberr::Unusable, path, QString()).description(),
                  ForeignLogError(dberr::Unusable, path, QString(), Keeper::Installation).description()}) {
                const QString caveat = there
                    ? QString::fromUtf8(language.index == 0 ? "kann außer root auch ein anderes Konto ändern: den "
                                                              "Ordner %1 darf jedes Konto schreiben"
                                                            : "can be changed by another account than root: every "
                                                              "account may write the folder %1")
                          .arg(elsewhere)
                    : QString::fromUtf8(language.index == 0 ? "ist nicht vorhanden" : "is not there");
                EXPECT_EQ(told.contains(QStringLiteral("/travenna_mkdb' ")), !there) << s(told);
                EXPECT_TRUE(told.contains(caveat)) << s(told);
                if (!there) {
                    EXPECT_TRUE(told.section(QLatin1Char('\n'), -1).contains(caveat)) << s(told);
                }
                EXPECT_EQ(told.contains(QStringLiteral("chmod go-w '") + elsewhere + QStringLiteral("'")), there)
                    << s(told);
            }
            // Root's own copy beside the program in a folder of root's:
            // nothing to say.
            ProgramSettings::current().programFolder = programFolder;
            if (::geteuid() == 0) {
                EXPECT_FALSE(HotJournalError(75, path, 0, true, QString(), Keeper::Project)
                                 .description()
                                 .contains(QString::fromUtf8(language.index == 0 ? "Das Werkzeug" : "The tool")));
            }
        }

        // Something else under the journal's name: what it is, and that it
        // must go.
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("anderswo")), Connection::journalOf(path)));
        const QString inTheWay = JournalInTheWayError(path).description();
        QFile::remove(Connection::journalOf(path));
        expectSays(inTheWay, language, {NoJournal, ALink, RemoveIt});
        EXPECT_FALSE(inTheWay.contains(QString::fromUtf8(DoNotDeleteIt[size_t(language.index)]))) << s(inTheWay);
    }
}

}  // namespace
