#pragma once

#include <optional>

class QWidget;

namespace zazirev {

// The blend level (0 transparent to 255 opaque) an opacity setting gives the window; nullopt
// when blending is off (255 or more). A typed value below 0 blends at 0.
std::optional<int> BlendLevel(int opacity);

// Applies an opacity setting to a top-level window. On X11 this is the window's
// _NET_WM_WINDOW_OPACITY property, removed when blending is off; on Wayland nothing (no protocol
// lets a client set it).
void ApplyWindowOpacity(QWidget* window, int opacity);

}  // namespace zazirev
