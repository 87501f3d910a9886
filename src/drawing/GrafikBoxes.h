#pragma once

#include "StepRunner.h"

#include <QString>

// The error boxes of the drawing classes that differ from the common one.
namespace grafikboxes {

// The common box with another prefix ("VB-Fehler ", "VB-Fehler:", "VB-Error ").
StepRunner::Style withPrefix(const QString& prefix, const QString& title);

// The box of the line and circle routines:
//   "VB-Fehler: " line break "FehlerNr. " number line break description
StepRunner::Style errorNumberLines(const QString& title);

}  // namespace grafikboxes
