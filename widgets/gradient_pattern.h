#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <array>
#include <cstdint>

namespace zazirev {

// The gradient's logic without a widget: the 256-entry colour table between two colours and the
// small pattern bitmaps built from it, and the nearest-neighbour stretch that paints them.

enum TGradientStyle : std::uint8_t {
    gsCustom,
    gsRadialC,
    gsRadialT,
    gsRadialB,
    gsRadialL,
    gsRadialR,
    gsRadialTL,
    gsRadialTR,
    gsRadialBL,
    gsRadialBR,
    gsLinearH,
    gsLinearV,
    gsReflectedH,
    gsReflectedV,
    gsDiagonalLF,
    gsDiagonalLB,
    gsDiagonalRF,
    gsDiagonalRB,
    gsArrowL,
    gsArrowR,
    gsArrowU,
    gsArrowD,
    gsDiamond,
    gsButterfly,
};
inline constexpr int kGradientStyleCount = gsButterfly + 1;

// Percent, -100 to 100.
using TGradientShift = std::int8_t;
using TGradientRotation = std::int8_t;

// One colour-table entry, in the byte order of a 24-bit bitmap pixel.
struct BGRTriple {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    friend bool operator==(const BGRTriple&, const BGRTriple&) = default;
};
using TGradientColors = std::array<BGRTriple, 256>;
static_assert(sizeof(TGradientColors) == 768);

// a * b / c rounded to the nearest integer, halves away from zero, without overflow.
int MulDiv(int a, int b, int c);

// The table from c1 to c2: c1 first moves towards c2 by `shift` percent (or c2 towards c1 when
// negative), then `rotation` moves the point where the table turns: at 0 it runs from c1 at
// entry 0 to c2 at entry 255.
TGradientColors GradientColorTable(QRgb c1, QRgb c2, int shift, int rotation);

// Size of the pattern of a built-in style (not gsCustom).
QSize GradientPatternSize(TGradientStyle style);
// The colour-table entry of pixel (x, y) of a built-in style's pattern.
int GradientPatternIndex(TGradientStyle style, int x, int y);
// The pattern of a built-in style, 24 bits per pixel (Format_BGR888).
QImage BuildGradientPattern(TGradientStyle style, const TGradientColors& colors);
// The pattern gsCustom has without a handler: c1 at top-left and bottom-right, c2 at the other
// two corners.
QImage BuildCheckerPattern(QRgb c1, QRgb c2);

// `pattern` stretched to `size` by repeating or dropping whole pixels: output pixel (x, y) is
// pattern pixel (x * w / width, y * h / height). Format_RGB32, ready to be drawn.
QImage StretchNearest(const QImage& pattern, QSize size);

}  // namespace zazirev
