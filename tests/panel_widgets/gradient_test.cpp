// The gradient: colour table and patterns as plain logic, and the widget rendered into images.
#include <gtest/gtest.h>

#include <QImage>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "widgets/gradient.h"
#include "widgets/gradient_pattern.h"

using namespace zazirev;

namespace {

const QRgb kBegin = qRgb(211, 213, 231);  // the main window's colours
const QRgb kEnd = qRgb(217, 233, 214);
// From black to white every table entry i is grey i, so an image pixel names the entry it shows.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Turns a table entry's fields into a QRgb so it compares directly with QImage::pixel.
QRgb rgbOf(const BGRTriple& t) {
    return qRgb(t.red, t.green, t.blue);
}

// Magenta is filled first, so any pixel the widget leaves unpainted shows up as a mismatch.
QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// ---------------------------------------------------------------------------------------------
// MulDiv and the colour table

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, result;
    };
    // Each case is a*b/c with halves rounded away from zero: 2550/100 is 25.5, giving 26 or -26;
    // 7/2 gives 4, 5/3 gives 2, and a negative divisor flips the sign; 2000000000*3 is 6e9, past
    // the int range, yet the result is 1500000000.
    const std::vector<Case> cases = {{255, 10, 100, 26},  {255, -10, 100, -26},
                                     {255, 50, 100, 128}, {-255, 50, 100, -128},
                                     {7, 1, 2, 4},        {-7, 1, 2, -4},
                                     {5, 1, 3, 2},        {5, 1, -3, -2},
                                     {255, 0, 100, 0},    {2000000000, 3, 4, 1500000000}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ColorTable, MainWindowRowsTruncateTowardsZero) {
    // Entries move from kBegin to kEnd with fractions cut towards zero: red at entry 127 is 211 +
    // 6*127/255 = 213.99, kept as 213 where rounding would give 214, and blue at 128 is 231 -
    // 8.53, kept as 223.
    const TGradientColors table = GradientColorTable(kBegin, kEnd, 0, 0);
    const std::vector<std::pair<int, QRgb>> rows = {
        {0, qRgb(211, 213, 231)},   {64, qRgb(212, 218, 227)},  {127, qRgb(213, 222, 223)},
        {128, qRgb(214, 223, 223)}, {200, qRgb(215, 228, 218)}, {254, qRgb(216, 232, 215)},
        {255, qRgb(217, 233, 214)}};
    for (const auto& [entry, colour] : rows)
        EXPECT_EQ(rgbOf(table[entry]), colour) << "entry " << entry;
}

// One parameterised table case: its name becomes the test name, the two colours, shift and
// rotation go to GradientColorTable, and entries lists the colours expected at chosen entries.
struct TableCase {
    std::string name;
    QRgb c1, c2;
    int shift, rotation;
    std::vector<std::pair<int, QRgb>> entries;
};
using zazirev::test::PrintTo;

class ColorTableShape : public ::testing::TestWithParam<TableCase> {};

// Only the listed entries are checked, placed where the colour range turns or ends.
TEST_P(ColorTableShape, EntriesWhereTheRangeTurns) {
    const TableCase& c = GetParam();
    const TGradientColors table = GradientColorTable(c.c1, c.c2, c.shift, c.rotation);
    for (const auto& [entry, colour] : c.entries)
        EXPECT_EQ(rgbOf(table[entry]), colour) << "entry " << entry;
}

QRgb grey(int v) {
    return qRgb(v, v, v);
}

// Rotation 100 or -100 runs one way only, reversed; 50 climbs to white at 127 and falls back to
// black at 255; -50 starts white, reaches black at 128 and returns; 10 reaches white at 229 then
// drops to black at 255; -10 hits black at 26, then climbs, 27 being grey 2. Shift 50 moves the
// first colour halfway to the second, black becoming 128; -50 moves the second halfway back, white
// becoming 127.
INSTANTIATE_TEST_SUITE_P(
    ShiftAndRotation, ColorTableShape,
    ::testing::Values(
        TableCase{
            "Plain", kBlack, kWhite, 0, 0, {{0, grey(0)}, {100, grey(100)}, {255, grey(255)}}},
        TableCase{"Rotation100Reverses", kBegin, kEnd, 0, 100, {{0, kEnd}, {255, kBegin}}},
        TableCase{
            "Rotation50TurnsAt127",
            kBlack,
            kWhite,
            0,
            50,
            {{0, grey(0)}, {126, grey(252)}, {127, grey(255)}, {128, grey(253)}, {255, grey(0)}}},
        TableCase{"RotationMinus50TurnsAt128",
                  kBlack,
                  kWhite,
                  0,
                  -50,
                  {{0, grey(255)}, {128, grey(0)}, {255, grey(255)}}},
        TableCase{"Rotation10RoundsPTo26",
                  kBlack,
                  kWhite,
                  0,
                  10,
                  {{228, grey(253)}, {229, grey(255)}, {255, grey(0)}}},
        TableCase{"RotationMinus10RoundsPTo26",
                  kBlack,
                  kWhite,
                  0,
                  -10,
                  {{0, grey(255)}, {26, grey(0)}, {27, grey(2)}, {255, grey(255)}}},
        TableCase{"RotationMinus100EndsAtTheFirstColour",
                  kBlack,
                  kWhite,
                  0,
                  -100,
                  {{0, grey(255)}, {255, grey(0)}}},
        TableCase{"Shift50MovesTheFirstColour",
                  kBlack,
                  kWhite,
                  50,
                  0,
                  {{0, grey(128)}, {255, grey(255)}}},
        TableCase{"ShiftMinus50MovesTheSecondColour",
                  kBlack,
                  kWhite,
                  -50,
                  0,
                  {{0, grey(0)}, {255, grey(127)}}},
        TableCase{"Shift50FromWhite", kWhite, kBlack, 50, 0, {{0, grey(127)}, {255, grey(0)}}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Patterns

struct PatternCase {
    // One pattern case: the style, the pattern size it must build, and the key pixels with the
    // table entry each shows.
    std::string name;
    TGradientStyle style;
    QSize size;
    std::vector<std::pair<QPoint, int>> entries;  // pixel and the table entry it shows
};

class Pattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, SizeAndKeyPixels) {
    const PatternCase& c = GetParam();
    // Black to white: entry i is grey i, so every pixel shows the entry it was built from.
    const QImage pattern = BuildGradientPattern(c.style, GradientColorTable(kBlack, kWhite, 0, 0));
    ASSERT_EQ(pattern.size(), c.size);
    // The pattern is kept as 24-bit BGR888 whatever the style.
    EXPECT_EQ(pattern.format(), QImage::Format_BGR888);
    for (const auto& [at, entry] : c.entries)
        EXPECT_EQ(pattern.pixel(at), grey(entry)) << "pixel " << at.x() << "," << at.y();
}

TEST_P(Pattern, EveryIndexIsAnEntryOfTheTable) {
    const PatternCase& c = GetParam();
    // lowest starts at the top and highest at the bottom of 0..255, so the first pixel sets both.
    int lowest = 255, highest = 0;
    for (int y = 0; y < c.size.height(); ++y) {
        for (int x = 0; x < c.size.width(); ++x) {
            // GradientPatternIndex is asked directly for every pixel, with no colour table in
            // between.
            const int index = GradientPatternIndex(c.style, x, y);
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 255);
    // Every style reaches the table's far end; the first entry only where the shape has it.
    EXPECT_EQ(highest, 255);
}

// Radial shapes use one entry per pixel of distance: RadialC is 362 square with entry 0 at
// 180,180, entry 180 at the middle of each edge and 255 at the corners, and 3,4 in RadialTL is
// entry 5, its Euclidean distance from the corner. Half shapes are 362 by 181, quarter ones 181
// square; linear styles are 256 long, reflected ones 512 with entry 0 at 255 and 256, and arrows
// 129 deep.
INSTANTIATE_TEST_SUITE_P(
    Styles, Pattern,
    ::testing::Values(
        PatternCase{"RadialC",
                    gsRadialC,
                    {362, 362},
                    {{{180, 180}, 0},
                     {{181, 181}, 1},
                     {{181, 180}, 0},
                     {{0, 0}, 255},
                     {{361, 361}, 255},
                     {{180, 0}, 180},
                     {{0, 180}, 180}}},
        PatternCase{
            "RadialT",
            gsRadialT,
            {362, 181},
            {{{180, 0}, 0}, {{181, 0}, 0}, {{0, 180}, 255}, {{361, 180}, 255}, {{180, 180}, 180}}},
        PatternCase{"RadialB",
                    gsRadialB,
                    {362, 181},
                    {{{180, 180}, 0}, {{181, 180}, 0}, {{0, 0}, 255}, {{180, 0}, 180}}},
        PatternCase{"RadialL",
                    gsRadialL,
                    {181, 362},
                    {{{0, 180}, 0}, {{0, 181}, 0}, {{180, 0}, 255}, {{180, 361}, 255}}},
        PatternCase{"RadialR",
                    gsRadialR,
                    {181, 362},
                    {{{180, 180}, 0}, {{180, 181}, 0}, {{0, 0}, 255}, {{0, 361}, 255}}},
        PatternCase{"RadialTL",
                    gsRadialTL,
                    {181, 181},
                    {{{0, 0}, 0}, {{180, 180}, 255}, {{180, 0}, 180}, {{3, 4}, 5}}},
        PatternCase{"RadialTR", gsRadialTR, {181, 181}, {{{180, 0}, 0}, {{0, 180}, 255}}},
        PatternCase{"RadialBL", gsRadialBL, {181, 181}, {{{0, 180}, 0}, {{180, 0}, 255}}},
        PatternCase{"RadialBR", gsRadialBR, {181, 181}, {{{180, 180}, 0}, {{0, 0}, 255}}},
        PatternCase{
            "LinearH", gsLinearH, {256, 1}, {{{0, 0}, 0}, {{100, 0}, 100}, {{255, 0}, 255}}},
        PatternCase{
            "LinearV", gsLinearV, {1, 256}, {{{0, 0}, 0}, {{0, 100}, 100}, {{0, 255}, 255}}},
        PatternCase{"ReflectedH",
                    gsReflectedH,
                    {1, 512},
                    {{{0, 0}, 255}, {{0, 255}, 0}, {{0, 256}, 0}, {{0, 511}, 255}}},
        PatternCase{"ReflectedV",
                    gsReflectedV,
                    {512, 1},
                    {{{0, 0}, 255}, {{255, 0}, 0}, {{256, 0}, 0}, {{511, 0}, 255}}},
        PatternCase{"DiagonalLF",
                    gsDiagonalLF,
                    {128, 129},
                    {{{0, 0}, 0}, {{127, 0}, 127}, {{127, 128}, 255}}},
        PatternCase{"DiagonalLB",
                    gsDiagonalLB,
                    {128, 129},
                    {{{127, 0}, 0}, {{0, 0}, 127}, {{0, 128}, 255}}},
        PatternCase{"DiagonalRF",
                    gsDiagonalRF,
                    {256, 256},
                    {{{0, 255}, 0},
                     {{255, 0}, 0},
                     {{127, 127}, 1},
                     {{128, 127}, 0},
                     {{0, 0}, 255},
                     {{255, 255}, 255}}},
        PatternCase{"DiagonalRB",
                    gsDiagonalRB,
                    {256, 256},
                    {{{0, 0}, 0}, {{255, 255}, 0}, {{255, 0}, 255}, {{0, 255}, 255}}},
        PatternCase{"ArrowL",
                    gsArrowL,
                    {129, 256},
                    {{{128, 127}, 0}, {{128, 128}, 0}, {{0, 0}, 255}, {{0, 255}, 255}}},
        PatternCase{"ArrowR",
                    gsArrowR,
                    {129, 256},
                    {{{0, 127}, 0}, {{0, 128}, 0}, {{128, 0}, 255}, {{128, 255}, 255}}},
        PatternCase{"ArrowU",
                    gsArrowU,
                    {256, 129},
                    {{{127, 128}, 0}, {{128, 128}, 0}, {{0, 0}, 255}, {{255, 0}, 255}}},
        PatternCase{"ArrowD",
                    gsArrowD,
                    {256, 129},
                    {{{127, 0}, 0}, {{128, 0}, 0}, {{0, 128}, 255}, {{255, 128}, 255}}},
        PatternCase{"Diamond",
                    gsDiamond,
                    {256, 256},
                    {{{127, 127}, 1},
                     {{128, 127}, 1},
                     {{127, 128}, 1},
                     {{128, 128}, 1},
                     {{0, 0}, 255},
                     {{255, 0}, 255},
                     {{0, 255}, 255},
                     {{255, 255}, 255}}},
        PatternCase{"Butterfly",
                    gsButterfly,
                    {256, 256},
                    {{{0, 128}, 0},
                     {{0, 127}, 1},
                     {{255, 127}, 1},
                     {{127, 0}, 255},
                     {{128, 0}, 255},
                     {{128, 255}, 255},
                     {{127, 127}, 128}}}),
    [](const auto& info) { return info.param.name; });

// 644 rows over 256 entries is about 2.5 rows each; row y shows entry y*256/644, so row 643 shows
// entry 255, and no entry gets fewer than 2 or more than 3 rows.
TEST(Stretch, LinearVAtTheDesignHeightGivesEachEntryTwoOrThreeRows) {
    TGradient gradient;
    gradient.SetStyle(gsLinearV);
    gradient.SetColorBegin(RGB(211, 213, 231));
    gradient.SetColorEnd(RGB(217, 233, 214));
    gradient.resize(164, 644);
    const QImage image = rendered(gradient);

    EXPECT_EQ(image.pixel(0, 0), kBegin);
    EXPECT_EQ(image.pixel(163, 643), kEnd);
    std::vector<int> rowsPerEntry(256, 0);
    for (int y = 0; y < 644; ++y) {
        const int entry = y * 256 / 644;
        const QRgb expected = rgbOf(gradient.colors()[entry]);
        ++rowsPerEntry[entry];
        // Three columns, left, middle and right, suffice because LinearV does not change along a
        // row.
        for (int x : {0, 81, 163}) ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
    for (int entry = 0; entry < 256; ++entry) {
        EXPECT_GE(rowsPerEntry[entry], 2) << "entry " << entry;
        EXPECT_LE(rowsPerEntry[entry], 3) << "entry " << entry;
    }
}

TEST(Stretch, ShrinkingDropsWholePixels) {
    QImage pattern(4, 1, QImage::Format_BGR888);
    const QRgb colours[] = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0), qRgb(40, 0, 0)};
    for (int x = 0; x < 4; ++x) pattern.setPixel(x, 0, colours[x]);
    // Shrinking 4 columns to 2 shows source columns 0 and 2, the columns x*4/2, so columns 1 and 3
    // drop out whole with no blending; the single row is repeated 3 times.
    const QImage out = StretchNearest(pattern, QSize(2, 3));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(out.pixel(0, y), colours[0]);
        EXPECT_EQ(out.pixel(1, y), colours[2]);
    }
}

// ---------------------------------------------------------------------------------------------
// The widget

TEST(Gradient, DefaultsAreARadialPatternWhiteInTheMiddle) {
    // A new gradient is 100 by 100 with a 362-square RadialC pattern whose centre is white and
    // whose corners show clBtnFace as the palette resolves it.
    TGradient gradient;
    EXPECT_EQ(gradient.size(), QSize(100, 100));
    EXPECT_EQ(gradient.Style(), gsRadialC);
    EXPECT_EQ(gradient.ColorEnd(), clBtnFace);
    QImage pattern;
    ASSERT_TRUE(gradient.CopyPatternTo(&pattern));
    EXPECT_EQ(pattern.size(), QSize(362, 362));
    EXPECT_EQ(pattern.pixel(180, 180), kWhite);
    EXPECT_EQ(pattern.pixel(0, 0), ColorToRGB(clBtnFace, gradient.palette()));
}

TEST(Gradient, PropertiesClampAndRebuildOnlyWhenTheyChange) {
    TGradient gradient;
    // Builds are counted from whatever construction did; SetShift(120) clamps to 100 and rebuilds,
    // SetShift(100) then changes nothing, SetRotation(-128) clamps to -100 and rebuilds, and -101,
    // the current style and reverse false change nothing, leaving two builds.
    const int builds = gradient.patternBuilds();
    gradient.SetShift(120);
    EXPECT_EQ(gradient.Shift(), 100);
    gradient.SetShift(100);
    gradient.SetRotation(-128);
    EXPECT_EQ(gradient.Rotation(), -100);
    gradient.SetRotation(-101);
    gradient.SetStyle(gsRadialC);
    gradient.SetReverse(false);
    EXPECT_EQ(gradient.patternBuilds(), builds + 2);

    // Painting and resizing reuse the pattern.
    rendered(gradient);
    gradient.resize(300, 40);
    rendered(gradient);
    EXPECT_EQ(gradient.patternBuilds(), builds + 2);
}

TEST(Gradient, AnUpdateBracketRebuildsOnceAtItsEnd) {
    // Brackets nest: inside them no build runs and CopyPatternTo returns false, leaving target as
    // it was; the inner EndUpdate builds nothing and the outer one builds once for all three
    // changes.
    TGradient gradient;
    const int builds = gradient.patternBuilds();
    QImage before(3, 3, QImage::Format_RGB32);
    before.fill(Qt::blue);
    QImage target = before;

    gradient.BeginUpdate();
    gradient.BeginUpdate();
    gradient.SetStyle(gsLinearH);
    gradient.SetColorBegin(RGB(10, 20, 30));
    gradient.SetReverse(true);
    EXPECT_FALSE(gradient.CopyPatternTo(&target));
    EXPECT_EQ(target, before);
    gradient.EndUpdate();
    EXPECT_EQ(gradient.patternBuilds(), builds);
    gradient.EndUpdate();
    EXPECT_EQ(gradient.patternBuilds(), builds + 1);

    ASSERT_TRUE(gradient.CopyPatternTo(&target));
    // LinearH gives one pixel per entry, 256 by 1.
    EXPECT_EQ(target.size(), QSize(256, 1));
    // Reversed: the end colour comes first.
    EXPECT_EQ(target.pixel(255, 0), qRgb(10, 20, 30));
    // A null target is refused with false.
    EXPECT_FALSE(gradient.CopyPatternTo(nullptr));
}

TEST(Gradient, CustomWithoutHandlerIsATwoByTwoCheckerOfTheUnshiftedColours) {
    // Without a handler gsCustom builds a 2 by 2 checker of the begin and end colours as set: the
    // shift of 60 does not touch them, and reverse swaps which colour takes the corners 0,0 and
    // 1,1.
    struct Case {
        bool reverse;
        QRgb first, second;
    };
    for (const Case c : {Case{false, qRgb(1, 2, 3), qRgb(200, 100, 50)},
                         Case{true, qRgb(200, 100, 50), qRgb(1, 2, 3)}}) {
        TGradient gradient;
        gradient.BeginUpdate();
        gradient.SetStyle(gsCustom);
        gradient.SetColorBegin(RGB(1, 2, 3));
        gradient.SetColorEnd(RGB(200, 100, 50));
        gradient.SetShift(60);
        gradient.SetReverse(c.reverse);
        gradient.EndUpdate();
        QImage pattern;
        ASSERT_TRUE(gradient.CopyPatternTo(&pattern));
        ASSERT_EQ(pattern.size(), QSize(2, 2));
        EXPECT_EQ(pattern.pixel(0, 0), c.first) << "reverse " << c.reverse;
        EXPECT_EQ(pattern.pixel(1, 1), c.first);
        EXPECT_EQ(pattern.pixel(1, 0), c.second);
        EXPECT_EQ(pattern.pixel(0, 1), c.second);
    }
}

TEST(Gradient, CustomHandlerBuildsThePatternFromTheTable) {
    TGradient gradient;
    bool copiedWhileBuilding = true;
    // The handler gets the sender, the table and the pattern to fill; it probes CopyPatternTo
    // while the build runs, which must refuse, and builds 3 by 1 from entries 0, 127 and 254.
    gradient.SetOnCustom([&](TGradient* sender, const TGradientColors& colors, QImage& pattern) {
        QImage probe;
        copiedWhileBuilding = sender->CopyPatternTo(&probe);
        pattern = QImage(3, 1, QImage::Format_RGB32);
        for (int x = 0; x < 3; ++x) pattern.setPixel(x, 0, rgbOf(colors[x * 127]));
    });
    gradient.BeginUpdate();
    gradient.SetColorBegin(RGB(0, 0, 0));
    // From 0 to 254 entry i is grey i*254/255 cut down: entry 127 is 126.49, so 126, and entry 254
    // is 253.004, so 253.
    gradient.SetColorEnd(RGB(254, 254, 254));
    gradient.SetStyle(gsCustom);
    gradient.EndUpdate();
    EXPECT_FALSE(copiedWhileBuilding) << "a pattern being built must not be handed out";

    // At 6 by 2 each of the 3 pattern columns covers 2 widget columns, giving the pairs checked on
    // row 1.
    gradient.resize(6, 2);
    const QImage image = rendered(gradient);
    const std::vector<QRgb> expected = {grey(0),   grey(0),   grey(126),
                                        grey(126), grey(253), grey(253)};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(image.pixel(x, 1), expected[x]) << "x " << x;
}

TEST(Gradient, AFailingHandlerStillLeavesTheControlPaintable) {
    TGradient gradient;
    gradient.SetOnCustom([](TGradient*, const TGradientColors&, QImage&) {
        throw std::runtime_error("handler failed");
    });
    // The exception leaves SetStyle, yet CopyPatternTo still succeeds and the default radial
    // pattern, white at the centre 50,50, keeps being drawn.
    EXPECT_THROW(gradient.SetStyle(gsCustom), std::runtime_error);
    QImage pattern;
    EXPECT_TRUE(gradient.CopyPatternTo(&pattern));
    // The last good pattern is still drawn.
    EXPECT_EQ(rendered(gradient).pixel(50, 50), kWhite);
}

TEST(Gradient, SystemColoursFollowThePalette) {
    TGradient gradient;
    QPalette palette = gradient.palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    palette.setColor(QPalette::Window, QColor(200, 200, 200));
    gradient.setPalette(palette);

    // System colours take the begin colour from Highlight and the end colour as the channel mean
    // of Highlight and Window: (0+200)/2, (0+200)/2 and (200+200)/2 give 100, 100, 200.
    gradient.SetUseSysColors(true);
    EXPECT_TRUE(gradient.UseSysColors());
    EXPECT_EQ(gradient.ColorBegin(), RGB(0, 0, 200));
    EXPECT_EQ(gradient.ColorEnd(), RGB(100, 100, 200));

    // A changed palette is a change of the desktop's settings.
    palette.setColor(QPalette::Highlight, QColor(200, 0, 0));
    gradient.setPalette(palette);
    EXPECT_EQ(gradient.ColorBegin(), RGB(200, 0, 0));
    EXPECT_TRUE(gradient.UseSysColors());

    // Setting a colour explicitly turns system colours off.
    gradient.SetColorBegin(RGB(1, 1, 1));
    EXPECT_FALSE(gradient.UseSysColors());
}

TEST(Gradient, ASystemColourIsLookedUpWhenThePatternIsBuilt) {
    TGradient gradient;  // ends in the button-face colour
    // The button-face end colour is read from the palette when the pattern is built, so setting
    // Button alone changes the corner pixel.
    QPalette palette = gradient.palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    gradient.setPalette(palette);
    QImage pattern;
    ASSERT_TRUE(gradient.CopyPatternTo(&pattern));
    EXPECT_EQ(pattern.pixel(0, 0), qRgb(10, 20, 30));
}

}  // namespace
