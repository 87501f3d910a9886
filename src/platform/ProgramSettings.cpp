#include "ProgramSettings.h"

namespace {
ProgramSettings g_settings;
}

ProgramSettings& ProgramSettings::current() { return g_settings; }

void ProgramSettings::reset() { g_settings = ProgramSettings(); }
