/*
 * Measures lock waits against one budget for each user operation on each thread. LockWaitOperation
 * objects nest through a thread-local depth, and only the outermost clears the waited total, on
 * entry and on exit. A LockWaiting charges that running total, else the caller's account, else its
 * own field. Each again() after the first adds the clock time since its last look and refuses once
 * the total reaches the limit in force.
 */
#include "LockWaitLimit.h"

#include "EventPump.h"
#include "Progress.h"

#include <algorithm>
#include <chrono>

namespace {

// A lock met is waited for in short pauses, between which the window stays
// alive.
constexpr int ProgramLimitMs = 30000;
constexpr int PauseMs = 50;

LockWaitLimit* g_installed = nullptr;

// The operation running on this thread: how many are nested, and what the
// outermost has waited.
struct Running {
    int depth = 0;
    int64_t waited = 0;
};
thread_local Running t_running;

int64_t nowMs()
{
    if (g_installed)
        return g_installed->nowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int64_t LockWaitLimit::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LockWaitLimit::install(LockWaitLimit* limit) { g_installed = limit; }

LockWaitLimit* LockWaitLimit::installed() { return g_installed; }

// A negative installed limit becomes 0, so a wait gives up at its first look after one pause.
int LockWaitLimit::inForce() { return g_installed ? std::max(0, g_installed->milliseconds()) : ProgramLimitMs; }

LockWaitOperation::LockWaitOperation() : m_outermost(t_running.depth == 0)
{
    if (m_outermost)
        t_running.waited = 0;
    ++t_running.depth;
}

LockWaitOperation::~LockWaitOperation()
{
    --t_running.depth;
    if (m_outermost)
        t_running.waited = 0;
}

int64_t* LockWaitOperation::waitedOfRunning() { return t_running.depth > 0 ? &t_running.waited : nullptr; }

LockWaiting::LockWaiting(int64_t* account)
{
    m_account = LockWaitOperation::waitedOfRunning();
    if (!m_account)
        m_account = account ? account : &m_own;
}

LockWaiting::~LockWaiting()
{
    // A wait that never paused added nothing and never turned on the progress bar's waiting state.
    if (m_last < 0)
        return;
    account();
    progress::setWaiting(false);
}

void LockWaiting::account()
{
    const int64_t now = nowMs();
    // Clamped at zero, so a clock that steps back never shrinks the account.
    const int64_t step = std::max<int64_t>(0, now - m_last);
    m_last = now;
    m_lasted += step;
    *m_account += step;
}

bool LockWaiting::again()
{
    if (m_last < 0) {
        m_last = nowMs();
        progress::setWaiting(true);
    } else {
        account();
        if (*m_account >= LockWaitLimit::inForce())
            return false;
    }
    events::pause(PauseMs);
    return true;
}
