#pragma once

#include <cstdint>

// How long the program waits for a lock that another program holds on one of
// its databases before the operation fails with dberr::Locked: 30 s, the
// connection time-out of old, for the whole operation the user started, in
// all (a transaction that meets a lock as it begins and again as it commits
// waits 30 s together, not 30 s at each; a writer ahead of it adds nothing).
// Tests, whose other programs hold their locks on purpose, install a shorter
// limit as a stand-in (tests/support/ShortLockWait.h).
class LockWaitLimit {
public:
    virtual ~LockWaitLimit() = default;

    // The limit, in milliseconds (a negative one counts as none).
    virtual int milliseconds() const = 0;
    // The monotonic clock in milliseconds that a wait is measured by: the
    // machine's, unless a stand-in counts its looks.
    virtual int64_t nowMs() const;

    // Installs a limit (not owned); nullptr restores the program's.
    static void install(LockWaitLimit* limit);
    // The limit installed by install(), or nullptr.
    static LockWaitLimit* installed();
    // The limit in force, in milliseconds: the installed one's, else 30 s.
    static int inForce();
};

// One operation of the user's, as far as it waits for other programs' locks
// (an opening of a database with the looks before it, a transaction, or
// what a caller declares one: the start's hand-off, say): while one lives on
// this thread, every wait for a lock on this thread is part of it and counts
// against its limit together. One made while another lives is part of that
// one.
class LockWaitOperation {
public:
    LockWaitOperation();
    ~LockWaitOperation();
    LockWaitOperation(const LockWaitOperation&) = delete;
    LockWaitOperation& operator=(const LockWaitOperation&) = delete;

    // The time that the operation running on this thread has waited so far,
    // in milliseconds; nullptr where none runs.
    static int64_t* waitedOfRunning();

private:
    bool m_outermost;
};

// One wait for a lock, a short pause at a time with pending events running
// (no user input), shown on the progress bar from its first pause to its
// end. It counts against the operation it belongs to: the one running on
// this thread, else the account given (a transaction's), else its own.
class LockWaiting {
public:
    explicit LockWaiting(int64_t* account = nullptr);
    ~LockWaiting();
    LockWaiting(const LockWaiting&) = delete;
    LockWaiting& operator=(const LockWaiting&) = delete;

    // Pauses once and returns true, or returns false once the operation has
    // waited the limit in all. A wait pauses at least once before it gives
    // up: a machine that stalls the program as the wait begins may take the
    // whole limit there, and the window would stay held, its events unrun.
    bool again();
    // How long this wait has lasted, in milliseconds.
    int64_t lasted() const { return m_lasted; }

private:
    void account();

    int64_t* m_account;
    int64_t m_own = 0;
    int64_t m_last = -1;  // the clock at the last look; -1 before the first pause
    int64_t m_lasted = 0;
};
