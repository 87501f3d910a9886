// The status-bar buttons that act on the output pages: Anzeigen (the page
// switcher), Drucken (a range of the loaded pages, each page its own print
// job), Kopie (a screen copy as a bitmap file) and Word (the figures of the
// page on screen in a new document). They run inside the status-bar click
// handler, whose common end and error rule apply.

#include "frmMAIN.h"

#include "Clipboard.h"
#include "EventPump.h"
#include "FileErrors.h"
#include "HeldFolder.h"
#include "LinkRule.h"
#include "MessageService.h"
#include "NewFile.h"
#include "OdfDocument.h"
#include "OutputPage.h"
#include "Paths.h"
#include "PictureBox.h"
#include "PrintDialog.h"
#include "PrinterSurface.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ShellPageHost.h"
#include "StatusPanelBar.h"
#include "Units.h"
#include "WaitPointer.h"
#include "frmANZEIGEN.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// A file name typed by the user or made from a data-set label stays a name
// inside its folder: path separators, characters that file systems refuse
// (the project folders are also reached from Windows machines) and control
// characters become "_", and so does a leading dot, which would hide the
// file.
QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString result = name;
    for (QChar& c : result) {
        if (c.unicode() < 0x20 || c == QChar(0x7F) || refused.contains(c))
            c = QLatin1Char('_');
    }
    if (result.startsWith(QLatin1Char('.')))
        result[0] = QLatin1Char('_');
    return result;
}

// The file of page k of a print to PDF: "<name>-<k>.pdf".
QString pdfFileOfPage(const QString& chosen, int k)
{
    QString base = chosen;
    if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-%1.pdf").arg(k);
}

// Pictures in the document are at most as wide as the text of an A4 page.
constexpr double DocumentTextWidthMm = 170.0;

// Why a file of the output was not written, in the user's words; detail is
// the system's own reason, given as it stands.
enum class NotWritten { CannotCreate, Incomplete, CannotReplace };
QString whyNotWritten(const QString& path, NotWritten why, const QString& detail)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const QString reason = detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')');
    switch (why) {
    case NotWritten::CannotCreate:
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return inProgramLanguage(QStringLiteral("Der Ordner %1 ist nicht vorhanden."),
                                     QStringLiteral("The folder %1 does not exist."))
                .arg(folder);
        return inProgramLanguage(QStringLiteral("Die Datei kann im Ordner %1 nicht angelegt werden%2."),
                                 QStringLiteral("The file cannot be created in the folder %1%2."))
            .arg(folder, reason);
    case NotWritten::Incomplete:
        return inProgramLanguage(QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden%1; ist der "
                                                "Datenträger voll? Die unvollständige Datei wurde entfernt."),
                                 QStringLiteral("The file could not be written completely%1; is the disk full? The "
                                                "incomplete file has been removed."))
            .arg(reason);
    case NotWritten::CannotReplace:
        return inProgramLanguage(QStringLiteral("Die Datei kann die vorhandene Datei dieses Namens nicht ersetzen%1."),
                                 QStringLiteral("The file cannot take the place of the existing one of that name%1."))
            .arg(reason);
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Anzeigen: the page switcher.

frmANZEIGEN* frmMAIN::pageSwitcher() const { return m_switcher; }

void frmMAIN::showPageSwitcher()
{
    if (!m_switcher) {
        m_switcher = new frmANZEIGEN(m_pageHost->pagesInPageOrder(), m_pageHost->activePage(), m_pageHost.get(),
                                     SPRACHE(), this);
        m_switcher->show();
    }
    m_switcher->raise();
    m_switcher->activateWindow();
    m_switcher->place();
}

// ---------------------------------------------------------------------------
// Drucken: a range of the loaded pages.

void frmMAIN::printPages()
{
    const QList<OutputPage*> pages = m_pageHost->pagesInPageOrder();
    const int n = int(pages.size());
    if (n == 0)
        return;
    // The page on screen is the preset range; with none of the pages on
    // screen, page 1.
    const int active = int(pages.indexOf(m_pageHost->activePage())) + 1;
    PrintRequest request;
    request.minPage = 1;
    request.maxPage = n;
    request.fromPage = request.toPage = active > 0 ? active : 1;
    request.owner = this;
    const PrintChoice choice = m_env.printDialog ? m_env.printDialog(request) : PrintDialog::exec(request);
    if (choice.cancelled())
        throw RuntimeError::cancelError();

    WaitPointer wait;
    int first = 1;
    int last = n;
    if (choice.range == PrintChoice::Range::FromTo) {
        first = std::max(1, choice.fromPage);
        last = std::min(n, choice.toPage);
    }
    QList<QPointer<OutputPage>> printed;
    for (int k = first; k <= last; ++k)
        printed << pages[k - 1];
    for (int k = first; k <= last; ++k) {
        OutputPage* page = printed[k - first];
        if (!page)
            continue;
        // Each page is a job of its own; the page reports its failures, and
        // its Cancel discards the job (for a PDF: no file). A job that did
        // not reach its file or printer is told once, and the pages after
        // it, which would meet the same folder, disk or printer, are not
        // printed.
        std::unique_ptr<PrinterSurface> job;
        if (!choice.pdfFile.isEmpty())
            job = PrinterSurface::toPdf(pdfFileOfPage(choice.pdfFile, k));
        else if (choice.printer)
            job = std::make_unique<PrinterSurface>(choice.printer.get());
        else
            continue;
        page->DRUCKEN(*job);
        if (job->failure().kind != PrinterSurface::Failure::None) {
            wait.pause();
            reportPrintFailure(*job, k, k < last);
            break;
        }
    }
}

void frmMAIN::reportPrintFailure(const PrinterSurface& job, int page, bool pagesLeft)
{
    const PrinterSurface::Failure& f = job.failure();
    QString text;
    if (job.pdfPath().isEmpty()) {
        text = inProgramLanguage("Die Seite %1 kann nicht gedruckt werden: Der Drucker %2 nimmt den Auftrag nicht an.",
                                 "Page %1 cannot be printed: the printer %2 does not accept the job.")
                   .arg(page)
                   .arg(f.detail);
    } else if (f.kind == PrinterSurface::Failure::Refused) {
        // A link not followed, or a folder whose mode keeps the account
        // out: its own words name it all.
        text = inProgramLanguage("Die Seite %1 kann nicht als PDF-Datei gespeichert werden:\n%2\n\n",
                                 "Page %1 cannot be saved as a PDF file:\n%2\n\n")
                   .arg(page)
                   .arg(QDir::toNativeSeparators(job.pdfPath()))
               + f.detail;
    } else {
        const NotWritten why = f.kind == PrinterSurface::Failure::CannotBegin ? NotWritten::CannotCreate
            : f.kind == PrinterSurface::Failure::Incomplete                   ? NotWritten::Incomplete
                                                                               : NotWritten::CannotReplace;
        // The system's reason helps only where the file could not be made;
        // the other two say all there is.
        text = inProgramLanguage("Die Seite %1 kann nicht als PDF-Datei gespeichert werden:\n%2\n\n",
                                 "Page %1 cannot be saved as a PDF file:\n%2\n\n")
                   .arg(page)
                   .arg(QDir::toNativeSeparators(job.pdfPath()))
               + whyNotWritten(job.pdfPath(), why, why == NotWritten::CannotCreate ? f.detail : QString());
    }
    if (pagesLeft)
        text +=
            inProgramLanguage("\nDie weiteren Seiten werden nicht gedruckt.", "\nThe pages after it are not printed.");
    msgBox(text, vb::OKOnly | vb::Exclamation, stbMAIN->panelText(11));
}

// ---------------------------------------------------------------------------
// Kopie: the main window as a bitmap file in the project's JPG folder.

bool frmMAIN::outputFolderOrSay(QString& folder, files::HeldFolder& held, int button)
{
    // The project's JPG folder.
    const QString project = PROJEKTSPFAD() + QLatin1Char('/') + stbMAIN->panelText(2);
    const QString wanted = project + QStringLiteral("/JPG");
    const auto say = [&](const QString& text) {
        msgBox(text, vb::OKOnly | vb::Exclamation, stbMAIN->panelText(button));
        return false;
    };
    const auto cannotMake = [&](const RuntimeError& e) {
        // The rule's words and the folder's mode are sentences of their own.
        const auto* file = dynamic_cast<const files::FileError*>(&e);
        if (file && (file->cause() == files::Cause::LinkNotFollowed || file->cause() == files::Cause::FolderRefuses)) {
            return say(inProgramLanguage("Der Ordner %1 kann nicht angelegt werden.\n\n",
                                         "The folder %1 cannot be created.\n\n")
                           .arg(QDir::toNativeSeparators(wanted)) +
                       e.description());
        }
        return say(inProgramLanguage("Der Ordner %1 kann nicht angelegt werden (%2).",
                                     "The folder %1 cannot be created (%2).")
                       .arg(QDir::toNativeSeparators(wanted), e.description()));
    };
    // Every member of the project may write its folder, and so lay a link
    // in the place of JPG (or of a folder above it) to wherever he likes:
    // it is followed only where its maker could write himself (LinkRule.h).
    // What the look found is held from then on: the file goes into this
    // very folder, whatever its name leads to by the time it is written
    // (the name of a screen copy is asked for meanwhile).
    try {
        held = files::HeldFolder::under(wanted, files::Use::Write);
    } catch (const files::LinkNotFollowed& e) {
        return say(e.description());
    } catch (const RuntimeError& e) {
        if (e.number() != vberr::PathNotFound)
            return cannotMake(e);
        // Not there yet: made in the project folder (one level), as that
        // folder is for the accounts, whatever this account's umask: the
        // first member to make a screen copy must not shut out the others.
        try {
            held = files::HeldFolder::under(project, files::Use::Write).makeFolder("JPG", wanted);
        } catch (const RuntimeError& made) {
            if (made.number() != vberr::FileAlreadyExists)
                return cannotMake(made);
            // Made by another member meanwhile: looked at as any.
            try {
                held = files::HeldFolder::under(wanted, files::Use::Write);
            } catch (const files::LinkNotFollowed& link) {
                return say(link.description());
            } catch (const RuntimeError& again) {
                // A link there that leads nowhere: nothing is made through it.
                if (again.number() == vberr::PathNotFound && files::entryExists(wanted)) {
                    return say(inProgramLanguage("Der Ordner %1 kann nicht angelegt werden.\n\n",
                                                 "The folder %1 cannot be created.\n\n")
                                   .arg(QDir::toNativeSeparators(wanted)) +
                               files::whatLiesAtAndWhose(wanted));
                }
                return cannotMake(again);
            }
        }
    }
    folder = wanted;
    return true;
}

void frmMAIN::copyScreen()
{
    QString folder;
    files::HeldFolder held;
    if (!outputFolderOrSay(folder, held, 12))
        return;
    const QString proposal = safeFileName(stbMAIN->panelText(6) + QStringLiteral("-1"));
    // German in both languages.
    const std::optional<QString> answer =
        inputBox(QStringLiteral("Bitte bestätigen oder ändern Sie den Dateinamen. Vorgabe: ") + folder +
                     QLatin1Char('/') + proposal + QStringLiteral(".bmp"),
                 QStringLiteral("KOPIE"), proposal);
    if (!answer || answer->isEmpty())
        return;

    const WaitPointer wait;
    // The input box must be gone from the picture.
    events::yield();
    const QImage shot = grab().toImage();
    const QString path = folder + QLatin1Char('/') + safeFileName(*answer) + QStringLiteral(".bmp");
    // A picture that could not be made into a bitmap is refused whole: an
    // empty file under the name, or an empty picture on the clipboard, would
    // pass for a copy of the screen.
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    if (!shot.save(&buffer, "BMP")) {
        msgBox(inProgramLanguage("Die Bildschirmkopie kann nicht gespeichert werden:\n",
                                 "The screenshot cannot be saved:\n")
                   + QDir::toNativeSeparators(path)
                   + inProgramLanguage("\n\nDas Bild des Fensters konnte nicht als Bitmap erzeugt werden. Es wurde "
                                       "nichts geschrieben und nichts in die Zwischenablage gelegt.",
                                       "\n\nThe picture of the window could not be made into a bitmap. Nothing was "
                                       "written and nothing was put on the clipboard."),
               vb::OKOnly | vb::Exclamation, stbMAIN->panelText(12));
        return;
    }
    Clipboard::instance().setImage(shot);
    events::yield();
    // Others may write the JPG folder: the picture is made new beside its
    // name there and put in its place only when whole (files::NewFile), so
    // a link under the name is replaced as a name and never written
    // through; a full disk leaves no cut-off picture, and an earlier file of
    // that name stays.
    QString why;
    std::optional<files::NewFile> file;
    try {
        file.emplace(held, path, true);
    } catch (const files::FileError& e) {
        why = e.cause() == files::Cause::FolderInTheWay || e.cause() == files::Cause::FolderRefuses
            ? e.description()
            : whyNotWritten(path, NotWritten::CannotCreate, e.detail());
    } catch (const RuntimeError& e) {
        why = whyNotWritten(path, NotWritten::CannotCreate, e.description());
    }
    if (file) {
        try {
            file->write(picture);
            file->commit();
        } catch (const files::FileError& e) {
            why = e.cause() == files::Cause::NoRoom           ? whyNotWritten(path, NotWritten::Incomplete, {})
                : e.cause() == files::Cause::FolderInTheWay ? e.description()
                                                            : whyNotWritten(path, NotWritten::CannotReplace, e.detail());
        } catch (const RuntimeError& e) {
            why = whyNotWritten(path, NotWritten::CannotReplace, e.description());
        }
        file.reset();
    }
    if (!why.isEmpty()) {
        msgBox(inProgramLanguage("Die Bildschirmkopie kann nicht gespeichert werden:\n",
                                 "The screenshot cannot be saved:\n")
                   + QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + why,
               vb::OKOnly | vb::Exclamation, stbMAIN->panelText(12));
    }
    events::yield();
}

// ---------------------------------------------------------------------------
// Word: the figures of the page on screen in a new document.

void frmMAIN::sendPageToDocument()
{
    OutputPage* page = m_pageHost->activePage();
    if (!page)
        return;
    WaitPointer wait;
    OdfDocument document;
    for (PictureBox* box : page->pictureBoxes()) {
        if (!box->isVisibleTo(page))
            continue;
        document.addParagraph(box->objectName());
        const double widthMm = units::pxToMm(box->width());
        document.addPicture(box->surface().image(), std::min(widthMm, DocumentTextWidthMm));
    }

    // A new file each time: an earlier document may be open in the word
    // processor, with the engineer's additions.
    QString folder;
    files::HeldFolder held;
    if (!outputFolderOrSay(folder, held, 13))
        return;
    const QString stem = folder + QLatin1Char('/') + safeFileName(stbMAIN->panelText(6)) + QLatin1Char('-') +
                         page->objectName();
    QString path = stem + QStringLiteral(".odt");
    // Whatever lies under a name (a link too) keeps it.
    for (int i = 2; held.identityOf(QFile::encodeName(QFileInfo(path).fileName())).exists; ++i)
        path = stem + QStringLiteral("-%1.odt").arg(i);
    QString reason;
    bool created = false;
    files::Cause cause = files::Cause::Other;
    if (!document.writeNew(held, path, &reason, &created, &cause)) {
        // The writer leaves no part of the document behind.
        wait.pause();
        msgBox(inProgramLanguage("Das Dokument kann nicht gespeichert werden:\n", "The document cannot be saved:\n")
                   + QDir::toNativeSeparators(path) + QStringLiteral("\n\n")
                   + (cause == files::Cause::FolderRefuses
                          ? reason
                          : whyNotWritten(path, created ? NotWritten::Incomplete : NotWritten::CannotCreate,
                                          created ? QString() : reason)),
               vb::OKOnly | vb::Exclamation, stbMAIN->panelText(13));
        return;
    }
    if (m_env.openDocument && m_env.openDocument(path))
        return;
    // The document is written all the same: a desktop without a word
    // processor only cannot show it, so the engineer is told where it lies.
    wait.pause();
    const QString text = inProgramLanguage(
        QStringLiteral("Das Dokument wurde gespeichert:\n%1\n\nEs kann nicht geöffnet werden, weil kein Programm für "
                       "Textdokumente (.odt) eingerichtet ist. Bitte öffnen Sie es mit einem "
                       "Textverarbeitungsprogramm."),
        QStringLiteral("The document has been saved:\n%1\n\nIt cannot be opened because no program for text "
                       "documents (.odt) is set up. Please open it with a word processor."));
    msgBox(text.arg(QDir::toNativeSeparators(path)), vb::OKOnly | vb::Information, stbMAIN->panelText(13));
}
