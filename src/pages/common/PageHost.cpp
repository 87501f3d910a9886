/*
 * Keeps the one installed page host in a file-local pointer.
 */
#include "PageHost.h"

namespace {
PageHost* g_host = nullptr;
}

void PageHost::install(PageHost* host) { g_host = host; }
PageHost* PageHost::installed() { return g_host; }
