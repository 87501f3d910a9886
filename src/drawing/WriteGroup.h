#pragma once

#include "Connection.h"

class StepRunner;

// The view-record writes of one scaling, or of one drawing of a figure, reach
// the file together: one transaction from the first write to the end of the
// group, so that the file is synchronised once and not after each value.
// Each write still counts by itself: a failed one changes nothing of the
// others. A failed commit shows the routine's box and undoes the group (the
// next drawing writes its values again).
//
//     WriteGroup writes(run);
//     writes.ensure();           // before the first write
//     g0->DVTS(...);
class WriteGroup {
public:
    explicit WriteGroup(StepRunner& run) : m_run(run) {}
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // Before a write: opens the transaction once (without one when the file
    // is busy; the writes then go one by one).
    void ensure();

private:
    StepRunner& m_run;
    ConnectionPtr m_cnn;
    bool m_open = false;
    bool m_tried = false;
};
