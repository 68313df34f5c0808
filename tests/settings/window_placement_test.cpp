// Where a saved window placement lands on the screens there are now.
#include <gtest/gtest.h>

#include "storage/window_placement.h"

namespace zazirev {
namespace {

// wanted is the stored rectangle, screens the current monitors, and placed what PlaceOnScreens
// must return.
struct PlacementCase {
    const char* name;
    QRect wanted;
    QList<QRect> screens;  // primary first
    QRect placed;

    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

// Smallest size a placed window may get.
const QSize kMinimum(642, 735);
const QRect kPrimary(0, 0, 1920, 1080);
const QRect kRightMonitor(1920, 0, 1280, 1024);

class WindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, LandsWholeOnAScreen) {
    EXPECT_EQ(PlaceOnScreens(GetParam().wanted, GetParam().screens, kMinimum), GetParam().placed);
}

// A window at x 2000, width 700, whose monitor is gone moves to 1920 - 700 = 1220; y 900 with
// height 800 is lifted to 1080 - 800 = 280; at x 1800 the window has 120 pixels on the primary and
// 580 on the right monitor, so it moves to x 1920 there; 5 x 5 rises to the minimum in place; a
// 640 x 480 screen gets the minimum at its top-left corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    testing::Values(
        PlacementCase{"FitsAndStays", {287, 207, 700, 800}, {kPrimary}, {287, 207, 700, 800}},
        PlacementCase{"OnTheSecondMonitorStays",
                      {2000, 100, 700, 800},
                      {kPrimary, kRightMonitor},
                      {2000, 100, 700, 800}},
        PlacementCase{"MonitorGoneMovesToThePrimary",
                      {2000, 100, 700, 800},
                      {kPrimary},
                      {1220, 100, 700, 800}},
        PlacementCase{
            "FarAwayMovesToThePrimary", {-30000, -30000, 700, 800}, {kPrimary}, {0, 0, 700, 800}},
        PlacementCase{
            "AbsurdSizeIsCutToTheScreen", {10, 10, 100000, 100000}, {kPrimary}, {0, 0, 1920, 1080}},
        PlacementCase{"TooSmallGetsTheMinimum", {100, 100, 5, 5}, {kPrimary}, {100, 100, 642, 735}},
        PlacementCase{
            "HangingOffTheBottomIsLifted", {100, 900, 700, 800}, {kPrimary}, {100, 280, 700, 800}},
        PlacementCase{"MostlyOnTheSecondMonitorGoesThere",
                      {1800, 50, 700, 800},
                      {kPrimary, kRightMonitor},
                      {1920, 50, 700, 800}},
        PlacementCase{"ScreenSmallerThanTheMinimumShowsItsTopLeft",
                      {50, 50, 700, 800},
                      {QRect(0, 0, 640, 480)},
                      {0, 0, 642, 735}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zazirev
