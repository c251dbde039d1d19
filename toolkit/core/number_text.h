#pragma once
// Number text shared by both programs: reading typed numbers, writing readouts
// and file values, and the rounding rules. Locale-independent by construction:
// Qt calls setlocale(LC_ALL, "") at start-up, so printf/strtod are never used.

#include <array>
#include <cstddef>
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

// What a number box takes from its user, as the ASCII a keyboard types: the
// full-width forms of ASCII (U+FF01 to U+FF5E) as ASCII, every space separator
// (the no-break and ideographic spaces among them) as ' ', every dash that
// reads as a minus (U+2010 to U+2015, U+FE63, U+2212) as '-', every decimal
// digit of any script as 0 to 9, and the default-ignorable code points and
// combining marks (zero-width characters, bidirectional marks, variation
// selectors, Hangul fillers, the combining grapheme joiner) left out. Each of
// these would otherwise show as part of a number and end it or read 0.
QString ascii_number_text(const QString& text);

// parse_number for a text handed over in pieces, in memory bounded whatever
// its length: value() is parse_number of everything fed so far, bit for bit.
// parse_number itself is one feed of the whole text.
class NumberScanner {
public:
    // Reads the next piece. False once the number has ended; the pieces after
    // that change nothing.
    bool feed(std::string_view piece);
    double value() const;
    void reset();  // ready for a new text

private:
    // Significant digits kept for the conversion: a double needs at most 768
    // of them to be rounded correctly, and one nonzero digit more stands for
    // all the nonzero digits after them. More than 256 significant hex digits
    // are beyond the double range.
    static constexpr std::size_t kKeptDigits = 780;
    static constexpr std::size_t kKeptHexDigits = 256;

    enum class State : unsigned char {
        lead,
        ampersand,
        hex,
        mantissa,
        exp_sign,
        exp_first,
        exp_digits,
        done
    };
    enum class Kind : unsigned char { none, decimal, hex };

    friend double parse_number(std::string_view text);
    bool scan(const char* p, const char* end);
    bool feed_hex(const char* p, const char* end);
    double convert() const;

    State state_ = State::lead;
    Kind kind_ = Kind::none;
    bool negative_ = false, seen_point_ = false, exp_negative_ = false;
    bool dropped_ = false;  // a nonzero digit beyond the kept ones (hex: any digit)
    std::size_t kept_ = 0;
    long long int_digits_ = 0;  // significant digits before the point, kept or not
    long long lead_zeros_ = 0;  // zeros between the point and the first significant digit
    long long exponent_ = 0;    // the written exponent's magnitude, held at 10^17
    // Decimal: "d" "." "ddd" with the point's place left free, then room for
    // the sticky digit and the exponent that value() writes behind them.
    mutable std::array<char, kKeptDigits + 32> token_;
};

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
