#include "PrinterSurface.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>

namespace {
// The sheet in device pixels; each call sets the printer up first, since the
// order in which constructor arguments are evaluated is not fixed.
double pxWidth(QPrinter* p);
double pxHeight(QPrinter* p);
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
    m_partPath = pdfPath + QStringLiteral(".part");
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
    if (!m_pdfPath.isEmpty()) {
        QFile::remove(m_partPath);
        m_printer->setOutputFileName(m_partPath);
    }
    auto p = std::make_unique<QPainter>();
    if (!p->begin(m_printer))
        return nullptr;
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
    m_painter->end();
    m_painter.reset();
    painterEnded();
    if (!m_pdfPath.isEmpty()) {
        QFile::remove(m_pdfPath);
        QFile::rename(m_partPath, m_pdfPath);
    }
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
    if (!m_pdfPath.isEmpty())
        QFile::remove(m_partPath);
}
