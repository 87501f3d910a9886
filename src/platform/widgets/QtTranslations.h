#pragma once

#include <cstdint>

// Qt's own texts (the buttons of the message boxes: Ja, Nein, Abbrechen; the
// standard dialogs) in the program's language, so that a German box does not
// carry English buttons. The translations come with Qt (Debian package
// qt6-translations-l10n); the program's own texts do not go through them.
namespace qttranslations {

// Installs Qt's translations for SPRACHE (3 German; 1 English needs none),
// in place of those installed before. False when Qt's German translations
// cannot be found.
bool install(int16_t SPRACHE);

}  // namespace qttranslations
