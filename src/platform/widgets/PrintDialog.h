#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// What the print command asks of the print dialog: the pages it can print
// (lowest to highest) and the preset from-page and to-page. The whole range
// is the preset choice, collating is ticked, no selection is offered.
struct PrintRequest {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;
    int toPage = 1;
    QWidget* owner = nullptr;
};

// What the user chose. An unchanged dialog (the whole range, collating
// still ticked) prints every page; any change to these options prints the
// pages from fromPage to toPage. The output is either a printer set up by
// the dialog or a PDF file name (the dialog's "print to file").
struct PrintChoice {
    enum class Range { Cancelled, All, FromTo };
    Range range = Range::Cancelled;
    int fromPage = 0;
    int toPage = 0;
    std::shared_ptr<QPrinter> printer;  // nullptr for a PDF file
    QString pdfFile;                    // "" for a printer

    bool cancelled() const { return range == Range::Cancelled; }
};

// The one place that shows Qt's print dialog. The shell reaches it through
// ShellEnvironment::printDialog, so that tests answer in its place.
class PrintDialog {
public:
    // Shows the dialog modally and returns the choice.
    static PrintChoice exec(const PrintRequest& request);
};
