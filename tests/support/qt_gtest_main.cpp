// gtest entry point for tests that need a QApplication (widgets, clipboard, timers).
#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Unit tests run without a display; the DISPLAY tests set QT_QPA_PLATFORM=xcb themselves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
