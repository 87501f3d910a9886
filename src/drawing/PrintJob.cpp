/*
 * Runs a page's steps one by one through a runner titled for the page. When the runner stops, the
 * printer's job is killed; otherwise the job is ended after the last step.
 */
#include "PrintJob.h"

#include "StepRunner.h"
#include "Surface.h"

bool printPage(Surface& printer, const QString& title, std::initializer_list<std::function<void()>> steps)
{
    return printPage(printer, title, QList<std::function<void()>>(steps));
}

bool printPage(Surface& printer, const QString& title, const QList<std::function<void()>>& steps)
{
    StepRunner run(title);
    for (const auto& step : steps) {
        if (!run.step(step)) {
            printer.KillDoc();
            return false;
        }
    }
    printer.EndDoc();
    return true;
}
