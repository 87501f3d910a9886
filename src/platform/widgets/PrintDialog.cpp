#include "PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

PrintChoice PrintDialog::exec(const PrintRequest& request)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setCollateCopies(true);
    printer->setPrintRange(QPrinter::AllPages);
    const int lowest = std::max(1, request.minPage);
    const int highest = std::max(lowest, request.maxPage);
    printer->setFromTo(std::clamp(request.fromPage, lowest, highest), std::clamp(request.toPage, lowest, highest));

    QPrintDialog dialog(printer.get(), request.owner);
    dialog.setMinMax(lowest, highest);
    // Pages and "print to file" (a PDF file, one per page); no selection.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);

    PrintChoice choice;
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    const bool unchanged = dialog.printRange() == QAbstractPrintDialog::AllPages && printer->collateCopies();
    choice.range = unchanged ? PrintChoice::Range::All : PrintChoice::Range::FromTo;
    choice.fromPage = printer->fromPage();
    choice.toPage = printer->toPage();
    if (choice.fromPage == 0 && choice.toPage == 0) {
        // Qt reports no range as 0 to 0: the preset one stands.
        choice.fromPage = std::clamp(request.fromPage, lowest, highest);
        choice.toPage = std::clamp(request.toPage, lowest, highest);
    }
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        choice.pdfFile = printer->outputFileName();
        // Printed through a file of its own per page; this one stays unused.
        printer->setOutputFileName(QString());
    } else {
        choice.printer = printer;
    }
    return choice;
}
