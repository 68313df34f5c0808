#pragma once

#include <QPainter>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <vector>

#include "widgets/win_color.h"

namespace zazirev {

// The LED scanner's logic without a widget: the colour pairs, the stepping of the lit position,
// the row's geometry and the drawing of the whole control.

enum TScanColor : std::uint8_t { scBlue, scGreen, scRed, scYellow };
enum TScanMode : std::uint8_t { smLeftToRight, smRightToLeft, smBoth };
enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// How the parent places the control; only none, left and right leave its width to itself, and
// only none, top and bottom its height.
enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

inline constexpr int kMaxLeds = 100;

// Colour of a dark LED and of the lit one.
struct LedColorPair {
    TColor out;
    TColor on;
};
LedColorPair LedColors(TScanColor scanColor);

// The lit position (0 to N+1; only 1 to N are LEDs) and its direction, moved one step per tick.
struct LedRunner {
    std::uint8_t LedPos = 1;
    bool LedWay = true;  // towards higher positions

    void MoveLed(TScanMode mode, int howManyLeds);
    // The LED to light for the current position, or 0 when the position is off the row.
    int litLed(int howManyLeds) const;
};

struct LedBevels {
    TBevelCut inner = bvNone;
    TBevelCut outer = bvRaised;
    std::uint8_t width = 1;
};
// Total bevel thickness in pixels. Two bevels can be up to 510 pixels thick together, so the sum
// is kept whole rather than wrapped to 8 bits.
int CalcBorder(const LedBevels& bevels);

// Where the LEDs of one row lie.
struct LedLayout {
    QSize size;  // the control's size the row is laid out for
    int Border = 0;
    int LedH = 0;
    int LedW = 0;
    std::vector<int> LedX;  // left edge of LED i at LedX[i - 1]

    int howManyLeds() const { return static_cast<int>(LedX.size()); }
    // LED i (1-based): LedW x LedH pixels, one background pixel inside the bevels.
    QRect ledRect(int i) const;
};

// Lays N LEDs out in a control of `size`. A dimension too small for LEDs one pixel wide or high
// grows to the smallest that holds them, and the width shrinks or grows to fit the row exactly;
// each only where the alignment leaves that dimension to the control (widthFree, heightFree).
// Where the parent dictates it, the row keeps LEDs at least one pixel in size and spare pixels
// stay at the right in the background colour. The result's size is the one to take.
LedLayout LayoutLeds(QSize size, const LedBevels& bevels, int howManyLeds, bool widthFree,
                     bool heightFree);

// Everything the control's surface shows, as RGB.
struct LedScannerLook {
    LedBevels bevels;
    QRgb background = 0;
    QRgb shadow = 0;  // 3-D frame colours
    QRgb highlight = 0;
    QRgb out = 0;  // dark LED
    QRgb on = 0;   // lit LED
};

// Draws a 3-D frame of `width` one-pixel rings just inside `rect` and shrinks `rect` by it. Each
// ring's left column and top row are in `top` except their far ends, which belong to the right
// column and bottom row in `bottom`.
void DrawFrame3D(QPainter& painter, QRect& rect, QRgb top, QRgb bottom, int width);

// The whole control: bevels, background inside them and the row of LEDs with LED `lit` (1-based,
// 0 for none) in the lit colour.
void PaintLedScanner(QPainter& painter, const LedLayout& layout, const LedScannerLook& look,
                     int lit);
// Only the LEDs.
void PaintLeds(QPainter& painter, const LedLayout& layout, QRgb out, QRgb on, int lit);

}  // namespace zazirev
