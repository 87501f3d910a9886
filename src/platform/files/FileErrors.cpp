// The file errors and their words: the run-time's number of each cause, the
// sentence that names the file and the cause in the program's language, one
// routine per family of causes. The system's failures are turned into them
// in FilesInternal.cpp (sys::throwErrno).

#include "FileErrors.h"

#include "Accounts.h"
#include "FilesInternal.h"
#include "Paths.h"

#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QDir>
#include <cerrno>

namespace {

using files::Cause;
using vberr::FileAlreadyExists;
using vberr::PathFileAccessError;
using vberr::PermissionDenied;

// Gives each Cause the run-time's error number that the error box shows: 70 for refusals, 58 when
// something already lies where the copy goes, 75 for the rest. LeftOver gets 58, as InTheWay does,
// though it is listed apart. The switch has no default, so a Cause added to the enum without a
// case here reaches the return at the end.
long numberOf(Cause cause)
{
    switch (cause) {
    case Cause::NoPermission:
    case Cause::ReadOnlyFile:
    case Cause::ReadOnlyDisk:
    case Cause::InUse:
    case Cause::Overtaken:
    case Cause::LinkNotFollowed:
    // Seven causes share PermissionDenied (70). InUse and Overtaken count as refusals because
    // another save's lock or rename kept this one out, not because a file sits in the way.
    case Cause::FolderRefuses: return PermissionDenied;
    case Cause::InTheWay:
    case Cause::Replaced:
    case Cause::TargetTurned:
    // A name that leads to something other than what this program made or checked counts as a file
    // already existing (58), so that the caller is told something is in the place.
    case Cause::TurnedSinceStart: return FileAlreadyExists;
    case Cause::NoRoom:
    case Cause::FolderInTheWay:
    case Cause::SecondName:
    case Cause::AccessList:
    case Cause::Other:
    // Causes that come from the file or the system itself. GroupNotCarried is placed after Other
    // but gets the same number.
    case Cause::GroupNotCarried: return PathFileAccessError;
    case Cause::LeftOver: return FileAlreadyExists;
    }
    // Reached only by a value that no case lists, such as an integer cast into Cause. It then gets
    // the general access error 75.
    return PathFileAccessError;
}

// The system's refusals: no room, no right, a read-only file or disk.
QString refusal(Cause cause, const QString& named, bool writing, const QString& detail, const QString& decidedBy)
{
    // Only NoRoom, NoPermission, ReadOnlyFile and ReadOnlyDisk come here from describe. Any other
    // cause falls to the default and gets back just the file's name.
    switch (cause) {
    case Cause::NoRoom:
        return inProgramLanguage(QStringLiteral("Der Datenträger ist voll: %1 kann nicht geschrieben werden."),
                                 QStringLiteral("The disk is full: %1 cannot be written."))
            .arg(named);
    // Whether the file was being written or read picks the sentence. The account named is always
    // this process's account, whoever owns the file.
    case Cause::NoPermission: {
        // The rights are the account's: it is named, not the user key.
        QString text = writing ? inProgramLanguage(QStringLiteral("Keine Schreibberechtigung für %1 (Konto %2)."),
                                                   QStringLiteral("No permission to write %1 (account %2)."))
                               : inProgramLanguage(QStringLiteral("Keine Leseberechtigung für %1 (Konto %2)."),
                                                   QStringLiteral("No permission to read %1 (account %2)."));
        // The two-argument arg fills %1 and %2 in one pass. A path that itself contains "%2" is
        // therefore not filled a second time with the account name.
        text = text.arg(named, files::accountName(files::thisAccount()));
        // When the owner is not known (detail is empty), the owner sentence is left out. Otherwise
        // it is joined on through its own leading space, e.g. "No permission to write /a (account
        // x). The file belongs to the account y."
        if (!detail.isEmpty()) {
            text += inProgramLanguage(QStringLiteral(" Die Datei gehört dem Konto %1."),
                                      QStringLiteral(" The file belongs to the account %1."))
                        .arg(detail);
        }
        // decidedBy is already a full sentence naming the entry of the access control list that
        // refuses. It only needs a space before it.
        if (!decidedBy.isEmpty())
            text += QLatin1Char(' ') + decidedBy;
        return text;
    }
    case Cause::ReadOnlyFile:
        return inProgramLanguage(QStringLiteral("Die Datei %1 ist schreibgeschützt."),
                                 QStringLiteral("The file %1 is read-only."))
            .arg(named);
    case Cause::ReadOnlyDisk:
        return inProgramLanguage(QStringLiteral("Der Datenträger von %1 ist schreibgeschützt."),
                                 QStringLiteral("The disk of %1 is read-only."))
            .arg(named);
    default: break;
    }
    return named;
}

// The temporary copy of a save, and what came in its way: another save, or
// something this program did not make.
QString temporaryCopyFailed(Cause cause, const QString& named, const QString& detail)
{
    // Covers the four ways a temporary copy fails: another save holds it, another save finished
    // under it, it was replaced, or something lies in its place.
    switch (cause) {
    case Cause::InUse:
        // Only a temporary copy is held so: another save's, which only its
        // maker can open to lock.
        if (!detail.isEmpty()) {
            return inProgramLanguage(QStringLiteral("Die Zwischenkopie %1 schreibt gerade ein anderes Speichern: %2 "
                                                    "hält sie gesperrt, solange es sie schreibt."),
                                     QStringLiteral("Another save is writing the temporary copy %1 right now: %2 "
                                                    "holds it locked while it writes it."))
                .arg(named, detail);
        }
        return inProgramLanguage(QStringLiteral("Die Zwischenkopie %1 wird gerade von einem anderen Programm "
                                                "geschrieben (etwa beim Speichern eines anderen Benutzers), das sie "
                                                "gesperrt hält."),
                                 QStringLiteral("The temporary copy %1 is being written right now by another "
                                                "program (another user's save, for instance), which holds it "
                                                "locked."))
            .arg(named);
    case Cause::Overtaken:
        return inProgramLanguage(QStringLiteral("Beim Anlegen der Zwischenkopie %1 kam ein anderes Speichern "
                                                "dazwischen: Es hat seine Zwischenkopie dieses Namens gerade an den "
                                                "Platz der Zieldatei gestellt oder entfernt."),
                                 QStringLiteral("Another save came in between while the temporary copy %1 was "
                                                "being made: it has just put its temporary copy of that name in "
                                                "the target's place, or removed it."))
            .arg(named);
    // Here detail is a path, the place the replacing thing now occupies, so it is shown with
    // native separators. For InTheWay, detail is already words about what lies there and whose,
    // and is used as given.
    case Cause::Replaced: {
        QString text = inProgramLanguage(QStringLiteral("Die Zwischenkopie %1 wurde durch etwas ersetzt, das nicht "
                                                        "von diesem Programm stammt."),
                                         QStringLiteral("The temporary copy %1 was replaced by something that does "
                                                        "not come from this program."))
                           .arg(named);
        if (!detail.isEmpty()) {
            text += inProgramLanguage(QStringLiteral(" Es liegt jetzt an der Stelle von %1."),
                                      QStringLiteral(" It now lies in the place of %1."))
                        .arg(QDir::toNativeSeparators(detail));
        }
        return text;
    }
    case Cause::InTheWay:
        // A non-empty detail marks the case where something was put in the copy's place just after
        // it was made. An empty one means something already lay there, or could not be removed,
        // when the copy was being made.
        if (!detail.isEmpty()) {
            return inProgramLanguage(QStringLiteral("An die Stelle der Zwischenkopie %1 wurde, kaum dass sie angelegt "
                                                    "war, %2 gesetzt. Das stammt nicht von diesem Programm und wird "
                                                    "weder beschrieben noch entfernt."),
                                     QStringLiteral("In the moment after the temporary copy %1 was made, %2 was put "
                                                    "in its place. It does not come from this program and is "
                                                    "neither written nor removed."))
                .arg(named, detail);
        }
        return inProgramLanguage(QStringLiteral("Wo die Zwischenkopie %1 angelegt wird, liegt eine Verknüpfung oder "
                                                "Datei, die nicht von diesem Programm stammt oder sich nicht entfernen "
                                                "lässt; sie wird weder beschrieben noch entfernt."),
                                 QStringLiteral("Where the temporary copy %1 is made, a link or file lies that does "
                                                "not come from this program or cannot be removed; it is neither "
                                                "written nor removed."))
            .arg(named);
    default: break;
    }
    return named;
}

// What lies at path now, in words: nothing any more, when nothing does.
QString nowAt(const QString& path)
{
    // whatLiesAt returns an empty string when nothing lies at the path. The program's words for
    // "nothing any more" then stand in, so that the sentences using nowAt never show a blank.
    QString now = files::whatLiesAt(path);
    if (now.isEmpty())
        now = inProgramLanguage(QStringLiteral("nichts mehr"), QStringLiteral("nothing any more"));
    return now;
}

// A name that leads elsewhere now than where it led before: since a file
// was opened by it, since the copy began or the last check before the
// rename (TargetTurned), or since the program's start (TurnedSinceStart).
QString nameTurned(Cause cause, const QString& path, const QString& named, bool writing, const QString& detail)
{
    // A name held since the program's start. The message begins with what lies there now and whose
    // it is, and then says what lay there at the start (detail) and the rule that only the start's
    // place is written.
    if (cause == Cause::TurnedSinceStart) {
        QString now = files::whatLiesAtAndWhose(path);
        if (now.isEmpty()) {
            now = inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt nichts mehr."),
                                    QStringLiteral("Nothing lies in the place of %1 any more."))
                      .arg(named);
        }
        return now + QLatin1Char(' ') +
            inProgramLanguage(QStringLiteral("Beim Start des Programms lag dort %1: Der Name wurde seitdem "
                                             "umgelenkt. Gespeichert wird nur dorthin, wo die Datei beim Start lag, "
                                             "und nur, solange der Name noch dorthin führt."),
                              QStringLiteral("When the program started, %1 lay there: the name has been turned "
                                             "since. Only where the file lay at the start is written, and only "
                                             "while the name still leads there."))
                .arg(detail);
    }
    // Reading: the name a file was opened by leads elsewhere now. The current occupant is named so
    // that the user can see the change.
    if (!writing) {
        const QString now = nowAt(path);
        return inProgramLanguage(QStringLiteral("Der Name %1 führt nicht mehr zu der Datei, die unter ihm "
                                                "geöffnet wurde; jetzt liegt dort %2. Was neben der Datei "
                                                "liegt, zu der er jetzt führt, wird nicht für ihres genommen."),
                                 QStringLiteral("The name %1 no longer leads to the file that was opened by "
                                                "it; now %2 lies there. What lies beside the file it leads to "
                                                "now is not taken for that file's."))
            .arg(named, now);
    }
    // An empty detail means the copy did not begin through a link. Only the current occupant of
    // the name can be named then, not an earlier place.
    if (detail.isEmpty()) {
        const QString now = nowAt(path);
        return inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt %2, nicht die Datei, die die letzte "
                                                "Prüfung vor dem Ersetzen dort fand: Der Name wurde in der "
                                                "Zwischenzeit umgelenkt. Ersetzt wird nur die geprüfte Datei; "
                                                "es wurde nichts ersetzt."),
                                 QStringLiteral("In the place of %1 lies %2, not the file that the last check "
                                                "before the replacement found there: the name was turned "
                                                "meanwhile. Only the file checked is replaced; nothing was "
                                                "replaced."))
            .arg(named, now);
    }
    // %2 appears twice in each language's sentence. The single-pass arg fills both with the place
    // the link led to when the copy began.
    return inProgramLanguage(QStringLiteral("Der Name %1 führte, als die Kopie begann, zu %2, bei der letzten "
                                            "Prüfung vor dem Ersetzen aber zu einer anderen Datei: Er wurde in "
                                            "der Zwischenzeit umgelenkt. Ersetzt wird nur die geprüfte Datei; %2 "
                                            "bleibt, wie sie ist."),
                             QStringLiteral("The name %1 led to %2 when the copy began, but to another file at "
                                            "the last check before the replacement: it was turned meanwhile. "
                                            "Only the file checked is replaced; %2 stays as it is."))
        .arg(named, QDir::toNativeSeparators(detail));
}

// The file itself keeps it from being written or read: a second name, a
// list that cannot be carried over, a folder in its place, anything else
// the system says.
QString fileRefuses(Cause cause, const QString& path, const QString& named, bool writing, const QString& detail)
{
    // Causes that lie in the file or the system's own answer. path is still the "/" form, for
    // building commands, and named is for display.
    switch (cause) {
    case Cause::SecondName:
        return inProgramLanguage(QStringLiteral("Die Datei %1 hat mehr als einen Namen: Dieselbe Datei liegt auch "
                                                "unter einem anderen Namen, womöglich im Ordner eines anderen "
                                                "Projekts, und was in sie geschrieben würde, stünde auch dort. Sie "
                                                "wird weder geöffnet noch geschrieben. Bitte lassen Sie prüfen, "
                                                "welche Datei dort liegen soll; ihre anderen Namen findet etwa:%2"),
                                 QStringLiteral("The file %1 has more than one name: the same file also lies under "
                                                "another name, perhaps in the folder of another project, and what "
                                                "was written into it would stand there too. It is neither opened "
                                                "nor written. Please have it looked at which file is to lie there; "
                                                "its other names are found by, for instance:%2"))
            .arg(named, onALineOfItsOwn(QStringLiteral("find / -samefile ") + shellQuoted(path)));
    // detail is the system's reason that setting the list failed, shown in parentheses after the
    // file's name.
    case Cause::AccessList:
        return inProgramLanguage(QStringLiteral("Die Zugriffsliste (ACL) der Datei %1 lässt sich der neuen Datei, "
                                                "die an ihre Stelle treten sollte, nicht geben (%2): Die Konten "
                                                "hätten an ihr andere Rechte als an der alten. Es wurde nichts "
                                                "ersetzt."),
                                 QStringLiteral("The access control list (ACL) of the file %1 cannot be given to the "
                                                "new file that was to take its place (%2): the accounts would have "
                                                "other rights to it than to the old one. Nothing was replaced."))
            .arg(named, detail);
    case Cause::FolderInTheWay:
        return inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt ein Ordner; an seine Stelle wird keine "
                                                "Datei geschrieben."),
                                 QStringLiteral("A folder lies in the place of %1; no file is written in its "
                                                "place."))
            .arg(named);
    // Other carries the system's own words in detail. writing only chooses between "written" and
    // "read".
    case Cause::Other:
        return writing ? inProgramLanguage(QStringLiteral("%1 kann nicht geschrieben werden (%2)."),
                                           QStringLiteral("%1 cannot be written (%2)."))
                             .arg(named, detail)
                       : inProgramLanguage(QStringLiteral("%1 kann nicht gelesen werden (%2)."),
                                           QStringLiteral("%1 cannot be read (%2)."))
                             .arg(named, detail);
    default: break;
    }
    return named;
}

// Picks the routine for each family of causes. It converts the path to native separators once, and
// still passes the raw path to routines that look at the file system or build a command.
QString describe(Cause cause, const QString& path, bool writing, const QString& detail, const QString& decidedBy)
{
    const QString named = QDir::toNativeSeparators(path);
    switch (cause) {
    case Cause::NoRoom:
    case Cause::NoPermission:
    case Cause::ReadOnlyFile:
    case Cause::ReadOnlyDisk: return refusal(cause, named, writing, detail, decidedBy);
    case Cause::InUse:
    case Cause::Overtaken:
    case Cause::Replaced:
    case Cause::InTheWay: return temporaryCopyFailed(cause, named, detail);
    case Cause::TargetTurned:
    case Cause::TurnedSinceStart: return nameTurned(cause, path, named, writing, detail);
    // These causes arrive with their full message already in detail, built where more was known.
    // An empty detail therefore gives an empty message.
    case Cause::LinkNotFollowed:
        // The rule's own words: the link, its owner, where it leads, why
        // and what to do (files::LinkNotFollowed).
        return detail;
    case Cause::FolderRefuses:
        // The folder's owner, group and mode and what to do, as the folder
        // told them (HeldFolder::whyItsModeRefuses).
        return detail;
    case Cause::GroupNotCarried:
    case Cause::LeftOver:
        // Built where the file, its folder and the account are known.
        return detail;
    case Cause::SecondName:
    case Cause::AccessList:
    case Cause::FolderInTheWay:
    case Cause::Other: return fileRefuses(cause, path, named, writing, detail);
    }
    // Like the fallback in numberOf, reached only by a value outside the listed causes. The
    // message is then just the file's name.
    return named;
}

}  // namespace

namespace files {

// The number and the message are both worked out from the arguments before any member is set. The
// error keeps the raw path and detail for callers to look at, while decidedBy lives only in the
// message text.
FileError::FileError(Cause cause, const QString& path, bool writing, const QString& detail,
                     const QString& decidedBy)
    : RuntimeError(numberOf(cause), describe(cause, path, writing, detail, decidedBy)),
      m_cause(cause),
      m_path(path),
      m_writing(writing),
      m_detail(detail)
{
}

}  // namespace files
