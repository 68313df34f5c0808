// The least a collector must do for each copy: read the CLIPBOARD text over plain xcb and write
// it durably to a file (temporary file, fsync, rename, fsync of the folder: the steps Zazirev's
// saves take). The floor for scripts/measure-capture-burst.sh.
//
//   zazirev_minimal_collector FILE
//   zazirev_minimal_collector --owners
//
// Prints "ready" once it watches the clipboard; runs until killed. With --owners it reads
// nothing and prints "owner MS" at each new owner of the clipboard, MS the time the news came
// on CLOCK_MONOTONIC in milliseconds: the stopwatch that starts when a copy is there to read.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t intern(xcb_connection_t* conn, const char* name) {
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void saveDurably(const std::string& path, const std::vector<char>& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !writeAll(fd, "\xEF\xBB\xBF", 3) || !writeAll(fd, text.data(), text.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror("saving");
        return;
    }
    const std::string folder = path.substr(0, path.find_last_of('/') + 1) + ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zazirev_minimal_collector FILE | --owners\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    const bool ownersOnly = path == "--owners";
    int screenNumber = 0;
    xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn)) return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(conn);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    const xcb_atom_t clipboard = intern(conn, "CLIPBOARD");
    const xcb_atom_t utf8 = intern(conn, "UTF8_STRING");
    const xcb_atom_t incr = intern(conn, "INCR");
    const xcb_atom_t property = intern(conn, "_MINIMAL_COLLECTOR");

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(conn, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) return 1;
    std::free(xcb_xfixes_query_version_reply(conn, xcb_xfixes_query_version(conn, 5, 0), nullptr));
    xcb_xfixes_select_selection_input(conn, window, clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(conn);
    std::puts("ready");
    std::fflush(stdout);

    std::vector<char> text;
    bool incremental = false;  // pieces of the current copy are coming
    bool copyWaiting = false;  // a newer copy came during a transfer
    auto ask = [&] {
        xcb_convert_selection(conn, window, clipboard, utf8, property, XCB_CURRENT_TIME);
        xcb_flush(conn);
    };
    // The whole property, taken off our window in the same request.
    auto take = [&] {
        return XcbPtr<xcb_get_property_reply_t>(
            xcb_get_property_reply(conn,
                                   xcb_get_property(conn, 1, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr));
    };
    auto append = [&](const xcb_get_property_reply_t* reply) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
        text.insert(text.end(), data, data + xcb_get_property_value_length(reply));
    };
    auto finished = [&] {
        saveDurably(path, text);
        incremental = false;
        if (copyWaiting) {
            copyWaiting = false;
            ask();
        }
    };

    while (XcbPtr<xcb_generic_event_t> event{xcb_wait_for_event(conn)}) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* notify =
                reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event.get());
            if (notify->owner == XCB_NONE) continue;
            if (ownersOnly) {
                std::printf("owner %.3f\n", monotonicMs());
                std::fflush(stdout);
                continue;
            }
            if (incremental)
                copyWaiting = true;
            else
                ask();
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.get());
            if (notify->property == XCB_NONE) continue;
            text.clear();
            const auto reply = take();  // deleting an INCR mark asks for the first piece
            xcb_flush(conn);
            if (!reply) continue;
            if (reply->type == incr) {
                incremental = true;
                if (xcb_get_property_value_length(reply.get()) >= 4)
                    text.reserve(
                        *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
                continue;
            }
            append(reply.get());
            finished();
        } else if (type == XCB_PROPERTY_NOTIFY && incremental) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
            if (notify->atom != property || notify->state != XCB_PROPERTY_NEW_VALUE) continue;
            const auto reply = take();  // the deletion asks for the next piece
            xcb_flush(conn);
            if (!reply) continue;
            if (xcb_get_property_value_length(reply.get()) == 0) {
                finished();
            } else {
                append(reply.get());
            }
        }
    }
    xcb_disconnect(conn);
    return 0;
}
