/*
 * Answers, from the Qt platform name alone, whether this session can place its windows, set their
 * opacity and hear when they are minimised. All three answers are false when the name starts with
 * "wayland" and true otherwise. LogWindowSystemLimits logs, at info level, each limit that
 * applies.
 */
#include "desktop/window_system.h"

#include <QGuiApplication>

#include "desktop/desktop_log.h"

namespace zazirev {
namespace {

// Qt's Wayland platforms are "wayland", "wayland-egl" and "wayland-brcm".
bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

bool WindowPositionsKnown() {
    return !onWayland();
}

bool WindowOpacityAvailable() {
    return !onWayland();
}

bool MinimizeReported() {
    return !onWayland();
}

void LogWindowSystemLimits() {
    // A function-local static, so every later call returns at once and the lines appear once per
    // process.
    static bool logged = false;
    if (logged) return;
    logged = true;
    if (!WindowPositionsKnown())
        qCInfo(lcDesktop) << "window positions are the compositor's: the stored position is kept "
                             "as it was, only the size is restored and saved";
    if (!WindowOpacityAvailable())
        qCInfo(lcDesktop) << "window opacity is not available: the compositor offers no way to "
                             "set it; the option is kept for other sessions";
    if (!MinimizeReported())
        qCInfo(lcDesktop) << "the compositor does not report its own minimising: \"Minimize to "
                             "tray\" acts only on the minimise button of a title bar Qt draws, "
                             "and only with a tray";
}

}  // namespace zazirev
