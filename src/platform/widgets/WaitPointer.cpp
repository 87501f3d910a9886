/*
 * Drives the application-wide override cursor: construction and resume() set the wait cursor,
 * destruction and pause() clear every override, and shown() checks the current one; without a
 * QGuiApplication each call does nothing.
 */
#include "WaitPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// False for a console application and when no application exists.
bool onScreen() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void showWait()
{
    if (!onScreen())
        return;
    // One state: a hourglass already shown is changed, never stacked.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void showDefault()
{
    if (!onScreen())
        return;
    // Unwinds the whole override stack, including overrides set elsewhere, so one call always ends
    // on the default pointer.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace

WaitPointer::WaitPointer() { showWait(); }

WaitPointer::~WaitPointer() { showDefault(); }

void WaitPointer::pause() { showDefault(); }

void WaitPointer::resume() { showWait(); }

bool WaitPointer::shown()
{
    if (!onScreen())
        return false;
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
