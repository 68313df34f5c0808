#pragma once

#include "capture/clipboard_monitor.h"

namespace zazirev {

class TLedScanner;

// The window's displays of the monitoring state. Monitor and Stop drive them through the
// clipboard monitor; each display the window has is switched here, in the order that monitoring
// expects of it.
class WindowMonitorDisplays final : public MonitorDisplays {
public:
    void monitoringStarting() override;
    void monitoringStarted() override;
    void monitoringStopped() override;

    TLedScanner* Scanner = nullptr;
};

}  // namespace zazirev
