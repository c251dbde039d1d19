#include "settings_file.h"

#include "number_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <system_error>

namespace tavolan::nest {

namespace {

// Keys as the reader looks for them: anywhere in the line, and the derivative
// key without its "=".
constexpr std::string_view kFindMain = "mainfunctioncolor=";
constexpr std::string_view kFindDeriv = "defffunctioncolor";
constexpr std::string_view kFindBack = "graphbackcolor=";
constexpr std::string_view kFindFont = "equationfontsize=";

std::string_view after_first_equals(std::string_view text) {
    const size_t eq = text.find('=');
    return eq == std::string_view::npos ? text : text.substr(eq + 1);
}

size_t line_end(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    return i;
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool write_all(int fd, std::string_view data, const WriteHooks* hooks) {
    while (!data.empty()) {
        const ssize_t n = hooks && hooks->write ? hooks->write(fd, data.data(), data.size())
                                                : ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || size_t(n) > data.size()) return false;  // 0 would loop for ever
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Opens a fresh file beside the target. O_EXCL keeps us off anything that is
// already there; the mode 0666 lets the umask decide, as for any new file.
int create_temporary(const std::filesystem::path& file, std::filesystem::path& temp) {
    static unsigned serial = 0;
    const std::string stem = "." + file.filename().string() + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file.parent_path() / (stem + std::to_string(serial++) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; the file is already in place, so a failure
// here changes nothing for the result.
void sync_directory(const std::filesystem::path& file) {
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

}  // namespace

std::string straftereq(std::string_view tmpstr) { return std::string(after_first_equals(tmpstr)); }

bool font_size_usable(double points) {
    return std::isfinite(points) && points > 0 && points <= kMaxEquationFontSize;
}

void apply_settings_line(std::string_view line, SettingsSink& sink) {
    const bool main = line.find(kFindMain) != std::string_view::npos;
    const bool deriv = line.find(kFindDeriv) != std::string_view::npos;
    const bool back = line.find(kFindBack) != std::string_view::npos;
    const bool font = line.find(kFindFont) != std::string_view::npos;
    if (!(main || deriv || back || font)) return;

    // All keys of a line share one value; read it once.
    const double value = parse_number(after_first_equals(line));
    if (main) sink.set_main_colour(colour_from_value(value));
    if (deriv) sink.set_deriv_colour(colour_from_value(value));
    if (back) sink.set_back_colour(colour_from_value(round_half_even(value)));
    if (font && font_size_usable(value)) sink.set_equation_font_size(value);
}

bool loadcolortext(const std::filesystem::path& file, SettingsSink& sink) {
    // O_NONBLOCK: a pipe of that name must not hang the start; it is no
    // regular file and is turned away below.
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return false;
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;

    // CR and LF each end a line: CR LF then leaves an empty line between them,
    // which applies nothing. Only a line that spans chunks is copied.
    std::array<char, 64 * 1024> buf;
    std::string pending;
    for (;;) {
        const ssize_t n = ::read(in.fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        std::string_view chunk(buf.data(), size_t(n));
        for (;;) {
            const size_t end = line_end(chunk);
            if (end == chunk.size()) {
                pending.append(chunk);
                break;
            }
            if (pending.empty()) {
                apply_settings_line(chunk.substr(0, end), sink);
            } else {
                pending.append(chunk.substr(0, end));
                apply_settings_line(pending, sink);
                pending.clear();
            }
            chunk.remove_prefix(end + 1);
        }
    }
    if (!pending.empty()) apply_settings_line(pending, sink);  // the last line, without line end
    return true;
}

bool loadcolortext(SettingsSink& sink) { return loadcolortext(std::filesystem::path(kSettingsFileName), sink); }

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

bool replace_file_atomically(const std::filesystem::path& file, std::string_view content,
                             const WriteHooks* hooks) {
    if (file.filename().empty()) return false;
    std::filesystem::path temp;
    Fd out{create_temporary(file, temp)};
    if (out.fd < 0) return false;

    bool ok = write_all(out.fd, content, hooks);
    if (ok) ok = (hooks && hooks->fsync ? hooks->fsync(out.fd) : ::fsync(out.fd)) == 0;
    // close can report a deferred write error; a failed close counts as failure.
    if (::close(out.release()) != 0 && errno != EINTR) ok = false;

    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_directory(file);
    return true;
}

}  // namespace tavolan::nest
