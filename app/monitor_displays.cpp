#include "app/monitor_displays.h"

namespace zazirev {

void WindowMonitorDisplays::monitoringStarting() {}

void WindowMonitorDisplays::monitoringStarted() {}

void WindowMonitorDisplays::monitoringStopped() {}

}  // namespace zazirev
