// The compositor comes first: Qt's Wayland platform connects when the application is made.
#include <gmock/gmock.h>

#include <QApplication>
#include <cstdio>

#include "tests/support/headless_sway.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    zazirev::test::HeadlessSway sway;
    if (!sway.ready()) {
        std::fprintf(stderr, "headless sway did not start:\n%s\n", qPrintable(sway.log()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");  // no way back to X11 through XWayland
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
