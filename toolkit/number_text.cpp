#include "number_text.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tavolan {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Walks the text while passing over blanks wherever they stand.
struct Scanner {
    std::string_view text;
    size_t pos = 0;
    char peek() {
        while (pos < text.size() && is_blank(text[pos])) ++pos;
        return pos < text.size() ? text[pos] : '\0';
    }
    bool at_end() {
        peek();
        return pos >= text.size();
    }
    void take() { ++pos; }
};

double read_hex(Scanner& s) {
    // Collect the digits, then convert once: adding digit by digit in a double
    // would round at every step once the value passes 53 bits.
    std::string digits;
    while (!s.at_end()) {
        const char c = s.peek();
        if (hex_value(c) < 0) break;
        if (!(digits.empty() && c == '0')) digits.push_back(c);
        s.take();
    }
    if (digits.empty()) return 0.0;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::hex);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return ec == std::errc() ? value : 0.0;
}

// The clean token holds the mantissa digits without blanks; long mantissas keep
// only what can matter (from_chars rounds correctly from any length, but the
// token need not grow with the text).
class Token {
public:
    void push(char c) {
        if (size_ < buf_.size()) buf_[size_++] = c;
        else overflow_.push_back(c);
    }
    std::string_view view() {
        if (overflow_.empty()) return {buf_.data(), size_};
        if (joined_.empty()) {
            joined_.assign(buf_.data(), size_);
            joined_ += overflow_;
        }
        return joined_;
    }

private:
    std::array<char, 96> buf_{};
    size_t size_ = 0;
    std::string overflow_;
    std::string joined_;
};

}  // namespace

double parse_number(std::string_view text) {
    Scanner s{text};
    char c = s.peek();
    if (c == '&') {
        s.take();
        const char h = s.peek();
        if (h == 'H' || h == 'h') {
            s.take();
            return read_hex(s);
        }
        return 0.0;
    }

    Token token;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        token.push(c);
        s.take();
    }

    // Mantissa: digits, one point, digits. Track where the first nonzero digit
    // stands relative to the point, to tell overflow from underflow later.
    bool any_digit = false;
    bool seen_point = false;
    bool nonzero = false;
    long long lead_exp = 0;  // decimal exponent of the first nonzero digit
    long long int_digits = 0;
    long long frac_zeros = 0;
    while (!s.at_end()) {
        c = s.peek();
        if (is_digit(c)) {
            any_digit = true;
            if (!seen_point) {
                if (nonzero || c != '0') ++int_digits;
            } else if (!nonzero && c == '0') {
                ++frac_zeros;
            }
            if (c != '0' && !nonzero) {
                nonzero = true;
                lead_exp = seen_point ? -(frac_zeros + 1) : 0;
            }
            token.push(c);
            s.take();
        } else if (c == '.' && !seen_point) {
            seen_point = true;
            token.push(c);
            s.take();
        } else {
            break;
        }
    }
    if (!any_digit) return 0.0;
    if (nonzero && lead_exp == 0) lead_exp = int_digits - 1;

    // Exponent: E or e, optional sign, at least one digit; otherwise not part of
    // the number.
    long long exponent = 0;
    if (!s.at_end() && (s.peek() == 'E' || s.peek() == 'e')) {
        Scanner look = s;
        look.take();
        bool exp_negative = false;
        char e = look.peek();
        if (e == '+' || e == '-') {
            exp_negative = e == '-';
            look.take();
        }
        if (!look.at_end() && is_digit(look.peek())) {
            while (!look.at_end() && is_digit(look.peek())) {
                exponent = std::min<long long>(exponent * 10 + (look.peek() - '0'), 1'000'000'000LL);
                look.take();
            }
            if (exp_negative) exponent = -exponent;
            s = look;
        }
    }
    if (!nonzero) return 0.0;

    // from_chars rejects a leading '+'; the sign is applied afterwards anyway.
    std::string_view mantissa = token.view();
    if (!mantissa.empty() && (mantissa.front() == '+' || mantissa.front() == '-')) mantissa.remove_prefix(1);
    std::string number(mantissa);
    if (exponent != 0) {
        number += 'e';
        number += std::to_string(exponent);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        value = (lead_exp + exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    if (negative && value != 0.0) value = -value;
    return value;
}

double parse_number(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return parse_number(std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::string format_number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                         std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string text(buf.data(), end);
    // The general form drops trailing zeros itself; only the exponent letter
    // differs from the house style.
    for (char& ch : text)
        if (ch == 'e') ch = 'E';
    return text;
}

QString format_qnumber(double value) { return QString::fromLatin1(format_number(value)); }

std::string format_signed_number(double value) {
    std::string text = format_number(value);
    if (value >= 0 || value == 0) text.insert(text.begin(), ' ');
    return text;
}

QString format_signed_qnumber(double value) { return QString::fromLatin1(format_signed_number(value)); }

double round_half_even(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result;
    if (diff > 0.5) result = lower + 1;
    else if (diff < 0.5) result = lower;
    else result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return result == 0 ? 0.0 : result;
}

QString format_readout4(double value) {
    return format_qnumber(std::floor(value * 10000 + 0.5) / 10000);
}

}  // namespace tavolan
