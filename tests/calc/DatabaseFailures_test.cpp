// The calculation on a working copy that it cannot write: deleted under the
// running program, or held by another program. Either is told once, in the
// program's language and without SQL, and the run ends with False instead
// of a box for every result value.

#include "Connection.h"
#include "DemoWall.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsBERECHNEN.h"
#include "ShortLockWait.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class DatabaseFailures : public ScriptedTest {
protected:
    TestDatabase db;
    ProgressRecorder bar;

    void SetUp() override
    {
        // The wall of the displacement-dependent method writes some
        // thousand result values.
        demowall::wall(db, 2);
    }
    // A shorter wait for the other program's lock while it lives; the limit
    // of the program comes back for the tests that follow.
    std::optional<ShortLockWait> lockWait;
};

TEST_F(DatabaseFailures, AWorkingCopyDeletedUnderTheProgramIsToldOnce)
{
    for (const int language : {3, 1}) {
        SCOPED_TRACE(language);
        ProgramSettings::current().SPRACHE = int16_t(language);
        boxes.clear();
        if (language == 3) {
            ASSERT_TRUE(QFile::remove(db.path()));
        }
        boxes.answer(vb::OK);
        clsBERECHNEN calculation;
        EXPECT_FALSE(calculation.BERECHNUNG());
        ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
        // The first write that fails is a result value, through the gateway.
        EXPECT_EQ(s(title(0)), "TRAVENNA");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
        const QString expected = language == 3
            ? QStringLiteral("Die Arbeitskopie des Projekts kann nicht mehr benutzt werden: Die Datei %1 ist nicht "
                             "mehr vorhanden oder wurde ersetzt.\n\nWas seit dem letzten Speichern geändert wurde, "
                             "kann nicht mehr gespeichert werden. Bitte beenden Sie das Programm, beantworten Sie die "
                             "Frage nach dem Speichern mit „Nein“ und starten Sie es neu: Das Projekt wird dann im "
                             "zuletzt gespeicherten Stand geöffnet.")
            : QStringLiteral("The working copy of the project can no longer be used: the file %1 no longer exists "
                             "or has been replaced.\n\nWhat was changed since the project was last saved can no "
                             "longer be saved. Please quit the program, answer \"No\" when asked whether to save, "
                             "and start it again: the project then opens as it was last saved.");
        EXPECT_EQ(s(text(0)), s(expected.arg(db.path())));
    }
}

TEST_F(DatabaseFailures, ALockHeldByAnotherProgramIsWaitedForWithTheEventsRunning)
{
    // Another program in the middle of a write on the working copy.
    const ConnectionPtr other = Connection::openExisting(db.path());
    other->begin();
    other->execute(QStringLiteral("UPDATE E1 SET KOM='x'"));
    lockWait.emplace(300);
    // Timers and repaints go on while the calculation waits.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);

    boxes.answer(vb::OK);
    clsBERECHNEN calculation;
    EXPECT_FALSE(calculation.BERECHNUNG());
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(bar.waits, (QList<bool>{true, false}));
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
    EXPECT_EQ(s(text(0)), "Die Arbeitskopie des Projekts wird von einem anderen Programm benutzt: Sie ist seit 0.3 s "
                          "gesperrt. Der Vorgang wurde abgebrochen.\n\nBitte beenden Sie das andere Programm oder "
                          "warten Sie, bis es fertig ist, und wiederholen Sie den Vorgang.");
    EXPECT_EQ(s(title(0)), "Auswerten/Neuberechnen");
    EXPECT_FALSE(db.connection()->inTransaction());

    // Once the other program is done, the calculation goes through.
    other->rollback();
    other->close();
    clsBERECHNEN again;
    EXPECT_TRUE(again.BERECHNUNG());
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_GT(db.count(QStringLiteral("A7")), 0);
}

}  // namespace
