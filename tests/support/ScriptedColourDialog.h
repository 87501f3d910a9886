#pragma once

#include "ColourDialog.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

// Stand-in for the colour dialog while it lives: records every question and
// answers from a queue the test fills beforehand. A question that finds the
// queue empty is counted as unexpected and cancelled. Installs itself; the
// previous dialog comes back at its end.
class ScriptedColourDialog final : public ColourDialog {
public:
    struct Question {
        long colour = 0;
        QString title;
        QString name;
    };

    ScriptedColourDialog() : m_previous(ColourDialog::installed()) { ColourDialog::install(this); }
    ~ScriptedColourDialog() override
    {
        if (ColourDialog::installed() == this)
            ColourDialog::install(m_previous);
    }
    ScriptedColourDialog(const ScriptedColourDialog&) = delete;
    ScriptedColourDialog& operator=(const ScriptedColourDialog&) = delete;

    // Queues the colour chosen at the next question; nothing cancels.
    void answer(std::optional<long> colour) { m_answers.push_back(colour); }

    std::optional<long> chooseColour(long colour, const QString& title, const QString& name) override
    {
        m_questions.append(Question{colour, title, name});
        if (m_answers.empty()) {
            ++m_unexpected;
            return std::nullopt;
        }
        const std::optional<long> chosen = m_answers.front();
        m_answers.pop_front();
        return chosen;
    }

    // Every question asked so far, in order.
    const QList<Question>& questions() const { return m_questions; }
    // Questions for which no answer was queued.
    int unexpected() const { return m_unexpected; }
    // Answers queued but never used.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

private:
    ColourDialog* m_previous;
    std::deque<std::optional<long>> m_answers;
    QList<Question> m_questions;
    int m_unexpected = 0;
};
