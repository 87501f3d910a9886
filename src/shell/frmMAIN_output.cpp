// The status-bar buttons that act on the output pages: Anzeigen (the page
// switcher), Drucken (a range of the loaded pages, each page its own print
// job), Kopie (a screen copy as a bitmap file) and Word (the figures of the
// page on screen in a new document). They run inside the status-bar click
// handler, whose common end and error rule apply.

#include "frmMAIN.h"

#include "EventPump.h"
#include "FileOps.h"
#include "MessageService.h"
#include "MousePointer.h"
#include "OdfDocument.h"
#include "OutputPage.h"
#include "PictureBox.h"
#include "PrintDialog.h"
#include "PrinterSurface.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ShellPageHost.h"
#include "StatusPanelBar.h"
#include "Units.h"
#include "frmANZEIGEN.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <algorithm>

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

}  // namespace

QString frmMAIN::outputFolder()
{
    const QString folder =
        PROJEKTSPFAD() + QLatin1Char('/') + stbMAIN->panelText(2) + QStringLiteral("/JPG");
    if (!files::folderExists(folder))
        files::createFolders(folder);
    return folder;
}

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

    pointer::setWait();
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
        // its Cancel discards the job (for a PDF: no file).
        if (!choice.pdfFile.isEmpty()) {
            std::unique_ptr<PrinterSurface> pdf = PrinterSurface::toPdf(pdfFileOfPage(choice.pdfFile, k));
            page->DRUCKEN(*pdf);
        } else if (choice.printer) {
            PrinterSurface printer(choice.printer.get());
            page->DRUCKEN(printer);
        }
    }
    pointer::setDefault();
}

// ---------------------------------------------------------------------------
// Kopie: the main window as a bitmap file in the project's JPG folder.

void frmMAIN::copyScreen()
{
    const QString folder = outputFolder();
    const QString proposal = safeFileName(stbMAIN->panelText(6) + QStringLiteral("-1"));
    // German in both languages.
    const std::optional<QString> answer =
        inputBox(QStringLiteral("Bitte bestätigen oder ändern Sie den Dateinamen. Vorgabe: ") + folder +
                     QLatin1Char('/') + proposal + QStringLiteral(".bmp"),
                 QStringLiteral("KOPIE"), proposal);
    if (!answer || answer->isEmpty())
        return;

    pointer::setWait();
    // The input box must be gone from the picture.
    events::yield();
    const QImage shot = grab().toImage();
    QGuiApplication::clipboard()->setImage(shot);
    events::yield();
    const QString path = folder + QLatin1Char('/') + safeFileName(*answer) + QStringLiteral(".bmp");
    if (!shot.save(path, "BMP")) {
        msgBox(msg("Die Bildschirmkopie kann nicht gespeichert werden:\n", "The screenshot cannot be saved:\n") + path,
               vb::OKOnly | vb::Exclamation, stbMAIN->panelText(12));
    }
    events::yield();
    pointer::setDefault();
}

// ---------------------------------------------------------------------------
// Word: the figures of the page on screen in a new document.

void frmMAIN::sendPageToDocument()
{
    OutputPage* page = m_pageHost->activePage();
    if (!page)
        return;
    pointer::setWait();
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
    const QString folder = outputFolder();
    const QString stem = folder + QLatin1Char('/') + safeFileName(stbMAIN->panelText(6)) + QLatin1Char('-') +
                         page->objectName();
    QString path = stem + QStringLiteral(".odt");
    for (int i = 2; files::fileExists(path); ++i)
        path = stem + QStringLiteral("-%1.odt").arg(i);
    QString reason;
    if (!document.writeNew(path, &reason))
        throw RuntimeError(75, QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (") + reason +
                                   QLatin1Char(')'));
    if (!m_env.openDocument || !m_env.openDocument(path))
        throw RuntimeError(429, QStringLiteral("No program opens the document ") + path);
    pointer::setDefault();
}
