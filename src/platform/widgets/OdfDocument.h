#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace files {
class HeldFolder;
class NewFile;
enum class Cause;
}  // namespace files

// A text document of plain paragraphs and pictures, written as an
// OpenDocument text file (.odt) that the desktop's word processor opens. A
// picture stands in a paragraph of its own, at a given width in millimetres
// (its height follows the picture's proportions).
class OdfDocument {
public:
    void addParagraph(const QString& text);
    void addPicture(const QImage& picture, double widthMm);

    // Writes the document to a file that must not exist yet; false (with
    // the reason in `error`) when it exists or cannot be written. A file
    // that could be made but not written whole is removed again; `created`
    // tells the two apart. The file is made new beside its name in its
    // folder and takes the name only when whole (files::NewFile): in a
    // folder that others may write, nothing is written through a name that
    // somebody else put there.
    bool writeNew(const QString& path, QString* error = nullptr, bool* created = nullptr) const;
    // The same in a folder held already (path names the file; only its last
    // part is looked at, in that folder). `cause` gets what kept the file
    // from being made or written (files::Cause::Other when the system gave
    // no cause of the file helpers'): a folder whose mode refuses the
    // account (FolderRefuses) has its whole story in `error`.
    bool writeNew(const files::HeldFolder& folder, const QString& path, QString* error = nullptr,
                  bool* created = nullptr, files::Cause* cause = nullptr) const;

private:
    bool writeInto(const std::function<void(std::optional<files::NewFile>&)>& make, QString* error,
                   bool* created, files::Cause* cause = nullptr) const;
    struct Part {
        QString text;
        QImage picture;
        double widthMm = 0;
    };
    QList<Part> m_parts;
};
