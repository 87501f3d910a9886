#include "ProgramSettings.h"

#include <utility>

namespace {
ProgramSettings g_settings;
// How many WordedInGerman live on this thread (outside a yield).
thread_local int t_inGerman = 0;
}

ProgramSettings& ProgramSettings::current() { return g_settings; }

void ProgramSettings::reset() { g_settings = ProgramSettings(); }

QString inProgramLanguage(const QString& german, const QString& english)
{
    return g_settings.SPRACHE == 1 && t_inGerman == 0 ? english : german;
}

WordedInGerman::WordedInGerman() { ++t_inGerman; }

WordedInGerman::~WordedInGerman() { --t_inGerman; }

WordedInGerman::LetIn::LetIn() : m_depth(std::exchange(t_inGerman, 0)) {}

WordedInGerman::LetIn::~LetIn() { t_inGerman = m_depth; }
