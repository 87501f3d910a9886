#pragma once

// The German message with which the calculation refuses a data set before
// it runs (InputCheck::message), for a data set with one finding.

#include <QString>

inline QString inputRefusal(const QString& finding)
{
    return QStringLiteral("Der Datensatz kann nicht berechnet werden:\n\n• ") + finding
        + QStringLiteral("\n\nBitte öffnen Sie den Datensatz (Datei/Öffnen), berichtigen Sie die Eingabe und "
                         "berechnen Sie neu.");
}
