#include "PrinterSurface.h"

#include "FileErrors.h"
#include "HeldFolder.h"
#include "LinkRule.h"
#include "NewFile.h"
#include "RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <QPageLayout>
#include <QPrinter>

namespace {
// The sheet in device pixels; each call sets the printer up first, since the
// order in which constructor arguments are evaluated is not fixed.
double pxWidth(QPrinter* p);
double pxHeight(QPrinter* p);

// A PDF file is whole when it ends with its trailer: a file that the disk
// cut off ends somewhere in the middle, and Qt's writer does not report
// the failed writes.
bool wholePdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return false;
    f.seek(std::max<qint64>(0, f.size() - 64));
    return f.readAll().contains("%%EOF");
}
}  // namespace

QPrinter* PrinterSurface::prepare(QPrinter* printer)
{
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

namespace {
double pxWidth(QPrinter* p)
{
    PrinterSurface::prepare(p);
    return p->pageLayout().fullRectPixels(p->resolution()).width();
}
double pxHeight(QPrinter* p)
{
    PrinterSurface::prepare(p);
    return p->pageLayout().fullRectPixels(p->resolution()).height();
}
}  // namespace

std::unique_ptr<PrinterSurface> PrinterSurface::toPdf(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setResolution(600);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return std::unique_ptr<PrinterSurface>(new PrinterSurface(std::move(printer), path));
}

PrinterSurface::PrinterSurface(std::unique_ptr<QPrinter> owned, const QString& pdfPath)
    : PainterSurface(Kind::Printer, pxWidth(owned.get()), pxHeight(owned.get()), owned->resolution(),
                     owned->resolution()),
      m_owned(std::move(owned)), m_printer(m_owned.get()), m_pdfPath(pdfPath)
{
}

PrinterSurface::PrinterSurface(QPrinter* printer)
    : PainterSurface(Kind::Printer, pxWidth(printer), pxHeight(printer), printer->resolution(),
                     printer->resolution()),
      m_printer(printer)
{
}

PrinterSurface::~PrinterSurface()
{
    // A job left open was neither ended nor discarded: discard it, so that
    // no half page is printed.
    if (m_painter)
        KillDoc();
}

QPainter* PrinterSurface::painter()
{
    if (m_painter)
        return m_painter.get();
    if (m_beginFailed)
        return nullptr;
    m_failure = Failure{};
    if (!m_pdfPath.isEmpty()) {
        // The file must be made before the painter may begin: the system's
        // reason is known only here. The folder may be one that others write:
        // the job goes into a file of its own, which the printer is given by
        // its descriptor (no name that another could turn), and a link under
        // the chosen name is never written through.
        try {
            const files::HeldFolder folder =
                files::HeldFolder::under(QFileInfo(m_pdfPath).absolutePath(), files::Use::Write);
            m_part = std::make_unique<files::NewFile>(folder, m_pdfPath, true);
        } catch (const files::FileError& e) {
            m_beginFailed = true;
            m_failure = e.cause() == files::Cause::FolderInTheWay ? Failure{Failure::CannotReplace, {}}
                : e.cause() == files::Cause::LinkNotFollowed || e.cause() == files::Cause::FolderRefuses
                ? Failure{Failure::Refused, e.description()}
                : Failure{Failure::CannotBegin, e.description()};
            return nullptr;
        } catch (const RuntimeError& e) {
            m_beginFailed = true;
            m_failure = Failure{Failure::CannotBegin, e.description()};
            return nullptr;
        }
        m_printer->setOutputFileName(m_part->descriptorName());
    }
    auto p = std::make_unique<QPainter>();
    if (!p->begin(m_printer)) {
        m_beginFailed = true;
        m_failure = Failure{Failure::CannotBegin, m_pdfPath.isEmpty() ? m_printer->printerName() : QString()};
        m_part.reset();
        return nullptr;
    }
    m_painter = std::move(p);
    m_pages = 1;
    return m_painter.get();
}

QPaintDevice* PrinterSurface::measureDevice() const { return m_printer; }

void PrinterSurface::NewPage()
{
    if (!m_painter)
        return;
    m_printer->newPage();
    ++m_pages;
}

void PrinterSurface::EndDoc()
{
    if (!m_painter)
        return;
    const bool ended = m_painter->end();
    m_painter.reset();
    painterEnded();
    if (m_pdfPath.isEmpty()) {
        if (!ended)
            m_failure = Failure{Failure::Incomplete, m_printer->printerName()};
        return;
    }
    if (!m_part || !ended || !wholePdf(m_part->descriptorName())) {
        m_failure = Failure{Failure::Incomplete, {}};
        m_part.reset();
        return;
    }
    try {
        // In one step: an earlier file of that name stays until the new one
        // takes its place.
        m_part->commit();
    } catch (const files::FileError& e) {
        m_failure = e.cause() == files::Cause::NoRoom ? Failure{Failure::Incomplete, {}}
                                                      : Failure{Failure::CannotReplace, e.description()};
    } catch (const RuntimeError& e) {
        m_failure = Failure{Failure::CannotReplace, e.description()};
    }
    m_part.reset();
}

void PrinterSurface::KillDoc()
{
    if (!m_painter)
        return;
    if (m_pdfPath.isEmpty())
        m_printer->abort();
    m_painter->end();
    m_painter.reset();
    painterEnded();
    m_pages = 0;
    m_part.reset();
}
