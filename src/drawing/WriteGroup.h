#pragma once

#include "Connection.h"

class StepRunner;

// The view-record writes of one scaling, or of one drawing of a figure, reach
// the file together: one transaction from the first write to commit(), so
// that the file is synchronised once and not after each value. Each write
// still counts by itself: a failed one changes nothing of the others. A failed
// commit shows the routine's box and undoes the group (the next drawing writes
// its values again).
//
// The routine commits on every way out; where it has early returns, under a
// scope guard made right after the group:
//
//     WriteGroup writes(run);
//     const auto commitWrites = qScopeGuard([&] { writes.commit(); });
//     writes.ensure();           // before the first write
//     g0->DVTS(...);
//
// The group's end writes nothing and shows no box: a group that was never
// committed (only an exception passing a routine without its guard leaves
// one) is rolled back without a word, so that no transaction stays open.
class WriteGroup {
public:
    explicit WriteGroup(StepRunner& run) : m_run(run) {}
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // Before a write: opens the transaction once (without one when the file
    // is busy; the writes then go one by one).
    void ensure();
    // Ends the group: its writes reach the file. A failed commit shows the
    // routine's box and undoes the group. Without an open transaction (none
    // was opened, or the group is committed already) it does nothing.
    void commit();

private:
    StepRunner& m_run;
    ConnectionPtr m_cnn;
    bool m_open = false;
    bool m_tried = false;
};
