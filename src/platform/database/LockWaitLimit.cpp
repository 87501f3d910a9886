#include "LockWaitLimit.h"

namespace {

LockWaitLimit* g_installed = nullptr;

}  // namespace

void LockWaitLimit::install(LockWaitLimit* limit) { g_installed = limit; }

LockWaitLimit* LockWaitLimit::installed() { return g_installed; }
