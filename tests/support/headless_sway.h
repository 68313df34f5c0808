#pragma once

#include "tests/support/headless_compositor.h"

namespace zazirev::test {

struct SwayOptions {
    // Xwayland started at once, for X11 programs; its display is xDisplay().
    bool xwayland = false;
    // More lines of sway configuration.
    QString config;
};

// A headless sway (wlroots), with the data-control protocols.
class HeadlessSway : public HeadlessCompositor {
public:
    explicit HeadlessSway(SwayOptions options = {}) {
        QString config = options.config + QLatin1Char('\n');
        if (options.xwayland) {
            // sway hands the display of its Xwayland to what it starts. An Xwayland of "nobody"
            // admits no one else: root, when the test is root, is let in first.
            config +=
                QStringLiteral(
                    "xwayland force\n"
                    "exec sh -c '%1printf %s \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x-display.new\" && "
                    "mv \"$XDG_RUNTIME_DIR/x-display.new\" \"$XDG_RUNTIME_DIR/x-display\"'\n")
                    .arg(asRoot() ? QStringLiteral("xhost +si:localuser:root >/dev/null; ")
                                  : QString());
        } else {
            config += QStringLiteral("xwayland disable\n");
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        start({QStringLiteral("sway"), QStringLiteral("-c"),
               writeFile(QStringLiteral("sway.config"), config.toUtf8())},
              env);
        if (options.xwayland)
            xwaylandReady_ = HeadlessCompositor::ready() &&
                             QTest::qWaitFor([&] { return !xDisplay().isEmpty(); }, 10000);
    }

    bool ready() const { return HeadlessCompositor::ready() && xwaylandReady_; }

    // The X display of sway's Xwayland (":N"), empty without one.
    QString xDisplay() const { return readFile(QStringLiteral("x-display")); }

private:
    bool xwaylandReady_ = true;
};

}  // namespace zazirev::test
