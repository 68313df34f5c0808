// Another program making a burst of copies in a known order: COUNT texts "PREFIX NNN", GAP_MS
// apart, each owned by a window of its own as separate programs would. xclip started in quick
// succession cannot promise that order: its background children may take the clipboard in
// another order than they were started when the machine is busy.
//
// burst_owner COUNT GAP_MS PREFIX
// Prints "done" once the last copy is made, then answers requests until it is terminated.
// Each window answers only while it owns the clipboard and only for requests made at or after
// the time it took it, as owners should, so no request is answered with a later copy's text.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

struct Copy {
    std::string text;
    xcb_timestamp_t since = XCB_CURRENT_TIME;
    bool owner = true;
};

class BurstOwner {
public:
    BurstOwner() : conn_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(conn_)) return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        clipboard_ = intern("CLIPBOARD");
        targets_ = intern("TARGETS");
        utf8String_ = intern("UTF8_STRING");
        timestamp_ = intern("TIMESTAMP");
        timeProbe_ = intern("_ZAZIREV_BURST_TIME");
    }
    ~BurstOwner() { xcb_disconnect(conn_); }
    BurstOwner(const BurstOwner&) = delete;
    BurstOwner& operator=(const BurstOwner&) = delete;

    bool connected() const { return !xcb_connection_has_error(conn_); }

    // Takes the clipboard with a new window holding `text`.
    bool copy(const std::string& text) {
        const xcb_window_t window = xcb_generate_id(conn_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        const xcb_timestamp_t now = serverTime(window);
        copies_[window] = Copy{text, now};
        xcb_set_selection_owner(conn_, window, clipboard_, now);
        auto reply = XcbPtr<xcb_get_selection_owner_reply_t>(xcb_get_selection_owner_reply(
            conn_, xcb_get_selection_owner(conn_, clipboard_), nullptr));
        return reply && reply->owner == window;
    }

    // Answers requests for `ms` milliseconds (forever when negative).
    void serve(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            xcb_flush(conn_);
            while (auto event = XcbPtr<xcb_generic_event_t>(xcb_poll_for_event(conn_)))
                handle(event.get());
            if (xcb_connection_has_error(conn_)) return;
            int timeout = -1;
            if (ms >= 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now());
                if (left.count() <= 0) return;
                timeout = static_cast<int>(left.count());
            }
            pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
            ::poll(&fd, 1, timeout);
        }
    }

private:
    xcb_atom_t intern(const char* name) {
        auto reply = XcbPtr<xcb_intern_atom_reply_t>(xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // The server's time, from the property change an empty append causes. Requests arriving
    // meanwhile are answered, not dropped.
    xcb_timestamp_t serverTime(xcb_window_t window) {
        xcb_change_property(conn_, XCB_PROP_MODE_APPEND, window, timeProbe_, XCB_ATOM_INTEGER, 32,
                            0, nullptr);
        xcb_flush(conn_);
        while (auto event = XcbPtr<xcb_generic_event_t>(xcb_wait_for_event(conn_))) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
                if (notify->window == window && notify->atom == timeProbe_) return notify->time;
            }
            handle(event.get());
        }
        return XCB_CURRENT_TIME;
    }

    void handle(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
            case XCB_SELECTION_CLEAR: {
                const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
                if (auto it = copies_.find(clear->owner); it != copies_.end())
                    it->second.owner = false;
                break;
            }
            case XCB_SELECTION_REQUEST:
                answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
                break;
            default:
                break;
        }
    }

    void answer(const xcb_selection_request_event_t& request) {
        xcb_atom_t property = request.property ? request.property : request.target;
        const auto it = copies_.find(request.owner);
        const bool current = it != copies_.end() && it->second.owner &&
                             (request.time == XCB_CURRENT_TIME || request.time >= it->second.since);
        if (!current) {
            property = XCB_NONE;
        } else if (request.target == targets_) {
            const xcb_atom_t offered[] = {targets_, utf8String_, timestamp_};
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, 3, offered);
        } else if (request.target == utf8String_) {
            const std::string& text = it->second.text;
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                utf8String_, 8, static_cast<uint32_t>(text.size()), text.data());
        } else if (request.target == timestamp_) {
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &it->second.since);
        } else {
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(conn_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(conn_);
    }

    xcb_connection_t* conn_;
    xcb_screen_t* screen_ = nullptr;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t timestamp_ = XCB_NONE;
    xcb_atom_t timeProbe_ = XCB_NONE;
    std::map<xcb_window_t, Copy> copies_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: burst_owner COUNT GAP_MS PREFIX\n", stderr);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int gapMs = std::atoi(argv[2]);
    const int width = static_cast<int>(std::strlen(argv[1]));
    BurstOwner owner;
    if (!owner.connected()) {
        std::fputs("burst_owner: cannot reach the X server\n", stderr);
        return 1;
    }
    for (int i = 1; i <= count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", width, i);
        if (!owner.copy(std::string(argv[3]) + ' ' + number)) {
            std::fprintf(stderr, "burst_owner: copy %d did not take the clipboard\n", i);
            return 1;
        }
        owner.serve(gapMs);
    }
    std::puts("done");
    std::fflush(stdout);
    owner.serve(-1);
    return 0;
}
