#include "app/window_opacity.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

#include "desktop/window_system.h"

namespace zazirev {

std::optional<int> BlendLevel(int opacity) {
    if (opacity >= 255) return std::nullopt;
    return std::max(opacity, 0);
}

void ApplyWindowOpacity(QWidget* window, int opacity) {
    // Where the compositor decides it, the setting stays stored for sessions that can use it.
    if (!WindowOpacityAvailable()) return;
    const std::optional<int> level = BlendLevel(opacity);
    window->setWindowOpacity(level ? *level / 255.0 : 1.0);
    // The property change waits in the connection's buffer until the next flush; the user is
    // typing and expects to see it now.
    if (window->isVisible()) QGuiApplication::sync();
}

}  // namespace zazirev
