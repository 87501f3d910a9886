/*
 * Each box or input box is recorded, then takes the front queued answer; with none queued it is
 * also recorded as unexpected and gets a refusing default.
 */
#include "ScriptedMessageService.h"

#include <QPair>

void ScriptedMessageService::clear()
{
    m_answers.clear();
    m_boxes.clear();
    m_unexpected.clear();
    helpRequests.clear();
}

int ScriptedMessageService::show(const MessageRequest& request)
{
    m_boxes.append(request);
    if (m_answers.empty()) {
        m_unexpected.append(request);
        // Each button set gets its refusing button, so YesNo returns No and OK-only returns OK.
        switch (request.buttons()) {
        case vb::OKOnly: return vb::OK;
        case vb::YesNo: return vb::No;
        case vb::AbortRetryIgnore: return vb::Abort;
        default: return vb::Cancel;
        }
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a.result;
}

std::optional<QString> ScriptedMessageService::input(const QString& prompt, const QString& title,
                                                     const QString& defaultText)
{
    MessageRequest r;
    r.text = prompt;
    r.title = title;
    // Style -1 marks an input box among the recorded boxes.
    r.style = -1;
    m_boxes.append(r);
    if (m_answers.empty()) {
        m_unexpected.append(r);
        return std::nullopt;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    (void)defaultText;
    // whileShown runs before the text is returned, as if during the open box.
    if (a.whileShown)
        a.whileShown();
    return a.inputText;
}

void ScriptedMessageService::showHelp(const QString& helpFile, int context)
{
    helpRequests.append(qMakePair(helpFile, context));
}
