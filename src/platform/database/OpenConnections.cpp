#include "OpenConnections.h"

#include "ProgramSettings.h"

OpenConnections& OpenConnections::current()
{
    static OpenConnections open;
    // Dropped whenever the settings go back to their defaults: told on the
    // first look, before anybody holds one.
    static const bool dropped = [] {
        ProgramSettings::whenReset([] { open = OpenConnections(); });
        return true;
    }();
    (void)dropped;
    return open;
}
