// Text reading: parse_number on typical constants beside std::from_chars on
// the same text, and the settings reader on a 10 MB hand-edited file beside
// reading the same bytes line by line.

#include "bench/bench_table.h"
#include "nestplot/core/settings_file.h"
#include "toolkit/core/number_text.h"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

using namespace tavolan;

namespace {

// What the panel's constant boxes typically hold, trailing letters included.
const std::array<std::string_view, 4> kConstants = {"0.5", "1", "-3.25e2", " 2xyz"};

void BM_parse_number(benchmark::State& state) {
    bench::start_clean();
    size_t i = 0;
    for (auto _ : state) {
        std::string_view text = kConstants[i++ & 3];
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(parse_number(text));
    }
}
BENCHMARK(BM_parse_number);

void BM_parse_floor_from_chars(benchmark::State& state) {
    bench::start_clean();
    size_t i = 0;
    for (auto _ : state) {
        std::string_view text = kConstants[i++ & 3];
        benchmark::DoNotOptimize(text);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_parse_floor_from_chars);

// A settings file that a user has edited by hand for a long time: the four
// keys in several spellings, comments, blank lines, CR LF and LF endings, a
// long pasted line now and then, until it is 10 MB.
class SettingsFixture {
public:
    SettingsFixture() {
        char pattern[] = "/tmp/tavolan-bench-XXXXXX";
        if (!::mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        dir_ = pattern;
        file_ = dir_ / "nestcnfg.txt";
        std::string text;
        const std::string long_line(700, 'x');
        for (int block = 0; text.size() < 10u * 1024 * 1024; ++block) {
            text += "mainfunctioncolor= " + std::to_string(block % 16777216) + "\r\n";
            text += "defffunctioncolor= 131071\r\n";
            text += "   graphbackcolor= 0\r\n";
            text += " equationfontsize= 21.75\r\n";
            text += "# brighter colours for the projector in room " + std::to_string(block % 40) + "\n";
            text += "\n";
            text += "  mainfunctioncolor=   65280   (green, as before)\n";
            text += "defffunctioncolor 65280\r\n";
            text += "MAINFUNCTIONCOLOR= 255\n";
            text += " equationfontsize= 30\r\n";
            if (block % 25 == 0) text += "note: " + long_line + "\r\n";
        }
        bytes_ = text.size();
        std::ofstream out(file_, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file_.c_str());
            std::exit(1);
        }
    }
    ~SettingsFixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& file() const { return file_; }
    size_t bytes() const { return bytes_; }

private:
    std::filesystem::path dir_, file_;
    size_t bytes_ = 0;
};

const SettingsFixture& settings_fixture() {
    static const SettingsFixture f;
    return f;
}

struct CountingSink final : nest::SettingsSink {
    long long calls = 0;
    double last = 0;
    void set_main_colour(Colour c) override { ++calls, last = c; }
    void set_deriv_colour(Colour c) override { ++calls, last = c; }
    void set_back_colour(Colour c) override { ++calls, last = c; }
    void set_equation_font_size(double points) override { ++calls, last = points; }
};

void BM_settings_reader(benchmark::State& state) {
    bench::start_clean();
    const SettingsFixture& f = settings_fixture();
    for (auto _ : state) {
        CountingSink sink;
        if (!nest::loadcolortext(f.file(), sink)) state.SkipWithError("the reader did not read the file");
        benchmark::DoNotOptimize(sink.calls);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes()));
}
BENCHMARK(BM_settings_reader)->Unit(benchmark::kMillisecond);

// The same bytes read in the same 64 KiB blocks and cut into lines, with
// nothing done to a line but to look at its length.
void BM_settings_floor_lines(benchmark::State& state) {
    bench::start_clean();
    const SettingsFixture& f = settings_fixture();
    static std::array<char, 64 * 1024> buf;
    for (auto _ : state) {
        const int fd = ::open(f.file().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the file");
            break;
        }
        long long lines = 0, length = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n <= 0) break;
            const char* p = buf.data();
            const char* end = p + n;
            while (p < end) {
                const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                if (!nl) break;
                ++lines;
                length += nl - p;
                p = nl + 1;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes()));
}
BENCHMARK(BM_settings_floor_lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    settings_fixture();  // made before timing starts, removed at exit
    return bench::run_benchmarks(
        argc, argv,
        {
            bench::info_row("parse_number per call", "BM_parse_number", "BM_parse_floor_from_chars"),
            bench::info_row("settings reader, 10 MB file", "BM_settings_reader", "BM_settings_floor_lines"),
        });
}
