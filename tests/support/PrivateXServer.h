#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// An X server of the test run's own (Xvfb), for the tests that drive the
// program through the window system's real input on Qt's xcb platform. It
// takes a free display number, listens only on its local socket, and ends
// with stop(), with the object, or with the process that started it, should
// that one die first: no run leaves a server behind.
class PrivateXServer {
public:
    PrivateXServer() = default;
    ~PrivateXServer() { stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Starts the server and waits until it takes connections (at most
    // timeoutMs). Returns "" or why the server did not come up, with what
    // it said.
    QString start(int timeoutMs = 30000);
    // The display to connect to, ":N" (empty before start()).
    QByteArray display() const { return m_display; }
    void stop();

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};
