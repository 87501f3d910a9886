#pragma once

#include "Connection.h"
#include "DatabaseFiles.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "WorkingCopy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// An installation as the launcher leaves it, laid out in the folder of a
// TestDatabase:
//
//   <folder>/PROGRAMM                          program folder
//   <folder>/TE0000.00/TRAVENNA.mdb            the project database, with data set PROJ
//   <folder>/BENUTZER/MUELLER/TRAVENNA.mdb     the working copy, made by open()
//
// Every box fails the test unless it was answered.
class ProjectFolders : public ScriptedTest {
protected:
    void SetUp() override;

public:

    WorkingCopy::Place place() const;
    QString workingCopy() const;
    QString projectDatabase() const;

    // A working copy left by an interrupted run: the project and the data
    // sets given.
    void leaveWorkingCopy(const QStringList& added);

    // The save's message (without its number, 58) when the project
    // database's name is no longer what it was at the start: now, the
    // sentence that says what lies there now (files::whatLiesAtAndWhose);
    // then, what lay there at the start; the working copy the work stays in.
    QString turnedSinceStart(const QString& now, const QString& then, const QString& workingCopy) const;
    static QString plainFileThen();

    // Questions that answer the leftover question with `answer` and record
    // what was asked and told.
    WorkingCopy::Questions questions(WorkingCopy::Leftover answer);
    int asked = 0;
    QStringList putAside;  // "<number>|<aside path>" per leftover put aside (0: not damaged)
    datasets::Missing missingAside;  // what the last one put aside lacked
    QString putAsideProject;         // the project the last one put aside belongs to ("" this one)

    std::unique_ptr<TestDatabase> db;
};
