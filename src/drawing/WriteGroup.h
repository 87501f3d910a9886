#pragma once

#include "ScaleStore.h"

#include <memory>

class StepRunner;

// The view-record writes of one scaling, or of one drawing of a figure, as
// one group of the scale store (ScaleStore::Group): they reach the store
// together at commit(). A failed commit shows the routine's box and undoes
// the group (the next drawing writes its values again).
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
// one) is undone without a word, so that no group stays open.
class WriteGroup {
public:
    // The group of `store`; by default the store installed now.
    explicit WriteGroup(StepRunner& run, ScaleStore* store = ScaleStore::installed());
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // Before a write: opens the group once (none without a store, or where
    // the store cannot group the writes now; they then go one by one).
    void ensure();
    // Ends the group: its writes reach the store. A failed commit shows the
    // routine's box and undoes the group. Without an open group (none was
    // opened, or it is committed already) it does nothing.
    void commit();

private:
    StepRunner& m_run;
    ScaleStore* m_store;
    std::unique_ptr<ScaleStore::Group> m_group;
    bool m_tried = false;
};
