#pragma once

// A file opened once through its name and read through its descriptor from
// then on, and the plain files copied or hashed by their names.

#include "FileIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>

namespace files {

class HeldName;

// A file opened once for reading through its name, its links followed, and
// looked at and read through its descriptor from then on: in a folder where
// others may write, the name can lead to another file by the time anybody
// looks again. Only a plain file is opened: a pipe or a device put under the
// name would keep the program waiting, a folder is no file (error 75, naming
// it); what the account may not read is refused as files are. A name that
// leads nowhere leaves it closed.
class OpenedFile {
public:
    explicit OpenedFile(const QString& path);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // The name it was opened by, for messages.
    const QString& path() const { return m_path; }
    int descriptor() const { return m_descriptor; }
    // The file it holds (nothing when closed), its size and its last change.
    FileIdentity identity() const;
    // The same with its owner, group, permissions and access control list,
    // from its descriptor.
    FoundFile found() const;
    qint64 size() const;
    QDateTime modified() const;
    // The SHA-256 of its content followed by that of followedBy (when it is
    // given and open: its log, say), each read through its descriptor in
    // pieces between which pending events run (events::yieldWhenDue); the
    // bytes read come with it.
    QByteArray sha256(const OpenedFile* followedBy = nullptr, qint64* size = nullptr) const;
    // The file that belongs to this one under its name followed by ending
    // (its log, say), opened now in the folder where the name it was opened
    // by (its links followed) lies, and only while that name there still
    // leads to this very file: the name may lead to another file by now,
    // whose log is no log of this one (TargetTurned, not writing, naming
    // path()). A file opened through a HeldName is looked for in the folder
    // held, and nowhere else. It is opened without following a link in its
    // place; anything but a plain file there is not read (Other, error 75,
    // naming it). Closed when nothing lies there.
    OpenedFile besideIt(const QString& ending) const;
    // Copies the content into a descriptor of this program's own, from the
    // descriptor's current position (targetName names it in messages);
    // returns the bytes copied.
    qint64 copyInto(int target, const QString& targetName) const;
    // The folder it lies in, where it was opened through a HeldName (a
    // descriptor of its own, and its path for messages); -1 otherwise.
    int folder() const { return m_folder; }
    const QString& folderPath() const { return m_folderPath; }

private:
    friend class HeldName;
    OpenedFile(QString path, int descriptor) : m_path(std::move(path)), m_descriptor(descriptor) {}
    QString m_path;
    int m_descriptor = -1;
    // Opened through a HeldName: the folder it lies in (a descriptor of its
    // own) and its name there.
    int m_folder = -1;
    QString m_folderPath;
    QByteArray m_nameInFolder;
};

// Copies a plain file that lies in a folder where others may write into a
// descriptor of this program's own, from the descriptor's current position:
// the name is opened without following a link in its place, and anything but
// a plain file (a link, a pipe, a device, a folder) is not read (Other,
// error 75, naming it). targetName names the target in messages. Returns
// the bytes copied.
qint64 copyPlainFileInto(const QString& source, int target, const QString& targetName);

// The SHA-256 of the files' contents, one after the other as one text,
// read in pieces between which pending events run (events::yieldWhenDue).
// Their size comes with it. Only plain files are read: a pipe or a device
// put under one of the names would keep the program waiting (error 75).
QByteArray sha256Of(const QStringList& paths, qint64* size = nullptr);

}  // namespace files
