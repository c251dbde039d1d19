// The settings file, both ways. Any bytes as the file: the reader takes every
// line the way a plain split at CR and LF would (whatever the chunking: its
// scanner is also fed the bytes in pieces of a size the input chooses and,
// for a short input, one by one, so every line goes the way of a line longer
// than the reader's buffer), never hangs, and hands the windows only colours within 0..0xFFFFFF
// and font sizes they can take. Any values through the writer: the file is three or four
// whole lines in the fixed format, and reading it back gives the same values.
#include "fuzz/fuzz_check.h"
#include "nestplot/core/settings_file.h"
#include "nestplot/core/settings_reader.h"
#include "toolkit/core/atomic_file.h"
#include "toolkit/core/number_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace tavolan::fuzz {

namespace {

using namespace tavolan::nest;

struct Event {
    char what;  // 'm' main, 'd' derivative, 'b' background, 'f' font size
    double value;
    bool operator==(const Event& o) const { return what == o.what && value == o.value; }
};

struct Recorder : SettingsSink {
    std::vector<Event> events;
    void set_main_colour(Colour c) override { events.push_back({'m', double(c)}); }
    void set_deriv_colour(Colour c) override { events.push_back({'d', double(c)}); }
    void set_back_colour(Colour c) override { events.push_back({'b', double(c)}); }
    void set_equation_font_size(double p) override { events.push_back({'f', p}); }
};

std::string describe(const std::vector<Event>& events) {
    std::string s;
    for (const Event& e : events) s += std::string(1, e.what) + "=" + format_number(e.value) + " ";
    return s;
}

// An in-memory file the reader opens by name like any other, so a run costs no
// disk traffic.
const std::filesystem::path& scratch_file() {
    static const std::filesystem::path path = [] {
        const int fd = ::memfd_create("nestcnfg", 0);
        if (fd < 0) std::abort();
        return std::filesystem::path("/proc/self/fd/" + std::to_string(fd));
    }();
    return path;
}

void put_file(std::string_view bytes) {
    const int fd = std::atoi(scratch_file().filename().c_str());
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        std::abort();
}

// A directory of our own for the writer, removed when the process ends. The
// removal is registered once the path is made, so that it runs before the
// path is destroyed (registered inside its making, it ran after and removed
// nothing).
const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/tavolan-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        return std::filesystem::path(tmpl);
    }();
    [[maybe_unused]] static const int removal = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}

void check_reader(std::string_view bytes) {
    put_file(bytes);
    Recorder from_file;
    FUZZ_CHECK(loadcolortext(scratch_file(), from_file), "reader refused a regular file");

    Recorder from_lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n') {
            apply_settings_line(bytes.substr(start, i - start), from_lines);
            start = i + 1;
        }
    }
    FUZZ_CHECK(from_file.events == from_lines.events,
               "file gave " << describe(from_file.events) << "lines gave " << describe(from_lines.events));
    // Byte by byte costs a call per byte: only for the short inputs the
    // fuzzer mostly makes, not for the long seeds.
    const std::size_t chosen = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 64;
    for (const std::size_t piece : {chosen, std::size_t(1)}) {
        if (piece == 1 && bytes.size() > 4096) break;
        Recorder in_pieces;
        SettingsReader reader(in_pieces);
        for (std::size_t pos = 0; pos < bytes.size(); pos += piece) reader.feed(bytes.substr(pos, piece));
        reader.finish();
        FUZZ_CHECK(in_pieces.events == from_lines.events,
                   "pieces of " << piece << " gave " << describe(in_pieces.events) << "lines gave "
                                << describe(from_lines.events));
    }
    for (const Event& e : from_file.events) {
        if (e.what == 'f') {
            FUZZ_CHECK(font_size_usable(e.value), "font size " << e.value << " passed to the window");
        } else {
            FUZZ_CHECK(e.value >= 0 && e.value <= kMaxColour && e.value == std::floor(e.value),
                       "colour " << e.value << " passed to the window");
        }
    }
}

void check_writer(Colour main, Colour deriv, Colour back, std::optional<double> font) {
    const std::string text = settings_text(main, deriv, back, font);

    std::vector<Event> want = {{'m', double(std::min(main, kMaxColour))},
                               {'d', double(std::min(deriv, kMaxColour))},
                               {'b', double(std::min(back, kMaxColour))}};
    if (font && std::isfinite(*font)) {
        const double p = round_half_even(*font * 10000) / 10000;
        if (font_size_usable(p)) want.push_back({'f', p});
    }

    // Whole lines in the fixed format: key, blank, digits, maybe a point and
    // decimals, CR LF.
    static constexpr std::string_view keys[] = {kMainColourKey, kDerivColourKey, kBackColourKey,
                                                kFontSizeKey};
    std::size_t pos = 0, lines = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        FUZZ_CHECK(end != std::string::npos, "cut last line in " << quoted(text));
        if (end == std::string::npos || lines >= 4) break;
        const std::string_view line(text.data() + pos, end - pos);
        FUZZ_CHECK(line.substr(0, 18) == keys[lines], "line " << lines + 1 << " is " << quoted(text));
        const std::string_view value = line.substr(std::min<std::size_t>(18, line.size()));
        FUZZ_CHECK(value.size() >= 2 && value[0] == ' ' &&
                       value.find_first_not_of("0123456789.", 1) == std::string_view::npos &&
                       value.find('.') == value.rfind('.') && (lines == 3 || value.find('.') == value.npos),
                   "value of line " << lines + 1 << " in " << quoted(text));
        FUZZ_CHECK(line.find('\r') == line.npos && line.find('\n') == line.npos, quoted(text));
        pos = end + 2;
        ++lines;
    }
    FUZZ_CHECK(lines == want.size(), lines << " lines for " << want.size() << " values: " << quoted(text));

    const std::filesystem::path file = scratch_dir() / "nestcnfg.txt";
    FUZZ_CHECK(replace_file_atomically(file, text), "writer failed in " << scratch_dir());
    Recorder back_in;
    FUZZ_CHECK(loadcolortext(file, back_in), "written file unreadable");
    FUZZ_CHECK(back_in.events == want, "read back " << describe(back_in.events) << "instead of "
                                                    << describe(want) << "from " << quoted(text));
}

}  // namespace

int settings_target(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_reader(bytes);

    // The first bytes as the writer's values: three colours as the windows
    // might hold them (also beyond 24 bits), a font size of any double, and
    // whether there is one.
    unsigned char raw[21] = {};
    std::memcpy(raw, data, std::min(size, sizeof raw));
    Colour c[3];
    std::memcpy(c, raw, sizeof c);
    double font;
    std::memcpy(&font, raw + 12, sizeof font);
    check_writer(c[0], c[1], c[2], (raw[20] & 1) ? std::nullopt : std::optional<double>(font));
    return 0;
}

}  // namespace tavolan::fuzz
