#pragma once
// The colour tuner's rules that have a right answer: the colour its text
// shows and the one it takes when typed, the font sizes it takes, and where
// an arrow key moves a bar. The dialog only reads its controls into these
// and writes back what they return.

#include "toolkit/core/colour.h"

#include <QString>

#include <optional>

namespace tavolan {

// An arrow key's step on a colour bar (it always rounds back to the bar's
// value, so a key there only rebuilds the text) and on the font size bar.
inline constexpr double kColourKeyStep = 0.05;
inline constexpr double kFontKeyStep = 2.4;

// The font sizes the tuner takes, in points.
inline constexpr int kMinTunerFontSize = 9;
inline constexpr int kMaxTunerFontSize = 48;

// The lowest colour the tuner takes typed: every colour with blue 00 lies
// below it.
inline constexpr double kLowestTypedColour = 0x010000;

// The colour text BBGGRR of the three bars' values (each held to 0..255).
QString bars_colour_text(int blue, int green, int red);

// The colour a text shows: read as the hexadecimal "&H00" + text, held to
// 0..0xFFFFFF.
Colour colour_of_text(const QString& text);

// A typed colour text checked as the box is left: a text that reads 0 (empty,
// "000000", no hexadecimal digits) becomes "FFFFFF"; the colour is taken when
// the text then reads kLowestTypedColour..0xFFFFFF, and refused (none) with a
// warning otherwise, the shown colour staying as it was.
struct TypedColour {
    QString text;                  // what the box holds after the check
    std::optional<Colour> colour;  // the colour taken, none when refused
};
TypedColour check_colour_text(const QString& text);

// A typed font size checked, rounded half-even: 0 (or no number) becomes
// "12"; a size outside kMinTunerFontSize..kMaxTunerFontSize is refused with a
// warning and becomes "9"; any other stays as typed.
struct TypedFontSize {
    QString replacement;  // the box's new text; null when it stays
    bool refused = false;
};
TypedFontSize check_font_size_text(const QString& text);

// A bar's value after an arrow key's step (signed: negative to the left):
// the candidate value + step is tested against minimum..maximum before it is
// rounded half-even, so a step that would leave the range moves nothing
// (none), even when its rounding would lie within.
std::optional<int> key_step_value(int value, int minimum, int maximum, double step);

}  // namespace tavolan
