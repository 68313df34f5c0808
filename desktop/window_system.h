#pragma once

namespace zazirev {

// What the window system lets a program do with its own top-level windows. On X11 a program
// knows and sets where its windows are, sets their opacity and hears when they are minimised.
// A Wayland compositor keeps all three to itself: xdg-shell tells a client neither its position
// nor that the compositor minimised it, and has no opacity request. (A minimise the program asks
// for itself, as from a title bar that Qt draws, is still seen.)
bool WindowPositionsKnown();
bool WindowOpacityAvailable();
bool MinimizeReported();

// Says once in the log which of the above this session lacks, and what follows for the user.
void LogWindowSystemLimits();

}  // namespace zazirev
