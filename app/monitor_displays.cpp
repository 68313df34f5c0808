#include "app/monitor_displays.h"

#include "widgets/led_scanner.h"

namespace zazirev {

void WindowMonitorDisplays::monitoringStarting() {
    // A bright green light running over dark green LEDs.
    if (Scanner) {
        Scanner->SetColor(RGB(3, 109, 12));
        Scanner->SetScanColor(scGreen);
        Scanner->SetScanning(true);
        Scanner->setVisible(true);
    }
}

void WindowMonitorDisplays::monitoringStarted() {
    if (trayIcon) trayIcon->setCycleIcons(true);
}

void WindowMonitorDisplays::monitoringStopped() {
    // The colour scheme redraws the row dark before the timer stops, so no LED stays lit.
    if (Scanner) {
        Scanner->SetColor(RGB(255, 0, 0));
        Scanner->SetScanColor(scRed);
        Scanner->SetScanning(false);
    }
    if (trayIcon) {
        trayIcon->setCycleIcons(false);
        trayIcon->setIconIndex(0);
    }
}

}  // namespace zazirev
