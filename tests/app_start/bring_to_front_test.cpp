// The running window comes back to the user whatever state it was left in.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "app/bring_to_front.h"
#include "tests/support/case_name.h"

namespace {

// before is set on a shown window, hidden then hides it as the tray does, and after is the state
// BringToFront must leave.
struct WindowState {
    const char* name;
    Qt::WindowStates before;
    bool hidden;
    Qt::WindowStates after;
};

using zazirev::test::PrintTo;

class BringToFront : public ::testing::TestWithParam<WindowState> {};

TEST_P(BringToFront, ShowsAndRestoresTheWindow) {
    QMainWindow window;
    window.show();
    window.setWindowState(GetParam().before);
    if (GetParam().hidden) window.hide();

    zazirev::BringToFront(window);

    EXPECT_TRUE(window.isVisible());
    // The active flag is masked off since focus is up to the window manager and not part of what
    // is checked.
    EXPECT_EQ(window.windowState() & ~Qt::WindowActive, GetParam().after);
}

// Minimising from maximised must come back maximised; every other case ends in the plain state.
INSTANTIATE_TEST_SUITE_P(
    States, BringToFront,
    ::testing::Values(
        WindowState{"Normal", Qt::WindowNoState, false, Qt::WindowNoState},
        WindowState{"Minimised", Qt::WindowMinimized, false, Qt::WindowNoState},
        WindowState{"MinimisedFromMaximised", Qt::WindowMinimized | Qt::WindowMaximized, false,
                    Qt::WindowMaximized},
        WindowState{"HiddenInTheTray", Qt::WindowNoState, true, Qt::WindowNoState},
        WindowState{"HiddenWhileMinimised", Qt::WindowMinimized, true, Qt::WindowNoState}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
