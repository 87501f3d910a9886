#pragma once

#include "PainterSurface.h"

#include <QString>
#include <memory>

class QPrinter;

// The printer as a drawing surface: an A4 sheet in landscape, measured from
// the paper's corner, on a printer or in a PDF file. Its scale starts in
// twips like the printer's; the pages switch it to millimetres.
//
// A print job starts with the first thing drawn and ends with EndDoc();
// NewPage() starts a further sheet. KillDoc() discards the job: nothing
// reaches the printer, and a PDF file is not written (the file is built
// beside its destination and only moved there by EndDoc()).
class PrinterSurface final : public PainterSurface {
public:
    // A job written to a PDF file at 600 pixels per inch.
    static std::unique_ptr<PrinterSurface> toPdf(const QString& path);
    // A job on a printer the caller has set up (the print dialog's choice);
    // paper, orientation and full-page mode are set here. Not owned.
    explicit PrinterSurface(QPrinter* printer);
    ~PrinterSurface() override;

    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;

    // Sets a printer to A4 landscape, full page, no margins.
    static QPrinter* prepare(QPrinter* printer);

    // True while a job is open.
    bool jobOpen() const { return m_painter != nullptr; }
    // Sheets of the open (or last ended) job.
    int pageCount() const { return m_pages; }

protected:
    QPainter* painter() override;
    QPaintDevice* measureDevice() const override;
    bool antialiasLines() const override { return true; }
    void clear() override {}

private:
    PrinterSurface(std::unique_ptr<QPrinter> owned, const QString& pdfPath);

    std::unique_ptr<QPrinter> m_owned;
    QPrinter* m_printer = nullptr;
    QString m_pdfPath;      // destination of a PDF job ("" for a printer)
    QString m_partPath;     // file the PDF job is written to until it ends
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
};
