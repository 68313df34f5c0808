// The compositor (and a session bus, where asked for) come first: Qt connects to both once.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDBusConnection>
#include <cstdio>

#include "tests/support/headless_sway.h"
#include "tests/wayland_desktop/private_session_bus.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    zazirev::test::HeadlessSway sway;
    if (!sway.ready()) {
        std::fprintf(stderr, "headless sway did not start:\n%s\n", qPrintable(sway.log()));
        return 1;
    }
#ifdef ZAZIREV_SESSION_BUS
    // A tray host on the bus decides how minimising goes; this program's tests bring their own.
    zazirev::test::PrivateSessionBus bus;
    if (!bus.ready()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
#endif
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");  // no way back to X11 through XWayland
    QApplication app(argc, argv);
#ifdef ZAZIREV_SESSION_BUS
    // Connected now: the window tests' private HOME unsets the bus address.
    if (!QDBusConnection::sessionBus().isConnected()) return 1;
#endif
    return RUN_ALL_TESTS();
}
