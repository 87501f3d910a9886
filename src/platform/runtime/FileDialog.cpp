/*
 * Holds the one FileDialog pointer that install() sets and installed() returns.
 */
#include "FileDialog.h"

namespace {

FileDialog* g_installed = nullptr;

}  // namespace

void FileDialog::install(FileDialog* dialogs) { g_installed = dialogs; }

FileDialog* FileDialog::installed() { return g_installed; }
