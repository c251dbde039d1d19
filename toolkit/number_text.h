#pragma once
// Number text shared by both programs: reading typed numbers, writing readouts
// and file values, and the rounding rules. Locale-independent by construction:
// Qt calls setlocale(LC_ALL, "") at start-up, so printf/strtod are never used.

#include <string>
#include <string_view>

class QString;

namespace tavolan {

// Text to double. Blanks, tabs and line feeds are passed over wherever they
// stand; then the longest numeric prefix is read (sign, digits, one decimal
// point, exponent), or "&H" and hexadecimal digits as an integer. No numeric
// prefix reads 0; beyond the double range reads +-infinity, below it 0.
double parse_number(std::string_view text);
double parse_number(const QString& text);
inline double parse_number(const char* text) {
    return parse_number(std::string_view(text));
}
inline double parse_number(const std::string& text) {
    return parse_number(std::string_view(text));
}

// Shortest general form with up to 15 significant digits: "0.5", "1000", "-3",
// "1E-05", "1.5E+15". -0 gives "0". Not-a-number and infinities give "NaN",
// "Infinity" and "-Infinity", which read back as 0.
std::string format_number(double value);
QString format_qnumber(double value);

// format_number with one blank in front of a number of 0 or more, where a
// minus sign would stand: " 3", "-1.5", " 0".
std::string format_signed_number(double value);
QString format_signed_qnumber(double value);

// Nearest integer with a tie going to the even one (2.5 -> 2, 3.5 -> 4),
// whatever the floating-point rounding mode is.
double round_half_even(double value);

// A readout rounded to four decimals, halves upwards: 0.03125 -> "0.0313",
// -0.03125 -> "-0.0312".
QString format_readout4(double value);

}  // namespace tavolan
