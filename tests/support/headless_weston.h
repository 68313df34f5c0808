#pragma once

#include <QSize>

#include "tests/support/headless_compositor.h"

namespace zazirev::test {

// A headless weston: a compositor without any data-control protocol, as GNOME's is. Its one
// output is large enough for the main window unless told otherwise.
class HeadlessWeston : public HeadlessCompositor {
public:
    explicit HeadlessWeston(QSize output = QSize(1600, 1200)) {
        start({QStringLiteral("weston"), QStringLiteral("--backend=headless-backend.so"),
               QStringLiteral("--socket=%1").arg(QLatin1String(kSocket)),
               QStringLiteral("--width=%1").arg(output.width()),
               QStringLiteral("--height=%1").arg(output.height()),
               QStringLiteral("--idle-time=0")});
    }
};

}  // namespace zazirev::test
