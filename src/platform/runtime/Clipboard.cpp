/*
 * Keeps the installed clipboard in one file-scope pointer, set by install() and read by
 * installed(), never owned.
 */
#include "Clipboard.h"

namespace {

Clipboard* g_installed = nullptr;

}  // namespace

void Clipboard::install(Clipboard* clipboard) { g_installed = clipboard; }

Clipboard* Clipboard::installed() { return g_installed; }
