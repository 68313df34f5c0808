#pragma once

class QWidget;

namespace zazirev {

// Brings the program to the user: a modal box that is up (the welcome or an error box) comes
// first; otherwise the main window is shown again if it was hidden (in the tray), restored if
// it was minimised (keeping maximised), raised and given the focus.
void BringToFront(QWidget& mainWindow);

}  // namespace zazirev
