/*
 * Passes progress values and waits on to the installed sink, if there is one.
 */
#include "Progress.h"

#include <algorithm>
#include <cmath>

namespace {
ProgressSink* g_sink = nullptr;
}

namespace progress {

void setValue(double value)
{
    if (!g_sink)
        return;
    // std::clamp would pass NaN through, so it becomes 0 first; 150 becomes 100 and -3 becomes 0.
    if (std::isnan(value))
        value = 0;
    const double clamped = std::clamp(value, 0.0, 100.0);
    g_sink->setProgressValue(clamped);
}

void setWaiting(bool waiting)
{
    if (g_sink)
        g_sink->setWaiting(waiting);
}

void install(ProgressSink* sink) { g_sink = sink; }
ProgressSink* installed() { return g_sink; }

}  // namespace progress
