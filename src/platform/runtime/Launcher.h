#pragma once

#include <QString>

// Starting another program of the family (the launcher, when TRAVENNA
// closes). The program runs on its own: it does not end with TRAVENNA, and
// TRAVENNA does not wait for it.
namespace launcher {

// Starts the program file at path in its own folder. Returns false when it
// could not be started (missing, not executable).
bool startProgram(const QString& path);

}  // namespace launcher
