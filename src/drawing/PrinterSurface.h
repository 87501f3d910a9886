#pragma once

#include "PainterSurface.h"

#include <QString>
#include <memory>

class QPrinter;
namespace files {
class NewFile;
}

// The printer as a drawing surface: an A4 sheet in landscape, measured from
// the paper's corner, on a printer or in a PDF file. Its scale starts in
// twips like the printer's; the pages switch it to millimetres.
//
// A print job starts with the first thing drawn and ends with EndDoc();
// NewPage() starts a further sheet. KillDoc() discards the job: nothing
// reaches the printer, and a PDF file is not written (the file is built
// beside its destination and only moved there by EndDoc()).
//
// A job that does not reach its destination says why in failure(): the
// painter could not begin (a PDF file that cannot be made, a printer that
// refuses the job; nothing further is tried, so a page drawn on it draws
// nothing), or it ended without a whole PDF file (a full disk cuts the file
// off: the file is whole only when it ends with the PDF trailer), or the
// finished file could not take the place of its destination. A PDF file
// that is not whole never stays: neither its destination nor the part.
//
// The PDF file's folder may be one where others write (the project's JPG
// folder): it is held by the rule for links (LinkRule.h), so a link on its
// way that its maker could not follow himself is not written through; that
// refusal, and a folder whose mode keeps the account out, are failures of
// their own (Refused), told in the words given.
class PrinterSurface final : public PainterSurface {
public:
    struct Failure {
        enum Kind { None, CannotBegin, Incomplete, CannotReplace, Refused } kind = None;
        // The system's reason, when it gave one; for Refused, the whole
        // story (the link, its owner, where it leads, why and what to do;
        // or the folder's owner and mode and what to do).
        QString detail;
    };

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
    // Why the job did not reach its destination (kind None when it did, or
    // while it runs).
    const Failure& failure() const { return m_failure; }
    // The PDF file of the job ("" for a printer).
    QString pdfPath() const { return m_pdfPath; }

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
    // The file the PDF job is written to until it ends: made new beside its
    // name in the folder (held), put in its place only when whole.
    std::unique_ptr<files::NewFile> m_part;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    Failure m_failure;
    // The job's painter could not begin; it is not tried again.
    bool m_beginFailed = false;
};
