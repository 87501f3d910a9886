#pragma once

// A file made new under a name, written whole and put in place once it is
// complete.

#include <QByteArray>
#include <QString>
#include <memory>

namespace files {

class HeldFolder;

// A file to be written under a name in a folder where others may write (the
// project's JPG folder, a folder the user picked). The folder is held from
// the start (its path is followed once); the file is made new in it under a
// temporary name of its own, exclusively, and written through its
// descriptor (or, for a writer that can only be given a name, through
// descriptorName(), which leads to that very file whatever lies under any
// name); commit() makes it durable and only then renames it over the name in
// the folder held. So a link under the name is replaced as a name, and what
// it leads to is never touched; a file of that name is replaced (with
// replace; without it the name must be free: error 58, also when a file
// comes there meanwhile); a folder there is named and refused
// (FolderInTheWay, error 75). Nothing of it is left unless it was committed:
// the name keeps what it had. Throws as files do, naming path (making the
// file is writing its folder: the folder is named then).
class NewFile {
public:
    NewFile(const QString& path, bool replace);
    // The same in a folder held already (see HeldFolder::under): path names
    // the file in messages, and only its last part is looked at, in that
    // folder.
    NewFile(const HeldFolder& folder, const QString& path, bool replace);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const QString& path() const { return m_path; }
    int descriptor() const { return m_fd; }
    QString descriptorName() const;
    // Appends the bytes (a full disk: NoRoom).
    void write(const QByteArray& bytes);
    // Flushes it to the disk and puts it under its name.
    void commit();
    // Removes it (nothing happens once it was committed).
    void discard();

private:
    void make();
    QString m_path;
    bool m_replace;
    std::unique_ptr<HeldFolder> m_folder;
    QByteArray m_name;
    QByteArray m_tempName;
    int m_fd = -1;
};

// A file of the bytes given written as NewFile writes it.
void writeFileIn(const QString& path, bool replace, const QByteArray& content);

}  // namespace files
