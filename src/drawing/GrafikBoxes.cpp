/*
 * Builds the StepRunner styles of the drawing error boxes. One keeps the common text with another
 * prefix; the other replaces the whole text with its own format.
 */
#include "GrafikBoxes.h"

#include "RuntimeError.h"

namespace grafikboxes {

StepRunner::Style withPrefix(const QString& prefix, const QString& title)
{
    StepRunner::Style s;
    s.prefix = prefix;
    s.title = title;
    return s;
}

StepRunner::Style errorNumberLines(const QString& title)
{
    StepRunner::Style s;
    s.title = title;
    s.format = [](const RuntimeError& e) {
        return QStringLiteral("VB-Fehler: \nFehlerNr. ") + QString::number(e.number()) + QLatin1Char('\n')
            + e.description();
    };
    return s;
}

}  // namespace grafikboxes
