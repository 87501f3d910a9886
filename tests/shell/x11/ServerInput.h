#pragma once

#include <QPoint>
#include <QString>

struct _XDisplay;
class QWidget;

// Mouse and keys as the X server makes them for a user, through its test
// extension (XTest) on the display the program runs on ($DISPLAY). The
// events reach the program through its own connection to the server, as a
// user's do: queued, read and held back by Qt's X11 platform like real
// input, unlike QTest's events, which are handed to the widgets directly.
// Every call returns once the server has made its events.
class ServerInput {
public:
    ServerInput();
    ~ServerInput();
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    // "" when the display is open and has the test extension, else why not.
    QString failure() const { return m_failure; }

    // Moves the pointer onto a point of a widget (its own coordinates).
    void moveTo(const QWidget* widget, QPoint at);
    void pressLeft();
    void releaseLeft();
    // Presses and releases, without Shift, the key of each Latin-1
    // character: digits, lower-case letters and the characters of unshifted
    // keys come as given, any other as its key's unshifted one ("A" as "a",
    // ":" as ";"); a character no key of the server's keyboard makes is left
    // out.
    void type(const QString& text);
    // The same with Shift held, as a user types capitals: "p" comes as "P".
    void typeWithShift(const QString& text);
    void pressReturn();
    void pressDelete();
    void pressBackspace();

private:
    void key(unsigned long keysym);
    _XDisplay* m_display = nullptr;
    QString m_failure;
};
