#pragma once

#include "Connection.h"

// The connections of the running program: the main window opens them and
// publishes them here, and everyone else (the gateway, the pages, the
// calculation) reads them. They go back to none with the program's settings
// (ProgramSettings::reset).
struct OpenConnections {
    ConnectionPtr cnnX;    // working copy
    ConnectionPtr cnnX_V;  // presets (not opened in developer mode)

    static OpenConnections& current();
};
