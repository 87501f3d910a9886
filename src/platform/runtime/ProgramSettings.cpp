/*
 * Keeps the one ProgramSettings, the hooks that reset() runs, and a per-thread count of live
 * WordedInGerman that inProgramLanguage reads.
 */
#include "ProgramSettings.h"

#include <utility>
#include <vector>

namespace {
ProgramSettings g_settings;
std::vector<std::function<void()>>& resetters()
{
    static std::vector<std::function<void()>> all;
    return all;
}
// How many WordedInGerman live on this thread (outside a yield).
thread_local int t_inGerman = 0;
}

ProgramSettings& ProgramSettings::current() { return g_settings; }

void ProgramSettings::reset()
{
    // Defaults come first and the hooks run after them in the order they were registered, so each
    // hook sees the fresh settings.
    g_settings = ProgramSettings();
    for (const std::function<void()>& what : resetters())
        what();
}

void ProgramSettings::whenReset(std::function<void()> what) { resetters().push_back(std::move(what)); }

QString inProgramLanguage(const QString& german, const QString& english)
{
    return g_settings.SPRACHE == 1 && t_inGerman == 0 ? english : german;
}

WordedInGerman::WordedInGerman() { ++t_inGerman; }

WordedInGerman::~WordedInGerman() { --t_inGerman; }

// Saves the count and sets it to zero, and the destructor puts it back, so the surrounding
// WordedInGerman still apply afterwards.
WordedInGerman::LetIn::LetIn() : m_depth(std::exchange(t_inGerman, 0)) {}

WordedInGerman::LetIn::~LetIn() { t_inGerman = m_depth; }
