/*
 * Turns two colours into a 256-entry colour table and a small bitmap whose pixels index into it,
 * then stretches that bitmap to any size. GradientColorTable shifts the end colours and fills each
 * channel with fillChannel. BuildGradientPattern takes each style's size from GradientPatternSize
 * and each pixel's entry from GradientPatternIndex; the sizes keep every index within 0 to 255.
 * StretchNearest is the only step that depends on the target size.
 */
#include "widgets/gradient_pattern.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zazirev {

int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits, and half the divisor is added to its magnitude before
    // dividing: MulDiv(255, 50, 100) is (12750 + 50) / 100 = 128, and MulDiv(-255, 50, 100) is
    // -128.
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

struct Channels {
    int r, g, b;
};

Channels channels(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c)};
}

// One channel of the table; see GradientColorTable. Integer division truncates towards zero.
void fillChannel(std::array<int, 256>& out, int c1, int c2, int p) {
    const int d = c2 - c1;
    if (p == 0) {
        for (int i = 0; i < 256; ++i) out[i] = c1 + i * d / 255;
    } else if (p > 0) {
        const int q = 255 - p;
        for (int i = 0; i < q; ++i) out[i] = c1 + i * d / q;
        for (int i = q; i < 256; ++i) out[i] = c1 + (255 - i) * d / p;
    } else {
        const int q = -p;
        for (int i = 0; i <= q; ++i) out[i] = c2 - i * d / q;
        for (int i = q + 1; i < 256; ++i) out[i] = c2 - (255 - i) * d / (255 - q);
    }
}

// Distance from a centre, rounded: the radial patterns' index.
int dist(int a, int b) {
    return static_cast<int>(std::lround(std::sqrt(double(a * a + b * b))));
}

// Distance from the centre line of a 362-pixel side: 180 to 0 and 0 to 180 again.
int fromMiddle(int v) {
    // Both 180 and 181 give 0, so the centre is two pixels wide.
    return v <= 180 ? 180 - v : v - 181;
}

}  // namespace

TGradientColors GradientColorTable(QRgb c1, QRgb c2, int shift, int rotation) {
    Channels a = channels(c1), b = channels(c2);
    const auto shiftChannel = [shift](int& x1, int& x2) {
        // Only one branch runs: with red channels 0 and 200, shift 50 raises the start to 100, and
        // shift -50 lowers the end to 100.
        if (shift > 0) x1 += MulDiv(x2 - x1, shift, 100);
        if (shift < 0) x2 += MulDiv(x2 - x1, shift, 100);
    };
    shiftChannel(a.r, b.r);
    shiftChannel(a.g, b.g);
    shiftChannel(a.b, b.b);

    const int p = MulDiv(255, rotation, 100);
    std::array<int, 256> r, g, bl;
    fillChannel(r, a.r, b.r, p);
    fillChannel(g, a.g, b.g, p);
    fillChannel(bl, a.b, b.b, p);

    TGradientColors table;
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<std::uint8_t>(bl[i]), static_cast<std::uint8_t>(g[i]),
                    static_cast<std::uint8_t>(r[i])};
    return table;
}

QSize GradientPatternSize(TGradientStyle style) {
    switch (style) {
        case gsRadialC:
            // A side of 362 puts gsRadialC's farthest corner at dist(180, 181) = lround(255.27) =
            // 255, the last entry; the 181-pixel corner styles reach dist(180, 180) = 255 the same
            // way.
            return {362, 362};
        case gsRadialT:
        case gsRadialB:
            return {362, 181};
        case gsRadialL:
        case gsRadialR:
            return {181, 362};
        case gsRadialTL:
        case gsRadialTR:
        case gsRadialBL:
        case gsRadialBR:
            return {181, 181};
        case gsLinearH:
            return {256, 1};
        case gsLinearV:
            return {1, 256};
        case gsReflectedH:
            return {1, 512};
        case gsReflectedV:
            return {512, 1};
        case gsDiagonalLF:
        case gsDiagonalLB:
            return {128, 129};
        case gsArrowL:
        case gsArrowR:
            return {129, 256};
        case gsArrowU:
        case gsArrowD:
            return {256, 129};
        case gsDiagonalRF:
        case gsDiagonalRB:
        case gsDiamond:
        case gsButterfly:
            return {256, 256};
        case gsCustom:
            break;
    }
    return {0, 0};
}

int GradientPatternIndex(TGradientStyle style, int x, int y) {
    const bool left = x <= 127, top = y <= 127;
    switch (style) {
        case gsRadialC:
            return dist(fromMiddle(x), 180 - y);
        case gsRadialT:
            return dist(fromMiddle(x), y);
        case gsRadialB:
            return dist(fromMiddle(x), 180 - y);
        case gsRadialL:
            return dist(x, fromMiddle(y));
        case gsRadialR:
            return dist(180 - x, fromMiddle(y));
        case gsRadialTL:
            return dist(x, y);
        case gsRadialTR:
            return dist(180 - x, y);
        case gsRadialBL:
            return dist(x, 180 - y);
        case gsRadialBR:
            return dist(180 - x, 180 - y);
        case gsLinearH:
            return x;
        case gsLinearV:
            return y;
        case gsReflectedH:
            // Over 512 rows the index runs from 255 down to 0 and back up to 255.
            return y <= 255 ? 255 - y : y - 256;
        case gsReflectedV:
            return x <= 255 ? 255 - x : x - 256;
        case gsDiagonalLF:
            return x + y;
        case gsDiagonalLB:
            return y - x + 127;
        case gsDiagonalRF:
            // The index is 0 along the line x + y = 255 and reaches 255 at both far corners.
            return x + y < 255 ? 255 - (x + y) : x + y - 255;
        case gsDiagonalRB:
            return x > y ? x - y : y - x;
        case gsArrowL:
            return top ? 255 - (x + y) : y - x;
        case gsArrowR:
            return top ? x - y + 127 : x + y - 128;
        case gsArrowU:
            return left ? 255 - (x + y) : x - y;
        case gsArrowD:
            return left ? y - x + 127 : x + y - 128;
        case gsDiamond:
            // Each quarter runs from 255 at its outer corner down to 1 next to the centre; for
            // example, both (127, 127) and (128, 127) give 1.
            if (top) return left ? 255 - (x + y) : x - y;
            return left ? y - x : x + y - 255;
        case gsButterfly:
            if (top) return left ? x - y + 128 : 383 - (x + y);
            return left ? x + y - 128 : y - x + 128;
        case gsCustom:
            break;
    }
    return 0;
}

QImage BuildGradientPattern(TGradientStyle style, const TGradientColors& colors) {
    const QSize size = GradientPatternSize(style);
    QImage pattern(size, QImage::Format_BGR888);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<BGRTriple*>(pattern.scanLine(y));
        // Whole BGRTriples are written into the row, relying on Format_BGR888 storing three bytes
        // per pixel in blue, green, red order.
        for (int x = 0; x < size.width(); ++x) row[x] = colors[GradientPatternIndex(style, x, y)];
    }
    return pattern;
}

QImage BuildCheckerPattern(QRgb c1, QRgb c2) {
    QImage pattern(2, 2, QImage::Format_BGR888);
    pattern.setPixel(0, 0, c1);
    pattern.setPixel(1, 1, c1);
    pattern.setPixel(1, 0, c2);
    pattern.setPixel(0, 1, c2);
    return pattern;
}

QImage StretchNearest(const QImage& pattern, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    if (size.isEmpty() || pattern.isNull()) return out;
    const QImage source = pattern.convertToFormat(QImage::Format_RGB32);
    const qint64 w = source.width(), h = source.height();
    std::vector<int> column(size.width());
    // Source columns are worked out once, and the 64-bit product keeps x * w from overflowing;
    // from 256 columns to 100, output column 99 reads source column 253.
    for (int x = 0; x < size.width(); ++x) column[x] = static_cast<int>(x * w / size.width());
    int lastSourceRow = -1;
    for (int y = 0; y < size.height(); ++y) {
        // For a one-row pattern such as gsLinearH every sy is 0, so only row 0 is mapped and every
        // later row is a copy.
        const int sy = static_cast<int>(y * h / size.height());
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Rows that come from the same pattern row are copies of the one above.
        if (sy == lastSourceRow) {
            std::memcpy(row, out.constScanLine(y - 1), size.width() * sizeof(QRgb));
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int x = 0; x < size.width(); ++x) row[x] = from[column[x]];
        lastSourceRow = sy;
    }
    return out;
}

}  // namespace zazirev
