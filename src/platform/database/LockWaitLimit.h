#pragma once

// How long a statement waits for a lock that another program holds on its
// database before it fails with dberr::Locked (Connection::lockWaitLimit):
// 30 s, the connection time-out of old. Tests, whose other programs hold
// their locks on purpose, install a shorter limit as a stand-in
// (tests/support/ShortLockWait.h).
class LockWaitLimit {
public:
    virtual ~LockWaitLimit() = default;

    // The limit, in milliseconds (a negative one counts as none).
    virtual int milliseconds() const = 0;

    // Installs a limit (not owned); nullptr restores the program's.
    static void install(LockWaitLimit* limit);
    // The limit installed by install(), or nullptr.
    static LockWaitLimit* installed();
};
