#include "CopyAccess.h"

#include "AccountRights.h"
#include "Accounts.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "FilesInternal.h"
#include "HeldFolder.h"
#include "ListRefusal.h"
#include "ProgramSettings.h"
#include "SelfDescriptors.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <acl/libacl.h>
#include <cerrno>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

using sys::throwErrno;

namespace {

// This program's umask, as the system keeps it (it is read without being
// changed: setting it back and forth would hand other threads' files the
// wrong one meanwhile).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool read = false;
                const uint mask = line.mid(6).trimmed().toUInt(&read, 8);
                if (read)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}

// Whether the group of a file decides anything: a list, or bits of the
// group that differ from the others'.
bool groupDecides(const FoundFile& old)
{
    return !old.accessList.isEmpty() || ((old.permissions >> 3) & 7) != (old.permissions & 7);
}

// Why the copy in folder cannot get old's group, and what lets the next
// copy carry it: the folder's set-group-id bit where the folder is of that
// group, or the account into the group.
FileError groupNotCarried(const FoundFile& old, gid_t got, const HeldFolder& folder, const QString& shownAs)
{
    struct stat st {};
    (void)::fstat(folder.descriptor(), &st);
    const QString account = accountName(thisAccount());
    const QString group = groupName(old.group);
    const QString folderName = QDir::toNativeSeparators(folder.path());
    const QString handsDown = (st.st_mode & S_ISGID)
        ? inProgramLanguage(QStringLiteral("der Ordner %1 gibt seine Gruppe %2 weiter"),
                            QStringLiteral("the folder %1 hands its group %2 down"))
              .arg(folderName, groupName(st.st_gid))
        : inProgramLanguage(QStringLiteral("der Ordner %1 gibt keine Gruppe weiter (ihm fehlt das "
                                           "Set-Group-ID-Bit)"),
                            QStringLiteral("the folder %1 hands no group down (it lacks the set-group-id bit)"))
              .arg(folderName);
    QString text = inProgramLanguage(QStringLiteral("Die Datei %1 gehört der Gruppe %2, und wer sie lesen und "
                                                    "schreiben darf, hängt an dieser Gruppe. Die neue Datei, die an "
                                                    "ihre Stelle treten sollte, bekäme die Gruppe %3: Das Konto %4 "
                                                    "gehört nicht zur Gruppe %2 und darf sie ihr nicht geben, und %5. "
                                                    "Es wurde nichts ersetzt."),
                                     QStringLiteral("The file %1 belongs to the group %2, and who may read and write "
                                                    "it hangs on that group. The new file that was to take its place "
                                                    "would get the group %3: the account %4 is no member of the "
                                                    "group %2 and may not give it, and %5. Nothing was replaced."))
                       .arg(QDir::toNativeSeparators(shownAs), group, groupName(got), account, handsDown);
    if (const std::optional<QString> notJoined = whyGroupIsNotJoined(old.group)) {
        // No account is offered to join a group that opens more than the
        // project: the folder's set-group-id bit hands the group down to
        // whoever saves, where the folder is of it; otherwise the project
        // needs a group of its own.
        text += inProgramLanguage(QStringLiteral(" In die Gruppe %1 wird das Konto %2 nicht aufgenommen: %3."),
                                  QStringLiteral(" The account %2 is not added to the group %1: %3."))
                    .arg(group, account, *notJoined);
        if (st.st_gid == old.group && !(st.st_mode & S_ISGID)) {
            text += inProgramLanguage(QStringLiteral(" Damit das nächste Speichern die Gruppe mitnimmt, kann %1 dem "
                                                     "Ordner das Set-Group-ID-Bit geben:%2"),
                                      QStringLiteral(" For the next save to carry the group over, %1 can give the "
                                                     "folder the set-group-id bit:%2"))
                        .arg(whoMayChange(st, true),
                             onALineOfItsOwn(inFolderAsJudged(folder.path(), st.st_dev, st.st_ino,
                                                              {QStringLiteral("chmod g+s .")})));
        } else {
            text += inProgramLanguage(QStringLiteral(" Bitte lassen Sie root dem Projekt und seinem Ordner eine Gruppe "
                                                     "geben, zu der nur die Mitglieder des Projekts gehören, und das "
                                                     "Konto in sie aufnehmen."),
                                      QStringLiteral(" Please have root give the project and its folder a group that "
                                                     "only the project's members are in, and add the account to it."));
        }
        return FileError(Cause::GroupNotCarried, shownAs, true, text);
    }
    const QString join = QStringLiteral("adduser ") + shellQuoted(account) + QLatin1Char(' ') + shellQuoted(group);
    if (st.st_gid == old.group && !(st.st_mode & S_ISGID)) {
        text += inProgramLanguage(QStringLiteral(" Damit das nächste Speichern die Gruppe mitnimmt, kann %1 dem "
                                                 "Ordner das Set-Group-ID-Bit geben:%2\nOder root nimmt das Konto %3 "
                                                 "in die Gruppe auf (es gilt ab seiner nächsten Anmeldung):%4"),
                                  QStringLiteral(" For the next save to carry the group over, %1 can give the "
                                                 "folder the set-group-id bit:%2\nOr root adds the account %3 to the "
                                                 "group (from its next login on):%4"))
                    .arg(whoMayChange(st, true),
                         onALineOfItsOwn(inFolderAsJudged(folder.path(), st.st_dev, st.st_ino,
                                                          {QStringLiteral("chmod g+s .")})),
                         account, onALineOfItsOwn(join));
    } else {
        text += inProgramLanguage(QStringLiteral(" Damit das nächste Speichern die Gruppe mitnimmt, kann root das "
                                                 "Konto %1 in die Gruppe aufnehmen (es gilt ab seiner nächsten "
                                                 "Anmeldung):%2"),
                                  QStringLiteral(" For the next save to carry the group over, root can add the "
                                                 "account %1 to the group (from its next login on):%2"))
                    .arg(account, onALineOfItsOwn(join));
    }
    return FileError(Cause::GroupNotCarried, shownAs, true, text);
}

// The default list of folder as it goes to a file made there with mode:
// the owner's and the others' entries, and the mask (the group's entry where
// there is none), limited by the mode's bits, as the kernel limits them.
acl_t defaultListFor(int folder, mode_t mode)
{
    acl_t acl = acl_get_file(selfdescriptors::nameOf(folder).constData(), ACL_TYPE_DEFAULT);
    if (!acl)
        return nullptr;
    if (acl_entries(acl) <= 0) {
        acl_free(acl);
        return nullptr;
    }
    bool hasMask = false;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK)
            hasMask = true;
    }
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0)
            continue;
        mode_t bits = 7;
        if (tag == ACL_USER_OBJ)
            bits = (mode >> 6) & 7;
        else if (tag == ACL_OTHER)
            bits = mode & 7;
        else if (tag == ACL_MASK || (tag == ACL_GROUP_OBJ && !hasMask))
            bits = (mode >> 3) & 7;
        else
            continue;
        acl_permset_t permset = nullptr;
        if (acl_get_permset(entry, &permset) != 0)
            continue;
        if (!(bits & 4))
            acl_delete_perm(permset, ACL_READ);
        if (!(bits & 2))
            acl_delete_perm(permset, ACL_WRITE);
        if (!(bits & 1))
            acl_delete_perm(permset, ACL_EXECUTE);
        acl_set_permset(entry, permset);
    }
    return acl;
}

}  // namespace

void giveCopyTheAccessOf(int fd, const FoundFile& old, const HeldFolder& folder, const QString& shownAs)
{
    // Narrowed first to the owner's bits of the file replaced: the owner
    // that root gives it next may do no more with it than with that file.
    // (A list that the copy got from its folder keeps its mask empty.)
    if (::fchmod(fd, old.permissions & S_IRWXU) != 0)
        throwErrno(errno, shownAs, true);
    // Root may give it any owner; others keep it their own and give it only
    // a group they are members of. What the group decides is not left to
    // another group.
    if (::fchown(fd, old.owner, old.group) != 0)
        (void)::fchown(fd, uid_t(-1), old.group);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throwErrno(errno, shownAs, true);
    if (st.st_gid != old.group && groupDecides(old))
        throw groupNotCarried(old, st.st_gid, folder, shownAs);
    // The last step lets the others in: the list with its bits in one, or
    // the bits. A list the copy got from its folder's default list goes
    // before, while the copy is still private.
    if (!old.accessList.isEmpty()) {
        rights::giveAccessList(fd, old.accessList, shownAs);
        if (::fstat(fd, &st) != 0)
            throwErrno(errno, shownAs, true);
        // The list set the bits that stand for it; the set-group-id and
        // sticky bits (which a change of owner clears) come back with them.
        if ((old.permissions & 07000) && ::fchmod(fd, (st.st_mode & 0777) | (old.permissions & 07000)) != 0)
            throwErrno(errno, shownAs, true);
        return;
    }
    rights::giveAccessList(fd, QByteArray(), shownAs);
    if (::fchmod(fd, old.permissions) != 0)
        throwErrno(errno, shownAs, true);
}

void giveCopyWhatItsFolderGives(int fd, const HeldFolder& folder, const QString& shownAs)
{
    constexpr mode_t Made = 0666;
    if (acl_t given = defaultListFor(folder.descriptor(), Made)) {
        const int done = acl_set_fd(fd, given);
        const int err = errno;
        acl_free(given);
        if (done != 0)
            throw FileError(Cause::AccessList, shownAs, true, qt_error_string(err));
        return;
    }
    if (::fchmod(fd, Made & ~currentUmask()) != 0)
        throwErrno(errno, shownAs, true);
}

}  // namespace files
