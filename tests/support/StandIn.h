#pragma once

#include <QList>
#include <deque>
#include <utility>

// Installs a stand-in for one of the platform's replaceable services (an
// interface with a static install() and installed()) while it lives; the
// one installed before comes back at its end.
template <class Service>
class InstalledStandIn {
public:
    explicit InstalledStandIn(Service* standIn) : m_standIn(standIn), m_previous(Service::installed())
    {
        Service::install(standIn);
    }
    ~InstalledStandIn()
    {
        if (Service::installed() == m_standIn)
            Service::install(m_previous);
    }
    InstalledStandIn(const InstalledStandIn&) = delete;
    InstalledStandIn& operator=(const InstalledStandIn&) = delete;

private:
    Service* m_standIn;
    Service* m_previous;
};

// The questions a stand-in dialog was asked and the answers the test queued
// for them beforehand. A question that finds the queue empty is counted as
// unexpected and gets the dialog's cancel answer.
template <class Question, class Answer>
class QueuedAnswers {
public:
    // Queues the answer to the next question.
    void answer(Answer a) { m_answers.push_back(std::move(a)); }

    // Every question asked so far, in order.
    const QList<Question>& questions() const { return m_questions; }
    // Questions for which no answer was queued.
    int unexpected() const { return m_unexpected; }
    // Answers queued but never used.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

protected:
    Answer ask(Question question, Answer cancelled)
    {
        m_questions.append(std::move(question));
        if (m_answers.empty()) {
            ++m_unexpected;
            return cancelled;
        }
        Answer next = std::move(m_answers.front());
        m_answers.pop_front();
        return next;
    }

private:
    std::deque<Answer> m_answers;
    QList<Question> m_questions;
    int m_unexpected = 0;
};
