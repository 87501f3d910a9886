#pragma once

#include <QString>

// Per-user program settings, read by application, section and key: our
// stand-in for the registry values that the programs of the family keep per
// user. The launcher writes them, TRAVENNA only reads them.
//
// Where they live on Linux: one INI file per application,
//     $XDG_CONFIG_HOME/<application>/<application>.ini
// ($XDG_CONFIG_HOME defaults to ~/.config), a section per [group]. The
// launcher's folder of the archive and presets databases is therefore
//     ~/.config/KALMORA/KALMORA.ini   [Extras]  Datenbankpfad=/path/to/folder
//
// The file is read as the launcher reads it: a value is the text after the
// "=" to the end of the line (blanks around it and one pair of double
// quotes around it dropped), commas and semicolons included, and of two
// entries of one key the first counts.
//
// Tests (and the start-up, when told so) read another INI file instead; the
// tests write theirs as the launcher does (tests/support/SettingsWriter.h).
class UserSettings {
public:
    // The per-user store at the location above.
    UserSettings() = default;
    // Reads the given INI file instead of the per-user store.
    explicit UserSettings(QString iniFile) : m_iniFile(std::move(iniFile)) {}

    // The value, or defaultValue when it is missing (or the file is).
    // Sections and keys are found without regard to letter case. A file
    // that is there but cannot be read (no right to, a folder in its place)
    // throws a files::FileError that names it and the cause.
    QString value(const QString& application, const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;

    // The file that holds an application's values.
    QString fileName(const QString& application) const;

private:
    QString m_iniFile;
};
