#include "LinkRule.h"

#include "AccountRights.h"
#include "Accounts.h"
#include "FileErrors.h"
#include "FilesInternal.h"
#include "HeldFolder.h"
#include "LinkWalk.h"
#include "ListRefusal.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"
#include "Turnable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

using sys::Descriptor;
using sys::error;
using sys::identityIn;
using sys::native;
using sys::throwErrno;
using vberr::PathFileAccessError;

namespace {

// Linux itself gives up after 40 links.
constexpr int MostLinks = 40;

using rights::Access;
using rights::Account;

// Whether the account may do want with what descriptor holds, as the system
// decides it (AccountRights.h), from the descriptor itself.
bool may(const Account& account, int descriptor, const QString& path, unsigned want)
{
    return Access::of(descriptor, path).lets(account, want);
}

QString named(const QString& path) { return QDir::toNativeSeparators(path); }

QString maySearchNot(const QString& folder)
{
    return inProgramLanguage(QStringLiteral("darf den Ordner %1 nicht durchsuchen"),
                             QStringLiteral("may not search the folder %1"))
        .arg(named(folder));
}

// Why account could not do use on the end (held by end; nothing there when
// it is closed) in the folder held by folder at folderPath; "" when it
// could. Every folder and the end are judged by the descriptors held, their
// status and access control lists read through them. From the root down,
// so that the first folder it may not pass is named.
QString whyMayNot(const Account& account, int folder, const QString& folderPath, int end, const QString& endPath,
                  Use use)
{
    // The folders from the end's folder up to the root, each held while it
    // is judged.
    struct Up {
        Descriptor held;
        QString path;
    };
    std::vector<Up> way;
    Descriptor at(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    QString path = folderPath;
    for (int depth = 0; at.isOpen() && depth < 4096; ++depth) {
        struct stat here {};
        if (::fstat(at.get(), &here) != 0)
            throwErrno(errno, path, false);
        Descriptor parent(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        const bool top =
            !parent.isOpen() || ::fstat(parent.get(), &above) != 0 || identityIn(above) == identityIn(here);
        way.push_back(Up{std::move(at), path.isEmpty() ? QStringLiteral("/") : path});
        if (top)
            break;
        at = std::move(parent);
        path = parentFolder(path);
    }
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
        if (!may(account, it->held.get(), it->path, rights::Search))
            return maySearchNot(it->path);
    }
    struct stat endStatus {};
    const bool there = end >= 0 && ::fstat(end, &endStatus) == 0;
    const bool folderAtTheEnd = there && S_ISDIR(endStatus.st_mode);
    // A file is written by a new one renamed into its place, and made anew
    // where there is none: its folder is written.
    if (use == Use::Write && !folderAtTheEnd && !way.empty() &&
        !may(account, way.front().held.get(), way.front().path, rights::Write)) {
        return inProgramLanguage(QStringLiteral("darf im Ordner %1 nichts anlegen"),
                                 QStringLiteral("may not make anything in the folder %1"))
            .arg(named(way.front().path));
    }
    if (!there)
        return QString();
    const Access access = Access::of(end, endPath);
    if (folderAtTheEnd) {
        if (!access.lets(account, rights::Search))
            return maySearchNot(endPath);
        if (use == Use::Read && !access.lets(account, rights::Read)) {
            return inProgramLanguage(QStringLiteral("darf den Ordner %1 nicht lesen"),
                                     QStringLiteral("may not read the folder %1"))
                .arg(named(endPath));
        }
        if (use == Use::Write && !access.lets(account, rights::Write)) {
            return inProgramLanguage(QStringLiteral("darf im Ordner %1 nichts anlegen"),
                                     QStringLiteral("may not make anything in the folder %1"))
                .arg(named(endPath));
        }
        return QString();
    }
    if (!access.lets(account, rights::Read))
        return inProgramLanguage(QStringLiteral("darf %1 nicht lesen"), QStringLiteral("may not read %1")).arg(named(endPath));
    if (use == Use::Write && !access.lets(account, rights::Write))
        return inProgramLanguage(QStringLiteral("darf %1 nicht schreiben"), QStringLiteral("may not write %1"))
            .arg(named(endPath));
    return QString();
}

// The parts of a path or a link's text, in order ("" and "." included:
// they stand for the folder where they are).
std::deque<QByteArray> partsOf(const QByteArray& text)
{
    std::deque<QByteArray> parts;
    for (const QByteArray& part : text.split('/'))
        parts.push_back(part);
    return parts;
}

QString joined(const QString& folder, const QByteArray& name)
{
    return (folder == QLatin1String("/") ? folder : folder + QLatin1Char('/')) + QFile::decodeName(name);
}

// A walk under way: the folder it stands in (held by its descriptor), that
// folder's path as the way reached it, and the links met.
class Walker {
public:
    Walker(Descriptor folder, QString path) : m_folder(std::move(folder)), m_path(std::move(path)) {}

    // Follows the parts; the last one's link only with followLast. Ends in
    // the folder where the last part lies.
    walk::Reached walk(std::deque<QByteArray> pending, bool followLast)
    {
        for (;;) {
            if (pending.empty())
                return reached(".");
            QByteArray part = pending.front();
            pending.pop_front();
            const bool last = pending.empty();
            if (part.isEmpty() || part == ".") {
                if (last)
                    return reached(".");
                continue;
            }
            if (part == "..") {
                up();
                if (last)
                    return reached(".");
                continue;
            }
            Descriptor entry(::openat(m_folder.get(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!entry.isOpen()) {
                const int err = errno;
                if (err == ENOENT && last)
                    return reached(part);
                // A folder whose list keeps the account from passing it is
                // named with its entry and what lets the account in.
                if (err == EACCES) {
                    throw FileError(Cause::NoPermission, joined(m_path, part), false, QString(),
                                    whyTheFolderListRefuses(m_folder.get(), m_path, rights::Search,
                                                            rights::Read | rights::Search));
                }
                throwErrno(err, joined(m_path, part), false);
            }
            struct stat st {};
            if (::fstat(entry.get(), &st) != 0)
                throwErrno(errno, joined(m_path, part), false);
            if (S_ISLNK(st.st_mode) && (!last || followLast)) {
                if (++m_followed > MostLinks)
                    throw error(PathFileAccessError);
                // Read through the very link looked at: its owner and its
                // text are of one link.
                QByteArray text(PATH_MAX, Qt::Uninitialized);
                const ssize_t n = ::readlinkat(entry.get(), "", text.data(), size_t(text.size()));
                if (n < 0)
                    throwErrno(errno, joined(m_path, part), false);
                text.truncate(int(n));
                struct stat folder {};
                if (::fstat(m_folder.get(), &folder) != 0)
                    throwErrno(errno, m_path, false);
                m_links.push_back(
                    LinkOnTheWay{joined(m_path, part), text, st.st_uid, identityIn(folder), st.st_nlink > 1});
                std::deque<QByteArray> parts = partsOf(text);
                if (text.startsWith('/')) {
                    m_folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                    if (!m_folder.isOpen())
                        throwErrno(errno, QStringLiteral("/"), false);
                    m_path = QStringLiteral("/");
                }
                pending.insert(pending.begin(), parts.begin(), parts.end());
                continue;
            }
            if (last)
                return reached(part);
            if (!S_ISDIR(st.st_mode))
                throwErrno(ENOTDIR, joined(m_path, part), false);
            m_folder = std::move(entry);
            m_path = joined(m_path, part);
        }
    }

private:
    void up()
    {
        Descriptor parent(::openat(m_folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!parent.isOpen())
            throwErrno(errno, m_path, false);
        m_folder = std::move(parent);
        m_path = parentFolder(m_path);
        if (m_path.isEmpty())
            m_path = QStringLiteral("/");
    }

    walk::Reached reached(const QByteArray& name)
    {
        walk::Reached r;
        r.folderPath = m_path;
        r.name = name;
        r.links = std::move(m_links);
        r.folder = HeldFolder::adopt(m_folder.release(), m_path);
        return r;
    }

    Descriptor m_folder;
    QString m_path;
    std::vector<LinkOnTheWay> m_links;
    int m_followed = 0;
};

// The command that removes the link, in the folder where the way found it.
QString removing(const LinkOnTheWay& link)
{
    const QFileInfo place(link.path);
    return removeCommand(place.path(), link.folder, place.fileName());
}

// Where the refused link lies and whose it is: the name's own, or one
// further on the way (itself: the name asked for is the link), and whether
// it has another name.
QString whereTheLinkLies(const QString& name, const LinkOnTheWay& link, const QString& end, bool itself)
{
    const QString owner = accountName(link.owner);
    if (itself) {
        return (link.secondName
                    ? inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt ein weiterer Name einer Verknüpfung "
                                                       "des Kontos %2, die zu %3 führt."),
                                        QStringLiteral("In the place of %1 lies a second name of a link of the account "
                                                       "%2 that leads to %3."))
                    : inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt eine Verknüpfung des Kontos %2, die "
                                                       "zu %3 führt."),
                                        QStringLiteral("In the place of %1 lies a link of the account %2 that leads to "
                                                       "%3.")))
            .arg(named(link.path), owner, named(end));
    }
    return (link.secondName
                ? inProgramLanguage(QStringLiteral("Auf dem Weg von %1 zu %3 liegt die Verknüpfung %4 des Kontos %2, "
                                                   "die einen weiteren Namen hat."),
                                    QStringLiteral("On the way from %1 to %3 lies the link %4 of the account %2, which "
                                                   "has a second name."))
                : inProgramLanguage(QStringLiteral("Auf dem Weg von %1 zu %3 liegt die Verknüpfung %4 des Kontos %2."),
                                    QStringLiteral("On the way from %1 to %3 lies the link %4 of the account %2.")))
        .arg(named(name), owner, named(end), named(link.path));
}

// Why the link is not followed: its owner may not go there (why), or, for a
// link of more than one name, an account of the others' rights alone may
// not; and the command that removes it (this name of it).
QString whyNotFollowed(const LinkOnTheWay& link, const QString& why)
{
    if (link.secondName) {
        return inProgramLanguage(QStringLiteral(" Ihr wird nicht gefolgt: Eine Verknüpfung mehrerer Namen kann jedes "
                                                "Konto, das einen ihrer Ordner schreiben darf, dorthin gelegt haben, "
                                                "wem sie auch gehört. Sie gilt als die keines Kontos, und ein Konto, "
                                                "das nur die Rechte aller anderen hat, %1; durch sie wird nichts "
                                                "geöffnet oder geschrieben. Unter ihren anderen Namen bleibt die "
                                                "Verknüpfung, wie sie ist; entfernen kann diesen Namen, wer ihren "
                                                "Ordner schreiben darf, oder root, etwa so:%2"),
                                 QStringLiteral(" It is not followed: a link of several names may have been laid there "
                                                "by any account that may write one of its folders, whoever owns it. "
                                                "It counts as nobody's, and an account with only the rights of all "
                                                "others %1; nothing is opened or written through it. Under its other "
                                                "names the link stays as it is; whoever may write its folder, or "
                                                "root, can remove this name, for instance so:%2"))
            .arg(why, onALineOfItsOwn(removing(link)));
    }
    return inProgramLanguage(QStringLiteral(" Ihr wird nicht gefolgt: Das Konto %1 %2. Eine Verknüpfung in einem "
                                            "Ordner, in dem auch andere Konten schreiben dürfen, führt nur dorthin, "
                                            "wohin ihr Anleger selbst gehen darf; durch sie wird nichts geöffnet "
                                            "oder geschrieben. Entfernen kann sie ihr Anleger, wer ihren Ordner "
                                            "schreiben darf, oder root, etwa so:%3"),
                             QStringLiteral(" It is not followed: the account %1 %2. A link in a folder where other "
                                            "accounts may write too leads only where its maker may go himself; "
                                            "nothing is opened or written through it. Its maker, whoever may write "
                                            "its folder, or root can remove it, for instance so:%3"))
        .arg(accountName(link.owner), why, onALineOfItsOwn(removing(link)));
}

// Whether the link is followed only where its maker could go: it is
// neither root's nor this account's, or it has a second name, which
// anybody who may write its folder can have laid.
bool judgedByItsMaker(const LinkOnTheWay& link)
{
    return link.secondName || (link.owner != 0 && link.owner != thisAccount());
}

// Whom a link is judged as: its owner, or for a link of several names an
// account that is nobody (no file is his, he is in no group).
Account makerOf(const LinkOnTheWay& link)
{
    if (link.secondName)
        return Account{uid_t(-1), {}};
    return rights::accountOf(link.owner);
}

Descriptor opened(int at, const char* name, const QString& path)
{
    Descriptor fd(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        throwErrno(errno, path, false);
    return fd;
}

}  // namespace

QString walk::Reached::endPath() const { return name == "." ? folderPath : joined(folderPath, name); }

walk::Reached walk::follow(const QString& path, bool followLast)
{
    const QByteArray text = native(path);
    const bool absolute = text.startsWith('/');
    const QString start = absolute ? QStringLiteral("/") : QDir::currentPath();
    Walker walker(opened(AT_FDCWD, absolute ? "/" : ".", start), start);
    return walker.walk(partsOf(text), followLast);
}

walk::Reached walk::followFrom(const HeldFolder& folder, const QString& path, const QByteArray& name)
{
    Walker walker(opened(folder.descriptor(), ".", path), path);
    return walker.walk(std::deque<QByteArray>{name}, true);
}

Descriptor walk::openEnd(const Reached& end)
{
    Descriptor held(::openat(end.folder.descriptor(), end.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held.isOpen() && errno != ENOENT)
        throwErrno(errno, end.endPath(), false);
    return held;
}

void walk::judge(const QString& name, const std::vector<LinkOnTheWay>& links, const Reached& end, int held, Use use)
{
    for (const LinkOnTheWay& link : links) {
        if (!judgedByItsMaker(link))
            continue;
        // A maker whose groups cannot be looked up may be let in by any of
        // them: where he may go is not known, and the link is not followed.
        Account maker;
        try {
            maker = makerOf(link);
        } catch (const rights::LookupFailed& e) {
            throw LinkNotFollowed(name, link, end.endPath(),
                                  inProgramLanguage(QStringLiteral("lässt sich in der Liste der Konten des Systems "
                                                                   "nicht nachschlagen (%1), und so bleibt offen, "
                                                                   "wohin es selbst gehen darf"),
                                                    QStringLiteral("cannot be looked up in the system's list of "
                                                                   "accounts (%1), so where it may go itself is not "
                                                                   "known"))
                                      .arg(e.reason()));
        }
        const QString why = whyMayNot(maker, end.folder.descriptor(), end.folderPath, held, end.endPath(), use);
        if (!why.isEmpty())
            throw LinkNotFollowed(name, link, end.endPath(), why);
    }
}

bool walk::judgedByItsMakers(const std::vector<LinkOnTheWay>& links)
{
    return std::any_of(links.begin(), links.end(), judgedByItsMaker);
}

LinkNotFollowed::LinkNotFollowed(const QString& name, const LinkOnTheWay& link, const QString& end,
                                 const QString& why)
    : FileError(Cause::LinkNotFollowed, link.path, false,
                [&] {
                    const bool itself = QDir::cleanPath(link.path) == QDir::cleanPath(QFileInfo(name).absoluteFilePath());
                    return whereTheLinkLies(name, link, end, itself) + whyNotFollowed(link, why);
                }()),
      m_name(name),
      m_link(link),
      m_end(end)
{
}

QString LinkNotFollowed::ownerName() const { return accountName(m_link.owner); }

QString LinkNotFollowed::command() const { return removing(m_link); }

}  // namespace files
