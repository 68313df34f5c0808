#pragma once

#include <QColor>

namespace zazirev {

// The application's fixed hint look: tooltip colour RGB(144, 192, 192), 150 ms before a tooltip
// shows. (Moving from one hinted control to the next while a tooltip is up shows the next one
// at once, which is what the short 20 ms pause asks for.)
inline constexpr int kHintPauseMs = 150;
inline constexpr int kHintShortPauseMs = 20;
QColor hintColor();

// Applies the colour and the delays to the whole application; safe to call again.
void ApplyHintLook();

}  // namespace zazirev
