// The real program's left panel under Xvfb: the LED scanner while monitoring and after Stop, and
// the gradient behind the panel's controls, read back from the X server's pixels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <optional>
#include <thread>
#include <vector>

#include "tests/e2e/x11_image.h"
#include "tests/e2e/x11_window.h"
#include "tests/e2e/zazirev_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const QString kMainWindow = QStringLiteral("Zazirev - a clipboard monitor utility");
const QRgb kDarkGreenBackground = qRgb(3, 109, 12);
const QRgb kRedBackground = qRgb(255, 0, 0);
const QRgb kDarkGreen = qRgb(0, 128, 0);
const QRgb kBrightGreen = qRgb(0, 255, 0);
const QRgb kDarkRed = qRgb(128, 0, 0);
const QRgb kGradientTop = qRgb(211, 213, 231);
const QRgb kGradientBottom = qRgb(217, 233, 214);

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string rgbText(QRgb c) {
    return "(" + std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," +
           std::to_string(qBlue(c)) + ")";
}

// The scanner's rectangle: its background is the only place of that colour in the window, and
// with no bevel its top-left pixel and its top row are background.
std::optional<QRect> findScanner(const QImage& image, QRgb background) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) continue;
            int right = x;
            while (right + 1 < image.width() && image.pixel(right + 1, y) == background) ++right;
            int bottom = y;
            while (bottom + 1 < image.height() && image.pixel(x, bottom + 1) == background)
                ++bottom;
            return QRect(QPoint(x, y), QPoint(right, bottom));
        }
    }
    return std::nullopt;
}

// The colours of the LEDs across the scanner's middle row: each run of pixels that are not the
// background is one LED.
std::vector<QRgb> ledRow(const QImage& image, const QRect& scanner, QRgb background) {
    std::vector<QRgb> leds;
    const int y = scanner.center().y();
    QRgb previous = background;
    for (int x = scanner.left(); x <= scanner.right(); ++x) {
        const QRgb c = image.pixel(x, y);
        if (c != background && c != previous) leds.push_back(c);
        previous = c;
    }
    return leds;
}

class PanelOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Not a first run, so no welcome box; the Main page is shown and monitoring starts by
        // itself.
        ASSERT_TRUE(session.writeSettings(
            "[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=1\nchkMonitorWarn="
            "0\nchkClearOnStart=1\n"));
        session.start();
        const auto found = findWindow(kMainWindow, 20s);
        ASSERT_TRUE(found) << "no main window";
        window = *found;
    }

    QImage grab() {
        const QImage image = grabWindow(window);
        EXPECT_FALSE(image.isNull()) << "cannot read the window's pixels";
        return image;
    }

    ZazirevSession session;
    uint32_t window = 0;
};

TEST_F(PanelOnScreen, ScannerRunsOneGreenLightThenStandsDarkRedAfterStop) {
    std::optional<QRect> scanner;
    ASSERT_TRUE(waitUntil(
        [&] { return (scanner = findScanner(grab(), kDarkGreenBackground)).has_value(); }, 10s))
        << "no scanner background in the window";
    EXPECT_EQ(scanner->height(), 17);

    // Frames 200 ms apart: each holds 12 LEDs with at most one lit; two frames in a row that
    // both show a lit LED show it in different places. The row is dark for 4 of every 28 ticks,
    // so a few frames are taken.
    std::optional<int> lastLit;
    bool moved = false;
    for (int frame = 0; frame < 12 && !moved; ++frame) {
        const std::vector<QRgb> leds = ledRow(grab(), *scanner, kDarkGreenBackground);
        ASSERT_EQ(leds.size(), 12u) << "frame " << frame;
        std::vector<int> lit;
        for (int i = 0; i < 12; ++i) {
            ASSERT_TRUE(leds[i] == kDarkGreen || leds[i] == kBrightGreen)
                << "LED " << i + 1 << " shows " << rgbText(leds[i]);
            if (leds[i] == kBrightGreen) lit.push_back(i + 1);
        }
        ASSERT_LE(lit.size(), 1u) << "frame " << frame;
        if (lit.size() == 1 && lastLit && *lastLit != lit[0]) moved = true;
        lastLit = lit.empty() ? std::nullopt : std::optional<int>(lit[0]);
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(moved) << "the lit LED did not move between two frames 200 ms apart";

    pressKey(window, "F10");  // Stop
    ASSERT_TRUE(waitUntil([&] { return findScanner(grab(), kRedBackground) == scanner; }, 10s))
        << "the scanner did not turn red in place";
    const QImage first = grab();
    std::this_thread::sleep_for(200ms);
    const QImage second = grab();
    EXPECT_EQ(ledRow(first, *scanner, kRedBackground), std::vector<QRgb>(12, kDarkRed));
    EXPECT_EQ(first.copy(*scanner), second.copy(*scanner)) << "the stopped row still changes";
}

TEST_F(PanelOnScreen, GradientRunsFromItsBeginColourToItsEndColourBehindTheControls) {
    std::optional<QRect> scanner;
    const auto found = [&] {
        return (scanner = findScanner(grab(), kDarkGreenBackground)).has_value();
    };
    ASSERT_TRUE(waitUntil(found, 10s)) << "no scanner in the window";

    // A column two pixels in from the scanner's left edge passes left of every button and
    // group; the gradient starts below the scanner's 3-pixel bottom margin.
    const QImage image = grab();
    const int x = scanner->left() + 2;
    const int top = scanner->bottom() + 4;
    EXPECT_TRUE(near(image.pixel(x, top), kGradientTop, 2)) << rgbText(image.pixel(x, top));
    EXPECT_FALSE(near(image.pixel(x, top - 1), kGradientTop, 0)) << "gradient starts higher";

    // Down the column, each channel moves steadily towards the end colour until the panel's
    // bottom edge; the last such row is the gradient's bottom row.
    int bottom = top;
    while (bottom + 1 < image.height()) {
        const QRgb a = image.pixel(x, bottom), b = image.pixel(x, bottom + 1);
        const bool steady =
            qRed(b) >= qRed(a) && qGreen(b) >= qGreen(a) && qBlue(b) <= qBlue(a) && near(b, a, 2);
        if (!steady) break;
        ++bottom;
    }
    EXPECT_GT(bottom - top, 500) << "the gradient ends early, at row " << bottom;
    EXPECT_TRUE(near(image.pixel(x, bottom), kGradientBottom, 2))
        << rgbText(image.pixel(x, bottom));
    // The same rows across the panel's width, where no control covers them.
    const int right = scanner->right() - 2;
    EXPECT_TRUE(near(image.pixel(right, top), kGradientTop, 2)) << rgbText(image.pixel(right, top));
    EXPECT_TRUE(near(image.pixel(right, bottom), kGradientBottom, 2))
        << rgbText(image.pixel(right, bottom));
}

}  // namespace
