/*
 * Finds, drives and closes top-level windows on the current X display. Most helpers shell out to
 * xdotool through runTool and parse its newline-separated window ids. requestClose and
 * CoveringWindow talk XCB directly instead. CoveringWindow holds its own connection for its whole
 * life, so its window lasts exactly as long as the object.
 */
#include "tests/e2e/x11_window.h"

#include <xcb/xcb.h>

#include <QProcess>
#include <cstring>
#include <thread>

namespace e2e {
namespace {

// Waits up to ten seconds for the tool, then returns its trimmed standard output. A tool that
// fails or is missing gives an empty string.
QString runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 0, so the server creates the atom if it is not yet interned.
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request yields XCB_ATOM_NONE rather than a garbage atom.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

std::optional<uint32_t> findWindow(const QString& namePattern, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The do-while tries at least once, so a zero timeout still makes one search. Retries come
    // every 50 ms until the deadline.
    do {
        const QString out = runTool("xdotool", {"search", "--onlyvisible", "--name", namePattern});
        // When several windows match, the first id xdotool prints is taken.
        if (!out.isEmpty()) return out.split('\n').first().toUInt();
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool windowGone(uint32_t window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        // The pattern "." matches any visible window whose name has at least one character. The
        // window counts as gone once its decimal id is no longer in that list, and an empty
        // listing also counts as gone.
        const QString out = runTool("xdotool", {"search", "--onlyvisible", "--name", "."});
        if (!out.split('\n').contains(QString::number(window))) return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

QString visibleWindows() {
    QString list;
    const QString ids = runTool("xdotool", {"search", "--onlyvisible", "--name", "."});
    // SkipEmptyParts makes an empty search give an empty string instead of one line with a blank
    // id. Each id costs one more xdotool call for its name.
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
        list += id + ' ' + runTool("xdotool", {"getwindowname", id}) + '\n';
    return list;
}

void requestClose(uint32_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // Without a connection nothing is sent.
    if (xcb_connection_has_error(connection)) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes data32 the payload: the WM_DELETE_WINDOW atom and a timestamp, as the
    // WM_PROTOCOLS client message expects.
    event.format = 32;
    event.window = window;
    event.type = internAtom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
    // With an empty event mask and no propagation, the X server delivers the event to the client
    // that created the destination window.
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so the server has taken the message before this connection goes away.
    const auto cookie = xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event));
    // The check blocks until the server has answered. Any error reply is freed unread.
    std::free(xcb_request_check(connection, cookie));
    xcb_disconnect(connection);
}

void pressKey(uint32_t window, const QString& key) {
    // The --sync flag waits until the focus has actually moved, so the key below reaches this
    // window.
    runTool("xdotool", {"windowfocus", "--sync", QString::number(window)});
    // The --clearmodifiers flag releases modifiers that happen to be held, so the key arrives
    // unmodified.
    runTool("xdotool", {"key", "--clearmodifiers", key});
}

}  // namespace e2e

namespace e2e {

void clickAt(uint32_t window, int x, int y) {
    // Coordinates are relative to the window. The --sync flag waits for the pointer to arrive
    // before the chained left-button click.
    runTool("xdotool", {"mousemove", "--sync", "--window", QString::number(window),
                        QString::number(x), QString::number(y), "click", "1"});
}

void typeText(uint32_t window, const QString& text) {
    runTool("xdotool", {"windowfocus", "--sync", QString::number(window)});
    // Keys are typed with a 20 ms delay between them.
    runTool("xdotool", {"type", "--delay", "20", text});
}

int countWindows(const QString& namePattern) {
    const QString out = runTool("xdotool", {"search", "--onlyvisible", "--name", namePattern});
    // With no match the output is empty and SkipEmptyParts gives 0.
    return static_cast<int>(out.split('\n', Qt::SkipEmptyParts).size());
}

CoveringWindow::CoveringWindow() : connection_(xcb_connect(nullptr, nullptr)) {
    // On a failed connection window_ stays 0 and no window is created.
    if (xcb_connection_has_error(connection_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // Override-redirect: placed and stacked as asked, with or without a window manager.
    const uint32_t values[] = {screen->white_pixel, 1};
    // The window sits at 0,0 with the root's full size and no border.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    // A newly mapped window goes on top of its siblings.
    xcb_map_window(connection_, window_);
    // A round trip: the window is up before the test goes on.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Closing the connection makes the server destroy this client's window, which uncovers the screen.
CoveringWindow::~CoveringWindow() {
    xcb_disconnect(connection_);
}

bool CoveringWindow::isBelow(uint32_t window) const {
    // The root's children come bottom to top.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Without a reply, nothing counts as above.
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr);
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    int self = -1, other = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == window_) self = i;
        if (children[i] == window) other = i;
    }
    std::free(tree);
    // self stays -1 if the covering window is missing. Children [A, cover, W] give self 1 and
    // other 2, so W is above and the result is true.
    return self >= 0 && other > self;
}

}  // namespace e2e
