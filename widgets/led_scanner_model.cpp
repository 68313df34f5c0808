/*
 * Implements the scanner's logic without a widget. LedRunner steps a position through 0 to N+1,
 * and litLed turns that position into an LED or none. LayoutLeds turns a control size, bevels and
 * LED count into LED rectangles and the size to take. PaintLedScanner draws the outer bevel, the
 * inner bevel, the background and the LEDs from that layout, so the layout must match the current
 * size, bevels and count before painting.
 */
#include "widgets/led_scanner_model.h"

#include <algorithm>

namespace zazirev {

LedColorPair LedColors(TScanColor scanColor) {
    switch (scanColor) {
        case scBlue:
            return {RGB(0, 0, 128), RGB(0, 0, 255)};
        case scGreen:
            return {RGB(0, 128, 0), RGB(0, 255, 0)};
        case scYellow:
            return {RGB(128, 128, 0), RGB(255, 255, 0)};
        case scRed:
            break;
    }
    // scRed and any value outside the enum get the red pair.
    return {RGB(128, 0, 0), RGB(255, 0, 0)};
}

void LedRunner::MoveLed(TScanMode mode, int howManyLeds) {
    const int n = howManyLeds;
    switch (mode) {
        case smLeftToRight:
            LedWay = true;
            // Both ends wrap through dark positions: with N = 3 the position runs 1, 2, 3, 4, 0,
            // 1, so two ticks in each cycle show no LED.
            LedPos = LedPos > n ? 0 : LedPos + 1;
            return;
        case smRightToLeft:
            LedWay = false;
            // From 0 the position jumps to N+1 (at most 101, which fits the 8-bit field), then
            // steps down.
            LedPos = LedPos == 0 ? n + 1 : LedPos - 1;
            return;
        case smBoth:
            // At either end the turn takes a tick of its own: the position stays off the row.
            if (LedWay) {
                // With N = 3 going up, the position runs 3, 4, 4, 3, 2, 1, 0, 0, 1: each end
                // position is held for two ticks.
                if (LedPos > n)
                    LedWay = false;
                else
                    ++LedPos;
            } else {
                if (LedPos == 0)
                    LedWay = true;
                else
                    --LedPos;
            }
            return;
    }
}

int LedRunner::litLed(int howManyLeds) const {
    return LedPos >= 1 && LedPos <= howManyLeds ? LedPos : 0;
}

int CalcBorder(const LedBevels& bevels) {
    // Each drawn bevel adds `width`, so the border is 0, width or 2 × width.
    const int drawn = (bevels.inner != bvNone) + (bevels.outer != bvNone);
    return drawn * bevels.width;
}

QRect LedLayout::ledRect(int i) const {
    // `i` must be 1 to howManyLeds(), since LedX is indexed directly.
    return QRect(LedX[i - 1], Border + 1, LedW, LedH);
}

LedLayout LayoutLeds(QSize size, const LedBevels& bevels, int howManyLeds, bool widthFree,
                     bool heightFree) {
    // The clamp keeps n at least 1, so the division below never divides by zero.
    const int n = std::clamp(howManyLeds, 1, kMaxLeds);
    LedLayout layout;
    layout.Border = CalcBorder(bevels);
    const int border2 = 2 * layout.Border;

    // One background pixel lies above and one below the LEDs; if no room is left, the smallest
    // height that holds them is border2 + 3.
    layout.LedH = size.height() - border2 - 2;
    if (layout.LedH < 1) {
        if (heightFree) size.setHeight(border2 + 3);
        layout.LedH = 1;
    }
    // A row takes border2 + 1 + n × (LedW + 1) pixels. Default example: 82 wide, border 1, 7 LEDs
    // gives (82 − 2 − 1 − 7) / 7 = 10.
    layout.LedW = (size.width() - border2 - 1 - n) / n;
    if (layout.LedW < 1) {
        if (widthFree) size.setWidth(2 * n + border2 + 1);
        layout.LedW = 1;
    }
    const int rowWidth = border2 + 1 + n * (layout.LedW + 1);
    // Continuing the example, the width becomes 2 + 1 + 7 × 11 = 80; a width fixed by the parent
    // keeps its spare pixels at the right.
    if (widthFree) size.setWidth(rowWidth);

    layout.size = size;
    layout.LedX.resize(n);
    layout.LedX[0] = layout.Border + 1;
    for (int i = 1; i < n; ++i) layout.LedX[i] = layout.LedX[i - 1] + layout.LedW + 1;
    return layout;
}

void DrawFrame3D(QPainter& painter, QRect& rect, QRgb top, QRgb bottom, int width) {
    // The loop stops once `rect` has no area, so a frame thicker than the control leaves `rect`
    // empty.
    for (int k = 0; k < width && rect.width() > 0 && rect.height() > 0; ++k) {
        const int x0 = rect.left(), y0 = rect.top(), x1 = rect.right(), y1 = rect.bottom();
        painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y0)), QColor(top));
        painter.fillRect(QRect(QPoint(x0, y0), QPoint(x0, y1 - 1)), QColor(top));
        painter.fillRect(QRect(QPoint(x1, y0), QPoint(x1, y1)), QColor(bottom));
        painter.fillRect(QRect(QPoint(x0, y1), QPoint(x1, y1)), QColor(bottom));
        rect.adjust(1, 1, -1, -1);
    }
}

void PaintLedScanner(QPainter& painter, const LedLayout& layout, const LedScannerLook& look,
                     int lit) {
    // `rect` shrinks through each bevel in turn, so the inner bevel sits inside the outer one.
    QRect rect(QPoint(0, 0), layout.size);
    // Lowered: shadow above, highlight below; raised and space the other way round.
    const auto drawBevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        const bool lowered = cut == bvLowered;
        DrawFrame3D(painter, rect, lowered ? look.shadow : look.highlight,
                    lowered ? look.highlight : look.shadow, look.bevels.width);
    };
    drawBevel(look.bevels.outer);
    drawBevel(look.bevels.inner);

    const int border = layout.Border;
    // The background fills the area Border pixels in from each edge, and the LEDs are painted over
    // it.
    painter.fillRect(QRect(QPoint(0, 0), layout.size).adjusted(border, border, -border, -border),
                     QColor(look.background));
    PaintLeds(painter, layout, look.out, look.on, lit);
}

void PaintLeds(QPainter& painter, const LedLayout& layout, QRgb out, QRgb on, int lit) {
    for (int i = 1; i <= layout.howManyLeds(); ++i)
        painter.fillRect(layout.ledRect(i), QColor(i == lit ? on : out));
}

}  // namespace zazirev
