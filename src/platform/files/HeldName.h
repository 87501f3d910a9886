#pragma once

#include "HeldFolder.h"
#include "LinkRule.h"
#include "OpenedFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace files {

// A name in a folder where others may write (the project database), resolved
// once by the rule for links (LinkRule.h): when it is made, every link on
// its way is judged, each looked at once, and it records what lies there (a
// file, or a link and the texts of every link on the way from it to the
// file: a link may lead to a link, or through a linked folder) and holds
// the folder where the file lies (the end of the links' way for a link,
// else the name's own folder). From then on the file is looked for, made
// and replaced in that folder alone, and only while the name is still what
// it was: a link whose way has the same texts all along, or no link (a
// file, or nothing: the folder held is then the name's own). Whatever the
// name leads to meanwhile is never written, and nothing is made anywhere
// else.
class HeldName {
public:
    HeldName() = default;
    // Resolves path now by the rule for links, for use (Use::Write for a
    // file the program will save into); throws LinkNotFollowed for a link
    // on its way that is not followed (nothing is held then), and as
    // HeldFolder does when the folder where the file lies (or would lie)
    // cannot be held.
    HeldName(const QString& path, Use use);
    HeldName(HeldName&&) noexcept = default;
    HeldName& operator=(HeldName&&) noexcept = default;

    bool isHeld() const { return folder().isOpen(); }
    // The name.
    const QString& path() const { return m_path; }
    // Where a link in its place led when it was resolved (its links
    // followed); empty when no link lay there.
    const QString& linkedTo() const { return m_linkedTo; }
    // The texts of the links on the way from the name to its file, as they
    // were when it was resolved: the name's own first, then each link it
    // led to (in a folder on the way, too). Empty when no link lay there.
    const std::vector<QByteArray>& way() const { return m_way; }
    // The folder held, and the file's name in it.
    const HeldFolder& folder() const { return m_way.empty() ? m_own : m_file; }
    const QByteArray& fileName() const { return m_fileName; }
    // Where the file lies: the folder held and the file's name, for messages.
    QString filePath() const;
    // Throws a FileError (TurnedSinceStart, writing) unless the name is
    // still what it was when it was resolved: followed anew from the root,
    // it meets links of the same texts, one after the other, and reaches
    // the very folders held, the name's own and the one the file lies in;
    // in its own folder it is no link, or a link whose way to the file
    // meets links of the same texts (a link re-pointed anywhere on the way,
    // one put in, one taken out, a folder on the way gone, renamed aside or
    // replaced by another).
    void requireAsResolved() const;
    // The file under its name in the folder held, while the name is as it
    // was (else as requireAsResolved): looked at without following a link,
    // a plain file only (a folder, a pipe: not read, error 75; a link put in
    // the file's place in the folder held: TurnedSinceStart), and opened
    // through the descriptor looked at, so that the file read is the very
    // file looked at. Where a link of another account lies on the way, that
    // file is judged by the rule for links first, by its descriptor: the
    // file the name leads to now may be another than at its resolution (a
    // save renamed a new one into its place, or somebody exchanged it with
    // a file of his choice), and one its maker could not use himself is
    // refused (LinkNotFollowed), nothing of it read. For Use::Write, a file
    // of more than one name is refused (SecondName): it lies elsewhere too,
    // where whatever the program writes into it would stand. Closed when
    // nothing lies there. Its besideIt looks in the folder held.
    OpenedFile open() const;
    // The same name held once more, by descriptors of its own, as it was
    // resolved (nothing is resolved anew).
    HeldName duplicate() const;
    // The same, held for reading only (Use::Read): open() then opens a file
    // of more than one name too, since nothing is written into it. A name
    // resolved for writing was judged for reading as well.
    HeldName forReading() const;

private:
    // elsewhere: the way no longer reaches the folder held.
    [[noreturn]] void turned(bool elsewhere = false) const;
    // What lay at the end of the way turned while it was being resolved.
    [[noreturn]] static void turnedWhileResolved(const QString& path);
    QString m_path;
    Use m_use = Use::Read;
    // The links on the whole way when any of them is judged by its maker's
    // rights (LinkRule.h); else empty.
    std::vector<LinkOnTheWay> m_judged;
    QByteArray m_nameInOwn;  // the name's last part, in m_own
    HeldFolder m_own;        // the name's own folder
    std::vector<QByteArray> m_ownWay;  // the texts of the links on the way to it
    QString m_heldFolderPath;  // the folder held, as the way reached it
    std::vector<QByteArray> m_way;  // the texts of the links on the way; empty: no link
    QString m_linkedTo;
    HeldFolder m_file;       // the folder where the file lies (the links' way's end)
    QByteArray m_fileName;
    QString m_filePath;
};

}  // namespace files
