// The curve as sound: the PCM of one play (three seconds across a picture of
// 10000 samples) beside its floor, the same tone table written straight into
// a buffer; and the first buffer of a play beside the time that one audio
// buffer lasts, which the first sound must not wait longer than.

#include "bench/bench_samples.h"
#include "bench/bench_table.h"
#include "bench/direct_pixels.h"
#include "graph/core/curve_play.h"
#include "graph/core/sonify.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

using namespace tavolan;

namespace {

// A buffer the sink asks for at a time: on the short side of what sound
// servers give, so the comparison errs against us.
constexpr std::size_t kBufferFrames = 2048;

struct Data {
    SampleStore s;
    Viewport v;
    PlotMapping m;
    std::vector<PlayColumn> columns;
    Data() {
        bench::quint_samples(s, v);
        m = PlotMapping::of(v, 400, 400);
        columns = make_columns(s, m);
    }
    static std::vector<PlayColumn> make_columns(const SampleStore& s, const PlotMapping& m) {
        return play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                            std::span(s.sample_y.data() + 1, s.sample_count), m);
    }
};
const Data& data() {
    static const Data d;
    return d;
}

void BM_play_pcm(benchmark::State& state) {
    bench::start_clean();
    const Data& d = data();
    for (auto _ : state) {
        std::vector<std::int16_t> pcm = render_play(Data::make_columns(d.s, d.m));
        benchmark::DoNotOptimize(pcm.data());
    }
}
BENCHMARK(BM_play_pcm)->Unit(benchmark::kMicrosecond);

// The floor: each column's pitch, already known, as a sine straight into the
// buffer, with neither columns to find nor fades nor clicks.
void BM_play_tone_table(benchmark::State& state) {
    bench::start_clean();
    const Data& d = data();
    const std::int64_t frames = std::llround(kPlaySeconds * kSoundRate);
    for (auto _ : state) {
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames));
        double phase = 0;
        const std::int64_t n = std::int64_t(d.columns.size());
        for (std::int64_t c = 0; c < n; ++c) {
            const double step = d.columns[std::size_t(c)].hz / kSoundRate;
            for (std::int64_t k = c * frames / n; k < (c + 1) * frames / n; ++k) {
                pcm[std::size_t(k)] =
                    std::int16_t(std::lround(kToneLevel * 32767 * std::sin(2 * std::numbers::pi * phase)));
                phase += step;
                phase -= std::floor(phase);
            }
        }
        benchmark::DoNotOptimize(pcm.data());
    }
}
BENCHMARK(BM_play_tone_table)->Unit(benchmark::kMicrosecond);

// What stands between Ctrl+P and the first sound: the columns and the first
// buffer.
void BM_play_first_buffer(benchmark::State& state) {
    bench::start_clean();
    const Data& d = data();
    std::vector<std::int16_t> buffer(kBufferFrames);
    for (auto _ : state) {
        CurvePlay play(Data::make_columns(d.s, d.m));
        benchmark::DoNotOptimize(play.render(buffer));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_play_first_buffer)->Unit(benchmark::kMicrosecond);

// How long one buffer sounds, as a time per iteration to compare with.
void BM_audio_buffer_lasts(benchmark::State& state) {
    bench::start_clean();
    for (auto _ : state) state.SetIterationTime(double(kBufferFrames) / kSoundRate);
}
BENCHMARK(BM_audio_buffer_lasts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_benchmarks(
        argc, argv,
        {
            bench::ratio_row("PCM of one play, 3 s over 10000 samples", "BM_play_pcm", "BM_play_tone_table",
                             2),
            // The time a buffer lasts is the budget the first buffer must meet, not a floor.
            bench::reference_row("first buffer of a play vs the time one buffer lasts",
                                 "BM_play_first_buffer", "BM_audio_buffer_lasts/manual_time", 0.1),
        });
}
