// Monitor and Stop as the tray icon shows them: animating while monitoring, then still on the
// first frame.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "app/monitor_displays.h"
#include "tests/tray/fake_notification_area.h"

using namespace zazirev;

namespace {

TEST(TrayMonitorDisplay, AnimatesWhileMonitoringAndStopsOnTheFirstFrame) {
    test::FakeNotificationArea area;
    QWidget window;
    TImageList frames;
    for (int i = 0; i < 8; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(i * 40, 255, 255));
        frames.add(QIcon(pixmap));
    }
    TTrayIcon tray(&window, &area);
    tray.setIconList(&frames);
    tray.setCycleInterval(20);
    tray.setIconVisible(true);
    WindowMonitorDisplays displays;
    displays.trayIcon = &tray;

    // Starting alone leaves the icon still; only monitoringStarted turns cycling on, as the checks
    // on either side of this call show.
    displays.monitoringStarting();
    EXPECT_FALSE(tray.CycleIcons());
    displays.monitoringStarted();
    EXPECT_TRUE(tray.CycleIcons());
    // Reaching the fourth frame proves the timer really moved the picture, so frame 0 afterwards
    // comes from stopping, not from never starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray.IconIndex() >= 3; }, 5000));

    displays.monitoringStopped();
    EXPECT_FALSE(tray.CycleIcons());
    EXPECT_FALSE(tray.cycleTimer().isTicking());
    EXPECT_EQ(tray.IconIndex(), 0);
    // The tray's own address is its id in the fake area, so this cast finds the picture last sent
    // for it.
    const auto id = reinterpret_cast<NotificationArea::IconId>(&tray);
    EXPECT_EQ(area.shown.value(id).icon.cacheKey(), frames.image(0).cacheKey());
}

}  // namespace
