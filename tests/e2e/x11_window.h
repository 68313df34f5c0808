#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace e2e {

using namespace std::chrono_literals;

// Top-level windows of the test's X display, found and driven the way a user's desktop would.
std::optional<uint32_t> findWindow(const QString& namePattern, std::chrono::milliseconds timeout);
bool windowGone(uint32_t window, std::chrono::milliseconds timeout);
// "id name" of every visible window, for failure messages.
QString visibleWindows();
// Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
void requestClose(uint32_t window);
// Focuses the window and types a key (xdotool key names: "Return", "F9").
void pressKey(uint32_t window, const QString& key);
// Clicks the left button at a point of the window (window coordinates).
void clickAt(uint32_t window, int x, int y);
// Focuses the window and types the text as key presses.
void typeText(uint32_t window, const QString& text);
// How many visible windows have a name that matches.
int countWindows(const QString& namePattern);

// A plain window of the test's own over the whole screen, on top of every other, as another
// program's window in front of ours would; gone with the object.
class CoveringWindow {
public:
    CoveringWindow();
    ~CoveringWindow();
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;

    uint32_t id() const { return window_; }
    // True when `window` is stacked above this one.
    bool isBelow(uint32_t window) const;

private:
    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
};

}  // namespace e2e
