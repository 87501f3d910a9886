#pragma once

#include "FileDialog.h"

#include <QList>
#include <QString>
#include <deque>

// Stand-in for the file dialogs while it lives: records every question and
// answers from a queue the test fills beforehand. A question that finds the
// queue empty is counted as unexpected and cancelled. Installs itself; the
// previous dialogs come back at its end.
class ScriptedFileDialog final : public FileDialog {
public:
    struct Question {
        QString title;
        QString start;
    };

    ScriptedFileDialog() : m_previous(FileDialog::installed()) { FileDialog::install(this); }
    ~ScriptedFileDialog() override
    {
        if (FileDialog::installed() == this)
            FileDialog::install(m_previous);
    }
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    // Queues the folder chosen at the next question; an empty one cancels.
    void answer(const QString& folder) { m_answers.push_back(folder); }

    QString existingFolder(const QString& title, const QString& start) override
    {
        m_questions.append(Question{title, start});
        if (m_answers.empty()) {
            ++m_unexpected;
            return QString();
        }
        const QString folder = m_answers.front();
        m_answers.pop_front();
        return folder;
    }

    // Every question asked so far, in order.
    const QList<Question>& questions() const { return m_questions; }
    // Questions for which no answer was queued.
    int unexpected() const { return m_unexpected; }
    // Answers queued but never used.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

private:
    FileDialog* m_previous;
    std::deque<QString> m_answers;
    QList<Question> m_questions;
    int m_unexpected = 0;
};
