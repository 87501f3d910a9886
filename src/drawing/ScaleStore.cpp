/*
 * Holds the installed store in one pointer, not owned; it is nullptr until install() is called.
 */
#include "ScaleStore.h"

namespace {
ScaleStore* g_store = nullptr;
}

void ScaleStore::install(ScaleStore* store) { g_store = store; }
ScaleStore* ScaleStore::installed() { return g_store; }
