#pragma once

#include "Connection.h"
#include "RuntimeError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StepRunner;

// The hand-off between the family's launcher and this program. The launcher
// keeps one row per user in the table ADMIN of its archive database
// (ARCHIV.mdb in the folder of its setting Datenbankpfad): the projects
// folder, the project and the engineer, and in PROG the program the user is
// in. The start-up takes the row (PROG names this program) and opens the
// presets database beside the archive; the end hands it back (PROG names the
// launcher again) and closes both.
//
// The row's steps run in the caller's StepRunner, so that each failure shows
// its box where OK goes on and Cancel leaves; the box says in the program's
// language what went wrong with the row (the error number stays).
class LauncherHandOff {
public:
    // databaseFolder: the launcher's setting Datenbankpfad; user: BENUTZER.
    LauncherHandOff(QString databaseFolder, QString user);
    ~LauncherHandOff();
    LauncherHandOff(const LauncherHandOff&) = delete;
    LauncherHandOff& operator=(const LauncherHandOff&) = delete;

    QString archivePath() const;
    QString presetsPath() const;

    // Why the archive could not be opened.
    struct ArchiveProblem {
        enum class Kind {
            NoSetting,   // Datenbankpfad is empty
            Missing,     // no archive where it points
            Unreadable,  // there, but not an archive that opens (error)
            InUse,       // another program keeps it locked (error: dberr::Locked, in the user's words)
            Beside,      // what lies beside it (a journal, a log) or a name turned on the way keeps it from
                         // being used (error: says what, whose and what to do)
            NotWritable,  // this account may not write it or its folder (error: a files::FileError's
                          // number and description), though the hand-off writes PROG
            LinkNotFollowed,  // a link in its place (or on its way) that the rule for links does not follow
                              // (error: the rule's words, files::LinkNotFollowed); nothing opened through it
            Incomplete,  // ADMIN lacks a column that finds the row or the project
        };
        Kind kind;
        RuntimeError error;
        QStringList missingColumns = {};  // every hand-off column ADMIN lacks: "ADMIN.PROJEKT", ...
    };
    // Opens the archive; it must hold ADMIN with the columns that find the
    // user's row and the project (BENUTZER, PROJEKTSPFAD, PROJEKT), and,
    // as the hand-off writes PROG, this account must be allowed to write it
    // and its folder (where SQLite keeps its journal). Without PROG or
    // BEARBEITER the hand-off goes on: take() tells the missing column in
    // its step's box, and an archive without PROG (a launcher that does not
    // follow the user's program) is not written at all.
    std::optional<ArchiveProblem> openArchive();
    // Opens the presets database VORGABE.mdb beside the archive (throws). A
    // link in its place that the rule for links does not follow is thrown as
    // it is (files::LinkNotFollowed), in the rule's words; nothing is read
    // through it.
    ConnectionPtr openPresets();
    // The open presets (nullptr before openPresets() and after handBack()).
    const ConnectionPtr& presets() const { return m_presets; }

    // What the user's row says.
    struct Assignment {
        QString projectsPath;  // PROJEKTSPFAD
        QString project;       // PROJEKT
        QString engineer;      // BEARBEITER
    };
    enum class Taken {
        Taken,      // PROG names this program; assignment read (a field whose step failed stays empty)
        NoRow,      // the archive has no row for the user: the program runs only through the launcher
        Cancelled,  // Cancel in a step's box
    };
    Taken take(StepRunner& run, Assignment& assignment);

    // PROG names the launcher again; the archive and the presets are closed.
    // False when a step's box was left with Cancel (or for a database that
    // can no longer be written, run.leftForDatabase()).
    bool handBack(StepRunner& run);

private:
    // What a step does with the user's row, for the words of its failure.
    enum class RowStep { Find, Read, Write };
    // The step's body, its failures told in the program's language.
    std::function<void()> onRow(RowStep step, const QString& column, std::function<void()> body) const;
    RuntimeError inOwnWords(const RuntimeError& e, RowStep step, const QString& column) const;

    QString m_databaseFolder;
    QString m_user;
    bool m_archiveHasProg = true;
    ConnectionPtr m_archive;
    ConnectionPtr m_presets;
};
