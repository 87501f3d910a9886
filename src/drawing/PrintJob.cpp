#include "PrintJob.h"

#include "StepRunner.h"
#include "Surface.h"

bool printPage(Surface& printer, const QString& title, std::initializer_list<std::function<void()>> steps)
{
    StepRunner run(title);
    if (!run.steps(steps)) {
        printer.KillDoc();
        return false;
    }
    printer.EndDoc();
    return true;
}
