// nestplot's Go at 10000 samples (frame, store cleared, sampling pass through
// the panel's function, plot pass), offscreen and without an event loop, for
// the panel's default function and for an eight-slot function of non-trivial
// kinds, each beside the same arithmetic written out directly in a loop (each
// constant parsed once per pass) and the same dots and lines written straight
// into the scan lines, as quintplot's floor has them.

#include "bench/bench_table.h"
#include "bench/direct_pixels.h"
#include "bench/floor_power.h"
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
// change it between the samples of one pass), and with it log |n|; e^x as a
// power of 2.718282, x^n for n from 2 to 5 and 0.5 by the floors' own
// powers; the same operations in the same order as the catalogue, so that
// the results are the same to the last bit.
struct DirectFunction {
    std::array<int, 9> kind{};
    std::array<std::string, 9> text{};
    std::array<double, 9> constant{}, log_n{};
    int op1 = 0, op2 = 0, op4 = 0;
    bool free_of_x = false;  // every pair has a slot that drops its argument

    explicit DirectFunction(const Model& m) {
        for (int k = 1; k <= 8; ++k) kind[k] = m.slot[k].kind, text[k] = m.slot[k].text;
        op1 = m.op1, op2 = m.op2, op4 = m.op4;
    }
    // At the start of every pass, as the constants could have been edited before it.
    void read_constants() {
        for (int k = 1; k <= 8; ++k)
            constant[k] = parse_number(text[k]), log_n[k] = std::log(std::fabs(constant[k])),
            fn[k] = kind_at(kind[k]);
        const auto drops_x = [&](int k) { return kind[k] == 0 || kind[k] < 0 || kind[k] > 21; };
        free_of_x = true;
        for (int j = 1; j <= 4; ++j) free_of_x = free_of_x && (drops_x(2 * j - 1) || drops_x(2 * j));
    }

    // Each kind as a function of (n, log |n|, x), picked once per pass.
    using Kind = double (*)(double n, double log_n, double x);
    static Kind kind_at(int kind) {
        constexpr double pi = 3.141592, e = 2.718282;
        static constexpr Kind kinds[22] = {
            [](double n, double, double) { return n; },
            [](double, double, double x) { return x; },
            [](double n, double, double x) { return x + n; },
            [](double n, double, double x) { return x - n; },
            [](double n, double, double x) { return n * x; },
            [](double n, double, double x) { return n == 0 ? 0.0 : x / n; },
            [](double n, double, double x) { return bench::any_pow(x, n); },
            [](double n, double, double x) { return n == 0 ? 0.0 : bench::any_pow(std::fabs(x), n); },
            [](double n, double, double x) { return std::pow(n, x); },
            [](double, double, double x) { return std::pow(e, x); },
            [](double n, double log_n, double x) {
                return x == 0 || n == 0 ? 0.0 : std::log(std::fabs(x)) / log_n;
            },
            [](double, double, double x) { return x == 0 ? 0.0 : std::log(std::fabs(x)); },
            [](double, double, double x) { return std::sin(x); },
            [](double, double, double x) { return std::cos(x); },
            [](double, double, double x) {
                const double s = std::sin(x);
                return s == 0 ? 0.0 : 1 / s;
            },
            [](double, double, double x) {
                const double c = std::cos(x);
                return c == 0 ? 0.0 : 1 / c;
            },
            [](double, double, double x) {
                const double q = (x - pi / 2) / pi;
                return std::floor(q) == q ? 0.0 : std::tan(x);
            },
            [](double, double, double x) {
                const double q = x / pi;
                return std::floor(q) == q ? 0.0 : 1 / std::tan(x);
            },
            [](double, double, double x) { return (std::pow(e, x) - std::pow(e, -x)) / 2; },
            [](double, double, double x) { return (std::pow(e, x) + std::pow(e, -x)) / 2; },
            [](double, double, double x) {
                const double a = std::pow(e, x), b = std::pow(e, -x);
                return (a - b) / (a + b);
            },
            [](double, double, double x) {
                if (x == 0) return 0.0;
                const double a = std::pow(e, x), b = std::pow(e, -x);
                return (a + b) / (a - b);
            },
        };
        if (kind < 0 || kind > 21) return [](double, double, double) { return 0.0; };
        return kinds[kind];
    }
    std::array<Kind, 9> fn{};
    double slot_value(int k, double x) const { return fn[k](constant[k], log_n[k], x); }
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
        const double u = slot_value(2 * j - 1, x);
        return slot_value(2 * j, u);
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
    if (f.free_of_x) {
        const double y = s.sample_y[0], dy = (y - y) / dx;
        for (int k = 1; k <= n; ++k) {
            x = x + dx;
            s.sample_x[k] = x;
            s.sample_y[k] = y;
            s.sample_dy[k] = dy;
        }
        s.sample_count = n;
        return;
    }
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

// Go's frame, the store cleared, the pass and its dots and lines.
void floor_picture(DirectFunction& f, const Viewport& view, bool join, QImage& img,
                   bench::DirectImage& direct) {
    bench::direct_frame(img, direct, view, 400, 400, to_qrgb(0));
    floor_store.clear_samples();
    direct_pass(f, view.centre_x, view.zoom, kMaxSamples, floor_store);
    bench::nest_direct(direct, floor_store, view, 400, 400, 255, 131071, join);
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
        floor_picture(f, view, join, img, direct);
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
    QImage img(400, 400, QImage::Format_RGB32);
    bench::DirectImage direct(img);
    floor_picture(f, form.graph->view, form.linechk->isChecked(), img, direct);
    const bool same = s.sample_count == kMaxSamples &&
                      std::memcmp(s.sample_x.data(), floor_store.sample_x.data(),
                                  sizeof(double) * (kMaxSamples + 1)) == 0 &&
                      std::memcmp(s.sample_y.data(), floor_store.sample_y.data(),
                                  sizeof(double) * (kMaxSamples + 1)) == 0 &&
                      std::memcmp(s.sample_dy.data() + 1, floor_store.sample_dy.data() + 1,
                                  sizeof(double) * kMaxSamples) == 0;
    if (!same) std::fprintf(stderr, "%s: the direct loop computes other values than Go\n", name);
    const bool picture = form.graph->Picture1->image() == img;
    if (!picture) std::fprintf(stderr, "%s: the floor draws another picture than Go\n", name);
    const int warnings = program->warnings();
    if (warnings) std::fprintf(stderr, "%s: the panel refused a choice (%d warnings)\n", name, warnings);
    return same && picture && !warnings;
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
