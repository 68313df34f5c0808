#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <optional>

namespace zazirev {

// A colour as the window design gives it: 0x00BBGGRR (red in the low byte), or, when the high
// byte is 0xFF, the desktop colour named by the low byte's system colour index. System colours
// are looked up when the colour is used, so they follow the desktop's palette.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}
constexpr TColor ColorFromRGB(QRgb rgb) {
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
constexpr TColor SystemColor(std::uint8_t index) {
    return 0xFF000000u | index;
}
constexpr bool IsSystemColor(TColor color) {
    return (color >> 24) == 0xFF;
}

// The system colour indexes the controls use.
inline constexpr std::uint8_t COLOR_ACTIVECAPTION = 2;
inline constexpr std::uint8_t COLOR_WINDOW = 5;
inline constexpr std::uint8_t COLOR_BTNFACE = 15;
inline constexpr std::uint8_t COLOR_BTNSHADOW = 16;
inline constexpr std::uint8_t COLOR_BTNHIGHLIGHT = 20;
inline constexpr std::uint8_t COLOR_GRADIENTACTIVECAPTION = 27;

inline constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);

// The colour a system colour index stands for in `palette`; nullopt for an index the desktop has
// no colour for.
std::optional<QRgb> SysColor(std::uint8_t index, const QPalette& palette);

// The RGB value of `color`: its own value, or the system colour it names (black when the desktop
// has none, as the system answers for an unknown index).
QRgb ColorToRGB(TColor color, const QPalette& palette);

}  // namespace zazirev
