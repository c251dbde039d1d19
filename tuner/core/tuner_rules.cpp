#include "tuner/core/tuner_rules.h"

#include "toolkit/core/number_text.h"
#include "tuner/core/hex_colour.h"

namespace tavolan {

namespace {

const QString kHexPrefix = QStringLiteral("&H00");

double hex_value(const QString& text) {
    return parse_number(kHexPrefix + text);
}

}  // namespace

QString bars_colour_text(int blue, int green, int red) {
    return getffstr(blue) + getffstr(green) + getffstr(red);
}

Colour colour_of_text(const QString& text) {
    return colour_from_value(hex_value(text));
}

TypedColour check_colour_text(const QString& text) {
    TypedColour typed{hex_value(text) == 0 ? QStringLiteral("FFFFFF") : text, std::nullopt};
    // Compared as a double: a long text reads far beyond any integer type.
    const double v = hex_value(typed.text);
    if (v >= kLowestTypedColour && v <= kMaxColour) typed.colour = Colour(v);
    return typed;
}

TypedFontSize check_font_size_text(const QString& text) {
    const double n = round_half_even(parse_number(text));
    if (n == 0) return {QStringLiteral("12"), false};
    if (n < kMinTunerFontSize || n > kMaxTunerFontSize) return {QStringLiteral("9"), true};
    return {};
}

std::optional<int> key_step_value(int value, int minimum, int maximum, double step) {
    const double candidate = value + step;
    // Tested before rounding: a step that would leave the range moves nothing.
    if (candidate < minimum || candidate > maximum) return std::nullopt;
    return int(round_half_even(candidate));
}

}  // namespace tavolan
