// The LED scanner: stepping and geometry as plain logic, and the widget rendered into images.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "widgets/led_scanner.h"
#include "widgets/led_scanner_model.h"

using namespace zazirev;

namespace {

// Fills the image magenta before rendering, so any pixel the widget leaves unpainted stays magenta
// and fails a colour check instead of matching by chance.
QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// Resolves a TColor through the widget's own palette, so expectations for system colours such as
// clBtnHighlight follow whatever palette the test runs under.
QRgb resolved(const QWidget& widget, TColor color) {
    return ColorToRGB(color, widget.palette());
}

// The LED each rendered LED rectangle shows lit (0 for none); -1 when an LED is in neither
// colour or more than one is lit.
int litInImage(const QImage& image, const LedLayout& layout, QRgb out, QRgb on) {
    // Holds the 1-based index of the one LED found in the on colour; finding a second one returns
    // -1.
    int lit = 0;
    // LEDs are numbered from 1, as ledRect takes them, up to howManyLeds inclusive.
    for (int i = 1; i <= layout.howManyLeds(); ++i) {
        const QRect r = layout.ledRect(i);
        // Every pixel of the rectangle must equal its top-left pixel, so a partly drawn or
        // overlapped LED gives -1 rather than a colour.
        const QRgb first = image.pixel(r.topLeft());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) != first) return -1;
        if (first == on) {
            if (lit != 0) return -1;
            lit = i;
        } else if (first != out) {
            return -1;
        }
    }
    // Stays 0 when every LED showed the out colour.
    return lit;
}

// ---------------------------------------------------------------------------------------------
// Stepping

struct StepCase {
    // Becomes the test name through the lambda given to INSTANTIATE_TEST_SUITE_P.
    std::string name;
    TScanMode mode;
    int leds;
    std::vector<int> lit;  // LED lit after each tick from LedPos 1, LedWay true; 0 = none
};
using zazirev::test::PrintTo;

class Stepping : public ::testing::TestWithParam<StepCase> {};

// One MoveLed then one litLed per expected entry; the runner starts at LED 1 heading right, so the
// lists show, for example, two dark steps past each end before the light comes back in.
TEST_P(Stepping, LightsTheLedsInTurnOverAFullCycle) {
    const StepCase& c = GetParam();
    LedRunner runner;
    std::vector<int> lit;
    for (size_t i = 0; i < c.lit.size(); ++i) {
        runner.MoveLed(c.mode, c.leds);
        lit.push_back(runner.litLed(c.leds));
    }
    EXPECT_EQ(lit, c.lit);
}

// Gives 29 steps for 12 LEDs: 11 rightwards (2..12), two dark, 12 leftwards (12..1), two dark,
// then 1 and 2, the same shape as the three-LED case.
std::vector<int> backAndForth12() {
    // From LED 1 going right: 2..12, off the end, the turn, 12..1, off the end, the turn, 1.
    std::vector<int> lit;
    for (int i = 2; i <= 12; ++i) lit.push_back(i);
    lit.insert(lit.end(), {0, 0});
    for (int i = 12; i >= 1; --i) lit.push_back(i);
    lit.insert(lit.end(), {0, 0, 1, 2});
    return lit;
}

// In every case the one-way modes also pass through two dark steps before restarting at their
// first LED.
INSTANTIATE_TEST_SUITE_P(
    Modes, Stepping,
    ::testing::Values(
        StepCase{"BothThree", smBoth, 3, {2, 3, 0, 0, 3, 2, 1, 0, 0, 1, 2, 3, 0, 0}},
        StepCase{"LeftToRightThree", smLeftToRight, 3, {2, 3, 0, 0, 1, 2, 3, 0, 0, 1}},
        StepCase{"RightToLeftThree", smRightToLeft, 3, {0, 0, 3, 2, 1, 0, 0, 3, 2, 1}},
        StepCase{"OneLedBoth", smBoth, 1, {0, 0, 1, 0, 0, 1, 0, 0}},
        StepCase{"BothTwelveAsInTheWindow", smBoth, 12, backAndForth12()}),
    [](const auto& info) { return info.param.name; });

// Two smBoth moves take LED 1 to 3; switching to smRightToLeft steps from 3 to 2 and sets LedWay
// false rather than restarting at an end.
TEST(Stepping, ModeChangeTakesEffectFromTheCurrentPosition) {
    LedRunner runner;  // LED 1, rightwards
    runner.MoveLed(smBoth, 5);
    runner.MoveLed(smBoth, 5);
    ASSERT_EQ(runner.litLed(5), 3);
    runner.MoveLed(smRightToLeft, 5);
    EXPECT_EQ(runner.litLed(5), 2);
    EXPECT_FALSE(runner.LedWay);
    // Back and forth goes on in the direction the one-way mode left.
    runner.MoveLed(smBoth, 5);
    // smBoth keeps the leftward direction it finds, so the next step is 1, not 3.
    EXPECT_EQ(runner.litLed(5), 1);
}

// From position 9 heading left with only 3 LEDs, ticks reach 8, 7, 6, 5 and 4, all dark, and only
// the sixth tick lights LED 3.
TEST(Stepping, PositionBeyondFewerLedsLightsNothingUntilItReturns) {
    LedRunner runner;
    runner.LedPos = 9;
    runner.LedWay = false;
    std::vector<int> lit;
    for (int i = 0; i < 8; ++i) {
        runner.MoveLed(smBoth, 3);
        lit.push_back(runner.litLed(3));
    }
    EXPECT_EQ(lit, (std::vector<int>{0, 0, 0, 0, 0, 3, 2, 1}));
}

// ---------------------------------------------------------------------------------------------
// Geometry

struct LayoutCase {
    std::string name;
    QSize size;
    LedBevels bevels;
    int leds;
    TAlign align;
    QSize expectedSize;
    int border, ledW, ledH;
};

class Geometry : public ::testing::TestWithParam<LayoutCase> {};

// The checks require the first LED to start one pixel inside the border and each later LED to
// start LedW + 1 past the one before, leaving a one-pixel gap.
TEST_P(Geometry, LaysTheRowOutAndCorrectsTheSize) {
    const LayoutCase& c = GetParam();
    TLedScanner scanner;
    scanner.SetAlign(c.align);
    scanner.SetBevelOuter(c.bevels.outer);
    scanner.SetBevelInner(c.bevels.inner);
    scanner.SetBevelWidth(c.bevels.width);
    scanner.SetHowManyLeds(c.leds);
    scanner.resize(c.size);

    const LedLayout& layout = scanner.layout();
    EXPECT_EQ(scanner.size(), c.expectedSize);
    EXPECT_EQ(layout.Border, c.border);
    EXPECT_EQ(layout.LedW, c.ledW);
    EXPECT_EQ(layout.LedH, c.ledH);
    ASSERT_EQ(layout.howManyLeds(), c.leds);
    EXPECT_EQ(layout.LedX[0], c.border + 1);
    for (int i = 1; i < c.leds; ++i) EXPECT_EQ(layout.LedX[i], layout.LedX[i - 1] + c.ledW + 1);
}

// Width is 2*Border + LedW*leds + leds+1 gaps, and height is 2*Border + LedH + 2. Defaults:
// (82-2-8)/7 = 10, so 2+70+8 = 80, and 12-2-2 = 8. Twelve in 30: (30-13)/12 = 1, giving 25; in 20
// the width is 0, widened to 1. Two bevels of 2 give Border 4: (100-8-6)/5 = 17, giving 99. With
// alTop the width stays 158 although 157 would fit. Bevels of 200 give Border 400 and 803. With
// alClient a size too small for 1x1 LEDs is kept.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Geometry,
    ::testing::Values(
        LayoutCase{"ConstructorDefaultsShrinkTo80",
                   {82, 12},
                   {bvNone, bvRaised, 1},
                   7,
                   alNone,
                   {80, 12},
                   1,
                   10,
                   8},
        LayoutCase{
            "TwelveIn30Shrinks", {30, 17}, {bvNone, bvNone, 1}, 12, alNone, {25, 17}, 0, 1, 15},
        LayoutCase{
            "TwelveIn20Widens", {20, 17}, {bvNone, bvNone, 1}, 12, alNone, {25, 17}, 0, 1, 15},
        LayoutCase{
            "TwoHighGrowsToThree", {25, 2}, {bvNone, bvNone, 1}, 12, alNone, {25, 3}, 0, 1, 1},
        LayoutCase{
            "TwoBevelsOfTwo", {100, 20}, {bvLowered, bvRaised, 2}, 5, alNone, {99, 20}, 4, 17, 10},
        LayoutCase{"WindowsRowKeepsItsWidthWhenAlignedTop",
                   {158, 17},
                   {bvNone, bvNone, 1},
                   12,
                   alTop,
                   {158, 17},
                   0,
                   12,
                   15},
        LayoutCase{"ThickBevelsAddUpWithoutWrapping",
                   {10, 10},
                   {bvRaised, bvLowered, 200},
                   1,
                   alNone,
                   {803, 803},
                   400,
                   1,
                   1},
        LayoutCase{"DictatedSizeTooSmallIsKept",
                   {10, 2},
                   {bvNone, bvNone, 1},
                   12,
                   alClient,
                   {10, 2},
                   0,
                   1,
                   1}),
    [](const auto& info) { return info.param.name; });

// 0 reads back as 1 and 200 as 100; the layout's count follows the property each time.
TEST(Geometry, HowManyLedsIsClampedTo1Through100) {
    TLedScanner scanner;
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {100, 100}, {200, 100}};
    for (const auto& [set, read] : cases) {
        scanner.SetHowManyLeds(set);
        EXPECT_EQ(scanner.HowManyLeds(), read) << "set " << set;
        EXPECT_EQ(scanner.layout().howManyLeds(), read) << "set " << set;
    }
}

// ---------------------------------------------------------------------------------------------
// What the control shows

TEST(Drawing, ConstructorDefaultsShowARaisedFrameAndSevenDarkRedLeds) {
    // A freshly built scanner renders at 80x12 with no resize.
    TLedScanner scanner;
    const QImage image = rendered(scanner);
    ASSERT_EQ(image.size(), QSize(80, 12));
    const QRgb highlight = resolved(scanner, clBtnHighlight);
    const QRgb shadow = resolved(scanner, clBtnShadow);
    const QRgb background = resolved(scanner, clWindow);
    // Without distinct colours the frame probes could not tell the highlight side from the shadow
    // side.
    ASSERT_NE(highlight, shadow);
    const QRgb darkRed = qRgb(128, 0, 0);

    struct Probe {
        const char* what;
        QPoint at;
        QRgb colour;
    };
    // The shadow edges own the two shared corners, (79,0) and (0,11); the one-pixel gap between
    // border and LEDs shows the window colour.
    const std::vector<Probe> probes = {
        {"top-left corner", {0, 0}, highlight},
        {"top row's right end", {79, 0}, shadow},
        {"left column's bottom end", {0, 11}, shadow},
        {"bottom-right corner", {79, 11}, shadow},
        {"top row", {40, 0}, highlight},
        {"left column", {0, 6}, highlight},
        {"background above the first LED", {2, 1}, background},
        {"background left of the first LED", {1, 2}, background},
        {"first LED's top-left", {2, 2}, darkRed},
        {"first LED's bottom-right", {11, 9}, darkRed},
        {"gap after the first LED", {12, 5}, background},
        {"second LED", {13, 5}, darkRed},
        {"last LED's right column", {77, 5}, darkRed},
        {"background right of the last LED", {78, 5}, background},
        {"background below the LEDs", {5, 10}, background},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.at), p.colour) << p.what << " at " << p.at.x() << "," << p.at.y();
}

// With width 2 on both bevels, rings 0–1 are raised and rings 2–3 lowered with the colours
// swapped; the gap is at 4 and the first LED at 5.
TEST(Drawing, NestedBevelsDrawRingsInTheirOwnColours) {
    TLedScanner scanner;
    scanner.SetBevelWidth(2);
    scanner.SetBevelInner(bvLowered);  // outer raised, inner lowered: Border 4
    scanner.resize(60, 20);
    const QImage image = rendered(scanner);
    const QRgb hi = resolved(scanner, clBtnHighlight), sh = resolved(scanner, clBtnShadow);
    const int w = scanner.width();
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    const std::vector<Probe> probes = {// Outer rings 0 and 1: raised.
                                       {{0, 0}, hi},
                                       {{1, 1}, hi},
                                       {{w - 1, 0}, sh},
                                       {{w - 2, 1}, sh},
                                       {{1, 18}, sh},
                                       {{w - 1, 19}, sh},
                                       // Inner rings 2 and 3: lowered.
                                       {{2, 2}, sh},
                                       {{3, 3}, sh},
                                       {{w - 3, 2}, hi},
                                       {{w - 4, 3}, hi},
                                       {{2, 17}, hi},
                                       {{3, 16}, hi},
                                       {{w - 4, 16}, hi}};
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.at), p.colour) << p.at.x() << "," << p.at.y();
    EXPECT_EQ(image.pixel(4, 4), resolved(scanner, clWindow));
    EXPECT_EQ(image.pixel(5, 5), qRgb(128, 0, 0));
}

// Before any tick no LED is lit; the ticks then follow the same three-LED back-and-forth as the
// stepping table, read back from rendered pixels in the yellow pair.
TEST(Drawing, EachTickShowsExactlyTheLitLedOfItsStep) {
    TLedScanner scanner;
    scanner.SetHowManyLeds(3);
    scanner.SetScanColor(scYellow);
    const std::vector<int> expected = {2, 3, 0, 0, 3, 2, 1, 0, 0, 1};
    const QRgb out = qRgb(128, 128, 0), on = qRgb(255, 255, 0);
    EXPECT_EQ(litInImage(rendered(scanner), scanner.layout(), out, on), 0);
    for (size_t tick = 0; tick < expected.size(); ++tick) {
        scanner.TimerTick();
        EXPECT_EQ(litInImage(rendered(scanner), scanner.layout(), out, on), expected[tick])
            << "tick " << tick + 1;
    }
}

// Going by the expectations, setting the same scan colour, the mode or the speed keeps a lit LED,
// while setting the background colour or the inner bevel leaves every LED dark.
TEST(Drawing, RedrawingChangesDarkenTheLitLedAndUnchangedValuesDrawNothing) {
    TLedScanner scanner;
    scanner.SetScanColor(scBlue);
    const QRgb out = qRgb(0, 0, 128), on = qRgb(0, 0, 255);
    // Each call ticks first so an LED is lit before the change; the EXPECT_NE confirms that
    // precondition.
    const auto litAfter = [&](auto change) {
        scanner.TimerTick();
        EXPECT_NE(scanner.shownLit(), 0);
        change();
        return litInImage(rendered(scanner), scanner.layout(), out, on);
    };
    EXPECT_NE(litAfter([&] { scanner.SetScanColor(scBlue); }), 0);
    EXPECT_NE(litAfter([&] { scanner.SetScanMode(smLeftToRight); }), 0);
    EXPECT_NE(litAfter([&] { scanner.SetScanSpeed(50); }), 0);
    EXPECT_EQ(litAfter([&] { scanner.SetColor(RGB(1, 2, 3)); }), 0);
    EXPECT_EQ(litAfter([&] { scanner.SetBevelInner(bvLowered); }), 0);
    // The scheme change itself: every LED dark in the new pair.
    scanner.TimerTick();
    scanner.SetScanColor(scGreen);
    EXPECT_EQ(litInImage(rendered(scanner), scanner.layout(), qRgb(0, 128, 0), qRgb(0, 255, 0)), 0);
}

// ---------------------------------------------------------------------------------------------
// The timer

QTimer* timerOf(TLedScanner& scanner) {
    // Returns the first QTimer child, or null, so the tests see the timer only while the scanner
    // owns one as a child.
    return scanner.findChild<QTimer*>();
}

// Speed 250 set before scanning creates no timer; scanning makes an active timer with that
// interval. Speed 0 stops but keeps it, and speed set while not scanning is stored without
// creating a timer.
TEST(Timer, ExistsOnlyWhileScanningAndFollowsScanSpeed) {
    TLedScanner scanner;
    scanner.SetScanSpeed(250);
    EXPECT_EQ(timerOf(scanner), nullptr);

    scanner.SetScanning(true);
    ASSERT_NE(timerOf(scanner), nullptr);
    EXPECT_TRUE(timerOf(scanner)->isActive());
    EXPECT_EQ(timerOf(scanner)->interval(), 250);
    // Nothing moves or lights at once; the first tick is one interval away.
    EXPECT_EQ(scanner.runner().LedPos, 1);
    EXPECT_EQ(scanner.shownLit(), 0);

    scanner.SetScanSpeed(40);
    EXPECT_EQ(timerOf(scanner)->interval(), 40);
    scanner.SetScanSpeed(0);
    EXPECT_FALSE(timerOf(scanner)->isActive());

    scanner.SetScanning(false);
    EXPECT_EQ(timerOf(scanner), nullptr);
    scanner.SetScanSpeed(30);
    EXPECT_EQ(timerOf(scanner), nullptr);
    EXPECT_EQ(scanner.ScanSpeed(), 30);
}

// Polls often enough to see every step of a timer ticking every 30 ms.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    // Each pass runs the event loop for 1 ms so queued timer ticks are delivered; returns false
    // once timeoutMs has passed with the condition still false.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(1);
    }
    return true;
}

// At 30 ms per tick in smLeftToRight, the test waits for position 3, stops, then waits 100 ms
// (more than three intervals) to show the light stays at 3, still drawn lit in the default red
// pair.
TEST(Timer, RealTicksMoveTheLightAndStoppingKeepsTheLastPicture) {
    TLedScanner scanner;
    scanner.SetScanMode(smLeftToRight);
    scanner.SetScanSpeed(30);
    scanner.SetScanning(true);
    ASSERT_TRUE(waitFor([&] { return scanner.runner().LedPos == 3; }, 5000));
    scanner.SetScanning(false);
    EXPECT_EQ(scanner.shownLit(), 3);
    QTest::qWait(100);
    EXPECT_EQ(scanner.runner().LedPos, 3);
    EXPECT_EQ(litInImage(rendered(scanner), scanner.layout(), qRgb(128, 0, 0), qRgb(255, 0, 0)), 3);

    // Restarting goes on from where it stopped.
    scanner.SetScanning(true);
    // Restarting steps on from 3 to 4 instead of resetting to LED 1.
    ASSERT_TRUE(waitFor([&] { return scanner.runner().LedPos != 3; }, 5000));
    EXPECT_EQ(scanner.runner().LedPos, 4);
}

// Speed 0 with scanning on leaves the light at position 1 after 50 ms.
TEST(Timer, ZeroSpeedStandsStill) {
    TLedScanner scanner;
    scanner.SetScanSpeed(0);
    scanner.SetScanning(true);
    QTest::qWait(50);
    EXPECT_EQ(scanner.runner().LedPos, 1);
}

}  // namespace
