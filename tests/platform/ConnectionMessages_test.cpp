// What a connection tells the user when its file can no longer be used or
// stays locked, for the working copy and for any other database, in both of
// the program's languages: each cause and each remedy in the words of the
// language the program speaks, never the other's.

#include "Connection.h"
#include "DatabaseFiles.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks that the messages of Unusable and Locked errors from Connection are assembled from
// per-language pieces: a head (working copy, or database with its path), a cause, a blank line,
// then a remedy. The fixture makes a fresh t.mdb with table E1 in a temporary folder. failureText
// opens it, optionally registers it as the working copy, spoils it, runs a statement and returns
// the caught description. Each test sets SPRACHE before every case, and TearDown restores the lock
// wait limit and the settings.
std::string s(const QString& q) { return q.toStdString(); }

// The pieces of the messages in one language; %1 is the file.
struct Words {
    // Written into ProgramSettings to pick the language (German 3, English 1), and also used as
    // the trace label.
    int16_t SPRACHE;
    const char* workingCopy;
    const char* database;
    const char* moved;
    const char* full;
    const char* readOnly;
    const char* otherFailure;  // %2: SQLite's own words
    const char* checkTheFile;
    const char* makeRoom;
    const char* quitAnswerNo;
    const char* restart;
    const char* workingCopyLocked;
    const char* databaseLocked;
    const char* lockedFor;  // %1: the seconds waited
    const char* foreignLog;
    const char* foreignLogRemedy;
};

// Initialised by position, so the strings must follow the field order of Words; a swapped pair
// would compare one cause or remedy against another's text.
const Words German{
    3,
    "Die Arbeitskopie des Projekts kann nicht mehr benutzt werden: ",
    "Die Datenbank %1 kann nicht mehr benutzt werden: ",
    "Die Datei %1 ist nicht mehr vorhanden oder wurde ersetzt.",
    "Der Datenträger ist voll.",
    "Die Datei %1 kann nicht geschrieben werden.",
    "Beim Lesen oder Schreiben der Datei %1 ist ein Fehler aufgetreten (%2).",
    "Bitte prüfen Sie die Datei und wiederholen Sie den Vorgang.",
    "Bitte schaffen Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang.",
    "Was seit dem letzten Speichern geändert wurde, kann nicht mehr gespeichert werden. Bitte beenden Sie das "
    "Programm, beantworten Sie die Frage nach dem Speichern mit „Nein“ und starten Sie es neu: Das Projekt wird dann "
    "im zuletzt gespeicherten Stand geöffnet.",
    "Bitte beenden Sie das Programm und starten Sie es neu.",
    "Die Arbeitskopie des Projekts wird von einem anderen Programm benutzt",
    "Die Datenbank %1 wird von einem anderen Programm benutzt",
    ": Sie ist seit %1 s gesperrt. Der Vorgang wurde abgebrochen.\n\nBitte beenden Sie das andere Programm oder "
    "warten Sie, bis es fertig ist, und wiederholen Sie den Vorgang.",
    "Die Datenbank %1 führt ein Write-Ahead-Log (Journalmodus WAL, von einem anderen SQLite-Programm hinterlassen), "
    "das nicht übernommen werden konnte",
    ".\nBitte alle Programme schließen, die sie benutzen, und sie auf das Rollback-Journal zurückstellen, etwa mit: "
    "sqlite3 \"%1\" \"PRAGMA journal_mode=DELETE\"",
};

const Words English{
    1,
    "The working copy of the project can no longer be used: ",
    "The database %1 can no longer be used: ",
    "the file %1 no longer exists or has been replaced.",
    "the disk is full.",
    "the file %1 cannot be written.",
    "reading or writing the file %1 failed (%2).",
    "Please check the file and try again.",
    "Please make room on the disk and try again.",
    "What was changed since the project was last saved can no longer be saved. Please quit the program, answer "
    "\"No\" when asked whether to save, and start it again: the project then opens as it was last saved.",
    "Please quit the program and start it again.",
    "The working copy of the project is in use by another program",
    "The database %1 is in use by another program",
    ": it has stayed locked for %1 s. The operation was stopped.\n\nPlease close the other program, or wait until "
    "it has finished, and try again.",
    "The database %1 keeps a write-ahead log (journal mode WAL, left by another SQLite program), which could not be "
    "taken over",
    ".\nPlease close every program that uses it and return it to the rollback journal, for example with: "
    "sqlite3 \"%1\" \"PRAGMA journal_mode=DELETE\"",
};

// Decoded as UTF-8 so that umlauts and the German quotation marks compare equal to the program's
// QStrings; the second overload replaces only %1, which leaves %2 for the caller.
QString u(const char* text) { return QString::fromUtf8(text); }
// A piece with the file put in for its %1.
QString u(const char* text, const QString& file) { return u(text).replace(QStringLiteral("%1"), file); }

class ConnectionMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed temporary folder ends the test here, before any file is made.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.mdb"));
        makeFile();
    }
    // A sound file, made anew where a case removed or damaged it.
    void makeFile()
    {
        // Removing first lets createNew start from nothing, even where a case left a damaged file
        // behind.
        QFile::remove(path);
        const ConnectionPtr made = Connection::createNew(path);
        made->execute(QStringLiteral("CREATE TABLE [E1] ([ID] LONG, [KOM] TEXT)"));
        made->execute(QStringLiteral("INSERT INTO [E1] VALUES (1, 'x')"));
        // Closed so the file is complete before failureText opens its own connection.
        made->close();
    }
    void TearDown() override
    {
        // m_lockWaitLimit was read when the fixture was built, before a test changed it (the lock
        // test sets 100).
        Connection::setLockWaitLimit(m_lockWaitLimit);
        // Resetting keeps one test's language and working copy from reaching the next test.
        ProgramSettings::reset();
    }

    // The text of the Unusable or Locked error that a statement on the file
    // raises, the file opened as the working copy or as another database
    // and spoilt first.
    QString failureText(bool workingCopy, long number, const QString& statement,
                        const std::function<void(const ConnectionPtr&)>& spoil = {})
    {
        const ConnectionPtr db = Connection::openExisting(path);
        // Only with the connection registered as cnnX do the expected texts use the working-copy
        // head and remedies.
        if (workingCopy)
            ProgramSettings::current().cnnX = db;
        if (spoil)
            spoil(db);
        try {
            db->execute(statement);
        } catch (const RuntimeError& e) {
            // EXPECT rather than ASSERT, because this function returns a value; the description is
            // streamed so that a wrong number shows the message that came with it.
            EXPECT_EQ(e.number(), number) << s(e.description());
            db->close();
            return e.description();
        }
        // The empty result also makes the caller's comparison fail.
        ADD_FAILURE() << "no failure";
        return {};
    }

    QTemporaryDir dir;
    QString path;
    const int m_lockWaitLimit = Connection::lockWaitLimit();
};

// A 100000-byte blob needs new pages, so the write fails once max_page_count is capped at the
// current page count.
const QString Write = QStringLiteral("INSERT INTO [E1] VALUES (2, randomblob(100000))");

TEST_F(ConnectionMessages, EachCauseAndRemedyInTheProgramsLanguage)
{
    for (const Words* w : {&German, &English}) {
        SCOPED_TRACE(w->SPRACHE);
        // The file, gone; its disk, full; written by a connection that may
        // only read; its table, damaged.
        const auto gone = [&](const ConnectionPtr&) { ASSERT_TRUE(QFile::remove(path)); };
        // Sets max_page_count to the current page_count; for a file of, say, 2 pages, the limit
        // becomes 2, and the insert has no room to grow.
        const auto full = [](const ConnectionPtr& db) {
            db->execute(QStringLiteral("PRAGMA max_page_count = ") +
                        db->scalar(QStringLiteral("PRAGMA page_count")).displayText());
        };
        // query_only makes this connection refuse every write while the file itself stays
        // writable.
        const auto readOnly = [](const ConnectionPtr& db) { db->execute(QStringLiteral("PRAGMA query_only = 1")); };
        const struct Case {
            const char* name;
            bool workingCopy;
            std::function<void(const ConnectionPtr&)> spoil;
            const char* cause;
            const char* remedy;
        } cases[] = {
            {"working copy gone", true, gone, w->moved, w->quitAnswerNo},
            {"working copy on a full disk", true, full, w->full, w->makeRoom},
            {"working copy read-only", true, readOnly, w->readOnly, w->restart},
            {"database gone", false, gone, w->moved, w->checkTheFile},
            {"database on a full disk", false, full, w->full, w->checkTheFile},
            {"database read-only", false, readOnly, w->readOnly, w->checkTheFile},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Reset for each case, so that a cnnX left by a working-copy case does not turn the
            // next database case into a working-copy one.
            ProgramSettings::reset();
            ProgramSettings::current().SPRACHE = w->SPRACHE;
            // The gone cases removed the file, so it is remade before the next case.
            if (!QFile::exists(path))
                makeFile();
            // The working-copy head has no %1, while the database head names the path.
            const QString head = c.workingCopy ? u(w->workingCopy) : u(w->database, path);
            // For German with the database gone, the expected text is "Die Datenbank <path> kann
            // nicht mehr benutzt werden: Die Datei <path> ist nicht mehr vorhanden oder wurde
            // ersetzt." then a blank line and "Bitte prüfen Sie die Datei und wiederholen Sie den
            // Vorgang."
            EXPECT_EQ(s(failureText(c.workingCopy, dberr::Unusable, Write, c.spoil)),
                      s(head + u(c.cause, path) + QStringLiteral("\n\n") + u(c.remedy)));
        }

        // A damaged table: SQLite's own words stand in the message.
        ASSERT_NO_FATAL_FAILURE(damageTableE1(path));
        // The table stays damaged for both roles; only the remedy differs (restart for the working
        // copy, checkTheFile for a database).
        for (const bool workingCopy : {true, false}) {
            ProgramSettings::reset();
            ProgramSettings::current().SPRACHE = w->SPRACHE;
            const QString head = workingCopy ? u(w->workingCopy) : u(w->database, path);
            // %1 is replaced first by u, then %2 by SQLite's own text for the malformed image.
            EXPECT_EQ(s(failureText(workingCopy, dberr::Unusable, QStringLiteral("UPDATE [E1] SET [KOM]='z'"))),
                      s(head +
                        u(w->otherFailure, path)
                            .replace(QStringLiteral("%2"), QStringLiteral("database disk image is malformed")) +
                        QStringLiteral("\n\n") + u(workingCopy ? w->restart : w->checkTheFile)));
        }
        // Undoes the damage so the next language starts from a sound file.
        makeFile();
    }
}

TEST_F(ConnectionMessages, ALockAndAForeignLogInTheProgramsLanguage)
{
    // A limit of 100 ms is expected to appear in the message as "0.1" seconds.
    Connection::setLockWaitLimit(100);
    for (const Words* w : {&German, &English}) {
        SCOPED_TRACE(w->SPRACHE);
        for (const bool workingCopy : {true, false}) {
            ProgramSettings::reset();
            ProgramSettings::current().SPRACHE = w->SPRACHE;
            // Another program in the middle of a write.
            const ConnectionPtr other = Connection::openExisting(path);
            // The open transaction with an update holds a write lock on the file until the
            // rollback.
            other->begin();
            other->execute(QStringLiteral("UPDATE [E1] SET [KOM]='y'"));
            const QString head = workingCopy ? u(w->workingCopyLocked) : u(w->databaseLocked, path);
            // The insert waits out the 100 ms limit against the other writer's lock and then fails
            // as Locked.
            EXPECT_EQ(s(failureText(workingCopy, dberr::Locked, Write)),
                      s(head + u(w->lockedFor).arg(QStringLiteral("0.1"))));
            // The lock is released before the next role opens the file.
            other->rollback();
            other->close();
        }
        // The reason, when there is one, stands in brackets without its
        // full stop.
        ProgramSettings::current().SPRACHE = w->SPRACHE;
        // The reason "disk I/O error." is expected to lose its full stop and appear as " (disk I/O
        // error)" between the two pieces.
        EXPECT_EQ(s(ForeignLogError(dberr::Unusable, path, QStringLiteral("disk I/O error.")).description()),
                  s(u(w->foreignLog, path) + QStringLiteral(" (disk I/O error)") + u(w->foreignLogRemedy, path)));
        // With an empty reason, the pieces join with no brackets at all.
        EXPECT_EQ(s(ForeignLogError(dberr::Unusable, path, QString()).description()),
                  s(u(w->foreignLog, path) + u(w->foreignLogRemedy, path)));
    }
}

}  // namespace
