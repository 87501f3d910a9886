#include "ProgramSettings.h"

namespace {
ProgramSettings g_settings;
}

ProgramSettings& ProgramSettings::current() { return g_settings; }

void ProgramSettings::reset() { g_settings = ProgramSettings(); }

bool programSpeaksEnglish() { return g_settings.SPRACHE == 1; }

QString inProgramLanguage(const QString& german, const QString& english)
{
    return programSpeaksEnglish() ? english : german;
}
