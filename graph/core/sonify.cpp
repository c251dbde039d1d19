#include "graph/core/sonify.h"

#include "graph/core/curve_play.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavolan {

namespace {

// The surface row of a value, as the plot pass maps it.
double row_of(double y, const PlotMapping& m) {
    return m.py(y);
}
double column_of(double x, const PlotMapping& m) {
    return m.px(x);
}

void put_le(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

double pitch_of(double y, const PlotMapping& m) {
    const double py = row_of(y, m);
    // Both edges belong to the picture; NaN and infinities fail the test.
    if (!(py >= 0 && py <= m.h)) return 0;
    const double t = 1 - py / m.h;  // 0 at the bottom edge, 1 at the top
    return kLowHz * std::pow(kHighHz / kLowHz, t);
}

std::vector<PlayColumn> play_columns(std::span<const double> xs, std::span<const double> ys,
                                     const PlotMapping& m) {
    const std::size_t width = std::size_t(std::max(1.0, std::floor(m.w)));
    std::vector<PlayColumn> out(width);
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0) return out;

    const double first = column_of(xs[0], m), last = column_of(xs[n - 1], m);
    const double step = n > 1 ? std::fabs(last - first) / double(n - 1) : m.w;
    const double reach = step + 0.5;  // a sample step plus half a column
    const double span = 2 / m.zoom;   // the picture's height in function units

    std::size_t j = 0;
    double prev = 0;
    bool have_prev = false;
    for (std::size_t c = 0; c < width; ++c) {
        const double centre = double(c) + 0.5;
        while (j + 1 < n && column_of(xs[j + 1], m) <= centre) ++j;
        std::size_t k = j;
        if (j + 1 < n &&
            std::fabs(column_of(xs[j + 1], m) - centre) < std::fabs(column_of(xs[j], m) - centre))
            k = j + 1;
        const double distance = std::fabs(column_of(xs[k], m) - centre);
        const double v = distance <= reach ? ys[k] : std::numeric_limits<double>::quiet_NaN();

        out[c].hz = pitch_of(v, m);
        if (!std::isfinite(v)) {
            have_prev = false;  // no value here: what follows is a new piece of the curve
            continue;
        }
        if (have_prev) {
            const bool crosses = (prev < 0 && v > 0) || (prev > 0 && v < 0) || (v == 0 && prev != 0);
            out[c].click = crosses && std::min(std::fabs(prev), std::fabs(v)) <= span;
        }
        prev = v;
        have_prev = true;
    }
    return out;
}

std::vector<std::int16_t> render_play(const std::vector<PlayColumn>& columns, int rate, double seconds) {
    CurvePlay play(columns, rate, seconds);
    std::vector<std::int16_t> pcm(std::size_t(play.length()));
    play.render(pcm);
    return pcm;
}

std::vector<std::int16_t> tone_pcm(double hz, double seconds, int rate) {
    if (!(hz > 0) || !std::isfinite(hz)) return {};
    return render_play({PlayColumn{hz, false}}, rate, seconds);
}

std::string wav_file(std::span<const std::int16_t> pcm, int rate) {
    const std::uint32_t data_bytes = std::uint32_t(pcm.size() * 2);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    put_le(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);  // the format chunk's size
    put_le(out, 1, 2);   // integer PCM
    put_le(out, 1, 2);   // mono
    put_le(out, std::uint32_t(rate), 4);
    put_le(out, std::uint32_t(rate) * 2, 4);  // bytes per second
    put_le(out, 2, 2);                        // bytes per frame
    put_le(out, 16, 2);                       // bits per sample
    out += "data";
    put_le(out, data_bytes, 4);
    for (const std::int16_t s : pcm) put_le(out, std::uint16_t(s), 2);
    return out;
}

}  // namespace tavolan
