#include "toolkit/core/number_text.h"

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

// Where a written exponent is held: far beyond the count of digits any file
// can hold, so the sum with the digits' own exponent still decides the
// result as the exact exponent would, and far from overflowing.
constexpr long long kExponentCap = 100'000'000'000'000'000LL;

}  // namespace

void NumberScanner::reset() {
    state_ = State::lead;
    kind_ = Kind::none;
    negative_ = seen_point_ = exp_negative_ = dropped_ = false;
    kept_ = 0;
    int_digits_ = lead_zeros_ = exponent_ = 0;
}

// "&H" and hexadecimal digits, leading zeros dropped; beyond the kept digits
// only the fact counts.
bool NumberScanner::feed_hex(const char* p, const char* end) {
    if (state_ == State::ampersand) {
        while (p != end && is_blank(*p)) ++p;
        if (p == end) return true;
        if (*p != 'H' && *p != 'h') {
            state_ = State::done;
            return false;
        }
        ++p;
        kind_ = Kind::hex;
        state_ = State::hex;
    }
    size_t kept = kept_;
    for (; p != end; ++p) {
        const char c = *p;
        if (is_blank(c)) continue;
        if (!is_hex_digit(c)) break;
        if (kept == 0 && c == '0') continue;
        if (kept < kKeptHexDigits)
            token_[kept++] = c;
        else
            dropped_ = true;
    }
    kept_ = kept;
    if (p == end) return true;
    state_ = State::done;
    return false;
}

// Each case is a place where a piece can end, entered where the last piece
// left off; the decimal form falls from one part into the next. Blanks may
// stand between any two characters of the number.
[[gnu::always_inline]] inline bool NumberScanner::scan(const char* p, const char* const end) {
    auto skip = [&] {
        while (p != end && is_blank(*p)) ++p;
        return p != end;
    };
    switch (state_) {
    case State::lead:
        if (!skip()) return true;
        if (*p == '&') {
            state_ = State::ampersand;
            return feed_hex(p + 1, end);
        }
        if (*p == '+' || *p == '-') negative_ = *p++ == '-';
        kind_ = Kind::decimal;
        state_ = State::mantissa;
        [[fallthrough]];
    case State::mantissa: {
        // Digits, one point, digits. Only the significant digits are kept,
        // with the count of integer digits and of the zeros between the point
        // and the first significant digit. Held in locals: the digit stores
        // could alias the members.
        size_t kept = kept_;
        long long int_digits = int_digits_, lead_zeros = lead_zeros_;
        bool seen_point = seen_point_, dropped = dropped_;
        for (; p != end; ++p) {
            const char c = *p;
            if (is_digit(c)) {
                if (kept == 0 && c == '0') {
                    if (seen_point) ++lead_zeros;
                    continue;
                }
                if (!seen_point) ++int_digits;
                if (kept < kKeptDigits) {
                    // The point goes after the first significant digit.
                    token_[kept == 0 ? 0 : kept + 1] = c;
                    ++kept;
                } else if (c != '0') {
                    dropped = true;
                }
            } else if (c == '.' && !seen_point) {
                seen_point = true;
            } else if (!is_blank(c)) {
                break;
            }
        }
        kept_ = kept;
        int_digits_ = int_digits;
        lead_zeros_ = lead_zeros;
        seen_point_ = seen_point;
        dropped_ = dropped;
        if (p == end) return true;
        // An exponent only follows a significant digit: a zero mantissa
        // reads 0 whatever comes after it.
        if (kept == 0 || (*p != 'E' && *p != 'e')) {
            state_ = State::done;
            return false;
        }
        ++p;
        state_ = State::exp_sign;
    }
        [[fallthrough]];
    case State::exp_sign:
        if (!skip()) return true;
        if (*p == '+' || *p == '-') exp_negative_ = *p++ == '-';
        state_ = State::exp_first;
        [[fallthrough]];
    case State::exp_first:
        // At least one digit, or the "E" is no part of the number.
        if (!skip()) return true;
        if (!is_digit(*p)) {
            state_ = State::done;
            return false;
        }
        state_ = State::exp_digits;
        [[fallthrough]];
    case State::exp_digits: {
        long long exponent = exponent_;
        for (; p != end; ++p) {
            const char c = *p;
            if (is_digit(c))
                exponent = std::min<long long>(exponent * 10 + (c - '0'), kExponentCap);
            else if (!is_blank(c))
                break;
        }
        exponent_ = exponent;
        if (p == end) return true;
        state_ = State::done;
        return false;
    }
    case State::ampersand:
    case State::hex: return feed_hex(p, end);
    case State::done: break;
    }
    return false;
}

[[gnu::always_inline]] inline double NumberScanner::convert() const {
    if (kind_ == Kind::hex) {
        if (kept_ == 0) return 0.0;
        if (dropped_) return std::numeric_limits<double>::infinity();
        double value = 0;
        const auto [ptr, ec] =
            std::from_chars(token_.data(), token_.data() + kept_, value, std::chars_format::hex);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
        return ec == std::errc() ? value : 0.0;
    }
    if (kind_ != Kind::decimal || kept_ == 0) return 0.0;

    // Decimal exponent of the first significant digit, then the clean token
    // behind the kept digits.
    const long long lead_exp = int_digits_ > 0 ? int_digits_ - 1 : -(lead_zeros_ + 1);
    const long long e10 = lead_exp + (exp_negative_ ? -exponent_ : exponent_);
    size_t len = kept_ == 1 ? 1 : kept_ + 1;
    if (kept_ > 1) token_[1] = '.';
    if (dropped_) {
        if (kept_ == 1) token_[len++] = '.';
        token_[len++] = '1';
    }
    token_[len++] = 'e';
    const auto [end, ec_exp] = std::to_chars(token_.data() + len, token_.data() + token_.size(), e10);
    (void)ec_exp;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(token_.data(), end, value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        value = e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc())
        value = 0.0;
    if (negative_ && value != 0.0) value = -value;
    return value;
}

bool NumberScanner::feed(std::string_view piece) {
    return scan(piece.data(), piece.data() + piece.size());
}

double NumberScanner::value() const {
    return convert();
}

// The scanner's steps inlined: this is the path every typed number takes.
double parse_number(std::string_view t) {
    NumberScanner scanner;
    scanner.scan(t.data(), t.data() + t.size());
    return scanner.convert();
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

namespace {

// Unicode's Default_Ignorable_Code_Point: drawn as nothing, or as a blank
// where a font has a glyph for it (the Hangul fillers), so never part of what
// the box seems to say.
bool default_ignorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
           c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool reads_as_minus(char32_t c) {
    return (c >= 0x2010 && c <= 0x2015) || c == 0xFE63 || c == 0x2212;
}

}  // namespace

QString ascii_number_text(const QString& text) {
    bool plain = true;
    for (const QChar c : text) plain = plain && c.unicode() < 0x80;
    if (plain) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        i += units;
        if (c < 0x80) {
            out += QChar(char16_t(c));
            continue;
        }
        const QChar::Category category = QChar::category(c);
        if (c >= 0xFF01 && c <= 0xFF5E)
            out += QChar(char16_t(c - 0xFEE0));
        else if (category == QChar::Separator_Space)
            out += QLatin1Char(' ');
        else if (reads_as_minus(c))
            out += QLatin1Char('-');
        else if (category == QChar::Other_Format || category == QChar::Mark_NonSpacing ||
                 category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing ||
                 default_ignorable(c))
            ;
        else if (category == QChar::Number_DecimalDigit)
            out += QChar(char16_t(u'0' + QChar::digitValue(c)));
        else
            out += text.mid(i - units, units);
    }
    return out;
}

}  // namespace tavolan
