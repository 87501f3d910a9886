/*
 * Drives the X server's own pointer and keyboard through the XTest extension, over a display
 * connection of its own that the constructor opens and the destructor closes. The constructor
 * records in m_failure why no input can be made; the other calls assume an open connection. Keys
 * are found by their key symbol, then pressed and released, and the input calls end with XSync, so
 * the server has made their events before they return.
 */
#include "ServerInput.h"

#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

ServerInput::ServerInput()
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        m_failure = QStringLiteral("The display %1 cannot be opened.").arg(qEnvironmentVariable("DISPLAY"));
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        m_failure = QStringLiteral("The X server has no test extension (XTEST).");
}

ServerInput::~ServerInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void ServerInput::moveTo(const QWidget* widget, QPoint at)
{
    // Qt's coordinates are device-independent; the server's are pixels of
    // the one screen, whose origin both share.
    const QPointF pixels = QPointF(widget->mapToGlobal(at)) * widget->devicePixelRatioF();
    // Screen -1 is the screen the pointer is on. Example: point (10,10) mapped to global (110,60)
    // at ratio 2 moves the pointer to pixel (220,120).
    XTestFakeMotionEvent(m_display, -1, qRound(pixels.x()), qRound(pixels.y()), CurrentTime);
    XSync(m_display, False);
}

void ServerInput::pressLeft()
{
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XSync(m_display, False);
}

void ServerInput::releaseLeft()
{
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
}

void ServerInput::type(const QString& text)
{
    // The Latin-1 characters are their own key symbols.
    for (QChar ch : text)
        key(ch.unicode());
}

void ServerInput::typeWithShift(const QString& text)
{
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    // Shift stays down across every key; with empty text, only its press and release are synced
    // below.
    XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
    for (QChar ch : text)
        key(ch.toLower().unicode());
    XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
    XSync(m_display, False);
}

void ServerInput::pressReturn() { key(XK_Return); }

void ServerInput::pressDelete() { key(XK_Delete); }

void ServerInput::pressBackspace() { key(XK_BackSpace); }

void ServerInput::key(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (code == 0)
        return;  // no key of the server's keyboard makes it: nothing is typed
    // The press and release go out together, with a single sync after both.
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}
