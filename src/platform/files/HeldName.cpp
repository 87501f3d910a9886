#include "HeldName.h"

#include "FileErrors.h"
#include "FilesInternal.h"
#include "LinkWalk.h"
#include "ListRefusal.h"
#include "OpenedFile.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "SelfDescriptors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

using sys::Descriptor;
using sys::error;
using sys::native;
using sys::requirePlainFile;
using sys::throwErrno;

namespace {

std::vector<QByteArray> textsOf(const std::vector<LinkOnTheWay>& links)
{
    std::vector<QByteArray> texts;
    texts.reserve(links.size());
    for (const LinkOnTheWay& link : links)
        texts.push_back(link.text);
    return texts;
}

}  // namespace

HeldName::HeldName(const QString& path, Use use) : m_path(path)
{
    // The name's own folder, every link on the way to it followed and
    // held; then, when the name is a link, its way on to the file, link by
    // link from that folder. Each link is read through itself and each
    // folder held by its descriptor: what is judged is what is held, and
    // no name is followed a second time.
    walk::Reached own = walk::follow(path, false);
    struct stat st {};
    const bool link = ::fstatat(own.folder.descriptor(), own.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(st.st_mode);
    std::vector<LinkOnTheWay> all = own.links;
    std::optional<walk::Reached> end;
    if (link) {
        end.emplace(walk::followFrom(own.folder, own.folderPath, own.name));
        all.insert(all.end(), end->links.begin(), end->links.end());
    }
    // What lies at the end, judged by a descriptor of it: a link there now
    // was put in the moment after the walk passed.
    {
        const walk::Reached& reached = end ? *end : own;
        const Descriptor held = walk::openEnd(reached);
        struct stat there {};
        if (held.isOpen() && (::fstat(held.get(), &there) != 0 || S_ISLNK(there.st_mode)))
            turnedWhileResolved(path);
        walk::judge(path, all, reached, held.get(), use);
    }
    m_use = use;
    if (walk::judgedByItsMakers(all))
        m_judged = all;

    m_nameInOwn = own.name;
    m_ownWay = textsOf(own.links);
    m_heldFolderPath = end ? end->folderPath : own.folderPath;
    m_own = HeldFolder::adopt(::fcntl(own.folder.descriptor(), F_DUPFD_CLOEXEC, 0), QFileInfo(path).absolutePath());
    if (!m_own.isOpen())
        throwErrno(errno, QFileInfo(path).absolutePath(), false);
    if (!end) {
        m_fileName = m_nameInOwn;
        m_filePath = m_path;
        return;
    }
    // A link by design (the project kept elsewhere): the file is looked for
    // where its way led now, and there alone from now on.
    m_way = textsOf(end->links);
    try {
        m_linkedTo = linkTarget(path);
    } catch (const RuntimeError&) {
        m_linkedTo = end->endPath();
    }
    m_fileName = end->name;
    m_filePath = m_linkedTo;
    m_file = HeldFolder::adopt(::fcntl(end->folder.descriptor(), F_DUPFD_CLOEXEC, 0),
                               QFileInfo(m_linkedTo).absolutePath());
    if (!m_file.isOpen())
        throwErrno(errno, end->folderPath, false);
}

QString HeldName::filePath() const { return m_filePath; }

HeldName HeldName::duplicate() const
{
    HeldName again;
    again.m_path = m_path;
    again.m_use = m_use;
    again.m_judged = m_judged;
    again.m_nameInOwn = m_nameInOwn;
    again.m_own = m_own.duplicate();
    again.m_ownWay = m_ownWay;
    again.m_heldFolderPath = m_heldFolderPath;
    again.m_way = m_way;
    again.m_linkedTo = m_linkedTo;
    again.m_file = m_file.duplicate();
    again.m_fileName = m_fileName;
    again.m_filePath = m_filePath;
    return again;
}

HeldName HeldName::forReading() const
{
    HeldName again = duplicate();
    again.m_use = Use::Read;
    return again;
}

void HeldName::turned(bool elsewhere) const
{
    QString then;
    if (m_way.empty()) {
        then = inProgramLanguage(QStringLiteral("die Datei selbst, keine Verknüpfung"),
                                 QStringLiteral("the file itself, no link"));
    } else {
        then = inProgramLanguage(QStringLiteral("eine Verknüpfung auf %1"), QStringLiteral("a link to %1"))
                   .arg(QDir::toNativeSeparators(m_linkedTo));
        // A link that led on through others: the whole way, as it was.
        if (m_way.size() > 1) {
            QStringList texts;
            for (const QByteArray& text : m_way)
                texts << QStringLiteral("„") + QFile::decodeName(text) + QStringLiteral("“");
            then += inProgramLanguage(QStringLiteral(" über die Verknüpfungen %1"), QStringLiteral(" by way of the links %1"))
                        .arg(texts.join(QStringLiteral(", ")));
        }
    }
    // The same texts all the way may still lead into another folder (one
    // renamed aside and another put in its place): the folder is named.
    if (elsewhere) {
        then += inProgramLanguage(QStringLiteral(", im Ordner %1 (der Name führt nicht mehr in diesen Ordner)"),
                                  QStringLiteral(", in the folder %1 (the name no longer leads into that folder)"))
                    .arg(QDir::toNativeSeparators(m_heldFolderPath));
    }
    throw FileError(Cause::TurnedSinceStart, m_path, true, then);
}

void HeldName::requireAsResolved() const
{
    if (!isHeld())
        throw error(vberr::PathNotFound);
    // The way to the name's own folder, followed anew from the root: a
    // link re-pointed on it (a project folder kept elsewhere by design), or
    // a folder on it renamed aside and another put in its place, leads the
    // name into another folder than the one held, and a save into the one
    // held would be one that no later start reads.
    try {
        const walk::Reached own = walk::follow(m_path, false);
        if (textsOf(own.links) != m_ownWay || own.folder.identity() != m_own.identity())
            turned(true);
    } catch (const FileError&) {
        throw;
    } catch (const RuntimeError&) {
        turned(true);
    }
    struct stat st {};
    if (::fstatat(m_own.descriptor(), m_nameInOwn.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throwErrno(errno, m_path, false);
        // Nothing there: the project's own folder may get its file anew,
        // a link's target's folder only through that link.
        if (m_way.empty())
            return;
        turned();
    }
    if (S_ISLNK(st.st_mode) != !m_way.empty())
        turned();
    if (m_way.empty())
        return;
    // The way from the name on, followed anew from the name's own folder
    // held: every link on it must say what it said (a link re-pointed in
    // the middle of the way leads the name elsewhere as surely as a
    // re-pointed first one).
    try {
        const walk::Reached again = walk::followFrom(m_own, m_own.path(), m_nameInOwn);
        if (textsOf(again.links) != m_way)
            turned();
        if (again.folder.identity() != m_file.identity())
            turned(true);
    } catch (const FileError&) {
        // Turned, or what the system refuses to show: told as it is.
        throw;
    } catch (const RuntimeError&) {
        // A folder on the way is gone, or the links lead round in a circle.
        turned();
    }
}

OpenedFile HeldName::open() const
{
    requireAsResolved();
    const HeldFolder& held = folder();
    OpenedFile opened(m_path, -1);
    opened.m_folder = ::fcntl(held.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (opened.m_folder < 0)
        throwErrno(errno, held.path(), false);
    opened.m_folderPath = held.path();
    opened.m_nameInFolder = m_fileName;
    // What lies under the name now, held as a path only: judged by that
    // descriptor, and read only through it. Whatever the name is turned to
    // meanwhile (another file exchanged with this one), the file read is
    // the file judged.
    const Descriptor found(::openat(held.descriptor(), m_fileName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!found.isOpen()) {
        if (errno == ENOENT)
            return opened;
        throwErrno(errno, m_filePath, false);
    }
    struct stat st {};
    if (::fstat(found.get(), &st) != 0)
        throwErrno(errno, m_filePath, false);
    // The file's own name in the folder held turned into a link.
    if (S_ISLNK(st.st_mode))
        turned();
    if (!S_ISREG(st.st_mode))
        throw sys::notAPlainFile(m_filePath);
    // A file the program writes is written through no second name: what
    // went into it would stand wherever that lies too.
    if (m_use == Use::Write && st.st_nlink > 1)
        throw FileError(Cause::SecondName, m_filePath, true);
    // The file there now may be another than the one the name led to when
    // it was resolved (a save renames a new one into its place): a link of
    // another account leads to it only where its maker could go himself.
    if (!m_judged.empty()) {
        walk::Reached end;
        end.folder = held.duplicate();
        end.folderPath = m_heldFolderPath;
        end.name = m_fileName;
        walk::judge(m_path, m_judged, end, found.get(), m_use);
    }
    // Opened again through the descriptor judged: the very file.
    const QByteArray self = selfdescriptors::nameOf(found.get());
    Descriptor in(::open(self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.isOpen()) {
        const int err = errno;
        // A list that keeps the account out is named with its entry and
        // what lets the account in.
        if (err == EACCES || err == EPERM) {
            throw FileError(Cause::NoPermission, m_filePath, false, QString(),
                            whyTheListRefuses(held, m_fileName, found.get(), m_filePath, rights::Read, rights::Read));
        }
        throwErrno(err, m_filePath, false);
    }
    requirePlainFile(in.get(), m_filePath);
    opened.m_descriptor = in.release();
    return opened;
}

void HeldName::turnedWhileResolved(const QString& path)
{
    throw FileError(Cause::TurnedSinceStart, path, false,
                    inProgramLanguage(QStringLiteral("eine Datei, keine Verknüpfung"), QStringLiteral("a file, no link")));
}

}  // namespace files
