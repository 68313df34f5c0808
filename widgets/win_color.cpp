#include "widgets/win_color.h"

namespace zazirev {

namespace {

QRgb mix(QRgb a, QRgb b) {
    return qRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2,
                (qBlue(a) + qBlue(b) + 1) / 2);
}

}  // namespace

std::optional<QRgb> SysColor(std::uint8_t index, const QPalette& palette) {
    const auto role = [&](QPalette::ColorRole r) {
        return palette.color(QPalette::Active, r).rgb();
    };
    switch (index) {
        case COLOR_ACTIVECAPTION:
            return role(QPalette::Highlight);
        case COLOR_WINDOW:
            return role(QPalette::Base);
        case COLOR_BTNFACE:
            return role(QPalette::Button);
        case COLOR_BTNSHADOW:
            return role(QPalette::Dark);
        case COLOR_BTNHIGHLIGHT:
            return role(QPalette::Light);
        case COLOR_GRADIENTACTIVECAPTION:
            // Desktop palettes have no second caption colour; a title-bar gradient runs from the
            // selection colour towards the window colour, so take the middle of the two.
            return mix(role(QPalette::Highlight), role(QPalette::Window));
        default:
            return std::nullopt;
    }
}

QRgb ColorToRGB(TColor color, const QPalette& palette) {
    if (IsSystemColor(color)) return SysColor(color & 0xFF, palette).value_or(qRgb(0, 0, 0));
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace zazirev
