#pragma once

#include "MessageService.h"
#include "StandIn.h"

#include <QList>
#include <deque>
#include <functional>
#include <optional>

// Stand-in for the message service in tests: records every box and answers
// from a queue the test fills beforehand. A box that finds the queue empty is
// recorded as unexpected and answered with Cancel (or No where there is no
// Cancel), so that a routine that asks more than the test expects stops early
// and the test can fail on unexpected(). Installs itself; the previous
// service comes back at its end.
class ScriptedMessageService final : public MessageService {
public:
    struct Answer {
        int result = vb::OK;
        std::optional<QString> inputText;  // for input boxes
        std::function<void()> whileShown;  // run while the input box is open
    };

    // Queue the answer to the next box.
    void answer(int result) { m_answers.push_back(Answer{result, std::nullopt, {}}); }
    // Queue the answer to the next input box (nullopt: Cancel).
    void answerInput(std::optional<QString> text) { m_answers.push_back(Answer{vb::OK, std::move(text), {}}); }
    // The same, with what happens meanwhile (another program, another
    // account) while the user reads and types.
    void answerInput(std::optional<QString> text, std::function<void()> whileShown)
    {
        m_answers.push_back(Answer{vb::OK, std::move(text), std::move(whileShown)});
    }

    // Every box shown so far, in order (input boxes with style -1).
    const QList<MessageRequest>& boxes() const { return m_boxes; }
    // Boxes for which no answer was queued.
    const QList<MessageRequest>& unexpected() const { return m_unexpected; }
    // Answers queued but never used.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear();

    int show(const MessageRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    void showHelp(const QString& helpFile, int context) override;

    // Help files the program asked to open, with their contexts.
    QList<QPair<QString, int>> helpRequests;

private:
    std::deque<Answer> m_answers;
    QList<MessageRequest> m_boxes;
    QList<MessageRequest> m_unexpected;
    InstalledStandIn<MessageService> m_installed{this};
};
