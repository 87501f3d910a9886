#include "HeldFolder.h"

#include "AccountRights.h"
#include "Accounts.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "FilesInternal.h"
#include "LinkWalk.h"
#include "ListRefusal.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

using sys::Descriptor;
using sys::error;
using sys::identityIn;
using sys::native;
using sys::throwErrno;

using vberr::FileAlreadyExists;

namespace {

// What of writing (w) and searching (x), both needed to make a file in a
// folder, the bits lack: "w", "x", "wx" or "".
QString lacking(mode_t bits)
{
    QString letters;
    if (!(bits & 2))
        letters += QLatin1Char('w');
    if (!(bits & 1))
        letters += QLatin1Char('x');
    return letters;
}

}  // namespace

HeldFolder::HeldFolder(const QString& path) : m_path(path)
{
    m_fd = ::open(native(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            throw error(vberr::PathNotFound);
        throwErrno(errno, path, false);
    }
    m_readable = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_readable >= 0)
        ::close(m_readable);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_readable(std::exchange(other.m_readable, -1))
{
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_readable >= 0)
            ::close(m_readable);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_readable = std::exchange(other.m_readable, -1);
    }
    return *this;
}

FileIdentity HeldFolder::identityOf(const QByteArray& name) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return identityIn(st);
}

bool HeldFolder::names(const QByteArray& name, int fd) const
{
    struct stat opened {};
    return ::fstat(fd, &opened) == 0 && identityOf(name) == identityIn(opened);
}

void HeldFolder::sync() const
{
    if (m_readable >= 0)
        ::fsync(m_readable);
}

HeldFolder HeldFolder::duplicate() const
{
    HeldFolder again;
    again.m_path = m_path;
    if (m_fd >= 0 && (again.m_fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0)) < 0)
        throwErrno(errno, m_path, false);
    if (m_readable >= 0)
        again.m_readable = ::fcntl(m_readable, F_DUPFD_CLOEXEC, 0);
    return again;
}

HeldFolder HeldFolder::adopt(int descriptor, const QString& path)
{
    HeldFolder held;
    held.m_path = path;
    held.m_fd = descriptor;
    held.m_readable = ::openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return held;
}

HeldFolder HeldFolder::under(const QString& path, Use use)
{
    walk::Reached end = walk::follow(path, true);
    // The folder itself, opened as the walk left it (no link: the walk
    // followed every one), and judged by that very descriptor.
    Descriptor fd(::openat(end.folder.descriptor(), end.name.constData(),
                           O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            throw error(vberr::PathNotFound);
        if (errno == ENOTDIR || errno == ELOOP) {
            throw FileError(Cause::Other, path, false,
                            inProgramLanguage(QStringLiteral("kein Ordner"), QStringLiteral("not a folder")));
        }
        throwErrno(errno, path, false);
    }
    walk::judge(path, end.links, end, fd.get(), use);
    return adopt(fd.release(), path);
}

HeldFolder HeldFolder::makeFolder(const QByteArray& name, const QString& path) const
{
    struct stat own {};
    if (::fstat(m_fd, &own) != 0)
        throwErrno(errno, m_path, false);
    // Private until it has its mode: nobody makes anything in it before.
    if (::mkdirat(m_fd, name.constData(), 0700) != 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM) {
            const QString why = whyItsModeRefuses();
            if (!why.isEmpty())
                throw FileError(Cause::FolderRefuses, m_path, true, why);
        }
        throwErrno(err, m_path, true);
    }
    Descriptor made(::openat(m_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made.isOpen()) {
        // Taken away in that moment, or a link or a file put in its place:
        // whatever lies there now is looked at anew by the caller.
        if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
            throw error(FileAlreadyExists);
        throwErrno(errno, path, false);
    }
    struct stat st {};
    if (::fstat(made.get(), &st) != 0)
        throwErrno(errno, path, false);
    if (st.st_uid == thisAccount()) {
        // The group first: the set-group-id bit stays only on a folder of a
        // group the account is a member of. One that may not give it the
        // group (no member) leaves it its own.
        if (st.st_gid != own.st_gid)
            (void)::fchown(made.get(), uid_t(-1), own.st_gid);
        // A default list gives the folder its entries, as it gives them to
        // any folder made there (the private mode it was made with aside),
        // and its bits stand for them (the group's for the mask): they stay,
        // whatever this folder's own bits are.
        mode_t bits = own.st_mode & 03777;
        if (rights::hasDefaultList(m_fd)) {
            rights::giveDefaultListOf(m_fd, made.get(), path);
            struct stat given {};
            if (::fstat(made.get(), &given) != 0)
                throwErrno(errno, path, false);
            bits = (given.st_mode & 0777) | (own.st_mode & 03000);
        }
        if (::fchmod(made.get(), bits) != 0)
            throwErrno(errno, path, true);
    }
    HeldFolder held;
    held.m_path = path;
    held.m_fd = ::openat(made.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held.m_fd < 0)
        throwErrno(errno, path, false);
    held.m_readable = made.release();
    return held;
}

namespace {

// Whom a folder's bits judge an account by.
enum class Who { Owner, Group, Others };

// A refusal of a folder's bits (no list deciding): the folder, what it is,
// the account refused, what its bits lack for it, and the sentence that
// says so; each kind of account is then told who can let it in and how.
struct ModeRefusal {
    const QString& path;
    const struct stat& st;
    int fd;
    QString account;
    QString missing;
    QString text;

    // A command that acts on this very folder, whoever runs it: the member
    // who may write the folder above could put a link to any folder in its
    // place before the command is pasted, as root, say (see
    // inFolderAsJudged).
    QString onThisFolder(const QStringList& steps) const
    {
        return inFolderAsJudged(path, st.st_dev, st.st_ino, steps);
    }
};

QString whomTheBitsJudge(Who who)
{
    switch (who) {
    case Who::Owner:
        return inProgramLanguage(QStringLiteral("seinen Eigentümer"), QStringLiteral("its owner"));
    case Who::Group:
        return inProgramLanguage(QStringLiteral("die Mitglieder seiner Gruppe"),
                                 QStringLiteral("the members of its group"));
    case Who::Others:
        break;
    }
    return inProgramLanguage(QStringLiteral("Konten außer seinem Eigentümer und den Mitgliedern seiner Gruppe"),
                             QStringLiteral("accounts other than its owner and the members of its group"));
}

QString modeRefusalSentence(const ModeRefusal& refusal, Who who)
{
    const struct stat& st = refusal.st;
    return inProgramLanguage(QStringLiteral("Das Konto %1 darf im Ordner %2 nichts anlegen: Der Ordner "
                                            "gehört dem Konto %3 und der Gruppe %4, und seine Rechte %5 "
                                            "lassen %6 darin nichts anlegen."),
                             QStringLiteral("The account %1 may make nothing in the folder %2: the folder "
                                            "belongs to the account %3 and the group %4, and its mode %5 "
                                            "lets %6 make nothing in it."))
        .arg(refusal.account, QDir::toNativeSeparators(refusal.path), accountName(st.st_uid),
             groupName(st.st_gid), asLsShowsIt(st.st_mode, rights::listBeyondItsMode(refusal.fd)),
             whomTheBitsJudge(who));
}

// The owner lets himself in; entering the folder needs the right to search
// it, and without it only root can.
QString ownerLetIn(const ModeRefusal& refusal)
{
    const QString command = refusal.onThisFolder({QStringLiteral("chmod u+") + refusal.missing + QStringLiteral(" .")});
    if (refusal.missing.contains(QLatin1Char('x'))) {
        return refusal.text + inProgramLanguage(QStringLiteral(" Ändern kann das root:%1"),
                                                QStringLiteral(" Root can change that:%1"))
                                  .arg(onALineOfItsOwn(command));
    }
    return refusal.text + inProgramLanguage(QStringLiteral(" Ändern kann das das Konto %1 selbst oder root:%2"),
                                            QStringLiteral(" The account %1 itself or root can change that:%2"))
                              .arg(refusal.account, onALineOfItsOwn(command));
}

// A member of the folder's group is let in by whoever may change its mode.
QString groupLetIn(const ModeRefusal& refusal, const QString& whoMay)
{
    return refusal.text + inProgramLanguage(QStringLiteral(" Erlauben kann es der Gruppe %1:%2"),
                                            QStringLiteral(" The group can be let in by %1:%2"))
                              .arg(whoMay, onALineOfItsOwn(refusal.onThisFolder(
                                               {QStringLiteral("chmod g+") + refusal.missing + QStringLiteral(" .")})));
}

// Neither its owner nor a member of its group: the group would have to be
// one the account is in, and write there. Where the folder above has a
// group of the account's, the folder can be given to it; otherwise root
// can add the account to the folder's group.
QString othersLetIn(const ModeRefusal& refusal, const QString& whoMay)
{
    const struct stat& st = refusal.st;
    const QString group = groupName(st.st_gid);
    const QString groupLacks = lacking((st.st_mode >> 3) & 7);
    QStringList chmod;
    if (!groupLacks.isEmpty())
        chmod << QStringLiteral("chmod g+") + groupLacks + QStringLiteral(" .");
    struct stat above {};
    const Descriptor parent(::openat(refusal.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (parent.isOpen() && ::fstat(parent.get(), &above) == 0 && above.st_gid != st.st_gid && inGroup(above.st_gid) &&
        !whyGroupIsNotJoined(above.st_gid)) {
        const QString theirs = groupName(above.st_gid);
        return refusal.text +
               inProgramLanguage(QStringLiteral(" Das Konto %1 gehört nicht zur Gruppe %2, wohl aber zur "
                                                "Gruppe %3 des Ordners darüber; den Ordner ihr geben und ihr "
                                                "das Anlegen erlauben kann %4:%5"),
                                 QStringLiteral(" The account %1 is no member of the group %2 but of the "
                                                "group %3 of the folder above; the folder can be given to "
                                                "that group, and the group let in, by %4:%5"))
                   .arg(refusal.account, group, theirs, whoMay,
                        onALineOfItsOwn(refusal.onThisFolder(
                            QStringList{QStringLiteral("chgrp ") + shellQuoted(theirs) + QStringLiteral(" .")} +
                            chmod)));
    }
    if (const std::optional<QString> notJoined = whyGroupIsNotJoined(st.st_gid)) {
        // Joining root's group, or another of the system's, would open
        // files far beyond the project: an entry of the folder's list (it
        // has none) lets this account alone in, and keeps everybody else
        // at what the bits give them (the mask it brings is the group's
        // bits and the entry's).
        return refusal.text +
               inProgramLanguage(QStringLiteral(" Das Konto %1 gehört nicht zur Gruppe %2, und in sie wird es nicht "
                                                "aufgenommen: %3. Allein dem Konto %1 erlauben, darin anzulegen, "
                                                "ohne einem anderen etwas zu geben, kann %4:%5\nOder root gibt den "
                                                "Ordner einer Gruppe, zu der nur die Mitglieder des Projekts "
                                                "gehören, und nimmt das Konto in sie auf."),
                                 QStringLiteral(" The account %1 is no member of the group %2, and it is not added "
                                                "to it: %3. The account %1 alone, and nobody else, can be let make "
                                                "things in it by %4:%5\nOr root gives the folder a group that only "
                                                "the project's members are in, and adds the account to it."))
                   .arg(refusal.account, group, *notJoined, whoMay,
                        onALineOfItsOwn(refusal.onThisFolder({QStringLiteral("setfacl -m ") +
                                                              shellQuoted(QStringLiteral("u:") + refusal.account +
                                                                          QStringLiteral(":rwx")) +
                                                              QStringLiteral(" .")})));
    }
    // Joining the group changes no file: only a command that goes on to
    // the folder is tied to it.
    const QString join =
        QStringLiteral("adduser ") + shellQuoted(refusal.account) + QLatin1Char(' ') + shellQuoted(group);
    return refusal.text + inProgramLanguage(QStringLiteral(" Das Konto %1 gehört nicht zur Gruppe %2; root kann es "
                                                           "aufnehmen (es gilt ab seiner nächsten Anmeldung):%3"),
                                            QStringLiteral(" The account %1 is no member of the group %2; root "
                                                           "can add it (from its next login on):%3"))
                              .arg(refusal.account, group,
                                   onALineOfItsOwn(chmod.isEmpty() ? join
                                                                   : refusal.onThisFolder(QStringList{join} + chmod)));
}

}  // namespace

QString HeldFolder::whyItsModeRefuses() const
{
    struct stat st {};
    const uid_t me = thisAccount();
    if (m_fd < 0 || me == 0 || ::fstat(m_fd, &st) != 0)
        return QString();
    std::optional<rights::Access> access;
    try {
        access.emplace(rights::Access::of(m_fd, m_path));
    } catch (const RuntimeError&) {
        return QString();
    }
    const rights::Account self = rights::thisAccount();
    if (access->lets(self, rights::Write | rights::Search))
        return QString();
    // Under a list, what keeps the account out is an entry of the list
    // (the others' one too): the group's bits that ls shows are its mask,
    // and a command that changes them, or joins the account to the group,
    // need not let it in (the group's own entry may refuse it). Only the
    // owner is judged by the bits alone.
    std::optional<unsigned> mask;
    const rights::Access::Entry& deciding = access->decidingEntry(self, rights::Write | rights::Search, &mask);
    using Tag = rights::Access::Entry::Tag;
    if (access->hasList() && deciding.tag != Tag::Owner)
        return whyItsListRefuses(st, *access, deciding, mask);
    const Who who = st.st_uid == me ? Who::Owner : inGroup(st.st_gid) ? Who::Group : Who::Others;
    const int shift = who == Who::Owner ? 6 : who == Who::Group ? 3 : 0;
    ModeRefusal refusal{m_path, st, m_fd, QString(), lacking((st.st_mode >> shift) & 7), QString()};
    if (refusal.missing.isEmpty())
        return QString();
    refusal.account = accountName(me);
    refusal.text = modeRefusalSentence(refusal, who);
    if (who == Who::Owner)
        return ownerLetIn(refusal);
    // Who may change a folder's group and mode: its owner, and root.
    const QString whoMay = whoMayChange(st, true);
    return who == Who::Group ? groupLetIn(refusal, whoMay) : othersLetIn(refusal, whoMay);
}

QString HeldFolder::whyItsListRefuses(const struct stat& st, const rights::Access& access,
                                      const rights::Access::Entry& deciding, std::optional<unsigned> mask) const
{
    const QString account = accountName(thisAccount());
    const unsigned granted = mask ? deciding.bits & *mask : deciding.bits;
    QString text = inProgramLanguage(QStringLiteral("Das Konto %1 darf im Ordner %2 nichts anlegen: Der Ordner gehört "
                                                    "dem Konto %3 und der Gruppe %4, und für das Konto gilt der "
                                                    "Eintrag „%5“ seiner Zugriffsliste (ACL)"),
                                     QStringLiteral("The account %1 may make nothing in the folder %2: the folder "
                                                    "belongs to the account %3 and the group %4, and the entry "
                                                    "\"%5\" of its access control list (ACL) holds for the account"))
                       .arg(account, QDir::toNativeSeparators(m_path), accountName(st.st_uid), groupName(st.st_gid),
                            rights::written(deciding));
    text += limitedByMask(deciding, mask, rights::Write | rights::Search);
    text += inProgramLanguage(QStringLiteral(": Sie lässt es nur %1 (ls zeigt die Rechte %2)."),
                              QStringLiteral(": it lets it only %1 (ls shows the mode %2)."))
                .arg(rights::bitsWritten(granted), asLsShowsIt(st.st_mode, true));
    // A named entry of its own lets the account in, whatever its groups'
    // say; the mask, where it limits, is widened for it alone.
    const unsigned offer = rights::Read | rights::Write | rights::Search;
    const QString entries = entriesLettingIn(account, offer, access);
    const QString whoMay = whoMayChange(st, true);
    return text +
           inProgramLanguage(QStringLiteral(" Hineinlassen kann es %1:%2"),
                             QStringLiteral(" The account can be let in by %1:%2"))
               .arg(whoMay, onALineOfItsOwn(inFolderAsJudged(
                                m_path, st.st_dev, st.st_ino,
                                {QStringLiteral("setfacl -m ") + shellQuoted(entries) + QStringLiteral(" .")}))) +
           whatTheEntriesRestate(offer, access);
}

QString HeldFolder::whyItsStickyBitRefuses(const QByteArray& name) const
{
    struct stat st {};
    struct stat file {};
    const uid_t me = thisAccount();
    if (m_fd < 0 || me == 0 || ::fstat(m_fd, &st) != 0 || !(st.st_mode & S_ISVTX) ||
        ::fstatat(m_fd, name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0 || file.st_uid == me || st.st_uid == me)
        return QString();
    const QString shownAs = QDir::toNativeSeparators(m_path + QLatin1Char('/') + QFile::decodeName(name));
    return inProgramLanguage(QStringLiteral("Das Konto %1 darf die Datei %2 nicht ersetzen: Der Ordner %3 hat das "
                                            "Sticky-Bit (ls zeigt %4), und darin darf eine Datei nur ersetzen oder "
                                            "entfernen, wem sie oder der Ordner gehört, oder root; die Datei gehört "
                                            "dem Konto %5, der Ordner dem Konto %6. Ohne das Bit darf jedes Konto, "
                                            "das den Ordner schreiben darf, jede Datei darin ersetzen oder entfernen. "
                                            "Das Bit nehmen kann %7:%8"),
                             QStringLiteral("The account %1 may not replace the file %2: the folder %3 has the "
                                            "sticky bit (ls shows %4), and in it only the owner of a file or of the "
                                            "folder, or root, may replace or remove the file; the file belongs to "
                                            "the account %5, the folder to the account %6. Without the bit every "
                                            "account that may write the folder may replace or remove any file in "
                                            "it. The bit can be taken off by %7:%8"))
        .arg(accountName(me), shownAs, QDir::toNativeSeparators(m_path),
             asLsShowsIt(st.st_mode, rights::listBeyondItsMode(m_fd)),
             accountName(file.st_uid), accountName(st.st_uid), whoMayChange(st, true),
             onALineOfItsOwn(inFolderAsJudged(m_path, st.st_dev, st.st_ino, {QStringLiteral("chmod -t .")})));
}

FileIdentity HeldFolder::identity() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return {};
    return identityIn(st);
}

void throwRenameRefused(int err, const HeldFolder& folder, const QByteArray& name)
{
    if (err == EACCES || err == EPERM) {
        QString why = folder.whyItsStickyBitRefuses(name);
        if (why.isEmpty())
            why = folder.whyItsModeRefuses();
        if (!why.isEmpty())
            throw FileError(Cause::FolderRefuses, folder.path(), true, why);
    }
    throwErrno(err, folder.path(), true);
}

}  // namespace files
