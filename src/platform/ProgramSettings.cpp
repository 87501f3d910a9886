/*
 * Holds one program-wide settings record, hands it out by reference, resets it to defaults, and
 * picks texts by its language.
 */
#include "ProgramSettings.h"

namespace {
ProgramSettings g_settings;
}

ProgramSettings& ProgramSettings::current() { return g_settings; }

void ProgramSettings::reset() { g_settings = ProgramSettings(); }

QString inProgramLanguage(const QString& german, const QString& english)
{
    // Only 1 gives English; the default 3 and any other value give German.
    return g_settings.SPRACHE == 1 ? english : german;
}
