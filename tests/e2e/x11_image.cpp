/*
 * Copies what the X server currently shows of a window into a QImage over its own short-lived XCB
 * connection. It reads the window's geometry, asks for a Z-pixmap of the whole window with all
 * planes, and copies the pixels only when the byte count fits.
 */
#include "tests/e2e/x11_image.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace e2e {

QImage grabWindow(uint32_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QImage image;
    if (!xcb_connection_has_error(connection)) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        // Only depth 24 is read. Any other depth, a failed geometry request or a failed connection
        // returns the null image.
        if (geometry && geometry->depth == 24) {
            xcb_get_image_reply_t* reply =
                xcb_get_image_reply(connection,
                                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                  0, geometry->width, geometry->height, ~0u),
                                    nullptr);
            // Depth 24 in 32-bit pixels, little-endian: the layout of QImage::Format_RGB32.
            const int bytes = geometry->width * geometry->height * 4;
            // A 200×100 window must give 80,000 bytes. Any other length leaves the image null.
            if (reply && xcb_get_image_data_length(reply) == bytes) {
                image = QImage(geometry->width, geometry->height, QImage::Format_RGB32);
                std::memcpy(image.bits(), xcb_get_image_data(reply), bytes);
            }
            std::free(reply);
        }
        std::free(geometry);
    }
    xcb_disconnect(connection);
    return image;
}

}  // namespace e2e
