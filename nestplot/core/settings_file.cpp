#include "nestplot/core/settings_file.h"

#include "nestplot/core/settings_reader.h"
#include "toolkit/core/number_text.h"
#include "toolkit/core/unique_fd.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolan::nest {

bool font_size_usable(double points) {
    return std::isfinite(points) && points > 0 && points <= kMaxEquationFontSize;
}

bool loadcolortext(const std::filesystem::path& file, SettingsSink& sink) {
    // O_NONBLOCK: a pipe of that name must not hang the start; it is no
    // regular file and is turned away below.
    UniqueFd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return false;
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;

    std::array<char, 64 * 1024> buf;
    SettingsReader reader(sink);
    for (;;) {
        const ssize_t n = ::read(in.fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        reader.feed(std::string_view(buf.data(), size_t(n)));
    }
    reader.finish();
    return true;
}

bool loadcolortext(SettingsSink& sink) {
    return loadcolortext(std::filesystem::path(kSettingsFileName), sink);
}

std::string settings_line(std::string_view key, double value) {
    std::string line(key);
    line += format_signed_number(value);
    line += "\r\n";
    return line;
}

std::string settings_text(Colour main, Colour deriv, Colour back, std::optional<double> font_points) {
    std::string text = settings_line(kMainColourKey, colour_from_value(main));
    text += settings_line(kDerivColourKey, colour_from_value(deriv));
    text += settings_line(kBackColourKey, colour_from_value(back));
    if (font_points && std::isfinite(*font_points)) {
        // Four decimals at most; within the usable range the general form then
        // never needs an exponent.
        const double points = round_half_even(*font_points * 10000) / 10000;
        if (font_size_usable(points)) text += settings_line(kFontSizeKey, points);
    }
    return text;
}

}  // namespace tavolan::nest
