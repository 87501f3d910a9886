/*
 * Carries SIGTERM, SIGHUP and SIGINT into the event loop through a socket pair: the handler writes
 * one byte, a QSocketNotifier on the read end wakes the loop, and readSignal turns that into
 * request(). The constructor installs the handlers and saves the old ones in g_previous, and the
 * destructor puts the old ones back. All this state lives at file level, so only one watcher may
 * live at a time.
 */
#include "SystemCloseWatcher.h"

#include "MessageService.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends stay at -1 when the socket pair could not be made, and the destructor tests this.
int g_pipe[2] = {-1, -1};
bool g_requested = false;
struct sigaction g_previous[3];
constexpr int Signals[3] = {SIGTERM, SIGHUP, SIGINT};

// Only async-signal-safe work here: one byte into the pipe; the event loop
// does the rest.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

SystemCloseWatcher::SystemCloseWatcher(QObject* parent) : QObject(parent)
{
    g_requested = false;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemCloseWatcher::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &action, &g_previous[i]);
}

SystemCloseWatcher::~SystemCloseWatcher()
{
    g_requested = false;
    MessageService::setEnding(false);
    if (g_pipe[0] < 0)
        return;
    // The old handlers come back before the pipe closes, so no handler can write into a closed
    // descriptor.
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

bool SystemCloseWatcher::requested() { return g_requested; }

void SystemCloseWatcher::request()
{
    g_requested = true;
    // From now on nobody answers a box.
    MessageService::setEnding(true);
    emit closeRequested();
}

void SystemCloseWatcher::readSignal()
{
    char byte;
    // Takes one byte off the pipe for each activation, so each pending byte ends in a call to
    // request().
    [[maybe_unused]] const ssize_t n = ::read(g_pipe[0], &byte, 1);
    request();
}
