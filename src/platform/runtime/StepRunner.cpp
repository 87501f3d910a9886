/*
 * Runs each step's callable, turns any exception into a RuntimeError and lets report decide
 * whether to go on or leave. report counts every failure before it picks a path: quiet runners
 * write to stderr and go on, a database failure that ends the operation leaves, and every other
 * failure shows the box.
 */
#include "StepRunner.h"

#include "ReportedFailures.h"
#include "RuntimeError.h"

#include <cstdio>
#include <new>

StepRunner::StepRunner(const QString& title)
{
    m_style.title = title;
}

StepRunner::StepRunner(Style style) : m_style(std::move(style)) {}

StepRunner StepRunner::shell(const QString& title) { return shell(title, false); }

StepRunner StepRunner::shell(const QString& title, bool quiet)
{
    Style s;
    s.prefix = QStringLiteral("VB-Error: ");
    s.title = title;
    s.quiet = quiet;
    return StepRunner(s);
}

QString StepRunner::text(const RuntimeError& error) const
{
    if (m_style.format)
        return m_style.format(error);
    return m_style.prefix + QString::number(error.number()) + QLatin1Char('\n') + error.description();
}

bool StepRunner::report(const RuntimeError& error)
{
    ++m_failures;
    if (m_style.quiet) {
        failures::note();
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(m_style.title), qUtf8Printable(text(error)));
        return true;
    }
    // A database that can no longer be written would fail every further
    // step the same way: its message once, and the routine is left.
    if (failures::endsOperation(error)) {
        failures::reportDatabase(error, m_style.title);
        m_leftForDatabase = true;
        return false;
    }
    failures::note();
    const int answer = msgBox(text(error), m_style.style, m_style.title);
    // With leaveAfterBox the answer is ignored, so even an OK-only box leaves the routine.
    if (m_style.leaveAfterBox)
        return false;
    return answer == vb::OK || answer == vb::Yes;
}

bool StepRunner::step(const std::function<void()>& body)
{
    // This object lives across both the body and report, so the failure is handled while the
    // operation is still running.
    const failures::Operation running;
    try {
        body();
        return true;
    } catch (const RuntimeError& e) {
        return report(e);
    } catch (const std::bad_alloc&) {
        // This catch comes before std::exception, which bad_alloc derives from, so running out of
        // memory gets its own error instead of InternalError.
        return report(RuntimeError::outOfMemory());
    } catch (const std::exception& e) {
        return report(RuntimeError(vberr::InternalError, QString::fromLocal8Bit(e.what())));
    }
}

bool StepRunner::steps(std::initializer_list<std::function<void()>> bodies)
{
    // Steps after a false result never run; a quiet runner's report always returns true, so it
    // runs them all.
    for (const auto& b : bodies) {
        if (!step(b))
            return false;
    }
    return true;
}
