#pragma once
// The 24-bit colour value laid out 0x00BBGGRR (red in the low byte), as the
// windows and the settings file speak it. Converted to Qt's colour in one place.

#include <QColor>
#include <QRgb>

#include <cmath>
#include <cstdint>

namespace tavolan {

using Colour = std::uint32_t;

inline constexpr Colour kFrameGrey = 0xC0C0C0;
inline constexpr Colour kMaxColour = 0xFFFFFF;

// Red and blue trade places: the bytes reversed and the top one dropped, in
// three instructions (a plot pass converts at every dot).
constexpr QRgb to_qrgb(Colour c) {
    return 0xFF000000u | (__builtin_bswap32(c) >> 8);
}
inline QColor to_qcolor(Colour c) {
    return QColor::fromRgb(to_qrgb(c));
}
constexpr Colour from_qrgb(QRgb rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

// Any number to a colour the windows can take: not-a-number is 0, values are
// rounded to the nearest whole number and held to 0..0xFFFFFF.
inline Colour colour_from_value(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= double(kMaxColour)) return kMaxColour;
    return Colour(std::nearbyint(v));
}

}  // namespace tavolan
