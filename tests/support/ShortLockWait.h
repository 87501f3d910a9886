#pragma once

#include "LockWaitLimit.h"
#include "StandIn.h"

// While it lives, a statement that finds its database locked by another
// program waits only this long before it fails (dberr::Locked): the other
// programs of the tests hold their locks on purpose. The limit installed
// before comes back at its end.
//
//     const ShortLockWait shortWait(100);
class ShortLockWait : public LockWaitLimit {
public:
    explicit ShortLockWait(int milliseconds) : m_milliseconds(milliseconds) {}
    int milliseconds() const override { return m_milliseconds; }

private:
    int m_milliseconds;
    InstalledStandIn<LockWaitLimit> m_installed{this};
};
