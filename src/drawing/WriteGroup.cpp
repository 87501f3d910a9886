/*
 * Opens the store's write group on the first ensure() only and hands its commit to the step runner
 * once.
 */
#include "WriteGroup.h"

#include "StepRunner.h"

WriteGroup::WriteGroup(StepRunner& run, ScaleStore* store) : m_run(run), m_store(store) {}

void WriteGroup::ensure()
{
    if (m_tried)
        return;
    m_tried = true;
    if (m_store)
        m_group = m_store->group();
}

void WriteGroup::commit()
{
    if (!m_group)
        return;
    // Moved out first, so a later commit finds no group.
    const std::unique_ptr<ScaleStore::Group> group = std::move(m_group);
    m_run.step([&] { group->commit(); });
}
