#include "PrivateXServer.h"
#include "RequestedLocale.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

// The main of the tests that need the real window system: an X server of the
// run's own and the application on Qt's xcb platform, connected to it
// whatever display or platform the environment names.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RequestedLocale);
    // Listing the cases needs no server.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // A server that does not come up fails the run before any case starts,
    // with its reason: a failed set-up inside the cases would report them as
    // skipped.
    PrivateXServer server;
    const QString failure = server.start();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The server comes with no message bus, and none is reached for it: Qt's
    // xcb platform looks for the session bus, and libdbus would try to launch
    // one for the display (leaking what it read when that fails) or talk to
    // the desktop's own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
