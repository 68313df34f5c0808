#pragma once

namespace zazirev {

// What the window system lets a program do with its own top-level windows. On X11 a program
// knows and sets where its windows are, sets their opacity and hears when they are minimised.
// A Wayland compositor keeps all three to itself: xdg-shell tells a client neither its position
// nor that it was minimised, and has no opacity request.
bool WindowPositionsKnown();
bool WindowOpacityAvailable();
bool MinimizeReported();

// Says once in the log which of the above this session lacks, and what follows for the user.
void LogWindowSystemLimits();

}  // namespace zazirev
