/*
 * Keeps the installed colour dialog in one file-scope pointer, set by install() and read by
 * installed(), never owned.
 */
#include "ColourDialog.h"

namespace {

ColourDialog* g_installed = nullptr;

}  // namespace

void ColourDialog::install(ColourDialog* dialog) { g_installed = dialog; }

ColourDialog* ColourDialog::installed() { return g_installed; }
