// format_number and format_signed_number on any double: the text reads back
// through parse_number to the value rounded to 15 significant digits, formats
// again to itself, has no comma, no trailing zeros, and is plain decimal
// exactly while the decimal exponent is from -4 to 14.
#include "fuzz/fuzz_check.h"
#include "toolkit/core/number_text.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

namespace tavolan::fuzz {

namespace {

double c_strtod(const std::string& token) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(token.c_str(), nullptr, c_locale);
}

void check_value(double v) {
    const std::string t = format_number(v);
    FUZZ_CHECK(QString::fromLatin1(t) == format_qnumber(v), "QString form differs for " << t);

    const std::string s = format_signed_number(v);
    const bool blank_first = v >= 0;  // -0 too; NaN never
    FUZZ_CHECK(s == (blank_first ? " " + t : t), "signed form " << quoted(s) << " of " << quoted(t));
    FUZZ_CHECK(QString::fromLatin1(s) == format_signed_qnumber(v), "signed QString form differs for " << s);

    if (std::isnan(v)) {
        FUZZ_CHECK(t == "NaN", quoted(t));
        FUZZ_CHECK(parse_number(t) == 0, "NaN text must read back as 0");
        return;
    }
    if (std::isinf(v)) {
        FUZZ_CHECK(t == (v > 0 ? "Infinity" : "-Infinity"), quoted(t));
        FUZZ_CHECK(parse_number(t) == 0, "infinity text must read back as 0");
        return;
    }
    if (v == 0) {
        FUZZ_CHECK(t == "0", "zero wrote " << quoted(t));
        return;
    }

    // The value rounded to 15 significant digits, and its decimal exponent.
    char sci[64];
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
    const std::string rounded(sci, r.ptr);
    const double want = c_strtod(rounded);
    const int exponent = std::atoi(rounded.c_str() + rounded.find('e') + 1);

    FUZZ_CHECK(t.find_first_not_of("-0123456789.E+") == std::string::npos,
               "stray character in " << quoted(t));
    FUZZ_CHECK((t[0] == '-') == (v < 0), "sign of " << quoted(t) << " for " << rounded);
    const double back = parse_number(t);
    FUZZ_CHECK(back == want, quoted(t) << " reads back as " << back << ", not " << rounded);
    // Within 5E-15 of the largest double the 15-digit text lies beyond the
    // double range and can only read back as infinity.
    if (std::isfinite(want)) {
        FUZZ_CHECK(format_number(back) == t,
                   "format again gives " << quoted(format_number(back)) << " for " << quoted(t));
    }

    const std::size_t e = t.find('E');
    const bool plain = exponent >= -4 && exponent <= 14;
    FUZZ_CHECK((e == std::string::npos) == plain, quoted(t) << " for decimal exponent " << exponent);
    const std::string mantissa = t.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        FUZZ_CHECK(mantissa.back() != '0' && mantissa.back() != '.', "trailing zero in " << quoted(t));
    }
    std::size_t significant = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c < '0' || c > '9') continue;
        if (c != '0') leading = false;
        if (!leading) ++significant;
    }
    FUZZ_CHECK(significant <= 15, "more than 15 significant digits in " << quoted(t));
    if (!plain) {
        // "1E-05", "1.5E+15": a sign and at least two digits.
        FUZZ_CHECK(t.size() >= e + 4 && (t[e + 1] == '+' || t[e + 1] == '-') &&
                       t.find_first_not_of("0123456789", e + 2) == std::string::npos,
                   "exponent written as " << quoted(t));
    }
}

}  // namespace

int format_number_target(const std::uint8_t* data, std::size_t size) {
    // The first eight bytes as a bit pattern (every double, NaNs and
    // subnormals included), the rest as typed text.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        check_value(v);
        data += sizeof v;
        size -= sizeof v;
    }
    check_value(parse_number(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}

}  // namespace tavolan::fuzz
