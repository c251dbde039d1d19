#include "toolkit/number_text.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tavolan {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Significant digits kept for the conversion: a double needs at most 768 of
// them to be rounded correctly, and one nonzero digit more stands for all the
// nonzero digits after them.
constexpr size_t kKeptDigits = 780;

double read_hex(std::string_view t, size_t i) {
    // Collect the digits, then convert once: adding digit by digit in a double
    // would round at every step once the value passes 53 bits.
    std::string digits;
    for (const size_t n = t.size(); i < n; ++i) {
        const char c = t[i];
        if (is_blank(c)) continue;
        if (!is_hex_digit(c)) break;
        if (!(digits.empty() && c == '0')) digits.push_back(c);
    }
    if (digits.empty()) return 0.0;
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return ec == std::errc() ? value : 0.0;
}

}  // namespace

double parse_number(std::string_view t) {
    const size_t n = t.size();
    size_t i = 0;
    auto skip = [&] {
        while (i < n && is_blank(t[i])) ++i;
    };
    skip();
    if (i >= n) return 0.0;
    if (t[i] == '&') {
        ++i;
        skip();
        if (i < n && (t[i] == 'H' || t[i] == 'h')) return read_hex(t, i + 1);
        return 0.0;
    }
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') {
        negative = t[i] == '-';
        ++i;
    }

    // Mantissa: digits, one point, digits, blanks passed over anywhere. Only
    // the significant digits are kept, with the count of integer digits and of
    // the zeros between the point and the first significant digit.
    std::array<char, kKeptDigits + 32> token;  // "d" "." "ddd" ["1"] "e" exponent
    size_t kept = 0;
    bool any_digit = false, seen_point = false, sticky = false;
    long long int_digits = 0;
    long long lead_zeros = 0;
    for (; i < n; ++i) {
        const char c = t[i];
        if (is_digit(c)) {
            any_digit = true;
            if (kept == 0 && c == '0') {
                if (seen_point) ++lead_zeros;
                continue;
            }
            if (!seen_point) ++int_digits;
            if (kept < kKeptDigits) {
                // The point goes after the first significant digit.
                token[kept == 0 ? 0 : kept + 1] = c;
                ++kept;
            } else if (c != '0') {
                sticky = true;
            }
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else if (!is_blank(c)) {
            break;
        }
    }
    if (!any_digit || kept == 0) return 0.0;

    // Exponent: E or e, optional sign, at least one digit; otherwise it is not
    // part of the number.
    long long exponent = 0;
    skip();
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        size_t j = i + 1;
        while (j < n && is_blank(t[j])) ++j;
        bool exp_negative = false;
        if (j < n && (t[j] == '+' || t[j] == '-')) {
            exp_negative = t[j] == '-';
            ++j;
        }
        while (j < n && is_blank(t[j])) ++j;
        if (j < n && is_digit(t[j])) {
            for (; j < n && (is_digit(t[j]) || is_blank(t[j])); ++j)
                if (is_digit(t[j]))
                    exponent = std::min<long long>(exponent * 10 + (t[j] - '0'), 1'000'000'000LL);
            if (exp_negative) exponent = -exponent;
        }
    }

    // Decimal exponent of the first significant digit, then the clean token.
    const long long lead_exp = int_digits > 0 ? int_digits - 1 : -(lead_zeros + 1);
    const long long e10 = lead_exp + exponent;
    size_t len = kept == 1 ? 1 : kept + 1;
    if (kept > 1) token[1] = '.';
    if (sticky) {
        if (kept == 1) token[len++] = '.';
        token[len++] = '1';
    }
    token[len++] = 'e';
    const auto [end, ec_exp] = std::to_chars(token.data() + len, token.data() + token.size(), e10);
    (void)ec_exp;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        value = e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc())
        value = 0.0;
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
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string text(buf.data(), end);
    // The general form drops trailing zeros itself; only the exponent letter
    // differs from the house style.
    for (char& ch : text)
        if (ch == 'e') ch = 'E';
    return text;
}

QString format_qnumber(double value) {
    return QString::fromLatin1(format_number(value));
}

std::string format_signed_number(double value) {
    std::string text = format_number(value);
    if (value >= 0 || value == 0) text.insert(text.begin(), ' ');
    return text;
}

QString format_signed_qnumber(double value) {
    return QString::fromLatin1(format_signed_number(value));
}

double round_half_even(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result;
    if (diff > 0.5)
        result = lower + 1;
    else if (diff < 0.5)
        result = lower;
    else
        result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return result == 0 ? 0.0 : result;
}

QString format_readout4(double value) {
    return format_qnumber(std::floor(value * 10000 + 0.5) / 10000);
}

}  // namespace tavolan
