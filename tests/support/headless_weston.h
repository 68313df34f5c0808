#pragma once

#include "tests/support/headless_compositor.h"

namespace zazirev::test {

// A headless weston: a compositor without any data-control protocol, as GNOME's is. Its one
// output is large enough for the main window.
class HeadlessWeston : public HeadlessCompositor {
public:
    HeadlessWeston() {
        start({QStringLiteral("weston"), QStringLiteral("--backend=headless-backend.so"),
               QStringLiteral("--socket=%1").arg(QLatin1String(kSocket)),
               QStringLiteral("--width=1600"), QStringLiteral("--height=1200"),
               QStringLiteral("--idle-time=0")});
    }
};

}  // namespace zazirev::test
