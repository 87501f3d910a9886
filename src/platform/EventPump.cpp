/*
 * Lets pending non-input events run, once or throughout a timed wait; without an application
 * object, both functions skip the event processing.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace events {

void yield()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void pause(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // Sleeps at most 10 ms, or less when the deadline is nearer, so the wait barely
        // overshoots.
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(0, deadline.remainingTime())));
    }
}

}  // namespace events
