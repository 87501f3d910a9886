/*
 * Builds the start messages of the program, each given in German and English to inProgramLanguage:
 * the refusals that end a start, the warnings after which work goes on, and the questions about an
 * interrupted run. refusal maps the status of a WorkingCopy::Start to one text function, and each
 * of these reads the fields of the start that its status fills in. Where the administrator must
 * act, the text carries a shell command made by the helpers at the top. These choose between steps
 * on the quoted path and steps on "." run by inFolderAsJudged in the folder that the start looked
 * at, as usersFolderWay.turnable says. Refusals that end the program close with programEnds; the
 * warnings and questions do not.
 */
#include "StartMessages.h"

#include "Accounts.h"
#include "FileErrors.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"
#include "Turnable.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>

namespace startmessages {

namespace {

using Status = WorkingCopy::Start::Status;

// What the user can do when the system refused to write into a folder.
QString remedyFor(std::optional<files::Cause> cause, const QString& folder)
{
    // The path as the platform writes it; only the NoRoom text and the fallback text use it, since
    // the InTheWay text names no folder.
    const QString named = QDir::toNativeSeparators(folder);
    // Comparing the optional with a value is false when no cause is set, so a missing cause falls
    // through both tests to the last text, which asks for room and rights together.
    if (cause == files::Cause::NoRoom)
        return inProgramLanguage(QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger von %1 und starten Sie "
                                                "das Programm neu."),
                                 QStringLiteral("Please make room on the disk of %1 and start the program again."))
            .arg(named);
    // Something that is not a folder lies where a folder must go: the text only asks to remove it,
    // because the caller already named the place.
    if (cause == files::Cause::InTheWay)
        return inProgramLanguage(QStringLiteral("Bitte entfernen Sie, was dort liegt, und starten Sie das Programm "
                                                "neu."),
                                 QStringLiteral("Please remove what lies there and start the program again."));
    // Any other cause and no cause at all end here, for instance a refused permission that no
    // earlier test took.
    return inProgramLanguage(QStringLiteral("Bitte prüfen Sie Platz und Schreibrechte im Ordner %1 und starten Sie "
                                            "das Programm neu."),
                             QStringLiteral("Please check the room and the rights to write in the folder %1 and "
                                            "start the program again."))
        .arg(named);
}

// The commands offered to the administrator: one step each, joined with
// "&&" so that a step that fails stops the rest.
QString commands(const QStringList& steps) { return steps.join(QStringLiteral(" && ")); }

// The path is quoted here; these two are used only where the names on the way cannot be turned, so
// acting on the full path is enough.
QString rmCommand(const QString& path) { return QStringLiteral("rm ") + shellQuoted(path); }
QString mkdirCommand(const QString& folder) { return QStringLiteral("mkdir ") + shellQuoted(folder); }

// The steps that open BENUTZER, named target in them (its path, quoted, or
// "."): writable for every account (sticky: each may remove only what is
// its own), or, in an installation for the members of one group, for them.
QStringList openUsersFolder(const QString& target, const QString& group)
{
    // Without a group, mode 1777 gives read, write and search to every account and sets the sticky
    // bit. `target` arrives already quoted, or as ".", so it is pasted as it is.
    if (group.isEmpty())
        return {QStringLiteral("chmod 1777 ") + target};
    // With a group, the group is set first and then mode 3770: set-group-id, so folders made in it
    // get that group, plus the sticky bit, full rights for owner and group and none for others.
    // Joined with "&&", chmod runs only when chgrp did not fail.
    return {QStringLiteral("chgrp ") + shellQuoted(group) + QLatin1Char(' ') + target,
            QStringLiteral("chmod 3770 ") + target};
}

// BENUTZER that another account owns (neither root nor the administrator)
// is handed to root first: opened to all, its owner could still rename
// every user's folder in it away, and the next start would ask for it.
bool handedToRootFirst(const WorkingCopy::Start& start)
{
    // True only when an account owns BENUTZER and BENUTZER is not a link. A link has its own
    // texts, which offer no chown on it.
    return !start.usersFolderOwner.isEmpty() && start.usersFolderLink.isEmpty();
}
QStringList handUsersFolderToRoot(const WorkingCopy::Start& start, const QString& target)
{
    // The empty list adds nothing when it is prepended in openedUsersFolder, so the opening steps
    // stand alone.
    if (!handedToRootFirst(start))
        return {};
    // Run on the same target as the steps that follow, so in the turnable case it also acts on "."
    // inside the folder that the start judged.
    return {QStringLiteral("chown root ") + target};
}

// Steps on BENUTZER as it lies there (steps(target), see openUsersFolder),
// as one command. Where nobody but root and the administrator can turn its
// name or a folder on its way, by its path; else only on the very folder
// that the start looked at, whoever pastes the command: whoever may write
// the installation folder (or owns BENUTZER in one with the sticky bit)
// could put a link to any folder in its place meanwhile.
QString onUsersFolder(const WorkingCopy::Start& start, const QString& users,
                      const std::function<QStringList(const QString&)>& steps)
{
    // `way` describes the path to BENUTZER as the start saw it: whether it can be turned, and the
    // device and inode of BENUTZER itself.
    const WorkingCopy::Start::UsersFolderWay& way = start.usersFolderWay;
    // Not turnable: the steps act on the quoted full path, for instance "chmod 1777" and the
    // quoted path of BENUTZER when no group is given.
    if (!way.turnable)
        return commands(steps(shellQuoted(users)));
    // Turnable: the steps act on ".", and inFolderAsJudged wraps them so that they run in the
    // folder with the device and inode that the start recorded.
    return inFolderAsJudged(users, way.folder.device, way.folder.inode, steps(QStringLiteral(".")));
}

// What lies under a name in BENUTZER (path), removed there: in the very
// folder that the start looked at where others could turn BENUTZER.
QString removeFromUsersFolder(const WorkingCopy::Start& start, const QString& path)
{
    // Uses the same folder identity as onUsersFolder; the turnable flag is passed on so that
    // files::removeCommand can choose between a plain removal and one bound to that folder.
    const WorkingCopy::Start::UsersFolderWay& way = start.usersFolderWay;
    // The path is split into its parent folder, which is BENUTZER, and its last name. Only that
    // name is removed, so a link in its place does not lead the removal somewhere else.
    return files::removeCommand(files::parentFolder(path), way.folder, QFileInfo(path).fileName(), way.turnable);
}

// BENUTZER made by the administrator, in the place of what lies there (a
// link: removing it leaves the folder it leads to as it is). Where others
// could turn the names meanwhile, it is made in the very installation
// folder that the start looked at, by its name there, with its mode at once
// (mkdir sets it through the folder it made, never through a link put in
// its place), and with the group that the installation folder hands down
// (set-group-id: the group of an installation for one group).
QString makeUsersFolder(const WorkingCopy::Start& start, const QString& users, const QString& group,
                        bool removeFirst)
{
    // `removeFirst` is true where something already lies at the place (a link or a non-folder) and
    // false where BENUTZER is missing. `users` is the unquoted path; each step quotes it.
    const WorkingCopy::Start::UsersFolderWay& way = start.usersFolderWay;
    // Not turnable: with removeFirst and group "g", the command reads rm P && mkdir P && chgrp g P
    // && chmod 3770 P, with P the quoted path. rm without options removes a link or a file, never
    // a folder's contents.
    if (!way.turnable) {
        QStringList steps;
        if (removeFirst)
            steps << rmCommand(users);
        steps << mkdirCommand(users) << openUsersFolder(shellQuoted(users), group);
        return commands(steps);
    }
    // Only the last name, quoted, because these steps run inside the installation folder itself.
    const QString name = shellQuoted(QFileInfo(users).fileName());
    QStringList steps;
    if (removeFirst)
        steps << QStringLiteral("rm ") + name;
    // The same modes as openUsersFolder, given to mkdir at once. No chgrp step is needed, because
    // the group comes from the set-group-id installation folder.
    steps << QStringLiteral("mkdir -m ") + (group.isEmpty() ? QStringLiteral("1777") : QStringLiteral("3770")) +
                 QLatin1Char(' ') + name;
    // Bound to the device and inode of the installation folder that the start looked at, not those
    // of BENUTZER, which is about to be made or replaced.
    return inFolderAsJudged(files::parentFolder(users), way.installation.device, way.installation.inode, steps);
}

}  // namespace

// The error's number, a colon and its description; for instance number 13 gives "13: " followed by
// the description.
QString detailOf(const RuntimeError& e) { return QString::number(e.number()) + QStringLiteral(": ") + e.description(); }

// The closing line added to every message after which the program stops.
QString programEnds()
{
    return inProgramLanguage(QStringLiteral("Programm TRAVENNA wird beendet."), QStringLiteral("Program TRAVENNA ends."));
}

// Gives the message for a status that stops the start, and an empty string for a start that
// opened, recovered or is still unanswered. The caller can therefore read an empty result as "no
// refusal".
QString refusal(const WorkingCopy::Start& start, const Installation& installation)
{
    // Several statuses share one text: a journal and a foreign log both go to projectJournal, and
    // a link not followed and a second name both go to notOpened, whose wording comes from the
    // error.
    switch (start.status) {
    case Status::Opened:
    case Status::Recovered:
    case Status::Unanswered: break;
    case Status::ForeignFolder: return foreignFolder(start);
    case Status::ForeignUsersFolder: return foreignUsersFolder(start);
    case Status::UsersFolderNotAFolder: return usersFolderNotAFolder(start);
    case Status::UserFolderNotAFolder: return userFolderNotAFolder(start);
    case Status::NoUserFolder: return noUserFolder(start, installation);
    case Status::InUse: return inUse(start, installation);
    case Status::NoLock: return noLock(start, installation);
    case Status::CannotMake: return cannotMake(start);
    case Status::ProjectMissing: return projectMissing(start);
    case Status::ProjectUnreadable: return projectUnreadable(start);
    case Status::ProjectDamaged: return projectDamaged(start);
    case Status::ProjectTurned: return projectTurned(start);
    case Status::ProjectJournal:
    case Status::ForeignLog: return projectJournal(start);
    case Status::Incomplete: return incomplete(start);
    case Status::LinkNotFollowed:
    case Status::SecondName: return notOpened(start);
    }
    // Reached only for a status value that no case names; it gives the same empty result as a
    // start that was not refused.
    return QString();
}

QString foreignFolder(const WorkingCopy::Start& start)
{
    // The name of the account the program runs under, set against the folder's owner in the text.
    const QString account = files::accountName(files::thisAccount());
    // The multi-argument arg fills %1 to %3 in one pass, so text that it puts in cannot be read as
    // a later placeholder.
    return inProgramLanguage(
        QStringLiteral("Der Benutzerordner %1 gehört dem Konto %2, nicht dem Konto %3, unter dem TRAVENNA "
                       "läuft!\nEr wird nicht verwendet: Das andere Konto könnte die Arbeitskopie darin lesen "
                       "oder ersetzen.\nBitte lassen Sie den Ordner vom Verwalter der Installation entfernen "
                       "oder Ihrem Konto übergeben.\n")
                .arg(start.named, start.owner, account) +
            programEnds(),
        QStringLiteral("The user folder %1 belongs to the account %2, not to the account %3 that TRAVENNA runs "
                       "under!\nIt is not used: the other account could read or replace the working copy in "
                       "it.\nPlease have whoever looks after the installation remove the folder or hand it over "
                       "to your account.\n")
                .arg(start.named, start.owner, account) +
            programEnds());
}

QString foreignUsersFolder(const WorkingCopy::Start& start)
{
    // %3 occurs twice, and arg fills every place with the owner. The command removes the link
    // first and makes a folder in its place, with the installation's group when there is one.
    return inProgramLanguage(QStringLiteral("Der Ordner %1 ist eine Verknüpfung auf den Ordner %2, der dem Konto %3 "
                                            "gehört!\nEr wird nicht verwendet: Das Konto %3 könnte die Benutzerordner "
                                            "darin umbenennen oder entfernen.\nBitte lassen Sie den Verwalter der "
                                            "Installation %1 als Ordner anlegen, der root oder ihm selbst gehört, "
                                            "etwa so:%4\n"),
                             QStringLiteral("The folder %1 is a link to the folder %2, which belongs to the account %3!\n"
                                            "It is not used: the account %3 could rename or remove the user folders in "
                                            "it.\nPlease have whoever looks after the installation make %1 a folder "
                                            "that belongs to root or to them, for instance so:%4\n"))
               .arg(start.named, start.usersFolderLink, start.owner,
                    onALineOfItsOwn(makeUsersFolder(start, start.named, start.usersGroup, true))) +
           programEnds();
}

QString usersFolderNotAFolder(const WorkingCopy::Start& start)
{
    // start.inPlace says what lies in the place of BENUTZER. The command again removes it and
    // makes the folder, so removeFirst is true.
    return inProgramLanguage(QStringLiteral("An der Stelle des Ordners %1, in dem jedes Konto der Installation seinen "
                                            "eigenen Ordner anlegt, liegt %2!\nDort muss ein Ordner sein. Bitte "
                                            "lassen Sie den Verwalter der Installation das, was dort liegt, "
                                            "entfernen und %1 als Ordner anlegen, etwa so:%3\n"),
                             QStringLiteral("In the place of the folder %1, in which every account of the "
                                            "installation makes its own folder, lies %2!\nThere must be a folder. "
                                            "Please have whoever looks after the installation remove what lies "
                                            "there and make %1 a folder, for instance so:%3\n"))
               .arg(start.named, start.inPlace,
                    onALineOfItsOwn(makeUsersFolder(start, start.named, start.usersGroup, true))) +
           programEnds();
}

QString userFolderNotAFolder(const WorkingCopy::Start& start)
{
    // Here start.named is the user's own folder inside BENUTZER, so only that entry is removed.
    // The program makes the folder again at the next start.
    return inProgramLanguage(QStringLiteral("An der Stelle Ihres Benutzerordners %1 liegt %2, und es gehört dem "
                                            "Konto %3!\nDort muss Ihr eigener Ordner sein, den TRAVENNA beim Start "
                                            "anlegt; durch das, was dort liegt, wird nichts angelegt. Bitte lassen "
                                            "Sie es vom Verwalter der Installation entfernen, etwa so:%4\n"),
                             QStringLiteral("In the place of your user folder %1 lies %2, and it belongs to the "
                                            "account %3!\nThere must be your own folder, which TRAVENNA makes when "
                                            "it starts; nothing is made through what lies there. Please have "
                                            "whoever looks after the installation remove it, for instance so:%4\n"))
               .arg(start.named, start.inPlace, start.owner,
                    onALineOfItsOwn(removeFromUsersFolder(start, start.named))) +
           programEnds();
}

namespace {

// The command that opens the users folder to the accounts of `group` (all
// accounts where it is empty), handed to root first where it must be.
QString openedUsersFolder(const WorkingCopy::Start& start, const QString& users, const QString& group)
{
    // The chown step, when there is one, comes before chgrp and chmod within one "&&" chain, so
    // the folder is never opened while the other account still owns it.
    return onUsersFolder(start, users, [&](const QString& target) {
        return handUsersFolderToRoot(start, target) + openUsersFolder(target, group);
    });
}

// Who the users folder must belong to, where it belongs to an account now.
QString mustBelongText(const WorkingCopy::Start& start)
{
    // Empty unless BENUTZER is handed to root first. Otherwise it is a clause that starts with a
    // space and names the owning account, so that it can follow "writable" directly in the
    // callers' texts.
    return !handedToRootFirst(start)
        ? QString()
        : inProgramLanguage(QStringLiteral(" und root oder dem Verwalter der Installation gehören, nicht dem Konto "
                                           "%1, das sonst die Benutzerordner aller anderen umbenennen könnte"),
                            QStringLiteral(" and belong to root or to whoever looks after the installation, not to "
                                           "the account %1, which could otherwise rename the user folders of all "
                                           "others"))
              .arg(start.usersFolderOwner);
}

// The users folder is another account's link. Where it leads, that account
// chose: no command changes it (it could be any folder of the machine). A
// folder in its place is made as the installation folder gives it.
QString linkedUsersFolderText(const WorkingCopy::Start& start, const QString& users)
{
    // %1 is BENUTZER, %2 the account that made the link (used twice), %3 where the link leads, and
    // %4 the command. That command replaces the link, so no step acts on the linked folder.
    return inProgramLanguage(QStringLiteral("Der Ordner %1 ist eine Verknüpfung des Kontos %2 auf %3: Wohin sie "
                                            "führt, hat das Konto %2 gewählt, und durch sie wird nichts "
                                            "geändert. Bitte lassen Sie den Verwalter der Installation an ihre "
                                            "Stelle einen Ordner setzen, in dem jedes Konto der Installation "
                                            "seinen eigenen Ordner anlegt, etwa so:%4\n"),
                             QStringLiteral("The folder %1 is a link of the account %2 to %3: the account %2 "
                                            "chose where it leads, and nothing is changed through it. Please "
                                            "have whoever looks after the installation put a folder in its "
                                            "place in which every account of the installation makes its own "
                                            "folder, for instance so:%4\n"))
        .arg(users, start.usersFolderWay.linkOf, QDir::toNativeSeparators(start.usersFolderLink),
             onALineOfItsOwn(makeUsersFolder(start, users, start.usersGroup, true)));
}

// An installation for one group: opening the users folder to every account
// would undo it. A member is told what the folder needs, anybody else how
// to join the group, unless joining it would open more than the project.
QString groupUsersFolderText(const WorkingCopy::Start& start, const QString& users, bool usersMissing,
                             const QString& account, const QString& mustBelong)
{
    // Asked only for an account outside the group. A value holds the reason why adding the account
    // would open more than the project.
    const std::optional<QString> opensMore =
        start.inUsersGroup ? std::nullopt : files::whyGroupIsNotJoined(start.usersGroup);
    // There are three outcomes. A member gets a command, which makes BENUTZER when it is missing
    // and otherwise opens it to the group. A non-member whose group may not be joined is told to
    // ask for a group of its own. Any other account gets an adduser command for its account and
    // the group, and is told to log in again.
    return start.inUsersGroup
        ? inProgramLanguage(QStringLiteral("Die Installation ist für die Mitglieder der Gruppe %2 "
                                           "eingerichtet: Der Ordner %1 muss für sie beschreibbar sein%4. "
                                           "Bitte wenden Sie sich an den Verwalter der Installation; einrichten "
                                           "kann er es etwa so:%3\n"),
                            QStringLiteral("The installation is made for the members of the group %2: the "
                                           "folder %1 must be writable for them%4. Please ask whoever looks "
                                           "after the installation, who can set it up, for instance so:%3\n"))
              .arg(users, start.usersGroup,
                   onALineOfItsOwn(usersMissing ? makeUsersFolder(start, users, start.usersGroup, false)
                                                : openedUsersFolder(start, users, start.usersGroup)),
                   mustBelong)
        : opensMore
        ? inProgramLanguage(QStringLiteral("Die Installation ist für die Mitglieder der Gruppe %1 "
                                           "eingerichtet, und Ihr Konto %2 gehört nicht dazu. In diese Gruppe "
                                           "wird es nicht aufgenommen: %3. Bitte lassen Sie vom Verwalter der "
                                           "Installation eine Gruppe allein für die Installation einrichten und "
                                           "Ihr Konto in sie aufnehmen.\n"),
                            QStringLiteral("The installation is made for the members of the group %1, and "
                                           "your account %2 is not one of them. It is not added to that group: "
                                           "%3. Please have whoever looks after the installation set up a group "
                                           "for the installation alone, and add your account to it.\n"))
              .arg(start.usersGroup, account, *opensMore)
        : inProgramLanguage(QStringLiteral("Die Installation ist für die Mitglieder der Gruppe %1 "
                                           "eingerichtet, und Ihr Konto %2 gehört nicht dazu. Bitte lassen "
                                           "Sie es vom Verwalter der Installation in die Gruppe aufnehmen, "
                                           "etwa so:%3\nMelden Sie sich danach neu an.\n"),
                            QStringLiteral("The installation is made for the members of the group %1, and "
                                           "your account %2 is not one of them. Please have whoever looks "
                                           "after the installation add it to the group, for instance so:%3\n"
                                           "Then log in again.\n"))
              .arg(start.usersGroup, account,
                   onALineOfItsOwn(QStringLiteral("adduser ") + shellQuoted(account) + QLatin1Char(' ') +
                                   shellQuoted(start.usersGroup)));
}

}  // namespace

QString noUserFolder(const WorkingCopy::Start& start, const Installation& installation)
{
    // users is BENUTZER from the installation, while start.named is the user's own folder that
    // could not be made. The error detail is read at once, so this status is expected to come with
    // start.error set.
    const QString& users = installation.usersFolder;
    QString text = inProgramLanguage(QStringLiteral("Der Benutzerordner %1 kann nicht angelegt werden!\nFehler "),
                                     QStringLiteral("The user folder %1 cannot be made!\nError "))
                       .arg(start.named) +
                   detailOf(*start.error) + QLatin1Char('\n');
    // BENUTZER that is not there yet is made by the administrator: a
    // command on it must make it first.
    const bool usersMissing = !files::entryExists(users);
    // The account name and the ownership clause are worked out once and used by the branches
    // below.
    const QString account = files::accountName(files::thisAccount());
    // Empty when no chown is needed, so the texts that hold %3 or %4 for it read without a gap.
    const QString mustBelong = mustBelongText(start);
    // The order of the tests matters. A link counts only when something lies at BENUTZER; a group
    // installation comes next; then a BENUTZER that is missing, then one that exists. A cause
    // other than NoPermission skips all four.
    if (start.cause == files::Cause::NoPermission && !start.usersFolderWay.linkOf.isEmpty() && !usersMissing) {
        text += linkedUsersFolderText(start, users);
    } else if (start.cause == files::Cause::NoPermission && !start.usersGroup.isEmpty()) {
        text += groupUsersFolderText(start, users, usersMissing, account, mustBelong);
    } else if (start.cause == files::Cause::NoPermission && usersMissing) {
        text += inProgramLanguage(
                    QStringLiteral("Der Ordner %1, in dem jedes Konto der Installation seinen eigenen Ordner "
                                   "anlegt, ist nicht vorhanden, und Ihr Konto %2 darf ihn nicht anlegen. Bitte "
                                   "lassen Sie ihn vom Verwalter der Installation für alle beschreibbar anlegen, "
                                   "etwa so:%3\n"),
                    QStringLiteral("The folder %1, in which every account of the installation makes its own "
                                   "folder, is not there, and your account %2 may not make it. Please have "
                                   "whoever looks after the installation make it writable for all, for "
                                   "instance so:%3\n"))
                    .arg(users, account, onALineOfItsOwn(makeUsersFolder(start, users, QString(), false)));
    } else if (start.cause == files::Cause::NoPermission) {
        text += inProgramLanguage(
                    QStringLiteral("Im Ordner %1 legt jedes Konto der Installation seinen eigenen Ordner an: Er "
                                   "muss für alle beschreibbar sein%3. Bitte wenden Sie sich an den Verwalter "
                                   "der Installation; einrichten kann er es etwa so:%2\n"),
                    QStringLiteral("Every account of the installation makes its own folder in %1: it must be "
                                   "writable for all of them%3. Please ask whoever looks after the "
                                   "installation, who can set it up, for instance so:%2\n"))
                    .arg(users, onALineOfItsOwn(openedUsersFolder(start, users, QString())), mustBelong);
    } else {
        // For no room, something in the way and other causes, remedyFor speaks of BENUTZER itself.
        text += remedyFor(start.cause, users) + QLatin1Char('\n');
    }
    return text + programEnds();
}

QString inUse(const WorkingCopy::Start& start, const Installation& installation)
{
    const WorkingCopy::LockHolder& holder = start.holder;
    // The time the lock was taken, in local time, as day.month.year in German and year-month-day
    // in English, both with hours and minutes.
    const QString since = holder.since.toLocalTime().toString(
        inProgramLanguage(QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm")));
    // The lock file named in the text is the working copy's path with ".lock" appended.
    const QString lock = start.named + QStringLiteral(".lock");
    QString text = inProgramLanguage("Programm TRAVENNA läuft bereits für Benutzer ",
                                     "Program TRAVENNA is already running for user ") +
                   installation.user + QStringLiteral("!\n") + inProgramLanguage("Die Arbeitskopie ", "The working copy ") +
                   start.named + inProgramLanguage(" ist in Gebrauch.", " is in use.") + QLatin1Char('\n');
    // Only the lock of another computer gets the advice to delete the lock file. On this computer
    // the holding process is named and the user is sent to it.
    if (holder.elsewhere) {
        // A lock from another computer tells nothing of whether its
        // program still runs: only the user can find out.
        text += inProgramLanguage(
                    QStringLiteral("Sie wird vom Rechner %1 aus benutzt (seit %2, Prozess %3).\nBitte beenden Sie "
                                   "TRAVENNA dort. Läuft es dort nicht mehr (der Rechner wurde ausgeschaltet oder "
                                   "ist abgestürzt), löschen Sie die Sperrdatei %4 und starten Sie das Programm "
                                   "neu."),
                    QStringLiteral("It is used from the computer %1 (since %2, process %3).\nPlease quit TRAVENNA "
                                   "there. When it no longer runs there (the computer was switched off or "
                                   "crashed), delete the lock file %4 and start the program again."))
                    .arg(holder.computer, since, QString::number(holder.process), lock);
    } else {
        text += inProgramLanguage(
                    QStringLiteral("Sie wird auf diesem Rechner vom Prozess %1 benutzt (seit %2).\nBitte arbeiten "
                                   "Sie im laufenden Programm weiter oder beenden Sie es zuerst."),
                    QStringLiteral("It is used on this computer by the process %1 (since %2).\nPlease go on "
                                   "working in the running program, or quit it first."))
                    .arg(QString::number(holder.process), since);
    }
    // Unlike the other refusals, no programEnds line is added here.
    return text;
}

QString noLock(const WorkingCopy::Start& start, const Installation& installation)
{
    // The lock file's name comes from the installation, while start.named gives the user folder in
    // which it could not be made.
    const QString& lockName = installation.lockFileName;
    return inProgramLanguage(QStringLiteral("Im Benutzerordner ") + start.named + QStringLiteral(" kann die Sperrdatei ") +
                                 lockName +
                                 QStringLiteral(" nicht angelegt werden!\nBitte die Schreibrechte des Ordners prüfen.\n"),
                             QStringLiteral("The lock file ") + lockName +
                                 QStringLiteral(" cannot be made in the user folder ") + start.named +
                                 QStringLiteral("!\nPlease check the rights to write into the folder.\n")) +
           programEnds();
}

// No error detail is added: the status alone says that the file is not there.
QString projectMissing(const WorkingCopy::Start& start)
{
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank ") + start.named + QStringLiteral(" existiert nicht!\n"),
                             QStringLiteral("The project database ") + start.named +
                                 QStringLiteral(" does not exist!\n")) +
           programEnds();
}

// Dereferences start.error, so this status is expected to carry one.
QString projectUnreadable(const WorkingCopy::Start& start)
{
    // The project's rights, not the user folder's.
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht gelesen werden!\nFehler "),
                             QStringLiteral("The project database %1 cannot be read!\nError "))
               .arg(start.named) +
           detailOf(*start.error) +
           inProgramLanguage(QStringLiteral("\nBitte lassen Sie sich das Recht geben, die Projektdatenbank "
                                            "zu lesen (vom Verwalter des Projekts), und starten Sie das "
                                            "Programm neu.\n"),
                             QStringLiteral("\nPlease have the right to read the project database given to "
                                            "you (by whoever looks after the project), and start the "
                                            "program again.\n")) +
           programEnds();
}

// The error detail is given unchanged, because its description tells how the pending changes are
// given back.
QString projectJournal(const WorkingCopy::Start& start)
{
    // The project database is not damaged: the log or journal that a tool
    // left holds changes, and the error says what gives them back.
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht kopiert werden!\nFehler "),
                             QStringLiteral("The project database %1 cannot be copied!\nError "))
               .arg(start.named) +
           detailOf(*start.error) + QLatin1Char('\n') + programEnds();
}

// Both branches read start.error; the link branch also names the link, its owner and where it
// leads.
QString projectDamaged(const WorkingCopy::Start& start)
{
    // A non-empty inPlace means the name is a link made by start.owner. The advice then is to
    // check where it leads, not to restore a backup.
    if (!start.inPlace.isEmpty()) {
        // Somebody may have put the link there: where it leads need not be
        // the project's file at all.
        return inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 ist %2 (angelegt vom Konto %3), und was "
                                                "dort liegt, ist beschädigt oder keine Datenbank von TRAVENNA!\n"
                                                "Fehler %4\nBitte lassen Sie den Verwalter des Projekts prüfen, "
                                                "wohin die Verknüpfung führen soll.\n"),
                                 QStringLiteral("The project database %1 is %2 (made by the account %3), and what "
                                                "lies there is damaged or no database of TRAVENNA!\nError %4\n"
                                                "Please have whoever looks after the project check where the link "
                                                "is meant to lead.\n"))
                   .arg(start.named, start.inPlace, start.owner, detailOf(*start.error)) +
               programEnds();
    }
    // A plain file that fails the check: the user is told to restore it from a backup.
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank ") + start.named +
                                 QStringLiteral(" ist beschädigt oder keine Datenbank von TRAVENNA!\nFehler ") +
                                 detailOf(*start.error) +
                                 QStringLiteral("\nBitte die Projektdatenbank aus einer Datensicherung zurückholen.\n"),
                             QStringLiteral("The project database ") + start.named +
                                 QStringLiteral(" is damaged or no database of TRAVENNA!\nError ") +
                                 detailOf(*start.error) +
                                 QStringLiteral("\nPlease restore the project database from a backup.\n")) +
           programEnds();
}

// Two parts are built first: now, which says what lies at the name today, and read, which says
// what went wrong.
QString projectTurned(const WorkingCopy::Start& start)
{
    // An empty inPlace means nothing lies at the name any more; otherwise what lies there is named
    // along with the account that owns it.
    const QString now = start.inPlace.isEmpty()
        ? inProgramLanguage(QStringLiteral("Jetzt liegt dort nichts mehr."), QStringLiteral("Now nothing lies there."))
        : inProgramLanguage(QStringLiteral("Jetzt liegt dort %1 (Konto %2)."),
                            QStringLiteral("Now %1 lies there (account %2)."))
              .arg(start.inPlace, start.owner);
    // What was read fails its check, or (the name turned when its log was
    // to be taken) the log beside the other file is not taken.
    const QString read = start.cause == files::Cause::TargetTurned
        ? inProgramLanguage(QStringLiteral("Was neben der Datei liegt, zu der er jetzt führt, wird nicht in die "
                                           "Kopie genommen."),
                            QStringLiteral("What lies beside the file it leads to now is not taken into the copy."))
        : inProgramLanguage(QStringLiteral("Was gelesen wurde, ist keine Datenbank von TRAVENNA:\nFehler %1"),
                            QStringLiteral("What was read is no database of TRAVENNA:\nError %1"))
              .arg(detailOf(*start.error));
    // The text reads %2 (read) before %3 (now). With cause TargetTurned, read carries no error
    // detail, so start.error is read only in the other case.
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 kann nicht kopiert werden: Ihr Name führte, "
                                            "während der Start sie kopierte, zu einer anderen Datei als jetzt; er "
                                            "wurde in der Zwischenzeit umgelenkt. %2\n%3 Die Projektdatenbank "
                                            "selbst ist damit nicht als beschädigt erkannt.\nBitte starten Sie das "
                                            "Programm neu. Geschieht es wieder, lassen Sie den Verwalter des "
                                            "Projekts prüfen, wer den Namen umlenkt (wer den Projektordner "
                                            "schreiben darf, kann es).\n"),
                             QStringLiteral("The project database %1 cannot be copied: while the start copied it, "
                                            "its name led to another file than now; it was turned meanwhile. %2\n"
                                            "%3 The project database itself is not found damaged by this.\nPlease "
                                            "start the program again. Should it happen again, have whoever looks "
                                            "after the project find out who turns the name (whoever may write the "
                                            "project folder can).\n"))
               .arg(start.named, read, now) +
           programEnds();
}

// Here start.error may be null; then the second line stays empty and the rest of the text still
// stands.
QString notOpened(const WorkingCopy::Start& start)
{
    // The rule's own words name the link, its owner, where it leads, why it
    // is not followed and the command that removes it; those of a file of
    // several names say so and how its other names are found.
    return inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 wird nicht geöffnet!\n%2\nVon dort wurde "
                                            "nichts gelesen und nichts in die Arbeitskopie genommen.\n"),
                             QStringLiteral("The project database %1 is not opened!\n%2\nNothing was read from "
                                            "there, and nothing taken into the working copy.\n"))
               .arg(QDir::toNativeSeparators(start.named), start.error ? start.error->description() : QString()) +
           programEnds();
}

// The archive counterpart of notOpened: the refusal's description is given unchanged, and it
// states that nothing was read or written.
QString archiveLinkNotFollowed(const QString& archive, const RuntimeError& refused)
{
    return inProgramLanguage(QStringLiteral("Die Archivdatenbank %1 wird nicht geöffnet!\n%2\nVon dort wurde nichts "
                                            "gelesen und nichts geschrieben.\n"),
                             QStringLiteral("The archive database %1 is not opened!\n%2\nNothing was read from "
                                            "there or written there.\n"))
               .arg(QDir::toNativeSeparators(archive), refused.description()) +
           programEnds();
}

// The same for the presets database, which is only read, so the text speaks only of reading.
QString presetsLinkNotFollowed(const QString& presets, const RuntimeError& refused)
{
    return inProgramLanguage(QStringLiteral("Die Vorgabedatenbank %1 wird nicht geöffnet!\n%2\nVon dort wurde "
                                            "nichts gelesen.\n"),
                             QStringLiteral("The presets database %1 is not opened!\n%2\nNothing was read from "
                                            "there.\n"))
               .arg(QDir::toNativeSeparators(presets), refused.description()) +
           programEnds();
}

// An empty list of missing tables and columns leaves just the first sentence before the closing
// line.
QString incomplete(const WorkingCopy::Start& start)
{
    // A file of another version or changed by another program: one message
    // that names what is missing.
    return inProgramLanguage("Die Projektdatenbank ", "The project database ") + start.named +
           inProgramLanguage(" kann nicht verwendet werden: Ihr fehlen Tabellen oder Spalten, die TRAVENNA braucht.",
                             " cannot be used: it lacks tables or columns that TRAVENNA needs.") +
           missingText(start.missing) + QLatin1Char('\n') + programEnds();
}

// The remedy is added only when a cause is known, and it speaks of the working copy's parent
// folder. Without a cause only the error detail is shown.
QString cannotMake(const WorkingCopy::Start& start)
{
    return inProgramLanguage(QStringLiteral("Die Arbeitskopie %1 kann nicht angelegt oder geöffnet werden!\nFehler "),
                             QStringLiteral("The working copy %1 cannot be made or opened!\nError "))
               .arg(start.named) +
           detailOf(*start.error) + QLatin1Char('\n') +
           (start.cause ? remedyFor(start.cause, files::parentFolder(start.named)) + QLatin1Char('\n') : QString()) +
           programEnds();
}

// A yes-or-no question for the caller's dialog, with no closing line, because the program goes on
// whatever the answer.
QString leftoverQuestion()
{
    return inProgramLanguage("Programm wurde während der Ausführung unterbrochen!\n"
                             "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?",
                             "Program was interuped during the execution!\n"
                             "Do you want to save the changes till the interuption?");
}

// Three cases, checked in order: work taken from another project, a damaged copy, and otherwise a
// copy that lacks tables or columns. Every case names unusable.aside, where the copy now lies.
QString leftoverPutAside(const WorkingCopy::PutAside& unusable, const QString& workingCopy,
                         const QString& projectDatabase)
{
    // A recorded project path means the copy came from another project database. %4 occurs twice
    // in the text, for the aside file and for its ".origin" beside it.
    if (!unusable.project.isEmpty()) {
        // Work of another project: it is not offered for this one.
        const QString other = QDir::toNativeSeparators(unusable.project);
        return inProgramLanguage(
                   QStringLiteral("In Ihrem Benutzerordner liegt die Arbeitskopie %1 eines unterbrochenen Laufs, "
                                  "die von der Projektdatenbank %2 genommen wurde, nicht von %3, die jetzt "
                                  "geöffnet wird. Sie wird für dieses Projekt nicht verwendet.\nIhre Arbeit ist "
                                  "nicht verloren: Die Arbeitskopie wurde unverändert als %4 beiseitegelegt. Um "
                                  "sie in %2 zu speichern, lassen Sie sich im Rahmenprogramm jenes Projekt "
                                  "zuweisen, benennen Sie die Datei (und %4.origin) vor dem Start wieder in %1 "
                                  "(und %1.origin) um und beantworten Sie die Frage nach dem unterbrochenen Lauf "
                                  "mit „Ja“.\nEs wird mit der Projektdatenbank %3 weitergearbeitet."),
                   QStringLiteral("Your user folder holds the working copy %1 of an interrupted run, which was "
                                  "taken from the project database %2, not from %3, which is being opened now. "
                                  "It is not used for this project.\nYour work is not lost: the working copy "
                                  "was put aside unchanged as %4. To save it into %2, have that project "
                                  "assigned to you in the frame program, rename the file (and %4.origin) back "
                                  "to %1 (and %1.origin) before the start, and answer \"Yes\" when asked about "
                                  "the interrupted run.\nWork goes on with the project database %3."))
            .arg(workingCopy, other, QDir::toNativeSeparators(projectDatabase), unusable.aside);
    }
    // Damage wins over missing tables, and its error detail is shown. No hint for taking the data
    // over is given.
    if (unusable.damage) {
        return inProgramLanguage("Die Arbeitskopie ", "The working copy ") + workingCopy +
               inProgramLanguage(" des unterbrochenen Laufs ist beschädigt und kann nicht verwendet werden!\nFehler ",
                                 " of the interrupted run is damaged and cannot be used!\nError ") +
               detailOf(*unusable.damage) + inProgramLanguage("\nSie wurde als ", "\nIt was put aside as ") +
               unusable.aside +
               inProgramLanguage(" beiseitegelegt; es wird mit der Projektdatenbank weitergearbeitet.",
                                 "; work goes on with the project database.");
    }
    // Made by another version of the program: its work is sound, and stays
    // where the user can take it over.
    return inProgramLanguage(QStringLiteral("Die Arbeitskopie %1 des unterbrochenen Laufs kann nicht verwendet werden: "
                                            "Ihr fehlen Tabellen oder Spalten, die diese Version von TRAVENNA braucht "
                                            "(sie stammt wohl von einer anderen Version)."),
                             QStringLiteral("The working copy %1 of the interrupted run cannot be used: it lacks "
                                            "tables or columns that this version of TRAVENNA needs (it probably "
                                            "comes from another version)."))
               .arg(workingCopy) +
           missingText(unusable.missing) +
           inProgramLanguage(QStringLiteral("\nIhre Arbeit ist nicht verloren: Die Arbeitskopie wurde unverändert als "
                                            "%1 beiseitegelegt. Mit der Version, mit der sie bearbeitet wurde, oder "
                                            "einem Programm für SQLite-Datenbanken lassen sich ihre Daten übernehmen.\n"
                                            "Es wird mit der Projektdatenbank weitergearbeitet."),
                             QStringLiteral("\nYour work is not lost: the working copy was put aside unchanged as %1. "
                                            "The version it was made with, or a program for SQLite databases, can "
                                            "take its data over.\nWork goes on with the project database."))
               .arg(unusable.aside);
}

// The file that should record the state is the working copy's path with ".origin" appended. %2 is
// the reason, and %3 the folder in which room and rights are to be checked.
QString originNotRecorded(const WorkingCopy::Start& start)
{
    // The program goes on; only a recovery after an interruption will know
    // less.
    return inProgramLanguage(
               QStringLiteral("Der Stand der Projektdatenbank, von dem die Arbeitskopie genommen wurde, kann "
                              "nicht in der Datei %1 festgehalten werden (%2).\nDas Programm arbeitet weiter. "
                              "Wird es unterbrochen, fragt „Speichern“ mit der wiederhergestellten Arbeit "
                              "vor dem Überschreiben der Projektdatenbank nach.\nBitte prüfen Sie Platz und "
                              "Schreibrechte im Ordner %3."),
               QStringLiteral("The state of the project database that the working copy was taken from "
                              "cannot be recorded in the file %1 (%2).\nThe program goes on. Should it be "
                              "interrupted, \"Save\" with the recovered work asks before it overwrites the "
                              "project database.\nPlease check the room and the rights to write in the "
                              "folder %3."))
        .arg(start.named + QStringLiteral(".origin"), start.originNotRecorded, files::parentFolder(start.named));
}

// Warns about BENUTZER without stopping the program. It gives an empty string when BENUTZER is
// neither a link nor owned by another account, so the caller shows nothing.
QString usersFolderAmiss(const WorkingCopy::Start& start, const Installation& installation)
{
    if (start.usersFolderLink.isEmpty() && start.usersFolderOwner.isEmpty())
        return QString();
    const QString users = QDir::toNativeSeparators(installation.usersFolder);
    QString text;
    // A link is reported first, because whoever made it can point it anywhere.
    if (!start.usersFolderLink.isEmpty()) {
        text += inProgramLanguage(QStringLiteral("Der Ordner %1 ist eine Verknüpfung auf %2: Wer sie angelegt hat, "
                                                 "kann sie auf einen anderen Ordner richten.\n"),
                                  QStringLiteral("The folder %1 is a link to %2: whoever made it can turn it to "
                                                 "another folder.\n"))
                    .arg(users, QDir::toNativeSeparators(start.usersFolderLink));
    }
    // The owner named here is that of the folder that is actually used: the link's target when
    // BENUTZER is a link, and BENUTZER itself otherwise.
    if (!start.usersFolderOwner.isEmpty()) {
        text += inProgramLanguage(QStringLiteral("Der Ordner %1 gehört dem Konto %2: Dieses Konto kann die "
                                                 "Benutzerordner aller anderen umbenennen und ihnen so ihre Arbeit "
                                                 "nehmen.\n"),
                                  QStringLiteral("The folder %1 belongs to the account %2: that account can rename "
                                                 "the user folders of all others and so take their work away.\n"))
                    .arg(start.usersFolderLink.isEmpty() ? users : QDir::toNativeSeparators(start.usersFolderLink),
                         start.usersFolderOwner);
    }
    // Only a plain folder gets a command, a chown root on the raw installation path, through
    // onUsersFolder. A link gets advice to put a folder in its place, with no command.
    text += start.usersFolderLink.isEmpty()
        ? inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter der Installation den Ordner %1 root oder "
                                           "sich selbst übergeben, etwa so:%2"),
                            QStringLiteral("Please have whoever looks after the installation hand the folder %1 "
                                           "over to root or to themselves, for instance so:%2"))
              .arg(users, onALineOfItsOwn(onUsersFolder(start, installation.usersFolder, [](const QString& target) {
                       return QStringList{QStringLiteral("chown root ") + target};
                   })))
        : inProgramLanguage(QStringLiteral("Bitte lassen Sie den Verwalter der Installation an die Stelle der "
                                           "Verknüpfung %1 einen Ordner setzen, der root oder ihm selbst gehört."),
                            QStringLiteral("Please have whoever looks after the installation put a folder that "
                                           "belongs to root or to them in the place of the link %1."))
              .arg(users);
    // Ends with the note that work goes on, in place of programEnds.
    text += inProgramLanguage(QStringLiteral("\nDas Programm arbeitet weiter."), QStringLiteral("\nThe program goes on."));
    return text;
}

// Each non-empty list starts on a new line with its heading, so an empty Missing gives an empty
// string.
QString missingText(const datasets::Missing& missing)
{
    // At most a dozen names make a list.
    auto listed = [&](const QStringList& names) {
        // For example, 15 names show the first 12 and then "and 3 more"; 12 names or fewer are
        // listed in full.
        constexpr int Shown = 12;
        QString list = names.mid(0, Shown).join(QStringLiteral(", "));
        if (names.size() > Shown)
            list += inProgramLanguage(" und %1 weitere", " and %1 more").arg(names.size() - Shown);
        return list;
    };
    // Tables come before columns, and either part may be absent.
    QString text;
    if (!missing.tables.isEmpty())
        text += inProgramLanguage("\nFehlende Tabellen: ", "\nMissing tables: ") + listed(missing.tables);
    if (!missing.columns.isEmpty())
        text += inProgramLanguage("\nFehlende Spalten: ", "\nMissing columns: ") + listed(missing.columns);
    return text;
}

}  // namespace startmessages
