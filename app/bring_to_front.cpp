#include "app/bring_to_front.h"

#include <QApplication>
#include <QWidget>

namespace zazirev {
namespace {

void raise(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

void BringToFront(QWidget& mainWindow) {
    // A box opened during start-up comes before the main window is shown; showing the window
    // early would break that order, and the box is what the user has to answer anyway.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (mainWindow.isVisible()) raise(mainWindow);
        raise(*modal);
        return;
    }
    raise(mainWindow);
}

}  // namespace zazirev
