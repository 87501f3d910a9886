/*
 * Collects paragraphs and pictures in order and writes them as one ODF text document through a
 * files::NewFile. The two writeNew overloads differ only in how the NewFile is made. writeInto
 * resets the out-parameters, makes the file and lays the parts into a QTextDocument, each picture
 * as a named image resource. It then writes the document through QTextDocumentWriter onto the
 * file's descriptor and commits the NewFile only after both the write and the close succeed.
 */
#include "OdfDocument.h"

#include "FileErrors.h"
#include "HeldFolder.h"
#include "NewFile.h"
#include "RuntimeError.h"
#include "Units.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>
#include <optional>

void OdfDocument::addParagraph(const QString& text) { m_parts.append(Part{text, QImage(), 0}); }

void OdfDocument::addPicture(const QImage& picture, double widthMm) { m_parts.append(Part{QString(), picture, widthMm}); }

bool OdfDocument::writeNew(const QString& path, QString* error, bool* created) const
{
    // Without replacing: an existing document is never overwritten.
    return writeInto([&](std::optional<files::NewFile>& made) { made.emplace(path, false); }, error, created);
}

bool OdfDocument::writeNew(const files::HeldFolder& folder, const QString& path, QString* error, bool* created,
                           files::Cause* cause) const
{
    return writeInto([&](std::optional<files::NewFile>& made) { made.emplace(folder, path, false); }, error, created,
                     cause);
}

bool OdfDocument::writeInto(const std::function<void(std::optional<files::NewFile>&)>& make, QString* error,
                            bool* created, files::Cause* cause) const
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (created)
        *created = false;
    if (cause)
        *cause = files::Cause::Other;
    std::optional<files::NewFile> made;
    try {
        make(made);
    } catch (const files::FileError& e) {
        if (cause)
            *cause = e.cause();
        return fail(e.description());
    } catch (const RuntimeError& e) {
        return fail(e.description());
    }
    // From here on, a failure means the file was made but not written whole.
    if (created)
        *created = true;
    QFile file;
    // With DontCloseHandle, closing the QFile leaves the NewFile's descriptor open.
    if (!file.open(made->descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(file.errorString());

    QTextDocument document;
    QTextCursor cursor(&document);
    bool first = true;
    int pictures = 0;
    for (const Part& part : m_parts) {
        // Only parts after the first start a new block, so the first part fills the document's
        // initial empty block.
        if (!first)
            cursor.insertBlock();
        first = false;
        if (part.picture.isNull()) {
            cursor.insertText(part.text);
            continue;
        }
        // Pictures are numbered from 1 in order (picture1.png, picture2.png), so each resource has
        // its own name.
        const QString name = QStringLiteral("picture%1.png").arg(++pictures);
        document.addResource(QTextDocument::ImageResource, QUrl(name), part.picture);
        QTextImageFormat format;
        format.setName(name);
        // The writer takes sizes in pixels at 96 dpi.
        const double widthPx = units::mmToPx(part.widthMm);
        format.setWidth(widthPx);
        // The height keeps the picture's proportions: a 400×300 picture drawn 100 px wide gets 75
        // px. A picture of zero width gets height 0.
        format.setHeight(part.picture.width() > 0 ? widthPx * part.picture.height() / part.picture.width() : 0);
        cursor.insertImage(format);
    }

    QTextDocumentWriter writer(&file, "odf");
    if (!writer.write(&document))
        return fail(writer.device()->errorString());
    // Closing can still report a write error, so it is checked before the file is committed.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // commit() is reached only when everything was written, and its errors are reported like those
    // from making the file.
    try {
        made->commit();
    } catch (const files::FileError& e) {
        if (cause)
            *cause = e.cause();
        return fail(e.description());
    } catch (const RuntimeError& e) {
        return fail(e.description());
    }
    return true;
}
