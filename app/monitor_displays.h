#pragma once

#include "capture/clipboard_monitor.h"
#include "desktop/tray_icon.h"

namespace zazirev {

class TLedScanner;

// The window's displays of the monitoring state. Monitor and Stop drive them through the
// clipboard monitor; each display the window has is switched here, in the order that monitoring
// expects of it.
class WindowMonitorDisplays final : public MonitorDisplays {
public:
    TTrayIcon* trayIcon = nullptr;   // animates while monitoring, still on its first image after
    TLedScanner* Scanner = nullptr;  // a running green light while monitoring, still red after

    void monitoringStarting() override;
    void monitoringStarted() override;
    void monitoringStopped() override;
};

}  // namespace zazirev
