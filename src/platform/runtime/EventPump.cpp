#include "EventPump.h"

#include "ProgramSettings.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <chrono>

namespace events {

namespace {

std::function<void()> g_observer;
std::function<int64_t()> g_clock;
int64_t g_lastYield = 0;  // by now(); 0 before the first yield

// Input that arrives during a yield is kept back by the window system for
// the next pass of the event loop that admits it. On X11 under the GLib loop
// that pass looks for it only when the loop is woken by something new: the
// release of a click that came during the press effect's pause of a status
// button waited for the user's next action, and the click looked lost. Every
// yield therefore ends by waking the loop.
void wakeForSetAsideInput()
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

int64_t now()
{
    if (g_clock)
        return g_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void yield()
{
    // What runs now is no part of the work that yields: it words its texts
    // in the program's language.
    const WordedInGerman::LetIn programLanguage;
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        wakeForSetAsideInput();
    }
    // The interval counts from the end of the events: a long repaint does
    // not eat into the work that follows it.
    g_lastYield = now();
    if (g_observer)
        g_observer();
}

void yieldWhenDue()
{
    if (now() - g_lastYield >= YieldIntervalMs)
        yield();
}

void pause(int milliseconds)
{
    const WordedInGerman::LetIn programLanguage;
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(0, deadline.remainingTime())));
    }
    wakeForSetAsideInput();
}

void setYieldObserver(std::function<void()> observer) { g_observer = std::move(observer); }

void setClock(std::function<int64_t()> clock)
{
    g_clock = std::move(clock);
    g_lastYield = 0;
}

}  // namespace events
