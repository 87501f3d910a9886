/*
 * Lays out the fixture's installation and records what WorkingCopy asks. SetUp stores data set
 * PROJ (ID 1, active) in the fixture's database, copies that file into the project folder as the
 * project database, and creates the program folder. place() passes WorkingCopy these folders, the
 * user MUELLER and the project TE0000.00. leaveWorkingCopy builds an interrupted run's working
 * copy from the project database, questions() records the leftover dialogs, and turnedSinceStart
 * builds the expected save message.
 */
#include "ProjectFolders.h"

#include "RuntimeError.h"

#include <QDir>
#include <QFile>

void ProjectFolders::SetUp()
{
    db = std::make_unique<TestDatabase>();
    db->insert(QStringLiteral("E1"), {{QStringLiteral("ID"), 1}, {QStringLiteral("KEN"), QStringLiteral("PROJ")},
                                      {QStringLiteral("AKT"), true}});
    // The fixture's own working copy, committed, is the project database.
    ASSERT_TRUE(QFile::copy(db->path(), projectDatabase()));
    ASSERT_TRUE(QDir().mkpath(place().programFolder));
}

WorkingCopy::Place ProjectFolders::place() const
{
    return {db->folder() + QStringLiteral("/PROGRAMM"), QStringLiteral("MUELLER"), db->folder(),
            QStringLiteral("TE0000.00")};
}

QString ProjectFolders::workingCopy() const { return db->folder() + QStringLiteral("/BENUTZER/MUELLER/TRAVENNA.mdb"); }

QString ProjectFolders::projectDatabase() const { return db->projectFolder() + QStringLiteral("/TRAVENNA.mdb"); }

void ProjectFolders::leaveWorkingCopy(const QStringList& added)
{
    QDir().mkpath(db->folder() + QStringLiteral("/BENUTZER/MUELLER"));
    // The leftover starts as a copy of the project database, so it already holds PROJ. The added
    // labels take IDs from 10 upward: {"X", "Y"} gives X the ID 10 and Y the ID 11.
    ASSERT_TRUE(QFile::copy(projectDatabase(), workingCopy()));
    auto leftover = Connection::openExisting(workingCopy());
    for (int i = 0; i < added.size(); ++i)
        TestDatabase::insert(leftover, QStringLiteral("E1"),
                             {{QStringLiteral("ID"), 10 + i}, {QStringLiteral("KEN"), added[i]}});
    leftover->close();
}

WorkingCopy::Questions ProjectFolders::questions(WorkingCopy::Leftover answer)
{
    WorkingCopy::Questions q;
    // Every call counts in asked and returns the same answer.
    q.leftoverFound = [this, answer] {
        ++asked;
        return answer;
    };
    q.leftoverPutAside = [this](const WorkingCopy::PutAside& unusable) {
        // Each put-aside adds the damage number (0 when the file is undamaged), a '|' and the
        // aside path. missingAside and putAsideProject are overwritten, so only the last put-aside
        // remains.
        putAside << QString::number(unusable.damage ? unusable.damage->number() : 0) + QLatin1Char('|') +
                        unusable.aside;
        missingAside = unusable.missing;
        putAsideProject = unusable.project;
    };
    return q;
}

QString ProjectFolders::turnedSinceStart(const QString& now, const QString& then, const QString& workingCopy) const
{
    // The project database's path appears twice in the message: once where the save fails, and
    // once where the name to check is given.
    return QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
           QStringLiteral(" kann nicht gespeichert werden: ") + now + QStringLiteral(" Beim Start des Programms lag dort ") +
           then +
           QStringLiteral(": Der Name wurde seitdem umgelenkt. Gespeichert wird nur dorthin, wo die Datei beim Start "
                          "lag, und nur, solange der Name noch dorthin führt.\nEs wurde nichts gespeichert; Ihre "
                          "Änderungen bleiben in der Arbeitskopie ") +
           workingCopy +
           QStringLiteral(".\nBitte lassen Sie den Verwalter des Projekts prüfen, wer den Namen ") + projectDatabase() +
           QStringLiteral(" umgelenkt hat (wer den Projektordner schreiben darf, kann es), und ihn zurückstellen; "
                          "speichern Sie dann erneut.");
}

QString ProjectFolders::plainFileThen() { return QStringLiteral("die Datei selbst, keine Verknüpfung"); }
