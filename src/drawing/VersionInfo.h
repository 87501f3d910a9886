#pragma once

#include <QString>

// The program's version information as the printed pages show it: the
// heading, the developer credit and the legal notice of every page footer.
namespace versioninfo {

// The product title, the heading of every page.
inline QString productTitle() { return QStringLiteral("Travenna"); }
// The developer credit ("Programmentwicklung: " + this in the footer).
inline QString developerCredit() { return QStringLiteral("Travenna-Entwicklergruppe"); }
// The legal notice under the developer credit.
inline QString legalNotice() { return QStringLiteral("© Travenna-Entwicklergruppe. Alle Rechte vorbehalten."); }

}  // namespace versioninfo
