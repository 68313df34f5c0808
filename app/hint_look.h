#pragma once

#include <QColor>

namespace zazirev {

// The application's hint look and timing: tooltip colour RGB(144, 192, 192), 150 ms before a
// tooltip shows, 20 ms when the pointer moves on to the next control while a tooltip is up, and
// the hide pause (how long a tooltip stays), which the user sets.
inline constexpr int kHintPauseMs = 150;
inline constexpr int kHintShortPauseMs = 20;
inline constexpr int kDefaultHintHidePauseMs = 4000;
QColor hintColor();

// Applies the colour and the delays to the whole application; safe to call again.
void ApplyHintLook();

// How long a tooltip stays, in milliseconds (at least 1).
void SetHintHidePause(int milliseconds);
int HintHidePause();

// The application's tooltip switch: off, no tooltip appears. On until switched off.
void SetTooltipsEnabled(bool enabled);
bool TooltipsEnabled();

}  // namespace zazirev
