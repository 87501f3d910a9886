/*
 * Runs Xvfb as a child process and keeps its pid and display name until stop() ends it. start()
 * first stops any server it already runs, then forks and execs Xvfb with -displayfd, reads the
 * display number from a pipe, and returns an empty text once it arrives. If no number comes, it
 * returns the server's own stderr, read back from a temporary file. stop() sends SIGTERM, reaps
 * the child, and clears both members; the destructor calls it too.
 */
#include "PrivateXServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called before any other call that may change it.
QString errorText() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString contents(FILE* file)
{
    QByteArray text;
    // The server wrote through its own descriptor, so the file position is wherever it left off;
    // reading starts again from the beginning.
    std::rewind(file);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, static_cast<qsizetype>(n));
    return QString::fromLocal8Bit(text).trimmed();
}

}  // namespace

QString PrivateXServer::start(int timeoutMs)
{
    stop();
    int ready[2];
    // Close-on-exec keeps the write end out of any other program this process runs; the child
    // clears the flag on its own copy before exec.
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return QStringLiteral("The X server Xvfb cannot be started: no pipe (%1).").arg(errorText());
    // What the server says goes to a file that vanishes with the run; it is
    // read only when the server does not come up.
    FILE* said = std::tmpfile();
    // With -displayfd the server takes the first free display number and
    // writes it, with a newline, into the pipe once it takes connections.
    const QByteArray readyFd = QByteArray::number(ready[1]);
    const char* const argv[] = {"Xvfb",   "-displayfd", readyFd.constData(), "-nolisten", "tcp", "-screen",
                                "0",      "1280x1024x24", "-dpi",            "96",        nullptr};
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // The server ends with the process that started it, also one that
        // crashed or was killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal will ever come, so the
        // child ends instead of leaving a server behind.
        if (::getppid() != parent)
            ::_exit(1);
        ::fcntl(ready[1], F_SETFD, 0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        if (said)
            ::dup2(::fileno(said), STDERR_FILENO);
        ::execvp(argv[0], const_cast<char* const*>(argv));
        // Reached only when execvp fails; the reason goes into the stderr file, and the child
        // exits with 127.
        const char* why = std::strerror(errno);
        const char* what = "Xvfb cannot be run: ";
        (void)!::write(STDERR_FILENO, what, std::strlen(what));
        (void)!::write(STDERR_FILENO, why, std::strlen(why));
        ::_exit(127);
    }
    ::close(ready[1]);
    if (child < 0) {
        ::close(ready[0]);
        if (said)
            std::fclose(said);
        return QStringLiteral("The X server Xvfb cannot be started: no process (%1).").arg(errorText());
    }
    m_pid = child;

    QByteArray number;
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    // Each poll waits only for the time that is left: with a 30000 ms timeout and 12000 ms
    // elapsed, it waits 18000 ms.
    while (!number.endsWith('\n') && !ended && clock.elapsed() < timeoutMs) {
        pollfd p{ready[0], POLLIN, 0};
        const int polled = ::poll(&p, 1, static_cast<int>(timeoutMs - clock.elapsed()));
        if (polled <= 0)
            continue;  // interrupted, or the time is up
        char buffer[16];
        const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        if (n > 0)
            number.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            ended = true;
    }
    ::close(ready[0]);
    // A missing newline means a timeout or an early end; stop() then reaps the child before its
    // output is read.
    if (!number.endsWith('\n')) {
        stop();
        const QString output = said ? contents(said) : QString();
        if (said)
            std::fclose(said);
        return QStringLiteral("The X server Xvfb %1 (tools/setup.sh installs the package xvfb). It said: %2")
            .arg(ended ? QStringLiteral("ended before it took connections")
                       : QStringLiteral("took no connections within %1 s").arg(timeoutMs / 1000),
                 output.isEmpty() ? QStringLiteral("nothing") : output);
    }
    if (said)
        std::fclose(said);
    // A written "3\n" becomes ":3".
    m_display = ':' + number.trimmed();
    return {};
}

void PrivateXServer::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    pid_t reaped = 0;
    // Checks every 10 ms for up to ten seconds; after that the server gets SIGKILL and a blocking
    // wait.
    while ((reaped = ::waitpid(m_pid, nullptr, WNOHANG)) == 0 || (reaped < 0 && errno == EINTR)) {
        if (clock.elapsed() > 10000) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            break;
        }
        QThread::msleep(10);
    }
    m_pid = -1;
    m_display.clear();
}
