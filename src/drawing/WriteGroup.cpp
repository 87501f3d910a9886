#include "WriteGroup.h"

#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "StepRunner.h"

WriteGroup::~WriteGroup()
{
    if (!m_open)
        return;
    try {
        m_cnn->rollback();
    } catch (const RuntimeError&) {
    }
}

void WriteGroup::ensure()
{
    if (m_open || m_tried)
        return;
    m_tried = true;
    m_cnn = ProgramSettings::current().cnnX;
    if (!m_cnn || !m_cnn->isOpen())
        return;
    try {
        m_cnn->begin();
        m_open = true;
    } catch (const RuntimeError&) {
    }
}

void WriteGroup::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_run.step([this] {
        try {
            m_cnn->commit();
        } catch (const RuntimeError&) {
            m_cnn->rollback();
            throw;
        }
    });
}
