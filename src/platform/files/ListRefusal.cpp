#include "ListRefusal.h"

#include "Accounts.h"
#include "FileErrors.h"
#include "FilesInternal.h"
#include "HeldFolder.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

using sys::Descriptor;
using sys::throwErrno;

namespace {

using Tag = rights::Access::Entry::Tag;

// Device and inode as stat -c %d:%i prints them.
QString statIdentity(const struct stat& st)
{
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// The list of what descriptor holds, where it decides that this account
// may not do want: the list, the entry that decides and the mask that
// limits it. Nothing where no list decides.
struct Deciding {
    rights::Access access;
    rights::Access::Entry entry;
    std::optional<unsigned> mask;
};
std::optional<Deciding> decidingList(int descriptor, const QString& path, unsigned want)
{
    if (thisAccount() == 0)
        return std::nullopt;
    try {
        const rights::Access access = rights::Access::of(descriptor, path);
        const rights::Account self = rights::thisAccount();
        if (!access.hasList() || access.lets(self, want))
            return std::nullopt;
        std::optional<unsigned> mask;
        const rights::Access::Entry entry = access.decidingEntry(self, want, &mask);
        // The owner has the bits of the mode, whatever the list says.
        if (entry.tag == Tag::Owner)
            return std::nullopt;
        return Deciding{access, entry, mask};
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// The sentence for what decided (of "der Datei" or "des Ordners …", whose),
// up to the command, which ends it after whoMay.
QString sentence(const Deciding& d, const QString& whose, const struct stat& st, unsigned want, unsigned offer,
                 const QString& whoMay, const QString& command)
{
    const QString account = accountName(thisAccount());
    const unsigned granted = d.mask ? d.entry.bits & *d.mask : d.entry.bits;
    QString text = inProgramLanguage(QStringLiteral("Für das Konto %1 gilt der Eintrag „%2“ der Zugriffsliste (ACL) "
                                                    "%3"),
                                     QStringLiteral("The entry \"%2\" of the access control list (ACL) of %3 holds "
                                                    "for the account %1"))
                       .arg(account, rights::written(d.entry), whose);
    text += limitedByMask(d.entry, d.mask, want);
    text += inProgramLanguage(QStringLiteral(": Sie lässt es nur %1 (ls zeigt %2)."),
                              QStringLiteral(": it lets it only %1 (ls shows %2)."))
                .arg(rights::bitsWritten(granted), asLsShowsIt(st.st_mode, true));
    if (maskOf(d.access) == 0u) {
        text += inProgramLanguage(QStringLiteral(" Bei leerer Maske liest das System die Einträge der Liste nicht, "
                                                 "und es gelten die Rechte, die ls zeigt."),
                                  QStringLiteral(" With an empty mask the system reads no entry of the list, and "
                                                 "the mode that ls shows holds."));
    }
    return text +
           inProgramLanguage(QStringLiteral(" Hineinlassen kann es %1:%2"),
                             QStringLiteral(" The account can be let in by %1:%2"))
               .arg(whoMay, onALineOfItsOwn(command)) +
           whatTheEntriesRestate(offer, d.access);
}

}  // namespace

QString whoMayChange(const struct stat& st, bool folder)
{
    if (st.st_uid == 0)
        return QStringLiteral("root");
    return (folder ? inProgramLanguage(QStringLiteral("der Eigentümer des Ordners, %1, oder root"),
                                       QStringLiteral("the folder's owner, %1, or root"))
                   : inProgramLanguage(QStringLiteral("der Eigentümer der Datei, %1, oder root"),
                                       QStringLiteral("the file's owner, %1, or root")))
        .arg(accountName(st.st_uid));
}

QString limitedByMask(const rights::Access::Entry& deciding, std::optional<unsigned> mask, unsigned want)
{
    if (!mask || !(deciding.bits & ~*mask & want))
        return QString();
    const rights::Access::Entry limit{Tag::Mask, 0, *mask};
    return inProgramLanguage(QStringLiteral(", begrenzt durch ihre Maske „%1“"),
                             QStringLiteral(", limited by its mask \"%1\""))
        .arg(rights::written(limit));
}

std::optional<unsigned> maskOf(const rights::Access& access)
{
    for (const rights::Access::Entry& e : access.entries()) {
        if (e.tag == Tag::Mask)
            return e.bits;
    }
    return std::nullopt;
}

namespace {

// An entry as setfacl -m takes it, with the rights given ("g::r--").
QString asSetfaclTakesIt(const rights::Access::Entry& entry, unsigned bits)
{
    rights::Access::Entry given = entry;
    given.bits = bits;
    QString text = rights::written(given);
    // "user:anna:r--" -> "u:anna:r--"; the kinds every list has are not
    // changed here.
    return text.left(1) + text.mid(text.indexOf(QLatin1Char(':')));
}

// What an entry that lies under the mask (a named account's, the group's,
// a named group's) lets its holders do now, mask being the list's: its
// rights as far as the mask allows. Under an empty mask the system reads
// no entry at all: a named account has what the mode gives it now (the
// others' bits, or nothing where it is of the file's group), which its
// entry is set to. A group's entry is set to nothing: the members of the
// file's group have nothing now; a named group's members outside it have
// the others' bits while no entry is read, which one entry cannot keep for
// them without giving them to the members of both groups, so they lose
// them rather than anybody gaining a right.
unsigned heldTo(const rights::Access& access, const rights::Access::Entry& entry, unsigned mask)
{
    if (mask != 0)
        return entry.bits & mask;
    if (entry.tag != Tag::User)
        return 0;
    try {
        const rights::Account holder = rights::accountOf(uid_t(entry.id));
        unsigned now = 0;
        for (const unsigned right : {rights::Read, rights::Write, rights::Search}) {
            if (access.lets(holder, right))
                now |= right;
        }
        return now;
    } catch (const rights::LookupFailed&) {
        // Whom the system cannot tell about is given nothing new.
        return 0;
    }
}

// An entry that a wider mask would let say more than it says now, and what
// it is set to: what it lets its holders do now.
struct Restated {
    rights::Access::Entry entry;
    unsigned now;
};

// The entries under the mask of access that entriesLettingIn restates,
// where the mask must grow for offer; the mask (nullopt: none grows).
std::pair<std::optional<unsigned>, std::vector<Restated>> restated(unsigned offer, const rights::Access& access)
{
    const std::optional<unsigned> mask = maskOf(access);
    if (!mask || (*mask & offer) == offer)
        return {std::nullopt, {}};
    // The mask limits every entry but the owner's and the others': widened
    // for this account alone, it would give every named account and group
    // what their entries say beyond it. Each of those is set to what it
    // lets its holders do now, so that the wider mask gives nobody else a
    // right.
    const uid_t self = thisAccount();
    std::vector<Restated> entries;
    for (const rights::Access::Entry& e : access.entries()) {
        if (e.tag != Tag::User && e.tag != Tag::Group && e.tag != Tag::NamedGroup)
            continue;
        if (e.tag == Tag::User && uid_t(e.id) == self)
            continue;
        const unsigned now = heldTo(access, e, *mask);
        if (now != e.bits)
            entries.push_back({e, now});
    }
    return {mask, entries};
}

}  // namespace

QString entriesLettingIn(const QString& account, unsigned offer, const rights::Access& access)
{
    QString entries = QStringLiteral("u:") + account + QLatin1Char(':') + rights::bitsWritten(offer);
    const auto [mask, others] = restated(offer, access);
    if (!mask)
        return entries;
    for (const Restated& r : others)
        entries += QLatin1Char(',') + asSetfaclTakesIt(r.entry, r.now);
    return entries + QStringLiteral(",m::") + rights::bitsWritten(*mask | offer);
}

QString whatTheEntriesRestate(unsigned offer, const rights::Access& access)
{
    const auto [mask, others] = restated(offer, access);
    if (!mask || others.empty())
        return QString();
    QStringList set;
    for (const Restated& r : others) {
        rights::Access::Entry now = r.entry;
        now.bits = r.now;
        set << inProgramLanguage(QStringLiteral("„%1“ auf „%2“"), QStringLiteral("\"%1\" to \"%2\""))
                   .arg(rights::written(r.entry), rights::written(now));
    }
    const rights::Access::Entry before{Tag::Mask, 0, *mask};
    const rights::Access::Entry after{Tag::Mask, 0, *mask | offer};
    return inProgramLanguage(QStringLiteral("\nDer Befehl weitet dazu die Maske „%1“ auf „%2“ und setzt die Einträge "
                                            "unter ihr auf das, was sie jetzt gewähren, damit sonst niemand ein "
                                            "Recht bekommt: %3. Was sie darüber hinaus sagten, verlieren diese "
                                            "Einträge für immer: Auch eine später wieder weitere Maske (etwa durch "
                                            "chmod g+w) gibt es ihnen nicht zurück."),
                             QStringLiteral("\nTo do so the command widens the mask \"%1\" to \"%2\" and sets the "
                                            "entries under it to what they grant now, so that nobody else gains a "
                                            "right: %3. What they said beyond that, these entries lose for good: a "
                                            "mask widened again later (by chmod g+w, say) does not give it back."))
        .arg(rights::written(before), rights::written(after), set.join(QStringLiteral(", ")));
}

QString asLsShowsIt(mode_t mode, bool withList)
{
    QString text = S_ISDIR(mode) ? QStringLiteral("d") : QStringLiteral("-");
    const mode_t special[] = {S_ISUID, S_ISGID, S_ISVTX};
    for (int who = 0; who < 3; ++who) {
        const mode_t bits = (mode >> (6 - 3 * who)) & 7;
        text += QLatin1Char(bits & 4 ? 'r' : '-');
        text += QLatin1Char(bits & 2 ? 'w' : '-');
        const bool search = bits & 1;
        if (mode & special[who])
            text += QLatin1Char(who == 2 ? (search ? 't' : 'T') : (search ? 's' : 'S'));
        else
            text += QLatin1Char(search ? 'x' : '-');
    }
    return withList ? text + QLatin1Char('+') : text;
}

QString whyTheListRefuses(const HeldFolder& folder, const QByteArray& name, int file, const QString& shownAs,
                          unsigned want, unsigned offer)
{
    const std::optional<Deciding> d = decidingList(file, shownAs, want);
    struct stat st {};
    struct stat in {};
    if (!d || ::fstat(file, &st) != 0 || ::fstat(folder.descriptor(), &in) != 0)
        return QString();
    const QString named = shellQuoted(QFile::decodeName(name));
    const QString command = inFolderAsJudged(
        folder.path(), in.st_dev, in.st_ino,
        {QStringLiteral("test \"$(stat -c %d:%i ") + named + QStringLiteral(")\" = '") + statIdentity(st) +
             QLatin1Char('\''),
         QStringLiteral("setfacl -R -P -m ") +
             shellQuoted(entriesLettingIn(accountName(thisAccount()), offer, d->access)) + QLatin1Char(' ') +
             named});
    return sentence(*d, inProgramLanguage(QStringLiteral("der Datei"), QStringLiteral("the file")), st, want, offer,
                    whoMayChange(st, false), command);
}

QString whyTheFolderListRefuses(int descriptor, const QString& path, unsigned want, unsigned offer)
{
    const std::optional<Deciding> d = decidingList(descriptor, path, want);
    struct stat st {};
    if (!d || ::fstat(descriptor, &st) != 0)
        return QString();
    const QString command = inFolderAsJudged(
        path, st.st_dev, st.st_ino,
        {QStringLiteral("setfacl -m ") +
         shellQuoted(entriesLettingIn(accountName(thisAccount()), offer, d->access)) +
         QStringLiteral(" .")});
    return sentence(*d,
                    inProgramLanguage(QStringLiteral("des Ordners %1"), QStringLiteral("the folder %1"))
                        .arg(QDir::toNativeSeparators(path)),
                    st, want, offer, whoMayChange(st, true), command);
}

void requireWritableIn(const HeldFolder& folder, const QByteArray& name, const QString& shownAs)
{
    const Descriptor entry(::openat(folder.descriptor(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!entry.isOpen() || ::fstat(entry.get(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throwErrno(errno, shownAs, false);
    }
    if (!(st.st_mode & S_IWUSR))
        throw FileError(Cause::ReadOnlyFile, shownAs, true);
    if (::faccessat(folder.descriptor(), name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0)
        return;
    const int err = errno;
    if (err != EACCES && err != EPERM)
        throwErrno(err, shownAs, true);
    // Writing a file is replacing it: the saver reads it too.
    const QString decidedBy =
        whyTheListRefuses(folder, name, entry.get(), shownAs, rights::Write, rights::Read | rights::Write);
    if (!decidedBy.isEmpty())
        throw FileError(Cause::NoPermission, shownAs, true, QString(), decidedBy);
    throw FileError(Cause::NoPermission, shownAs, true, accountName(st.st_uid));
}

}  // namespace files
