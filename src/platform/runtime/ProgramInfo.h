#pragma once

#include <QString>

// The names the program goes by, and its version information.
namespace program {

// The program title: names the executable, the database files
// (TRAVENNA.mdb), the help and read-me files, and the error boxes of the
// main window's load, close request and unload.
inline QString title() { return QStringLiteral("TRAVENNA"); }
// The product title shown to the user (start screen, status bar tooltip).
inline QString productTitle() { return QStringLiteral("Travenna"); }
// The family of programs; the main window's caption in both languages.
inline QString familyName() { return QStringLiteral("Kalmora"); }
// The launcher program of the family, in the folder above the program
// folder, and the name it goes by in the ADMIN table.
inline QString launcherName() { return QStringLiteral("KALMORA"); }
// The version caption of the start screen and the info dialog.
inline QString versionDate() { return QStringLiteral("August 2002"); }
// The developers' names, as the version information carries them; the
// developer credit of every page footer ("Programmentwicklung: " + this).
inline QString legalTrademarks() { return QStringLiteral("Travenna-Entwicklergruppe"); }
inline QString developerCredit() { return legalTrademarks(); }
// The legal notice under the developer credit of every page footer.
inline QString legalNotice() { return QStringLiteral("© Travenna-Entwicklergruppe. Alle Rechte vorbehalten."); }

}  // namespace program
