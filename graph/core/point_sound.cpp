/*
 * Synthesises a stop's sound in two steps: sounding_kind reduces its set of kind bits to one kind,
 * and point_pcm turns that kind and a pitch into samples. The helpers add into a shared buffer of
 * doubles, so a click and a tone can overlap; conversion to 16 bits comes last.
 */
#include "graph/core/point_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavolan {

namespace {

constexpr double kMiddleHz = 565;  // the geometric middle of the picture's pitch range

// A sine from hz0 gliding to hz1 over [from, to) of the buffer, faded at both ends.
void add_tone(std::vector<double>& out, int from, int to, double hz0, double hz1, double level, int rate) {
    // The range must lie inside the buffer, as nothing here checks it.
    const int n = to - from;
    const int fade = std::max(1, int(kFadeSeconds * rate));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double hz = hz0 + (hz1 - hz0) * i / std::max(1, n - 1);
        // Summing the phase keeps the wave unbroken while hz glides.
        phase += 2 * std::numbers::pi * hz / rate;
        // The first and last frames are exactly zero, so notes join without a step.
        const double env = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
        out[size_t(from + i)] += level * env * std::sin(phase);
    }
}

void add_click(std::vector<double>& out, int at, int rate) {
    const int n = std::max(1, int(kClickSeconds * rate));
    for (int i = 0; i < n && at + i < int(out.size()); ++i)
        out[size_t(at + i)] += kClickLevel * (i % 2 ? -1 : 1);
}

}  // namespace

// The lowest set bit wins, so the enumerator order of PointKind decides; with no bit set the
// answer is root.
PointKind sounding_kind(const CurvePoint& p) {
    for (int k = 0; k < kPointKindCount; ++k)
        if (p.kinds & (std::uint32_t{1} << k)) return PointKind(k);
    return PointKind::root;
}

std::vector<std::int16_t> point_pcm(PointKind kind, double hz, int rate) {
    // The negated test also catches NaN.
    if (!(hz > 0) || !std::isfinite(hz)) hz = kMiddleHz;
    const int n = int(kPointSoundSeconds * rate);
    std::vector<double> s(size_t(n), 0.0);
    const int half = n / 2;
    switch (kind) {
    case PointKind::root:
    case PointKind::touch:
    case PointKind::y_intercept:
        add_click(s, 0, rate);
        add_tone(s, 0, n, hz, hz, kToneLevel, rate);
        break;
    case PointKind::maximum:  // two notes upward, a major third
        add_tone(s, 0, half, hz, hz, kToneLevel, rate);
        add_tone(s, half, n, hz * 1.26, hz * 1.26, kToneLevel, rate);
        break;
    case PointKind::minimum:
        add_tone(s, 0, half, hz * 1.26, hz * 1.26, kToneLevel, rate);
        add_tone(s, half, n, hz, hz, kToneLevel, rate);
        break;
    case PointKind::stationary:
    case PointKind::inflection: {  // two short ticks at the pitch
        // At 44100 frames per second n is 3528 and a tick 705 frames, with an equal gap between
        // the two.
        const int tick = n / 5;
        add_tone(s, 0, tick, hz, hz, kToneLevel, rate);
        add_tone(s, 2 * tick, 3 * tick, hz, hz, kToneLevel, rate);
        break;
    }
    case PointKind::pole:
    case PointKind::jump:
    case PointKind::oscillation: {  // a short burst of noise, the same every time
        std::uint32_t state = 12345;
        const int burst = n * 3 / 4;
        for (int i = 0; i < burst; ++i) {
            // Unsigned wraparound is intended; the fixed seed repeats the sequence.
            state = state * 1664525u + 1013904223u;
            const double env = 1.0 - double(i) / burst;
            // The top 24 bits scale to [-1, 1).
            s[size_t(i)] = kToneLevel * env * (double(state >> 8) / double(1 << 24) * 2 - 1);
        }
        break;
    }
    case PointKind::domain_edge:  // a low thud, falling away
    // Ignores hz.
    case PointKind::flat: add_tone(s, 0, n, 120, 70, kToneLevel * 1.5, rate); break;
    }
    std::vector<std::int16_t> pcm(s.size());
    // Clamping first keeps the sum within int16_t.
    std::transform(s.begin(), s.end(), pcm.begin(),
                   [](double v) { return std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); });
    return pcm;
}

}  // namespace tavolan
