#include "app/monitor_displays.h"

namespace zazirev {

void WindowMonitorDisplays::monitoringStarting() {}

void WindowMonitorDisplays::monitoringStarted() {
    if (trayIcon) trayIcon->setCycleIcons(true);
}

void WindowMonitorDisplays::monitoringStopped() {
    if (trayIcon) {
        trayIcon->setCycleIcons(false);
        trayIcon->setIconIndex(0);
    }
}

}  // namespace zazirev
