// parse_number against a reading of its own: the blanks taken out first, the
// numeric prefix cut with plain index arithmetic, and the cut token converted
// by the C library in the "C" locale (decimal) or by from_chars (hexadecimal),
// both of which round correctly. The two must agree on every text, and the
// scanner fed the text in pieces must read the same bits.
#include "fuzz/fuzz_check.h"
#include "toolkit/core/number_text.h"

#include <QString>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

namespace tavolan::fuzz {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}
bool hex_digit(char c) {
    return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

double c_strtod(const std::string& token) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(token.c_str(), nullptr, c_locale);
}

double reference_parse(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!blank(c)) s += c;

    if (!s.empty() && s[0] == '&') {
        if (s.size() < 2 || (s[1] != 'H' && s[1] != 'h')) return 0;
        std::size_t end = 2;
        while (end < s.size() && hex_digit(s[end])) ++end;
        if (end == 2) return 0;
        double v = 0;
        const auto r = std::from_chars(s.data() + 2, s.data() + end, v, std::chars_format::hex);
        if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
        return v;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && digit(s[j])) {
            while (j < s.size() && digit(s[j])) ++j;
            end = j;
        }
    }
    const double v = c_strtod(s.substr(start, end - start));
    return negative ? -v : v;
}

void check_one(std::string_view text, double got, const char* overload) {
    const double want = reference_parse(text);
    FUZZ_CHECK(
        got == want || (std::isnan(got) && std::isnan(want)),
        overload << " read " << quoted(text.data(), text.size()) << " as " << got << ", expected " << want);
    FUZZ_CHECK(!std::isnan(got), overload << " gave NaN for " << quoted(text.data(), text.size()));
}

}  // namespace

int parse_number_target(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double whole = parse_number(text);
    check_one(text, whole, "parse_number(string_view)");

    // Cut where the last byte says, and byte by byte.
    NumberScanner scanner;
    const std::size_t cut = size == 0 ? 0 : data[size - 1] % (size + 1);
    scanner.feed(text.substr(0, cut));
    scanner.feed(text.substr(cut));
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(scanner.value()) == std::bit_cast<std::uint64_t>(whole),
               "cut at " << cut << ", " << quoted(text.data(), size) << " read as " << scanner.value()
                         << ", whole " << whole);
    scanner.reset();
    for (const char c : text) scanner.feed(std::string_view(&c, 1));
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(scanner.value()) == std::bit_cast<std::uint64_t>(whole),
               "byte by byte, " << quoted(text.data(), size) << " read as " << scanner.value() << ", whole "
                                << whole);

    // The windows hand in QStrings: invalid UTF-8 turns into replacement
    // characters, which are no part of a number, so the reading of the text as
    // the QString holds it must agree.
    const QString q = QString::fromUtf8(text.data(), qsizetype(size));
    const QByteArray back = q.toUtf8();
    check_one(std::string_view(back.constData(), std::size_t(back.size())), parse_number(q),
              "parse_number(QString)");
    return 0;
}

}  // namespace tavolan::fuzz
