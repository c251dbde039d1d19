// nestplot's Go at 10000 samples (frame, store cleared, sampling pass through
// the panel's function, plot pass), offscreen and without an event loop, for
// the panel's default function and for an eight-slot function of non-trivial
// kinds, each beside the same arithmetic written out directly in a loop (each
// constant parsed once per pass) and the same dots and lines written straight
// into the scan lines, as quintplot's floor has them.

#include "bench/bench_table.h"
#include "bench/direct_pixels.h"
#include "bench/nest_panel.h"
#include "nestplot/core/catalogue.h"
#include "nestplot/windows/nestplot_app.h"
#include "toolkit/core/number_text.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tavolan;

namespace {

using bench::kEightSlots;
using Model = bench::NestModel;
constexpr const Model& kDefault = bench::kDefaultModel;

bench::BenchNestplot* program = nullptr;
nest::NestplotApp* app = nullptr;

void set_through_panel(const Model& m) {
    bench::set_through_panel(*app, m);
}

// gf written out: each slot's constant parsed once per pass (nothing can
// change it between the samples of one pass), e^x as a power of 2.718282;
// the same operations in the same order as the catalogue, so that the
// results are the same to the last bit.
struct DirectFunction {
    std::array<int, 9> kind{};
    std::array<std::string, 9> text{};
    std::array<double, 9> n{};
    int op1 = 0, op2 = 0, op4 = 0;

    explicit DirectFunction(const Model& m) {
        for (int k = 1; k <= 8; ++k) kind[k] = m.slot[k].kind, text[k] = m.slot[k].text;
        op1 = m.op1, op2 = m.op2, op4 = m.op4;
    }
    // At the start of every pass, as the constants could have been edited before it.
    void read_constants() {
        for (int k = 1; k <= 8; ++k) n[k] = parse_number(text[k]);
    }

    static double slot_value(int kind, double n, double x) {
        constexpr double pi = 3.141592, e = 2.718282;
        switch (kind) {
        case 0: return n;
        case 1: return x;
        case 2: return x + n;
        case 3: return x - n;
        case 4: return n * x;
        case 5: return n == 0 ? 0.0 : x / n;
        case 6: return std::pow(x, n);
        case 7: return n == 0 ? 0.0 : std::pow(std::fabs(x), n);
        case 8: return std::pow(n, x);
        case 9: return std::pow(e, x);
        case 10: return x == 0 || n == 0 ? 0.0 : std::log(std::fabs(x)) / std::log(std::fabs(n));
        case 11: return x == 0 ? 0.0 : std::log(std::fabs(x));
        case 12: return std::sin(x);
        case 13: return std::cos(x);
        case 14: {
            const double s = std::sin(x);
            return s == 0 ? 0.0 : 1 / s;
        }
        case 15: {
            const double c = std::cos(x);
            return c == 0 ? 0.0 : 1 / c;
        }
        case 16: {
            const double q = (x - pi / 2) / pi;
            return std::floor(q) == q ? 0.0 : std::tan(x);
        }
        case 17: {
            const double q = x / pi;
            return std::floor(q) == q ? 0.0 : 1 / std::tan(x);
        }
        case 18: return (std::pow(e, x) - std::pow(e, -x)) / 2;
        case 19: return (std::pow(e, x) + std::pow(e, -x)) / 2;
        case 20: {
            const double a = std::pow(e, x), b = std::pow(e, -x);
            return (a - b) / (a + b);
        }
        case 21: {
            if (x == 0) return 0.0;
            const double a = std::pow(e, x), b = std::pow(e, -x);
            return (a + b) / (a - b);
        }
        }
        return 0.0;
    }
    static double combine(int op, double l, double r) {
        switch (op) {
        case 0: return l + r;
        case 1: return l - r;
        case 2: return l * r;
        case 3: return r == 0 ? 0.0 : l / r;
        }
        return 0.0;
    }
    double pair(int j, double x) const {
        const double u = slot_value(kind[2 * j - 1], n[2 * j - 1], x);
        return slot_value(kind[2 * j], n[2 * j], u);
    }
    double at(double x) const {
        const double g1 = pair(1, x), g2 = pair(2, x), g3 = pair(3, x), g4 = pair(4, x);
        return combine(op4, combine(op1, g1, g2), combine(op2, g3, g4));
    }
};

// The sampling pass's loop around gf: x accumulated, the chord's slope.
void direct_pass(DirectFunction& f, double centre_x, double zoom, int n, SampleStore& s) {
    f.read_constants();
    const double dx = 1 / (zoom * n / 2);
    double x = centre_x - 1 / zoom;
    s.sample_x[0] = x;
    s.sample_y[0] = f.at(x);
    for (int k = 1; k <= n; ++k) {
        x = x + dx;
        s.sample_x[k] = x;
        s.sample_y[k] = f.at(x);
        s.sample_dy[k] = (s.sample_y[k] - s.sample_y[k - 1]) / dx;
    }
    s.sample_count = n;
}

SampleStore floor_store;

void go(benchmark::State& state, const Model* m) {
    bench::start_clean();
    set_through_panel(*m);
    nest::Form1& form = app->form1.get();
    for (auto _ : state) {
        form.go_btn_click();
        benchmark::ClobberMemory();
    }
}

void go_floor(benchmark::State& state, const Model* m) {
    bench::start_clean();
    DirectFunction f(*m);
    benchmark::DoNotOptimize(&f);
    const nest::Form1& form = app->form1.get();
    const bool join = form.linechk->isChecked();
    Viewport view;
    view.init(400, 400);
    view.compute_centre(400, 400);
    QImage img(400, 400, QImage::Format_RGB32);
    bench::DirectImage direct(img);
    for (auto _ : state) {
        // Go's frame, the store cleared, the pass and its dots and lines.
        bench::direct_frame(img, direct, view, 400, 400, to_qrgb(0));
        floor_store.clear_samples();
        direct_pass(f, view.centre_x, view.zoom, kMaxSamples, floor_store);
        bench::nest_direct(direct, floor_store, view, 400, 400, 255, 131071, join);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(go, default_function, &kDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(go_floor, default_function, &kDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(go, eight_slots, &kEightSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(go_floor, eight_slots, &kEightSlots)->Unit(benchmark::kMicrosecond);

// The floor means something only when it computes what Go computes, and the
// panel only holds the function when every write went through without a
// warning.
bool floor_matches(const char* name, const Model& m) {
    set_through_panel(m);
    nest::Form1& form = app->form1.get();
    form.go_btn_click();
    const SampleStore& s = form.graph->samples;
    DirectFunction f(m);
    direct_pass(f, form.graph->view.centre_x, form.graph->view.zoom, kMaxSamples, floor_store);
    const bool same = s.sample_count == kMaxSamples &&
                      std::memcmp(s.sample_x.data(), floor_store.sample_x.data(),
                                  sizeof(double) * (kMaxSamples + 1)) == 0 &&
                      std::memcmp(s.sample_y.data(), floor_store.sample_y.data(),
                                  sizeof(double) * (kMaxSamples + 1)) == 0 &&
                      std::memcmp(s.sample_dy.data() + 1, floor_store.sample_dy.data() + 1,
                                  sizeof(double) * kMaxSamples) == 0;
    if (!same) std::fprintf(stderr, "%s: the direct loop computes other values than Go\n", name);
    const int warnings = program->warnings();
    if (warnings) std::fprintf(stderr, "%s: the panel refused a choice (%d warnings)\n", name, warnings);
    return same && !warnings;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchNestplot nestplot(argc, argv);
    program = &nestplot;
    app = &nestplot.app();
    if (!floor_matches("default function", kDefault) || !floor_matches("eight slots", kEightSlots)) return 1;
    return bench::run_benchmarks(
        argc, argv,
        {
            bench::ratio_row("nestplot Go, 10000 samples, default function", "go/default_function",
                             "go_floor/default_function", 1.5),
            bench::ratio_row("nestplot Go, 10000 samples, eight slots", "go/eight_slots",
                             "go_floor/eight_slots", 1.5),
        });
}
