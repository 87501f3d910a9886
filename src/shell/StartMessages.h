#pragma once

#include "DataSets.h"
#include "RuntimeError.h"
#include "WorkingCopy.h"

#include <QString>

// What the start-up tells the user about the working copy: one function for
// each way WorkingCopy::open() can end, so that the message of one status
// stands in one place. Every text is in the program's language; the main
// window shows it.
namespace startmessages {

// What the messages name beside what the start found.
struct Installation {
    QString usersFolder;   // BENUTZER of the installation
    QString user;          // the user's key (BENUTZER of the running program)
    QString lockFileName;  // of the working copy, without its folder
};

// "<number>: <description>", as the error boxes show an error.
QString detailOf(const RuntimeError& e);
// The last line of every message after which the program ends.
QString programEnds();

// The message of a start that ended without a working copy (every status but
// Opened, Recovered and Unanswered), ending with programEnds().
QString refusal(const WorkingCopy::Start& start, const Installation& installation);

// The refusals, one per status.
QString foreignFolder(const WorkingCopy::Start& start);
QString foreignUsersFolder(const WorkingCopy::Start& start);
QString usersFolderNotAFolder(const WorkingCopy::Start& start);
// Something else than a folder lies under the name of the user's own folder
// (another account can put it there in a BENUTZER open to all): what, whose,
// and the command that removes it, so that the next start makes the folder.
QString userFolderNotAFolder(const WorkingCopy::Start& start);
QString noUserFolder(const WorkingCopy::Start& start, const Installation& installation);
QString inUse(const WorkingCopy::Start& start, const Installation& installation);
QString noLock(const WorkingCopy::Start& start, const Installation& installation);
QString projectMissing(const WorkingCopy::Start& start);
QString projectUnreadable(const WorkingCopy::Start& start);
// ProjectJournal and ForeignLog: the error says what gives the changes back.
QString projectJournal(const WorkingCopy::Start& start);
// A backup is advised only for the project's own file: a link in its place
// is named with where it leads and whose it is.
QString projectDamaged(const WorkingCopy::Start& start);
// The project's name was turned while the start copied it: what was read is
// no project database, and the project itself was not judged.
QString projectTurned(const WorkingCopy::Start& start);
QString incomplete(const WorkingCopy::Start& start);
// A link on the way to the project database that the rule for links does
// not follow, or a project database of more than one name: the words of
// the refusal, and that nothing was read from there.
QString notOpened(const WorkingCopy::Start& start);
// The same in the installation's data folder, in the place of the archive
// (or on its way) or of the presets: the rule's words (refused, a
// files::LinkNotFollowed), and that nothing was read or written through it.
// The program ends.
QString archiveLinkNotFollowed(const QString& archive, const RuntimeError& refused);
QString presetsLinkNotFollowed(const QString& presets, const RuntimeError& refused);
QString cannotMake(const WorkingCopy::Start& start);

// The question about a working copy left by an interrupted run.
QString leftoverQuestion();
// A leftover that was put aside (workingCopy: where it lay).
QString leftoverPutAside(const WorkingCopy::PutAside& unusable, const QString& workingCopy,
                         const QString& projectDatabase);
// Opened, but what the copy was taken from could not be recorded.
QString originNotRecorded(const WorkingCopy::Start& start);
// What the start found amiss with BENUTZER though it goes on; empty when
// nothing.
QString usersFolderAmiss(const WorkingCopy::Start& start, const Installation& installation);

// The lines of a message that name the tables and columns missing.
QString missingText(const datasets::Missing& missing);

}  // namespace startmessages
