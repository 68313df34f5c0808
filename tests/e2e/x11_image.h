#pragma once

#include <QImage>
#include <cstdint>

namespace e2e {

// What the X server shows of a top-level window right now, as a user's screenshot would.
// A null image when the window cannot be read.
QImage grabWindow(uint32_t window);

}  // namespace e2e
