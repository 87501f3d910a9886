#pragma once

#include "UserSettings.h"

#include <QString>

// Writes a value into the settings file of an application, as the launcher
// does: the program only reads these files (UserSettings), the tests lay
// them out with this. A key is found as the launcher finds it (sections and
// keys without regard to letter case, the first entry of a key) and keeps
// the spelling the file has; a key that is new goes after the last entry of
// its section's first appearance, a section that is new at the end. A file
// that cannot be read or written throws a files::FileError that names it
// (or the folder that refused) and the cause.
void writeSetting(const UserSettings& store, const QString& application, const QString& section, const QString& key,
                  const QString& value);
